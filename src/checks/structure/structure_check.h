// The structure check: bridges, culverts, inline weirs (with or without gates) and multiple
// openings. It writes projectBase + "br":
//  - the header with the title "HYDROVET Program: Structure Check";
//  - the summary table of every cross section and structure side of the natural profile, and
//    after it ST GD 08 for each cross section with the lid option that bounds no structure;
//  - for every structure in structure order: the listing of its data (heading, structure data,
//    bounding sections, ineffective flow areas, bridge, inline weir and opening tables, flow
//    distribution) and its checks under their headings: GEOMETRIC CHECK, abutments (ST GD 09),
//    TYPE OF FLOW CHECK, DISTANCE CHECK, CULVERT COEFFICIENT CHECK and CULVERT CRITERIA CHECK
//    (culverts), INEFFECTIVE FLOW CHECK and FLOODWAY CHECK (when both profiles are chosen);
//  - one empty line and "---END".
// Messages use layout B with location lines of their own. Each sub-check traps its own failure
// ("ERROR: geometryCheck()" ...) and the driver goes on; a failure of the driver itself shows
// "ERROR: strucCheck()" and leaves the report without its end line.
//
// The report is written into a temporary file beside it and renamed over the old report once
// written, so a run that is refused (no structure, no profile) leaves the old report as it was.
#pragma once

#include "checks/report_writer.h"
#include "platform/ui.h"
#include "state/working_state.h"

namespace hydrovet::checks {

inline constexpr const char* kStructureReportSuffix = "br";
inline constexpr const char* kNoStructureMessage = "No structure in this project.";
inline constexpr const char* kNoProfileMessage = "You must select Natural or Floodway profile.";

ReportTitle structureReportTitle();

// Writes the structure report of the working state's project from the check database in
// state.appDir. A refused run returns an empty report path and writes nothing.
CheckResult strucCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock = systemClock());

}  // namespace hydrovet::checks
