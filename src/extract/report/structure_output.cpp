// The output blocks of structures in the HEC-RAS report: one bridge, culvert or inline row per
// structure (or opening, or gate group) and profile, with the structure's description values,
// and the two cs rows that keep cs in step with the profile output table.
#include "extract/report/structure_blocks.h"

#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/cross_section_block.h"
#include "extract/report/report_text.h"

#include <algorithm>

namespace hydrovet::extract {

using checkdb::Value;
using common::contains;
using common::field;
using common::toUpper;
using common::trim;

namespace {

// The twelve description columns. Their order must match descriptionValues, which fills them.
const std::vector<std::string> kDescriptionFields = {
    "desc", "Dist_up_xs", "Width_deck_road", "Coeff_weir", "Skew", "Slope_up_emb", "Slope_dn_emb",
    "MaxSubmerg_weir", "elev_Weir", "EngHead_spillway", "Height_spillway", "Shape_weir_crest"};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string>& bridgeFields()
{
    // Column order must match the values writeBridge pushes: location, description, six
    // coefficient values, then the five names up to "upstream elev" filled in order from
    // additionalBridgeParameters, bridge name, 16 numbers of column 1, the brSelMthd text, 32
    // up/down pairs and profNo.
    static const std::vector<std::string> fields = concat(
        concat({"river_id", "reach_id", "rs"}, kDescriptionFields),
        {"Cd", "kVal", "Lowflow method", "Highflow method", "inlet cd", "outlet cd", "friction component",
         "weight component", "critical depth", "inside", "upstream elev", "bridge Name",
         // column 1, lines 2 to 18
         "egUS", "wsUS", "qTotal", "qBridge", "qWeir", "WEIRSTAL", "WEIRSTAR", "weirSubmerg", "weirMaxdepth",
         "MinTopRd", "minElPrs", "deltaEG", "deltaWS", "brOpenArea", "brOpenVel", "CoefQ", "brSelMthd",
         // columns 2 and 3, lines 3 to 18
         "egelev_up", "egelev_dn", "wselev_up", "wselev_dn", "Critws_up", "Critws_dn", "maxchldpth_up",
         "maxchldpth_dn", "veltotal_up", "veltotal_dn", "flowarea_up", "flowarea_dn", "froudechl_up",
         "froudechl_dn", "specifforce_up", "specifforce_dn", "hydrdepth_up", "hydrdepth_dn", "wptotal_up",
         "wptotal_dn", "convTotal_up", "convtotal_dn", "topwidth_up", "topwidth_dn", "frctnLoss_up",
         "frctnLoss_dn", "ceLoss_up", "ceLoss_dn", "shearTotal_up", "shearTotal_dn", "powertotal_up",
         "powertotal_dn", "profNo"});
    return fields;
}

const std::vector<std::string>& culvertFields()
{
    // Column order matches writeCulvert: location, description, twenty description values of the
    // culvert, the output values, and profNo last.
    static const std::vector<std::string> fields = concat(
        concat({"river_id", "reach_id", "rs"}, kDescriptionFields),
        {"Name", "shape", "rise", "Span", "chart", "Scale", "criteria", "up_dist", "Length", "n value",
         "ent_loss_coeff", "ext_loss_coeff", "Up_elev", "up_cnt_sta", "Dn_elev", "dn_cnt_sta", "up_cnt_sta_l",
         "up_cnt_sta_r", "dn_cnt_sta_l", "dn_cnt_sta_r",
         "culv q", "# barrel", "Q barrel", "Eg us", "Ws us", "Delta eg", "Delta ws", "eg ic", "eg oc", "culv ws in",
         "culv ws out", "Culv nml depth", "Culv crt depth", "Culv ful lngh", "Culv Vel In", "Culv Vel Out",
         "culv inv el up", "culv inv el dn", "Culv Frctn Ls", "Culv Ext Lss", "Culv Ent Lss", "qWeir", "WEIRSTAL",
         "WEIRSTAR", "Weir Submerg", "Weir Max Depth", "Weir Avg Depth", "MinTopRd", "profNo"});
    return fields;
}

const std::vector<std::string>& inlineFields()
{
    // Column order matches writeInline: 33 description and output columns ending with seq (the
    // inline output counter), then 18 gate group columns.
    static const std::vector<std::string> fields = {
        "river_id", "reach_id", "rs", "desc", "Dist_up_xs", "Width_deck_road", "Coeff_weir", "Skew",
        "MaxSubmerg_weir", "elev_Weir", "Shape_weir_crest", "gate name",
        "egelv", "WSelv", "qTotal", "qWeir", "wrFlwArea", "WEIRSTAL", "WEIRSTAR", "weirMaxdepth", "weirAvgDepth",
        "weirSubmerg", "MinTopRd", "wrtopwidth", "iwGateFlow", "gateQTotal", "gateOpenHit", "gateOpen", "gateArea",
        "gateSubmerg", "gateInvert", "profNo", "seq",
        "Height", "Width", "invert", "gateCoeff", "gateType", "TrunionExp", "OpenExp", "HeadExp", "TrunionHeight",
        "weirCoeff", "WeirCrestShape", "gateStaL", "gateStaR", "numgate", "LAbutStU", "LAbutStD", "RAbutStU",
        "RAbutStD"};
    return fields;
}

// ---- Reading the "*"-framed lines of an output block ----

// Where the values of a block's lines stand: fixed fields on a well-aligned line, otherwise the
// cells between "*" (a value wider than its cell pushes the separators to the right).
struct BlockColumns {
    std::vector<std::pair<int, int>> fields;  // (column, width) of value columns 1, 2 (, 3)
    std::vector<int> cells;                   // the piece of splitStars holding each value
    int stars = 0;                            // "*" of a well-aligned line
};

std::vector<std::string> blockFields(const std::string& line, const BlockColumns& columns)
{
    // A line counts as aligned when it has the expected number of stars and a '*' stands just
    // before each value column. For column 27, that means position 26. Aligned lines and lines
    // without any star are cut at fixed fields. Any other line is split at its stars, and a
    // missing piece gives an empty string.
    bool aligned = std::count(line.begin(), line.end(), '*') == columns.stars;
    for (const auto& [column, width] : columns.fields)
        aligned = aligned && column >= 2 && static_cast<std::size_t>(column - 1) <= line.size()
                  && line[static_cast<std::size_t>(column - 2)] == '*';
    std::vector<std::string> out;
    if (aligned || line.find('*') == std::string::npos) {
        for (const auto& [column, width] : columns.fields)
            out.push_back(field(line, column, width));
        return out;
    }
    const auto pieces = splitStars(line);
    for (int cell : columns.cells)
        out.push_back(cell >= 0 && static_cast<std::size_t>(cell) < pieces.size() ? pieces[static_cast<std::size_t>(cell)]
                                                                                : std::string());
    return out;
}

// How much of a block's framing is read with it: every line of a structure output block holds
// "*"; the blocks of the current layout also open and close with a line of stars.
enum class Framing { StarLines, OpenAndClosed };

bool isFullStarLine(const std::string& line)
{
    // Trims first, so indented star lines count; a blank line does not.
    const std::string t = trim(line);
    return !t.empty() && isStarLine(t);
}

// A block of `count` lines after the title, each read into its value fields; entry k holds line
// k (1-based; entry 0 unused). A line that breaks the framing (a blank line, the next title: the
// block was cut short) stops the reading with the report line.
std::vector<std::vector<std::string>> readBlock(LineSource& lines, std::string& line, int count,
                                                const BlockColumns& columns, const std::string& block,
                                                Framing framing = Framing::StarLines)
{
    std::vector<std::vector<std::string>> values(static_cast<std::size_t>(count) + 1);
    for (int k = 1; k <= count; ++k) {
        lines.need(line, block);
        const bool edge = framing == Framing::OpenAndClosed && (k == 1 || k == count);
        if (line.find('*') == std::string::npos || (edge && !isFullStarLine(line)))
            throw ReportFormatError(block + " is cut short at line " + std::to_string(lines.lineNumber()));
        values[static_cast<std::size_t>(k)] = blockFields(line, columns);
    }
    return values;
}

float number(const std::vector<std::vector<std::string>>& v, int line, int column)
{
    // A line or column outside the block gives 0 instead of failing. This lets the older layouts
    // read shifted or shorter blocks through the same field numbers.
    if (line < 1 || static_cast<std::size_t>(line) >= v.size())
        return 0.0f;
    const auto& row = v[static_cast<std::size_t>(line)];
    return static_cast<std::size_t>(column) < row.size() ? common::readSingle(row[static_cast<std::size_t>(column)])
                                                         : 0.0f;
}

// Title pieces: split at every two consecutive blanks, empty pieces kept.
std::vector<std::string> splitTitle(const std::string& title)
{
    // Splits at each pair of blanks, keeping empty pieces. For example, "A  B    C" gives "A",
    // "B", "", "C", so the number of blanks decides which index holds which value.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto pos = title.find("  ", start);
        if (pos == std::string::npos) {
            pieces.push_back(title.substr(start));
            return pieces;
        }
        pieces.push_back(title.substr(start, pos - start));
        start = pos + 2;
    }
}

std::string profileFromPiece(const std::string& piece)
{
    // Drops the first seven characters of the trimmed piece. For example, "Profile PF 1" gives "PF
    // 1"; a piece of seven characters or fewer gives an empty name.
    const std::string trimmed = trim(piece);
    return trim(trimmed.size() > 7 ? trimmed.substr(7) : std::string());
}

std::vector<Value> descriptionValues(const DescriptionValues& d)
{
    return {d.desc, d.distance, d.width, d.weirCoefficient, d.skew, d.slopeUp, d.slopeDown, d.maxSubmergence,
            d.weirElevation, d.spillwayHead, d.spillwayHeight, d.weirCrestShape};
}

// The two cs rows of a structure output: upstream, then downstream.
void writeStructureCsRows(ReaderState& state, ReportStatements& out, const std::string& label, int profNo,
                          const std::optional<std::string>& gateName, bool inlineRows)
{
    // Both rows carry zero elevations and a zero channel length. For inline structures, the
    // downstream row's channel length is left empty instead.
    CsRow row;
    row.wsEl = 0.0f;
    row.egEl = 0.0f;
    row.critWs = 0.0f;
    row.rlenChl = 0.0f;
    row.struc = label + "-Up";
    row.gateName = gateName;
    row.profNo = profNo;
    writeCsRow(state, out, row);
    row.struc = label + "-Dn";
    if (inlineRows)
        row.rlenChl.reset();
    writeCsRow(state, out, row);
}

// ---- Bridges ----

// Writes the rows of a bridge output whose lines are numbered as in the current layout (line 2
// holds egUS, line 18 brSelMthd).
void writeBridge(LineSource& lines, ReaderState& state, ReportStatements& out, const std::string& name, int profNo,
                 const std::vector<std::vector<std::string>>& v)
{
    auto& s = state.structures;
    // At a multiple opening, every bridge output is counted, and rows are written only while the
    // count stays within openings × profiles. With 1 bridge opening and 3 profiles, outputs 4 and
    // later are skipped. With no stagnation table read, bridgeOpenings is 0 and every output is
    // written.
    if (s.bridgeOpenings > 0)
        ++s.bridgeOutputCounter;
    if (!(s.bridgeOpenings == 0 || s.bridgeOpenings * state.profileCount >= s.bridgeOutputCounter))
        return;
    if (!s.coefficientSetsDeclared)
        throw ReportFormatError("a bridge output stands before any \"Number of Bridge Coefficient Sets =\" line (line "
                                + std::to_string(lines.lineNumber()) + " of the report)");
    if (s.coefficientSets.empty())
        throw ReportFormatError("a bridge output of a bridge with 0 coefficient sets (line "
                                + std::to_string(lines.lineNumber()) + " of the report)");
    // Set selection advances once per bridge, at its profile-1 output. An index outside the sets
    // falls back to set 1.
    if (profNo == 1)
        ++s.coefficientSetIndex;
    const int m = s.coefficientSetIndex >= 1 && s.coefficientSetIndex <= static_cast<int>(s.coefficientSets.size())
                      ? s.coefficientSetIndex
                      : 1;
    const CoefficientSet& set = s.coefficientSets[static_cast<std::size_t>(m - 1)];

    std::vector<Value> row = {state.river, state.reach, state.station};
    for (auto& value : descriptionValues(s.description))
        row.emplace_back(value);
    for (Value value : {Value(set.cd), Value(set.kVal), Value(set.lowFlowMethod), Value(set.highFlowMethod),
                        Value(set.inletCd), Value(set.outletCd)})
        row.emplace_back(value);
    for (const auto& parameter : s.additionalBridgeParameters)
        row.emplace_back(parameter);
    row.emplace_back(name);
    for (int line = 2; line <= 17; ++line)
        row.emplace_back(number(v, line, 0));
    row.emplace_back(v.size() > 18 && !v[18].empty() ? trim(field(v[18][0], 1, 13)) : std::string());
    for (int line = 3; line <= 18; ++line) {
        row.emplace_back(number(v, line, 1));
        row.emplace_back(number(v, line, 2));
    }
    row.emplace_back(profNo);
    out.structures.bridge.insert(row);
    writeStructureCsRows(state, out, trim(name), profNo, std::nullopt, false);
}

// ---- Culverts ----

// Column 1 and column 2 of the culvert output fields, by line of the current layout's numbering.
struct CulvertOutput {
    // Every field starts at 0, so values a layout does not print are written as 0.
    float culvQ = 0, qBarrel = 0, egUs = 0, wsUs = 0, deltaEg = 0, deltaWs = 0, egIc = 0, egOc = 0;
    float wsIn = 0, wsOut = 0, normalDepth = 0, criticalDepth = 0;
    int barrels = 0;
    float fullLength = 0, velIn = 0, velOut = 0, invertUp = 0, invertDn = 0, friction = 0, exitLoss = 0,
          entranceLoss = 0, qWeir = 0, weirLeft = 0, weirRight = 0, weirSubmerg = 0, weirMaxDepth = 0,
          minTopRoad = 0;
    float weirAvgDepth = 0;  // read only from the block of versions before 3; 0 otherwise
};

// Fills the output from lines numbered as in the current layout; `shift` is added to every line
// number (older layouts of HEC-RAS 3 print the block one line lower).
CulvertOutput culvertOutputCurrent(const std::vector<std::vector<std::string>>& v, int shift,
                                   bool submergenceOnControlLine)
{
    // shift moves every line; with shift 1, n(2, 0) reads entry 3. Column 0 and column 1 are the
    // block's first and second value columns.
    auto n = [&](int line, int column) { return number(v, line + shift, column); };
    CulvertOutput o;
    o.culvQ = n(2, 0);
    o.fullLength = n(2, 1);
    // The barrel count is printed as a number and rounded half to even: 2.5 gives 2, 3.5 gives 4.
    o.barrels = static_cast<int>(common::roundHalfEven(n(3, 0)));
    o.velIn = n(3, 1);
    o.qBarrel = n(4, 0);
    o.velOut = n(4, 1);
    o.egUs = n(5, 0);
    o.invertUp = n(5, 1);
    o.wsUs = n(6, 0);
    o.invertDn = n(6, 1);
    o.friction = n(7, 1);
    o.exitLoss = n(8, 1);
    o.deltaEg = n(9, 0);
    o.entranceLoss = n(9, 1);
    o.deltaWs = n(10, 0);
    o.qWeir = n(10, 1);
    o.egIc = n(11, 0);
    o.weirLeft = n(11, 1);
    o.egOc = n(12, 0);
    o.weirRight = n(12, 1);
    o.wsIn = n(14, 0);
    o.wsOut = n(15, 0);
    if (submergenceOnControlLine) {
        // The real block puts "Weir Submerg" beside "Culvert Control" and "Weir Max Depth" beside
        // "Culv WS Inlet".
        o.weirSubmerg = n(13, 1);
        o.weirMaxDepth = n(14, 1);
    } else {
        o.weirSubmerg = n(14, 1);
        o.weirMaxDepth = n(15, 1);
    }
    o.normalDepth = n(16, 0);
    o.criticalDepth = n(17, 0);
    o.minTopRoad = n(17, 1);
    return o;
}

void writeCulvert(LineSource& lines, ReaderState& state, ReportStatements& out, const std::string& name, int profNo,
                  const CulvertOutput& o)
{
    auto& s = state.structures;
    // Culvert of this output: the next one when the name changed, or the described culvert of
    // the same name.
    if (name != s.lastCulvertName)
        ++s.outputCulvertIndex;
    for (std::size_t c = 0; c < s.culverts.size(); ++c)
        if (trim(s.culverts[c].name) == trim(name)) {
            s.outputCulvertIndex = static_cast<int>(c) + 1;
            break;
        }
    if (s.culvertGroups > 0)
        ++s.culvertOutputCounter;
    // At a multiple opening, outputs beyond culvertCount × profiles are skipped; with 2 culverts
    // and 3 profiles, the seventh is dropped. A skipped output returns before lastCulvertName is
    // updated.
    if (!(s.culvertGroups == 0 || s.culvertCount * state.profileCount >= s.culvertOutputCounter))
        return;
    if (s.outputCulvertIndex < 1 || s.outputCulvertIndex > static_cast<int>(s.culverts.size()))
        throw ReportFormatError("the culvert output of \"" + trim(name) + "\" names no described culvert (line "
                                + std::to_string(lines.lineNumber()) + " of the report)");
    const CulvertDescription& c = s.culverts[static_cast<std::size_t>(s.outputCulvertIndex - 1)];

    std::vector<Value> row = {state.river, state.reach, state.station};
    for (auto& value : descriptionValues(s.description))
        row.emplace_back(value);
    for (Value value :
         {Value(c.name), Value(c.shape), Value(c.rise), Value(c.span), Value(c.chart), Value(c.scale),
          Value(c.criteria), Value(c.upDistance), Value(c.length), Value(c.nValue), Value(c.entranceLoss),
          Value(c.exitLoss), Value(c.upElevation), Value(c.upCentre), Value(c.downElevation), Value(c.downCentre),
          Value(c.upLeft), Value(c.upRight), Value(c.downLeft), Value(c.downRight),
          Value(o.culvQ), Value(o.barrels), Value(o.qBarrel), Value(o.egUs), Value(o.wsUs), Value(o.deltaEg),
          Value(o.deltaWs), Value(o.egIc), Value(o.egOc), Value(o.wsIn), Value(o.wsOut), Value(o.normalDepth),
          Value(o.criticalDepth), Value(o.fullLength), Value(o.velIn), Value(o.velOut), Value(o.invertUp),
          Value(o.invertDn), Value(o.friction), Value(o.exitLoss), Value(o.entranceLoss), Value(o.qWeir),
          Value(o.weirLeft), Value(o.weirRight), Value(o.weirSubmerg), Value(o.weirMaxDepth), Value(o.weirAvgDepth),
          Value(o.minTopRoad), Value(profNo)})
        row.emplace_back(value);
    out.structures.culvert.insert(row);
    writeStructureCsRows(state, out, trim(name), profNo, std::nullopt, false);
    s.lastCulvertName = name;
}

// ---- Inline structures ----

struct InlineOutput {
    float egelv = 0, wsElv = 0, qTotal = 0, qWeir = 0, flowArea = 0, weirLeft = 0, weirRight = 0, maxDepth = 0,
          avgDepth = 0, submerg = 0, minTopRoad = 0, topWidth = 0;
    float gateFlow = 0, gateQTotal = 0, gateOpenHeight = 0, gateOpen = 0, gateArea = 0, gateSubmerg = 0,
          gateInvert = 0;
};

void writeInline(ReaderState& state, ReportStatements& out, const std::string& gateName, int profNo,
                 const InlineOutput& o, bool csRows)
{
    auto& s = state.structures;
    const auto& d = s.description;
    std::vector<Value> row = {state.river,      state.reach,      state.station,    d.desc,
                              d.distance,       d.width,          d.weirCoefficient, d.skew,
                              d.maxSubmergence, d.weirElevation,  d.weirCrestShape, gateName,
                              o.egelv,          o.wsElv,          o.qTotal,         o.qWeir,
                              o.flowArea,       o.weirLeft,       o.weirRight,      o.maxDepth,
                              o.avgDepth,       o.submerg,        o.minTopRoad,     o.topWidth,
                              o.gateFlow,       o.gateQTotal,     o.gateOpenHeight, o.gateOpen,
                              o.gateArea,       o.gateSubmerg,    o.gateInvert,     profNo,
                              s.inlineOutputCounter};
    // With no gate groups, the 18 gate columns get 0 and empty texts.
    if (s.gateGroups.empty()) {
        for (Value value : {Value(0.0f), Value(0.0f), Value(0.0f), Value(0.0f), Value(""), Value(0.0f), Value(0.0f),
                            Value(0.0f), Value(0.0f), Value(0.0f), Value(""), Value(0.0f), Value(0.0f), Value(0),
                            Value(0.0f), Value(0.0f), Value(0.0f), Value(0.0f)})
            row.emplace_back(value);
    } else {
        const auto group = std::find_if(s.gateGroups.begin(), s.gateGroups.end(),
                                        [&gateName](const GateGroup& g) { return trim(g.name) == trim(gateName); });
        // A gate name that matches no group gets zeros, and its two text columns are written as
        // empty Values rather than "".
        if (group == s.gateGroups.end()) {
            // No gate group of that name: the gate numbers keep the table's 0, the texts stay empty.
            for (Value value : {Value(0.0f), Value(0.0f), Value(0.0f), Value(0.0f), Value(), Value(0.0f), Value(0.0f),
                                Value(0.0f), Value(0.0f), Value(0.0f), Value(), Value(0.0f), Value(0.0f), Value(0),
                                Value(0.0f), Value(0.0f), Value(0.0f), Value(0.0f)})
                row.emplace_back(value);
        } else {
            const GateGroup& g = *group;
            // The gate edges extend half a gate width beyond the outer gate centres. Stations 10
            // and 30 with width 4 give 8 and 32. Each edge fills both its upstream and downstream
            // abutment columns.
            const float left = g.stationLeft - g.width / 2.0f;
            const float right = g.stationRight + g.width / 2.0f;
            for (Value value : {Value(g.height), Value(g.width), Value(g.invert), Value(g.coefficient), Value(g.type),
                                Value(g.trunnionExp), Value(g.openingExp), Value(g.headExp), Value(g.trunnionHeight),
                                Value(g.weirCoefficient), Value(g.weirCrestShape), Value(g.stationLeft),
                                Value(g.stationRight), Value(g.count), Value(left), Value(left), Value(right),
                                Value(right)})
                row.emplace_back(value);
        }
    }
    out.structures.inlineRow.insert(row);
    if (csRows)
        writeStructureCsRows(state, out, state.structureKind, profNo, gateName, true);
}

// ---- Current layout ----

BlockColumns bridgeColumns(const ReaderState& state)
{
    const bool english = state.working.unitSystem == 1;
    // Unit system 1 uses one set of columns and any other value the second set. Multiple openings
    // print narrower 11-character cells. Unaligned lines take pieces 2, 4 and 5 of a six-star
    // line.
    if (state.structureKind == "Multiple Opening")
        return english ? BlockColumns{{{27, 11}, {63, 11}, {74, 11}}, {2, 4, 5}, 6}
                       : BlockColumns{{{23, 11}, {56, 11}, {68, 11}}, {2, 4, 5}, 6};
    return english ? BlockColumns{{{27, 16}, {66, 14}, {80, 14}}, {2, 4, 5}, 6}
                   : BlockColumns{{{23, 16}, {62, 14}, {76, 14}}, {2, 4, 5}, 6};
}

void bridgeOutput(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line,
                  const std::string& name, int profNo)
{
    const std::string block = "the bridge output block of line " + std::to_string(lines.lineNumber());
    // Nineteen lines, opened and closed by star lines.
    const auto v = readBlock(lines, line, 19, bridgeColumns(state), block, Framing::OpenAndClosed);
    writeBridge(lines, state, out, name, profNo, v);
}

void culvertOutput(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line,
                   const std::string& name, int profNo)
{
    // Multiple openings print 11-character cells instead of 10. The block has 18 lines, framed
    // like the bridge block.
    const int w = state.structureKind == "Multiple Opening" ? 11 : 10;
    const BlockColumns columns = state.working.unitSystem == 1 ? BlockColumns{{{27, w}, {63, w}}, {2, 4}, 5}
                                                               : BlockColumns{{{25, w}, {59, w}}, {2, 4}, 5};
    const std::string block = "the culvert output block of line " + std::to_string(lines.lineNumber());
    const auto v = readBlock(lines, line, 18, columns, block, Framing::OpenAndClosed);
    writeCulvert(lines, state, out, name, profNo, culvertOutputCurrent(v, 0, false));
}

InlineOutput inlineValues(const std::vector<std::vector<std::string>>& v, int first)
{
    // `first` is the line of egelv; the lines follow in the order of the current layout.
    auto n = [&](int k, int column) { return number(v, first + k, column); };
    InlineOutput o;
    o.egelv = n(0, 0);
    o.gateFlow = n(0, 1);
    o.wsElv = n(1, 0);
    o.gateQTotal = n(1, 1);
    o.qTotal = n(2, 0);
    o.gateOpenHeight = n(2, 1);
    o.qWeir = n(3, 0);
    o.gateOpen = n(3, 1);
    o.flowArea = n(4, 0);
    o.gateArea = n(4, 1);
    o.weirLeft = n(5, 0);
    o.gateSubmerg = n(5, 1);
    o.weirRight = n(6, 0);
    o.gateInvert = n(6, 1);
    o.maxDepth = n(7, 0);
    o.avgDepth = n(8, 0);
    o.submerg = n(9, 0);
    o.minTopRoad = n(10, 0);
    o.topWidth = n(11, 0);
    return o;
}

void inlineOutput(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line,
                  const std::string& gateName, int profNo)
{
    auto& s = state.structures;
    // Every inline output is counted before it is read.
    ++s.inlineOutputCounter;
    const BlockColumns columns = state.working.unitSystem == 1 ? BlockColumns{{{27, 10}, {63, 10}}, {2, 4}, 5}
                                                               : BlockColumns{{{25, 10}, {59, 10}}, {2, 4}, 5};
    const std::string block = "the inline structure output block of line " + std::to_string(lines.lineNumber());
    const auto v = readBlock(lines, line, 14, columns, block, Framing::OpenAndClosed);
    // With at most one gate group, cs rows are always written. With more groups, only outputs up
    // to the profile count get them: with 2 groups and 3 profiles, outputs 1–3 write cs rows and
    // 4–6 do not.
    const bool csRows = s.gateGroupCount <= 1 || state.profileCount >= s.inlineOutputCounter;
    writeInline(state, out, gateName, profNo, inlineValues(v, 2), csRows);
}

// ---- Older layout ----

// Profile number of a structure output in the older layout: the next profile when the title
// changed, the first when the structure name changed.
int olderProfileNumber(ReaderState& state, const std::string& title, const std::string& name)
{
    // The title is checked first and the name second. A then B at PF 1 after A at PF 2: the count
    // rises from 2 to 3 for the new title, then resets to 1 for the new name. So A gives PF 1 → 1
    // and PF 2 → 2, and B at PF 1 gives 1.
    if (title != state.previousOutputTitle)
        ++state.locationProfileNumber;
    if (name != state.previousOutputName)
        state.locationProfileNumber = 1;
    state.previousOutputTitle = title;
    state.previousOutputName = name;
    return state.locationProfileNumber;
}

bool versionThreeOrFour(const ReaderState& state)
{
    // Compares the major version as text, so only "3" and "4" match.
    return state.working.hecRasMajorVersion == "3" || state.working.hecRasMajorVersion == "4";
}

}  // namespace

StructureStatements::StructureStatements(checkdb::Database& database)
    : db(database),
      road(database, "road", {"river_id", "reach_id", "rs", "struc", "station", "hi", "Lo", "ID"}),
      multiopen(database, "multiopen",
                {"river_id", "reach_id", "rs", "openType", "staleft-up", "staright-up", "staleft-dn", "staright-dn",
                 "profNo"}),
      bridge(database, "bridge", bridgeFields()),
      culvert(database, "culvert", culvertFields()),
      inlineRow(database, "inline", inlineFields())
{
}

void structureOutput(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                     std::string& line)
{
    // Each output block increments the block counter.
    ++state.blockCounter;
    auto& names = state.structures.outputNames;
    if (key == "BRIDGE OUTPUT") {
        // Bridge outputs take the profile title from column 23 onward, and the name is always
        // "Bridge #1".
        names.profileTitle = trim(field(line, 23, 20));
        bridgeOutput(lines, state, out, line, "Bridge #1", profileIndex(state.profileTitles, names.profileTitle));
        return;
    }
    // The inline title is split untrimmed, so leading blanks give empty pieces and change which
    // piece holds the profile and the gate. A title with too few pieces keeps the name remembered
    // from the previous output.
    const auto pieces = splitTitle(key == "INLINE STRUCTURE OUTPUT" ? line : trim(line));
    if (pieces.size() > 1)
        names.profileTitle = profileFromPiece(pieces[1]);
    const int profNo = profileIndex(state.profileTitles, names.profileTitle);
    if (key == "CULVERT OUTPUT") {
        if (pieces.size() > 3)
            names.culvertName = trim(pieces[3]);
        culvertOutput(lines, state, out, line, names.culvertName, profNo);
    } else if (key == "INLINE STRUCTURE OUTPUT") {
        if (pieces.size() > 3)
            names.gateName = trim(pieces[3]);
        inlineOutput(lines, state, out, line, names.gateName, profNo);
    } else if (key == "MULTIPLE OPENING OUTPUT") {
        if (pieces.size() > 3)
            names.openingName = trim(pieces[3]);
        const std::string& name = names.openingName;
        // The opening name decides the block kind: names containing "Bridge" or "Inline" take
        // those readers, and any other name is read as a culvert.
        if (contains(name, "Bridge"))
            bridgeOutput(lines, state, out, line, name, profNo);
        else if (contains(name, "Inline"))
            inlineOutput(lines, state, out, line, name, profNo);
        else
            culvertOutput(lines, state, out, line, name, profNo);
    }
}

bool isOlderStructureOutputKey(std::string_view key)
{
    return key == "BRIDGE OUTPUT    Profile" || key == "CULVERT OUTPUT    Profil" || key == "INLINE WEIR/SPILLWAY OUT";
}

void structureOutputOlder(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                          std::string& line)
{
    auto& s = state.structures;
    const std::string titleLine = std::to_string(lines.lineNumber());
    if (key == "BRIDGE OUTPUT    Profile") {
        ++state.blockCounter;
        const std::string block = "the bridge output block of line " + titleLine;
        const std::string title = trim(field(line, 25, 50));
        lines.need(line, block);
        std::string name = trim(field(line, 10, 40));
        // In versions 3 and 4 the name "SINGLE BR" becomes "Bridge #1", the name the current
        // layout uses.
        if (versionThreeOrFour(state) && toUpper(name) == "SINGLE BR")
            name = "Bridge #1";
        lines.need(line, block);
        // A star line must follow the name line; the 17 value lines come after it.
        if (!isFullStarLine(line))
            throw ReportFormatError(block + " is cut short at line " + std::to_string(lines.lineNumber()));
        const BlockColumns columns{{{27, 16}, {66, 14}, {80, 14}}, {2, 4, 5}, 6};
        auto v = readBlock(lines, line, 17, columns, block);
        v.insert(v.begin(), std::vector<std::string>{});  // line k holds what line k + 1 holds in the newer layout
        writeBridge(lines, state, out, name, olderProfileNumber(state, title, name), v);
    } else if (key == "CULVERT OUTPUT    Profil") {
        ++state.blockCounter;
        const std::string block = "the culvert output block of line " + titleLine;
        const std::string title = trim(field(line, 26, 20));
        lines.need(line, block);
        const std::string name = trim(field(line, 13, 40));
        CulvertOutput o;
        if (versionThreeOrFour(state)) {
            // Lines 2 to 18 of the block hold what lines 1 to 17 of the newer block hold.
            auto v = readBlock(lines, line, 17, BlockColumns{{{26, 10}, {61, 10}}, {2, 4}, 5}, block);
            v.insert(v.begin(), std::vector<std::string>{});  // entry k is line k of the block
            // Shift 1, with weir submergence and maximum depth beside the control and inlet lines.
            o = culvertOutputCurrent(v, 1, true);
        } else {
            auto v = readBlock(lines, line, 16, BlockColumns{{{24, 10}, {57, 10}}, {2, 4}, 5}, block);
            v.insert(v.begin(), std::vector<std::string>{});  // entry k is line k of the block
            auto n = [&v](int k, int column) { return number(v, k, column); };
            o.culvQ = n(3, 0);
            o.velIn = n(3, 1);
            o.barrels = static_cast<int>(common::roundHalfEven(n(4, 0)));
            o.velOut = n(4, 1);
            o.qBarrel = n(5, 0);
            o.invertUp = n(5, 1);
            o.wsUs = n(6, 0);
            o.invertDn = n(6, 1);
            o.egUs = n(7, 0);
            o.friction = n(7, 1);
            o.deltaWs = n(8, 0);
            o.exitLoss = n(8, 1);
            o.deltaEg = n(9, 0);
            o.entranceLoss = n(9, 1);
            o.egIc = n(10, 0);
            o.qWeir = n(10, 1);
            o.egOc = n(11, 0);
            o.weirLeft = n(11, 1);
            o.weirRight = n(12, 1);
            o.wsIn = n(13, 0);
            o.weirSubmerg = n(13, 1);
            o.wsOut = n(14, 0);
            o.weirMaxDepth = n(14, 1);
            o.normalDepth = n(15, 0);
            o.weirAvgDepth = n(15, 1);
            o.criticalDepth = n(16, 0);
            o.fullLength = n(17, 0);
            o.minTopRoad = n(17, 1);
        }
        writeCulvert(lines, state, out, name, olderProfileNumber(state, title, name), o);
    } else if (key == "INLINE WEIR/SPILLWAY OUT") {
        // Once as many inline outputs as profiles have been read, further ones return after only
        // the title line and reset the profile number to 0. Their block lines are left to the
        // reading loop.
        if (s.inlineOutputCounter >= state.profileCount) {
            state.locationProfileNumber = 0;
            return;
        }
        ++state.blockCounter;
        ++s.inlineOutputCounter;
        const std::string block = "the inline weir output block of line " + titleLine;
        const std::string title = trim(field(line, 39, 20));
        lines.need(line, block);
        std::string& gateName = s.outputNames.gateName;
        // The gate name line is optional. When the line after the title already starts the stars,
        // the previous gate name is kept.
        if (!common::startsWith(line, "************")) {
            gateName = trim(field(line, 10, 40));
            lines.need(line, block);
        }
        if (!isFullStarLine(line))
            throw ReportFormatError(block + " is cut short at line " + std::to_string(lines.lineNumber()));
        const BlockColumns columns = versionThreeOrFour(state) ? BlockColumns{{{26, 10}, {61, 10}}, {2, 4}, 5}
                                                               : BlockColumns{{{24, 10}, {57, 10}}, {2, 4}, 5};
        auto v = readBlock(lines, line, 10, columns, block);
        auto n = [&v](int k, int column) { return number(v, k, column); };
        InlineOutput o;
        o.egelv = n(1, 0);
        o.minTopRoad = n(1, 1);
        o.wsElv = n(2, 0);
        o.topWidth = n(2, 1);
        o.qTotal = n(3, 0);
        o.gateFlow = n(3, 1);
        o.qWeir = n(4, 0);
        o.gateQTotal = n(4, 1);
        o.flowArea = n(5, 0);
        o.gateOpenHeight = n(5, 1);
        o.weirLeft = n(6, 0);
        o.gateOpen = n(6, 1);
        o.weirRight = n(7, 0);
        o.gateArea = n(7, 1);
        o.maxDepth = n(8, 0);
        o.gateSubmerg = n(8, 1);
        o.avgDepth = n(9, 0);
        o.gateInvert = n(9, 1);
        o.submerg = n(10, 0);
        // In this layout every inline output that is read writes its cs rows.
        writeInline(state, out, gateName, olderProfileNumber(state, title, gateName), o, true);
    }
}

}  // namespace hydrovet::extract
