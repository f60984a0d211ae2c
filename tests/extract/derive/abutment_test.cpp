// Abutments, minimum top of road, culvert areas and barrel limits, on the smallest ground and
// road lines that show each rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/derive/abutment.h"
#include "extract/derive/abutment_geometry.h"
#include "extract/derive/derive_fixture.h"

namespace hydrovet::extract {
namespace {

using derive_test::DeriveTest;
using derive_test::Fields;

// ---- Line helpers ----

TEST(AbutmentGeometry, LineThroughPoints) {
    // Lines are kept as a·x + b·y + c = 0 with b = -1 unless the line is vertical, so a is the
    // slope and c the intercept: through (0, 110) and (10, 100) the slope is -1 and the intercept
    // 110. A vertical line at x = 5 has a = -1, b = 0 and c = 5.
    const Line sloped = lineThroughPoints(0.0f, 110.0f, 10.0f, 100.0f);
    EXPECT_EQ(sloped.a, -1.0f);
    EXPECT_EQ(sloped.b, -1.0f);
    EXPECT_EQ(sloped.c, 110.0f);
    const Line vertical = lineThroughPoints(5.0f, 1.0f, 5.0f, 3.0f);
    EXPECT_EQ(vertical.a, -1.0f);
    EXPECT_EQ(vertical.b, 0.0f);
    EXPECT_EQ(vertical.c, 5.0f);
}

// Parallel lines, two verticals among them, give (-99999, -99999). For y = 110 - x and y = 104, x
// = 110 - 104 = 6.
TEST(AbutmentGeometry, IntersectLinesGivesTheSignedStation) {
    const struct {
        Line first, second;
        float x, y;
    } cases[] = {
        // y = 110 - x and y = 104
        {lineThroughPoints(0, 110, 10, 100), lineThroughPoints(0, 104, 10, 104), 6.0f, 104.0f},
        // a vertical line at 30 and y = x + 70
        {lineThroughPoints(30, 0, 30, 5), lineThroughPoints(20, 90, 30, 100), 30.0f, 100.0f},
        // left of station 0: y = x + 20 meets y = 0 at -20 (not +20)
        {lineThroughPoints(-30, -10, -20, 0), lineThroughPoints(-50, 0, -40, 0), -20.0f, 0.0f},
        // parallel lines
        {lineThroughPoints(0, 100, 10, 100), lineThroughPoints(0, 104, 10, 104), -99999.0f, -99999.0f},
        {lineThroughPoints(5, 0, 5, 1), lineThroughPoints(7, 0, 7, 1), -99999.0f, -99999.0f},
    };
    for (const auto& c : cases) {
        const PointXY p = intersectLines(c.first, c.second);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(AbutmentGeometry, InterpolateY) {
    // interpolateY(x1, x2, y1, y2, x) follows the straight line through both points: 0 + 5 · 4 /
    // 10 = 2, and 100 - 10 · 2 / 10 = 98. Equal x values return y1 instead of dividing by zero.
    EXPECT_EQ(interpolateY(0, 10, 0, 5, 4), 2.0f);
    EXPECT_EQ(interpolateY(10, 20, 100, 90, 12), 98.0f);
    EXPECT_EQ(interpolateY(0, 10, 7, 7, 4), 7.0f);   // flat
    EXPECT_EQ(interpolateY(3, 3, 7, 9, 4), 7.0f);    // vertical: the first value
    EXPECT_EQ(interpolateY(0, 10, 0, 5, 20), 10.0f);  // beyond the second point the line goes on
}

// ---- locateAbutments ----

CombinedPoint pt(std::int64_t rowid, float st, float elev, float hi, float lo, std::optional<std::int64_t> gr,
                 std::optional<std::int64_t> rd, int selected) {
    CombinedPoint p;
    p.rowid = rowid;
    p.station = st;
    p.elevation = elev;
    p.hi = hi;
    p.lo = lo;
    p.grId = gr;
    p.rdId = rd;
    p.selected = selected;
    return p;
}

// A V-shaped section 0..40 under a flat deck (high chord 108, low chord 105).
std::vector<CombinedPoint> vSection(float loAt20 = 105.0f) {
    // The ground falls from 110 at 0 to 90 at 20 and rises back to 110 at 40, so a low chord of
    // 105 crosses it at 5 and 35. Only the end points carry road ids, and loAt20 lets the middle
    // point raise its low chord.
    return {pt(1, 0, 110, 108, 105, 1, 1, 0), pt(2, 10, 100, 108, 105, 2, {}, 1), pt(3, 20, 90, 108, loAt20, 3, {}, 1),
            pt(4, 30, 100, 108, 105, 4, {}, 1), pt(5, 40, 110, 108, 105, 5, 2, 0)};
}

// Holds one locateAbutments() call and what it must return. low and high are station limits, -9999
// marks an abutment or maximum that was not found, and cleared lists rowids in the order returned.
struct LocateCase {
    const char* name;
    std::vector<CombinedPoint> points;
    Encroachment enc;
    float low, high;
    PointXY left, right;
    float maxLowChord;
    std::vector<float> openingStations;
    std::vector<std::int64_t> cleared;
};

TEST(AbutmentGeometry, LocateAbutmentsCases) {
    // A default-constructed Encroachment, used by the cases that have no encroachment.
    const Encroachment none;
    const std::vector<LocateCase> cases = {
        {"low chord meets both sides of a V", vSection(), none, -999999, 999999, {5, 105}, {35, 105}, 105,
         {10, 20, 30}, {}},
        {"maximum low chord over the opening", vSection(106), none, -999999, 999999, {5, 105}, {35, 105}, 106,
         {10, 20, 30}, {}},
        {"low chord meets ground points exactly",
         {pt(1, 0, 110, 108, 105, 1, 1, 0), pt(2, 10, 105, 108, 105, 2, {}, 0), pt(3, 10, 100, 108, 105, 3, {}, 1),
          pt(4, 20, 90, 108, 105, 4, {}, 1), pt(5, 30, 100, 108, 105, 5, {}, 1), pt(6, 30, 105, 108, 105, 6, {}, 0),
          pt(7, 40, 110, 108, 105, 7, 2, 0)},
         none, -999999, 999999, {10, 105}, {30, 105}, 105, {10, 20, 30}, {}},
        {"opening reaching the last point ends on the ground below it",
         {pt(1, 0, 110, 108, 105, 1, 1, 0), pt(2, 10, 100, 108, 105, 2, {}, 1), pt(3, 20, 90, 108, 105, 3, {}, 1),
          pt(4, 30, 95, 108, 105, 4, 2, 1)},
         none, -999999, 999999, {5, 105}, {30, 95}, 105, {10, 20, 30}, {}},
        {"ground never rises above the low chord",
         {pt(1, 0, 100, 108, 105, 1, 1, 1), pt(2, 10, 95, 108, 105, 2, {}, 1), pt(3, 20, 100, 108, 105, 3, 2, 1)},
         none, -999999, 999999, {0, 105}, {20, 100}, 105, {10, 20}, {1}},
        {"ground always above the low chord: no opening",
         {pt(1, 0, 110, 108, 105, 1, 1, 0), pt(2, 10, 108, 108, 105, 2, {}, 0), pt(3, 20, 107, 108, 105, 3, 2, 0)},
         none, -999999, 999999, {-9999, -9999}, {-9999, -9999}, -9999, {}, {}},
        {"a single point", {pt(1, 10, 100, 108, 105, 1, 1, 1)}, none, -999999, 999999, {-9999, -9999},
         {-9999, -9999}, -9999, {}, {1}},
        {"no points", {}, none, -999999, 999999, {-9999, -9999}, {-9999, -9999}, -9999, {}, {}},
        {"encroachments cut the opening", vSection(), {12, 28, true}, -999999, 999999, {12, 105}, {28, 105}, 105,
         {20}, {}},
        {"a point at the left encroachment repeats the inserted point", vSection(), {10, 30, true}, -999999, 999999,
         {10, 105}, {30, 100}, 105, {20, 30}, {2}},
        {"unknown encroachments are ignored", vSection(), {12, 28, false}, -999999, 999999, {5, 105}, {35, 105}, 105,
         {10, 20, 30}, {}},
        {"station limits of one opening", vSection(), none, 0, 20, {5, 105}, {20, 90}, 105, {10, 20}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Limits of ±999999 leave the whole section in play. In the last case the limits 0..20 cut
        // the opening at 20, and the right abutment becomes the ground point there, (20, 90).
        const auto loc = locateAbutments(c.points, c.enc, c.low, c.high, 0.0f, 40.0f);
        EXPECT_EQ(loc.left.x, c.left.x);
        EXPECT_EQ(loc.left.y, c.left.y);
        EXPECT_EQ(loc.right.x, c.right.x);
        EXPECT_EQ(loc.right.y, c.right.y);
        EXPECT_EQ(loc.maxLowChord, c.maxLowChord);
        std::vector<float> opening;
        // Only the stations of the opening list are compared, not their other values.
        for (const auto& o : loc.lists.opening) opening.push_back(o.station);
        EXPECT_EQ(opening, c.openingStations);
        EXPECT_EQ(loc.cleared, c.cleared);
    }
}

TEST(AbutmentGeometry, EncroachmentPointsAreInterpolatedAndNeverOpenings) {
    // Encroachments at 12 and 28 put an interpolated point at each of them around the real point
    // at 20, which gives the three retained points.
    const auto loc = locateAbutments(vSection(), {12, 28, true}, -999999, 999999, 0, 40);
    ASSERT_EQ(loc.lists.retained.size(), 3u);
    const auto& first = loc.lists.retained.front();
    EXPECT_EQ(first.station, 12.0f);
    EXPECT_EQ(first.elevation, 98.0f);  // between (10, 100) and (20, 90)
    EXPECT_EQ(first.lo, 105.0f);
    EXPECT_EQ(first.road, 0);
    const auto& last = loc.lists.retained.back();
    EXPECT_EQ(last.station, 28.0f);
    EXPECT_EQ(last.elevation, 98.0f);  // between (20, 90) and (30, 100)
    EXPECT_EQ(last.road, 0);
    // Only the real point at 20 is a ground point and an opening point.
    ASSERT_EQ(loc.lists.ground.size(), 1u);
    EXPECT_EQ(loc.lists.ground[0].x, 20.0f);
    // Every complete point is listed, also outside the encroachments.
    EXPECT_EQ(loc.lists.all.size(), 5u);
    // lastRoadNumber is 2, the rd id of the last point of vSection.
    EXPECT_EQ(loc.lists.lastRoadNumber, 2);
}

TEST(AbutmentGeometry, IncompletePointsAreSkipped) {
    auto points = vSection();
    points[1].hi.reset();  // station 10 has no high chord: not a point of the walk
    const auto loc = locateAbutments(points, {}, -999999, 999999, 0, 40);
    // Four of the five points stay complete, so the list of all points shrinks to four and the
    // walk goes straight from station 0 to 20.
    EXPECT_EQ(loc.lists.all.size(), 4u);
    ASSERT_FALSE(loc.lists.opening.empty());
    EXPECT_EQ(loc.lists.opening.front().station, 20.0f);
    // The low chord line from (0, 105) meets the ground segment (0, 110)-(20, 90) at 5.
    EXPECT_EQ(loc.left.x, 5.0f);
}

// ---- computeMinTopRoad ----

AbutmentLists lists(std::vector<AbutmentLists::AllPoint> all, std::vector<AbutmentLists::Retained> retained,
                    std::int64_t lastRoad) {
    // Builds AbutmentLists by hand so computeMinTopRoad can be tested without locateAbutments. The
    // braced values follow the member order of AllPoint and Retained.
    AbutmentLists l;
    l.all = std::move(all);
    l.retained = std::move(retained);
    l.lastRoadNumber = lastRoad;
    return l;
}

// computeMinTopRoad(lists, low, high, l, r) takes the least third value of the retained points on
// each side. In the first case the left side runs up to r = 10 (108, 107 → 107), and the right
// side starts at l = 20 (109, 106, 108 → 106).
TEST(AbutmentGeometry, MinTopRoadCases) {
    const struct {
        const char* name;
        AbutmentLists lists;
        float low, high, l, r;
        float left, right;
    } cases[] = {
        {"left runs to R, right from L",
         lists({{0, 1, 1}, {10, 2, 0}, {20, 3, 0}, {30, 4, 0}, {40, 5, 2}},
               {{0, 110, 108, 0, 1}, {10, 100, 107, 0, 0}, {20, 90, 109, 0, 0}, {30, 100, 106, 0, 0}, {40, 110, 108, 0, 2}}, 2),
         -999999, 999999, 20, 10, 107, 106},
        {"ground starts first and ends last: end road points count at the ground",
         lists({{0, 1, 0}, {10, 2, 1}, {20, 3, 0}, {30, 4, 2}, {40, 5, 0}},
               {{0, 110, -9999, 0, 0}, {10, 100, 107, 0, 1}, {20, 90, 109, 0, 0}, {30, 100, 106, 0, 2}, {40, 110, -9999, 0, 0}}, 2),
         -999999, 999999, 20, 20, 100, 100},
        {"road and ground start at one station: they start together",
         lists({{0, 1, 0}, {0, 0, 1}, {10, 2, 0}, {20, 3, 2}},
               {{0, 110, 112, 0, 0}, {0, 110, 112, 0, 1}, {10, 100, 113, 0, 0}, {20, 100, 114, 0, 2}}, 2),
         -999999, 999999, 0, 20, 112, 112},
        {"ground starts first at another station",
         lists({{0, 1, 0}, {5, 0, 1}, {10, 2, 0}, {20, 3, 2}},
               {{0, 112, 112, 0, 0}, {5, 110, 112, 0, 1}, {10, 100, 113, 0, 0}, {20, 100, 114, 0, 2}}, 2),
         -999999, 999999, 0, 20, 110, 110},
        {"points outside the station limits do not count",
         lists({{0, 1, 1}, {10, 2, 0}, {20, 3, 0}, {30, 4, 0}, {40, 5, 2}},
               {{0, 110, 108, 0, 1}, {10, 100, 107, 0, 0}, {20, 90, 109, 0, 0}, {30, 100, 106, 0, 0}, {40, 110, 108, 0, 2}}, 2),
         15, 25, 20, 20, 109, 109},
        {"the opening is not on the point list: -9999 left",
         lists({{0, 1, 1}, {40, 5, 2}}, {{0, 110, 108, 0, 1}, {40, 110, 108, 0, 2}}, 2), -999999, 999999, -9999, -9999,
         -9999, 110},
        {"no retained point", lists({}, {}, 0), -999999, 999999, 0, 10, -9999, -9999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second case road points 1 and 2 lie inside the ground line, and both sides come
        // out at 100, the ground elevation there, not 107 or 106. With limits 15..25 only station
        // 20 counts, which gives 109 on both sides.
        const auto m = computeMinTopRoad(c.lists, c.low, c.high, c.l, c.r);
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.right, c.right);
    }
}

// A plain minimum of the two sides, so a missing side (-9999) makes the overall value -9999.
TEST(AbutmentGeometry, OverallMinimum) {
    EXPECT_EQ(overallMinTopRoad({100, 101}), 100.0f);
    EXPECT_EQ(overallMinTopRoad({101, 100}), 100.0f);
    EXPECT_EQ(overallMinTopRoad({100, 100}), 100.0f);
    EXPECT_EQ(overallMinTopRoad({-9999, 100}), -9999.0f);
    EXPECT_EQ(overallMinTopRoad({100, -9999}), -9999.0f);
}

// ---- Culvert areas ----

TEST(CulvertArea, ByShape) {
    // Rows of rise (in inches, going by the cases below) and area per barrel, in ascending rise.
    const std::vector<std::pair<float, float>> table = {{13, 1.1f}, {15, 1.6f}, {18, 2.2f}};
    const struct {
        const char* shape;
        float rise, span;
        int barrels;
        float depthBlock;
        std::int16_t units;
        float area;
    } cases[] = {
        {"Circular", 4, 0, 2, 0, 1, 3.1416f * 4 * 4 / 4 * 2},
        {"  circular ", 4, 0, 1, 0, 1, 3.1416f * 4 * 4 / 4},
        {"Box", 3, 6, 2, 0, 1, 36},
        {"Ellipse", 2, 4, 1, 0, 1, 3.1416f * 2 * 4 / 4},
        {"Semi-Circle", 2, 4, 3, 0, 1, 3.1416f * 2 * 2 / 2 * 3},
        {"Pipe Arch", 1.5f, 0, 3, 0, 1, 2.2f * 3},            // 18 inches, all barrels
        {"Pipe Arch", 0.381f, 0, 1, 0, 2, 1.6f},               // 15 inches
        {"Arch", 4, 6, 1, 0, 1, -9999},
        {"Low Arch", 4, 6, 1, 0, 1, -9999},
        {"High Arch", 4, 6, 1, 0, 1, -9999},
        {"ConSpan", 4, 6, 1, 0, 1, -9999},
        {"Box", 3, 6, 2, 0.5f, 1, -9999},  // blocked
        {"Circular", 4, 0, 1, -1, 0, -9999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + std::to_string(c.rise));
        // Shape names match ignoring case and surrounding blanks. A Box of 3 × 6 with 2 barrels
        // gives 36. A pipe arch converts its rise before the lookup: 1.5 with units 1 becomes 18,
        // and 0.381 with units 2 becomes 15. Arch shapes, ConSpan and any nonzero depthBlock give
        // -9999.
        const auto area = culvertArea(c.shape, c.rise, c.span, c.barrels, c.depthBlock, c.units, table);
        ASSERT_TRUE(area.has_value());
        EXPECT_FLOAT_EQ(*area, c.area);
    }
    // A pipe arch with units 0 or 3 gets no value at all, which is different from -9999.
    EXPECT_FALSE(culvertArea("Pipe Arch", 1.5f, 0, 1, 0, 0, table).has_value());
    EXPECT_FALSE(culvertArea("Pipe Arch", 1.5f, 0, 1, 0, 3, table).has_value());
    // Other shapes do not need the units.
    EXPECT_TRUE(culvertArea("Box", 1, 1, 1, 0, 0, table).has_value());
}

TEST(CulvertArea, PipeArchTable) {
    const std::vector<std::pair<float, float>> table = {{13, 1.1f}, {15, 1.6f}, {18, 2.2f}};
    // pipeArchArea clamps to the first and last rows and interpolates between neighbours: 16.5 is
    // halfway from 15 to 18, so 1.6 + 0.5 · 0.6 = 1.9. An empty table gives -9999.
    EXPECT_EQ(pipeArchArea(table, 10), 1.1f);   // below the first rise
    EXPECT_EQ(pipeArchArea(table, 13), 1.1f);   // equal to a rise
    EXPECT_EQ(pipeArchArea(table, 15), 1.6f);
    EXPECT_EQ(pipeArchArea(table, 18), 2.2f);
    EXPECT_EQ(pipeArchArea(table, 30), 2.2f);   // above the last
    EXPECT_FLOAT_EQ(pipeArchArea(table, 16.5f), 1.9f);  // halfway between 15 and 18
    EXPECT_EQ(pipeArchArea({}, 15), -9999.0f);
}

// ---- computeAbutment on a small model ----

class ComputeAbutment : public DeriveTest {
protected:
    // A bridge at 100: a V-shaped section 0..40 on both sides; upstream a deck whose high chord
    // falls from 110 to 105 and rises to 111 with a flat low chord of 104, starting left of the
    // ground; downstream a flat deck (110 / 103). Two profiles, the second one encroached 12..28.
    void bridgeModel() {
        // Two profiles, so each bridge result is expected once per profNo.
        state.profileCount = 2;
        const std::vector<std::pair<float, float>> v = {{0, 110}, {10, 100}, {20, 90}, {30, 100}, {40, 110}};
        ground("Bridge-Up", 100, v);
        ground("Bridge-Dn", 100, v);
        road("Bridge-Up", 100, {{-5, 110, 104}, {0, 110, 104}, {25, 105, 104}, {28, 105, 104}, {40, 111, 104}});
        road("Bridge-Dn", 100, {{0, 110, 103}, {40, 110, 103}});
        tmpStructure(100, "Bridge", 1);
        for (int p = 1; p <= 2; ++p)
            insert("bridge", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 100.0f}, {"profNo", p},
                              {"bridge Name", "Bridge #1"}});
        // One hydrovet row per side and profile holds the encroachment stations. Both are 0 for
        // profile 1, which is then treated as not encroached.
        for (const char* side : {"Bridge #1-Up", "Bridge #1-Dn"}) {
            insert("hydrovet", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 100.0f}, {"struc", side},
                                {"profNo", 1}, {"encStaL", 0.0f}, {"encStaR", 0.0f}});
            insert("hydrovet", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 100.0f}, {"struc", side},
                                {"profNo", 2}, {"encStaL", 12.0f}, {"encStaR", 28.0f}});
        }
    }

    // Reads the eight result columns of one profile and side, where s is the suffix U or D added
    // to each column name. The dereference expects the row and a value to exist.
    std::vector<float> bridgeRow(int profNo, const std::string& s) {
        std::vector<float> out;
        for (const char* f : {"LAbutSt", "LAbutElv", "RAbutSt", "RAbutElv", "mxLoCd", "LmnTpRd", "RmnTpRd", "MnTpRd"})
            out.push_back(*single("SELECT [" + std::string(f) + s + "] FROM bridge WHERE profNo = ?", {profNo}));
        return out;
    }
};

TEST_F(ComputeAbutment, LinksEachPointToTheNextOfItsSection) {
    bridgeModel();
    ground("Culvert-Up", 500, {{5, 50}});  // a section of one point
    // Each ground or road point gets the coordinates of the next point in its section. The last
    // point repeats its own coordinates, and a one-point section points at itself.
    ASSERT_EQ(computeAbutment(state, ui), 0);
    EXPECT_EQ(column("SELECT nextX FROM gr WHERE struc = 'Bridge-Up' ORDER BY ID"),
              (std::vector<float>{10, 20, 30, 40, 40}));
    EXPECT_EQ(column("SELECT nextY FROM gr WHERE struc = 'Bridge-Up' ORDER BY ID"),
              (std::vector<float>{100, 90, 100, 110, 110}));
    EXPECT_EQ(column("SELECT nextX FROM gr WHERE rs = 500"), (std::vector<float>{5}));
    EXPECT_EQ(column("SELECT nextY FROM gr WHERE rs = 500"), (std::vector<float>{50}));
    EXPECT_EQ(column("SELECT nextX FROM road WHERE struc = 'Bridge-Up' ORDER BY ID"),
              (std::vector<float>{0, 25, 28, 40, 40}));
    EXPECT_EQ(column("SELECT nextHi FROM road WHERE struc = 'Bridge-Up' ORDER BY ID"),
              (std::vector<float>{110, 105, 105, 111, 111}));
    EXPECT_EQ(column("SELECT nextLo FROM road WHERE struc = 'Bridge-Dn' ORDER BY ID"),
              (std::vector<float>{103, 103}));
}

TEST_F(ComputeAbutment, MergesGroundAndRoadPoints) {
    bridgeModel();
    ASSERT_EQ(computeAbutment(state, ui), 0);
    // Sorted by station and then by ids, so a ground point and a road point at the same station
    // show as one row with both ids.
    auto st = db->prepare(
        "SELECT station, Elevation, Hi, Lo, gr_Id, rd_id, Selected FROM grroad WHERE Struc = 'Bridge-Up' "
        "ORDER BY station, gr_Id, rd_id");
    struct Row {
        float station, elevation, hi, lo;
        std::int64_t gr, rd, selected;
    };
    // Here Selected is 1 exactly where the ground lies below the 104 low chord. Chords between
    // road points are interpolated: at 10, 110 - 5 · 10 / 25 = 108; at 30, 105 + 6 · 2 / 12 = 106.
    const std::vector<Row> expected = {
        {-5, 110, 110, 104, 0, 1, 0},   // road left of the ground: level with the first ground point
        {0, 110, 110, 104, 1, 2, 0},
        {10, 100, 108, 104, 2, 0, 1},   // high chord along the deck from 0 to 25
        {20, 90, 106, 104, 3, 0, 1},
        {25, 95, 105, 104, 0, 3, 1},    // ground between (20, 90) and (30, 100)
        {28, 98, 105, 104, 0, 4, 1},    // from the last ground point, not from the road point at 25
        {30, 100, 106, 104, 4, 0, 1},
        {40, 110, 111, 104, 5, 5, 0},
    };
    std::size_t i = 0;
    while (st.step()) {
        ASSERT_LT(i, expected.size());
        const auto r = st.row();
        const auto& e = expected[i++];
        SCOPED_TRACE(e.station);
        EXPECT_EQ(r.getSingle("station"), e.station);
        EXPECT_EQ(r.getSingle("Elevation"), e.elevation);
        EXPECT_EQ(r.getSingle("Hi"), e.hi);
        EXPECT_EQ(r.getSingle("Lo"), e.lo);
        EXPECT_EQ(r.integer("gr_Id"), e.gr);
        EXPECT_EQ(r.integer("rd_id"), e.rd);
        EXPECT_EQ(r.integer("Selected"), e.selected);
    }
    EXPECT_EQ(i, expected.size());
    // Ground outside the deck gets no chords.
    EXPECT_EQ(db->rowCount("grroad"), 8 + 5);
}

TEST_F(ComputeAbutment, GroundOutsideTheDeckHasNoChords) {
    // The road covers only 5..15, so the ground points at 0 and 20 keep -9999 chords, and the five
    // rows are 0, 5, 10, 15 and 20.
    ground("Bridge-Up", 100, {{0, 110}, {10, 100}, {20, 110}});
    road("Bridge-Up", 100, {{5, 112, 104}, {15, 112, 104}});
    ASSERT_EQ(computeAbutment(state, ui), 0);
    EXPECT_EQ(column("SELECT Hi FROM grroad ORDER BY station"), (std::vector<float>{-9999, 112, 112, 112, -9999}));
    EXPECT_EQ(column("SELECT Lo FROM grroad ORDER BY station"), (std::vector<float>{-9999, 104, 104, 104, -9999}));
}

TEST_F(ComputeAbutment, RoadLeftOfTheGroundDoesNotTakeTheSectionBefore) {
    // The weir at 200 is walked after the bridge at 100; its first road point lies left of its
    // ground line, whose first point is at 120.
    bridgeModel();
    ground("Inline Weir-Up", 200, {{0, 120}, {10, 100}, {20, 120}});
    road("Inline Weir-Up", 200, {{-5, 110, 110}, {25, 110, 110}});
    ASSERT_EQ(computeAbutment(state, ui), 0);
    // The first road point takes 120, the first ground elevation of its own section, not the
    // bridge's last ground value. At 120 it lies above the 110 low chord, so Selected is 0.
    EXPECT_EQ(single("SELECT Elevation FROM grroad WHERE RS = 200 AND station = -5"), 120.0f);
    EXPECT_EQ(single("SELECT Selected FROM grroad WHERE RS = 200 AND station = -5"), 0.0f);
    // A road point right of the ground takes the last ground elevation.
    EXPECT_EQ(single("SELECT Elevation FROM grroad WHERE RS = 200 AND station = 25"), 120.0f);
}

TEST_F(ComputeAbutment, BridgeAbutmentsPerProfileAndSide) {
    bridgeModel();
    ASSERT_EQ(computeAbutment(state, ui), 0);
    EXPECT_TRUE(ui.messages.empty());
    // LAbutSt, LAbutElv, RAbutSt, RAbutElv, mxLoCd, LmnTpRd, RmnTpRd, MnTpRd
    EXPECT_EQ(bridgeRow(1, "U"), (std::vector<float>{6, 104, 34, 104, 104, 105, 105, 105}));
    EXPECT_EQ(bridgeRow(1, "D"), (std::vector<float>{7, 103, 33, 103, 103, 110, 110, 110}));
    // Encroached 12..28: the opening is cut at the encroachment stations.
    EXPECT_EQ(bridgeRow(2, "U"), (std::vector<float>{12, 104, 28, 98, 104, 105, 105, 105}));
    // Upstream, the limit 28 falls on the road point whose ground is 98, which becomes the right
    // abutment. Downstream there is no point at 28, so that abutment stays on the 103 low chord.
    EXPECT_EQ(bridgeRow(2, "D"), (std::vector<float>{12, 103, 28, 103, 103, 110, 110, 110}));
}

// One encroachment station that is not 0 makes the profile encroached: with the left one 0, the
// opening is cut at the right one only (upstream the right abutment becomes the ground at 28).
TEST_F(ComputeAbutment, OneEncroachmentStationIsEnough) {
    bridgeModel();
    // Only profile 2 changes: its left station becomes 0 while its right one stays 28.
    db->exec("UPDATE hydrovet SET encStaL = 0 WHERE profNo = 2");
    ASSERT_EQ(computeAbutment(state, ui), 0);
    EXPECT_EQ(bridgeRow(2, "U"), (std::vector<float>{6, 104, 28, 98, 104, 105, 105, 105}));
    EXPECT_EQ(bridgeRow(2, "D"), (std::vector<float>{7, 103, 28, 103, 103, 110, 110, 110}));
    EXPECT_EQ(bridgeRow(1, "U"), (std::vector<float>{6, 104, 34, 104, 104, 105, 105, 105}));
}

TEST_F(ComputeAbutment, EncroachmentsOfAnotherReachDoNotCount) {
    bridgeModel();
    // A row of reach Other at the same river and station, with a blank struc, must leave profile 1
    // of Main unencroached.
    insert("hydrovet", {{"river_id", "Creek"}, {"reach_id", "Other"}, {"rs", 100.0f}, {"struc", "  "},
                        {"profNo", 1}, {"encStaL", 15.0f}, {"encStaR", 25.0f}});
    ASSERT_EQ(computeAbutment(state, ui), 0);
    EXPECT_EQ(bridgeRow(1, "U"), (std::vector<float>{6, 104, 34, 104, 104, 105, 105, 105}));
}

TEST_F(ComputeAbutment, NoOpeningGivesNoAbutmentAndNoMinimum) {
    // The ground never drops below 106, above the 104 low chord, so nothing opens and all eight
    // values are -9999.
    ground("Bridge-Up", 100, {{0, 110}, {10, 106}, {20, 110}});
    ground("Bridge-Dn", 100, {{0, 110}, {10, 106}, {20, 110}});
    road("Bridge-Up", 100, {{0, 112, 104}, {20, 112, 104}});
    road("Bridge-Dn", 100, {{0, 112, 104}, {20, 112, 104}});
    tmpStructure(100, "Bridge", 1);
    insert("bridge", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 100.0f}, {"profNo", 1}});
    ASSERT_EQ(computeAbutment(state, ui), 0);
    EXPECT_EQ(bridgeRow(1, "U"), (std::vector<float>(8, -9999.0f)));
}

TEST_F(ComputeAbutment, SideWithOneGroundPointFailsAndTheOtherSideGoesOn) {
    ground("Bridge-Up", 100, {{0, 110}});
    ground("Bridge-Dn", 100, {{0, 110}, {10, 100}, {20, 110}});
    road("Bridge-Dn", 100, {{0, 112, 105}});  // a road of one point
    tmpStructure(100, "Bridge", 1);
    insert("bridge", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 100.0f}, {"profNo", 1}});
    ASSERT_EQ(computeAbutment(state, ui), 0);
    // The one-point upstream side raises one Critical message, yet computeAbutment still returns
    // 0.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: AbutmentBr()");
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::Critical);
    EXPECT_EQ(bridgeRow(1, "U"), (std::vector<float>(8, 0.0f)));  // left unwritten
    // The one-point road covers only station 0: no chords elsewhere, so no opening.
    EXPECT_EQ(single("SELECT LAbutStD FROM bridge"), -9999.0f);
    // Only station 0 lies on the one-point road, so the other two ground points get -9999 chords.
    EXPECT_EQ(column("SELECT Hi FROM grroad WHERE Struc = 'Bridge-Dn' ORDER BY station"),
              (std::vector<float>{112, -9999, -9999}));
}

TEST_F(ComputeAbutment, InlineWeirGatesAndTopOfWeir) {
    state.profileCount = 1;
    // Both sides share one V section and a flat 110 road that reaches past the ground at both
    // ends.
    for (const char* side : {"Inline Weir-Up", "Inline Weir-Dn"}) {
        ground(side, 200, {{0, 120}, {10, 100}, {20, 120}});
        road(side, 200, {{-5, 110, 110}, {25, 110, 110}});
    }
    tmpStructure(300, "Inline", 1);  // no ground at all: fails and the next structure goes on
    tmpStructure(200, "Inline", 2);
    const auto gated = insert("inline", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 200.0f}, {"profNo", 1},
                                         {"gate name", "Gate #1"}, {"Height", 4.0f}, {"gateInvert", 98.0f}});
    const auto weir = insert("inline", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 200.0f}, {"profNo", 1},
                                        {"gate name", " "}, {"Height", 0.0f}, {"gateInvert", 0.0f}});
    ASSERT_EQ(computeAbutment(state, ui), 0);
    // Each failing side reports river, reach, station, side and both station limits, joined with
    // "|".
    EXPECT_EQ(texts(), (std::vector<std::string>{"ERROR: AbutmentIn() - Creek|Main|300|Up|-999999|999999",
                                                 "ERROR: AbutmentIn() - Creek|Main|300|Dn|-999999|999999"}));
    const std::string fields = "SELECT mxLoCdU, mxLoCdD, LmnTpRdU, LmnTpRdD, RmnTpRdU, RmnTpRdD, MnTpRdU, MnTpRdD";
    auto row = [&](std::int64_t rowid) {
        std::vector<float> v;
        auto st = db->prepare(fields + " FROM inline WHERE rowid = ?");
        st.bindAll({rowid});
        EXPECT_TRUE(st.step());
        for (int i = 0; i < 8; ++i) v.push_back(*st.row().getSingle(i));
        return v;
    };
    // The gated row takes gateInvert + Height = 98 + 4 = 102 as its maximum low chord on both
    // sides. The row with a blank gate name keeps 0 there, and both rows take the 110 road as top
    // of road.
    EXPECT_EQ(row(gated), (std::vector<float>{102, 102, 110, 110, 110, 110, 110, 110}));
    EXPECT_EQ(row(weir), (std::vector<float>{0, 0, 110, 110, 110, 110, 110, 110}));
}

TEST_F(ComputeAbutment, PlainCulvertBarrelLimits) {
    // The road dips from 116 at both ends to 112 at 20, so which stations a side covers decides
    // its minimum.
    for (const char* side : {"Culvert-Up", "Culvert-Dn"}) {
        ground(side, 400, {{0, 110}, {10, 100}, {20, 100}, {30, 110}});
        road(side, 400, {{0, 116, 116}, {20, 112, 112}, {30, 116, 116}});
    }
    tmpStructure(400, "Culvert", 1);
    // For the Box, with barrels 22..28: the left side runs up to 28 and reaches the 112 dip at 20,
    // while the right side starts at 22 and sees only 116 at 30.
    const struct {
        const char* shape;
        float rise, span, centre;
        int group;
        float left, right, leftMin, rightMin, overall;
    } cases[] = {
        {"Circular", 4, 0, 2, 0, 0, 4, 116, 112, 112},      // half width rise / 2
        {"Box", 3, 6, 25, 0, 22, 28, 112, 116, 112},        // span / 2
        {"Semi-Circle", 2, 4, 15, 0, 13, 17, 114, 112, 112},  // rise
        {"ConSpan", 5, 8, 15, 0, 11, 19, 114, 112, 112},    // any other shape: span / 2
        {"Circular", 4, 0, 2, 2, 0, 0, 0, 0, 0},            // a barrel of a culvert group: not written
    };
    std::vector<std::int64_t> rows;
    // Keeps each row's rowid so its results can be read back case by case.
    for (const auto& c : cases)
        rows.push_back(insert("culvert", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 400.0f}, {"profNo", 1},
                                          {"shape", c.shape}, {"rise", c.rise}, {"Span", c.span},
                                          {"up_cnt_sta_l", c.centre}, {"up_cnt_sta_r", c.centre},
                                          {"dn_cnt_sta_l", c.centre + 1}, {"dn_cnt_sta_r", c.centre + 1},
                                          {"culv inv el up", 100.0f}, {"culv inv el dn", 99.0f}, {"# barrel", 1},
                                          {"group_up", c.group}}));
    ASSERT_EQ(computeAbutment(state, ui), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::string(c.shape) + " group " + std::to_string(c.group));
        const auto get = [&](const char* f) {
            return *single("SELECT [" + std::string(f) + "] FROM culvert WHERE rowid = ?", {rows[i]});
        };
        EXPECT_EQ(get("LAbutStU"), c.left);
        EXPECT_EQ(get("RAbutStU"), c.right);
        EXPECT_EQ(get("LmnTpRdU"), c.leftMin);
        EXPECT_EQ(get("RmnTpRdU"), c.rightMin);
        EXPECT_EQ(get("MnTpRdU"), c.overall);
        // Rows outside any culvert group also get the downstream limits, one station further, and
        // low chords of invert plus rise: 100 + 4 = 104 up and 99 + 4 = 103 down for the Circular
        // culvert.
        if (c.group == 0) {
            EXPECT_EQ(get("LAbutStD"), c.left + 1);
            EXPECT_EQ(get("RAbutStD"), c.right + 1);
            EXPECT_EQ(get("mxLoCdU"), 100 + c.rise);
            EXPECT_EQ(get("mxLoCdD"), 99 + c.rise);
        } else {
            EXPECT_EQ(get("mxLoCdU"), 0.0f);
        }
    }
    // One Circular barrel of rise 4 has area 3.1416 · 4 · 4 / 4, and ConSpan has -9999.
    EXPECT_FLOAT_EQ(*single("SELECT area FROM culvert WHERE rowid = ?", {rows[0]}), 3.1416f * 4);
    EXPECT_EQ(single("SELECT area FROM culvert WHERE rowid = ?", {rows[3]}), -9999.0f);
}

TEST_F(ComputeAbutment, PipeArchNeedsTheUnits) {
    // With unitSystem 0 the pipe-arch rise has no units, so the run stops with -1.
    state.unitSystem = 0;
    ground("Bridge-Up", 100, {{0, 110}, {10, 100}, {20, 110}});
    const auto box = insert("culvert", {{"shape", "Box"}, {"rise", 2.0f}, {"Span", 3.0f}, {"# barrel", 1}});
    insert("culvert", {{"shape", "Pipe Arch"}, {"rise", 1.5f}, {"# barrel", 1}});
    EXPECT_EQ(computeAbutment(state, ui), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Can not determine UNITS.");
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::None);
    EXPECT_EQ(single("SELECT area FROM culvert WHERE rowid = ?", {box}), 6.0f);  // written before
    EXPECT_EQ(db->rowCount("grroad"), 0);                                         // nothing after
    EXPECT_EQ(single("SELECT nextX FROM gr"), std::nullopt);
}

TEST_F(ComputeAbutment, PipeArchAreaFromTheDeliveredTable) {
    // With unitSystem 1 a rise of 1.5 is looked up as 18 in the built-in table, which gives 2.2
    // per barrel.
    state.unitSystem = 1;
    insert("culvert", {{"shape", "Pipe Arch"}, {"rise", 1.5f}, {"# barrel", 3}});
    ASSERT_EQ(computeAbutment(state, ui), 0);
    EXPECT_FLOAT_EQ(*single("SELECT area FROM culvert"), 2.2f * 3);
}

TEST_F(ComputeAbutment, MissingDatabaseIsAFailure) {
    // Closes the fixture's connection and deletes the file so that computeAbutment cannot open its
    // database.
    db.reset();
    std::filesystem::remove(state.checkDatabasePath());
    EXPECT_EQ(computeAbutment(state, ui), -1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ERROR: computeAbutment()"}));
}

// A multiple opening at 600 with a bridge opening (0..20) and two culvert groups (22..32 and
// 34..50), three profiles whose rows come profile by profile.
class MultipleOpening : public DeriveTest {
protected:
    void SetUp() override {
        DeriveTest::SetUp();
        state.profileCount = 3;
        for (const char* side : {"MultiOpen-Up", "MultiOpen-Dn"}) {
            // The ground is flat at 100 from 10 to 40, under a flat road with high chord 112 and
            // low chord 105.
            ground(side, 600, {{0, 110}, {10, 100}, {20, 100}, {30, 100}, {40, 100}, {50, 110}});
            road(side, 600, {{0, 112, 105}, {50, 112, 105}});
        }
        tmpStructure(600, "MultiOpen", 1);
        // A culvert group of another reach at the same station is another structure.
        insert("multiopen", {{"river_id", "Creek"}, {"reach_id", "Other"}, {"rs", 600.0f},
                             {"openType", "Culvert Group"}, {"staleft-up", 0.0f}, {"staright-up", 50.0f},
                             {"profNo", 1}});
        // Each profile gets three openings in the same row order: a bridge over 0..20 and culvert
        // groups over 22..32 and 34..50.
        for (int p = 1; p <= 3; ++p) {
            opening("Bridge", 0, 20, p);
            opening("Culvert Group", 22, 32, p);
            opening("Culvert Group", 34, 50, p);
        }
        // Each profile gets three Circular barrels of rise 2, centred at 25 and 28 in the first
        // group and at 40 in the second.
        for (int p = 1; p <= 3; ++p)
            for (const auto& [name, centre] : std::vector<std::pair<const char*, float>>{{"CA1", 25}, {"CA2", 28}, {"CB1", 40}})
                insert("culvert", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 600.0f}, {"profNo", p},
                                   {"Name", name}, {"shape", "Circular"}, {"rise", 2.0f}, {"up_cnt_sta", centre},
                                   {"dn_cnt_sta", centre}, {"up_cnt_sta_l", centre}, {"up_cnt_sta_r", centre},
                                   {"dn_cnt_sta_l", centre}, {"dn_cnt_sta_r", centre}, {"culv inv el up", 100.0f},
                                   {"culv inv el dn", 100.0f}, {"# barrel", 1}});
    }
    // Inserts one opening row of reach Main with the same limits upstream and downstream.
    void opening(const char* type, float l, float r, int p) {
        insert("multiopen", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 600.0f}, {"openType", type},
                             {"staleft-up", l}, {"staright-up", r}, {"staleft-dn", l}, {"staright-dn", r},
                             {"profNo", p}});
    }
};

TEST_F(MultipleOpening, EveryProfileNumbersItsOpeningsAlike) {
    ASSERT_EQ(computeAbutment(state, ui), 0);
    EXPECT_TRUE(ui.messages.empty());
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        // Openings are numbered in row order within a profile: the bridge is 0 and the culvert
        // groups 1 and 2. Each culvert takes the number of the group whose limits hold its centre.
        EXPECT_EQ(column("SELECT group_up FROM multiopen WHERE reach_id = 'Main' AND profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{0, 1, 2}));
        EXPECT_EQ(column("SELECT group_dn FROM multiopen WHERE reach_id = 'Main' AND profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{0, 1, 2}));
        EXPECT_EQ(column("SELECT group_up FROM culvert WHERE profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{1, 1, 2}));
        EXPECT_EQ(column("SELECT group_dn FROM culvert WHERE profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{1, 1, 2}));
        // Barrel limits of each group (centre -+ half the rise of 2).
        EXPECT_EQ(column("SELECT LAbutStU FROM multiopen WHERE reach_id = 'Main' AND profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{5, 24, 39}));
        // Group 1 spans 25 - 1 = 24 to 28 + 1 = 29, and group 2 spans 39 to 41. The bridge runs
        // from 5, where the ground crosses the 105 low chord, to its limit at 20.
        EXPECT_EQ(column("SELECT RAbutStU FROM multiopen WHERE reach_id = 'Main' AND profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{20, 29, 41}));
        EXPECT_EQ(column("SELECT RAbutStD FROM multiopen WHERE reach_id = 'Main' AND profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{20, 29, 41}));
        // The bridge opening: low chord 105 over the ground within 0..20.
        EXPECT_EQ(column("SELECT RAbutElvU FROM multiopen WHERE profNo = ? AND openType = 'Bridge'", {p}),
                  (std::vector<float>{100}));
        EXPECT_EQ(column("SELECT mxLoCdU FROM multiopen WHERE profNo = ? AND openType = 'Bridge'", {p}),
                  (std::vector<float>{105}));
        // Within 22..32 the only ground point (30) lies right of the barrels (24..29): no top
        // of road left of them, so no overall minimum either.
        EXPECT_EQ(column("SELECT LmnTpRdU FROM multiopen WHERE reach_id = 'Main' AND profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{112, -9999, 112}));
        EXPECT_EQ(column("SELECT RmnTpRdU FROM multiopen WHERE reach_id = 'Main' AND profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{112, 112, 112}));
        EXPECT_EQ(column("SELECT MnTpRdU FROM multiopen WHERE reach_id = 'Main' AND profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{112, -9999, 112}));
        // Each culvert row keeps its own left limit, its centre minus 1.
        EXPECT_EQ(column("SELECT LAbutStU FROM culvert WHERE profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{24, 27, 39}));
    }
    // The row of reach Other is not numbered with the openings of Main, so it stays at 0.
    EXPECT_EQ(column("SELECT group_up FROM multiopen WHERE reach_id = 'Other'"), (std::vector<float>{0}));
}

}  // namespace
}  // namespace hydrovet::extract
