#include "gui/window_places.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "platform/settings_store.h"

namespace hydrovet::gui {

namespace {

constexpr const char* kPlacedProperty = "hydrovetPlaced";
constexpr const char* kFrameProperty = "hydrovetFrame";

// The frame of the last window whose frame the window manager told: the best guess for a window
// not yet on the screen.
QMargins lastKnownFrame;

QMargins frameOf(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull()) {
            lastKnownFrame = margins;
            return margins;
        }
    }
    if (window.testAttribute(Qt::WA_WState_Created) && window.isVisible()) {
        const QRect frame = window.frameGeometry(), client = window.geometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        if (!margins.isNull()) return margins;
    }
    // Frameless windows (the splash window) have none.
    if (window.windowFlags() & Qt::FramelessWindowHint) return {};
    return lastKnownFrame;
}

}  // namespace

QRect fitInside(const QRect& client, const QMargins& frame, const QRect& area, const QSize& least) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const int maxWidth = std::max(1, area.width() - frameWidth);
    const int maxHeight = std::max(1, area.height() - frameHeight);
    const int width = std::min(std::max(client.width(), std::min(least.width(), maxWidth)), maxWidth);
    const int height = std::min(std::max(client.height(), std::min(least.height(), maxHeight)), maxHeight);
    // The frame's corner, moved inside the area.
    int left = client.x() - frame.left();
    int top = client.y() - frame.top();
    left = std::clamp(left, area.left(), area.left() + area.width() - (width + frameWidth));
    top = std::clamp(top, area.top(), area.top() + area.height() - (height + frameHeight));
    return QRect(left + frame.left(), top + frame.top(), width, height);
}

QRect availableArea(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QScreen* best = nullptr;
    int bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const int a = common.width() * common.height();
        if (a > bestArea) {
            bestArea = a;
            best = screen;
        }
    }
    if (!best) best = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect(0, 0, 1024, 700);
}

WindowPlaces::WindowPlaces(platform::SettingsStore* settings, QObject* parent) : QObject(parent), settings_(settings) {
    qApp->installEventFilter(this);
}

WindowPlaces::~WindowPlaces() { qApp->removeEventFilter(this); }

const QStringList& WindowPlaces::rememberedWindows() {
    static const QStringList names{
        QStringLiteral("mainWindow"),      QStringLiteral("HelpBrowser"),     QStringLiteral("profileDialog"),
        QStringLiteral("surchargeDialog"), QStringLiteral("setupDialog"),     QStringLiteral("selectDirDialog"),
        QStringLiteral("aboutDialog"),     QStringLiteral("projectInfo"),     QStringLiteral("progressWindow"),
        QStringLiteral("systemInfo"),      QStringLiteral("plotWindow")};
    return names;
}

void WindowPlaces::fit(QWidget& window) {
    const QMargins frame = frameOf(window);
    const QRect fitted = fitInside(window.geometry(), frame, availableArea(window), window.minimumSize());
    if (fitted != window.geometry()) {
        if (fitted.size() != window.size()) window.resize(fitted.size());
        // move() places the frame's corner.
        window.move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
    }
    window.setProperty(kFrameProperty, QRect(frame.left(), frame.top(), frame.right(), frame.bottom()));
}

bool WindowPlaces::restore(QWidget& window) {
    const QString name = window.objectName();
    if (!settings_ || !rememberedWindows().contains(name)) return false;
    const auto value = settings_->read(kApplication, kSection, name.toStdString());
    return value && !value->empty() && window.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*value)));
}

void WindowPlaces::place(QWidget& window) {
    restore(window);
    fit(window);
}

void WindowPlaces::remember(const QWidget& window) {
    const QString name = window.objectName();
    if (!settings_ || !rememberedWindows().contains(name)) return;
    settings_->write(kApplication, kSection, name.toStdString(), window.saveGeometry().toBase64().toStdString());
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip ||
        window->windowType() == Qt::Desktop)
        return false;
    switch (type) {
    case QEvent::Show: {
        // A remembered place is given before the window positions itself (a dialog centres
        // itself only when it has no place yet); the fitting comes once the window has taken
        // its place, and again once the window manager has framed it.
        if (!window->property(kPlacedProperty).toBool()) {
            window->setProperty(kPlacedProperty, true);
            // A window of its own (the help, a plot) without a place yet opens over the window
            // it belongs to, not wherever the window manager puts new windows.
            if (!restore(*window) && !window->testAttribute(Qt::WA_Moved) && window->windowType() == Qt::Window &&
                window->parentWidget()) {
                const QRect over = window->parentWidget()->window()->frameGeometry();
                window->move(over.center() - QPoint(window->width() / 2, window->height() / 2));
            }
        }
        QPointer<QWidget> guarded(window);
        for (const int ms : {0, 150, 600})
            QTimer::singleShot(ms, window, [guarded] {
                if (guarded && guarded->isVisible()) fit(*guarded);
            });
        break;
    }
    case QEvent::Hide:
        if (window->property(kPlacedProperty).toBool()) remember(*window);
        break;
    default: {
        // The window manager has framed the window: fit it again when its frame is not the one
        // it was fitted with.
        if (!window->isVisible() || !window->property(kPlacedProperty).toBool()) break;
        const QWindow* handle = window->windowHandle();
        if (!handle || handle->frameMargins().isNull()) break;
        const QMargins m = handle->frameMargins();
        if (window->property(kFrameProperty).toRect() != QRect(m.left(), m.top(), m.right(), m.bottom())) fit(*window);
        break;
    }
    }
    return false;
}

}  // namespace hydrovet::gui
