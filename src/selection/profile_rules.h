// The rules of the profile dialog ("Select Profile(s)"): the reviewer picks among the profiles of
// the HEC-RAS report either the natural (100-year) profile, the natural and the floodway profile,
// or two to four profiles for the multiple profile check. Confirming builds the NT table and,
// for multiple profiles, the multiple-profile table.
//
// The dialog has six choices, each with a read-only box that only these rules fill:
//   0 "100-year Profile"  1 "Floodway Profile"            (one group of exclusive options)
//   2 "10-year Profile"   3 "50-year Profile"  4 "100-year Profile "  5 "500-year Profile "
//                                                          (the group "Multiple Profiles")
// and the list of the report's profile names. These rules are what the dialog does, so that the
// desktop dialog and the command-line front end drive the same logic.
//
// An earlier confirmed choice survives a dialog that is closed without "OK": the choice is
// cleared when "OK" is pressed, not when the dialog opens (except after an extraction, which
// emptied the tables that choice was built on).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "state/working_state.h"
#include "platform/ui.h"

namespace hydrovet::selection {

inline constexpr const char* kProfileDialogCaption = "Select Profile(s)";
inline constexpr int kChoiceCount = 6;

enum Choice : int {
    kNaturalChoice = 0,
    kFloodwayChoice = 1,
    kTenYearChoice = 2,
    kFiftyYearChoice = 3,
    kHundredYearChoice = 4,
    kFiveHundredYearChoice = 5,
};

// The captions of choices 0 to 5 ("100-year Profile " and "500-year Profile " end in a blank).
const std::array<std::string, kChoiceCount>& choiceCaptions();
// The instruction shown above the list: four lines joined by CR LF.
std::string profileInstructionText();

// The messages of "OK".
inline constexpr const char* kNaturalEncroachedMessage = "The Natural Profile can not have Encroachment.";
inline constexpr const char* kFloodwayNotEncroachedMessage = "The Floodway Profile must have Encroachment.";
inline constexpr const char* kNoNaturalMessage = "You must select a Natural profile.";
inline constexpr const char* kMultipleOnlyMessage = "You can only run multiple profile check.";
inline constexpr const char* kTooFewProfilesMessage = "For multiple profiles, you must select more than one profiles.";
inline constexpr const char* kSameNaturalFloodwayMessage = "You must select different Profiles for Natureal and Floodway.";
inline constexpr const char* kSameProfileTwiceMessage = "You must not select same profile twice.";

// The table builders "OK" calls; by default the check-table builders of the extraction
// (createNTtable and createMultiProfile), which read the choice from the working state.
struct ProfileTableBuilders {
    std::function<void(app::WorkingState&, platform::Ui&)> ntTable;
    std::function<void(app::WorkingState&, platform::Ui&)> multiProfileTable;
    static ProfileTableBuilders checkTables();
};

// Who opens the dialog.
enum class ProfileDialogOrigin {
    AfterExtraction,       // the main window, right after a successful extraction
    SelectProfileCommand,  // "Select &Profile" (F3)
};

class ProfileDialog {
public:
    // Load: fills the list with the first profileCount profile names and enables the choices
    // (none without profiles, only choice 0 with one profile, all six with two or more).
    // After an extraction the earlier choice is gone with the tables it was built on:
    // profileSelectionDone false, naturalProfile and floodwayProfile 0. From the Select Profile
    // command the earlier choice stands until "OK" and is kept when the dialog is cancelled.
    void load(app::WorkingState& state, ProfileDialogOrigin origin);

    const std::vector<std::string>& list() const { return list_; }
    bool choiceEnabled(int choice) const;
    bool choiceSelected(int choice) const;
    const std::string& box(int choice) const;
    // The selected list entry (0-based), -1 when none.
    int selectedEntry() const { return selectedEntry_; }

    // A choice clicked (a disabled choice does nothing):
    //  0: clears choices 1 to 5 and their boxes;
    //  1: clears choices 0 and 2 to 5 and their boxes, selects the first list entry, puts its
    //     text in box 0 and empties box 1 (the natural profile is the first profile);
    //  2 to 5: clears choices 0 and 1 and boxes 0 and 1 (and the other choices of the group).
    void clickChoice(int choice);
    // A list entry clicked (0-based): its text goes into the box of the first selected choice;
    // nothing when no choice is selected. A box of choices 2 to 5 that changes clears choices 0
    // and 1 and boxes 0 and 1.
    void clickEntry(int entry);

    // "Clear": no choice selected, every box empty, no list entry selected. The working state is
    // not touched.
    void clear();

    // "OK", steps 1 to 12. Messages are shown with the information icon. Returns true when the
    // dialog closes (a choice was confirmed); false when it stays open after a message.
    bool ok(app::WorkingState& state, platform::Ui& ui,
            const ProfileTableBuilders& builders = ProfileTableBuilders::checkTables());

    // The close box: no choice confirmed. An earlier valid choice (profileSelectionDone when
    // the dialog opened) is put back as it was; otherwise naturalProfile and floodwayProfile are
    // 0 and profileSelectionDone false, while selectedProfiles and multipleProfileMode keep what
    // they hold.
    void cancel(app::WorkingState& state);

    bool confirmed() const { return confirmed_; }

private:
    struct EarlierChoice {
        bool valid = false;
        std::int16_t naturalProfile = 0;
        std::int16_t floodwayProfile = 0;
        std::string naturalProfileName;
        std::string floodwayProfileName;
        app::OneBased<std::int16_t, 5> selectedProfiles;
        app::OneBased<std::string, 5> selectedProfileNames;
        bool multipleProfileMode = false;
    };

    void setBox(int choice, const std::string& text);
    void clearChoice(int choice);

    int profileCount_ = 0;
    std::vector<std::string> list_;
    std::array<bool, kChoiceCount> enabled_{};
    std::array<bool, kChoiceCount> selected_{};
    std::array<std::string, kChoiceCount> boxes_{};
    int selectedEntry_ = -1;
    bool confirmed_ = false;
    EarlierChoice earlier_;
};

// After the profile dialog has closed, whichever way: workStage becomes 2 when a choice stands
// (one was confirmed, or an earlier valid choice was kept); otherwise it stays as it is.
void profileDialogClosed(app::WorkingState& state);

}  // namespace hydrovet::selection
