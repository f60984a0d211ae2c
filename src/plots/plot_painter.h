// Drawing of the section plots on a Canvas (plots/canvas.h): a PNG through QPainter on a QImage
// (Qt Gui only, no widgets) and SVG text for a document, from one drawing routine; and the PNG
// files of hydrovet-cli --plots. Text drawing needs a QGuiApplication. This header names QImage
// without including Qt Gui; a caller of paintLocationPlot includes <QImage> itself.
//
// Readability rules of the drawing: tick steps are chosen from the drawing's width so that no two
// tick labels meet; the station labels of the bank, encroachment and abutment lines (LB, RB, EL,
// ER, AB) that would overlap stand in rows one below the other; ineffective flow areas are hatched
// from their elevation down to the ground.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks/report_writer.h"
#include "plots/canvas.h"
#include "plots/section_plot.h"
#include "state/working_state.h"

class QImage;
class QPainter;

namespace hydrovet::plots {

class PlotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The height of the title band above the panels.
inline constexpr double kPlotTitleHeight = 44.0;

// Draws the plot of one location on `canvas`: the title across the top, then one panel per side,
// one below the other, each `panelHeight` high.
void drawLocationPlot(Canvas& canvas, const LocationPlot& plot, double width, double panelHeight);

// The plot as an image of width x (title + panels x panelHeight) logical pixels, at `scale`
// device pixels per logical pixel (2 for a screen scaled by two).
QImage paintLocationPlot(const LocationPlot& plot, int width = 1200, int panelHeight = 560, double scale = 1.0);

// The plot as an <svg> element; `idPrefix` keeps its ids apart from others in one document.
std::string locationPlotSvg(const LocationPlot& plot, const std::string& idPrefix, int width = 1000,
                            int panelHeight = 460);

// Tick values over [low, high] for a drawing `pixels` long: a step of 1, 2 or 5 times a power of ten,
// the smallest whose labels (as tickLabel writes them, `labelWidth` giving a label's width in
// pixels) stand at least `gap` pixels apart.
struct Ticks {
    double step = 1.0;
    std::vector<double> values;
};
template <typename WidthOf>
Ticks chooseTicks(double low, double high, double pixels, double gap, WidthOf labelWidth);
std::string tickLabel(double value, double step);

// The rows of labels placed at x positions (centres) with widths: each label goes into the first
// row whose labels it does not meet (with `gap` pixels between them). Returns each label's row.
std::vector<int> stackLabels(const std::vector<double>& centres, const std::vector<double>& widths, double gap);

// The plot drawn with `painter` on any device (an image, an SVG file, the clipboard's picture), over
// `width` and plotHeight(plot, panelHeight) from its origin, on a white ground.
void paintLocationPlot(QPainter& painter, const LocationPlot& plot, int width, int panelHeight);
// The height of a plot: its title band and one panel per side.
int plotHeight(const LocationPlot& plot, int panelHeight);

// Writes one PNG per location with findings into `directory` (created when missing), named by
// plotBaseName (a second location of the same name gets "-2", and so on), each file written
// whole or not at all. Reads the check database in state.appDir. Returns the files written in
// the order of the locations. A location without a ground line in the database is skipped.
// Throws PlotError with the reviewer's message.
std::vector<std::filesystem::path> writeFindingPlots(const app::WorkingState& state,
                                                     const std::vector<checks::CheckResult>& results,
                                                     const std::filesystem::path& directory);

// Writes `image` as PNG to `path`, whole or not at all. Throws PlotError.
void savePng(const QImage& image, const std::filesystem::path& path);

// --- template definitions ---

double niceStepAbove(double step);
double firstNiceStep(double span, double pixels);

template <typename WidthOf>
Ticks chooseTicks(double low, double high, double pixels, double gap, WidthOf labelWidth) {
    Ticks ticks;
    if (!(high > low) || pixels <= 0) return ticks;
    const double span = high - low;
    for (double step = firstNiceStep(span, pixels);; step = niceStepAbove(step)) {
        std::vector<double> values;
        double widest = 0.0;
        for (double k = std::ceil(low / step); k * step <= high + step * 1e-9; k += 1.0) {
            const double v = k * step;
            values.push_back(v);
            widest = std::max(widest, labelWidth(tickLabel(v, step)));
        }
        if (step / span * pixels >= widest + gap || values.size() <= 2) {
            ticks.step = step;
            ticks.values = std::move(values);
            return ticks;
        }
    }
}

}  // namespace hydrovet::plots
