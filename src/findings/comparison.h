// Comparison of two findings exports of one project: which findings of each check are new,
// which were resolved and which are still present.
//
// Findings are matched within one check and one code by their location: river, reach and
// structure (compared as the check database compares names: without regard to case or to
// blanks at either end) and the station as the location line prints it (two stations that print
// alike are one station; a finding without a station matches another without one). Where several
// findings of one code share a location (the left and the right overbank message of one section),
// those whose message lines are the same are paired first, then the others in report order.
//
// Only the checks that ran in both exports are compared; a check that ran in one of them only is
// named as such, with its findings, and counted neither new nor resolved.
#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <string>
#include <utility>
#include <vector>

#include "findings/findings_export.h"

namespace hydrovet::findings {

inline constexpr const char* kComparisonFormat = "hydrovet-comparison";

struct CodeComparison {
    std::string code;
    std::string level;  // the code's level; empty when neither export nor the level table gives one
    std::vector<ExportedFinding> added;     // new: in the current run only
    std::vector<ExportedFinding> resolved;  // in the earlier run only
    std::vector<std::pair<ExportedFinding, ExportedFinding>> stillPresent;  // (earlier, current)
};

enum class CheckPresence { Both, CurrentOnly, EarlierOnly };

struct CheckComparison {
    std::string check;
    CheckPresence presence = CheckPresence::Both;
    std::vector<CodeComparison> codes;  // by code; empty unless the check ran in both
    int findingsNow = 0;                // findings of the check in the current run
    int findingsBefore = 0;             // and in the earlier one
    int addedCount() const;
    int resolvedCount() const;
    int stillPresentCount() const;
};

struct Comparison {
    std::string earlierFile;
    ExportHeader earlier;
    ExportHeader current;
    std::vector<CheckComparison> checks;  // the current run's checks in its order, then the earlier's others
    int addedCount() const;
    int resolvedCount() const;
    int stillPresentCount() const;
};

// Throws FindingsError when the two exports are not of one project (the project file's name,
// without its directory and without regard to case, differs): a copy of the project in another
// folder is the same project.
void requireSameProject(const ExportHeader& earlier, const std::string& earlierFile, const std::string& currentProject);

// Each code's level is the one its findings carry (the current run's first); with `levels`, the
// level table's, which also gives a level to the findings of an earlier export of schema version 1.
Comparison compare(const FindingsExport& earlier, const FindingsExport& current, const std::string& earlierFile,
                   const LevelTable* levels = nullptr);

// The comparison as hydrovet-cli prints it (UTF-8, LF line ends); each code is followed by its
// level in parentheses where it has one.
std::string comparisonText(const Comparison& comparison);
QJsonObject comparisonJson(const Comparison& comparison);
QByteArray comparisonJsonBytes(const Comparison& comparison);

// A finding's location in one line: "Alder Creek, Upper, RS 1200, Bridge, section 2".
std::string locationText(const ExportedFinding& finding);

}  // namespace hydrovet::findings
