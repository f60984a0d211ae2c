// getPlanData: the encroached profiles and the method-1 encroachment stations of the plan file.
#include <gtest/gtest.h>

#include "extract/plan_data.h"
#include "extract/report/line_source.h"
#include "extract/report/profile_table.h"
#include "extract/report/report_fixture.h"
#include "platform/ui.h"

namespace hydrovet::extract::testing {
namespace {

using platform::Icon;
using platform::RecordingUi;

// The fixture's hydrovet table holds six rows: two river stations by three profiles, all on river
// "Bobs Creek" and reach "Upper", with encroachment stations 12 and 88. The plan's updates are
// read against these rows.
class PlanData : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        planPath = (dir / "model.p01").string();
        // Three profiles; the plan's entries apply from profile 2 onward, as the cases below show.
        working.profileCount = 3;
        // hydrovet rows of two locations and three profiles, stations 12 / 88 from the table.
        for (const char* river : {"Bobs Creek"})
            for (const float station : {1200.0f, 1100.5f})
                for (int profile = 1; profile <= 3; ++profile)
                    db->exec("INSERT INTO hydrovet (river_id, reach_id, rs, struc, encStaL, encStaR, profNo) "
                             "VALUES (?, ?, ?, '  ', 12, 88, ?)",
                             {river, "Upper", station, profile});
    }
    // Writes the lines with CR LF endings into the plan file and runs getPlanData on it against
    // the fixture's database.
    void readPlan(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += line + "\r\n";
        test::writeFile(planPath, text);
        getPlanData(working, ui, planPath, *db);
    }
    // Returns the rows in insertion order, each as station, profile and the two encroachment
    // stations joined by '|'.
    std::vector<std::string> stations()
    {
        return rows("SELECT rs, profNo, encStaL, encStaR FROM hydrovet ORDER BY rowid");
    }

    std::string planPath;
    RecordingUi ui;
};

// The six rows exactly as SetUp inserted them, for cases where no station may change.
const std::vector<std::string> kUnchanged = {"1200|1|12|88", "1200|2|12|88", "1200|3|12|88",
                                             "1100.5|1|12|88", "1100.5|2|12|88", "1100.5|3|12|88"};

// Entry fields are 8 characters wide, three to an entry (method, then two stations), one entry per
// profile from profile 2. Node 1200 has method 1 for both profiles, giving profile 2 100/900 and
// profile 3 150/850. Node 1100.5 has method 4 and then method 0, so its stations stay 12/88. The
// padded names and node still match.
TEST_F(PlanData, MethodOneStationsAreWrittenAndOtherMethodsOnlyMark)
{
    readPlan({"Encroach Param=-1 ,0,0, 3 ",
              "Encroach River=Bob's Creek     ",  // apostrophes are removed as the reader stores names
              "Encroach Reach=Upper           ",
              "Encroach Node=1200    ",
              "       1     100     900       1     150     850",
              "Encroach Node=1100.5  ",
              "       4      20       0       0       1       2"});
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(stations(), (std::vector<std::string>{"1200|1|12|88", "1200|2|100|900", "1200|3|150|850",
                                                    "1100.5|1|12|88", "1100.5|2|12|88", "1100.5|3|12|88"}));
    EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false, true, true}));
}

// A count of 1 leaves only the natural profile, so the entry line after the node is not applied
// and no profile is marked.
TEST_F(PlanData, OnlyTheNaturalProfileLeavesEverythingUnencroached)
{
    readPlan({"Encroach Param=-1 ,0,0, 1 ", "Encroach River=Bobs Creek", "Encroach Reach=Upper",
              "Encroach Node=1200", "       1     100     900"});
    EXPECT_EQ(stations(), kUnchanged);
    EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false, false, false}));
}

// Three profiles give two entries per node. Node 1200's third entry is ignored. At node 1100.5 the
// first entry, method 0, changes nothing, and the second, method 1, sets profile 3 to 160/840.
TEST_F(PlanData, CountAboveTheProfilesIsCutToTheProfileCount)
{
    // 5 profiles would mean two entry lines per node; cut to 3 it is one line of two entries.
    readPlan({"Encroach Param=-1 ,0,0, 5 ", "Encroach River=Bobs Creek", "Encroach Reach=Upper",
              "Encroach Node=1200", "       1     100     900       1     150     850       1       1       1",
              "Encroach Node=1100.5", "       0       0       0       1     160     840"});
    EXPECT_EQ(stations(), (std::vector<std::string>{"1200|1|12|88", "1200|2|100|900", "1200|3|150|850",
                                                    "1100.5|1|12|88", "1100.5|2|12|88", "1100.5|3|160|840"}));
    EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false, true, true}));
}

// A count of 25 applies no entry and marks nothing, yet the marks still span all 30 profiles.
TEST_F(PlanData, CountAbove22KeepsThePreviousEntryLineCount)
{
    working.profileCount = 30;
    readPlan({"Encroach Param=-1 ,0,0, 25 ", "Encroach River=Bobs Creek", "Encroach Reach=Upper",
              "Encroach Node=1200", "       1     100     900"});
    EXPECT_EQ(stations(), kUnchanged);
    EXPECT_EQ(working.profileEncroached, std::vector<bool>(30, false));
}

// "BobsCreek" updates no row, yet profile 2, the single entry of a count of 2, is marked
// encroached. The marks follow the plan, not the rows matched.
TEST_F(PlanData, PlanThatNamesTheRiverOtherwiseMatchesNoRow)
{
    readPlan({"Encroach Param=-1 ,0,0, 2 ", "Encroach River=BobsCreek", "Encroach Reach=Upper",
              "Encroach Node=1200", "       1     100     900"});
    EXPECT_EQ(stations(), kUnchanged);
    EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false, true, false}));
}

// A missing file and an empty path both return quietly. The marks are rebuilt as profileCount
// false values, which drops the preset single true.
TEST_F(PlanData, MissingPlanChangesNothing)
{
    working.profileEncroached = {true};
    getPlanData(working, ui, (dir / "none.p01").string(), *db);
    getPlanData(working, ui, "", *db);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(stations(), kUnchanged);
}

TEST_F(PlanData, NodeCutShortIsAFailureAndEarlierUpdatesStay)
{
    readPlan({"Encroach Param=-1 ,0,0, 3 ", "Encroach River=Bobs Creek", "Encroach Reach=Upper",
              "Encroach Node=1200", "       1     100     900       1     150     850", "Encroach Node=1100.5"});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "ERROR: getPlanData()\r\nthe plan file " + planPath + " ends inside the encroachment node of line 6");
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    EXPECT_EQ(stations(), (std::vector<std::string>{"1200|1|12|88", "1200|2|100|900", "1200|3|150|850",
                                                    "1100.5|1|12|88", "1100.5|2|12|88", "1100.5|3|12|88"}));
}

// Each case checks the result, 0 or -1, and at most one critical message. Needed lengths count 8
// characters per field. Two method-1 entries need 48 characters. A second entry that is not method
// 1 needs only its method field, so 24 + 8 = 32 against the 28 present.
TEST_F(PlanData, PlanNotHoldingItsEncroachmentBlockInFullIsRefusedNamingFileAndLine)
{
    const std::vector<std::string> head = {"Plan Title=Floodway", "Encroach Param=-1 ,0,0, 3 ",
                                           "Encroach River=Bobs Creek", "Encroach Reach=Upper", "Encroach Node=1200"};
    // Builds a plan from the head followed by the case's tail lines.
    auto with = [&head](std::vector<std::string> tail) {
        std::vector<std::string> lines = head;
        lines.insert(lines.end(), tail.begin(), tail.end());
        return lines;
    };
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string cause;  // after "the plan file PATH" or with @ for the path
        int result;
    };
    const std::vector<Case> cases = {
        {"complete", with({"       1     100     900       1     150     850", "Computation Interval=1HOUR"}), "", 0},
        {"complete and last in the file", with({"       1     100     900       1     150     850"}), "", 0},
        {"entries of other methods need only their method",
         with({"       4      20       0       0"}), "", 0},
        {"ends after the profile count", {"Plan Title=Floodway", "Encroach Param=-1 ,0,0, 3 "},
         "the plan file @ ends inside its encroachment block, after line 2", -1},
        {"ends after the river", {"Encroach Param=-1 ,0,0, 3 ", "Encroach River=Bobs Creek"},
         "the plan file @ ends inside its encroachment block, after line 2", -1},
        {"ends after the reach", {"Encroach Param=-1 ,0,0, 3 ", "Encroach River=Bobs Creek", "Encroach Reach=Upper"},
         "the plan file @ ends inside its encroachment block, after line 3", -1},
        {"ends after the node", with({}), "the plan file @ ends inside the encroachment node of line 5", -1},
        {"a keyword where the entries stand", with({"Encroach Node=1100.5", "       1     100     900"}),
         "the encroachment node of line 5 ends before its entries: line 6 of the plan file @ is \"Encroach Node=\"", -1},
        {"entry line cut inside a station", with({"       1     100     900       1     150     8"}),
         "line 6 of the plan file @ is cut short: the encroachment node of line 5 needs 48 characters on it, "
         "the line has 46",
         -1},
        {"entry line cut before a method", with({"       1     100     900    "}),
         "line 6 of the plan file @ is cut short: the encroachment node of line 5 needs 32 characters on it, "
         "the line has 28",
         -1},
        {"line of absurd length", with({std::string(70000, '1')}), "line 6 of @ is longer than 65536 characters", -1},
        {"no encroachment at all", {"Plan Title=Floodway", "Encroach Param=-1 ,0,0, 0 "}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        std::string text;
        for (const auto& line : c.lines)
            text += line + "\r\n";
        // Every case rewrites the same plan path, so no earlier case's file lingers.
        test::writeFile(planPath, text);
        EXPECT_EQ(getPlanData(working, ui, planPath, *db), c.result);
        if (c.cause.empty()) {
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        std::string cause = c.cause;
        // Puts the plan path where the expected text holds @.
        cause.replace(cause.find('@'), 1, planPath);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "ERROR: getPlanData()\r\n" + cause);
        EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    }
}

// CR LF, LF and a lone CR each end a line the same way, giving identical stations and marks.
TEST_F(PlanData, PlanLinesEndingInCrLfLfOrALoneCrReadAlike)
{
    const std::vector<std::string> lines = {"Encroach Param=-1 ,0,0, 3 ", "Encroach River=Bobs Creek",
                                            "Encroach Reach=Upper",       "Encroach Node=1200",
                                            "       1     100     900       1     150     850", "Encroach Node=1100.5",
                                            "       4      20       0       0       1       2"};
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end == "\r" ? "lone CR" : end == "\n" ? "LF" : "CR LF");
        // Puts the stations back to 12/88 before each pass, so each pass must write its updates
        // again.
        db->exec("UPDATE hydrovet SET encStaL = 12, encStaR = 88");
        ui.messages.clear();
        std::string text;
        for (const auto& line : lines)
            text += line + end;
        test::writeFile(planPath, text);
        // A result of 0 means success, as in the case table above.
        EXPECT_EQ(getPlanData(working, ui, planPath, *db), 0);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(stations(), (std::vector<std::string>{"1200|1|12|88", "1200|2|100|900", "1200|3|150|850",
                                                        "1100.5|1|12|88", "1100.5|2|12|88", "1100.5|3|12|88"}));
        EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false, true, true}));
    }
}

// The real G103-00-00LH project: the plan names its river "G103-00-00LH" and its reach
// "G1030000LH_0001" where the report says "G103-00-00 (LH)" and "Lake Houston", so no station
// is replaced; the floodway profile is marked encroached.
TEST_F(PlanData, RealG103PlanAgainstItsReportTable)
{
    // The report path gives the directory of the real project; the plan .p02 is taken from beside
    // it.
    HYDROVET_REQUIRE_REAL(report, "G103-00-00LH", "G103-00-00LH.rep");
    const fs::path plan = report.parent_path() / "G103-00-00LH.p02";
    // The fixture's rows are removed, so hydrovet holds only the rows the real table yields.
    db->exec("DELETE FROM hydrovet");
    const auto lines = realReportLines(report);
    const std::size_t title = findLine(lines, "Profile Output Table - HYDROVET");
    state->firstRiver = "G103-00-00 (LH)";
    state->profileCount = 2;
    // The table is read from the line after its title, with firstRiver and profileCount set for
    // the reader first.
    LineSource source = linesBetween(lines, title + 1, lines.size() - 1);
    readProfileTable(source, *state, *out);
    // Encroachment stations before the plan is read, for comparison with those after.
    const auto before = rows("SELECT encStaL, encStaR FROM hydrovet ORDER BY rowid");

    working.profileCount = 2;
    getPlanData(working, ui, plan.string(), *db);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false, true}));
    EXPECT_EQ(rows("SELECT encStaL, encStaR FROM hydrovet ORDER BY rowid"), before);
}

}  // namespace
}  // namespace hydrovet::extract::testing
