// The reader of a HEC-RAS steady results file (PROJECT.pNN.hdf): it fills the check database's
// tables of the plain cross sections as the report reader fills them from a detailed report,
// with the same numbering, order and single-precision values, so that every later step and
// check runs unchanged:
//   gr, manntb, bankstatb   ground points, Manning's n values, banks, lengths and coefficients
//                           of the results file's geometry copy, one section after the other in
//                           river order
//   cs, hydrovet            one row per section and profile (all profiles of a section
//                           together), paired by seq; the values the file does not hold are
//                           derived (derivations.h)
//   encr                    the encroachment methods and values of the text plan file
//   expcntr                 the contraction and expansion coefficients of each section
//   geometry, ineff         from the geometry copy, only when the text geometry file is missing
// and the facts of the run in the working state: units, HEC-RAS major version, profile names
// and count, encroached profiles, flow regime, tolerances, friction slope method, equal
// conveyance, boundary conditions, interpolated sections, structure and lateral structure
// lists. Facts that neither the results file nor a text file beside it gives are listed in
// facts.unknownFacts, for the check reports to say so.
//
// A results file holds no output of bridges, culverts, inline structures or multiple openings:
// no structure rows are written, and the structure check says per sub-check what it cannot run.
#pragma once

#include "state/working_state.h"
#include "extract/hdf/results_file.h"
#include "platform/ui.h"

#include <string>
#include <vector>

namespace hydrovet::extract::hdf {

// What the reader says when the text plan, flow or geometry file is missing ("The plan file
// ... is missing: ..."), one text per missing file.
std::vector<std::string> missingTextFileWarnings(const app::WorkingState& state);

// Reads the results file at `resultsPath` into the check database of `state.appDir`. Returns 0
// on success, -1 on failure. A results file that cannot be reviewed (not HDF5, not a steady run,
// a run that did not finish, a missing or misshapen dataset, a blank water surface ...) shows
// "ERROR: getResultsData()" and, on a second line, what is wrong, naming the file and the
// dataset (critical icon). A missing text plan, flow or geometry file is no failure: one message
// (exclamation icon) names each and what is unknown without it.
int getResultsData(app::WorkingState& state, platform::Ui& ui, const std::string& resultsPath);

// The geometry step of an extraction: the text geometry file's reader (getGeometryData). For an
// extraction from a results file it first removes the structure rows of bankstatb and tmp (the
// structure order has labelled the sections around each structure with them; no later step has
// structure output to work on), and it reads no text geometry file that is missing: the results
// file's geometry copy has filled the geometry and ineff tables already.
int geometryStep(app::WorkingState& state, platform::Ui& ui);

}  // namespace hydrovet::extract::hdf
