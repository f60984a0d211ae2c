// The findings export: every finding record of the checks of one run, with a header naming the
// project, its files and the profile choice, written as JSON (one document) or CSV (one row per
// finding), and read back from JSON to compare a later run with it.
//
// The JSON document is versioned (kSchemaVersion); docs/findings-schema.md describes it and
// docs/findings-schema.json is its JSON Schema. Version 2 added the level of each finding
// (findings/levels.h); files of version 1 are still read, their findings without a level. Texts of the reports (names, message lines) are
// 8-bit Windows-1252 bytes in the check database and the reports; the export holds them decoded,
// as UTF-8. Numbers are JSON numbers.
#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks/report_writer.h"
#include "findings/levels.h"
#include "state/working_state.h"

namespace hydrovet::findings {

inline constexpr int kSchemaVersion = 2;
// The earliest version fromJsonBytes still reads.
inline constexpr int kOldestReadableSchemaVersion = 1;
inline constexpr const char* kFindingsFormat = "hydrovet-findings";

// An export that cannot be written or read: the text is the message for the reviewer.
class FindingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A chosen profile: its 1-based number in the report's order and its name.
struct ChosenProfile {
    int number = 0;
    std::string name;
};

// What the export says of the run.
struct ExportHeader {
    std::string project;  // full path of the .prj
    std::string plan;
    std::string geometry;
    std::string flow;
    std::string hecRasReport;   // the detailed report that was read
    std::string hecRasVersion;  // as its second line names it ("4.1.0"); empty when unknown
    std::vector<std::string> profiles;  // every profile of the report, in its order
    std::optional<ChosenProfile> naturalProfile;
    std::optional<ChosenProfile> floodwayProfile;
    std::vector<ChosenProfile> multipleProfiles;
    std::optional<double> surcharge;  // the allowable surcharge; none when not chosen
    std::string program;
    std::string programVersion;
    std::string created;  // ISO 8601, UTC

    // The project file's name without its directory ("creek.prj"), for either kind of separator.
    std::string projectName() const;
};

// One check that ran: its name (the report suffix: "nt", "xs", "fw", "mp", "br"), its report,
// whether the report was completed, the profiles its report judged, and how many findings it wrote.
struct ExportedCheck {
    std::string check;
    std::string report;
    bool completed = false;
    std::vector<std::string> profiles;
    int findingCount = 0;
};

// One finding as exported.
struct ExportedFinding {
    std::string check;
    std::string code;      // "NT RC 01"
    std::string family;    // "NT"
    std::string category;  // "RC"
    std::optional<int> number;  // 1; none when the code's last two characters are not digits
    std::string level;          // "attention", "check" or "information"; empty when the code has none
    std::string river;
    std::string reach;
    std::optional<std::string> stationText;  // as the location line prints it, without its blanks
    std::optional<double> station;           // the same as a number
    std::string structure;                   // trimmed; empty for a plain section
    std::optional<int> section;              // section number or code where the message names one
    std::vector<std::string> profiles;
    std::vector<std::string> lines;  // exactly as printed, location lines first
    int reportLine = 0;              // 1-based line of the first entry of `lines` in the report

    // The lines from the code line on (the message without its location lines).
    std::vector<std::string> messageLines() const;
};

struct FindingsExport {
    ExportHeader header;
    std::vector<ExportedCheck> checks;
    std::vector<ExportedFinding> findings;
};

// Facts of the run that the working state does not hold.
struct RunInfo {
    std::string hecRasVersion;
    std::string program;
    std::string programVersion;
    std::string created;  // empty: the current time
};

// The name of the check that wrote a report: the report's extension ("C:/x/creek.nt" gives "nt").
std::string checkName(const std::string& reportPath);

// The profile names a check's report judged: the multiple-profile check its chosen profiles, every
// other check the natural profile and, when one is chosen, the floodway profile.
std::vector<std::string> checkProfiles(const app::WorkingState& state, const std::string& check);

// The export of one run, each finding with its code's level in `levels`.
FindingsExport buildExport(const app::WorkingState& state, const std::vector<checks::CheckResult>& results,
                           const RunInfo& info, const LevelTable& levels);
// The same with the levels file of the application directory (state.appDir). Throws FindingsError
// when that file cannot be read.
FindingsExport buildExport(const app::WorkingState& state, const std::vector<checks::CheckResult>& results,
                           const RunInfo& info);

QJsonObject toJson(const FindingsExport& exported);
QJsonObject headerJson(const ExportHeader& header);
QJsonObject findingJson(const ExportedFinding& finding);
QByteArray toJsonBytes(const FindingsExport& exported);
// RFC 4180: a header row, then one row per finding; CR LF line ends, UTF-8.
QByteArray toCsv(const FindingsExport& exported);

// Reads an export written by toJsonBytes, of this schema version or an earlier one still read
// (kOldestReadableSchemaVersion). `fileName` names the file in the messages. Throws FindingsError
// when the text is not JSON, not a findings export of this program, of a schema version not read,
// or lacks a field or holds one of the wrong type.
FindingsExport fromJsonBytes(const QByteArray& bytes, const std::string& fileName);
FindingsExport readExport(const std::filesystem::path& path);

// Writes the bytes to a temporary file beside `path` and renames it to `path` once complete, so
// that a failure never leaves a partial file. Throws FindingsError naming `what` ("the findings
// file") and the reason.
void writeFileAtomically(const std::filesystem::path& path, const QByteArray& bytes, const std::string& what);

}  // namespace hydrovet::findings
