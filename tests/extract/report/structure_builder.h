// Hand-made structure blocks of the HEC-RAS report in the current layout (English units): the
// description blocks and the output blocks of bridges, culverts, inline structures and
// multiple openings, written at the columns the reader takes its values from.
#pragma once

#include "extract/report/report_builder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hydrovet::extract::testing {

// Appends the lines in order to the end of `to`. The builders below call it to chain a block's
// pieces into one list, so the order of the calls is the order of the lines in the report.
inline void append(std::vector<std::string>& to, const std::vector<std::string>& lines)
{
    to.insert(to.end(), lines.begin(), lines.end());
}

// A description line "label = value" with the value from column 28.
inline std::string valueAt28(const std::string& label, const std::string& value)
{
    // The label fills 26 columns, which puts "=" in column 27 and the value from column 28,
    // counting from 1. The values passed in carry their own leading spaces, which right-align the
    // numbers further along the line.
    return padRight(label, 26) + "=" + value;
}

// A description line with the value from column 46.
inline std::string valueAt46(const std::string& label, const std::string& value)
{
    // Uses the same scheme with a 44-column label: "=" lands in column 45 and the value starts at
    // 46. The long embankment, weir and spillway labels use this form.
    return padRight(label, 44) + "=" + value;
}

// Deck/roadway coordinates: title, count, header, stars and the points three to a line.
inline std::vector<std::string> deckBlock(const std::string& side,
                                          const std::vector<std::vector<std::string>>& points, int count = -1)
{
    // The title checks only whether side equals "Up"; any other text gives the downstream title.
    // The default negative count writes points.size() as "num". A count of zero or more is written
    // as given, even when it does not match the points, as bridgeDescription does with an empty
    // list and 0.
    std::vector<std::string> lines = {side == "Up" ? "Upstream  Deck/Roadway Coordinates"
                                                   : "Downstream  Deck/Roadway Coordinates",
                                      "    num=" + padLeft(std::to_string(count < 0 ? points.size() : count), 8),
                                      "     Sta Hi Cord Lo Cord     Sta Hi Cord Lo Cord     Sta Hi Cord Lo Cord",
                                      std::string(72, '*')};
    // Collects up to three points. Each point is three 8-wide fields, so a full row is 72
    // characters, the width of the star line above it.
    std::string row;
    for (std::size_t k = 0; k < points.size(); ++k) {
        // Each point needs at least three entries (station, high chord, low chord), and only the
        // first three are read.
        row += padLeft(points[k][0], 8) + padLeft(points[k][1], 8) + padLeft(points[k][2], 8);
        // Closes a row after the third, sixth, and later points. With four points, points 0 to 2
        // fill one row and point 3 stays in row.
        if (k % 3 == 2) {
            lines.push_back(row);
            row.clear();
        }
    }
    // Flushes a partial last row. With four points this row holds one point, 24 characters. An
    // empty points list adds no data rows, only the four header lines.
    if (!row.empty())
        lines.push_back(row);
    return lines;
}

// "Bank Sta" of an internal section (no lengths): banks at 7 and 15, coefficients at 32 and 40.
inline std::vector<std::string> internalBankBlock(const std::string& left, const std::string& right,
                                                  const std::string& contr, const std::string& expan)
{
    // The 8-wide fields right-align the banks within columns 7-14 and 15-22 and the coefficients
    // within 32-39 and 40-47. Unlike bankBlock in plainSection, this block writes no reach
    // lengths.
    return {"Bank Sta: Left   Right    Coeff Contr.   Expan.",
            std::string(6, ' ') + padLeft(left, 8) + padLeft(right, 8) + std::string(9, ' ') + padLeft(contr, 8)
                + padLeft(expan, 8)};
}

// A line of a bridge output block: separators at 1, 26, 40, 65, 79, 93 (English). A value wider
// than 11 characters pushes the following separators right.
inline std::string bridgeLine(const std::string& label, const std::string& v1, const std::string& label2,
                              const std::string& v2, const std::string& v3)
{
    // Worked layout: "* " and a 23-column label put "*" at 26; v1 fills 27-37; "  * " puts "*" at
    // 40; label2 fills 42-64 and "*" sits at 65; v2 fills 66-76 with "*" at 79; v3 fills 80-90
    // with "*" at 93. The line is 93 characters, the width of the rule in bridgeOutputBody.
    return "* " + padRight(label, 23) + "*" + padLeft(v1, 11) + "  * " + padRight(label2, 23) + "*" + padLeft(v2, 11)
           + "  *" + padLeft(v3, 11) + "  *";
}

// A line of a multiple-opening bridge output: separators at 1, 26, 38, 62, 73, 85.
inline std::string openingBridgeLine(const std::string& label, const std::string& v1, const std::string& label2,
                                     const std::string& v2, const std::string& v3)
{
    // Worked layout: "*" at 26, v1 in 27-36, "*" at 38, a 22-column label2 in 40-61, "*" at 62, v2
    // in 63-71, "*" at 73, v3 in 74-83, "*" at 85. The line is 85 characters, the narrow rule's
    // width.
    return "* " + padRight(label, 23) + "*" + padLeft(v1, 10) + " * " + padRight(label2, 22) + "*" + padLeft(v2, 9)
           + " *" + padLeft(v3, 10) + " *";
}

// A line of a culvert or inline output (English, current layout): separators at 1, 26, 37, 62, 73.
inline std::string twoColumnLine(const std::string& label, const std::string& v1, const std::string& label2,
                                 const std::string& v2)
{
    // Worked layout: "*" at 26, v1 in 27-34, "*" at 37, label2 in 39-61, "*" at 62, v2 in 63-70,
    // "*" at 73. The line is 73 characters, the width of the culvert and inline rules.
    return "* " + padRight(label, 23) + "*" + padLeft(v1, 8) + "  * " + padRight(label2, 23) + "*" + padLeft(v2, 8)
           + "  *";
}

// Values of a bridge output: column 1 of lines 2 to 17, the selected method, and the two side
// columns of lines 3 to 18.
struct BridgeOutputValues {
    // Holds sixteen entries. Index 0 stands beside the "Element" header and indices 1 to 15 on the
    // next fifteen lines; the sixteenth value line takes the method instead.
    std::vector<std::string> column1 = {"105.10", "105.00", "1500.00", "1400.00", "100.00", "20.00", "480.00",
                                        "0.95",   "1.20",   "104.00",  "103.50",  "0.40",   "0.38",  "600.00",
                                        "2.50",   "0.90"};
    // Spliced into the first value cell of the "Br Sel Method" line.
    std::string method = "Energy only";
    // Holds sixteen entries, read as up[k-1] for k from 1 to 16: one side value for each "Value"
    // line. dn below is read the same way.
    std::vector<std::string> up = {"105.05", "104.90", "99.50", "9.90", "2.60", "580.00", "0.21", "1234.5",
                                   "4.50",   "130.00", "45000.0", "128.00", "0.05", "0.02", "0.33", "0.87"};
    std::vector<std::string> dn = {"104.80", "104.60", "99.40", "9.80", "2.70", "560.00", "0.22", "1200.5",
                                   "4.40",   "128.00", "44000.0", "126.00", "0.04", "0.03", "0.32", "0.86"};
};

// Produces 19 lines: a star rule, the header line, sixteen value lines and a closing rule. Setting
// opening switches both the lines and the rules to the 85-column layout. Vectors shorter than
// sixteen entries are read past their end.
inline std::vector<std::string> bridgeOutputBody(const BridgeOutputValues& v, bool opening = false)
{
    static const char* labels[] = {"E.G. US. (ft)",      "W.S. US. (ft)",       "Q Total (cfs)",
                                   "Q Bridge (cfs)",     "Q Weir (cfs)",        "Weir Sta Lft (ft)",
                                   "Weir Sta Rgt (ft)",  "Weir Submerg",        "Weir Max Depth (ft)",
                                   "Min El Weir Flow (ft)", "Min El Prs (ft)",  "Delta EG (ft)",
                                   "Delta WS (ft)",      "BR Open Area (sq ft)", "BR Open Vel (ft/s)",
                                   "Coef of Q",          "Br Sel Method"};
    // Both line builders take the same five strings, so a plain function pointer picks the layout
    // once for every line.
    auto line = opening ? openingBridgeLine : bridgeLine;
    std::vector<std::string> lines = {std::string(opening ? 85 : 93, '*')};
    lines.push_back(line(labels[0], v.column1[0], "Element", "Inside BR US", "Inside BR DS"));
    for (int k = 1; k < 17; ++k) {
        // On the method line (k == 16) the first cell starts empty so the method text can replace
        // it.
        const std::string first = k == 16 ? std::string() : v.column1[static_cast<std::size_t>(k)];
        std::string text = line(labels[k], first, "Value", v.up[static_cast<std::size_t>(k - 1)],
                                v.dn[static_cast<std::size_t>(k - 1)]);
        // The first 26 characters keep "* label*". In the 93-column layout the first cell plus its
        // trailing spaces spans 13 characters, so substr(39) resumes at the "*" in column 40. In
        // the 85-column layout the cell is 11 characters and substr(37) resumes at column 38.
        // "Energy only" is exactly 11 characters.
        if (k == 16)  // the method text stands left in its cell
            text = text.substr(0, 26) + padRight(v.method, opening ? 11 : 13) + text.substr(opening ? 37 : 39);
        lines.push_back(text);
    }
    lines.push_back(std::string(opening ? 85 : 93, '*'));
    return lines;
}

// Values of a culvert output, column 1 and column 2 of lines 2 to 17 ("" where the line has none).
struct CulvertOutputValues {
    // Each column holds sixteen values, read in order, one per body line.
    std::vector<std::string> column1 = {"35.00", "2", "17.50", "60.47", "60.40", "59.88", "59.80", "0.59",
                                        "0.60", "58.63", "60.47", "Outlet", "58.77", "58.67", "1.10", "1.92"};
    std::vector<std::string> column2 = {"51.00", "4.95", "4.90", "55.77", "55.67", "0.14", "0.37", "0.08",
                                        "3.81", "3064.47", "4214.46", "0.12", "0.11", "0.04", "6.69", "61.72"};
};

inline std::vector<std::string> culvertOutputBody(const CulvertOutputValues& v)
{
    // The labels are generated ("Label 2" to "Label 17"), and the second label is always "Label",
    // so only the value positions carry meaning. Both vectors need at least sixteen entries.
    std::vector<std::string> lines = {std::string(73, '*')};
    for (std::size_t k = 0; k < 16; ++k)
        lines.push_back(twoColumnLine("Label " + std::to_string(k + 2), v.column1[k], "Label", v.column2[k]));
    lines.push_back(std::string(73, '*'));
    return lines;
}

// Values of an inline output: column 1 of lines 2 to 13, column 2 of lines 2 to 8.
struct InlineOutputValues {
    // column1 holds twelve entries and column2 seven.
    std::vector<std::string> column1 = {"101.50", "101.40", "900.00", "300.00", "75.00", "10.00",
                                        "60.00",  "1.40",   "1.10",   "0.20",   "100.00", "50.00"};
    std::vector<std::string> column2 = {"600.00", "600.00", "3.00", "2.00", "30.00", "0.50", "95.00"};
};

inline std::vector<std::string> inlineOutputBody(const InlineOutputValues& v)
{
    std::vector<std::string> lines = {std::string(73, '*')};
    // Writes twelve lines. From the eighth line on, the second value is empty, so the 8-wide field
    // is blank but the separators stay in place.
    for (std::size_t k = 0; k < 12; ++k)
        lines.push_back(twoColumnLine("Label", v.column1[k], "Label", k < 7 ? v.column2[k] : ""));
    lines.push_back(std::string(73, '*'));
    return lines;
}

// A culvert table entry with one barrel (the "Upstream Elevation" form).
inline std::vector<std::string> culvertTable(const std::string& name, const std::string& upCentre,
                                             const std::string& dnCentre)
{
    // Each call describes one barrel, with a fixed Circular shape, rise 3 and span 4. The data
    // line puts the distance in columns 12-19, the length in 20-27, the n value in 31-38, the
    // entrance coefficient in 64-81 and the exit coefficient in 85-98. The elevations are fixed at
    // 55.77 and 55.67; only the two centreline stations vary between calls.
    return {"Culvert Name     Shape      Rise    Span",
            padRight(name, 12) + padRight("Circular", 12) + padLeft("3", 8) + padLeft("4", 8),
            "FHWA Chart # 1 - Concrete Pipe Culvert",
            "FHWA Scale # 3 - Groove end entrance; pipe projecting from fill",
            "Solution Criteria = Highest U.S. EG",
            "Culvert Upstrm Dist  Length    n Value   Entrance Loss Coef   Exit Loss Coef",
            std::string(11, ' ') + padLeft("7", 8) + padLeft("51", 8) + "   " + padLeft(".013", 8)
                + std::string(25, ' ') + padLeft(".2", 18) + "   " + padLeft("1", 14),
            "Upstream   Elevation =  55.77 ",
            "           Centerline Station =" + padLeft(upCentre, 8),
            "Downstream Elevation =  55.67 ",
            "           Centerline Station =" + padLeft(dnCentre, 8)};
}

// A plain cross section with reach lengths 100, 110, 120 and two profile outputs, so that the
// structure after it has the lengths and the profile count.
inline std::vector<std::string> plainSection(const std::string& station)
{
    // Builds, in order: the header, the location pair, the input description, the
    // station-elevation and n-value blocks, and a bank block that carries the reach lengths. One
    // csOutputBlock follows for each profile.
    std::vector<std::string> t = {"CROSS SECTION", ""};
    append(t, locationPair("Creek", "Main", station));
    append(t, {"", "INPUT", "Description: plain " + station});
    append(t, pointBlock("Station Elevation Data", "Elev", {{"0", "110"}, {"50", "95"}, {"100", "111"}}));
    append(t, pointBlock("Manning's n Values", "n Val", {{"0", ".06"}, {"40", ".035"}, {"60", ".06"}}));
    append(t, bankBlock("40", "60", "100", "110", "120", ".1", ".3"));
    for (const char* profile : {"PF 1", "PF 2"}) {
        // Each profile uses a default CsValues with only the profile name changed, so the two
        // output blocks differ only in that name.
        CsValues v;
        v.profile = profile;
        append(t, csOutputBlock(v));
    }
    return t;
}

// Gives a fixed bridge input. The upstream deck has four points and the downstream deck is
// declared with num 0 and no rows. The upstream section has elevations and n values, while the
// downstream section has elevations only. Only the station can be chosen, and it defaults to
// "500".
inline std::vector<std::string> bridgeDescription(const std::string& station = "500")
{
    std::vector<std::string> t = {"BRIDGE", ""};
    append(t, locationPair("Creek", "Main", station));
    append(t, {"", "INPUT", "Description: Main St bridge", valueAt28("Distance from Upstream XS", "      10"),
               valueAt28("Deck/Roadway Width", "      30"), valueAt28("Weir Coefficient", "     2.6")});
    append(t, deckBlock("Up", {{"0", "110", "104"}, {"40", "110.5", "104.5"}, {"60", "110.5", "104.5"},
                               {"100", "111", "105"}}));
    t.push_back("Upstream Bridge Cross Section Data");
    append(t, pointBlock("Station Elevation Data", "Elev", {{"0", "110"}, {"50", "95"}, {"100", "111"}}));
    append(t, pointBlock("Manning's n Values", "n Val", {{"0", ".06"}, {"40", ".035"}, {"60", ".06"}}));
    append(t, internalBankBlock("40", "60", ".3", ".5"));
    // With an empty list and a count of 0, the block writes the title, "num=" 0, the header and
    // the stars, and no point rows.
    append(t, deckBlock("Dn", {}, 0));
    t.push_back("Downstream Bridge Cross Section Data");
    append(t, pointBlock("Station Elevation Data", "Elev", {{"0", "109"}, {"50", "94"}, {"100", "110"}}));
    // The downstream banks and coefficients (41/61, .35/.55) differ from the upstream ones (40/60,
    // .3/.5), so each side gives distinct values.
    append(t, internalBankBlock("41", "61", ".35", ".55"));
    // The long labels use the 46 column while the skew uses 28. The method section is free text
    // with fixed indents. The submerged Cd labels are padded to 40 columns and followed by two
    // spaces, so those values start at column 43.
    append(t, {valueAt46("Upstream Embankment side slope", "       2 horiz. to 1.0 vertical"),
               valueAt46("Downstream Embankment side slope", "     2.5 horiz. to 1.0 vertical"),
               valueAt46("Maximum allowable submergence for weir flow", "     .95"),
               valueAt46("Elevation at which weir flow begins", "     105"),
               valueAt46("Energy head used in spillway design", "     1.5"),
               valueAt46("Spillway height used in design", "     2.5"),
               valueAt46("Weir crest shape", " Broad Crested"), valueAt28("Bridge Deck/Roadway Skew", "      15"),
               "", "Number of Bridge Coefficient Sets =  1 ", "", "Low Flow Methods and Data",
               "       Energy", "       Momentum               Cd   =  2", "       Yarnell                KVal =  .9",
               "Selected Low Flow Methods = Highest Energy Answer", "", "High Flow Method",
               "       Pressure and Weir flow", padRight("       Submerged Inlet Cd", 40) + "  .8",
               padRight("       Submerged Outlet Cd", 40) + "  .7", "       Max Low Chord (used for pressure)", "",
               "Additional Bridge Parameters", "       Add Friction component to Momentum",
               "       Do not add Weight component to Momentum",
               "       Class B flow critical depth computations use critical depth",
               "           inside the bridge at the upstream end",
               "       Criteria to check for pressure flow = Upstream energy grade line", ""});
    return t;
}

// The culvert count is written right-aligned in 3 columns, followed by one culvertTable for each
// name, in the order given. An empty names list gives a count of 0 and no tables.
inline std::vector<std::string> culvertStructure(const std::string& station, const std::vector<std::string>& names)
{
    std::vector<std::string> t = {"CULVERT", ""};
    append(t, locationPair("Creek", "Main", station));
    append(t, {"", "INPUT", "Description: twin pipes", valueAt28("Distance from Upstream XS", "       7"),
               valueAt28("Deck/Roadway Width", "      51"), valueAt28("Weir Coefficient", "     2.6"),
               valueAt46("Upstream Embankment side slope", "       1 horiz. to 1.0 vertical"),
               valueAt46("Downstream Embankment side slope", "     1.5 horiz. to 1.0 vertical"),
               valueAt46("Maximum allowable submergence for weir flow", "     .98"),
               valueAt46("Elevation at which weir flow begins", "    61.5"),
               valueAt46("Energy head used in spillway design", "     0.5"),
               valueAt46("Spillway height used in design", "     0.7"),
               valueAt46("Weir crest shape", " Ogee"), valueAt28("Bridge Deck/Roadway Skew", "       5"), "",
               "Number of Culverts =" + padLeft(std::to_string(names.size()), 3) + " ", ""});
    // Culvert k gets upstream station 2370+10k and downstream station 2390+10k. For example, the
    // second name (k = 1) gets 2380 and 2400.
    for (std::size_t k = 0; k < names.size(); ++k)
        append(t, culvertTable(names[k], std::to_string(2370 + 10 * k), std::to_string(2390 + 10 * k)));
    return t;
}

inline std::vector<std::string> gateBlock(const std::string& name, const std::string& type, int gates,
                                   const std::vector<std::string>& stations)
{
    // Pads each label to 25 columns, so the value starts at column 26.
    auto at26 = [](const std::string& label, const std::string& value) { return padRight(label, 25) + value; };
    std::vector<std::string> t = {padRight("INLINE STRUCTURE GATE", 21) + name,
                                  at26("   Height", "       3"),
                                  at26("   Width", "       4"),
                                  at26("   Invert", "      95"),
                                  at26("   Gate Coefficient", "      .8"),
                                  at26("   Gate Type", type)};
    append(t, {at26("   Trunion Exponent", "    .16"), at26("   Opening Exponent", "    .72"),
               at26("   Head Exponent", "    .62")});
    // Only the exact text "Sluice" gets the two-line weir tail. Any other type, "Radial" included,
    // gets a trunion height, a 3.1 coefficient and an Ogee crest.
    if (type == "Sluice") {
        append(t, {at26("   Weir Coefficient", "     2.6"), at26("   Weir Crest Shape", "Broad Crested")});
    } else {
        append(t, {at26("   Trunion Height", "       2"), at26("   Weir Coefficient", "     3.1"),
                   at26("   Weir Crest Shape", "Ogee")});
    }
    append(t, {at26("   Number of Gates", padLeft(std::to_string(gates), 8)), "   Centerline Stations",
               std::string(40, '*')});
    // Writes nine stations per row: the first two 8 wide, the other seven 9 wide, so a full row is
    // 2·8 + 7·9 = 79 characters. The counter k resets after the ninth station.
    std::string row;
    int k = 0;
    for (const auto& station : stations) {
        // Example: {"55","60","65"} takes widths 8, 8 and 9, giving one 25-character row.
        row += padLeft(station, k < 2 ? 8 : 9);
        if (++k == 9) {
            t.push_back(row);
            row.clear();
            k = 0;
        }
    }
    if (!row.empty())
        t.push_back(row);
    return t;
}

// Writes six weir embankment points. Five fill the first line as ten 8-wide fields (80 characters,
// the width of the star line) and the sixth stands alone on the next line. Two gate blocks follow.
inline std::vector<std::string> inlineStructure(const std::string& station)
{
    std::vector<std::string> t = {"INLINE STRUCTURE", ""};
    append(t, locationPair("Creek", "Main", station));
    append(t, {"", "INPUT", "Description: weir and gates", valueAt28("Distance from Upstream XS", "      20"),
               valueAt28("Deck/Roadway Width", "       8"), valueAt28("Weir Coefficient", "     3.2"),
               valueAt46("Maximum allowable submergence for weir flow", "     .92"),
               valueAt46("Elevation at which weir flow begins", "     100"),
               valueAt46("Weir crest shape", " Ogee"), valueAt28("Bridge Deck/Roadway Skew", "       3"),
               " Weir Embankment Coordinates    num =      6", "     Sta    Elev", std::string(80, '*'),
               padLeft("0", 8) + padLeft("110", 8) + padLeft("30", 8) + padLeft("100", 8) + padLeft("50", 8)
                   + padLeft("99.5", 8) + padLeft("70", 8) + padLeft("100", 8) + padLeft("90", 8)
                   + padLeft("108", 8),
               padLeft("100", 8) + padLeft("111", 8)});
    // The first gate, a sluice with two stations, takes the "Sluice" branch of gateBlock. The
    // radial gate with three stations takes the other branch.
    append(t, gateBlock("Gate #1", "Sluice", 2, {"40", "48"}));
    append(t, gateBlock("Gate #2", "Radial", 3, {"55", "60", "65"}));
    return t;
}

// Each opening needs at least five entries: the type, then upstream left/right and downstream
// left/right. A row is one space, a 15-column type and four 12-wide fields, 64 characters in all.
// An empty list gives only the header and footer lines.
inline std::vector<std::string> stagnationTable(const std::vector<std::vector<std::string>>& openings)
{
    std::vector<std::string> t = {"Multiple Opening Stagnation Limits", "", "  Opening        Upstream            Downstream",
                                  "  Type            Left    Right       Left    Right", std::string(70, '*'), ""};
    for (const auto& o : openings)
        t.push_back(" " + padRight(o[0], 15) + padLeft(o[1], 12) + padLeft(o[2], 12) + padLeft(o[3], 12)
                    + padLeft(o[4], 12));
    t.push_back("");
    t.push_back(std::string(70, '*'));
    return t;
}

// The three culverts have equal upstream and downstream centrelines: 200, 220 and 420. The first
// two fall in the 150-300 culvert group and the third in the 400-500 group.
inline std::vector<std::string> multipleOpening(const std::string& station, bool withBridge)
{
    std::vector<std::string> t = {"MULTIPLE OPENING", ""};
    append(t, locationPair("Creek", "Main", station));
    // These two count lines are fixed, whether or not withBridge adds a bridge row.
    append(t, {"", "INPUT", "Description: openings", "Number of Bridge Coefficient Sets =  1 ",
               "Number of Culverts =  3 "});
    append(t, culvertTable("Culvert #1", "200", "200"));
    append(t, culvertTable("Culvert #2", "220", "220"));
    append(t, culvertTable("Culvert #3", "420", "420"));
    std::vector<std::vector<std::string>> openings;
    // With withBridge the table has four rows, starting with Bridge 0-150; without it there are
    // three, starting at the first culvert group.
    if (withBridge)
        openings.push_back({"Bridge", "0", "150", "0", "150"});
    openings.push_back({"Culvert Group", "150", "300", "150", "300"});
    openings.push_back({"Conveyance", "300", "400", "300", "400"});
    openings.push_back({"Culvert Group", "400", "500", "400", "500"});
    append(t, stagnationTable(openings));
    return t;
}

}  // namespace hydrovet::extract::testing
