// The reader of the HEC-RAS detailed report (HEC-RAS 3.1 and later): it empties the working
// tables and loads the report into gr, manntb, bankstatb, cs, encr, expcntr, the structure
// tables and hydrovet, keeps the report facts in the working state, and applies the plan's
// encroachments.
#pragma once

#include "state/working_state.h"
#include "extract/report/line_source.h"
#include "extract/report/profile_table.h"
#include "extract/report/reader_state.h"
#include "extract/report/report_statements.h"
#include "platform/ui.h"

#include <string>

namespace hydrovet::extract {

// Reads the report at `reportPath` into the check database of `state.appDir`. Returns 0 on
// success and -1 on failure.
// Failures with a message of their own show it (critical icon) and leave `failureText` empty:
// "The Report data file (<path>) is missing.", "This report file is not for HYDROVET program."
// (no table title, or a table whose columns are not the twelve this program reads: then a line
// naming the first column that differs; last the remedy kFitReportRemedy), "hydrovet id <>
// csid" and "HYDROVET table is empty. You need to create report file again." (each with a
// second line giving the cause).
// Progress reaches the Ui while the report is read (ReadProgress); when the reviewer asks to stop,
// ExtractionCancelled leaves the reading (the rows written so far are committed; the extraction
// driver puts the database back).
// Any other failure (the report ends inside a block that must be complete, a block cut short,
// a number too large for its field, a database error) shows nothing: `failureText`, when given,
// receives a text naming what failed for the caller to report. Rows written before a failure
// stay in the database; the result always says whether the reading was complete.
int getReportData(app::WorkingState& state, platform::Ui& ui, const std::string& reportPath,
                  std::string* failureText = nullptr);

// What every extraction starts from: the report facts, the profile names and count, the
// encroached profiles, the unit system, the tolerances and the friction slope method of the
// previous extraction are forgotten (a report that lacks their lines does not inherit them).
void resetReportFacts(app::WorkingState& state);

// The reading loop of the current layout, from the first line to the title of the profile
// output table. Returns true when it met the title (the current line), false at the end of
// the report.
bool readReportLines(LineSource& lines, ReaderState& state, ReportStatements& out, platform::Ui& ui);

// The end of a reading, shared by both readers after the profile output table: numbers the
// encroachment tables by their profiles' names, checks that hydrovet pairs with
// cs row for row ("hydrovet id <> csid") and key by key (river, reach, station, structure side,
// profile; a message naming the first output without its table rows), that the table gave rows
// ("HYDROVET table is empty. ..."), warns (exclamation) when the report's profiles are not the
// flow file's "Profile Names=", sets profileCount, and reads the plan's encroachments when there
// is more than one profile. Returns 0 or -1.
int finishReportReading(ReaderState& state, ReportStatements& out, platform::Ui& ui, long acceptedRows);

// What tells the two report readers apart: their name (in failure texts), the reading loop of
// their layout and the rules of their profile output table.
using ReadingLoop = bool (*)(LineSource& lines, ReaderState& state, ReportStatements& out, platform::Ui& ui);
struct ReportReading {
    const char* procedure = "getReportData";
    ReadingLoop loop = nullptr;
    TableRules tableRules{};
    bool olderLayout = false;
};

// The whole reading shared by both readers: forgets the facts of the previous extraction,
// empties the working tables, tests that the report exists, then runs the layout's reading loop,
// the profile output table and finishReportReading inside one transaction. Results, messages and
// `failureText` ("<procedure>(): <what failed>") as getReportData describes them.
int readReport(app::WorkingState& state, platform::Ui& ui, const std::string& reportPath, std::string* failureText,
               const ReportReading& reading);

}  // namespace hydrovet::extract
