// Bank station slopes and the channel centres of structures.
#include <gtest/gtest.h>

#include "extract/derive/bank_slope.h"
#include "extract/derive/check_db_fixture.h"

namespace hydrovet::extract {
namespace {

using Points = std::vector<SectionPoint>;

// The cases pin down the coding: 1 when the segment after the bank station (higher station) is at
// least as steep as the one before it, 2 when the one before is steeper. In the first case, the
// left bank has 1/20 = 0.05 before and 7/5 = 1.4 after, giving 1. The right bank has 1.4 before
// and 0.05 after, giving 2.
TEST(BankSlopes, CodesByTheSteeperSideOfEachBank) {
    struct Case {
        const char* name;
        Points points;
        int left, right;
    };
    // Banks at 20 and 40.
    const std::vector<Case> cases = {
        {"banks on top of steep channel sides",
         {{0, 10}, {20, 9}, {25, 2}, {35, 2}, {40, 9}, {60, 10}}, 1, 2},
        {"banks on top of steep overbank sides",
         {{0, 20}, {20, 9}, {25, 8}, {35, 8}, {40, 9}, {60, 20}}, 2, 1},
        {"equal slopes count as 1 on both banks",
         {{10, 10}, {20, 5}, {30, 0}, {40, 5}, {50, 10}}, 1, 1},
        {"falling and rising slopes compare by size",
         {{10, 4}, {20, 5}, {22, 0}, {38, 0}, {40, 5}, {60, 0}}, 1, 2},
        {"left bank station is not a ground point", {{0, 10}, {21, 9}, {30, 2}, {40, 9}, {60, 10}}, 0, 0},
        {"no ground point beyond the right bank", {{0, 10}, {20, 9}, {30, 2}, {40, 9}}, 0, 0},
        {"no ground point before the left bank", {{20, 9}, {30, 2}, {40, 9}, {50, 10}}, 0, 0},
        {"no ground point at all", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bank that cannot be measured zeroes both results. In the first failing case the right
        // bank at 40 has ground on both sides, yet it still reads 0.
        const BankSlopes s = bankSlopes(c.points, 20, 40);
        EXPECT_EQ(s.left, c.left);
        EXPECT_EQ(s.right, c.right);
    }
}

// The centre is the midpoint between the first and last points that share the minimum elevation,
// among points whose stations lie within the limits inclusive. In the flat-bottom case the low of
// 2 is at 10, 20 and 26, so the centre is (10+26)/2 = 18; the rise to 3 at 15 does not split it.
TEST(LowestCentre, MiddleOfTheLowestGroundWithinTheLimits) {
    struct Case {
        const char* name;
        Points points;
        float left, right;
        std::optional<float> centre, elevation;
    };
    const std::vector<Case> cases = {
        {"one lowest point", {{0, 9}, {10, 3}, {20, 2}, {30, 4}}, 0, 30, 20.0f, 2.0f},
        {"flat bottom: first and last lowest", {{0, 9}, {10, 2}, {15, 3}, {20, 2}, {26, 2}, {30, 4}}, 0, 30, 18.0f, 2.0f},
        {"limits are included", {{5, 1}, {10, 3}, {15, 1}}, 5, 15, 10.0f, 1.0f},
        {"points outside the limits do not count", {{0, 0}, {10, 3}, {20, 4}, {30, 0}}, 5, 25, 10.0f, 3.0f},
        {"no point within the limits", {{0, 0}, {30, 0}}, 5, 25, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = lowestCentre(c.points, c.left, c.right);
        // Presence is compared first, so the expected optionals below are dereferenced only when
        // both hold a value.
        ASSERT_EQ(found.has_value(), c.centre.has_value());
        if (found) {
            EXPECT_EQ(found->centre, *c.centre);
            EXPECT_EQ(found->elevation, *c.elevation);
        }
    }
}

// Gives these tests their own suite name; the state, temporary directory and helpers all come from
// DerivationDbTest.
class BankSlopeDbTest : public test::DerivationDbTest {};

TEST_F(BankSlopeDbTest, WritesSlopesOfPlainSectionsOnly) {
    // A bank station held as a double that a single cannot hold exactly still meets its ground
    // point, compared in single precision.
    banks("R", "A", 300, " ", 1721.3, 1750.7);
    ground("R", "A", 300, " ", {{1700, 60}, {1721.3f, 59}, {1730, 50}, {1745, 50}, {1750.7f, 59}, {1800, 60}});
    banks("R", "A", 200, " ", 10, 30);
    ground("R", "A", 200, " ", {{0, 5}, {11, 4}, {20, 1}, {30, 5}});
    banks("R", "A", 150, "Bridge-Up", 10, 30);
    ground("R", "A", 150, "Bridge-Up", {{0, 5}, {10, 4}, {20, 1}, {30, 4}, {40, 5}});
    ASSERT_EQ(computeBankStaSlope(state, ui), 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(rows("SELECT rs, slopeL, slopeR FROM bankstatb ORDER BY rowid"),
              (std::vector<std::string>{"300|1|2", "200|0|0", "150|Null|Null"}));
}

// Pointing the application directory at a folder that does not exist makes the procedure fail. It
// then returns -1 and shows exactly one critical message naming itself.
TEST_F(BankSlopeDbTest, FailureShowsItsMessage) {
    state.appDir = dir / "missing";
    EXPECT_EQ(computeBankStaSlope(state, ui), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: computeBankStaSlope()");
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::Critical);
}

// The -Up or -Dn ending of struc in hydrovet picks which side's ground is used, whatever the
// bridge number, so Bridge #2-Up at 500 reads the Bridge-Up centre of 20. Rows with struc "  "
// stay Null. Bridge rows without a ground point between the banks get -9999.
TEST_F(BankSlopeDbTest, BridgeCentreOfEachSide) {
    banks("R", "A", 500, "Bridge-Up", 10, 30);
    ground("R", "A", 500, "Bridge-Up", {{0, 9}, {10, 5}, {15, 2}, {25, 2}, {30, 5}, {40, 9}});
    banks("R", "A", 500, "Bridge-Dn", 10, 30);
    // The low of 0 at 40 lies outside the banks 10..30, so this side's centre is the single low of
    // 1.5 at 22.
    ground("R", "A", 500, "Bridge-Dn", {{0, 9}, {10, 5}, {22, 1.5f}, {30, 5}, {40, 0}});
    // A bridge whose ground has no point between its banks.
    banks("R", "A", 400, "Bridge-Up", 10, 30);
    ground("R", "A", 400, "Bridge-Up", {{0, 9}, {40, 9}});
    // This side has banks but no ground rows at all, and its hydrovet row also reads -9999.
    banks("R", "A", 400, "Bridge-Dn", 10, 30);
    for (float rs : {500.0f, 400.0f})
        for (const char* struc : {"  ", "Bridge #1-Up", "Bridge #1-Dn", "Bridge #2-Up"})
            insert("hydrovet", {{"river_id", "R"}, {"reach_id", "A"}, {"rs", rs}, {"struc", struc}, {"profNo", 1}});
    ASSERT_EQ(computeMinSta(state, ui), 0);
    EXPECT_EQ(rows("SELECT rs, struc, centerSta FROM hydrovet ORDER BY rowid"),
              (std::vector<std::string>{"500|  |Null", "500|Bridge #1-Up|20", "500|Bridge #1-Dn|22",
                                        "500|Bridge #2-Up|20", "400|  |Null", "400|Bridge #1-Up|-9999",
                                        "400|Bridge #1-Dn|-9999", "400|Bridge #2-Up|-9999"}));
}

// Within a profile, barrels are taken in left-limit order, and a new group starts when the gap
// from one right limit to the next left limit reaches 50. So 159.9-110 = 49.9 stays in group 1,
// while 220-170 = 50 starts group 2, and the row stored first gets group 2. A barrel's centrelines
// are the mean of its group's centres: (105+165)/2 = 135 for profile 1, and (104+166+226)/3 =
// 165.3333 on profile 2's Dn side.
TEST_F(BankSlopeDbTest, CulvertBarrelsGroupedByGapPerProfile) {
    banks("R", "A", 300, "Culvert-Up", 0, 100);
    banks("R", "A", 300, "Culvert-Dn", 0, 100);
    // Profile 1: gaps of 49.9 (one group) and 50 (a new group); stored out of left-limit order.
    // Profile 2: no limits yet (all 0): one group.
    const std::vector<std::tuple<int, float, float, float, float>> barrels = {
        {1, 220, 230, 225, 226}, {1, 100, 110, 105, 104}, {1, 159.9f, 170, 165, 166},
        {2, 0, 0, 105, 104},     {2, 0, 0, 165, 166},     {2, 0, 0, 225, 226}};
    for (const auto& [profile, left, right, up, dn] : barrels)
        insert("culvert", {{"river_id", "R"}, {"reach_id", "A"}, {"rs", 300.0f}, {"profNo", profile},
                           {"LAbutStU", left}, {"RAbutStU", right}, {"up_cnt_sta", up}, {"dn_cnt_sta", dn}});
    ASSERT_EQ(computeMinSta(state, ui), 0);
    EXPECT_EQ(rows("SELECT profNo, LAbutStU, [group], centerline_up, centerline_dn FROM culvert ORDER BY rowid"),
              (std::vector<std::string>{"1|220|2|225|226", "1|100|1|135|135", "1|159.9|1|135|135",
                                        "2|0|1|165|165.3333", "2|0|1|165|165.3333", "2|0|1|165|165.3333"}));
}

TEST_F(BankSlopeDbTest, MultipleOpeningCentresFromTheirOwnSide) {
    banks("R", "A", 700, "Multiple Opening-Up", 0, 300);
    banks("R", "A", 700, "Multiple Opening-Dn", 0, 300);
    // The two sides have different ground: each side's opening centre comes from its own side.
    ground("R", "A", 700, "Multiple Opening-Up", {{0, 9}, {40, 3}, {60, 3}, {100, 9}, {200, 1}, {300, 9}});
    ground("R", "A", 700, "Multiple Opening-Dn", {{0, 9}, {50, 2}, {100, 9}, {250, 0.5f}, {300, 9}});
    auto opening = [&](const char* type, float l, float r, int group) {
        insert("multiopen", {{"river_id", "R"}, {"reach_id", "A"}, {"rs", 700.0f}, {"openType", type},
                             {"staleft-up", l}, {"staright-up", r}, {"staleft-dn", l}, {"staright-dn", r},
                             {"profNo", 1}, {"group_up", group}});
    };
    opening("Bridge", 0, 100, 1);
    opening("Culvert Group", 150, 300, 1);
    opening("Culvert Group", 150, 300, 2);  // a group without culverts
    opening("Bridge", 110, 140, 2);         // no ground point within its limits
    auto barrel = [&](float up, float dn, int group) {
        insert("culvert", {{"river_id", "R"}, {"reach_id", "A"}, {"rs", 700.0f}, {"profNo", 1},
                           {"up_cnt_sta", up}, {"dn_cnt_sta", dn}, {"group_up", group}});
    };
    barrel(160, 161, 1);
    barrel(175, 176, 1);
    barrel(190, 195, 1);
    ASSERT_EQ(computeMinSta(state, ui), 0);
    // The Bridge from 0 to 100 has Up lows of 3 at 40 and 60, giving 50, and a Dn low of 2 at 50.
    // The first Culvert Group lies halfway between its outer barrel centres: 160 and 190 give 175
    // on the Up side, and 161 and 195 give 178 on the Dn side, not the mean 177.33. Its minimum
    // elevations read 0. The group without barrels and the Bridge with no ground between 110 and
    // 140 get -9999.
    EXPECT_EQ(rows("SELECT openType, [centerSta-up], [minElv-Up], [centerSta-dn], [minElv-Dn] FROM multiopen "
                   "ORDER BY rowid"),
              (std::vector<std::string>{"Bridge|50|3|50|2", "Culvert Group|175|0|178|0",
                                        "Culvert Group|-9999|0|-9999|0", "Bridge|-9999|-9999|-9999|-9999"}));
    // Every barrel in group 1 takes its group's opening centres as its centrelines, not its own
    // barrel centres.
    EXPECT_EQ(rows("SELECT centerline_up, centerline_dn FROM culvert ORDER BY rowid"),
              (std::vector<std::string>{"175|178", "175|178", "175|178"}));
}

// Unlike computeBankStaSlope, this procedure reports failure only through the -1 return, and the
// UI receives no message.
TEST_F(BankSlopeDbTest, MinimumStationsFailureIsReturnedWithoutMessage) {
    state.appDir = dir / "missing";
    EXPECT_EQ(computeMinSta(state, ui), -1);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace hydrovet::extract
