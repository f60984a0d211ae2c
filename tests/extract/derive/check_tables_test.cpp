// The check tables fw, xs, nt1/nt and multiprofile on small hand-made databases.
#include <gtest/gtest.h>

#include <functional>

#include "extract/derive/check_db_fixture.h"
#include "extract/derive/check_tables.h"

namespace hydrovet::extract {
namespace {

using Strings = std::vector<std::string>;
using Floats = std::vector<float>;

TEST(NSplitByBanks, BreakpointsOnInsideAndBeyondEachBank) {
    // One case: a label shown on failure, the input breakpoints and the three expected n lists.
    struct Case {
        const char* name;
        std::vector<Breakpoint> breakpoints;
        Floats left, channel, right;
    };
    // Banks at 20 and 40.
    const std::vector<Case> cases = {
        {"on both banks", {{0, .06f}, {20, .035f}, {40, .05f}}, {.06f}, {.035f}, {.05f}},
        {"inside both banks: each list starts with the n reaching across the bank",
         {{0, .06f}, {25, .035f}, {45, .05f}}, {.06f}, {.06f, .035f}, {.035f, .05f}},
        {"on the left bank, beyond the right bank", {{0, .06f}, {20, .035f}, {45, .05f}}, {.06f}, {.035f}, {.035f, .05f}},
        {"inside the left bank, on the right bank", {{0, .06f}, {30, .035f}, {40, .05f}}, {.06f}, {.06f, .035f}, {.05f}},
        {"several in every part",
         {{0, .06f}, {10, .07f}, {30, .03f}, {35, .04f}, {50, .08f}, {60, .09f}},
         {.06f, .07f}, {.07f, .03f, .04f}, {.04f, .08f, .09f}},
        {"first breakpoint on the left bank", {{20, .035f}, {40, .05f}}, {}, {.035f}, {.05f}},
        {"first breakpoint inside the channel: nothing to carry", {{30, .035f}, {50, .05f}}, {}, {.035f}, {.035f, .05f}},
        {"beyond the right bank before any channel breakpoint: the left n reaches across the channel",
         {{0, .06f}, {50, .05f}}, {.06f}, {.06f}, {.06f, .05f}},
        {"on the right bank before any channel breakpoint", {{0, .06f}, {40, .05f}}, {.06f}, {.06f}, {.05f}},
        {"every breakpoint left of the left bank", {{0, .06f}, {10, .07f}}, {.06f, .07f}, {.07f}, {.07f}},
        {"on the right bank then beyond it", {{0, .06f}, {20, .035f}, {40, .05f}, {55, .07f}}, {.06f}, {.035f}, {.05f, .07f}},
        {"no breakpoint", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // Names the case in any failure message, since every case runs through the same three
        // checks.
        SCOPED_TRACE(c.name);
        const NSplit s = splitByBanks(c.breakpoints, 20, 40);
        EXPECT_EQ(s.leftOverbank, c.left);
        EXPECT_EQ(s.channel, c.channel);
        EXPECT_EQ(s.rightOverbank, c.right);
    }
}

// Helpers that key each row to river R and reach A, so a test lists only the fields it cares
// about.
class CheckTablesTest : public test::DerivationDbTest {
protected:
    // The key fields come first and `more` is appended after them; the row goes to cs.
    void cs(float rs, const std::string& struc, int profile, const test::Fields& more) {
        test::Fields f = {{"river_id", "R"}, {"reach_id", "A"}, {"rs", rs}, {"struc", struc}, {"profNo", profile}};
        f.insert(f.end(), more.begin(), more.end());
        insert("cs", f);
    }
    // Same keys as cs but for hydrovet, so rows of the two tables can pair by rs, struc and
    // profNo.
    void hydrovet(float rs, const std::string& struc, int profile, const test::Fields& more) {
        test::Fields f = {{"river_id", "R"}, {"reach_id", "A"}, {"rs", rs}, {"struc", struc}, {"profNo", profile}};
        f.insert(f.end(), more.begin(), more.end());
        insert("hydrovet", f);
    }
    // tmp rows describe a section, not a profile, so there is no profNo, and this table spells its
    // keys River_id, Reach_id, RS and Struc.
    void tmp(float rs, const std::string& struc, const test::Fields& more) {
        test::Fields f = {{"River_id", "R"}, {"Reach_id", "A"}, {"RS", rs}, {"Struc", struc}};
        f.insert(f.end(), more.begin(), more.end());
        insert("tmp", f);
    }
};

// createFWtable writes one fw row per cs row, in cs seq order. Top width, encroachment and
// effective stations come from hydrovet; bank stations, channel length and slopes from bankstatb;
// method and values from encr; Secno_1 from tmp. diff_eff is effStaR minus effStaL (62 - 18 = 44),
// fwidth is encStaR minus encStaL (65 - 15 = 50 on profile 2), and chwid is starob minus stalob
// (59 - 21.3 = 37.7). On the inline weir row chwid instead equals its channel length, 12.
TEST_F(CheckTablesTest, FloodwayTable) {
    // Profile output rows: plain sections carry two blanks, cs and bankstatb one.
    hydrovet(300, "  ", 1, {{"ProfDeltaWs", 0.0f}, {"topwdthAct", 40.0f}, {"encStaL", 0.0f}, {"encStaR", 0.0f},
                            {"LeftStaEff", 18.0f}, {"RghtStaEff", 62.0f}, {"seq", 7}});
    // hydrovet and cs say "Bridge #1-Up" while bankstatb says "Bridge-Up"; the expected row still
    // carries bankstatb's 21.3 and 59, so the two names pair.
    hydrovet(250, "Bridge #1-Up", 1, {{"ProfDeltaWs", 0.0f}, {"topwdthAct", 35.0f}, {"encStaL", 0.0f},
                                      {"encStaR", 0.0f}, {"LeftStaEff", 19.0f}, {"RghtStaEff", 61.0f}});
    hydrovet(250, "Bridge #1-Dn", 1, {{"ProfDeltaWs", 0.0f}, {"topwdthAct", 34.0f}, {"encStaL", 0.0f},
                                      {"encStaR", 0.0f}, {"LeftStaEff", 20.0f}, {"RghtStaEff", 60.0f}});
    hydrovet(150, "Inline Weir-Up", 1, {{"ProfDeltaWs", 0.0f}, {"topwdthAct", 30.0f}, {"encStaL", 0.0f},
                                        {"encStaR", 0.0f}, {"LeftStaEff", 10.0f}, {"RghtStaEff", 50.0f}});
    // Profile 2 rows carry ProfDeltaWs, which becomes Surcharge, and encroachment stations, so
    // fwidth is nonzero only on these rows.
    hydrovet(300, "  ", 2, {{"ProfDeltaWs", 0.75f}, {"topwdthAct", 30.0f}, {"encStaL", 15.0f}, {"encStaR", 65.0f},
                            {"LeftStaEff", 15.0f}, {"RghtStaEff", 65.0f}, {"seq", 1}});
    hydrovet(250, "Bridge #1-Up", 2, {{"ProfDeltaWs", 0.5f}, {"topwdthAct", 30.0f}, {"encStaL", 16.0f},
                                      {"encStaR", 64.0f}, {"LeftStaEff", 19.0f}, {"RghtStaEff", 61.0f}});
    hydrovet(150, "Inline Weir-Up", 2, {{"ProfDeltaWs", 0.25f}, {"topwdthAct", 28.0f}, {"encStaL", 12.0f},
                                        {"encStaR", 48.0f}, {"LeftStaEff", 10.0f}, {"RghtStaEff", 50.0f}});
    // encr covers only profile 2 at 300 and 250. The rs 150 profile 2 row gets Null method and
    // values, and method 4 at 250 shows value1 0.5 and value2 0 as stored.
    insertAll("encr", {{{"river_id", "R"}, {"reach_id", "A"}, {"rs", 300.0f}, {"method", 1}, {"value1", 15.0f},
                        {"value2", 65.0f}, {"profNo", 2}},
                       {{"river_id", "R"}, {"reach_id", "A"}, {"rs", 250.0f}, {"method", 4}, {"value1", 0.5f},
                        {"value2", 0.0f}, {"profNo", 2}}});
    // Only the plain section at 300 has slopeL and slopeR; every structure row comes out with Null
    // slopes.
    insertAll("bankstatb",
              {{{"river_id", "R"}, {"reach_id", "A"}, {"rs", 300.0f}, {"struc", " "}, {"sta lob", 20.0}, {"sta rob", 60.0},
                {"rlen chl", 100.0f}, {"chlLength2", 7.0}, {"slopeL", 1}, {"slopeR", 2}},
               {{"river_id", "R"}, {"reach_id", "A"}, {"rs", 250.0f}, {"struc", "Bridge-Up"}, {"sta lob", 21.3},
                {"sta rob", 59.0}, {"rlen chl", 25.0f}},
               {{"river_id", "R"}, {"reach_id", "A"}, {"rs", 250.0f}, {"struc", "Bridge-Dn"}, {"sta lob", 22.0},
                {"sta rob", 58.0}, {"rlen chl", 75.0f}},
               {{"river_id", "R"}, {"reach_id", "A"}, {"rs", 150.0f}, {"struc", "Inline Weir-Up"}, {"sta lob", 10.0},
                {"sta rob", 50.0}, {"rlen chl", 12.0f}},
               {{"river_id", "R"}, {"reach_id", "A"}, {"rs", 150.0f}, {"struc", "Inline Weir-Dn"}, {"sta lob", 11.0},
                {"sta rob", 49.0}, {"rlen chl", 88.0f}}});
    // cs seq 1 to 7 fixes the output order and the seq column, even though hydrovet holds seq 7
    // and 1 for the two rs 300 rows.
    cs(300, " ", 1, {{"wSel", 101.0f}, {"q Total", 500.0f}, {"Conv total", 9000.0f}, {"seq", 1}});
    cs(250, "Bridge #1-Up", 1, {{"wSel", 0.0f}, {"q Total", 500.0f}, {"Conv total", 8000.0f}, {"seq", 2}});
    cs(250, "Bridge #1-Dn", 1, {{"wSel", 0.0f}, {"q Total", 500.0f}, {"Conv total", 7000.0f}, {"seq", 3}});
    cs(150, "Inline Weir-Up", 1, {{"wSel", 95.0f}, {"q Total", 500.0f}, {"Conv total", 6000.0f}, {"seq", 4}});
    cs(300, " ", 2, {{"wSel", 101.75f}, {"q Total", 500.0f}, {"Conv total", 9500.0f}, {"seq", 5}});
    cs(250, "Bridge #1-Up", 2, {{"wSel", 0.0f}, {"q Total", 500.0f}, {"Conv total", 8100.0f}, {"seq", 6}});
    cs(150, "Inline Weir-Up", 2, {{"wSel", 95.5f}, {"q Total", 500.0f}, {"Conv total", 6100.0f}, {"seq", 7}});
    // Only rs 300 gets a section number (Secno_1 3); the Bridge and Inline rows give Null Secno
    // fields to the structure rows.
    tmp(300, " ", {{"Secno_1", 3}, {"secnostruc1", 250.0f}});
    tmp(250, "Bridge", {{"secnostruc1", 250.0f}, {"secnostruc2", 250.0f}, {"oddEven", 1}});
    tmp(150, "Inline", {{"secnostruc1", 150.0f}, {"secnostruc2", 150.0f}, {"oddEven", 2}});
    // Ground elevations at the bank stations fill staLob_elv and staRob_elv on profile 1: at 300,
    // stations 20 and 60 give 105 and 104; at 150, stations 10 and 50 give 90 and 91. Profile 2
    // rows leave both Null.
    ground("R", "A", 300, " ", {{0, 110}, {20, 105}, {30, 100}, {50, 100}, {60, 104}, {80, 110}});
    ground("R", "A", 250, "Bridge-Up", {{0, 110}, {21.3f, 106}, {59, 106}, {80, 110}});
    ground("R", "A", 150, "Inline Weir-Up", {{0, 95}, {10, 90}, {50, 91}, {60, 95}});
    // A leftover row that the expected result lacks, so createFWtable empties fw before filling
    // it.
    insert("fw", {{"river_id", "Old"}});

    // A return of 0 with no UI message is the success path; failures are checked in
    // FailuresShowTheirMessages.
    ASSERT_EQ(createFWtable(state, ui), 0);
    EXPECT_TRUE(ui.messages.empty());
    // river|reach|Rs|Struc|Surcharge|Topwidth|encStaL|encStaR|effStaL|effStaR|profno|method|stalob|starob|
    // chl Length|Secno_1|Secno_2|wsel|Value1|Value2|QTotal|convTotal|seq|slopeL|slopeR|staLob_elv|staRob_elv|
    // diff_eff|fwidth|chwid
    EXPECT_EQ(rows("SELECT * FROM fw ORDER BY rowid"),
              (Strings{
                  "R|A|300|  |0|40|0|0|18|62|1|Null|20|60|100|3|Null|101|Null|Null|500|9000|1|1|2|105|104|44|0|40",
                  "R|A|250|Bridge #1-Up|0|35|0|0|19|61|1|Null|21.3|59|25|Null|Null|0|Null|Null|500|8000|2|Null|Null|"
                  "Null|Null|42|0|37.7",
                  "R|A|250|Bridge #1-Dn|0|34|0|0|20|60|1|Null|22|58|75|Null|Null|0|Null|Null|500|7000|3|Null|Null|"
                  "Null|Null|40|0|36",
                  "R|A|150|Inline Weir-Up|0|30|0|0|10|50|1|Null|10|50|12|Null|Null|95|Null|Null|500|6000|4|Null|Null|"
                  "90|91|40|0|12",
                  "R|A|300|  |0.75|30|15|65|15|65|2|1|20|60|100|3|Null|101.75|15|65|500|9500|5|1|2|Null|Null|50|50|40",
                  "R|A|250|Bridge #1-Up|0.5|30|16|64|19|61|2|4|21.3|59|25|Null|Null|0|0.5|0|500|8100|6|Null|Null|"
                  "Null|Null|42|48|37.7",
                  "R|A|150|Inline Weir-Up|0.25|28|12|48|10|50|2|Null|10|50|12|Null|Null|95.5|Null|Null|500|6100|7|"
                  "Null|Null|Null|Null|40|36|12",
              }));
}

// CreatXSTable writes one xs row for each pair of a cs row and an ineff row at the same rs, or one
// row with Null effElevation and effNum when the section has no ineff row. Rs 300 has two areas,
// so each of its two profiles yields two rows (104 and 105), while the bridge yields one. sta_lst,
// sta_last and their elevations come from tmp; convRatio, topWidAct and effective stations come
// from hydrovet.
TEST_F(CheckTablesTest, CrossSectionTable) {
    const test::Fields plain = {{"rlen lob", 90.0f}, {"rlen chl", 100.0f}, {"rlen rob", 110.0f}, {"Order", 1},
                                {"opt_Levee_L", "Yes"}, {"elev_Levee_L", 106.0f}, {"opt_Block", ""}};
    test::Fields p1 = plain, p2 = plain;
    // The two profiles differ in velocity head, depth, wSel and flow split, so each output row
    // shows which cs row it came from.
    p1.insert(p1.end(), {{"vel head", 0.5f}, {"Max chl dpth", 6.0f}, {"crit ws", 98.0f}, {"q Total", 500.0f},
                         {"wSel", 101.0f}, {"q lob", 100.0f}, {"q rob", 50.0f}, {"q chl", 350.0f}, {"seq", 1}});
    p2.insert(p2.end(), {{"vel head", 0.6f}, {"Max chl dpth", 6.5f}, {"crit ws", 98.0f}, {"q Total", 500.0f},
                         {"wSel", 101.5f}, {"q lob", 90.0f}, {"q rob", 60.0f}, {"q chl", 350.0f}, {"seq", 2}});
    cs(300, " ", 1, p1);
    cs(300, " ", 2, p2);
    cs(250, "Bridge #1-Up", 1,
       {{"rlen lob", 20.0f}, {"rlen chl", 20.0f}, {"rlen rob", 20.0f}, {"vel head", 0.7f}, {"Max chl dpth", 5.0f},
        {"crit ws", 0.0f}, {"q Total", 500.0f}, {"wSel", 0.0f}, {"q lob", 0.0f}, {"q rob", 0.0f}, {"q chl", 500.0f},
        {"Order", 2}, {"seq", 3}, {"opt_Block", ""}});
    // Profile output rows in another order, with other seq numbers: the rows pair by location,
    // struc and profile.
    hydrovet(300, "  ", 2, {{"ConvRatio", 1.1f}, {"topwdthAct", 38.0f}, {"LeftStaEff", 15.0f}, {"RghtStaEff", 65.0f},
                            {"seq", 1}});
    hydrovet(300, "  ", 1, {{"ConvRatio", 1.2f}, {"topwdthAct", 40.0f}, {"LeftStaEff", 18.0f}, {"RghtStaEff", 62.0f},
                            {"seq", 2}});
    // This hydrovet row has no cs partner, and none of its values (ConvRatio 9) reach xs, because
    // xs rows start from cs rows.
    hydrovet(250, "Bridge #1-Dn", 1, {{"ConvRatio", 9.0f}, {"topwdthAct", 9.0f}, {"seq", 3}});
    hydrovet(250, "Bridge #1-Up", 1, {{"ConvRatio", 1.3f}, {"topwdthAct", 30.0f}, {"LeftStaEff", 19.0f},
                                      {"RghtStaEff", 61.0f}, {"seq", 4}});
    // Two areas at rs 300, each with Number 2, which xs shows as effNum.
    insertAll("ineff", {{{"river_id", "R"}, {"reach_id", "A"}, {"rs", 300.0f}, {"sta left", 0.0f},
                         {"sta right", 20.0f}, {"elevation", 104.0f}, {"Number", 2}},
                        {{"river_id", "R"}, {"reach_id", "A"}, {"rs", 300.0f}, {"sta left", 60.0f},
                         {"sta right", 80.0f}, {"elevation", 105.0f}, {"Number", 2}}});
    // tmp gives the first and last ground points (0 at 110, 80 at 111) and section numbers 2 and 4
    // to every rs 300 row. The bridge's tmp row has none, so its xs row has Nulls there.
    tmp(300, " ", {{"Secno_1", 2}, {"Secno_2", 4}, {"staL", 0.0f}, {"staElvL", 110.0f}, {"staR", 80.0f},
                   {"staElvR", 111.0f}});
    tmp(250, "Bridge", {{"oddEven", 1}});
    // A leftover row that the expected result lacks, so xs is emptied first.
    insert("xs", {{"river_id", "Old"}});

    ASSERT_EQ(CreatXSTable(state, ui), 0);
    EXPECT_TRUE(ui.messages.empty());
    // river|reach|Rs|Struc|rlenLob|rlenChl|rlenRob|velHead|maxChlDepth|critWs|qTotal|profno|Secno_1|Secno_2|
    // convRatio|topWidAct|effStaL|effStaR|wSel|effElevation|effNum|sta_lst|sta_last|staElv_lst|staElv_last|
    // qLob|qRob|qChl|order|seq|elev_levee_L|elev_levee_R|opt_levee_L|opt_levee_R|opt_block|Type
    EXPECT_EQ(rows("SELECT * FROM xs ORDER BY rowid"),
              (Strings{
                  "R|A|300| |90|100|110|0.5|6|98|500|1|2|4|1.2|40|18|62|101|104|2|0|80|110|111|100|50|350|1|1|106|Null|"
                  "Yes|Null||Null",
                  "R|A|300| |90|100|110|0.5|6|98|500|1|2|4|1.2|40|18|62|101|105|2|0|80|110|111|100|50|350|1|1|106|Null|"
                  "Yes|Null||Null",
                  "R|A|300| |90|100|110|0.6|6.5|98|500|2|2|4|1.1|38|15|65|101.5|104|2|0|80|110|111|90|60|350|1|2|106|"
                  "Null|Yes|Null||Null",
                  "R|A|300| |90|100|110|0.6|6.5|98|500|2|2|4|1.1|38|15|65|101.5|105|2|0|80|110|111|90|60|350|1|2|106|"
                  "Null|Yes|Null||Null",
                  "R|A|250|Bridge #1-Up|20|20|20|0.7|5|0|500|1|Null|Null|1.3|30|19|61|0|Null|Null|Null|Null|Null|Null|"
                  "0|0|500|2|3|Null|Null|Null|Null||Null",
              }));
}

// createNTtable writes nt1 with one row per manntb breakpoint, each carrying its section's bank
// stations, exp and cntr, plus a bank-only row for each section with no breakpoint on a bank. It
// fills nt by splitting each section with splitByBanks and laying the three lists side by side:
// row i holds the i-th n of each list, and Null where a list is shorter. At rs 300 the lists are
// {.06, .07, .08}, {.035} and {.05, .09}, which gives three nt rows.
TEST_F(CheckTablesTest, ManningTableSplitsEverySectionByItsBanks) {
    auto bank = [&](float rs, const char* struc, double lob, double rob, float cntr, float exp) {
        insert("bankstatb", {{"river_id", "R"}, {"reach_id", "A"}, {"rs", rs}, {"struc", struc}, {"sta lob", lob},
                             {"sta rob", rob}, {"cntr", cntr}, {"exp", exp}});
    };
    bank(300, " ", 20, 40, .1f, .3f);
    bank(250, "Bridge-Up", 1721.3, 1750, .3f, .5f);  // a double a single cannot hold
    bank(250, "Bridge-Dn", 1721.3, 1750, .3f, .5f);
    bank(200, " ", 21.5, 40.5, .1f, .3f);
    bank(100, " ", 0, 10, .2f, .4f);
    // Adds the manntb rows of one section, all tagged with the given Order.
    auto n = [&](float rs, const char* struc, int order, const std::vector<Breakpoint>& bps) {
        std::vector<test::Fields> out;
        for (const auto& b : bps)
            out.push_back({{"river_id", "R"}, {"reach_id", "A"}, {"rs", rs}, {"struc", struc}, {"station", b.station},
                           {"Manning", b.n}, {"Order", order}});
        insertAll("manntb", out);
    };
    n(300, " ", 1, {{0, .06f}, {10, .07f}, {15, .08f}, {20, .035f}, {40, .05f}, {45, .09f}});
    // The breakpoint at 1721.3f is Bridge-Up's only candidate on a bank. Bridge-Up gets no
    // bank-only row, so this breakpoint matches the left bank stored as the double 1721.3. The
    // split is {.05}, {.04} and {.04, .05}.
    n(250, "Bridge-Up", 2, {{1700, .05f}, {1721.3f, .04f}, {1760, .05f}});
    // Neither breakpoint lies on 1721.3 or 1750, so Bridge-Dn gets a bank-only nt1 row, and its
    // channel list begins with .06 carried across the left bank.
    n(250, "Bridge-Dn", 2, {{1700, .06f}, {1730, .03f}});
    // Banks 21.5 and 40.5 split these into {.06}, {.06, .035} and {.035, .05}, which gives two nt
    // rows.
    n(200, " ", 4, {{0, .06f}, {30, .035f}, {50, .05f}});
    // With rs 100's banks at 0 and 10, the split is {}, {.05} and {.05, .06}, and nt takes rs
    // 100's cntr .2 and exp .4. nt1 leaves the bank fields of these rows Null.
    n(50, " ", 6, {{5, .05f}, {15, .06f}});  // no bank stations: those of the section before hold
    cs(300, " ", 1, {{"Order", 1}});
    // Bank-only nt1 rows take their order from cs (Bridge-Dn gets 3, not its manntb Order 2) and
    // come in cs order before every breakpoint row.
    cs(250, "Bridge #1-Up", 1, {{"Order", 3}});
    cs(250, "Bridge #1-Dn", 1, {{"Order", 3}});
    // nt takes cc, ce, dob_dc and fc2_fc1 only from the profile that naturalProfile names: profile
    // 1 gives 0.5 to 0.8, and profile 2's 0.9 values never appear.
    cs(200, " ", 1, {{"Order", 4}, {"cc", 0.5f}, {"ce", 0.6f}, {"dob_dc", 0.7f}, {"fc2_fc1", 0.8f}});
    cs(200, " ", 2, {{"Order", 4}, {"cc", 0.9f}, {"ce", 0.9f}, {"dob_dc", 0.9f}, {"fc2_fc1", 0.9f}});
    // rs 100 has banks and a cs row but no manntb rows, so it gets a bank-only nt1 row and no nt
    // row.
    cs(100, " ", 1, {{"Order", 5}});
    tmp(300, " ", {{"Secno_1", 3}, {"secnostruc1", 250.0f}});
    tmp(250, "Bridge", {{"secnostruc1", 250.0f}, {"secnostruc2", 250.0f}, {"oddEven", 1}});
    tmp(200, " ", {{"Secno_1", 2}, {"secnostruc1", 250.0f}});
    tmp(100, " ", {{"Secno_1", 1}, {"secnostruc1", 250.0f}});
    state.naturalProfile = 1;

    createNTtable(state, ui);
    EXPECT_TRUE(ui.messages.empty());
    // river|reach|Rs|struc|mann|station|stalob|starob|exp|cntr|order
    EXPECT_EQ(rows("SELECT * FROM nt1 ORDER BY rowid"),
              (Strings{
                  // Sections without a breakpoint on a bank (ordered by their first cs row).
                  "R|A|250|Bridge-Dn|Null|Null|1721.3|1750|0.5|0.3|3",
                  "R|A|200| |Null|Null|21.5|40.5|0.3|0.1|4",
                  "R|A|100| |Null|Null|0|10|0.4|0.2|5",
                  // Every breakpoint.
                  "R|A|300| |0.06|0|20|40|0.3|0.1|1",
                  "R|A|300| |0.07|10|20|40|0.3|0.1|1",
                  "R|A|300| |0.08|15|20|40|0.3|0.1|1",
                  "R|A|300| |0.035|20|20|40|0.3|0.1|1",
                  "R|A|300| |0.05|40|20|40|0.3|0.1|1",
                  "R|A|300| |0.09|45|20|40|0.3|0.1|1",
                  "R|A|250|Bridge-Up|0.05|1700|1721.3|1750|0.5|0.3|2",
                  "R|A|250|Bridge-Up|0.04|1721.3|1721.3|1750|0.5|0.3|2",
                  "R|A|250|Bridge-Up|0.05|1760|1721.3|1750|0.5|0.3|2",
                  "R|A|250|Bridge-Dn|0.06|1700|1721.3|1750|0.5|0.3|2",
                  "R|A|250|Bridge-Dn|0.03|1730|1721.3|1750|0.5|0.3|2",
                  "R|A|200| |0.06|0|21.5|40.5|0.3|0.1|4",
                  "R|A|200| |0.035|30|21.5|40.5|0.3|0.1|4",
                  "R|A|200| |0.05|50|21.5|40.5|0.3|0.1|4",
                  "R|A|50| |0.05|5|Null|Null|Null|Null|6",
                  "R|A|50| |0.06|15|Null|Null|Null|Null|6",
              }));
    // river|reach|rs|struc|nLob|nChl|nRob|cntr|exp|secno_1|secno_2|secnostruc1|secnostruc2|newCC|newCE|
    // dob_dc|fc2_fc1
    EXPECT_EQ(rows("SELECT * FROM nt ORDER BY rowid"),
              (Strings{
                  "R|A|300| |0.06|0.035|0.05|0.1|0.3|3|Null|250|Null|Null|Null|Null|Null",
                  "R|A|300| |0.07|Null|0.09|0.1|0.3|3|Null|250|Null|Null|Null|Null|Null",
                  "R|A|300| |0.08|Null|Null|0.1|0.3|3|Null|250|Null|Null|Null|Null|Null",
                  "R|A|250|Bridge-Up|0.05|0.04|0.04|0.3|0.5|Null|Null|250|250|Null|Null|Null|Null",
                  "R|A|250|Bridge-Up|Null|Null|0.05|0.3|0.5|Null|Null|250|250|Null|Null|Null|Null",
                  "R|A|250|Bridge-Dn|0.06|0.06|Null|0.3|0.5|Null|Null|250|250|Null|Null|Null|Null",
                  "R|A|250|Bridge-Dn|Null|0.03|Null|0.3|0.5|Null|Null|250|250|Null|Null|Null|Null",
                  "R|A|200| |0.06|0.06|0.035|0.1|0.3|2|Null|250|Null|0.5|0.6|0.7|0.8",
                  "R|A|200| |Null|0.035|0.05|0.1|0.3|2|Null|250|Null|0.5|0.6|0.7|0.8",
                  "R|A|50| |Null|0.05|0.05|0.2|0.4|Null|Null|Null|Null|Null|Null|Null|Null",
                  "R|A|50| |Null|Null|0.06|0.2|0.4|Null|Null|Null|Null|Null|Null|Null|Null",
              }));
}

// createMultiProfile copies the cs rows of the selected profiles only (3 and 5 here; profiles 1, 2
// and 4 drop out). It adds topwdthAct from hydrovet and section numbers from tmp. In newprofno,
// profile 5, held in slot 2, gets 1, and profile 3, held in slot 4, gets 2.
TEST_F(CheckTablesTest, MultipleProfileTableRanksTheSelectedProfiles) {
    for (int p = 1; p <= 5; ++p)
        cs(300, " ", p, {{"wSel", 100.0f + p}, {"q Total", 100.0f * p}, {"vel head", 0.1f * p}, {"Order", 1}});
    cs(250, "Bridge #1-Up", 3, {{"wSel", 0.0f}, {"q Total", 300.0f}, {"vel head", 0.3f}, {"Order", 2}});
    cs(250, "Bridge #1-Up", 5, {{"wSel", 0.0f}, {"q Total", 500.0f}, {"vel head", 0.5f}, {"Order", 3}});
    cs(200, " ", 3, {{"wSel", 99.0f}, {"q Total", 300.0f}, {"vel head", 0.25f}, {"Order", 4}});
    // Only profile 5 at rs 300 has a hydrovet row. Profile 3 there gets -9999 for top width,
    // because its tmp row exists but its hydrovet row does not.
    hydrovet(300, "  ", 5, {{"topwdthAct", 41.0f}});
    hydrovet(250, "Bridge #1-Up", 5, {{"topwdthAct", 33.0f}});
    tmp(300, " ", {{"Secno_1", 3}, {"secnostruc1", 250.0f}});
    tmp(250, "Bridge", {{"oddEven", 1}});
    state.selectedProfiles[2] = 5;
    state.selectedProfiles[4] = 3;

    createMultiProfile(state, ui);
    EXPECT_TRUE(ui.messages.empty());
    // river|reach|Rs|Struc|wsel|qtotal|velHead|profno|order|topwdthAct|secno_1|secno_2|newprofno
    EXPECT_EQ(rows("SELECT * FROM multiprofile ORDER BY rowid"),
              (Strings{
                  "R|A|300| |103|300|0.3|3|1|-9999|3|Null|2",
                  "R|A|300| |105|500|0.5|5|1|41|3|Null|1",
                  // No tmp row with this struc: no top width or section numbers, even where
                  // the profile output table has a top width.
                  "R|A|250|Bridge #1-Up|0|300|0.3|3|2|Null|Null|Null|2",
                  "R|A|250|Bridge #1-Up|0|500|0.5|5|3|Null|Null|Null|1",
                  "R|A|200| |99|300|0.25|3|4|Null|Null|Null|2",
              }));
}

// With no profile selected, createMultiProfile leaves the "Kept" row in place. The second call,
// with appDir at a missing directory, still shows no message. Since the same setting fails once a
// profile is selected, the empty-selection exit comes before any file access.
TEST_F(CheckTablesTest, MultipleProfileTableWithoutSelectionDoesNothing) {
    insert("multiprofile", {{"river_id", "Kept"}});
    createMultiProfile(state, ui);
    state.appDir = dir / "missing";
    createMultiProfile(state, ui);
    EXPECT_TRUE(ui.messages.empty());
    state.appDir = dir.path();
    EXPECT_EQ(rows("SELECT river_id FROM multiprofile"), Strings{"Kept"});
}

// Each derivation run with appDir at a missing directory fails with exactly one message naming the
// function. The icon is Critical for all but createNTtable, which uses Exclamation.
TEST_F(CheckTablesTest, FailuresShowTheirMessages) {
    state.appDir = dir / "missing";
    // Without a selected profile, createMultiProfile would return before reaching the failing
    // step.
    state.selectedProfiles[1] = 1;
    struct Case {
        const char* text;
        platform::Icon icon;
        std::function<int()> run;
    };
    // createNTtable and createMultiProfile give no result that is checked here, so their lambdas
    // return -1 to satisfy the shared check on c.run().
    const std::vector<Case> cases = {
        {"ERROR: createFWtable()", platform::Icon::Critical, [&] { return createFWtable(state, ui); }},
        {"ERROR: CreatXSTable()", platform::Icon::Critical, [&] { return CreatXSTable(state, ui); }},
        {"ERROR: createNTtable()", platform::Icon::Exclamation, [&] { createNTtable(state, ui); return -1; }},
        {"ERROR: createMultiProfile()", platform::Icon::Critical, [&] { createMultiProfile(state, ui); return -1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the messages before each case makes the single-message check count only that
        // case's output.
        ui.messages.clear();
        EXPECT_EQ(c.run(), -1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.text);
        EXPECT_EQ(ui.messages[0].icon, c.icon);
    }
}

}  // namespace
}  // namespace hydrovet::extract
