// Type of flow through bridges and culverts for every profile, and the quantities that decide
// reasonable contraction and expansion coefficients around a bridge (width ratio, expansion
// value, depth ratio, Froude ratio), stored in the cross-section rows of the bridge reach.
#pragma once

#include <string>

#include "state/working_state.h"
#include "platform/ui.h"

namespace hydrovet::extract {

// Writes `typeFlow` of `bridge` and `culvert`. Returns false on success and true after a failure
// ("ERROR: computeTypeFlow()"), which stops the extraction.
bool computeTypeFlow(app::WorkingState& state, platform::Ui& ui);

// Writes `cc`, `ce`, `dob_dc` and `fc2_fc1` of `cs`. Returns 0 on success and -1 after a failure
// ("ERROR: computeBrCcCe()").
int computeBrCcCe(app::WorkingState& state, platform::Ui& ui);

// The classification rules, for tests and for anyone who needs them on single rows.
// eg3: energy grade at Section 3; ws2: water surface at Section 2; u, d: maximum low chord
// upstream and downstream; t: minimum top of road. The abutment flags tell whether the upstream
// and downstream abutments were found (both stations -9999 means not).
struct BridgeFlowInput {
    float eg3, ws2, u, d, t;
    bool upstreamAbutments = true;
    bool downstreamAbutments = true;
};
std::string bridgeTypeFlow(const BridgeFlowInput& in);

// a: flow area of all barrels (-9999 unknown), r: rise, q: culvert flow, wsIn / wsOut: water
// surface inside the barrel at the inlet and the outlet.
struct CulvertFlowInput {
    float eg3, u, d, t, a, r, q, wsIn, wsOut;
    bool upstreamAbutments = true;
    bool downstreamAbutments = true;
};
std::string culvertTypeFlow(const CulvertFlowInput& in);

}  // namespace hydrovet::extract
