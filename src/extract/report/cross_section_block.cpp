/*
 * Parses the cross-section parts of a HEC-RAS report: location lines, station-elevation and
 * Manning's n point lists, bank-station lines and the per-profile output block, inserting rows
 * through `out`. ReaderState carries the current river, reach and station, the levee, lid and
 * blocked flags, the last geometry read and the counters between calls. beginLocation must run
 * before the data readers so their rows take the new location. Structure-specific work is handed
 * to structure_blocks functions at the marked slots. Each reader advances the shared LineSource
 * and leaves the last line read in `line`.
 */
#include "extract/report/cross_section_block.h"

#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/report_text.h"
#include "extract/report/structure_blocks.h"

#include <cstdint>

namespace hydrovet::extract {

using checkdb::Value;
using common::field;
using common::startsWith;
using common::trim;

namespace {

// Number of lines that hold `count` points five to a line: at least one.
long pointLines(long count)
{
    // Worked: 12 points need (12 + 4) / 5 = 3 lines. A count of 0 or less still consumes one line.
    const long lines = count > 0 ? (count + 4) / 5 : 0;
    return lines < 1 ? 1 : lines;
}

// Reads `lineCount` lines of 16-character point cells at columns 1, 17, 33, 49, 65 (station in
// the first 8 characters, value in the next 8). A blank cell ends its line. At most `limit`
// cells are kept.
std::vector<GroundPoint> readPointCells(LineSource& lines, std::string& line, long lineCount, long limit,
                                        std::string_view block)
{
    std::vector<GroundPoint> points;
    for (long k = 0; k < lineCount; ++k) {
        lines.need(line, block);
        // Five cells at 1, 17, 33, 49, 65. A blank cell skips the rest of its line, but the
        // following lines are still read.
        for (int column = 1; column <= 65; column += 16) {
            const std::string cell = field(line, column, 16);
            if (trim(cell).empty())
                break;
            // Cells beyond `limit` are read but dropped. With a limit of 0 or less, nothing is
            // kept.
            if (static_cast<long>(points.size()) < limit)
                points.push_back({singleAt(cell, 1, 8), singleAt(cell, 9, 8)});
        }
    }
    return points;
}

Value text(const std::optional<std::string>& value)
{
    // An absent string becomes a default-constructed Value.
    return value ? Value(*value) : Value();
}

}  // namespace

// Each prefix is tested on its own; the flags last until clearLocationFlags runs at the next title
// or location.
void readLocationFlags(const std::string& line, ReaderState& state)
{
    if (startsWith(line, "Cross Section Lid"))
        state.lidFlag = 1;
    if (startsWith(line, "Left Levee      Station="))
        state.leftLevee = singleAt(line, 49, 12);
    if (startsWith(line, "Right Levee     Station="))
        state.rightLevee = singleAt(line, 49, 12);
    if (startsWith(line, "Blocked Obstructions"))
        state.blocked = true;
}

void clearLocationFlags(ReaderState& state)
{
    state.lidFlag = 0;
    state.leftLevee.reset();
    state.rightLevee.reset();
    state.blocked = false;
}

void crossSectionTitle(ReaderState& state)
{
    // Kept so readStationElevation can recognise the first ground line after an Inline Weir. The
    // single space trims to empty, meaning no structure.
    state.previousStructureKind = state.structureKind;
    state.structureKind = " ";
    state.inStructure = false;
    state.structureText = " ";
    clearLocationFlags(state);
    structureCountersAtCrossSection(state);  // structure slot: multiple-opening counters
}

void beginLocation(ReaderState& state, ReportStatements& out, const std::string& river,
                   const std::string& reach, float station)
{
    clearLocationFlags(state);
    // Saved before being overwritten; readCrossSectionOutput compares it with kNoStation to
    // collect profile titles only at the first location.
    state.previousStation = state.station;
    state.river = removeApostrophes(river);
    state.reach = removeApostrophes(reach);
    // A reach that is empty after removing apostrophes is stored as "1".
    if (state.reach.empty())
        state.reach = "1";
    state.station = station;
    if (state.firstRiver.empty())
        state.firstRiver = state.river;
    state.inStructure = !trim(state.structureKind).empty();
    ++state.blockCounter;
    // Structure slot: per-location counters, and an inline structure's upstream ground line.
    structureCountersAtLocation(state, out);
}

void readLocationPair(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line)
{
    // River from columns 7–26 of the "RIVER:" line; reach and station (column 30, 10 wide) come
    // from the next line.
    const std::string river = trim(field(line, 7, 20));
    lines.need(line, "the location (the line after \"RIVER:\")");
    const std::string reach = trim(field(line, 7, 20));
    beginLocation(state, out, river, reach, singleAt(line, 30, 10));
}

void readStationElevation(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line)
{
    const long count = integerAt(line, 31, 8);
    constexpr std::string_view block = "the station elevation data";
    // The two lines after the heading come before the first cell line.
    lines.need(line, block);
    lines.need(line, block);
    auto points = readPointCells(lines, line, pointLines(count), count, block);
    // Worked: a count of 7 with a blank cell after six points pads a seventh (0, 0). A count of 0
    // or less leaves the list empty.
    if (count > 0)
        points.resize(static_cast<std::size_t>(count));  // points not listed stay 0
    state.lastGround = points;
    if (trim(state.previousStructureKind) == "Inline Weir" && trim(state.structureKind).empty())
        inlineWeirDownstreamGround(state, out, points);  // structure slot
    // Point ids restart at 1 for each location.
    std::int64_t id = 0;
    for (const auto& point : points)
        out.gr.insert({state.river, state.reach, state.station, point.station, point.value,
                       state.structureText, ++id});
}

void readManningValues(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line)
{
    const long count = integerAt(line, 31, 8);
    constexpr std::string_view block = "the Manning's n values";
    lines.need(line, block);
    lines.need(line, block);
    const auto values = readPointCells(lines, line, pointLines(count), count, block);
    // Unlike the ground points, there is no padding: only the cells read are inserted.
    state.lastRoughness = values;
    for (const auto& value : values)
        out.manntb.insert({state.river, state.reach, state.station, value.station, value.value,
                           state.structureText, state.blockCounter});
}

void readBankStations(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line)
{
    // The heading decides which layout the next line has.
    const bool withLengths = common::contains(line, "Lengths:");
    lines.need(line, "the bank stations");
    const double left = doubleAt(line, 7, 8);
    const double right = doubleAt(line, 15, 8);
    const auto centre = static_cast<float>((doubleAt(line, 5, 10) + right) / 2.0);
    state.lastLeftBank = left;
    state.lastRightBank = right;

    // Inside a structure the banks are still remembered above, but the row is written by the
    // structure code instead of bankstatb.
    if (state.inStructure) {
        structureBankStations(state, out, withLengths, line, left, right, centre);  // structure slot
        return;
    }

    std::array<float, 3> lengths{};
    float contraction = 0.0f;
    float expansion = 0.0f;
    // With lengths, the three reach lengths are at 32, 40 and 48, contraction at 63 and expansion
    // at 73. Without them, the lengths stay 0 and contraction and expansion sit at 32 and 40.
    if (withLengths) {
        lengths = {singleAt(line, 32, 8), singleAt(line, 40, 8), singleAt(line, 48, 8)};
        contraction = singleAt(line, 63, 8);
        expansion = singleAt(line, 73, 8);
    } else {
        contraction = singleAt(line, 32, 8);
        expansion = singleAt(line, 40, 8);
    }
    state.lastReachLengths = lengths;
    // writeCrossSectionRow takes its rlen columns from here, so a line without lengths resets them
    // to 0.
    state.csReachLengths = lengths;
    state.lastContraction = contraction;
    state.lastExpansion = expansion;
    out.bankstatb.insert({state.river, state.reach, state.station, left, right, centre, lengths[0],
                          lengths[1], lengths[2], contraction, expansion, state.structureText,
                          doubleAt(line, 40, 8)});
}

CrossSectionOutputLayout crossSectionOutputLayout(int unitSystem)
{
    CrossSectionOutputLayout layout;
    // Unit system 1 puts the four value columns at 27, 63, 74 and 85; every other value uses 25,
    // 59, 70 and 81, each 10 wide.
    if (unitSystem == 1)
        layout.columns = {{{27, 10}, {63, 10}, {74, 10}, {85, 10}}};
    else
        layout.columns = {{{25, 10}, {59, 10}, {70, 10}, {81, 10}}};
    return layout;
}

CrossSectionOutput parseCrossSectionOutput(LineSource& lines, std::string& line,
                                           const CrossSectionOutputLayout& layout)
{
    CrossSectionOutput output;
    output.title = trim(field(line, layout.titleColumn, layout.titleWidth));
    const long titleLine = lines.lineNumber();
    const std::string block = "the cross-section output block of line " + std::to_string(titleLine);
    const StarLayout starLayout = tightStarLayout(
        {layout.columns[0], layout.columns[1], layout.columns[2], layout.columns[3]});

    // Offsets from the "E.G. Elev" line of the lines that hold values.
    constexpr int kValueLines = 12;
    std::array<std::array<float, 4>, kValueLines> values{};
    // Lines before firstValueLine are consumed unchecked. Lines past offset 11 must still carry
    // "*" but are not parsed.
    for (int k = 1; k <= layout.lineCount; ++k) {
        lines.need(line, block);
        const int offset = k - layout.firstValueLine;
        if (offset < 0)
            continue;
        // Every line from the first value line to the closing line is "*"-framed; a line
        // without "*" means the block was cut short.
        if (line.find('*') == std::string::npos)
            throw ReportFormatError(block + " is cut short at line " + std::to_string(lines.lineNumber()));
        if (offset >= kValueLines)
            continue;
        const auto fields = readStarFields(line, starLayout);
        for (std::size_t column = 0; column < 4; ++column)
            values[static_cast<std::size_t>(offset)][column] = common::readSingle(fields[column]);
    }
    // Offset map: 0 E.G. elevation, 1 velocity head, 2 water surface, 3 critical, 5
    // total/LOB/channel/ROB flow, 6 top width, 8 maximum channel depth and the hydraulic depths, 9
    // total conveyance, 11 minimum channel elevation. Offsets 4, 7 and 10 are not used, and values
    // never read stay 0.
    output.egEl = values[0][0];
    output.velHead = values[1][0];
    output.wsEl = values[2][0];
    output.critWs = values[3][0];
    output.qTotal = values[5][0];
    output.qLob = values[5][1];
    output.qChl = values[5][2];
    output.qRob = values[5][3];
    output.topWidth = values[6][0];
    output.maxChlDepth = values[8][0];
    output.hydDepthLob = values[8][1];
    output.hydDepthChl = values[8][2];
    output.hydDepthRob = values[8][3];
    output.convTotal = values[9][0];
    output.minChEl = values[11][0];
    return output;
}

void writeCsRow(ReaderState& state, ReportStatements& out, const CsRow& row)
{
    // "Yes" whenever a levee station was read for this location; the station itself goes in the
    // next column.
    const std::optional<std::string> leveeLeft =
        state.leftLevee ? std::optional<std::string>("Yes") : std::nullopt;
    const std::optional<std::string> leveeRight =
        state.rightLevee ? std::optional<std::string>("Yes") : std::nullopt;
    // The last column is a running row number across the whole report, starting at 1.
    out.cs.insert({state.river, state.reach, state.station, row.egEl, row.velHead, row.wsEl, row.critWs,
                   row.qTotal, row.qLob, row.qChl, row.qRob, row.topWidth, row.maxChlDepth,
                   row.hydDepthLob, row.hydDepthChl, row.hydDepthRob, row.convTotal, row.minChEl,
                   row.rlenLob, row.rlenChl, row.rlenRob, text(leveeLeft), state.leftLevee,
                   text(leveeRight), state.rightLevee, state.blocked ? "Yes" : "", state.lidFlag,
                   row.struc, text(row.gateName), row.profNo, state.blockCounter,
                   state.csRowCount + 1});
    ++state.csRowCount;
}

void writeCrossSectionRow(ReaderState& state, ReportStatements& out, const CrossSectionOutput& output,
                          int profileNumber)
{
    CsRow row;
    row.egEl = output.egEl;
    row.velHead = output.velHead;
    row.wsEl = output.wsEl;
    row.critWs = output.critWs;
    row.qTotal = output.qTotal;
    row.qLob = output.qLob;
    row.qChl = output.qChl;
    row.qRob = output.qRob;
    row.topWidth = output.topWidth;
    row.maxChlDepth = output.maxChlDepth;
    row.hydDepthLob = output.hydDepthLob;
    row.hydDepthChl = output.hydDepthChl;
    row.hydDepthRob = output.hydDepthRob;
    row.convTotal = output.convTotal;
    row.minChEl = output.minChEl;
    row.rlenLob = state.csReachLengths[0];
    row.rlenChl = state.csReachLengths[1];
    row.rlenRob = state.csReachLengths[2];
    row.struc = " ";
    row.profNo = profileNumber;
    writeCsRow(state, out, row);
    // Ends as the profile number of the row written most recently.
    state.profileCount = profileNumber;
}

void readCrossSectionOutput(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line)
{
    const CrossSectionOutput output =
        parseCrossSectionOutput(lines, line, crossSectionOutputLayout(state.working.unitSystem));
    // Titles are collected only while previousStation is still kNoStation, so one name is added
    // per output block at the first location.
    if (state.previousStation == kNoStation)
        state.working.profileNames.push_back(output.title);
    writeCrossSectionRow(state, out, output, profileIndex(state.profileTitles, output.title));
}

}  // namespace hydrovet::extract
