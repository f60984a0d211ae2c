// The structure check end to end on whole projects: open, extract, choose the natural and the
// floodway profile as the profile dialog does, run the structure command. The bundled example's
// report is compared line by line with tests/checks/golden/creek.br; the report of the real
// project G103-00-00LH is checked for its end line and for the findings of its bridge at 31684,
// worked out by hand from its HEC-RAS report.
//
// The golden file holds the report's lines without their CR LF, "<project>" where the report
// names the project's directory, and the date and time of the fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "app/project.h"
#include "app/report_check.h"
#include "checks/report_writer.h"
#include "extract/pipeline.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "state/working_state.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

namespace fs = std::filesystem;
using platform::RecordingUi;

std::string messagesOf(const RecordingUi& ui) {
    std::string text;
    for (const auto& message : ui.messages) text += "[" + message.text + "] ";
    return text;
}

::testing::AssertionResult containsBlock(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
    const auto found = std::search(lines.begin(), lines.end(), block.begin(), block.end());
    if (found != lines.end()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "the report lacks the lines:";
    for (const auto& line : block) failure << "\n  [" << line << "]";
    return failure;
}

class StrucReportOfProject : public ::testing::Test {
protected:
    bool openExtractAndChoose(const fs::path& source, const std::string& projectName, int floodwayProfile) {
        test::copySupportFiles(app.path());
        test::copyProject(source, project.path());
        state.appDir = app.path();
        platform::MemorySettingsStore settings;
        app::ProjectWindow window;
        app::ProjectContext context{ui, settings, window};
        if (!app::openChosenProject(state, context, (project / projectName).string())) {
            ADD_FAILURE() << "the project did not open: " << messagesOf(ui);
            return false;
        }
        if (!app::testReportFile(state, ui)) {
            ADD_FAILURE() << "the HEC-RAS report is not fit: " << messagesOf(ui);
            return false;
        }
        extract::dataExtract(state, ui);
        if (state.extractionFailed) {
            ADD_FAILURE() << "the extraction failed: " << messagesOf(ui);
            return false;
        }
        selection::ProfileDialog dialog;
        dialog.load(state, selection::ProfileDialogOrigin::AfterExtraction);
        dialog.clickChoice(selection::kFloodwayChoice);
        dialog.clickEntry(floodwayProfile - 1);
        const bool confirmed = dialog.ok(state, ui);
        selection::profileDialogClosed(state);
        if (!confirmed) {
            ADD_FAILURE() << "the profile choice was refused: " << messagesOf(ui);
            return false;
        }
        ui.messages.clear();
        return true;
    }

    // The structure command; the reviewer takes the default surcharge of 1.
    std::optional<CheckResult> runStructureCommand() {
        app::CheckWindow window;
        ui.yesNoAnswers.push_back(true);
        return app::STRUCCheckCall(state, ui, window, fixedClock("1/4/2011", "10:00:00 AM"));
    }

    std::vector<std::string> reportLines(const std::string& bytes) const {
        const std::string dir = project.path().string();
        std::vector<std::string> lines = test::crlfLines(bytes);
        for (std::string& line : lines)
            for (std::size_t at = line.find(dir); at != std::string::npos; at = line.find(dir, at))
                line.replace(at, dir.size(), "<project>");
        return lines;
    }

    test::TempDir app;
    test::TempDir project;
    app::WorkingState state;
    RecordingUi ui;
};

// The bundled example: a bridge (1050) and a culvert (850) on Upper, an inline weir with one gate
// group (450) and a multiple opening of a bridge and a box culvert (250) on Lower; natural
// profile "PF 1", floodway profile "FW". Reviewed by hand line by line (see tests/checks/golden).
TEST_F(StrucReportOfProject, BundledExampleMatchesItsGoldenReport) {
    ASSERT_TRUE(openExtractAndChoose(fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek", "creek.prj", 4));
    const std::optional<CheckResult> result = runStructureCommand();
    ASSERT_TRUE(result.has_value()) << "the structure command's gate refused";
    EXPECT_TRUE(result->completed);
    ASSERT_EQ(ui.messages.size(), 1u) << messagesOf(ui);  // the surcharge question alone
    EXPECT_EQ(ui.messages[0].text, app::surchargeQuestion(app::SurchargeWording::Structure));
    EXPECT_EQ(state.allowableSurcharge, 1.0f);
    EXPECT_EQ(state.currentReportFile, (project / "creek.br").string());

    const std::vector<std::string> actual = reportLines(test::readFile(project / "creek.br"));
    const std::vector<std::string> expected =
        test::splitLines(test::readFile(fs::path(HYDROVET_SOURCE_DIR) / "tests" / "checks" / "golden" / "creek.br"));
    ASSERT_FALSE(expected.empty()) << "the golden report is missing";
    for (std::size_t k = 0; k < std::min(actual.size(), expected.size()); ++k)
        EXPECT_EQ(actual[k], expected[k]) << "line " << k + 1;
    EXPECT_EQ(actual.size(), expected.size());
    for (const Finding& finding : result->findings) EXPECT_TRUE(containsBlock(actual, finding.lines)) << finding.code;
}

// The real project G103-00-00LH (HEC-RAS 3.0.1; profiles "100yr" and "FW"; bridges at 43243 and
// 31684), natural profile 1 and floodway profile 2.
TEST_F(StrucReportOfProject, RealProjectReportIsCompleteAndItsBridgeFindingsHold) {
    const fs::path source = test::sharedDir() / "hecras" / "G103-00-00LH";
    if (!fs::exists(source / "G103-00-00LH.rep"))
        GTEST_SKIP() << "real HEC-RAS files are absent (" << source.string() << ")";
    ASSERT_TRUE(openExtractAndChoose(source, "G103-00-00LH.prj", 2));
    const std::optional<CheckResult> result = runStructureCommand();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->completed);
    const std::vector<std::string> lines = reportLines(test::readFile(project / "G103-00-00LH.br"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "---END");
    EXPECT_EQ(lines[7], "Selected profiles: 100yr;FW");

    std::vector<std::string> codes;
    for (const Finding& finding : result->findings) codes.push_back(finding.code);
    // 43243 (FM 1960): the selected low chord points of both sides run 11 to 18 (upstream; 11 to
    // 17 downstream) and then 20 to 31: two openings under one deck, so ST GD 04 on each side
    // and no further check of that bridge.
    // 31684 (Union Pacific RR): 'Distance from Upstream XS' 16 and deck width 25; the highest low
    // chord 51.9 over the lowest channel point 1.02 of both bridge sides gives an opening 50.88
    // high; the channel length of Section 3 (RS 31712.46) is 57.18, so 57.18 - (25 + 16) = 16.18
    // is left downstream: ST DT 01 and ST DT 02, no ST DT 03. Its ineffective flow stations were
    // never set (0, read as missing) while EGEL 3 (49.37) stays under the top of road (56.31):
    // ST IF 01 at Sections 3 and 2. The floodway stations 1060 and 4958.33 at the bridge lie
    // outside its abutments 1065.07 and 4939.12, and the surcharge .96 stays under 1: no ST FW.
    // Its type of flow is low flow in both profiles: EGEL 3 (49.37 natural, 50.32 floodway, the
    // report's "E.G. US.") stays under the low chord 51.9 ("Min El Prs") and the top of road 56.31
    // ("Min El Weir Flow", written 56.3); the method is "Energy only" and the friction component
    // is added, so BR LF 01 alone for each profile.
    EXPECT_EQ(codes, (std::vector<std::string>{"ST GD 04", "ST GD 04", "BR LF 01", "BR LF 01", "ST DT 01", "ST DT 02",
                                               "ST IF 01", "ST IF 01"}));
    EXPECT_TRUE(containsBlock(lines, {"TYPE OF FLOW CHECK", "------------------ ", "", "RS:       31684 This is Bridge #1",
                                      "BR LF 01  Type of flow is low flow because,",
                                      "          1. EGEL 3 of 49.37 is equal to or less than MinTopRd of 56.3.",
                                      "          2. EGEL 3 of 49.37 is less than MxLoCdU of 51.9.", "",
                                      "RS:       31684 This is Bridge #1", "BR LF 01  Type of flow is low flow because,",
                                      "          1. EGEL 3 of 50.32 is equal to or less than MinTopRd of 56.3.",
                                      "          2. EGEL 3 of 50.32 is less than MxLoCdU of 51.9.", ""}));
    EXPECT_TRUE(containsBlock(lines, {"RS:       31684 This is Bridge #1",
                                      "ST DT 01  'Distance from Upstream XS' of 16.00 is less than the height of the",
                                      "          bridge opening of  50.88"}));
    EXPECT_TRUE(containsBlock(lines, {"RS:       31684 This is Bridge #1",
                                      "ST DT 02  The channel distance of 16.18 at Downstream Internal Section is less than",
                                      "          the height of the bridge opening of 50.88"}));
    EXPECT_TRUE(containsBlock(lines, {"RS:       31712.46 This is Section 3", "ST IF 01  Pressure or low flow occurs at Bridge",
                                      "          However, left and right ineffective flow stations were not considered at Section 3.",
                                      "          The ineffective flow station(s) and elevations should be inserted."}));
    EXPECT_TRUE(containsBlock(lines, {"RS:       43243 ",
                                      "ST GD 04  There is only one bridge. This is upstream bridge section."}));
    for (const Finding& finding : result->findings) EXPECT_TRUE(containsBlock(lines, finding.lines)) << finding.code;
}

}  // namespace
}  // namespace hydrovet::checks
