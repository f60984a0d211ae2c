// The XS check on small hand-made xs, geometry and tmp tables: a whole report compared line by
// line, tables of the flag, distance, spacing and discharge cases, the boundary settings, bad
// input (no rows, no reach lengths, one section), the copies of a section with several
// ineffective flow areas, the failure path and the command's gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "checkdb/database.h"
#include "checks/xs_check.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

using checkdb::Database;
using checkdb::Inserter;
using platform::Icon;
using platform::RecordingUi;
using std::optional;

// One row of xs. A row without a seq takes the next number.
struct Xs {
    // The defaults put every row in reach Creek,Upper; rows of another reach or river override
    // these, and the check starts a new river-and-reach line in the listing when they change.
    std::string river = "Creek";
    std::string reach = "Upper";
    float rs = 0.0f;
    // A single blank marks a plain section; structureRow puts the structure's name here, and such
    // a row is listed by that name in place of its lengths and discharge, as "200      Bridge-Up".
    std::string struc = " ";
    // An empty optional stands for a missing value: the distance test shows a section with all
    // three lengths empty reported as three zero distances.
    optional<float> lob = 100.0f, chl = 100.0f, rob = 100.0f;
    // With these defaults a plain row is listed as "... 200            1000     ", and an empty
    // top width is printed as "Null".
    optional<float> topW = 200.0f, q = 1000.0f;
    // The three parts add up to the 1000 of q; the discharge tests set one overbank part to 0 to
    // get XS DC 04 or XS DC 05.
    optional<float> qLob = 100.0f, qChl = 800.0f, qRob = 100.0f;
    // These feed the spacing check: the difference of velocity heads, the conveyance ratio and the
    // depth ratio between a section and the one upstream of it.
    optional<float> velHead = 0.2f, depth = 5.0f, conv = 1.0f;
    // A water surface of 100 against a critical water surface of 95 is not at critical depth, so a
    // default row carries no C flag; setting wSel to 95 gives C.
    optional<float> wSel = 100.0f, critWs = 95.0f;
    // The effective width 200 - 0 equals the default top width 200, so no D flag; the flag test
    // shows an excess of 0.5 gives D and one of 0.05 does not.
    optional<float> effL = 0.0f, effR = 200.0f;
    // Both end points lie above the default water surface of 100; when either is below it the row
    // gets the E flag (99.9 gives E, 100 does not).
    optional<float> elvFirst = 110.0f, elvLast = 110.0f;
    // The Section numbers of a structure's bounding sections: 3 upstream and 2 downstream in the
    // discharge tests, where a change of discharge between them gives XS DC 03.
    optional<int> secno1{}, secno2{};
    // Any non-blank value here ("-1", "1") gives the B flag; a field of blanks gives none.
    std::string block{};
    // Profile 1 is the natural profile set in SetUp; rows of other profiles are neither listed nor
    // given a stored flow code.
    int profno = 1;
    // Rows sharing one seq are copies of one section (one per ineffective flow area) and are
    // listed and judged once.
    optional<long long> seq{};
};

// A structure row of xs: no lengths or discharges, water surface and critical depth 0.
Xs structureRow(float rs, const std::string& struc) {
    // wSel and critWs are both 0 and so equal: the whole-report test stores the flow code C for
    // each of its two structure rows.
    return Xs{.rs = rs, .struc = struc, .lob = {}, .chl = {}, .rob = {}, .q = {}, .qLob = {}, .qChl = {}, .qRob = {},
              .velHead = {}, .depth = {}, .wSel = 0.0f, .critWs = 0.0f};
}

// One geometry row per station; a levee value of -1 gives XS IF 01 for that side, as at RS 500
// (left) and RS 90 (right) in the whole-report test, and 0 gives nothing.
struct Geometry {
    std::string river;
    std::string reach;
    float rs;
    int leveeLeft;
    int leveeRight;
};

// Rows of the tmp table, inserted as given.
struct Tmp {
    std::string river;
    std::string reach;
    float rs;
    std::string struc;
};

// Each test gets its own temporary directory holding the support files and the check database, a
// working state that points at creek.* files there, and a UI that records every message instead of
// showing it.
class XsCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The check database that insert() fills is among the copied files;
        // MissingDatabaseFailsTheCheck removes it to make the check fail.
        test::copySupportFiles(dir.path());
        state.appDir = dir.path();
        // These paths are printed in the report header, and the report itself is read back from
        // creek.xs in the same directory.
        state.projectFile = (dir / "creek.prj").string();
        state.projectBase = (dir / "creek.").string();
        state.planFile = (dir / "creek.p02").string();
        state.geometryFile = (dir / "creek.g02").string();
        state.flowFile = (dir / "creek.f02").string();
        state.workStage = 2;
        // The natural profile's number matches Xs::profno, and its name "100yr" is what known
        // water surfaces and boundary conditions are matched against.
        state.naturalProfile = 1;
        state.naturalProfileName = "100yr";
        // Settings that pass the boundary condition check.
        state.facts.wsTolerance = 0.01f;
        state.facts.criticalDepthTolerance = 0.01f;
        // 20 iterations is the least that passes: ComputationSettingsAndFlowRegime shows 19 gives
        // XS BC 03, as do tolerances above 0.01.
        state.facts.maxIterations = 20.0f;
        state.facts.flowToleranceFactor = 0.001f;
        // Any other method can give XS BC 01;
        // LongReachesNeedAverageConveyanceOnlyWithSeveralReaches shows when.
        state.facts.frictionSlopeMethod = "AVERAGE CONVEYANCE";
        // "Supercritical Flow" and "Mixed Flow" give XS FR 01 and XS FR 02, matched regardless of
        // case and outer blanks.
        state.facts.flowRegime = "Subcritical Flow";
    }

    // Replaces the whole contents of xs, geometry and tmp with the given rows, so a loop of cases
    // can call it again and again without rows of an earlier case staying behind.
    void insert(const std::vector<Xs>& rows, const std::vector<Geometry>& geometry = {},
                const std::vector<Tmp>& tmp = {}) {
        Database db = Database::open(state.checkDatabasePath());
        // Every delete and insert of one call runs under this one transaction.
        checkdb::Transaction transaction(db);
        db.exec("DELETE FROM xs");
        db.exec("DELETE FROM geometry");
        db.exec("DELETE FROM tmp");
        // The column order here must match the order of the values in each xs.insert call below.
        Inserter xs(db, "xs",
                    {"river_id", "reach_id", "Rs", "Struc", "rlenLob", "rlenChl", "rlenRob", "topWidAct", "qTotal",
                     "qLob", "qChl", "qRob", "velHead", "maxChlDepth", "convRatio", "wSel", "critWs", "effStaL",
                     "effStaR", "staElv_lst", "staElv_last", "Secno_1", "Secno_2", "opt_block", "profno", "seq"});
        long long seq = 0;
        for (const Xs& r : rows) {
            // A row without a seq takes one more than the previous row's, and an explicit seq
            // resets the count: in the whole-report test RS 90 gets 9, its copy is given 9
            // explicitly, and RS 80 then gets 10.
            seq = r.seq.value_or(seq + 1);
            xs.insert({r.river, r.reach, r.rs, r.struc, r.lob, r.chl, r.rob, r.topW, r.q, r.qLob, r.qChl, r.qRob,
                       r.velHead, r.depth, r.conv, r.wSel, r.critWs, r.effL, r.effR, r.elvFirst, r.elvLast, r.secno1,
                       r.secno2, r.block, r.profno, static_cast<std::int64_t>(seq)});
        }
        Inserter geo(db, "geometry", {"river_id", "reach_id", "rs", "leveeOpt_L", "leveeOpt_R"});
        for (const Geometry& g : geometry) geo.insert({g.river, g.reach, g.rs, g.leveeLeft, g.leveeRight});
        Inserter order(db, "tmp", {"River_id", "Reach_id", "RS", "Struc"});
        for (const Tmp& t : tmp) order.insert({t.river, t.reach, t.rs, t.struc});
    }

    // The fixed clock makes the header read "Date: 3/15/2005" and "Time: 2:30:00 PM" on every run.
    CheckResult run() { return XSCheck(state, ui, fixedClock("3/15/2005", "2:30:00 PM")); }

    // The report's lines end in CRLF; the command test shows the file ends with
    // "\r\n---END---\r\n".
    std::vector<std::string> reportLines() const { return test::crlfLines(test::readFile(dir / "creek.xs")); }

    // The findings of one run, each as its code and the station of its location line ("-" when
    // it has none), the lines after the location line joined by "|".
    static std::vector<std::string> findingTexts(const CheckResult& result) {
        // Each text is the finding's lines joined by "|", without its first line when that line is
        // an "RS:" location line; a finding with no location, such as XS JT 03, therefore starts
        // with its code line.
        std::vector<std::string> texts;
        for (const Finding& finding : result.findings) {
            std::string text;
            const bool located = !finding.lines.empty() && finding.lines.front().rfind("RS:", 0) == 0;
            for (std::size_t i = located ? 1 : 0; i < finding.lines.size(); ++i)
                text += (text.empty() ? "" : "|") + finding.lines[i];
            texts.push_back(text);
        }
        return texts;
    }

    // Code and station of each finding: "XS DT 02 90", "XS DC 02 -".
    static std::vector<std::string> codesAt(const CheckResult& result) {
        // The station is shown only for findings whose first line is a location line and which
        // carry a station, so XS SP 02 and XS DC 02 come out as "-".
        std::vector<std::string> found;
        for (const Finding& finding : result.findings) {
            const bool located = !finding.lines.empty() && finding.lines.front().rfind("RS:", 0) == 0;
            found.push_back(finding.code + " " +
                            (located && finding.station ? common_station(*finding.station) : std::string("-")));
        }
        return found;
    }
    // std::to_string gives six decimals, then trailing zeros and a bare point are cut: 90 becomes
    // "90.000000", then "90.", then "90"; 100.5 becomes "100.5"; 0 becomes "0".
    static std::string common_station(float station) {
        std::string text = std::to_string(station);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    // The stored flow codes of the natural profile's rows, by rowid.
    std::vector<std::string> storedTypes() {
        // Reads the flow codes the check wrote back into xs for the natural profile, in rowid
        // order, which the tests compare with the order of the rows they inserted.
        Database db = Database::open(state.checkDatabasePath());
        // A NULL becomes "<null>", so a row the check left untouched is told apart from one given
        // an empty code.
        auto st = db.prepare("SELECT [Type] FROM xs WHERE [profno] = 1 ORDER BY rowid");
        std::vector<std::string> types;
        while (st.step()) types.push_back(st.row().getText(0).value_or("<null>"));
        return types;
    }

    // Every path the state and the tests use lies inside this directory.
    test::TempDir dir;
    app::WorkingState state;
    RecordingUi ui;
};

// ---- a whole report ----

TEST_F(XsCheckTest, WholeReportLineByLine) {
    // With a floodway profile the header lists both names ("100yr;FW") and boundary conditions of
    // FW are reported too.
    state.floodwayProfile = 2;
    state.floodwayProfileName = "FW";
    auto& facts = state.facts;
    facts.wsTolerance = 0.02f;
    facts.maxIterations = 19.0f;
    facts.frictionSlopeMethod = "AVERAGE FRICTION SLOPE";
    facts.flowRegime = "Mixed Flow";
    // Each key is the junction's name, a "|", then the text printed in XS JT 02; J1 with length 0
    // gives XS JT 02, while J2 with 25 gives none.
    facts.junctionLengths = {{"J1|Creek           Upper            to Creek           Lower", 0.0f},
                             {"J2|Other  Side to Creek Lower", 25.0f}};
    // Each key is river, reach and station joined by "="; only the natural profile's entry sets K,
    // so RS 400 is flagged and RS 500 (changed for FW) is not.
    facts.wsEgChanges = {{"Creek=Upper=400", "100yr"}, {"Creek=Upper=500", "FW"}};
    // Each entry is stream, profile, upstream boundary, downstream boundary: the Lower rows become
    // two "downstream boundary" messages, the Upper 100yr row an "upstream boundary" one, and the
    // 10yr row belongs to no chosen profile and is dropped.
    facts.boundaryConditions = {{"Creek,Lower", "100yr", "", "Normal S = 0.001"},
                                {"Creek,Lower", "FW", "", "Known WS = 50"},
                                {"Creek,Upper", "10yr", "Critical Depth", ""},
                                {"Creek,Upper", "100yr", "Known WS = 120", ""}};
    // A value of 0 gives LW GD 01 at RS 175, while -9999 gives none; both weirs are listed in
    // their reach before the first row at or below their station.
    facts.lateralStructures = {{"Creek", "Upper", 175.0f, 0, "Lateral Weirs"},
                               {"Creek", "Lower", 85.0f, -9999, "Lateral Weir Rating Curve"}};
    // RS 400 appears twice but is listed once under XS SP 02; the interpolated stations are also
    // marked with "*" in the listing ("400*", "90*").
    facts.interpolatedSections = {{"Creek", "Upper", 400.0f},
                                  {"Creek", "Upper", 400.0f},
                                  {"Creek", "Upper", 350.0f},
                                  {"Creek", "Lower", 90.0f}};

    const Xs r500{.rs = 500};
    // The wsEgChanges entry gives K here; against RS 300 its lengths and top width give XS SP 01
    // and XS LC 01.
    const Xs r400{.rs = 400, .lob = 600.0f, .chl = 600.0f, .rob = 600.0f, .topW = 500.0f, .wSel = 99.0f,
                  .effR = 500.0f};
    // Overbanks 300 and 301 against a channel of 60 give XS DT 01 (both more than 50 longer) and
    // XS DT 03 for the right only, since 301 > 5 x 60 = 300 while 300 is not; the row gets D
    // (effective width 290 over 200), E (first point 104 below 105), C and B.
    const Xs r300{.rs = 300, .lob = 300.0f, .chl = 60.0f, .rob = 301.0f, .velHead = 0.8f, .depth = 4.0f, .conv = 0.5f,
                  .wSel = 105.0f, .critWs = 105.0f, .effL = 10.0f, .effR = 300.0f, .elvFirst = 104.0f, .block = "-1"};
    // Section 3 of the bridge at 200, carrying 1000.
    const Xs r250{.rs = 250, .topW = 300.0f, .velHead = 0.5f, .wSel = 101.0f, .effR = 300.0f, .secno1 = 3};
    // Section 2 of the bridge carries 1100 against 1000 upstream, which gives XS DC 03 at 150; its
    // empty right overbank with RS 100's empty left one gives XS DC 04.
    const Xs r150{.rs = 150, .topW = 300.0f, .q = 1100.0f, .qChl = 1000.0f, .qRob = 0.0f, .velHead = 0.5f,
                  .effR = 300.0f, .secno1 = 2};
    // 900 after 1100 gives XS DC 01 at 100; the empty top width is printed "Null".
    const Xs r100{.rs = 100, .topW = {}, .q = 900.0f, .qLob = 0.0f, .velHead = 0.5f, .effR = 300.0f};
    // The first section of reach Lower is judged by the distance check, so its zero left overbank
    // gives XS DT 02 at 90.
    const Xs r90{.reach = "Lower", .rs = 90, .lob = 0.0f, .chl = 300.0f, .rob = 300.0f, .topW = 400.0f, .q = 1300.0f,
                 .qChl = 1100.0f, .velHead = 0.3f, .depth = 6.0f, .wSel = 95.0f, .critWs = 90.0f, .effR = 400.0f};
    // The copy shares RS 90's seq, so it is neither listed nor judged a second time, yet it is
    // still given a stored flow code.
    Xs r90copy = r90;
    r90copy.seq = 9;
    // The last section of Lower is never judged for distances, so its zero lengths raise nothing;
    // Lower's constant 1300 gives XS DC 02.
    const Xs r80{.reach = "Lower", .rs = 80, .lob = 0.0f, .chl = 0.0f, .rob = 0.0f, .topW = 380.0f, .q = 1300.0f,
                 .qChl = 1100.0f, .velHead = 0.3f, .depth = 6.0f, .wSel = 94.0f, .critWs = 90.0f, .effR = 380.0f};
    // A row of profile 2 with a seq far past the others: it must not appear in the listing and its
    // Type must stay NULL.
    Xs otherProfile = r500;
    otherProfile.profno = 2;
    otherProfile.seq = 100;
    insert({r500, r400, r300, r250, structureRow(200, "Bridge-Up"), structureRow(200, "Bridge-Dn"), r150, r100, r90,
            r90copy, r80, otherProfile},
           {{"Creek", "Upper", 500, -1, 0}, {"Creek", "Lower", 90, 0, -1}, {"Creek", "Upper", 200, 0, 0}},
           {{"Creek", "Upper", 500, " "}, {"Creek", "Upper", 500, " "}, {"Creek", "Upper", 200, "Bridge"}});

    const CheckResult result = run();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.reportPath, (dir / "creek.xs").string());

    // The header prints full paths, so the expected lines are built from the temporary directory.
    const std::string d = dir.path().string() + "/";
    // In each listing line the station fills 10 columns, each length 10, the top width 15 and Q
    // Total 9, so the flow code starts at column 65.
    const std::vector<std::string> expected = {
        "                         HYDROVET Program, XS Check",
        "                 Cross Section Location and Alignment Review",
        "",
        "",
        "Project File:   " + d + "creek.prj",
        "Plan File:      " + d + "creek.p02",
        "Geometry File:  " + d + "creek.g02",
        "Flow File:      " + d + "creek.f02",
        "Report File:    " + d + "creek.xs",
        "Selected profiles: 100yr;FW",
        "Date: 3/15/2005",
        "Time: 2:30:00 PM",
        "",
        "",
        "SECNO    Len Lob   Len Chl   Len Rob   TopWdthAct     Q Total   Flow Code",
        std::string(75, '-'),
        "Creek,Upper",
        "500       100       100       100       200            1000     ",
        "400*      600       600       600       500            1000     K",
        "300       300       60        301       200            1000     D,E,C,B",
        "250       100       100       100       300            1000     ",
        "200      Bridge-Up",
        "200      Bridge-Dn",
        " 175     Lateral Weirs",
        "150       100       100       100       300            1100     ",
        "100       100       100       100      Null            900      ",
        "Creek,Lower",
        "90*       0         300       300       400            1300     ",
        " 85      Lateral Weir Rating Curve",
        "80        0         0         0         380            1300     ",
        std::string(75, '-'),
        "B=blocked obstruction      XS SC 05",
        "C=critial depth            XS SC 03",
        "D=divided flow             XS SC 01",
        "E=cross section extended   XS SC 02",
        "K=known water-surface      XS SC 04",
        "",
        "",
        "",
        "DISTANCE CHECK",
        "----------------",
        "XS JT 01 Junction option is used.",
        "         For flood insurance study, this option should be used",
        "         if the tributary and main stream can have coincident peaks,",
        "         or it may be used for the stream without floodway. ",
        "         It may also be used if the discharges at different time periods",
        "         are known from the rainfall-runoff model.",
        "         How to remove the junction is explained under Help.",
        "",
        "XS JT 02 The name of junction is J1",
        "         The length from Creek           Upper            to Creek           Lower",
        "         is equal to zero.",
        "         Please insert the length across the junction if juction can be considered.",
        "",
        "RS:      300 ",
        "XS DT 01 Both right and left overbank distances are",
        "         longer than the channel distance.",
        "",
        "RS:      300 ",
        "XS DT 03 Right overbank distance is greater than the channel",
        "         distance by more than five times. Right overbank",
        "         distance may be in error.",
        "",
        "XS JT 03 The name of junction is J1",
        "         The reach length at the most downstream cross section for the",
        "         'Creek and Upper' is not equal to zero.",
        "         Please set the reach length equal to zero if juction can be considered.",
        "",
        "RS:      90 ",
        "XS DT 02 Left overbank distance is equal to zero.",
        "",
        "",
        "SPACING CHECK",
        "--------------",
        "",
        "RS:      400 ",
        "XS SP 01 Diff. HV = 0.60 ; Kratio = 0.50 ; Depth Ratio = 0.80",
        "         TopWdthAct ratio = 0.40 ; Length Chl Up / 500 = 1.20",
        "         Change in HV > 0.5",
        "         K ratio < 0.7 or K ratio > 1.4",
        "         Depth ratio < 0.9 or Depth ratio > 1.1",
        "         TopWdthAct ratio < 0.5 or TopWdthAct ratio > 2.0",
        "         and Length Chnl up / 500 > 1.1",
        "         addtional cross sections may need to be added between",
        "         river station up and river station dn.",
        "",
        "XS SP 02 This is an interpolated cross section.",
        "         Interpolation of the cross sections should be performed only",
        "         when all of the following conditions are met.",
        "         Change in velocity head > 0.5",
        "         Conveyance Ratio < 0.7 or Conveyance Ratio > 1.4",
        "         Hydraulic Depth Ratio < 0.9 or Hydraulic Depth Ratio > 1.1",
        "         Top Wdth Act Ratio < 0.5 or Top Wdth Act Ratio > 2.0",
        "         Length Chnl Up / 500 > 1.1",
        "         Please review the file with no interpolation and select the",
        "         cross sections that meet the above criteria to consider",
        "         interpolation.",
        "         The following is the list of interpolated cross section:",
        "              Creek,Upper",
        "                    400 ",
        "                    350 ",
        "              Creek,Lower",
        "                    90 ",
        "",
        "",
        "INEFFECTIVE FLOW CHECK",
        "-----------------------",
        "",
        "RS:      500 ",
        "XS IF 01 Left Levee option is used at this river station",
        "         Please investigate whether the QELP requirements",
        "         for levees are met.",
        "",
        "RS:      90 ",
        "XS IF 01 Right Levee option is used at this river station",
        "         Please investigate whether the QELP requirements",
        "         for levees are met.",
        "",
        "",
        "DISCHARGE CHECK",
        "----------------",
        "",
        "RS:      150 ",
        "XS DC 03 Discharge is different between the upstream side and downstream",
        "         side of the structure",
        "",
        "RS:      100 ",
        "XS DC 01 Discharge decreases in the downstream direction.",
        "",
        "RS:      150 ",
        "XS DC 04 There is no flow on the left overbank at the downstream",
        "         cross section. There is no flow on the right overbank at this section.",
        "",
        "XS DC 02 Constant dicharge used for the Creek,Lower",
        "",
        "",
        "LOCATION CHECK",
        "---------------",
        "",
        "RS:      400 ",
        "XS LC 01 Lenchl Up/TopwdthAct Dn = 3.00",
        "         MaxChlDpth Up/MaxChlDpth Dn = 1.25",
        "         TopwdthAct Up/TopwdthAct Dn = 2.50",
        "         This cross section is located too far upstream from the",
        "         critical depth cross section.",
        "",
        "",
        "BOUNDARY CONDITION CHECK",
        "------------------------",
        "",
        "XS BC 01 The name of  the stream is Creek,Upper",
        "         (AVERAGE FRICTION SLOPE) method was used.",
        "         For HEC-RAS program average conveyance method should be selected.",
        "",
        "XS BC 02 The name of the stream is Creek,Lower",
        "         Normal S = 0.001 is specified as the downstream boundary",
        "         for profile 100yr",
        "",
        "XS BC 02 The name of the stream is Creek,Lower",
        "         Known WS = 50 is specified as the downstream boundary",
        "         for profile FW",
        "",
        "XS BC 02 The name of the stream is Creek,Upper",
        "         Known WS = 120 is specified as the upstream boundary",
        "         for profile 100yr",
        "",
        "XS BC 03 Water surface calculation tolerance is 0.02",
        "         It should not be more than 0.01.",
        "",
        "XS BC 03 Maximum number of iterations is 19",
        "         It should not be less than 20.",
        "",
        "XS FR 02 The profile is computed as mixed flow regime.",
        "",
        "",
        "LATERAL WEIRS CHECK",
        "-----------------------",
        "",
        "RS:       175 ",
        "LW GD 01  Lateral weir flow computations are based upon the 'Energy Grade'.",
        "          The computations should be based on the 'Water Surface'. Please select",
        "          proper 'weir flow reference' criteria in Lateral Weir Embankment window.",
        "",
        "---END---",
    };
    // Comparing line by line, with "<missing>" or "<extra>" standing in past the shorter list,
    // points a failure at the first differing report line.
    const std::vector<std::string> actual = reportLines();
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(i < actual.size() ? actual[i] : "<missing>", i < expected.size() ? expected[i] : "<extra>")
            << "report line " << i + 1;

    // Every message is a finding, in report order, with its place and its lines as printed.
    EXPECT_EQ(codesAt(result),
              (std::vector<std::string>{"XS JT 01 -", "XS JT 02 -", "XS DT 01 300", "XS DT 03 300", "XS JT 03 -",
                                        "XS DT 02 90", "XS SP 01 400", "XS SP 02 -", "XS IF 01 500", "XS IF 01 90",
                                        "XS DC 03 150", "XS DC 01 100", "XS DC 04 150", "XS DC 02 -", "XS LC 01 400",
                                        "XS BC 01 -", "XS BC 02 -", "XS BC 02 -", "XS BC 02 -", "XS BC 03 -",
                                        "XS BC 03 -", "XS FR 02 -", "LW GD 01 175"}));
    // reportLine counts from 1 and each finding's lines must be the report lines that start there,
    // one after another.
    for (const Finding& finding : result.findings) {
        SCOPED_TRACE(finding.code);
        ASSERT_GE(finding.reportLine, 1);
        for (std::size_t i = 0; i < finding.lines.size(); ++i)
            EXPECT_EQ(actual.at(static_cast<std::size_t>(finding.reportLine - 1) + i), finding.lines[i]);
    }
    EXPECT_EQ(result.findings[4].reach, "Upper");      // JT 03 names the reach that ends at the junction
    EXPECT_EQ(result.findings[5].reach, "Lower");      // DT 02 at 90
    EXPECT_EQ(result.findings[10].section, 2);          // DC 03 at Section 2 of the bridge
    EXPECT_EQ(result.findings[13].reach, "Lower");     // DC 02
    EXPECT_EQ(result.findings[16].river, "Creek");     // BC 02 of the stream "Creek,Lower"
    EXPECT_EQ(result.findings[16].reach, "Lower");
    EXPECT_EQ(result.findings[22].structure, "Lateral Weirs");

    // The flow code of every natural-profile row, the copy of RS 90 included, is stored; the
    // other profile's row keeps its empty field.
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"", "K", "D,E,C,B", "", "C", "C", "", "", "", "", ""}));
    // The profile-2 row keeps a NULL Type, not an empty string.
    Database db = Database::open(state.checkDatabasePath());
    auto other = db.prepare("SELECT [Type] FROM xs WHERE [profno] = 2");
    ASSERT_TRUE(other.step());
    EXPECT_TRUE(other.row().isNull(0));
}

// ---- flow flags ----

TEST_F(XsCheckTest, FlowFlagsOfTheListingAndTheStoredType) {
    // " 100yr " with blanks still names the natural profile and gives K, and the entry for 100.5
    // checks that a fractional station is matched.
    state.facts.wsEgChanges = {{"Creek=Upper=30", "100yr"}, {"Creek=Upper=40", "FW"}, {"Creek=Upper=50", " 100yr "},
                               {"Creek=Upper=100.5", "100yr"}};
    struct Case {
        const char* what;
        Xs row;
        const char* code;
    } cases[] = {
        {"effective width 0.05 above the active top width", Xs{.topW = 100.0f, .effR = 100.05f}, ""},
        {"effective width 0.5 above the active top width", Xs{.topW = 100.0f, .effR = 100.5f}, "D"},
        {"no left effective station", Xs{.topW = 100.0f, .effL = {}, .effR = 300.0f}, ""},
        {"no active top width", Xs{.topW = {}, .effR = 300.0f}, ""},
        {"above the first ground point", Xs{.elvFirst = 99.9f}, "E"},
        {"above the last ground point", Xs{.elvLast = 99.9f}, "E"},
        {"at both end points", Xs{.elvFirst = 100.0f, .elvLast = 100.0f}, ""},
        {"no first point, above the last", Xs{.elvFirst = {}, .elvLast = 99.0f}, "E"},
        {"no water surface", Xs{.wSel = {}, .elvFirst = 50.0f}, ""},
        {"critical depth with a blocked obstruction", Xs{.wSel = 95.0f, .block = "-1"}, "C,B"},
        {"neither water surface nor critical depth", Xs{.wSel = {}, .critWs = {}}, "C"},
        {"blank obstruction field", Xs{.block = "   "}, ""},
        {"known water surface of the natural profile", Xs{.rs = 30}, "K"},
        {"known water surface of another profile", Xs{.rs = 40}, ""},
        {"profile name with blanks", Xs{.rs = 50}, "K"},
        {"every flag", Xs{.rs = 100.5f, .topW = 100.0f, .wSel = 95.0f, .effR = 150.0f, .elvFirst = 90.0f, .block = "1"},
         "D,E,C,K,B"},
    };
    std::vector<Xs> rows;
    float rs = 1000.0f;
    for (const Case& c : cases) {
        Xs row = c.row;
        // Rows left at station 0 get 1000, 999 and so on in case order; cases that name a station
        // keep it.
        if (row.rs == 0.0f) row.rs = rs--;
        rows.push_back(row);
    }
    // The stations decrease downstream; keep the sections in table order by their seq.
    insert(rows);
    ASSERT_TRUE(run().completed);
    const auto types = storedTypes();
    ASSERT_EQ(types.size(), std::size(cases));
    const auto lines = reportLines();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(types[i], cases[i].code) << cases[i].what;
        // The listing line (after the header, the headings and the river-and-reach line) ends
        // with the flow code at column 65.
        const std::string& line = lines.at(17 + i);
        // A row with no flags still fills 64 characters (10 + 10 + 10 + 10 + 15 + 9), so
        // substr(64) is then the empty string.
        ASSERT_GE(line.size(), 64u) << cases[i].what;
        EXPECT_EQ(line.substr(64), cases[i].code) << cases[i].what;
    }
}

// ---- distance check ----

TEST_F(XsCheckTest, DistanceRulesOfTheJudgedSection) {
    // Only the first line of XS DT 01 is compared, as with the other codes.
    const std::string dt01 = "XS DT 01 Both right and left overbank distances are";
    struct Case {
        optional<float> lob, chl, rob;
        std::vector<std::string> codeLines;
    } cases[] = {
        {100, 100, 100, {}},
        {300, 60, 100, {}},  // five times is not enough
        {301, 60, 100, {"XS DT 03 Left overbank distance is greater than the channel"}},
        {100, 60, 301, {"XS DT 03 Right overbank distance is greater than the channel"}},
        {0, 100, 100, {"XS DT 02 Left overbank distance is equal to zero."}},
        {100, 100, 0, {"XS DT 02 Right overbank distance is equal to zero."}},
        {150, 100, 151, {}},  // the left overbank is only 50 longer
        {151, 100, 151, {dt01}},
        // No channel length: both overbanks are more than 50 longer; no ratio is taken.
        {100, 0, 100, {dt01, "XS DT 02 Channel distance is equal to zero."}},
        // A section without reach lengths.
        {std::nullopt, std::nullopt, std::nullopt,
         {"XS DT 02 Channel distance is equal to zero.", "XS DT 02 Left overbank distance is equal to zero.",
          "XS DT 02 Right overbank distance is equal to zero."}},
    };
    // The middle row is the one judged; its station 200 and location line are checked for every
    // finding.
    for (const Case& c : cases) {
        // The section is the second of three in its reach: it is judged when the third is read.
        insert({Xs{.rs = 300}, Xs{.rs = 200, .lob = c.lob, .chl = c.chl, .rob = c.rob}, Xs{.rs = 100}});
        const CheckResult result = run();
        ASSERT_TRUE(result.completed);
        std::vector<std::string> found;
        for (const Finding& finding : result.findings) {
            if (finding.code.substr(0, 5) != "XS DT") continue;
            EXPECT_EQ(finding.station, 200.0f);
            EXPECT_EQ(finding.lines.at(0), "RS:      200 ");
            found.push_back(finding.lines.at(1));
        }
        EXPECT_EQ(found, c.codeLines) << "lengths " << c.lob.value_or(-1) << " " << c.chl.value_or(-1) << " "
                                      << c.rob.value_or(-1);
    }
}

// Which section of a reach is judged: the first, and each later one except a reach's last, with
// structure rows passed over.
TEST_F(XsCheckTest, WhichSectionsTheDistanceCheckJudges) {
    struct Case {
        const char* what;
        std::vector<Xs> rows;
        std::vector<std::string> findings;
    } cases[] = {
        {"the first section, once", {Xs{.rs = 300, .lob = 0.0f}, Xs{.rs = 200}, Xs{.rs = 100}}, {"XS DT 02 300"}},
        {"not the last section of a reach", {Xs{.rs = 300}, Xs{.rs = 200}, Xs{.rs = 100, .lob = 0.0f}}, {}},
        {"not the last section before the next reach",
         {Xs{.rs = 300}, Xs{.rs = 200, .lob = 0.0f}, Xs{.reach = "Lower", .rs = 100}, Xs{.reach = "Lower", .rs = 90}},
         {}},
        {"the first section of the next reach",
         {Xs{.rs = 300}, Xs{.rs = 200}, Xs{.reach = "Lower", .rs = 100, .lob = 0.0f}, Xs{.reach = "Lower", .rs = 90}},
         {"XS DT 02 100"}},
        {"no structure row; the section after one when the next section is read",
         {Xs{.rs = 300}, Xs{.rs = 200}, structureRow(150, "Culvert-Up"), structureRow(150, "Culvert-Dn"),
          Xs{.rs = 100, .lob = 0.0f}, Xs{.rs = 90}},
         {"XS DT 02 100"}},
        {"a river of one section", {Xs{.rs = 300, .lob = 0.0f}}, {"XS DT 02 300"}},
    };
    // Only XS DT findings are kept, each as code and station from codesAt.
    for (const Case& c : cases) {
        insert(c.rows);
        const CheckResult result = run();
        ASSERT_TRUE(result.completed) << c.what;
        std::vector<std::string> found;
        for (const std::string& f : codesAt(result))
            if (f.substr(0, 5) == "XS DT") found.push_back(f);
        EXPECT_EQ(found, c.findings) << c.what;
    }
}

// Confluence from Upper has length 0, giving XS JT 02; the one from Fork North has 40 and gives no
// XS JT 02 message.
TEST_F(XsCheckTest, JunctionLengths) {
    state.facts.junctionLengths = {{"Confluence|Creek   Upper   to Creek   Lower", 0.0f},
                                   {"Confluence|Fork    North   to Creek   Lower", 40.0f}};
    // Upper ends at RS 200 with a channel length of 100, which gives XS JT 03; Lower's last
    // section already has zero lengths.
    const std::vector<Xs> rows = {Xs{.rs = 300}, Xs{.rs = 200}, Xs{.reach = "Lower", .rs = 100},
                                  Xs{.reach = "Lower", .rs = 90, .lob = 0.0f, .chl = 0.0f, .rob = 0.0f},
                                  Xs{.river = "Fork", .reach = "North", .rs = 50}};
    insert(rows);
    CheckResult result = run();
    ASSERT_TRUE(result.completed);
    const auto junctionFindings = [](const CheckResult& r) {
        std::vector<std::string> found;
        for (const std::string& f : codesAt(r))
            if (f.substr(0, 5) == "XS JT") found.push_back(f);
        return found;
    };
    // XS JT 01 is written once for the project, then XS JT 02 for the junction of length 0, then
    // XS JT 03.
    EXPECT_EQ(junctionFindings(result), (std::vector<std::string>{"XS JT 01 -", "XS JT 02 -", "XS JT 03 -"}));
    EXPECT_EQ(findingTexts(result)[2],
              "XS JT 03 The name of junction is Confluence|"
              "         The reach length at the most downstream cross section for the|"
              "         'Creek and Upper' is not equal to zero.|"
              "         Please set the reach length equal to zero if juction can be considered.");
    // XS JT 01 stands right below the dashes of its section.
    const auto lines = reportLines();
    const auto title = std::find(lines.begin(), lines.end(), "DISTANCE CHECK");
    ASSERT_NE(title, lines.end());
    // Two lines below the title: the title, its dashes, then the code line with no empty line
    // between.
    EXPECT_EQ(*(title + 2), "XS JT 01 Junction option is used.");

    // With a reach length of 0 at the last section of Upper there is nothing to set.
    std::vector<Xs> zeroed = rows;
    // RS 200 is Upper's last section; with its channel length 0, XS JT 03 is not written.
    zeroed[1].chl = 0.0f;
    insert(zeroed);
    result = run();
    EXPECT_EQ(junctionFindings(result), (std::vector<std::string>{"XS JT 01 -", "XS JT 02 -"}));
}

// ---- spacing check ----

TEST_F(XsCheckTest, SpacingBetweenTwoPlainSections) {
    // Upstream: velocity head 0.2, conveyance ratio 1, depth 5, top width 500. Downstream: 0.8
    // (diffHV 0.6), 0.5 (Kratio 0.5), 4 (depth ratio 0.8), 200 (top width ratio 0.4).
    const Xs up{.chl = 600.0f, .topW = 500.0f};
    // With the upstream row of 600 and 500 this gives diffHV 0.6, Kratio 0.5, depth ratio 0.8, top
    // width ratio 200 / 500 = 0.4 and length ratio 600 / 500 = 1.2.
    const Xs down{.velHead = 0.8f, .depth = 4.0f, .conv = 0.5f};
    struct Case {
        const char* what;
        Xs up;
        Xs down;
        bool message;
    } cases[] = {
        {"previous channel length 600", up, down, true},
        {"previous channel length 550", Xs{.chl = 550.0f, .topW = 500.0f}, down, false},
        {"velocity heads 0.5 apart", Xs{.chl = 600.0f, .topW = 500.0f, .velHead = 0.25f},
         Xs{.velHead = 0.75f, .depth = 4.0f, .conv = 0.5f}, false},
        {"conveyance ratio 1", up, Xs{.velHead = 0.8f, .depth = 4.0f, .conv = 1.0f}, false},
        {"conveyance ratio 0.7 is not inside", up, Xs{.velHead = 0.8f, .depth = 4.0f, .conv = 0.7f}, true},
        {"upstream conveyance 0 gives ratio 0", Xs{.chl = 600.0f, .topW = 500.0f, .conv = 0.0f}, down, true},
        {"depth ratio 1", up, Xs{.velHead = 0.8f, .depth = 5.0f, .conv = 0.5f}, false},
        {"top width ratio 1", Xs{.chl = 600.0f, .topW = 200.0f}, down, false},
        {"upstream top width not determined", Xs{.chl = 600.0f, .topW = -9999.0f}, down, false},
        {"upstream depth not determined", Xs{.chl = 600.0f, .topW = 500.0f, .depth = -9999.0f}, down, false},
        {"downstream section is Section 3", up, Xs{.velHead = 0.8f, .depth = 4.0f, .conv = 0.5f, .secno1 = 3},
         false},
    };
    // Each case is two sections, RS 400 then RS 300; XS SP 01 is placed at the upstream one.
    for (const Case& c : cases) {
        Xs upstream = c.up;
        upstream.rs = 400;
        Xs downstream = c.down;
        downstream.rs = 300;
        insert({upstream, downstream});
        const CheckResult result = run();
        ASSERT_TRUE(result.completed) << c.what;
        int count = 0;
        for (const Finding& finding : result.findings)
            if (finding.code == "XS SP 01") {
                ++count;
                EXPECT_EQ(finding.station, 400.0f) << c.what;
            }
        EXPECT_EQ(count, c.message ? 1 : 0) << c.what;
        // No ratio may be printed as infinity or NaN in any case, including the zero and -9999
        // ones.
        const std::string report = test::readFile(dir / "creek.xs");
        EXPECT_EQ(report.find("inf"), std::string::npos) << c.what;
        EXPECT_EQ(report.find("nan"), std::string::npos) << c.what;
    }

    // The upstream conveyance of 0 against a downstream one of 1 still prints Kratio 0.00, not an
    // infinite ratio.
    insert({Xs{.rs = 400, .chl = 600.0f, .topW = 500.0f, .conv = 0.0f},
            Xs{.rs = 300, .velHead = 0.8f, .depth = 4.0f}});
    const CheckResult result = run();
    ASSERT_FALSE(result.findings.empty());
    EXPECT_EQ(result.findings[0].lines.at(1), "XS SP 01 Diff. HV = 0.60 ; Kratio = 0.00 ; Depth Ratio = 0.80");
    EXPECT_EQ(result.findings[0].lines.at(2), "         TopWdthAct ratio = 0.40 ; Length Chl Up / 500 = 1.20");
}

// ---- discharge, location and boundary conditions ----

TEST_F(XsCheckTest, DischargeCases) {
    struct Case {
        const char* what;
        std::vector<Xs> rows;
        std::vector<std::string> findings;
    } cases[] = {
        {"constant discharge in a reach of one section", {Xs{.rs = 300}}, {"XS DC 02 -"}},
        {"discharge increasing downstream", {Xs{.rs = 300}, Xs{.rs = 200, .q = 1200.0f}}, {}},
        {"discharge decreasing downstream",
         {Xs{.rs = 300}, Xs{.rs = 200, .q = 900.0f}, Xs{.rs = 100, .q = 900.0f}},
         {"XS DC 01 200"}},
        {"structure rows are passed over",
         {Xs{.rs = 300, .secno1 = 3}, structureRow(250, "Bridge-Up"), structureRow(250, "Bridge-Dn"),
          Xs{.rs = 200, .secno1 = 2}},
         {"XS DC 02 -"}},
        {"discharge changes across the structure",
         {Xs{.rs = 300, .secno1 = 3}, structureRow(250, "Bridge-Up"), Xs{.rs = 200, .q = 1100.0f, .secno1 = 2}},
         {"XS DC 03 200"}},
        {"flow moves from the left to the right overbank",
         {Xs{.rs = 300, .qRob = 0.0f}, Xs{.rs = 200, .qLob = 0.0f}},
         {"XS DC 04 300", "XS DC 02 -"}},
        {"flow moves from the right to the left overbank",
         {Xs{.rs = 300, .qLob = 0.0f}, Xs{.rs = 200, .qRob = 0.0f}},
         {"XS DC 05 300", "XS DC 02 -"}},
        {"not towards Section 1", {Xs{.rs = 300, .qRob = 0.0f}, Xs{.rs = 200, .qLob = 0.0f, .secno1 = 1}},
         {"XS DC 02 -"}},
        {"towards Section 4", {Xs{.rs = 300, .qRob = 0.0f}, Xs{.rs = 200, .qLob = 0.0f, .secno1 = 4}},
         {"XS DC 04 300", "XS DC 02 -"}},
        {"two reaches, the second constant",
         {Xs{.rs = 300}, Xs{.rs = 200, .q = 1100.0f}, Xs{.reach = "Lower", .rs = 100, .q = 1100.0f}},
         {"XS DC 02 -"}},
    };
    // Each case replaces the rows; findings are compared as code and station, with "-" for XS DC
    // 02, which names a reach rather than a station.
    for (const Case& c : cases) {
        insert(c.rows);
        const CheckResult result = run();
        ASSERT_TRUE(result.completed) << c.what;
        std::vector<std::string> found;
        for (const std::string& f : codesAt(result))
            if (f.substr(0, 5) == "XS DC") found.push_back(f);
        EXPECT_EQ(found, c.findings) << c.what;
    }
}

// The method alone does not give XS BC 01: one reach never does, two reaches name only
// Creek,Upper, and AVERAGE CONVEYANCE clears it.
TEST_F(XsCheckTest, LongReachesNeedAverageConveyanceOnlyWithSeveralReaches) {
    state.facts.frictionSlopeMethod = "AVERAGE FRICTION SLOPE";
    // One reach of three sections, with a channel length of 900 in the middle.
    const std::vector<Xs> oneReach = {Xs{.rs = 3000}, Xs{.rs = 2000, .chl = 900.0f}, Xs{.rs = 1000}};
    insert(oneReach);
    CheckResult result = run();
    for (const std::string& f : codesAt(result)) EXPECT_NE(f.substr(0, 8), "XS BC 01");

    std::vector<Xs> twoReaches = oneReach;
    // Reach Lower makes the river one of several reaches.
    twoReaches.push_back(Xs{.reach = "Lower", .rs = 900});
    twoReaches.push_back(Xs{.reach = "Lower", .rs = 800, .chl = 400.0f});
    insert(twoReaches);
    result = run();
    std::vector<std::string> bc01;
    for (const std::string& t : findingTexts(result))
        if (t.rfind("XS BC 01", 0) == 0) bc01.push_back(t);
    EXPECT_EQ(bc01, std::vector<std::string>{"XS BC 01 The name of  the stream is Creek,Upper|"
                                             "         (AVERAGE FRICTION SLOPE) method was used.|"
                                             "         For HEC-RAS program average conveyance method should be "
                                             "selected."});

    // The same two reaches with AVERAGE CONVEYANCE give no XS BC 01.
    state.facts.frictionSlopeMethod = "AVERAGE CONVEYANCE";
    result = run();
    for (const std::string& f : codesAt(result)) EXPECT_NE(f.substr(0, 8), "XS BC 01");
}

// Each case sets all five values and the regime, so no value of an earlier case carries over; the
// rows are inserted once and reused.
TEST_F(XsCheckTest, ComputationSettingsAndFlowRegime) {
    struct Case {
        const char* what;
        float ws, critical, iterations, flow;
        const char* regime;
        std::vector<std::string> findings;
    } cases[] = {
        {"all within limits", 0.01f, 0.01f, 20.0f, 0.01f, "Subcritical Flow", {}},
        {"19 iterations", 0.01f, 0.01f, 19.0f, 0.01f, "Subcritical Flow",
         {"XS BC 03 Maximum number of iterations is 19|         It should not be less than 20."}},
        {"loose tolerances", 0.02f, 0.015f, 20.0f, 0.1f, "Subcritical Flow",
         {"XS BC 03 Water surface calculation tolerance is 0.02|         It should not be more than 0.01.",
          "XS BC 03 Critical depth calculation tolerance is 0.015|         It should not be more than 0.01.",
          "XS BC 03 Flow tolerance factor is 0.1|         It should not be more than 0.01."}},
        {"supercritical", 0.01f, 0.01f, 20.0f, 0.01f, " Supercritical Flow ",
         {"XS FR 01 The profile is computed as supercritical flow regime."}},
        {"mixed", 0.01f, 0.01f, 20.0f, 0.01f, "MIXED FLOW", {"XS FR 02 The profile is computed as mixed flow regime."}},
    };
    // Discharge rises downstream, so no XS DC finding mixes with the ones compared.
    insert({Xs{.rs = 300}, Xs{.rs = 200, .q = 1100.0f}});
    for (const Case& c : cases) {
        state.facts.wsTolerance = c.ws;
        state.facts.criticalDepthTolerance = c.critical;
        state.facts.maxIterations = c.iterations;
        state.facts.flowToleranceFactor = c.flow;
        state.facts.flowRegime = c.regime;
        const CheckResult result = run();
        EXPECT_EQ(findingTexts(result), c.findings) << c.what;
    }
}

// Only boundary conditions of the chosen profiles count; " 100yr " is matched despite its blanks
// and 10yr never.
TEST_F(XsCheckTest, BoundaryConditionsOfTheChosenProfilesOnly) {
    state.facts.boundaryConditions = {{"Creek,Upper", "FW", "Known WS = 12", "Normal S = 0.01"},
                                      {"Creek,Upper", " 100yr ", "", "Critical Depth"},
                                      {"Creek,Upper", "10yr", "", "Normal S = 0.02"}};
    insert({Xs{.rs = 300}, Xs{.rs = 200, .q = 1100.0f}});
    // A floodway profile's name left from an earlier choice does not count without a floodway profile.
    state.floodwayProfileName = "FW";
    // floodwayProfile is still 0 from the fixture, so only the natural profile's downstream
    // boundary is reported.
    CheckResult result = run();
    EXPECT_EQ(findingTexts(result),
              std::vector<std::string>{"XS BC 02 The name of the stream is Creek,Upper|"
                                       "         Critical Depth is specified as the downstream boundary|"
                                       "         for profile 100yr"});
    // With profile 2 chosen, FW's two boundaries follow, the upstream one second.
    state.floodwayProfile = 2;
    result = run();
    EXPECT_EQ(codesAt(result), (std::vector<std::string>{"XS BC 02 -", "XS BC 02 -", "XS BC 02 -"}));
    EXPECT_EQ(findingTexts(result)[1],
              "XS BC 02 The name of the stream is Creek,Upper|"
              "         Known WS = 12 is specified as the upstream boundary|"
              "         for profile FW");
}

// A downstream section at critical depth (water surface equal to critical water surface) judged
// against the section upstream of it.
TEST_F(XsCheckTest, LocationRelativeToACriticalDepthSection) {
    struct Case {
        const char* what;
        Xs up;
        Xs down;
        bool message;
    } cases[] = {
        {"too far upstream", Xs{.chl = 600.0f, .topW = 500.0f}, Xs{.depth = 4.0f, .wSel = 95.0f, .critWs = 95.0f}, true},
        {"not at critical depth", Xs{.chl = 600.0f, .topW = 500.0f}, Xs{.depth = 4.0f}, false},
        {"close enough", Xs{.chl = 200.0f, .topW = 500.0f}, Xs{.depth = 4.0f, .wSel = 95.0f, .critWs = 95.0f}, false},
        {"no top width downstream", Xs{.chl = 600.0f, .topW = 500.0f},
         Xs{.topW = 0.0f, .depth = 4.0f, .wSel = 95.0f, .critWs = 95.0f}, false},
        {"top width downstream not determined", Xs{.chl = 600.0f, .topW = 500.0f},
         Xs{.topW = -9999.0f, .depth = 4.0f, .wSel = 95.0f, .critWs = 95.0f}, false},
        {"upstream is a structure row", structureRow(400, "Inline Weir-Dn"),
         Xs{.depth = 4.0f, .wSel = 95.0f, .critWs = 95.0f}, false},
    };
    for (const Case& c : cases) {
        Xs up = c.up;
        up.rs = 400;
        Xs down = c.down;
        down.rs = 300;
        insert({up, down});
        const CheckResult result = run();
        ASSERT_TRUE(result.completed) << c.what;
        std::vector<std::string> found;
        for (const std::string& t : findingTexts(result))
            if (t.rfind("XS LC 01", 0) == 0) found.push_back(t);
        EXPECT_EQ(found.size(), c.message ? 1u : 0u) << c.what;
        if (c.message) {
            EXPECT_EQ(found[0],
                      "XS LC 01 Lenchl Up/TopwdthAct Dn = 3.00|         MaxChlDpth Up/MaxChlDpth Dn = 1.25|"
                      "         TopwdthAct Up/TopwdthAct Dn = 2.50|"
                      "         This cross section is located too far upstream from the|"
                      "         critical depth cross section.");
        }
    }
}

// The spacing and location checks compare a section with the one just upstream of it in the
// same reach: the last section of a tributary is not judged against the head of the next reach.
TEST_F(XsCheckTest, SpacingAndLocationCompareSectionsOfOneReachOnly) {
    // Upstream: channel length 600, top width 500; downstream: velocity head 0.8, conveyance
    // ratio 0.5, depth 4, at critical depth. In one reach this gives XS SP 01 and XS LC 01.
    const Xs up{.rs = 400, .chl = 600.0f, .topW = 500.0f};
    // The upstream row of 600 and 500 against this row gives diffHV 0.6, Kratio 0.5, depth ratio
    // 0.8 and a critical-depth section.
    const Xs down{.rs = 300, .velHead = 0.8f, .depth = 4.0f, .conv = 0.5f, .wSel = 95.0f, .critWs = 95.0f};
    // With no message a section is just its two empty lines, title and dashes.
    const std::vector<std::string> spacingHead{"", "", "SPACING CHECK", std::string(14, '-')};
    const std::vector<std::string> locationHead{"", "", "LOCATION CHECK", std::string(15, '-')};
    std::vector<std::string> spacingFound = spacingHead;
    for (const char* line : {"", "RS:      400 ", "XS SP 01 Diff. HV = 0.60 ; Kratio = 0.50 ; Depth Ratio = 0.80",
                             "         TopWdthAct ratio = 0.40 ; Length Chl Up / 500 = 1.20",
                             "         Change in HV > 0.5", "         K ratio < 0.7 or K ratio > 1.4",
                             "         Depth ratio < 0.9 or Depth ratio > 1.1",
                             "         TopWdthAct ratio < 0.5 or TopWdthAct ratio > 2.0",
                             "         and Length Chnl up / 500 > 1.1",
                             "         addtional cross sections may need to be added between",
                             "         river station up and river station dn."})
        spacingFound.push_back(line);
    std::vector<std::string> locationFound = locationHead;
    for (const char* line : {"", "RS:      400 ", "XS LC 01 Lenchl Up/TopwdthAct Dn = 3.00",
                             "         MaxChlDpth Up/MaxChlDpth Dn = 1.25", "         TopwdthAct Up/TopwdthAct Dn = 2.50",
                             "         This cross section is located too far upstream from the",
                             "         critical depth cross section."})
        locationFound.push_back(line);

    struct Case {
        const char* what;
        std::string downRiver, downReach;
        std::vector<std::string> spacing, location;
    } cases[] = {
        {"one reach", "Creek", "Upper", spacingFound, locationFound},
        {"the next reach of the river", "Creek", "Lower", spacingHead, locationHead},
        {"a reach of the same name on another river", "Tributary", "Upper", spacingHead, locationHead},
        {"names compared as the database compares them", "CREEK", "upper ", spacingFound, locationFound},
    };
    // The lines of the report from the empty lines before `title` up to those before `next`.
    const auto sectionOf = [](const std::vector<std::string>& lines, const std::string& title,
                              const std::string& next) {
        // Two empty lines stand before every section title, so stepping back two includes them;
        // this relies on both titles being present.
        const auto begin = std::find(lines.begin(), lines.end(), title) - 2;
        const auto end = std::find(lines.begin(), lines.end(), next) - 2;
        return std::vector<std::string>(begin, end);
    };
    // Only the downstream row's river and reach change; "CREEK" and "upper " still count as the
    // same reach, as the database compares names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Xs downstream = down;
        downstream.river = c.downRiver;
        downstream.reach = c.downReach;
        insert({up, downstream});
        ASSERT_TRUE(run().completed);
        const auto lines = reportLines();
        EXPECT_EQ(sectionOf(lines, "SPACING CHECK", "INEFFECTIVE FLOW CHECK"), c.spacing);
        EXPECT_EQ(sectionOf(lines, "LOCATION CHECK", "BOUNDARY CONDITION CHECK"), c.location);
    }
}

// ---- lateral weirs ----

// A lateral weir at the station of a section, or of a structure's sides, is listed once, before
// the first row at or below its station.
TEST_F(XsCheckTest, LateralWeirAtARowsStationIsListedOnce) {
    // Weirs at 200, a plain section's station, and at 150, the structure's station, with -9999 so
    // that neither gives LW GD 01.
    state.facts.lateralStructures = {{"Creek", "Upper", 200.0f, -9999, "Lateral Weirs"},
                                     {"Creek", "Upper", 150.0f, -9999, "Lateral Weir Rating Curve"}};
    insert({Xs{.rs = 300}, Xs{.rs = 200}, Xs{.rs = 180, .secno1 = 3}, structureRow(150, "Culvert #1  -Up"),
            structureRow(150, "Culvert #1  -Dn"), Xs{.rs = 140, .secno1 = 2}});
    ASSERT_TRUE(run().completed);
    const auto lines = reportLines();
    // The columns after the station of a default row.
    const std::string plain = "       100       100       100       200            1000     ";
    // Fourteen header lines, the headings and the dashes come first, so index 16 is the
    // river-and-reach line.
    const std::vector<std::string> listing(lines.begin() + 16, lines.begin() + 26);
    EXPECT_EQ(listing, (std::vector<std::string>{"Creek,Upper", "300" + plain, " 200     Lateral Weirs", "200" + plain,
                                                 "180" + plain, " 150     Lateral Weir Rating Curve",
                                                 "150      Culvert #1  -Up", "150      Culvert #1  -Dn", "140" + plain,
                                                 std::string(75, '-')}));
}

// A weir of 0 gives LW GD 01; 1 and -9999 give none.
TEST_F(XsCheckTest, LateralWeirsInTheListingAndTheirWeirFlowReference) {
    state.facts.lateralStructures = {{"Creek", "Upper", 250.0f, 0, "Lateral Weirs"},
                                     {"Creek", "Upper", 100.0f, -9999, "Lateral Weirs"},
                                     {"Creek", "Upper", 120.0f, 1, "Lateral Weir Rating Curve"},
                                     {"Creek", "Lower", 250.0f, 0, "Lateral Weirs"}};
    // Constant discharge in a single reach gives the XS DC 02 that comes first in the findings.
    insert({Xs{.rs = 300}, Xs{.rs = 200}, Xs{.rs = 100}});
    const CheckResult result = run();
    ASSERT_TRUE(result.completed);
    const auto lines = reportLines();
    // A weir at the very station of a row stands before that row; a weir of another reach is not
    // between these rows.
    const std::vector<std::string> listing(lines.begin() + 16, lines.begin() + 24);
    EXPECT_EQ(listing, (std::vector<std::string>{"Creek,Upper",
                                                 "300       100       100       100       200            1000     ",
                                                 " 250     Lateral Weirs",
                                                 "200       100       100       100       200            1000     ",
                                                 " 100     Lateral Weirs", " 120     Lateral Weir Rating Curve",
                                                 "100       100       100       100       200            1000     ",
                                                 std::string(75, '-')}));
    // Only the weirs whose flow is computed from the energy grade; one that was never matched
    // to the geometry (-9999) is left alone.
    EXPECT_EQ(codesAt(result), (std::vector<std::string>{"XS DC 02 -", "LW GD 01 250", "LW GD 01 250"}));
    EXPECT_EQ(result.findings[1].lines.front(), "RS:       250 ");
    // The weir at 250 of reach Lower is reported even though that reach has no rows.
    EXPECT_EQ(result.findings[2].reach, "Lower");
}

// ---- bad input ----

TEST_F(XsCheckTest, NoRowsOfTheNaturalProfileGiveTheWholeSkeleton) {
    // A row of profile 2 only: every section heading is still written, each with no messages, and
    // the report ends with "---END---".
    insert({Xs{.rs = 300, .profno = 2}});
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.findings.empty());
    const auto lines = reportLines();
    const std::vector<std::string> tail(lines.begin() + 14, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "SECNO    Len Lob   Len Chl   Len Rob   TopWdthAct     Q Total   Flow Code",
                        std::string(75, '-'),
                        std::string(75, '-'),
                        "B=blocked obstruction      XS SC 05",
                        "C=critial depth            XS SC 03",
                        "D=divided flow             XS SC 01",
                        "E=cross section extended   XS SC 02",
                        "K=known water-surface      XS SC 04",
                        "", "", "", "DISTANCE CHECK", std::string(16, '-'),
                        "", "", "SPACING CHECK", std::string(14, '-'),
                        "", "", "INEFFECTIVE FLOW CHECK", std::string(23, '-'),
                        "", "", "DISCHARGE CHECK", std::string(16, '-'),
                        "", "", "LOCATION CHECK", std::string(15, '-'),
                        "", "", "BOUNDARY CONDITION CHECK", std::string(24, '-'),
                        "", "", "LATERAL WEIRS CHECK", std::string(23, '-'),
                        "", "---END---"}));
}

// Copies of one section share its seq; RS 200 stands three times with seq 2.
TEST_F(XsCheckTest, CopiesOfASectionAreOneSection) {
    // RS 200 has three ineffective flow areas: three rows with the same seq.
    const Xs up{.rs = 300, .chl = 600.0f, .topW = 500.0f};
    // A zero left overbank gives XS DT 02, q 900 after 1000 gives XS DC 01, an empty right
    // overbank before RS 100's empty left one gives XS DC 04, and against RS 300 it gives XS SP 01
    // and XS LC 01; its flags are D (effective width 300 over 200) and C.
    const Xs section{.rs = 200, .lob = 0.0f, .q = 900.0f, .qRob = 0.0f, .velHead = 0.8f, .depth = 4.0f, .conv = 0.5f,
                     .wSel = 95.0f, .effR = 300.0f, .seq = 2};
    const Xs down{.rs = 100, .q = 900.0f, .qLob = 0.0f, .seq = 3};
    insert({up, section, section, section, down});
    const CheckResult result = run();
    ASSERT_TRUE(result.completed);
    // Each rule judges the section once and the section after it compares with the section.
    EXPECT_EQ(codesAt(result), (std::vector<std::string>{"XS DT 02 200", "XS SP 01 300", "XS DC 01 200",
                                                         "XS DC 04 200", "XS LC 01 300"}));
    const auto lines = reportLines();
    // RS 200 is listed once although it has three rows.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("200 ", 0) == 0; }),
              1);
    // Each copy still gets the code D,C.
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"", "D,C", "D,C", "D,C", ""}));
}

// ---- failures ----

TEST_F(XsCheckTest, AFailureMidwayLeavesTheReportWithoutItsEndLine) {
    // Without the geometry table the check fails midway, after the ineffective flow heading is
    // written.
    insert({Xs{.rs = 300}, Xs{.rs = 200}});
    Database::open(state.checkDatabasePath()).exec("DROP TABLE geometry");
    const CheckResult result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: XSCheck()");
    // The failure is shown as a message with the information icon, and the check returns not
    // completed.
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    const auto lines = reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::string(23, '-'));  // the ineffective flow section had begun
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "---END---"), lines.end());
}

// Without its database the check reports the same single error message.
TEST_F(XsCheckTest, MissingDatabaseFailsTheCheck) {
    std::filesystem::remove(state.checkDatabasePath());
    const CheckResult result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: XSCheck()");
}

// ---- the command ----

TEST_F(XsCheckTest, XsCheckCallRunsBehindItsGate) {
    // A plain row is enough: the check's result is not what this test looks at.
    insert({Xs{.rs = 300}});
    app::CheckWindow window;
    state.projectBase = (dir / "creek.").string();

    state.multipleProfileMode = true;
    // In multiple profile mode the command returns nothing and writes no report.
    EXPECT_FALSE(app::XSCheckCall(state, ui, window, fixedClock("d", "t")).has_value());
    EXPECT_FALSE(std::filesystem::exists(dir / "creek.xs"));

    state.multipleProfileMode = false;
    // Otherwise it runs the check, records the report as the current report file and returns the
    // result.
    const auto result = app::XSCheckCall(state, ui, window, fixedClock("d", "t"));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->completed);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(state.currentReportFile, (dir / "creek.xs").string());
    EXPECT_EQ(result->reportPath, state.currentReportFile);
    const std::string report = test::readFile(dir / "creek.xs");
    EXPECT_EQ(report.substr(report.size() - 13), "\r\n---END---\r\n");
}

}  // namespace
}  // namespace hydrovet::checks
