#include "extract/report/report_reader.h"

#include "checkdb/database.h"
#include "checkdb/maintenance.h"
#include "common/numbers.h"
#include "common/text.h"
#include "extract/plan_data.h"
#include "extract/report/cross_section_block.h"
#include "extract/report/plan_summary.h"
#include "extract/report/profile_table.h"
#include "extract/report/report_text.h"
#include "extract/report/structure_blocks.h"

#include <filesystem>
#include <optional>

namespace hydrovet::extract {

using common::contains;
using common::startsWith;
using platform::Icon;

namespace {

constexpr long kLinesBetweenEvents = 65536;

// Step 9 of the loop: the action of a line key.
void dispatchKey(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                 std::string& line)
{
    if (isStructureDescriptionKey(key))
        structureDescription(key, lines, state, out, line);  // structures: description blocks
    else if (key == "Plan File" || key == "Geometry File" || key == "Flow File")
        return;
    else if (key == "RS      Profile")
        readEncroachmentTable(lines, state, out, line);
    else if (key == "CROSS SECTION")
        crossSectionTitle(state);
    else if (key == "RIVER")
        readLocationPair(lines, state, out, line);
    else if (isStructureTitleKey(key))
        structureTitle(key, state);  // structures: titles
    else if (isStructureOutputKey(key))
        structureOutput(key, lines, state, out, line);  // structures: output blocks
    else if (key == "Station Elevation Data")
        readStationElevation(lines, state, out, line);
    else if (key == "Manning's n Values")
        readManningValues(lines, state, out, line);
    else if (key == "Bank Sta")
        readBankStations(lines, state, out, line);
    else if (key == "CROSS SECTION OUTPUT")
        readCrossSectionOutput(lines, state, out, line);
    else if (key == "SUMMARY OF CONTRACTION A")
        readContractionSummary(lines, state, out, line);
}

}  // namespace

void resetReportFacts(app::WorkingState& state)
{
    state.facts = app::ReportFacts{};
    state.profileNames.clear();
    state.profileCount = 0;
    state.profileEncroached.clear();
    state.unitSystem = 0;
}

bool readReportLines(LineSource& lines, ReaderState& state, ReportStatements& out, platform::Ui& ui)
{
    std::string line;
    while (lines.next(line)) {
        if (lines.lineNumber() % kLinesBetweenEvents == 0)
            ui.processEvents();

        if (contains(line, "Project in English units"))
            state.working.unitSystem = 1;
        else if (contains(line, "Project in SI units"))
            state.working.unitSystem = 2;

        if (startsWith(line, "Number of Bridge Coefficient Sets ="))
            bridgeCoefficientSets(lines, state, out, line);  // structures: coefficient sets

        readLocationFlags(line, state);

        if (startsWith(line, " Weir Embankment Coordinates    num ="))
            weirEmbankment(lines, state, out, line);  // structures: weir embankment
        if (startsWith(line, "INLINE WEIR GATE") || startsWith(line, "INLINE STRUCTURE GATE"))
            gateGroup(lines, state, out, line);  // structures: gate groups

        readPlanSummaryLines(lines, state, line);

        if (startsWith(line, "Number of Culverts ="))
            culvertCount(lines, state, out, line);  // structures: culvert table

        const std::string key = lineKey(line, true);

        if (isHeaderCountsLine(line, state))
            readHeaderCounts(lines, state, line);

        dispatchKey(key, lines, state, out, line);

        if (common::field(line, 1, 31) == "Profile Output Table - HYDROVET")
            return true;
    }
    return false;
}

// The cross-section and structure outputs (cs) and the rows of the profile output table
// (hydrovet) must pair location by location: the same river, reach, station, structure side and
// profile, as often in both. The first output without its table rows, as a message; nothing when
// they pair.
namespace {

std::optional<std::string> firstUnmatchedOutput(checkdb::Database& db)
{
    auto st = db.prepare(
        "SELECT c.river_id, c.reach_id, c.rs, c.struc, c.profNo, c.n, h.n AS tableRows FROM "
        "(SELECT river_id, reach_id, rs, struc, profNo, COUNT(*) AS n FROM cs "
        "GROUP BY river_id, reach_id, rs, struc, profNo) AS c LEFT JOIN "
        "(SELECT river_id, reach_id, rs, struc, profNo, COUNT(*) AS n FROM hydrovet "
        "GROUP BY river_id, reach_id, rs, struc, profNo) AS h "
        "ON h.river_id = c.river_id AND h.reach_id = c.reach_id AND h.rs = c.rs AND h.struc = c.struc "
        "AND h.profNo IS c.profNo WHERE h.n IS NULL OR h.n <> c.n LIMIT 1");
    if (!st.step())
        return std::nullopt;
    const auto r = st.row();
    const std::string side = common::trim(r.text("struc"));
    return "The outputs of the report do not match its profile output table:\r\n" + r.text("river_id") + ", "
           + r.text("reach_id") + ", RS " + common::singleText(r.single("rs"))
           + (side.empty() ? std::string() : ", " + side) + ", profile " + std::to_string(r.integer("profNo"))
           + ": " + std::to_string(r.integer("n")) + " output row(s), " + std::to_string(r.integer("tableRows"))
           + " table row(s).";
}

}  // namespace

int finishReportReading(ReaderState& state, ReportStatements& out, platform::Ui& ui, long acceptedRows)
{
    renumberEncroachmentProfiles(state, out);
    if (state.csRowCount != state.hydrovetRowCount) {
        ui.message("hydrovet id <> csid", Icon::Critical);
        return -1;
    }
    if (const auto unmatched = firstUnmatchedOutput(out.db)) {
        ui.message(*unmatched, Icon::Critical);
        return -1;
    }
    if (acceptedRows == 0) {
        ui.message("HYDROVET table is empty. You need to create report file again.", Icon::Critical);
        return -1;
    }
    app::WorkingState& working = state.working;
    working.profileCount = static_cast<std::int16_t>(state.profileCount);
    if (working.profileCount > 1)
        getPlanData(working, ui, working.planFile, out.db);
    else
        working.profileEncroached.assign(static_cast<std::size_t>(std::max<int>(working.profileCount, 0)), false);
    return 0;
}

int readReport(app::WorkingState& state, platform::Ui& ui, const std::string& reportPath, std::string* failureText,
               const ReportReading& reading)
{
    if (failureText)
        failureText->clear();
    auto fail = [failureText, &reading](const std::string& text) {
        if (failureText)
            *failureText = std::string(reading.procedure) + "(): " + text;
        return -1;
    };

    resetReportFacts(state);
    if (!checkdb::clearTables(state.checkDatabasePath()))
        return fail("the working tables of " + state.checkDatabasePath().string() + " could not be emptied");

    std::error_code ec;
    if (!std::filesystem::is_regular_file(reportPath, ec)) {
        ui.message("The Report data file (" + reportPath + ") is missing.", Icon::Critical);
        return -1;
    }

    long lineNumber = 0;
    try {
        checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
        checkdb::Transaction transaction(db);  // commits also on failure: the rows written stay
        ReportStatements out(db);
        LineSource lines = LineSource::open(reportPath);
        ReaderState reader(state);
        reader.olderLayout = reading.olderLayout;
        try {
            if (!reading.loop(lines, reader, out, ui)) {
                ui.message("This report file is not for HYDROVET program.", Icon::Critical);
                return -1;
            }
            const long accepted = readProfileTable(lines, reader, out, reading.tableRules);
            return finishReportReading(reader, out, ui, accepted);
        } catch (...) {
            lineNumber = lines.lineNumber();
            throw;
        }
    } catch (const ReportEnded& e) {
        return fail(e.what());
    } catch (const std::exception& e) {
        if (lineNumber > 0)
            return fail(std::string(e.what()) + " (line " + std::to_string(lineNumber) + " of the report)");
        return fail(e.what());
    } catch (...) {
        return fail("unexpected failure");
    }
}

int getReportData(app::WorkingState& state, platform::Ui& ui, const std::string& reportPath,
                  std::string* failureText)
{
    ReportReading reading;
    reading.procedure = "getReportData";
    reading.loop = &readReportLines;
    return readReport(state, ui, reportPath, failureText, reading);
}

}  // namespace hydrovet::extract
