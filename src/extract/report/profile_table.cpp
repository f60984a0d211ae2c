/*
 * Reads the profile output table that ends the report and turns each of its rows into hydrovet
 * rows. The header's names line is checked against the twelve expected value columns and sets
 * whether a river and a profile column are present. Each body row is split on its stars, and the
 * number of pieces decides where the values start. The station text is split from a trailing
 * structure label, and the label and side are derived from it. Plain sections are written directly
 * and labelled rows go to the structure writers, while the counters in TableState number the
 * profiles of repeated rows at one location.
 */
#include "extract/report/profile_table.h"

#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/report_text.h"
#include "extract/report/structure_blocks.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace hydrovet::extract {

using common::contains;
using common::startsWith;
using common::trim;

// Compared against the trimmed line, so a separator row is skipped whatever blanks surround it.
const std::string_view kBlankTableRow =
    "*             *             *             *             *            *              *             "
    "*          *               *          *             *          *           *            *";

namespace {

enum class RowShape { Plain, Interpolated, WithProfile, InterpolatedWithProfile, Other };

// highest is the index of the last star piece. A plain row has its twelve values in pieces 4-15
// with one piece after them, so highest is 16; an interpolated row or a profile column adds one
// piece, and both together add two. The older layout ignores the profile column.
RowShape rowShape(std::size_t highest, const TableState& table, const TableRules& rules)
{
    if (rules.olderRowShapes) {
        if (highest == 16)
            return RowShape::Plain;
        if (highest == 17)
            return RowShape::Interpolated;
        return RowShape::Other;
    }
    if (highest == 16 && !table.profileColumn)
        return RowShape::Plain;
    if (highest == 17 && !table.profileColumn)
        return RowShape::Interpolated;
    if (highest == 17 && table.profileColumn)
        return RowShape::WithProfile;
    if (highest == 18 && table.profileColumn)
        return RowShape::InterpolatedWithProfile;
    return RowShape::Other;
}

// The station is read up to the first character outside this set; the rest of the piece becomes
// the tail.
bool stationCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Label and side from the text after the river station ("BR U", "Culvert #1", "Inline" ...).
void labelFromTail(TableRow& row)
{
    // The upper-case copy makes the numbered labels match in any case, while "BR U" and "BR D" are
    // matched as printed. "BRIDGE #" is tested first, so a numbered bridge keeps its own label.
    const std::string upper = common::toUpper(row.tail);
    if (row.tail.empty()) {
        row.label = " ";
        row.side = " ";
    } else if (contains(upper, "BRIDGE #") || contains(upper, "CULV GRP #") || contains(upper, "CULV GROUP #")
               || contains(upper, "CULVERT #")) {
        row.label = row.tail;
        row.side = "-Up";
    } else if (contains(row.tail, "BR U")) {
        row.label = "Bridge #1";
        row.side = "-Up";
    } else if (contains(row.tail, "BR D")) {
        row.label = "Bridge #1";
        row.side = "-Dn";
    } else if (contains(upper, "INLINE") || contains(upper, "LID")) {
        row.label = contains(upper, "LID") ? "LID" : "Inline Weir";
    } else {
        row.label = row.tail;
        row.side = "-Up";
    }
}

// A plain section's row (blank label, no multiple opening at its location).
void writePlainTableRow(TableRow& row, TableState& table, ReaderState& state, ReportStatements& out)
{
    // Reaching a plain section resets the multiple-opening counters, so the next opening starts
    // again at profile 1.
    if (!state.structures.multipleOpenings.empty()) {
        table.openingBridgeRows = 0;
        table.openingCulvertRows = 0;
        table.openingCycle = 0;
        table.openingDownRows = 0;
        table.openingProfile = 1;
    }
    // The profile number is the count of consecutive rows at this location and side.
    writeHydrovetRow(state, out, row, row.label + row.side, table.plainCounter);
    // The next structure after a plain section numbers its profiles from 1 again.
    table.structureCounter = 1;
    writeTwinRowsAndCount(row, table, state, out);
}

// A column name folded for comparison: lower case, runs of blanks as one blank, no blank at
// either end.
std::string foldedName(std::string_view name)
{
    // Example: "  Froude #   Chl " becomes "froude # chl". The blank flag is raised only once
    // something has been written, so leading blanks vanish, and trailing blanks raise it without a
    // character after them.
    std::string out;
    bool blank = false;
    for (const char c : name) {
        if (c == ' ' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

}  // namespace

std::string profileTableColumnMismatch(std::string_view namesLine)
{
    // One entry per value column, in table order; an entry with two names accepts either.
    static const std::array<std::vector<std::string_view>, 12> expected{{
        {"Froude # Chl"},
        {"Top Wdth Act"},
        {"Conv. Ratio", "Conv. Total"},
        {"Prof Delta WS"},
        {"Left Sta Eff"},
        {"Enc Sta L"},
        {"Center Station"},
        {"Enc Sta R"},
        {"Rght Sta Eff"},
        {"Min Ch El"},
        {"Left Stagn"},
        {"Right Stagn"},
    }};
    auto pieces = splitStars(namesLine);
    // The text before the first separator and after the last one is no column.
    if (!pieces.empty())
        pieces.erase(pieces.begin());
    if (!pieces.empty() && foldedName(pieces.back()).empty())
        pieces.pop_back();
    // Any leading run of the four location names is skipped, so tables with or without river or
    // profile columns are checked alike.
    std::size_t first = 0;
    while (first < pieces.size()) {
        const std::string name = foldedName(pieces[first]);
        if (name != "river" && name != "reach" && name != "river sta" && name != "profile")
            break;
        ++first;
    }
    auto quoted = [](std::string_view text) { return "\"" + std::string(text) + "\""; };
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const std::size_t at = first + k;
        const std::string found = at < pieces.size() ? foldedName(pieces[at]) : std::string();
        bool matches = false;
        std::string names;
        for (const auto name : expected[k]) {
            matches = matches || found == foldedName(name);
            names += (names.empty() ? "" : " or ") + quoted(name);
        }
        if (matches)
            continue;
        const std::string table = "Its \"Profile Output Table - HYDROVET\"";
        // Here k is the number of value columns already matched, so a header with only ten reports
        // "ends after value column 10".
        if (at >= pieces.size())
            return table + " ends after value column " + std::to_string(k) + ", where " + names
                   + " is expected next.";
        // Value columns are numbered from 1 in the message.
        return table + " has " + quoted(common::trim(pieces[at])) + " as value column " + std::to_string(k + 1)
               + ", where " + names + " is expected.";
    }
    if (first + expected.size() < pieces.size())
        return "Its \"Profile Output Table - HYDROVET\" has a column "
               + quoted(common::trim(pieces[first + expected.size()])) + " after the twelve value columns.";
    // An empty text means every column matched and nothing follows them.
    return {};
}

void writeHydrovetRow(ReaderState& state, ReportStatements& out, const TableRow& row, const std::string& struc,
                      int profNo, std::optional<int> multiopen, std::optional<int> culvGrpID)
{
    const auto& v = row.values;
    // seq is one more than the rows written so far, so seq runs 1, 2, 3 … over the whole table.
    out.hydrovet.insert({row.river, row.reach, row.station, struc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                         v[8], v[9], v[10], v[11], profNo, state.hydrovetRowCount + 1, multiopen, culvGrpID});
    ++state.hydrovetRowCount;
}

void writeTwinRowsAndCount(TableRow& row, TableState& table, ReaderState& state, ReportStatements& out)
{
    if (!trim(row.label).empty() && !contains(row.label, "Bridge") && !contains(row.label, "Culv Grp")
        && !contains(row.label, "Culv Group")) {
        row.side = "-Dn";
        writeHydrovetRow(state, out, row, row.label + "-Dn", table.structureCounter);
        // Rows with a twin count towards the culverts of their location: the structure profile
        // counter advances once every culvert of the location has had its row. (Counting the
        // rows of plain sections too would start a culvert's count at 1 and misnumber it.)
        ++table.culvertRows;
        // The profile counter moves on only once each culvert at this key has had its twin row.
        // For example, with two culverts, the second twin advances it and the count starts again.
        if (table.culvertRows == state.structures.culvertsAt(row.key)) {
            ++table.structureCounter;
            table.culvertRows = 0;
        }
    }
    // Example: with three profiles and structureCounter 2, the loop writes profiles 3 and then 1
    // (wrapping past the count), each as an Up and a Dn row.
    if (row.label == "Inline Weir" && state.profileCount > 1) {
        int profile = table.structureCounter;
        for (int k = 1; k < state.profileCount; ++k) {
            ++profile;
            if (profile > state.profileCount)
                profile = 1;
            writeHydrovetRow(state, out, row, row.label + "-Up", profile);
            writeHydrovetRow(state, out, row, row.label + "-Dn", profile);
        }
    }
}

long readProfileTable(LineSource& lines, ReaderState& state, ReportStatements& out, const TableRules& rules)
{
    TableState table;
    std::string line;
    constexpr std::string_view header = "the header of the profile output table";
    // Two lines are read so that the names line is the current one; it then also decides
    // riverColumn and profileColumn.
    lines.need(line, header);
    lines.need(line, header);
    if (rules.checkColumnNames) {
        const std::string mismatch = profileTableColumnMismatch(line);
        if (!mismatch.empty())
            throw WrongTableColumns(mismatch);
    }
    table.riverColumn = startsWith(line, "* River");
    table.profileColumn = contains(line, "Profile");
    // The two lines after the names line are header text and are skipped.
    lines.need(line, header);
    lines.need(line, header);

    // This is the key a row gets with no river, no reach and station -9999, so a skipped row
    // leaves a key that matches no real location.
    const std::string resetKey = "--" + common::singleText(-9999.0f);
    auto& facts = state.working.facts;
    // The location fields are reset for each line, but values are not.
    TableRow row;  // the twelve values carry over to a row that gives none
    while (lines.next(line)) {
        if (rules.replaceDoubleStar)
            line = fixDoubleStar(line);
        row.river.clear();
        row.reach.clear();
        row.station = -9999.0f;
        row.tail.clear();
        row.side.clear();
        row.label = " ";
        row.lateral = false;
        row.key = resetKey;

        const std::string trimmed = trim(line);
        // These lines leave previousKey and previousSide untouched, so separators inside a
        // location do not restart its counter.
        if (isStarLine(trimmed) || contains(line, "Left Conv") || contains(line, "Right Conv")
            || trimmed == kBlankTableRow)
            continue;

        // Lateral structures get no hydrovet row; they are listed for the checks.
        std::size_t lateralEntry = 0;
        // The entry is stored with a placeholder location and is completed once the row is parsed.
        // lateralEntry is its 1-based position, with 0 meaning none.
        if (contains(line, "Lat. Weir") || (rules.latStruct && contains(line, "Lat Struct")) || contains(line, "Lat. RC")) {
            const bool weir = contains(line, "Lat. Weir") || (rules.latStruct && contains(line, "Lat Struct"));
            facts.lateralStructures.push_back(
                {"", "", 0.0f, -9999, weir ? "Lateral Weirs" : "Lateral Weir Rating Curve"});
            lateralEntry = facts.lateralStructures.size();
            row.lateral = true;
        }

        // A table without a river column is read as if the first river stood in it.
        const std::string text = table.riverColumn ? line : "* " + state.firstRiver + line;
        const auto pieces = splitStars(text);
        const std::size_t highest = pieces.size() - 1;
        const bool tooMany = rules.olderRowShapes ? highest >= 18 : highest > 18;
        // A rejected row stores the reset key and an empty side, so the next accepted row starts
        // its plain counter at 1.
        if (tooMany || highest < 3 || trim(pieces[3]).empty()) {
            table.previousKey = row.key;
            table.previousSide = row.side;
            continue;
        }

        // A row of shape Other keeps the reset location and the previous row's values, and is
        // still labelled and written below.
        const RowShape shape = rowShape(highest, table, rules);
        if (shape != RowShape::Other) {
            row.river = trim(pieces[1]);
            row.reach = trim(pieces[2]);
            std::size_t first = 4;
            std::string froude;
            switch (shape) {
            case RowShape::Plain:
                first = 4;
                froude = trim(pieces[4]);
                // A plain row may carry the structure's name where the Froude number stands; it is
                // then marked as inline with side "-Up".
                if (froude == "Inline Weir" || (!rules.olderRowShapes && froude == "Inl Struct")) {
                    row.tail = "INLINE";
                    row.side = "-Up";
                }
                break;
            case RowShape::Interpolated:
                first = 5;
                break;
            case RowShape::WithProfile:
                first = 5;
                froude = trim(pieces[5]);
                if (froude == "Inl Struct") {
                    row.tail = "INLINE";
                    row.side = "-Up";
                }
                break;
            case RowShape::InterpolatedWithProfile:
                first = 6;
                break;
            case RowShape::Other:
                break;
            }
            for (std::size_t k = 0; k < row.values.size(); ++k)
                row.values[k] = common::readSingle(pieces[first + k]);

            // Example: "1234.5 BR U" gives station 1234.5 and tail "BR U".
            const std::string stationPiece = trim(pieces[3]);
            const auto split = std::find_if(stationPiece.begin(), stationPiece.end(),
                                            [](char c) { return !stationCharacter(c); });
            if (split != stationPiece.end()) {
                row.station = common::readSingle(std::string(stationPiece.begin(), split));
                row.tail = trim(std::string(split, stationPiece.end()));
            } else {
                row.station = common::readSingle(stationPiece);
            }
        }

        if (row.reach.empty())
            row.reach = state.defaultReach;
        row.river = removeApostrophes(row.river);
        row.reach = removeApostrophes(row.reach);
        row.key = row.river + "-" + row.reach + "-" + common::singleText(row.station);
        if (shape == RowShape::Interpolated || shape == RowShape::InterpolatedWithProfile)
            facts.interpolatedSections.push_back({row.river, row.reach, row.station});

        if (row.lateral) {
            auto& entry = facts.lateralStructures[lateralEntry - 1];
            entry.river = row.river;
            entry.reach = row.reach;
            entry.station = row.station;
        } else {
            ++table.acceptedRows;
            labelFromTail(row);

            // Consecutive rows at the same key and side number 1, 2, 3 …; any change of location
            // or side restarts at 1.
            if (row.key != table.previousKey || row.side != table.previousSide)
                table.plainCounter = 1;
            else
                ++table.plainCounter;
            // Plain, bridge and inline rows end a run of culvert twins at the location.
            if (trim(row.label).empty() || contains(row.label, "Bridge") || contains(row.label, "Inline"))
                table.culvertRows = 0;

            const bool atOpening = !state.structures.multipleOpenings.empty()
                                   && state.structures.multipleOpeningAt(row.key) != nullptr;
            if (trim(row.label).empty() && !atOpening)
                writePlainTableRow(row, table, state, out);
            else
                writeStructureTableRows(row, table, state, out);  // structures: the rows of a labelled row
        }
        table.previousKey = row.key;
        table.previousSide = row.side;
    }
    // Lateral-structure rows and skipped lines are not counted.
    return table.acceptedRows;
}

}  // namespace hydrovet::extract
