// The drawing of the section plots: tick steps chosen from the drawing's width, station labels
// stacked where they would meet, ineffective flow areas hatched down to the ground, a structure's
// deck and abutments, pictures at a scale factor of 2, and SVG text that is well formed.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "plots/canvas.h"
#include "plots/gui_application.h"
#include "plots/plot_painter.h"
#include "plots/recording_canvas.h"

namespace hydrovet::plots {
namespace {

using test::DrawnText;
using test::RecordingCanvas;

void application() { test::ensureGuiApplication(); }

// A wide section: 9,000 ft of floodplain, banks 40 ft apart in the middle, encroachments and
// abutments close to them, an ineffective area over a valley.
SectionSide wideSection() {
    SectionSide s;
    s.caption = "RS 5000";
    s.ground = {{0, 120}, {2000, 104}, {4480, 101}, {4500, 92}, {4540, 92}, {4560, 101}, {6000, 100}, {7000, 108},
                {7600, 96}, {8200, 108}, {9000, 125}};
    s.groundStations = Span{0, 9000};
    s.groundElevations = Span{92, 125};
    s.leftBank = 4480;
    s.rightBank = 4560;
    s.encroachmentLeft = 4450;
    s.encroachmentRight = 4590;
    s.ineffective = {IneffectiveArea{7000, 8200, 104}};
    WaterSurface ws;
    ws.profile = "100yr";
    ws.elevation = 103.5;
    ws.wetted = wettedSpans(s.ground, ws.elevation, s.groundStations);
    s.waterSurfaces.push_back(ws);
    s.stationAxis = Span{-450, 9450};
    s.elevationAxis = Span{90, 127};
    return s;
}

LocationPlot plotOf(SectionSide side) {
    LocationPlot p;
    p.title = "Creek, Upper, RS 5000: FW FW 01";
    p.unit = "ft";
    p.sides.push_back(std::move(side));
    return p;
}

TEST(PlotDrawing, TickStepsFollowTheWidthSoThatLabelsNeverMeet) {
    application();
    for (const double width : {1200.0, 1024.0, 560.0, 300.0}) {
        RecordingCanvas c;
        drawLocationPlot(c, plotOf(wideSection()), width, 480);
        // The x tick labels: numbers on one baseline below the drawing.
        std::vector<DrawnText> ticks;
        double baseline = -1;
        for (const DrawnText& t : c.texts)
            if (t.style.anchor == Anchor::Middle && !t.text.empty() && (std::isdigit(static_cast<unsigned char>(t.text[0])) || t.text[0] == '-') &&
                t.at.y > 300)
                baseline = std::max(baseline, t.at.y);
        for (const DrawnText& t : c.texts)
            if (t.at.y == baseline && t.style.anchor == Anchor::Middle) ticks.push_back(t);
        ASSERT_GE(ticks.size(), 2u) << width;
        for (std::size_t i = 0; i + 1 < ticks.size(); ++i)
            EXPECT_LE(ticks[i].box.right() + 8, ticks[i + 1].box.left) << width << ": " << ticks[i].text << " meets "
                                                                        << ticks[i + 1].text;
    }
}

TEST(PlotDrawing, StationLabelsThatWouldMeetStandInRows) {
    application();
    RecordingCanvas c;
    drawLocationPlot(c, plotOf(wideSection()), 1024, 480);
    std::vector<DrawnText> labels;
    for (const DrawnText& t : c.texts)
        if (t.text == "LB" || t.text == "RB" || t.text == "EL" || t.text == "ER") labels.push_back(t);
    ASSERT_EQ(labels.size(), 4u);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t k = i + 1; k < labels.size(); ++k)
            EXPECT_FALSE(test::meet(labels[i].box, labels[k].box)) << labels[i].text << " meets " << labels[k].text;
    // They stand 40 to 140 ft apart on 9,000 ft: more than one row is needed.
    std::vector<double> rows;
    for (const DrawnText& t : labels)
        if (std::find(rows.begin(), rows.end(), t.at.y) == rows.end()) rows.push_back(t.at.y);
    EXPECT_GE(rows.size(), 2u);

    // The stacking itself: each label in the first row it does not meet.
    EXPECT_EQ(stackLabels({10, 20, 60, 25}, {16, 16, 16, 16}, 4), (std::vector<int>{0, 1, 0, 2}));
    EXPECT_EQ(stackLabels({}, {}, 4), std::vector<int>{});
}

TEST(PlotDrawing, IneffectiveAreasReachDownToTheGroundNotTheFrame) {
    application();
    RecordingCanvas c;
    const SectionSide side = wideSection();
    drawLocationPlot(c, plotOf(side), 1024, 480);
    const auto hatched = std::find_if(c.polygons.begin(), c.polygons.end(),
                                      [](const test::DrawnPolygon& p) { return p.fill && p.fill->hatched; });
    ASSERT_NE(hatched, c.polygons.end());
    // Pixel scale from the ground line drawn (the polyline of the ground's points).
    ASSERT_FALSE(c.polylines.empty());
    const std::vector<Pt>& ground = c.polylines.front();
    ASSERT_EQ(ground.size(), side.ground.size());
    const double pixelsPerFoot = (ground[1].y - ground[0].y) / (side.ground[1].elevation - side.ground[0].elevation);
    auto elevationOf = [&](double y) { return side.ground[0].elevation + (y - ground[0].y) / pixelsPerFoot; };
    auto stationOf = [&](double x) {
        return side.ground[0].station + (x - ground[0].x) * (side.ground[1].station - side.ground[0].station) / (ground[1].x - ground[0].x);
    };
    double lowest = 1e9;
    for (const Pt& p : hatched->points) {
        const double elevation = elevationOf(p.y);
        const double floor = std::min(104.0, *groundAt(side.ground, stationOf(p.x)));
        EXPECT_NEAR(elevation, elevation > 103.999 ? 104.0 : floor, 0.01) << "at station " << stationOf(p.x);
        lowest = std::min(lowest, elevation);
    }
    EXPECT_NEAR(lowest, 96.0, 0.01);  // the valley bottom at 7600, not the frame's 90
}

TEST(PlotDrawing, AStructureSideShowsItsDeckAbutmentsAndBoundingWaterSurface) {
    application();
    SectionSide side;
    side.struc = "Bridge-Up";
    side.caption = "RS 1050 Bridge-Up";
    side.ground = {{0, 66}, {300, 60}, {400, 55}, {500, 60}, {650, 62}, {800, 66}};
    side.groundStations = Span{0, 800};
    side.deck = {{0, 67, 66, false}, {300, 66, 60, false}, {320, 66, 62, true}, {480, 66, 62, true}, {500, 66, 60, false},
                 {800, 67, 66, false}};
    side.abutments = {310, 490};
    WaterSurface ws;
    ws.profile = "PF 1";
    ws.elevation = 61;
    ws.source = "RS 1100";
    ws.wetted = wettedSpans(side.ground, 61, side.groundStations);
    side.waterSurfaces.push_back(ws);
    side.stationAxis = Span{-40, 840};
    side.elevationAxis = Span{54, 68};
    RecordingCanvas c;
    drawLocationPlot(c, plotOf(side), 1024, 480);
    auto has = [&c](const std::string& text) {
        return std::any_of(c.texts.begin(), c.texts.end(), [&text](const DrawnText& t) { return t.text == text; });
    };
    EXPECT_TRUE(has("Deck / road"));
    EXPECT_TRUE(has("Abutment"));
    EXPECT_TRUE(has("WS PF 1 61.00 at RS 1100"));
    EXPECT_EQ(std::count_if(c.texts.begin(), c.texts.end(), [](const DrawnText& t) { return t.text == "AB"; }), 2);
    // The deck: six points along the road; under it the low chord over the opening (320 to 480)
    // and, elsewhere, the ground, which brings in its point at 650.
    const auto deck = std::find_if(c.polygons.begin(), c.polygons.end(), [](const test::DrawnPolygon& p) {
        return p.fill && !p.fill->hatched && p.fill->colour.r == 185;
    });
    ASSERT_NE(deck, c.polygons.end());
    EXPECT_EQ(deck->points.size(), 13u);
}

// A title wider than the drawing is set smaller, and cut short where even the smallest size does
// not fit; it never runs past the drawing's edges.
TEST(PlotDrawing, TitlesFitTheirDrawing) {
    application();
    LocationPlot plot = plotOf(wideSection());
    plot.title = "G103-00-00 (LH), Lake Houston, RS 43243, Bridge: NT RS 02, NT TL 01, ST GD 04, FW FW 03, FW SC 02";
    for (const double width : {1200.0, 700.0, 420.0}) {
        RecordingCanvas c;
        drawLocationPlot(c, plot, width, 400);
        const DrawnText& title = c.texts.front();
        EXPECT_GE(title.box.left, 0.0) << width;
        EXPECT_LE(title.box.right(), width) << width;
        EXPECT_GE(title.style.size, 11.0);
        if (width == 1200.0) {
            EXPECT_EQ(title.text, plot.title);
        }
        if (width == 420.0) {
            EXPECT_EQ(title.text.substr(title.text.size() - 3), "...");
        }
    }
}

TEST(PlotDrawing, PicturesAtAScaleFactorOfTwoHaveTwiceThePixels) {
    application();
    const QImage one = paintLocationPlot(plotOf(wideSection()), 512, 350, 1.0);
    const QImage two = paintLocationPlot(plotOf(wideSection()), 512, 350, 2.0);
    EXPECT_EQ(one.width(), 512);
    EXPECT_EQ(one.height(), 44 + 350);
    EXPECT_EQ(two.width(), 1024);
    EXPECT_EQ(two.height(), 2 * (44 + 350));
    EXPECT_DOUBLE_EQ(two.devicePixelRatio(), 2.0);
}

TEST(PlotDrawing, SvgIsOneElementWithEscapedTextsAndItsOwnIds) {
    application();
    LocationPlot plot = plotOf(wideSection());
    plot.title = "Creek <\"A&B\">, RS 5000";
    const std::string svg = locationPlotSvg(plot, "site-7", 800, 400);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 800 444\"", 0), 0u) << svg.substr(0, 120);
    EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>");
    EXPECT_NE(svg.find("Creek &lt;&quot;A&amp;B&quot;&gt;, RS 5000"), std::string::npos);
    EXPECT_EQ(svg.find("Creek <"), std::string::npos);
    EXPECT_NE(svg.find("<pattern id=\"site-7-hatch0\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"url(#site-7-hatch0)\""), std::string::npos);
    EXPECT_NE(svg.find("<clipPath id=\"site-7-clip0\">"), std::string::npos);
    // Every element opened is closed.
    for (const char* tag : {"g", "clipPath", "pattern", "text", "defs", "title"}) {
        const std::string open = std::string("<") + tag + (std::string(tag) == "g" ? " " : "");
        std::size_t opened = 0, closed = 0;
        for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) ++opened;
        const std::string close = std::string("</") + tag + ">";
        for (std::size_t at = svg.find(close); at != std::string::npos; at = svg.find(close, at + 1)) ++closed;
        EXPECT_EQ(opened, closed) << tag;
    }
    EXPECT_EQ(xmlEscaped("a'b"), "a&#39;b");
}

TEST(PlotDrawing, TickLabelsAndSteps) {
    EXPECT_EQ(tickLabel(2000, 1000), "2000");
    EXPECT_EQ(tickLabel(0.5, 0.5), "0.5");
    EXPECT_EQ(tickLabel(-0.0000001, 0.2), "0.0");
    EXPECT_EQ(tickLabel(12.25, 0.05), "12.25");
    EXPECT_DOUBLE_EQ(niceStepAbove(1), 2);
    EXPECT_DOUBLE_EQ(niceStepAbove(2), 5);
    EXPECT_DOUBLE_EQ(niceStepAbove(5), 10);
    EXPECT_DOUBLE_EQ(niceStepAbove(0.2), 0.5);
    // 9,000 ft in 600 pixels with labels 40 pixels wide and a gap of 10: a step of 1000.
    const Ticks t = chooseTicks(0, 9000, 600, 10, [](const std::string&) { return 40.0; });
    EXPECT_DOUBLE_EQ(t.step, 1000);
    EXPECT_EQ(t.values.size(), 10u);
}

}  // namespace
}  // namespace hydrovet::plots
