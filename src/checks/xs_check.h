// The XS check: the cross sections of the natural profile. It reads the table `xs` (built during
// the extraction), the geometry options in `geometry` joined with the structure order `tmp`, and
// the report facts of the HEC-RAS run, and writes projectBase + "xs":
//  - the listing of the sections (reach lengths, active top width, discharge and flow code), with
//    the lateral structures between rows and a river-and-reach line at each change, and the
//    legend of the flow flags (XS SC 01 to 05);
//  - DISTANCE CHECK: junctions (XS JT 01 to 03) and reach lengths (XS DT 01 to 03);
//  - SPACING CHECK: sections too far apart (XS SP 01) and interpolated sections (XS SP 02);
//  - INEFFECTIVE FLOW CHECK: levees (XS IF 01);
//  - DISCHARGE CHECK: XS DC 01 to 05;
//  - LOCATION CHECK: sections too far above a critical-depth section (XS LC 01);
//  - BOUNDARY CONDITION CHECK: friction slope method, boundary conditions, tolerances
//    (XS BC 01 to 03) and flow regime (XS FR 01, 02);
//  - LATERAL WEIRS CHECK: weir flow computed from the energy grade (LW GD 01).
// Messages use layout A, LW GD 01 layout B. The check stores each row's flow code in the field
// "Type" of `xs`. A failure shows "ERROR: XSCheck()" and leaves the report without its end line.
#pragma once

#include "checks/report_writer.h"
#include "platform/ui.h"
#include "state/working_state.h"

namespace hydrovet::checks {

inline constexpr const char* kXsReportSuffix = "xs";

// The header and listing of the XS report.
ReportTitle xsReportTitle();
ListingHeadings xsListingHeadings();

// Writes the XS report of the working state's project from the check database in state.appDir.
// Returns the report's path, whether it was completed, and every finding written.
CheckResult XSCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock = systemClock());

}  // namespace hydrovet::checks
