// Drawing of the plan-view map (plots/map_plot.h) on a Canvas: the reaches, each cross section
// coloured by the worst level of its findings and carrying their count, the structures marked by
// kind, the junctions, and a legend. The same drawing gives the PNG of hydrovet-cli --plots, the
// SVG of the review document (each section a link to its place in the document, with a tooltip
// naming the section and its codes) and the desktop's Map tab.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checks/report_writer.h"
#include "plots/canvas.h"
#include "plots/map_plot.h"

class QImage;

namespace hydrovet::plots {

// The colour of a level (none: a section without findings).
Rgb levelColour(const std::optional<findings::Level>& level);

// Map coordinates to pixels: the map's bounds fitted into a box with their aspect kept (north up),
// then zoomed by `zoom` about the box's centre and moved by `pan` pixels.
class MapFrame {
public:
    MapFrame() = default;
    MapFrame(const MapData& map, const Box& box, double zoom = 1.0, Pt pan = {});
    Pt toPixel(MapPoint p) const;
    MapPoint toMap(Pt p) const;
    double scale() const { return scale_; }

private:
    double scale_ = 1.0;
    MapPoint centre_;
    Pt pixelCentre_;
};

struct MapDrawing {
    int width = 1000;
    int height = 700;
    double zoom = 1.0;
    Pt pan;
    bool legend = true;
    // The link of a site's section in a document ("#site-3"); none: no links.
    std::function<std::string(int site)> siteLink;
    std::optional<int> highlightedSite;  // drawn wider, with a ring
    // Pixels at the right of the title that something else covers (a view's buttons).
    int titleRightRoom = 0;
};

// The box the map itself takes within a drawing of `drawing`'s size (below the title, above the
// legend).
Box mapArea(const MapData& map, const MapDrawing& drawing);

// The height a drawing `width` wide needs to show the map at its own aspect (within 360 to 900
// pixels for the map itself), with the title and the legend.
int mapHeightFor(const MapData& map, int width);

void drawMap(Canvas& canvas, const MapData& map, const std::vector<checks::Finding>& findings,
             const MapDrawing& drawing);

QImage paintMap(const MapData& map, const std::vector<checks::Finding>& findings, int width, int height,
                double scale = 1.0);
std::string mapSvg(const MapData& map, const std::vector<checks::Finding>& findings, const std::string& idPrefix,
                   int width, const std::function<std::string(int site)>& siteLink);

// The section drawn nearest to a pixel, within `tolerance` pixels; -1 when none.
int sectionAt(const MapData& map, const MapFrame& frame, Pt pixel, double tolerance = 6.0);

}  // namespace hydrovet::plots
