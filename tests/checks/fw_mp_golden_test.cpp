// The floodway and multiple profile checks end to end on whole projects: open, extract, choose the
// profiles as the profile dialog does, run the command behind its gate. The bundled example's
// reports are compared line by line with tests/checks/golden/creek.fw and creek.mp; the floodway
// report of the real project G103-00-00LH is checked for its end line and for findings worked out
// by hand from its HEC-RAS report.
//
// The golden files hold the report's lines without their CR LF, "<project>" where the report
// names the project's directory, and the date and time of the fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "checks/report_writer.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "state/working_state.h"
#include "support/gtest/project_run.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

namespace fs = std::filesystem;
using platform::Icon;
using platform::RecordingUi;

using test::containsBlock;
using test::everyLineEndsInCrLf;
using test::messagesOf;

using ReportOfProject = test::ProjectRun;

fs::path example() { return test::exampleProject(); }

// The bundled example, natural profile "PF 1" and floodway profile "FW" (the fourth). Reviewed by
// hand against creek.rep: the listing's effective stations (Left/Right Sta Eff of the profile
// output table), encroachment stations (those of the plan, method 1, on the "FW" rows) and
// surcharges (Prof Delta WS) of every row; the bridge, culvert, inline weir and multiple opening
// rows, all natural rows before the floodway rows of the same station. The report's encroachment
// table numbers its first profile 2, so the rows of "FW" (profile 4) carry no method: FW EM 01 at
// every plain section and at each upstream structure side (17), none at a downstream side. No width
// finding: every rule but FW FW 03, 05 and 06 needs a method, the natural flood reaches past both
// banks everywhere (so no FW FW 05 or 06), and where a bank slope code asks for it the natural
// water surface stays below the bank (RS 1200: slopes 2 and 2, WSEL 54.54 under the left bank at
// 57.70). Surcharges 2.13 to 2.72 exceed the default 1 at every row but the inline weir's (0):
// 20 FW SC 02. The floodway carries the discharge of "PF 3" (2600 and 3380 cfs) where "PF 1" has
// 1000 and 1300: FW FD 01 at the twelve plain sections, none at structures. The boundary of "FW"
// is normal depth, so no starting water-surface finding (methods 4, 5 and 1 only).
TEST_F(ReportOfProject, BundledExampleFloodwayReportMatchesItsGolden) {
    ASSERT_TRUE(openAndExtract(example(), "creek.prj"));
    ASSERT_TRUE(choose({{selection::kFloodwayChoice, 4}}));
    ui.yesNoAnswers = {true};  // the default surcharge 1.0
    const std::optional<CheckResult> result = app::FWCheckCall(state, ui, window, clock);
    ASSERT_TRUE(result.has_value()) << "the floodway command's gate refused";
    EXPECT_TRUE(result->completed);
    ASSERT_EQ(ui.messages.size(), 1u) << messagesOf(ui);
    EXPECT_TRUE(ui.messages[0].question);
    EXPECT_EQ(state.allowableSurcharge, 1.0f);
    EXPECT_EQ(window.surchargePanel(), "Surcharge: 1");
    EXPECT_EQ(state.currentReportFile, (project / "creek.fw").string());
    expectGolden("creek.fw");

    std::map<std::string, int> counts;
    for (const Finding& finding : result->findings) ++counts[finding.code];
    EXPECT_EQ(counts, (std::map<std::string, int>{{"FW EM 01", 17}, {"FW SC 02", 20}, {"FW FD 01", 12}}));
}

// The same example, profiles "PF 1", "PF 2" and "PF 3" for the multiple profile check. Reviewed by
// hand against creek.rep: water surfaces, discharges, top widths and velocity heads of every plain
// row (profile output table and cross-section output), one label line per structure (the multiple
// opening at 250 too, whatever its four sides), no lateral structure; the three boundary lines
// of "Lower" (normal depth, downstream only); discharges and water surfaces rise from profile to
// profile at every cross section and no two top widths are equal, so the three comparison sections
// stay empty.
TEST_F(ReportOfProject, BundledExampleMultipleProfileReportMatchesItsGolden) {
    ASSERT_TRUE(openAndExtract(example(), "creek.prj"));
    ASSERT_TRUE(choose({{selection::kTenYearChoice, 1}, {selection::kFiftyYearChoice, 2}, {selection::kHundredYearChoice, 3}}));
    EXPECT_TRUE(state.multipleProfileMode);
    const std::optional<CheckResult> result = app::PROFILESCheckCall(state, ui, window, clock);
    ASSERT_TRUE(result.has_value()) << "the multiple profile command's gate refused";
    EXPECT_TRUE(result->completed);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);
    EXPECT_EQ(state.currentReportFile, (project / "creek.mp").string());
    expectGolden("creek.mp");
    ASSERT_EQ(result->findings.size(), 3u);
    for (const Finding& finding : result->findings) EXPECT_EQ(finding.code, "MP SW 01");
}

TEST_F(ReportOfProject, GatesRefuseWithTheirMessages) {
    ASSERT_TRUE(openAndExtract(example(), "creek.prj"));
    // A natural profile only: the floodway command asks for two profiles and writes nothing.
    ASSERT_TRUE(choose({{selection::kNaturalChoice, 1}}));
    EXPECT_FALSE(app::FWCheckCall(state, ui, window, clock).has_value());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "You must select two profile(s).");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    EXPECT_FALSE(app::PROFILESCheckCall(state, ui, window, clock).has_value());
    EXPECT_EQ(ui.messages.size(), 1u);  // no multiple profiles chosen: silent
    EXPECT_FALSE(fs::exists(project / "creek.fw"));
    EXPECT_FALSE(fs::exists(project / "creek.mp"));

    // Multiple profiles: the floodway command is silent; the multiple profile command wants two.
    ui.messages.clear();
    ASSERT_TRUE(choose({{selection::kTenYearChoice, 1}, {selection::kFiftyYearChoice, 2}}));
    EXPECT_FALSE(app::FWCheckCall(state, ui, window, clock).has_value());
    EXPECT_TRUE(ui.messages.empty());
    state.selectedProfiles[2] = 0;
    EXPECT_FALSE(app::PROFILESCheckCall(state, ui, window, clock).has_value());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "You need to select multiple profiles.");
    EXPECT_EQ(ui.messages[0].icon, Icon::None);
}

// The real project G103-00-00LH (HEC-RAS 3.0.1; profiles "100yr" and "FW", encroachment method 1 at
// every section; bridges at 43243 and 31684), natural profile 1 and floodway profile 2, allowable
// surcharge 1.
TEST_F(ReportOfProject, RealProjectFloodwayReportIsCompleteAndItsFindingsHoldAgainstTheHecRasReport) {
    const fs::path source = test::sharedDir() / "hecras" / "G103-00-00LH";
    if (!fs::exists(source / "G103-00-00LH.rep"))
        GTEST_SKIP() << "real HEC-RAS files are absent (" << source.string() << ")";
    ASSERT_TRUE(openAndExtract(source, "G103-00-00LH.prj"));
    ASSERT_TRUE(choose({{selection::kFloodwayChoice, 2}}));
    state.allowableSurcharge = 1.0f;
    const std::optional<CheckResult> result = app::FWCheckCall(state, ui, window, clock);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->completed);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);

    const std::string bytes = test::readFile(project / "G103-00-00LH.fw");
    EXPECT_TRUE(everyLineEndsInCrLf(bytes));
    const std::vector<std::string> lines = reportLines(bytes);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "---END---");
    EXPECT_EQ(lines[8], "Data File:      <project>/G103-00-00LH.rep");  // the file the data came from
    EXPECT_EQ(lines[9], "Selected profiles: 100yr;FW");

    // RS 43497.52 (Section 4 of the bridge at 43243): left bank 1843.77; the plan encroaches at
    // 1841 (method 1) and the floodway's Left Sta Eff is 1889.65. A station of eight digits pushes
    // the floodway row's method to the next line.
    EXPECT_TRUE(containsBlock(lines, {" 43497.52                                         1769.51   9857.88    ",
                                      " 43497.52 ",
                                      "          1         .91       1841      9843.77   1889.65   9655.94    "}));
    EXPECT_TRUE(containsBlock(
        lines, {"RS:       43497.52 ",
                "FW FW 06  The left station effective of 1889.65 for the floodway profile is more",
                "          than the left channel bank station of 1843.77",
                "          The left side of the floodway boundary is within the channel.",
                "          The left encroachment station of 1841 is less than the left channel", "          bank station.",
                "          The left encroachment station should be the same as the left",
                "          channel bank station."}));

    // RS 51110.17: right bank 7241.44, ground 43.15 there, bank slope code 1 on the right; the
    // natural water surface 50.01 stands above it.
    EXPECT_TRUE(containsBlock(lines, {"RS:       51110.17 ",
                                      "FW FW 03  The right channel bank station may not be at the proper",
                                      "          location."}));

    // The downstream boundary of "FW" (Known WS = 49.84) at RS 106.78: method 1, 246100 cfs in both
    // profiles, conveyances 107224200 and 112879600 (5.3 % apart).
    EXPECT_TRUE(containsBlock(
        lines, {"STARTING WATER-SURFACE ELEVATION CHECK", std::string(40, '-'), "",
                "FW SW 04  The name of the stream is G103-00-00 (LH)", "          Encroachment method 1 is used.",
                "          Total conveyance for the natural profile is 1.072242E+08",
                "          Total conveyance for the floodway profile is 1.128796E+08",
                "          The difference in conveyance between the floodway profile and the",
                "          natural profile is more than 1%.",
                "          Normal Depth option with the same energy slope as the natural",
                "          profile must be used for the floodway profile and rerun the plan.",
                "          This message is not applicable for the revisions.", "", "---END---"}));

    // Every section of the report carries method 1, equal discharges and surcharges under 1 ft.
    std::map<std::string, int> counts;
    for (const Finding& finding : result->findings) {
        ++counts[finding.code];
        EXPECT_TRUE(containsBlock(lines, finding.lines)) << finding.code;
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{{"FW FW 03", 13}, {"FW FW 06", 1}, {"FW SW 04", 1}}));
}

}  // namespace
}  // namespace hydrovet::checks
