// The floodway encroachments of the HEC-RAS plan file: which profiles are encroached, and the
// left and right encroachment stations of method 1, written into the matching hydrovet rows.
#pragma once

#include "state/working_state.h"
#include "checkdb/database.h"
#include "platform/ui.h"

#include <optional>
#include <string>
#include <vector>

namespace hydrovet::extract {

// The profile names of a steady flow file ("Profile Names=PF 1,PF 2,FW": comma-separated, each
// trimmed); nothing when the file cannot be read or has no such line.
std::optional<std::vector<std::string>> readFlowProfileNames(const std::string& flowPath);

// Reads the plan at `planPath` ("Encroach River=", "Encroach Reach=", "Encroach Param",
// "Encroach Node=" and the entry lines of each node). Sets profileEncroached (entry k-1 for
// profile k, profileCount entries) and updates encStaL / encStaR of the hydrovet rows of a
// method-1 node through the open database `db`. Rivers and reaches are compared as the report
// reader stores them: apostrophes removed, trimmed (a plan naming its river otherwise than
// the report matches no row). A missing plan changes nothing else and is no failure. A failure
// shows "ERROR: getPlanData()" and returns -1; the rows updated so far stay. A plan that does not
// hold its encroachment block in full (it ends inside a node, right after the profile count, a
// river or a reach, a keyword line stands where entries are announced, an entry line is cut
// short) and a line longer than 64 KiB are failures whose message says so on a second line,
// naming the file and the line. Returns 0 otherwise.
int getPlanData(app::WorkingState& state, platform::Ui& ui, const std::string& planPath, checkdb::Database& db);

}  // namespace hydrovet::extract
