// The version of HEC-RAS that wrote a detailed report, and the report layout it implies.
#pragma once

#include <string>

#include "state/working_state.h"

namespace hydrovet::hecras {

// Reads the version from the report's second line: the text after "Version", trimmed and cut
// before its first blank ("HEC-RAS Version 3.0.1  Mar 2001" gives "3.0.1"). Sets
// hecRasMajorVersion to its first character. A report that cannot be read, has fewer than two
// lines or no "Version" on its second line gives "" (and an empty hecRasMajorVersion).
std::string getHecRasVersion(app::WorkingState& state, const std::string& reportPath);

// The two layouts of the detailed report: HEC-RAS before 3.1 wrote the older one, 3.1 and later
// the current one. The version is compared as numbers (major, then minor), so 5.0.7 or 10.0 use the
// current layout; a version that does not start with a number (or is empty) uses the older one.
// Layouts after 4.x are read as 4.x writes them; they have not been proven on real reports.
enum class ReportLayout { Older, Current };
ReportLayout reportLayoutForVersion(const std::string& version);

}  // namespace hydrovet::hecras
