// Lateral structures between two successive rows of a listing. The NT, XS and floodway listings
// show each lateral weir that lies between the previous row and the current one: an entry of the
// report facts' lateral structures whose river and reach equal those of both rows and whose
// station lies between the two rows' stations (previous >= entry >= current; stations decrease
// downstream). The NT and XS checks write these lines before the current row (and before its
// river-and-reach line); the floodway check writes them after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/working_state.h"

namespace hydrovet::checks {

// The location of a listing row.
struct RowLocation {
    std::string river;
    std::string reach;
    std::optional<float> station;
};

// The entries of `lateralStructures`, in list order, that lie between `previous` and `current`.
// Names are compared as the check database compares them (without regard to case or trailing
// blanks); stations in single precision. A row without a station has nothing next to it.
std::vector<app::LateralStructure> lateralStructuresBetween(const std::vector<app::LateralStructure>& lateralStructures,
                                                            const RowLocation& previous, const RowLocation& current);

// The entries of `lateralStructures`, in list order, that the NT and XS listings write before
// `current`: those between the two rows, as above, that lie below `previous` (previous > entry
// >= current). Each lateral structure then stands once, before the first row at or below its
// station, however many rows share that station (the n-value rows of one section, the two sides
// of a structure).
std::vector<app::LateralStructure> lateralStructuresBefore(const std::vector<app::LateralStructure>& lateralStructures,
                                                           const RowLocation& previous, const RowLocation& current);

// The listing line of one lateral structure: its station as a printed number, Tab(10) and
// `text` (the entry's type for the NT and XS checks, "Lateral Weirs" for the floodway check).
std::string lateralStructureLine(const app::LateralStructure& entry, std::string_view text);

}  // namespace hydrovet::checks
