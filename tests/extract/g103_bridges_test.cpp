// The two bridges of the real project G103-00-00LH (HEC-RAS 3.0.1, English units, profiles
// "#100yr" and "#FW") through the whole extraction: the merged ground/road points of each bridge
// side, the abutments, the maximum low chord and the minimum top of road of each side, and the
// governing values of each bridge row.
//
// Every expected value below is worked out by hand from the bridge input printed in
// G103-00-00LH.rep (deck/roadway coordinates, upstream and downstream bridge cross-section data)
// and the same data in G103-00-00LH.g02: a blank low chord is 0 (the g02 file leaves those
// fields blank). "ground(x)" is the ground line interpolated at station x, "lo(x)" and "hi(x)"
// the deck interpolated at x.
//
// Abutment points come from intersecting two lines in single precision; with stations near 8000
// the line constants lose a few hundredths, so those values are compared within 0.05 ft. Plain
// and interpolated values are compared within 0.001 ft.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "state/working_state.h"
#include "checkdb/database.h"
#include "common/numbers.h"
#include "extract/pipeline.h"
#include "platform/ui.h"
#include "support/test_support.h"

namespace hydrovet::extract {
namespace {

namespace fs = std::filesystem;

constexpr float kIntersection = 0.05f;
constexpr float kInterpolated = 0.001f;

class G103Bridges : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path source = test::sharedDir() / "hecras" / "G103-00-00LH";
        if (!fs::exists(source / "G103-00-00LH.rep") || !fs::exists(source / "G103-00-00LH.g02"))
            GTEST_SKIP() << "real HEC-RAS files are absent (" << source.string() << ")";
        test::copySupportFiles(app.path());
        test::copyProject(source, project.path());
        state.appDir = app.path();
        state.projectFile = (project / "G103-00-00LH.prj").string();
        state.projectBase = (project / "G103-00-00LH.").string();
        state.planFile = (project / "G103-00-00LH.p02").string();
        state.geometryFile = (project / "G103-00-00LH.g02").string();
        state.flowFile = (project / "G103-00-00LH.f02").string();
        state.currentReportFile = (project / "G103-00-00LH.rep").string();
        dataExtract(state, ui);
        // The only messages: the flow file names the profiles and the geometry file river and
        // reach otherwise than the report.
        ASSERT_GE(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].text, test::kG103ProfileMessage);
        EXPECT_EQ(ui.messages[1].text, test::kG103GeometryMessage);
        for (std::size_t k = 2; k < ui.messages.size(); ++k)
            ADD_FAILURE() << "message: " << ui.messages[k].text;
        ASSERT_FALSE(state.extractionFailed);
    }

    test::TempDir app;
    test::TempDir project;
    app::WorkingState state;
    platform::RecordingUi ui;
};

// What one side (U or D) of one bridge row holds.
struct Side {
    float lAbutSt, lAbutElv;  // left abutment (intersection)
    float rAbutSt, rAbutElv;  // right abutment (intersection)
    float mxLoCd;
    float lMnTpRd, rMnTpRd, mnTpRd;
};

struct BridgeRow {
    float rs;
    int profNo;
    Side up, dn;
    float mnTpRd, mxLoCd;  // governing values
};

// Bridge RS 43243 (FM 1960). Deck: 33 upstream / 32 downstream points, low chord on points 11-31
// (57.42 at 2058.34 up to 60.32 at 7530.95 and back to 57.02 at 8190.95); two openings
// (2058.34-2791.23 and 6883.39-8190.95 upstream) with a road embankment between them.
//
// Up, left abutment: the first opening point is road point 11 at 2058.34 (lo 57.42,
// ground(2058.34) = 57.26 - 3.04/13.88 * 0.80 = 57.0848 from 2055.3/57.26 to 2069.18/56.46);
// the point before it is ground 2055.3/57.26 with lo(2055.3) = 23.96/27 * 57.42 = 50.9549 (road
// point 10 at 2031.34 has lo 0). The line (2055.3, 50.9549)-(2058.34, 57.42) (slope 2.12668)
// misses the vertical ground segment at 2055.3 (50.95 is not within 57.26..58.26) and meets the
// ground 2055.3/57.26-2058.34/57.0848 (slope -0.057637) 2.8865 ft right of 2055.3:
// (2058.1865, 57.0936).
// Up, right abutment: the last opening point is road point 31 at 8190.95 (lo 57.02,
// ground 42.49 + 39.56/40 * 14.10 = 56.4349); the next point, ground 8191.39/56.59, has
// lo = 57.02 - 0.44/40.39 * 57.02 = 56.3989 < 56.59, so it is the right start. The line through
// (8190.95, 57.02) and (8191.39, 56.3989) (slope -1.41156) meets the ground (slope 0.35245)
// 0.3317 ft right of 8190.95: (8191.2817, 56.5518). The single-precision line constants give
// 8191.276, 56.570 here (within 0.02 ft of the exact point), the only value outside 0.001 ft.
// Up, maximum low chord: 60.32 (road point 25, 7530.95, lies over the channel).
// Up, top of road, profile 1 (no encroachment): the left end starts together (ground 1 and road 1
// both at 153.34); the ground runs past the last road point 33 (9403.34) to 11021.93, so road
// point 33 and the ground right of it count with their ground elevation. Left minimum (stations
// up to 8190.95): hi = 62.08 from 153.34 to 1231.34 over ground below it (387.52/61.76 ...) = 62.08.
// Right minimum (stations from 2058.34): the ground right of the road, lowest 61.45 at 11021.93.
// Overall 61.45.
// Up, top of road, profile 2 (encroachments 1839 and 9033.84 from the #FW rows of the profile
// output table): the retained points start with a point inserted at 1839 between road point 8
// (1831.34, hi 63.58) and ground 1872.27 (hi 63.7028): hi = 63.58 + 7.66/40.93 * 0.12279 =
// 63.6030 above ground 57.13, the left minimum; the right minimum is hi = 63.87 at 2791.23 (road
// point 18), the road from 8231.34 being 63.94 and the rest higher. Overall 63.6030.
//
// Dn, left abutment: first opening point road point 11 at 2063.3 (lo 57.42, ground
// 57.26 - 8/13.88 * 0.80 = 56.7989); the point before it is ground 2055.3/57.26 with
// lo = 19/27 * 57.42 = 40.4067. The line (2055.3, 40.4067)-(2063.3, 57.42) (slope 2.12667) meets
// the ground (slope -0.057637) 7.7157 ft right of 2055.3: (2063.0157, 56.8153).
// Dn, right abutment: last opening point road point 31 at 8195.91 (lo 57.02, ground
// 56.59 + 4.07/18 * 0.49 = 56.7008); the right start is ground 8209.84/57.08 with
// lo = 57.02 - 13.93/1804.09 * 57.02 = 56.5797. The line (slope -0.031605) meets the ground
// (slope 0.027222) 5.4262 ft right of 8195.91: (8201.336, 56.8485); the crossing of the vertical
// ground at 8209.84 is accepted first and then replaced (the right search runs to the left).
// Dn, top of road, profile 1: left minimum hi = 62.08 (0 to 1236.3 over ground 61.44 ...); the
// ground runs past the last road point 32 (10000) to 10970.92: right minimum = the ground
// 10754.29/63.58. Overall 62.08.
// Dn, top of road, profile 2 (1839, 9033.84): the point at 1839 is ground 1839/54.32 under
// hi = 63.58 + 2.7/100 * 0.30 = 63.5881, the left minimum; right minimum 63.87 at road point 18
// (2791.22). Overall 63.5881.
//
// Governing values: mnTpRd = the higher of MnTpRdU and MnTpRdD (profile 1: 62.08; profile 2:
// 63.6030), MxLoCd = the higher maximum low chord (60.32).
//
// Bridge RS 31684 (Union Pacific RR). Deck hi 56.3 everywhere; low chord 51.9 on upstream points
// 4-7 (1065.09 to 4958.09) and downstream points 3-6 (1065 to 4958).
// Up, left abutment: first opening point road point 4 at 1065.09 (ground
// 51.45 - 3.76/15 * 3.11 = 50.6704 from 1061.33/51.45 to 1076.33/48.34); the point before it is
// road point 3 at 1064.09 (lo 0, ground 50.8778). The line (1064.09, 0)-(1065.09, 51.9) meets the
// ground 0.9764 ft right of 1064.09: (1065.0664, 50.6753).
// Up, right abutment: the last opening point is ground 4938.33/51.34 (lo 51.9); the next point,
// 4939.33/52.04, is above the low chord and is the right start; the level chord 51.9 meets the
// ground 0.56/0.70 = 0.8 ft right of 4938.33: (4939.13, 51.9).
// Dn: the same channel; first opening point road point 3 at 1065 (ground 50.6891) after road
// point 2 at 1064 (lo 0, ground 50.8964): (1064.9768, 50.6939); right as upstream (4939.13, 51.9).
// Top of road, both sides and profiles: every point between the road ends has hi 56.3 and ground
// at or below it somewhere on each side of the opening (488.93/52.37, 5001.51/51.4), and no top
// is lower: 56.3 left, right and overall. The #FW encroachments (1060, 4958.33) change none of it.
// Maximum low chord 51.9.
const BridgeRow kBridges[] = {
    {43243, 1,
     {2058.1865f, 57.0936f, 8191.2817f, 56.5518f, 60.32f, 62.08f, 61.45f, 61.45f},
     {2063.0157f, 56.8153f, 8201.336f, 56.8485f, 60.32f, 62.08f, 63.58f, 62.08f},
     62.08f, 60.32f},
    {43243, 2,
     {2058.1865f, 57.0936f, 8191.2817f, 56.5518f, 60.32f, 63.6030f, 63.87f, 63.6030f},
     {2063.0157f, 56.8153f, 8201.336f, 56.8485f, 60.32f, 63.5881f, 63.87f, 63.5881f},
     63.6030f, 60.32f},
    {31684, 1,
     {1065.0664f, 50.6753f, 4939.13f, 51.9f, 51.9f, 56.3f, 56.3f, 56.3f},
     {1064.9768f, 50.6939f, 4939.13f, 51.9f, 51.9f, 56.3f, 56.3f, 56.3f},
     56.3f, 51.9f},
    {31684, 2,
     {1065.0664f, 50.6753f, 4939.13f, 51.9f, 51.9f, 56.3f, 56.3f, 56.3f},
     {1064.9768f, 50.6939f, 4939.13f, 51.9f, 51.9f, 56.3f, 56.3f, 56.3f},
     56.3f, 51.9f},
};

void expectSide(const checkdb::Row& row, const std::string& s, const Side& expected)
{
    SCOPED_TRACE("side " + s);
    auto value = [&](const std::string& name) {
        const auto v = row.getSingle(name + s);
        EXPECT_TRUE(v.has_value()) << name + s;
        return v.value_or(-12345.0f);
    };
    EXPECT_NEAR(value("LAbutSt"), expected.lAbutSt, kIntersection);
    EXPECT_NEAR(value("LAbutElv"), expected.lAbutElv, kIntersection);
    EXPECT_NEAR(value("RAbutSt"), expected.rAbutSt, kIntersection);
    EXPECT_NEAR(value("RAbutElv"), expected.rAbutElv, kIntersection);
    EXPECT_FLOAT_EQ(value("mxLoCd"), expected.mxLoCd);
    EXPECT_NEAR(value("LmnTpRd"), expected.lMnTpRd, kInterpolated);
    EXPECT_NEAR(value("RmnTpRd"), expected.rMnTpRd, kInterpolated);
    EXPECT_NEAR(value("MnTpRd"), expected.mnTpRd, kInterpolated);
}

TEST_F(G103Bridges, EachBridgeSideHasItsAbutmentsLowChordAndTopOfRoad)
{
    auto db = checkdb::Database::open(state.checkDatabasePath());
    auto rows = db.prepare("SELECT * FROM bridge ORDER BY rowid");
    std::size_t k = 0;
    while (rows.step()) {
        ASSERT_LT(k, std::size(kBridges));
        const auto row = rows.row();
        const BridgeRow& b = kBridges[k];
        SCOPED_TRACE("bridge " + common::singleText(b.rs) + " profile " + std::to_string(b.profNo));
        EXPECT_EQ(row.single("rs"), b.rs);
        EXPECT_EQ(row.integer("profNo"), b.profNo);
        expectSide(row, "U", b.up);
        expectSide(row, "D", b.dn);
        EXPECT_NEAR(row.single("mnTpRd", -12345.0f), b.mnTpRd, kInterpolated);
        EXPECT_FLOAT_EQ(row.single("MxLoCd", -12345.0f), b.mxLoCd);
        EXPECT_EQ(row.integer("group_up", -1), 0);  // no multiple opening
        ++k;
    }
    EXPECT_EQ(k, std::size(kBridges));
}

// The merged points of each side.
// Rows: every ground point (joined with the road point at its station) plus every road point
// without a ground point at its station.
//   43243 Up: 185 ground points; road points 1 (153.34) and 18 (2791.23) sit on ground stations,
//     18 on both ground points there: 185 + 31 road-only rows = 216, 3 ground rows with a road point.
//   43243 Dn: 171 ground points; road point 1 (0) sits on ground 0; 2791.22 is not 2791.23:
//     171 + 31 = 202, 1 joined row.
//   31684 Up: 177 ground points; road point 2 (465.09) on ground 465.09: 177 + 8 = 185, 1 joined.
//   31684 Dn: 225 ground points; road point 1 (0) on ground 0: 225 + 7 = 232, 1 joined.
// Opening points (Selected): the low chord above the ground.
//   43243 Up: opening 1 = road points 11-17, the 31 ground points 2069.18..2781.24 and the lower
//     ground point at 2791.23 under road point 18 (56.68 < 57.42) = 39; opening 2 = road points
//     20-31 and the 30 ground points 6908.39..8151.39 (6883.39/57.16 is under lo 57.0822, road
//     point 19 at 6870.95 has ground 57.1631 > 57.02) = 42; 81 in all, from 2058.34 to 8190.95.
//   43243 Dn: road points 11-17 (road point 18 at 2791.22 has ground 58.1785 > 57.42), the same 31
//     ground points and 2791.23/56.68 = 39; road points 20-31 and the ground points
//     6908.84..8151.84 and 8191.84/56.59 (lo 57.0403) = 43; 82, from 2063.3 to 8195.91.
//   31684 Up: road points 4-6 and the 87 ground points 1076.33..4938.33 (numbers 34 to 120), all
//     below 51.9 = 90, from 1065.09 to 4938.33.
//   31684 Dn: from road point 3 at 1065 to ground 4938.33.
struct SideRows {
    float rs;
    const char* struc;
    std::int64_t rows, roadOnly, joined;
    std::optional<std::int64_t> selected;  // counted by hand where given
    float firstSelected, lastSelected;
};

TEST_F(G103Bridges, GroundAndRoadPointsAreMergedAndTheOpeningMarked)
{
    const SideRows sides[] = {
        {43243, "Bridge-Up", 216, 31, 3, 81, 2058.34f, 8190.95f},
        {43243, "Bridge-Dn", 202, 31, 1, 82, 2063.3f, 8195.91f},
        {31684, "Bridge-Up", 185, 8, 1, 90, 1065.09f, 4938.33f},
        {31684, "Bridge-Dn", 232, 7, 1, std::nullopt, 1065.0f, 4938.33f},
    };
    auto db = checkdb::Database::open(state.checkDatabasePath());
    EXPECT_EQ(db.rowCount("grroad"), 216 + 202 + 185 + 232);
    auto count = db.prepare(
        "SELECT COUNT(*) AS n, SUM(CASE WHEN gr_Id IS NULL THEN 1 ELSE 0 END) AS roadOnly, "
        "SUM(CASE WHEN gr_Id IS NOT NULL AND rd_id IS NOT NULL THEN 1 ELSE 0 END) AS joined, "
        "SUM(CASE WHEN Selected = 1 THEN 1 ELSE 0 END) AS selected, "
        "MIN(CASE WHEN Selected = 1 THEN station END) AS firstSelected, "
        "MAX(CASE WHEN Selected = 1 THEN station END) AS lastSelected FROM grroad WHERE rs = ? AND struc = ?");
    for (const auto& s : sides) {
        SCOPED_TRACE(common::singleText(s.rs) + " " + s.struc);
        count.bindAll({checkdb::Value(s.rs), std::string(s.struc)});
        ASSERT_TRUE(count.step());
        const auto row = count.row();
        EXPECT_EQ(row.integer("n"), s.rows);
        EXPECT_EQ(row.integer("roadOnly"), s.roadOnly);
        EXPECT_EQ(row.integer("joined"), s.joined);
        if (s.selected) {
            EXPECT_EQ(row.integer("selected"), *s.selected);
        }
        EXPECT_EQ(row.single("firstSelected"), s.firstSelected);
        EXPECT_EQ(row.single("lastSelected"), s.lastSelected);
        count.reset();
    }
}

// Single merged rows, each with its filled values.
struct MergedPoint {
    float rs;
    const char* struc;
    float station, elevation;  // elevation picks one of two ground points at a station
    float expectedElevation, hi, lo;
    int selected;
    const char* why;
};

TEST_F(G103Bridges, MergedRowsGetTheMissingGroundAndDeckValues)
{
    const MergedPoint points[] = {
        {43243, "Bridge-Up", 2058.34f, 0, 57.0848f, 64.42f, 57.42f, 1,
         "road point 11: ground 57.26 - 3.04/13.88 * 0.80 between 2055.3/57.26 and 2069.18/56.46"},
        {43243, "Bridge-Up", 2055.3f, 57.26f, 57.26f, 64.4054f, 50.9549f, 0,
         "ground: hi 64.29 + 23.96/27 * 0.13, lo 23.96/27 * 57.42 (road point 10 has lo 0)"},
        {43243, "Bridge-Up", 2791.23f, 56.68f, 56.68f, 63.87f, 57.42f, 1,
         "ground joined with road point 18, under the low chord"},
        {43243, "Bridge-Up", 2791.23f, 58.18f, 58.18f, 63.87f, 57.42f, 0,
         "ground joined with road point 18, above the low chord"},
        {43243, "Bridge-Up", 6870.95f, 0, 57.1631f, 64.02f, 57.02f, 0,
         "road point 19: ground 58.18 - 4079.72/4092.16 * 1.02 (embankment between the openings)"},
        {43243, "Bridge-Up", 8191.39f, 56.59f, 56.59f, 64.0191f, 56.3989f, 0,
         "ground: lo 57.02 - 0.44/40.39 * 57.02 (road point 32 has lo 0)"},
        {43243, "Bridge-Dn", 2791.22f, 0, 58.1785f, 63.87f, 57.42f, 0,
         "road point 18: ground 56.68 + 9.98/9.99 * 1.50, above the low chord"},
        {43243, "Bridge-Dn", 8191.84f, 56.59f, 56.59f, 64.0404f, 57.0403f, 1,
         "ground: lo 57.62 - 115.93/120 * 0.60, hi 64.62 - 115.93/120 * 0.60"},
        {31684, "Bridge-Up", 1064.09f, 0, 50.8778f, 56.3f, 0.0f, 0,
         "road point 3 without low chord: ground 51.45 - 2.76/15 * 3.11"},
        {31684, "Bridge-Up", 1065.09f, 0, 50.6704f, 56.3f, 51.9f, 1, "road point 4: ground 51.45 - 3.76/15 * 3.11"},
        // Half a foot between two road points: the stations as stored (single precision,
        // 4958.0898, 4958.3301, 4958.5898) give 0.24023 instead of 0.24, so lo is 26.9637 and
        // not the 26.988 of the printed decimals.
        {31684, "Bridge-Up", 4958.33f, 55.74f, 55.74f, 56.3f, 26.9637f, 0,
         "ground between road points 7 (lo 51.9) and 8 (lo 0): lo 51.9 - 0.24023/0.5 * 51.9"},
        {31684, "Bridge-Dn", 4958.33f, 55.74f, 55.74f, 56.3f, 34.7689f, 0,
         "ground between road points 6 (4958, lo 51.9) and 7 (4959, lo 0): 51.9 - 0.330078 * 51.9"},
    };
    auto db = checkdb::Database::open(state.checkDatabasePath());
    auto find = db.prepare(
        "SELECT Elevation, Hi, Lo, Selected, gr_Id FROM grroad WHERE rs = ? AND struc = ? AND station = ? "
        "ORDER BY gr_Id, rd_id");
    for (const auto& p : points) {
        SCOPED_TRACE(common::singleText(p.rs) + " " + p.struc + " " + common::singleText(p.station) + ": " + p.why);
        find.bindAll({checkdb::Value(p.rs), std::string(p.struc), checkdb::Value(p.station)});
        bool found = false;
        while (find.step()) {
            const auto row = find.row();
            // A road-only point (p.elevation 0) is the row without a ground number; otherwise the
            // ground point of that elevation.
            if (p.elevation == 0 ? !row.isNull("gr_Id") : row.single("Elevation") != p.elevation)
                continue;
            found = true;
            EXPECT_NEAR(row.single("Elevation", -12345.0f), p.expectedElevation, kInterpolated);
            EXPECT_NEAR(row.single("Hi", -12345.0f), p.hi, kInterpolated);
            EXPECT_NEAR(row.single("Lo", -12345.0f), p.lo, kInterpolated);
            EXPECT_EQ(row.integer("Selected", -1), p.selected);
        }
        EXPECT_TRUE(found);
        find.reset();
    }
}

}  // namespace
}  // namespace hydrovet::extract
