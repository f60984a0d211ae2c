// Derivations on cross-section geometry: the bank slopes of every plain cross section and the
// channel centres of structures.
#pragma once

#include <optional>
#include <vector>

#include "state/working_state.h"
#include "platform/ui.h"

namespace hydrovet::extract {

// Writes `slopeL` and `slopeR` of every plain `bankstatb` row: 1 when the bank sits on the top of
// the steeper side (left: channel side >= overbank side; right: overbank side >= channel side),
// 2 when not, 0 when undetermined (no ground point exactly at a bank station, or no neighbour on
// one side). Returns 0, or -1 after "ERROR: computeBankStaSlope()" (critical icon).
int computeBankStaSlope(app::WorkingState& state, platform::Ui& ui);

// Writes the channel centres of the structures:
//  - bridges: `hydrovet`.`centerSta` of each side, the middle of the lowest ground points of that
//    side between its bank stations;
//  - culverts: `culvert`.`group` (barrels less than 50 apart form one group, per profile) and the
//    group's mean centre stations `centerline_up`, `centerline_dn`;
//  - multiple openings: `centerSta-up`/`-dn` and `minElv-Up`/`-Dn` of bridge openings from the
//    ground points of each side within the opening's stagnation limits; `centerSta-up`/`-dn` of
//    culvert groups (also written to the group's culverts as `centerline_up`/`_dn`).
// A centre that cannot be found (no ground point within the limits, no culvert in the group) is
// written as -9999, and so is the lowest elevation then.
// Shows no message: returns 0, or -1 after a failure, which the extraction treats as its own
// unexpected failure ("ERROR: dataExtract").
int computeMinSta(app::WorkingState& state, platform::Ui& ui);

// The channel centre among ground points (in their stored order) within left..right, both
// included: the station of the lowest point, or the middle of the first and the last of the
// lowest points when there are several. Nothing when no point lies within the limits.
struct SectionPoint {
    float station = 0.0f;
    float elevation = 0.0f;
};
struct LowestCentre {
    float elevation = 0.0f;
    float centre = 0.0f;
};
std::optional<LowestCentre> lowestCentre(const std::vector<SectionPoint>& points, float left, float right);

// The bank slope codes of one cross section from its ground points in station order
// (see computeBankStaSlope): {slopeL, slopeR}.
struct BankSlopes {
    int left = 0;
    int right = 0;
};
BankSlopes bankSlopes(const std::vector<SectionPoint>& pointsByStation, float leftBank, float rightBank);

}  // namespace hydrovet::extract
