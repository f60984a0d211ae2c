// TYPE OF FLOW CHECK of inline weirs (IW TF 01 to 05) on a hand-made inline structure at RS 100
// with its four bounding sections, natural profile 1 and floodway profile 2: gated and ungated
// rows, the natural gates kept per gate group, UNKNOWN rows, the minimum weir flow elevation, bad
// input and the failure that ends the whole check.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "checks/structure/structure_context.h"
#include "structure_fixture.h"

namespace hydrovet::checks::structure_test {
namespace {

using Lines = std::vector<std::string>;

class StrucInlineFlow : public StructureFixture {
protected:
    void SetUp() override {
        StructureFixture::SetUp();
        state.floodwayProfile = 2;
        state.floodwayProfileName = "FW";
        section(130, 4, 100, 1, {1, 2});
        section(120, 3, 100, 1, {1, 2});
        structureRow(100, "Inline", 1, {"Inline"}, {1, 2});
        section(90, 2, 100, 1, {1, 2});
        section(80, 1, 100, 1, {1, 2});
    }
    // One row of `inline`: a gate group (or the ungated weir) for one profile.
    void gate(int seqNo, int profile, const std::string& name, Fields extra = {}) {
        Fields f{{"rs", 100.0f},       {"profNo", profile},   {"seq", seqNo},          {"gate name", name},
                 {"typeFlow", "Gate Flow"}, {"gateQTotal", 300.0f}, {"qWeir", 0.0f},  {"gateOpen", 2.0f},
                 {"gateOpenHit", 2.5f}, {"elev_Weir", 0.0f},  {"MnTpRdU", 58.0f},      {"MnTpRdD", 58.0f},
                 {"MinTopRd", 58.0f},   {"LAbutStU", 200.0f}, {"RAbutStU", 400.0f},    {"LAbutStD", 200.0f},
                 {"RAbutStD", 400.0f},  {"Dist_up_xs", 10.0f}, {"Width_deck_road", 5.0f}};
        for (auto& e : extra) {
            bool replaced = false;
            for (auto& field : f)
                if (checkdb::compareText(field.first, e.first) == 0) field.second = e.second, replaced = true;
            if (!replaced) f.push_back(e);
        }
        row("inline", f);
    }
    static std::vector<std::string> family(const CheckResult& result) {
        std::vector<std::string> out;
        for (const std::string& code : codes(result))
            if (code.rfind("IW", 0) == 0) out.push_back(code);
        return out;
    }
    Lines typeFlowSection() const { return block("TYPE OF FLOW CHECK", "DISTANCE CHECK"); }
};

// Two gate groups and both profiles: one IW TF 01 per row in seq order (not table order), the
// gate's name on the code line, the discharges as read.
TEST_F(StrucInlineFlow, OneMessagePerRowInSeqOrder) {
    gate(3, 2, "Gate #1", {{"gateQTotal", 310.5f}});
    gate(1, 1, "Gate #1", {{"typeFlow", "Gate and Weir Flow"}, {"qWeir", 12.25f}});
    gate(4, 2, "Gate #2", {{"gateQTotal", 0.0f}, {"typeFlow", "Weir Flow"}, {"qWeir", 40.0f}});
    gate(2, 1, "Gate #2");
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(typeFlowSection(),
              (Lines{"TYPE OF FLOW CHECK",
                     "------------------ ",
                     "",
                     "RS:       100 ",
                     "IW TF 01  Gate ID is Gate #1",
                     "          Type of flow is Gate and Weir Flow because,",
                     "          1. Gate Flow discharge is equal to 300",
                     "          2. Weir Flow discharge is equal to 12.25",
                     "",
                     "RS:       100 ",
                     "IW TF 01  Gate ID is Gate #2",
                     "          Type of flow is Gate Flow because,",
                     "          1. Gate Flow discharge is equal to 300",
                     "          2. Weir Flow discharge is equal to 0",
                     "",
                     "RS:       100 ",
                     "IW TF 01  Gate ID is Gate #1",
                     "          Type of flow is Gate Flow because,",
                     "          1. Gate Flow discharge is equal to 310.5",
                     "          2. Weir Flow discharge is equal to 0",
                     "",
                     "RS:       100 ",
                     "IW TF 01  Gate ID is Gate #2",
                     "          Type of flow is Weir Flow because,",
                     "          1. Gate Flow discharge is equal to 0",
                     "          2. Weir Flow discharge is equal to 40",
                     ""}));
    EXPECT_EQ(family(result), (std::vector<std::string>{"IW TF 01", "IW TF 01", "IW TF 01", "IW TF 01"}));
}

// The floodway row of a gate group is compared with the natural row of the same group, whatever
// group was read last.
TEST_F(StrucInlineFlow, GatesComparedWithTheirOwnGroupsNaturalRow) {
    struct Case {
        std::string name;
        float natural1Open, natural2Open, floodway1Open, floodway2Open;
        float natural1Height, floodway1Height;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases{
        {"each group as in the natural profile", 2, 3, 2, 3, 2.5f, 2.5f, {"IW TF 01", "IW TF 01", "IW TF 01", "IW TF 01"}},
        {"group 1 opens one more gate", 2, 3, 3, 3, 2.5f, 2.5f,
         {"IW TF 01", "IW TF 01", "IW TF 01", "IW TF 02", "IW TF 01"}},
        {"group 1 opens higher", 2, 3, 2, 3, 2.5f, 3.0f, {"IW TF 01", "IW TF 01", "IW TF 01", "IW TF 03", "IW TF 01"}},
        {"group 1 both", 2, 3, 3, 3, 2.5f, 3.0f,
         {"IW TF 01", "IW TF 01", "IW TF 01", "IW TF 02", "IW TF 03", "IW TF 01"}},
        // 2.4 gates as a whole number is 2: the natural 2.4 as read differs from it.
        {"fractional natural count", 2.4f, 3, 2.4f, 3, 2.5f, 2.5f,
         {"IW TF 01", "IW TF 01", "IW TF 01", "IW TF 02", "IW TF 01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM inline");
        gate(1, 1, "Gate #1", {{"gateOpen", c.natural1Open}, {"gateOpenHit", c.natural1Height}});
        gate(2, 1, "Gate #2", {{"gateOpen", c.natural2Open}, {"gateOpenHit", 4.0f}});
        gate(3, 2, "gate #1", {{"gateOpen", c.floodway1Open}, {"gateOpenHit", c.floodway1Height}});
        gate(4, 2, "Gate #2", {{"gateOpen", c.floodway2Open}, {"gateOpenHit", 4.0f}});
        EXPECT_EQ(family(run()), c.codes);
    }
}

TEST_F(StrucInlineFlow, GateMessageTexts) {
    gate(1, 1, "Gate #1", {{"gateOpen", 2.0f}, {"gateOpenHit", 2.5f}});
    gate(2, 1, "Gate #2", {{"gateOpen", 5.0f}, {"gateOpenHit", 1.0f}});
    gate(3, 2, "Gate #1", {{"gateOpen", 3.0f}, {"gateOpenHit", 3.25f}});
    const CheckResult result = run();
    EXPECT_EQ(linesOf(result, "IW TF 02"),
              (Lines{"RS:  100", "IW TF 02  Gate ID is Gate #1",
                     "          The number of gates open for natural profile is 2",
                     "          However, the number of gates open for floodway profile is 3",
                     "          Please investigate the number of gates open."}));
    EXPECT_EQ(linesOf(result, "IW TF 03"),
              (Lines{"RS:  100", "IW TF 03  Gate ID is Gate #1",
                     "          The gate opening height for natural profile is 2.5",
                     "          However, the gate opening height for floodway profile is 3.25",
                     "          Please investigate the gate opening height."}));
    // Each follows the row's IW TF 01 after one empty line.
    const Lines section = typeFlowSection();
    const auto tf02 = std::find(section.begin(), section.end(), "IW TF 02  Gate ID is Gate #1");
    ASSERT_NE(tf02, section.end());
    EXPECT_EQ(*(tf02 - 2), "");
    EXPECT_EQ(*(tf02 - 3), "          2. Weir Flow discharge is equal to 0");
}

// An ungated weir: no "Gate ID is" and never IW TF 02/03, even when its rows differ.
TEST_F(StrucInlineFlow, UngatedWeir) {
    gate(1, 1, "", {{"typeFlow", "Weir Flow"}, {"gateQTotal", 0.0f}, {"qWeir", 900.0f}, {"gateOpen", 0.0f}});
    gate(2, 2, "", {{"typeFlow", "Weir Flow"}, {"gateQTotal", 0.0f}, {"qWeir", 950.5f}, {"gateOpen", 1.0f},
                    {"gateOpenHit", 1.0f}});
    const CheckResult result = run();
    EXPECT_EQ(family(result), (std::vector<std::string>{"IW TF 01", "IW TF 01"}));
    EXPECT_EQ(linesOf(result, "IW TF 01", 1),
              (Lines{"RS:       100 ", "IW TF 01  Type of flow is Weir Flow because,",
                     "          1. Gate Flow discharge is equal to 0", "          2. Weir Flow discharge is equal to 950.5"}));
}

// UNKNOWN: IW TF 04 without a location line, the stop flag untouched and the next rows reported.
TEST_F(StrucInlineFlow, UnknownRowAndTheNextRows) {
    gate(1, 1, "Gate #1", {{"typeFlow", "UNKNOWN"}});
    gate(2, 1, "Gate #2");
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(family(result), (std::vector<std::string>{"IW TF 04", "IW TF 01"}));
    const Lines section = typeFlowSection();
    ASSERT_GE(section.size(), 10u);
    EXPECT_EQ(Lines(section.begin(), section.begin() + 10),
              (Lines{"TYPE OF FLOW CHECK", "------------------ ", "", "IW TF 04  Type of flow is UNKNOWN.",
                     "          HYDROVET can not find MxLoCd or MnTpRd elevation ",
                     "          or the given conditions do not satisfy the type of flow",
                     "          specified in the HYDROVET program.",
                     "          Please review the ground and road data, and encroachment stations.",
                     "          or please review the message, IW TF 01", ""}));
    const Lines lines = reportLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DISTANCE CHECK"), lines.end());
}

// The minimum weir flow elevation against the larger minimum top of the weir.
TEST_F(StrucInlineFlow, MinimumWeirFlowElevation) {
    struct Case {
        float elevWeir, mnTpRdU, mnTpRdD;
        bool written;
    };
    for (const Case& c : {Case{58.0f, 58.0f, 57.0f, false}, Case{58.0f, 57.0f, 58.0f, false},
                          Case{58.5f, 57.0f, 58.25f, true}, Case{0.0f, 58.0f, 58.0f, false}}) {
        SCOPED_TRACE(c.elevWeir);
        exec("DELETE FROM inline");
        gate(1, 1, "Gate #1", {{"elev_Weir", c.elevWeir}, {"MnTpRdU", c.mnTpRdU}, {"MnTpRdD", c.mnTpRdD}});
        const CheckResult result = run();
        if (!c.written) {
            EXPECT_EQ(family(result), (std::vector<std::string>{"IW TF 01"}));
            continue;
        }
        EXPECT_EQ(linesOf(result, "IW TF 05"),
                  (Lines{"RS:       100 This is Inline.",
                         "IW TF 05  A value of 58.5 is specified in the MinWeirFlowEl box under",
                         "          Inline Weir Station Elevation Editor window.",
                         "          It is greater than the computed MnTpRd of 58.25 from the ground",
                         "          and weir data.",
                         "          The WSEL upstream of the weir may be changed if the box is left blank.",
                         "          Please delete this value and rerun the plan, unless there is a",
                         "          reason to specify this value."}));
    }
}

// Bad input: a gate group without floodway rows, a floodway group without natural rows, missing
// texts and values that are not finite numbers: the report is complete and holds neither
// "Infinity" nor "NaN" in this section.
TEST_F(StrucInlineFlow, BadInputLeavesTheReportComplete) {
    const float inf = std::numeric_limits<float>::infinity();
    gate(1, 1, "Gate #1", {{"gateOpen", 2.0f}});
    gate(2, 1, "Gate #2", {{"gateOpen", 2.0f}});
    gate(3, 2, "Gate #3", {{"gateOpen", 4.0f}});  // no natural row of its own
    gate(4, 2, "Gate #1", {{"gateOpen", inf}, {"gateOpenHit", inf}, {"gateQTotal", inf}, {"elev_Weir", inf}});
    gate(5, 1, "Gate #4");
    exec("UPDATE inline SET [gate name]=NULL, [typeFlow]=NULL WHERE [seq]=5");
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(family(result), (std::vector<std::string>{"IW TF 01", "IW TF 01", "IW TF 01", "IW TF 01", "IW TF 01"}));
    EXPECT_EQ(linesOf(result, "IW TF 01", 3)[3], "          1. Gate Flow discharge is equal to -9999");
    EXPECT_EQ(linesOf(result, "IW TF 01", 4)[1], "IW TF 01  Type of flow is  because,");
    for (const std::string& line : typeFlowSection()) {
        EXPECT_EQ(line.find("Infinity"), std::string::npos) << line;
        EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
    }
    EXPECT_EQ(reportLines().back(), "---END");
}

// Without a floodway profile only the natural rows are read.
TEST_F(StrucInlineFlow, NaturalProfileOnly) {
    state.floodwayProfile = 0;
    state.floodwayProfileName.clear();
    gate(1, 1, "Gate #1");
    gate(2, 2, "Gate #1", {{"gateOpen", 3.0f}});
    EXPECT_EQ(family(run()), (std::vector<std::string>{"IW TF 01"}));
}

// An inline weir of another reach at the same station is not this structure's.
TEST_F(StrucInlineFlow, RowsOfAnotherReachAtTheSameStation) {
    gate(1, 1, "Gate #1");
    row("inline", {{"river_id", river}, {"reach_id", "Lower"}, {"rs", 100.0f}, {"profNo", 1}, {"seq", 2},
                   {"gate name", "Gate #9"}, {"typeFlow", "UNKNOWN"}},
        false);
    EXPECT_EQ(family(run()), (std::vector<std::string>{"IW TF 01"}));
}

// The inline weir check arms no handler of its own: a failure inside it is the structure check's
// failure. The bridge check traps its own. Both called as the driver calls them.
TEST_F(StrucInlineFlow, FailureEndsTheWholeCheck) {
    test::TempDir out;
    checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
    db.exec("DROP TABLE inline");
    db.exec("DROP TABLE bridge");
    CheckReport report("strucCheck", out / "x.br", fixedClock("1/4/2011", "10:00:00 AM"));
    report.create();
    structure::StructureContext ctx(report, db, state, ui);
    ctx.resetSections();
    ctx.river = river;
    ctx.reach = reach;
    ctx.rs = 100.0f;
    ctx.type = "Inline";
    EXPECT_THROW(structure::typeFlowChecks(ctx), std::exception);
    EXPECT_TRUE(ui.messages.empty());

    ctx.type = "Bridge";
    EXPECT_NO_THROW(structure::typeFlowChecks(ctx));
    ASSERT_EQ(ui.messages.size(), 2u);  // natural and floodway profile
    EXPECT_EQ(ui.messages[0].text, "ERROR: typeFlowCheck_br()");
    EXPECT_EQ(ui.messages[1].text, "ERROR: typeFlowCheck_br()");
}

}  // namespace
}  // namespace hydrovet::checks::structure_test
