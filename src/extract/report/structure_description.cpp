// The description blocks of structures in the HEC-RAS report: description values, bridge
// coefficient sets, deck/roadway and weir embankment points, the internal sections of bridges,
// inline weir ground lines, gate groups, the culvert table and the stagnation table of a
// multiple opening.
#include "extract/report/structure_blocks.h"

#include "common/numbers.h"
#include "common/opening_kind.h"
#include "common/text.h"
#include "extract/report/report_text.h"

#include <algorithm>
#include <cmath>

namespace hydrovet::extract {

using checkdb::Value;
using common::contains;
using common::field;
using common::startsWith;
using common::toUpper;
using common::trim;

namespace {

// A fixed number of lines of the description that must be there.
void needLine(LineSource& lines, std::string& line, std::string_view block) { lines.need(line, block); }

// Throws ReportFormatError with the report's current line number appended. It never returns, so a
// caller can write `if (bad) fail(...)` with no else branch.
[[noreturn]] void fail(const LineSource& lines, const std::string& text)
{
    throw ReportFormatError(text + " (line " + std::to_string(lines.lineNumber()) + " of the report)");
}

// "Low Flow Methods and Dat": the next set's momentum Cd, Yarnell K and selected method.
void readLowFlowMethods(LineSource& lines, ReaderState& state, std::string& line)
{
    auto& s = state.structures;
    // Sets can only be matched once a "Number of Bridge Coefficient Sets =" line has sized the
    // vector; bridgeCoefficientSets sets this flag and puts the index back to 0.
    if (!s.coefficientSetsDeclared)
        fail(lines, "low flow methods stand before any \"Number of Bridge Coefficient Sets =\" line");
    // The set index is 1-based, and each low flow block moves on to the next set. With 2 declared
    // sets, the blocks fill sets 1 and 2, and a third block fails on the next line.
    ++s.coefficientSetIndex;
    if (s.coefficientSetIndex > static_cast<int>(s.coefficientSets.size()))
        fail(lines, "more low flow method blocks than the " + std::to_string(s.coefficientSets.size())
                        + " declared bridge coefficient sets");
    CoefficientSet& set = s.coefficientSets[static_cast<std::size_t>(s.coefficientSetIndex - 1)];
    // Reads lines until the "Selected Low Flow Methods =" line. The Cd and KVal lines may come in
    // either order before it, and any other line is passed over unread.
    for (;;) {
        lines.need(line, "the low flow methods");
        if (contains(line, "Selected Low Flow Methods =")) {
            set.lowFlowMethod = trim(field(line, 29, 50));
            return;
        }
        if (contains(line, "Momentum               Cd   ="))
            set.cd = singleAt(line, 37, 10);
        if (contains(line, "Yarnell                KVal ="))
            set.kVal = singleAt(line, 37, 10);
    }
}

// "High Flow Method": the method line and, for pressure and weir flow, the two coefficients.
void readHighFlowMethod(LineSource& lines, ReaderState& state, std::string& line)
{
    auto& s = state.structures;
    constexpr std::string_view block = "the high flow method";
    // A high flow block belongs to the set that the preceding low flow block selected. Index 0
    // means no low flow block came first, or the index was reset after the last set, and it fails
    // here.
    if (s.coefficientSetIndex < 1 || s.coefficientSetIndex > static_cast<int>(s.coefficientSets.size()))
        fail(lines, "a high flow method without its bridge coefficient set");
    CoefficientSet& set = s.coefficientSets[static_cast<std::size_t>(s.coefficientSetIndex - 1)];
    needLine(lines, line, block);
    set.highFlowMethod = trim(line);
    // Only the pressure-and-weir method prints an inlet Cd line and an outlet Cd line. One more
    // line follows them and is consumed unread.
    if (contains(line, "Pressure and Weir flow")) {
        needLine(lines, line, block);
        set.inletCd = singleAt(line, 41, 10);
        needLine(lines, line, block);
        set.outletCd = singleAt(line, 41, 10);
        needLine(lines, line, block);
    }
    // After the last declared set's high flow block, the index returns to 0. writeBridge adds 1 to
    // it at each profile-1 output, so bridge outputs again take sets 1, 2, … in order. With 2
    // sets: low 1, high 1, low 2, high 2, reset to 0; the outputs then use set 1, then set 2.
    if (s.coefficientSetIndex == static_cast<int>(s.coefficientSets.size()))
        s.coefficientSetIndex = 0;
}

// "Upstream  Deck/Roadway C" / "Downstream  Deck/Roadway": count, two header lines, then the
// points three to a line in 24-character cells.
void readDeckRoadway(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                     std::string& line)
{
    constexpr std::string_view block = "the deck/roadway coordinates";
    // The first two letters of the key choose the suffix. For example, kind "Bridge" with key
    // "Upstream  Deck/Roadway C" gives struc "Bridge-Up", and "Downstream…" gives "Bridge-Dn".
    const std::string prefix = toUpper(key.substr(0, 2));
    const std::string struc = state.structureKind + (prefix == "UP" ? "-Up" : prefix == "DO" ? "-Dn" : "");
    needLine(lines, line, block);
    // A negative count is treated as 0. The line count rounds up at three points per line, so n =
    // 7 gives (7+2)/3 = 3 lines, the last holding one point.
    const long n = std::max(0, integerAt(line, 10, 8));
    const long lineCount = (n + 2) / 3;
    needLine(lines, line, block);
    needLine(lines, line, block);
    long counter = 0;
    for (long k = 0; k < lineCount; ++k) {
        needLine(lines, line, block);
        // Cells start at columns 1, 25 and 49. Each holds station, high and low value in
        // 8-character fields. The counter is both the point's 1-based ID and the stop: blank cells
        // on a short last line are never stored.
        for (int column = 1; column <= 49; column += 24) {
            ++counter;
            if (counter > n)
                break;
            const std::string cell = field(line, column, 24);
            out.structures.road.insert({state.river, state.reach, state.station, struc, singleAt(cell, 1, 8),
                                        singleAt(cell, 9, 8), singleAt(cell, 17, 8),
                                        static_cast<std::int64_t>(counter)});
        }
    }
}

// "Distance from Upstream X" and the width line after it; in an inline structure also the
// weir's roughness and bank stations on both sides.
void readDistanceAndWidth(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line)
{
    auto& d = state.structures.description;
    // Distance and width are read twice. The 10-wide values go into the description columns of the
    // output rows. The 8-wide short values are used for the inline weir's bank station rows below
    // and for the downstream cut in structureBankStations.
    d.distance = singleAt(line, 28, 10);
    d.shortDistance = singleAt(line, 28, 8);
    lines.need(line, "the deck/roadway width");
    d.width = singleAt(line, 28, 10);
    d.shortWidth = singleAt(line, 28, 8);
    // Only inline weirs write their sections here; bridge internal sections are written by
    // structureBankStations when their "Bank Sta" lines are read.
    if (state.structureKind != "Inline Weir")
        return;
    // The last roughness values read (from the section before the weir) are copied twice, once as
    // the weir's upstream section and once as its downstream section, tagged with the current
    // block counter.
    for (const char* side : {"Inline Weir-Up", "Inline Weir-Dn"})
        for (const auto& point : state.lastRoughness)
            out.manntb.insert({state.river, state.reach, state.station, point.station, point.value, side,
                               state.blockCounter});
    const float left = static_cast<float>(state.lastLeftBank);
    const float right = static_cast<float>(state.lastRightBank);
    // The centre is the midpoint of the remembered banks; banks 100 and 180 give 140.
    const float centre = (left + right) / 2.0f;
    out.bankstatb.insert({state.river, state.reach, state.station, left, right, centre, d.shortWidth,
                          d.shortWidth, d.shortWidth, state.lastContraction, state.lastExpansion,
                          "Inline Weir-Up", Value()});
    // Upstream, all three lengths are the short width. Downstream, each remembered reach length is
    // cut by distance plus width. For example, length 50 with distance 10 and width 20 gives 20.
    const float cut = d.shortDistance + d.shortWidth;
    const auto& lengths = state.lastReachLengths;
    out.bankstatb.insert({state.river, state.reach, state.station, left, right, centre, lengths[0] - cut,
                          lengths[1] - cut, lengths[2] - cut, state.lastContraction, state.lastExpansion,
                          "Inline Weir-Dn", Value()});
}

// "Culvert Name     Shape": one culvert of the culvert table.
void readCulvert(LineSource& lines, ReaderState& state, std::string& line)
{
    auto& s = state.structures;
    constexpr std::string_view block = "the culvert table";
    // This 1-based index counts the descriptions read since culvertCount reset it to 0. Going past
    // the count declared there fails.
    ++s.culvertIndex;
    if (s.culvertIndex > static_cast<int>(s.culverts.size()))
        fail(lines, "more culvert descriptions than the " + std::to_string(s.culverts.size())
                        + " declared by \"Number of Culverts =\"");
    CulvertDescription& c = s.culverts[static_cast<std::size_t>(s.culvertIndex - 1)];
    needLine(lines, line, block);
    // The first table line holds name, shape, rise and span at fixed columns; apostrophes are
    // removed from the name before it is stored.
    c.name = removeApostrophes(field(line, 1, 12));
    c.shape = trim(field(line, 13, 12));
    c.rise = singleAt(line, 25, 8);
    c.span = singleAt(line, 33, 8);
    needLine(lines, line, block);
    c.chart = trim(field(line, 11, 30));
    needLine(lines, line, block);
    c.scale = trim(field(line, 11, 50));
    needLine(lines, line, block);
    c.criteria = trim(field(line, 20, 30));
    needLine(lines, line, block);
    // The first of these two reads skips a line; the second holds upstream distance, length and n
    // value.
    needLine(lines, line, block);
    c.upDistance = singleAt(line, 12, 8);
    c.length = singleAt(line, 20, 8);
    c.nValue = singleAt(line, 31, 8);
    // The loss coefficients stand at different columns and widths in the older layout.
    if (state.olderLayout) {
        c.entranceLoss = singleAt(line, 52, 8);
        c.exitLoss = singleAt(line, 69, 8);
    } else {
        c.entranceLoss = singleAt(line, 64, 18);
        c.exitLoss = singleAt(line, 85, 14);
    }
    needLine(lines, line, block);
    if (startsWith(line, "Upstre")) {
        c.upElevation = singleAt(line, 23, 8);
        needLine(lines, line, block);
        c.upCentre = singleAt(line, 32, 8);
        needLine(lines, line, block);
        c.downElevation = singleAt(line, 23, 8);
        needLine(lines, line, block);
        c.downCentre = singleAt(line, 32, 8);
        c.upLeft = c.upRight = c.upCentre;
        c.downLeft = c.downRight = c.downCentre;
    } else if (startsWith(line, "Number")) {
        const int barrels = std::max(0, integerAt(line, 20, 8));
        std::vector<float> up, down;
        for (int k = 1; k <= 8; ++k) {
            needLine(lines, line, block);
            if (k == 1)
                c.upElevation = singleAt(line, 23, 8);
            else if (k == 5)
                c.downElevation = singleAt(line, 23, 8);
            else if (k == 4 || k == 8)
                for (int b = 1; b <= barrels; ++b)
                    (k == 4 ? up : down).push_back(singleAt(line, 8 * b - 7, 8));
        }
        // Limits of the barrels: the smallest and largest centre station on both sides, as
        // barrels need not be listed from left to right. No barrels: all 0.
        auto mean = [](const std::vector<float>& v) {
            double sum = 0.0;
            for (float x : v)
                sum += x;
            return v.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(v.size()));
        };
        // The centre is the mean of the barrel stations. Barrels at 10, 30 and 20 give centre 20,
        // left 10 and right 30.
        c.upCentre = mean(up);
        c.downCentre = mean(down);
        c.upLeft = up.empty() ? 0.0f : *std::min_element(up.begin(), up.end());
        c.upRight = up.empty() ? 0.0f : *std::max_element(up.begin(), up.end());
        c.downLeft = down.empty() ? 0.0f : *std::min_element(down.begin(), down.end());
        c.downRight = down.empty() ? 0.0f : *std::max_element(down.begin(), down.end());
    }
}

// "Multiple Opening Stagnat": the openings of a multiple opening and their stagnation stations.
void readStagnationTable(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line)
{
    auto& s = state.structures;
    // Five header lines of the table are skipped before the openings.
    for (int k = 0; k < 5; ++k)
        lines.need(line, "the multiple opening stagnation table");
    // Both counts restart for each table. Rows run until a line whose first 20 characters form a
    // star line, or until the source ends. The size check keeps lines shorter than 20 characters
    // from ending the table.
    s.bridgeOpenings = 0;
    s.culvertGroups = 0;
    const std::string key = locationKey(state.river, state.reach, state.station);
    while (lines.next(line)) {
        if (field(line, 1, 20).size() == 20 && isStarLine(field(line, 1, 20)))
            break;
        if (trim(line).empty())
            continue;  // a blank line is no opening
        const std::string type = trim(field(line, 2, 14));
        const float upLeft = singleAt(line, 17, 12);
        const float upRight = singleAt(line, 29, 12);
        const float downLeft = singleAt(line, 41, 12);
        const float downRight = singleAt(line, 53, 12);
        const common::OpeningKind kind = common::openingKind(type);
        if (kind == common::OpeningKind::Bridge) {
            ++s.bridgeOpenings;
        } else if (kind == common::OpeningKind::Culvert) {
            ++s.culvertGroups;
            // Only culverts already described are matched; culvertIndex is capped at the vector
            // size. A culvert joins this culvert opening when its upstream left station lies
            // within the opening's upstream left-to-right stations. The match records the group
            // number and flag 0.
            const int described = std::min<int>(s.culvertIndex, static_cast<int>(s.culverts.size()));
            for (int c = 0; c < described; ++c) {
                const auto& culvert = s.culverts[static_cast<std::size_t>(c)];
                if (culvert.upLeft >= upLeft && upRight >= culvert.upLeft)
                    s.multipleOpeningCulverts.push_back({key, s.culvertGroups, culvert.name, 0});
            }
        }
        // Each opening except "Conveyance" gets one multiopen row per profile. With 3 profiles, a
        // bridge and a culvert opening give 6 rows.
        if (type != "Conveyance")
            for (int p = 1; p <= state.profileCount; ++p)
                out.structures.multiopen.insert({state.river, state.reach, state.station, type, upLeft, upRight,
                                                 downLeft, downRight, p});
    }
    // The location's entry holds the bridge opening count and the declared culvert count
    // (culvertCount, not the number of culvert groups).
    s.multipleOpenings.push_back({key, s.bridgeOpenings, s.culvertCount});
    // When one location mixes bridge openings and culvert groups, every culvert entry recorded for
    // this location is flagged -1.
    if (s.bridgeOpenings > 0 && s.culvertGroups > 0)
        for (auto& entry : s.multipleOpeningCulverts)
            if (entry.locationKey == key)
                entry.flag = -1;
}

}  // namespace

void bridgeCoefficientSets(LineSource&, ReaderState& state, ReportStatements&, std::string& line)
{
    auto& s = state.structures;
    s.coefficientSetsDeclared = true;
    // Reallocates the sets, dropping any earlier structure's sets; a negative count gives none.
    // Index 0 makes the next low flow block fill set 1.
    s.coefficientSets.assign(static_cast<std::size_t>(std::max(0, integerAt(line, 36, 8))), CoefficientSet{});
    s.coefficientSetIndex = 0;
}

void weirEmbankment(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line)
{
    constexpr std::string_view block = "the weir embankment coordinates";
    const long n = std::max(0, integerAt(line, 38, 10));
    // A count of 0 reads no further lines.
    if (n == 0)
        return;
    // Five points to a line, in 16-character cells at columns 1, 17, 33, 49 and 65. The count
    // rounds up, so n = 12 gives 3 lines. The two reads before the loop skip the header lines.
    const long lineCount = std::max<long>(1, (n + 4) / 5);
    lines.need(line, block);
    lines.need(line, block);
    std::vector<GroundPoint> points;
    for (long k = 0; k < lineCount && static_cast<long>(points.size()) < n; ++k) {
        lines.need(line, block);
        for (int column = 1; column <= 65 && static_cast<long>(points.size()) < n; column += 16) {
            const std::string cell = field(line, column, 16);
            points.push_back({singleAt(cell, 1, 8), singleAt(cell, 9, 8)});
        }
    }
    // The same points are written for both weir sides, with IDs 1…n on each side. The point's
    // value fills both the hi and Lo columns.
    for (const char* side : {"Inline Weir-Up", "Inline Weir-Dn"}) {
        std::int64_t id = 0;
        for (const auto& point : points)
            out.structures.road.insert({state.river, state.reach, state.station, side, point.station, point.value,
                                        point.value, ++id});
    }
}

void gateGroup(LineSource& lines, ReaderState& state, ReportStatements&, std::string& line)
{
    constexpr std::string_view block = "the gate group";
    auto& s = state.structures;
    GateGroup g;
    // The name starts at column 17 in the older layout and at column 22 otherwise.
    g.name = trim(field(line, state.olderLayout ? 17 : 22, 30));
    auto value = [&line] { return singleAt(line, 26, 10); };
    lines.need(line, block);
    g.height = value();
    lines.need(line, block);
    g.width = value();
    lines.need(line, block);
    g.invert = value();
    lines.need(line, block);
    g.coefficient = value();
    lines.need(line, block);
    g.type = trim(field(line, 26, 30));
    lines.need(line, block);
    g.trunnionExp = value();
    lines.need(line, block);
    g.openingExp = value();
    lines.need(line, block);
    g.headExp = value();
    // After the head exponent the line order differs. A sluice gate lists weir coefficient, then
    // crest shape. Any other gate lists trunnion height, then weir coefficient, then crest shape,
    // which is one line more.
    const bool sluice = toUpper(g.type) == "SLUICE";
    lines.need(line, block);
    if (sluice) {
        g.weirCoefficient = value();
    } else {
        const std::string text = trim(field(line, 26, 10));
        char* end = nullptr;
        // The whole trimmed field must parse as a finite number: "12.5" passes, while "12.5x" or a
        // blank field throws.
        const double number = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(number))
            throw ReportFormatError("the trunnion height of gate group \"" + g.name + "\" is not a number (line "
                                    + std::to_string(lines.lineNumber()) + " of the report)");
        g.trunnionHeight = static_cast<float>(number);
    }
    lines.need(line, block);
    if (sluice) {
        g.weirCrestShape = trim(field(line, 26, 30));
    } else {
        g.weirCoefficient = value();
        lines.need(line, block);
        g.weirCrestShape = trim(field(line, 26, 30));
    }
    lines.need(line, block);
    g.count = std::max(0, integerAt(line, 26, 10));
    lines.need(line, block);
    lines.need(line, block);
    // The centreline stations, nine to a line: read until every gate's station was read.
    constexpr int kPositions[] = {1, 9, 18, 27, 36, 45, 54, 63, 72};
    int read = 0;
    // At least one station line is read even when the count is 0. stationRight is only set when
    // read reaches the count, so a count of 0 never sets it. For count 12, the first line gives 9
    // stations and the next gives 3; left is station 1 and right is station 12.
    const int wanted = std::max(1, g.count);
    while (read < wanted) {
        lines.need(line, block);
        for (int position : kPositions) {
            const float station = singleAt(line, position, 8);
            ++read;
            if (read == 1)
                g.stationLeft = station;
            if (read == g.count)
                g.stationRight = station;
            if (read >= wanted)
                break;
        }
    }
    s.gateGroups.push_back(g);
    // gateGroupCount follows the list size; inlineOutput uses it to decide whether cs rows are
    // written.
    s.gateGroupCount = static_cast<int>(s.gateGroups.size());
}

void culvertCount(LineSource&, ReaderState& state, ReportStatements&, std::string& line)
{
    auto& s = state.structures;
    // Starting a culvert structure resets the description index, the output index and the last
    // output name, and resizes the descriptions to the declared count. The location is recorded
    // with that count.
    s.culvertCount = std::max(0, integerAt(line, 21, 8));
    s.culvertStructures.push_back({locationKey(state.river, state.reach, state.station), s.culvertCount});
    s.culvertIndex = 0;
    s.outputCulvertIndex = 0;
    s.lastCulvertName.clear();
    s.culverts.assign(static_cast<std::size_t>(s.culvertCount), CulvertDescription{});
}

void structureDescription(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                          std::string& line)
{
    auto& d = state.structures.description;
    // Keys not listed below are ignored here.
    if (key == "Description")
        d.desc = trim(field(line, 13, 50));
    else if (key == "Distance from Upstream X")
        readDistanceAndWidth(lines, state, out, line);
    else if (key == "Weir Coefficient")
        d.weirCoefficient = singleAt(line, 28, 10);
    else if (key == "Bridge Deck/Roadway Skew")
        d.skew = singleAt(line, 28, 10);
    else if (key == "Upstream Embankment side")
        d.slopeUp = singleAt(line, 46, 50);
    else if (key == "Downstream Embankment si")
        d.slopeDown = singleAt(line, 46, 50);
    else if (key == "Maximum allowable submer")
        d.maxSubmergence = singleAt(line, 46, 8);
    else if (key == "Elevation at which weir")
        d.weirElevation = singleAt(line, 46, 8);
    else if (key == "Energy head used in spil")
        d.spillwayHead = singleAt(line, 46, 8);
    else if (key == "Spillway height used in")
        d.spillwayHeight = singleAt(line, 46, 8);
    else if (key == "Weir crest shape")
        d.weirCrestShape = trim(field(line, 46, 50));
    else if (key == "Low Flow Methods and Dat")
        readLowFlowMethods(lines, state, line);
    else if (key == "High Flow Method")
        readHighFlowMethod(lines, state, line);
    else if (key == "Additional Bridge Parame") {
        // Reads one line per slot, so the number of lines read is set by the size of
        // additionalBridgeParameters.
        for (auto& parameter : state.structures.additionalBridgeParameters) {
            lines.need(line, "the additional bridge parameters");
            parameter = trim(line);
        }
    } else if (key == "Upstream  Deck/Roadway C" || key == "Downstream  Deck/Roadway")
        readDeckRoadway(key, lines, state, out, line);
    else if (key == "Upstream Bridge Cross Se") {
        // These two keys set the label and the side that structureBankStations uses for the
        // internal section that follows.
        state.structureText = state.structureKind + "-Up";
        state.structures.upstreamSection = true;
    } else if (key == "Downstream Bridge Cross") {
        state.structureText = state.structureKind + "-Dn";
        state.structures.upstreamSection = false;
    } else if (key == "Culvert Name     Shape")
        readCulvert(lines, state, line);
    else if (key == "Multiple Opening Stagnat")
        readStagnationTable(lines, state, out, line);
}

void structureBankStations(ReaderState& state, ReportStatements& out, bool withLengths, const std::string& valuesLine,
                           double leftBank, double rightBank, float centre)
{
    // The contraction and expansion coefficients move to columns 63 and 73 when the line also
    // carries lengths. They are remembered for the inline weir bank station rows.
    const float contraction = singleAt(valuesLine, withLengths ? 63 : 32, 8);
    const float expansion = singleAt(valuesLine, withLengths ? 73 : 40, 8);
    state.lastContraction = contraction;
    state.lastExpansion = expansion;
    const auto& d = state.structures.description;
    std::array<float, 3> lengths{};
    // Upstream, all three lengths are the deck width. Downstream, the row keeps the remembered
    // lengths, while csReachLengths gets them reduced by short distance plus width. For example,
    // 50 − (10 + 20) gives 20.
    if (state.structures.upstreamSection) {
        lengths = {d.width, d.width, d.width};
        state.csReachLengths = lengths;
    } else {
        lengths = state.lastReachLengths;
        for (std::size_t k = 0; k < 3; ++k)
            state.csReachLengths[k] = lengths[k] - (d.shortDistance + d.width);
    }
    out.bankstatb.insert({state.river, state.reach, state.station, leftBank, rightBank, centre, lengths[0],
                          lengths[1], lengths[2], contraction, expansion, state.structureText, Value()});
}

void inlineWeirDownstreamGround(ReaderState& state, ReportStatements& out, const std::vector<GroundPoint>& points)
{
    // The downstream ground line is written at the previous station, with IDs counting from 1.
    std::int64_t id = 0;
    for (const auto& point : points)
        out.gr.insert({state.river, state.reach, state.previousStation, point.station, point.value, "Inline Weir-Dn",
                       ++id});
}

}  // namespace hydrovet::extract
