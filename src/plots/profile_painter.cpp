/*
 * Draws a channel profile onto a Canvas: the minimum channel line, a water surface and energy
 * grade line per profile, structures, and a strip of finding ticks. paintProfile wraps this one
 * routine for a PNG and profileSvg for SVG text with links. drawProfile lays out from top to
 * bottom the title, a wrapping legend, the plot area, the findings strip and the station axis. It
 * returns a ProfileGeometry with the area, the station span and each drawn tick's box. tickAt
 * hit-tests a pixel against those boxes, so it must be given the geometry of the same drawing.
 */
#include "plots/profile_painter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

#include "common/numbers.h"
#include "plots/map_painter.h"
#include "plots/plot_painter.h"

namespace hydrovet::plots {

namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kGrid{228, 228, 228};
const Rgb kChannel{110, 75, 40};
const Rgb kDeck{80, 80, 80};
// Surfaces take colours by index and cycle after five, so surface 5 shares surface 0's colour; the
// legend and the lines use the same index, so they match.
const Rgb kWaterColours[] = {{20, 90, 220}, {0, 160, 200}, {230, 120, 0}, {110, 60, 180}, {0, 120, 90}};

constexpr double kFont = 12.0;
constexpr double kTickHeight = 10.0;
constexpr double kTickPitch = 12.0;
// Findings at one station stack at most this many rows deep; the rest become a "+n" label.
constexpr int kMostTickRows = 8;

// Letter shown at the top of a structure's line; any kind not listed here gets "S".
const char* kindLetter(NodeKind kind) {
    switch (kind) {
    case NodeKind::Bridge:
        return "B";
    case NodeKind::Culvert:
        return "C";
    case NodeKind::MultipleOpening:
        return "M";
    case NodeKind::InlineStructure:
        return "I";
    case NodeKind::LateralStructure:
        return "L";
    default:
        return "S";
    }
}

struct Entry {
    std::string text;
    Stroke stroke;
};

}  // namespace

ProfileGeometry drawProfile(Canvas& c, const ChannelProfile& p, const ProfileDrawing& d) {
    ProfileGeometry geometry;
    const double ascent = c.textAscent(kFont);
    c.text({12, 22}, p.title, {15.0, true, kBlack});

    std::vector<Entry> legend{{"Minimum channel elevation", {kChannel, 2.5}}};
    for (std::size_t i = 0; i < p.surfaces.size(); ++i) {
        const ProfileSurface& s = p.surfaces[i];
        const Rgb colour = kWaterColours[i % std::size(kWaterColours)];
        legend.push_back({"WS " + s.profile + (s.floodway ? " (floodway)" : ""), {colour, 2.0, s.floodway ? Dash::Dashed : Dash::Solid}});
        legend.push_back({"EG " + s.profile, {colour, 1.2, Dash::Dotted}});
    }
    if (!p.structures.empty()) legend.push_back({"Structure: deck to low chord", {kDeck, 5.0}});
    double lx = 12, ly = 44;
    for (const Entry& e : legend) {
        // Entry width is 30 for the sample line and its gap, then the text, then 16 before the
        // next entry.
        const double w = 30 + c.textWidth(e.text, kFont) + 16;
        // An entry wraps only when it is not first in its row, so an entry wider than the drawing
        // sits alone on its own row.
        if (lx > 12 && lx + w > d.width - 12) {
            lx = 12;
            ly += ascent + 8;
        }
        c.line({lx, ly - ascent / 2 + 1}, {lx + 22, ly - ascent / 2 + 1}, e.stroke);
        c.text({lx + 28, ly}, e.text, {kFont, false, kBlack});
        lx += w;
    }

    // The findings strip: rows of ticks at the stations of the findings.
    const Span stations = d.stations.value_or(p.stationAxis);
    geometry.stations = stations;
    // Counts in-span ticks per station; the float key means stations equal as floats share a
    // column, as they do again when the ticks are placed.
    std::map<float, int> perStation;
    for (const ProfileTick& t : p.ticks)
        if (t.station >= stations.low && t.station <= stations.high) ++perStation[t.station];
    int rows = 1;
    // Strip depth is the busiest station's count, capped at kMostTickRows and at least one: counts
    // of 3 and 11 give 8 rows, a strip of 8*12+22 = 118 pixels.
    for (const auto& [station, n] : perStation) rows = std::max(rows, std::min(n, kMostTickRows));
    const double strip = p.ticks.empty() ? 0.0 : rows * kTickPitch + 22;
    const double top = ly + 14;
    // Leaves 70 pixels at left for elevation labels, 20 at right, and 46 plus the strip below;
    // each side is at least 60. A width of 1200 gives an area 1110 wide.
    const Box area{70, top, std::max(60.0, d.width - 70.0 - 20.0), std::max(60.0, d.height - top - 46 - strip)};
    geometry.area = area;
    const double x0 = stations.low, x1 = stations.high;
    const double y0 = p.elevationAxis.low, y1 = p.elevationAxis.high;
    auto px = [&](double x) { return area.left + (x - x0) / (x1 - x0) * area.width; };
    // Elevations grow upward, so py measures from the area's bottom.
    auto py = [&](double y) { return area.bottom() - (y - y0) / (y1 - y0) * area.height; };

    const Ticks xt = chooseTicks(x0, x1, area.width, 14.0, [&c](const std::string& t) { return c.textWidth(t, kFont); });
    // Elevation labels stack vertically, so their extent along the axis is the text ascent, not
    // their width.
    const Ticks yt = chooseTicks(y0, y1, area.height, ascent, [ascent](const std::string&) { return ascent; });
    for (const double t : xt.values) c.line({px(t), area.top}, {px(t), area.bottom()}, {kGrid, 1.0});
    for (const double t : yt.values) c.line({area.left, py(t)}, {area.right(), py(t)}, {kGrid, 1.0});
    c.rect(area, std::nullopt, Stroke{kBlack, 1.0});
    for (const double t : yt.values) {
        c.line({area.left - 5, py(t)}, {area.left, py(t)}, {kBlack, 1.0});
        c.text({area.left - 8, py(t) + ascent / 2 - 1}, tickLabel(t, yt.step), {kFont, false, kBlack, Anchor::End});
    }
    const std::string suffix = p.unit.empty() ? std::string() : " (" + p.unit + ")";
    c.text({18, area.top + area.height / 2}, "Elevation" + suffix, {kFont, false, kBlack, Anchor::Middle, 90.0});

    // Clipping keeps lines that run past the axis spans inside the area; it is popped before the
    // strip and axis labels, which lie outside it.
    c.pushClip(area);
    auto line = [&](const std::vector<PlotPoint>& points, const Stroke& stroke) {
        std::vector<Pt> pts;
        for (const PlotPoint& q : points) pts.push_back({px(q.station), py(q.elevation)});
        if (pts.size() >= 2) c.polyline(pts, stroke);
    };
    // Structures: the deck from the top of road down to the low chord, or to the channel.
    for (const ProfileStructure& s : p.structures) {
        const double x = px(s.station);
        c.line({x, area.top}, {x, area.bottom()}, {{200, 200, 200}, 1.0, Dash::Dashed});
        if (s.deck) {
            // The deck runs down to the low chord, else to the ground, else to itself; the 2-pixel
            // minimum keeps a deck with no depth visible.
            const double bottom = s.lowChord ? *s.lowChord : s.ground.value_or(*s.deck);
            c.rect({x - 3, py(*s.deck), 6, std::max(2.0, py(bottom) - py(*s.deck))}, Fill{kDeck}, std::nullopt);
            if (s.lowChord && s.ground)
                c.line({x, py(*s.lowChord)}, {x, py(*s.ground)}, {kDeck, 1.0, Dash::Dotted});
        }
        c.text({x, area.top + ascent + 3}, kindLetter(s.kind), {kFont, true, kDeck, Anchor::Middle});
    }
    line(p.minChannel, {kChannel, 2.5});
    for (std::size_t i = 0; i < p.surfaces.size(); ++i) {
        const ProfileSurface& s = p.surfaces[i];
        const Rgb colour = kWaterColours[i % std::size(kWaterColours)];
        // Energy grade goes first, so the water surface stays on top where the two lines meet.
        line(s.energyGrade, {colour, 1.2, Dash::Dotted});
        line(s.waterSurface, {colour, 2.0, s.floodway ? Dash::Dashed : Dash::Solid});
    }
    c.popClip();

    // The findings strip.
    const double stripTop = area.bottom() + 4;
    if (!p.ticks.empty()) {
        c.rect({area.left, stripTop, area.width, rows * kTickPitch + 4}, Fill{{248, 248, 248}}, Stroke{{210, 210, 210}, 1.0});
        std::map<float, int> placed;
        std::map<float, int> hidden;
        for (const ProfileTick& t : p.ticks) {
            if (t.station < stations.low || t.station > stations.high) continue;
            // A tick's row is its order among the ticks at its station, taken in p.ticks order;
            // the ninth and later ones are only counted.
            const int row = placed[t.station]++;
            if (row >= kMostTickRows) {
                ++hidden[t.station];
                continue;
            }
            const double x = px(t.station);
            const Box box{x - 3, stripTop + 3 + row * kTickPitch, 6, kTickHeight};
            const bool chosen = d.highlightedFinding && *d.highlightedFinding == t.finding;
            const std::string tip = t.code + (t.level ? std::string(" (") + findings::levelName(*t.level) + ")" : std::string()) +
                                    ", RS " + common::singleText(t.station);
            // Each tick is a group with its tooltip and the link from findingLink, or an empty
            // link when none is given.
            c.beginGroup(d.findingLink ? d.findingLink(t.finding) : std::string(), tip);
            c.rect(box, Fill{levelColour(t.level)}, chosen ? std::optional<Stroke>(Stroke{kBlack, 2.0}) : std::nullopt);
            c.endGroup();
            // Boxes are kept for tickAt; hidden ticks get no box and cannot be picked.
            geometry.ticks.push_back(TickBox{t.finding, box});
        }
        for (const auto& [station, n] : hidden)
            c.text({px(station) + 5, stripTop + rows * kTickPitch}, "+" + std::to_string(n), {10.0, false, kBlack});
        c.text({area.left - 8, stripTop + kTickPitch}, "Findings", {10.0, false, kBlack, Anchor::End});
    }
    const double axisTop = stripTop + (p.ticks.empty() ? 0.0 : rows * kTickPitch + 8);
    for (const double t : xt.values) {
        c.line({px(t), axisTop - 2}, {px(t), axisTop + 3}, {kBlack, 1.0});
        c.text({px(t), axisTop + 6 + ascent}, tickLabel(t, xt.step), {kFont, false, kBlack, Anchor::Middle});
    }
    c.text({area.left + area.width / 2, axisTop + 24 + ascent}, "River station" + suffix + ", upstream to the right",
           {kFont, false, kBlack, Anchor::Middle});
    return geometry;
}

QImage paintProfile(const ChannelProfile& profile, int width, int height, double scale) {
    QImage image(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)),
                 QImage::Format_ARGB32);
    // The device pixel ratio lets the drawing use logical coordinates: at scale 2, a plot 1200
    // wide is 2400 device pixels wide.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter p(&image);
    ProfileDrawing drawing;
    drawing.width = width;
    drawing.height = height;
    drawProfile(*painterCanvas(p), profile, drawing);
    p.end();
    return image;
}

std::string profileSvg(const ChannelProfile& profile, const std::string& idPrefix, int width, int height,
                       const std::function<std::string(int finding)>& findingLink) {
    SvgCanvas canvas(width, height, idPrefix);
    ProfileDrawing drawing;
    drawing.width = width;
    drawing.height = height;
    // Only the SVG carries links; paintProfile leaves findingLink unset.
    drawing.findingLink = findingLink;
    drawProfile(canvas, profile, drawing);
    return canvas.document(profile.title);
}

// The first box containing the pixel wins. x gets 2 pixels of slack on each side, so a 6-pixel
// tick is hit over 10 pixels; -1 means no tick.
int tickAt(const ProfileGeometry& geometry, Pt pixel) {
    for (const TickBox& t : geometry.ticks)
        if (pixel.x >= t.box.left - 2 && pixel.x <= t.box.right() + 2 && pixel.y >= t.box.top && pixel.y <= t.box.bottom())
            return t.finding;
    return -1;
}

}  // namespace hydrovet::plots
