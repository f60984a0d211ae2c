// The floodway check on small hand-made fw tables: a whole report compared line by line, tables
// of encroachment-method, floodway-width, surcharge and starting water-surface cases, the
// discharge groups, the pairing of natural and floodway rows, and the failure paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "checks/fw_check.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

using checkdb::Database;
using checkdb::Inserter;
using platform::Icon;
using platform::RecordingUi;
using std::optional;

// One row of fw.
struct Fw {
    // The defaults place every row in reach Upper of river Creek. The report heads that reach
    // "Creek,Upper", and the boundary conditions name it the same way.
    std::string river = "Creek";
    std::string reach = "Upper";
    float rs = 0.0f;
    // Two blanks mark a plain cross section. Structure rows carry names ending in -Up or -Dn, and
    // the cases show that the -Dn side is spared some findings, such as FW EM 01 for method 0.
    std::string struc = "  ";
    // Profile 1 matches state.naturalProfile and profile 2 matches state.floodwayProfile, as set
    // in SetUp. Those two numbers decide which rows are natural and which are floodway.
    int profno = 1;
    // An empty optional goes in as a null column. In the whole report, a floodway row with no
    // method prints 0 and one with no surcharge prints "Null".
    optional<int> method{};
    optional<float> encStaL{}, encStaR{}, effStaL{}, effStaR{};
    optional<float> value1{}, value2{}, surcharge{};
    optional<float> staLob{}, staRob{}, staLobElv{}, staRobElv{}, wsel{};
    optional<float> slopeL{}, slopeR{};
    // In the width cases, a value of 2 or 3 in either field stops FW FW 01 and FW FW 04 for that
    // row. A value of 1 does not.
    optional<int> secno1{}, secno2{};
    // qTotal is compared across a natural/floodway pair for FW FD 01. convTotal is compared at a
    // reach's last section for FW SW 03 and FW SW 04.
    optional<float> qTotal{}, convTotal{};
};

// A plain cross section that gives no finding: the natural row (effective flow 100 to 400) and
// the floodway row (method 1, encroachments 150 and 350, banks 200 and 300, surcharge 0.4).
Fw natural(float rs) {
    // The effective limits 100 to 400 bracket the banks 200 and 300, so the natural flood spills
    // past the channel on both sides. The water surface is 100.
    return Fw{.rs = rs, .profno = 1, .effStaL = 100.0f, .effStaR = 400.0f, .staLob = 200.0f, .staRob = 300.0f,
              .wsel = 100.0f, .qTotal = 1000.0f, .convTotal = 50000.0f};
}
// The encroachments 150 and 350 lie inside the natural effective limits 100 and 400 and outside
// the banks, so FW EM 03, FW FW 01 and FW FW 04 stay quiet. The water surface is 100.4, which is
// 100 plus the 0.4 surcharge. Discharge and conveyance equal the natural row's, so no FD or SW
// finding arises.
Fw floodway(float rs) {
    return Fw{.rs = rs, .profno = 2, .method = 1, .encStaL = 150.0f, .encStaR = 350.0f, .effStaL = 150.0f,
              .effStaR = 350.0f, .surcharge = 0.4f, .staLob = 200.0f, .staRob = 300.0f, .wsel = 100.4f,
              .qTotal = 1000.0f, .convTotal = 50000.0f};
}

// Each test gets a fresh temporary directory. The state points every project file into it, and the
// check writes its report there as creek.fw.
class FwCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The support files are copied before anything else. Both insert and FWCheck open the
        // check database at state.checkDatabasePath(), and a check run without it fails, as the
        // last test shows.
        test::copySupportFiles(dir.path());
        state.appDir = dir.path();
        state.projectFile = (dir / "creek.prj").string();
        state.projectBase = (dir / "creek.").string();
        state.planFile = (dir / "creek.p02").string();
        state.geometryFile = (dir / "creek.g02").string();
        state.flowFile = (dir / "creek.f02").string();
        state.workStage = 2;
        // Profile numbers 1 and 2 select the rows by profno. The names appear as "Selected
        // profiles: 100yr;FW", and "FW" is the profile a boundary condition must name to be
        // judged.
        state.naturalProfile = 1;
        state.naturalProfileName = "100yr";
        state.floodwayProfile = 2;
        state.floodwayProfileName = "FW";
        // An allowable surcharge of 1.0 lies above the 0.4 of floodway(), so the plain pair gives
        // no FW SC 02.
        state.allowableSurcharge = 1.0f;
        // The equal-conveyance fact is a string. " true " counts as true, while "False" makes
        // method 5 report FW EM 07.
        state.facts.equalConveyance = "True";
    }

    // Replaces the rows of fw; seq numbers the rows in the order given.
    void insert(const std::vector<Fw>& rows) {
        // The delete and the inserts share one transaction, so each call leaves only the rows it
        // was given.
        Database db = Database::open(state.checkDatabasePath());
        checkdb::Transaction transaction(db);
        db.exec("DELETE FROM fw");
        // The column names must stay in the same order as the values passed to fw.insert below.
        Inserter fw(db, "fw",
                    {"river_id", "reach_id", "Rs", "Struc", "profno", "method", "encStaL", "encStaR", "effStaL",
                     "effStaR", "Value1", "Value2", "Surcharge", "stalob", "starob", "staLob_elv", "staRob_elv", "wsel",
                     "slopeL", "slopeR", "Secno_1", "Secno_2", "QTotal", "convTotal", "seq"});
        // The pre-increment numbers the rows 1, 2, 3 and so on. The pairing tests depend on the
        // check reading the rows in this order.
        int seq = 0;
        for (const Fw& r : rows)
            fw.insert({r.river, r.reach, r.rs, r.struc, r.profno, r.method, r.encStaL, r.encStaR, r.effStaL, r.effStaR,
                       r.value1, r.value2, r.surcharge, r.staLob, r.staRob, r.staLobElv, r.staRobElv, r.wsel, r.slopeL,
                       r.slopeR, r.secno1, r.secno2, r.qTotal, r.convTotal, ++seq});
    }

    // The fixed clock gives the report the constant lines "Date: 3/15/2005" and "Time: 2:30:00
    // PM".
    CheckResult run() { return FWCheck(state, ui, fixedClock("3/15/2005", "2:30:00 PM")); }

    // The report's lines are split on CRLF endings.
    std::vector<std::string> reportLines() const { return test::crlfLines(test::readFile(dir / "creek.fw")); }

    // This collects the finding codes in the order the check produced them, which follows the
    // sections of the report.
    static std::vector<std::string> codes(const CheckResult& result) {
        std::vector<std::string> found;
        for (const Finding& finding : result.findings) found.push_back(finding.code);
        return found;
    }

    test::TempDir dir;
    app::WorkingState state;
    RecordingUi ui;
};

using Codes = std::vector<std::string>;

// ---- a whole report ----

TEST_F(FwCheckTest, WholeReportLineByLine) {
    // An allowable of 0.5 still lies above the 0.3 surcharge of fUp, and "False" makes method 5 at
    // fUp report FW EM 07.
    state.allowableSurcharge = 0.5f;
    state.facts.equalConveyance = "False";
    // The lateral weir at 260 in Creek/Upper becomes its own " 260     Lateral Weirs" line inside
    // that reach's table. In the expected report it sits after the first row at 250.
    state.facts.lateralStructures = {{"Creek", "Upper", 260.0f, -9999, "Lateral Weir Rating Curve"}};
    // This boundary belongs to reach Lower, whose last section, 200, has equal conveyance, so the
    // starting water-surface section stays empty.
    state.facts.boundaryConditions = {{"Creek,Lower", "FW", "", "Normal S = 0.001"}};

    Fw n300 = natural(300);
    Fw f300 = floodway(300);
    // A bridge: both natural rows come before both floodway rows; the upstream floodway row is
    // judged with the upstream natural row (left effective station 120, not the 110 of the
    // downstream row that was read last).
    Fw nUp{.rs = 250, .struc = "Bridge-Up", .effStaL = 120.0f, .effStaR = 380.0f};
    Fw nDn{.rs = 250, .struc = "Bridge-Dn", .effStaL = 110.0f, .effStaR = 390.0f};
    // fUp uses method 5 with targets 0.3 and 0.5, so the energy target is not below the
    // water-surface target and no FW EM 06 arises. Its left encroachment of 115 lies below the
    // upstream natural 120, which gives FW EM 03. The expected findings hold no FW FW 04 for this
    // structure row.
    Fw fUp{.rs = 250, .struc = "Bridge-Up", .profno = 2, .method = 5, .encStaL = 115.0f, .encStaR = 360.0f,
           .effStaL = 115.0f, .effStaR = 360.0f, .value1 = 0.3f, .value2 = 0.5f, .surcharge = 0.3f,
           .staLob = 200.0f, .staRob = 300.0f};
    // With no method and no surcharge, fDn prints 0 and "Null". Method 0 on a -Dn side gives no FW
    // EM 01.
    Fw fDn{.rs = 250, .struc = "Bridge-Dn", .profno = 2, .encStaL = 115.0f, .encStaR = 360.0f, .effStaL = 115.0f,
           .effStaR = 360.0f};
    Fw n200 = natural(200);
    n200.reach = "Lower";
    Fw f200 = floodway(200);
    f200.reach = "Lower";
    // A surcharge of -0.2 gives FW SC 01. The left encroachment of 210 lies between the banks 200
    // and 300, which gives FW FW 01. A discharge of 1001 against 1000 gives FW FD 01.
    f200.surcharge = -0.2f;
    f200.encStaL = 210.0f;
    f200.effStaL = 210.0f;
    f200.qTotal = 1001.0f;
    insert({n300, f300, nUp, nDn, fUp, fDn, n200, f200});

    const CheckResult result = run();
    // No message box is expected on a run that succeeds.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.reportPath, (dir / "creek.fw").string());

    // The file lines of the header print the full paths; d adds the separator the expected text
    // needs.
    const std::string d = dir.path().string() + "/";
    // Numbers print without trailing zeros, and surcharges without a leading zero (.4, -.2). Rows
    // are grouped under "River,Reach" headings. In the check sections, a finding block starts with
    // its "RS:" line and ends with a blank line.
    const std::vector<std::string> expected = {
        "                         HYDROVET Program: Floodway Check",
        "    Encroachment Method, Starting WSEL, Floodway Width, and Surcharge Review",
        "",
        "Project File:   " + d + "creek.prj",
        "Plan File:      " + d + "creek.p02",
        "Geometry File:  " + d + "creek.g02",
        "Flow File:      " + d + "creek.f02",
        "Report File:    " + d + "creek.fw",
        "Selected profiles: 100yr;FW",
        "Date: 3/15/2005",
        "Time: 2:30:00 PM",
        "",
        "",
        "SECNO    Method    Surcharge EncStaL   EncStaR   LStaEff   RStaEff   Structure",
        std::string(79, '-'),
        "Creek,Upper",
        " 300                                              100       400        ",
        " 300      1         .4        150       350       150       350        ",
        " 250                                              120       380      Bridge-Up",
        " 260     Lateral Weirs",
        " 250                                              110       390      Bridge-Dn",
        " 250      5         .3        115       360       115       360      Bridge-Up",
        " 250      0        Null       115       360       115       360      Bridge-Dn",
        "Creek,Lower",
        " 200                                              100       400        ",
        " 200      1        -.2        210       350       210       350        ",
        std::string(79, '-'),
        "",
        "",
        "ENCROACHMENT METHOD CHECK",
        std::string(26, '-'),
        "",
        "RS:       250 ",
        "FW EM 03  Enchroachment method ( 5 ) is used.",
        "          However, Enc Sta L of 115 is less than the natural",
        "          Left Sta Eff of 120",
        "          Encroachment Method 4 should be used, instead.",
        "",
        "FW EM 07  Encroachment Method 5 is used.",
        "          However, equal conveyance reduction method is not specified.",
        "",
        "",
        "FLOODWAY WIDTH CHECK",
        std::string(21, '-'),
        "",
        "RS:       200 ",
        "FW FW 01  Left encroachment station 210 is more than left channel bank",
        "          station 200 and less than the right channel bank station 300",
        "          Left encroachment station is within the channel.",
        "          The encroachment station or channel bank station should be adjusted.",
        "",
        "",
        "SURCHARGE CHECK",
        std::string(16, '-'),
        "",
        "RS:       200 ",
        "FW SC 01  The surcharge value is negative.",
        "",
        "",
        "DISCHARGE CHECK",
        std::string(16, '-'),
        "",
        "RS:       200 ",
        "FW FD 01  The floodway discharge of 1001 is not equal to the natural 1% chance",
        "          discharge of 1000",
        "          Please justify the use of different discharges for the natural and floodway profiles.",
        "",
        "",
        "STARTING WATER-SURFACE ELEVATION CHECK",
        std::string(40, '-'),
        "",
        "---END---",
    };
    EXPECT_EQ(reportLines(), expected);

    // The findings: where they stand and the lines printed for them.
    ASSERT_EQ(result.findings.size(), 5u);
    // The findings follow the order of the report sections: encroachment method, floodway width,
    // surcharge, discharge, then starting water surface.
    EXPECT_EQ(codes(result), (Codes{"FW EM 03", "FW EM 07", "FW FW 01", "FW SC 01", "FW FD 01"}));
    // A finding keeps the structure name and the station of the row it was raised for.
    EXPECT_EQ(result.findings[0].structure, "Bridge-Up");
    EXPECT_EQ(result.findings[0].station, 250.0f);
    EXPECT_EQ(result.findings[0].lines.front(), "RS:       250 ");
    // FW EM 07 at the same station as FW EM 03 has no "RS:" line of its own, matching the single
    // "RS:" line above both in the report.
    EXPECT_EQ(result.findings[1].lines.front(), "FW EM 07  Encroachment Method 5 is used.");
    EXPECT_EQ(result.findings[2].reach, "Lower");
    // The FW FW 01 finding at the plain section 200 carries no section value.
    EXPECT_EQ(result.findings[2].section, std::nullopt);
    // The FW FD 01 block has four lines: the "RS:" line and three text lines.
    EXPECT_EQ(result.findings[4].lines.size(), 4u);
}

// ---- encroachment method ----

TEST_F(FwCheckTest, EncroachmentMethodCases) {
    struct Case {
        const char* name;
        int method;
        optional<float> value1, value2;
        float allowable;
        std::string equalConveyance;
        Codes expected;
        std::string struc = "  ";
        // A plain section with encroachments at 150 and 350 is the default, so only the method and
        // its targets vary, apart from the last two cases.
        float encStaL = 150.0f, encStaR = 350.0f;
    };
    // These cases show how each method is judged. Method 0 gives FW EM 01, except on a -Dn side.
    // Methods 2 and 3 give FW EM 02. For methods 4 and 5, a target of 0 gives FW EM 04 and a
    // target above the allowable gives FW EM 05, while an equal target (0.3f against 0.3f
    // included) or no target gives nothing. For method 5, an energy target below the water-surface
    // target gives FW EM 06, and a false equal-conveyance fact gives FW EM 07.
    const std::vector<Case> cases = {
        {"method 0 at a plain section", 0, {}, {}, 1.0f, "True", {"FW EM 01"}},
        {"method 0 at the upstream side of a bridge", 0, {}, {}, 1.0f, "True", {"FW EM 01"}, "Bridge-Up"},
        {"method 0 at the downstream side of a bridge", 0, {}, {}, 1.0f, "True", {}, "Bridge-Dn"},
        {"method 1", 1, {}, {}, 1.0f, "False", {}},
        {"method 2", 2, {}, {}, 1.0f, "True", {"FW EM 02"}},
        {"method 3", 3, {}, {}, 1.0f, "True", {"FW EM 02"}},
        {"method 4, target 0", 4, 0.0f, {}, 1.0f, "True", {"FW EM 04"}},
        {"method 4, target equal to the allowable surcharge", 4, 0.5f, {}, 0.5f, "True", {}},
        {"method 4, target above the allowable surcharge", 4, 0.6f, {}, 0.5f, "True", {"FW EM 05"}},
        {"method 4, 0.3 against an allowable surcharge of 0.3 (single precision)", 4, 0.3f, {}, 0.3f, "True", {}},
        {"method 4, no target", 4, {}, {}, 1.0f, "True", {}},
        {"method 5, energy target below the water-surface target", 5, 1.0f, 0.5f, 1.0f, "True", {"FW EM 06"}},
        {"method 5, equal conveyance in another case", 5, 1.0f, 0.5f, 1.0f, " true ", {"FW EM 06"}},
        {"method 5 without equal conveyance", 5, 0.5f, 0.6f, 1.0f, "False", {"FW EM 07"}},
        {"method 5, targets 0", 5, 0.0f, 0.0f, 1.0f, "True", {"FW EM 04"}},
        {"method 5, target above the allowable", 5, 1.2f, 1.5f, 1.0f, "True", {"FW EM 05"}},
        {"method 5, left encroachment inside the natural floodplain", 5, 0.5f, 0.6f, 1.0f, "True", {"FW EM 03", "FW FW 04"},
         "  ", 90.0f, 350.0f},
        {"method 5, right encroachment inside the natural floodplain", 5, 0.5f, 0.6f, 1.0f, "True", {"FW EM 03", "FW FW 04"},
         "  ", 150.0f, 410.0f},
    };
    // State set by a case persists into the next one, so every case sets both the allowable and
    // the equal-conveyance fact itself. insert clears fw before each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.allowableSurcharge = c.allowable;
        state.facts.equalConveyance = c.equalConveyance;
        Fw n = natural(300);
        n.struc = c.struc;
        Fw f = floodway(300);
        f.struc = c.struc;
        f.method = c.method;
        f.value1 = c.value1;
        f.value2 = c.value2;
        f.encStaL = c.encStaL;
        f.encStaR = c.encStaR;
        // A surcharge of 0 keeps surcharge findings out of the expected codes.
        f.surcharge = 0.0f;
        insert({n, f});
        const CheckResult result = run();
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(codes(result), c.expected);
    }
}

TEST_F(FwCheckTest, EncroachmentMethodTexts) {
    // At 300, method 4 with a target of 0.75 exceeds 0.5 and gives FW EM 05. At 200, method 5
    // gives FW EM 05 (0.75 > 0.5), FW EM 06 (0.25 < 0.75) and FW EM 03 with FW FW 04 (420 > 400).
    state.allowableSurcharge = 0.5f;
    Fw f4 = floodway(300);
    f4.method = 4;
    f4.value1 = 0.75f;
    Fw f5 = floodway(200);
    f5.method = 5;
    f5.value1 = 0.75f;
    f5.value2 = 0.25f;
    f5.encStaR = 420.0f;
    insert({natural(300), f4, natural(200), f5});
    const CheckResult result = run();
    // The right encroachment outside the natural floodplain is a floodway width finding too.
    ASSERT_EQ(codes(result), (Codes{"FW EM 05", "FW EM 03", "FW EM 05", "FW EM 06", "FW FW 04"}));
    // The FW EM 05 texts for methods 4 and 5 word their advice differently and print the allowable
    // differently, ".50" against "0.5". The test pins both forms.
    EXPECT_EQ(result.findings[0].lines,
              (Codes{"RS:       300 ", "FW EM 05  Target surcharge value of 0.75 is greater than the allowable",
                     "          surcharge value of .50",
                     "          A target surcharge should be greater than 0.00 and less than or equal to",
                     "          the allowable surcharge value."}));
    EXPECT_EQ(result.findings[1].lines,
              (Codes{"RS:       200 ", "FW EM 03  Enchroachment method ( 5 ) is used.",
                     "          However, Enc Sta R of 420 is greater than the natural", "          Right Sta Eff of 400",
                     "          Encroachment Method 4 should be used, instead."}));
    EXPECT_EQ(result.findings[2].lines,
              (Codes{"RS:       200 ", "FW EM 05  Target surcharge value of 0.75 is greater than the allowable",
                     "          surcharge value of 0.5", "          A target surcharge should be specified between 0.00 and the",
                     "          allowable surcharge value."}));
    EXPECT_EQ(result.findings[3].lines,
              (Codes{"RS:       200 ", "FW EM 06  The energy target surcharge value of 0.25 is less than the water",
                     "          surface target surcharge value of .75",
                     "          The energy target surcharge value should be corrected."}));
}

TEST_F(FwCheckTest, MethodTwoAndFloodwayWidthTwoTexts) {
    Fw f = floodway(300);
    f.method = 2;
    f.struc = "Bridge #1-Up";
    // Both encroachment stations are 0. With method 2 this gives FW FW 02 at the upstream side of
    // a bridge, while the width cases with method 1 and zero stations give nothing.
    f.encStaL = 0.0f;
    f.encStaR = 0.0f;
    Fw n = natural(300);
    n.struc = "Bridge #1-Up";
    insert({n, f});
    const CheckResult result = run();
    ASSERT_EQ(codes(result), (Codes{"FW EM 02", "FW FW 02"}));
    EXPECT_EQ(result.findings[0].lines, (Codes{"RS:       300 ", "FW EM 02  Enchroachment method  ( 2 ) is used."}));
    EXPECT_EQ(result.findings[1].lines,
              (Codes{"RS:       300 ", "FW FW 02  Encroachment method is 2",
                     "          However, encroachment stations are not computed at this river station.",
                     "          Please investigate the problem."}));
}

// ---- floodway width ----

TEST_F(FwCheckTest, FloodwayWidthCases) {
    struct Case {
        const char* name;
        Fw natural;
        Fw floodway;
        Codes expected;
    };
    // Each helper builds a row at station 300 and applies a lambda that changes it. Passing `same`
    // leaves the row as natural() or floodway() builds it.
    const auto nat = [](auto change) {
        Fw row = natural(300);
        change(row);
        return row;
    };
    const auto fw = [](auto change) {
        Fw row = floodway(300);
        change(row);
        return row;
    };
    const auto same = [](Fw&) {};
    // The channel runs from the bank at 200 to the bank at 300. An encroachment inside it gives FW
    // FW 01, unless a section number is 2 or 3, or method 0 turns it into FW EM 01. Natural
    // effective limits inside the encroachments give FW FW 04. Natural limits inside both banks
    // give FW FW 05 twice. Floodway limits inside the channel give FW FW 06.
    const std::vector<Case> cases = {
        {"nothing to find", nat(same), fw(same), {}},
        {"left encroachment in the channel", nat(same), fw([](Fw& r) { r.encStaL = 210.0f; }), {"FW FW 01"}},
        {"right encroachment in the channel", nat(same), fw([](Fw& r) { r.encStaR = 250.0f; }), {"FW FW 01"}},
        {"encroachments in the channel at Section 2", nat(same),
         fw([](Fw& r) { r.encStaL = 210.0f; r.secno1 = 2; }), {}},
        {"encroachments in the channel at Section 3 (second number)", nat(same),
         fw([](Fw& r) { r.encStaR = 250.0f; r.secno2 = 3; }), {}},
        {"encroachments in the channel at Section 1", nat(same),
         fw([](Fw& r) { r.encStaL = 210.0f; r.secno1 = 1; }), {"FW FW 01"}},
        {"encroachments in the channel with method 0", nat(same),
         fw([](Fw& r) { r.encStaL = 210.0f; r.method = 0; }), {"FW EM 01"}},
        {"no encroachment stations at a plain section", nat(same),
         fw([](Fw& r) { r.encStaL = 0.0f; r.encStaR = 0.0f; r.secno1 = 3; }), {}},
        {"no encroachment stations at the upstream side of a culvert", nat([](Fw& r) { r.struc = "Culvert-Up"; }),
         fw([](Fw& r) { r.encStaL = 0.0f; r.encStaR = 0.0f; r.struc = "Culvert-Up"; }), {}},
        {"no encroachment stations at the downstream side of a bridge", nat([](Fw& r) { r.struc = "Bridge-Dn"; }),
         fw([](Fw& r) { r.encStaL = 0.0f; r.encStaR = 0.0f; r.struc = "Bridge-Dn"; }), {}},
        {"empty encroachment stations", nat(same),
         fw([](Fw& r) { r.encStaL = std::nullopt; r.encStaR = std::nullopt; r.secno1 = 3; }), {}},
        {"left bank slope 2 under water", nat([](Fw& r) { r.wsel = 101.0f; r.staLobElv = 100.0f; }),
         fw([](Fw& r) { r.slopeL = 2.0f; }), {"FW FW 03"}},
        {"left bank slope 2 above water", nat([](Fw& r) { r.wsel = 99.0f; r.staLobElv = 100.0f; }),
         fw([](Fw& r) { r.slopeL = 2.0f; }), {}},
        {"left bank slope 2 without a bank elevation", nat([](Fw& r) { r.wsel = 101.0f; }),
         fw([](Fw& r) { r.slopeL = 2.0f; }), {}},
        {"left bank slope 1", nat([](Fw& r) { r.wsel = 101.0f; r.staLobElv = 100.0f; }),
         fw([](Fw& r) { r.slopeL = 1.0f; }), {}},
        {"right bank slope 1 under water", nat([](Fw& r) { r.wsel = 101.0f; r.staRobElv = 100.0f; }),
         fw([](Fw& r) { r.slopeR = 1.0f; }), {"FW FW 03"}},
        {"left encroachment outside the natural floodplain", nat([](Fw& r) { r.effStaL = 160.0f; }), fw(same),
         {"FW FW 04"}},
        {"right encroachment outside the natural floodplain", nat([](Fw& r) { r.effStaR = 340.0f; }), fw(same),
         {"FW FW 04"}},
        {"natural floodplain outside the encroachments at Section 2", nat([](Fw& r) { r.effStaL = 160.0f; }),
         fw([](Fw& r) { r.secno1 = 2; }), {}},
        {"natural flood within the channel", nat([](Fw& r) { r.effStaL = 210.0f; r.effStaR = 290.0f; }), fw(same),
         {"FW FW 05", "FW FW 05"}},
        {"floodway boundary within the channel on the left", nat(same), fw([](Fw& r) { r.effStaL = 210.0f; }),
         {"FW FW 06"}},
        {"floodway boundary within the channel on the right", nat(same), fw([](Fw& r) { r.effStaR = 290.0f; }),
         {"FW FW 06"}},
    };
    // insert replaces the whole table, so each case sees only its own pair.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        insert({c.natural, c.floodway});
        const CheckResult result = run();
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(codes(result), c.expected);
    }
}

TEST_F(FwCheckTest, FloodwayWidthTexts) {
    // A left encroachment of 310, at or past the right bank 300, and a right encroachment of 190,
    // at or below the left bank 200, each give the "totally blocked" form of FW FW 01.
    Fw blockedLeft = floodway(300);
    blockedLeft.encStaL = 310.0f;
    Fw blockedRight = floodway(200);
    blockedRight.encStaR = 190.0f;
    // At 100, the natural effective limits 160 and 340 lie inside the encroachments 150 and 350,
    // which gives FW FW 04 on both sides. The natural water surface of 101 lies above the left
    // bank elevation 100.5 and the floodway row has slopeL 2, which gives FW FW 03.
    Fw n100 = natural(100);
    n100.effStaL = 160.0f;
    n100.effStaR = 340.0f;
    n100.wsel = 101.0f;
    n100.staLobElv = 100.5f;
    Fw f100 = floodway(100);
    f100.slopeL = 2.0f;
    insert({natural(300), blockedLeft, natural(200), blockedRight, n100, f100});
    const CheckResult result = run();
    // Findings follow the row order 300, 200, 100. At 100, FW FW 03 comes before both FW FW 04
    // findings, and each of these carries its own "RS:" line.
    ASSERT_EQ(codes(result), (Codes{"FW FW 01", "FW FW 01", "FW FW 03", "FW FW 04", "FW FW 04"}));
    EXPECT_EQ(result.findings[0].lines,
              (Codes{"RS:       300 ", "FW FW 01  Left encroachment station 310 is more than left channel bank",
                     "          station 200 and equal to or greater than the right channel bank station 300",
                     "          The channel portion is totally blocked by the encroachment stations.",
                     "          The encroachment station or channel bank station should be adjusted."}));
    EXPECT_EQ(result.findings[1].lines,
              (Codes{"RS:       200 ", "FW FW 01  Right encroachment station 190 is less than right channel bank",
                     "          station 300 and equal to or less than the left channel bank station 200",
                     "          The channel portion is totally blocked by the encroachment stations.",
                     "          The encroachment station or channel bank station should be adjusted."}));
    EXPECT_EQ(result.findings[2].lines,
              (Codes{"RS:       100 ", "FW FW 03  The Left channel bank station may not be at the proper",
                     "          location."}));
    EXPECT_EQ(result.findings[3].lines,
              (Codes{"RS:       100 ", "FW FW 04  The left station effective of 160 for 1% annual chance floodplain",
                     "          is less than the left channel bank station 200",
                     "          The 1% annual chance floodplain is outside the channel.",
                     "          However, the left encroachment station (150) is outside of 1% annual",
                     "          chance floodplain.", "          The left encroachment station should be adjusted."}));
    EXPECT_EQ(result.findings[4].lines,
              (Codes{"RS:       100 ",
                     "FW FW 04  The right station effective of 340 for 1% annual chance floodplain",
                     "          is greater than the right channel bank station (300).",
                     "          The 1% annual chance floodplain is outside the channel.",
                     "          However, the right encroachment station (350) is outside of 1% annual",
                     "          chance floodplain.", "          The right encroachment station should be adjusted."}));
}

// ---- surcharge ----

TEST_F(FwCheckTest, SurchargeCases) {
    struct Case {
        const char* name;
        optional<float> surcharge;
        float allowable;
        Codes expected;
    };
    // A negative surcharge must be below -0.05 to give FW SC 01, as -0.2 does. A surcharge above
    // the allowable gives FW SC 02, while an equal one, even 0.3f against 0.3f, does not. A null
    // surcharge gives nothing.
    const std::vector<Case> cases = {
        {"slightly negative", -0.05f, 1.0f, {}},
        {"negative", -0.2f, 1.0f, {"FW SC 01"}},
        {"above the allowable surcharge", 1.2f, 1.0f, {"FW SC 02"}},
        {"equal to the allowable surcharge", 1.0f, 1.0f, {}},
        {"0.3 against 0.3 (single precision)", 0.3f, 0.3f, {}},
        {"0.31 against 0.3", 0.31f, 0.3f, {"FW SC 02"}},
        {"empty", std::nullopt, 0.1f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.allowableSurcharge = c.allowable;
        Fw f = floodway(300);
        f.surcharge = c.surcharge;
        insert({natural(300), f});
        // The pair sits at the same station every time, and insert clears the rows of the previous
        // case.
        EXPECT_EQ(codes(run()), c.expected);
    }
}

TEST_F(FwCheckTest, ChangesInWaterSurfaceAreReportedForEachEntry) {
    state.allowableSurcharge = 0.3f;
    // Entries are keyed "River=Reach=RS" with a profile name. Each entry for the FW profile gives
    // one FW SC 03, even the one at 200, where no row exists. The 100yr entry gives none.
    state.facts.wsEgChanges = {{"Creek=Upper=300", "FW"}, {"Creek=Upper=200", "FW"}, {"Creek=Upper=300", "100yr"}};
    Fw f = floodway(300);
    f.surcharge = 0.5f;
    Fw f250 = floodway(250);
    // A surcharge of 0.3 equals the allowable 0.3, so RS 250 gives no FW SC 02. RS 300 does, with
    // 0.5.
    f250.surcharge = 0.3f;
    insert({natural(300), f, natural(250), f250});
    const CheckResult result = run();
    ASSERT_EQ(codes(result), (Codes{"FW SC 02", "FW SC 03", "FW SC 03"}));
    // The allowable prints as "0.3" in this text.
    EXPECT_EQ(result.findings[0].lines,
              (Codes{"RS:       300 ", "FW SC 02  The surcharge value is greater than the maximum",
                     "          allowable value of 0.3"}));
    EXPECT_EQ(result.findings[1].lines,
              (Codes{"RS:       300 ", "FW SC 03  Changes in WS and EG option is used.",
                     "          This option should not be used to specify the WSELs", "          for the floodway profile."}));
}

// ---- discharge ----

TEST_F(FwCheckTest, DischargeGroupsArePairedByLocationAndJudgedToTheLast) {
    Fw f300 = floodway(300);
    // Station 300 gives FW FD 01, since 1001 differs from 1000.
    f300.qTotal = 1001.0f;
    // A structure side with different discharges: no finding.
    Fw nBr{.rs = 250, .struc = "Bridge-Up", .qTotal = 1000.0f};
    // The structure pair has no stations, and its null encroachments and effective limits give no
    // width finding, so only discharges are in play.
    Fw fBr{.rs = 250, .struc = "Bridge-Up", .profno = 2, .method = 1, .qTotal = 1001.0f};
    // A section with only its natural row and one with only its floodway row: no pair, no finding,
    // and nothing carried over to the next section.
    Fw lonelyNatural = natural(240);
    // The lone rows at 240 and 230 differ from each other in discharge, 700 against 900, but they
    // are not paired, so they give no finding.
    lonelyNatural.qTotal = 700.0f;
    Fw lonelyFloodway = floodway(230);
    lonelyFloodway.qTotal = 900.0f;
    Fw n100 = natural(100);
    n100.qTotal = 500.0f;
    Fw f100 = floodway(100);
    // Station 100 is the last pair read, and its difference of 600 against 500 is still reported.
    f100.qTotal = 600.0f;
    insert({natural(300), f300, nBr, fBr, lonelyNatural, lonelyFloodway, natural(200), floodway(200), n100, f100});
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    ASSERT_EQ(codes(result), (Codes{"FW FD 01", "FW FD 01"}));
    EXPECT_EQ(result.findings[0].station, 300.0f);
    EXPECT_EQ(result.findings[1].station, 100.0f);
    EXPECT_EQ(result.findings[1].lines[1],
              "FW FD 01  The floodway discharge of 600 is not equal to the natural 1% chance");
    EXPECT_EQ(result.findings[1].lines[2], "          discharge of 500");
}

TEST_F(FwCheckTest, RowsArePairedByLocationNotByPosition) {
    // Both natural rows come before both floodway rows, and the floodway row of 300 comes last:
    // it is judged with the natural row of 300 (names compared without regard to case or
    // trailing blanks), not with the natural row read last (that of 200).
    Fw n300 = natural(300);
    // n300's right effective limit of 380 and n200's left effective limit of 140 make a finding's
    // side tell which natural row the floodway row of 300 was paired with.
    n300.effStaR = 380.0f;
    Fw n200 = natural(200);
    n200.effStaL = 140.0f;
    n200.qTotal = 800.0f;
    Fw f200 = floodway(200);
    // Both rows at 200 carry a discharge of 800, so the pair at 200 gives no discharge finding.
    // Station 300 keeps 1000 on both rows.
    f200.qTotal = 800.0f;
    Fw f300 = floodway(300);
    f300.river = "CREEK ";
    f300.method = 5;
    f300.value1 = 0.5f;
    f300.value2 = 0.6f;
    f300.encStaL = 130.0f;  // outside the natural floodplain of 300 (100), inside that of 200 (140)
    f300.encStaR = 390.0f;  // inside the natural floodplain of 300 (380), outside that of 200 (400)
    insert({n300, n200, f200, f300});
    const CheckResult result = run();
    // Both findings are on the right side, 390 against 380, which proves the pairing with 300.
    // Pairing with 200 would have put them on the left.
    ASSERT_EQ(codes(result), (Codes{"FW EM 03", "FW FW 04"}));
    EXPECT_EQ(result.findings[0].station, 300.0f);
    EXPECT_EQ(result.findings[0].lines[2], "          However, Enc Sta R of 390 is greater than the natural");
    EXPECT_EQ(result.findings[0].lines[3], "          Right Sta Eff of 380");
    EXPECT_EQ(result.findings[1].lines[1],
              "FW FW 04  The right station effective of 380 for 1% annual chance floodplain");
}

// ---- starting water-surface elevation ----

TEST_F(FwCheckTest, StartingWaterSurfaceCases) {
    struct Case {
        const char* name;
        int method;
        optional<float> value1;
        float floodwayWsel, naturalWsel;
        optional<float> floodwayConv, naturalConv;
        std::string downstream;
        Codes expected;
        // The natural discharge is 1000. A different floodway discharge also raises FW FD 01,
        // which the loop strips off.
        float floodwayQ = 1000.0f;
    };
    // The target check compares the floodway starting WSEL with the natural WSEL plus the target,
    // e.g. 100.7 against 100 + 0.5, and applies only under "Known WS". Method 5 with a target
    // above the allowable is compared with the allowable instead: 101.0 = 100 + 1.0. A 10%
    // conveyance rise gives FW SW 03 under methods 4 and 5 and 2% gives FW SW 04 under method 1,
    // while 0.5%, a zero or null natural conveyance, or a different discharge give neither.
    // "KNOWN" in capitals is not treated as a known water surface.
    const std::vector<Case> cases = {
        {"method 4 on target (100.5 = 100 + 0.5)", 4, 0.5f, 100.5f, 100.0f, 50000.0f, 50000.0f, "Known WS = 100.5",
         {}},
        {"method 4 off target with a known water surface", 4, 0.5f, 100.7f, 100.0f, 50000.0f, 50000.0f,
         "Known WS = 100.7", {"FW SW 01"}},
        {"method 4 off target with normal depth", 4, 0.5f, 100.7f, 100.0f, 50000.0f, 50000.0f, "Normal S = 0.001",
         {}},
        {"method 5 target above the allowable, start not at the allowable", 5, 1.5f, 100.5f, 100.0f, 50000.0f,
         50000.0f, "Normal S = 0.001", {"FW EM 05", "FW SW 02"}},
        {"method 5 target above the allowable, start at the allowable", 5, 1.5f, 101.0f, 100.0f, 50000.0f, 50000.0f,
         "Normal S = 0.001", {"FW EM 05"}},
        {"method 4 on target, conveyance 10% higher", 4, 0.5f, 100.5f, 100.0f, 55000.0f, 50000.0f, "Normal S = 0.001",
         {"FW SW 03"}},
        {"method 4 on target, conveyance 10% higher, other discharge", 4, 0.5f, 100.5f, 100.0f, 55000.0f, 50000.0f,
         "Normal S = 0.001", {}, 1100.0f},
        {"method 4 on target, natural conveyance 0", 4, 0.5f, 100.5f, 100.0f, 55000.0f, 0.0f, "Normal S = 0.001", {}},
        {"method 4 on target, no natural conveyance", 4, 0.5f, 100.5f, 100.0f, 55000.0f, std::nullopt,
         "Normal S = 0.001", {}},
        {"method 1, conveyance 2% higher", 1, {}, 100.4f, 100.0f, 51000.0f, 50000.0f, "Normal S = 0.001",
         {"FW SW 04"}},
        {"method 1, conveyance 0.5% higher", 1, {}, 100.4f, 100.0f, 50250.0f, 50000.0f, "Normal S = 0.001", {}},
        {"method 1, natural conveyance 0", 1, {}, 100.4f, 100.0f, 51000.0f, 0.0f, "Normal S = 0.001", {}},
        {"method 1, no natural conveyance", 1, {}, 100.4f, 100.0f, 51000.0f, std::nullopt, "Normal S = 0.001", {}},
        {"method 1, the natural water surface as known water surface", 1, {}, 100.0f, 100.0f, 50000.0f, 50000.0f,
         "Known WS = 100", {"FW SW 05"}},
        {"method 1, the natural water surface, KNOWN in capitals", 1, {}, 100.0f, 100.0f, 50000.0f, 50000.0f,
         "KNOWN WS = 100", {}},
        {"method 2", 2, {}, 100.0f, 100.0f, 60000.0f, 50000.0f, "Known WS = 100", {"FW EM 02"}},
    };
    // Only the downstream text changes between cases. The boundary names reach Upper and profile
    // FW, so the reach's last section, 100, is judged.
    state.facts.boundaryConditions = {{"Creek,Upper", "FW", "", "placeholder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.facts.boundaryConditions[0].downstream = c.downstream;
        Fw n = natural(100);
        n.wsel = c.naturalWsel;
        n.convTotal = c.naturalConv;
        Fw f = floodway(100);
        f.method = c.method;
        f.value1 = c.value1;
        // A value2 of 5.0 keeps the energy target at or above the water-surface target, so method
        // 5 gives no FW EM 06.
        f.value2 = 5.0f;
        f.wsel = c.floodwayWsel;
        f.convTotal = c.floodwayConv;
        f.qTotal = c.floodwayQ;
        // A surcharge of 0 keeps surcharge findings out of the expected codes.
        f.surcharge = 0.0f;
        // The effective flow limits of the floodway lie outside its banks, those of the natural
        // profile elsewhere.
        f.effStaL = 150.0f;
        f.effStaR = 350.0f;
        // The pair at 300 is inserted first, so 100 is the last section of reach Upper.
        insert({natural(300), floodway(300), n, f});
        const CheckResult result = run();
        EXPECT_TRUE(result.completed);
        // ui.messages is never cleared in the loop, so this checks that no case raised a message.
        EXPECT_TRUE(ui.messages.empty());
        Codes found = codes(result);
        // The discharge section comes before the starting water-surface section, so the FW FD 01
        // of RS 100 is the first code.
        if (c.floodwayQ != 1000.0f) found.erase(found.begin());  // the discharge finding of RS 100
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(FwCheckTest, StartingWaterSurfaceTexts) {
    state.allowableSurcharge = 1.0f;
    // The Upper boundary's known water surface of 100.7 differs from 100 + .50, which gives FW SW
    // 01. In the Lower boundary, the fourth field, "Known WS = 95", equals the natural water
    // surface of 95 under method 1, which gives FW SW 05.
    state.facts.boundaryConditions = {{"Creek,Upper", "FW", "", "Known WS = 100.7"},
                                      {"Creek,Lower", "FW", "Normal S = 0.002", "Known WS = 95"}};
    Fw n = natural(100);
    Fw f = floodway(100);
    f.method = 4;
    f.value1 = 0.5f;
    f.value2 = 5.0f;
    f.wsel = 100.7f;
    Fw nLower = natural(50);
    nLower.reach = "Lower";
    nLower.wsel = 95.0f;
    Fw fLower = floodway(50);
    fLower.reach = "Lower";
    fLower.wsel = 95.0f;
    fLower.effStaL = 150.0f;
    fLower.effStaR = 350.0f;
    insert({n, f, nLower, fLower});
    const CheckResult result = run();
    ASSERT_EQ(codes(result), (Codes{"FW SW 01", "FW SW 05"}));
    // Starting water-surface findings have no "RS:" line. They open with the code and the stream
    // name, and print the target as ".50" and elevations as "95.00".
    EXPECT_EQ(result.findings[0].lines,
              (Codes{"FW SW 01  The name of the stream is Creek", "          Encroachment Method 4 or 5 is used.",
                     "          Target surcharge value is less than or equal to the allowable surcharge value.",
                     "          The starting WSEL 100.7 of the floodway profile is not equal to",
                     "          the computed WSEL 100 of natural profile plus the target",
                     "          surcharge value of .50",
                     "          Known WS option should be used to correct the starting WSEL of the",
                     "          floodway profile.", "          This message is not applicable for the revisions."}));
    EXPECT_EQ(result.findings[1].lines,
              (Codes{"FW SW 05  The name of stream is Creek", "          Encroachment method 1 is used.",
                     "          The floodway starting water-surface elevation of 95.00 is equal to the ",
                     "          natural starting water-surface elevation of 95.00",
                     "          Normal depth option with the same energy slope as the natural",
                     "          profile must be used for the floodway profile and rerun the plan.",
                     "          This message is not applicable for the revisions."}));
    const auto lines = reportLines();
    // The 22 lines are the title, the underline, a blank, the nine lines of FW SW 01, a blank, the
    // seven lines of FW SW 05, a blank and the end line.
    const std::vector<std::string> tail(lines.end() - 22, lines.end());
    EXPECT_EQ(tail.front(), "STARTING WATER-SURFACE ELEVATION CHECK");
    EXPECT_EQ(tail[2], "");  // no location line: an empty line, then the code line
    EXPECT_EQ(tail[3], "FW SW 01  The name of the stream is Creek");
    EXPECT_EQ(tail.back(), "---END---");
}

TEST_F(FwCheckTest, StartingWaterSurfaceTakesTheBoundarysOwnReachAndSkipsWhatItCannotPair) {
    // Upper's most downstream section (100) has a 2% conveyance difference; Lower's (50) none.
    Fw nUpper = natural(100);
    // With method 1, 51000 against 50000 is a 2% rise, enough for FW SW 04 at Upper's last
    // section.
    Fw fUpper = floodway(100);
    fUpper.convTotal = 51000.0f;
    Fw nLower = natural(50);
    nLower.reach = "Lower";
    Fw fLower = floodway(50);
    fLower.reach = "Lower";
    // A side channel with one row only, and one whose last section has no natural row.
    Fw side = floodway(10);
    side.reach = "Side";
    Fw branchNatural = natural(40);
    branchNatural.reach = "Branch";
    Fw branchFloodway = floodway(20);
    branchFloodway.reach = "Branch";
    branchFloodway.convTotal = 51000.0f;
    // The table is filled once. Each case changes only the boundary list and reruns the check
    // against the same rows.
    insert({natural(300), floodway(300), nUpper, fUpper, nLower, fLower, side, branchNatural, branchFloodway});

    struct Case {
        const char* name;
        app::BoundaryCondition boundary;
        Codes expected;
    };
    // Only a boundary whose river, reach and profile match rows, and whose downstream text is not
    // blank, is judged. A blank downstream with "Normal S" in the other field gives nothing.
    const std::vector<Case> cases = {
        {"the upper reach", {"Creek,Upper", "FW", "", "Normal S = 0.001"}, {"FW SW 04"}},
        {"the lower reach of the same river", {"Creek,Lower", "FW", "", "Normal S = 0.001"}, {}},
        {"a reach with one row", {"Creek,Side", "FW", "", "Normal S = 0.001"}, {}},
        {"a reach whose last section lacks its natural row", {"Creek,Branch", "FW", "", "Normal S = 0.001"}, {}},
        {"a river without rows", {"Other Creek,Upper", "FW", "", "Normal S = 0.001"}, {}},
        {"another profile", {"Creek,Upper", "100yr", "", "Normal S = 0.001"}, {}},
        {"no downstream boundary", {"Creek,Upper", "FW", "Normal S = 0.001", " "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.facts.boundaryConditions = {c.boundary};
        const CheckResult result = run();
        EXPECT_TRUE(result.completed);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(codes(result), c.expected);
    }
}

// ---- what the check does without its profiles, and its failures ----

TEST_F(FwCheckTest, WithoutAFloodwayProfileNothingIsWritten) {
    // Profile 0 means no floodway profile. The check then stops before writing: no report file, no
    // findings and no message.
    state.floodwayProfile = 0;
    insert({natural(300), floodway(300)});
    const CheckResult result = run();
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(result.findings.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "creek.fw"));
}

TEST_F(FwCheckTest, EmptyTableGivesTheSkeletonWithItsEndLine) {
    // Calling insert with no rows still clears fw, which leaves the table empty.
    insert({});
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    const auto lines = reportLines();
    // 13 + 3 + 5 × 4 + 2 = 38 lines: the header, the table heading, and the skeletons of the five
    // sections, with the blank line and end line last.
    ASSERT_EQ(lines.size(), 13u + 3u + 5u * 4u + 2u);
    EXPECT_EQ(lines[13], "SECNO    Method    Surcharge EncStaL   EncStaR   LStaEff   RStaEff   Structure");
    // With no rows, the two dash lines of the table stand next to each other.
    EXPECT_EQ(lines[14], std::string(79, '-'));
    EXPECT_EQ(lines[15], std::string(79, '-'));
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "---END---");
}

TEST_F(FwCheckTest, FailuresShowTheMessageAndLeaveNoEndLine) {
    insert({natural(300), floodway(300)});
    {
        // The inner block ends the Database's lifetime before FWCheck opens the file itself.
        Database db = Database::open(state.checkDatabasePath());
        db.exec("DROP TABLE fw");
    }
    CheckResult result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The check reports its failure as a single information message naming FWCheck.
    EXPECT_EQ(ui.messages[0].text, "ERROR: FWCheck()");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    const auto lines = reportLines();
    ASSERT_FALSE(lines.empty());
    // The report keeps whatever was written before the failure: here the headings, up to the
    // table's first dash line.
    EXPECT_EQ(lines.back(), std::string(79, '-'));  // the headings were written, then the walk failed
    for (const std::string& line : lines) EXPECT_NE(line, "---END---");

    // The messages are cleared, so the second count covers only the run without a database file.
    ui.messages.clear();
    // The second failure path runs with no database file at all. It shows the same single message.
    std::filesystem::remove(state.checkDatabasePath());
    result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: FWCheck()");
}

}  // namespace
}  // namespace hydrovet::checks
