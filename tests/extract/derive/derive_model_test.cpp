// A hand-made model run through the derivations in extraction order: a bridge, a culvert and an
// inline weir between cross sections, levees, ineffective flow areas (normal and blocked),
// blocked obstructions and an encroached floodway profile. The tables are checked field by field.
#include <gtest/gtest.h>

#include "extract/derive/bank_slope.h"
#include "extract/derive/check_db_fixture.h"
#include "extract/derive/check_tables.h"
#include "extract/derive/struc_order.h"
#include "extract/geometry_reader.h"

namespace hydrovet::extract {
namespace {

using Strings = std::vector<std::string>;

// The geometry file of the model (HEC-RAS 4.x layout).
const char* const kGeometry =
    "Geom Title=Derivation model\r\n"
    "River Reach=Creek           ,Main            \r\n"
    "Type RM Length L Ch R = 1 ,1000    ,100,100,100\r\n"
    "#Sta/Elev= 6 \r\n"
    "       0      20      20      15      30      10      50      10      60      15\r\n"
    "      80      20\r\n"
    "Bank Sta=20,60\r\n"
    "Type RM Length L Ch R = 1 ,900     ,100,100,100\r\n"
    "#Sta/Elev= 6 \r\n"
    "       0      19      20      14      30       9      50       9      60      14\r\n"
    "      80      19\r\n"
    "#XS Ineff= 2 , 0 \r\n"
    "              15              65       0    14.5\r\n"
    "Permanent Ineff=\r\n"
    "       T       F\r\n"
    "Type RM Length L Ch R = 3 ,850     ,,,\r\n"
    "Type RM Length L Ch R = 1 ,800     ,100,100,100\r\n"
    "#Sta/Elev= 6 \r\n"
    "       0      38      20      13      30      12      50      12      60      13\r\n"
    "      80      38\r\n"
    "#XS Ineff= 2 , 0 \r\n"
    "       0      18    13.5                        \r\n"
    "Type RM Length L Ch R = 2 ,650     ,,,\r\n"
    "Culvert=1,3,,51,.013,.2,1,1,3,6.5,40,6.4,40,Culvert #1  , 0 ,7\r\n"
    "Culvert Depth Blocked=      .5\r\n"
    "Type RM Length L Ch R = 1 ,600     ,100,100,100\r\n"
    "#Sta/Elev= 6 \r\n"
    "       0      16      20      11      30       6      50       6      60      11\r\n"
    "      80      16\r\n"
    "Levee=-1,18,13,0,,\r\n"
    "Type RM Length L Ch R = 5 ,450     ,,,\r\n"
    "Type RM Length L Ch R = 1 ,400     ,100,100,100\r\n"
    "#Sta/Elev= 6 \r\n"
    "       0      14      20       9      30       4      50       4      60       9\r\n"
    "      80      14\r\n"
    "#XS Ineff= 2 ,-1 \r\n"
    "       0      12     9.5      68       0     9.5\r\n"
    "Permanent Ineff=\r\n"
    "       F       F\r\n"
    "Type RM Length L Ch R = 1 ,300     ,100,100,100\r\n"
    "#Sta/Elev= 6 \r\n"
    "       0      13      20       8      30       3      50       3      60       8\r\n"
    "      80      13\r\n"
    "#Block Obstruct= 1 , 0 \r\n"
    "       0      10      10\r\n";

// Writes the geometry file and fills the report tables for river stations 1000 down to 300 with
// two profiles; derive() then runs the derivations over them.
class DeriveModelTest : public test::DerivationDbTest {
protected:
    // geometryFile and profileCount 2 must be set before derive(), which reads that file and both
    // profiles.
    void SetUp() override {
        DerivationDbTest::SetUp();
        test::writeFile(dir / "model.g01", kGeometry);
        state.geometryFile = (dir / "model.g01").string();
        state.profileCount = 2;
        buildReportTables();
    }

    // What the report reader leaves: gr, manntb, bankstatb, cs, hydrovet, encr, culvert.
    void buildReportTables() {
        // All three reach lengths take `length`. chlLength2 holds it only for plain sections
        // (struc " "), while structure sides get Null.
        auto bank = [&](float rs, const std::string& struc, double lob, double rob, float length, float cntr,
                        float exp) {
            insert("bankstatb", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"struc", struc},
                                 {"sta lob", lob}, {"sta rob", rob}, {"rlen lob", length}, {"rlen chl", length},
                                 {"rlen rob", length}, {"cntr", cntr}, {"exp", exp},
                                 {"chlLength2", struc == " " ? checkdb::Value(static_cast<double>(length))
                                                             : checkdb::Value()}});
        };
        auto manning = [&](float rs, const std::string& struc, int order, const std::vector<Breakpoint>& bps) {
            std::vector<test::Fields> out;
            for (const auto& b : bps)
                out.push_back({{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"struc", struc},
                               {"station", b.station}, {"Manning", b.n}, {"Order", order}});
            insertAll("manntb", out);
        };
        // A trapezoidal ground line with the bank tops 5 above the bottom.
        auto trapezoid = [](float b) {
            return std::vector<std::pair<float, float>>{{0, b + 10}, {20, b + 5}, {30, b}, {50, b}, {60, b + 5},
                                                        {80, b + 10}};
        };
        // Breakpoints at 0 and exactly on both banks (20 and 60) split into {.06}, {.035} and
        // {.05}, which gives one nt row, as at 1000, 900, 800 and 400.
        const std::vector<Breakpoint> onBanks = {{0, .06f}, {20, .035f}, {60, .05f}};

        // One counter runs through crossSection and structureOutput, so seq follows the call order
        // below: 1000 gets 1 and 2, 900 gets 3 and 4, the bridge 5 to 8, and so on to 300 at 23
        // and 24.
        int seq = 0;
        // b = rs / 100 sets the levels: wSel is b + 4 for profile 1 and b + 4.5 for profile 2,
        // crit ws is b + 1 and minChEl is b. At rs 900 that gives wSel 13 and 13.5 and crit ws 10.
        // The right bank is always 60.
        auto crossSection = [&](float rs, int order, double lob, const std::vector<std::pair<float, float>>& points,
                                const std::vector<Breakpoint>& bps, float cntr, float exp) {
            const float b = rs / 100;
            ground("Creek", "Main", rs, " ", points);
            manning(rs, " ", order, bps);
            bank(rs, " ", lob, 60, 100, cntr, exp);
            // Profile 1 has top width 60, effective stations 20 to 60 and no encroachment. Profile
            // 2 has top width 40, effective and encroachment stations 10 to 70, ProfDeltaWs 0.5
            // and an encr row, so fw's fwidth and diff_eff are both 60 there.
            for (int p = 1; p <= 2; ++p) {
                test::Fields f = {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"struc", " "},
                                  {"profNo", p}, {"wSel", b + 4 + 0.5f * (p - 1)}, {"crit ws", b + 1},
                                  {"q Total", 1000.0f}, {"q lob", 200.0f}, {"q chl", 600.0f}, {"q rob", 200.0f},
                                  {"Conv total", 50000.0f}, {"vel head", 0.5f}, {"Max chl dpth", 4 + 0.5f * (p - 1)},
                                  {"rlen lob", 100.0f}, {"rlen chl", 100.0f}, {"rlen rob", 100.0f}, {"Order", order},
                                  {"seq", ++seq}, {"opt_Block", rs == 300 ? "Yes" : ""}, {"lidOption", 0}};
                // Only rs 600 has a left levee; xs shows elev_levee_L 13 and opt_levee_L Yes
                // there.
                if (rs == 600) f.insert(f.end(), {{"opt_Levee_L", "Yes"}, {"elev_Levee_L", 13.0f}});
                // cc differs by profile (0.45 or 0.55), so newCC 0.45 at 800 in nt shows that the
                // naturalProfile row is used.
                if (rs == 800)
                    f.insert(f.end(), {{"cc", p == 1 ? 0.45f : 0.55f}, {"ce", 0.35f}, {"dob_dc", 1.2f}, {"fc2_fc1", 0.9f}});
                insert("cs", f);
                // struc "  " (two blanks) against cs's " ", with the same seq as the cs row just
                // inserted.
                insert("hydrovet", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"struc", "  "},
                                    {"profNo", p}, {"seq", seq}, {"topwdthAct", p == 1 ? 60.0f : 40.0f},
                                    {"ConvRatio", 1.0f}, {"ProfDeltaWs", p == 1 ? 0.0f : 0.5f},
                                    {"LeftStaEff", p == 1 ? 20.0f : 10.0f}, {"RghtStaEff", p == 1 ? 60.0f : 70.0f},
                                    {"encStaL", p == 1 ? 0.0f : 10.0f}, {"encStaR", p == 1 ? 0.0f : 70.0f},
                                    {"minChEl", b}});
                if (p == 2)
                    insert("encr", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"method", 1},
                                    {"value1", 10.0f}, {"value2", 70.0f}, {"profNo", 2}});
            }
        };
        // Structure output rows: the upstream and downstream side for each profile.
        auto structureOutput = [&](float rs, const std::string& label, int firstOrder) {
            for (int p = 1; p <= 2; ++p)
                for (const char* side : {"-Up", "-Dn"}) {
                    insert("cs", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"struc", label + side},
                                  {"profNo", p}, {"wSel", 0.0f}, {"crit ws", 0.0f}, {"q Total", 1000.0f},
                                  {"rlen chl", 0.0f}, {"Order", firstOrder + p - 1}, {"seq", ++seq},
                                  {"opt_Block", ""}, {"lidOption", 0}});
                    insert("hydrovet", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs},
                                        {"struc", label + side}, {"profNo", p}, {"seq", seq},
                                        {"topwdthAct", p == 1 ? 50.0f : 40.0f}, {"ProfDeltaWs", p == 1 ? 0.0f : 0.5f},
                                        {"LeftStaEff", 20.0f}, {"RghtStaEff", 60.0f}, {"encStaL", 0.0f},
                                        {"encStaR", 0.0f}});
                }
        };

        // Orders run 1 and 2 here, 3 for bridge manntb, 4 and 5 bridge output, 6 at 800, 7 culvert
        // manntb, 8 and 9 culvert output, 10 at 600, 11 weir manntb, 12 and 13 weir output, 14 at
        // 400 and 15 at 300.
        crossSection(1000, 1, 20, trapezoid(10), onBanks, .1f, .3f);
        crossSection(900, 2, 20, trapezoid(9), onBanks, .3f, .5f);
        // Bridge: internal sections, then its outputs.
        ground("Creek", "Main", 850, "Bridge-Up", {{0, 18.5f}, {20, 13.5f}, {35, 8.5f}, {45, 8.5f}, {60, 13.5f}, {80, 18.5f}});
        manning(850, "Bridge-Up", 3, {{0, .05f}, {20, .03f}, {60, .05f}});
        bank(850, "Bridge-Up", 20, 60, 25, .3f, .5f);
        ground("Creek", "Main", 850, "Bridge-Dn", {{0, 18}, {22, 13}, {30, 8.2f}, {58, 13}, {80, 18}});
        manning(850, "Bridge-Dn", 3, {{0, .05f}, {22, .03f}, {58, .05f}});
        bank(850, "Bridge-Dn", 22, 58, 75, .3f, .5f);
        structureOutput(850, "Bridge #1", 4);
        crossSection(800, 6, 20,
                     {{0, 38}, {20, 13}, {30, 12}, {50, 12}, {60, 13}, {80, 38}}, onBanks, .3f, .5f);
        // Culvert.
        for (const char* side : {"Culvert-Up", "Culvert-Dn"}) {
            ground("Creek", "Main", 650, side, trapezoid(6.5f));
            manning(650, side, 7, {{0, .05f}, {20, .024f}, {60, .05f}});
            // side[8] is the letter after "Culvert-", so Up gets length 40 and Dn gets 60.
            bank(650, side, 20, 60, side[8] == 'U' ? 40 : 60, .3f, .5f);
        }
        structureOutput(650, "Culvert #1", 8);
        // Inverts 6.5 and 6.4 and rise 5 are as reported. After derivation with the geometry's
        // blocked depth of 0.5, the culvert rows read 7, 6.9 and 4.5.
        for (int p = 1; p <= 2; ++p)
            insert("culvert", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 650.0f}, {"Name", "Culvert #1  "},
                               {"profNo", p}, {"rise", 5.0f}, {"culv inv el up", 6.5f}, {"culv inv el dn", 6.4f},
                               {"up_cnt_sta", 40.0f}, {"dn_cnt_sta", 40.0f}, {"LAbutStU", 35.0f}, {"RAbutStU", 45.0f}});
        // Breakpoints at 25 and 65 miss the banks at 20 and 60, so 600 gets a bank-only nt1 row
        // and two nt rows: {.07}, {.07, .04} and {.04, .08}.
        crossSection(600, 10, 20, trapezoid(6), {{0, .07f}, {25, .04f}, {65, .08f}}, .1f, .3f);
        // Inline weir: the sections upstream and downstream stand for its two sides.
        ground("Creek", "Main", 450, "Inline Weir-Up", trapezoid(6));
        manning(450, "Inline Weir-Up", 11, {{0, .07f}, {25, .04f}, {65, .08f}});
        manning(450, "Inline Weir-Dn", 11, {{0, .07f}, {25, .04f}, {65, .08f}});
        bank(450, "Inline Weir-Up", 20, 60, 10, .1f, .3f);
        bank(450, "Inline Weir-Dn", 20, 60, 90, .1f, .3f);
        structureOutput(450, "Inline Weir", 12);
        crossSection(400, 14, 20, trapezoid(4), onBanks, .1f, .3f);
        ground("Creek", "Main", 450, "Inline Weir-Dn", trapezoid(4));
        // Left bank 21 with a breakpoint at 21, so chwid is 39. No ground point lies at 21, so
        // fw's staLob_elv is Null, while station 60 gives 8.
        crossSection(300, 15, 21, trapezoid(3), {{0, .06f}, {21, .035f}, {60, .05f}}, .1f, .3f);
    }

    // The extraction's derivations, in its order, and the profile choice.
    void derive() {
        EXPECT_EQ(computeMinSta(state, ui), 0);
        ASSERT_EQ(createStrucOrder(state, ui), 0);
        ASSERT_EQ(getGeometryData(state, ui), 0);
        ASSERT_EQ(computeBankStaSlope(state, ui), 0);
        EXPECT_EQ(computeMinSta(state, ui), 0);
        ASSERT_EQ(createFWtable(state, ui), 0);
        ASSERT_EQ(CreatXSTable(state, ui), 0);
        state.naturalProfile = 1;
        state.floodwayProfile = 2;
        createNTtable(state, ui);
        state.selectedProfiles[1] = 1;
        state.selectedProfiles[2] = 2;
        createMultiProfile(state, ui);
        EXPECT_TRUE(ui.messages.empty());
    }
};

TEST_F(DeriveModelTest, StructureOrderGeometryAndSlopes) {
    derive();
    // RS|Struc|Secno_1|Struc_1|secnostruc1|Secno_2|struc_2|secnostruc2|oddEven|staL|staElvL|staR|staElvR|
    // Group|culvert_group|bridge_group
    EXPECT_EQ(rows("SELECT RS, Struc, Secno_1, Struc_1, secnostruc1, Secno_2, struc_2, secnostruc2, oddEven, staL, "
                   "staElvL, staR, staElvR, [Group], culvert_group, bridge_group FROM tmp ORDER BY rowid"),
              (Strings{
                  "1000| |4|B|850|Null|Null|Null|Null|0|20|80|20|0|0|0",
                  "900| |3|B|850|Null|Null|Null|Null|0|19|80|19|0|0|0",
                  "850|Bridge|Null|Null|850|Null|Null|850|1|0|18.5|80|18.5|0|0|0",
                  "800| |2|B|850|3|C|650|Null|0|38|80|38|0|0|0",
                  "650|Culvert|Null|Null|650|Null|Null|650|2|0|16.5|80|16.5|0|0|0",
                  "600| |3|I|450|2|C|650|Null|0|16|80|16|0|0|0",
                  "450|Inline|Null|Null|450|Null|Null|450|3|0|16|80|16|0|0|0",
                  "400| |2|I|450|Null|Null|Null|Null|0|14|80|14|0|0|0",
                  "300| |1|I|450|Null|Null|Null|Null|0|13|80|13|0|0|0",
              }));
    // The geometry table has one row per Type RM entry in file order, numbered 1 to 9. 400 carries
    // 2 and -1 from its "#XS Ineff= 2 ,-1" line, 600 carries the levee values and 300 carries -1
    // for its block obstruction.
    EXPECT_EQ(rows("SELECT * FROM geometry ORDER BY rowid"),
              (Strings{
                  "Creek|Main|1000|1|Null|Null|Null|Null|Null|Null|Null|Null|Null",
                  "Creek|Main|900|2|2|0|Null|Null|Null|Null|Null|Null|Null",
                  "Creek|Main|850|3|Null|Null|Null|Null|Null|Null|Null|Null|Null",
                  "Creek|Main|800|4|2|0|Null|Null|Null|Null|Null|Null|Null",
                  "Creek|Main|650|5|Null|Null|Null|Null|Null|Null|Null|Null|Null",
                  "Creek|Main|600|6|Null|Null|-1|18|13|0|0|0|Null",
                  "Creek|Main|450|7|Null|Null|Null|Null|Null|Null|Null|Null|Null",
                  "Creek|Main|400|8|2|-1|Null|Null|Null|Null|Null|Null|Null",
                  "Creek|Main|300|9|Null|Null|Null|Null|Null|Null|Null|Null|-1",
              }));
    // 900 and 400 each give two areas and 800 gives one; every row ends with Number 2.
    EXPECT_EQ(rows("SELECT * FROM ineff ORDER BY rowid"),
              (Strings{"Creek|Main|900|0|15|19|2", "Creek|Main|900|65|80|14.5|2", "Creek|Main|800|0|18|13.5|2",
                       "Creek|Main|400|0|12|9.5|2", "Creek|Main|400|68|80|9.5|2"}));
    // Only 900's Permanent Ineff line holds a T, so it alone is listed.
    ASSERT_EQ(state.facts.permanentIneffSections.size(), 1u);
    EXPECT_EQ(state.facts.permanentIneffSections[0].station, 900.0f);
    // Slopes are filled only for plain sections; structure sides stay Null.
    EXPECT_EQ(rows("SELECT rs, struc, slopeL, slopeR FROM bankstatb ORDER BY rowid"),
              (Strings{"1000| |1|2", "900| |1|2", "850|Bridge-Up|Null|Null", "850|Bridge-Dn|Null|Null", "800| |2|1",
                       "650|Culvert-Up|Null|Null", "650|Culvert-Dn|Null|Null", "600| |1|2",
                       "450|Inline Weir-Up|Null|Null", "450|Inline Weir-Dn|Null|Null", "400| |1|2", "300| |0|0"}));
    EXPECT_EQ(rows("SELECT struc, centerSta FROM hydrovet WHERE rs = 850 AND profNo = 1 ORDER BY rowid"),
              (Strings{"Bridge #1-Up|40", "Bridge #1-Dn|30"}));
    // Both profile rows of the culvert get the same adjusted inverts and rise, group 1, and
    // centerlines of 40.
    EXPECT_EQ(rows("SELECT profNo, DepthBlock, [culv inv el up], [culv inv el dn], rise, [group], centerline_up, "
                   "centerline_dn FROM culvert ORDER BY rowid"),
              (Strings{"1|0.5|7|6.9|4.5|1|40|40", "2|0.5|7|6.9|4.5|1|40|40"}));
}

// fw has one row per cs row: 6 plain sections times 2 profiles plus 3 structures times 4 gives 24.
// At 900, profile 2 shows fwidth and diff_eff of 60, and staLob_elv appears only on profile 1 (14
// = 9 + 5). The weir rows' chwid equals their channel lengths, 10 and 90.
TEST_F(DeriveModelTest, FloodwayAndCrossSectionTables) {
    derive();
    EXPECT_EQ(rows("SELECT count(*) FROM fw"), Strings{"24"});
    // river|reach|Rs|Struc|Surcharge|Topwidth|encStaL|encStaR|effStaL|effStaR|profno|method|stalob|starob|
    // chl Length|Secno_1|Secno_2|wsel|Value1|Value2|QTotal|convTotal|seq|slopeL|slopeR|staLob_elv|staRob_elv|
    // diff_eff|fwidth|chwid
    EXPECT_EQ(rows("SELECT * FROM fw WHERE Rs IN (900, 850, 600, 450, 300) AND (profno = 1 OR Rs IN (900, 850)) "
                   "ORDER BY rowid"),
              (Strings{
                  "Creek|Main|900|  |0|60|0|0|20|60|1|Null|20|60|100|3|Null|13|Null|Null|1000|50000|3|1|2|14|14|40|0|40",
                  "Creek|Main|900|  |0.5|40|10|70|10|70|2|1|20|60|100|3|Null|13.5|10|70|1000|50000|4|1|2|Null|Null|60|"
                  "60|40",
                  "Creek|Main|850|Bridge #1-Up|0|50|0|0|20|60|1|Null|20|60|25|Null|Null|0|Null|Null|1000|Null|5|Null|"
                  "Null|Null|Null|40|0|40",
                  "Creek|Main|850|Bridge #1-Dn|0|50|0|0|20|60|1|Null|22|58|75|Null|Null|0|Null|Null|1000|Null|6|Null|"
                  "Null|Null|Null|40|0|36",
                  "Creek|Main|850|Bridge #1-Up|0.5|40|0|0|20|60|2|Null|20|60|25|Null|Null|0|Null|Null|1000|Null|7|"
                  "Null|Null|Null|Null|40|0|40",
                  "Creek|Main|850|Bridge #1-Dn|0.5|40|0|0|20|60|2|Null|22|58|75|Null|Null|0|Null|Null|1000|Null|8|"
                  "Null|Null|Null|Null|40|0|36",
                  "Creek|Main|600|  |0|60|0|0|20|60|1|Null|20|60|100|3|2|10|Null|Null|1000|50000|15|1|2|11|11|40|0|40",
                  "Creek|Main|450|Inline Weir-Up|0|50|0|0|20|60|1|Null|20|60|10|Null|Null|0|Null|Null|1000|Null|17|"
                  "Null|Null|11|11|40|0|10",
                  "Creek|Main|450|Inline Weir-Dn|0|50|0|0|20|60|1|Null|20|60|90|Null|Null|0|Null|Null|1000|Null|18|"
                  "Null|Null|9|9|40|0|90",
                  "Creek|Main|300|  |0|60|0|0|20|60|1|Null|21|60|100|1|Null|7|Null|Null|1000|50000|23|0|0|Null|8|40|0|"
                  "39",
              }));

    // xs has 28 rows: the 24 cs rows plus one extra per profile at 900 and at 400, where each
    // section has two ineff areas. 800's single area adds none. The two 400 profile 2 rows are
    // identical because both areas there have elevation 9.5.
    EXPECT_EQ(rows("SELECT count(*) FROM xs"), Strings{"28"});
    // river|reach|Rs|Struc|rlenLob|rlenChl|rlenRob|velHead|maxChlDepth|critWs|qTotal|profno|Secno_1|Secno_2|
    // convRatio|topWidAct|effStaL|effStaR|wSel|effElevation|effNum|sta_lst|sta_last|staElv_lst|staElv_last|
    // qLob|qRob|qChl|order|seq|elev_levee_L|elev_levee_R|opt_levee_L|opt_levee_R|opt_block|Type
    EXPECT_EQ(rows("SELECT * FROM xs WHERE (Rs = 900 AND profno = 1) OR (Rs = 850 AND seq = 5) OR "
                   "(Rs = 600 AND profno = 1) OR (Rs = 400 AND profno = 2) OR Rs = 300 ORDER BY rowid"),
              (Strings{
                  "Creek|Main|900| |100|100|100|0.5|4|10|1000|1|3|Null|1|60|20|60|13|19|2|0|80|19|19|200|200|600|2|3|"
                  "Null|Null|Null|Null||Null",
                  "Creek|Main|900| |100|100|100|0.5|4|10|1000|1|3|Null|1|60|20|60|13|14.5|2|0|80|19|19|200|200|600|2|3|"
                  "Null|Null|Null|Null||Null",
                  "Creek|Main|850|Bridge #1-Up|Null|0|Null|Null|Null|0|1000|1|Null|Null|Null|50|20|60|0|Null|Null|0|80|"
                  "18.5|18.5|Null|Null|Null|4|5|Null|Null|Null|Null||Null",
                  "Creek|Main|600| |100|100|100|0.5|4|7|1000|1|3|2|1|60|20|60|10|Null|Null|0|80|16|16|200|200|600|10|15|"
                  "13|Null|Yes|Null||Null",
                  "Creek|Main|400| |100|100|100|0.5|4.5|5|1000|2|2|Null|1|40|10|70|8.5|9.5|2|0|80|14|14|200|200|600|14|"
                  "22|Null|Null|Null|Null||Null",
                  "Creek|Main|400| |100|100|100|0.5|4.5|5|1000|2|2|Null|1|40|10|70|8.5|9.5|2|0|80|14|14|200|200|600|14|"
                  "22|Null|Null|Null|Null||Null",
                  "Creek|Main|300| |100|100|100|0.5|4|4|1000|1|1|Null|1|60|20|60|7|Null|Null|0|80|13|13|200|200|600|15|"
                  "23|Null|Null|Null|Null|Yes|Null",
                  "Creek|Main|300| |100|100|100|0.5|4.5|4|1000|2|1|Null|1|40|10|70|7.5|Null|Null|0|80|13|13|200|200|600|"
                  "15|24|Null|Null|Null|Null|Yes|Null",
              }));
}

// nt1 has 39 rows: 36 breakpoints (12 sections times 3) plus bank-only rows for 600 and both weir
// sides, which take cs orders 10 and 12.
TEST_F(DeriveModelTest, ManningAndMultipleProfileTables) {
    derive();
    // Sections without a breakpoint on a bank keep their bank row.
    EXPECT_EQ(rows("SELECT Rs, struc, mann, station, stalob, starob, exp, cntr, [order] FROM nt1 "
                   "WHERE station IS NULL ORDER BY rowid"),
              (Strings{"600| |Null|Null|20|60|0.3|0.1|10", "450|Inline Weir-Up|Null|Null|20|60|0.3|0.1|12",
                       "450|Inline Weir-Dn|Null|Null|20|60|0.3|0.1|12"}));
    EXPECT_EQ(rows("SELECT count(*) FROM nt1"), Strings{"39"});
    // river|reach|rs|struc|nLob|nChl|nRob|cntr|exp|secno_1|secno_2|secnostruc1|secnostruc2|newCC|newCE|dob_dc|
    // fc2_fc1
    EXPECT_EQ(rows("SELECT * FROM nt ORDER BY rowid"),
              (Strings{
                  "Creek|Main|1000| |0.06|0.035|0.05|0.1|0.3|4|Null|850|Null|Null|Null|Null|Null",
                  "Creek|Main|900| |0.06|0.035|0.05|0.3|0.5|3|Null|850|Null|Null|Null|Null|Null",
                  "Creek|Main|850|Bridge-Up|0.05|0.03|0.05|0.3|0.5|Null|Null|850|850|Null|Null|Null|Null",
                  "Creek|Main|850|Bridge-Dn|0.05|0.03|0.05|0.3|0.5|Null|Null|850|850|Null|Null|Null|Null",
                  "Creek|Main|800| |0.06|0.035|0.05|0.3|0.5|2|3|850|650|0.45|0.35|1.2|0.9",
                  "Creek|Main|650|Culvert-Up|0.05|0.024|0.05|0.3|0.5|Null|Null|650|650|Null|Null|Null|Null",
                  "Creek|Main|650|Culvert-Dn|0.05|0.024|0.05|0.3|0.5|Null|Null|650|650|Null|Null|Null|Null",
                  "Creek|Main|600| |0.07|0.07|0.04|0.1|0.3|3|2|450|650|Null|Null|Null|Null",
                  "Creek|Main|600| |Null|0.04|0.08|0.1|0.3|3|2|450|650|Null|Null|Null|Null",
                  "Creek|Main|450|Inline Weir-Up|0.07|0.07|0.04|0.1|0.3|Null|Null|450|450|Null|Null|Null|Null",
                  "Creek|Main|450|Inline Weir-Up|Null|0.04|0.08|0.1|0.3|Null|Null|450|450|Null|Null|Null|Null",
                  "Creek|Main|450|Inline Weir-Dn|0.07|0.07|0.04|0.1|0.3|Null|Null|450|450|Null|Null|Null|Null",
                  "Creek|Main|450|Inline Weir-Dn|Null|0.04|0.08|0.1|0.3|Null|Null|450|450|Null|Null|Null|Null",
                  "Creek|Main|400| |0.06|0.035|0.05|0.1|0.3|2|Null|450|Null|Null|Null|Null|Null",
                  "Creek|Main|300| |0.06|0.035|0.05|0.1|0.3|1|Null|450|Null|Null|Null|Null|Null",
              }));

    // multiprofile has 24 rows, since both profiles are selected, and newprofno equals profno.
    // Bridge rows get Null top width because tmp has no row with their struc. At 600, profile 2
    // shows wsel 10.5 = 6 + 4.5 and section numbers 3 and 2.
    EXPECT_EQ(rows("SELECT count(*) FROM multiprofile"), Strings{"24"});
    // river|reach|Rs|Struc|wsel|qtotal|velHead|profno|order|topwdthAct|secno_1|secno_2|newprofno
    EXPECT_EQ(rows("SELECT * FROM multiprofile WHERE Rs = 900 OR (Rs = 850 AND profno = 1) OR (Rs = 600 AND profno = 2) "
                   "ORDER BY rowid"),
              (Strings{
                  "Creek|Main|900| |13|1000|0.5|1|2|60|3|Null|1",
                  "Creek|Main|900| |13.5|1000|0.5|2|2|40|3|Null|2",
                  "Creek|Main|850|Bridge #1-Up|0|1000|Null|1|4|Null|Null|Null|1",
                  "Creek|Main|850|Bridge #1-Dn|0|1000|Null|1|4|Null|Null|Null|1",
                  "Creek|Main|600| |10.5|1000|0.5|2|10|40|3|2|2",
              }));
}

}  // namespace
}  // namespace hydrovet::extract
