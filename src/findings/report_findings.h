// The findings of a check report as the desktop's findings panel lists them.
//
// A check run hands back its Finding records (checks/report_writer.h); those are exact. A report
// opened from disk has only its text, so its findings are read back from it:
//  - a finding starts at a code line: a message code "XX YY NN" of a known family at column 1,
//    followed by a blank or the end of the line;
//  - its location lines are the lines directly above the code line that begin "RS:" or
//    "River Station:"; the station is the first number after that label, and a section named
//    there or on the code line as "This is section N" (N from 1 to 4) is the finding's section;
//  - its further lines follow the code line, each beginning with at least nine blanks;
//  - the river and reach come from the listing at the top of the report (a "River,Reach" line
//    before the rows of its stations): a station listed under exactly one river and reach, or
//    any station when the listing names only one river and reach. In the structure report, the
//    heading of each structure ("RIVER/REACH:" and "TYPE OF STRUCTURE:") names the river, reach
//    and structure of the messages that follow it; a message located by "River Station:" is not
//    a structure's and keeps no river, reach or structure.
// What the text does not give stays empty: such a finding is listed, it just has no plot.
//
// Texts are the reports' 8-bit bytes; the rows of the panel hold them decoded (UTF-8).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/report_writer.h"
#include "findings/levels.h"

namespace hydrovet::findings {

// True when the text's first line is the title of one of the check reports ("HYDROVET Program:
// NT Check", "HYDROVET Program, XS Check" ...); HEC-RAS's own report and other files are not.
bool isCheckReport(std::string_view text);

// True when `line` begins with a message code of a known family ("NT", "XS", "FW", "BR", "PF",
// "ST", "CV", "IW", "MP", "LW", "MO") followed by a blank or the end of the line.
bool isCodeLine(std::string_view line);

// The findings written in a check report's text (CR LF, LF or CR line ends), in report order.
std::vector<checks::Finding> readReportFindings(std::string_view text);

// The findings of the check reports beside a project, as a run of the checks would hand them back:
// for each of the reports projectBase + "nt", "xs", "fw", "br", "mp" (in this order) that exists
// and is a check report, its path, whether it ends with its end line ("---END---", or "---END" for
// the structure check), and its findings read back from its text. The desktop program exports
// its review document from them.
std::vector<checks::CheckResult> readReportResults(const std::string& projectBase);

// One row of the findings panel.
struct FindingRow {
    std::string code;      // "NT TL 01"
    std::string family;    // "NT"
    std::string level;     // the code's level ("attention", "check", "information"); empty when unknown
    std::string location;  // "Alder Creek, Upper, RS 1200, section 4"; "(no location)" when none
    // The message's most telling line: its first line of text (on the code line or after it) that
    // is not "This is section N", which the location names already.
    std::string message;
    // The profiles the message names ("PF 1" from "for profile PF 1", "1, 2" from "for profile
    // number 1 ... for profile number 2"); empty when it names none.
    std::string profile;
    std::string river;     // decoded, as printed
    std::string reach;
    std::optional<double> station;
    std::string structure;  // decoded, trimmed
    int reportLine = 0;     // first line of the finding in the report (1-based)
    int lineCount = 0;      // lines of the finding in the report, location lines included
};

// The row of a finding; its level from `levels` when given.
FindingRow findingRow(const checks::Finding& finding, const LevelTable* levels = nullptr);

// The order of the Location column: river, reach (without regard to case), then the station as a
// number, then the structure, then report order; a row without a station comes before those with
// one of its reach. The key holds the names case-folded, so that a table of many rows sorts on
// keys made once.
struct LocationKey {
    std::string river;
    std::string reach;
    bool hasStation = false;
    double station = 0.0;
    std::string structure;
    int reportLine = 0;
};
LocationKey locationKey(const FindingRow& row);
bool operator<(const LocationKey& a, const LocationKey& b);
bool locationLess(const FindingRow& a, const FindingRow& b);

}  // namespace hydrovet::findings
