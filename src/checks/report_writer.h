// The check report writer every check uses.
//
// A check report is 8-bit text with CR LF line ends, written beside the project as
// projectBase + the check's suffix ("nt", "xs", "fw", "mp", "br"). It holds:
//  - the header block: title and subtitle at their columns, the five file lines, the profile
//    line, the date and time lines and two empty lines;
//  - the listing: column headings, a line of dashes, the rows with a river-and-reach line
//    whenever the river or the reach changes, a line of dashes;
//  - the check's sections, each a title in capitals and a line of dashes, with its messages;
//  - one empty line and the end line "---END---" ("---END" for the structure check).
//
// Messages are written in one of two layouts:
//  - layout A (NT and XS): an empty line, the location line "RS:" with the station at column 9
//    (or 10), the code at column 1 and every line of text at column 10;
//  - layout B (floodway, lateral weirs, structures): an empty line, the location line with the
//    station at column 10, the code, two blanks and the first line of text, then ten blanks
//    before each further line.
// Every message written also becomes a structured Finding (code, place, and its lines exactly
// as printed), so that summaries, exports and the viewer never parse the report text.
//
// A report is written under a temporary name beside it (the report's name + ".tmp") and renamed
// over the report when it ends, so an older report stays until the new one is complete.
// A check that fails midway calls fail(): the report keeps the lines written so far (they are
// renamed over the report all the same), has no end line, and "ERROR: " + the check's procedure
// name + "()" is shown with the information icon; when the file itself could not be created,
// written or renamed, a second line names the report and the system's reason.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/working_state.h"
#include "common/report_line.h"
#include "platform/ui.h"

namespace hydrovet::checks {

// The date and time written in the header block.
struct ReportTime {
    std::string date;
    std::string time;
};

// Gives the date and time of the header; injectable so that tests compare exact lines.
using ReportClock = std::function<ReportTime()>;

// The current date in the system's short date form and the current time in the system's time
// form (hours, minutes and seconds, without a time zone).
ReportClock systemClock();
// Always the given date and time.
ReportClock fixedClock(std::string date, std::string time);

// What a finding concerns and what was printed for it.
struct Finding {
    std::string code;  // eight characters, "NT RC 01"
    std::string river;
    std::string reach;
    std::optional<float> station;  // the station it concerns (the one its location line shows)
    std::optional<int> section;    // the section number or section code it names, if any
    std::string structure;         // the structure or "struc" label it concerns; empty for a plain section
    // The lines exactly as printed, without the empty line before the message: the location
    // line(s), the code line and the further lines of text.
    std::vector<std::string> lines;
    int reportLine = 0;  // 1-based line number in the report of the first entry of `lines`
};

// What a check hands back to its caller.
struct CheckResult {
    std::string reportPath;
    bool completed = false;  // true once the report was written up to its end line
    std::vector<Finding> findings;
    bool written = false;    // true when reportPath holds this run's report (complete or cut short)
};

// Where a message stands; the station is also the station of the location line.
struct Place {
    std::string river;
    std::string reach;
    std::optional<float> station;
    std::optional<int> section;
    std::string structure;
};

enum class Layout { A, B };

// The column of the station in the location line; kNoLocationLine writes none.
inline constexpr int kNoLocationLine = 0;
inline constexpr int kLayoutAStationTab = 9;
inline constexpr int kLayoutBStationTab = 10;

// The header block of one check.
struct ReportTitle {
    int titleTab = 1;
    std::string title;
    int subtitleTab = 0;  // 0: no subtitle line
    std::string subtitle;
    int emptyLinesAfterTitles = 1;  // two for the XS check
};

// The column headings of a listing and the number of dashes under them and after the rows.
struct ListingHeadings {
    std::vector<std::pair<int, std::string>> columns;  // (column, text)
    int dashes = 80;
};

// A write to the report file failed.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kReportEnd = "---END---";
inline constexpr const char* kStructureReportEnd = "---END";

// The profile line of the NT, XS, floodway and structure checks: "Selected profiles: " and the
// natural profile's name, followed by ";" and the floodway profile's name when one is chosen.
std::string selectedProfilesLine(const app::WorkingState& state);

// A line of `count` dashes.
std::string dashes(int count);

class CheckReport {
public:
    // `procedureName` names the check in its failure message ("NTCheck" gives "ERROR: NTCheck()").
    CheckReport(std::string procedureName, std::filesystem::path path, ReportClock clock = systemClock());
    CheckReport(const CheckReport&) = delete;
    CheckReport& operator=(const CheckReport&) = delete;

    // Creates the report's temporary file (the report's path + ".tmp" unless stageThrough named
    // another). Throws ReportError when it cannot.
    void create();
    // Writes the report into `temporary`; end() and fail() rename it over the report's path, so
    // an older report stays until a new one has been written. Call before create().
    void stageThrough(std::filesystem::path temporary) { staging_ = std::move(temporary); }

    // The header block: title, subtitle, empty line(s), the five file lines ("Project File:",
    // "Plan File:", "Geometry File:", "Flow File:", "Report File:" each followed by Tab(17) and
    // the path), after an extraction "Data File:", Tab(17) and the file its data came from
    // (dataSourceFile: the detailed report or the results file) and one line per fact of the run
    // that no file gave (facts.unknownFacts), the profile line (selectedProfilesLine unless given), "Date: " and the date,
    // "Time: " and the time, and two empty lines.
    void header(const app::WorkingState& state, const ReportTitle& title,
                const std::optional<std::string>& profileLine = std::nullopt);

    // The column headings of the listing at their columns and a line of dashes; the listing's
    // river-and-reach tracking starts afresh.
    void listingHeadings(const ListingHeadings& headings);
    // Writes river + "," + reach when the river or the reach differs from the previous call's
    // (names compared as the check database compares them) or on the first call after
    // listingHeadings. True when the line was written.
    bool riverReach(const std::string& river, const std::string& reach);

    // Plain lines.
    void line(std::string_view text);
    void line(const common::ReportLine& reportLine);
    void emptyLines(int count = 1);

    // A section: `emptyLinesBefore` empty lines, the title at column 1 and a line of
    // `dashCount` dashes at column 1.
    void section(int emptyLinesBefore, std::string_view title, int dashCount);

    // A message in layout A or B. `text` holds the lines after the code: the first goes on the
    // code line. `stationTab` places the station of the location line ("RS:" at column 1); with
    // kNoLocationLine, or without a station in `place`, no location line is written.
    const Finding& message(Layout layout, std::string_view code, const std::vector<std::string>& text,
                           const Place& place, int stationTab);
    const Finding& messageA(std::string_view code, const std::vector<std::string>& text, const Place& place,
                            int stationTab = kLayoutAStationTab) {
        return message(Layout::A, code, text, place, stationTab);
    }
    const Finding& messageB(std::string_view code, const std::vector<std::string>& text, const Place& place,
                            int stationTab = kLayoutBStationTab) {
        return message(Layout::B, code, text, place, stationTab);
    }
    // A message whose location lines the check builds itself (the structure checks): the empty
    // line, `locationLines` as given, then the code line and the text in `layout`.
    const Finding& messageWithLocation(Layout layout, std::string_view code, const std::vector<std::string>& text,
                                       const Place& place, const std::vector<std::string>& locationLines);
    // A message in layout A without a location line and without the empty line before it, for a
    // message that stands directly below its section's line of dashes.
    const Finding& messageAWithoutEmptyLine(std::string_view code, const std::vector<std::string>& text,
                                            const Place& place);

    // One empty line and the end line, then closes the file; the report is complete.
    void end(std::string_view endLine = kReportEnd);

    // After a failure: closes the file (the report keeps what was written and has no end line)
    // and shows "ERROR: " + procedureName + "()" with the information icon, and on a second line
    // failureCause() when there is one. A temporary file that cannot be renamed is removed.
    // Never throws.
    void fail(platform::Ui& ui) noexcept;
    // Why the report file could not be created, written or renamed: "Cannot create the report
    // PATH: " (or "Cannot write", "Cannot replace") and the system's reason; empty otherwise.
    const std::string& failureCause() const { return failureCause_; }

    const std::string& procedureName() const { return procedureName_; }
    const std::filesystem::path& path() const { return path_; }
    // Lines written so far (a line built with a broken Tab counts each physical line).
    int lineCount() const { return lineCount_; }
    const std::vector<Finding>& findings() const { return findings_; }
    bool completed() const { return completed_; }
    // True once the report's path holds this run's report (complete or cut short by a failure).
    bool written() const { return written_; }

    // The result to hand to the caller: the report path, whether it was completed and the findings.
    CheckResult result() const;

private:
    void write(std::string_view text);
    const Finding& writeMessage(Layout layout, std::string_view code, const std::vector<std::string>& text,
                                const Place& place, const std::vector<std::string>& locationLines,
                                bool emptyLineBefore);

    // Renames the staged file over the report's path; true when there was nothing to rename.
    bool publish() noexcept;
    // Records the first cause of a file failure; returns it.
    const std::string& fileFailure(const char* what, const std::string& reason);
    static std::vector<std::string> physicalLines(std::string_view text);

    std::string procedureName_;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> staging_;
    ReportClock clock_;
    std::optional<common::ReportWriter> writer_;
    int lineCount_ = 0;
    bool haveRiverReach_ = false;
    std::string lastRiver_;
    std::string lastReach_;
    bool completed_ = false;
    bool written_ = false;
    std::string failureCause_;
    std::vector<Finding> findings_;
};

}  // namespace hydrovet::checks
