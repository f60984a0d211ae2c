/*
 * Picks the file an extraction will read, the HEC-RAS report or the current plan's results file,
 * and records the choice in the working state. chooseDataSource first resets the source and
 * readiness and resolves both paths. It then either hands over to testReportFile or, through
 * useResults, switches to the results file. The helpers in the anonymous namespace test existence,
 * report fitness and modification times for the Auto case.
 */
#include "app/data_source.h"

#include <filesystem>

#include "app/project.h"
#include "app/report_check.h"
#include "common/line_reader.h"
#include "common/text.h"

namespace hydrovet::app {

namespace fs = std::filesystem;
using platform::Icon;

namespace {

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// A report with a line too long for the line reader counts as unfit instead of throwing, so Auto
// falls back to the results file.
bool fitReport(const std::string& path) {
    if (!fileExists(path)) return false;
    try {
        return isHydrovetReport(path);
    } catch (const common::LineTooLong&) {
        return false;
    }
}

// True only when both modification times can be read and a is strictly later; an unreadable time
// or a tie gives false, which makes Auto pick the results file.
bool newer(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const auto ta = fs::last_write_time(a, ea);
    const auto tb = fs::last_write_time(b, eb);
    return !ea && !eb && ta > tb;
}

bool useResults(WorkingState& state) {
    state.dataSource = DataSource::Results;
    state.reportFileReady = true;
    return true;
}

}  // namespace

bool parseSourceChoice(const std::string& text, SourceChoice& choice) {
    const std::string upper = common::toUpper(common::trim(text));
    if (upper == "AUTO") choice = SourceChoice::Auto;
    else if (upper == "REPORT") choice = SourceChoice::Report;
    else if (upper == "RESULTS") choice = SourceChoice::Results;
    else return false;
    return true;
}

std::string resultsFileOf(const WorkingState& state) {
    if (state.planFile.empty()) return {};
    return resolveFileNoCase(state.planFile + ".hdf");
}

bool chooseDataSource(WorkingState& state, platform::Ui& ui, SourceChoice choice) {
    // Starts from the report and not ready, so each return leaves a defined state: the source
    // stays Report unless useResults switches it.
    state.dataSource = DataSource::Report;
    state.reportFileReady = false;
    state.resultsFile = resultsFileOf(state);
    state.currentReportFile = resolveFileNoCase(state.hecRasReportFile());
    const bool results = fileExists(state.resultsFile);

    switch (choice) {
    case SourceChoice::Report:
        return testReportFile(state, ui);
    case SourceChoice::Results:
        if (results) return useResults(state);
        // Without a plan resultsFile is empty, so the message shows the plan file name with .hdf
        // appended instead.
        ui.message("The results file of the current plan (" + (state.resultsFile.empty() ? state.planFile + ".hdf"
                                                                                         : state.resultsFile) +
                       ") is missing.",
                   Icon::Information);
        return false;
    case SourceChoice::Auto:
        break;
    }
    if (!results) return testReportFile(state, ui);
    if (!fitReport(state.currentReportFile)) return useResults(state);
    // Example: a report written after the .hdf keeps dataSource at Report and marks it ready
    // without running the report test.
    if (newer(state.currentReportFile, state.resultsFile)) {
        ui.message("The report " + state.currentReportFile + " and the results file " + state.resultsFile +
                       " both exist: the newer, the report, is read.",
                   Icon::Information);
        state.reportFileReady = true;
        return true;
    }
    ui.message("The report " + state.currentReportFile + " and the results file " + state.resultsFile +
                   " both exist: the newer, the results file, is read.",
               Icon::Information);
    return useResults(state);
}

}  // namespace hydrovet::app
