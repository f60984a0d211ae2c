// The XS check end to end on whole projects: open, extract, choose the profiles as the profile
// dialog does, run the XS command. The bundled example's report is compared line by line with
// tests/checks/golden/creek.xs; the report of the real project G103-00-00LH is checked for its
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
#include "checkdb/database.h"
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

class XsReportOfProject : public test::ProjectRun {
protected:
    std::optional<CheckResult> runXsCommand() { return app::XSCheckCall(state, ui, window, clock); }
};

// The bundled example, natural profile "PF 1" and floodway profile "FW". Reviewed by hand
// against creek.rep, creek.g01 and the rules of the check: the reach lengths (110, 100, 95 at
// every section, 0 at the last section of each reach, 700 and 100), active top widths and
// discharges of "PF 1" in the listing; the structure rows with their labels; no flow flag (the
// effective width is below the active top width, the water surface below both end points and
// apart from the critical water surface at every section, no known water surface, no blocked
// obstruction); the junction "Junction 1" with its length 50 (XS JT 01 only, and the last
// sections of Upper have no lengths); no spacing pair (every section bounds a structure); the
// levees of RS 1000 and 500 in the geometry file; a constant discharge in each reach (1000 and
// 1300 cfs); the normal depth boundary of "PF 1" and "FW"; tolerances 0.01 and 20 iterations;
// subcritical flow; no lateral weir.
TEST_F(XsReportOfProject, BundledExampleMatchesItsGoldenReport) {
    ASSERT_TRUE(openExtractAndChoose(test::exampleProject(), "creek.prj", 4));
    const std::optional<CheckResult> result = runXsCommand();
    ASSERT_TRUE(result.has_value()) << "the XS command's gate refused";
    EXPECT_TRUE(result->completed);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);
    EXPECT_EQ(result->reportPath, (project / "creek.xs").string());
    EXPECT_EQ(state.currentReportFile, (project / "creek.xs").string());

    const std::vector<std::string> actual = expectGolden("creek.xs");

    std::vector<std::string> codes;
    for (const Finding& finding : result->findings) {
        codes.push_back(finding.code);
        EXPECT_TRUE(containsBlock(actual, finding.lines)) << finding.code;
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"XS JT 01", "XS IF 01", "XS IF 01", "XS IF 01", "XS IF 01",
                                               "XS DC 02", "XS DC 02", "XS BC 02", "XS BC 02"}));
}

// The real project G103-00-00LH (HEC-RAS 3.0.1; profiles "100yr" and "FW"; bridges at 43243 and
// 31684; one reach), natural profile 1 and floodway profile 2.
TEST_F(XsReportOfProject, RealProjectReportIsCompleteAndItsFindingsHoldAgainstTheHecRasReport) {
    const fs::path source = test::sharedDir() / "hecras" / "G103-00-00LH";
    if (!fs::exists(source / "G103-00-00LH.rep"))
        GTEST_SKIP() << "real HEC-RAS files are absent (" << source.string() << ")";
    ASSERT_TRUE(openExtractAndChoose(source, "G103-00-00LH.prj", 2));
    const std::optional<CheckResult> result = runXsCommand();
    ASSERT_TRUE(result.has_value()) << "the XS command's gate refused";
    EXPECT_TRUE(result->completed);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);

    const std::vector<std::string> lines = reportLines(project / "G103-00-00LH.xs");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "---END---");
    EXPECT_EQ(lines[9], "Data File:      <project>/G103-00-00LH.rep");  // the file the data came from
    EXPECT_EQ(lines[10], "Selected profiles: 100yr;FW");

    // RS 51110.17, "100yr": reach lengths 1982.44, 2590.77, 8825.41; the profile output table
    // gives Top Wdth Act 6249.96 and the effective stations 1325.10 and 7989.46, 414.40 wider
    // than the active top width: divided flow.
    EXPECT_TRUE(containsBlock(lines, {"G103-00-00 (LH),Lake Houston",
                                      "51110.17  1982.44   2590.77   8825.41   6249.96        121724   D"}));
    // RS 48519.40: effective stations 1346.60 and 10115.36, exactly the top width 8768.76.
    EXPECT_TRUE(containsBlock(lines, {"48519.4   3605.53   3493.51   2321.7    8768.76        214619   "}));
    // RS 2497.772 has one blocked obstruction in its input.
    EXPECT_TRUE(containsBlock(lines, {"2497.772  3738.35   2281.05   1425.38   9556.49        246064   B"}));
    EXPECT_TRUE(containsBlock(lines, {"43243    Bridge #1-Up", "43243    Bridge #1-Dn"}));

    // RS 34680.66: reach lengths 3134.68, 2758.37, 3819.85: both overbanks are more than 50
    // longer than the channel.
    EXPECT_TRUE(containsBlock(lines, {"", "RS:      34680.66 ", "XS DT 01 Both right and left overbank distances are",
                                      "         longer than the channel distance."}));
    // The known water surfaces 48.84 ("100yr") and 49.84 ("FW") at the downstream end.
    EXPECT_TRUE(containsBlock(lines, {"", "XS BC 02 The name of the stream is G103-00-00 (LH),Lake Houston",
                                      "         Known WS = 48.84 is specified as the downstream boundary",
                                      "         for profile 100yr"}));
    EXPECT_TRUE(containsBlock(lines, {"", "XS BC 02 The name of the stream is G103-00-00 (LH),Lake Houston",
                                      "         Known WS = 49.84 is specified as the downstream boundary",
                                      "         for profile FW"}));
    // The discharge grows from 121724 to 246100 cfs downstream: no XS DC 01 and no XS DC 02;
    // tolerances 0.003 and 0.001 and 20 iterations: no XS BC 03; one reach: no XS BC 01.
    for (const Finding& finding : result->findings) {
        EXPECT_NE(finding.code.substr(0, 5), "XS DC") << finding.code;
        EXPECT_NE(finding.code, "XS BC 01");
        EXPECT_NE(finding.code, "XS BC 03");
        EXPECT_TRUE(containsBlock(lines, finding.lines)) << finding.code;
    }

    // The flow codes are stored in xs for the natural profile.
    checkdb::Database db = checkdb::Database::open(state.checkDatabasePath());
    auto type = db.prepare("SELECT [Type] FROM xs WHERE [profno] = 1 AND [Rs] = ? ORDER BY rowid");
    type.bindAll({51110.17f});
    ASSERT_TRUE(type.step());
    EXPECT_EQ(type.row().text("Type"), "D");
}

}  // namespace
}  // namespace hydrovet::checks
