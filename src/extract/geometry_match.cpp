/*
 * Collects the distinct river and reach pairs of the `geometry` and `cs` tables and checks that
 * every report pair also occurs in the geometry. Pairs are compared through one normalised key,
 * and the message lists both sets using their first spelling with blanks trimmed.
 */
#include "extract/geometry_match.h"

#include <exception>
#include <filesystem>

#include "checkdb/database.h"
#include "common/text.h"

namespace hydrovet::extract {

namespace {

// The text compare of the check database: no regard to case or trailing blanks.
std::string key(const RiverReach& p) {
    // Only trailing blanks are removed, so leading blanks still make two names differ.
    auto norm = [](const std::string& s) {
        std::string t = s;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return common::toUpper(t);
    };
    // The newline separator keeps river and reach apart, so a word cannot move from one name to
    // the other and still produce the same key.
    return norm(p.river) + '\n' + norm(p.reach);
}

// A linear scan that rebuilds each key on every comparison.
bool holds(const std::vector<RiverReach>& pairs, const RiverReach& p) {
    const std::string k = key(p);
    for (const auto& q : pairs)
        if (key(q) == k) return true;
    return false;
}

// The distinct river and reach pairs of a table in the order of their first row.
std::vector<RiverReach> pairsOf(checkdb::Database& db, const std::string& table) {
    std::vector<RiverReach> pairs;
    // The table name is placed in brackets and sorted by rowid, so the pairs come out in order of
    // their first row.
    auto st = db.prepare("SELECT river_id, reach_id FROM [" + table + "] ORDER BY rowid");
    while (st.step()) {
        const auto r = st.row();
        RiverReach p{r.text("river_id"), r.text("reach_id")};
        // Later duplicates are dropped, and the first spelling is kept.
        if (!holds(pairs, p)) pairs.push_back(std::move(p));
    }
    return pairs;
}

std::string listOf(const std::vector<RiverReach>& pairs) {
    if (pairs.empty()) return "(none)";
    std::string text;
    for (const auto& p : pairs) {
        if (!text.empty()) text += "; ";
        // Names are trimmed on both sides only for display; the comparison itself uses key().
        text += "\"" + common::trim(p.river) + "\" / \"" + common::trim(p.reach) + "\"";
    }
    return text;
}

}  // namespace

std::string geometryMismatchMessage(const std::string& geometryFile, const std::vector<RiverReach>& geometry,
                                    const std::vector<RiverReach>& report) {
    // Only the file name appears in the message, not the directory.
    const std::string name = std::filesystem::path(geometryFile).filename().string();
    return "The rivers and reaches of the geometry file do not match those of the report.\r\n"
           "Geometry file " + name + ": " + listOf(geometry) + "\r\n"
           "Report: " + listOf(report) + "\r\n"
           "The report was probably made from another geometry: ineffective flow areas, levees and\r\n"
           "blocked obstructions of the geometry file reach only the report's sections whose river\r\n"
           "and reach it names. Check that the report was generated from this geometry.";
}

bool compareGeometryWithReport(const app::WorkingState& state, platform::Ui& ui) {
    std::vector<RiverReach> geometry, report;
    try {
        checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
        geometry = pairsOf(db, "geometry");
        report = pairsOf(db, "cs");
    } catch (const std::exception&) {
        return true;  // the steps that read these tables report their own failures
    }
    // The first report pair missing from the geometry ends the check, so the message appears at
    // most once.
    for (const auto& p : report) {
        if (!holds(geometry, p)) {
            ui.message(geometryMismatchMessage(state.geometryFile, geometry, report), platform::Icon::Exclamation);
            return false;
        }
    }
    return true;
}

}  // namespace hydrovet::extract
