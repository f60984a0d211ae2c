// The rules of the profile dialog: load, clicks, and "OK" steps 1 to 12 with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkdb/database.h"
#include "selection/profile_rules.h"
#include "support/test_support.h"

namespace hydrovet::selection {
namespace {

using platform::Icon;
using platform::RecordingUi;

// Fixture for the profile dialog tests. The state holds four profiles and only the second is
// encroached. The two table builders are replaced by stubs that record their calls, so each test
// can check which builder "OK" ran and what state that builder saw.
class ProfileRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Report order: " 100yr" natural, " FW" encroached, " 10yr", " 500yr".
        state.profileCount = 4;
        state.profileNames = {" 100yr", " FW", " 10yr", " 500yr"};
        state.profileEncroached = {false, true, false, false};
        // Work stage 1 is the stage the close tests expect to keep when no choice stands, and to
        // leave for 2 after a confirmed choice.
        state.workStage = 1;
        // Records the 1-based natural profile the dialog stored before this builder ran. For
        // example, choosing entry 0 gives "nt natural=1".
        builders.ntTable = [this](app::WorkingState& s, platform::Ui&) {
            calls.push_back("nt natural=" + std::to_string(s.naturalProfile));
        };
        // Joins the slot numbers with no separator. Picking entries 2, 0 and 3 (profiles 3, 1 and
        // 4) is expected to give "31400", with zeros for the unused slots.
        builders.multiProfileTable = [this](app::WorkingState& s, platform::Ui&) {
            std::string slots;
            for (auto p : s.selectedProfiles) slots += std::to_string(p);
            calls.push_back("mp slots=" + slots);
        };
    }

    // Every shown message must carry the information icon; a message with another icon fails the
    // test and still appears in the returned texts.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& m : ui.messages) {
            EXPECT_EQ(m.icon, Icon::Information) << m.text;
            texts.push_back(m.text);
        }
        return texts;
    }

    app::WorkingState state;
    RecordingUi ui;
    ProfileTableBuilders builders;
    std::vector<std::string> calls;
    // The fixture's dialog is shared by the tests that use a single dialog; the refusal and cancel
    // tests build their own dialogs.
    ProfileDialog dialog;
};

// The number of enabled choices depends on profileCount, not on the size of profileNames. With 0
// profiles nothing is enabled. With 1 profile only the natural choice is enabled. With 2 or more
// profiles all six choices are enabled.
TEST_F(ProfileRulesTest, LoadFillsTheListAndEnablesChoicesByProfileCount) {
    struct Case {
        int count;
        std::vector<bool> enabled;
        std::size_t listSize;
    } cases[] = {
        {0, {false, false, false, false, false, false}, 0},
        {1, {true, false, false, false, false, false}, 1},
        {2, {true, true, true, true, true, true}, 2},
        {4, {true, true, true, true, true, true}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        state.profileCount = static_cast<std::int16_t>(c.count);
        // The same dialog is loaded once per case and its list size must equal the count each
        // time, so load has to refill the list rather than append to it.
        dialog.load(state, ProfileDialogOrigin::SelectProfileCommand);
        EXPECT_EQ(dialog.list().size(), c.listSize);
        for (int k = 0; k < kChoiceCount; ++k) EXPECT_EQ(dialog.choiceEnabled(k), c.enabled[k]) << k;
    }
    // After the last case (count 4) the list starts with the first name, leading blank kept.
    EXPECT_EQ(dialog.list().front(), " 100yr");
}

TEST_F(ProfileRulesTest, CaptionsAndInstruction) {
    // The captions are compared byte for byte. Captions 4 and 5 end in a blank that caption 0
    // lacks.
    EXPECT_EQ(choiceCaptions()[0], "100-year Profile");
    EXPECT_EQ(choiceCaptions()[4], "100-year Profile ");
    EXPECT_EQ(choiceCaptions()[5], "500-year Profile ");
    // The instruction breaks its lines with CR LF and has no line end after its last sentence.
    EXPECT_EQ(profileInstructionText(),
              "For floodway analysis in HEC-RAS, the 100-yr profile must be the first profile in the flow file.\r\n"
              "HYDROVET will automatically select the first profile as the 100-yr profile. Please rearrange \r\n"
              "the profiles in the HEC-RAS flow file(preferred approach) or create a new plan with flow file\r\n"
              "that only includes 100-yr and floodway profiles if the first profile is not the 100-yr profile.");
}

TEST_F(ProfileRulesTest, ClicksFillAndClearTheBoxes) {
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    // An entry click fills a box only when some choice is selected.
    dialog.clickEntry(2);  // no choice selected: nothing
    for (int k = 0; k < kChoiceCount; ++k) EXPECT_EQ(dialog.box(k), "");

    // Selecting the floodway choice also selects list entry 0 and fills the natural box with the
    // first profile. The floodway box waits for the next entry click.
    dialog.clickChoice(kFloodwayChoice);
    EXPECT_TRUE(dialog.choiceSelected(kFloodwayChoice));
    EXPECT_EQ(dialog.selectedEntry(), 0);
    EXPECT_EQ(dialog.box(kNaturalChoice), " 100yr");
    EXPECT_EQ(dialog.box(kFloodwayChoice), "");
    dialog.clickEntry(1);
    EXPECT_EQ(dialog.box(kFloodwayChoice), " FW");
    EXPECT_EQ(dialog.box(kNaturalChoice), " 100yr");

    // Moving to a multiple-profile choice deselects the floodway choice and empties both the
    // natural and the floodway boxes.
    dialog.clickChoice(kFiftyYearChoice);
    EXPECT_FALSE(dialog.choiceSelected(kFloodwayChoice));
    EXPECT_EQ(dialog.box(kNaturalChoice), "");
    EXPECT_EQ(dialog.box(kFloodwayChoice), "");
    dialog.clickEntry(2);
    EXPECT_EQ(dialog.box(kFiftyYearChoice), " 10yr");
    // Switching between choices of the multiple-profile group keeps the boxes already filled in
    // that group.
    dialog.clickChoice(kFiveHundredYearChoice);
    EXPECT_FALSE(dialog.choiceSelected(kFiftyYearChoice));
    dialog.clickEntry(3);
    EXPECT_EQ(dialog.box(kFiftyYearChoice), " 10yr");  // boxes of the group stay
    EXPECT_EQ(dialog.box(kFiveHundredYearChoice), " 500yr");

    // The natural choice deselects choices 1 to 5 and empties their boxes. Its own box stays empty
    // until an entry is clicked.
    dialog.clickChoice(kNaturalChoice);
    for (int k = 1; k < kChoiceCount; ++k) {
        EXPECT_FALSE(dialog.choiceSelected(k));
        EXPECT_EQ(dialog.box(k), "");
    }
    dialog.clickEntry(0);
    EXPECT_EQ(dialog.box(kNaturalChoice), " 100yr");
}

TEST_F(ProfileRulesTest, NaturalProfileOnly) {
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    dialog.clickChoice(kNaturalChoice);
    dialog.clickEntry(0);
    // "OK" returns true only for a confirmed choice.
    ASSERT_TRUE(dialog.ok(state, ui, builders));
    EXPECT_TRUE(messages().empty());
    // Entry 0 is stored as profile 1.
    EXPECT_EQ(state.naturalProfile, 1);
    EXPECT_EQ(state.floodwayProfile, 0);
    EXPECT_EQ(state.naturalProfileName, "00yr");  // trimmed, without its first character
    EXPECT_FALSE(state.multipleProfileMode);
    EXPECT_TRUE(state.profileSelectionDone);
    EXPECT_EQ(calls, std::vector<std::string>{"nt natural=1"});
    // The busy state is switched on before the table is built and off after it.
    EXPECT_EQ(ui.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(ProfileRulesTest, NaturalAndFloodwayProfiles) {
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    dialog.clickChoice(kFloodwayChoice);
    dialog.clickEntry(1);
    ASSERT_TRUE(dialog.ok(state, ui, builders));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(state.naturalProfile, 1);
    // Entry 1 is stored as floodway profile 2. The stored name loses its first character, so " FW"
    // becomes "W".
    EXPECT_EQ(state.floodwayProfile, 2);
    EXPECT_EQ(state.floodwayProfileName, "W");
    EXPECT_FALSE(state.multipleProfileMode);
    // With a floodway profile only the natural-profile table is built. All multiple-profile slots
    // stay 0.
    EXPECT_EQ(calls, std::vector<std::string>{"nt natural=1"});
    for (auto p : state.selectedProfiles) EXPECT_EQ(p, 0);
}

// Each case uses a fresh dialog and cleared messages and calls. Only the encroachment flags of the
// state change between cases. Every refusal must return false and show exactly the listed message.
// It must also leave both profile numbers at 0, not mark the selection done, and build no table.
TEST_F(ProfileRulesTest, RefusalsKeepTheDialogOpen) {
    struct Case {
        const char* name;
        std::vector<bool> encroached;
        std::vector<std::pair<int, int>> clicks;  // (choice, entry); entry -1: no list click
        std::vector<std::string> messages;
        std::int16_t natural, floodway;
    } cases[] = {
        {"natural profile with encroachments", {true, true, false, false}, {{kNaturalChoice, 0}},
         {kNaturalEncroachedMessage}, 0, 0},
        {"floodway profile without encroachments", {false, false, false, false}, {{kFloodwayChoice, 2}},
         {kFloodwayNotEncroachedMessage}, 0, 0},
        // The first profile as floodway profile: the encroachment tests refuse it before the
        // test of step 8 is reached.
        {"first profile as floodway, not encroached", {false, true, false, false}, {{kFloodwayChoice, 0}},
         {kFloodwayNotEncroachedMessage}, 0, 0},
        {"first profile as floodway, encroached", {true, true, false, false}, {{kFloodwayChoice, 0}},
         {kNaturalEncroachedMessage}, 0, 0},
        {"natural choice without a profile", {false, true, false, false}, {{kNaturalChoice, -1}}, {kNoNaturalMessage},
         0, 0},
        {"one multiple profile", {false, true, false, false}, {{kTenYearChoice, 2}}, {kTooFewProfilesMessage}, 0, 0},
        {"nothing chosen", {false, true, false, false}, {}, {kTooFewProfilesMessage}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        calls.clear();
        state.profileEncroached = c.encroached;
        ProfileDialog d;
        d.load(state, ProfileDialogOrigin::AfterExtraction);
        for (const auto& [choice, entry] : c.clicks) {
            d.clickChoice(choice);
            if (entry >= 0) d.clickEntry(entry);
        }
        EXPECT_FALSE(d.ok(state, ui, builders));
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(state.naturalProfile, c.natural);
        EXPECT_EQ(state.floodwayProfile, c.floodway);
        EXPECT_FALSE(state.profileSelectionDone);
        EXPECT_TRUE(calls.empty());
    }
}

// With one profile the encroachment tests are skipped. The natural profile is accepted here even
// though it is encroached, which the four-profile state would refuse.
TEST_F(ProfileRulesTest, SingleProfileSkipsTheEncroachmentTests) {
    state.profileCount = 1;
    state.profileNames = {" 100yr"};
    state.profileEncroached = {true};
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    dialog.clickChoice(kNaturalChoice);
    dialog.clickEntry(0);
    ASSERT_TRUE(dialog.ok(state, ui, builders));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(state.naturalProfile, 1);
}

TEST_F(ProfileRulesTest, FloodwayChoiceWithoutFloodwayProfileGoesOnWithTheNaturalProfile) {
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    dialog.clickChoice(kFloodwayChoice);  // box 0 gets the first profile, box 1 stays empty
    // "OK" still succeeds here: it shows the multiple-only message with the information icon and
    // goes on as a natural-only choice.
    ASSERT_TRUE(dialog.ok(state, ui, builders));
    EXPECT_EQ(messages(), std::vector<std::string>{kMultipleOnlyMessage});
    EXPECT_EQ(state.naturalProfile, 1);
    EXPECT_EQ(state.floodwayProfile, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"nt natural=1"});
    EXPECT_TRUE(state.profileSelectionDone);
}

// Three multiple-profile choices, clicked out of order. The test expects the names stored in slots
// 1 to 3 by choice and slot 4 left empty. Both natural and floodway numbers are 0 in
// multiple-profile mode.
TEST_F(ProfileRulesTest, MultipleProfiles) {
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    dialog.clickChoice(kTenYearChoice);
    dialog.clickEntry(2);
    dialog.clickChoice(kHundredYearChoice);
    dialog.clickEntry(0);
    dialog.clickChoice(kFiveHundredYearChoice);
    dialog.clickEntry(3);
    ASSERT_TRUE(dialog.ok(state, ui, builders));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(state.naturalProfile, 0);
    EXPECT_EQ(state.floodwayProfile, 0);
    EXPECT_TRUE(state.multipleProfileMode);
    EXPECT_TRUE(state.profileSelectionDone);
    EXPECT_EQ(calls, std::vector<std::string>{"mp slots=31400"});
    EXPECT_EQ(state.selectedProfileNames[1], " 10yr");
    EXPECT_EQ(state.selectedProfileNames[2], " 100yr");
    EXPECT_EQ(state.selectedProfileNames[3], " 500yr");
    EXPECT_EQ(state.selectedProfileNames[4], "");
}

TEST_F(ProfileRulesTest, SameProfileTwiceBuildsNoMultipleProfileTable) {
    // Multiple-profile mode is switched on beforehand to show that a refused "OK" switches it off.
    state.multipleProfileMode = true;
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    dialog.clickChoice(kTenYearChoice);
    dialog.clickEntry(2);
    dialog.clickChoice(kHundredYearChoice);
    // Entry 2 a second time: the same profile in two slots.
    dialog.clickEntry(2);
    EXPECT_FALSE(dialog.ok(state, ui, builders));
    EXPECT_EQ(messages(), std::vector<std::string>{kSameProfileTwiceMessage});
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(state.multipleProfileMode);
    EXPECT_FALSE(state.profileSelectionDone);
}

// A confirmed choice followed by profileDialogClosed moves the work stage to 2. The second dialog,
// opened by the Select Profile command, holds the earlier values from load. Its refused "OK"
// zeroes the natural profile; cancel followed by profileDialogClosed is expected to bring back
// every earlier value and keep stage 2.
TEST_F(ProfileRulesTest, CancelKeepsAnEarlierConfirmedChoice) {
    // A confirmed natural and floodway choice.
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    dialog.clickChoice(kFloodwayChoice);
    dialog.clickEntry(1);
    ASSERT_TRUE(dialog.ok(state, ui, builders));
    profileDialogClosed(state);
    EXPECT_EQ(state.workStage, 2);

    // Select Profile again, a refused attempt, then the close box.
    ProfileDialog again;
    again.load(state, ProfileDialogOrigin::SelectProfileCommand);
    EXPECT_EQ(state.naturalProfile, 1);  // the earlier choice stands while the dialog is open
    EXPECT_TRUE(state.profileSelectionDone);
    again.clickChoice(kTenYearChoice);
    again.clickEntry(2);
    EXPECT_FALSE(again.ok(state, ui, builders));
    // A single ten-year choice is refused as too few profiles, and the refusal clears the earlier
    // natural profile.
    EXPECT_EQ(state.naturalProfile, 0);
    again.cancel(state);
    profileDialogClosed(state);
    EXPECT_EQ(state.naturalProfile, 1);
    EXPECT_EQ(state.floodwayProfile, 2);
    EXPECT_EQ(state.floodwayProfileName, "W");
    EXPECT_FALSE(state.multipleProfileMode);
    EXPECT_TRUE(state.profileSelectionDone);
    EXPECT_EQ(state.workStage, 2);
}

// Loading after an extraction clears the earlier natural profile and the done flag at once. Cancel
// then brings nothing back.
TEST_F(ProfileRulesTest, AfterAnExtractionCancelLeavesNoChoice) {
    state.naturalProfile = 1;
    state.profileSelectionDone = true;
    state.workStage = 1;  // set by the extraction command before the dialog opens
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    EXPECT_EQ(state.naturalProfile, 0);
    EXPECT_FALSE(state.profileSelectionDone);
    dialog.cancel(state);
    profileDialogClosed(state);
    EXPECT_EQ(state.naturalProfile, 0);
    EXPECT_FALSE(state.profileSelectionDone);
    EXPECT_EQ(state.workStage, 1);  // no choice stands: the checks stay closed
}

// Without a confirmed earlier choice, cancel leaves the multiple-profile slots and mode as they
// were, and the selection is still not done.
TEST_F(ProfileRulesTest, CancelWithoutEarlierChoiceKeepsMultipleProfiles) {
    state.selectedProfiles[1] = 3;
    state.selectedProfiles[2] = 4;
    state.multipleProfileMode = true;
    dialog.load(state, ProfileDialogOrigin::SelectProfileCommand);
    dialog.cancel(state);
    EXPECT_EQ(state.selectedProfiles[1], 3);
    EXPECT_TRUE(state.multipleProfileMode);
    EXPECT_FALSE(state.profileSelectionDone);
    profileDialogClosed(state);
    EXPECT_EQ(state.workStage, 1);
}

// The ok overload without builders is used here. appDir points at the temporary copy of the
// support files, which include check.mdb. After a natural-only choice the test expects the "nt"
// table of that database to hold no rows.
TEST_F(ProfileRulesTest, OkBuildsTheCheckTablesOfTheDatabase) {
    test::TempDir dir;
    test::copySupportFiles(dir.path());
    state.appDir = dir.path();
    dialog.load(state, ProfileDialogOrigin::AfterExtraction);
    dialog.clickChoice(kNaturalChoice);
    dialog.clickEntry(0);
    ASSERT_TRUE(dialog.ok(state, ui));
    EXPECT_TRUE(ui.messages.empty());
    checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
    EXPECT_FALSE(db.hasRows("nt"));
}

}  // namespace
}  // namespace hydrovet::selection
