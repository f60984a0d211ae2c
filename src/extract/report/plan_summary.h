// The plan summary at the head of the HEC-RAS report (units, header counts, tolerances, flow
// regime, junctions, water surface changes, boundary conditions, encroachment tables) and the
// contraction/expansion summary near its end. Values go to the working state's report facts;
// the encroachment and summary tables to encr and expcntr.
#pragma once

#include "extract/report/line_source.h"
#include "extract/report/reader_state.h"
#include "extract/report/report_statements.h"

#include <string>
#include <utility>

namespace hydrovet::extract {

// The plan summary lines, each tested on the current line in this order: "River =",
// "Computational Flow Regime:", the five tolerances, "   Equal Conveyance =",
// "JUNCTION INFORMATION", "    Length across Junction", "Changes in WS and EG",
// "    Friction Slope Method:", " Flow Data (cfs)" and "Boundary Conditions". A branch that reads
// further lines leaves the last of them as the current line for the tests after it.
void readPlanSummaryLines(LineSource& lines, ReaderState& state, std::string& line);

// True for the header line of the current layout: the first line longer than 10 characters
// that begins with "Number of".
bool isHeaderCountsLine(const std::string& line, const ReaderState& state);

// The three header lines: cross sections (columns 30-37) and multiple openings (60-67), then
// culverts and inline structures, then bridges. Sets structureCount.
void readHeaderCounts(LineSource& lines, ReaderState& state, std::string& line);

// Columns of an encroachment table line (river station in 1-8 and profile in 9-24 in both
// layouts).
struct EncroachmentColumns {
    std::pair<int, int> method{27, 8};
    std::pair<int, int> value1{35, 8};
    std::pair<int, int> value2{43, 8};
};

// The encroachment table after its "RS      Profile" header, until an empty line or the end of
// the report. Each line is an encr row at the current river and reach; its profNo is the count
// of profile-text changes so far + 1 (the count runs on across tables).
void readEncroachmentTable(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line,
                           const EncroachmentColumns& columns = {});

// HEC-RAS prints one encroachment table per profile after the first, in plan order, each row
// naming its profile, and may name a profile that is not in the run. While reading, the tables
// are numbered from 2 in the order their profile texts change; once the report's profiles are
// known (from its outputs), every encr row is numbered instead by the place of its profile text
// among the report's profile titles (a title's leading "#" ignored), and a row whose text is no
// title is removed. Without known titles the counted numbers stay.
void renumberEncroachmentProfiles(ReaderState& state, ReportStatements& out);

// "SUMMARY OF CONTRACTION A...": five header lines, then as many lines as the report has cross
// sections and bridges. The summary feeds no check, so a report that ends early ends it quietly;
// it also ends at the star line that closes the table.
// The river station stands in columns 22-29 (current layout); the older layout prints it right-
// aligned in columns 19-30 (`stationField`).
void readContractionSummary(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line,
                            std::pair<int, int> stationField = {22, 8});

}  // namespace hydrovet::extract
