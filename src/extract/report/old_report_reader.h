// The reader of HEC-RAS detailed reports in the older layout (HEC-RAS before 3.1). It fills the
// same tables, working-state values and messages as getReportData and shares every block reader
// with it; the older layout differs in its block titles (title and river on one line), its
// header counts, the columns of the encroachment table, the cross-section output (values at the
// English columns whatever the units, profile title in columns 32-51), the numbering of
// profiles, and the rows of the profile output table (no profile column, no "**" repair).
#pragma once

#include "state/working_state.h"
#include "platform/ui.h"

#include <string>
#include <string_view>

namespace hydrovet::extract {

// The reader's pieces (extract/report/reader_state.h, line_source.h, report_statements.h,
// cross_section_block.h); declared only, so that this header can be included beside the
// derivation headers.
class LineSource;
struct ReaderState;
struct ReportStatements;
struct CrossSectionOutputLayout;

// The report reader of a HEC-RAS version (getHecRasVersion's text): getReportData for HEC-RAS 3.1
// and later, getOldReportData before (a version that does not begin with a number included).
bool usesCurrentReportReader(const std::string& version);
int readReportOfVersion(app::WorkingState& state, platform::Ui& ui, const std::string& version,
                        const std::string& reportPath, std::string* failureText);

// Reads the report at `reportPath` (older layout) into the check database of `state.appDir`.
// Returns 0 on success and -1 on failure, with the messages and `failureText` of getReportData
// ("getOldReportData(): ..." for failures without a message of their own).
int getOldReportData(app::WorkingState& state, platform::Ui& ui, const std::string& reportPath,
                     std::string* failureText = nullptr);

// The reading loop of the older layout, from the first line to the title of the profile output
// table. Returns true when it met the title (the current line), false at the end of the report.
bool readOldReportLines(LineSource& lines, ReaderState& state, ReportStatements& out, platform::Ui& ui);

// The five block titles that carry the river: "CROSS SECTION          RIVER",
// "MULTIPLE OPENING       RIVER", "BRIDGE                 RIVER", "CULVERT                RIVER",
// "INLINE WEIR            RIVER" (the key of the title line).
bool isOlderLocationTitleKey(std::string_view key);

// A title with river: "CROSS SECTION" as in the current layout, a structure title through the
// structure blocks (structureTitleOlder); then the location: the river in columns 30-79 of the
// title line, the reach (columns 7-26, "1" when empty) and the
// river station (columns 30-39) on the next line. The location's profile number starts at 0.
void readOlderLocationTitle(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                            std::string& line);

// The header counts (key "Number of"): the text after the line's last colon and the next two
// lines, joined; the numbers after its last five "=" are, from the end, the bridges, inline
// structures, culverts, multiple openings and cross sections. Sets structureCount.
void readOlderHeaderCounts(LineSource& lines, ReaderState& state, std::string& line);

// The cross-section output of the older layout: title in columns 32-51; a star line, fifteen
// value lines and a closing star line as in the current layout; values at the English columns
// 27, 63, 74, 85 whatever the units.
CrossSectionOutputLayout olderCrossSectionOutputLayout();

// "CROSS SECTION OUTPUT" of the older layout: the location's profile number goes up by one; the
// title is listed among the profile names during the report's first location; the cs row; the
// profile count becomes the location's profile number.
void readOlderCrossSectionOutput(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);

}  // namespace hydrovet::extract
