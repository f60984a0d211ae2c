// The profiles a check report was written with, so that its findings are plotted with those
// profiles and not with whatever the profile choice is now.
//
// The header of every check report has the line "Selected profiles: " followed by
//  - the natural profile's name and, after ";", the floodway profile's name (the NT, XS,
//    floodway and structure reports), or
//  - the names of the multiple profiles joined by "," (the report titled "HYDROVET Program:
//    MULTIPLE PROFILE Check").
// The names are matched with the profiles of the extraction (state.profileNames), with or
// without the first character of the list entry, as the profile dialog gives them to the checks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plots/section_plot.h"
#include "state/working_state.h"

namespace hydrovet::plots {

struct ReportProfiles {
    bool hasProfileLine = false;        // the header holds a "Selected profiles: " line
    bool multiple = false;              // the multiple profile report
    std::vector<PlotProfile> profiles;  // the names found among the extracted profiles, in header order
    std::vector<std::string> missing;   // names the extracted profiles do not hold
};

// Reads the profile line of the report's header (within its first 20 lines).
ReportProfiles reportProfiles(std::string_view reportText, const app::WorkingState& state);

}  // namespace hydrovet::plots
