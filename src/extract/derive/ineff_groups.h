// The last two steps of extraction: the ineffective flow areas at Section 3 and Section 2 nearest
// to each structure's centre on either side, and the group numbers and group counts of culverts,
// bridges and multiple openings with the ineffective flow stations each group requires.
#pragma once

#include <optional>
#include <vector>

#include "state/working_state.h"
#include "platform/ui.h"

namespace hydrovet::extract {

// Writes the `inEffSta` fields of `culvert`, `inline`, `bridge` and `multiopen`. Returns 0 on
// success and -1 after a database failure, without a message.
int computeIneffSta(app::WorkingState& state, platform::Ui& ui);

// Makes the group numbers of culverts and bridges hold for every profile, counts the groups of
// each structure in `tmp` and writes the `IfStaComp` stations of the groups. Returns 0 on success
// and -1 after a failure ("ERROR: computeStrucGroup()").
int computeStrucGroup(app::WorkingState& state, platform::Ui& ui);

// One ineffective flow area: its start and end station.
struct IneffArea {
    float left;
    float right;
};

// Stations for one side of a structure: `left` is the end station of the nearest area left of
// the centre, `right` the start station of the nearest area right of it; -9999 when the section
// has areas but none on that side, -88 when it has none.
struct IneffStations {
    float left;
    float right;
};

// The rule for a whole section around the centre `centre` (nullopt when the centre is unknown,
// which gives -9999 for a section with areas).
IneffStations ineffSideRule(const std::vector<IneffArea>& areas, std::optional<float> centre);

// The rule within the limits of one opening of a multiple opening: only areas that start
// (right station) or end (left station) within the limits count; -88 when none does.
IneffStations ineffOpeningRule(const std::vector<IneffArea>& areas, float centre, float lowLimit, float highLimit);

}  // namespace hydrovet::extract
