// The Extract command of the main window without its widgets: the test of the HEC-RAS report,
// the extraction, and the profile dialog after a successful extraction.
#pragma once

#include <functional>

#include "state/working_state.h"
#include "app/report_check.h"
#include "platform/ui.h"

namespace hydrovet::app {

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
// tests the report (stops when it is not ready), extracts (stops when extractionFailed, or when
// the extraction was cancelled: the state is then as it was before), then shows the profile
// dialog. Returns true when the extraction succeeded.
bool extractData(WorkingState& state, platform::Ui& ui, const ExtractSteps& steps);

}  // namespace hydrovet::app
