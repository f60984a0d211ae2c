// The NT check on a generated model whose n values, loss coefficients and bridge opening widths
// vary from section to section: a few hundred sections produce every message of the check, each
// form of the structure transition message, and findings whose lines were worked out by hand from
// the values of the generated report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "app/project.h"
#include "app/report_check.h"
#include "checks/report_writer.h"
#include "extract/pipeline.h"
#include "genmodel/model_generator.h"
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

// The kind of a finding: its code, and for NT TL 01 the form told by its lines.
std::string kindOf(const Finding& finding) {
    if (finding.code != "NT TL 01") return finding.code;
    const auto has = [&finding](const std::string& text) {
        return std::find(finding.lines.begin(), finding.lines.end(), "         " + text) != finding.lines.end();
    };
    if (has("They should be equal to 0.3 and 0.5 respectively.")) return "NT TL 01 form 1";
    if (has("from HEC-RAS Hydraulics Reference Manual.")) return "NT TL 01 form 2";
    if (has("It is outside the range of 0.1 and 0.3 from")) return "NT TL 01 form 3";
    if (has("It is not equal to 0.1 from")) return "NT TL 01 form 4";
    if (has("It is outside the range of 0.3 and 0.5 from ")) return "NT TL 01 form 5";
    return "NT TL 01 of no known form";
}

// The lines of `block` follow each other somewhere in `lines`.
::testing::AssertionResult containsBlock(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
    const auto found = std::search(lines.begin(), lines.end(), block.begin(), block.end());
    if (found != lines.end()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "the report lacks the lines:";
    for (const auto& line : block) failure << "\n  [" << line << "]";
    return failure;
}

// A generated model of 300 cross sections in two reaches, three profiles (the third the
// floodway) and a structure after every third section, with varied roughness; opened, extracted,
// the floodway choice made (natural profile 1, floodway profile 3) and the NT command run.
class NtOnVariedModel : public ::testing::Test {
protected:
    void SetUp() override {
        test::copySupportFiles(app.path());
        bench::ModelOptions options;
        options.sections = 300;
        options.profiles = 3;
        options.reaches = 2;
        options.structureEvery = 3;
        options.varyRoughness = true;
        options.baseName = "varied";
        bench::ModelSummary summary;
        std::string error;
        ASSERT_TRUE(bench::writeModel(options, project.path(), summary, error)) << error;
        ASSERT_EQ(summary.bridges, 25);
        state.appDir = app.path();

        platform::MemorySettingsStore settings;
        app::ProjectWindow window;
        app::ProjectContext context{ui, settings, window};
        ASSERT_TRUE(app::openChosenProject(state, context, (project / "varied.prj").string())) << messagesOf(ui);
        ASSERT_TRUE(app::testReportFile(state, ui)) << messagesOf(ui);
        extract::dataExtract(state, ui);
        ASSERT_FALSE(state.extractionFailed) << messagesOf(ui);
        ASSERT_TRUE(ui.messages.empty()) << messagesOf(ui);

        selection::ProfileDialog dialog;
        dialog.load(state, selection::ProfileDialogOrigin::AfterExtraction);
        dialog.clickChoice(selection::kFloodwayChoice);
        dialog.clickEntry(2);
        const bool confirmed = dialog.ok(state, ui);
        selection::profileDialogClosed(state);
        ASSERT_TRUE(confirmed) << messagesOf(ui);
        ASSERT_EQ(state.naturalProfile, 1);

        app::CheckWindow checkWindow;
        result = app::NTCheckCall(state, ui, checkWindow, fixedClock("1/4/2011", "10:00:00 AM"));
        ASSERT_TRUE(result.has_value()) << "the NT command's gate refused";
        ASSERT_TRUE(result->completed) << messagesOf(ui);
        ASSERT_TRUE(ui.messages.empty()) << messagesOf(ui);
        lines = test::splitLines(test::readFile(project / "varied.nt"));
        ASSERT_GE(lines.size(), 2u);
        ASSERT_EQ(lines.back(), "---END---");
    }

    // The first finding of a kind.
    const Finding* firstOf(const std::string& kind) const {
        for (const Finding& finding : result->findings)
            if (kindOf(finding) == kind) return &finding;
        return nullptr;
    }

    test::TempDir app;
    test::TempDir project;
    app::WorkingState state;
    RecordingUi ui;
    std::optional<CheckResult> result;
    std::vector<std::string> lines;
};

TEST_F(NtOnVariedModel, EveryMessageAndEveryFormAppearsAsItIsRecorded) {
    std::map<std::string, int> counts;
    for (const Finding& finding : result->findings) {
        ++counts[kindOf(finding)];
        EXPECT_TRUE(containsBlock(lines, finding.lines)) << finding.code;
    }
    const std::set<std::string> expected = {
        "NT RC 01",        "NT RC 02",        "NT RC 03",        "NT RC 04",        "NT RC 05",
        "NT TL 01 form 1", "NT TL 01 form 2", "NT TL 01 form 3", "NT TL 01 form 4", "NT TL 01 form 5",
        "NT TL 02",        "NT RS 01",        "NT RS 02"};
    std::set<std::string> found;
    for (const auto& [kind, count] : counts) found.insert(kind);
    EXPECT_EQ(found, expected);
    // Both sides of the overbank messages, both pairs of sections of NT RS 01.
    for (const std::string text : {"NT RC 01 Left overbank n value is less than 0.035",
                                   "NT RC 01 Right overbank n value is less than 0.035",
                                   "NT RC 02 Left overbank n value is more than 0.20",
                                   "NT RC 02 Right overbank n value is more than 0.20", "NT RS 01 This is Section 2.",
                                   "NT RS 01 This is Section 3."})
        EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
}


// One finding of each message and form, worked out by hand from the generated report varied.rep
// (seed 20101). Reach Upper: RS 30000 ... 29800, bridge 29750, 29700 ... 29500, culvert 29450,
// 29400 ... 29200, inline weir 29150, 29100 ... 28900, multiple opening 28850, 28800 ... 28600,
// bridge 28550, ...: a structure's Sections 4 and 3 are the two sections above it, 2 and 1 the
// two below.
TEST_F(NtOnVariedModel, FindingsWorkedOutByHandFromTheGeneratedReport) {
    const std::vector<std::vector<std::string>> blocks = {
        // RS 29000: n .03 | .05 | .08: the one left value is below 0.035 and not 0.
        {"RS:      29000 ", "NT RC 01 Left overbank n value is less than 0.035",
         "         The n value for overbank is usually larger then 0.035.", "         The n value should be reevaluated."},
        // The downstream opening section of the multiple opening 28850: n .035 | .04 | .03.
        {"RS:      28850 ", "NT RC 01 Right overbank n value is less than 0.035",
         "         The n value for overbank is usually larger then 0.035.", "         The n value should be reevaluated."},
        // RS 27900: left n .25.
        {"RS:      27900 ", "NT RC 02 Left overbank n value is more than 0.20",
         "         The n value should be reevaluated if it is not representing the buildings."},
        // RS 28600: right n .3.
        {"RS:      28600 ", "NT RC 02 Right overbank n value is more than 0.20",
         "         The n value should be reevaluated if it is not representing the buildings."},
        // RS 29200: channel n .02 (the station at Tab(10)).
        {"RS:       29200 ", "NT RC 03 Channel n value is equal to or less than 0.025",
         "         The n value of the channel is usually larger than 0.025.",
         "         The n value should be reevaluated it if is not representing a", "         concrete lined channel."},
        // The downstream opening section of the multiple opening 27650: channel n .12.
        {"RS:       27650 ", "NT RC 04 Channel n value is more than 0.1",
         "         The n value of the channel is usually between 0.025 and 0.10.",
         "         The n value should be reevaluated if it is not obtained by averaging the n values",
         "         of the low flow channel and the bank slopes."},
        // RS 29800: n .08 | .08 | .07: the channel's .08 is not below either overbank value.
        {"RS:      29800 ", "NT RC 05 The left overbank n value of 0.08 and the right overbank n value",
         "         of 0.07 are less than or equal to the channel n value of 0.08",
         "         The overbank n values should be reevaluated."},
        // RS 30000, two sections above the first structure: coefficients .1 and .5.
        {"RS:      30000 ", "NT TL 02 Contraction and expansion loss coefficients are 0.1 and 0.5",
         "         respectively. However, this cross section is not at the structure.",
         "         They should be equal to 0.1 and 0.3."},
        // Section 3 of the culvert 29450 (no ratios at a culvert) with .6 and .8.
        {"RS:      29500 ", "NT TL 01 This is section 3",
         "         Contraction and expansion loss coefficients are 0.6 and 0.8",
         "         They should be equal to 0.3 and 0.5 respectively."},
        // Section 3 of the bridge 29750 with .5 and .7. Section 1 is RS 29600, whose "PF 1"
        // hydraulic depths 0.78, 2.94 and 0.59 give (0.78 + 0.59) / 2 / 2.94 = 0.23; the Froude
        // numbers of "PF 1" are 0.63 at Section 2 (RS 29700) and 0.56 at Section 1: 1.125. The
        // computed coefficient 0.57 * 0.233 - 0.09 + 0.075 * 1.125 = 0.128 puts .7 outside
        // -0.07 to 0.33.
        {"RS:      29800 ", "NT TL 01 This is section 3",
         "         Contraction and expansion loss coefficients are 0.5 and 0.7", "         Hydraulic depth ratio is 0.23",
         "         Froude Number ratio is 1.13", "         Expansion loss coefficient is  .7 ",
         "         It is outside the range of -0.07 and 0.33 computed by the equations",
         "         from HEC-RAS Hydraulics Reference Manual."},
        // Section 3 of the bridge 24950 (low flow) with .6 and .8: the opening's top width 91.03
        // over 352.39 at Section 4 (RS 25100) is 0.26, where the contraction coefficient should
        // lie between 0.1 and 0.3.
        {"RS:      25000 ", "NT TL 01 This is section 3",
         "         Contraction and expansion loss coefficients are 0.6 and 0.8", "         Width ratio is 0.26",
         "         Contraction loss coefficient is 0.6", "         It is outside the range of 0.1 and 0.3 from",
         "         the Table B.4 of HEC-RAS hydraulics Reference Manual."},
        // The upstream opening section of the bridge 28550 with .5 and .7; the bridge is in low
        // flow, so the width ratio is the top width 300.13 of "28550 BR U" over the top width
        // 327.38 at Section 4 (RS 28700), both of "PF 1": 0.92, where the coefficient should be 0.1.
        {"RS:      28550 ", "NT TL 01 This is section Bridge-Up", "         Width ratio is 0.92",
         "         Contraction loss coefficient is 0.5", "         It is not equal to 0.1 from",
         "         the Table B.4 of HEC-RAS hydraulics Reference Manual."},
        // Section 2 of the bridge 29750 (low flow) with .6 and .8: the opening's top width 59.84
        // over 342.35 at Section 4 (RS 29900) is 0.17, where the coefficient should lie between
        // 0.3 and 0.5.
        {"RS:      29700 ", "NT TL 01 This is section 2",
         "         Contraction and expansion loss coefficients are 0.6 and 0.8", "         Width ratio is 0.17",
         "         Contraction loss coefficient is 0.6", "         It is outside the range of 0.3 and 0.5 from ",
         "         the Table B.4 of HEC-RAS hydraulics Reference Manual."},
        // The inline weir 29150: channel n .05 at Section 1 (RS 29000), .02 at Section 2 (RS 29100).
        {"RS:      29100 ", "NT RS 01 This is Section 2.",
         "         Channel n value of 0.02 is less than the channel n value of 0.05", "         at Section 1."},
        // The same weir: .05 at Section 4 (RS 29300), .02 at Section 3 (RS 29200).
        {"RS:      29200 ", "NT RS 01 This is Section 3.",
         "         Channel n value of 0.02 is less than the channel n value of 0.05", "         at Section 4."},
        // The bridge 29750: its upstream opening section copies Section 3's channel n .08.
        {"RS:      29750 ", "NT RS 02 The channel n value of 0.08 for the upstream internal bridge opening",
         "         section is equal or larger than the channel n value of 0.08 at Section 3.",
         "         Usually, the channel n value of the bridge opening section is",
         "         less than the channel n value of Section 3.",
         "         The selection of the n value(s) should be reevaluated."},
    };
    for (const auto& block : blocks) {
        EXPECT_TRUE(containsBlock(lines, block));
        // Recorded as a finding with exactly these lines.
        const bool recorded = std::any_of(result->findings.begin(), result->findings.end(),
                                          [&block](const Finding& finding) { return finding.lines == block; });
        EXPECT_TRUE(recorded) << block[1];
    }
}

}  // namespace
}  // namespace hydrovet::checks
