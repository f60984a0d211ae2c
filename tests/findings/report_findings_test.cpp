// Findings read back from the text of a check report: the code lines and their location lines,
// the river and reach from the listing or the structure's heading, and the rows of the desktop's
// findings panel. The example's reports read back give the records their runs handed back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "app/project.h"
#include "app/report_check.h"
#include "checks/report_writer.h"
#include "extract/pipeline.h"
#include "findings/report_findings.h"
#include "genmodel/model_generator.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "state/working_state.h"
#include "support/test_support.h"

namespace hydrovet::findings {
namespace {

namespace fs = std::filesystem;
using checks::Finding;

class ReportFindingsOfTheExample : public ::testing::Test {
protected:
    void SetUp() override {
        test::copySupportFiles(app.path());
        test::copyProject(fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek", project.path());
        state.appDir = app.path();
        platform::MemorySettingsStore settings;
        app::ProjectWindow window;
        app::ProjectContext context{ui, settings, window};
        ASSERT_TRUE(app::openChosenProject(state, context, (project / "creek.prj").string()));
        ASSERT_TRUE(app::testReportFile(state, ui));
        extract::dataExtract(state, ui);
        ASSERT_FALSE(state.extractionFailed);
        selection::ProfileDialog dialog;
        dialog.load(state, selection::ProfileDialogOrigin::AfterExtraction);
        dialog.clickChoice(selection::kFloodwayChoice);
        dialog.clickEntry(3);  // profile 4, "FW"
        ASSERT_TRUE(dialog.ok(state, ui));
        selection::profileDialogClosed(state);
        state.allowableSurcharge = 1.0f;
    }

    test::TempDir app;
    test::TempDir project;
    platform::RecordingUi ui;
    app::WorkingState state;
};

// The run's records and those read back from its report agree line for line; the river and reach
// are read from the listing for every finding with a location line, the section from "This is
// section N". A message without a location line names its river and reach, if at all, only in
// its text, which is not read; one at a structure's section that does not say "This is section N"
// is read back without its section. A finding at a structure's station does not say in its text
// which structure it concerns: read back, it has none (its plot then shows both sides of the
// structure).
TEST_F(ReportFindingsOfTheExample, ReportsReadBackGiveTheRunsRecords) {
    app::CheckWindow window;
    const auto clock = checks::fixedClock("1/4/2011", "10:00:00 AM");
    int withStructure = 0, withSection = 0, sectionUnnamed = 0, withoutStation = 0;
    for (const auto& result : {app::NTCheckCall(state, ui, window, clock), app::XSCheckCall(state, ui, window, clock),
                               app::FWCheckCall(state, ui, window, clock)}) {
        ASSERT_TRUE(result && result->completed);
        SCOPED_TRACE(result->reportPath);
        const std::string text = test::readFile(result->reportPath);
        ASSERT_TRUE(isCheckReport(text));
        const std::vector<Finding> read = readReportFindings(text);
        ASSERT_EQ(read.size(), result->findings.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            const Finding& run = result->findings[i];
            const Finding& back = read[i];
            SCOPED_TRACE(run.code + " at line " + std::to_string(run.reportLine));
            EXPECT_EQ(back.code, run.code);
            EXPECT_EQ(back.lines, run.lines);
            EXPECT_EQ(back.reportLine, run.reportLine);
            EXPECT_EQ(back.station, run.station);
            const bool sectionNamed = back.section == run.section;
            if (!sectionNamed) {
                EXPECT_EQ(back.section, std::nullopt);
                ++sectionUnnamed;
            }
            if (run.section) ++withSection;
            if (run.station) {
                EXPECT_EQ(back.river, run.river);
                EXPECT_EQ(back.reach, run.reach);
            } else {
                EXPECT_EQ(back.river, "");
                EXPECT_EQ(back.reach, "");
            }
            if (!run.structure.empty()) {
                EXPECT_EQ(back.structure, "");
                ++withStructure;
            } else if (run.station && sectionNamed) {
                EXPECT_EQ(findingRow(back).location, findingRow(run).location);
            } else if (run.station) {
                EXPECT_EQ(findingRow(back).location + ", section " + std::to_string(*run.section),
                          findingRow(run).location);
            } else {
                EXPECT_EQ(findingRow(back).location, "(no location)");
                ++withoutStation;
            }
        }
    }
    EXPECT_EQ(withStructure, 2);  // the two NT RS 02 of the bridge at 1350
    // NT TL 01 at RS 1000 (Section 2 of the culvert, said in its text); XS DT 03 at RS 1500
    // (Section 4 of the bridge) and FW FW 01 at RS 900 (Section 1 of the culvert), whose texts do
    // not say so. The surcharge finding at RS 500 records no section.
    EXPECT_EQ(withSection, 3);
    EXPECT_EQ(sectionUnnamed, 2);
    EXPECT_EQ(withoutStation, 5);  // XS JT 01, two XS DC 02 and two XS BC 02 name their reach in the text only
}

// A generated model of two reaches with a structure after every third section (bridges,
// culverts, inline weirs, multiple openings) and varied roughness: every report of the four
// checks read back gives the run's codes, lines, report lines, stations and sections (but for
// NT TL 02, whose text does not name its section 1, and the floodway findings at the sections
// of structures, whose texts do not name theirs). The structure check's messages after a
// structure's heading name its river, reach and type; the others are placed as in the example.
TEST(ReportFindingsOfAGeneratedModel, ReportsReadBackGiveTheRunsRecords) {
    test::TempDir app, project;
    test::copySupportFiles(app.path());
    bench::ModelOptions options;
    options.sections = 90;
    options.profiles = 3;
    options.reaches = 2;
    options.structureEvery = 3;
    options.varyRoughness = true;
    bench::ModelSummary summary;
    std::string error;
    ASSERT_TRUE(bench::writeModel(options, project.path(), summary, error)) << error;

    platform::RecordingUi ui;
    app::WorkingState state;
    state.appDir = app.path();
    platform::MemorySettingsStore settings;
    app::ProjectWindow window;
    app::ProjectContext context{ui, settings, window};
    ASSERT_TRUE(app::openChosenProject(state, context, (project / "gen.prj").string()));
    ASSERT_TRUE(app::testReportFile(state, ui));
    extract::dataExtract(state, ui);
    ASSERT_FALSE(state.extractionFailed);
    selection::ProfileDialog dialog;
    dialog.load(state, selection::ProfileDialogOrigin::AfterExtraction);
    dialog.clickChoice(selection::kFloodwayChoice);
    dialog.clickEntry(2);
    ASSERT_TRUE(dialog.ok(state, ui));
    selection::profileDialogClosed(state);
    state.allowableSurcharge = 1.0f;

    app::CheckWindow checkWindow;
    const auto clock = checks::fixedClock("1/4/2011", "10:00:00 AM");
    std::map<std::string, int> structureFindings;
    for (const auto& result :
         {app::NTCheckCall(state, ui, checkWindow, clock), app::XSCheckCall(state, ui, checkWindow, clock),
          app::FWCheckCall(state, ui, checkWindow, clock), app::STRUCCheckCall(state, ui, checkWindow, clock)}) {
        ASSERT_TRUE(result && result->completed);
        SCOPED_TRACE(result->reportPath);
        const bool structureReport = result->reportPath.size() > 3 &&
                                     result->reportPath.substr(result->reportPath.size() - 3) == ".br";
        const std::vector<Finding> read = readReportFindings(test::readFile(result->reportPath));
        ASSERT_EQ(read.size(), result->findings.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            const Finding& run = result->findings[i];
            const Finding& back = read[i];
            SCOPED_TRACE(run.code + " at line " + std::to_string(run.reportLine));
            EXPECT_EQ(back.code, run.code);
            EXPECT_EQ(back.lines, run.lines);
            EXPECT_EQ(back.reportLine, run.reportLine);
            EXPECT_EQ(back.station, run.station);
            // NT TL 02 concerns section 1, and a floodway finding at a structure's section its
            // section, without saying so in its text.
            if (back.section != run.section) {
                EXPECT_EQ(back.section, std::nullopt);
                EXPECT_TRUE(run.code == "NT TL 02" || run.code.rfind("FW ", 0) == 0) << run.code;
            }
            if (structureReport) {
                ++structureFindings[run.code.substr(0, 2)];
                EXPECT_EQ(back.river, run.river);
                EXPECT_EQ(back.reach, run.reach);
                EXPECT_EQ(back.structure, run.structure);
            } else if (run.station && run.structure.empty()) {
                EXPECT_EQ(back.river, run.river);
                EXPECT_EQ(back.reach, run.reach);
                EXPECT_EQ(back.structure, "");
            }
        }
    }
    // Every family the structure report writes is read back (the generated multiple openings are
    // of unknown type of flow, which ends their structure's checks after it).
    EXPECT_EQ(structureFindings, (std::map<std::string, int>{{"BR", 28}, {"CV", 39}, {"IW", 14}, {"ST", 235}}));
}

TEST(ReportFindings, CodeLines) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"NT TL 01 This is section 4", true},
        {"NT TL 01", true},
        {"FW EM 01  Floodway encroachment method", true},
        {"ST GD 08  'Cross Section Lid' option", true},
        {"LW GD 01  Lateral weir", true},
        {"MO GS 01  Multiple opening", true},
        {"BR X3 01  text", true},
        {"NT TL 011", false},
        {"NT TL 01x", false},
        {" NT TL 01 indented", false},
        {"nt tl 01 lower case", false},
        {"XX TL 01 unknown family", false},
        {"NT TL 1  one digit", false},
        {"PF 1", false},
        {"B=blocked obstruction      XS SC 05", false},
        {"NT TL", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(isCodeLine(line), expected) << line;
}

TEST(ReportFindings, OnlyCheckReportsAreRead) {
    EXPECT_TRUE(isCheckReport("                           HYDROVET Program: NT Check\r\nrest"));
    EXPECT_TRUE(isCheckReport("                         HYDROVET Program, XS Check\r\n"));
    EXPECT_TRUE(isCheckReport("   HYDROVET Program: MULTIPLE PROFILE Check"));
    EXPECT_FALSE(isCheckReport("\r\nHEC-RAS Version 4.1.0 Jan 2010\r\n"));
    EXPECT_FALSE(isCheckReport("NT TL 01 This is section 4\r\n"));
    EXPECT_FALSE(isCheckReport(""));
}

// The reports beside a project as a run hands them back: each that exists and is a check report,
// in the order of the checks, completed when it ends with its end line.
TEST(ReportFindings, ResultsOfTheReportsBesideAProject) {
    test::TempDir dir;
    const std::string base = (dir / "creek.").string();
    test::writeFile(dir / "creek.nt",
                    "                           HYDROVET Program: NT Check\r\n\r\nRS:      1200 \r\n"
                    "NT RC 01 Left overbank n value is less than 0.035\r\n\r\n---END---\r\n");
    test::writeFile(dir / "creek.xs", "not a check report\r\n");
    test::writeFile(dir / "creek.br",
                    "                           HYDROVET Program: Structure Check\r\n\r\nRS:       1050 \r\n"
                    "ST DT 01  'Distance from Upstream XS' of 16.00 is less than the height of the\r\n");
    const std::vector<checks::CheckResult> results = readReportResults(base);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].reportPath, base + "nt");
    EXPECT_TRUE(results[0].completed);
    ASSERT_EQ(results[0].findings.size(), 1u);
    EXPECT_EQ(results[0].findings[0].code, "NT RC 01");
    EXPECT_EQ(results[0].findings[0].station, 1200.0f);
    EXPECT_EQ(results[1].reportPath, base + "br");
    EXPECT_FALSE(results[1].completed);  // cut short: no "---END"
    ASSERT_EQ(results[1].findings.size(), 1u);
    test::writeFile(dir / "creek.br", "                           HYDROVET Program: Structure Check\r\n\r\n---END\r\n\r\n");
    EXPECT_TRUE(readReportResults(base)[1].completed);
    EXPECT_TRUE(readReportResults("").empty());
}

// A listing of two reaches: a station of one reach names it, a station listed in both names
// neither. Messages end at an empty line or at a line not indented; lines other than "RS:" above
// a code line are not its location.
TEST(ReportFindings, RiverAndReachFromTheListing) {
    const std::string text =
        "                           HYDROVET Program: NT Check\r\n"
        "\r\n"
        "SECNO    STRUCTURE           NLOB\r\n"
        "------------------------------------\r\n"
        "Alder Creek,Upper\r\n"
        " 1200                        0.08\r\n"
        " 1000                        0.08\r\n"
        "Alder Creek,Lower\r\n"
        " 1000                        0.06\r\n"
        " 600                         0.06\r\n"
        "------------------------------------\r\n"
        "\r\n"
        "TRANSITION LOSS COEFFICIENT CHECK\r\n"
        "----------------------------------\r\n"
        "\r\n"
        "RS:      1200 \r\n"
        "NT TL 01 This is section 4\r\n"
        "         Contraction and expansion loss coefficients are 0.1 and 0.3\r\n"
        "\r\n"
        "RS:      1000 \r\n"
        "NT TL 01 This is section 14\r\n"
        "         second line\r\n"
        "NT RC 01 follows without an empty line\r\n"
        "Some other line\r\n"
        "NT RC 02 after a line that is not a location\r\n"
        "\r\n"
        "RS:      600 \r\n"
        "NT NV 01 Lower reach\n"
        "         ends the file";
    const std::vector<Finding> read = readReportFindings(text);
    ASSERT_EQ(read.size(), 5u);

    EXPECT_EQ(read[0].code, "NT TL 01");
    EXPECT_EQ(read[0].river, "Alder Creek");
    EXPECT_EQ(read[0].reach, "Upper");
    EXPECT_EQ(read[0].station, 1200.0f);
    EXPECT_EQ(read[0].section, 4);
    EXPECT_EQ(read[0].reportLine, 16);
    EXPECT_EQ(read[0].lines, (std::vector<std::string>{
                                 "RS:      1200 ", "NT TL 01 This is section 4",
                                 "         Contraction and expansion loss coefficients are 0.1 and 0.3"}));

    EXPECT_EQ(read[1].station, 1000.0f);  // listed in both reaches
    EXPECT_EQ(read[1].river, "");
    EXPECT_EQ(read[1].reach, "");
    EXPECT_EQ(read[1].section, std::nullopt);  // "section 14" is no section number
    EXPECT_EQ(read[1].lines.size(), 3u);
    EXPECT_EQ(read[1].reportLine, 20);

    EXPECT_EQ(read[2].code, "NT RC 01");
    EXPECT_EQ(read[2].station, std::nullopt);
    EXPECT_EQ(read[2].reportLine, 23);
    EXPECT_EQ(read[2].lines, (std::vector<std::string>{"NT RC 01 follows without an empty line"}));
    EXPECT_EQ(read[3].reportLine, 25);
    EXPECT_EQ(read[3].station, std::nullopt);

    EXPECT_EQ(read[4].river, "Alder Creek");
    EXPECT_EQ(read[4].reach, "Lower");
    EXPECT_EQ(read[4].reportLine, 27);
    EXPECT_EQ(read[4].lines.back(), "         ends the file");
}

// In the structure report each structure's heading names the river, reach and structure of the
// messages after it; the lid message located by "River Station:" belongs to no structure.
TEST(ReportFindings, StructureHeadingsNameTheirMessages) {
    const std::string text =
        "                           HYDROVET Program: Structure Check\r\n"
        "\r\n"
        "RS       MaxLoChord     MnTpRd\r\n"
        "-------------------------------\r\n"
        "Alder Creek,Upper\r\n"
        " 1050    62.22          65.22    Bridge #1-Up\r\n"
        "Alder Creek,Lower\r\n"
        " 250     62.07          65.07    Bridge #1-Up\r\n"
        "-------------------------------\r\n"
        "\r\n"
        "RIVER/REACH:       Alder Creek, Lower\r\n"
        "RIVER STATION:    250 \r\n"
        "TYPE OF STRUCTURE: Bridge\r\n"
        "\r\n"
        "RS:       300 This is Section 3\r\n"
        "ST IF 01  Ineffective flow\r\n"
        "          at Section 3\r\n"
        "\r\n"
        "River Station:  .5 \r\n"
        "ST GD 08  'Cross Section Lid' option is used for this section.\r\n";
    const std::vector<Finding> read = readReportFindings(text);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].river, "Alder Creek");
    EXPECT_EQ(read[0].reach, "Lower");
    EXPECT_EQ(read[0].structure, "Bridge");
    EXPECT_EQ(read[0].station, 300.0f);
    EXPECT_EQ(read[0].section, 3);
    EXPECT_EQ(findingRow(read[0]).location, "Alder Creek, Lower, RS 300, Bridge, section 3");
    EXPECT_EQ(read[1].station, 0.5f);
    EXPECT_EQ(read[1].river, "");
    EXPECT_EQ(read[1].structure, "");
    EXPECT_EQ(findingRow(read[1]).location, "RS .5");
}

TEST(ReportFindings, RowsOfThePanel) {
    Finding a;
    a.code = "NT TL 01";
    a.river = "Alder Creek ";
    a.reach = "Upper";
    a.station = 1200.0f;
    a.section = 4;
    a.lines = {"RS:      1200 ", "NT TL 01 This is section 4", "         Contraction"};
    a.reportLine = 58;
    const FindingRow row = findingRow(a);
    EXPECT_EQ(row.code, "NT TL 01");
    EXPECT_EQ(row.family, "NT");
    EXPECT_EQ(row.location, "Alder Creek, Upper, RS 1200, section 4");
    // "This is section 4" only repeats the location: the message is the line after it.
    EXPECT_EQ(row.message, "Contraction");
    EXPECT_EQ(row.profile, "");
    EXPECT_EQ(row.station, 1200.0);
    EXPECT_EQ(row.reportLine, 58);
    EXPECT_EQ(row.lineCount, 3);

    // A code line without text on it: the message is the next line.
    Finding b;
    b.code = "FW SW 01";
    b.lines = {"FW SW 01  ", "          The starting water surface"};
    const FindingRow second = findingRow(b);
    EXPECT_EQ(second.location, "(no location)");
    EXPECT_EQ(second.message, "The starting water surface");

    // The profiles a message names: a line "for profile NAME", and profile numbers.
    struct ProfileCase {
        std::vector<std::string> lines;
        std::string message;
        std::string profile;
    };
    const std::vector<ProfileCase> profileCases{
        {{"MP SW 01  The name of the stream is Alder Creek,Lower", "          (Normal S = 0.002) is specified as the downstream boundary",
          "          for profile PF 1"},
         "The name of the stream is Alder Creek,Lower", "PF 1"},
        {{"MP DC 01  QTOTAL of 1000 for profile number 1 is greater than the", "          QTOTAL of 900 for profile number 2"},
         "QTOTAL of 1000 for profile number 1 is greater than the", "1, 2"},
        {{"MP TW 01  The topwidth is the same for profile number 2 and 3",
          "          Velocity head for profile 2 or 3 is greater than 0.5 foot."},
         "The topwidth is the same for profile number 2 and 3", "2, 3"},
        {{"FW SC 01  The starting WSEL 54 of the floodway profile is not equal to"},
         "The starting WSEL 54 of the floodway profile is not equal to", ""},
        {{"NT TL 01 This is section 12", "         This is section 4a"}, "This is section 4a", ""},
    };
    for (const ProfileCase& c : profileCases) {
        Finding f;
        f.code = c.lines.front().substr(0, 8);
        f.lines = c.lines;
        const FindingRow r = findingRow(f);
        EXPECT_EQ(r.message, c.message) << c.lines.front();
        EXPECT_EQ(r.profile, c.profile) << c.lines.front();
    }

    // 8-bit names are decoded.
    Finding c = a;
    c.river = "R\xe9servoir";
    EXPECT_EQ(findingRow(c).location, "R\u00e9servoir, Upper, RS 1200, section 4");
}

// Stations sort as numbers within their river and reach; rows without a station come first.
TEST(ReportFindings, LocationOrder) {
    auto row = [](std::string reach, std::optional<double> station, std::string structure = {}) {
        FindingRow r;
        r.river = "Alder Creek";
        r.reach = std::move(reach);
        r.station = station;
        r.structure = std::move(structure);
        return r;
    };
    std::vector<FindingRow> rows = {row("Upper", 1200), row("Upper", 900),      row("lower", 1000),
                                    row("Upper", 1000), row("Upper", 1050, "Bridge"), row("Upper", std::nullopt),
                                    row("Upper", 85.5), row("Upper", 1050)};
    std::stable_sort(rows.begin(), rows.end(), locationLess);
    std::vector<std::string> order;
    for (const FindingRow& r : rows)
        order.push_back(r.reach + " " + (r.station ? std::to_string(static_cast<int>(*r.station * 10)) : "-") + " " +
                        r.structure);
    EXPECT_EQ(order, (std::vector<std::string>{"lower 10000 ", "Upper - ", "Upper 855 ", "Upper 9000 ", "Upper 10000 ",
                                               "Upper 10500 ", "Upper 10500 Bridge", "Upper 12000 "}));
}

}  // namespace
}  // namespace hydrovet::findings
