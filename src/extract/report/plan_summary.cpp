/*
 * Reads the report parts outside the location blocks: plan summary facts, header counts, the
 * encroachment table and the contraction summary. readPlanSummaryLines is called on each line of
 * the reading loop and checks it against every label it knows, filling the working state's facts.
 * readEncroachmentTable writes encr rows and keeps each row id with its profile text, so that
 * renumberEncroachmentProfiles can later give each row its place among the profile titles. The
 * header counts also bound the number of contraction summary rows read.
 */
#include "extract/report/plan_summary.h"

#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/report_text.h"

#include <sqlite3.h>

#include <algorithm>

namespace hydrovet::extract {

using checkdb::Value;
using common::contains;
using common::field;
using common::startsWith;
using common::trim;

namespace {

bool blank(std::string_view text)
{
    return trim(text).empty();
}

// Lines until one that is empty after trimming; each other line goes to `each`. The block is
// required: the end of the report inside it is a failure.
template <typename Each>
void readUntilBlank(LineSource& lines, std::string& line, std::string_view block, Each each)
{
    while (true) {
        // need throws ReportEnded if the report ends first; the blank line ends the block and is
        // not passed to each.
        lines.need(line, block);
        if (blank(line))
            return;
        each(line);
    }
}

void readTolerances(const std::string& line, app::ReportFacts& facts)
{
    struct Tolerance {
        const char* label;
        // A pointer to the ReportFacts member the value goes to, so one loop serves all five
        // labels, each read from columns 42-51.
        float app::ReportFacts::*target;
    };
    static constexpr Tolerance tolerances[] = {
        {"    Water surface calculation tolerance =", &app::ReportFacts::wsTolerance},
        {"    Critical depth calculaton tolerance =", &app::ReportFacts::criticalDepthTolerance},
        {"    Maximum number of interations       =", &app::ReportFacts::maxIterations},
        {"    Maximum difference tolerance        =", &app::ReportFacts::maxDifferenceTolerance},
        {"    Flow tolerance factor               =", &app::ReportFacts::flowToleranceFactor},
    };
    for (const auto& tolerance : tolerances) {
        if (startsWith(line, tolerance.label)) {
            facts.*tolerance.target = singleAt(line, 42, 10);
            return;
        }
    }
}

}  // namespace

void readPlanSummaryLines(LineSource& lines, ReaderState& state, std::string& line)
{
    auto& facts = state.working.facts;

    if (startsWith(line, "River =")) {
        state.river = removeApostrophes(trim(field(line, 8, 18)));
        state.reach = removeApostrophes(trim(field(line, 33, 18)));
        if (state.reach.empty()) {
            state.reach = "1";
            state.defaultReach = "1";
        }
    }
    {
        const std::string trimmed = trim(line);
        // Tested on the trimmed line, so leading spaces do not matter; the 26-character label is
        // followed by the regime from column 27 of the trimmed text.
        if (startsWith(trimmed, "Computational Flow Regime:"))
            facts.flowRegime = trim(field(trimmed, 27, 40));
    }
    readTolerances(line, facts);
    if (startsWith(line, "   Equal Conveyance ="))
        facts.equalConveyance = trim(field(line, 22, 40));
    if (startsWith(line, "JUNCTION INFORMATION")) {
        lines.need(line, "the junction information");
        lines.need(line, "the junction information");
        state.junctionName = trim(field(line, 5, 50));
    }
    if (startsWith(line, "    Length across Junction")) {
        // One heading line is skipped; each line up to a blank one is a length keyed by the
        // junction name and the trimmed text of columns 1-70, with its value in columns 71-76.
        lines.need(line, "the junction lengths");
        readUntilBlank(lines, line, "the junction lengths", [&](const std::string& row) {
            facts.junctionLengths.push_back(
                {state.junctionName + "|" + trim(field(row, 1, 70)), singleAt(row, 71, 6)});
        });
    }
    if (startsWith(line, "Changes in WS and EG")) {
        lines.need(line, "the table of changes in WS and EG");
        lines.need(line, "the table of changes in WS and EG");
        readUntilBlank(lines, line, "the table of changes in WS and EG", [&](const std::string& row) {
            const std::string river = trim(removeApostrophes(field(row, 1, 18)));
            std::string reach = trim(removeApostrophes(field(row, 19, 16)));
            // A row too short to reach column 19 has no reach field and is given reach "1".
            if (row.size() < 19)
                reach = "1";
            const float station = singleAt(row, 35, 8);
            // The key joins river, reach and station with "=", the station turned back to text by
            // singleText.
            facts.wsEgChanges.push_back(
                {river + "=" + reach + "=" + common::singleText(station), trim(field(row, 42, 8))});
        });
    }
    if (startsWith(line, "    Friction Slope Method:"))
        facts.frictionSlopeMethod = common::toUpper(trim(field(line, 27, 40)));
    if (line == " Flow Data (cfs)") {
        lines.need(line, "the flow data");
        lines.need(line, "the flow data");
        // The flow table is only consumed: its two heading lines and every row up to the blank
        // line are read so that no later test sees them.
        readUntilBlank(lines, line, "the flow data", [](const std::string&) {});
    }
    if (line == "Boundary Conditions") {
        // Three heading lines are skipped; rows run until a line that trims to 104 stars, and an
        // end of report before it throws ReportEnded.
        for (int k = 0; k < 3; ++k)
            lines.need(line, "the boundary conditions");
        const std::string closing(104, '*');
        while (true) {
            lines.need(line, "the boundary conditions");
            if (trim(line) == closing)
                break;
            const std::string river = removeApostrophes(trim(field(line, 2, 17)));
            std::string reach = removeApostrophes(trim(field(line, 19, 16)));
            if (reach.empty())
                reach = "1";
            facts.boundaryConditions.push_back({river + "," + reach, trim(field(line, 35, 17)),
                                                trim(field(line, 54, 24)), trim(field(line, 80, 24))});
        }
    }
}

bool isHeaderCountsLine(const std::string& line, const ReaderState& state)
{
    return !state.headerTaken && line.size() > 10 && startsWith(line, "Number of");
}

void readHeaderCounts(LineSource& lines, ReaderState& state, std::string& line)
{
    state.headerTaken = true;
    auto& header = state.header;
    // Counts sit at columns 30-37 and 60-67 over three lines: cross sections and multiple
    // openings, then culverts and inline structures, then bridges alone.
    header.crossSections = integerAt(line, 30, 8);
    header.multipleOpenings = integerAt(line, 60, 8);
    lines.need(line, "the header counts");
    header.culverts = integerAt(line, 30, 8);
    header.inlineStructures = integerAt(line, 60, 8);
    lines.need(line, "the header counts");
    header.bridges = integerAt(line, 30, 8);
    state.working.facts.structureCount =
        header.bridges + header.inlineStructures + header.multipleOpenings + header.culverts;
}

void readEncroachmentTable(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line,
                           const EncroachmentColumns& columns)
{
    // next, not need: the end of the report ends the table quietly, as does an empty line; a line
    // of spaces is not empty and is read as a row.
    while (lines.next(line)) {
        if (line.empty())
            return;
        const float station = singleAt(line, 1, 8);
        const std::string profile = trim(field(line, 9, 16));
        // The counter moves on each time the profile text differs from the previous row's, so only
        // consecutive rows of one profile share a number.
        if (profile != state.lastEncroachmentProfile) {
            ++state.encroachmentProfileCounter;
            state.lastEncroachmentProfile = profile;
        }
        const int method = integer16At(line, columns.method.first, columns.method.second);
        const float value1 = singleAt(line, columns.value1.first, columns.value1.second);
        const float value2 = singleAt(line, columns.value2.first, columns.value2.second);
        out.encr.insert({state.river, state.reach, station, method, value1, value2,
                         state.encroachmentProfileCounter + 1});
        // The row id is kept with the profile text so that renumberEncroachmentProfiles can set
        // profNo once the titles are known.
        state.encroachmentRows.push_back({sqlite3_last_insert_rowid(out.db.handle()), profile});
    }
}

void renumberEncroachmentProfiles(ReaderState& state, ReportStatements& out)
{
    const std::vector<std::string>& titles =
        state.profileTitles.empty() ? state.working.profileNames : state.profileTitles;
    if (state.encroachmentRows.empty() || titles.empty())
        return;
    auto placeOf = [&titles](const std::string& profile) {
        for (std::size_t k = 0; k < titles.size(); ++k) {
            const std::string& title = titles[k];
            // Places are 1-based and a title may carry a leading "#" that the profile lacks: with
            // titles {"PF 1", "#PF 2"} the profile "PF 2" gets place 2; an unmatched profile gets
            // 0 and its rows are deleted below.
            if (title == profile || (startsWith(title, "#") && title.substr(1) == profile))
                return static_cast<int>(k) + 1;
        }
        return 0;
    };
    auto update = out.db.prepare("UPDATE [encr] SET [profNo] = ? WHERE rowid = ?");
    auto remove = out.db.prepare("DELETE FROM [encr] WHERE rowid = ?");
    const std::string* lastProfile = nullptr;
    int place = 0;
    for (const auto& row : state.encroachmentRows) {
        // The place is looked up once per run of rows with the same profile; lastProfile points
        // into encroachmentRows, which the loop does not change.
        if (!lastProfile || row.profile != *lastProfile) {
            lastProfile = &row.profile;
            place = placeOf(row.profile);
        }
        if (place > 0)
            update.bindAll({place, row.rowid}).run();
        else
            remove.bindAll({row.rowid}).run();
    }
}

void readContractionSummary(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line,
                            std::pair<int, int> stationField)
{
    // Five heading lines are skipped; here and below, the end of the report ends the summary
    // without error.
    for (int k = 0; k < 5; ++k)
        if (!lines.next(line))
            return;
    // At most one row per cross section and bridge is read; blank lines and "River" lines each use
    // up one of these turns.
    const int count = state.header.crossSections + state.header.bridges;
    for (int k = 0; k < count; ++k) {
        if (!lines.next(line))
            return;
        const std::string trimmed = trim(line);
        if (trimmed.empty() || startsWith(trimmed, "River"))
            continue;
        if (isStarLine(trimmed))
            return;  // the table closes before the count is reached
        const float station = singleAt(line, stationField.first, stationField.second);
        const std::string kind = field(line, 32, 1);
        if (kind == "B" || kind == "C" || kind == "I" || kind == "M")
            out.expcntr.insert({state.river, state.reach, station, trim(field(line, 32, 15)), nullptr, nullptr});
        else
            out.expcntr.insert({state.river, state.reach, station, nullptr, singleAt(line, 37, 8),
                                singleAt(line, 47, 8)});
    }
}

}  // namespace hydrovet::extract
