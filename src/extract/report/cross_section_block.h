// The blocks of a cross section in the HEC-RAS report: the title and location, the location
// flags, the ground points, Manning's n values, bank stations and reach lengths, and the
// cross-section output of each profile. They write gr, manntb, bankstatb and cs.
//
// Every block reader takes the line source, the reader state and the statements, and the
// current line: on entry the line that opened the block, on return the last line the block
// read (the reading loop applies its remaining tests to that line). Both report readers use
// them; where the layouts differ the difference is a parameter.
#pragma once

#include "extract/report/line_source.h"
#include "extract/report/reader_state.h"
#include "extract/report/report_statements.h"

#include <array>
#include <optional>
#include <string>

namespace hydrovet::extract {

// Location flags, tested on every line: "Cross Section Lid", the left and right levees
// ("Left Levee      Station=", elevation in columns 49-60) and "Blocked Obstructions".
void readLocationFlags(const std::string& line, ReaderState& state);

// Clears the lid flag, the levees and the blocked obstructions.
void clearLocationFlags(ReaderState& state);

// A "CROSS SECTION" title: no structure from here on.
void crossSectionTitle(ReaderState& state);

// Entering a location (both layouts): remembers the previous station, takes the river, reach
// ("1" when empty) and station, resets the flags and per-location structure counters, counts a
// block, and lets an inline structure write its upstream ground line.
void beginLocation(ReaderState& state, ReportStatements& out, const std::string& river,
                   const std::string& reach, float station);

// The location pair of the current layout: "RIVER: name" (river in columns 7-26) and the next
// line "REACH: name   RS: station" (reach in columns 7-26, station in columns 30-39).
void readLocationPair(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);

// "Station Elevation Data    num=" (count in columns 31-38): two header lines, then the points
// five to a line. Writes one gr row per point.
void readStationElevation(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);

// "Manning's n Values        num=": as the ground points; one manntb row per value read.
void readManningValues(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);

// "Bank Sta": the next line holds the bank stations and, when the label line has "Lengths:",
// the reach lengths, then the coefficients. Writes one bankstatb row (inside a structure the
// structure blocks write it).
void readBankStations(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);

// The cross-section output block of one profile.
struct CrossSectionOutputLayout {
    int titleColumn = 30;  // profile title field of the title line
    int titleWidth = 20;
    int lineCount = 17;    // lines read after the title
    int firstValueLine = 2;  // the "E.G. Elev" line; the rest follow in the report's order
    std::array<std::pair<int, int>, 4> columns{};  // (column, width) of value columns 1 to 4
};

// The current layout: 17 lines, values on lines 2 to 16, columns by units (English units at
// 27, 63, 74, 85; SI or not yet declared at 25, 59, 70, 81; all 10 wide).
CrossSectionOutputLayout crossSectionOutputLayout(int unitSystem);

struct CrossSectionOutput {
    std::string title;
    float egEl = 0, velHead = 0, wsEl = 0, critWs = 0;
    float qTotal = 0, qLob = 0, qChl = 0, qRob = 0;
    float topWidth = 0;
    float maxChlDepth = 0, hydDepthLob = 0, hydDepthChl = 0, hydDepthRob = 0;
    float convTotal = 0;
    float minChEl = 0;
};

// Reads the block whose title is `line`. A value line whose "*" separators were pushed right by
// a wide value is read cell by cell. Throws ReportEnded at the end of the report and
// ReportFormatError when a value line of the block is not a "*"-framed line (a block cut short).
CrossSectionOutput parseCrossSectionOutput(LineSource& lines, std::string& line,
                                           const CrossSectionOutputLayout& layout);

// One row of cs. Fields left empty are written as Null.
struct CsRow {
    std::optional<float> egEl, velHead, wsEl, critWs;
    std::optional<float> qTotal, qLob, qChl, qRob;
    std::optional<float> topWidth;
    std::optional<float> maxChlDepth, hydDepthLob, hydDepthChl, hydDepthRob;
    std::optional<float> convTotal, minChEl;
    std::optional<float> rlenLob, rlenChl, rlenRob;
    std::string struc = " ";
    std::optional<std::string> gateName;
    int profNo = 0;
};

// Appends a cs row at the current location with the location flags, Order = block counter and
// seq = the next cs row number.
void writeCsRow(ReaderState& state, ReportStatements& out, const CsRow& row);

// The cs row of a cross-section output: its values, the reach lengths kept for cs rows, and
// the profile number; the profile count becomes that number.
void writeCrossSectionRow(ReaderState& state, ReportStatements& out, const CrossSectionOutput& output,
                          int profileNumber);

// "CROSS SECTION OUTPUT" of the current layout: the block, the profile title (listed among the
// profile names during the report's first location), its number by order of first appearance,
// and the cs row.
void readCrossSectionOutput(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);

}  // namespace hydrovet::extract
