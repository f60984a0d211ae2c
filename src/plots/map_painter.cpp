/*
 * Draws the plan-view map onto an abstract Canvas and wraps that drawing as a raster image or an
 * SVG document. drawMap asks mapArea for the map's box, which sizes the legend through legendOf,
 * and fits a MapFrame into that box. It then paints in layers: the title, the clipped reach lines,
 * the sections sorted by rank with their count badges pushed apart, the junctions, the reach
 * names, the frame, and the legend below. legendOf runs once to measure and once to draw, with the
 * same width, so both agree. sectionAt uses the same frame the other way, to find the section
 * under a pixel.
 */
#include "plots/map_painter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::plots {

namespace {

// kNoFindings is also the colour of a section whose site has no level, since levelColour(nullopt)
// returns it.
const Rgb kReach{80, 105, 135};
const Rgb kNoFindings{175, 175, 175};
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kStructure{70, 70, 70};
const Rgb kNote{90, 90, 90};

constexpr double kFont = 12.0;
constexpr double kTitleHeight = 34.0;
// Radius of a count badge, in pixels.
constexpr double kBadge = 8.5;

// Names are held as CP-1252 bytes from the files; drawn text needs UTF-8.
std::string decoded(const std::string& bytes) { return common::fromCp1252(bytes).toStdString(); }

// The letter in a structure's square; drawMap draws cross sections and Other as lines, not
// squares.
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

// Distance from one legend row's baseline to the next.
constexpr double kLegendRow = 18.0;

// The legend under the map: its entries (a level's line or the structure's square, and a text)
// in rows as wide as the drawing, then the notes, each broken into lines that fit.
struct LegendItem {
    Rgb colour;
    std::string text;
    bool square = false;
    // Relative to the legend's top; drawMap adds the map area's bottom.
    Pt at;  // the baseline's start of the swatch
};
struct Legend {
    std::vector<LegendItem> items;
    std::vector<std::string> lines;  // the notes, broken
    double height = 0.0;
};

// Words split at single spaces. A word wider than `width` gets a line of its own rather than being
// cut. Empty text gives no lines.
std::vector<std::string> brokenToFit(const std::string& text, double width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && plotTextWidth(longer, kFont) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

Legend legendOf(const MapData& map, double width) {
    Legend legend;
    // Sites counted per worst level, indexed by the level's value; sites whose findings carry no
    // level go to `unknown`.
    std::array<int, 3> sitesAt{};
    int unknown = 0;
    for (const FindingSite& s : map.sites)
        if (s.worst)
            ++sitesAt[static_cast<std::size_t>(*s.worst)];
        else
            ++unknown;
    // Every level gets an entry, even with a count of zero; the unknown entry appears only when
    // some site needs it.
    for (const findings::Level level : findings::levelsWorstFirst())
        legend.items.push_back({levelColour(level),
                                std::string(findings::levelName(level)) + " (" +
                                    std::to_string(sitesAt[static_cast<std::size_t>(level)]) + ")",
                                false, {}});
    if (unknown > 0)
        legend.items.push_back({levelColour(std::nullopt), "level unknown (" + std::to_string(unknown) + ")", false, {}});
    legend.items.push_back({kNoFindings, "no findings", false, {}});
    legend.items.push_back(
        {kStructure, "structure: B bridge, C culvert, I inline, M multiple opening, L lateral", true, {}});
    double x = 12, y = 20;
    std::vector<std::string> continued;  // the rest of an entry too long for a row of its own
    for (LegendItem& item : legend.items) {
        // Room for the text alone: the side margins (12 and 8), the swatch and its gap (24), and
        // the gap to the next entry (18).
        const double room = width - 8 - 12 - 24 - 18;
        // An entry too long for any row keeps its first broken line. The rest joins the note
        // lines, ahead of the notes.
        if (plotTextWidth(item.text, kFont) > room) {
            std::vector<std::string> parts = brokenToFit(item.text, room);
            item.text = parts.front();
            continued.insert(continued.end(), parts.begin() + 1, parts.end());
        }
        const double w = 24 + plotTextWidth(item.text, kFont) + 18;
        // A new row starts only when the entry is not already first in its row. At width 1000,
        // entries 300 wide start at x 12, 312 and 612. A fourth would end at 1212, past 992, so it
        // moves to x 12 on y 38.
        if (x > 12 && x + w > width - 8) {
            x = 12;
            y += kLegendRow;
        }
        item.at = Pt{x, y};
        x += w;
    }
    legend.lines = continued;
    std::vector<std::string> notes = map.notes;
    if (!map.unplacedSites.empty())
        notes.insert(notes.begin(), std::to_string(map.unplacedSites.size()) +
                                        " location(s) with findings have no section on the map.");
    for (const std::string& note : notes)
        for (std::string& line : brokenToFit(note, width - 24)) legend.lines.push_back(std::move(line));
    // The last row's baseline, plus one row per note line, plus a bottom margin. Rows at 20 and 38
    // with two note lines give 38 + 36 + 12 = 86.
    legend.height = y + kLegendRow * static_cast<double>(legend.lines.size()) + 12;
    return legend;
}

// Built in full, so the height matches what drawMap lays out for the same width.
double legendHeight(const MapData& map, double width) { return legendOf(map, width).height; }

// A site of -1 marks a section without findings.
std::optional<findings::Level> worstOf(const MapData& map, int site) {
    if (site < 0) return std::nullopt;
    return map.sites[static_cast<std::size_t>(site)].worst;
}

// t, the projection of p onto ab, is clamped to the segment's ends. A segment of zero length gives
// the distance to a.
double segmentDistance(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d2 = dx * dx + dy * dy;
    const double t = d2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / d2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The point halfway along a line, by its length.
Pt halfway(const std::vector<Pt>& line) {
    // Zero-length segments are passed over. When no segment reaches half, as with a single point,
    // the first point is returned, so callers pass a non-empty line.
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) total += std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y);
    double walked = 0.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const double d = std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y);
        if (d > 0 && walked + d >= total / 2) {
            const double t = (total / 2 - walked) / d;
            return Pt{line[i].x + t * (line[i + 1].x - line[i].x), line[i].y + t * (line[i + 1].y - line[i].y)};
        }
        walked += d;
    }
    return line.front();
}

}  // namespace

Rgb levelColour(const std::optional<findings::Level>& level) {
    if (!level) return kNoFindings;
    switch (*level) {
    case findings::Level::Attention:
        return {205, 30, 30};
    case findings::Level::Check:
        return {235, 140, 0};
    case findings::Level::Information:
        return {40, 110, 225};
    }
    // A level outside the switch falls back to the grey of no findings.
    return kNoFindings;
}

MapFrame::MapFrame(const MapData& map, const Box& box, double zoom, Pt pan) {
    // Extents are floored at 1e-9 so a map that is a single point, or a flat or upright line, does
    // not divide by zero.
    const double dx = std::max(map.high.x - map.low.x, 1e-9);
    const double dy = std::max(map.high.y - map.low.y, 1e-9);
    const double margin = 24.0;
    const double w = std::max(10.0, box.width - 2 * margin), h = std::max(10.0, box.height - 2 * margin);
    // The smaller ratio fits both extents. Bounds of 2000 by 1000 in a 1000 by 600 box leave 952
    // by 552 pixels: 952/2000 = 0.476 and 552/1000 = 0.552, so the scale is 0.476 times the zoom.
    scale_ = std::min(w / dx, h / dy) * zoom;
    centre_ = MapPoint{(map.low.x + map.high.x) / 2, (map.low.y + map.high.y) / 2};
    pixelCentre_ = Pt{box.left + box.width / 2 + pan.x, box.top + box.height / 2 + pan.y};
}

Pt MapFrame::toPixel(MapPoint p) const {
    // Pixel y grows downward, so map y is subtracted to keep north up.
    return Pt{pixelCentre_.x + (p.x - centre_.x) * scale_, pixelCentre_.y - (p.y - centre_.y) * scale_};
}

// The inverse of toPixel, turning a pointer position back into map coordinates.
MapPoint MapFrame::toMap(Pt p) const {
    return MapPoint{centre_.x + (p.x - pixelCentre_.x) / scale_, centre_.y - (p.y - pixelCentre_.y) / scale_};
}

Box mapArea(const MapData& map, const MapDrawing& drawing) {
    const double bottom = drawing.legend ? legendHeight(map, drawing.width) : 0.0;
    // Inset one pixel at each side, placed below the title, and at least 60 pixels high however
    // tall the legend is.
    return Box{1.0, kTitleHeight, std::max(10.0, drawing.width - 2.0),
               std::max(60.0, drawing.height - kTitleHeight - bottom)};
}

int mapHeightFor(const MapData& map, int width) {
    const double dx = std::max(map.high.x - map.low.x, 1e-9);
    const double dy = std::max(map.high.y - map.low.y, 1e-9);
    // The map's height follows its aspect, plus 48 pixels of margins. Width 1000 with bounds of
    // 2000 by 1000 gives 952 × 0.5 + 48 = 524. mapArea then returns about that height, so
    // MapFrame's two ratios (952/2000 and 476/1000) agree and the map fills its box.
    const double inner = std::clamp((width - 48.0) * dy / dx + 48.0, 360.0, 900.0);
    return static_cast<int>(std::ceil(kTitleHeight + inner + legendHeight(map, width)));
}

void drawMap(Canvas& c, const MapData& map, const std::vector<checks::Finding>& findings, const MapDrawing& drawing) {
    const Box area = mapArea(map, drawing);
    const MapFrame frame(map, area, drawing.zoom, drawing.pan);
    const double ascent = c.textAscent(kFont);

    // The title, shortened where the drawing (less what covers its right end) is too narrow.
    std::string title = map.schematic ? "Schematic plan view (the geometry file gives no coordinates)"
                                      : "Plan view from the geometry file's coordinates";
    if (plotTextWidth(title, 14.0, true) > drawing.width - drawing.titleRightRoom - 24)
        title = map.schematic ? "Schematic plan view" : "Plan view";
    c.text({12, 22}, title, {14.0, true, kBlack});

    // The clip keeps zoomed or panned lines and labels out of the title and the legend.
    c.pushClip(area);
    // Reaches and their names.
    for (const MapReach& r : map.reaches) {
        std::vector<Pt> line;
        for (const MapPoint& p : r.line) line.push_back(frame.toPixel(p));
        c.polyline(line, {kReach, 3.0});
    }
    // Sections without findings first, then by level, the worst on top.
    std::vector<std::size_t> order(map.sections.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sections without a site rank -2, a site with no level ranks -1, and any other site takes its
    // level's value. Ascending order paints higher ranks last, above the rest, and stable_sort
    // keeps file order within a rank.
    auto rank = [&map](std::size_t i) {
        const auto w = worstOf(map, map.sections[i].site);
        return map.sections[i].site < 0 ? -2 : w ? static_cast<int>(*w) : -1;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });

    std::vector<Pt> badges;  // centres of the count badges placed so far
    for (const std::size_t i : order) {
        const MapSection& s = map.sections[i];
        const auto worst = worstOf(map, s.site);
        const Rgb colour = levelColour(worst);
        const bool found = s.site >= 0;
        // A highlight applies only to a section carrying the highlighted site.
        const bool highlighted = drawing.highlightedSite && found && *drawing.highlightedSite == s.site;
        const std::string link = found && drawing.siteLink ? drawing.siteLink(s.site) : std::string();
        // The group gives the whole section, badge included, its link and tooltip. Sections
        // without findings, or drawings without siteLink, get an empty link.
        c.beginGroup(link, sectionTooltip(map, s, findings));
        std::vector<Pt> line;
        for (const MapPoint& p : s.line) line.push_back(frame.toPixel(p));
        const Pt anchor = frame.toPixel(s.anchor);
        if (s.kind == NodeKind::CrossSection || s.kind == NodeKind::Other) {
            // The dark, wider stroke under the coloured one shows as a ring around a highlighted
            // section.
            if (highlighted) c.polyline(line, {{20, 20, 20}, 6.0});
            c.polyline(line, {colour, found ? (highlighted ? 4.0 : 2.6) : 1.2});
        } else {
            // Structures are squares at the anchor, outlined in the level colour when they carry
            // findings and in thin white otherwise.
            const double h = highlighted ? 8.0 : 6.5;
            c.rect({anchor.x - h, anchor.y - h, 2 * h, 2 * h}, Fill{kStructure},
                   Stroke{found ? colour : kWhite, found ? 2.5 : 1.0});
            c.text({anchor.x, anchor.y + c.textAscent(9.0) / 2 - 0.5}, kindLetter(s.kind),
                   {9.0, true, kWhite, Anchor::Middle});
        }
        if (found) {
            // The count stands beyond the section's left end, moved out along it until it meets
            // no count placed before.
            const int count = map.sites[static_cast<std::size_t>(s.site)].count();
            // line.front() is the section's left-bank end as buildMap orders it; the badge goes
            // outward from the anchor past that end.
            Pt end = line.empty() ? anchor : line.front();
            Pt dir{end.x - anchor.x, end.y - anchor.y};
            double len = std::hypot(dir.x, dir.y);
            // Structures, and lines too short to give a direction, put the badge up and to the
            // right of the anchor instead.
            if (len < 1e-6 || s.kind != NodeKind::CrossSection) {
                dir = Pt{0.7071, -0.7071};
                len = 1.0;
                end = Pt{anchor.x + 8, anchor.y - 8};
            }
            dir = Pt{dir.x / len, dir.y / len};
            Pt at{end.x + dir.x * (kBadge + 2), end.y + dir.y * (kBadge + 2)};
            // Badges closer than 18 pixels count as meeting, and each try moves 19 pixels further
            // along. After six tries the last spot is used even if it still meets another badge.
            for (int tries = 0; tries < 6; ++tries) {
                const bool meets = std::any_of(badges.begin(), badges.end(), [&at](const Pt& b) {
                    return std::hypot(b.x - at.x, b.y - at.y) < 2 * kBadge + 1;
                });
                if (!meets) break;
                at = Pt{at.x + dir.x * (2 * kBadge + 2), at.y + dir.y * (2 * kBadge + 2)};
            }
            badges.push_back(at);
            c.circle(at, kBadge, Fill{colour}, Stroke{kWhite, 1.0});
            c.text({at.x, at.y + c.textAscent(10.0) / 2 - 0.5}, std::to_string(count), {10.0, true, kWhite, Anchor::Middle});
        }
        c.endGroup();
    }
    // Junctions, named on the left where the counts, on the right, leave room.
    for (const MapJunction& j : map.junctions) {
        const Pt p = frame.toPixel(j.at);
        c.circle(p, 6.0, Fill{kWhite}, Stroke{kBlack, 2.0});
        // With Anchor::End the name ends 10 pixels left of the circle.
        c.text({p.x - 10, p.y + ascent / 2 - 1}, decoded(j.name), {kFont, false, kBlack, Anchor::End});
    }
    // Reach names on the left of their lines, halfway along them.
    for (const MapReach& r : map.reaches) {
        if (r.line.empty()) continue;
        std::vector<Pt> line;
        for (const MapPoint& p : r.line) line.push_back(frame.toPixel(p));
        const Pt mid = halfway(line);
        const std::string name = decoded(r.river) + ", " + decoded(r.reach);
        const double w = c.textWidth(name, kFont);
        // A white box at 80% opacity keeps the name readable over the lines; it runs 3 pixels past
        // the text at each side.
        c.rect({mid.x - 14 - w - 3, mid.y - ascent - 2, w + 6, ascent + 6}, Fill{kWhite, 0.8}, std::nullopt);
        c.text({mid.x - 14, mid.y + 1}, name, {kFont, false, kReach, Anchor::End});
    }
    c.popClip();
    // The frame is drawn after the clip is lifted so it is not cut at the box edge.
    c.rect(area, std::nullopt, Stroke{{200, 200, 200}, 1.0});

    if (!drawing.legend) return;
    // Legend: the levels with the number of sections at that worst level, then the symbols and
    // the notes.
    const Legend legend = legendOf(map, drawing.width);
    // The legend's own top is the map area's bottom, and every legend offset is added to it.
    const double top = area.bottom();
    for (const LegendItem& item : legend.items) {
        const Pt at{item.at.x, top + item.at.y};
        if (item.square)
            c.rect({at.x, at.y - 8, 12, 12}, Fill{kStructure}, Stroke{kWhite, 1.0});
        else
            c.line({at.x, at.y - 2}, {at.x + 18, at.y - 2}, {item.colour, 3.0});
        c.text({at.x + 24, at.y + 2}, item.text, {kFont, false, kBlack});
    }
    // Note lines start one row below the last entry row.
    double y = top + (legend.items.empty() ? 20.0 : legend.items.back().at.y) + kLegendRow;
    for (const std::string& line : legend.lines) {
        c.text({12, y + 2}, line, {kFont, false, kNote});
        y += kLegendRow;
    }
}

QImage paintMap(const MapData& map, const std::vector<checks::Finding>& findings, int width, int height, double scale) {
    // The image holds width × scale by height × scale pixels. The device pixel ratio lets the
    // drawing use logical sizes, so scale 2 gives the same layout at twice the resolution.
    QImage image(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)),
                 QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter p(&image);
    MapDrawing drawing;
    drawing.width = width;
    drawing.height = height;
    drawMap(*painterCanvas(p), map, findings, drawing);
    // Painting is ended before the image is returned.
    p.end();
    return image;
}

std::string mapSvg(const MapData& map, const std::vector<checks::Finding>& findings, const std::string& idPrefix,
                   int width, const std::function<std::string(int site)>& siteLink) {
    MapDrawing drawing;
    drawing.width = width;
    // The height follows the map's aspect, so the SVG shows the map without stretching.
    drawing.height = mapHeightFor(map, width);
    drawing.siteLink = siteLink;
    SvgCanvas canvas(drawing.width, drawing.height, idPrefix);
    drawMap(canvas, map, findings, drawing);
    return canvas.document(map.schematic ? "Schematic plan view of the model with its findings"
                                         : "Plan view of the model with its findings");
}

int sectionAt(const MapData& map, const MapFrame& frame, Pt pixel, double tolerance) {
    int best = -1;
    // Starting at the tolerance means only sections strictly closer than it can be chosen.
    double bestDistance = tolerance;
    for (std::size_t i = 0; i < map.sections.size(); ++i) {
        const MapSection& s = map.sections[i];
        // Every section counts its anchor. Cross sections also count each segment of their line,
        // so a click anywhere along them hits.
        double d = std::hypot(frame.toPixel(s.anchor).x - pixel.x, frame.toPixel(s.anchor).y - pixel.y);
        if (s.kind == NodeKind::CrossSection)
            for (std::size_t k = 0; k + 1 < s.line.size(); ++k)
                d = std::min(d, segmentDistance(pixel, frame.toPixel(s.line[k]), frame.toPixel(s.line[k + 1])));
        // A section with findings wins over one without at the same distance.
        if (d < bestDistance || (d <= bestDistance && best >= 0 && map.sections[static_cast<std::size_t>(best)].site < 0 &&
                                 s.site >= 0)) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace hydrovet::plots
