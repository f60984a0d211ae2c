// The HEC-RAS geometry file reader: the settings the report does not print in a usable form.
//   geometry   one row per section and structure, in file order, with its ineffective flow,
//              levee and blocked obstruction options
//   ineff      the ineffective flow areas
//   culvert    DepthBlock, the blocked depth of each culvert; inverts raised and rise reduced by it
//   facts      the WS criteria of lateral weirs (lateralStructures) and the sections whose
//              permanent ineffective areas are on (permanentIneffSections)
// Numbers in the geometry file are fixed-width fields that may run together ("8191.0411021.93"):
// every number is read from its columns.
#pragma once

#include "state/working_state.h"
#include "platform/ui.h"

namespace hydrovet::extract {

// Reads `state.geometryFile`. Returns 0, or -1 after "ERROR: getGeometryData()" (critical icon)
// on any failure: a missing file, a "Levee=", "#XS Ineff=" or "Type RM Length L Ch R =" line
// without its commas, a block of points or areas that the file does not hold in full (the file
// ends inside it, a keyword line stands where values are announced, a value line is cut
// short), a file without any cross section (an empty file among them), a line longer than
// 64 KiB, a database error. Except for a database error, a second line of the message says
// what is wrong, naming the file and the line. Rows written before a failure stay.
int getGeometryData(app::WorkingState& state, platform::Ui& ui);

}  // namespace hydrovet::extract
