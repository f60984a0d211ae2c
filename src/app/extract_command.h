// The Extract command of the main window without its widgets: the test of the HEC-RAS report,
// the extraction, and the profile dialog after a successful extraction.
#pragma once

#include <functional>

#include "app/working_state.h"
#include "platform/ui.h"

namespace hydrovet::app {

// The test of reportFileCheck without preparing HEC-RAS: reportFileReady false;
// currentReportFile = the HEC-RAS report of the open project (found without regard to case);
// true (reportFileReady) when it exists and holds this program's profile output table. Otherwise
// shows, with the information icon, "The report file for this project is not for HYDROVET
// program." and "You need to create the report file for HYDROVET." (two lines) for a report that
// is not fit, or "You need to create HEC-RAS report file for HYDROVET program." for a missing one,
// and returns false.
bool testReportFile(WorkingState& state, platform::Ui& ui);

// What the Extract command needs from the main window.
struct ExtractSteps {
    // Loads nothing into the report viewer and hides it (may be empty).
    std::function<void()> emptyReportViewer;
    // The report test (reportFileCheck with HEC-RAS prepared when the report is not fit); it sets
    // reportFileReady. By default testReportFile.
    std::function<void(WorkingState&, platform::Ui&)> reportCheck;
    // The extraction (by default dataExtract) and the pending events after it.
    std::function<void(WorkingState&, platform::Ui&)> extraction;
    // The profile dialog, shown modally with workStage 1 after a successful extraction; when it
    // has closed, workStage is 2 if a choice stands (profileDialogClosed).
    std::function<void(WorkingState&, platform::Ui&)> profileDialog;
};

// extractData: nothing without an open project whose file exists; otherwise empties the viewer,
// tests the report (stops when it is not ready), extracts (stops when extractionFailed), then
// shows the profile dialog. Returns true when the extraction succeeded.
bool extractData(WorkingState& state, platform::Ui& ui, const ExtractSteps& steps);

}  // namespace hydrovet::app
