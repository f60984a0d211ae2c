// Where the extraction reads the results of the run: the detailed report that HEC-RAS prints for
// this program (PROJECT.rep), or the steady results file HEC-RAS writes for the current plan
// (PROJECT.pNN.hdf, HEC-RAS 5.0 and later).
#pragma once

#include <string>

#include "state/working_state.h"
#include "platform/ui.h"

namespace hydrovet::app {

enum class SourceChoice { Auto, Report, Results };

// "auto", "report" or "results" (any letter case); false for any other text.
bool parseSourceChoice(const std::string& text, SourceChoice& choice);

// The results file of the current plan: the plan file's path and ".hdf", found without regard to
// case; empty without a plan.
std::string resultsFileOf(const WorkingState& state);

// Chooses the source of the next extraction and says whether it is ready (reportFileReady):
//  - Report: the report test of testReportFile, unchanged;
//  - Results: the current plan's results file must exist; otherwise "The results file of the
//    current plan (<path>) is missing." (information icon);
//  - Auto: the report when it is fit for this program and no results file exists; the results file
//    when it exists and the project has no fit report; when both exist, the newer of the two, and
//    the information message names it ("The report <rep> and the results file <hdf> both exist:
//    the newer, the results file, is read."); when neither, the report test's message.
// Sets dataSource, resultsFile and currentReportFile (the report, as before, whichever is read).
bool chooseDataSource(WorkingState& state, platform::Ui& ui, SourceChoice choice);

}  // namespace hydrovet::app
