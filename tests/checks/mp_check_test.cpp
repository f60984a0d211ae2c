// The multiple profile check on small hand-made multiprofile tables: a whole report compared
// line by line, the collections of one cross section (missing profiles, repeated ranks,
// structures, Sections 2 and 3), the top width and boundary-name rules, and the failure path.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "checks/mp_check.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

using checkdb::Database;
using checkdb::Inserter;
using platform::Icon;
using platform::RecordingUi;
using std::optional;

// One row of multiprofile.
struct Mp {
    std::string river = "Creek";
    std::string reach = "Upper";
    float rs = 0.0f;
    // A single space marks a plain cross-section row; structure rows carry a side such as
    // "Bridge-Up" or "Culvert-Up", and the report lists a structure as one label line (" 250
    // Bridge") instead of values, with no comparison.
    std::string struc = " ";
    // A value left unset stays empty in the table; the case "empty discharges and water surfaces"
    // expects such a row to give no finding.
    optional<float> wsel{}, qtotal{}, topwdthAct{}, velHead{};
    // The profile number printed in the listing's last column; section() makes it rank + 1, so
    // rank 1 prints 2, matching the profiles 2, 3 and 4 that SetUp selects.
    int profno = 0;
    // Rows sharing an order form one cross section of the listing; each section() call in these
    // tests takes its own order, and all six bridge rows share order 2.
    int order = 0;
    // The rank among the selected profiles, 1 for the first; the discharge, water surface and top
    // width rules compare each rank with the next one at the same cross section.
    int newprofno = 0;
    // Section numbers of a structure's cross sections: the cases show equal top widths judged with
    // secno1 = 4, but not with secno1 = 2 or secno2 = 3.
    optional<int> secno1{}, secno2{};
};

using Codes = std::vector<std::string>;

// Each test gets a temporary project directory holding the support files and a working state
// pointing at creek.prj and its plan, geometry and flow files, in multiple profile mode.
class MpCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::copySupportFiles(dir.path());
        state.appDir = dir.path();
        state.projectFile = (dir / "creek.prj").string();
        state.projectBase = (dir / "creek.").string();
        state.planFile = (dir / "creek.p02").string();
        state.geometryFile = (dir / "creek.g02").string();
        state.flowFile = (dir / "creek.f02").string();
        state.workStage = 2;
        state.multipleProfileMode = true;
        // The '#' names reach the header as given ("Selected profiles: #10yr,#100yr,#500yr"),
        // while boundary profile names are matched without it, as the sameProfileName cases show.
        select({{2, "#10yr"}, {3, "#100yr"}, {4, "#500yr"}});
    }

    // Slot 0 is never set; the chosen profiles fill slots 1, 2, ... in the order given.
    void select(const std::vector<std::pair<int, std::string>>& profiles) {
        // Clearing every slot first keeps a shorter selection from inheriting profiles of an
        // earlier, longer one, which CollectionCases relies on between cases.
        state.selectedProfiles.fill(0);
        state.selectedProfileNames.fill("");
        std::size_t slot = 0;
        for (const auto& profile : profiles) {
            ++slot;
            state.selectedProfiles[slot] = static_cast<std::int16_t>(profile.first);
            state.selectedProfileNames[slot] = profile.second;
        }
    }

    // Replaces the rows of multiprofile.
    void insert(const std::vector<Mp>& rows) {
        Database db = Database::open(state.checkDatabasePath());
        checkdb::Transaction transaction(db);
        // Deleting first makes each call replace the table, so the cases of one loop never see
        // another case's rows.
        db.exec("DELETE FROM multiprofile");
        // These column names must stay in the same order as the values inserted below, since each
        // value is matched by position.
        Inserter mp(db, "multiprofile",
                    {"river_id", "reach_id", "Rs", "Struc", "wsel", "qtotal", "velHead", "profno", "order", "topwdthAct",
                     "secno_1", "secno_2", "newprofno"});
        for (const Mp& r : rows)
            mp.insert({r.river, r.reach, r.rs, r.struc, r.wsel, r.qtotal, r.velHead, r.profno, r.order, r.topwdthAct,
                       r.secno1, r.secno2, r.newprofno});
    }

    // The rows of one plain cross section for the ranks given (profile number = rank + 1):
    // water surface, discharge, top width and velocity head of each.
    struct Values {
        int rank;
        optional<float> wsel, qtotal, topwdthAct, velHead;
    };
    // Builds one row per entry, all at the same station and order; rank 2 gives profno 3 and
    // newprofno 2. The optional secno1 goes to every row, secno2 stays unset.
    static std::vector<Mp> section(const std::string& reach, float rs, int order, const std::vector<Values>& values,
                                   optional<int> secno1 = std::nullopt) {
        std::vector<Mp> rows;
        for (const Values& v : values)
            rows.push_back(Mp{.reach = reach, .rs = rs, .wsel = v.wsel, .qtotal = v.qtotal, .topwdthAct = v.topwdthAct,
                              .velHead = v.velHead, .profno = v.rank + 1, .order = order, .newprofno = v.rank,
                              .secno1 = secno1});
        return rows;
    }

    // A fixed clock keeps the report's Date and Time lines constant, so whole reports can be
    // compared line by line.
    CheckResult run() { return multiProfileCheck(state, ui, fixedClock("3/15/2005", "2:30:00 PM")); }

    // The check writes its report next to the project as creek.mp; the lines are split on CR LF.
    std::vector<std::string> reportLines() const { return test::crlfLines(test::readFile(dir / "creek.mp")); }

    // Codes keep the order in which the check reports its findings.
    static Codes codes(const CheckResult& result) {
        Codes found;
        for (const Finding& finding : result.findings) found.push_back(finding.code);
        return found;
    }

    test::TempDir dir;
    app::WorkingState state;
    RecordingUi ui;
};

// The left side is taken by value, so sums chain without changing either operand.
std::vector<Mp> operator+(std::vector<Mp> a, const std::vector<Mp>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(MpCheckTest, WholeReportLineByLine) {
    // Lateral structures take no rows; they appear as label lines where their station falls
    // between cross sections: 290 between 300 and 250, 220 between 250 and 200.
    state.facts.lateralStructures = {{"Creek", "Upper", 220.0f, -9999, "Lateral Weir Rating Curve"},
                                     {"Creek", "Upper", 290.0f, -9999, "Lateral Weirs"}};
    // Fields are stream, profile name, upstream and downstream boundary, as the expected findings
    // show: only "10yr" and "100yr" match selected names, giving two downstream findings and one
    // upstream ("Known WS = 95"); an empty upstream field gives none.
    state.facts.boundaryConditions = {
        {"Creek,Lower", "10yr", "", "Normal S = 0.001"},
        {"Creek,Lower", "100yr", "Known WS = 95", "Normal S = 0.001"},
        {"Creek,Lower", "PF 1", "", "Known WS = 90"},  // not selected
        {"Creek,Lower", "10", "", "Normal S = 0.001"},  // a part of two selected names only
        {"Creek,Lower", "", "", "Normal S = 0.001"},    // no name
    };
    // A bridge: its upstream and downstream rows of each profile, ranks interleaved.
    std::vector<Mp> bridge;
    // Six rows at 250 in all, both sides of each profile; the listing shows them as a single
    // "Bridge" line.
    for (int rank = 1; rank <= 3; ++rank)
        for (const char* side : {"Bridge-Up", "Bridge-Dn"})
            bridge.push_back(Mp{.rs = 250, .struc = side, .wsel = 11.0f, .qtotal = 300.0f, .topwdthAct = 40.0f,
                                .velHead = 0.9f, .profno = rank + 1, .order = 2, .newprofno = rank});
    // Worked findings: at 300 the discharges 100, 200, 150 fall from rank 2 to 3 (MP DC 01,
    // profiles 3 and 4); at 150 the water surface falls from 9 to 8.5 (MP WS 01) and top widths 80
    // and 80 meet a velocity head of .6 above 0.5 (MP TW 01).
    insert(section("Upper", 300, 1, {{1, 10, 100, 50, .2f}, {2, 11, 200, 60, .3f}, {3, 12, 150, 70, .4f}}) + bridge +
           // Without its third profile: never compared, although its water surface falls.
           section("Upper", 200, 3, {{1, 12, 100, 50, .2f}, {2, 11, 200, 60, .3f}}) +
           section("Lower", 150, 4, {{1, 9, 100, 80, .6f}, {2, 8.5f, 200, 80, .4f}, {3, 10, 300, 90, .2f}}) +
           // Section 2 of a structure: equal top widths in fast water are not judged there.
           section("Lower", 120, 5, {{1, 9, 100, 70, .6f}, {2, 9.5f, 200, 70, .6f}, {3, 10, 300, 80, .2f}}, 2) +
           // Top widths the profile output table did not give are not equal.
           section("Lower", 100, 6, {{1, 9, 100, -9999, .9f}, {2, 9.5f, 200, -9999, .9f}, {3, 10, 300, 50, .9f}}));

    const CheckResult result = run();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.reportPath, (dir / "creek.mp").string());

    // The header names each file by the project directory with a trailing slash.
    const std::string d = dir.path().string() + "/";
    // Each comparison section appears with its heading, even where it has no finding, and the
    // report ends with two empty lines and the end line.
    const std::vector<std::string> expected = {
        "                           HYDROVET Program: MULTIPLE PROFILE Check",
        "",
        "Project File:   " + d + "creek.prj",
        "Plan File:      " + d + "creek.p02",
        "Geometry File:  " + d + "creek.g02",
        "Flow File:      " + d + "creek.f02",
        "Report File:    " + d + "creek.mp",
        "Selected profiles: #10yr,#100yr,#500yr",
        "Date: 3/15/2005",
        "Time: 2:30:00 PM",
        "",
        "",
        "River Station WSEL      Q Total   Top Wdth Act   Vel Head            Profile Number",
        std::string(85, '-'),
        "Creek,Upper",
        " 300           10        100       50             .2                  2 ",
        " 300           11        200       60             .3                  3 ",
        " 300           12        150       70             .4                  4 ",
        " 290     Lateral Weirs",
        " 250     Bridge",
        " 220     Lateral Weir Rating Curve",
        " 200           12        100       50             .2                  2 ",
        " 200           11        200       60             .3                  3 ",
        "Creek,Lower",
        " 150           9         100       80             .6                  2 ",
        " 150           8.5       200       80             .4                  3 ",
        " 150           10        300       90             .2                  4 ",
        " 120           9         100       70             .6                  2 ",
        " 120           9.5       200       70             .6                  3 ",
        " 120           10        300       80             .2                  4 ",
        " 100           9         100      -9999           .9                  2 ",
        " 100           9.5       200      -9999           .9                  3 ",
        " 100           10        300       50             .9                  4 ",
        std::string(85, '-'),
        "",
        "",
        "Boundary Condition Check",
        std::string(25, '-'),
        "",
        "MP SW 01  The name of the stream is Creek,Lower",
        "          (Normal S = 0.001) is specified as the downstream boundary",
        "          for profile 10yr",
        "",
        "MP SW 01  The name of the stream is Creek,Lower",
        "          (Normal S = 0.001) is specified as the downstream boundary",
        "          for profile 100yr",
        "",
        "MP SW 01  The name of the stream is Creek,Lower",
        "          (Known WS = 95) is specified as the upstream boundary",
        "          for profile 100yr",
        "",
        "",
        "Discharge Check",
        std::string(16, '-'),
        "",
        "RS:       300 ",
        "MP DC 01  QTOTAL of 200 for profile number 3 is greater than the",
        "          QTOTAL of 150 for profile number 4",
        "",
        "",
        "Water Surface Elevation Check",
        std::string(30, '-'),
        "",
        "RS:       150 ",
        "MP WS 01  WSEL of 9 for profile number 2 is greater than the",
        "          WSEL of 8.5 for profile number 3",
        "",
        "",
        "Topwidth Check",
        std::string(15, '-'),
        "",
        "RS:       150 ",
        "MP TW 01  The topwidth is the same for profile number 2 and 3",
        "          Velocity head for profile 2 or 3 is greater than 0.5 foot.",
        "",
        "",
        "---END---",
    };
    EXPECT_EQ(reportLines(), expected);

    // Findings come in the report's section order: boundaries, discharge, water surface, top
    // width.
    ASSERT_EQ(codes(result), (Codes{"MP SW 01", "MP SW 01", "MP SW 01", "MP DC 01", "MP WS 01", "MP TW 01"}));
    // The stream "Creek,Lower" of the boundary is split into river and reach in the finding.
    EXPECT_EQ(result.findings[0].river, "Creek");
    EXPECT_EQ(result.findings[0].reach, "Lower");
    EXPECT_EQ(result.findings[3].station, 300.0f);
    EXPECT_EQ(result.findings[3].reach, "Upper");
    // A finding's lines begin with its station header, the same block the report prints.
    EXPECT_EQ(result.findings[5].lines.front(), "RS:       150 ");
}

// Each case selects the first profiles, replaces the table and runs the check again in the same
// fixture.
TEST_F(MpCheckTest, CollectionCases) {
    struct Case {
        const char* name;
        int selected;  // the first 2, 3 or 4 of the profiles 2 to 5
        std::vector<Mp> rows;
        Codes expected;
    };
    const auto two = [](float q1, float q2) {
        return section("Upper", 300, 1, {{1, 10, q1, 50, .2f}, {2, 11, q2, 60, .3f}});
    };
    // Worked limits: with velocity heads .5 and .4 neither exceeds 0.5, so no finding, while .51
    // gives MP TW 01; a repeated rank is not compared, so the second rank 1 row (13, 500) raises
    // nothing against rank 2.
    const std::vector<Case> cases = {
        {"equal discharges", 2, two(100, 100), {}},
        {"a larger discharge for the earlier profile", 2, two(200, 100), {"MP DC 01"}},
        {"one selected profile", 1, section("Upper", 300, 1, {{1, 10, 100, 50, .9f}}), {}},
        {"four profiles, the third lower", 4,
         section("Upper", 300, 1, {{1, 10, 100, 50, .2f}, {2, 11, 200, 60, .2f}, {3, 10.5f, 300, 70, .2f},
                                   {4, 12, 400, 80, .2f}}),
         {"MP WS 01"}},
        // The first cross section lacks its second profile: its first row must not be compared with
        // the second profile of the next cross section.
        {"a profile missing at one cross section", 2,
         section("Upper", 300, 1, {{1, 10, 900, 50, .2f}}) + section("Upper", 200, 2, {{2, 11, 200, 60, .3f}}) +
             section("Upper", 100, 3, {{1, 9, 100, 50, .2f}, {2, 10, 200, 60, .3f}}),
         {}},
        {"the first profile missing", 2,
         section("Upper", 300, 1, {{2, 11, 200, 60, .3f}}) + section("Upper", 200, 2, {{1, 12, 300, 50, .2f}}), {}},
        {"the same rank twice", 2,
         section("Upper", 300, 1, {{1, 10, 100, 50, .2f}, {1, 13, 500, 50, .2f}, {2, 11, 200, 60, .3f}}), {}},
        {"rows of a structure", 2,
         std::vector<Mp>{Mp{.rs = 250, .struc = "Culvert-Up", .wsel = 12, .qtotal = 300, .profno = 2, .order = 1,
                            .newprofno = 1},
                         Mp{.rs = 250, .struc = "Culvert-Up", .wsel = 11, .qtotal = 200, .profno = 3, .order = 1,
                            .newprofno = 2}},
         {}},
        {"equal top widths, velocity heads 0.5 and 0.4", 2,
         section("Upper", 300, 1, {{1, 10, 100, 50, .5f}, {2, 11, 200, 50, .4f}}), {}},
        {"equal top widths, velocity heads 0.4 and 0.51", 2,
         section("Upper", 300, 1, {{1, 10, 100, 50, .4f}, {2, 11, 200, 50, .51f}}), {"MP TW 01"}},
        {"top widths missing in both", 2,
         section("Upper", 300, 1, {{1, 10, 100, std::nullopt, .9f}, {2, 11, 200, std::nullopt, .9f}}), {}},
        {"equal top widths at Section 3 (second number)", 2,
         std::vector<Mp>{Mp{.rs = 300, .wsel = 10, .qtotal = 100, .topwdthAct = 50, .velHead = .9f, .profno = 2,
                            .order = 1, .newprofno = 1, .secno2 = 3},
                         Mp{.rs = 300, .wsel = 11, .qtotal = 200, .topwdthAct = 50, .velHead = .9f, .profno = 3,
                            .order = 1, .newprofno = 2, .secno2 = 3}},
         {}},
        {"equal top widths at Section 4", 2,
         section("Upper", 300, 1, {{1, 10, 100, 50, .9f}, {2, 11, 200, 50, .9f}}, 4), {"MP TW 01"}},
        {"empty discharges and water surfaces", 2,
         section("Upper", 300, 1, {{1, std::nullopt, std::nullopt, 50, .2f}, {2, 11, 200, 60, .3f}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::pair<int, std::string>> all = {{2, "#A"}, {3, "#B"}, {4, "#C"}, {5, "#D"}};
        // Takes the first c.selected of the four profiles, numbered 2 to 5.
        select(std::vector<std::pair<int, std::string>>(all.begin(), all.begin() + c.selected));
        insert(c.rows);
        const CheckResult result = run();
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(codes(result), c.expected);
    }
}

TEST_F(MpCheckTest, ProfileNamesOfBoundariesMatchWhole) {
    struct Case {
        std::string selected;
        std::string boundary;
        bool same;
    };
    // As the cases show, one leading '#' is dropped from the selected name ("##PF 1" matches "#PF
    // 1"), case matters, a longer or shorter name does not match, and an empty name matches
    // nothing, not even another empty one.
    const std::vector<Case> cases = {
        {"#PF 1", "PF 1", true},   {"PF 1", "PF 1", true},     {" #PF 1 ", "PF 1 ", true}, {"#PF 10", "PF 1", false},
        {"#PF 1", "PF 10", false}, {"#PF 1", "", false},       {"", "", false},           {"#", "", false},
        {"#pf 1", "PF 1", false},  {"##PF 1", "#PF 1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameProfileName(c.selected, c.boundary), c.same) << "[" << c.selected << "] [" << c.boundary << "]";
}

TEST_F(MpCheckTest, TheLateralStructureLineFollowsOnlyTheLastProfileOfACrossSection) {
    select({{2, "#A"}, {3, "#B"}});
    // 305 lies between the two rows of 310 and 300; 300 lies between the last row of 310 and the first of 300.
    state.facts.lateralStructures = {{"Creek", "Upper", 305.0f, -9999, "Lateral Weirs"}};
    insert(section("Upper", 310, 1, {{1, 10, 100, 50, .2f}, {2, 11, 200, 60, .3f}}) +
           section("Upper", 300, 2, {{1, 10, 100, 50, .2f}, {2, 11, 200, 60, .3f}}));
    ASSERT_TRUE(run().completed);
    const auto lines = reportLines();
    ASSERT_GE(lines.size(), 20u);
    // Index 15 is the first data row: 12 header lines, the column heading, its ruler and the reach
    // line "Creek,Upper" come before it.
    EXPECT_EQ(lines[15], " 310           10        100       50             .2                  2 ");
    EXPECT_EQ(lines[16], " 310           11        200       60             .3                  3 ");
    EXPECT_EQ(lines[17], " 305     Lateral Weirs");
    EXPECT_EQ(lines[18], " 300           10        100       50             .2                  2 ");
}

TEST_F(MpCheckTest, EmptyTableGivesTheSkeletonWithItsEndLine) {
    insert({});
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    const auto lines = reportLines();
    // 12 header lines, 3 listing lines (the column heading and two rulers), 4 lines for each of
    // the four check sections, and the 3 closing lines checked below.
    ASSERT_EQ(lines.size(), 12u + 3u + 4u * 4u + 3u);
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "---END---");
}

TEST_F(MpCheckTest, FailuresShowTheMessageAndLeaveNoEndLine) {
    {
        // Opened in its own block so this connection goes out of scope before the check opens the
        // database.
        Database db = Database::open(state.checkDatabasePath());
        db.exec("DROP TABLE multiprofile");
    }
    // With the table gone the check fails after its header is written, so the report has lines but
    // no end line.
    CheckResult result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: multiProfileCheck()");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    const auto lines = reportLines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_NE(line, "---END---");

    ui.messages.clear();
    // Removing the whole database file is the second failure path; it gives the same single
    // message.
    std::filesystem::remove(state.checkDatabasePath());
    result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: multiProfileCheck()");
}

}  // namespace
}  // namespace hydrovet::checks
