#include "gui/section_plot_view.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "plots/plot_painter.h"

namespace hydrovet::gui {

namespace {

// The height of the plot's title band (plot_painter.cpp) and the least height of one panel that
// still leaves room for its axes and legend.
constexpr int kTitleHeight = 44;
constexpr int kLeastPanelHeight = 150;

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
    setToolTip(QString::fromStdString(plot_->title));
    update();
}

void SectionPlotView::clearPlot(const QString& reason) {
    plot_.reset();
    reason_ = reason;
    setToolTip(QString());
    update();
}

void SectionPlotView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!plot_) {
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, reason_);
        return;
    }
    const int panels = std::max<int>(1, static_cast<int>(plot_->sides.size()));
    const int panelHeight = std::max(kLeastPanelHeight, (height() - kTitleHeight) / panels);
    const QImage image = plots::paintLocationPlot(*plot_, std::max(width(), 200), panelHeight, devicePixelRatioF());
    p.drawImage(QPoint(0, 0), image);
}

}  // namespace hydrovet::gui
