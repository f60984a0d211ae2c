/*
 * Turns a row's section numbers into one section code; a lone number is returned as it is, and a
 * few pairs map to set codes. Only a row with neither number falls back to its structure label and
 * the requested form.
 */
#include "checks/section_code.h"

#include "common/text.h"

namespace hydrovet::checks {

namespace {

bool isPair(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }

}  // namespace

int sectionCode(std::optional<int> secno1, std::optional<int> secno2, std::string_view struc,
                SectionCodeForm form) {
    if (secno1 && !secno2) return *secno1;
    if (secno2 && !secno1) return *secno2;
    if (secno1 && secno2) {
        const int a = *secno1;
        const int b = *secno2;
        // Example: secno1 4 and secno2 2 match {2,4} and give 2; 3 and 4 match no pair and give 3.
        if (isPair(a, b, 2, 4)) return 2;
        if (isPair(a, b, 1, 3)) return 3;
        if (isPair(a, b, 1, 4)) return 4;
        return a;
    }
    const bool blank = common::trim(struc).empty();
    if (form == SectionCodeForm::CrossSection) return blank ? kPlainSectionCode : kStructureRowCode;
    if (blank) return kTransitionPlainCode;
    if (common::contains(struc, "Bridge")) return kTransitionBridgeCode;
    return kTransitionOtherStructure;
}

}  // namespace hydrovet::checks
