// Ineffective flow stations around structures and the structure groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/derive/derive_fixture.h"
#include "extract/derive/ineff_groups.h"

namespace hydrovet::extract {
namespace {

using derive_test::DeriveTest;
using derive_test::Fields;

// Each case gives the areas as start and end stations, an optional centre and the expected left
// and right stations. With no area both sides are -88 whatever the centre, and with areas but no
// centre both are -9999. Otherwise, for example, {0,20} and {70,100} around 50 give 20 and 70. An
// area ending at 50 counts on the left, and one spanning 40..60 leaves both sides at -9999.
TEST(IneffSideRule, Cases) {
    const struct {
        const char* name;
        std::vector<IneffArea> areas;
        std::optional<float> centre;
        float left, right;
    } cases[] = {
        {"no area", {}, 50.0f, -88, -88},
        {"one area on each side", {{0, 20}, {70, 100}}, 50.0f, 20, 70},
        {"the nearest on the left", {{0, 20}, {10, 30}}, 50.0f, 30, -9999},
        {"the nearest on the right", {{60, 80}, {55, 70}}, 50.0f, -9999, 55},
        {"an area starting at the centre alone", {{50, 70}, {0, 20}}, 50.0f, 20, -9999},
        {"an area starting at the centre is the nearest", {{50, 70}, {80, 90}}, 50.0f, -9999, 50},
        {"an area ending at the centre", {{30, 50}}, 50.0f, 50, -9999},
        {"an area across the centre", {{40, 60}}, 50.0f, -9999, -9999},
        {"areas but no centre", {{0, 20}}, std::nullopt, -9999, -9999},
        {"no area and no centre", {}, std::nullopt, -88, -88},
    };
    // SCOPED_TRACE tags any failed expectation with the case name, so the failing row of the table
    // can be identified.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = ineffSideRule(c.areas, c.centre);
        EXPECT_EQ(s.left, c.left);
        EXPECT_EQ(s.right, c.right);
    }
}

// Every case uses the same centre 50 and opening 0..100, so only the areas vary. Areas lying
// wholly outside the opening count as none, giving -88 on both sides. An area that crosses an
// opening edge still gives its inner end: 90..120 yields 90 on the right, and -20..30 yields 30 on
// the left.
TEST(IneffOpeningRule, Cases) {
    const struct {
        const char* name;
        std::vector<IneffArea> areas;
        float left, right;
    } cases[] = {
        {"one area on each side", {{10, 20}, {70, 80}}, 20, 70},
        {"areas outside the opening", {{150, 160}, {-50, -10}}, -88, -88},
        {"an area that starts in the opening and ends outside", {{90, 120}}, -88, 90},
        {"an area that ends in the opening", {{-20, 30}}, 30, -88},
        {"areas in the opening but none right of the centre", {{10, 20}}, 20, -9999},
        {"areas in the opening but none left of the centre", {{60, 120}}, -88, 60},
        {"no area", {}, -88, -88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = ineffOpeningRule(c.areas, 50, 0, 100);
        EXPECT_EQ(s.left, c.left);
        EXPECT_EQ(s.right, c.right);
    }
}

// Lays out structures with their bounding sections, ineffective areas and structure rows in the
// test database. It then reads back the four computed or required stations of a row by rowid.
class IneffGroups : public DeriveTest {
protected:
    // A structure at `rs` with Section 3 at rs+50 and Section 2 at rs-50.
    void structure(float rs, const std::string& kind, int oddEven) {
        // Odd structure numbers use field set 1 and even ones use set 2. Both bounding sections
        // get the same set as the structure.
        const int set = oddEven % 2 ? 1 : 2;
        tmpSection(rs + 50, 3, rs, set);
        tmpStructure(rs, kind, oddEven);
        tmpSection(rs - 50, 2, rs, set);
    }
    // Areas default to reach Main. Passing another reach lets a test place an area at a matching
    // station that must be ignored.
    void area(float rs, float left, float right, const std::string& reach = "Main") {
        insert("ineff", {{"river_id", "Creek"}, {"reach_id", reach}, {"rs", rs}, {"sta left", left},
                         {"sta right", right}});
    }
    // The key fields come first and the table-specific extras are appended. The returned rowid is
    // what ineff() and required() read back by.
    std::int64_t row(const std::string& table, float rs, int profNo, Fields extra) {
        Fields f{{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"profNo", profNo}};
        f.insert(f.end(), extra.begin(), extra.end());
        return insert(table, f);
    }
    // Returns left-up, right-up, left-down and right-down, in that order. single() is
    // dereferenced, so each column must hold a value for the row.
    std::vector<float> ineff(const std::string& table, std::int64_t rowid) {
        std::vector<float> out;
        for (const char* f : {"inEffStaL_Up", "inEffStaR_Up", "inEffStaL_Dn", "inEffStaR_Dn"})
            out.push_back(*single("SELECT [" + std::string(f) + "] FROM " + table + " WHERE rowid = ?", {rowid}));
        return out;
    }
    // Uses the same order as ineff(), over the LIfStaComp and RIfStaComp fields.
    std::vector<float> required(const std::string& table, std::int64_t rowid) {
        std::vector<float> out;
        for (const char* f : {"LIfStaCompU", "RIfStaCompU", "LIfStaCompD", "RIfStaCompD"})
            out.push_back(*single("SELECT [" + std::string(f) + "] FROM " + table + " WHERE rowid = ?", {rowid}));
        return out;
    }
};

// Areas exist only at Section 2 (950), so the upstream pair stays -88. The downstream pair uses
// the Bridge-Dn centre 50: the area 0..20 ends left of it, giving 20, and 80..100 starts right of
// it, giving 80. The 40..45 area at 1050 lies in reach Other, so the Bridge-Up centre 45 finds
// nothing. Both profile rows receive identical values.
TEST_F(IneffGroups, BridgeWithAreasAtSection2Only) {
    structure(1000, "Bridge", 1);
    area(950, 0, 20);
    area(950, 80, 100);
    area(1050, 40, 45, "Other");  // Section 3's station in another reach
    insert("bankstatb", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 1000.0f}, {"struc", "Bridge-Up"},
                         {"center station", 45.0f}});
    insert("bankstatb", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 1000.0f}, {"struc", "Bridge-Dn"},
                         {"center station", 50.0f}});
    const auto b1 = row("bridge", 1000, 1, {});
    const auto b2 = row("bridge", 1000, 2, {});
    // ASSERT stops the test if the computation fails, so no stale fields are compared.
    ASSERT_EQ(computeIneffSta(state, ui), 0);
    EXPECT_EQ(ineff("bridge", b1), (std::vector<float>{-88, -88, 20, 80}));
    EXPECT_EQ(ineff("bridge", b2), (std::vector<float>{-88, -88, 20, 80}));
}

// The ungated weir's centre is (30 + 70) / 2 = 50, taken from its bankstatb row; its own center
// station 0 is not used. That gives 40 and 60 upstream, and -88 downstream, where no area exists.
// The gated one uses its row's 20: upstream areas 10..15 and 30..40 give 15 and 30. Downstream,
// 5..8 gives 8 on the left and -9999 on the right, as nothing lies right of 20.
TEST_F(IneffGroups, InlineCentres) {
    // Without gates: halfway between the bank stations.
    structure(2000, "Inline", 1);
    insert("bankstatb", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 2000.0f}, {"struc", "Inline Weir-Up"},
                         {"sta lob", 30.0}, {"sta rob", 70.0}});
    area(2050, 10, 40);
    area(2050, 60, 90);
    const auto weir = row("inline", 2000, 1, {{"numgate", 0}, {"center station", 0.0f}});
    // With gates: the gates' centre station.
    structure(3000, "Inline", 2);
    area(3050, 10, 15);
    area(3050, 30, 40);
    area(2950, 5, 8);
    const auto gated = row("inline", 3000, 1, {{"numgate", 2}, {"center station", 20.0f}});
    const auto gated2 = row("inline", 3000, 2, {{"numgate", 2}, {"center station", 20.0f}});
    ASSERT_EQ(computeIneffSta(state, ui), 0);
    EXPECT_EQ(ineff("inline", weir), (std::vector<float>{40, 60, -88, -88}));
    EXPECT_EQ(ineff("inline", gated), (std::vector<float>{15, 30, 8, -9999}));
    EXPECT_EQ(ineff("inline", gated2), (std::vector<float>{15, 30, 8, -9999}));
}

// Group 1 uses centre 20 upstream and 21 downstream. Areas 0..10 and 40..60 give 10 and 40, and
// 30..50 downstream starts right of 21, giving -9999 and 30. Group 2 uses 80 and 81: 40..60 and
// 95..100 give 60 and 95, and 30..50 ends left of 81, giving 50 and -9999.
TEST_F(IneffGroups, CulvertGroupsTakeTheirOwnCentres) {
    structure(4000, "Culvert", 1);
    area(4050, 0, 10);
    area(4050, 40, 60);
    area(4050, 95, 100);
    area(3950, 30, 50);
    // Group 2 is written first: the number of groups is the largest, not the last one's.
    std::vector<std::int64_t> g2, g1;
    // Each profile writes a group 2 row before a group 1 row, so rows of the same group are not
    // adjacent.
    for (int p = 1; p <= 2; ++p) {
        g2.push_back(row("culvert", 4000, p, {{"group", 2}, {"centerline_up", 80.0f}, {"centerline_dn", 81.0f}}));
        g1.push_back(row("culvert", 4000, p, {{"group", 1}, {"centerline_up", 20.0f}, {"centerline_dn", 21.0f}}));
    }
    ASSERT_EQ(computeIneffSta(state, ui), 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ineff("culvert", g1[i]), (std::vector<float>{10, 40, -9999, 30}));
        EXPECT_EQ(ineff("culvert", g2[i]), (std::vector<float>{60, 95, 50, -9999}));
    }
}

TEST_F(IneffGroups, MultipleOpeningLimits) {
    structure(5000, "MultiOpen", 1);
    area(5050, 5, 10);
    area(5050, 30, 45);
    area(5050, 60, 70);
    const auto bridge = row("multiopen", 5000, 1, {{"openType", "Bridge"}, {"staleft-up", 0.0f}, {"staright-up", 40.0f},
                                                   {"staleft-dn", 0.0f}, {"staright-dn", 40.0f},
                                                   {"centerSta-up", 20.0f}, {"centerSta-dn", 20.0f}});
    const auto group = row("multiopen", 5000, 1, {{"openType", "Culvert Group"}, {"staleft-up", 50.0f},
                                                  {"staright-up", 100.0f}, {"staleft-dn", 50.0f},
                                                  {"staright-dn", 100.0f}, {"centerSta-up", 75.0f},
                                                  {"centerSta-dn", 75.0f}});
    ASSERT_EQ(computeIneffSta(state, ui), 0);
    auto get = [&](std::int64_t rowid) {
        std::vector<float> out;
        for (const char* f : {"InEffStaL_Up", "InEffStaR_Up", "InEffStaL_Dn", "InEffStaR_Dn"})
            out.push_back(*single("SELECT [" + std::string(f) + "] FROM multiopen WHERE rowid = ?", {rowid}));
        return out;
    };
    EXPECT_EQ(get(bridge), (std::vector<float>{10, 30, -88, -88}));
    EXPECT_EQ(get(group), (std::vector<float>{70, -9999, -88, -88}));
}

// With no areas at all, the stations keep 0 rather than becoming -88.
TEST_F(IneffGroups, NoAreasLeaveTheStructureAlone) {
    structure(6000, "Bridge", 1);
    const auto b = row("bridge", 6000, 1, {});
    ASSERT_EQ(computeIneffSta(state, ui), 0);
    EXPECT_EQ(ineff("bridge", b), (std::vector<float>{0, 0, 0, 0}));
}

// Closing the handle and deleting the database file makes both steps fail. computeIneffSta returns
// -1 without posting anything, while computeStrucGroup posts exactly one error text.
TEST_F(IneffGroups, IneffFailureReturnsWithoutMessage) {
    db.reset();
    std::filesystem::remove(state.checkDatabasePath());
    EXPECT_EQ(computeIneffSta(state, ui), -1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(computeStrucGroup(state, ui), -1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ERROR: computeStrucGroup()"}));
}

// Group numbers differ only on profile 1; later profiles are written with group 1, yet every
// profile ends up with 2, 1, 1. Group 1 spans 10..20 upstream and 11..21 downstream and is widened
// by its largest rise, 3. Group 2 is widened by C3's rise, 1. The structure at 1100 has no culvert
// rows and keeps Group 0.
TEST_F(IneffGroups, CulvertGroupsHoldForEveryProfile) {
    state.profileCount = 3;
    tmpStructure(1000, "Culvert", 1);
    tmpStructure(1100, "Culvert", 2);  // no culvert rows: its count stays 0
    const struct {
        const char* name;
        int group;
        float lu, ru, ld, rd, rise;
    } barrels[] = {
        {"C3", 2, 10080, 10084, 10081, 10085, 1},  // stations past 9999
        {"C1", 1, 10, 14, 11, 15, 2},
        {"C2", 1, 16, 20, 17, 21, 3},
    };
    // rows[p-1] holds that profile's rowids in barrel order C3, C1, C2, so r[0] is the group 2
    // barrel.
    std::vector<std::vector<std::int64_t>> rows(3);
    for (int p = 1; p <= 3; ++p)
        for (const auto& b : barrels)
            rows[static_cast<std::size_t>(p - 1)].push_back(
                row("culvert", 1000, p, {{"Name", b.name}, {"group", p == 1 ? b.group : 1}, {"group_up", 0},
                                         {"LAbutStU", b.lu}, {"RAbutStU", b.ru}, {"LAbutStD", b.ld},
                                         {"RAbutStD", b.rd}, {"rise", b.rise}}));
    ASSERT_EQ(computeStrucGroup(state, ui), 0);
    EXPECT_EQ(single("SELECT [Group] FROM tmp WHERE RS = 1000"), 2.0f);
    EXPECT_EQ(single("SELECT [Group] FROM tmp WHERE RS = 1100"), 0.0f);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const auto& r = rows[static_cast<std::size_t>(p)];
        EXPECT_EQ(column("SELECT [group] FROM culvert WHERE profNo = ? ORDER BY rowid", {p + 1}),
                  (std::vector<float>{2, 1, 1}));
        // Group 1: limits 10..20 / 11..21 widened by the largest rise 3; group 2 by 1.
        EXPECT_EQ(required("culvert", r[1]), (std::vector<float>{7, 23, 8, 24}));
        EXPECT_EQ(required("culvert", r[2]), (std::vector<float>{7, 23, 8, 24}));
        EXPECT_EQ(required("culvert", r[0]), (std::vector<float>{10079, 10085, 10080, 10086}));
    }
}

// Culvert and bridge groups are set only on profile 1 rows, and profiles 2 and 3 are expected to
// end with the same groups. Group A's culverts span 24..29 (centres 25 and 28, plus or minus 1),
// widened by rise 2 to 22..31. Group B's 39..41 becomes 37..43. Bridge openings take the bridge
// row's required stations of their own profile, 1 + p through 4 + p.
TEST_F(IneffGroups, MultipleOpeningGroupsForThreeProfiles) {
    state.profileCount = 3;
    tmpStructure(2000, "MultiOpen", 1);
    std::vector<std::int64_t> bridgeOpenings, groupA, groupB;
    for (int p = 1; p <= 3; ++p) {
        bridgeOpenings.push_back(row("multiopen", 2000, p, {{"openType", "Bridge"}, {"group_up", 1}}));
        groupA.push_back(row("multiopen", 2000, p, {{"openType", "Culvert Group"}, {"group_up", 1}}));
        groupB.push_back(row("multiopen", 2000, p, {{"openType", "Culvert Group"}, {"group_up", 2}}));
        for (const auto& [name, centre, group] :
             std::vector<std::tuple<const char*, float, int>>{{"CA1", 25, 1}, {"CA2", 28, 1}, {"CB1", 40, 2}})
            row("culvert", 2000, p, {{"Name", name}, {"group_up", p == 1 ? group : 0}, {"LAbutStU", centre - 1},
                                     {"RAbutStU", centre + 1}, {"LAbutStD", centre - 1}, {"RAbutStD", centre + 1},
                                     {"rise", 2.0f}});
        // Using the profile number as a float makes each profile's bridge stations distinct, so
        // values from another profile would show.
        const float v = static_cast<float>(p);
        row("bridge", 2000, p, {{"bridge Name", "BR"}, {"group_up", p == 1 ? 1 : 0}, {"LIfStaCompU", 1 + v},
                                {"RIfStaCompU", 2 + v}, {"LIfStaCompD", 3 + v}, {"RIfStaCompD", 4 + v}});
    }
    ASSERT_EQ(computeStrucGroup(state, ui), 0);
    EXPECT_EQ(single("SELECT culvert_group FROM tmp"), 2.0f);
    EXPECT_EQ(single("SELECT bridge_group FROM tmp"), 1.0f);
    EXPECT_EQ(column("SELECT group_up FROM culvert ORDER BY rowid"),
              (std::vector<float>{1, 1, 2, 1, 1, 2, 1, 1, 2}));
    EXPECT_EQ(column("SELECT group_up FROM bridge ORDER BY rowid"), (std::vector<float>{1, 1, 1}));
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(required("multiopen", groupA[i]), (std::vector<float>{22, 31, 22, 31}));
        EXPECT_EQ(required("multiopen", groupB[i]), (std::vector<float>{37, 43, 37, 43}));
        const float v = static_cast<float>(i + 1);
        EXPECT_EQ(required("multiopen", bridgeOpenings[i]), (std::vector<float>{1 + v, 2 + v, 3 + v, 4 + v}));
    }
}

}  // namespace
}  // namespace hydrovet::extract
