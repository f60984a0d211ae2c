// A widget that shows the plot of one section (or both sides of a structure) beside the findings
// panel. The data is computed by plots::locationPlot and handed in whole; the widget only paints
// it with plots::paintLocationPlot at its own size. Without a plot it shows a line saying why.
//
// The mouse wheel zooms in and out around the pointer, a drag pans, a double-click shows the
// whole section again; every side of the plot follows the same view. What is shown can be put
// on the clipboard as a picture, saved as PNG or SVG, and opened in a window of its own.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

#include "plots/section_plot.h"

class QImage;
class QPushButton;

namespace hydrovet::platform {
class FileChooser;
class Ui;
}

namespace hydrovet::gui {

class SectionPlotView : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlotView(QWidget* parent = nullptr);

    // Shows `plot`, whole; it must hold at least one side.
    void setPlot(plots::LocationPlot plot);
    // Shows no plot, only `reason`.
    void clearPlot(const QString& reason);

    const std::optional<plots::LocationPlot>& plot() const { return plot_; }
    QString reason() const { return reason_; }

    // The part of every side's axes shown, as fractions of the whole: x from the first station,
    // y from the lowest elevation; (0, 0, 1, 1) shows everything.
    QRectF view() const { return view_; }
    void setView(const QRectF& view);
    // Zooms by `factor` (below 1: in) keeping the point at `fraction` of the plot's area where it
    // is; a wheel step zooms by 0.8 or 1.25.
    void zoom(double factor, QPointF fraction = QPointF(0.5, 0.5));
    // Moves the view by a fraction of what is shown.
    void pan(QPointF fraction);
    void resetView();

    // The plot as shown (the view applied), as the painter takes it.
    plots::LocationPlot shownPlot() const;
    // The plot as shown, drawn at `size` (the widget's own by default).
    QImage image(QSize size = QSize()) const;
    // Puts the picture of what is shown on the clipboard.
    void copyToClipboard() const;
    // Writes what is shown to `path`: SVG when it ends in ".svg", else PNG. False when it fails.
    bool saveTo(const QString& path) const;

    QSize sizeHint() const override { return QSize(560, 380); }
    QSize minimumSizeHint() const override { return QSize(280, 200); }

signals:
    // A plot was shown or cleared.
    void plotChanged(bool hasPlot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int panelHeight(int height) const;
    // Where `at` lies in the plot's drawing area of the panel under it, as fractions (y upwards).
    QPointF fractionAt(QPointF at) const;
    QSizeF areaSize() const;

    std::optional<plots::LocationPlot> plot_;
    QString reason_;
    QRectF view_{0, 0, 1, 1};
    std::optional<QPointF> dragFrom_;
};

// The buttons under a plot: "Open in Window", "Copy" and "Save..." (PNG or SVG, proposed in
// `directory` under the plot's own name). Enabled while the view shows a plot. A file that
// cannot be written is announced: "The plot could not be written to <path>." (exclamation).
class PlotTools : public QWidget {
    Q_OBJECT
public:
    PlotTools(SectionPlotView* view, platform::FileChooser* chooser = nullptr, platform::Ui* ui = nullptr,
              QWidget* parent = nullptr);

    void setServices(platform::FileChooser* chooser, platform::Ui* ui) {
        chooser_ = chooser;
        ui_ = ui;
    }

    // Where Save proposes the file (the project's directory).
    void setDirectory(const QString& directory) { directory_ = directory; }
    // "Open in Window": a resizable window of its own showing the plot (as now zoomed).
    QWidget* openWindow();
    // "Save...": the save dialog, then the file. False when cancelled or not written.
    bool save();

    QPushButton* windowButton() const { return window_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* saveButton() const { return save_; }

private:
    SectionPlotView* view_;
    platform::FileChooser* chooser_;
    platform::Ui* ui_;
    QString directory_;
    QPushButton* window_;
    QPushButton* copy_;
    QPushButton* save_;
};

}  // namespace hydrovet::gui
