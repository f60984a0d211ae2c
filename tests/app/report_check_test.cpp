// The HEC-RAS report test that comes before extraction.
#include <gtest/gtest.h>

#include "app/report_check.h"
#include "extract/report/profile_table.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;
using platform::Icon;

// Tests the check that decides whether a HEC-RAS report was made for HYDROVET before anything is
// extracted from it. isHydrovetReport is fed small files written into a temporary directory, and
// profileTableColumnMismatch is fed header lines. reportFileCheck and testReportFile run against a
// fixture whose recording UI, in-memory HEC-RAS settings and recording launcher capture the
// messages shown, the project stored for HEC-RAS and the programs started. Real reports under the
// shared test directory are used when present and skipped otherwise. kHeader is a column header
// line, and a title found after it no longer counts.
const std::string kHeader =
    "Reach         River Sta    Froude # Chl  Top Wdth Act  Conv. Ratio  Prof Delta WS  Left Sta Eff  Enc Sta L  "
    "Center Station  Enc Sta R  Rght Sta Eff  Min Ch El  Left Stagn  Right Stagn";

// Taken together, the cases show the rules. The title is compared after trimming, and only on its
// first 28 characters, "Profile Output Table - HYDRO": "HYDROxx" passes, and the 27-character
// "HYDR" fails. The comparison is case-sensitive, since the lower-case title fails. An empty file
// gives false.
TEST(ReportFit, TitleFoundBeforeTheColumnHeader) {
    test::TempDir dir;
    // Each case pairs the whole text written to r.rep with the verdict expected for it.
    struct Case {
        std::string report;
        bool fit;
    } cases[] = {
        {"\r\nProfile Output Table - HYDROVET\r\n", true},
        {"x\r\n   Profile Output Table - HYDROVET   \r\n", true},  // lines are trimmed
        {"Profile Output Table - HYDROxx\r\n", true},               // the first 28 characters count
        {"Profile Output Table - HYDR\r\n", false},
        {"Profile Output Table - RASPLOT\r\n", false},
        {"profile output table - hydrovet\r\n", false},
        {kHeader + "\r\nProfile Output Table - HYDROVET\r\n", false},  // reading stops at the header
        {"  " + kHeader + "  \r\nProfile Output Table - HYDROVET\r\n", false},
        {"", false},
    };
    // Every case overwrites the same r.rep, so each verdict depends only on that case's text.
    for (const auto& c : cases) {
        test::writeFile(dir / "r.rep", c.report);
        EXPECT_EQ(app::isHydrovetReport((dir / "r.rep").string()), c.fit) << c.report;
    }
    // A path that was never written gives false rather than an error.
    EXPECT_FALSE(app::isHydrovetReport((dir / "absent.rep").string()));
}

// G103-00-00LH's report carries the HYDROVET table title, and Q128-00-00's report carries only a
// RASPLOT table. This test needs the shared reports.
TEST(ReportFit, RealReports) {
    const fs::path root = test::sharedDir() / "hecras";
    if (!fs::exists(root)) GTEST_SKIP() << "no real HEC-RAS reports at " << root;
    EXPECT_TRUE(app::isHydrovetReport((root / "G103-00-00LH" / "G103-00-00LH.rep").string()));
    EXPECT_FALSE(app::isHydrovetReport((root / "Q128-00-00" / "Q128-00-00.rep").string()));  // RASPLOT table
}

// Every test here works on a project creek.prj naming plan p01, and on a program file that exists.
class ReportFileCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.projectFile = (dir / "creek.prj").string();
        // projectBase keeps the trailing dot, and the report is looked for as base plus "rep". The
        // missing-report test shows currentReportFile set to creek.rep even when no report exists.
        state.projectBase = (dir / "creek.").string();
        test::writeFile(state.projectFile, "Current Plan=p01\r\n");
        state.hecRasPath = (dir / "ras.exe").string();
        test::writeFile(state.hecRasPath, "x");
        settings.registry = false;
    }

    test::TempDir dir;
    app::WorkingState state;
    platform::RecordingUi ui;
    platform::MemoryHecRasSettings settings;
    platform::RecordingLauncher launcher;
    // context holds ui, settings and launcher, so it must be declared after them: members are
    // initialised in declaration order.
    hecras::HecRasContext context{ui, settings, launcher};
};

// A fit report returns 0, marks the report ready and records its path, and shows nothing or starts
// nothing.
TEST_F(ReportFileCheckTest, AFitReportIsReady) {
    test::writeFile(dir / "CREEK.REP", "x\r\nProfile Output Table - HYDROVET\r\n");  // found without regard to case
    EXPECT_EQ(app::reportFileCheck(state, context), 0);
    EXPECT_TRUE(state.reportFileReady);
    EXPECT_EQ(state.currentReportFile, (dir / "CREEK.REP").string());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(launcher.calls.empty());
}

// reportFileReady starts true so the test shows the check clearing it. The unfit report still
// returns 0. The project is stored in the HEC-RAS settings under the program path without ".exe",
// section Project, key Project1, and HEC-RAS is started once.
TEST_F(ReportFileCheckTest, AReportNotForUsPreparesHecRas) {
    state.reportFileReady = true;
    test::writeFile(dir / "creek.rep", "x\r\nProfile Output Table - RASPLOT\r\n");
    EXPECT_EQ(app::reportFileCheck(state, context), 0);
    EXPECT_FALSE(state.reportFileReady);
    EXPECT_EQ(state.currentReportFile, (dir / "creek.rep").string());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              std::string("The report file for this project is not for HYDROVET program.\r\n"
                          "You need to create the report file for HYDROVET.\r\n") + extract::kFitReportRemedy);
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    EXPECT_EQ(settings.value((dir / "ras").string(), "Project", "Project1"), state.projectFile);
    EXPECT_EQ(launcher.calls, std::vector<std::string>{"start " + state.hecRasPath});
}

// A line too long for any HEC-RAS report (a CR-free binary file, a file of one 400 MB line) ends
// the test at that line; the message gains a third line saying where.
TEST_F(ReportFileCheckTest, AReportWithAnAbsurdLineSaysWhy) {
    test::writeFile(dir / "creek.rep", "x\r\n" + std::string(70000, 'a') + "\r\nProfile Output Table - HYDROVET\r\n");
    EXPECT_EQ(app::reportFileCheck(state, context), 0);
    EXPECT_FALSE(state.reportFileReady);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The report file for this project is not for HYDROVET program.\r\n"
              "You need to create the report file for HYDROVET.\r\n"
              "line 2 of " + (dir / "creek.rep").string() + " is longer than 65536 characters.\r\n"
                  + extract::kFitReportRemedy);
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    EXPECT_EQ(launcher.calls, std::vector<std::string>{"start " + state.hecRasPath});
}

// The profile output table is read by position: a table of other columns is refused before
// anything is extracted, naming the first column that differs.
TEST(ReportFit, TheTwelveColumnsOfTheTable) {
    // location holds four location columns of fixed width, and twelve holds the value columns,
    // each cell opened by '*'. An empty expected mismatch means the columns fit.
    const std::string location = "* River       * Reach       * River Sta   * Profile     ";
    const std::string twelve =
        "*Froude # Chl *Top Wdth Act *Conv. Ratio *Prof Delta WS *Left Sta Eff *Enc Sta L *Center Station "
        "*Enc Sta R *Rght Sta Eff *Min Ch El *Left Stagn *Right Stagn *";
    const struct {
        std::string line;
        std::string mismatch;
    } cases[] = {
        {location + twelve, ""},
        // Without river and profile columns, HEC-RAS's "Conv. Total", other case and blanks.
        {"* Reach       * River Sta   *FROUDE #  CHL *Top Wdth Act *Conv. Total *Prof Delta WS *Left Sta Eff "
         "*Enc Sta L *Center Station *Enc Sta R *Rght Sta Eff *Min Ch El *Left Stagn *Right Stagn *",
         ""},
        {location + "*W.S. Elev *Top Wdth Act *",
         "Its \"Profile Output Table - HYDROVET\" has \"W.S. Elev\" as value column 1, where \"Froude # Chl\" is "
         "expected."},
        {location + "*Froude # Chl *Top Wdth Act *Culv WS Outlet *",
         "Its \"Profile Output Table - HYDROVET\" has \"Culv WS Outlet\" as value column 3, where \"Conv. Ratio\" or "
         "\"Conv. Total\" is expected."},
        {location + "*Froude # Chl *Top Wdth Act *Conv. Ratio *",
         "Its \"Profile Output Table - HYDROVET\" ends after value column 3, where \"Prof Delta WS\" is expected "
         "next."},
        {location + twelve + "E.G. Elev *",
         "Its \"Profile Output Table - HYDROVET\" has a column \"E.G. Elev\" after the twelve value columns."},
    };
    // profileTableColumnMismatch numbers value columns from 1 and reports only the first
    // difference. It also covers a table that ends early and a column after the twelfth.
    for (const auto& c : cases) EXPECT_EQ(extract::profileTableColumnMismatch(c.line), c.mismatch) << c.line;
}

// The real report is copied under the project's name into a temporary directory, so that
// testReportFile finds it by projectBase.
TEST(ReportFit, ARealReportWithTheColumnsOfAnotherTableIsRefused) {
    const fs::path source = test::sharedDir() / "hecras" / "G103-00-00LH";
    if (!fs::exists(source / "G103-00-00LH.rep")) GTEST_SKIP() << "no real HEC-RAS reports at " << source;
    test::TempDir dir;
    app::WorkingState state;
    state.projectFile = (dir / "G103-00-00LH.prj").string();
    state.projectBase = (dir / "G103-00-00LH.").string();
    std::string text = test::readFile(source / "G103-00-00LH.rep");
    test::writeFile(dir / "G103-00-00LH.rep", text);
    platform::RecordingUi ui;
    EXPECT_TRUE(app::testReportFile(state, ui));  // its third column is HEC-RAS's "Conv. Total"
    EXPECT_TRUE(ui.messages.empty());

    // The same report with a user table of the same title: W.S. Elev in the first value column.
    const auto at = text.find("*Froude # Chl *", text.find("Profile Output Table - HYDROVET"));
    ASSERT_NE(at, std::string::npos);
    // "*Froude # Chl *" is 15 characters, and "*W.S. Elev    *" is padded to the same 15. Every
    // later column therefore keeps its position.
    text.replace(at, 15, "*W.S. Elev    *");
    test::writeFile(dir / "G103-00-00LH.rep", text);
    // The refusal puts the mismatch text as the third line of the message, before the remedy.
    EXPECT_FALSE(app::testReportFile(state, ui));
    EXPECT_FALSE(state.reportFileReady);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              std::string("The report file for this project is not for HYDROVET program.\r\n"
                          "You need to create the report file for HYDROVET.\r\n"
                          "Its \"Profile Output Table - HYDROVET\" has \"W.S. Elev\" as value column 1, where "
                          "\"Froude # Chl\" is expected.\r\n") + extract::kFitReportRemedy);
}

// "no" as the program path means HEC-RAS is not set up. The check returns -1, shows two
// information messages and starts nothing, yet still records the report path it looked for.
TEST_F(ReportFileCheckTest, AMissingReportPreparesHecRas) {
    state.hecRasPath = "no";
    EXPECT_EQ(app::reportFileCheck(state, context), -1);
    EXPECT_FALSE(state.reportFileReady);
    EXPECT_EQ(state.currentReportFile, (dir / "creek.rep").string());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "You need to create HEC-RAS report file for HYDROVET program.");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    EXPECT_EQ(ui.messages[1].text, "You need to setup HECRAS program path.");
    EXPECT_TRUE(launcher.calls.empty());
}

}  // namespace
}  // namespace hydrovet
