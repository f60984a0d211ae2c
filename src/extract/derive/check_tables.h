// The check tables: one flat table per check, gathered from the extracted tables so that each
// check walks a single table.
//   fw            floodway table            createFWtable       (during extraction)
//   xs            cross-section table       CreatXSTable        (during extraction)
//   nt1, nt       Manning's n table         createNTtable       (profile choice confirmed)
//   multiprofile  multiple profile table    createMultiProfile  (profile choice confirmed)
//
// Also the two database helpers the derivations on the check database share: rounding to single
// precision inside SQL, and indexes on the location key for the length of one step.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "state/working_state.h"
#include "checkdb/database.h"
#include "platform/ui.h"

namespace hydrovet::extract {

// Builds `fw`: one row per `hydrovet` row with its encroachment, bank stations, channel length,
// bank slopes, section numbers and cross-section results; bank data of the structure sides; the
// ground elevations at the bank stations (profile 1 rows); the effective, floodway and channel
// widths. The channel length is the bank station table's channel reach length `rlen chl`.
// Returns 0, or -1 after "ERROR: createFWtable()" (critical icon).
int createFWtable(app::WorkingState& state, platform::Ui& ui);

// Builds `xs`: one row per `cs` row (per ineffective flow area when the section has several),
// with the structure order, the profile output table and the ineffective flow areas.
// Returns 0, or -1 after "ERROR: CreatXSTable()" (critical icon).
int CreatXSTable(app::WorkingState& state, platform::Ui& ui);

// Builds `nt1` and `nt`: the Manning's n values of every section split at its bank stations into
// left overbank, channel and right overbank lists, with the coefficients, the section numbers of
// the structure order and the coefficients computed at structures for `naturalProfile`.
// A failure shows "ERROR: createNTtable()" (warning icon); the tables keep what was written.
void createNTtable(app::WorkingState& state, platform::Ui& ui);

// Builds `multiprofile` for the profiles of `selectedProfiles` (nothing at all when no slot is
// filled): cross-section results, active top width, section numbers and the rank of the profile.
// A failure shows "ERROR: createMultiProfile()" (critical icon).
void createMultiProfile(app::WorkingState& state, platform::Ui& ui);

// The Manning's n lists of one section split at its bank stations (the rule of createNTtable):
// a breakpoint left of the left bank goes to the left overbank; one from the left bank up to the
// right bank goes to the channel, which starts with the n reaching across the left bank unless
// its first breakpoint lies exactly on the bank; one from the right bank on goes to the right
// overbank once the channel has an entry, starting with the n reaching across the right bank
// unless its first breakpoint lies exactly on the bank.
struct Breakpoint {
    float station = 0.0f;
    float n = 0.0f;
};
struct NSplit {
    std::vector<float> leftOverbank;
    std::vector<float> channel;
    std::vector<float> rightOverbank;
};
NSplit splitByBanks(const std::vector<Breakpoint>& breakpoints, float leftBank, float rightBank);

// Registers the SQL function hv_single(x) on the connection: x rounded to single precision
// (Null stays Null). Used where a double field (the bank stations) meets single fields, and where
// a sum or difference of single fields is stored in a single field.
void registerSingleFunction(checkdb::Database& db);

}  // namespace hydrovet::extract
