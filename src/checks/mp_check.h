// The multiple profile check: two to four flood profiles compared at every cross section, in the
// order the reviewer selected them. A profile selected later (a rarer flood) should carry at least
// as much discharge and stand at least as high as the one before it, and two profiles should not
// share a top width while the water moves fast. It reads the table `multiprofile` (built when the
// profile choice is confirmed) and the report facts, and writes projectBase + "mp":
//  - the listing of every row (water surface, discharge, top width, velocity head, profile), with
//    one label line per structure and the lateral structures between cross sections;
//  - Boundary Condition Check (MP SW 01: the boundaries of the selected profiles);
//  - Discharge Check (MP DC 01), Water Surface Elevation Check (MP WS 01) and Topwidth Check
//    (MP TW 01), each judging the selected profiles of one cross section together, and only a
//    cross section that has a row of every selected profile.
// Messages use layout B with the station of the location line at column 10; the report ends with
// two empty lines and "---END---".
//
// A failure shows "ERROR: multiProfileCheck()" and leaves the report without its end line.
#pragma once

#include <string>
#include <string_view>

#include "checks/report_writer.h"
#include "platform/ui.h"
#include "state/working_state.h"

namespace hydrovet::checks {

inline constexpr const char* kMpReportSuffix = "mp";

// The header and listing of the multiple profile report.
ReportTitle mpReportTitle();
ListingHeadings mpListingHeadings();
// "Selected profiles: " and the names of the selected profiles joined by ",".
std::string mpProfilesLine(const app::WorkingState& state);

// True when the name of a selected profile (a list entry of the profile dialog, which may begin
// with the "#" the report puts before a profile name) names the profile `profile` of a boundary
// condition: equal once both are trimmed and the "#" is set aside. An empty name names nothing.
bool sameProfileName(std::string_view selectedName, std::string_view profile);

// Writes the multiple profile report of the working state's project from the check database in
// state.appDir.
CheckResult multiProfileCheck(const app::WorkingState& state, platform::Ui& ui,
                              const ReportClock& clock = systemClock());

// The multiple profile check under its short name.
inline CheckResult MPCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock = systemClock()) {
    return multiProfileCheck(state, ui, clock);
}

}  // namespace hydrovet::checks
