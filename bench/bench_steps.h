// The derivation procedures of the extraction, by name, for hydrovet-bench to time one by one
// (a translation unit of its own: the headers of the report reader and of the bank-slope step
// both declare a GroundPoint).
#pragma once

#include "state/working_state.h"
#include "platform/ui.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hydrovet::bench {

using NamedStep = std::pair<std::string, std::function<int(app::WorkingState&, platform::Ui&)>>;

// The steps after the report reader, in the order dataExtract runs them; each returns 0 on
// success.
std::vector<NamedStep> derivationSteps();

// Builds the NT table of the profile choice in `state`.
void buildNtTable(app::WorkingState& state, platform::Ui& ui);

}  // namespace hydrovet::bench
