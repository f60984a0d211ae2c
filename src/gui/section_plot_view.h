// A widget that shows the plot of one section (or both sides of a structure) beside the findings
// panel. The data is computed by plots::locationPlot and handed in whole; the widget only paints
// it with plots::paintLocationPlot at its own size. Without a plot it shows a line saying why.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "plots/section_plot.h"

namespace hydrovet::gui {

class SectionPlotView : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlotView(QWidget* parent = nullptr);

    // Shows `plot`; it must hold at least one side.
    void setPlot(plots::LocationPlot plot);
    // Shows no plot, only `reason`.
    void clearPlot(const QString& reason);

    const std::optional<plots::LocationPlot>& plot() const { return plot_; }
    QString reason() const { return reason_; }

    QSize sizeHint() const override { return QSize(560, 380); }
    QSize minimumSizeHint() const override { return QSize(280, 200); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<plots::LocationPlot> plot_;
    QString reason_;
};

}  // namespace hydrovet::gui
