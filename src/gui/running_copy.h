// The running copy of the desktop program comes to the front when a second copy is started for
// the same application directory: the first copy listens on a local socket named after that
// directory, the second one asks it to come forward before it shows its message and ends.
#pragma once

#include <QObject>
#include <QString>

#include <filesystem>

class QLocalServer;

namespace hydrovet::gui {

// The local socket's name for `appDir`: "hydrovet-" and a hash of the directory's absolute path.
QString runningCopyName(const std::filesystem::path& appDir);

class RunningCopy : public QObject {
    Q_OBJECT
public:
    explicit RunningCopy(const std::filesystem::path& appDir, QObject* parent = nullptr);
    ~RunningCopy() override;

    // The first copy: listens for later copies. False when it cannot listen.
    bool listen();
    // A later copy: asks the running one to come to the front. True when it was asked.
    bool askToComeForward();

signals:
    // A later copy asked this one to come to the front.
    void comeForward();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};

}  // namespace hydrovet::gui
