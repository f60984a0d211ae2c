// Where the windows of the desktop program stand: every window is placed inside the available
// area of its screen, frame (title bar and borders) included, and the main windows and dialogs
// come back where the reviewer left them, at the size they had.
//
// WindowPlaces watches every window of the application as it is shown and hidden: a window shown
// for the first time gets its remembered place (kept in the settings store under application
// "HYDROVET", section "Windows", key its object name); every window shown is then fitted into
// the screen, right after it took its place and again once the window manager has framed it. A
// remembered window keeps its place when hidden or closed. Message boxes and file dialogs are
// fitted, never remembered.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QStringList>

namespace hydrovet::platform {
class SettingsStore;
}

class QWidget;

namespace hydrovet::gui {

// The client geometry of a window of `client` geometry whose frame adds `frame`, moved and if need
// be shrunk so that the whole frame lies inside `area`. Never smaller than `least` (as far as the
// area allows).
QRect fitInside(const QRect& client, const QMargins& frame, const QRect& area, const QSize& least = QSize(1, 1));

// The available area of the screen that holds most of `window` (the primary screen when none does).
QRect availableArea(const QWidget& window);

class WindowPlaces : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kApplication = "HYDROVET";
    static constexpr const char* kSection = "Windows";

    // `settings` may be null: windows are then fitted, never remembered.
    explicit WindowPlaces(platform::SettingsStore* settings, QObject* parent = nullptr);
    ~WindowPlaces() override;

    // The object names of the windows whose place and size are remembered.
    static const QStringList& rememberedWindows();

    // Puts `window` at its remembered place and size; false when it has none.
    bool restore(QWidget& window);
    // restore(), then fit().
    void place(QWidget& window);
    // Keeps the place and size of a remembered window.
    void remember(const QWidget& window);
    // Fits `window` into its screen with the frame known now.
    static void fit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::SettingsStore* settings_;
};

}  // namespace hydrovet::gui
