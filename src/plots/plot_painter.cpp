/*
 * Draws the cross-section plot of a finding location: a title, then one panel per side, stacked at
 * panelHeight each. The drawing goes to a Canvas, so the same code paints a QImage, paints onto a
 * caller's QPainter, or builds an SVG document. drawSide lays out each panel in a fixed order:
 * caption, legend rows, axes and ticks, then the plotted features clipped to the drawing area, and
 * the legend swatches last. writeFindingPlots reads each location's plot from the check database
 * and saves as PNG files the plots that have at least one side.
 */
#include "plots/plot_painter.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <set>

namespace hydrovet::plots {

namespace {

const Rgb kGround{60, 45, 30};
const Rgb kGroundFill{222, 205, 170};
const Rgb kBank{0, 140, 60};
const Rgb kLevee{200, 30, 30};
const Rgb kIneffective{110, 110, 110};
const Rgb kEncroachment{170, 0, 170};
const Rgb kDeck{95, 95, 95};
const Rgb kDeckFill{185, 185, 185};
const Rgb kAbutment{150, 80, 0};
const Rgb kGrid{225, 225, 225};
const Rgb kBlack{0, 0, 0};
// Water surfaces take these colours in turn and repeat after five.
const Rgb kWaterColours[] = {{20, 90, 220}, {0, 160, 200}, {230, 120, 0}, {110, 60, 180}, {0, 120, 90}};

// The title's font shrinks from 17 in steps of 1, and never goes below 11.
constexpr double kTitleFont = 17.0;
constexpr double kLeastTitleFont = 11.0;

// The size of the plots' texts: smaller in a narrow drawing, so that the legend leaves room.
double fontFor(double width) { return width < 760.0 ? 11.0 : 13.0; }

// With a fill, the swatch is a 22 by 10 box behind the stroke's line; without one, it is the line
// alone.
struct LegendEntry {
    std::string text;
    Stroke stroke;
    std::optional<Fill> fill;
};

Stroke bankStroke() { return {kBank, 1.5, Dash::Dashed}; }
Stroke encroachmentStroke() { return {kEncroachment, 2.0, Dash::Solid}; }
Stroke abutmentStroke() { return {kAbutment, 1.5, Dash::Dotted}; }
// The n-th water surface: its own colour, dashed for the floodway profile.
Stroke waterStroke(std::size_t n, bool floodway) {
    // The index wraps modulo the five colours, so the sixth surface (n = 5) takes the first colour
    // again.
    return {kWaterColours[n % std::size(kWaterColours)], 2.0, floodway ? Dash::Dashed : Dash::Solid};
}

std::string fixed2(double v) {
    char buffer[64];
    // Always two decimals, e.g. 512.345 gives "512.35".
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// What the legend lists for a side, in the order it is drawn.
std::vector<LegendEntry> legendOf(const SectionSide& side) {
    // An entry is added only for features the side has, in the order the features are drawn below.
    std::vector<LegendEntry> legend;
    if (!side.ground.empty()) legend.push_back({"Ground", {kGround, 2.0}, std::nullopt});
    if (!side.ineffective.empty())
        legend.push_back({"Ineffective flow area", {kIneffective, 1.0}, Fill{kIneffective, 1.0, true}});
    if (!side.deck.empty()) legend.push_back({"Deck / road", {kDeck, 1.5}, Fill{kDeckFill, 1.0, false}});
    for (std::size_t i = 0; i < side.waterSurfaces.size(); ++i) {
        const WaterSurface& ws = side.waterSurfaces[i];
        // E.g. profile "PF 1", floodway, elevation 512.345 gives "WS PF 1 (floodway) 512.35",
        // followed by " at " and the source when there is one.
        std::string text = "WS " + ws.profile + (ws.floodway ? " (floodway)" : "") + " " + fixed2(ws.elevation);
        if (!ws.source.empty()) text += " at " + ws.source;
        legend.push_back({text, waterStroke(i, ws.floodway), std::nullopt});
    }
    if (side.leftBank || side.rightBank) legend.push_back({"Bank station", bankStroke(), std::nullopt});
    if (side.encroachmentLeft || side.encroachmentRight)
        legend.push_back({"Encroachment (floodway)", encroachmentStroke(), std::nullopt});
    if (!side.abutments.empty()) legend.push_back({"Abutment", abutmentStroke(), std::nullopt});
    if (side.leftLevee || side.rightLevee) legend.push_back({"Levee", {kLevee, 1.5}, Fill{kLevee, 1.0, false}});
    return legend;
}

// The legend's entries placed in rows from `left` to `right`, each entry its swatch and its
// text; a row holds as many entries as fit. Returns the top left corner of each entry.
std::vector<Pt> legendLayout(const Canvas& c, const std::vector<LegendEntry>& legend, double left, double right,
                             double top, double rowHeight, double font) {
    std::vector<Pt> at;
    double x = left, y = top;
    for (const LegendEntry& e : legend) {
        // The width is the swatch and its gap (34), the text, and 18 of space before the next
        // entry.
        const double width = 34 + c.textWidth(e.text, font) + 18;
        // The x > left test places the first entry of a row even when it alone is wider than the
        // row, so an entry never forces an empty row. E.g. with left 78, right 380 and entries 150
        // wide: the first entry sits at 78, the second at 228 (it ends at 378), and the third
        // wraps to a new row.
        if (x > left && x + width > right) {
            x = left;
            y += rowHeight;
        }
        at.push_back({x, y});
        x += width;
    }
    return at;
}

// The ground elevation clipped to an upper limit, sampled at the ground's own stations between
// `left` and `right` (and at both ends), from right to left.
std::vector<PlotPoint> groundBelow(const std::vector<PlotPoint>& ground, double left, double right, double limit) {
    std::vector<PlotPoint> points;
    // Where groundAt has no value for x, the limit itself is used. The elevation is capped at the
    // limit, so the shape never rises above it.
    auto add = [&](double x) { points.push_back({x, std::min(limit, groundAt(ground, x).value_or(limit))}); };
    // The points run right to left, so that they close a polygon whose top edge was drawn left to
    // right.
    add(right);
    for (auto p = ground.rbegin(); p != ground.rend(); ++p)
        if (p->station > left && p->station < right) add(p->station);
    add(left);
    return points;
}

struct StationLabel {
    double station;
    std::string text;
    Stroke stroke;
};

void drawSide(Canvas& c, const SectionSide& side, const std::string& unit, const Box& panel) {
    const double font = fontFor(panel.width);
    const double ascent = c.textAscent(font);
    // The row height is the text ascent plus a quarter, plus 6 pixels of space between rows.
    const double rowHeight = ascent * 1.25 + 6;
    // The legend stands in rows between the caption and the drawing, where it hides nothing.
    const std::vector<LegendEntry> legend = legendOf(side);
    const double legendTop = panel.top + 30;
    // Leaves a 78-pixel margin on the left for the elevation labels and the rotated axis title.
    const double left = panel.left + 78;
    const std::vector<Pt> legendAt = legendLayout(c, legend, left, panel.right() - 20, legendTop, rowHeight, font);
    // With an empty legend, the drawing starts just below where the legend would have stood.
    const double legendBottom = legendAt.empty() ? legendTop : legendAt.back().y + rowHeight;
    const double top = legendBottom + 6;
    // The area ends 52 pixels above the panel's bottom, which leaves room for the station ticks
    // and axis title. Both sides are at least 40 pixels, even in a very small panel.
    const Box area{left, top, std::max(40.0, panel.width - 78 - 24), std::max(40.0, panel.bottom() - 52 - top)};
    const double x0 = side.stationAxis.low, x1 = side.stationAxis.high;
    const double y0 = side.elevationAxis.low, y1 = side.elevationAxis.high;
    auto px = [&](double x) { return area.left + (x - x0) / (x1 - x0) * area.width; };
    // Screen y grows downward, so elevations are measured up from the area's bottom edge.
    auto py = [&](double y) { return area.bottom() - (y - y0) / (y1 - y0) * area.height; };
    auto at = [&](double x, double y) { return Pt{px(x), py(y)}; };

    c.text({panel.left + 78, panel.top + 22}, side.caption, {font, true, kBlack});

    // Grid and ticks: steps chosen so that the labels never meet.
    const Ticks xt = chooseTicks(x0, x1, area.width, 14.0, [&c, font](const std::string& t) { return c.textWidth(t, font); });
    // Station labels are measured by their text width. Elevation labels stack vertically, so each
    // takes only the text's height.
    const Ticks yt = chooseTicks(y0, y1, area.height, ascent * 0.8, [ascent](const std::string&) { return ascent; });
    for (const double t : xt.values) c.line({px(t), area.top}, {px(t), area.bottom()}, {kGrid, 1.0});
    for (const double t : yt.values) c.line({area.left, py(t)}, {area.right(), py(t)}, {kGrid, 1.0});
    c.rect(area, std::nullopt, Stroke{kBlack, 1.0});
    for (const double t : xt.values) {
        c.line({px(t), area.bottom()}, {px(t), area.bottom() + 5}, {kBlack, 1.0});
        c.text({px(t), area.bottom() + 8 + ascent}, tickLabel(t, xt.step), {font, false, kBlack, Anchor::Middle});
    }
    for (const double t : yt.values) {
        c.line({area.left - 5, py(t)}, {area.left, py(t)}, {kBlack, 1.0});
        // Adding half the ascent puts the label's baseline so that the text centres on its tick.
        c.text({area.left - 8, py(t) + ascent / 2 - 1}, tickLabel(t, yt.step), {font, false, kBlack, Anchor::End});
    }
    const std::string suffix = unit.empty() ? std::string() : " (" + unit + ")";
    c.text({area.left + area.width / 2, area.bottom() + 28 + ascent}, "Station" + suffix,
           {font, false, kBlack, Anchor::Middle});
    c.text({panel.left + 18, area.top + area.height / 2}, "Elevation" + suffix,
           {font, false, kBlack, Anchor::Middle, 90.0});

    // Everything plotted from here to popClip is clipped to the area, so that features beyond the
    // axis ranges stay inside the frame.
    c.pushClip(area);

    // Ground: filled below, drawn as a line.
    if (!side.ground.empty()) {
        std::vector<Pt> line;
        for (const PlotPoint& p : side.ground) line.push_back(at(p.station, p.elevation));
        std::vector<Pt> fill = line;
        // Closes the ground line down to one pixel below the area at both of its ends, so the fill
        // reaches the frame with no gap.
        fill.push_back({line.back().x, area.bottom() + 1});
        fill.push_back({line.front().x, area.bottom() + 1});
        c.polygon(fill, Fill{kGroundFill}, std::nullopt);
        c.polyline(line, {kGround, 2.0});
    }

    // Ineffective flow areas: hatched from their elevation down to the ground.
    for (const IneffectiveArea& a : side.ineffective) {
        // The top edge runs left to right at the area's elevation. groundBelow then returns right
        // to left along the ground, which encloses the space between that elevation and the
        // ground.
        std::vector<Pt> shape{at(a.left, a.elevation), at(a.right, a.elevation)};
        for (const PlotPoint& p : groundBelow(side.ground, a.left, a.right, a.elevation))
            shape.push_back(at(p.station, p.elevation));
        c.polygon(shape, Fill{kIneffective, 1.0, true}, std::nullopt);
        // The dashed elevation line is drawn only over the spans wettedSpans returns within the
        // area, not over the whole area.
        for (const Span& s : wettedSpans(side.ground, a.elevation, Span{a.left, a.right}))
            c.line(at(s.low, a.elevation), at(s.high, a.elevation), {kIneffective, 1.0, Dash::Dashed});
    }

    // A structure's deck: from the top of road down to the low chord or to the ground.
    if (side.deck.size() >= 2) {
        std::vector<Pt> shape;
        for (const DeckPoint& d : side.deck) shape.push_back(at(d.station, d.top));
        // The lower edge from right to left: the low chord under an opening, the ground elsewhere.
        for (std::size_t i = side.deck.size(); i-- > 0;) {
            const DeckPoint& d = side.deck[i];
            shape.push_back(at(d.station, d.bottom));
            // Between two low-chord points, the lower edge is the straight line between their
            // bottoms. Elsewhere, the ground points between them are added, each capped at the
            // road top interpolated at that station. E.g. road 50 at station 100 and 54 at 120,
            // with ground 60 at 110: t = 0.5, and the point is (110, 52).
            if (i == 0 || (d.lowChord && side.deck[i - 1].lowChord)) continue;
            const DeckPoint& before = side.deck[i - 1];
            for (auto g = side.ground.rbegin(); g != side.ground.rend(); ++g)
                if (g->station > before.station && g->station < d.station) {
                    const double t = (g->station - before.station) / (d.station - before.station);
                    const double top = before.top + t * (d.top - before.top);
                    shape.push_back(at(g->station, std::min(top, g->elevation)));
                }
        }
        c.polygon(shape, Fill{kDeckFill, 1.0, false}, Stroke{kDeck, 1.0});
        std::vector<Pt> road;
        for (const DeckPoint& d : side.deck) road.push_back(at(d.station, d.top));
        c.polyline(road, {kDeck, 2.0});
        // The low chord is drawn heavy only between neighbouring points that both are low-chord
        // points.
        for (std::size_t i = 0; i + 1 < side.deck.size(); ++i)
            if (side.deck[i].lowChord && side.deck[i + 1].lowChord)
                c.line(at(side.deck[i].station, side.deck[i].bottom), at(side.deck[i + 1].station, side.deck[i + 1].bottom),
                       {kDeck, 2.0});
    }

    // Water surfaces over their wetted stretches.
    for (std::size_t i = 0; i < side.waterSurfaces.size(); ++i) {
        const WaterSurface& ws = side.waterSurfaces[i];
        for (const Span& s : ws.wetted) c.line(at(s.low, ws.elevation), at(s.high, ws.elevation), waterStroke(i, ws.floodway));
    }

    // Bank stations, encroachments and abutments as vertical lines; their labels stand in rows
    // along the top of the drawing, one row below the other where two would meet.
    std::vector<StationLabel> labels;
    // A missing station draws nothing and adds no label. Each line that is drawn adds a label in
    // its own colour.
    auto vertical = [&](const std::optional<double>& x, const Stroke& stroke, const char* tag) {
        if (!x) return;
        c.line({px(*x), area.top}, {px(*x), area.bottom()}, stroke);
        labels.push_back({*x, tag, stroke});
    };
    vertical(side.leftBank, bankStroke(), "LB");
    vertical(side.rightBank, bankStroke(), "RB");
    vertical(side.encroachmentLeft, encroachmentStroke(), "EL");
    vertical(side.encroachmentRight, encroachmentStroke(), "ER");
    for (const double a : side.abutments) vertical(a, abutmentStroke(), "AB");
    // Levees are drawn as a filled marker at the crest, with a line down to the area's bottom.
    // They add no label.
    for (const auto& levee : {side.leftLevee, side.rightLevee}) {
        if (!levee) continue;
        const Pt p = at(levee->station, levee->elevation);
        c.polygon({p, {p.x - 6, p.y + 10}, {p.x + 6, p.y + 10}}, Fill{kLevee}, Stroke{kLevee, 1.5});
        c.line(p, {p.x, area.bottom()}, {kLevee, 1.5});
    }
    // Sorted by station, because stackLabels assigns rows in order and expects the left edges to
    // increase.
    std::sort(labels.begin(), labels.end(), [](const StationLabel& a, const StationLabel& b) { return a.station < b.station; });
    std::vector<double> centres, widths;
    for (const StationLabel& l : labels) {
        widths.push_back(c.textWidth(l.text, font, true) + 6);
        // A label starts at its station's line, with its text 3 pixels to the right, so its centre
        // lies half its width to the right of the line.
        centres.push_back(px(l.station) + widths.back() / 2);
    }
    const std::vector<int> rows = stackLabels(centres, widths, 4.0);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Row 0's baseline is one row (ascent + 4) below the area's top plus 3 pixels; each
        // further row is one row lower.
        const double y = area.top + 3 + (rows[i] + 1) * (ascent + 4);
        // A white backing at 85% opacity keeps the label readable over grid lines and water.
        c.rect({px(labels[i].station) + 1, y - ascent - 1, widths[i] - 2, ascent + 4}, Fill{{255, 255, 255}, 0.85},
               std::nullopt);
        c.text({px(labels[i].station) + 3, y}, labels[i].text, {font, true, labels[i].stroke.colour});
    }
    c.popClip();

    // The legend is drawn after popClip because it lies above the clipped area.
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const double x = legendAt[i].x, y = legendAt[i].y + rowHeight / 2;
        if (legend[i].fill) c.rect({x, y - 5, 22, 10}, legend[i].fill, std::nullopt);
        c.line({x, y}, {x + 22, y}, legend[i].stroke);
        c.text({x + 28, y + ascent / 2 - 1}, legend[i].text, {font, false, kBlack});
    }
}

}  // namespace

// Divides the span by the number of 20-pixel slots (at least one), then rounds up to 1, 2, 5 or 10
// times a power of ten. E.g. a span of 37 over 200 pixels: raw 3.7, power 1, so the step is 5.
double firstNiceStep(double span, double pixels) {
    // Never more than one tick per 20 pixels.
    const double raw = span / std::max(1.0, pixels / 20.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

// Returns the next step of the 1-2-5 series: 1 gives 2, 2 gives 5, 5 gives 10, and 0.2 gives 0.5.
// The 1e-9 keeps log10 of an exact power of ten from rounding down to the power below.
double niceStepAbove(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / power;
    if (m < 1.5) return 2.0 * power;
    if (m < 3.5) return 5.0 * power;
    return 10.0 * power;
}

std::string tickLabel(double value, double step) {
    // Steps of 1 or more show no decimals. A step of 0.5 needs one (ceil 0.30), and a step of 0.05
    // needs two (ceil 1.30).
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    char buffer[64];
    // Values within a millionth of a step from zero print as 0, so rounding noise such as -1e-12
    // never shows as "-0".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::abs(value) < step * 1e-6 ? 0.0 : value);
    return buffer;
}

// Greedy: each label takes the lowest row whose last label ends at least `gap` before its left
// edge, and opens a new row when none does. E.g. centres 10, 20 and 60, each 20 wide, gap 4: the
// first label goes to row 0, ending at 20. The second starts at 10, and 24 > 10, so it goes to row
// 1. The third starts at 50 and returns to row 0.
std::vector<int> stackLabels(const std::vector<double>& centres, const std::vector<double>& widths, double gap) {
    std::vector<int> rows(centres.size(), 0);
    std::vector<double> rowEnd;  // the right edge of the last label of each row
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const double left = centres[i] - widths[i] / 2;
        std::size_t row = 0;
        while (row < rowEnd.size() && rowEnd[row] + gap > left) ++row;
        if (row == rowEnd.size()) rowEnd.push_back(0.0);
        rowEnd[row] = centres[i] + widths[i] / 2;
        rows[i] = static_cast<int>(row);
    }
    return rows;
}

void drawLocationPlot(Canvas& c, const LocationPlot& plot, double width, double panelHeight) {
    // The title in one line: smaller where the drawing is narrow, its end cut off ("...") where
    // even the smallest size does not fit.
    double size = kTitleFont;
    while (size > kLeastTitleFont && c.textWidth(plot.title, size, true) > width - 16) size -= 1.0;
    std::string title = plot.title;
    if (c.textWidth(title, size, true) > width - 16) {
        // The title is cut as a QString, so it loses whole UTF-16 characters rather than bytes of
        // its UTF-8 text.
        const QString whole = QString::fromStdString(plot.title);
        qsizetype keep = whole.size();
        while (keep > 1 && c.textWidth((whole.left(keep) + "...").toStdString(), size, true) > width - 16) --keep;
        title = (whole.left(keep) + "...").toStdString();
    }
    c.text({width / 2, kPlotTitleHeight / 2 + c.textAscent(size) / 2 - 2}, title, {size, true, kBlack, Anchor::Middle});
    // Panel i starts below the title at i times panelHeight.
    for (std::size_t i = 0; i < plot.sides.size(); ++i)
        drawSide(c, plot.sides[i], plot.unit,
                 Box{0, kPlotTitleHeight + static_cast<double>(i) * panelHeight, width, panelHeight});
}

QImage paintLocationPlot(const LocationPlot& plot, int width, int panelHeight, double scale) {
    // A plot without sides still gets one panel's height, matching plotHeight and the SVG.
    const int panels = std::max<int>(1, static_cast<int>(plot.sides.size()));
    const double height = kPlotTitleHeight + panels * panelHeight;
    // The pixel size is the logical size times the scale, e.g. width 1400 at scale 2 gives 2800
    // pixels. The device pixel ratio lets drawing stay in logical units.
    QImage image(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)),
                 QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter p(&image);
    drawLocationPlot(*painterCanvas(p), plot, width, panelHeight);
    p.end();
    return image;
}

int plotHeight(const LocationPlot& plot, int panelHeight) {
    const int panels = std::max<int>(1, static_cast<int>(plot.sides.size()));
    return static_cast<int>(kPlotTitleHeight) + panels * panelHeight;
}

void paintLocationPlot(QPainter& p, const LocationPlot& plot, int width, int panelHeight) {
    // save and restore return the caller's painter to its own state after the drawing.
    p.save();
    p.fillRect(QRectF(0, 0, width, plotHeight(plot, panelHeight)), Qt::white);
    drawLocationPlot(*painterCanvas(p), plot, width, panelHeight);
    p.restore();
}

std::string locationPlotSvg(const LocationPlot& plot, const std::string& idPrefix, int width, int panelHeight) {
    const int panels = std::max<int>(1, static_cast<int>(plot.sides.size()));
    SvgCanvas canvas(width, kPlotTitleHeight + panels * panelHeight, idPrefix);
    drawLocationPlot(canvas, plot, width, panelHeight);
    return canvas.document(plot.title);
}

void savePng(const QImage& image, const std::filesystem::path& path) {
    QSaveFile file(QString::fromStdString(path.string()));
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file as
    // it was and no partial PNG.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        throw PlotError("Cannot write the plot " + path.string() + ": " + file.errorString().toStdString() + ".");
}

std::vector<std::filesystem::path> writeFindingPlots(const app::WorkingState& state,
                                                     const std::vector<checks::CheckResult>& results,
                                                     const std::filesystem::path& directory) {
    const QString dir = QString::fromStdString(directory.string());
    if (!QDir().mkpath(dir)) throw PlotError("Cannot create the plot directory " + directory.string() + ".");
    std::vector<LocationPlot> plots;
    try {
        auto db = checkdb::Database::open(state.checkDatabasePath());
        for (const FindingLocation& location : findingLocations(results)) {
            LocationPlot plot = locationPlot(db, state, location);
            // Locations whose plot has no sides produce no file.
            if (!plot.sides.empty()) plots.push_back(std::move(plot));
        }
    } catch (const checkdb::DbError& e) {
        throw PlotError(std::string("Cannot read the sections to plot from the check database: ") + e.what());
    }
    std::vector<std::filesystem::path> written;
    std::set<std::string> names;
    for (const LocationPlot& plot : plots) {
        const std::string base = plotBaseName(plot.location);
        std::string name = base;
        // Names are made unique case-folded, as in writeOverviewPlots: a repeated base name gets
        // "-2", then "-3".
        for (int n = 2; names.count(QString::fromStdString(name).toCaseFolded().toStdString()) != 0; ++n)
            name = base + "-" + std::to_string(n);
        names.insert(QString::fromStdString(name).toCaseFolded().toStdString());
        const std::filesystem::path path = directory / (name + ".png");
        savePng(paintLocationPlot(plot), path);
        written.push_back(path);
    }
    return written;
}

}  // namespace hydrovet::plots
