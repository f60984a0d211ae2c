// The abutment computation: for each side ("Up", "Dn") of each structure, where the low chord
// meets the ground, the maximum low chord, and the minimum top of road left and right of the
// opening and overall; culvert barrel areas and limits; the culvert groups of multiple openings.
// As a side product it links the ground and road points and builds `grroad`.
//
// Note: the culvert ratio and pipe-arch areas used here and in the type of flow are calibrated
// for US customary units; in SI projects the pipe-arch area stays in square feet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/working_state.h"
#include "checkdb/database.h"
#include "platform/ui.h"

namespace hydrovet::extract {

// Runs the whole computation on the check database of `state`. Returns 0 on success and -1 when
// the unit system is unknown where a pipe arch needs it ("Can not determine UNITS.", after which
// nothing else is done) or when the database cannot be opened ("ERROR: computeAbutment()").
// A failing structure shows its own message and the computation goes on.
int computeAbutment(app::WorkingState& state, platform::Ui& ui);

// ---- Sub-procedures, on an open database (each reports its own failure and returns false). ----

// Flow area of one pipe arch from the `pipearch` rows (rise in inches, area) walked in stored
// order; -9999 when the table is empty.
float pipeArchArea(const std::vector<std::pair<float, float>>& table, float riseInches);

// Flow area of all barrels of one culvert; nullopt when the shape needs the unit system and it is
// neither 1 nor 2.
std::optional<float> culvertArea(const std::string& shape, float rise, float span, std::int64_t barrels,
                                 float depthBlock, std::int16_t unitSystem,
                                 const std::vector<std::pair<float, float>>& pipeArchTable);

bool AbutmentBr(checkdb::Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                const std::string& reach, float rs, const std::string& side, float lowLimit, float highLimit);
bool AbutmentIn(checkdb::Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                const std::string& reach, float rs, const std::string& side, float lowLimit, float highLimit);
bool AbutmentCu(checkdb::Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                const std::string& reach, float rs, const std::string& side, float lowLimit, float highLimit,
                std::int64_t group);
bool AbutmentMultiOpen(checkdb::Database& db, const app::WorkingState& state, platform::Ui& ui,
                       const std::string& river, const std::string& reach, float rs);
// `multiopenRow` is the rowid of the `multiopen` row of the opening.
bool AbutmentBrMultiOpen(checkdb::Database& db, const app::WorkingState& state, platform::Ui& ui,
                         std::int64_t multiopenRow, float leftStation, float rightStation, const std::string& river,
                         const std::string& reach, float rs, const std::string& side, std::int64_t profNo);
bool AbutmentCuMultiOpen(checkdb::Database& db, const app::WorkingState& state, platform::Ui& ui,
                         std::int64_t multiopenRow, float leftStation, float rightStation, const std::string& river,
                         const std::string& reach, float rs, const std::string& side, std::int64_t profNo,
                         std::int64_t group);

}  // namespace hydrovet::extract
