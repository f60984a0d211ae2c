// The floodway check: the floodway run judged against the natural (1% annual chance) run. It
// reads the table `fw` (one row per cross section and profile, built during the extraction),
// the allowable surcharge and the report facts, and writes projectBase + "fw":
//  - the listing of the natural and the floodway row of every cross section, with a
//    river-and-reach line at each change and the lateral weirs after the row they follow;
//  - ENCROACHMENT METHOD CHECK (FW EM 01 to 07);
//  - FLOODWAY WIDTH CHECK (FW FW 01 to 06): encroachment stations against the channel banks and
//    the natural floodplain;
//  - SURCHARGE CHECK (FW SC 01 to 03);
//  - DISCHARGE CHECK (FW FD 01);
//  - STARTING WATER-SURFACE ELEVATION CHECK (FW SW 01 to 05) at each downstream boundary of the
//    floodway profile.
// Messages use layout B with the station of the location line at column 10.
//
// A floodway row is judged with the natural row of the same cross section: the same river,
// reach, station and structure label, of the natural profile. Rows are never paired by their
// position or by "seq" (every row of `fw` carries its own). A floodway row without a natural
// row has no natural values, and every rule that needs one of them passes it over.
//
// A failure shows "ERROR: FWCheck()" and leaves the report without its end line.
#pragma once

#include "checks/report_writer.h"
#include "platform/ui.h"
#include "state/working_state.h"

namespace hydrovet::checks {

inline constexpr const char* kFwReportSuffix = "fw";

// The header and listing of the floodway report.
ReportTitle fwReportTitle();
ListingHeadings fwListingHeadings();

// Writes the floodway report of the working state's project from the check database in
// state.appDir. Without both a natural and a floodway profile it does nothing (no report is
// written and the result is not completed).
CheckResult FWCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock = systemClock());

}  // namespace hydrovet::checks
