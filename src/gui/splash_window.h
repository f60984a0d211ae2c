// The splash window: the first window of the program. It shows the logo, the sponsoring agency,
// the product label, the platform line and the version, and closes after 3000 ms, at any key or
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
    QTimer timer_;
    bool finished_ = false;
};

}  // namespace hydrovet::gui
