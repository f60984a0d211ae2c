// Culvert type of flow (CV LF 01, CV PF 01, CV LW 01, CV PW 01, CV LW/PW 02 and 03, CV TF 01) on
// a hand-made culvert: the reasons without and with a flow area, the weir flow messages, a type
// of flow that is unknown, the floodway profile, and culverts whose rise, flow area or Section 3
// are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "culvert_fixture.h"
#include "extract/derive/type_flow.h"

namespace hydrovet::checks::structure_test {
namespace {

const std::string T = "          ";  // the ten blanks before a further line of a message

// The type of flow the extraction derives for the culvert of the fixture (crowns at 55, rise 5)
// with these values.
std::string derivedTypeFlow(float egel3, float minTopRd, float area, float wsIn, float wsOut, float culvQ) {
    // The brace order is EGEL 3, both crowns, top of road, flow area, rise, culvert flow, then
    // inlet and outlet water surfaces. Crowns of 55 and a rise of 5 are fixed to match the
    // fixture's culvert row, so the stored type of flow and the check's own values agree.
    return extract::culvertTypeFlow({egel3, 55.0f, 55.0f, minTopRd, area, 5.0f, culvQ, wsIn, wsOut});
}

// One reason case: the culvert's flow area, energy grade and road, water surfaces and flow, and
// the lines expected after each location line.
struct FlowCase {
    const char* what;
    float area;
    float egel3;
    float minTopRd;
    float wsIn;
    float wsOut;
    float culvQ;
    std::vector<std::string> lines;  // after the culvert's location line
};

// Builds the culvert structure with Section 3 before each test.
class CulvertFlow : public CulvertFixture {
protected:
    void SetUp() override {
        CulvertFixture::SetUp();
        culvertStructure();
    }

    void runCases(const std::vector<FlowCase>& cases) {
        for (const FlowCase& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case judges only its own culvert row.
            exec("DELETE FROM culvert");
            // The culvert carries the type of flow that the extraction derives from its values;
            // over the road the weir carries the rest of the 1000 cfs of Section 3 (no weir flow
            // message).
            culvert({{"area", c.area}, {"MinTopRd", c.minTopRd}, {"culv ws in", c.wsIn}, {"culv ws out", c.wsOut},
                     {"culv q", c.culvQ}, {"qWeir", c.egel3 > c.minTopRd ? 1000.0f - c.culvQ : 0.0f},
                     {"typeFlow", derivedTypeFlow(c.egel3, c.minTopRd, c.area, c.wsIn, c.wsOut, c.culvQ)}});
            // typeFlow() hands Section 3 a flow of 1000, so over the road the culvert and weir
            // flows add up to it exactly (300 + 700) and no tolerance message appears.
            const Direct d = typeFlow(c.egel3);
            // Each message: an empty line, the location line, the code line and its reasons.
            std::vector<std::string> expected;
            for (const std::string& line : c.lines) {
                // Only code lines start with "CV " (continuation lines start with T), so each
                // message gets its empty line and location line inserted before its code line.
                if (line.rfind("CV ", 0) == 0) {
                    expected.push_back("");
                    expected.push_back(kLocation);
                }
                expected.push_back(line);
            }
            EXPECT_EQ(d.lines, expected);
            // A known type of flow must not stop the structure.
            EXPECT_FALSE(d.stopFlag);
            EXPECT_TRUE(ui.messages.empty());
        }
    }
};

// Crowns at 55, invert 50 and rise 5: (EGEL 3 - 50) / 5 is below 1.2 for an EGEL 3 below 56.
TEST_F(CulvertFlow, ReasonsWithoutFlowArea) {
    const std::string lf = "CV LF 01  Type of flow is low flow because,";
    const std::string pf = "CV PF 01  Type of flow is pressure flow because,";
    const std::string lw = "CV LW 01  Type of flow is low and weir flow because,";
    const std::string pw = "CV PW 01  Type of flow is pressure and weir flow because,";
    // Reason 4 without a flow area is the headwater ratio R: (55.5 - 50) / 5 = 1.1 is below 1.2,
    // and (57 - 50) / 5 = 1.4 is at or above it.
    const std::string rBelow = T + "4. (EGEL 3 - CulvInvUp) / Rise is less than 1.2";
    const std::string rAbove = T + "4. (EGEL 3 - CulvInvUp) / Rise is greater than or equal to 1.2";
    // Expected lines are matched as printed, including "CulvWSout" in the low flow reasons and
    // "CulvWSOut" elsewhere. Water surfaces of 55.0008 and 54.9992 lie within 0.001 of the crowns
    // and print as "equal to". In A9 the outlet line quotes MxLoCdD as "55", not "55.00". A flow
    // area of -9999 takes the same reasons as 0.
    const std::vector<FlowCase> cases{
        {"A1 below road and inlet crown", 0, 52, 58, 53, 53, 300,
         {lf, T + "1. EGEL 3 of 52 is less than or equal to MinTopRd of 58.00.",
          T + "2. EGEL 3 of 52 is less than MxLoCdU of 55.00."}},
        {"A2 inlet and outlet free, R 1.1", 0, 55.5f, 58, 53, 53, 300,
         {lf, T + "1. EGEL 3 of 55.5 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 53.00 is less than MxLoCdU of 55.00.",
          T + "3. CulvWSout of 53.00 is less than MxLoCdD of 55.00.", rBelow}},
        {"A3 outlet submerged, R 1.1", 0, 55.5f, 58, 53, 56, 300,
         {lf, T + "1. EGEL 3 of 55.5 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 53.00 is less than MxLoCdU of 55.00.",
          T + "3. CulvWSout of 56.00 is greater than or equal to MxLoCdD of 55.00.", rBelow}},
        {"A4 inlet submerged, R 1.1", 0, 55.5f, 58, 56, 53, 300,
         {lf, T + "1. EGEL 3 of 55.5 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 56.00 is greater than or equal to MxLoCdU of 55.00.",
          T + "3. CulvWSout of 53.00 is less than MxLoCdD of 55.00.", rBelow}},
        {"A5 both water surfaces within 0.001 of the crowns", 0, 57, 58, 55.0008f, 54.9992f, 300,
         {pf, T + "1. EGEL 3 of 57 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 55.00 is equal to MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 55.00 is equal to MxLoCdD of 55.00."}},
        {"A6 both above the crowns", 0, 57, 58, 56, 56, 300,
         {pf, T + "1. EGEL 3 of 57 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 56.00 is greater than MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 56.00 is greater than MxLoCdD of 55.00."}},
        {"A7 both below the crowns, R 1.4", 0, 57, 58, 53, 53, 300,
         {pf, T + "1. EGEL 3 of 57 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 53.00 is less than MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 53.00 is less than MxLoCdD of 55.00.", rAbove}},
        {"A8 outlet submerged, R 1.4", 0, 57, 58, 53, 56, 300,
         {pf, T + "1. EGEL 3 of 57 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 53.00 is less than MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 56.00 is greater than or equal to MxLoCdD of 55.00.", rAbove}},
        {"A9 inlet submerged, R 1.4: the outlet line quotes the values as text", 0, 57, 58, 56, 53.25f, 300,
         {pf, T + "1. EGEL 3 of 57 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 56.00 is greater than or equal to MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 53.25 is less than MxLoCdD of 55.", rAbove}},
        {"A10 over the road, below the inlet crown", 0, 53, 52, 53, 53, 300,
         {lw, T + "1. EGEL 3 of 53 is greater than MinTopRd of 52.00.",
          T + "2. EGEL 3 of 53 is less than MxLoCdU of 55.00."}},
        {"A11 over the road, inlet and outlet free, R 1.1", 0, 55.5f, 52, 53, 53, 300,
         {lw, T + "1. EGEL 3 of 55.5 is greater than MinTopRd of 52.00.",
          T + "2. CulvWSIn of 53.00 is less than MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 53.00 is less than MxLoCdD of 55.00.", rBelow}},
        {"A11 over the road, outlet submerged, R 1.1", 0, 55.5f, 52, 53, 56, 300,
         {lw, T + "1. EGEL 3 of 55.5 is greater than MinTopRd of 52.00.",
          T + "2. CulvWSIn of 53.00 is less than MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 56.00 is greater than or equal to MxLoCdD of 55.00.", rBelow}},
        {"A11 over the road, inlet submerged, R 1.1", 0, 55.5f, 52, 56, 53, 300,
         {lw, T + "1. EGEL 3 of 55.5 is greater than MinTopRd of 52.00.",
          T + "2. CulvWSIn of 56.00 is greater than or equal to MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 53.00 is less than MxLoCdD of 55.00.", rBelow}},
        {"A12 over the road, water surfaces at the crowns", -9999, 57, 52, 55.0008f, 54.9992f, 300,
         {pw, T + "1. EGEL 3 of 57 is greater than MinTopRd of 52.00.",
          T + "2. CulvWSIn of 55.00 is equal to MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 55.00 is equal to MxLoCdD of 55.00."}},
        {"A12 over the road, both below the crowns, R 1.4", 0, 57, 52, 53, 53, 300,
         {pw, T + "1. EGEL 3 of 57 is greater than MinTopRd of 52.00.",
          T + "2. CulvWSIn of 53.00 is less than MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 53.00 is less than MxLoCdD of 55.00.", rAbove}},
        {"A12 over the road, inlet submerged, R 1.4: the outlet line is formatted", 0, 57, 52, 56, 53.25f, 300,
         {pw, T + "1. EGEL 3 of 57 is greater than MinTopRd of 52.00.",
          T + "2. CulvWSIn of 56.00 is greater than or equal to MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 53.25 is less than MxLoCdD of 55.00.", rAbove}},
        // Both ends submerged come first: pressure flow even below the inlet crown (A1 holds too).
        {"A1 and A6 hold: pressure flow", 0, 52, 58, 56, 56, 300,
         {pf, T + "1. EGEL 3 of 52 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 56.00 is greater than MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 56.00 is greater than MxLoCdD of 55.00."}},
        {"A10 and A12 hold: pressure and weir flow", 0, 53, 52, 56, 56, 300,
         {pw, T + "1. EGEL 3 of 53 is greater than MinTopRd of 52.00.",
          T + "2. CulvWSIn of 56.00 is greater than MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 56.00 is greater than MxLoCdD of 55.00."}},
        // Both ends submerged, one of them at its crown: neither A5 nor A6 states it, both are at
        // or above their crowns.
        {"inlet over its crown, outlet at its crown", 0, 57, 58, 56, 55, 300,
         {pf, T + "1. EGEL 3 of 57 is less than or equal to MinTopRd of 58.00.",
          T + "2. CulvWSIn of 56.00 is greater than or equal to MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 55.00 is greater than or equal to MxLoCdD of 55.00."}},
        {"over the road, inlet at its crown, outlet over it", 0, 57, 52, 55, 56, 300,
         {pw, T + "1. EGEL 3 of 57 is greater than MinTopRd of 52.00.",
          T + "2. CulvWSIn of 55.00 is greater than or equal to MxLoCdU of 55.00.",
          T + "3. CulvWSOut of 56.00 is greater than or equal to MxLoCdD of 55.00."}},
    };
    runCases(cases);
}

// Flow area 40, rise 5: Q/AD^0.5 is 3.35 for 300 cfs and 4.47 for 400 cfs.
TEST_F(CulvertFlow, ReasonsWithFlowArea) {
    const std::string lf = "CV LF 01  Type of flow is low flow because,";
    const std::string pf = "CV PF 01  Type of flow is pressure flow because,";
    const std::string lw = "CV LW 01  Type of flow is low and weir flow because,";
    const std::string pw = "CV PW 01  Type of flow is pressure and weir flow because,";
    const std::string qBelow = T + "4. Q/AD^0.5 of 3.35 is less than 4.0.";
    const std::string qAbove = T + "4. Q/AD^0.5 of 4.47 is greater than or equal to 4.0.";
    // below56wide differs only in the two blanks before "of", which the B3 and B7 messages print.
    const std::string below56 = T + "1. EGEL 3 of 56 is less than or equal to MinTopRd of 58.00.";
    const std::string below56wide = T + "1. EGEL 3 of 56 is less than or equal to MinTopRd  of 58.00.";
    const std::string above56 = T + "1. EGEL 3 of 56 is greater than MinTopRd of 52.00.";
    const std::string inLt = T + "2. CulvWSIn of 53.00 is less than MxLoCdU of 55.00.";
    const std::string inGe = T + "2. CulvWSIn of 56.00 is greater than or equal to MxLoCdU of 55.00.";
    const std::string outLt = T + "3. CulvWSOut of 53.00 is less than MxLoCdD of 55.00.";
    const std::string outGe = T + "3. CulvWSOut of 56.00 is greater than or equal to MxLoCdD of 55.00.";
    // Order matters. When EGEL 3 is below the inlet crown, B1 (under the road) or B9 (over it) is
    // the reason, even when B5, B6, B10 or B13 would also hold.
    const std::vector<FlowCase> cases{
        {"B1 below road and inlet crown", 40, 52, 58, 53, 53, 300,
         {lf, T + "1. EGEL 3 of 52 is less than or equal to MinTopRd of 58.00.",
          T + "2. EGEL 3 of 52 is less than MxLoCdU of 55.00."}},
        {"B2", 40, 56, 58, 53, 53, 300,
         {lf, below56, inLt, T + "3. CulvWSout of 53.00 is less than MxLoCdD of 55.00.", qBelow}},
        {"B3 two blanks before 'of'", 40, 56, 58, 53, 56, 300,
         {lf, below56wide, inLt, T + "3. CulvWSout of 56.00 is greater than or equal to MxLoCdD of 55.00.", qBelow}},
        {"B4", 40, 56, 58, 56, 53, 300,
         {lf, below56, inGe, T + "3. CulvWSout of 53.00 is less than MxLoCdD of 55.00.", qBelow}},
        {"B5", 40, 56, 58, 56, 56, 300, {pf, below56, inGe, outGe}},
        {"B6", 40, 56, 58, 53, 53, 400, {pf, below56, inLt, outLt, qAbove}},
        {"B7 two blanks before 'of'", 40, 56, 58, 53, 56, 400, {pf, below56wide, inLt, outGe, qAbove}},
        {"B8 the outlet line quotes the values as text", 40, 56, 58, 56, 53.25f, 400,
         {pf, below56, inGe, T + "3. CulvWSOut of 53.25 is less than MxLoCdD of 55.", qAbove}},
        {"B9 over the road below the inlet crown; B10 holds as well but B9 comes first", 40, 53, 52, 53, 53, 300,
         {lw, T + "1. EGEL 3 of 53 is greater than MinTopRd of 52.00.",
          T + "2. EGEL 3 of 53 is less than MxLoCdU of 55.00."}},
        {"B1 and B6 hold: low flow, the derivation's first test", 40, 52, 58, 53, 53, 400,
         {lf, T + "1. EGEL 3 of 52 is less than or equal to MinTopRd of 58.00.",
          T + "2. EGEL 3 of 52 is less than MxLoCdU of 55.00."}},
        {"B1 and B5 hold: low flow", 40, 52, 58, 56, 56, 300,
         {lf, T + "1. EGEL 3 of 52 is less than or equal to MinTopRd of 58.00.",
          T + "2. EGEL 3 of 52 is less than MxLoCdU of 55.00."}},
        {"B9 and B13 hold: low and weir flow", 40, 53, 52, 56, 56, 300,
         {lw, T + "1. EGEL 3 of 53 is greater than MinTopRd of 52.00.",
          T + "2. EGEL 3 of 53 is less than MxLoCdU of 55.00."}},
        {"B10", 40, 56, 52, 53, 53, 300, {lw, above56, inLt, outLt, qBelow}},
        {"B11", 40, 56, 52, 53, 56, 300, {lw, above56, inLt, outGe, qBelow}},
        {"B12", 40, 56, 52, 56, 53, 300, {lw, above56, inGe, outLt, qBelow}},
        {"B13", 40, 56, 52, 56, 56, 300, {pw, above56, inGe, outGe}},
        {"B14", 40, 56, 52, 53, 53, 400, {pw, above56, inLt, outLt, qAbove}},
        {"B15", 40, 56, 52, 53, 56, 400, {pw, above56, inLt, outGe, qAbove}},
        {"B16", 40, 56, 52, 56, 53, 400, {pw, above56, inGe, outLt, qAbove}},
    };
    runCases(cases);
}

// One weir flow case. `codes` is the list of finding codes in order, `lastLines` holds the
// expected lines after the reason message, and `q3` is the flow at Section 3.
struct WeirCase {
    const char* what;
    const char* typeFlow;
    float qWeir;
    float area;
    float culvQ;
    float q3;
    const char* structureType;
    std::vector<std::string> codes;
    std::vector<std::string> lastLines;  // the lines after the last type-of-flow reason
    // The default of 53 lies below the crowns of 55 and gives the CV LW 01 reasons; 56 gives CV PW
    // 01.
    float waterSurfaces = 53.0f;         // inside the barrel at the inlet and the outlet
    bool explained = true;               // a reason message precedes the weir flow messages
};

// Over the road (EGEL 3 of 53, road at 52): below the inlet crown CV LW 01 comes first (water
// surfaces of 53 inside the barrel), with both ends submerged CV PW 01 (water surfaces of 56);
// then the weir flow messages of a culvert without a flow area.
TEST_F(CulvertFlow, WeirFlowNotComputedOrNotBalanced) {
    // Without a flow area, a computed weir flow of 0 over the road gives the 02 message. Otherwise
    // the tolerance ratio is (qWeir + culvert flow - Section 3 flow) / Section 3 flow: (200 + 900
    // - 1000) / 1000 = 0.1 exceeds 0.01 and gives 03, while (200 + 810 - 1000) / 1000 = 0.01 does
    // not. A multiple opening, a Section 3 flow of 0 or a flow area skips the ratio.
    const std::vector<WeirCase> cases{
        {"low and weir flow without weir flow", "Low and Weir Flow", 0, 0, 1000, 1000, "Culvert",
         {"CV LW 01", "CV LW 02"},
         {"", kLocation, "CV LW 02  The EGEL of 53 at section 3 is greater than the MinTopRd of 52",
          T + "However,Weir flow is not computed at this structure.", T + "Please investigate the problem."}},
        {"pressure and weir flow without weir flow", "Pressure and Weir Flow", 0, -9999, 1000, 1000, "Culvert",
         {"CV PW 01", "CV PW 02"},
         {"", kLocation, "CV PW 02  The EGEL of 53 at section 3 is greater than the MinTopRd of 52",
          T + "However,Weir flow is not computed at this structure.", T + "Please investigate the problem."},
         56.0f},
        {"weir flow, neither low nor pressure: the lines without a code", "Weir Flow", 0, 0, 1000, 1000, "Culvert",
         {"CV LW 01"},
         {"", kLocation, T + "However,Weir flow is not computed at this structure.",
          T + "Please investigate the problem."}},
        {"culvert and weir carry 10 % more than Section 3", "Low and Weir Flow", 200, 0, 900, 1000, "Culvert",
         {"CV LW 01", "CV LW 03"},
         {"", kLocation, "CV LW 03  The tolerance ratio of 0.1 is more than 0.01", T + "Please investigate the problem."}},
        {"pressure and weir flow out of balance", "Pressure and Weir Flow", 200, 0, 900, 1000, "Culvert",
         {"CV PW 01", "CV PW 03"},
         {"", kLocation, "CV PW 03  The tolerance ratio of 0.1 is more than 0.01", T + "Please investigate the problem."},
         56.0f},
        {"a ratio of exactly 0.01 balances", "Low and Weir Flow", 200, 0, 810, 1000, "Culvert", {"CV LW 01"}, {}},
        {"a culvert of a multiple opening shares the flow", "Low and Weir Flow", 200, 0, 900, 1000, "MultiOpen",
         {"CV LW 01"}, {}},
        {"no flow at Section 3: nothing to compare with", "Low and Weir Flow", 200, 0, 900, 0, "Culvert",
         {"CV LW 01"}, {}},
        {"with a flow area the weir is not judged", "Low and Weir Flow", 0, 400, 900, 1000, "Culvert",
         {"CV LW 01"}, {}},
        // The reasons explain the type of flow the extraction derived, never another one: with
        // water surfaces below the crowns no reason says pressure and weir flow.
        {"pressure and weir flow that the values do not explain", "Pressure and Weir Flow", 0, 0, 1000, 1000,
         "Culvert", {"CV PW 02"},
         {"", kLocation, "CV PW 02  The EGEL of 53 at section 3 is greater than the MinTopRd of 52",
          T + "However,Weir flow is not computed at this structure.", T + "Please investigate the problem."},
         53.0f, false},
    };
    // The reason message for EGEL 3 of 53 over a road of 52 with water surfaces of 53 inside the
    // barrel.
    const std::vector<std::string> lw01{"", kLocation, "CV LW 01  Type of flow is low and weir flow because,",
                                        T + "1. EGEL 3 of 53 is greater than MinTopRd of 52.00.",
                                        T + "2. EGEL 3 of 53 is less than MxLoCdU of 55.00."};
    // The reason message for the same grade and road with both water surfaces at 56, above the
    // crowns.
    const std::vector<std::string> pw01{"", kLocation, "CV PW 01  Type of flow is pressure and weir flow because,",
                                        T + "1. EGEL 3 of 53 is greater than MinTopRd of 52.00.",
                                        T + "2. CulvWSIn of 56.00 is greater than MxLoCdU of 55.00.",
                                        T + "3. CulvWSOut of 56.00 is greater than MxLoCdD of 55.00."};
    for (const WeirCase& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM culvert");
        culvert({{"typeFlow", c.typeFlow}, {"qWeir", c.qWeir}, {"area", c.area}, {"culv q", c.culvQ},
                 {"MinTopRd", 52.0f}, {"culv ws in", c.waterSurfaces}, {"culv ws out", c.waterSurfaces}});
        // EGEL 3 is 53 in every case, over the MinTopRd of 52 set above, and the structure type
        // decides whether the flow is shared.
        const Direct d = typeFlow(53, c.q3, c.structureType);
        std::vector<std::string> codes;
        for (const Finding& f : d.findings) codes.push_back(f.code);
        EXPECT_EQ(codes, c.codes);
        std::vector<std::string> expected;
        // The reason block follows the water surfaces, not the stored type of flow; a case whose
        // values explain no reason sets `explained` to false and expects none.
        if (c.explained) expected = c.waterSurfaces < 55.0f ? lw01 : pw01;
        expected.insert(expected.end(), c.lastLines.begin(), c.lastLines.end());
        EXPECT_EQ(d.lines, expected);
    }
}

TEST_F(CulvertFlow, UnknownTypeOfFlowStopsTheStructureButTheOtherCulvertsAreExplained) {
    // An unknown type of flow gives CV TF 01 and sets stopFlag, yet the next culvert of the same
    // structure still gets its reason message.
    culvert({{"typeFlow", "UNKNOWN"}});
    culvert({{"culv ws in", 56.0f}}, 1, "Culvert #2");
    // EGEL 3 of 52 is below the road of 58 and the inlet crown of 55, so Culvert #2 (flow area 40)
    // gets the two-line low flow reason.
    const Direct d = typeFlow(52);
    const std::vector<std::string> expected{
        "",
        "",
        kLocation,
        "CV TF 01  Type of flow is UNKNOWN.",
        T + "HYDROVET can not find MxLoCd or MnTpRd elevation ",
        T + "or the given conditions do not satisfy the type of flow",
        T + "specified in the HYDROVET program.",
        T + "Please review the ground and road data, and encroachment stations.",
        T + "or please review the messages, CV LF 01,CV PF 01, , CV LW 01",
        T + "CV PW 01 for culverts to determine the type of flow.",
        "",
        "RS:       100 This is Culvert #2",
        "CV LF 01  Type of flow is low flow because,",
        T + "1. EGEL 3 of 52 is less than or equal to MinTopRd of 58.00.",
        T + "2. EGEL 3 of 52 is less than MxLoCdU of 55.00.",
    };
    EXPECT_EQ(d.lines, expected);
    EXPECT_TRUE(d.stopFlag);
    // The explanation of Culvert #2 is a finding of its own, and each finding's lines start at its
    // location line.
    ASSERT_EQ(d.findings.size(), 2u);
    EXPECT_EQ(d.findings[0].code, "CV TF 01");
    EXPECT_EQ(d.findings[0].structure, "Culvert");
    EXPECT_EQ(d.findings[0].station, 100.0f);
    EXPECT_EQ(d.findings[0].lines.front(), kLocation);
    EXPECT_EQ(d.findings[1].lines.front(), "RS:       100 This is Culvert #2");
}

TEST_F(CulvertFlow, FloodwayProfileJudgesItsOwnRowsWithItsOwnEnergyGrade) {
    // Profile 1 is the natural profile. With EGEL 52 this row would give CV LF 01, which must not
    // appear below.
    culvert({}, 1);                                                    // natural: EGEL 52, low flow
    culvert({{"culv ws in", 56.0f}, {"culv ws out", 56.0f}, {"area", 0.0f}, {"typeFlow", "Pressure Flow"}},
            2);  // floodway: A6
    // Profile number 2 is the floodway, so index 1 judges only the rows of profile 2, with the
    // second energy grade of 57.
    state.floodwayProfile = 2;
    state.floodwayProfileName = "FW";
    // The pairs are natural then floodway: EGEL 52 and 57, and a flow of 1000 for both.
    const Direct d = direct([](structure::StructureContext& ctx) { structure::typeFlowCheck_cu(ctx, 1); },
                            {52.0f, 57.0f}, {1000.0f, 1000.0f});
    const std::vector<std::string> expected{
        "",
        kLocation,
        "CV PF 01  Type of flow is pressure flow because,",
        T + "1. EGEL 3 of 57 is less than or equal to MinTopRd of 58.00.",
        T + "2. CulvWSIn of 56.00 is greater than MxLoCdU of 55.00.",
        T + "3. CulvWSOut of 56.00 is greater than MxLoCdD of 55.00.",
    };
    EXPECT_EQ(d.lines, expected);

    // With floodway profile 0 the check writes nothing for index 1.
    state.floodwayProfile = 0;  // no floodway profile: nothing to judge
    const Direct none = direct([](structure::StructureContext& ctx) { structure::typeFlowCheck_cu(ctx, 1); },
                               {52.0f, 57.0f}, {1000.0f, 1000.0f});
    EXPECT_TRUE(none.lines.empty());
}

// A rise of 0 leaves the headwater ratio and Q/AD^0.5 undefined: the reasons that need them are
// not given, the others are, and no error is shown.
TEST_F(CulvertFlow, ZeroRiseGivesOnlyTheReasonsThatNeedNoRatio) {
    struct Case {
        const char* what;
        float area;
        float egel3;
        float wsIn;
        const char* typeFlow;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases{
        {"flow area, below the inlet crown (B1)", 40, 52, 53, "Low Flow", {"CV LF 01"}},
        {"flow area, over the inlet crown: every reason needs Q/AD^0.5", 40, 56, 53, "Low Flow", {}},
        {"no flow area, over the inlet crown: A7 needs R", 0, 57, 53, "Pressure Flow", {}},
        {"no flow area, water surfaces over the crowns (A6)", 0, 57, 56, "Pressure Flow", {"CV PF 01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM culvert");
        // The inlet and outlet water surfaces are set to the same value, so 53 lies below both
        // crowns and 56 above both.
        culvert({{"rise", 0.0f}, {"area", c.area}, {"culv ws in", c.wsIn}, {"culv ws out", c.wsIn},
                 {"typeFlow", c.typeFlow}});
        const Direct d = typeFlow(c.egel3);
        std::vector<std::string> codes;
        for (const Finding& f : d.findings) codes.push_back(f.code);
        EXPECT_EQ(codes, c.codes);
        for (const std::string& line : d.lines) {
            // A zero rise must not let NaN or Infinity text into any line.
            EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
            EXPECT_EQ(line.find("Infinity"), std::string::npos) << line;
        }
        EXPECT_TRUE(ui.messages.empty());
    }
}

// Without Section 3 the driver hands an energy grade and a flow of 0: no tolerance ratio, and
// no reason for a low and weir flow that an energy grade of 0 does not give. A culvert whose type
// of flow was never derived is explained as the derivation would explain it.
TEST_F(CulvertFlow, MissingSection3GivesNoTolerance) {
    // Low and weir flow with a computed weir flow: at EGEL 0 no reason says low and weir flow, and
    // with a Section 3 flow of 0 no ratio is computed, so nothing is written.
    culvert({{"typeFlow", "Low and Weir Flow"}, {"qWeir", 100.0f}, {"area", 0.0f}, {"culv q", 500.0f}});
    EXPECT_TRUE(typeFlow(0.0f, 0.0f).lines.empty());
    EXPECT_TRUE(ui.messages.empty());

    // A culvert without a stored type of flow is judged by the type the values give. EGEL 0 lies
    // below both the road and the inlet crown, so the low flow reason follows.
    exec("UPDATE culvert SET [typeFlow]=NULL");
    const std::vector<std::string> expected{
        "",
        kLocation,
        "CV LF 01  Type of flow is low flow because,",
        T + "1. EGEL 3 of 0 is less than or equal to MinTopRd of 58.00.",
        T + "2. EGEL 3 of 0 is less than MxLoCdU of 55.00.",
    };
    EXPECT_EQ(typeFlow(0.0f, 0.0f).lines, expected);
    EXPECT_TRUE(ui.messages.empty());
}

// Over a grid of energy grades, tops of road, water surfaces inside the barrel, flows and flow
// areas, each culvert gets exactly one reason message, and it names the type of flow that the
// extraction derived from the same values.
TEST_F(CulvertFlow, EveryDerivedTypeOfFlowGetsTheOneReasonThatAgreesWithIt) {
    const std::vector<std::pair<float, float>> egelAndRoad{{52, 58}, {55.5f, 58}, {57, 58},
                                                           {53, 52}, {55.5f, 52}, {57, 52}};
    const std::vector<std::pair<std::string, std::string>> codeOfType{{"Low Flow", "CV LF 01"},
                                                                       {"Pressure Flow", "CV PF 01"},
                                                                       {"Low and Weir Flow", "CV LW 01"},
                                                                       {"Pressure and Weir Flow", "CV PW 01"}};
    for (const auto& [egel, road] : egelAndRoad)
        for (float wsIn : {53.0f, 55.0f, 56.0f})
            for (float wsOut : {53.0f, 55.0f, 56.0f})
                for (float q : {300.0f, 400.0f})
                    for (float area : {40.0f, 0.0f}) {
                        // The stored type of flow comes from the extraction's own derivation, so
                        // any disagreement shows as a wrong or extra code.
                        const std::string type = derivedTypeFlow(egel, road, area, wsIn, wsOut, q);
                        SCOPED_TRACE(type + " at EGEL 3 " + std::to_string(egel) + ", road " + std::to_string(road) +
                                     ", inside " + std::to_string(wsIn) + " / " + std::to_string(wsOut) + ", Q " +
                                     std::to_string(q) + ", area " + std::to_string(area));
                        std::string code;
                        for (const auto& [text, c] : codeOfType)
                            if (text == type) code = c;
                        // A derived type outside the four known ones ends the test here instead of
                        // expecting an empty code.
                        ASSERT_FALSE(code.empty());
                        exec("DELETE FROM culvert");
                        // Weir flow computed and balanced: no weir flow message.
                        culvert({{"area", area}, {"MinTopRd", road}, {"culv ws in", wsIn}, {"culv ws out", wsOut},
                                 {"culv q", q}, {"qWeir", road < egel ? 1000.0f - q : 0.0f}, {"typeFlow", type}});
                        // When EGEL 3 is above the road, the weir flow is set to 1000 - q so that
                        // it balances the Section 3 flow of 1000 and no 02 or 03 message is added.
                        const Direct d = typeFlow(egel);
                        std::vector<std::string> codes;
                        for (const Finding& f : d.findings) codes.push_back(f.code);
                        EXPECT_EQ(codes, std::vector<std::string>{code});
                    }
}

// Unlike the coefficient and criteria checks, a failed read here ends the check with one
// information dialog naming the check, and no report lines.
TEST_F(CulvertFlow, DatabaseFailureEndsTheCheckWithItsMessage) {
    exec("DROP TABLE culvert");
    const Direct d = typeFlow(52);
    EXPECT_TRUE(d.lines.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: typeFlowCheck_cu");
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::Information);
}

}  // namespace
}  // namespace hydrovet::checks::structure_test
