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

// The bundled example: a bridge (1050) and a culvert (850) on Upper, an inline weir with one gate
// group (450) and a multiple opening of a bridge and a box culvert (250) on Lower; natural
// profile "PF 1", floodway profile "FW". Reviewed by hand line by line (see tests/checks/golden).
// The type of flow against creek.rep: the bridge at 1050 is in low flow for both profiles (EGEL 3
// 54.69 and 56.77 at RS 1100, below MaxLowChord 62.22 and MinTopRd 64.22; energy method, friction
// added, no minimum weir flow elevation: BR LF 01 alone); the culvert at 850 (EGEL 3 54.71 and
// 57.06 at RS 900, crowns 56.83 / 56.94, inside water surfaces 53.83 / 53.94, flow area 48 and
// rise 6, so Q/AD^0.5 = 1000 / (48 x 6^0.5) = 8.51 and 2600 / 117.58 = 22.11) gets CV LF 01 for the
// natural profile (EGEL 3 below the upstream crown) and CV PF 01 for both (inside water surfaces
// below the crowns with Q/AD^0.5 of 4 or more): with a flow area these reasons are judged each on
// its own; its entrance loss coefficient .5 for chart 8, scale 1 (wingwalls flared 30 to 75
// degrees) should be 0.4 (CV CF 01), exit coefficient 1, n .013 within the concrete range and the
// criterion "Highest U.S. EG" give nothing more; the inline weir's gate group passes 520 / 1352
// cfs through the gates and 780 / 2028 over the weir (IW TF 01 twice, the same gates open and
// opening height in both profiles); the multiple opening at 250 has no downstream abutments, so
// its bridge's type of flow is UNKNOWN (BR TF 01 twice), its culvert is still explained, and its
// structure's remaining checks stop there.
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
    for (const Finding& finding : result->findings) EXPECT_TRUE(containsBlock(actual, finding.lines)) << finding.code;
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
    EXPECT_EQ(lines[7], "Data File:      <project>/G103-00-00LH.rep");  // the file the data came from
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
