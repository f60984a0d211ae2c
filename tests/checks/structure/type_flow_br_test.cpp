// TYPE OF FLOW CHECK of bridges (BR TF, LF, PF, LW, PW) on a hand-made bridge at RS 100 with its
// four bounding sections: which messages each type of flow and modelling choice gives, their exact
// lines and columns, the floodway profile's own pass, two openings, the stop flag and failures.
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

// Drives the structure check on one bridge at RS 100. bridgeModel lays out the sections and the
// structure row, each test adds bridge rows with the fields under study, sectionValues sets the
// water levels, and run() yields the result and report that the helpers below slice. The cases
// lean on the fixture's default bridge row, which gives low flow, MinTopRd 58 and MxLoCdU and
// MxLoCdD of 55.
class StrucBridgeFlow : public StructureFixture {
protected:
    // Creates the cs rows upstream (130, 120) and downstream (90, 80) of the structure row at 100
    // for each listed profile. Bridge rows are left to each test, so a test with two profiles must
    // list both here or the floodway rows never exist. sectionValues relies on 120 being Section 3
    // and 90 being Section 2.
    void bridgeModel(std::vector<int> profiles = {1}) {
        section(130, 4, 100, 1, profiles);
        section(120, 3, 100, 1, profiles);
        structureRow(100, "Bridge", 1, {"Bridge #1"}, profiles);
        section(90, 2, 100, 1, profiles);
        section(80, 1, 100, 1, profiles);
    }
    // The section values of one profile: EGEL 3, EGEL 2 and WSEL 2.
    void sectionValues(float egel3, float egel2, float wsel2, int profile = 1) {
        // Only the rows at RS 120 (EGEL 3) and RS 90 (EGEL 2, WSEL 2) are written; the outer
        // sections keep the fixture's values. An UPDATE for a profile that bridgeModel did not
        // create matches no row, so nothing changes and no error reports it.
        exec("UPDATE cs SET [eg el]=" + std::to_string(egel3) + " WHERE [rs]=120 AND [profNo]=" +
             std::to_string(profile));
        // EGEL 2 and WSEL 2 share the RS 90 row, so one statement writes both. EGEL 3 minus EGEL 2
        // is the drop that BR PF 07, PW 03 and PW 04 judge against 1.0.
        exec("UPDATE cs SET [eg el]=" + std::to_string(egel2) + ", [wsel]=" + std::to_string(wsel2) +
             " WHERE [rs]=90 AND [profNo]=" + std::to_string(profile));
    }
    // Keeps the codes that start with prefix, in the order the result lists them. rfind from
    // position 0 can only match at the start, so "BR" keeps BR TF, LF, PF, LW and PW and drops the
    // ST, CV and IW codes a run may also give.
    static std::vector<std::string> family(const CheckResult& result, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& code : codes(result))
            if (code.rfind(prefix, 0) == 0) out.push_back(code);
        return out;
    }
    // The TYPE OF FLOW CHECK section: from its title up to the next section's title.
    Lines typeFlowSection() const { return block("TYPE OF FLOW CHECK", "DISTANCE CHECK"); }
};

// Which messages a type of flow and the bridge's choices give, in their order. The bridge has a
// minimum top of road of 58 on both sides (MinTopRd 58) and a low chord of 55; EGEL 3 is 50.5,
// EGEL 2 50.5 and WSEL 2 50 unless a case sets them.
TEST_F(StrucBridgeFlow, MessagesOfEachTypeOfFlow) {
    // One opening per case. fields overwrite the fixture's bridge row, egel3 and egel2 go to RS
    // 120 and RS 90, and codes are the expected BR codes in report order. An empty list means the
    // opening gives no BR finding at all.
    struct Case {
        std::string name;
        Fields fields;
        float egel3, egel2;
        std::vector<std::string> codes;
    };
    // 50.5 lies under both the low chord 55 and the road 58, so on its own it raises no weir or
    // pressure rule; cases that need EGEL 3 over the road use 58.5.
    const float e = 50.5f;
    // Neighbouring cases pin each threshold. A drop of 1.0 adds nothing, while 1.01 adds BR PF 07,
    // PW 03 or PW 04. A new EGEL 3 0.5 away adds nothing, while 0.51 lower, or 1.5 higher in the
    // "everything" case, adds BR PF 08. A weir elevation counts only above the road of 58, and
    // only with EGEL 3 above it too. The computed road is the higher of MnTpRdU and MnTpRdD, 57 in
    // either order. The method is matched whatever its case and padding; the type of flow only in
    // its exact text.
    const std::vector<Case> cases{
        {"unknown", {{"typeFlow", "UNKNOWN"}}, e, e, {"BR TF 01"}},
        {"low flow", {{"typeFlow", "Low Flow"}}, e, e, {"BR LF 01"}},
        {"low flow, weir elevation above the road", {{"typeFlow", "Low Flow"}, {"elev_Weir", 59.0f}}, 58.5f, e,
         {"BR LF 01", "BR LF 02"}},
        {"low flow, weir elevation equal to the road", {{"typeFlow", "Low Flow"}, {"elev_Weir", 58.0f}}, 58.5f, e,
         {"BR LF 01"}},
        {"low flow, EGEL 3 not above the road", {{"typeFlow", "Low Flow"}, {"elev_Weir", 59.0f}}, 58.0f, e,
         {"BR LF 01"}},
        {"low flow, neither component", {{"typeFlow", "Low Flow"}, {"add1", "Not"}, {"add2", "Not"}}, e, e,
         {"BR LF 01", "BR LF 03"}},
        {"low flow, weight component only missing", {{"typeFlow", "Low Flow"}, {"add1", "Yes"}, {"add2", "Not"}}, e,
         e, {"BR LF 01"}},
        {"sluicegate, energy criterion", {{"typeFlow", "Sluicegate Pressure Flow"}, {"add4", "Eng"}}, e, e,
         {"BR PF 01"}},
        {"sluicegate, water surface criterion", {{"typeFlow", "Sluicegate Pressure Flow"}, {"add4", "Wat"}}, e, e,
         {"BR PF 01", "BR PF 03"}},
        {"sluicegate, no criterion read", {{"typeFlow", "Sluicegate Pressure Flow"}}, e, e, {"BR PF 01", "BR PF 03"}},
        {"sluicegate, press only with a Cd",
         {{"typeFlow", "Sluicegate Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", " Press Only "}, {"inlet cd", 0.8f}},
         e, e, {"BR PF 01", "BR PF 06"}},
        {"sluicegate, press only without a Cd",
         {{"typeFlow", "Sluicegate Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Press Only"}}, e, e, {"BR PF 01"}},
        {"sluicegate, weir elevation above the road",
         {{"typeFlow", "Sluicegate Pressure Flow"}, {"add4", "Eng"}, {"elev_Weir", 59.0f}}, 58.5f, e,
         {"BR PF 01", "BR PF 09"}},
        {"submerged, energy only, drop of 1.0",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Energy Only"}}, 51.0f, 50.0f,
         {"BR PF 02"}},
        {"submerged, energy only, drop of 1.01",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Energy Only"}}, 51.01f, 50.0f,
         {"BR PF 02", "BR PF 07"}},
        {"submerged, press only, new EGEL 3 0.5 higher",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Press Only"}, {"outlet cd", 0.8f},
          {"newCd", 0.6f}, {"newEgEl3", 51.0f}},
         50.5f, e, {"BR PF 02"}},
        {"submerged, press only, new EGEL 3 0.5 lower",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Press Only"}, {"outlet cd", 0.8f},
          {"newCd", 0.6f}, {"newEgEl3", 50.0f}},
         50.5f, e, {"BR PF 02"}},
        {"submerged, press only, new EGEL 3 0.51 lower",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Press Only"}, {"outlet cd", 0.8f},
          {"newCd", 0.6f}, {"newEgEl3", 49.99f}},
         50.5f, e, {"BR PF 02", "BR PF 08"}},
        {"submerged, press only, no submerged Cd given",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Press Only"}, {"newCd", 0.6f},
          {"newEgEl3", 52.0f}},
         50.5f, e, {"BR PF 02"}},
        {"submerged, press only, no computed Cd",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Press Only"}, {"outlet cd", 0.8f}},
         50.5f, e, {"BR PF 02"}},
        {"submerged, everything",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Wat"}, {"brSelMthd", "PRESS ONLY"}, {"outlet cd", 0.8f},
          {"newCd", 0.6f}, {"newEgEl3", 60.0f}, {"elev_Weir", 59.0f}},
         58.5f, e, {"BR PF 02", "BR PF 03", "BR PF 08", "BR PF 09"}},
        {"low and weir, weir flow computed", {{"typeFlow", "Low and Weir Flow"}, {"qWeir", 120.0f}}, e, e,
         {"BR LW 01"}},
        {"low and weir, no weir flow, press/weir", {{"typeFlow", "Low and Weir Flow"}, {"brSelMthd", "Press/Weir"}}, e,
         e, {"BR LW 01", "BR LW 02"}},
        {"low and weir, no weir flow, energy only", {{"typeFlow", "Low and Weir Flow"}, {"brSelMthd", "Energy Only"}},
         e, e, {"BR LW 01"}},
        {"sluicegate and weir", {{"typeFlow", "Sluicegate Pressure and Weir Flow"}, {"qWeir", 50.0f}}, e, e,
         {"BR PW 01"}},
        {"sluicegate and weir, energy only, drop of 1.01",
         {{"typeFlow", "Sluicegate Pressure and Weir Flow"}, {"qWeir", 50.0f}, {"brSelMthd", "Energy Only"}}, 51.01f,
         50.0f, {"BR PW 01", "BR PW 03"}},
        {"sluicegate and weir, no weir flow", {{"typeFlow", "Sluicegate Pressure and Weir Flow"}}, e, e,
         {"BR PW 01", "BR PW 05"}},
        {"submerged and weir, energy only, drop of 1.0",
         {{"typeFlow", "Submerged Pressure and Weir Flow"}, {"qWeir", 50.0f}, {"brSelMthd", "Energy Only"}}, 51.0f,
         50.0f, {"BR PW 02"}},
        {"submerged and weir, energy only, drop of 1.01",
         {{"typeFlow", "Submerged Pressure and Weir Flow"}, {"qWeir", 50.0f}, {"brSelMthd", "Energy Only"}}, 51.01f,
         50.0f, {"BR PW 02", "BR PW 04"}},
        // EGEL 3 between the computed top of road (57) and HEC-RAS's (58) with a weir method.
        {"low flow, weir method, EGEL 3 over the computed road",
         {{"typeFlow", "Low Flow"}, {"brSelMthd", "Press/Weir"}, {"MnTpRdU", 56.0f}, {"MnTpRdD", 57.0f}}, 57.5f, e,
         {"BR LF 01", "BR LF 04"}},
        {"sluicegate, weir method, EGEL 3 at MinTopRd",
         {{"typeFlow", "Sluicegate Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Press/Weir"}, {"MnTpRdU", 57.0f},
          {"MnTpRdD", 56.0f}},
         58.0f, e, {"BR PF 01", "BR PF 10"}},
        {"low flow, weir method, EGEL 3 at the computed road",
         {{"typeFlow", "Low Flow"}, {"brSelMthd", "Press/Weir"}, {"MnTpRdU", 56.0f}, {"MnTpRdD", 57.0f}}, 57.0f, e,
         {"BR LF 01"}},
        {"low flow, energy method", {{"typeFlow", "Low Flow"}, {"brSelMthd", "Energy Only"}, {"MnTpRdU", 56.0f}},
         57.5f, e, {"BR LF 01"}},
        {"a type of flow of another text", {{"typeFlow", "low flow"}}, e, e, {}},
    };
    // The sections are built once and reused. Each case replaces only the bridge table, so exactly
    // one opening is in the model for each run.
    bridgeModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM bridge");
        bridge(100, "Bridge #1", 1, c.fields);
        // WSEL 2 stays 50, under MxLoCdD 55, even in the submerged cases. The codes follow the
        // typeFlow text as given, so BR PF 02 still comes.
        sectionValues(c.egel3, c.egel2, 50.0f);
        const CheckResult result = run();
        EXPECT_TRUE(result.completed);
        // Compared as ordered lists, so a missing, extra or reordered code fails the case, and
        // SCOPED_TRACE names which one.
        EXPECT_EQ(family(result, "BR"), c.codes);
    }
}

// Every message's lines exactly: the location line with the station and the bridge's name at
// column 11, the code at column 1, further lines at column 11, and each value in its form.
TEST_F(StrucBridgeFlow, MessageTexts) {
    // As in the test above, the sections are built once and the bridge row is replaced for each
    // case.
    bridgeModel();
    // "RS:" is padded to ten characters so the station starts at column 11. The message's later
    // lines start there too, after the eight-character code and two spaces.
    const std::string rsLine = "RS:       100 This is Bridge #1";
    // code picks the finding to compare, and the three floats feed sectionValues. In the BR PF 08
    // case the new EGEL 3 of 56.75 is 0.625 above EGEL 3 56.125, over the 0.5 limit. In BR PF 07
    // the drop is 57.0 - 55.5 = 1.5.
    struct Case {
        std::string code;
        Fields fields;
        float egel3, egel2, wsel2;
        Lines lines;
    };
    // The expected texts fix each value's form, and it differs by message. BR LF 01 writes 58.125
    // as 58.1 and 0.5 as .5. BR PF 01 gives MinTopRd two decimals but WSEL 2 54.125 in full.
    // 56.125 and 0.625 round half upward to 56.13 and 0.63. BR LF 02, PF 09, PF 10 and LF 04 print
    // values without trailing zeros and keep their spacing. Cases without typeFlow take the
    // fixture's low flow.
    const std::vector<Case> cases{
        {"BR TF 01",
         {{"typeFlow", "UNKNOWN"}},
         50.5f,
         50.5f,
         50.0f,
         {rsLine, "BR TF 01  Type of flow is UNKNOWN.", "          HYDROVET can not find MxLoCd or MnTpRd elevation ",
          "          or the given conditions do not satisfy the type of flow",
          "          specified in the HYDROVET program.",
          "          Please review the ground and road data, and encroachment stations.",
          "          or please review the messages, BR LF 01, BR PF 01, BR PF 02, BR LW 01",
          "          BR PW 01 for bridges to determine the type of flow."}},
        {"BR LF 01",
         {{"MinTopRd", 58.125f}, {"mxLoCdU", 0.5f}},
         50.25f,
         50.5f,
         50.0f,
         {rsLine, "BR LF 01  Type of flow is low flow because,",
          "          1. EGEL 3 of 50.25 is equal to or less than MinTopRd of 58.1.",
          "          2. EGEL 3 of 50.25 is less than MxLoCdU of .5."}},
        {"BR LF 02",
         {{"elev_Weir", 59.25f}, {"MnTpRdD", 58.5f}},
         58.75f,
         50.5f,
         50.0f,
         {rsLine, "BR LF 02  A value of 59.25 is specified in the MinWeirFlowEl box under",
          "          Deck/Roadway Data window.",
          "          It is greater than the computed MnTpRd of 58.5 from the ground", "          and road data",
          "          The type of flow will be changed from low or pressure flow to ",
          "          weir flow if the box is left blank.",
          "          Please delete this value and rerun the plan, unless there is",
          "          reason to specify this value."}},
        {"BR LF 03",
         {{"add1", "Not"}, {"add2", "Not"}},
         50.5f,
         50.5f,
         50.0f,
         {rsLine, "BR LF 03  Friction Component is not added to momentum computations.",
          "          Weight Component is not added to momentum computations.",
          "          Friction and/or weight Component must be considered."}},
        {"BR PF 01",
         {{"typeFlow", "Sluicegate Pressure Flow"}, {"add4", "Eng"}, {"mxLoCdD", 55.5f}},
         56.25f,
         50.5f,
         54.125f,
         {rsLine, "BR PF 01  Type of flow is sluicegate pressure flow because,",
          "          1. EGEL 3 of 56.25 is equal to or less than MinTopRd of 58.00.",
          "          2. EGEL 3 of 56.25 is equal to or greater than MxLoCdU of 55.00.",
          "          3. WSEL 2 of 54.125 is less than MxLoCdD of 55.50."}},
        {"BR PF 02",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}},
         56.125f,
         50.5f,
         55.5f,
         {rsLine, "BR PF 02  Type of flow is submerged pressure flow because,",
          "          1. EGEL 3 of 56.13 is equal to or less than MinTopRd of 58.00.",
          "          2. EGEL 3 of 56.13 is equal to or greater than MxLoCdU of 55.00.",
          "          3. WSEL 2 of 55.50 is equal to or greater than MxLoCdD of 55.00."}},
        {"BR PF 03",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Wat"}},
         56.0f,
         50.5f,
         55.5f,
         {rsLine, "BR PF 03  Criteria to check for pressure flow is Upstream water surface.",
          "          It should be changed to Upstream engery grade line, unless there",
          "          is a reason not to use this criterion."}},
        {"BR PF 06",
         {{"typeFlow", "Sluicegate Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Press Only"}, {"inlet cd", 0.5f}},
         56.0f,
         50.5f,
         54.0f,
         {rsLine, "BR PF 06  BrSelMthd is Press Only. Type of flow is sluicegate pressure flow.",
          "          Sluicegate Cd of 0.50 has been specified.",
          "          Sluicegate Cd field should be left blank unless it has been",
          "          determined from calibration analysis."}},
        {"BR PF 07",
         {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Energy Only"}},
         57.0f,
         55.5f,
         55.25f,
         {rsLine, "BR PF 07  BrSelMthd is Energy Only. Type of flow is submerged pressure flow.",
          "          However, EGEL difference between Section 3 and 2 is more", "          than 1.0 foot.",
          "          Press/Weir should be selected as High Flow Method."}},
        {"BR PF 08",
         {{"typeFlow", "Submerged Pressure Flow"},
          {"add4", "Eng"},
          {"brSelMthd", "Press Only"},
          {"outlet cd", 0.8f},
          {"brOpenArea", 812.5f},
          {"convTotal_up", 65000.0f},
          {"Width_deck_road", 30.0f},
          {"brOpenVel", 6.25f},
          {"newCd", 0.625f},
          {"newEgEl3", 56.75f}},
         56.125f,
         55.5f,
         55.25f,
         {rsLine, "BR PF 08  BrSelMthd is Press Only. Type of flow is submerged pressure flow.",
          "          Submerged Cd of 0.8  has been specified.",
          "          Submerged Cd should be computed based on entrance, friction,",
          "          and exit loss coefficients. Assumed Ken is 0.5 and Kex is 1.0",
          "          Bridge Open Area is 812.5 , Conv Total is 65000, Bridge Width is 30 ,",
          "          Bridge Open Velocity is 6.25 , and WSEL 2 is 55.25",
          "          Computed Submerged Cd is 0.63 and EGEL 3 will be changed by more than 0.5",
          "          The Submerged Cd should be revised as 0.63 or provide",
          "          explanation why computed submerge Cd is incorrect."}},
        {"BR PF 09",
         {{"typeFlow", "Sluicegate Pressure Flow"}, {"add4", "Eng"}, {"elev_Weir", 58.5f}},
         58.25f,
         50.5f,
         50.0f,
         {rsLine, "BR PF 09  A value of 58.5 is specified in the MinWeirFlowEl box under",
          "          Deck/Roadway Data window.",
          "          It is greater than the computed MnTpRd of 58 from the ground", "          and road data.",
          "          The type of flow will be changed from low or pressure flow to ",
          "          weir flow if the box is left blank.",
          "          Please delete this value and rerun the plan, unless there is a",
          "          reason to specify this value."}},
        {"BR PF 10",
         {{"typeFlow", "Sluicegate Pressure Flow"},
          {"add4", "Eng"},
          {"brSelMthd", "Press/Weir"},
          {"MnTpRdU", 57.25f},
          {"MnTpRdD", 56.0f},
          {"MinTopRd", 58.5f}},
         57.5f,
         50.5f,
         50.0f,
         {rsLine, "BR PF 10  EGEL of 57.5 is equal to or less than the MinTopRd of  58.5 ",
          "          However, low or pressure flow is not computed by HEC-RAS.",
          "          HEC-RAS computes weir flow because the EGEL is greater than the MnTpRd 57.25",
          "          Please delete the MinWeirElev value or lower the Ineffective flow elevation",
          "          and rerun the plan, unless there is a reason to specify these values."}},
        {"BR LF 04",
         {{"brSelMthd", "Press/Weir"}, {"MnTpRdU", 57.0f}, {"MnTpRdD", 57.0f}},
         57.5f,
         50.5f,
         50.0f,
         {rsLine, "BR LF 04  EGEL of 57.5 is equal to or less than the MinTopRd of  58 ",
          "          However, low or pressure flow is not computed by HEC-RAS.",
          "          HEC-RAS computes weir flow because the EGEL is greater than the MnTpRd 57",
          "          Please delete the MinWeirElev value or lower the Ineffective flow elevation",
          "          and rerun the plan, unless there is a reason to specify these values."}},
        {"BR LW 01",
         {{"typeFlow", "Low and Weir Flow"}, {"qWeir", 10.0f}, {"MinTopRd", 54.125f}},
         54.5f,
         50.5f,
         50.0f,
         {rsLine, "BR LW 01  Type of flow is low and weir flow because,",
          "          1. EGEL 3 of 54.50 is greater than MinTopRd of 54.13.",
          "          2. EGEL 3 of 54.50 is less than MxLoCdU of 55.00."}},
        {"BR LW 02",
         {{"typeFlow", "Low and Weir Flow"}, {"brSelMthd", "Press/Weir"}, {"MinTopRd", 54.125f}},
         54.5f,
         50.5f,
         50.0f,
         {rsLine, "BR LW 02  The EGEL of 54.5 at section 3 is greater than the MinTopRd of 54.125",
          "          However,Weir flow is not computed at this structure.", "          Please investigate the problem."}},
        {"BR PW 01",
         {{"typeFlow", "Sluicegate Pressure and Weir Flow"}, {"qWeir", 10.0f}},
         58.5f,
         50.5f,
         54.0f,
         {rsLine, "BR PW 01  Type of sluicegate pressure and weir flow because,",
          "          1. EGEL 3 of 58.50 is greater than MinTopRd of 58.00.",
          "          2. EGEL 3 of 58.50 is equal to or greater than MxLoCdU of 55.00.",
          "          3. WSEL 2 of 54.00 is less than MxLoCdD of 55.00."}},
        {"BR PW 02",
         {{"typeFlow", "Submerged Pressure and Weir Flow"}, {"qWeir", 10.0f}},
         58.5f,
         50.5f,
         56.0f,
         {rsLine, "BR PW 02  Type of flow is submerged pressure and weir flow because,",
          "          1. EGEL 3 of 58.50 is greater than MinTopRd of 58.00.",
          "          2. EGEL 3 of 58.50 is equal to or greater than MxLoCdU of 55.00.",
          "          3. WSEL 2 of 56.00 is equal to or greater than MxLoCdD of 55.00."}},
        {"BR PW 03",
         {{"typeFlow", "Sluicegate Pressure and Weir Flow"}, {"qWeir", 10.0f}, {"brSelMthd", "Energy Only"}},
         58.5f,
         56.0f,
         54.0f,
         {rsLine, "BR PW 03  BrSelMthd is Energy Only. Type of flow is sluicegate pressure and weir flow.",
          "          However, EGEL difference between section 3 and 2 is more", "          than 1.0 foot.",
          "          Press/Weir should be selected as High Flow Method."}},
        {"BR PW 04",
         {{"typeFlow", "Submerged Pressure and Weir Flow"}, {"qWeir", 10.0f}, {"brSelMthd", "Energy Only"}},
         58.5f,
         56.0f,
         56.0f,
         {rsLine, "BR PW 04  BrSelMthd is Energy Only. Type of flow is submerged pressure and weir flow.",
          "          However, EGEL difference between section 3 and 2 is more", "          than 1.0 foot.",
          "          Press/Weir should be selected as High Flow Method."}},
        {"BR PW 05",
         {{"typeFlow", "Submerged Pressure and Weir Flow"}},
         58.5f,
         50.5f,
         56.0f,
         {rsLine, "BR PW 05  The EGEL of 58.5 at section 3 is greater than the MinTopRd of 58",
          "          However,Weir flow is not computed at this structure.", "          Please investigate the problem."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        exec("DELETE FROM bridge");
        bridge(100, "Bridge #1", 1, c.fields);
        sectionValues(c.egel3, c.egel2, c.wsel2);
        const CheckResult result = run();
        // linesOf returns the lines of the finding with that code. Comparing the whole vector
        // checks the location line, the code line and every continuation line with its spacing.
        EXPECT_EQ(linesOf(result, c.code), c.lines);
        // The finding is the message as the report holds it, after one empty line.
        const Lines lines = reportLines();
        // std::search finds the first place where the finding's lines stand one after another, so
        // the report must hold the same text unbroken.
        const auto at = std::search(lines.begin(), lines.end(), c.lines.begin(), c.lines.end());
        // An ASSERT failure returns from the whole test body, so a case that fails here leaves the
        // later cases unchecked.
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(*(at - 1), "");
    }
}

// Two openings of one bridge, natural and floodway profile: the natural profile's openings one
// after the other, each under its own name, then the floodway profile's with the floodway values
// of the sections; the whole section line by line.
TEST_F(StrucBridgeFlow, TwoOpeningsAndBothProfiles) {
    // Profile 2 is made the floodway profile before the run, so the rows with profNo 2 are judged
    // in the floodway pass under the name FW.
    state.floodwayProfile = 2;
    state.floodwayProfileName = "FW";
    // Both profiles need section rows, since sectionValues below writes rows for profile 1 and
    // profile 2.
    bridgeModel({1, 2});
    bridge(100, "Bridge #1", 1);
    // Bridge #2 drops both momentum components, so its natural pass adds BR LF 03 right after its
    // BR LF 01.
    bridge(100, "Bridge #2", 1, {{"typeFlow", "Low Flow"}, {"add1", "Not"}, {"add2", "Not"}});
    // In the floodway profile both openings carry a weir flow of 25. With EGEL 3 58.75 over
    // MinTopRd 58, each gives BR LW 01 and nothing else.
    bridge(100, "Bridge #1", 2, {{"typeFlow", "Low and Weir Flow"}, {"qWeir", 25.0f}});
    bridge(100, "Bridge #2", 2, {{"typeFlow", "Low and Weir Flow"}, {"qWeir", 25.0f}});
    // Natural EGEL 3 54.25 is under MxLoCdU 55 and MinTopRd 58, matching the low flow the natural
    // rows state.
    sectionValues(54.25f, 54.0f, 53.5f, 1);
    sectionValues(58.75f, 58.0f, 57.5f, 2);
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    // Each opening's messages stay together under its own location line, natural openings before
    // floodway ones, with one empty line after every message. Low flow writes its limits with one
    // decimal (58.0), while low and weir flow writes two (58.00).
    EXPECT_EQ(typeFlowSection(),
              (Lines{"TYPE OF FLOW CHECK", "------------------ ", "", "RS:       100 This is Bridge #1",
                     "BR LF 01  Type of flow is low flow because,",
                     "          1. EGEL 3 of 54.25 is equal to or less than MinTopRd of 58.0.",
                     "          2. EGEL 3 of 54.25 is less than MxLoCdU of 55.0.", "", "RS:       100 This is Bridge #2",
                     "BR LF 01  Type of flow is low flow because,",
                     "          1. EGEL 3 of 54.25 is equal to or less than MinTopRd of 58.0.",
                     "          2. EGEL 3 of 54.25 is less than MxLoCdU of 55.0.", "", "RS:       100 This is Bridge #2",
                     "BR LF 03  Friction Component is not added to momentum computations.",
                     "          Weight Component is not added to momentum computations.",
                     "          Friction and/or weight Component must be considered.", "",
                     "RS:       100 This is Bridge #1", "BR LW 01  Type of flow is low and weir flow because,",
                     "          1. EGEL 3 of 58.75 is greater than MinTopRd of 58.00.",
                     "          2. EGEL 3 of 58.75 is less than MxLoCdU of 55.00.", "", "RS:       100 This is Bridge #2",
                     "BR LW 01  Type of flow is low and weir flow because,",
                     "          1. EGEL 3 of 58.75 is greater than MinTopRd of 58.00.",
                     "          2. EGEL 3 of 58.75 is less than MxLoCdU of 55.00.", ""}));
    // findings[0] is Bridge #1's natural BR LF 01, the first message of the section. Its river,
    // reach, station and structure type are checked against the fixture's rows.
    const Finding& first = result.findings[0];
    EXPECT_EQ(first.code, "BR LF 01");
    EXPECT_EQ(first.river, "Creek");
    EXPECT_EQ(first.reach, "Upper");
    EXPECT_EQ(first.station, 100.0f);
    EXPECT_EQ(first.structure, "Bridge");
}

// UNKNOWN sets the stop flag: the structure's report ends after its type of flow, and the weir
// tests still run for that opening and the next opening is still judged.
TEST_F(StrucBridgeFlow, UnknownEndsTheStructuresChecks) {
    bridgeModel();
    // Bridge #1 states UNKNOWN but uses Press/Weir with a computed road of 57. EGEL 3 57.5 is over
    // 57 and under MinTopRd 58, so BR LF 04 is still raised for it after BR TF 01.
    bridge(100, "Bridge #1", 1,
           {{"typeFlow", "UNKNOWN"}, {"brSelMthd", "Press/Weir"}, {"MnTpRdU", 57.0f}, {"MnTpRdD", 57.0f}});
    // A second opening under the same structure, judged after the stop flag is set. Its BR LF 01
    // shows the flag does not skip the remaining openings.
    bridge(100, "Bridge #2", 1, {{"typeFlow", "Low Flow"}});
    sectionValues(57.5f, 50.5f, 50.0f);
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    // The order shows both of Bridge #1's codes come before any code of Bridge #2.
    EXPECT_EQ(family(result, "BR"), (std::vector<std::string>{"BR TF 01", "BR LF 04", "BR LF 01"}));
    // Index 0 is the location line, which carries the opening's name.
    EXPECT_EQ(linesOf(result, "BR LF 01")[0], "RS:       100 This is Bridge #2");
    const Lines lines = reportLines();
    // The stop flag drops every later section of the structure check from the report.
    for (const char* title : {"DISTANCE CHECK", "INEFFECTIVE FLOW CHECK", "FLOODWAY CHECK"})
        EXPECT_EQ(std::find(lines.begin(), lines.end(), title), lines.end()) << title;
    // The type of flow section itself remains, holding the UNKNOWN and both openings' messages.
    const auto section = std::find(lines.begin(), lines.end(), "TYPE OF FLOW CHECK");
    ASSERT_NE(section, lines.end());
    // The report still closes normally, with an empty line and then ---END.
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "---END");
}

// A type of flow with "Weir" that is neither low nor pressure flow, without weir flow: the
// location line and the two lines after the code line, no code and no finding.
TEST_F(StrucBridgeFlow, WeirFlowOfNeitherKindHasNoCodeLine) {
    bridgeModel();
    // "Weir Flow" contains Weir but names neither low nor pressure flow, and no qWeir is set.
    bridge(100, "Bridge #1", 1, {{"typeFlow", "Weir Flow"}});
    const CheckResult result = run();
    EXPECT_TRUE(family(result, "BR").empty());
    // Only the two explanation lines shared by BR LW 02 and PW 05 follow the location line. With
    // no code line there is no finding, as the empty family above confirms.
    EXPECT_EQ(typeFlowSection(),
              (Lines{"TYPE OF FLOW CHECK", "------------------ ", "", "RS:       100 This is Bridge #1",
                     "          However,Weir flow is not computed at this structure.",
                     "          Please investigate the problem.", ""}));
}

// Values that are not finite numbers (an overflowing report field) never reach the report: the
// rules that compare them are not met, and a type-of-flow line shows -9999 in their place.
TEST_F(StrucBridgeFlow, ValuesThatAreNotFiniteNeverReachTheReport) {
    // Positive and negative infinity are the non-finite values tried here.
    const float inf = std::numeric_limits<float>::infinity();
    bridgeModel();
    // Finite values this large in newEgEl3 and elev_Weir would raise BR PF 08 and PF 09; infinity
    // makes those comparisons fail instead. MinTopRd is negative infinity, which the reason line
    // prints as -9999.00.
    bridge(100, "Bridge #1", 1,
           {{"typeFlow", "Submerged Pressure Flow"}, {"add4", "Eng"}, {"brSelMthd", "Press Only"}, {"outlet cd", 0.8f},
            {"newCd", 0.6f}, {"newEgEl3", inf}, {"elev_Weir", inf}, {"MinTopRd", -inf}});
    // EGEL 3 58.5 with WSEL 2 55, equal to MxLoCdD 55, fills the submerged reasons.
    sectionValues(58.5f, 50.5f, 55.0f);
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(family(result, "BR"), (std::vector<std::string>{"BR PF 02"}));
    // Index 2 is the first reason line, after the location line and the code line.
    EXPECT_EQ(linesOf(result, "BR PF 02")[2], "          1. EGEL 3 of 58.50 is equal to or less than MinTopRd of -9999.00.");
    // No text of a non-finite float may appear anywhere in the type of flow section.
    for (const std::string& line : typeFlowSection()) {
        EXPECT_EQ(line.find("Infinity"), std::string::npos) << line;
        EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
    }
}

// Missing texts (no name, no type of flow, no method): nothing is judged for the opening and the
// report is complete.
TEST_F(StrucBridgeFlow, MissingTextsLeaveTheReportComplete) {
    bridgeModel();
    // The row is made with the fixture's fields first. Only the texts then set to NULL differ from
    // a normal opening.
    bridge(100, "Bridge #1", 1);
    exec("UPDATE bridge SET [bridge name]=NULL, [typeFlow]=NULL, [brSelMthd]=NULL, [add1]=NULL, [add4]=NULL");
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(family(result, "BR").empty());
    // No message box either: missing texts are not treated as a failure.
    EXPECT_TRUE(ui.messages.empty());
}

// A failure inside the bridge check ends it with its own message; the structure's other checks
// and the report go on.
TEST_F(StrucBridgeFlow, FailureShowsItsOwnMessageAndTheCheckGoesOn) {
    bridgeModel();
    bridge(100, "Bridge #1", 1);
    // Dropping the criterion column makes the bridge check's read of the row fail inside that
    // check.
    exec("ALTER TABLE bridge DROP COLUMN [add4]");
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    // Exactly one message box: the failure is shown once, naming the routine, with the Information
    // icon, while the run is still marked completed.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: typeFlowCheck_br()");
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::Information);
    const Lines lines = reportLines();
    // DISTANCE CHECK follows the type of flow section, so its presence shows the structure's next
    // check still ran.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DISTANCE CHECK"), lines.end());
    EXPECT_EQ(lines.back(), "---END");
}

}  // namespace
}  // namespace hydrovet::checks::structure_test
