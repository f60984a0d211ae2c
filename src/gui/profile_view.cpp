/*
 * Shows the channel profile of one reach out of a list, with zoom and pan along the river stations
 * and finding ticks that can be hovered and clicked. The reach box picks current_. stations_ holds
 * the shown span, where empty means the reach's whole stationAxis. highlighted_ marks one finding.
 * Painting and hit testing both run plots::drawProfile with the same ProfileDrawing fields:
 * paintEvent draws into a painter shifted down by kBar, and layout() runs it on a canvas that
 * paints nothing, then shifts the geometry by kBar so widget points can be compared with it. A
 * 4-pixel threshold tells a click from a drag.
 */
#include "gui/profile_view.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/text.h"
#include "plots/canvas.h"

namespace hydrovet::gui {

namespace {

constexpr int kBar = 34;  // the reach box and the buttons above the drawing
// The zoom ratio per wheel notch or key press: one notch up, or the + key, narrows the span to
// 1/1.25 = 0.8 of its width, and - widens it by 1.25.
constexpr double kStep = 1.25;

// Lays a drawing out without painting it.
class NullCanvas : public plots::Canvas {
public:
    void line(plots::Pt, plots::Pt, const plots::Stroke&) override {}
    void polyline(const std::vector<plots::Pt>&, const plots::Stroke&) override {}
    void polygon(const std::vector<plots::Pt>&, const std::optional<plots::Fill>&,
                 const std::optional<plots::Stroke>&) override {}
    void rect(const plots::Box&, const std::optional<plots::Fill>&, const std::optional<plots::Stroke>&) override {}
    void circle(plots::Pt, double, const std::optional<plots::Fill>&, const std::optional<plots::Stroke>&) override {}
    void text(plots::Pt, const std::string&, const plots::TextStyle&) override {}
    void pushClip(const plots::Box&) override {}
    void popClip() override {}
    void beginGroup(const std::string&, const std::string&) override {}
    void endGroup() override {}
};

}  // namespace

ProfileView::ProfileView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("profileView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setMouseTracking(true);
    // StrongFocus lets the widget take keyboard focus, so the 0, + and - keys handled in
    // keyPressEvent can reach it.
    setFocusPolicy(Qt::StrongFocus);
    reach_ = new QComboBox(this);
    reach_->setObjectName(QStringLiteral("profileReach"));
    reach_->setToolTip(QStringLiteral("The reach whose profile is shown"));
    reach_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fit_ = new QToolButton(this);
    fit_->setObjectName(QStringLiteral("profileFit"));
    fit_->setText(QStringLiteral("Fit"));
    fit_->setToolTip(QStringLiteral("Show the whole reach (0)"));
    fit_->setFocusPolicy(Qt::NoFocus);
    // Picking a reach in the box drops any zoom, so the new reach is shown whole; setProfiles
    // blocks this signal while it refills the box and sets current_ itself.
    connect(reach_, &QComboBox::currentIndexChanged, this, [this](int index) {
        current_ = index;
        stations_.reset();
        update();
    });
    connect(fit_, &QToolButton::clicked, this, &ProfileView::fit);
    reach_->move(6, 5);
    // The view starts with no profile, so paintEvent shows this text and the box and Fit stay
    // hidden.
    clearProfiles(QStringLiteral("Choose a check report to see the channel profile of its findings."));
}

void ProfileView::setProfiles(std::vector<plots::ChannelProfile> profiles) {
    profiles_ = std::move(profiles);
    reason_.clear();
    highlighted_.reset();
    stations_.reset();
    {
        // Blocking keeps clear() and addItem() from firing currentIndexChanged with passing
        // indexes; current_ is set directly below.
        const QSignalBlocker block(reach_);
        reach_->clear();
        for (const plots::ChannelProfile& p : profiles_)
            reach_->addItem(common::fromCp1252(common::trim(p.river)) + QStringLiteral(", ") +
                            common::fromCp1252(common::trim(p.reach)));
        current_ = profiles_.empty() ? -1 : 0;
        reach_->setCurrentIndex(current_);
    }
    // Fit is placed 6 pixels right of the box, so it must move after adjustSize has fitted the box
    // to the new entries.
    reach_->adjustSize();
    fit_->move(reach_->x() + reach_->width() + 6, 5);
    reach_->setVisible(!profiles_.empty());
    fit_->setVisible(!profiles_.empty());
    // With no profiles, profile() returns null and paintEvent draws this text instead of a plot.
    if (profiles_.empty()) reason_ = QStringLiteral("The check database holds no cross sections.");
    update();
}

void ProfileView::clearProfiles(const QString& reason) {
    profiles_.clear();
    current_ = -1;
    reason_ = reason;
    highlighted_.reset();
    stations_.reset();
    {
        const QSignalBlocker block(reach_);
        reach_->clear();
    }
    reach_->hide();
    fit_->hide();
    update();
}

void ProfileView::setCurrentReach(int reach) {
    if (reach < 0 || reach >= static_cast<int>(profiles_.size())) return;
    // An index equal to the box's current one fires no signal, so current_ and the zoom stay as
    // they are.
    reach_->setCurrentIndex(reach);  // sets current_ and fits through the signal
}

// Reaches are searched in order and the first tick carrying the finding wins; a finding with no
// tick anywhere is still stored and passed to drawProfile.
void ProfileView::showFinding(std::optional<int> finding) {
    highlighted_ = finding;
    if (finding) {
        for (std::size_t r = 0; r < profiles_.size(); ++r) {
            const auto& ticks = profiles_[r].ticks;
            const auto tick = std::find_if(ticks.begin(), ticks.end(),
                                           [&finding](const plots::ProfileTick& t) { return t.finding == *finding; });
            if (tick == ticks.end()) continue;
            // Switching reach resets stations_ through the box's signal, so the in-view check
            // below only moves a zoom that was already set on this reach.
            if (static_cast<int>(r) != current_) setCurrentReach(static_cast<int>(r));
            // Keep the tick in view.
            if (stations_ && (tick->station < stations_->low || tick->station > stations_->high)) {
                const double half = (stations_->high - stations_->low) / 2;
                // The zoom width is kept and the tick centred: a span of 100 to 300 with a tick at
                // 350 becomes 250 to 450.
                stations_ = plots::Span{tick->station - half, tick->station + half};
            }
            break;
        }
    }
    update();
}

const plots::ChannelProfile* ProfileView::profile() const {
    if (current_ < 0 || current_ >= static_cast<int>(profiles_.size())) return nullptr;
    return &profiles_[static_cast<std::size_t>(current_)];
}

// Returns empty geometry when no reach is shown. Its drawing fields must match paintEvent's, or
// tick hits and station mapping drift from what is on screen; the kBar shifts repeat paintEvent's
// translate.
plots::ProfileGeometry ProfileView::layout() const {
    const plots::ChannelProfile* p = profile();
    if (p == nullptr) return {};
    NullCanvas canvas;
    plots::ProfileDrawing d;
    d.width = width();
    d.height = std::max(120, height() - kBar);
    d.stations = stations_;
    d.highlightedFinding = highlighted_;
    plots::ProfileGeometry g = plots::drawProfile(canvas, *p, d);
    g.area.top += kBar;
    for (plots::TickBox& t : g.ticks) t.box.top += kBar;
    return g;
}

double ProfileView::stationAt(double x) const {
    const plots::ProfileGeometry g = layout();
    if (g.area.width <= 0) return 0.0;
    // Linear map over the drawn area: left 50, width 400, stations 1000 to 2000, x = 150 gives
    // 1000 + 100/400 × 1000 = 1250. A zero-width area gives 0.
    return g.stations.low + (x - g.area.left) / g.area.width * (g.stations.high - g.stations.low);
}

std::vector<plots::TickBox> ProfileView::tickBoxes() const { return layout().ticks; }

int ProfileView::findingAt(QPoint at) const {
    return plots::tickAt(layout(), plots::Pt{static_cast<double>(at.x()), static_cast<double>(at.y())});
}

QString ProfileView::toolTipAt(QPoint at) const {
    const int finding = findingAt(at);
    const plots::ChannelProfile* p = profile();
    // The tip names the tick's code, its level in parentheses when it has one, and its station
    // after "RS"; an empty result hides the tip in event().
    if (finding < 0 || p == nullptr) return QString();
    for (const plots::ProfileTick& t : p->ticks)
        if (t.finding == finding)
            return common::fromCp1252(t.code) +
                   (t.level ? QStringLiteral(" (") + QString::fromLatin1(findings::levelName(*t.level)) + QStringLiteral(")")
                            : QString()) +
                   QStringLiteral(", RS ") + QString::fromStdString(common::singleText(t.station));
    return QString();
}

void ProfileView::fit() {
    stations_.reset();
    update();
}

// Keeps the station under x at the same fraction of the span. Whole reach 0 to 1000, span 200 to
// 600, station 300 under x, factor 0.8: width 320, t = 0.25, new span 220 to 540. The width is
// clamped between 1/200 of the reach and the whole reach, and reaching the whole reach clears the
// zoom.
void ProfileView::zoomAbout(double x, double factor) {
    const plots::ChannelProfile* p = profile();
    if (p == nullptr) return;
    const plots::Span span = stations_.value_or(p->stationAxis);
    const double at = stationAt(x);
    const double whole = p->stationAxis.high - p->stationAxis.low;
    const double width = std::clamp((span.high - span.low) * factor, whole / 200.0, whole);
    // A span with no width is treated as if x were at its middle.
    const double t = span.high > span.low ? (at - span.low) / (span.high - span.low) : 0.5;
    if (width >= whole) {
        stations_.reset();
    } else {
        stations_ = plots::Span{at - t * width, at - t * width + width};
    }
    update();
}

void ProfileView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const plots::ChannelProfile* profile = this->profile();
    if (profile == nullptr) {
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, reason_);
        return;
    }
    // Shifts the plot below the reach box and Fit; the plot keeps a height of at least 120 pixels
    // even when the widget is smaller.
    p.translate(0, kBar);
    plots::ProfileDrawing d;
    d.width = width();
    d.height = std::max(120, height() - kBar);
    d.stations = stations_;
    d.highlightedFinding = highlighted_;
    plots::drawProfile(*plots::painterCanvas(p), *profile, d);
}

void ProfileView::wheelEvent(QWheelEvent* event) {
    // Standard wheels report 120 per notch, so two notches up give steps 2 and factor 0.8² = 0.64;
    // a purely horizontal scroll gives 0 and is left unhandled.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0) return;
    zoomAbout(event->position().x(), std::pow(1.0 / kStep, steps));
    event->accept();
}

void ProfileView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressedAt_ = event->position();
    lastAt_ = event->position();
    dragged_ = false;
}

void ProfileView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF moved = event->position() - *pressedAt_;
    // Until the pointer has left a 4-pixel circle around the press, the gesture may still be a
    // click; once past it, dragged_ stays set, so smaller later moves pan too.
    if (!dragged_ && std::hypot(moved.x(), moved.y()) < 4.0) return;
    dragged_ = true;
    const plots::ChannelProfile* p = profile();
    if (p == nullptr) return;
    const plots::ProfileGeometry g = layout();
    const plots::Span span = stations_.value_or(p->stationAxis);
    // Pixels moved are scaled to stations: 40 pixels right over a 400-pixel area showing 1000
    // stations lowers the span by 100, so the plot follows the pointer. lastAt_ makes each move
    // add only its own step.
    const double shift = (event->position().x() - lastAt_.x()) / std::max(1.0, g.area.width) * (span.high - span.low);
    stations_ = plots::Span{span.low - shift, span.high - shift};
    lastAt_ = event->position();
    setCursor(Qt::ClosedHandCursor);
    update();
}

void ProfileView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_) return;
    pressedAt_.reset();
    unsetCursor();
    // A release after a drag only ends the pan; a click picks the tick under it, if any.
    if (dragged_) return;
    const int finding = findingAt(event->position().toPoint());
    if (finding >= 0) emit findingChosen(finding);
}

void ProfileView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click on a tick does not fit, since its first press and release have already chosen
    // the finding.
    if (event->button() == Qt::LeftButton && findingAt(event->position().toPoint()) < 0) fit();
}

void ProfileView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_0)
        fit();
    else if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)
        zoomAbout(width() / 2.0, 1.0 / kStep);
    else if (event->key() == Qt::Key_Minus)
        zoomAbout(width() / 2.0, kStep);
    else
        QWidget::keyPressEvent(event);
}

bool ProfileView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // The tool-tip event is taken as handled whether a tip was shown or hidden.
        return true;
    }
    return QWidget::event(event);
}

}  // namespace hydrovet::gui
