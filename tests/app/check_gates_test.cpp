// The gates of the check commands: conditions, messages, the surcharge question, the report
// named afterwards; and the NT command end to end on an empty check database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/check_gates.h"
#include "support/test_support.h"

namespace hydrovet::app {
namespace {

using platform::Icon;
using platform::RecordingUi;

// Records in order what the command asked of the window, so tests can compare whole sequences. The
// two surcharge overrides still call the base class, so surchargePanel() and the dialog's own
// effect behave as in a real window. The dialog event is recorded before the base runs, so it
// comes ahead of any panel text the dialog sets.
class RecordingWindow : public CheckWindow {
public:
    void emptyReportViewer() override { events.push_back("empty viewer"); }
    void setSurchargePanel(const std::string& text) override {
        CheckWindow::setSurchargePanel(text);
        events.push_back("panel " + text);
    }
    void showSurchargeDialog(WorkingState& state, platform::Ui& ui) override {
        events.push_back("surcharge dialog");
        CheckWindow::showSurchargeDialog(state, ui);
    }
    std::vector<std::string> events;
};

class CheckGatesTest : public ::testing::Test {
protected:
    // A project past its first work stage with a natural profile chosen and no floodway profile or
    // surcharge; the commands below name their report "/study/creek." plus their suffix.
    void SetUp() override {
        state.projectBase = "/study/creek.";
        state.workStage = 2;
        state.naturalProfile = 1;
    }
    // A check that only records that it ran.
    CheckProcedure fakeCheck() {
        // The returned reportPath ends in "xx", unlike any command's suffix, so finding
        // currentReportFile ending in the command's own suffix shows that the command names the
        // report itself rather than copying the check's result.
        return [this](WorkingState& s, platform::Ui&) {
            window.events.push_back("check");
            checks::CheckResult result;
            result.reportPath = s.projectBase + "xx";
            result.completed = true;
            return result;
        };
    }
    WorkingState state;
    RecordingUi ui;
    RecordingWindow window;
};

TEST_F(CheckGatesTest, Conditions) {
    struct Case {
        const char* name;
        std::int16_t workStage;
        bool multiple;
        std::int16_t natural, floodway;
        int selected;  // number of filled slots
        // Expected outcome for each command: nt, xs, fw (Floodway), br (Structure), mp (Profiles).
        // For example, "floodway only" has no natural profile, so only XS passes. Work stage 1
        // refuses all five. In multiple-profile mode only Profiles can pass, and only with more
        // than one slot filled.
        bool nt, xs, fw, br, mp;
    } cases[] = {
        {"natural", 2, false, 1, 0, 0, true, true, false, true, false},
        {"natural and floodway", 2, false, 1, 2, 0, true, true, true, true, false},
        {"floodway only", 2, false, 0, 2, 0, false, true, false, false, false},
        {"no profile", 2, false, 0, 0, 0, false, false, false, false, false},
        {"work stage 1", 1, false, 1, 2, 0, false, false, false, false, false},
        {"multiple profiles", 2, true, 1, 2, 3, false, false, false, false, true},
        {"one multiple profile", 2, true, 0, 0, 1, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingState s;
        s.workStage = c.workStage;
        s.multipleProfileMode = c.multiple;
        s.naturalProfile = c.natural;
        s.floodwayProfile = c.floodway;
        // Fills slots 1 to selected with their own numbers and leaves slot 0 untouched; with
        // selected 3 the slots hold 1, 2 and 3.
        for (int k = 1; k <= c.selected; ++k) s.selectedProfiles[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);
        RecordingUi u;
        EXPECT_EQ(checkConditionsHold(s, CheckCommand::NT, u), c.nt);
        EXPECT_EQ(checkConditionsHold(s, CheckCommand::XS, u), c.xs);
        EXPECT_EQ(checkConditionsHold(s, CheckCommand::Floodway, u), c.fw);
        EXPECT_EQ(checkConditionsHold(s, CheckCommand::Structure, u), c.br);
        EXPECT_EQ(checkConditionsHold(s, CheckCommand::Profiles, u), c.mp);
    }
}

// A floodway check without a floodway profile is refused with an Information message. Profiles
// with only one selected slot is refused with a message that has no icon.
TEST_F(CheckGatesTest, RefusalMessages) {
    state.floodwayProfile = 0;
    EXPECT_FALSE(checkConditionsHold(state, CheckCommand::Floodway, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "You must select two profile(s).");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);

    state.multipleProfileMode = true;
    state.selectedProfiles[1] = 2;
    EXPECT_FALSE(checkConditionsHold(state, CheckCommand::Profiles, ui));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, "You need to select multiple profiles.");
    EXPECT_EQ(ui.messages[1].icon, Icon::None);

    // After a multiple-profile choice the other commands are silent.
    for (auto command : {CheckCommand::NT, CheckCommand::XS, CheckCommand::Floodway, CheckCommand::Structure})
        EXPECT_FALSE(checkConditionsHold(state, command, ui));
    // Still two messages: in multiple-profile mode the four single-profile commands refuse without
    // adding one.
    EXPECT_EQ(ui.messages.size(), 2u);
}

// Work stage 1 fails the gate: the check never runs, the viewer is not emptied and no report is
// named, yet busy is still switched on and back off.
TEST_F(CheckGatesTest, RefusedCommandDoesNothingElse) {
    state.workStage = 1;
    EXPECT_FALSE(runCheckCommand(state, ui, window, CheckCommand::NT, fakeCheck()).has_value());
    EXPECT_TRUE(window.events.empty());
    EXPECT_EQ(state.currentReportFile, "");
    EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(CheckGatesTest, CommandRunsTheCheckAndNamesItsReport) {
    const struct {
        CheckCommand command;
        const char* suffix;
        const char* name;
    } commands[] = {{CheckCommand::NT, "nt", "NTCheckCall"},
                    {CheckCommand::XS, "xs", "XSCheckCall"},
                    {CheckCommand::Floodway, "fw", "FWCheckCall"},
                    {CheckCommand::Structure, "br", "STRUCCheckCall"},
                    {CheckCommand::Profiles, "mp", "PROFILESCheckCall"}};
    for (const auto& c : commands) {
        EXPECT_EQ(reportSuffix(c.command), c.suffix);
        EXPECT_EQ(checkCommandName(c.command), c.name);
    }
    state.allowableSurcharge = 0.5f;
    // XS asks no surcharge question, so only the emptying of the viewer and the check are
    // recorded, with the viewer emptied first.
    const auto result = runCheckCommand(state, ui, window, CheckCommand::XS, fakeCheck());
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->completed);
    EXPECT_EQ(window.events, (std::vector<std::string>{"empty viewer", "check"}));
    // The report name is projectBase plus "xs", not the check's "xx" path.
    EXPECT_EQ(state.currentReportFile, "/study/creek.xs");
    EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
}

// With a floodway profile and the surcharge still 0, the command asks. Yes sets 1.0 and shows it
// as "Surcharge: 1", and busy is switched on twice before the single switch off.
TEST_F(CheckGatesTest, FloodwaySurchargeQuestionYes) {
    state.floodwayProfile = 2;
    ui.yesNoAnswers = {true};
    ASSERT_TRUE(runCheckCommand(state, ui, window, CheckCommand::Floodway, fakeCheck()).has_value());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].question);
    EXPECT_EQ(ui.messages[0].icon, Icon::None);
    EXPECT_EQ(ui.messages[0].text,
              "You need to specify allowable surcharge or use 1.0 as default.\r\nDo you want to use the default value?");
    EXPECT_EQ(state.allowableSurcharge, 1.0f);
    EXPECT_EQ(window.events, (std::vector<std::string>{"panel Surcharge: 1", "empty viewer", "check"}));
    EXPECT_EQ(state.currentReportFile, "/study/creek.fw");
    EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, true, false}));
}

// Answering No opens the surcharge dialog, which here leaves 1.0; the panel text is then set twice
// before the viewer is emptied. The Structure question's wording differs from the Floodway one,
// and both are pinned exactly.
TEST_F(CheckGatesTest, StructureSurchargeQuestionNoShowsTheDialog) {
    state.floodwayProfile = 2;
    ui.yesNoAnswers = {false};
    ASSERT_TRUE(runCheckCommand(state, ui, window, CheckCommand::Structure, fakeCheck()).has_value());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "You need to specify allowable surcharge or use 1.0 as default.\r\nDo you want use the default value?");
    EXPECT_EQ(state.allowableSurcharge, 1.0f);
    EXPECT_EQ(window.events, (std::vector<std::string>{"surcharge dialog", "panel Surcharge: 1", "panel Surcharge: 1",
                                                       "empty viewer", "check"}));
    EXPECT_EQ(state.currentReportFile, "/study/creek.br");
}

// Structure without a floodway profile skips the question, yet the panel is still set and shows
// the unchanged 0.
TEST_F(CheckGatesTest, StructureWithNaturalOnlyNeverAsks) {
    ASSERT_TRUE(runCheckCommand(state, ui, window, CheckCommand::Structure, fakeCheck()).has_value());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(state.allowableSurcharge, 0.0f);
    EXPECT_EQ(window.surchargePanel(), "Surcharge: 0");
}

// A surcharge already above 0 is kept and shown as "Surcharge: 0.5" without asking.
TEST_F(CheckGatesTest, ChosenSurchargeIsNotAskedAgain) {
    state.floodwayProfile = 2;
    state.allowableSurcharge = 0.5f;
    ASSERT_TRUE(runCheckCommand(state, ui, window, CheckCommand::Floodway, fakeCheck()).has_value());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(window.surchargePanel(), "Surcharge: 0.5");
}

// Runs end to end on the support files copied into appDir, with the clock fixed to "d" and "t".
// The report must end with the marker line, whose 13 bytes are CR LF, the 9 of ---END--- and CR
// LF.
TEST_F(CheckGatesTest, NtCheckCallWritesTheNtReport) {
    test::TempDir dir;
    test::copySupportFiles(dir.path());
    state.appDir = dir.path();
    state.projectBase = (dir / "creek.").string();
    const auto result = NTCheckCall(state, ui, window, checks::fixedClock("d", "t"));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->completed);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(state.currentReportFile, (dir / "creek.nt").string());
    EXPECT_EQ(result->reportPath, state.currentReportFile);
    const std::string report = test::readFile(dir / "creek.nt");
    EXPECT_EQ(report.substr(report.size() - 13), "\r\n---END---\r\n");
}

// Without the check database the check reports failure with one error message, but the command
// still returns a result and names creek.nt as the current report.
TEST_F(CheckGatesTest, NtCheckCallNamesTheReportAlsoAfterAFailure) {
    test::TempDir dir;
    state.appDir = dir.path();  // no check database here
    state.projectBase = (dir / "creek.").string();
    const auto result = NTCheckCall(state, ui, window, checks::fixedClock("d", "t"));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: NTCheck()");
    EXPECT_EQ(state.currentReportFile, (dir / "creek.nt").string());
}

}  // namespace
}  // namespace hydrovet::app
