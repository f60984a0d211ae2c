// The HEC-RAS version of a detailed report and the report layout it selects.
#include <gtest/gtest.h>

#include "hecras/version.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;

// Each case writes a report, reads it back and checks both the returned version and the major
// version left in the state. Only the second line is read. "Version" must have its capital letter,
// and blanks before the number may be absent. A missing, empty or unmatched second line gives ""
// for both.
TEST(HecRasVersion, ReadFromTheSecondLine) {
    struct Case {
        std::string report;
        std::string version;
        std::string major;
    } cases[] = {
        {"\r\n                        HEC-RAS Version 3.0.1  Mar 2001 \r\n", "3.0.1", "3"},
        {"\nHEC-RAS Version 4.1.0 Jan 2010\n", "4.1.0", "4"},
        {"x\nVersion3.1.3\n", "3.1.3", "3"},
        {"x\nHEC-RAS Version    \r\n", "", ""},
        {"x\nHEC-RAS version 3.1.3\r\n", "", ""},           // "Version" with its capital
        {"HEC-RAS Version 3.1.3\r\nsecond line\r\n", "", ""},  // only the second line counts
        {"only one line\r\n", "", ""},
        {"", "", ""},
        {"x\nHEC-RAS Version 10.0 beta", "10.0", "1"},          // no line end after the second line
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        test::writeFile(dir / "r.rep", c.report);
        app::WorkingState state;
        // Seeding "9" shows that every call overwrites the major version, with "" when no version
        // is found.
        state.hecRasMajorVersion = "9";
        EXPECT_EQ(hecras::getHecRasVersion(state, (dir / "r.rep").string()), c.version) << c.report;
        // The major version is the first character only, so "10.0" gives "1" rather than "10".
        EXPECT_EQ(state.hecRasMajorVersion, c.major) << c.report;
    }
    // A file that cannot be opened gives "" rather than failing the call.
    app::WorkingState state;
    EXPECT_EQ(hecras::getHecRasVersion(state, (dir / "absent.rep").string()), "");
}

TEST(HecRasVersion, RealReports) {
    const fs::path root = test::sharedDir() / "hecras";
    // The real reports are optional, so the test skips instead of failing where they are absent.
    if (!fs::exists(root)) GTEST_SKIP() << "no real HEC-RAS reports at " << root;
    for (const char* report : {"G103-00-00LH/G103-00-00LH.rep", "Q128-00-00/Q128-00-00.rep"}) {
        app::WorkingState state;
        EXPECT_EQ(hecras::getHecRasVersion(state, (root / report).string()), "3.0.1") << report;
        EXPECT_EQ(state.hecRasMajorVersion, "3") << report;
        EXPECT_EQ(hecras::reportLayoutForVersion("3.0.1"), hecras::ReportLayout::Older);
    }
}

// The cases put the switch to the current layout at 3.1: "3.0.1" and "3" are Older, "3.1" is
// Current. "10.0" is Current although as text it sorts before "3.1". The empty string and "beta"
// count as Older.
TEST(HecRasVersion, LayoutIsChosenByComparingNumbers) {
    using hecras::ReportLayout;
    struct Case {
        const char* version;
        ReportLayout layout;
    } cases[] = {
        {"", ReportLayout::Older},       {"2.2.1", ReportLayout::Older},   {"3.0.1", ReportLayout::Older},
        {"3", ReportLayout::Older},      {"3.1", ReportLayout::Current},   {"3.1.1", ReportLayout::Current},
        {"3.1.3", ReportLayout::Current}, {"4.0", ReportLayout::Current},  {"4.1.0", ReportLayout::Current},
        {"5.0.7", ReportLayout::Current}, {"6.3.1", ReportLayout::Current}, {"10.0", ReportLayout::Current},
        {"3.10", ReportLayout::Current}, {"beta", ReportLayout::Older},    {"2.31", ReportLayout::Older},
    };
    for (const auto& c : cases) EXPECT_EQ(hecras::reportLayoutForVersion(c.version), c.layout) << c.version;
}

}  // namespace
}  // namespace hydrovet
