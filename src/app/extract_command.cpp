#include "app/extract_command.h"

#include <filesystem>

#include "app/project.h"
#include "app/report_check.h"
#include "extract/pipeline.h"
#include "selection/profile_rules.h"

namespace hydrovet::app {

namespace fs = std::filesystem;
using platform::Icon;

bool testReportFile(WorkingState& state, platform::Ui& ui) {
    state.reportFileReady = false;
    state.currentReportFile = resolveFileNoCase(state.hecRasReportFile());
    std::error_code ec;
    const bool exists = !state.currentReportFile.empty() && fs::is_regular_file(state.currentReportFile, ec);
    if (exists && isHydrovetReport(state.currentReportFile)) {
        state.reportFileReady = true;
        return true;
    }
    if (exists)
        ui.message("The report file for this project is not for HYDROVET program.\r\n"
                   "You need to create the report file for HYDROVET.",
                   Icon::Information);
    else
        ui.message("You need to create HEC-RAS report file for HYDROVET program.", Icon::Information);
    return false;
}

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
    if (state.extractionFailed) return false;
    state.workStage = 1;
    if (steps.profileDialog) steps.profileDialog(state, ui);
    selection::profileDialogClosed(state);
    return true;
}

}  // namespace hydrovet::app
