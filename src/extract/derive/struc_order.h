// The structure order `tmp`: one row per cross section and per structure in report order, telling
// which cross sections are Sections 1 to 4 of which structure, numbering the structures, and
// holding the two end points of every ground line.
//
// Field sets. Structures are numbered 1, 2, 3 ... in table order (`oddEven`, counting every
// structure). A structure with an odd number labels its sections in `Secno_1`, `Struc_1`,
// `secnostruc1`; one with an even number in `Secno_2`, `struc_2`, `secnostruc2`. Every reader
// chooses the set by the parity of `oddEven` (structureFieldSet), so the set a structure labelled
// is always the set its readers look in, also after two adjacent structures of one kind.
#pragma once

#include "state/working_state.h"
#include "platform/ui.h"

namespace hydrovet::extract {

// Builds `tmp` from `bankstatb` (one row per location, the upstream side of a structure kept)
// and `gr`. Labels: the two plain rows above a structure are its Sections 3 and 4, the two plain
// rows below it Sections 2 and 1; a row is labelled only by a structure of its own river and
// reach. The ground end points of a structure row are those of its own (upstream) side.
// Returns 0, or -1 after "ERROR: createStrucOrder()" (critical icon); rows written before a
// failure stay.
int createStrucOrder(app::WorkingState& state, platform::Ui& ui);

// The field set (1 for the `_1` fields, 2 for the `_2` fields) of the structure with this
// `oddEven`: odd numbers use set 1, even numbers set 2.
constexpr int structureFieldSet(int oddEven) { return oddEven % 2 != 0 ? 1 : 2; }

}  // namespace hydrovet::extract
