// The structure-section code from the two section numbers and the struc label.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "checks/section_code.h"

namespace hydrovet::checks {
namespace {

// Each row is secno1, secno2 and the expected code. With one number set, that number is the code.
// With both set, the table decides and the order matters: 2,1 gives 2 while 1,2 gives 1, yet 1,3
// and 3,1 both give 3.
TEST(SectionCode, FromTheSectionNumbers) {
    struct Case {
        std::optional<int> secno1, secno2;
        int code;
    } cases[] = {
        {1, std::nullopt, 1}, {4, std::nullopt, 4}, {std::nullopt, 2, 2}, {std::nullopt, 3, 3},
        {2, 4, 2},            {4, 2, 2},            {1, 3, 3},            {3, 1, 3},
        {1, 4, 4},            {4, 1, 4},            {2, 1, 2},            {1, 2, 1},
        {3, 4, 3},            {4, 3, 4},            {2, 3, 2},            {3, 3, 3},
    };
    for (const Case& c : cases) {
        // An unset number shows as 0 in the trace, so a failure reported at "0,2" is the row with
        // only secno2 set.
        SCOPED_TRACE(std::to_string(c.secno1.value_or(0)) + "," + std::to_string(c.secno2.value_or(0)));
        // With a section number set, the label never matters.
        EXPECT_EQ(sectionCode(c.secno1, c.secno2, " ", SectionCodeForm::CrossSection), c.code);
        EXPECT_EQ(sectionCode(c.secno1, c.secno2, "Bridge-Up", SectionCodeForm::Transition), c.code);
    }
}

// With both numbers unset, the label decides. An empty or all-blank label gives 99 as a cross
// section and -99 as a transition. Any other label gives 0 as a cross section. As a transition it
// gives 99 when it holds "Bridge" in exactly that letter case, even after a tab, and -88
// otherwise.
TEST(SectionCode, WithoutSectionNumbers) {
    struct Case {
        const char* struc;
        int crossSection;
        int transition;
    } cases[] = {
        {"", 99, -99},
        {" ", 99, -99},
        {"  ", 99, -99},
        {"Bridge #1-Up", 0, 99},
        {"Bridge-Dn", 0, 99},
        {"BRIDGE-Dn", 0, -88},  // "Bridge" is looked for with its letter case
        {"Culvert #1-Up", 0, -88},
        {"Inline Weir-Dn", 0, -88},
        {"\tBridge", 0, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.struc + "'");
        EXPECT_EQ(sectionCode(std::nullopt, std::nullopt, c.struc, SectionCodeForm::CrossSection), c.crossSection);
        EXPECT_EQ(sectionCode(std::nullopt, std::nullopt, c.struc, SectionCodeForm::Transition), c.transition);
    }
}

}  // namespace
}  // namespace hydrovet::checks
