// The test of the HEC-RAS report before extraction: the report of the open project must exist
// and hold this program's profile output table; otherwise HEC-RAS is prepared to write it.
#pragma once

#include <string>

#include "state/working_state.h"
#include "hecras/configure.h"
#include "platform/ui.h"

namespace hydrovet::app {

// The title HEC-RAS prints above the profile output table of this program.
inline constexpr const char* kHydrovetTableTitle = "Profile Output Table - HYDROVET";

// True when some line of the report, trimmed, begins with the first 28 characters of the table
// title; reading stops at the column header line of that table or at the end of the file.
bool isHydrovetReport(const std::string& reportPath);

// The columns of this program's profile output table in the report: empty when its names line
// names the twelve columns the reader takes by position, or when the report has no such table
// or ends before the names line (the reader says so); otherwise the sentence naming the first
// column that differs.
std::string profileTableProblem(const std::string& reportPath);

// The test of reportFileCheck without preparing HEC-RAS: reportFileReady false;
// currentReportFile = the HEC-RAS report of the open project (found without regard to case);
// true (reportFileReady) when it exists and holds this program's profile output table. Otherwise
// shows, with the information icon, "The report file for this project is not for HYDROVET
// program." and "You need to create the report file for HYDROVET." (two lines) for a report that
// is not fit, or "You need to create HEC-RAS report file for HYDROVET program." for a missing one,
// and returns false. A report whose table has other columns than the twelve this program reads
// is not fit: the two lines are followed by the column that differs. The message of a report
// that is not fit ends with extract::kFitReportRemedy.
bool testReportFile(WorkingState& state, platform::Ui& ui);

// reportFileCheck: currentReportFile becomes the HEC-RAS report of the open project (projectBase
// + "rep", found without regard to case); reportFileReady tells whether it is fit. A report that
// is missing or not fit is announced and HEC-RAS is prepared with createReport. Returns 0 when the
// report is fit or HEC-RAS was prepared, -1 when preparing failed (after its message).
int reportFileCheck(WorkingState& state, hecras::HecRasContext& context);

}  // namespace hydrovet::app
