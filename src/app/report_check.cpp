/*
 * Decides whether the HEC-RAS report of the open project is one this program can read. It scans
 * the report for the title of this program's profile table, then checks the column-names line two
 * lines below that title. testReportFile runs both scans and always starts with reportFileReady
 * set to false. It shows one message for a missing report and another for an unfit one.
 * reportFileCheck calls hecras::createReport only when that test fails.
 */
#include "app/report_check.h"

#include <filesystem>

#include "app/project.h"
#include "common/line_reader.h"
#include "common/text.h"
#include "extract/report/profile_table.h"

namespace hydrovet::app {

namespace fs = std::filesystem;
using platform::Icon;

namespace {

constexpr const char* kTableHeader =
    "Reach         River Sta    Froude # Chl  Top Wdth Act  Conv. Ratio  Prof Delta WS  Left Sta Eff  Enc Sta L  "
    "Center Station  Enc Sta R  Rght Sta Eff  Min Ch El  Left Stagn  Right Stagn";

}  // namespace

bool isHydrovetReport(const std::string& reportPath) {
    common::LineReader in = common::LineReader::open(reportPath);
    if (!in.isOpen()) return false;
    // Only the first 28 characters are compared, so any line that starts with "Profile Output
    // Table - HYDRO" matches. A line shorter than 28 characters is compared whole and cannot
    // match.
    const std::string title = std::string(kHydrovetTableTitle).substr(0, 28);
    std::string raw;
    while (in.next(raw)) {
        const std::string line = common::trim(raw);
        if (line.compare(0, 28, title) == 0) return true;
        // If this column header line comes before any matching title line, the search ends with
        // false.
        if (line == kTableHeader) return false;
    }
    return false;
}

std::string profileTableProblem(const std::string& reportPath) {
    common::LineReader in = common::LineReader::open(reportPath);
    // A report that cannot be opened yields no problem text. testReportFile only calls this after
    // isHydrovetReport has read the same file.
    if (!in.isOpen()) return {};
    const std::string title = std::string(kHydrovetTableTitle).substr(0, 28);
    std::string raw;
    while (in.next(raw)) {
        const std::string line = common::trim(raw);
        if (line.compare(0, 28, title) == 0) {
            // The title, a line of stars, then the names line.
            if (!in.next(raw) || !in.next(raw)) return {};
            // raw now holds the names line untrimmed, and the column check receives it in that
            // form.
            return extract::profileTableColumnMismatch(raw);
        }
        if (line == kTableHeader) return {};
    }
    return {};
}

bool testReportFile(WorkingState& state, platform::Ui& ui) {
    state.reportFileReady = false;
    state.currentReportFile = resolveFileNoCase(state.hecRasReportFile());
    std::error_code ec;
    // The error_code overload makes a path whose status cannot be read count as missing instead of
    // throwing.
    const bool exists = !state.currentReportFile.empty() && fs::is_regular_file(state.currentReportFile, ec);
    std::string cause;
    try {
        if (exists && isHydrovetReport(state.currentReportFile)) {
            const std::string columns = profileTableProblem(state.currentReportFile);
            if (columns.empty()) {
                state.reportFileReady = true;
                return true;
            }
            cause = "\r\n" + columns;
        }
    } catch (const common::LineTooLong& e) {
        cause = std::string("\r\n") + e.what() + ".";  // our own third line: why it is not fit
    }
    if (exists)
        ui.message("The report file for this project is not for HYDROVET program.\r\n"
                   "You need to create the report file for HYDROVET." + cause + "\r\n" + extract::kFitReportRemedy,
                   Icon::Information);
    else
        ui.message("You need to create HEC-RAS report file for HYDROVET program.", Icon::Information);
    return false;
}

int reportFileCheck(WorkingState& state, hecras::HecRasContext& context) {
    if (testReportFile(state, context.ui)) return 0;
    return hecras::createReport(state, context, state.projectFile);
}

}  // namespace hydrovet::app
