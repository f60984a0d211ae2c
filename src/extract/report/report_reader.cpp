#include "extract/report/report_reader.h"

#include "checkdb/database.h"
#include "checkdb/maintenance.h"
#include "common/numbers.h"
#include "common/text.h"
#include "extract/plan_data.h"
#include "extract/progress.h"
#include "extract/report/cross_section_block.h"
#include "extract/report/plan_summary.h"
#include "extract/report/profile_table.h"
#include "extract/report/report_text.h"
#include "extract/report/structure_blocks.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hydrovet::extract {

using common::contains;
using common::startsWith;
using platform::Icon;

namespace {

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
    ReadProgress progress(ui);
    while (lines.next(line)) {
        progress.tick(lines.lineNumber(), lines.bytesRead(), lines.size());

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
    // Each group of outputs counts its table rows through the table's location index, one
    // look-up per group: linear in the report (a join of the two grouped tables would pair every
    // group with every other, as automatic indexes are off).
    auto st = db.prepare(
        "SELECT c.river_id, c.reach_id, c.rs, c.struc, c.profNo, c.n, c.tableRows FROM "
        "(SELECT g.river_id, g.reach_id, g.rs, g.struc, g.profNo, g.n, "
        "(SELECT COUNT(*) FROM hydrovet AS h WHERE h.river_id = g.river_id AND h.reach_id = g.reach_id "
        "AND h.rs = g.rs AND h.struc = g.struc AND h.profNo IS g.profNo) AS tableRows FROM "
        "(SELECT river_id, reach_id, rs, struc, profNo, COUNT(*) AS n FROM cs "
        "GROUP BY river_id, reach_id, rs, struc, profNo) AS g) AS c "
        "WHERE c.tableRows <> c.n LIMIT 1");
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

namespace {

// A profile title as the profile list shows it: a leading "#" set aside.
std::string listedProfile(const std::string& title)
{
    return startsWith(title, "#") ? title.substr(1) : title;
}

// "PF 1", "PF 2", "FW"
std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out;
}

// Warns once when the report's profiles are not those of the plan's flow file: the report may
// have been written from another plan or an older flow file.
void compareProfilesWithFlowFile(const app::WorkingState& working, platform::Ui& ui)
{
    const auto flowNames = readFlowProfileNames(working.flowFile);
    if (!flowNames || working.profileNames.empty())
        return;
    std::vector<std::string> reportNames;
    for (const auto& title : working.profileNames)
        reportNames.push_back(listedProfile(title));
    if (reportNames == *flowNames)
        return;
    ui.message("The profiles of the report do not match those of the flow file.\r\nFlow file "
                   + std::filesystem::path(working.flowFile).filename().string() + ": " + joined(*flowNames)
                   + "\r\nReport: " + joined(reportNames)
                   + "\r\nThe report was probably made from another plan or flow file. The extraction goes on with "
                     "the report's profiles.",
               Icon::Exclamation);
}

}  // namespace

namespace {

// The location indexes of the tables the reader fills are dropped while its rows go in and
// built once afterwards, each in one sorted pass, instead of being kept up to date row by row
// (the reader only inserts and updates by rowid; nothing it does looks a row up by location).
// Whatever way the reading ends, the indexes are back before the transaction closes.
class DeferredIndexes {
public:
    explicit DeferredIndexes(checkdb::Database& db) : db_(db)
    {
        auto list = db_.prepare(
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN "
            "('gr', 'manntb', 'bankstatb', 'cs', 'encr', 'expcntr', 'hydrovet', 'road', 'multiopen', 'bridge', "
            "'culvert', 'inline') ORDER BY name");
        while (list.step())
            indexes_.push_back({list.row().text("name"), list.row().text("sql")});
        for (const auto& index : indexes_)
            db_.exec("DROP INDEX \"" + index.name + "\"");
    }
    DeferredIndexes(const DeferredIndexes&) = delete;
    DeferredIndexes& operator=(const DeferredIndexes&) = delete;
    ~DeferredIndexes()
    {
        try {
            build();
        } catch (...) {
            // The start-up check adds a missing index of the schema again.
        }
    }

    void build()
    {
        for (; built_ < indexes_.size(); ++built_)
            db_.exec(indexes_[built_].sql);
    }

private:
    struct Index {
        std::string name;
        std::string sql;
    };
    checkdb::Database& db_;
    std::vector<Index> indexes_;
    std::size_t built_ = 0;
};

}  // namespace

int finishReportReading(ReaderState& state, ReportStatements& out, platform::Ui& ui, long acceptedRows)
{
    renumberEncroachmentProfiles(state, out);
    if (state.csRowCount != state.hydrovetRowCount) {
        const std::string cause =
            state.csRowCount == 0
                ? "The report was written without the detailed cross-section output: write the detailed report for "
                  "every profile."
                : "The report holds " + std::to_string(state.csRowCount)
                      + " cross-section and structure output row(s) and its profile output table "
                      + std::to_string(state.hydrovetRowCount)
                      + " row(s): write the detailed report and its table again from the same run.";
        ui.message("hydrovet id <> csid\r\n" + cause, Icon::Critical);
        return -1;
    }
    if (const auto unmatched = firstUnmatchedOutput(out.db)) {
        ui.message(*unmatched, Icon::Critical);
        return -1;
    }
    if (acceptedRows == 0) {
        ui.message("HYDROVET table is empty. You need to create report file again.\r\nIts \"Profile Output Table - "
                   "HYDROVET\" holds no row of a cross section or structure, only its column headers.",
                   Icon::Critical);
        return -1;
    }
    app::WorkingState& working = state.working;
    compareProfilesWithFlowFile(working, ui);
    working.profileCount = static_cast<std::int16_t>(state.profileCount);
    if (working.profileCount > 1) {
        // A plan whose encroachments cannot be read in full refuses the extraction.
        if (getPlanData(working, ui, working.planFile, out.db) != 0)
            return -1;
    } else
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
        DeferredIndexes indexes(db);
        ReportStatements out(db);
        LineSource lines = LineSource::open(reportPath);
        ReaderState reader(state);
        reader.olderLayout = reading.olderLayout;
        try {
            if (!reading.loop(lines, reader, out, ui)) {
                ui.message(std::string("This report file is not for HYDROVET program.\r\n") + kFitReportRemedy,
                           Icon::Critical);
                return -1;
            }
            TableRules rules = reading.tableRules;
            rules.checkColumnNames = true;
            const long accepted = readProfileTable(lines, reader, out, rules);
            indexes.build();
            return finishReportReading(reader, out, ui, accepted);
        } catch (...) {
            lineNumber = lines.lineNumber();
            throw;
        }
    } catch (const ExtractionCancelled&) {
        throw;
    } catch (const WrongTableColumns& e) {
        ui.message("This report file is not for HYDROVET program.\r\n" + std::string(e.what()) + "\r\n"
                       + kFitReportRemedy,
                   Icon::Critical);
        return -1;
    } catch (const ReportEnded& e) {
        return fail(e.what());
    } catch (const common::LineTooLong& e) {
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
