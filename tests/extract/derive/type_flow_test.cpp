// Type of flow of bridges and culverts and the coefficients of a bridge reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/derive/derive_fixture.h"
#include "extract/derive/type_flow.h"

namespace hydrovet::extract {
namespace {

using derive_test::DeriveTest;
using derive_test::Fields;

// Going by the case comments, field one is EG3, field three the upstream low chord, field four the
// downstream low chord and field five the top of road (0 means none); the second field is the
// tailwater compared with field four, and either of the two trailing flags set false gives
// UNKNOWN.
TEST(BridgeTypeFlow, Rules) {
    const struct {
        BridgeFlowInput in;
        const char* expected;
    } cases[] = {
        {{100, 95, 104, 103, 110}, "Low Flow"},
        {{104, 95, 104, 103, 110}, "Sluicegate Pressure Flow"},  // EG3 equal to the low chord reaches it
        {{105, 103, 104, 103, 110}, "Submerged Pressure Flow"},  // tailwater at the downstream low chord
        {{110, 95, 104, 103, 110}, "Sluicegate Pressure Flow"},  // EG3 equal to the top of road: no weir flow
        {{111, 95, 112, 103, 110}, "Low and Weir Flow"},
        {{111, 95, 104, 103, 110}, "Sluicegate Pressure and Weir Flow"},
        {{111, 104, 104, 103, 110}, "Submerged Pressure and Weir Flow"},
        {{100, 95, 104, 103, 0}, "UNKNOWN"},  // no top of road
        {{100, 95, 104, 103, 110, false, true}, "UNKNOWN"},
        {{100, 95, 104, 103, 110, true, false}, "UNKNOWN"},
    };
    // Boundaries are inclusive: EG3 104 equals the low chord and is pressure flow, EG3 110 equals
    // the road and is not weir flow, and 111 is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(bridgeTypeFlow(c.in), c.expected);
    }
}

// With area 10 and rise 4, q of 100 counts as ratio above 4, q of 20 below, and q of 80 exactly 4,
// which gives UNKNOWN; area -9999 is the arch path, where 105 is the case named 1.2 rises of
// headwater and 104.9 falls just under it.
TEST(CulvertTypeFlow, Rules) {
    // eg3, u (inlet crown), d (outlet crown), t, area, rise, q, ws in, ws out
    const struct {
        const char* name;
        CulvertFlowInput in;
        const char* expected;
    } cases[] = {
        {"below the crown", {101, 104, 103, 110, 10, 4, 10, 102, 101}, "Low Flow"},
        {"inlet and outlet submerged", {105, 104, 103, 110, 10, 4, 100, 104, 103}, "Pressure Flow"},
        {"ratio below 4", {105, 104, 103, 110, 10, 4, 20, 103, 101}, "Low Flow"},
        {"ratio above 4", {105, 104, 103, 110, 10, 4, 100, 103, 101}, "Pressure Flow"},
        {"ratio of exactly 4", {105, 104, 103, 110, 10, 4, 80, 103, 101}, "UNKNOWN"},
        {"ratio above 4, outlet submerged", {105, 104, 103, 110, 10, 4, 100, 103, 104}, "Pressure Flow"},
        {"ratio below 4, inlet submerged", {105, 104, 103, 110, 10, 4, 20, 105, 101}, "Low Flow"},
        {"over the road below the crown", {111, 112, 103, 110, 10, 4, 10, 102, 101}, "Low and Weir Flow"},
        {"over the road, submerged", {111, 104, 103, 110, 10, 4, 10, 105, 104}, "Pressure and Weir Flow"},
        {"over the road, ratio above 4", {111, 104, 103, 110, 10, 4, 100, 103, 101}, "Pressure and Weir Flow"},
        {"over the road, ratio below 4", {111, 104, 103, 110, 10, 4, 20, 103, 101}, "Low and Weir Flow"},
        {"arch with headwater 1.2 rises", {105, 104, 103, 110, -9999, 5, 50, 103, 101}, "Pressure Flow"},
        {"arch with less headwater", {104.9f, 104, 103, 110, -9999, 5, 50, 103, 101}, "Low Flow"},
        {"arch submerged", {104.5f, 104, 103, 110, -9999, 5, 50, 104, 103}, "Pressure Flow"},
        {"arch over the road", {105, 104, 103, 100, -9999, 5, 50, 103, 101}, "Pressure and Weir Flow"},
        {"arch over the road, less headwater", {104.9f, 104, 103, 100, -9999, 5, 50, 103, 101}, "Low and Weir Flow"},
        {"no area", {105, 104, 103, 110, 0, 5, 50, 103, 101}, "Pressure Flow"},
        {"fully blocked barrel", {105, 104, 103, 110, -9999, 0, 50, 103, 101}, "UNKNOWN"},
        {"negative rise", {105, 104, 103, 110, 10, -1, 50, 103, 101}, "UNKNOWN"},
        {"no top of road", {101, 104, 103, 0, 10, 4, 10, 102, 101}, "UNKNOWN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(culvertTypeFlow(c.in), c.expected);
    }
    // The same inputs as "below the crown" give Low Flow; clearing only upstreamAbutments turns
    // the result into UNKNOWN.
    CulvertFlowInput noAbutments{101, 104, 103, 110, 10, 4, 10, 102, 101};
    noAbutments.upstreamAbutments = false;
    EXPECT_EQ(culvertTypeFlow(noAbutments), "UNKNOWN");
}

class TypeFlow : public DeriveTest {
protected:
    // Lays out Sections 4 and 3 at rs+100 and rs+50, the structure at rs, then Sections 2 and 1 at
    // rs-50 and rs-100; the field set follows the parity of oddEven, as in the structure order.
    void sections(float rs, const std::string& kind, int oddEven, bool withSection2 = true) {
        const int set = oddEven % 2 ? 1 : 2;
        tmpSection(rs + 100, 4, rs, set);
        tmpSection(rs + 50, 3, rs, set);
        tmpStructure(rs, kind, oddEven);
        if (withSection2) tmpSection(rs - 50, 2, rs, set);
        tmpSection(rs - 100, 1, rs, set);
    }
    // Extra fields are appended after the key fields, not merged, so callers must not repeat a key
    // field.
    void cs(float rs, int profNo, Fields extra, const std::string& reach = "Main", const std::string& struc = " ") {
        Fields f{{"river_id", "Creek"}, {"reach_id", reach}, {"rs", rs}, {"struc", struc}, {"profNo", profNo}};
        f.insert(f.end(), extra.begin(), extra.end());
        insert("cs", f);
    }
    // Starts from default abutment stations; an extra with the same name replaces its default and
    // any other extra is appended, then the new rowid is returned.
    std::int64_t structureRow(const std::string& table, float rs, int profNo, Fields extra) {
        Fields f{{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"profNo", profNo}, {"LAbutStU", 5.0f},
                 {"RAbutStU", 35.0f}, {"LAbutStD", 7.0f}, {"RAbutStD", 33.0f}};
        for (auto& [name, value] : extra) {
            bool replaced = false;
            for (auto& field : f)
                if (field.first == name) {
                    field.second = value;
                    replaced = true;
                }
            if (!replaced) f.emplace_back(name, value);
        }
        return insert(table, f);
    }
    std::string typeFlow(const std::string& table, std::int64_t rowid) {
        // A NULL typeFlow is returned as "<null>" so the tests can tell it apart from an empty
        // text.
        return text("SELECT typeFlow FROM " + table + " WHERE rowid = ?", {rowid}).value_or("<null>");
    }
};

// Worked example for bridge profile 1: EG 100 at Section 3 (250) is below the low chord 104 and
// tailwater 95 at Section 2 is below 103, giving Low Flow; in profile 2 EG 111 exceeds the road
// 110 and tailwater 104 reaches 103, giving Submerged Pressure and Weir Flow. The "Other" reach
// row at 250 must be ignored.
TEST_F(TypeFlow, ClassifiesEveryProfileFromItsSections) {
    state.profileCount = 2;
    sections(200, "Bridge", 1);
    cs(250, 1, {{"eg El", 200.0f}}, "Other");  // another reach at the same station
    cs(250, 1, {{"eg El", 100.0f}});
    cs(250, 2, {{"eg El", 111.0f}});
    cs(150, 1, {{"wSel", 95.0f}});
    cs(150, 2, {{"wSel", 104.0f}});
    const Fields bridge{{"mxLoCdU", 104.0f}, {"mxLoCdD", 103.0f}, {"MinTopRd", 110.0f}};
    const auto b1 = structureRow("bridge", 200, 1, bridge);
    const auto b2 = structureRow("bridge", 200, 2, bridge);

    sections(400, "Culvert", 2);
    cs(450, 1, {{"eg El", 101.0f}});
    cs(350, 1, {{"wSel", 95.0f}});
    const Fields culvert{{"mxLoCdU", 104.0f}, {"mxLoCdD", 103.0f}, {"MinTopRd", 110.0f}, {"area", 10.0f},
                         {"rise", 4.0f},     {"culv q", 10.0f},    {"culv ws in", 102.0f}, {"culv ws out", 101.0f}};
    const auto c1 = structureRow("culvert", 400, 1, culvert);
    const auto c2 = structureRow("culvert", 400, 2, culvert);  // profile 2 has no result at Section 3

    sections(600, "MultiOpen", 3);
    cs(650, 1, {{"eg El", 105.0f}});
    cs(550, 1, {{"wSel", 95.0f}});
    const auto mb = structureRow("bridge", 600, 1, bridge);
    const auto mc = structureRow("culvert", 600, 1, culvert);

    // Without Section 2 there is no tailwater, and the bridge keeps the typeFlow it already held.
    sections(800, "Bridge", 5, false);  // no Section 2
    const auto kept = structureRow("bridge", 800, 1, {{"typeFlow", "kept"}, {"MinTopRd", 110.0f}});
    cs(850, 1, {{"eg El", 100.0f}});

    // Profile 2 of the culvert has no Section 3 result, so its typeFlow, preset here to "kept", is
    // left as it was.
    db->exec("UPDATE culvert SET typeFlow = 'kept' WHERE rowid = ?", {c2});
    // computeTypeFlow returns false on success and true on failure, the reverse of computeBrCcCe.
    ASSERT_FALSE(computeTypeFlow(state, ui));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(typeFlow("bridge", b1), "Low Flow");
    EXPECT_EQ(typeFlow("bridge", b2), "Submerged Pressure and Weir Flow");
    EXPECT_EQ(typeFlow("culvert", c1), "Low Flow");
    EXPECT_EQ(typeFlow("culvert", c2), "kept");
    // The multiple opening's bridge row gets EG 105 above the low chord 104 with tailwater 95
    // below 103 and the road at 110, hence Sluicegate Pressure Flow.
    EXPECT_EQ(typeFlow("bridge", mb), "Sluicegate Pressure Flow");
    EXPECT_EQ(typeFlow("culvert", mc), "Low Flow");  // ratio 10 / (10 * 2) below 4
    EXPECT_EQ(typeFlow("bridge", kept), "kept");
}

TEST_F(TypeFlow, BridgeWithoutAbutmentsIsUnknown) {
    sections(200, "Bridge", 1);
    cs(250, 1, {{"eg El", 100.0f}});
    cs(150, 1, {{"wSel", 95.0f}});
    // Abutment stations of -9999 make the bridge UNKNOWN although its elevations alone would give
    // Low Flow.
    const auto b = structureRow("bridge", 200, 1, {{"mxLoCdU", 104.0f}, {"mxLoCdD", 103.0f}, {"MinTopRd", 110.0f},
                                                   {"LAbutStU", -9999.0f}, {"RAbutStU", -9999.0f}});
    ASSERT_FALSE(computeTypeFlow(state, ui));
    EXPECT_EQ(typeFlow("bridge", b), "UNKNOWN");
}

TEST_F(TypeFlow, FailureStopsTheExtraction) {
    // Closing the handle and deleting the check database makes both steps fail; each adds its own
    // Critical error message, and computeBrCcCe still runs after computeTypeFlow has failed.
    db.reset();
    std::filesystem::remove(state.checkDatabasePath());
    EXPECT_TRUE(computeTypeFlow(state, ui));
    EXPECT_EQ(texts(), (std::vector<std::string>{"ERROR: computeTypeFlow()"}));
    EXPECT_EQ(computeBrCcCe(state, ui), -1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ERROR: computeTypeFlow()", "ERROR: computeBrCcCe()"}));
    EXPECT_EQ(ui.messages[1].icon, platform::Icon::Critical);
}

// A bridge at 200 with Sections 4..1 at 300, 250, 150 and 100.
class BrCcCe : public TypeFlow {
protected:
    // Every section and both bridge sides get cs rows for two profiles in reach Main and in reach
    // Other; only profile 1 has hydrovet values and a bridge row.
    void SetUp() override {
        TypeFlow::SetUp();
        state.profileCount = 2;
        sections(200, "Bridge", 1);
        for (float rs : {300.0f, 250.0f, 150.0f})
            for (int p = 1; p <= 2; ++p) {
                cs(rs, p, {});
                cs(rs, p, {}, "Other");
            }
        cs(100, 1, {{"hydro dpth lob", 2.0f}, {"hydro dpth chl", 8.0f}, {"hydro dpth rob", 4.0f}});
        cs(100, 2, {{"hydro dpth chl", 8.0f}});  // no left overbank depth: nothing for profile 2
        cs(100, 1, {}, "Other");
        for (int p = 1; p <= 2; ++p) {
            // Both sides of the bridge are in cs, so the bridge station yields two rows per
            // profile.
            cs(200, p, {}, "Main", "Bridge #1-Up");
            cs(200, p, {}, "Main", "Bridge #1-Dn");
        }
        // Top widths are 200 at Section 4, 50 on the bridge's upstream side and 60 on its
        // downstream side; Froude numbers are 0.5 at Section 2 and 0.4 at Section 1.
        hydrovet(300, "  ", {{"topwdthAct", 200.0f}});
        hydrovet(150, "  ", {{"Froude", 0.5f}});
        hydrovet(100, "  ", {{"Froude", 0.4f}});
        hydrovet(200, "Bridge #1-Up", {{"topwdthAct", 50.0f}});
        hydrovet(200, "Bridge #1-Dn", {{"topwdthAct", 60.0f}});
        // Abutments 10 and 90 span 80 for the pressure-flow width ratio.
        bridge = structureRow("bridge", 200, 1, {{"LAbutStU", 10.0f}, {"RAbutStU", 90.0f}});
    }
    void hydrovet(float rs, const std::string& struc, Fields extra) {
        Fields f{{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", rs}, {"struc", struc}, {"profNo", 1}};
        f.insert(f.end(), extra.begin(), extra.end());
        insert("hydrovet", f);
    }
    std::int64_t bridge = 0;
};

// cc is written for profile 1 at Sections 4, 3, 2, 1 and both bridge rows: low and low-with-weir
// flow use the upstream top width, 50 / 200 = 0.25, while pressure flow uses the abutments, (90 -
// 10) / 200 = 0.4.
TEST_F(BrCcCe, WidthRatioByTypeOfFlow) {
    const struct {
        const char* typeFlow;
        float leftAbutment;
        float cc;
    } cases[] = {
        {"Low Flow", 10, 0.25f},                      // opening top width 50 / 200
        {"Low and Weir Flow", 10, 0.25f},             // also from the top widths
        {"Submerged Pressure Flow", 10, 0.4f},        // abutments (90 - 10) / 200
        {"Sluicegate Pressure and Weir Flow", -9999, -12345},  // no left abutment: cc untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeFlow);
        // Resetting cc before each case lets -12345 show that a case left the column untouched.
        db->exec("UPDATE cs SET cc = -12345");
        db->exec("UPDATE bridge SET typeFlow = ?, LAbutStU = ? WHERE rowid = ?", {c.typeFlow, c.leftAbutment, bridge});
        ASSERT_EQ(computeBrCcCe(state, ui), 0);
        for (float rs : {300.0f, 250.0f, 150.0f, 100.0f, 200.0f})
            EXPECT_EQ(column("SELECT cc FROM cs WHERE reach_id = 'Main' AND rs = ? AND profNo = 1", {rs}),
                      std::vector<float>(rs == 200.0f ? 2 : 1, c.cc));
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BrCcCe, ExpansionDepthAndFroudeRatios) {
    db->exec("UPDATE bridge SET typeFlow = 'Low Flow'");
    ASSERT_EQ(computeBrCcCe(state, ui), 0);
    const auto at = [&](const char* f, float rs, int p, const char* reach = "Main") {
        return column(std::string("SELECT ") + f + " FROM cs WHERE reach_id = ? AND rs = ? AND profNo = ?",
                      {reach, rs, p});
    };
    // dob_dc comes from the Section 1 depths: mean overbank (2 + 4) / 2 = 3 over channel 8 gives
    // 0.375, and fc2_fc1 is Section 2's Froude over Section 1's, 0.5 / 0.4 = 1.25.
    EXPECT_EQ(at("dob_dc", 250, 1), (std::vector<float>{0.375f}));  // (2 + 4) / 2 / 8
    EXPECT_EQ(at("fc2_fc1", 150, 1), (std::vector<float>{1.25f}));  // 0.5 / 0.4
    ASSERT_EQ(at("ce", 100, 1).size(), 1u);
    // ce = 0.57 × 0.375 - 0.09 + 0.075 × 1.25 = 0.21375 - 0.09 + 0.09375 = 0.2175.
    EXPECT_NEAR(at("ce", 100, 1)[0], 0.57 * 0.375 - 0.09 + 0.075 * 1.25, 1e-6);
    // Profile 2 has no depths at Section 1, the other reach is another stream: untouched.
    EXPECT_EQ(at("cc", 250, 2), (std::vector<float>{-12345}));
    EXPECT_EQ(at("cc", 250, 1, "Other"), (std::vector<float>{-12345}));
    EXPECT_EQ(at("ce", 100, 1, "Other"), (std::vector<float>{-12345}));
}

TEST_F(BrCcCe, ZeroTopWidthAtSection4GivesNoWidthRatio) {
    // With a top width of 0 at Section 4 the ratio is skipped rather than divided; fc2_fc1 is
    // still written, so only cc is affected.
    db->exec("UPDATE hydrovet SET topwdthAct = 0 WHERE rs = 300");
    db->exec("UPDATE bridge SET typeFlow = 'Submerged Pressure Flow'");
    ASSERT_EQ(computeBrCcCe(state, ui), 0);
    // No width ratio: cc keeps what it held (no marker that the NT table would copy).
    EXPECT_EQ(column("SELECT cc FROM cs WHERE reach_id = 'Main' AND rs = 250 AND profNo = 1"),
              (std::vector<float>{-12345}));
    EXPECT_EQ(column("SELECT fc2_fc1 FROM cs WHERE reach_id = 'Main' AND rs = 250 AND profNo = 1"),
              (std::vector<float>{1.25f}));
}

TEST_F(BrCcCe, MissingSection4GivesNoWidthRatio) {
    // Removing Section 4 from tmp removes the width ratio but not the depth ratio, and the 300 row
    // is no longer updated.
    db->exec("DELETE FROM tmp WHERE RS = 300");
    db->exec("UPDATE bridge SET typeFlow = 'Low Flow'");
    ASSERT_EQ(computeBrCcCe(state, ui), 0);
    EXPECT_EQ(column("SELECT cc FROM cs WHERE reach_id = 'Main' AND rs = 250 AND profNo = 1"),
              (std::vector<float>{-12345}));  // untouched
    EXPECT_EQ(column("SELECT dob_dc FROM cs WHERE reach_id = 'Main' AND rs = 250 AND profNo = 1"),
              (std::vector<float>{0.375f}));
    // Section 4 itself is no longer in the reach of the bridge.
    EXPECT_EQ(column("SELECT cc FROM cs WHERE reach_id = 'Main' AND rs = 300 AND profNo = 1"),
              (std::vector<float>{-12345}));
}

}  // namespace
}  // namespace hydrovet::extract
