// The structure-section code of a cross section: where it stands among the four sections that
// bound a structure (1 downstream away from it, 2 just downstream, 3 just upstream, 4 upstream
// away from it), derived from the two section numbers and the "struc" label of a row of tmp, nt,
// xs or fw.
#pragma once

#include <optional>
#include <string_view>

namespace hydrovet::checks {

// What a row without any section number gives: the XS and floodway checks tell plain sections
// from structure rows; the transition-loss part of the NT check also tells bridges apart.
enum class SectionCodeForm {
    CrossSection,  // XS and floodway checks: 99 plain section, 0 structure row
    Transition,    // NT transition loss check: -99 plain section, 99 bridge, -88 other structure
};

// The codes a row without section numbers gets.
inline constexpr int kPlainSectionCode = 99;           // CrossSection form, plain section
inline constexpr int kStructureRowCode = 0;            // CrossSection form, structure row
inline constexpr int kTransitionPlainCode = -99;       // Transition form, plain section
inline constexpr int kTransitionBridgeCode = 99;       // Transition form, label holding "Bridge"
inline constexpr int kTransitionOtherStructure = -88;  // Transition form, any other structure label

// sectionCode:
//  - only secno1 set: its value; only secno2 set: its value;
//  - both set: secno1, except the pairs {2,4} -> 2, {1,3} -> 3 and {1,4} -> 4 in either order;
//  - neither set: by `form`. A label is blank when it is empty after removing blanks (a Null
//    label is passed as empty); "Bridge" is looked for with its letter case.
int sectionCode(std::optional<int> secno1, std::optional<int> secno2, std::string_view struc,
                SectionCodeForm form);

}  // namespace hydrovet::checks
