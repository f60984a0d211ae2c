// The post process on small structure tables: bridge flags and groups, governing values, the
// required ineffective flow stations, the pressure-flow coefficient, gated inline structures,
// culverts, and the reach lengths of the internal sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/derive/derive_fixture.h"
#include "extract/derive/post_process.h"

namespace hydrovet::extract {
namespace {

using derive_test::DeriveTest;
using derive_test::Fields;

// Lays out a structure between four bounding sections and adds the hydrovet, cs, bankstatb and
// bridge rows that post-processing reads. It also provides readers for one numeric or text field
// by rowid.
class PostProcess : public DeriveTest {
protected:
    // A structure at `rs` bounded by Sections 4..1 at rs+100, rs+50, rs-50, rs-100.
    void sections(float rs, const std::string& kind, int oddEven = 1) {
        // Odd structure numbers use field set 1 and even ones use set 2; the set is shared by all
        // four sections.
        const int set = oddEven % 2 ? 1 : 2;
        tmpSection(rs + 100, 4, rs, set);
        tmpSection(rs + 50, 3, rs, set);
        tmpStructure(rs, kind, oddEven);
        tmpSection(rs - 50, 2, rs, set);
        tmpSection(rs - 100, 1, rs, set);
    }
    // Stores the minimum channel elevation of a section for one profile. Its struc holds only
    // blanks, unlike the named rows of a structure's internal sections.
    void minChEl(float rs, int profNo, float value) {
        insert("hydrovet", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"struc", "  "},
                            {"profNo", profNo}, {"minChEl", value}});
    }
    void csRow(float rs, const std::string& struc, int profNo, Fields extra = {}) {
        Fields f{{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"struc", struc}, {"profNo", profNo}};
        f.insert(f.end(), extra.begin(), extra.end());
        insert("cs", f);
    }
    // The tests store this at Section 3, and the downstream internal section's reach length is
    // derived from it.
    void chlLength2(float rs, double value) {
        insert("bankstatb", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"struc", " "},
                             {"chlLength2", value}});
    }
    std::int64_t bridge(float rs, int profNo, Fields extra) {
        Fields f{{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"profNo", profNo}};
        f.insert(f.end(), extra.begin(), extra.end());
        return insert("bridge", f);
    }
    float field(const std::string& table, const std::string& name, std::int64_t rowid) {
        return *single("SELECT [" + name + "] FROM " + table + " WHERE rowid = ?", {rowid});
    }
    // NULL comes back as "<null>", so an unset text can be compared like any other.
    std::string textField(const std::string& table, const std::string& name, std::int64_t rowid) {
        return text("SELECT [" + name + "] FROM " + table + " WHERE rowid = ?", {rowid}).value_or("<null>");
    }
};

// Each option text maps to a short code. The third case, with every text NULL, expects the same
// codes as the second.
TEST_F(PostProcess, BridgeFlagsFromTheOptionTexts) {
    const struct {
        std::optional<std::string> friction, weight, inside, upstream;
        const char* add1;
        const char* add2;
        const char* add3;
        const char* add4;
    } cases[] = {
        {"Do not add friction component to momentum", "Do not add weight component to momentum",
         "Compute the inside section at the upstream side", "Use water surface elevation", "Not", "Not", "Up", "Wat"},
        {"Add friction component to momentum", "Add weight component to momentum",
         "Compute the inside section at the downstream side", "Use energy grade elevation", "Yes", "Yes", "Dn", "Eng"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "Yes", "Yes", "Dn", "Eng"},
    };
    std::vector<std::int64_t> rows;
    // The pre-increment places the bridges at 110, 120 and 130, one row per station.
    float rs = 100;
    for (const auto& c : cases)
        rows.push_back(bridge(rs += 10, 1, {{"friction component", c.friction}, {"weight component", c.weight},
                                            {"inside", c.inside}, {"upstream elev", c.upstream}}));
    ASSERT_EQ(postprocess(state, ui), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(textField("bridge", "add1", rows[i]), cases[i].add1);
        EXPECT_EQ(textField("bridge", "add2", rows[i]), cases[i].add2);
        EXPECT_EQ(textField("bridge", "add3", rows[i]), cases[i].add3);
        EXPECT_EQ(textField("bridge", "add4", rows[i]), cases[i].add4);
        EXPECT_EQ(field("bridge", "group_up", rows[i]), 0.0f);  // not part of a multiple opening
    }
}

// Bridge #1 at 200 has two profiles that differ in velocity through the opening: 8 and 0. Section
// 3 has a minimum channel elevation for profile 1 only, while Section 2 has one for both profiles
// plus water surfaces 95 and 96.
class PostProcessBridge : public PostProcess {
protected:
    void SetUp() override {
        PostProcess::SetUp();
        state.profileCount = 2;
        sections(200, "Bridge");
        const Fields common{{"bridge Name", "Bridge #1"}, {"LAbutStU", 5.0f},          {"RAbutStU", 35.0f},
                            {"LAbutStD", 7.0f},           {"RAbutStD", 33.0f},         {"mxLoCdU", 104.0f},
                            {"mxLoCdD", 103.0f},          {"MnTpRdU", 110.0f},         {"MnTpRdD", 111.0f},
                            {"Width_deck_road", 40.0f},   {"Dist_up_xs", 10.0f},       {"convTotal_up", 10000.0f},
                            {"brOpenArea", 1000.0f}};
        Fields p1 = common, p2 = common;
        p1.push_back({"brOpenVel", 8.0f});
        p2.push_back({"brOpenVel", 0.0f});
        row1 = bridge(200, 1, p1);
        row2 = bridge(200, 2, p2);
        minChEl(250, 1, 90);  // Section 3, profile 1 only
        minChEl(150, 1, 89);  // Section 2
        minChEl(150, 2, 88);
        csRow(150, " ", 1, {{"wSel", 95.0f}});
        csRow(150, " ", 2, {{"wSel", 96.0f}});
        chlLength2(250, 120);
        // Up is written before Dn for each profile, which is the order the reach length check
        // reads them back in.
        for (int p = 1; p <= 2; ++p) {
            csRow(200, "Bridge #1-Up", p);
            csRow(200, "Bridge #1-Dn", p);
        }
    }
    std::int64_t row1 = 0, row2 = 0;
};

// Governing top of road and low chord take the higher of the upstream and downstream values.
// Required stations move each abutment outward by the opening height on that side.
TEST_F(PostProcessBridge, GoverningValuesAndRequiredStations) {
    ASSERT_EQ(postprocess(state, ui), 0);
    // A successful run posts no message.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(field("bridge", "mnTpRd", row1), 111.0f);  // the higher of 110 and 111
    EXPECT_EQ(field("bridge", "MxLoCd", row1), 104.0f);  // the higher of 104 and 103
    // Opening heights 104 - 90 and 103 - 89.
    EXPECT_EQ(field("bridge", "LIfStaCompU", row1), 5.0f - 14);
    EXPECT_EQ(field("bridge", "RIfStaCompU", row1), 35.0f + 14);
    EXPECT_EQ(field("bridge", "LIfStaCompD", row1), 7.0f - 14);
    EXPECT_EQ(field("bridge", "RIfStaCompD", row1), 33.0f + 14);
    // Profile 2 has no minimum channel elevation at Section 3: nothing is taken from profile 1.
    EXPECT_EQ(field("bridge", "LIfStaCompU", row2), -9999.0f);
    EXPECT_EQ(field("bridge", "RIfStaCompU", row2), -9999.0f);
    EXPECT_EQ(field("bridge", "LIfStaCompD", row2), 7.0f - 15);
    EXPECT_EQ(field("bridge", "RIfStaCompD", row2), 33.0f + 15);
}

// With profile 1's values, 64.4 × 40 × 0.01 = 25.76, and adding 1.5 gives 27.26, so newCd =
// √(1/27.26) ≈ 0.19153. Then 95 + 64 / 64.4 / 0.036684 ≈ 122.09.
TEST_F(PostProcessBridge, PressureFlowCoefficient) {
    ASSERT_EQ(postprocess(state, ui), 0);
    // (1 / (1.5 + 64.4 * 40 * (1000 / 10000)^2))^0.5 and 95 + 8^2 / 64.4 / newCd^2
    EXPECT_NEAR(field("bridge", "newCd", row1), 0.1915301f, 1e-6);
    EXPECT_NEAR(field("bridge", "newEgEl3", row1), 122.09068f, 1e-4);
    // Profile 2 has no velocity through the opening: a coefficient but no energy grade (the
    // field keeps the 0 it starts with; no marker that would read as an elevation).
    EXPECT_NEAR(field("bridge", "newCd", row2), 0.1915301f, 1e-6);
    EXPECT_EQ(field("bridge", "newEgEl3", row2), 0.0f);
}

// The Up internal section gets the deck width 40. The Dn one gets Section 3's channel length less
// the deck width and the upstream distance. Both profiles get the same lengths.
TEST_F(PostProcessBridge, ReachLengthsOfTheInternalSections) {
    ASSERT_EQ(postprocess(state, ui), 0);
    EXPECT_EQ(column("SELECT [rlen chl] FROM cs WHERE rs = 200 ORDER BY rowid"),
              (std::vector<float>{40, 70, 40, 70}));  // deck width; 120 - (40 + 10)
}

// A -9999 abutment is not widened and would otherwise become -9999 - 14. The right side of the
// same row is still 35 + 14.
TEST_F(PostProcessBridge, UnknownAbutmentStaysUnknown) {
    db->exec("UPDATE bridge SET LAbutStU = -9999 WHERE rowid = ?", {row1});
    ASSERT_EQ(postprocess(state, ui), 0);
    EXPECT_EQ(field("bridge", "LIfStaCompU", row1), -9999.0f);
    EXPECT_EQ(field("bridge", "RIfStaCompU", row1), 49.0f);
}

// Each case writes two bridges at the same station and checks only the second. The SI row fits the
// same formula with 19.62 in place of 64.4: 1/(1.5 + 7.848) = 0.10697, whose root is 0.32707. The
// energy grade is then 95 + 64 / 19.62 / 0.10697 ≈ 125.49. The last three cases leave both fields
// at 0.
TEST_F(PostProcess, PressureFlowCoefficientNeedsUnitsWidthAndConveyance) {
    const struct {
        const char* name;
        std::int16_t units;
        float width, conveyance;
        float newCd, newEgEl3;
    } cases[] = {
        {"US customary", 1, 40, 10000, 0.1915301f, 122.09068f},
        {"SI", 2, 40, 10000, 0.3270699f, 125.49297f},
        // Not computed: the fields keep the 0 they start with.
        {"no unit system", 0, 40, 10000, 0, 0},
        {"deck width rounds to 0", 1, 0.4f, 10000, 0, 0},
        {"no conveyance", 1, 40, 0, 0, 0},
    };
    sections(200, "Bridge");
    // Only Section 2's profile 1 water surface is given, so every energy grade case starts from
    // 95.
    csRow(150, " ", 1, {{"wSel", 95.0f}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the bridge rows keeps earlier cases from affecting this one.
        db->exec("DELETE FROM bridge");
        state.unitSystem = c.units;
        // A first bridge whose values must not carry over to the second.
        bridge(200, 1, {{"Width_deck_road", 40.0f}, {"convTotal_up", 10000.0f}, {"brOpenArea", 1000.0f},
                        {"brOpenVel", 8.0f}});
        const auto row = bridge(200, 1, {{"Width_deck_road", c.width}, {"convTotal_up", c.conveyance},
                                         {"brOpenArea", 1000.0f}, {"brOpenVel", 8.0f}});
        ASSERT_EQ(postprocess(state, ui), 0);
        EXPECT_NEAR(field("bridge", "newCd", row), c.newCd, 1e-5);
        EXPECT_NEAR(field("bridge", "newEgEl3", row), c.newEgEl3, 1e-3);
    }
}

// Two bridge openings A (0..20) and B (30..50) of a multiple opening at 600, three profiles.
class PostProcessOpenings : public PostProcess, public ::testing::WithParamInterface<bool> {
protected:
    // Builds two bridge openings per profile with internal section rows A-Up, A-Dn, B-Up and B-Dn
    // in hydrovet, plus one bridge row per opening and profile. The flag changes only the order in
    // which bridge rows are inserted, and both orders are expected to give the same result.
    void build(bool profileByProfile) {
        state.profileCount = 3;
        sections(600, "MultiOpen");
        for (int p = 1; p <= 3; ++p) {
            for (const char* name : {"A", "B"}) {
                const bool a = std::string(name) == "A";
                // Minimum elevations add the profile number, so a value taken from another
                // profile's opening would differ.
                insert("multiopen", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 600.0f},
                                     {"openType", "Bridge"}, {"profNo", p}, {"LAbutStU", a ? 5.0f : 32.0f},
                                     {"RAbutStU", a ? 20.0f : 48.0f}, {"mxLoCdU", a ? 104.0f : 106.0f},
                                     {"mxLoCdD", a ? 103.0f : 105.0f}, {"MnTpRdU", 110.0f}, {"MnTpRdD", 112.0f},
                                     {"minElv-Up", (a ? 90.0f : 80.0f) + p}, {"minElv-Dn", (a ? 89.0f : 79.0f) + p}});
                for (const char* side : {"-Up", "-Dn"})
                    insert("hydrovet", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 600.0f},
                                        {"struc", std::string(name) + side}, {"profNo", p}});
            }
        }
        // A weir flow of 1 for A and 2 for B, with weir elevation 100 + p, identifies which bridge
        // row and profile reached each opening.
        const auto addBridge = [&](const char* name, int p) {
            bridge(600, p, {{"bridge Name", name}, {"elev_Weir", 100.0f + p}, {"qWeir", std::string(name) == "A" ? 1.0f : 2.0f}});
        };
        if (profileByProfile) {
            for (int p = 1; p <= 3; ++p)
                for (const char* name : {"A", "B"}) addBridge(name, p);
        } else {
            for (const char* name : {"A", "B"})
                for (int p = 1; p <= 3; ++p) addBridge(name, p);
        }
    }
};

// A gets group 1 and B group 2, in either insertion order. mnTpRd 112 is the higher of 110 and
// 112, and MxLoCd is the higher of each opening's low chords. The minChEl of internal sections
// comes from minElv-Up or minElv-Dn of the same profile.
TEST_P(PostProcessOpenings, EveryProfileRowCarriesItsOpeningsGroup) {
    build(GetParam());
    ASSERT_EQ(postprocess(state, ui), 0);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        for (const char* name : {"A", "B"}) {
            SCOPED_TRACE(name);
            const bool a = std::string(name) == "A";
            const auto where = " FROM bridge WHERE [bridge Name] = ? AND profNo = ?";
            EXPECT_EQ(single(std::string("SELECT group_up") + where, {name, p}), a ? 1.0f : 2.0f);
            // The opening's values are copied into the bridge row.
            EXPECT_EQ(single(std::string("SELECT LAbutStU") + where, {name, p}), a ? 5.0f : 32.0f);
            EXPECT_EQ(single(std::string("SELECT mxLoCdD") + where, {name, p}), a ? 103.0f : 105.0f);
            EXPECT_EQ(single(std::string("SELECT mnTpRd") + where, {name, p}), 112.0f);
            EXPECT_EQ(single(std::string("SELECT MxLoCd") + where, {name, p}), a ? 104.0f : 106.0f);
            // The bridge's weir values go to its opening.
            const auto opening = " FROM multiopen WHERE group_up = ? AND profNo = ?";
            EXPECT_EQ(single(std::string("SELECT qWeir") + opening, {a ? 1 : 2, p}), a ? 1.0f : 2.0f);
            EXPECT_EQ(single(std::string("SELECT elev_Weir") + opening, {a ? 1 : 2, p}), 100.0f + p);
            // The internal sections take the lowest ground of their own profile's opening.
            EXPECT_EQ(single("SELECT minChEl FROM hydrovet WHERE struc = ? AND profNo = ?", {std::string(name) + "-Up", p}),
                      (a ? 90.0f : 80.0f) + p);
            EXPECT_EQ(single("SELECT minChEl FROM hydrovet WHERE struc = ? AND profNo = ?", {std::string(name) + "-Dn", p}),
                      (a ? 89.0f : 79.0f) + p);
        }
        EXPECT_EQ(column("SELECT group_up FROM multiopen WHERE profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{1, 2}));
        EXPECT_EQ(column("SELECT group_dn FROM multiopen WHERE profNo = ? ORDER BY rowid", {p}),
                  (std::vector<float>{1, 2}));
    }
}

// Runs the openings test for both insertion orders, with a readable name for each.
INSTANTIATE_TEST_SUITE_P(RowOrders, PostProcessOpenings, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "ProfileByProfile" : "OpeningByOpening"); });

// The flow type follows from which flows are non-zero: gate only, gate and weir, weir only, or
// neither (UNKNOWN). All four rows get the same stations for the whole structure: G1's left
// abutment 8 less its height 5, and G2's right abutment 43 plus its height 6. The centre lies
// halfway between the outer gate stations 10 and 40. mnTpRd takes 112, the lower of 112 and 113,
// and MxLoCd takes 106, the higher of 105 and 106.
TEST_F(PostProcess, GatedInlineStructure) {
    state.profileCount = 2;
    sections(700, "Inline");
    const struct {
        const char* gate;
        int profNo;
        float qWeir, gateQ;
        const char* typeFlow;
    } rows[] = {
        {"G1", 1, 0, 100, "Gate Flow"},
        {"G2", 1, 50, 100, "Gate and Weir Flow"},
        {"G1", 2, 50, 0, "Weir Flow"},
        {"G2", 2, 0, 0, "UNKNOWN"},
    };
    std::vector<std::int64_t> ids;
    for (const auto& r : rows) {
        const bool g1 = std::string(r.gate) == "G1";
        ids.push_back(insert("inline",
                             {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 700.0f}, {"profNo", r.profNo},
                              {"gate name", r.gate}, {"qWeir", r.qWeir}, {"gateQTotal", r.gateQ},
                              {"gateStaL", g1 ? 10.0f : 30.0f}, {"gateStaR", g1 ? 20.0f : 40.0f},
                              {"LAbutStU", g1 ? 8.0f : 27.0f}, {"LAbutStD", g1 ? 8.0f : 27.0f},
                              {"RAbutStU", g1 ? 22.0f : 43.0f}, {"RAbutStD", g1 ? 22.0f : 43.0f},
                              {"Height", g1 ? 5.0f : 6.0f}, {"Dist_up_xs", 15.0f}, {"Width_deck_road", 12.0f},
                              {"MnTpRdU", 112.0f}, {"MnTpRdD", 113.0f}, {"mxLoCdU", 105.0f}, {"mxLoCdD", 106.0f}}));
    }
    // A weir without gates (gate name Null) is left alone; one with a blank name and both flows is weir flow.
    const auto plain = insert("inline", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 800.0f}, {"profNo", 1},
                                         {"qWeir", 5.0f}});
    const auto blank = insert("inline", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 900.0f}, {"profNo", 1},
                                         {"gate name", ""}, {"qWeir", 5.0f}, {"gateQTotal", 5.0f}});
    // Sections 3 (750) and 2 (650) hold minimum channel elevations per profile, which the rows
    // carry as minChlEl_Up and minChlEl_Dn.
    minChEl(750, 1, 95);
    minChEl(750, 2, 96);
    minChEl(650, 1, 93);
    minChEl(650, 2, 94);
    // Only profile 1 has internal section rows. They get 12, the deck width, and 15, which equals
    // Dist_up_xs.
    csRow(700, "Inline Weir-Up", 1);
    csRow(700, "Inline Weir-Dn", 1);
    ASSERT_EQ(postprocess(state, ui), 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(textField("inline", "typeFlow", ids[i]), rows[i].typeFlow);
        EXPECT_EQ(field("inline", "LIfStaCompU", ids[i]), 3.0f);   // 8 - height 5 of G1
        EXPECT_EQ(field("inline", "LIfStaCompD", ids[i]), 3.0f);
        EXPECT_EQ(field("inline", "RIfStaCompU", ids[i]), 49.0f);  // 43 + height 6 of G2
        EXPECT_EQ(field("inline", "RIfStaCompD", ids[i]), 49.0f);
        EXPECT_EQ(field("inline", "center station", ids[i]), 25.0f);  // (10 + 40) / 2
        EXPECT_EQ(field("inline", "DistIwD", ids[i]), 15.0f);
        EXPECT_EQ(field("inline", "mnTpRd", ids[i]), 112.0f);
        EXPECT_EQ(field("inline", "MxLoCd", ids[i]), 106.0f);
        EXPECT_EQ(field("inline", "minChlEl_Up", ids[i]), rows[i].profNo == 1 ? 95.0f : 96.0f);
        EXPECT_EQ(field("inline", "minChlEl_Dn", ids[i]), rows[i].profNo == 1 ? 93.0f : 94.0f);
    }
    EXPECT_EQ(textField("inline", "typeFlow", plain), "<null>");
    EXPECT_EQ(textField("inline", "typeFlow", blank), "Weir Flow");
    EXPECT_EQ(field("inline", "minChlEl_Up", blank), -9999.0f);  // no sections
    EXPECT_EQ(column("SELECT [rlen chl] FROM cs WHERE rs = 700 ORDER BY rowid"), (std::vector<float>{12, 15}));
}

// Every culvert here is a profile 1 row with the caller's name.
class PostProcessCulvert : public PostProcess {
protected:
    std::int64_t culvert(float rs, const std::string& name, Fields extra) {
        Fields f{{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"profNo", 1}, {"Name", name}};
        f.insert(f.end(), extra.begin(), extra.end());
        return insert("culvert", f);
    }
};

// C1's name carries trailing blanks, yet its internal sections C1-Up and C1-Dn still receive the
// lengths 30 and 200 - (30 + 5) = 165. Group 1 spans 10..20 upstream and 11..21 downstream. Here
// each barrel is widened by its own rise, unlike the largest-rise widening expected from
// computeStrucGroup. C3 alone forms group 2.
TEST_F(PostProcessCulvert, GroupsOfAPlainCulvert) {
    sections(400, "Culvert");
    chlLength2(450, 200);
    const auto c1 = culvert(400, "C1          ", {{"group", 1}, {"LAbutStU", 10.0f}, {"RAbutStU", 14.0f},
                                                  {"LAbutStD", 11.0f}, {"RAbutStD", 15.0f}, {"rise", 2.0f},
                                                  {"MnTpRdU", 110.0f}, {"MnTpRdD", 109.0f}, {"mxLoCdU", 102.0f},
                                                  {"mxLoCdD", 103.0f}, {"Length", 30.0f}, {"up_dist", 5.0f}});
    const auto c2 = culvert(400, "C2", {{"group", 1}, {"LAbutStU", 16.0f}, {"RAbutStU", 20.0f}, {"LAbutStD", 17.0f},
                                        {"RAbutStD", 21.0f}, {"rise", 3.0f}});
    const auto c3 = culvert(400, "C3", {{"group", 2}, {"LAbutStU", 10080.0f}, {"RAbutStU", 10084.0f},
                                        {"LAbutStD", 10081.0f}, {"RAbutStD", 10085.0f}, {"rise", 3.0f}});
    csRow(400, "C1-Up", 1, {{"rlen chl", 0.0f}});
    csRow(400, "C1-Dn", 1, {{"rlen chl", 0.0f}});
    ASSERT_EQ(postprocess(state, ui), 0);
    const struct {
        std::int64_t row;
        float lu, ru, ld, rd;
    } expected[] = {
        {c1, 10 - 2, 20 + 2, 11 - 2, 21 + 2},  // group 1 limits, its own rise
        {c2, 10 - 3, 20 + 3, 11 - 3, 21 + 3},
        {c3, 10080 - 3, 10084 + 3, 10081 - 3, 10085 + 3},  // stations past 9999
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(field("culvert", "LIfStaCompU", e.row), e.lu);
        EXPECT_EQ(field("culvert", "RIfStaCompU", e.row), e.ru);
        EXPECT_EQ(field("culvert", "LIfStaCompD", e.row), e.ld);
        EXPECT_EQ(field("culvert", "RIfStaCompD", e.row), e.rd);
    }
    // mnTpRd is the higher of 110 and 109, and MxLoCd is the higher of 102 and 103.
    EXPECT_EQ(field("culvert", "mnTpRd", c1), 110.0f);
    EXPECT_EQ(field("culvert", "MxLoCd", c1), 103.0f);
    // The culvert's internal sections: its length, and what is left of Section 3's channel length.
    EXPECT_EQ(column("SELECT [rlen chl] FROM cs WHERE rs = 400 ORDER BY rowid"), (std::vector<float>{30, 165}));
}

// A culvert in an opening's group uses the opening's limits 20..30 and 21..31, widened by its rise
// 2, and the opening's governing top of road 111. Its weir elevation and flow are written to the
// opening row.
TEST_F(PostProcessCulvert, CulvertGroupOfAMultipleOpening) {
    sections(600, "MultiOpen");
    const auto opening = insert("multiopen", {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", 600.0f},
                                              {"openType", "Culvert Group"}, {"profNo", 1}, {"group_up", 1},
                                              {"LAbutStU", 20.0f}, {"RAbutStU", 30.0f}, {"LAbutStD", 21.0f},
                                              {"RAbutStD", 31.0f}, {"MnTpRdU", 110.0f}, {"MnTpRdD", 111.0f}});
    const auto member = culvert(600, "CA", {{"group_up", 1}, {"rise", 2.0f}, {"LAbutStU", 24.0f}, {"RAbutStU", 26.0f},
                                            {"mxLoCdU", 102.0f}, {"mxLoCdD", 101.0f}, {"MnTpRdU", 115.0f},
                                            {"elev_Weir", 109.0f}, {"qWeir", 7.0f}});
    // Group 2 has no opening row: the culvert keeps its own limits and its upstream top of road.
    const auto lone = culvert(600, "CB", {{"group_up", 2}, {"rise", 2.0f}, {"LAbutStU", 40.0f}, {"RAbutStU", 42.0f},
                                          {"LAbutStD", 41.0f}, {"RAbutStD", 43.0f}, {"MnTpRdU", 108.0f},
                                          {"MnTpRdD", 109.0f}, {"mxLoCdU", 102.0f}, {"mxLoCdD", 103.0f}});
    ASSERT_EQ(postprocess(state, ui), 0);
    EXPECT_EQ(field("culvert", "LIfStaCompU", member), 18.0f);
    EXPECT_EQ(field("culvert", "RIfStaCompU", member), 32.0f);
    EXPECT_EQ(field("culvert", "LIfStaCompD", member), 19.0f);
    EXPECT_EQ(field("culvert", "RIfStaCompD", member), 33.0f);
    EXPECT_EQ(field("culvert", "mnTpRd", member), 111.0f);  // governing value of the opening row
    EXPECT_EQ(field("culvert", "MxLoCd", member), 102.0f);  // the barrel crown
    EXPECT_EQ(field("multiopen", "elev_Weir", opening), 109.0f);
    EXPECT_EQ(field("multiopen", "qWeir", opening), 7.0f);
    // Without an opening row, CB keeps its own limits 40..42 and 41..43 widened by 2. Its MxLoCd
    // is the higher of 102 and 103.
    EXPECT_EQ(field("culvert", "LIfStaCompU", lone), 38.0f);
    EXPECT_EQ(field("culvert", "RIfStaCompD", lone), 45.0f);
    EXPECT_EQ(field("culvert", "mnTpRd", lone), 108.0f);
    EXPECT_EQ(field("culvert", "MxLoCd", lone), 103.0f);
}

// Only the Up internal section gets the culvert length 30. With no Section 3 there is no channel
// length to subtract from, so Dn keeps its 7.
TEST_F(PostProcessCulvert, NoSection3LeavesTheDownstreamLengthAlone) {
    tmpStructure(400, "Culvert", 1);  // no bounding sections
    culvert(400, "C1", {{"group", 1}, {"Length", 30.0f}, {"up_dist", 5.0f}});
    csRow(400, "C1-Up", 1, {{"rlen chl", 0.0f}});
    csRow(400, "C1-Dn", 1, {{"rlen chl", 7.0f}});
    ASSERT_EQ(postprocess(state, ui), 0);
    EXPECT_EQ(column("SELECT [rlen chl] FROM cs WHERE rs = 400 ORDER BY rowid"), (std::vector<float>{30, 7}));
}

// A missing database makes postprocess return -1 and post one critical error text, whereas
// computeIneffSta stays silent.
TEST_F(PostProcess, MissingDatabaseIsAFailure) {
    db.reset();
    std::filesystem::remove(state.checkDatabasePath());
    EXPECT_EQ(postprocess(state, ui), -1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ERROR: postprocess()"}));
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::Critical);
}

// The finder reads the section labels of the structure's own field set: 350 in set 2 is Section 3,
// not 330 in set 1. The 250 row of another river is not picked. An ordinal with no section, or a
// station with no structure, gives nullopt.
TEST_F(PostProcess, SectionFinderUsesTheFieldSetOfTheOrdinal) {
    tmpSection(350, 3, 300, 2);  // even structure: second field set
    tmpSection(330, 3, 300, 1);  // a label of another (odd) structure at the same station number
    tmpStructure(300, "Culvert", 2);
    tmpSection(250, 2, 300, 2);
    tmpSection(250, 2, 300, 2, "Other River");
    SectionFinder finder(*db);
    EXPECT_EQ(finder.oddEven("Creek", "Main", 300), 2);
    const auto s = finder.find("Creek", "Main", 300);
    EXPECT_EQ(s[3], 350.0f);
    EXPECT_EQ(s[2], 250.0f);
    EXPECT_EQ(s[4], std::nullopt);
    EXPECT_EQ(finder.find("Creek", "Main", 999)[3], std::nullopt);
}

}  // namespace
}  // namespace hydrovet::extract
