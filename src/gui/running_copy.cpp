/*
 * Lets a later copy of the program bring forward the copy already running for the same application
 * directory. runningCopyName turns the directory into a local socket name; the first copy calls
 * listen() and emits comeForward for each request it reads, and a later copy calls
 * askToComeForward() to send the request line. The asking side waits at most kWaitMs for the
 * connection and again for the write.
 */
#include "gui/running_copy.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace hydrovet::gui {

namespace {

constexpr const char* kRequest = "come forward\n";
constexpr int kWaitMs = 1000;

}  // namespace

QString runningCopyName(const std::filesystem::path& appDir) {
    std::error_code ec;
    // weakly_canonical resolves the path even when its tail does not exist; on error the path is
    // hashed as given.
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(appDir, ec);
    const QByteArray path = QByteArray::fromStdString((ec ? appDir : absolute).string());
    // Only the first 16 hex digits of the SHA-1 are kept, giving "hydrovet-" and 16 characters, a
    // short name that depends only on the path.
    return QStringLiteral("hydrovet-") +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
}

RunningCopy::RunningCopy(const std::filesystem::path& appDir, QObject* parent)
    : QObject(parent), name_(runningCopyName(appDir)) {}

RunningCopy::~RunningCopy() = default;

bool RunningCopy::listen() {
    server_ = new QLocalServer(this);
    // A socket left by a copy that ended without closing it is removed first: the instance lock
    // says that no copy runs now.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return false;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // All pending connections are taken in one loop; each socket deletes itself once
        // disconnected.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("come forward")) emit comeForward();
            });
        }
    });
    return true;
}

bool RunningCopy::askToComeForward() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kWaitMs)) return false;
    socket.write(kRequest);
    const bool written = socket.waitForBytesWritten(kWaitMs);
    // True means the request was written, not that the first copy acted on it.
    socket.disconnectFromServer();
    return written;
}

}  // namespace hydrovet::gui
