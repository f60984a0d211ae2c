// The NT check end to end on whole projects: open, extract, choose the profiles as the profile
// dialog does, run the NT command. The bundled example's report is compared line by line with
// tests/checks/golden/creek.nt; the report of the real project G103-00-00LH is checked for its
// end line and for findings worked out by hand from the values of its HEC-RAS report.
//
// The golden file holds the report's lines without their CR LF (the test checks the line ends
// of the report itself), "<project>" where the report names the project's directory, and the
// date and time of the fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "state/working_state.h"
#include "checks/report_writer.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "support/gtest/project_run.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

namespace fs = std::filesystem;
using test::containsBlock;
using test::everyLineEndsInCrLf;
using test::messagesOf;

class NtReportOfProject : public test::ProjectRun {
protected:
    // As the reviewer opens, extracts and chooses; the extraction says nothing but, for the real
    // project, that its flow file names the profiles otherwise than its report.
    bool openExtractAndChoose(const fs::path& source, const std::string& projectName, int floodwayProfile) {
        if (!ProjectRun::openExtractAndChoose(source, projectName, floodwayProfile)) return false;
        for (const auto& message : extractionMessages)
            EXPECT_EQ(message.text, test::kG103ProfileMessage);
        return true;
    }

    std::optional<CheckResult> runNtCommand() { return app::NTCheckCall(state, ui, window, clock); }
};

// The bundled example (profiles "100yr", "10yr", "50yr" and the floodway "FW"; a bridge, a
// culvert, an inline weir and a multiple opening). Reviewed by hand against its report creek.rep:
// every n value and coefficient of the listing; the summary's extremes; its two deliberate
// faults and nothing else. The left overbank n .03 of RS 800 (the only left value, not 0) is
// below 0.035: NT RC 01; no other n is out of range (overbanks .06 to .08, channel .035 on Upper,
// .04 on Lower, above 0.025). RS 1000, Section 2 of the culvert at 1050, keeps .1 and .3 where
// Sections 2, 3 and 4 of every structure have .3 and .5; a culvert section has no depth or
// Froude ratios, so form 1. The bridge's sections carry ratios but .3 and .5, so none is judged;
// Sections 1 and the plain sections have .1 and .3. The opening sections of the bridge at 1350
// copy Sections 3 and 2 (RS 1400 and 1300) with their channel n .035: NT RS 02 for each; the
// channel n is equal on both sides of every structure (no NT RS 01).
TEST_F(NtReportOfProject, BundledExampleMatchesItsGoldenReport) {
    ASSERT_TRUE(openExtractAndChoose(test::exampleProject(), "creek.prj", 4));
    const std::optional<CheckResult> result = runNtCommand();
    ASSERT_TRUE(result.has_value()) << "the NT command's gate refused";
    EXPECT_TRUE(result->completed);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);
    EXPECT_EQ(result->reportPath, (project / "creek.nt").string());
    EXPECT_EQ(state.currentReportFile, (project / "creek.nt").string());

    const std::vector<std::string> actual = expectGolden("creek.nt");

    // The findings recorded as they were written, with the lines of the report.
    std::vector<std::string> codes;
    for (const Finding& finding : result->findings) codes.push_back(finding.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"NT RC 01", "NT TL 01", "NT RS 02", "NT RS 02"}));
    for (const Finding& finding : result->findings)
        EXPECT_TRUE(containsBlock(actual, finding.lines)) << finding.code;
}

// The real project G103-00-00LH (HEC-RAS 3.0.1; profiles "100yr" and "FW"; bridges at 43243 and
// 31684), natural profile 1 and floodway profile 2.
TEST_F(NtReportOfProject, RealProjectReportIsCompleteAndItsFindingsHoldAgainstTheHecRasReport) {
    const fs::path source = test::sharedDir() / "hecras" / "G103-00-00LH";
    if (!fs::exists(source / "G103-00-00LH.rep"))
        GTEST_SKIP() << "real HEC-RAS files are absent (" << source.string() << ")";
    ASSERT_TRUE(openExtractAndChoose(source, "G103-00-00LH.prj", 2));
    const std::optional<CheckResult> result = runNtCommand();
    ASSERT_TRUE(result.has_value()) << "the NT command's gate refused";
    EXPECT_TRUE(result->completed);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);

    const std::string bytes = test::readFile(project / "G103-00-00LH.nt");
    EXPECT_TRUE(everyLineEndsInCrLf(bytes));
    const std::vector<std::string> lines = reportLines(bytes);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "---END---");
    EXPECT_EQ(lines[8], "Selected profiles: 100yr;FW");

    // RS 51110.17: Manning's n 0 .11 | 1649.12 .035 | 7241.44 .11 | 7658.04 .99 with the banks
    // at 1649.12 and 7241.44. The right overbank holds .11 and .99: one in range, one above 0.20.
    EXPECT_TRUE(containsBlock(lines, {" 51110.17                    0.11      0.035     0.11      0.1       0.3",
                                      "                             -----     -----     0.99"}));
    EXPECT_TRUE(containsBlock(
        lines, {"", "RS:      51110.17 ", "NT RC 02 Right overbank n value is more than 0.20",
                "         The n value should be reevaluated if it is not representing the buildings.", ""}));

    // RS 31508.32: Manning's n -235 .99 | 285.55 .03 | 4375.55 .99, left bank 600.55: both the
    // .99 and the .03 lie left of the left bank, so the left overbank has no n in range, one
    // below 0.035 and one above 0.20.
    EXPECT_TRUE(containsBlock(lines, {"", "RS:      31508.32 ", "NT RC 01 Left overbank n value is less than 0.035",
                                      "         The n value for overbank is usually larger then 0.035.",
                                      "         The n value should be reevaluated.", "", "RS:      31508.32 ",
                                      "NT RC 02 Left overbank n value is more than 0.20",
                                      "         The n value should be reevaluated if it is not representing the "
                                      "buildings."}));

    // RS 43497.52, Section 4 of the bridge at 43243, coefficients .5 and .7. Section 1 is
    // RS 42916.99, whose "100yr" output gives hydraulic depths 4.08 (left), 26.44 (channel) and
    // 0.03 (right): (4.08 + 0.03) / 2 / 26.44 = 0.078. The profile output table gives the Froude
    // numbers 0.15 at Section 2 (RS 43076.90) and 0.12 at Section 1: 1.25. The computed expansion
    // coefficient 0.57 * 0.078 - 0.09 + 0.075 * 1.25 = 0.048 puts .7 outside -0.15 to 0.25. The
    // bridge is in low flow, so the width ratio is the top width 1835.09 of "43243 BR U" over
    // 2576.89 at Section 4: 0.71, between 0.5 and 1, where the contraction coefficient should be 0.1.
    EXPECT_TRUE(containsBlock(lines, {"RS:      43497.52 ", "NT TL 01 This is section 4",
                                      "         Contraction and expansion loss coefficients are 0.5 and 0.7",
                                      "         Hydraulic depth ratio is 0.08", "         Froude Number ratio is 1.25",
                                      "         Expansion loss coefficient is  .7 ",
                                      "         It is outside the range of -0.15 and 0.25 computed by the equations",
                                      "         from HEC-RAS Hydraulics Reference Manual.", "",
                                      "RS:      43497.52 ", "NT TL 01 This is section 4",
                                      "         Width ratio is 0.71", "         Contraction loss coefficient is 0.5",
                                      "         It is not equal to 0.1 from",
                                      "         the Table B.4 of HEC-RAS hydraulics Reference Manual."}));

    // RS 42916.99, Section 1 of that bridge (so no transition section of it) with .5 and .7.
    EXPECT_TRUE(containsBlock(lines, {"RS:      42916.99 ",
                                      "NT TL 02 Contraction and expansion loss coefficients are 0.5 and 0.7",
                                      "         respectively. However, this cross section is not at the structure.",
                                      "         They should be equal to 0.1 and 0.3."}));

    // The bridge at 43243: its upstream opening section has the channel n .03 (n .11 | .03 from
    // the left bank 1721.25 | .11 from the right bank 9033.39), as has Section 3 (RS 43408.39,
    // the same table).
    EXPECT_TRUE(containsBlock(
        lines, {"RS:      43243 ", "NT RS 02 The channel n value of 0.03 for the upstream internal bridge opening",
                "         section is equal or larger than the channel n value of 0.03 at Section 3.",
                "         Usually, the channel n value of the bridge opening section is",
                "         less than the channel n value of Section 3.",
                "         The selection of the n value(s) should be reevaluated."}));

    // Every finding recorded is in the report as it was recorded.
    for (const Finding& finding : result->findings) EXPECT_TRUE(containsBlock(lines, finding.lines)) << finding.code;
}

}  // namespace
}  // namespace hydrovet::checks
