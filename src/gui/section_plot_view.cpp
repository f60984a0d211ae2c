/*
 * Holds a whole LocationPlot and a view rectangle of fractions, and paints every side through
 * plots::paintLocationPlot after shownPlot narrows each side's axes to that rectangle. Mouse
 * events change only view_: the wheel calls zoom, a drag calls pan and a double-click resets,
 * while setView clamps each change so the view stays inside the unit square and no smaller than
 * kLeastSpan. The picture, clipboard and file exports reuse shownPlot, so they carry the current
 * zoom. PlotTools wires three buttons to a view, enables them from plotChanged, and copies the
 * plot and its view into a separate window on demand.
 */
#include "gui/section_plot_view.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "platform/file_chooser.h"
#include "platform/ui.h"
#include "plots/plot_painter.h"

namespace hydrovet::gui {

namespace {

// The height of the plot's title band (plot_painter.cpp) and the least height of one panel: the
// panels of a structure share a small view rather than run past its bottom.
constexpr int kTitleHeight = 44;
constexpr int kLeastPanelHeight = 60;
// A plot of several sides (a structure's two bounding sections) asks for this height per side, so
// that each side's legend leaves room for its drawing; where the view is shorter it scrolls.
constexpr int kReadablePanelHeight = 250;
// The drawing area inside a panel (plot_painter.cpp): 80 pixels at the left and 30 at the right;
// about 60 above it for the caption and a legend row, 56 below it for the station axis.
constexpr double kAreaLeft = 80, kAreaRight = 30, kAreaTop = 60, kAreaBottom = 56;
constexpr double kLeastSpan = 0.002;  // the deepest zoom: a five-hundredth of the whole

// Maps a fraction range onto an axis span: with whole 100..200, from 0.25 and span 0.5, size is
// 100 and the result is 125..175.
plots::Span within(const plots::Span& whole, double from, double span) {
    const double size = whole.high - whole.low;
    return plots::Span{whole.low + from * size, whole.low + (from + span) * size};
}

}  // namespace

SectionPlotView::SectionPlotView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sectionPlot"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void SectionPlotView::setPlot(plots::LocationPlot plot) {
    plot_ = std::move(plot);
    reason_.clear();
    const int sides = static_cast<int>(plot_->sides.size());
    // A single side sets no minimum; two sides need 44 + 2 × 250 = 544 pixels.
    setMinimumHeight(sides > 1 ? kTitleHeight + sides * kReadablePanelHeight : 0);
    // Each new plot starts unzoomed.
    view_ = QRectF(0, 0, 1, 1);
    setToolTip(QString::fromStdString(plot_->title) +
               QStringLiteral("\nWheel: zoom, drag: pan, double-click: the whole section"));
    setCursor(Qt::OpenHandCursor);
    update();
    // PlotTools listens to this to enable its buttons.
    emit plotChanged(true);
}

void SectionPlotView::clearPlot(const QString& reason) {
    plot_.reset();
    reason_ = reason;
    setMinimumHeight(0);
    view_ = QRectF(0, 0, 1, 1);
    setToolTip(QString());
    unsetCursor();
    update();
    emit plotChanged(false);
}

void SectionPlotView::setView(const QRectF& view) {
    // Width and height are clamped first so the origin can then be clamped to keep the whole
    // rectangle in the unit square: x 0.9 with width 0.3 becomes 0.7.
    const double w = std::clamp(view.width(), kLeastSpan, 1.0);
    const double h = std::clamp(view.height(), kLeastSpan, 1.0);
    view_ = QRectF(std::clamp(view.x(), 0.0, 1.0 - w), std::clamp(view.y(), 0.0, 1.0 - h), w, h);
    update();
}

void SectionPlotView::zoom(double factor, QPointF fraction) {
    // At view width 0.5 with x 0, a wheel step in (0.8) gives 0.4; with the pointer at fraction
    // 0.5, px is 0.25 and the new x is 0.25 − 0.2 = 0.05. Near 0.002 or 1.0 the clamp cuts the
    // step short.
    const double w = std::clamp(view_.width() * factor, kLeastSpan, 1.0);
    const double h = std::clamp(view_.height() * factor, kLeastSpan, 1.0);
    // The point under the pointer stays under it.
    const double px = view_.x() + fraction.x() * view_.width();
    const double py = view_.y() + fraction.y() * view_.height();
    setView(QRectF(px - fraction.x() * w, py - fraction.y() * h, w, h));
}

void SectionPlotView::pan(QPointF fraction) {
    // Offsets scale with the current span, so the same drag moves across less of the data when
    // zoomed in.
    setView(view_.translated(fraction.x() * view_.width(), fraction.y() * view_.height()));
}

void SectionPlotView::resetView() { setView(QRectF(0, 0, 1, 1)); }

plots::LocationPlot SectionPlotView::shownPlot() const {
    // plot_ must hold a value; each caller here tests it first. The copy is narrowed, plot_ itself
    // stays whole.
    plots::LocationPlot shown = *plot_;
    for (plots::SectionSide& side : shown.sides) {
        side.stationAxis = within(side.stationAxis, view_.x(), view_.width());
        side.elevationAxis = within(side.elevationAxis, view_.y(), view_.height());
    }
    return shown;
}

int SectionPlotView::panelHeight(int height) const {
    // No plot or zero sides counts as one panel, so there is no division by zero, and a short
    // widget still gets 60 pixels per panel. Height 544 with two sides gives (544 − 44) / 2 = 250.
    const int panels = plot_ ? std::max<int>(1, static_cast<int>(plot_->sides.size())) : 1;
    return std::max(kLeastPanelHeight, (height - kTitleHeight) / panels);
}

QSizeF SectionPlotView::areaSize() const {
    // At least one pixel each way, so fractionAt and the drag never divide by zero on a tiny
    // widget.
    return QSizeF(std::max(1.0, width() - kAreaLeft - kAreaRight),
                  std::max(1.0, panelHeight(height()) - kAreaTop - kAreaBottom));
}

QPointF SectionPlotView::fractionAt(QPointF at) const {
    const int panel = panelHeight(height());
    // fmod folds the pointer's y into the panel it lies in, so every side maps the same way;
    // points in the title band count as the top of the first panel.
    const double inPanel = std::fmod(std::max(0.0, at.y() - kTitleHeight), static_cast<double>(panel));
    const QSizeF area = areaSize();
    return QPointF(std::clamp((at.x() - kAreaLeft) / area.width(), 0.0, 1.0),
                   std::clamp(1.0 - (inPanel - kAreaTop) / area.height(), 0.0, 1.0));
}

QImage SectionPlotView::image(QSize size) const {
    // An invalid size means the widget's own; the width is at least 200 pixels.
    if (!size.isValid()) size = this->size();
    const int w = std::max(size.width(), 200);
    if (!plot_) {
        // Without a plot a blank white picture of at least 200 × 100 is returned.
        QImage empty(w, std::max(size.height(), 100), QImage::Format_ARGB32);
        empty.fill(Qt::white);
        return empty;
    }
    const int panels = std::max<int>(1, static_cast<int>(plot_->sides.size()));
    // The same panel split as panelHeight, but from the requested height rather than the widget's.
    const int panel = std::max(kLeastPanelHeight, (size.height() - kTitleHeight) / panels);
    return plots::paintLocationPlot(shownPlot(), w, panel);
}

void SectionPlotView::copyToClipboard() const {
    if (plot_) QGuiApplication::clipboard()->setImage(image());
}

bool SectionPlotView::saveTo(const QString& path) const {
    if (!plot_) return false;
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        const int w = std::max(width(), 200);
        const int panel = panelHeight(height());
        const plots::LocationPlot shown = shownPlot();
        QSvgGenerator svg;
        svg.setFileName(path);
        // Size and view box both come from plotHeight, so the drawing is as tall as its panels.
        svg.setSize(QSize(w, plots::plotHeight(shown, panel)));
        svg.setViewBox(QRect(0, 0, w, plots::plotHeight(shown, panel)));
        svg.setTitle(QString::fromStdString(shown.title));
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        plots::paintLocationPlot(painter, shown, w, panel);
        // A file that came out empty counts as a failure even when the painter ended without
        // error.
        return painter.end() && QFileInfo(path).size() > 0;
    }
    // Any other ending writes PNG data whatever the suffix.
    return image().save(path, "PNG");
}

void SectionPlotView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!plot_) {
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        // Without a plot the reason is drawn centred and wrapped in the disabled text colour, 12
        // pixels in from each edge.
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, reason_);
        return;
    }
    plots::paintLocationPlot(p, shownPlot(), std::max(width(), 200), panelHeight(height()));
}

void SectionPlotView::wheelEvent(QWheelEvent* event) {
    // Ignored wheel events (no plot, or purely horizontal scrolling) go on to the parent widget.
    if (!plot_ || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // Turning upward zooms in by 0.8 and downward out by 1.25, its inverse, so one step each way
    // returns to the same span unless a clamp cut in.
    zoom(event->angleDelta().y() > 0 ? 0.8 : 1.25, fractionAt(event->position()));
    event->accept();
}

void SectionPlotView::mousePressEvent(QMouseEvent* event) {
    if (plot_ && event->button() == Qt::LeftButton) {
        // A drag starts only with a plot and the left button; dragFrom_ then marks it as in
        // progress.
        dragFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(event);
}

void SectionPlotView::mouseMoveEvent(QMouseEvent* event) {
    // Without a drag in progress, moves do nothing.
    if (!dragFrom_) return;
    const QPointF moved = event->position() - *dragFrom_;
    // The anchor follows each event, so each pan uses only the step since the last one.
    dragFrom_ = event->position();
    const QSizeF area = areaSize();
    // The drawing follows the pointer: dragging right shows what lies to the left.
    pan(QPointF(-moved.x() / area.width(), moved.y() / area.height()));
}

void SectionPlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (dragFrom_) {
        dragFrom_.reset();
        setCursor(Qt::OpenHandCursor);
    }
    QWidget::mouseReleaseEvent(event);
}

void SectionPlotView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Accepted even without a plot, so the double-click is not passed on.
    if (plot_) resetView();
    event->accept();
}

// ---- the buttons under a plot ----

PlotTools::PlotTools(SectionPlotView* view, platform::FileChooser* chooser, platform::Ui* ui, QWidget* parent)
    : QWidget(parent), view_(view), chooser_(chooser), ui_(ui) {
    // The three buttons share one rule: enabled while the view has a plot.
    window_ = new QPushButton(QStringLiteral("Open in Window"), this);
    window_->setToolTip(QStringLiteral("Show the plot in a window of its own"));
    copy_ = new QPushButton(QStringLiteral("Copy"), this);
    copy_->setToolTip(QStringLiteral("Put the plot on the clipboard as a picture"));
    save_ = new QPushButton(QStringLiteral("Save..."), this);
    save_->setToolTip(QStringLiteral("Save the plot as PNG or SVG"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window_);
    layout->addWidget(copy_);
    layout->addWidget(save_);
    layout->addStretch(1);
    connect(window_, &QPushButton::clicked, this, [this] { openWindow(); });
    connect(copy_, &QPushButton::clicked, this, [this] { view_->copyToClipboard(); });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    // enable runs once now for the current plot and again on every plotChanged.
    auto enable = [this](bool hasPlot) {
        for (QPushButton* button : {window_, copy_, save_}) button->setEnabled(hasPlot);
    };
    connect(view_, &SectionPlotView::plotChanged, this, enable);
    enable(view_->plot().has_value());
}

QWidget* PlotTools::openWindow() {
    if (!view_->plot()) return nullptr;
    // Parented to the button's top-level window, so it goes with that window, and deleted when
    // closed.
    auto* window = new QWidget(window_->window(), Qt::Window);
    window->setObjectName(QStringLiteral("plotWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromStdString(view_->plot()->title));
    auto* plot = new SectionPlotView(window);
    // The new view gets copies of the plot and its current zoom; later changes in either view do
    // not reach the other.
    plot->setPlot(*view_->plot());
    plot->setView(view_->view());
    auto* tools = new PlotTools(plot, chooser_, ui_, window);
    tools->setDirectory(directory_);
    // The window's own tools hide Open in Window, so a plot window opens no further windows.
    tools->windowButton()->hide();
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(plot, 1);
    layout->addWidget(tools);
    window->resize(900, 640);
    window->show();
    return window;
}

bool PlotTools::save() {
    if (!view_->plot() || !chooser_) return false;
    const QString name = QString::fromStdString(plots::plotBaseName(view_->plot()->location)) + QStringLiteral(".png");
    // With directory D and a plot base name of "reach", the proposal is D/reach.png; with no
    // directory it is the bare name.
    const QString start = directory_.isEmpty() ? name : QDir(directory_).filePath(name);
    const std::string path =
        chooser_->chooseSaveFile("PNG image (*.png)|*.png|SVG drawing (*.svg)|*.svg|", 1, start.toStdString());
    if (path.empty()) return false;
    if (view_->saveTo(QString::fromStdString(path))) return true;
    // Without a Ui the failure is only returned.
    if (ui_) ui_->message("The plot could not be written to " + path + ".", platform::Icon::Exclamation);
    return false;
}

}  // namespace hydrovet::gui
