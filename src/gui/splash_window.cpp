/*
 * Builds a frameless, stay-on-top splash window with a logo and four text lines, centres it and
 * shows it. It closes on the first of three things: the single-shot timer, a key press or a mouse
 * press. Each of these goes through finish(), whose finished_ flag makes the finished signal fire
 * only once, even when a click and the timeout both arrive. The platform and version texts come
 * from common/version.h and are available without a window.
 */
#include "gui/splash_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "common/version.h"
#include "gui/icons.h"

namespace hydrovet::gui {

namespace {

// Makes a centred Arial label at the given point size and weight. Plain-text format keeps any
// markup-like characters from being read as rich text.
QLabel* label(const QString& text, double pointSize, bool bold, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
    // A click on a label is a click on the window.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

}  // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(3);
    setWindowTitle(QStringLiteral("HYDROVET"));
    setAutoFillBackground(true);

    auto* logo = new QLabel(this);
    logo->setPixmap(programPixmap(128));
    // The logo also lets mouse presses through, so a click anywhere reaches
    // SplashWindow::mousePressEvent.
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* agency = label(QStringLiteral("Corvath"), 14.25, true, this);
    // The product line stays empty until setProductLabel is called.
    product_ = label(QString(), 27.75, true, this);
    platform_ = label(platformText(), 9.75, true, this);
    version_ = label(versionText(), 8.25, false, this);
    QLabel* platformLine = platform_;
    QLabel* version = version_;
    platformLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->addWidget(agency);
    texts->addStretch(1);
    texts->addWidget(product_);
    texts->addStretch(1);
    texts->addWidget(platformLine);
    texts->addWidget(version);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(24);
    row->addWidget(logo, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    // The height is fixed at 240 and the width is at least 520. Example: a size hint 610 wide
    // gives 610x240.
    setFixedSize(std::max(520, sizeHint().width()), 240);

    // A single-shot timer fires finish at most once per start().
    timer_.setSingleShot(true);
    timer_.setInterval(kTimerInterval);
    connect(&timer_, &QTimer::timeout, this, &SplashWindow::finish);
}

QString SplashWindow::platformText() { return QString::fromStdString(common::platformDescription()); }

QString SplashWindow::versionText() {
    const std::string_view version = common::programVersion();
    const std::string_view date = common::buildDate();
    // The string views carry their length because they need not be null-terminated. Their bytes
    // are read as Latin-1.
    return QStringLiteral("Version: %1, built %2")
        .arg(QString::fromLatin1(version.data(), static_cast<qsizetype>(version.size())),
             QString::fromLatin1(date.data(), static_cast<qsizetype>(date.size())));
}

void SplashWindow::setProductLabel(const QString& text) { product_->setText(text); }

QString SplashWindow::productLabel() const { return product_->text(); }
QString SplashWindow::platformLine() const { return platform_->text(); }
QString SplashWindow::versionLine() const { return version_->text(); }

void SplashWindow::start() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The window is moved before show() so that it first appears already centred.
        move(area.center() - rect().center());
    }
    show();
    // The timer starts only after show(), so the full interval is counted while the window is
    // visible.
    timer_.start();
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    // The key press is accepted so that it does not also reach a parent widget.
    event->accept();
    finish();
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    finish();
}

void SplashWindow::finish() {
    // A second trigger, such as the timeout after a click, returns here without emitting finished
    // again.
    if (finished_) return;
    finished_ = true;
    timer_.stop();
    // The main window opens before the splash window closes, so the program never has no window.
    emit finished();
    close();
}

}  // namespace hydrovet::gui
