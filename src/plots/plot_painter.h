// Drawing of the section plots with QPainter on a QImage (Qt Gui only, no widgets), and the PNG
// files of hydrovet-cli --plots. Text drawing needs a QGuiApplication. This header names QImage
// without including Qt Gui; a caller of paintLocationPlot includes <QImage> itself.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks/report_writer.h"
#include "plots/section_plot.h"
#include "state/working_state.h"

class QImage;
class QPainter;

namespace hydrovet::plots {

class PlotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The plot of one location: the title across the top, then one panel per side, one below the other.
QImage paintLocationPlot(const LocationPlot& plot, int width = 1200, int panelHeight = 560);
// The same drawn with `painter` on any device (an image, an SVG file, the clipboard's picture),
// over `width` and plotHeight(plot, panelHeight) from its origin, on a white ground.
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

}  // namespace hydrovet::plots
