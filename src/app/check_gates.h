// The gates in front of the check commands of the main window (NT, XS, Floodway, Structure,
// Multiple Profiles). Each command shows the busy pointer and tests the working state; when the
// conditions fail it does nothing more (the floodway and multiple-profile commands show one
// message). When they hold it does what comes before its check (the surcharge question of the
// floodway and structure checks), empties the report viewer, runs the check, names the check's
// report in currentReportFile, and restores the normal pointer.
//
//   command             conditions                                               report
//   NTCheckCall         workStage 2, no multiple profiles, natural profile        "nt"
//   XSCheckCall         workStage 2, no multiple profiles, natural or floodway    "xs"
//   FWCheckCall         workStage 2, no multiple profiles; then both profiles     "fw"
//   STRUCCheckCall      workStage 2, no multiple profiles, natural profile        "br"
//   PROFILESCheckCall   workStage 2, multiple profiles; then two or more chosen   "mp"
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "state/working_state.h"
#include "checks/report_writer.h"
#include "platform/ui.h"

namespace hydrovet::app {

enum class CheckCommand { NT, XS, Floodway, Structure, Profiles };

// "NTCheckCall", "XSCheckCall", "FWCheckCall", "STRUCCheckCall", "PROFILESCheckCall".
std::string_view checkCommandName(CheckCommand command);
// "nt", "xs", "fw", "br", "mp".
std::string_view reportSuffix(CheckCommand command);

// The messages of the gates.
inline constexpr const char* kTwoProfilesMessage = "You must select two profile(s).";
inline constexpr const char* kMultipleProfilesMessage = "You need to select multiple profiles.";

// What a check command does to the main window besides the working state. The desktop window
// overrides the hooks; headless callers use it as it is.
class CheckWindow {
public:
    virtual ~CheckWindow() = default;
    // Loads nothing into the report viewer, hides it and lets pending window events run.
    virtual void emptyReportViewer() {}
    // The third panel of the status bar.
    virtual void setSurchargePanel(const std::string& text) { surchargePanel_ = text; }
    // The surcharge dialog, shown modally when the reviewer declines the default surcharge. The
    // default confirms the dialog as it loads: a surcharge not yet chosen becomes 1.
    virtual void showSurchargeDialog(WorkingState& state, platform::Ui& ui);

    const std::string& surchargePanel() const { return surchargePanel_; }

private:
    std::string surchargePanel_;
};

// Non-zero entries of selectedProfiles.
int selectedProfileCount(const WorkingState& state);

// The working-state conditions of a command. Shows "You must select two profile(s)."
// (information icon) when the floodway check lacks one of its two profiles, and "You need to
// select multiple profiles." (no icon) when fewer than two multiple profiles are chosen.
bool checkConditionsHold(const WorkingState& state, CheckCommand command, platform::Ui& ui);

// The surcharge question (Yes/No, no icon): "You need to specify allowable surcharge or use 1.0
// as default." and, on the next line, "Do you want to use the default value?" (floodway) or
// "Do you want use the default value?" (structure).
enum class SurchargeWording { Floodway, Structure };
std::string surchargeQuestion(SurchargeWording wording);

// What comes before the floodway and structure checks: the question when allowableSurcharge is 0
// (for the structure check only when a floodway profile is chosen); Yes sets 1, No shows the
// surcharge dialog. Then the surcharge panel shows "Surcharge: " and the value, and the busy
// pointer is shown again. Other commands: nothing.
void prepareSurcharge(WorkingState& state, platform::Ui& ui, CheckWindow& window, CheckCommand command);

// A check procedure as the commands run it.
using CheckProcedure = std::function<checks::CheckResult(WorkingState& state, platform::Ui& ui)>;

// Runs one check command: busy pointer, conditions, what comes before the check, viewer emptied,
// the check, currentReportFile = projectBase + the suffix, normal pointer. Returns the check's
// result, or nullopt when the conditions failed.
std::optional<checks::CheckResult> runCheckCommand(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                                   CheckCommand command, const CheckProcedure& check);

// The NT command: NTCheck behind its gate.
std::optional<checks::CheckResult> NTCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                               const checks::ReportClock& clock = checks::systemClock());

// The XS (cross-section) command: XSCheck behind its gate.
std::optional<checks::CheckResult> XSCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                               const checks::ReportClock& clock = checks::systemClock());

// The floodway command: the surcharge question when no surcharge is set, then FWCheck.
std::optional<checks::CheckResult> FWCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                               const checks::ReportClock& clock = checks::systemClock());

// The multiple profiles command: multiProfileCheck behind its gate.
std::optional<checks::CheckResult> PROFILESCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                                     const checks::ReportClock& clock = checks::systemClock());

// The structure command: the surcharge question (when a floodway profile is chosen and no
// surcharge yet), then strucCheck behind its gate.
std::optional<checks::CheckResult> STRUCCheckCall(WorkingState& state, platform::Ui& ui, CheckWindow& window,
                                                  const checks::ReportClock& clock = checks::systemClock());

}  // namespace hydrovet::app
