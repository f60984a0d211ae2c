// The review document: one self-contained HTML file per project (inline SVG and CSS; no scripts,
// nothing fetched) for the engineer who submitted the model. In order: the project, its plan,
// files, data source, the date, the profiles and the surcharge; a table of the findings by check
// and level and an index of the locations with findings, worst first; the map; the channel
// profiles; then every location with findings, worst first, each with its findings' full texts
// as the reports print them, the first line of each code's help entry and the section plot; last
// the findings that name no station. The map's sections, the profiles' ticks and the tables link
// to the locations and findings. It prints with a page break before each location and a running
// header, and reads on a narrow screen.
//
// Every value comes from the records the reports and the exports are made of: the findings are
// those of the findings export built from the same check results (the document marks each with
// its index in the export, data-index, and its check, code and level).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "checks/report_writer.h"
#include "findings/findings_export.h"
#include "findings/levels.h"
#include "state/working_state.h"

namespace hydrovet::plots {

// The document of a run: `exported` must be the export of `results` (buildExport), whose findings
// stand in the order of the results' findings. Reads the plots from the open check database, the
// geometry file for the map and the message file of state.appDir for the help lines.
std::string reviewDocument(checkdb::Database& db, const app::WorkingState& state,
                           const std::vector<checks::CheckResult>& results, const findings::FindingsExport& exported,
                           const findings::LevelTable& levels);

// Builds the export and the document of a run and writes it to `path`, whole or not at all.
// Throws PlotError with the reviewer's message (the levels file or the check database cannot be
// read, the file cannot be written).
void writeReviewDocument(const app::WorkingState& state, const std::vector<checks::CheckResult>& results,
                         const findings::RunInfo& info, const std::filesystem::path& path);

}  // namespace hydrovet::plots
