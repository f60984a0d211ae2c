// Whether the geometry file and the report describe the same rivers and reaches. The geometry
// file's settings (ineffective flow areas, levees, blocked obstructions) join the report's
// sections by river, reach and station; when the report was made from another copy of the
// geometry that names its rivers or reaches otherwise, none of them (or only some) would join,
// and a reviewer would read "no ineffective areas" where the model has them.
#pragma once

#include <string>
#include <vector>

#include "state/working_state.h"
#include "platform/ui.h"

namespace hydrovet::extract {

struct RiverReach {
    std::string river;
    std::string reach;
};

// The message shown when some of the report's rivers and reaches are not in the geometry file:
// both sets, in the order of their first row.
std::string geometryMismatchMessage(const std::string& geometryFile, const std::vector<RiverReach>& geometry,
                                    const std::vector<RiverReach>& report);

// Compares the river and reach pairs of the `geometry` table with those of `cs` (the report),
// without regard to case or trailing blanks. When a report pair is missing from the geometry,
// shows geometryMismatchMessage once with the exclamation icon and returns false; true when
// every report pair is there. Never stops the extraction: a database error is passed over.
bool compareGeometryWithReport(const app::WorkingState& state, platform::Ui& ui);

}  // namespace hydrovet::extract
