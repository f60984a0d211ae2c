// The plan-view map: reaches joined to the report's by name or by their stations, sections placed
// by their cut lines or by station along their reach, the schematic when the geometry has no usable
// coordinates, and the findings' sites at their sections. Then the G103-00-00LH map, whose reach
// and cut lines must stand where the geometry file's coordinates put them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

#include "plots/gui_application.h"
#include "plots/map_painter.h"
#include "plots/map_plot.h"
#include "plots/recording_canvas.h"
#include "support/test_support.h"

namespace hydrovet::plots {
namespace {

namespace fs = std::filesystem;

LayoutNode node(NodeKind kind, float station, std::vector<MapPoint> cut = {}) {
    return LayoutNode{kind, std::to_string(static_cast<int>(station)), station, std::move(cut)};
}

// One reach drawn straight south from (0, 1000) to (0, 0); sections at 1000 and 0 with cut lines
// across it at y = 900 and y = 100, a bridge at 500 and a section at 250 without cut lines.
GeometryLayout straightReach(const std::string& river = "Mill Creek", const std::string& reach = "Upper") {
    LayoutReach r;
    r.river = river;
    r.reach = reach;
    r.line = {{0, 1000}, {0, 0}};
    r.nodes = {node(NodeKind::CrossSection, 1000, {{-50, 900}, {50, 900}}), node(NodeKind::Bridge, 500),
               node(NodeKind::CrossSection, 250), node(NodeKind::CrossSection, 0, {{-50, 100}, {50, 100}})};
    return GeometryLayout{{r}, {}};
}

ReportReach reportReach(const std::string& river, const std::string& reach, std::vector<float> stations) {
    ReportReach r{river, reach, {}};
    for (const float s : stations) r.stations.emplace_back(s, " ");
    return r;
}

FindingSite site(const std::string& river, const std::string& reach, float station, findings::Level worst, int count) {
    FindingSite s;
    s.location = FindingLocation{river, reach, station, {}, {"NT TL 01"}};
    for (int i = 0; i < count; ++i) s.findings.push_back(i);
    s.worst = worst;
    s.byLevel[static_cast<std::size_t>(worst)] = count;
    return s;
}

double distanceTo(const std::vector<MapPoint>& line, MapPoint p) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const MapPoint a = line[i], b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, d2 = dx * dx + dy * dy;
        const double t = d2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / d2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

const MapSection& sectionAt(const MapData& map, float station) {
    for (const MapSection& s : map.sections)
        if (s.station == station) return s;
    throw std::runtime_error("no section at " + std::to_string(station));
}

TEST(MapPlot, SectionsStandWhereTheirCutLinesCrossTheReach) {
    const MapData map = buildMap(straightReach(), {reportReach("MILL CREEK ", "upper", {1000, 500, 250, 0})},
                                 {site("Mill Creek", "Upper", 250, findings::Level::Check, 2),
                                  site("Mill Creek", "Upper", 777, findings::Level::Attention, 1)});
    EXPECT_FALSE(map.schematic);
    EXPECT_TRUE(map.notes.empty()) << map.notes.front();  // joined by name, without regard to case and blanks
    ASSERT_EQ(map.reaches.size(), 1u);
    EXPECT_EQ(map.reaches[0].river, "MILL CREEK ");  // the report's names
    ASSERT_EQ(map.sections.size(), 4u);
    const MapSection& top = sectionAt(map, 1000);
    EXPECT_TRUE(top.cutLine);
    EXPECT_DOUBLE_EQ(top.anchor.y, 900.0);  // where the cut line crosses the reach line
    EXPECT_DOUBLE_EQ(top.anchor.x, 0.0);
    // Between the sections with cut lines (arc 100 at 1000, arc 900 at 0), by river station.
    const MapSection& bridge = sectionAt(map, 500);
    EXPECT_EQ(bridge.kind, NodeKind::Bridge);
    EXPECT_NEAR(bridge.anchor.y, 500.0, 1e-9);
    const MapSection& plain = sectionAt(map, 250);
    EXPECT_NEAR(plain.anchor.y, 300.0, 1e-9);
    EXPECT_FALSE(plain.cutLine);
    ASSERT_EQ(plain.line.size(), 2u);  // a stroke across the reach: east-west here
    EXPECT_NEAR(plain.line[0].y, 300.0, 1e-9);
    EXPECT_NEAR(plain.line[1].y, 300.0, 1e-9);
    EXPECT_GT(plain.line[0].x, plain.line[1].x);  // left bank first, looking downstream (south): east
    EXPECT_EQ(plain.site, 0);
    EXPECT_EQ(map.sectionOfSite(0), 2);
    EXPECT_EQ(map.unplacedSites, std::vector<int>{1});  // no section at 777
    EXPECT_DOUBLE_EQ(map.low.y, 0.0);
    EXPECT_DOUBLE_EQ(map.high.y, 1000.0);
    EXPECT_DOUBLE_EQ(map.low.x, -50.0);
}

TEST(MapPlot, AReachOfOtherNamesJoinsTheReportReachWhoseStationsItHolds) {
    const MapData map =
        buildMap(straightReach("G103-00-00LH", "G1030000LH_0001"), {reportReach("G103-00-00 (LH)", "Lake Houston", {1000, 500, 0})}, {});
    EXPECT_FALSE(map.schematic);
    ASSERT_EQ(map.notes.size(), 1u);
    EXPECT_EQ(map.notes[0],
              "The geometry file names the reach \"G1030000LH_0001\" of \"G103-00-00LH\"; it holds the stations of "
              "\"Lake Houston\" of \"G103-00-00 (LH)\" in the report and is drawn as that reach.");
    EXPECT_EQ(map.reaches[0].reach, "Lake Houston");
    // A reach holding too few of the report's stations is not joined: the map is a schematic.
    const MapData other = buildMap(straightReach("A", "B"), {reportReach("C", "D", {1000, 900, 800, 700, 600})}, {});
    EXPECT_TRUE(other.schematic);
    EXPECT_EQ(other.notes.front(), "The geometry file holds no reach \"D\" of \"C\".");
}

// Two reaches whose lines lie one upon the other, as in a geometry drawn without coordinates, and
// a junction between them: a schematic where the upper reach ends where the lower one begins.
TEST(MapPlot, WithoutUsableCoordinatesTheMapIsASchematicJoinedAtTheJunctions) {
    LayoutReach upper{"Creek", "Upper", {{0, 0}, {0, 1000}}, {node(NodeKind::CrossSection, 1200), node(NodeKind::CrossSection, 700)}};
    LayoutReach lower{"Creek", "Lower", {{0, 0}, {0, 1000}}, {node(NodeKind::CrossSection, 600), node(NodeKind::CrossSection, 100)}};
    LayoutReach tributary{"Brook", "Trib", {}, {node(NodeKind::CrossSection, 300), node(NodeKind::CrossSection, 50)}};
    LayoutJunction j{"J1", MapPoint{5, 5}, {{"Creek", "Upper"}, {"Brook", "Trib"}}, {{"Creek", "Lower"}}};
    const GeometryLayout layout{{upper, lower, tributary}, {j}};
    const MapData map = buildMap(layout, {}, {});
    ASSERT_TRUE(map.schematic);
    ASSERT_EQ(map.reaches.size(), 3u);
    auto length = [](const MapReach& r) { return std::hypot(r.line[1].x - r.line[0].x, r.line[1].y - r.line[0].y); };
    EXPECT_NEAR(length(map.reaches[0]), 500.0, 1e-9);  // its stations span 500
    EXPECT_NEAR(length(map.reaches[1]), 500.0, 1e-9);
    EXPECT_NEAR(length(map.reaches[2]), 250.0, 1e-9);
    auto same = [](MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-6; };
    // Upstream reaches end, and the downstream reach begins, at the junction.
    EXPECT_TRUE(same(map.reaches[0].line.back(), map.reaches[1].line.front()));
    EXPECT_TRUE(same(map.reaches[2].line.back(), map.reaches[1].line.front()));
    ASSERT_EQ(map.junctions.size(), 1u);
    EXPECT_TRUE(same(map.junctions[0].at, map.reaches[1].line.front()));
    // The tributary does not lie upon the main stem.
    EXPECT_FALSE(same(map.reaches[2].line.front(), map.reaches[0].line.front()));
    // Sections stand along their reach by station: 1200 at the upstream end, 700 at the other.
    EXPECT_TRUE(same(sectionAt(map, 1200).anchor, map.reaches[0].line.front()));
    EXPECT_TRUE(same(sectionAt(map, 700).anchor, map.reaches[0].line.back()));
    EXPECT_EQ(map.notes.back(),
              "The geometry file gives no usable coordinates: the map is a schematic, each reach a straight line as "
              "long as its river stations span.");

    // Without any geometry file, from the report's reaches alone.
    const MapData bare = buildMap(std::nullopt, {reportReach("Creek", "Upper", {1200, 700})}, {});
    EXPECT_TRUE(bare.schematic);
    EXPECT_EQ(bare.sections.size(), 2u);
}

// A narrow drawing keeps every text inside it: the title is shortened where the room beside what
// covers its right end is too small, and a legend entry longer than a row goes on over the next.
TEST(MapPlot, ANarrowDrawingShortensItsTitleAndBreaksALongLegendEntry) {
    test::ensureGuiApplication();
    const MapData map = buildMap(std::nullopt, {reportReach("Creek", "Upper", {1200, 700})}, {});
    ASSERT_TRUE(map.schematic);
    auto drawn = [&map](int width, int titleRightRoom) {
        test::RecordingCanvas canvas;
        MapDrawing drawing;
        drawing.width = width;
        drawing.height = 600;
        drawing.titleRightRoom = titleRightRoom;
        drawMap(canvas, map, {}, drawing);
        return canvas.texts;
    };
    const auto wide = drawn(1200, 0);
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide.front().text, "Schematic plan view (the geometry file gives no coordinates)");
    const auto narrow = drawn(400, 90);
    EXPECT_EQ(narrow.front().text, "Schematic plan view");
    bool structureKey = false;
    for (const auto& t : narrow) {
        EXPECT_LE(t.box.left + t.box.width, 400.0) << t.text;  // nothing runs past the right edge
        structureKey = structureKey || t.text.rfind("structure: B bridge", 0) == 0;
    }
    EXPECT_TRUE(structureKey);
}

TEST(MapPlot, FrameKeepsTheAspectAndPutsNorthUp) {
    const MapData map = buildMap(straightReach(), {}, {});
    const MapFrame frame(map, Box{0, 0, 400, 1100});
    const Pt north = frame.toPixel(MapPoint{0, 1000});
    const Pt south = frame.toPixel(MapPoint{0, 0});
    EXPECT_LT(north.y, south.y);
    EXPECT_NEAR(south.y - north.y, 1100 - 48, 1e-6);  // the height governs: 1000 units in 1052 pixels
    const MapPoint back = frame.toMap(Pt{north.x + 10, north.y + 20});
    EXPECT_NEAR(frame.toPixel(back).x, north.x + 10, 1e-9);
    EXPECT_NEAR(frame.toPixel(back).y, north.y + 20, 1e-9);
    // The section nearest the pointer, within the tolerance.
    const Pt cut = frame.toPixel(MapPoint{30, 900});
    EXPECT_EQ(map.sections[static_cast<std::size_t>(sectionAt(map, frame, Pt{cut.x, cut.y + 3}))].station, 1000.0f);
    EXPECT_EQ(sectionAt(map, frame, Pt{cut.x + 300, cut.y}), -1);
}

// G103-00-00LH: the reach line and the cut lines drawn from the geometry file's own coordinates,
// joined to the report's reach whose names differ.
TEST(MapPlot, G103MapDrawsItsReachAndCutLinesAtTheirCoordinates) {
    const fs::path file = hydrovet::test::sharedDir() / "hecras" / "G103-00-00LH" / "G103-00-00LH.g02";
    if (!fs::exists(file)) GTEST_SKIP() << "the real HEC-RAS files are not in " << file.parent_path();
    const auto layout = readGeometryLayout(file);
    ASSERT_TRUE(layout);
    ReportReach report{"G103-00-00 (LH)", "Lake Houston", {}};
    for (const LayoutNode& n : layout->reaches[0].nodes)
        report.stations.emplace_back(n.station, n.kind == NodeKind::Bridge ? "Bridge #1-Up" : " ");
    FindingSite bridge = site("G103-00-00 (LH)", "Lake Houston", 43243.0f, findings::Level::Attention, 3);
    const MapData map = buildMap(layout, {report}, {bridge});
    ASSERT_FALSE(map.schematic);
    ASSERT_EQ(map.reaches.size(), 1u);
    ASSERT_EQ(map.reaches[0].line.size(), 131u);
    EXPECT_DOUBLE_EQ(map.reaches[0].line[0].x, 3194095.382);
    EXPECT_DOUBLE_EQ(map.reaches[0].line[0].y, 13944421.703);
    ASSERT_EQ(map.sections.size(), layout->reaches[0].nodes.size());
    const MapSection& first = sectionAt(map, 51110.17f);
    ASSERT_TRUE(first.cutLine);
    EXPECT_DOUBLE_EQ(first.line.front().x, 3198991.102);
    EXPECT_DOUBLE_EQ(first.line.back().y, 13945769.748);
    // Each cross section stands where its cut line meets the reach line: its anchor lies on both.
    for (const MapSection& s : map.sections) {
        if (s.kind != NodeKind::CrossSection) continue;
        EXPECT_LT(distanceTo(s.line, s.anchor), 1e-3) << s.station;
        EXPECT_LT(distanceTo(map.reaches[0].line, s.anchor), 1e-3) << s.station;
    }
    // The bridge at 43243 stands between its bounding sections 43408.39 and 43076.90.
    const MapSection& b = sectionAt(map, 43243.0f);
    EXPECT_EQ(b.kind, NodeKind::Bridge);
    EXPECT_EQ(b.site, 0);
    const MapPoint up = sectionAt(map, 43408.39f).anchor, down = sectionAt(map, 43076.9f).anchor;
    EXPECT_LE(b.anchor.y, std::max(up.y, down.y) + 1e-6);
    EXPECT_GE(b.anchor.y, std::min(up.y, down.y) - 1e-6);
    // The bounds hold the reach line and every cut line.
    EXPECT_LE(map.low.y, 13902106.0);
    EXPECT_GE(map.high.y, 13945769.748);
    EXPECT_LE(map.low.x, 3190584.124);
    EXPECT_GE(map.high.x, 3198991.102);
    // In a drawing, every cut line lies inside the map's area (laid out with the plots' font).
    test::ensureGuiApplication();
    MapDrawing drawing;
    drawing.width = 1000;
    drawing.height = mapHeightFor(map, 1000);
    const Box area = mapArea(map, drawing);
    const MapFrame frame(map, area);
    for (const MapSection& s : map.sections)
        for (const MapPoint& p : s.line) {
            const Pt px = frame.toPixel(p);
            EXPECT_GE(px.x, area.left);
            EXPECT_LE(px.x, area.right());
            EXPECT_GE(px.y, area.top);
            EXPECT_LE(px.y, area.bottom());
        }
}

}  // namespace
}  // namespace hydrovet::plots
