// GEOMETRIC CHECK (ST GD 01 to 04) and DISTANCE CHECK (ST DT 01 to 03) of the structure check on
// a hand-made bridge, culvert and inline weir.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "structure_fixture.h"

namespace hydrovet::checks::structure_test {
namespace {

// One row of either table: road rows use all three values, while ground rows pass 0 for hi, which
// the ground helper never writes.
struct Point {
    float station;
    float elevation;  // ground
    float hi;         // top of road (road points)
};

class StrucGeometry : public StructureFixture {
protected:
    // Two sections upstream and two downstream of the structure row at RS 100. The label only
    // changes the structure row, because road() always writes "Bridge #1-" names.
    void bridgeAt100(const std::string& kind = "Bridge", const std::string& label = "Bridge #1") {
        section(130, 4, 100);
        section(120, 3, 100);  // EGEL 50.5
        structureRow(100, kind, 1, {label});
        section(90, 2, 100);
        section(80, 1, 100);
    }
    // rd_id defaults to the 1-based position; if ids are given, they need one entry per point. The
    // same Selected flag goes on every row written.
    void road(const std::string& side, const std::vector<Point>& points, std::vector<int> ids = {},
              bool selected = false) {
        for (std::size_t i = 0; i < points.size(); ++i)
            row("grroad", {{"RS", 100.0f}, {"Struc", "Bridge #1-" + side}, {"station", points[i].station},
                           {"Elevation", points[i].elevation}, {"Hi", points[i].hi},
                           {"rd_id", ids.empty() ? static_cast<int>(i + 1) : ids[i]}, {"Selected", selected ? 1 : 0}});
    }
    // Ground rows are keyed "<label>-<side>" with 1-based IDs, so an inline weir can pass its own
    // label.
    void ground(const std::string& side, const std::vector<Point>& points, const std::string& label = "Bridge #1") {
        for (std::size_t i = 0; i < points.size(); ++i)
            row("gr", {{"rs", 100.0f}, {"struc", label + "-" + side}, {"station", points[i].station},
                       {"elevation", points[i].elevation}, {"ID", static_cast<int>(i + 1)}});
    }
};

// Each case names the expected ST GD codes and the text on line index 2 of the first message.
// Index 0 is the RS header and index 1 starts with the code.
TEST_F(StrucGeometry, RoadAgainstGroundCases) {
    struct Case {
        const char* what;
        std::vector<Point> road;
        std::vector<Point> ground;
        std::vector<std::string> codes;
        std::string secondLine;  // the second line of the first message
    };
    // Case one: the road spans 300 to 400 and the ground 100 to 250, so the road starts past the
    // ground's end and gives ST GD 01. The ST GD 03 cases pair a ground or road end inside the
    // other with an elevation of 49, which is below the high chord of 58 and below the EGEL of
    // 50.5. In the aligned case both span 100 to 400, and no geometric code is expected.
    const std::vector<Case> cases{
        {"road starts right of the ground's end", {{300, 60, 58}, {400, 60, 58}}, {{100, 60, 0}, {250, 60, 0}},
         {"ST GD 01"}, "          The starting station of 300 from upstream road/weir data"},
        {"road ends left of the ground's start", {{100, 60, 58}, {150, 60, 58}}, {{200, 60, 0}, {400, 60, 0}},
         {"ST GD 02"}, "          is less than the starting station of 200 from upstream internal"},
        {"ground starts inside the road, low", {{100, 60, 58}, {400, 60, 58}}, {{150, 49, 0}, {400, 60, 0}},
         {"ST GD 03"}, "          is less than the starting station of 150 from upstream internal"},
        {"ground ends inside the road, low", {{100, 60, 58}, {400, 60, 58}}, {{100, 60, 0}, {350, 49, 0}},
         {"ST GD 03"}, "          is greater than the end station of 350 from upstream internal"},
        {"road starts inside the ground, above it", {{150, 49, 58}, {400, 60, 58}}, {{100, 60, 0}, {400, 60, 0}},
         {"ST GD 03"}, "          is greater than the starting station of 100 from upstream internal"},
        {"road ends inside the ground, above it", {{100, 60, 58}, {350, 49, 58}}, {{100, 60, 0}, {400, 60, 0}},
         {"ST GD 03"}, "          is less than the end station of 400 from upstream internal"},
        {"aligned", {{100, 60, 58}, {400, 60, 58}}, {{100, 60, 0}, {400, 60, 0}}, {}, ""},
    };
    // The structure is set up once; the loop only empties the road and ground tables, so each run
    // sees one case's points.
    bridgeAt100();
    bridge(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM grroad");
        exec("DELETE FROM gr");
        road("Up", c.road);
        ground("Up", c.ground);
        const CheckResult result = run();
        ASSERT_TRUE(result.completed);
        std::vector<std::string> found;
        // Other codes from the same run are dropped, so only geometric results are compared.
        for (const std::string& code : codes(result))
            if (code.rfind("ST GD", 0) == 0) found.push_back(code);
        EXPECT_EQ(found, c.codes);
        if (!c.codes.empty()) {
            const std::vector<std::string> lines = linesOf(result, c.codes[0]);
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[0], "RS:       100 ");
            EXPECT_EQ(lines[2], c.secondLine);
        }
    }
}

// Checks the whole ST GD 03 text: 58 is the road's high chord, 49 is the ground at 150 and 50.5 is
// the EGEL noted on bridgeAt100's second section.
TEST_F(StrucGeometry, GroundStartInsideTheRoadWholeText) {
    bridgeAt100();
    bridge(100);
    road("Up", {{100, 60, 58}, {400, 60, 58}});
    ground("Up", {{150, 49, 0}, {400, 60, 0}});
    const CheckResult result = run();
    EXPECT_EQ(linesOf(result, "ST GD 03"),
              (std::vector<std::string>{
                  "RS:       100 ",
                  "ST GD 03  The starting station of 100 from upstream road/weir data",
                  "          is less than the starting station of 150 from upstream internal",
                  "          section/ secion 3.",
                  "          The high chord elevation of 58 for the starting road/weir station is ",
                  "          greater than the ground elevation of 49 for the starting ground station.",
                  "          The EGEL at section 3 of 50.5 is greater than the ground elevation.",
                  "          The road/weir data should be included in the ground data"}));
}

// With no road points upstream the downstream side is still judged, in its own wording.
TEST_F(StrucGeometry, DownstreamSideIsJudgedWithoutUpstreamRoad) {
    // Only "Dn" rows are written. The road at 300 to 400 against ground ending at 250 gives ST GD
    // 01, and its second line reads "This is Bridge Section" rather than the upstream wording.
    bridgeAt100();
    bridge(100);
    road("Dn", {{300, 49, 58}, {400, 49, 58}});
    ground("Dn", {{100, 60, 0}, {250, 60, 0}});
    const CheckResult result = run();
    EXPECT_EQ(linesOf(result, "ST GD 01"),
              (std::vector<std::string>{"RS:       100 ", "ST GD 01  This is Bridge Section",
                                        "          The starting station of 300 from downstream road/weir data",
                                        "          is more than the end station of 250 from downstream internal",
                                        "          section.", "          The road and ground profiles are not aligned properly.",
                                        "          The road and ground data should be adjusted."}));
}

// Both sides get the same misaligned road and ground data, yet only one ST GD 01 is expected.
TEST_F(StrucGeometry, InlineWeirIsJudgedUpstreamOnly) {
    bridgeAt100("Inline", "Inline Weir");
    row("inline", {{"rs", 100.0f}, {"profNo", 1}, {"seq", 1}});
    for (const char* side : {"Up", "Dn"}) {
        // Road rows are written directly because road() fixes the structure name to "Bridge #1-";
        // rd_id is 1 at station 300 and 2 at 400.
        for (const Point& p : std::vector<Point>{{300, 60, 58}, {400, 60, 58}})
            row("grroad", {{"RS", 100.0f}, {"Struc", std::string("Inline Weir-") + side}, {"station", p.station},
                           {"Elevation", p.elevation}, {"Hi", p.hi}, {"rd_id", p.station == 300 ? 1 : 2}});
        ground(side, {{100, 60, 0}, {250, 60, 0}}, "Inline Weir");
    }
    const CheckResult result = run();
    std::vector<std::string> geometry;
    for (const std::string& code : codes(result))
        if (code.rfind("ST GD", 0) == 0) geometry.push_back(code);
    EXPECT_EQ(geometry, (std::vector<std::string>{"ST GD 01"}));
    EXPECT_EQ(linesOf(result, "ST GD 01")[1], "ST GD 01  This is Inline Section");
}

// Selected road points 3, 4, 6: the low chord leaves the ground twice; the structure's checks
// end after GEOMETRIC CHECK.
TEST_F(StrucGeometry, LowChordCrossingTheGroundStopsTheStructure) {
    // The road ids skip 2 and 5, so the selected points 3, 4 and 6 are the middle three, at
    // stations 200, 250 and 300 with elevation 49. The ground stays flat at 60.
    bridgeAt100();
    bridge(100);
    road("Up", {{100, 60, 58}, {200, 49, 58}, {250, 49, 58}, {300, 49, 58}, {400, 60, 58}}, {1, 3, 4, 6, 7}, false);
    // Set afterwards with SQL because road() applies one Selected flag to all points.
    exec("UPDATE grroad SET [Selected]=1 WHERE [rd_id] IN (3, 4, 6)");
    ground("Up", {{100, 60, 0}, {400, 60, 0}});
    const CheckResult result = run();
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(linesOf(result, "ST GD 04"),
              (std::vector<std::string>{"RS:       100 ",
                                        "ST GD 04  There is only one bridge. This is upstream bridge section.",
                                        "          However, the low chord line crosses the ground line at more than",
                                        "          two locations. ", "          HYDROVET can not check other messages. ",
                                        "          The ground and deck/roadway data should be checked."}));
    const std::vector<std::string> lines = reportLines();
    // The missing section headings show that the structure's later checks are skipped after ST GD
    // 04, while the report still closes with its end marker.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "TYPE OF FLOW CHECK"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "DISTANCE CHECK"), lines.end());
    EXPECT_EQ(lines.back(), "---END");
}

// Every distance test starts from the bridge layout plus a row at RS 120 whose chlLength2 of 50 is
// reported as the channel length at section 3.
class StrucDistance : public StrucGeometry {
protected:
    void SetUp() override {
        StrucGeometry::SetUp();
        bridgeAt100();
        row("bankstatb", {{"rs", 120.0f}, {"struc", " "}, {"chlLength2", 50.0f}});
    }
};

// W + D equals the channel length of Section 3: C = 0 gives ST DT 02 (the opening is 10 high)
// and ST DT 03; the opening height 10 stays below D = 20, so no ST DT 01.
TEST_F(StrucDistance, BridgeWithNoRoomDownstream) {
    // The messages report a distance from the upstream cross section of 20 and a deck width of 30,
    // which leave 50 − 20 − 30 = 0 downstream. That gives ST DT 02 and ST DT 03.
    bridge(100);
    const CheckResult result = run();
    EXPECT_EQ(codes(result), (std::vector<std::string>{"BR LF 01", "ST DT 02", "ST DT 03"}));
    EXPECT_EQ(linesOf(result, "ST DT 02"),
              (std::vector<std::string>{"RS:       100 This is Bridge #1",
                                        "ST DT 02  The channel distance of 0 at Downstream Internal Section is less than",
                                        "          the height of the bridge opening of 10.00",
                                        "          Section 2 should be placed at the foot of the road embankment or",
                                        "          wing walls.", "          Distances at Sections 4, 3 & 2 should be adjusted."}));
    EXPECT_EQ(linesOf(result, "ST DT 03"),
              (std::vector<std::string>{"RS:       100 This is Bridge #1",
                                        "ST DT 03  The channel distance at Downstream Internal Section is less than",
                                        "          or equal to zero. The channel distance at Downstream Internal",
                                        "          Section is computed by subtracting the summation of Distance",
                                        "          from Upstream XS and Deck/Roadway Width from the channel",
                                        "          length at Section 3.",
                                        "          Distance from Upstream XS is 20, Deck/Roadway Width is 30, and",
                                        "          channel length at section 3 is 50",
                                        "          Lengths at Sections 4, 3 & 2 and 'Distance from Upstream XS'",
                                        "          should be adjusted."}));
    // Each distance message is followed by one extra empty line.
    const std::vector<std::string> lines = reportLines();
    // Finds the last line of ST DT 03; the two blank lines after it come before the next heading.
    const auto at = std::find(lines.begin(), lines.end(), "          should be adjusted.");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "");
    EXPECT_EQ(*(at + 2), "");
    EXPECT_EQ(*(at + 3), "INEFFECTIVE FLOW CHECK");
}

// Two bridge records but one pair of bridge sides: only the first record is judged.
TEST_F(StrucDistance, BridgeRecordsBeyondTheSidePairsAreNotJudged) {
    // Width 10 leaves 50 − 20 − 10 = 20, below the reported opening of 25, so ST DT 01 and ST DT
    // 02 each appear once, although both records give BR LF 01.
    exec("UPDATE hydrovet SET [minChEl]=30 WHERE [struc] LIKE 'Bridge%'");
    bridge(100, "Bridge #1", 1, {{"Width_deck_road", 10.0f}});
    bridge(100, "Bridge #2", 1, {{"Width_deck_road", 10.0f}});
    const CheckResult result = run();
    EXPECT_EQ(codes(result), (std::vector<std::string>{"BR LF 01", "BR LF 01", "ST DT 01", "ST DT 02"}));
    EXPECT_EQ(linesOf(result, "ST DT 01"),
              (std::vector<std::string>{"RS:       100 This is Bridge #1",
                                        "ST DT 01  'Distance from Upstream XS' of 20.00 is less than the height of the",
                                        "          bridge opening of  25.00",
                                        "          Section 3 should be placed at the foot of the road embankment or",
                                        "          wing walls.",
                                        "          Distances at Sections 4 & 3, and 'Distance from Upstream XS' should",
                                        "          be adjusted."}));
}

TEST_F(StrucDistance, CulvertDistanceCases) {
    // Turns the tmp structure into a culvert, so the distances come from the culvert row.
    exec("UPDATE tmp SET [struc]='Culvert' WHERE [struc]='Bridge'");
    struct Case {
        float upDist, length, rise;
        std::vector<std::string> codes;
    };
    // The culvert's type of flow comes first: the bare rows (energy and elevations 0) read as
    // pressure and weir flow.
    const Case cases[] = {
        {6, 30, 6, {"CV PW 01"}},                          // up_dist equal to the rise
        {5, 30, 6, {"CV PW 01", "ST DT 01"}},              // closer than the rise
        {10, 35, 6, {"CV PW 01", "ST DT 02"}},             // 5 left, below the rise
        {10, 40, 6, {"CV PW 01", "ST DT 02", "ST DT 03"}}, // nothing left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upDist);
        exec("DELETE FROM culvert");
        row("culvert", {{"rs", 100.0f}, {"Name", "Culvert #1  "}, {"profNo", 1}, {"up_dist", c.upDist},
                        {"Length", c.length}, {"rise", c.rise}, {"criteria", "Highest U.S. EG"}});
        EXPECT_EQ(codes(run()), c.codes);
    }
    // Runs again on the last case's row, which is still in the table: up_dist 10, length 40.
    const CheckResult result = run();
    EXPECT_EQ(linesOf(result, "ST DT 03")[6], "          Culvert Upstrm Dist is 10, Culvert length is 40, Channel length ");
    EXPECT_EQ(linesOf(result, "ST DT 03")[7], "          at section 3 is 50");
    EXPECT_EQ(linesOf(result, "ST DT 03")[0], "RS:       100 This is Culvert #1  ");
}

TEST_F(StrucDistance, InlineWeirPatterns) {
    // The inline row's top of road of 58 minus the minChEl of 44.875 matches the weir height of
    // 13.125 in the expected text. ST DT 01 prints it rounded to 13.13.
    exec("UPDATE tmp SET [struc]='Inline' WHERE [struc]='Bridge'");
    exec("UPDATE hydrovet SET [minChEl]=44.875 WHERE [rs]=120");
    row("inline", {{"rs", 100.0f}, {"profNo", 1}, {"seq", 1}, {"Dist_up_xs", 12.5f}, {"Width_deck_road", 30.25f},
                   {"MnTpRdU", 58.0f}});
    const CheckResult result = run();
    // 12.5 is below 13.125, giving ST DT 01; 50 − 12.5 − 30.25 = 7.25 is printed as 7.3 in ST DT
    // 02.
    EXPECT_EQ(codes(result), (std::vector<std::string>{"IW TF 01", "ST DT 01", "ST DT 02"}));
    EXPECT_EQ(linesOf(result, "ST DT 01")[0], "RS:       100 This is Inline Weir Section");
    EXPECT_EQ(linesOf(result, "ST DT 01")[1],
              "ST DT 01  'Distance from Upstream XS' of 12.5 is less than the height of the");
    EXPECT_EQ(linesOf(result, "ST DT 01")[2], "          weir of  13.13");
    EXPECT_EQ(linesOf(result, "ST DT 02")[1],
              "ST DT 02  The channel distance of 7.3 at Downstream Inline Weir Section is less than");
    EXPECT_EQ(linesOf(result, "ST DT 02")[2], "          the height of the weir of 13.125");
}

}  // namespace
}  // namespace hydrovet::checks::structure_test
