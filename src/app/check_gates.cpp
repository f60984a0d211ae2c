/*
 * Puts a gate in front of each check command of the main window. runCheckCommand shows the busy
 * pointer, asks checkConditionsHold whether the working state allows the command, lets
 * prepareSurcharge settle allowableSurcharge for the floodway and structure checks, empties the
 * viewer through the CheckWindow hooks, runs the given procedure and records the report name built
 * from reportSuffix. The five *CheckCall functions only wrap their check and the report clock into
 * a CheckProcedure.
 */
#include "app/check_gates.h"

#include "checks/fw_check.h"
#include "checks/mp_check.h"
#include "checks/nt_check.h"
#include "checks/xs_check.h"

#include "checks/structure/structure_check.h"
#include "selection/surcharge_rules.h"

namespace hydrovet::app {

using platform::Icon;

std::string_view checkCommandName(CheckCommand command) {
    switch (command) {
    case CheckCommand::NT: return "NTCheckCall";
    case CheckCommand::XS: return "XSCheckCall";
    case CheckCommand::Floodway: return "FWCheckCall";
    case CheckCommand::Structure: return "STRUCCheckCall";
    case CheckCommand::Profiles: return "PROFILESCheckCall";
    }
    // Reached only by a value outside the five enumerators, which gets an empty name.
    return "";
}

std::string_view reportSuffix(CheckCommand command) {
    switch (command) {
    case CheckCommand::NT: return "nt";
    case CheckCommand::XS: return "xs";
    case CheckCommand::Floodway: return "fw";
    case CheckCommand::Structure: return "br";
    case CheckCommand::Profiles: return "mp";
    }
    // As above: a value outside the enumerators gives an empty suffix, so the report name becomes
    // projectBase alone.
    return "";
}

// Loads the dialog from the state and confirms it at once; when ok yields no panel text, the
// status bar keeps its old text.
void CheckWindow::showSurchargeDialog(WorkingState& state, platform::Ui& ui) {
    selection::SurchargeDialog dialog;
    dialog.load(state, ui);
    if (const auto panel = dialog.ok(state)) setSurchargePanel(*panel);
}

int selectedProfileCount(const WorkingState& state) {
    int count = 0;
    // Zero marks an unused slot, so {3, 0, 5} counts 2.
    for (const std::int16_t profile : state.selectedProfiles)
        if (profile != 0) ++count;
    return count;
}

bool checkConditionsHold(const WorkingState& state, CheckCommand command, platform::Ui& ui) {
    // Every command needs work stage 2; at any other stage all five return false without a
    // message.
    if (state.workStage != 2) return false;
    switch (command) {
    case CheckCommand::NT:
    case CheckCommand::Structure:
        return !state.multipleProfileMode && state.naturalProfile != 0;
    case CheckCommand::XS:
        // XS is the one command that also runs with only a floodway profile, e.g. natural 0 and
        // floodway 2.
        return !state.multipleProfileMode && (state.naturalProfile != 0 || state.floodwayProfile != 0);
    case CheckCommand::Floodway:
        if (state.multipleProfileMode) return false;
        // Only here and in the profiles case does a failed gate explain itself; the other refusals
        // are silent.
        if (state.naturalProfile == 0 || state.floodwayProfile == 0) {
            ui.message(kTwoProfilesMessage, Icon::Information);
            return false;
        }
        return true;
    case CheckCommand::Profiles:
        if (!state.multipleProfileMode) return false;
        // A single chosen profile, e.g. {4, 0, 0}, counts 1 and is refused with the message.
        if (selectedProfileCount(state) <= 1) {
            ui.message(kMultipleProfilesMessage, Icon::None);
            return false;
        }
        return true;
    }
    return false;
}

std::string surchargeQuestion(SurchargeWording wording) {
    return std::string("You need to specify allowable surcharge or use 1.0 as default.\r\n") +
           (wording == SurchargeWording::Floodway ? "Do you want to use the default value?"
                                                  : "Do you want use the default value?");
}

void prepareSurcharge(WorkingState& state, platform::Ui& ui, CheckWindow& window, CheckCommand command) {
    // Commands other than floodway and structure leave the surcharge, the panel and the pointer
    // untouched.
    if (command != CheckCommand::Floodway && command != CheckCommand::Structure) return;
    // Any surcharge already set skips the question; with surcharge 0, a structure check and
    // floodway profile 0 there is no question, and the panel below shows the 0.
    const bool ask = state.allowableSurcharge == 0.0f &&
                     (command == CheckCommand::Floodway || state.floodwayProfile != 0);
    if (ask) {
        const auto wording =
            command == CheckCommand::Floodway ? SurchargeWording::Floodway : SurchargeWording::Structure;
        if (ui.askYesNo(surchargeQuestion(wording), Icon::None))
            state.allowableSurcharge = 1.0f;
        else
            window.showSurchargeDialog(state, ui);
    }
    // Runs whether or not the question was asked, so the panel always matches the state before the
    // check.
    window.setSurchargePanel(selection::surchargePanelText(state.allowableSurcharge));
    // Shows the busy pointer again after the modal question or dialog.
    ui.setBusy(true);
}

std::optional<checks::CheckResult> runCheckCommand(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                                   CheckCommand command, const CheckProcedure& check) {
    ui.setBusy(true);
    if (!checkConditionsHold(state, command, ui)) {
        ui.setBusy(false);
        return std::nullopt;
    }
    prepareSurcharge(state, ui, window, command);
    // Emptied after the gate and the surcharge step, so a refused command leaves the previous
    // report on screen.
    window.emptyReportViewer();
    checks::CheckResult result = check(state, ui);
    // Set only after the check returns, so during the check currentReportFile still names the
    // previous report; the suffix follows projectBase with no separator.
    state.currentReportFile = state.projectBase + std::string(reportSuffix(command));
    ui.setBusy(false);
    return result;
}

std::optional<checks::CheckResult> NTCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                               const checks::ReportClock& clock) {
    return runCheckCommand(state, ui, window, CheckCommand::NT,
                           [&clock](WorkingState& s, platform::Ui& u) { return checks::NTCheck(s, u, clock); });
}

std::optional<checks::CheckResult> XSCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                               const checks::ReportClock& clock) {
    return runCheckCommand(state, ui, window, CheckCommand::XS,
                           [&clock](WorkingState& s, platform::Ui& u) { return checks::XSCheck(s, u, clock); });
}

std::optional<checks::CheckResult> FWCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                               const checks::ReportClock& clock) {
    return runCheckCommand(state, ui, window, CheckCommand::Floodway,
                           [&clock](WorkingState& s, platform::Ui& u) { return checks::FWCheck(s, u, clock); });
}

std::optional<checks::CheckResult> PROFILESCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                                     const checks::ReportClock& clock) {
    return runCheckCommand(state, ui, window, CheckCommand::Profiles, [&clock](WorkingState& s, platform::Ui& u) {
        return checks::multiProfileCheck(s, u, clock);
    });
}

std::optional<checks::CheckResult> STRUCCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                                  const checks::ReportClock& clock) {
    return runCheckCommand(state, ui, window, CheckCommand::Structure,
                           [&clock](WorkingState& s, platform::Ui& u) { return checks::strucCheck(s, u, clock); });
}

}  // namespace hydrovet::app
