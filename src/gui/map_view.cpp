/*
 * Draws a plan-view map of the model with a report's findings on it, and turns the wheel, drags,
 * clicks, keys and hovering into zoom, pan, tooltips and chosen sites. MapView keeps only a zoom
 * factor and a pixel pan and rebuilds a plots::MapFrame from them whenever it paints, converts
 * points or hit-tests, so every view change is just a new zoom_ or pan_ followed by update().
 * FindingsOverview reads the map and the channel profiles from the check database, keeps for each
 * finding its site and for each site its findings, and uses these two tables to translate between
 * the finding indices of the panel and the site indices of the map.
 */
#include "gui/map_view.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "checkdb/database.h"
#include "findings/findings_export.h"
#include "gui/profile_view.h"
#include "plots/canvas.h"
#include "plots/channel_profile.h"
#include "plots/finding_sites.h"
#include "plots/section_plot.h"

namespace hydrovet::gui {

namespace {

// The zoom is clamped to 0.25 to 400 times the fitted view, and each button, key or wheel notch
// scales it by 1.25.
constexpr double kLeastZoom = 0.25;
constexpr double kMostZoom = 400.0;
constexpr double kStep = 1.25;

QToolButton* mapButton(QWidget* parent, const QString& text, const QString& tip, const char* name) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(false);
    // Without focus, clicking a button leaves keyboard focus on the map, so the +, - and 0 keys
    // keep reaching MapView::keyPressEvent.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

QIcon levelIcon(const std::string& level) {
    const auto known = findings::levelFromName(level);
    const plots::Rgb c = plots::levelColour(known);
    // A 12 px transparent pixmap with a 10 px rounded square inset by 1 px on each side.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(c.r, c.g, c.b));
    p.drawRoundedRect(QRectF(1, 1, 10, 10), 2, 2);
    p.end();
    return QIcon(pixmap);
}

MapView::MapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mapView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    in_ = mapButton(this, QStringLiteral("+"), QStringLiteral("Zoom in (+)"), "mapZoomIn");
    out_ = mapButton(this, QStringLiteral("-"), QStringLiteral("Zoom out (-)"), "mapZoomOut");
    fit_ = mapButton(this, QStringLiteral("Fit"), QStringLiteral("Show the whole model (0)"), "mapFit");
    connect(in_, &QToolButton::clicked, this, &MapView::zoomIn);
    connect(out_, &QToolButton::clicked, this, &MapView::zoomOut);
    connect(fit_, &QToolButton::clicked, this, &MapView::fit);
    // Starts with no map, so the buttons are hidden and only this hint is drawn.
    clearMap(QStringLiteral("Choose a check report to see its findings on the map."));
}

void MapView::setMap(plots::MapData map, std::vector<checks::Finding> findings) {
    map_ = std::move(map);
    findings_ = std::move(findings);
    reason_.clear();
    // Site indices refer to the old map, so any highlight is dropped before fit() resets the zoom
    // and pan and repaints.
    highlighted_.reset();
    for (QToolButton* b : {in_, out_, fit_}) b->show();
    fit();
}

void MapView::clearMap(const QString& reason) {
    map_.reset();
    findings_.clear();
    reason_ = reason;
    highlighted_.reset();
    for (QToolButton* b : {in_, out_, fit_}) b->hide();
    update();
}

void MapView::highlightSite(std::optional<int> site) {
    highlighted_ = site;
    update();
}

plots::MapDrawing MapView::drawing() const {
    plots::MapDrawing d;
    d.width = width();
    d.height = height();
    d.zoom = zoom_;
    d.pan = plots::Pt{pan_.x(), pan_.y()};
    d.highlightedSite = highlighted_;
    // in_ is the leftmost button (see resizeEvent), so this reserves the width from its left edge
    // to the right border plus 6 px. With a 560 px view and three 24 px buttons, in_ sits at x 468
    // and 98 px are kept free.
    d.titleRightRoom = width() - in_->x() + 6;  // the zoom and fit buttons stand over the title's line
    return d;
}

plots::MapFrame MapView::frame() const {
    if (!map_) return plots::MapFrame();
    const plots::MapDrawing d = drawing();
    return plots::MapFrame(*map_, plots::mapArea(*map_, d), d.zoom, d.pan);
}

int MapView::sectionAt(QPoint at) const {
    if (!map_) return -1;
    // A frame is built from the current size, zoom and pan, so the hit test always matches what
    // was last painted.
    return plots::sectionAt(*map_, frame(), plots::Pt{static_cast<double>(at.x()), static_cast<double>(at.y())});
}

QString MapView::toolTipAt(QPoint at) const {
    const int section = sectionAt(at);
    // sectionAt returns -1 when there is no map, so map_ is only dereferenced below when a map is
    // shown.
    if (section < 0) return QString();
    return QString::fromStdString(plots::sectionTooltip(*map_, map_->sections[static_cast<std::size_t>(section)], findings_));
}

void MapView::fit() {
    zoom_ = 1.0;
    pan_ = QPointF();
    update();
}

void MapView::zoomIn() { zoomAbout(QPointF(width() / 2.0, height() / 2.0), kStep); }
void MapView::zoomOut() { zoomAbout(QPointF(width() / 2.0, height() / 2.0), 1.0 / kStep); }

void MapView::zoomAbout(QPointF at, double factor) {
    if (!map_) return;
    const plots::MapDrawing d = drawing();
    const plots::Box area = plots::mapArea(*map_, d);
    // Zooming about a point: the map point under `at` is found with the old zoom, the zoom is
    // changed, and the pan is then shifted by however far that map point moved on screen. At the
    // 400 limit the clamp keeps the zoom the same, `now` equals `at` and the pan does not change.
    const plots::MapPoint held = plots::MapFrame(*map_, area, zoom_, d.pan).toMap(plots::Pt{at.x(), at.y()});
    zoom_ = std::clamp(zoom_ * factor, kLeastZoom, kMostZoom);
    const plots::Pt now = plots::MapFrame(*map_, area, zoom_, d.pan).toPixel(held);
    pan_ += QPointF(at.x() - now.x, at.y() - now.y);
    update();
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!map_) {
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        // Without a map, the reason is drawn in the disabled text colour, word-wrapped and centred
        // in the widget inset by 12 px.
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, reason_);
        return;
    }
    plots::drawMap(*plots::painterCanvas(p), *map_, findings_, drawing());
}

void MapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The buttons are laid right to left from 6 px inside the right edge, 4 px apart and 4 px from
    // the top, each at least as wide as it is tall.
    const int size = fit_->sizeHint().height();
    int x = width() - 6;
    for (QToolButton* b : {fit_, out_, in_}) {
        const int w = std::max(size, b->sizeHint().width());
        x -= w;
        b->setGeometry(x, 4, w, size);
        x -= 4;
    }
}

void MapView::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units, so one notch zooms by 1.25, one notch back by 0.8, and a
    // 60-unit half notch on a fine wheel by about 1.118. Purely horizontal scrolling gives 0 and
    // is ignored.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0) return;
    zoomAbout(event->position(), std::pow(kStep, steps));
    event->accept();
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressedAt_ = event->position();
    lastAt_ = event->position();
    dragged_ = false;
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF moved = event->position() - *pressedAt_;
    // A drag begins only after the pointer moves 4 px from the press, so a shaky click still
    // counts as a click. From (100,100), a move to (102,102) is 2.8 px and does nothing, while a
    // move to (103,104) is 5 px and pans by (3,4).
    if (!dragged_ && std::hypot(moved.x(), moved.y()) < 4.0) return;
    dragged_ = true;
    // The pan follows each move since the previous one (lastAt_), not the distance since the
    // press, so the drag threshold causes no jump.
    pan_ += event->position() - lastAt_;
    lastAt_ = event->position();
    setCursor(Qt::ClosedHandCursor);
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_) return;
    pressedAt_.reset();
    unsetCursor();
    // A release that ends a drag chooses nothing. A site below 0 marks a section without findings,
    // which emits nothing either.
    if (dragged_) return;
    const int section = sectionAt(event->position().toPoint());
    if (section < 0) return;
    const int site = map_->sections[static_cast<std::size_t>(section)].site;
    if (site >= 0) emit siteChosen(site);
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a double-click on empty space fits the view, because a double-click on a section has
    // already chosen its site on the first release.
    if (event->button() == Qt::LeftButton && sectionAt(event->position().toPoint()) < 0) fit();
}

void MapView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    // Key_Equal lets the unshifted key that carries "+" on common layouts zoom in too.
    case Qt::Key_Equal:
        zoomIn();
        break;
    case Qt::Key_Minus:
        zoomOut();
        break;
    case Qt::Key_0:
        fit();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool MapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // The tooltip event is always consumed here, and the tip is hidden when the pointer is
        // over no section, so a tip left from another section does not linger.
        return true;
    }
    return QWidget::event(event);
}

FindingsOverview::FindingsOverview(const app::WorkingState& state, QWidget* parent)
    : QObject(parent), state_(state), map_(new MapView(parent)), profile_(new ProfileView(parent)) {
    connect(map_, &MapView::siteChosen, this, [this](int site) {
        // A site index from the map is checked against the table built in load() and ignored when
        // out of range or without findings; otherwise the site's first finding is passed to the
        // panel.
        if (site >= 0 && site < static_cast<int>(siteFindings_.size()) && !siteFindings_[static_cast<std::size_t>(site)].empty())
            emit findingChosen(siteFindings_[static_cast<std::size_t>(site)].front());
    });
    connect(profile_, &ProfileView::findingChosen, this, &FindingsOverview::findingChosen);
}

const findings::LevelTable& FindingsOverview::levels() {
    if (!levels_) {
        try {
            levels_ = findings::LevelTable::forApplication(state_.appDir);
        } catch (const findings::FindingsError&) {
            // A failed read is cached as an empty table, so the levels file is not read again on
            // later calls.
            levels_ = findings::LevelTable();
        }
    }
    return *levels_;
}

void FindingsOverview::clear(const QString& reason) {
    // Dropping both tables means showFinding highlights nothing and a stray siteChosen emits
    // nothing until the next successful load.
    siteOf_.clear();
    siteFindings_.clear();
    map_->clearMap(reason);
    profile_->clearProfiles(reason);
}

void FindingsOverview::load(const std::vector<checks::Finding>& findings) {
    // The check database holds the sections of the open project only once its data was
    // extracted and its profiles chosen; before that it may hold another project's.
    if (state_.workStage != 2) {
        clear(QStringLiteral("No map: extract the project's data and choose its profiles first."));
        return;
    }
    try {
        auto db = checkdb::Database::open(state_.checkDatabasePath());
        std::vector<plots::FindingSite> sites = plots::findingSites(findings, levels());
        // Each site is moved to the location the database plots it at before the site tables are
        // built, so the map and the tables agree.
        for (plots::FindingSite& site : sites) site.location = plots::plottedLocation(db, site.location);
        // siteOf_ holds one entry per finding (the site index, or -1), and siteFindings_ holds one
        // list of finding indices per site, in the order the sites are handed to the map.
        siteOf_ = plots::siteOfFinding(sites, findings.size());
        siteFindings_.clear();
        for (const plots::FindingSite& site : sites) siteFindings_.push_back(site.findings);
        map_->setMap(plots::readMap(db, state_, std::move(sites)), findings);
        profile_->setProfiles(plots::readChannelProfiles(db, state_, findings, levels()));
    } catch (const checkdb::DbError& e) {
        // If the database fails to open or read partway, clear() also discards the half-built site
        // tables.
        clear(QStringLiteral("No map: the check database cannot be read (") + QString::fromStdString(e.what()) +
              QStringLiteral(")."));
    }
}

void FindingsOverview::showFinding(std::optional<int> finding) {
    std::optional<int> site;
    // A finding with no site (-1), an index out of range or nullopt removes the map highlight,
    // while the profile is always told about the finding.
    if (finding && *finding >= 0 && *finding < static_cast<int>(siteOf_.size()) && siteOf_[static_cast<std::size_t>(*finding)] >= 0)
        site = siteOf_[static_cast<std::size_t>(*finding)];
    map_->highlightSite(site);
    profile_->showFinding(finding);
}

}  // namespace hydrovet::gui
