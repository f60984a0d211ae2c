#include "extract/plan_data.h"

#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/line_source.h"
#include "extract/report/report_text.h"

#include <filesystem>
#include <vector>

namespace hydrovet::extract {

using common::contains;
using common::field;
using common::trim;

namespace {

struct NodeEntry {
    int method = 0;
    float left = 0.0f;
    float right = 0.0f;
};

// Entry lines per node for P profiles (the entries of P - 1 encroached profiles, three a
// line); other counts leave the number unchanged.
int entryLinesFor(int profiles, int previous)
{
    if (profiles >= 2 && profiles <= 22)
        return (profiles - 2) / 3 + 1;
    return previous;
}

void readPlan(app::WorkingState& state, const std::string& planPath, checkdb::Database& db)
{
    LineSource lines = LineSource::open(planPath);
    auto update = db.prepare(
        "UPDATE [hydrovet] SET [encStaL] = ?, [encStaR] = ? "
        "WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND [profNo] = ?");

    std::string river;
    std::string reach;
    int encroached = 0;  // E
    int entryLines = 0;  // L
    std::vector<NodeEntry> entries;
    std::string line;
    while (lines.next(line)) {
        if (contains(line, "Encroach River=")) {
            river = removeApostrophes(trim(field(line, 16, 30)));
        } else if (contains(line, "Encroach Reach=")) {
            reach = removeApostrophes(trim(field(line, 16, 30)));
        } else if (contains(line, "Encroach Param")) {
            int profiles = 0;
            const int comma = lastInStr(line, ",");
            if (comma > 0)
                profiles = integerAt(trim(line.substr(static_cast<std::size_t>(comma))), 1, 1 << 20);
            profiles = std::min(profiles, static_cast<int>(state.profileCount));
            if (profiles == 0)
                return;
            encroached = profiles - 1;
            entries.assign(static_cast<std::size_t>(std::max(encroached, 0)), NodeEntry{});
            entryLines = entryLinesFor(profiles, entryLines);
        } else if (contains(line, "Encroach Node=")) {
            const float station = common::readSingle(field(line, 15, 10));
            int entry = 0;
            for (int k = 0; k < entryLines; ++k) {
                lines.need(line, "an encroachment node of the plan");
                for (int column = 1; column <= 3 && entry < encroached; ++column) {
                    auto& e = entries[static_cast<std::size_t>(entry)];
                    e.method = integer16At(line, 24 * column - 16, 1);
                    e.left = common::readSingle(field(line, 24 * column - 15, 8));
                    e.right = common::readSingle(field(line, 24 * column - 7, 8));
                    ++entry;
                    if (entry == encroached) {
                        for (int p = 2; p <= encroached + 1; ++p) {
                            const NodeEntry& a = entries[static_cast<std::size_t>(p - 2)];
                            if (a.method != 0 && p <= static_cast<int>(state.profileEncroached.size()))
                                state.profileEncroached[static_cast<std::size_t>(p - 1)] = true;
                            if (a.method == 1)
                                update.bindAll({a.left, a.right, river, reach, station, p}).run();
                        }
                    }
                }
            }
        }
    }
}

}  // namespace

void getPlanData(app::WorkingState& state, platform::Ui& ui, const std::string& planPath, checkdb::Database& db)
{
    state.profileEncroached.assign(static_cast<std::size_t>(std::max<int>(state.profileCount, 0)), false);
    try {
        std::error_code ec;
        if (planPath.empty() || !std::filesystem::is_regular_file(planPath, ec))
            return;
        readPlan(state, planPath, db);
    } catch (const std::exception&) {
        ui.message("ERROR: getPlanData()", platform::Icon::Critical);
    }
}

}  // namespace hydrovet::extract
