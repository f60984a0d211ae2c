/*
 * Groups findings into sites, starting from the locations `findingLocations` returns. Each finding
 * with a station joins the first site whose station, river and reach match, adding to its count
 * for that level and raising its worst level. `siteOfFinding` inverts that mapping, `worstFirst`
 * orders sites for display and `siteCaption` labels one.
 */
#include "plots/finding_sites.h"

#include <algorithm>
#include <numeric>

#include "checkdb/database.h"
#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::plots {

std::vector<FindingSite> findingSites(const std::vector<checks::Finding>& findings, const findings::LevelTable& levels) {
    std::vector<FindingSite> sites;
    for (FindingLocation& location : findingLocations(findings)) sites.push_back(FindingSite{std::move(location), {}, {}, {}});
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const checks::Finding& f = findings[i];
        // Findings without a station join no site.
        if (!f.station) continue;
        for (FindingSite& site : sites) {
            const FindingLocation& l = site.location;
            if (l.station != *f.station || checkdb::compareText(l.river, f.river) != 0 ||
                checkdb::compareText(l.reach, f.reach) != 0)
                continue;
            site.findings.push_back(static_cast<int>(i));
            if (const auto level = levels.level(f.code)) {
                ++site.byLevel[static_cast<std::size_t>(*level)];
                // A higher `Level` value counts as worse; findings whose code has no level are
                // listed but not counted by level.
                if (!site.worst || *level > *site.worst) site.worst = level;
            }
            break;
        }
    }
    return sites;
}

std::vector<int> siteOfFinding(const std::vector<FindingSite>& sites, std::size_t findingCount) {
    std::vector<int> of(findingCount, -1);
    for (std::size_t s = 0; s < sites.size(); ++s)
        for (const int f : sites[s].findings)
            if (f >= 0 && static_cast<std::size_t>(f) < findingCount) of[static_cast<std::size_t>(f)] = static_cast<int>(s);
    return of;
}

std::vector<int> worstFirst(const std::vector<FindingSite>& sites) {
    std::vector<int> order(sites.size());
    std::iota(order.begin(), order.end(), 0);
    auto rank = [](const FindingSite& s) { return s.worst ? static_cast<int>(*s.worst) : -1; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const FindingSite& x = sites[static_cast<std::size_t>(a)];
        const FindingSite& y = sites[static_cast<std::size_t>(b)];
        // Sites are ordered by worst level, then by how many findings they have at that level,
        // then by total count. Sites with no level rank -1, go last, and skip the middle test; a
        // stable sort keeps ties in site order.
        if (rank(x) != rank(y)) return rank(x) > rank(y);
        if (rank(x) >= 0) {
            const int nx = x.byLevel[static_cast<std::size_t>(rank(x))], ny = y.byLevel[static_cast<std::size_t>(rank(y))];
            if (nx != ny) return nx > ny;
        }
        return x.count() > y.count();
    });
    return order;
}

std::string siteCaption(const FindingLocation& l) {
    auto decoded = [](const std::string& s) { return common::fromCp1252(s).toStdString(); };
    std::string text = decoded(l.river) + ", " + decoded(l.reach) + ", RS " + common::singleText(l.station);
    if (!l.structure.empty()) text += ", " + decoded(l.structure);
    return text;
}

}  // namespace hydrovet::plots
