// The check report writer: header block, listing, sections, both message layouts, the findings
// list, the end line and the failure path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/lateral_between.h"
#include "checks/report_writer.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

using platform::Icon;
using platform::RecordingUi;

// Exercises the check report writer through its public calls. Each test builds a CheckReport on a
// temporary file with a fixed clock and calls create before any writing call. It then writes a
// header, listing, sections or messages and finishes with end or fail, after which the file is
// read back as CR LF lines and compared whole. Findings recorded by the message calls are checked
// against the text and 1-based line numbers they hold in the file. The fixture's WorkingState
// supplies the paths and profile names the header prints, and the last tests cover choosing
// lateral structures between two listing rows and the line printed for one.
std::vector<std::string> reportLines(const std::filesystem::path& path) {
    return test::crlfLines(test::readFile(path));
}

class ReportWriterTest : public ::testing::Test {
protected:
    // Only the fields the header prints are filled; floodwayProfile is left to each test because
    // it decides whether the floodway name joins the profile line.
    void SetUp() override {
        state.projectFile = "C:\\Study\\creek.prj";
        state.projectBase = "C:\\Study\\creek.";
        state.planFile = "C:\\Study\\creek.p02";
        state.geometryFile = "C:\\Study\\creek.g02";
        state.flowFile = "C:\\Study\\creek.f02";
        state.naturalProfileName = "100yr";
        state.floodwayProfileName = "FW";
    }
    test::TempDir dir;
    app::WorkingState state;
    RecordingUi ui;
    std::filesystem::path path() const { return dir / "creek.nt"; }
};

TEST_F(ReportWriterTest, HeaderBlockWithFixedClock) {
    ReportTitle title;
    // A tab of n puts the text at column n, so titleTab 28 gives 27 leading blanks and subtitleTab
    // 15 gives 14, as the expected lines show.
    title.titleTab = 28;
    title.title = "HYDROVET Program: NT Check";
    title.subtitleTab = 15;
    title.subtitle = "Manning's n Value and Transition Loss Coefficient Review";
    state.floodwayProfile = 2;
    CheckReport report("NTCheck", path(), fixedClock("3/15/2005", "2:30:00 PM"));
    report.create();
    report.header(state, title);
    report.end();

    // The header ends with two empty lines; the third empty line and the end line come from end,
    // which writes one empty line before "---END---", as the listing test also shows.
    const std::vector<std::string> expected = {
        "                           HYDROVET Program: NT Check",
        "              Manning's n Value and Transition Loss Coefficient Review",
        "",
        "Project File:   C:\\Study\\creek.prj",
        "Plan File:      C:\\Study\\creek.p02",
        "Geometry File:  C:\\Study\\creek.g02",
        "Flow File:      C:\\Study\\creek.f02",
        "Report File:    " + path().string(),
        "Selected profiles: 100yr;FW",
        "Date: 3/15/2005",
        "Time: 2:30:00 PM",
        "",
        "",
        "",
        "---END---",
    };
    EXPECT_EQ(reportLines(path()), expected);
    EXPECT_TRUE(report.completed());
}

TEST_F(ReportWriterTest, ProfileLineWithoutFloodwayAndTwoEmptyLinesForXs) {
    ReportTitle title{26, "HYDROVET Program, XS Check", 0, "", 2};
    // With floodway profile 0 only the natural profile name is printed.
    state.floodwayProfile = 0;
    CheckReport report("XSCheck", path(), fixedClock("d", "t"));
    report.create();
    report.header(state, title);
    report.end();
    const auto lines = reportLines(path());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(25, ' ') + "HYDROVET Program, XS Check");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].substr(0, 13), "Project File:");
    EXPECT_EQ(lines[8], "Selected profiles: 100yr");
}

TEST_F(ReportWriterTest, SelectedProfilesLine) {
    state.floodwayProfile = 0;
    EXPECT_EQ(selectedProfilesLine(state), "Selected profiles: 100yr");
    // Any nonzero floodway profile number adds ";" and the floodway name; the number itself is
    // never printed.
    state.floodwayProfile = 3;
    EXPECT_EQ(selectedProfilesLine(state), "Selected profiles: 100yr;FW");
}

TEST_F(ReportWriterTest, ListingWritesRiverAndReachAtEachChange) {
    CheckReport report("NTCheck", path(), fixedClock("d", "t"));
    report.create();
    // Headings go at columns 1, 10 and 30, so "SECNO" is followed by four blanks; the 12 is the
    // length of the dashed rule under them.
    report.listingHeadings(ListingHeadings{{{1, "SECNO"}, {10, "STRUCTURE"}, {30, "NLOB"}}, 12});
    // riverReach writes "river,reach" and returns true only when the pair differs from the last
    // one written.
    EXPECT_TRUE(report.riverReach("Creek", "Upper"));
    report.line("row 1");
    // Upper case and trailing blanks make no difference, so this pair counts as unchanged and no
    // line is written.
    EXPECT_FALSE(report.riverReach("CREEK", "Upper  "));  // compared as the database compares names
    report.line("row 2");
    // A change of the reach alone, or later of the river alone, is enough for a new line.
    EXPECT_TRUE(report.riverReach("Creek", "Lower"));
    report.line("row 3");
    EXPECT_TRUE(report.riverReach("Brook", "Lower"));
    report.end();
    const std::vector<std::string> expected = {
        "SECNO    STRUCTURE           NLOB", "------------", "Creek,Upper", "row 1", "row 2", "Creek,Lower",
        "row 3",                            "Brook,Lower",  "",            "---END---"};
    EXPECT_EQ(reportLines(path()), expected);
}

TEST_F(ReportWriterTest, LayoutAMessagesAndTheirFindings) {
    CheckReport report("NTCheck", path(), fixedClock("d", "t"));
    report.create();
    report.section(3, "ROUGHNESS COEFFICIENT CHECK", 36);
    // messageA writes an empty line, the "RS:" location line, the code with the first text line,
    // then continuations indented nine columns; reportLine is the location line: 5 lines before,
    // one empty, so 7.
    const Finding& first =
        report.messageA("NT RC 03", {"Channel n value is equal to or less than 0.025", "concrete lined channel."},
                        Place{"Creek", "Upper", 0.5f, std::nullopt, ""}, 10);
    EXPECT_EQ(first.reportLine, 7);
    report.messageA("NT TL 02", {"first", "second"}, Place{"Creek", "Upper", -12.25f, 2, "Bridge"});
    // A Place without a station gets no location line, so the finding's lines start at the code
    // line and its reportLine, 15, points there.
    report.messageA("XS BC 01", {"no location"}, Place{"", "", std::nullopt, std::nullopt, ""});
    report.end();

    const std::vector<std::string> expected = {
        "",
        "",
        "",
        "ROUGHNESS COEFFICIENT CHECK",
        "------------------------------------",
        "",
        "RS:       .5 ",
        "NT RC 03 Channel n value is equal to or less than 0.025",
        "         concrete lined channel.",
        "",
        "RS:     -12.25 ",
        "NT TL 02 first",
        "         second",
        "",
        "XS BC 01 no location",
        "",
        "---END---",
    };
    EXPECT_EQ(reportLines(path()), expected);

    const auto& findings = report.findings();
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].code, "NT RC 03");
    EXPECT_EQ(findings[0].river, "Creek");
    EXPECT_EQ(findings[0].reach, "Upper");
    EXPECT_EQ(findings[0].station, 0.5f);
    EXPECT_EQ(findings[0].lines, (std::vector<std::string>{"RS:       .5 ",
                                                           "NT RC 03 Channel n value is equal to or less than 0.025",
                                                           "         concrete lined channel."}));
    EXPECT_EQ(findings[1].section, 2);
    EXPECT_EQ(findings[1].structure, "Bridge");
    EXPECT_EQ(findings[1].reportLine, 11);
    EXPECT_EQ(findings[2].lines, std::vector<std::string>{"XS BC 01 no location"});
    EXPECT_EQ(findings[2].reportLine, 15);
    // Every recorded line stands in the report at its place.
    const auto lines = reportLines(path());
    // reportLine counts from 1, so one is subtracted to index the vector read back.
    for (const Finding& finding : findings)
        for (std::size_t i = 0; i < finding.lines.size(); ++i)
            EXPECT_EQ(lines.at(static_cast<std::size_t>(finding.reportLine - 1) + i), finding.lines[i]);
}

TEST_F(ReportWriterTest, LocationLineOfHalfStationPutsBlankAtColumnNine) {
    CheckReport report("NTCheck", path(), fixedClock("d", "t"));
    report.create();
    // Without the trailing argument the station prints one column further left than in the test
    // above, leaving column nine blank before ".5".
    const Finding& finding = report.messageA("NT RC 01", {"x"}, Place{"R", "S", 0.5f, std::nullopt, ""});
    EXPECT_EQ(finding.lines.front(), "RS:      .5 ");
    EXPECT_EQ(finding.lines.front().substr(8), " .5 ");
}

TEST_F(ReportWriterTest, LayoutBMessages) {
    CheckReport report("FWCheck", path(), fixedClock("d", "t"));
    report.create();
    // Layout B puts two blanks after the code and indents continuations ten columns, so the two
    // leading blanks of the text give twelve.
    report.messageB("FW EM 01", {"Encroachment method is not 1.", "  indented continuation"},
                    Place{"Creek", "Upper", 1234.5f, std::nullopt, ""});
    // The given location lines take the place of the "RS:" line and become the finding's first
    // line.
    report.messageWithLocation(Layout::B, "BR PF 07", {"one"}, Place{"Creek", "Upper", 10.0f, std::nullopt, "Bridge"},
                               {"River: Creek  Reach: Upper  RS: 10"});
    // kStructureReportEnd makes the end line "---END" in place of "---END---".
    report.end(kStructureReportEnd);
    const std::vector<std::string> expected = {
        "",
        "RS:       1234.5 ",
        "FW EM 01  Encroachment method is not 1.",
        "            indented continuation",
        "",
        "River: Creek  Reach: Upper  RS: 10",
        "BR PF 07  one",
        "",
        "---END",
    };
    EXPECT_EQ(reportLines(path()), expected);
    EXPECT_EQ(report.findings()[1].lines.front(), "River: Creek  Reach: Upper  RS: 10");
}

TEST_F(ReportWriterTest, FailureLeavesTheReportWithoutItsEndLine) {
    CheckReport report("NTCheck", path(), fixedClock("d", "t"));
    report.create();
    report.line("written before the failure");
    // fail shows "ERROR: " with the report's name and "()" as an information message; the lines
    // already written stay, but no empty line or end line follows.
    report.fail(ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: NTCheck()");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    EXPECT_EQ(reportLines(path()), std::vector<std::string>{"written before the failure"});
    // After a failure the result still names the report's path but marks it not completed.
    const CheckResult result = report.result();
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.reportPath, path().string());
    // A write after the failure is itself a failure, not a silent success.
    EXPECT_THROW(report.line("late"), ReportError);
}

TEST_F(ReportWriterTest, ReportThatCannotBeCreatedThrows) {
    // The parent folder does not exist, so create throws ReportError.
    CheckReport report("NTCheck", dir / "missing-folder" / "creek.nt", fixedClock("d", "t"));
    EXPECT_THROW(report.create(), ReportError);
}

TEST_F(ReportWriterTest, LinesBrokenByATabCountAsTwoLines) {
    CheckReport report("NTCheck", path(), fixedClock("d", "t"));
    report.create();
    report.line(common::ReportLine().tab(10).text("a label that runs past column thirty").tab(30).text("x"));
    EXPECT_EQ(report.lineCount(), 2);
    const Finding& finding = report.messageA("NT RC 01", {"x"}, Place{"R", "S", 1.0f, std::nullopt, ""});
    EXPECT_EQ(finding.reportLine, 4);
}

TEST(SystemClock, GivesADateAndATime) {
    // systemClock returns a callable; only a non-empty date and a time holding ':' are checked,
    // since the values change.
    const ReportTime now = systemClock()();
    EXPECT_FALSE(now.date.empty());
    EXPECT_FALSE(now.time.empty());
    EXPECT_NE(now.time.find(':'), std::string::npos);
}

// ---- lateral structures between rows ----

TEST(LateralStructuresBetween, PicksEntriesBetweenTwoRowsOfOneReach) {
    const std::vector<app::LateralStructure> list = {
        {"Creek", "Upper", 240.0f, -9999, "Lateral Weirs"},
        {"Creek", "Upper", 200.0f, -9999, "Lateral Weir Rating Curve"},
        {"Creek", "Lower", 240.0f, -9999, "Lateral Weirs"},
        {"Creek", "Upper", 300.5f, -9999, "Lateral Weirs"},
    };
    // Each case gives the previous and current rows and the stations expected, in the list's
    // order.
    struct Case {
        RowLocation previous, current;
        std::vector<float> stations;
    } cases[] = {
        {{"Creek", "Upper", 250.0f}, {"Creek", "Upper", 200.0f}, {240.0f, 200.0f}},  // at the current row too
        {{"Creek", "Upper", 240.0f}, {"Creek", "Upper", 230.0f}, {240.0f}},          // at the previous row
        {{"Creek", "Upper", 199.0f}, {"Creek", "Upper", 100.0f}, {}},
        {{"CREEK", "upper ", 250.0f}, {"Creek", "Upper", 235.0f}, {240.0f}},
        {{"Creek", "Upper", 250.0f}, {"Creek", "Lower", 100.0f}, {}},  // reach changes between the rows
        {{"Creek", "Lower", 250.0f}, {"Creek", "Lower", 100.0f}, {240.0f}},
        {{"Creek", "Upper", std::nullopt}, {"Creek", "Upper", 100.0f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.reach + " " + std::to_string(c.current.station.value_or(-1)));
        std::vector<float> stations;
        for (const auto& entry : lateralStructuresBetween(list, c.previous, c.current)) stations.push_back(entry.station);
        EXPECT_EQ(stations, c.stations);
    }
}

// The NT and XS listings: an entry stands before the first row at or below its station only.
TEST(LateralStructuresBefore, LeavesOutTheEntriesAtThePreviousRowsStation) {
    // lateralStructuresBefore differs only at the previous row's station, which is excluded.
    const std::vector<app::LateralStructure> list = {
        {"Creek", "Upper", 240.0f, -9999, "Lateral Weirs"},
        {"Creek", "Upper", 200.0f, -9999, "Lateral Weir Rating Curve"},
    };
    struct Case {
        RowLocation previous, current;
        std::vector<float> stations;
    } cases[] = {
        {{"Creek", "Upper", 250.0f}, {"Creek", "Upper", 200.0f}, {240.0f, 200.0f}},  // at the current row too
        {{"Creek", "Upper", 240.0f}, {"Creek", "Upper", 230.0f}, {}},                // at the previous row
        {{"Creek", "Upper", 200.0f}, {"Creek", "Upper", 200.0f}, {}},                // a row of the same station
        {{"Creek", "Upper", 240.5f}, {"Creek", "Upper", 240.0f}, {240.0f}},
        {{"Creek", "Upper", 250.0f}, {"Creek", "Lower", 100.0f}, {}},  // reach changes between the rows
        {{"Creek", "Upper", std::nullopt}, {"Creek", "Upper", 100.0f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.previous.station.value_or(-1)) + " " + std::to_string(c.current.station.value_or(-1)));
        std::vector<float> stations;
        for (const auto& entry : lateralStructuresBefore(list, c.previous, c.current)) stations.push_back(entry.station);
        EXPECT_EQ(stations, c.stations);
    }
}

TEST(LateralStructuresBetween, LineHoldsThePrintedStationAndTheText) {
    const app::LateralStructure entry{"Creek", "Upper", 240.5f, 0, "Lateral Weir Rating Curve"};
    // The station prints as " 240.5" followed by three blanks and the text given, which need not
    // be the entry's own type.
    EXPECT_EQ(lateralStructureLine(entry, entry.type), " 240.5   Lateral Weir Rating Curve");
    EXPECT_EQ(lateralStructureLine(entry, "Lateral Weirs"), " 240.5   Lateral Weirs");
}

}  // namespace
}  // namespace hydrovet::checks
