/*
 * Runs the profile choice dialog against the working state. load resets the dialog, copies the
 * profile names and keeps a snapshot of the state's earlier choice. clickChoice, clickEntry and
 * setBox then decide which choice is selected and what its box holds. ok turns the boxes into
 * profile numbers in the state, refuses bad combinations with a message and builds the tables.
 * cancel puts the snapshot back unless ok succeeded, and profileDialogClosed moves the work stage
 * on once a choice is confirmed. load must run before the other calls, since they read the list
 * and flags it sets.
 */
#include "selection/profile_rules.h"

#include <algorithm>

#include "common/text.h"
#include "extract/derive/check_tables.h"

namespace hydrovet::selection {

using platform::Icon;

namespace {

// The accessors use this so an index out of range reads as not enabled, not selected or an empty
// box.
bool validChoice(int choice) { return choice >= 0 && choice < kChoiceCount; }

// The name the checks print: the box text trimmed, without its first character.
std::string profileNameOf(const std::string& boxText) {
    const std::string trimmed = common::trim(boxText);
    // For example " #Q100 " trims to "#Q100" and gives "Q100"; a blank box gives an empty name.
    return trimmed.empty() ? std::string() : trimmed.substr(1);
}

bool encroached(const app::WorkingState& state, int profile) {
    // Profile numbers are 1-based, so profile 1 reads entry 0; a number of 0 or below, or past the
    // flags, counts as not encroached.
    const auto index = static_cast<std::size_t>(profile - 1);
    return profile >= 1 && index < state.profileEncroached.size() && state.profileEncroached[index];
}

}  // namespace

const std::array<std::string, kChoiceCount>& choiceCaptions() {
    static const std::array<std::string, kChoiceCount> captions = {
        "100-year Profile", "Floodway Profile",  "10-year Profile",
        "50-year Profile",  "100-year Profile ", "500-year Profile "};
    return captions;
}

std::string profileInstructionText() {
    return "For floodway analysis in HEC-RAS, the 100-yr profile must be the first profile in the flow file.\r\n"
           "HYDROVET will automatically select the first profile as the 100-yr profile. Please rearrange \r\n"
           "the profiles in the HEC-RAS flow file(preferred approach) or create a new plan with flow file\r\n"
           "that only includes 100-yr and floodway profiles if the first profile is not the 100-yr profile.";
}

ProfileTableBuilders ProfileTableBuilders::checkTables() {
    // ok calls the builders through this struct and skips either one that is empty.
    return ProfileTableBuilders{extract::createNTtable, extract::createMultiProfile};
}

void ProfileDialog::clear() {
    selected_.fill(false);
    boxes_.fill(std::string());
    selectedEntry_ = -1;
}

void ProfileDialog::load(app::WorkingState& state, ProfileDialogOrigin origin) {
    confirmed_ = false;
    selected_.fill(false);
    boxes_.fill(std::string());
    selectedEntry_ = -1;

    // After an extraction the old choice is wiped before the snapshot, so earlier_.valid is false
    // and cancel clears the choice instead of restoring it.
    if (origin == ProfileDialogOrigin::AfterExtraction) {
        state.profileSelectionDone = false;
        state.naturalProfile = 0;
        state.floodwayProfile = 0;
    }
    earlier_ = EarlierChoice{};
    earlier_.valid = state.profileSelectionDone;
    earlier_.naturalProfile = state.naturalProfile;
    earlier_.floodwayProfile = state.floodwayProfile;
    earlier_.naturalProfileName = state.naturalProfileName;
    earlier_.floodwayProfileName = state.floodwayProfileName;
    earlier_.selectedProfiles = state.selectedProfiles;
    earlier_.selectedProfileNames = state.selectedProfileNames;
    earlier_.multipleProfileMode = state.multipleProfileMode;

    profileCount_ = std::max<int>(state.profileCount, 0);
    list_.clear();
    // The list holds at most profileCount_ names, and fewer when the state has fewer names.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(profileCount_), state.profileNames.size());
    list_.assign(state.profileNames.begin(), state.profileNames.begin() + static_cast<std::ptrdiff_t>(count));

    enabled_.fill(false);
    // With one profile only the natural choice is enabled, with two or more all are, and with none
    // no choice can be clicked.
    if (profileCount_ == 1) enabled_[kNaturalChoice] = true;
    if (profileCount_ >= 2) enabled_.fill(true);
}

bool ProfileDialog::choiceEnabled(int choice) const { return validChoice(choice) && enabled_[choice]; }

bool ProfileDialog::choiceSelected(int choice) const { return validChoice(choice) && selected_[choice]; }

const std::string& ProfileDialog::box(int choice) const {
    static const std::string none;
    return validChoice(choice) ? boxes_[choice] : none;
}

void ProfileDialog::clearChoice(int choice) {
    selected_[choice] = false;
    boxes_[choice].clear();
}

void ProfileDialog::setBox(int choice, const std::string& text) {
    const bool changed = boxes_[choice] != text;
    boxes_[choice] = text;
    // Editing a multiple profile box to new text drops the natural and floodway choices, so the
    // two kinds of choice never stay selected together.
    if (changed && choice >= kTenYearChoice) {
        clearChoice(kNaturalChoice);
        clearChoice(kFloodwayChoice);
    }
}

void ProfileDialog::clickChoice(int choice) {
    if (!choiceEnabled(choice)) return;
    // Natural clears every other choice with its box; the multiple profile boxes are lost.
    if (choice == kNaturalChoice) {
        for (int k = 1; k < kChoiceCount; ++k) clearChoice(k);
        selected_[kNaturalChoice] = true;
    } else if (choice == kFloodwayChoice) {
        clearChoice(kNaturalChoice);
        for (int k = kTenYearChoice; k < kChoiceCount; ++k) clearChoice(k);
        selected_[kFloodwayChoice] = true;
        // A floodway choice takes the first profile as the natural one, so its box is filled from
        // list entry 0 and the floodway box waits for an entry click.
        if (!list_.empty()) {
            selectedEntry_ = 0;
            boxes_[kNaturalChoice] = list_.front();
        }
        boxes_[kFloodwayChoice].clear();
    } else {
        clearChoice(kNaturalChoice);
        clearChoice(kFloodwayChoice);
        // Another multiple profile choice is only deselected; boxes already filled keep their
        // text.
        for (int k = kTenYearChoice; k < kChoiceCount; ++k) selected_[k] = false;
        selected_[choice] = true;
    }
}

void ProfileDialog::clickEntry(int entry) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= list_.size()) return;
    selectedEntry_ = entry;
    // The entry goes into the box of the first selected choice in index order; with nothing
    // selected only selectedEntry_ changes.
    for (int k = 0; k < kChoiceCount; ++k) {
        if (!selected_[k]) continue;
        setBox(k, list_[static_cast<std::size_t>(entry)]);
        return;
    }
}

bool ProfileDialog::ok(app::WorkingState& state, platform::Ui& ui, const ProfileTableBuilders& builders) {
    // 1. The choice is made afresh.
    state.naturalProfile = 0;
    state.floodwayProfile = 0;
    state.selectedProfiles.fill(0);
    state.selectedProfileNames.fill(std::string());  // no name stays behind in a free slot
    state.profileSelectionDone = false;

    // 2. The natural profile.
    bool naturalFound = false;
    if (!boxes_[kNaturalChoice].empty()) {
        state.naturalProfileName = profileNameOf(boxes_[kNaturalChoice]);
        for (std::size_t k = 0; k < list_.size(); ++k) {
            if (list_[k] != boxes_[kNaturalChoice]) continue;
            state.naturalProfile = static_cast<std::int16_t>(k + 1);
            // The loop does not stop at a match, so if the list holds the name twice the later
            // profile number wins. With more than one profile, the natural profile must not be
            // encroached.
            if (profileCount_ > 1 && encroached(state, state.naturalProfile)) {
                ui.message(kNaturalEncroachedMessage, Icon::Information);
                state.naturalProfile = 0;
                return false;
            }
            naturalFound = true;
        }
    }

    // 3. The floodway profile; the natural profile is then the first profile.
    bool floodwayFound = false;
    if (!boxes_[kFloodwayChoice].empty()) {
        state.floodwayProfileName = profileNameOf(boxes_[kFloodwayChoice]);
        for (std::size_t k = 0; k < list_.size(); ++k) {
            if (list_[k] != boxes_[kFloodwayChoice]) continue;
            state.floodwayProfile = static_cast<std::int16_t>(k + 1);
            // A floodway match overrides any natural number from step 2 with profile 1.
            state.naturalProfile = 1;
            if (profileCount_ > 1 && !encroached(state, state.floodwayProfile)) {
                ui.message(kFloodwayNotEncroachedMessage, Icon::Information);
                state.floodwayProfile = 0;
                state.naturalProfile = 0;
                return false;
            }
            floodwayFound = true;
        }
    }

    // 4. The profiles of the multiple profile check, packed from slot 1 (five slots).
    int appended = 0;
    for (int choice = kTenYearChoice; choice < kChoiceCount; ++choice) {
        if (boxes_[choice].empty()) continue;
        for (std::size_t k = 0; k < list_.size(); ++k) {
            if (list_[k] != boxes_[choice]) continue;
            if (appended >= static_cast<int>(state.selectedProfiles.size())) break;
            // The counter rises before the write, so slot 0 stays zero and the first match lands
            // in slot 1; a box whose text matches two entries adds both.
            ++appended;
            state.selectedProfiles[static_cast<std::size_t>(appended)] = static_cast<std::int16_t>(k + 1);
            state.selectedProfileNames[static_cast<std::size_t>(appended)] = list_[k];
        }
    }

    // 5 to 8. The refusals.
    if (selected_[kNaturalChoice] && !naturalFound) {
        ui.message(kNoNaturalMessage, Icon::Information);
        return false;
    }
    // A floodway choice with no matching profile only warns and goes on as a multiple profile
    // choice.
    if (selected_[kFloodwayChoice] && !floodwayFound) ui.message(kMultipleOnlyMessage, Icon::Information);
    // Without a natural or floodway profile, at least two multiple profiles are needed; one alone
    // refuses.
    if (!naturalFound && !floodwayFound && appended <= 1) {
        ui.message(kTooFewProfilesMessage, Icon::Information);
        return false;
    }
    // Since a floodway match sets the natural profile to 1, this refuses exactly when the floodway
    // profile is profile 1.
    if (state.floodwayProfile != 0 && state.floodwayProfile == state.naturalProfile) {
        ui.message(kSameNaturalFloodwayMessage, Icon::Information);
        return false;
    }

    // 9. The NT table for a natural or floodway choice.
    if (state.naturalProfile != 0 || state.floodwayProfile != 0) {
        // The NT table is built before the duplicate check below, so a refusal there leaves it
        // built while profileSelectionDone stays false.
        ui.setBusy(true);
        if (builders.ntTable) builders.ntTable(state, ui);
        ui.setBusy(false);
    }

    // 10, 11. The multiple profile table.
    state.multipleProfileMode = false;
    if (appended > 0) {
        // Any profile number appearing in two slots refuses; empty slots (zero) are not compared.
        for (std::size_t a = 1; a <= state.selectedProfiles.size(); ++a)
            for (std::size_t b = a + 1; b <= state.selectedProfiles.size(); ++b)
                if (state.selectedProfiles[a] != 0 && state.selectedProfiles[a] == state.selectedProfiles[b]) {
                    ui.message(kSameProfileTwiceMessage, Icon::Information);
                    return false;
                }
        if (builders.multiProfileTable) builders.multiProfileTable(state, ui);
        state.multipleProfileMode = true;
    }

    // 12. Confirmed; the dialog closes.
    state.profileSelectionDone = true;
    confirmed_ = true;
    return true;
}

void ProfileDialog::cancel(app::WorkingState& state) {
    // After a successful ok the new choice stands. A refused ok has already reset the state's
    // numbers, so the restore below is what brings them back.
    if (confirmed_) return;
    if (earlier_.valid) {
        state.naturalProfile = earlier_.naturalProfile;
        state.floodwayProfile = earlier_.floodwayProfile;
        state.naturalProfileName = earlier_.naturalProfileName;
        state.floodwayProfileName = earlier_.floodwayProfileName;
        state.selectedProfiles = earlier_.selectedProfiles;
        state.selectedProfileNames = earlier_.selectedProfileNames;
        state.multipleProfileMode = earlier_.multipleProfileMode;
        state.profileSelectionDone = true;
        return;
    }
    // With no earlier confirmed choice only the numbers and the done flag are cleared; names and
    // multiple profile slots keep what ok or load left.
    state.naturalProfile = 0;
    state.floodwayProfile = 0;
    state.profileSelectionDone = false;
}

void profileDialogClosed(app::WorkingState& state) {
    // The stage moves to 2 only after a confirmed choice; otherwise it is left as it was.
    if (state.profileSelectionDone) state.workStage = 2;
}

}  // namespace hydrovet::selection
