// The structure check end to end on whole projects: open, extract, choose the natural and the
// floodway profile as the profile dialog does, run the structure command. The bundled example's
// report is compared line by line with tests/checks/golden/creek.br; the report of the real
// project G103-00-00LH is checked for its end line and for the findings of its bridge at 31684,
// worked out by hand from its HEC-RAS report.
//
// The golden file holds the report's lines without their CR LF, "<project>" where the report
// names the project's directory, and the date and time of the fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "checks/report_writer.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "state/working_state.h"
#include "support/gtest/project_run.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

namespace fs = std::filesystem;
using test::containsBlock;
using test::messagesOf;

class StrucReportOfProject : public test::ProjectRun {
protected:
    // The structure command; the reviewer takes the default surcharge of 1.
    std::optional<CheckResult> runStructureCommand() {
        ui.yesNoAnswers.push_back(true);
        return app::STRUCCheckCall(state, ui, window, clock);
    }
};

// The bundled example: a bridge (1350) and a culvert of three boxes (1050) on Upper, an inline
// weir with one gate group (550) and a multiple opening of a bridge and a box culvert (250) on
// Lower; natural profile "100yr", floodway profile "FW" of the same discharge. Reviewed by hand
// line by line (see tests/checks/golden) against creek.rep and creek.g01. The type of flow: the
// bridge at 1350 is in low flow for both profiles (EGEL 3 57.01 and 57.83 at RS 1400, below
// MaxLowChord 62.84 and MinTopRd 65.84; energy method, friction added, no minimum weir flow
// elevation: BR LF 01 alone); the culvert at 1050 (EGEL 3 56.66 and 57.17 at RS 1100, below its
// crown 58.91 and the road 65.41; three 8 by 10 ft boxes, area 240, so Q/AD^0.5 = 2600 / (240 x
// 8^0.5) = 3.83, under 4) is in low flow and gets CV LF 01 for both profiles, and its entrance
// loss coefficient .5 for chart 8, scale 1 (wingwalls flared 30 to 75 degrees) should be 0.4
// (CV CF 01, a deliberate fault); the inline weir's gate group passes 1352 cfs through the gates
// and 2028 over the weir in both profiles (IW TF 01 twice, the same gates open and opening height);
// the multiple opening at 250 is in low flow: its bridge gets BR LF 01 twice, its culvert (405.6
// cfs through one 6 by 8 ft box) CV LF 01 for the natural profile (EGEL 3 55.8 under its crown
// 56.22) and for the floodway (EGEL 3 56.33 over the crown, the inside water surfaces 54.72 and
// 54.67 under the crowns, Q/AD^0.5 3.45), its entrance loss .4 as the table has it. Ineffective
// flow: the bridge's Section 2 (RS 1300) has its right area alone, so ST IF 01 there (a
// deliberate fault); every other area lies outside its opening's abutments, none at a Section 4
// or 1, and no velocity head reaches 0.5. Floodway: the encroachment stations of Sections 2 and
// 3 are the ineffective flow stations where there are such, the natural flood's effective
// stations, and otherwise lie between the natural flood's edge and the bank, outside the
// abutments and within the natural effective flow; the surcharge 1.14 at RS 500, Section 2 of
// the inline weir, is over the allowable 1 (ST FW 07, a deliberate fault); the floodway's weir
// flow over the inline weir stays within the natural one.
TEST_F(StrucReportOfProject, BundledExampleMatchesItsGoldenReport) {
    ASSERT_TRUE(openExtractAndChoose(test::exampleProject(), "creek.prj", 4));
    const std::optional<CheckResult> result = runStructureCommand();
    ASSERT_TRUE(result.has_value()) << "the structure command's gate refused";
    EXPECT_TRUE(result->completed);
    ASSERT_EQ(ui.messages.size(), 1u) << messagesOf(ui);  // the surcharge question alone
    EXPECT_EQ(ui.messages[0].text, app::surchargeQuestion(app::SurchargeWording::Structure));
    EXPECT_EQ(state.allowableSurcharge, 1.0f);
    EXPECT_EQ(state.currentReportFile, (project / "creek.br").string());

    const std::vector<std::string> actual = expectGolden("creek.br");
    std::vector<std::string> codes;
    for (const Finding& finding : result->findings) {
        codes.push_back(finding.code);
        EXPECT_TRUE(containsBlock(actual, finding.lines)) << finding.code;
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"BR LF 01", "BR LF 01", "ST IF 01", "CV LF 01", "CV LF 01", "CV CF 01",
                                               "IW TF 01", "IW TF 01", "ST FW 07", "BR LF 01", "BR LF 01", "CV LF 01",
                                               "CV LF 01"}));
}

// The real project G103-00-00LH (HEC-RAS 3.0.1; profiles "100yr" and "FW"; bridges at 43243 and
// 31684), natural profile 1 and floodway profile 2.
TEST_F(StrucReportOfProject, RealProjectReportIsCompleteAndItsBridgeFindingsHold) {
    const fs::path source = test::sharedDir() / "hecras" / "G103-00-00LH";
    if (!fs::exists(source / "G103-00-00LH.rep"))
        GTEST_SKIP() << "real HEC-RAS files are absent (" << source.string() << ")";
    ASSERT_TRUE(openExtractAndChoose(source, "G103-00-00LH.prj", 2));
    const std::optional<CheckResult> result = runStructureCommand();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->completed);
    const std::vector<std::string> lines = reportLines(project / "G103-00-00LH.br");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "---END");
    EXPECT_EQ(lines[7], "Data File:      <project>/G103-00-00LH.rep");
    EXPECT_EQ(lines[8], "Selected profiles: 100yr;FW");

    std::vector<std::string> codes;
    for (const Finding& finding : result->findings) codes.push_back(finding.code);
    // 43243 (FM 1960): the selected low chord points of both sides run 11 to 18 (upstream; 11 to
    // 17 downstream) and then 20 to 31: two openings under one deck, so ST GD 04 on each side
    // and no further check of that bridge.
    // 31684 (Union Pacific RR): 'Distance from Upstream XS' 16 and deck width 25; the highest low
    // chord 51.9 over the lowest channel point 1.02 of both bridge sides gives an opening 50.88
    // high; the channel length of Section 3 (RS 31712.46) is 57.18, so 57.18 - (25 + 16) = 16.18
    // is left downstream: ST DT 01 and ST DT 02, no ST DT 03. Its ineffective flow stations were
    // never set (0, read as missing) while EGEL 3 (49.37) stays under the top of road (56.31):
    // ST IF 01 at Sections 3 and 2. The floodway stations 1060 and 4958.33 at the bridge lie
    // outside its abutments 1065.07 and 4939.12, and the surcharge .96 stays under 1: no ST FW.
    // Its type of flow is low flow in both profiles: EGEL 3 (49.37 natural, 50.32 floodway, the
    // report's "E.G. US.") stays under the low chord 51.9 ("Min El Prs") and the top of road 56.31
    // ("Min El Weir Flow", written 56.3); the method is "Energy only" and the friction component
    // is added, so BR LF 01 alone for each profile.
    EXPECT_EQ(codes, (std::vector<std::string>{"ST GD 04", "ST GD 04", "BR LF 01", "BR LF 01", "ST DT 01", "ST DT 02",
                                               "ST IF 01", "ST IF 01"}));
    EXPECT_TRUE(containsBlock(lines, {"TYPE OF FLOW CHECK", "------------------ ", "", "RS:       31684 This is Bridge #1",
                                      "BR LF 01  Type of flow is low flow because,",
                                      "          1. EGEL 3 of 49.37 is equal to or less than MinTopRd of 56.3.",
                                      "          2. EGEL 3 of 49.37 is less than MxLoCdU of 51.9.", "",
                                      "RS:       31684 This is Bridge #1", "BR LF 01  Type of flow is low flow because,",
                                      "          1. EGEL 3 of 50.32 is equal to or less than MinTopRd of 56.3.",
                                      "          2. EGEL 3 of 50.32 is less than MxLoCdU of 51.9.", ""}));
    EXPECT_TRUE(containsBlock(lines, {"RS:       31684 This is Bridge #1",
                                      "ST DT 01  'Distance from Upstream XS' of 16.00 is less than the height of the",
                                      "          bridge opening of  50.88"}));
    EXPECT_TRUE(containsBlock(lines, {"RS:       31684 This is Bridge #1",
                                      "ST DT 02  The channel distance of 16.18 at Downstream Internal Section is less than",
                                      "          the height of the bridge opening of 50.88"}));
    EXPECT_TRUE(containsBlock(lines, {"RS:       31712.46 This is Section 3", "ST IF 01  Pressure or low flow occurs at Bridge",
                                      "          However, left and right ineffective flow stations were not considered at Section 3.",
                                      "          The ineffective flow station(s) and elevations should be inserted."}));
    EXPECT_TRUE(containsBlock(lines, {"RS:       43243 ",
                                      "ST GD 04  There is only one bridge. This is upstream bridge section."}));
    for (const Finding& finding : result->findings) EXPECT_TRUE(containsBlock(lines, finding.lines)) << finding.code;
}

}  // namespace
}  // namespace hydrovet::checks
