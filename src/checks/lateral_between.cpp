/*
 * Selects the lateral structures that lie between two successive listing rows and formats one
 * listing line for each. lateralStructuresBefore takes the inclusive selection of
 * lateralStructuresBetween and drops any structure at the previous row's own station, which leaves
 * that structure to the earlier gap.
 */
#include "checks/lateral_between.h"

#include "checkdb/database.h"
#include "common/report_line.h"

namespace hydrovet::checks {

std::vector<app::LateralStructure> lateralStructuresBetween(const std::vector<app::LateralStructure>& lateralStructures,
                                                            const RowLocation& previous, const RowLocation& current) {
    std::vector<app::LateralStructure> between;
    // Without both stations there is no range, so the result is empty. The erase_if in
    // lateralStructuresBefore then has no element to test and never dereferences the missing
    // station.
    if (!previous.station || !current.station) return between;
    const auto same = [](const std::string& a, const std::string& b) { return checkdb::compareText(a, b) == 0; };
    if (!same(previous.river, current.river) || !same(previous.reach, current.reach)) return between;
    for (const app::LateralStructure& entry : lateralStructures) {
        if (!same(entry.river, current.river) || !same(entry.reach, current.reach)) continue;
        // Both ends are inclusive: with previous 1200 and current 1100, entries at 1200, 1150 and
        // 1100 are all kept.
        if (*previous.station >= entry.station && entry.station >= *current.station) between.push_back(entry);
    }
    return between;
}

std::vector<app::LateralStructure> lateralStructuresBefore(const std::vector<app::LateralStructure>& lateralStructures,
                                                           const RowLocation& previous, const RowLocation& current) {
    std::vector<app::LateralStructure> before = lateralStructuresBetween(lateralStructures, previous, current);
    std::erase_if(before, [&previous](const app::LateralStructure& entry) { return entry.station >= *previous.station; });
    return before;
}

std::string lateralStructureLine(const app::LateralStructure& entry, std::string_view text) {
    return common::ReportLine().number(entry.station).tab(10).text(text).str();
}

}  // namespace hydrovet::checks
