// The splash window: the first window of the program. It shows the logo, the sponsoring agency,
// the product label, the platform the program runs on and the build's version and date, and closes after 3000 ms, at any key or
// at a click on it; then the main window opens.
#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

namespace hydrovet::gui {

class SplashWindow : public QFrame {
    Q_OBJECT
public:
    static constexpr int kTimerInterval = 3000;  // ms

    explicit SplashWindow(QWidget* parent = nullptr);

    // The product label, set when the window loads.
    void setProductLabel(const QString& text);
    QString productLabel() const;
    const QTimer& timer() const { return timer_; }
    // The platform line: the system the program runs on ("Debian GNU/Linux 12 (bookworm), x86_64").
    static QString platformText();
    // The version line: "Version: 2.0.0, built 2025-05-14".
    static QString versionText();
    QString platformLine() const;
    QString versionLine() const;

    // Shows the window centred on the screen and starts the timer.
    void start();

signals:
    // The splash window has closed (timer, key or click); emitted once.
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void finish();

    QLabel* product_;
    QLabel* platform_;
    QLabel* version_;
    QTimer timer_;
    bool finished_ = false;
};

}  // namespace hydrovet::gui
