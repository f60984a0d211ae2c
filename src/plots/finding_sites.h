// The places of a run's findings as the map, the channel profile and the review document show
// them: one site per river, reach and station (plots/section_plot.h findingLocations), with the
// findings found there, their worst level and their count per level.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "checks/report_writer.h"
#include "findings/levels.h"
#include "plots/section_plot.h"

namespace hydrovet::plots {

struct FindingSite {
    FindingLocation location;
    std::vector<int> findings;  // indices into the findings given, in their order
    std::optional<findings::Level> worst;  // none when no finding there has a level
    std::array<int, 3> byLevel{};          // counts indexed by static_cast<int>(Level)
    int count() const { return static_cast<int>(findings.size()); }
};

// The sites of the findings that name a station, in the order of findingLocations.
std::vector<FindingSite> findingSites(const std::vector<checks::Finding>& findings, const findings::LevelTable& levels);

// The index of the site a finding belongs to, per finding (-1: none).
std::vector<int> siteOfFinding(const std::vector<FindingSite>& sites, std::size_t findingCount);

// Worst first: by worst level (attention, check, information, none), then by the number of
// findings of that level and of all levels (more first), then in the order given.
std::vector<int> worstFirst(const std::vector<FindingSite>& sites);

// "G103-00-00 (LH), Lake Houston, RS 43243, Bridge" (UTF-8).
std::string siteCaption(const FindingLocation& location);

}  // namespace hydrovet::plots
