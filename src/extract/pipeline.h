// The extraction: reads the HEC-RAS report of the open project with the reader of its layout,
// then builds the derived tables step by step, showing each step's progress value (0 to 250) and
// label through the Ui, and stopping at the first step whose failure matters.
//
//   value  label                               steps
//     5    "Get Report Data"                   getHecRasVersion, getReportData / getOldReportData,
//                                              computeMinSta
//   110    "Create Structure Order"            createStrucOrder
//   150    "Create XS table"                   getGeometryData
//   160    "Combine Bridge Ground/Road Data"   computeAbutment
//   180    "Post Process"                      postprocess
//   210    "Compute Bank Station Slope"        computeBankStaSlope
//   220    "Create Floodway Table"             computeMinSta, createFWtable (not tested), CreatXSTable
//   240    "Compute Type Flow"                 computeTypeFlow, computeBrCcCe, computeIneffSta (not
//                                              tested), computeStrucGroup
#pragma once

#include "state/working_state.h"
#include "platform/ui.h"

#include <string>
#include <string_view>

namespace hydrovet::extract {

// The message after a failed tested step other than the report reader ("ERROR: " and the word
// True), and the message of the driver's own unexpected failure.
inline constexpr const char* kExtractionFailedMessage = "ERROR: True";
inline constexpr const char* kDataExtractFailedMessage = "ERROR: dataExtract";

// dataExtract: reads state.currentReportFile and fills the check database.
// - extractionFailed is true from the start and becomes false only after the last step, so an
//   extraction that stops anywhere (a failed step, a step's own unexpected failure, an exception)
//   never lets the profile choice and the checks run on half-filled tables;
// - workStage becomes 1 and the profile choice is cleared at the start (the tables it was built
//   on are emptied);
// - each step shows its own message; after a failed tested step other than the reader the driver
//   shows "ERROR: True" (no icon); a reader failure without a message of its own is shown as
//   "ERROR: " and the reader's failure text (no icon); a minimum-station failure or any other
//   unexpected failure shows "ERROR: dataExtract" (no icon);
// - the busy pointer is shown for the whole run and always restored;
// - when the Ui's cancelRequested() answers true (asked at each step and every few thousand report
//   lines), the extraction stops there: the check database and the working state are put back as
//   they were before it began, extractionCancelled is set, and no message is shown.
void dataExtract(app::WorkingState& state, platform::Ui& ui);

// Clears the profile choice: natural and floodway profiles and names, the selected profiles and
// names, multipleProfileMode and profileSelectionDone. The allowable surcharge stays.
void clearProfileChoice(app::WorkingState& state);

}  // namespace hydrovet::extract
