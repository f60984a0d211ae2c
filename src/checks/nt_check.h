// The NT check: Manning's n values and transition (contraction and expansion) loss coefficients
// of the natural profile. It reads the table `nt` (built when the profile choice is confirmed)
// and the structure list in `tmp`, and writes projectBase + "nt":
//  - the listing of every `nt` row (n values and coefficients of each cross section), with the
//    lateral structures between rows and a river-and-reach line at each change;
//  - the summary of statistics (smallest and largest n values and coefficients);
//  - ROUGHNESS COEFFICIENT CHECK (NT RC 01 to 05), one judgement per cross section;
//  - TRANSITION LOSS COEFFICIENT CHECK (NT TL 01 in five forms, NT TL 02);
//  - ROUGHNESS COEFFICIENT AT STRUCTURES (NT RS 01, NT RS 02).
// Messages use layout A. A failure shows "ERROR: NTCheck()" and leaves the report without its
// end line.
#pragma once

#include "state/working_state.h"
#include "checks/report_writer.h"
#include "platform/ui.h"

namespace hydrovet::checks {

inline constexpr const char* kNtReportSuffix = "nt";

// The header and listing of the NT report.
ReportTitle ntReportTitle();
ListingHeadings ntListingHeadings();

// Writes the NT report of the working state's project from the check database in
// state.appDir. Returns the report's path, whether it was completed, and every finding written.
CheckResult NTCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock = systemClock());

}  // namespace hydrovet::checks
