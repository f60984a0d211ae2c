/*
 * Runs the Extract command as a chain of replaceable steps: an optional viewer reset, the report
 * test, the extraction and the profile dialog, stopping as soon as the state marks a step as
 * failed. Empty steps fall back to testReportFile and dataExtract.
 */
#include "app/extract_command.h"

#include <filesystem>

#include "app/project.h"
#include "app/report_check.h"
#include "extract/pipeline.h"
#include "selection/profile_rules.h"

namespace hydrovet::app {

namespace fs = std::filesystem;

bool extractData(WorkingState& state, platform::Ui& ui, const ExtractSteps& steps) {
    std::error_code ec;
    if (state.projectFile.empty() || !fs::is_regular_file(state.projectFile, ec)) return false;
    if (steps.emptyReportViewer) steps.emptyReportViewer();
    if (steps.reportCheck)
        steps.reportCheck(state, ui);
    else
        testReportFile(state, ui);
    if (!state.reportFileReady) return false;
    if (steps.extraction)
        steps.extraction(state, ui);
    else
        extract::dataExtract(state, ui);
    ui.processEvents();
    // A cancelled extraction has put the state back as it was: no profile dialog either.
    if (state.extractionFailed || state.extractionCancelled) return false;
    // workStage becomes 1 before the dialog, and profileDialogClosed runs even when no dialog step
    // is given.
    state.workStage = 1;
    if (steps.profileDialog) steps.profileDialog(state, ui);
    selection::profileDialogClosed(state);
    return true;
}

}  // namespace hydrovet::app
