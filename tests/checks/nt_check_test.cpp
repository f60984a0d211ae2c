// The NT check on small hand-made nt and tmp tables: a whole report compared line by line, the
// roughness, transition-loss and structure cases, and the failure path.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "checks/nt_check.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

using checkdb::Database;
using checkdb::Inserter;
using platform::Icon;
using platform::RecordingUi;
using std::nullopt;
using std::optional;

// One row of nt.
struct Nt {
    // The defaults place a row in river Creek, reach Upper, the reach the tests mostly use. The
    // tests build rows with designated initializers, so any initializer list must name these
    // fields in this declaration order.
    std::string river = "Creek";
    std::string reach = "Upper";
    float rs = 0.0f;
    // A single space marks a plain cross-section row. Labels such as "Bridge-Up" or "Culvert
    // #1-Up" mark rows of a structure's internal opening. The label appears in the STRUCTURE
    // column of the listing and in "This is section ..." messages.
    std::string struc = " ";
    // An unset optional becomes an empty cell. The expected report prints an empty n value or
    // coefficient as ----- in the listing, and an empty coefficient as -8888.88 inside a message
    // (rows r250b and r100 below).
    optional<float> nLob{}, nChl{}, nRob{};
    optional<float> cntr{}, exp{};
    // These are the section numbers 1 to 4 around a structure (1 and 2 below it, 3 and 4 above).
    // secno1 pairs with a tmp structure whose oddEven is 1, and secno2 with one whose oddEven is
    // 2. EvenStructuresUseTheSecondSectionNumbers relies on this pairing.
    optional<int> secno1{}, secno2{};
    // This is the station of the structure that secno1 or secno2 refers to. It is matched against
    // the RS of a tmp structure row, such as 150.0 for the bridge at 150.
    optional<float> secnostruc1{}, secnostruc2{};
    // The expected report prints newCC as the width ratio, dobDc as the hydraulic depth ratio and
    // fc2Fc1 as the Froude number ratio. newCE is the computed expansion coefficient: the allowed
    // expansion range runs 0.2 either side of it, so 0.7 gives 0.50 to 0.90.
    optional<float> newCC{}, newCE{}, dobDc{}, fc2Fc1{};
};

// One structure row of tmp.
struct Structure {
    // The fields are in the column order of tmp, and insert writes them in that order.
    std::string river;
    std::string reach;
    float rs;
    // This is the kind of structure. The cases use "Bridge", "Culvert", "Inline" and "MultiOpen",
    // and only "MultiOpen" is skipped by the structure roughness check.
    std::string struc;
    // This value is 1 or 2 and chooses whether the secno1/secnostruc1 or the secno2/secnostruc2
    // columns of nt locate this structure's sections.
    int oddEven;
};

// Each test writes rows straight into the nt and tmp tables of the check database, runs NTCheck
// with a fixed clock, and reads creek.nt back. No HEC-RAS files are parsed.
class NtCheckTest : public ::testing::Test {
protected:
    // The state looks as if a project has been opened and extracted. copySupportFiles must supply
    // the check database, because MissingDatabaseFailsTheCheck removes it to make the run fail.
    void SetUp() override {
        test::copySupportFiles(dir.path());
        state.appDir = dir.path();
        // These paths appear verbatim in the report header, prefixed by the temp directory. The
        // report path itself is projectBase followed by "nt".
        state.projectFile = (dir / "creek.prj").string();
        state.projectBase = (dir / "creek.").string();
        state.planFile = (dir / "creek.p02").string();
        state.geometryFile = (dir / "creek.g02").string();
        state.flowFile = (dir / "creek.f02").string();
        state.workStage = 2;
        // With no floodway profile set, the header reads "Selected profiles: 100yr".
        // WholeReportLineByLine adds "FW", which gives "100yr;FW".
        state.naturalProfile = 1;
        state.naturalProfileName = "100yr";
    }

    // Rows are appended, not replaced, so looping tests must delete the previous case's rows
    // first. Every nt row is written before the tmp rows, all through one database handle with a
    // Transaction in scope.
    void insert(const std::vector<Nt>& rows, const std::vector<Structure>& structures = {}) {
        Database db = Database::open(state.checkDatabasePath());
        checkdb::Transaction transaction(db);
        // The column names must match the nt table exactly. The optional fields are passed as they
        // are, which leaves their cells empty when unset.
        Inserter nt(db, "nt",
                    {"river_id", "reach_id", "rs", "struc", "nLob", "nChl", "nRob", "cntr", "exp", "secno_1", "secno_2",
                     "secnostruc1", "secnostruc2", "newCC", "newCE", "dob_dc", "fc2_fc1"});
        for (const Nt& r : rows)
            nt.insert({r.river, r.reach, r.rs, r.struc, r.nLob, r.nChl, r.nRob, r.cntr, r.exp, r.secno1, r.secno2,
                       r.secnostruc1, r.secnostruc2, r.newCC, r.newCE, r.dobDc, r.fc2Fc1});
        // tmp uses capitalised column names (River_id, RS, Struc), unlike nt.
        Inserter tmp(db, "tmp", {"River_id", "Reach_id", "RS", "Struc", "oddEven"});
        for (const Structure& s : structures) tmp.insert({s.river, s.reach, s.rs, s.struc, s.oddEven});
    }

    // The fixed clock makes the header's "Date:" and "Time:" lines predictable, so the whole
    // report can be compared line by line.
    CheckResult run() { return NTCheck(state, ui, fixedClock("3/15/2005", "2:30:00 PM")); }

    // The report is read from the same path that result.reportPath is expected to hold.
    std::vector<std::string> reportLines() const { return test::crlfLines(test::readFile(dir / "creek.nt")); }

    // The findings of one run: code and the lines after the location line, joined by "|".
    std::vector<std::string> findingTexts(const CheckResult& result) {
        // texts keeps one entry per finding in result.findings order, so callers can pick entries
        // by the same index i.
        std::vector<std::string> texts;
        for (const Finding& finding : result.findings) {
            std::string text;
            // When a finding has a station, its first line is the "RS: ..." location line and is
            // dropped. This lets expected texts start at the message code.
            for (std::size_t i = finding.station ? 1 : 0; i < finding.lines.size(); ++i)
                text += (text.empty() ? "" : "|") + finding.lines[i];
            texts.push_back(text);
        }
        return texts;
    }

    test::TempDir dir;
    app::WorkingState state;
    RecordingUi ui;
};

// ---- a whole report ----

TEST_F(NtCheckTest, WholeReportLineByLine) {
    // Floodway profile 2, named "FW", is added to the header's selected profiles.
    state.floodwayProfile = 2;
    state.floodwayProfileName = "FW";
    // The expected listing shows the Upper weir at 240 between rows 250 and 200, and shows no line
    // for the Lower entry.
    state.facts.lateralStructures = {{"Creek", "Upper", 240.0f, -9999, "Lateral Weirs"},
                                     {"Creek", "Lower", 240.0f, -9999, "Lateral Weirs"}};
    // Rows are given upstream to downstream: Upper from 300 to 100 with a bridge at 150, then
    // Lower from 90 to 70 with a culvert at 75.
    Nt r300{.rs = 300, .nLob = 0.06f, .nChl = 0.04f, .nRob = 0.08f, .cntr = 0.1f, .exp = 0.3f};
    Nt r250a{.rs = 250, .nLob = 0.03f, .nChl = 0.035f, .nRob = 0.03f, .cntr = 0.1f, .exp = 0.5f};
    // This is a second row for RS 250. The listing prints it with ----- for the missing overbanks
    // and leaves the coefficient columns blank even though cntr and exp are set.
    Nt r250b{.rs = 250, .nChl = 0.03f, .cntr = 0.1f, .exp = 0.5f};
    // This is Section 4 of the bridge at 150. Its 0.3 and 0.5 coefficients raise no transition
    // message.
    Nt r200{.rs = 200, .nLob = 0.05f, .nChl = 0.045f, .nRob = 0.05f, .cntr = 0.3f, .exp = 0.5f,
            .secno1 = 4, .secnostruc1 = 150.0f};
    // This is Section 3 with 0.1 and 0.3 and no ratios, so it draws the form "They should be equal
    // to 0.3 and 0.5 respectively". Its channel n of 0.035 is below the 0.045 at Section 4 (r200),
    // which draws NT RS 01.
    Nt r180{.rs = 180, .nLob = 0.05f, .nChl = 0.035f, .nRob = 0.05f, .cntr = 0.1f, .exp = 0.3f,
            .secno1 = 3, .secnostruc1 = 150.0f};
    Nt r150u{.rs = 150, .struc = "Bridge-Up", .nLob = 0.05f, .nChl = 0.04f, .nRob = 0.05f, .cntr = 0.3f, .exp = 0.5f,
             .secnostruc1 = 150.0f, .secnostruc2 = 150.0f};
    // The downstream opening row carries ratios. newCE 0.7 gives the range 0.50 to 0.90, which
    // excludes the 0.3 expansion. The width ratio 0.6 expects a contraction of exactly 0.1, so 0.2
    // draws "It is not equal to 0.1".
    Nt r150d{.rs = 150, .struc = "Bridge-Dn", .nLob = 0.05f, .nChl = 0.03f, .nRob = 0.05f, .cntr = 0.2f, .exp = 0.3f,
             .secnostruc1 = 150.0f, .secnostruc2 = 150.0f, .newCC = 0.6f, .newCE = 0.7f, .dobDc = 1.2f,
             .fc2Fc1 = 0.9f};
    Nt r140{.rs = 140, .nLob = 0.05f, .nChl = 0.03f, .nRob = 0.05f, .cntr = 0.3f, .exp = 0.5f,
            .secno1 = 2, .secnostruc1 = 150.0f};
    // This is Section 1 with no coefficients. It is judged like a plain section, giving NT TL 02
    // with -8888.88 for both values.
    Nt r100{.rs = 100, .nLob = 0.05f, .nChl = 0.045f, .nRob = 0.05f, .secno1 = 1, .secnostruc1 = 150.0f};
    // A left n of 0 raises no RC 01, the right n of 0.25 exceeds 0.20 (RC 02), and the channel's
    // 0.025 is at the RC 03 limit.
    Nt r90{.reach = "Lower", .rs = 90, .nLob = 0.0f, .nChl = 0.025f, .nRob = 0.25f, .cntr = 0.1f, .exp = 0.3f};
    // The Lower culvert has oddEven 2, so secno2 = 3 applies. The width ratio 0.3 expects a
    // contraction between 0.1 and 0.3, so 0.4 is outside it. The expansion 0.4 lies inside 0.45 ±
    // 0.2.
    Nt r80{.reach = "Lower", .rs = 80, .nLob = 0.21f, .nChl = 0.12f, .nRob = 0.04f, .cntr = 0.4f, .exp = 0.4f,
           .secno2 = 3, .secnostruc2 = 75.0f, .newCC = 0.3f, .newCE = 0.45f, .dobDc = 0.5f, .fc2Fc1 = 1.1f};
    // This is Section 2 with a width ratio of 0.2, which expects a contraction between 0.3 and
    // 0.5, so 0.2 is outside it.
    Nt r70{.reach = "Lower", .rs = 70, .nLob = 0.05f, .nChl = 0.04f, .nRob = 0.05f, .cntr = 0.2f, .exp = 0.4f,
           .secno2 = 2, .secnostruc2 = 75.0f, .newCC = 0.2f, .newCE = 0.45f, .dobDc = 0.5f, .fc2Fc1 = 1.1f};
    insert({r300, r250a, r250b, r200, r180, r150u, r150d, r140, r100, r90, r80, r70},
           {{"Creek", "Upper", 150.0f, "Bridge", 1}, {"Creek", "Lower", 75.0f, "Culvert", 2}});

    const CheckResult result = run();
    // A successful run shows no message box.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.reportPath, (dir / "creek.nt").string());

    // The header lines hold the absolute paths of the temp directory, joined with "/".
    const std::string d = dir.path().string() + "/";
    const std::vector<std::string> expected = {
        "                           HYDROVET Program: NT Check",
        "              Manning's n Value and Transition Loss Coefficient Review",
        "",
        "Project File:   " + d + "creek.prj",
        "Plan File:      " + d + "creek.p02",
        "Geometry File:  " + d + "creek.g02",
        "Flow File:      " + d + "creek.f02",
        "Report File:    " + d + "creek.nt",
        "Selected profiles: 100yr;FW",
        "Date: 3/15/2005",
        "Time: 2:30:00 PM",
        "",
        "",
        "SECNO    STRUCTURE           NLOB      NCHL      NROB      CNTR      EXP",
        "--------------------------------------------------------------------------------",
        "Creek,Upper",
        " 300                         0.06      0.04      0.08      0.1       0.3",
        " 250                         0.03      0.035     0.03      0.1       0.5",
        "                             -----     0.03      -----",
        " 240     Lateral Weirs",
        " 200                         0.05      0.045     0.05      0.3       0.5",
        " 180                         0.05      0.035     0.05      0.1       0.3",
        " 150     Bridge-Up           0.05      0.04      0.05      0.3       0.5",
        " 150     Bridge-Dn           0.05      0.03      0.05      0.2       0.3",
        " 140                         0.05      0.03      0.05      0.3       0.5",
        " 100                         0.05      0.045     0.05      -----     -----",
        "Creek,Lower",
        " 90                          0         0.025     0.25      0.1       0.3",
        " 80                          0.21      0.12      0.04      0.4       0.4",
        " 70                          0.05      0.04      0.05      0.2       0.4",
        "--------------------------------------------------------------------------------",
        "",
        "---Summary of Statistics---",
        "                             Minimum        Maximum",
        "Left Overbank n Value:        0              .21 ",
        "Right Overbank n Value:       .03            .25 ",
        "Channel n Value:              .025           .12 ",
        "Contraction Coefficient:      .1             .4 ",
        "Expansion   Coefficient:      .3             .5 ",
        "",
        "",
        "",
        "ROUGHNESS COEFFICIENT CHECK",
        "------------------------------------",
        "",
        "RS:      250 ",
        "NT RC 01 Left overbank n value is less than 0.035",
        "         The n value for overbank is usually larger then 0.035.",
        "         The n value should be reevaluated.",
        "",
        "RS:      250 ",
        "NT RC 01 Right overbank n value is less than 0.035",
        "         The n value for overbank is usually larger then 0.035.",
        "         The n value should be reevaluated.",
        "",
        "RS:      250 ",
        "NT RC 05 The left overbank n value of 0.03 and the right overbank n value",
        "         of 0.03 are less than or equal to the channel n value of 0.03",
        "         The overbank n values should be reevaluated.",
        "",
        "RS:      90 ",
        "NT RC 02 Right overbank n value is more than 0.20",
        "         The n value should be reevaluated if it is not representing the buildings.",
        "",
        "RS:       90 ",
        "NT RC 03 Channel n value is equal to or less than 0.025",
        "         The n value of the channel is usually larger than 0.025.",
        "         The n value should be reevaluated it if is not representing a",
        "         concrete lined channel.",
        "",
        "RS:      80 ",
        "NT RC 02 Left overbank n value is more than 0.20",
        "         The n value should be reevaluated if it is not representing the buildings.",
        "",
        "RS:       80 ",
        "NT RC 04 Channel n value is more than 0.1",
        "         The n value of the channel is usually between 0.025 and 0.10.",
        "         The n value should be reevaluated if it is not obtained by averaging the n values",
        "         of the low flow channel and the bank slopes.",
        "",
        "TRANSITION LOSS COEFFICIENT CHECK",
        "----------------------------------",
        "",
        "RS:      250 ",
        "NT TL 02 Contraction and expansion loss coefficients are 0.1 and 0.5",
        "         respectively. However, this cross section is not at the structure.",
        "         They should be equal to 0.1 and 0.3.",
        "",
        "RS:      180 ",
        "NT TL 01 This is section 3",
        "         Contraction and expansion loss coefficients are 0.1 and 0.3",
        "         They should be equal to 0.3 and 0.5 respectively.",
        "",
        "RS:      150 ",
        "NT TL 01 This is section Bridge-Dn",
        "         Contraction and expansion loss coefficients are 0.2 and 0.3",
        "         Hydraulic depth ratio is 1.20",
        "         Froude Number ratio is 0.90",
        "         Expansion loss coefficient is  .3 ",
        "         It is outside the range of 0.50 and 0.90 computed by the equations",
        "         from HEC-RAS Hydraulics Reference Manual.",
        "",
        "RS:      150 ",
        "NT TL 01 This is section Bridge-Dn",
        "         Width ratio is 0.60",
        "         Contraction loss coefficient is 0.2",
        "         It is not equal to 0.1 from",
        "         the Table B.4 of HEC-RAS hydraulics Reference Manual.",
        "",
        "RS:      100 ",
        "NT TL 02 Contraction and expansion loss coefficients are -8888.88 and -8888.88",
        "         respectively. However, this cross section is not at the structure.",
        "         They should be equal to 0.1 and 0.3.",
        "",
        "RS:      80 ",
        "NT TL 01 This is section 3",
        "         Contraction and expansion loss coefficients are 0.4 and 0.4",
        "         Width ratio is 0.30",
        "         Contraction loss coefficient is 0.4",
        "         It is outside the range of 0.1 and 0.3 from",
        "         the Table B.4 of HEC-RAS hydraulics Reference Manual.",
        "",
        "RS:      70 ",
        "NT TL 01 This is section 2",
        "         Contraction and expansion loss coefficients are 0.2 and 0.4",
        "         Width ratio is 0.20",
        "         Contraction loss coefficient is 0.2",
        "         It is outside the range of 0.3 and 0.5 from ",
        "         the Table B.4 of HEC-RAS hydraulics Reference Manual.",
        "",
        "ROUGHNESS COEFFICIENT AT STRUCTURES",
        "------------------------------------",
        "",
        "RS:      140 ",
        "NT RS 01 This is Section 2.",
        "         Channel n value of 0.03 is less than the channel n value of 0.045",
        "         at Section 1.",
        "",
        "RS:      180 ",
        "NT RS 01 This is Section 3.",
        "         Channel n value of 0.035 is less than the channel n value of 0.045",
        "         at Section 4.",
        "",
        "RS:      150 ",
        "NT RS 02 The channel n value of 0.04 for the upstream internal bridge opening",
        "         section is equal or larger than the channel n value of 0.035 at Section 3.",
        "         Usually, the channel n value of the bridge opening section is",
        "         less than the channel n value of Section 3.",
        "         The selection of the n value(s) should be reevaluated.",
        "",
        "RS:      150 ",
        "NT RS 02 The channel n value of 0.03 for the downstream internal bridge opening",
        "         section is equal or larger than the channel n value of 0.03 at Section 2",
        "         Usually, the channel n value of the bridge opening section is",
        "         less than the channel n value of Section 2.",
        "         The selection of the n value(s) should be reevaluated.",
        "",
        "---END---",
    };
    // The loop runs to the longer of the two vectors and substitutes placeholders. A missing or
    // extra line therefore fails as its own report line instead of hiding the lines after it.
    const std::vector<std::string> actual = reportLines();
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(i < actual.size() ? actual[i] : "<missing>", i < expected.size() ? expected[i] : "<extra>")
            << "report line " << i + 1;

    // The findings list holds every message, in report order, with its place.
    std::vector<std::string> codes;
    // The order is all RC findings, then TL, then RS, matching the order of the report's three
    // sections. Within a section, findings follow row order.
    for (const Finding& finding : result.findings) codes.push_back(finding.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"NT RC 01", "NT RC 01", "NT RC 05", "NT RC 02", "NT RC 03", "NT RC 02",
                                               "NT RC 04", "NT TL 02", "NT TL 01", "NT TL 01", "NT TL 01", "NT TL 02",
                                               "NT TL 01", "NT TL 01", "NT RS 01", "NT RS 01", "NT RS 02",
                                               "NT RS 02"}));
    // reportLine is 1-based, and a finding's lines must sit consecutively in the report starting
    // there.
    for (const Finding& finding : result.findings) {
        SCOPED_TRACE(finding.code);
        ASSERT_GE(finding.reportLine, 1);
        for (std::size_t i = 0; i < finding.lines.size(); ++i)
            EXPECT_EQ(actual.at(static_cast<std::size_t>(finding.reportLine - 1) + i), finding.lines[i]);
    }
    // Index 4 is the RC 03 at RS 90 in reach Lower. Index 8 is the TL 01 at Section 3 (RS 180).
    // Index 9 is the first TL 01 at the Bridge-Dn row.
    EXPECT_EQ(result.findings[4].reach, "Lower");
    EXPECT_EQ(result.findings[4].station, 90.0f);
    EXPECT_EQ(result.findings[8].section, 3);
    EXPECT_EQ(result.findings[9].structure, "Bridge-Dn");
    // For NT RS findings the structure field holds the tmp Struc value ("Bridge"), whereas for TL
    // findings it holds the row's own label ("Bridge-Dn").
    EXPECT_EQ(result.findings[14].section, 2);
    EXPECT_EQ(result.findings[14].structure, "Bridge");
    EXPECT_EQ(result.findings[14].station, 140.0f);
}

// A lateral weir at the station of a section with two n-value rows, or at a bridge's station
// (its two sides), is listed once, before the first row at or below its station.
TEST_F(NtCheckTest, LateralWeirAtARowsStationIsListedOnce) {
    // One weir shares RS 250, which has two n-value rows. The other shares RS 150 with the
    // bridge's two opening rows. Each weir line must appear once, above the first row at its
    // station.
    state.facts.lateralStructures = {{"Creek", "Upper", 250.0f, -9999, "Lateral Weirs"},
                                     {"Creek", "Upper", 150.0f, -9999, "Lateral Weir Rating Curve"}};
    insert({Nt{.rs = 300, .nLob = 0.06f, .nChl = 0.04f, .nRob = 0.08f, .cntr = 0.1f, .exp = 0.3f},
            Nt{.rs = 250, .nLob = 0.05f, .nChl = 0.035f, .nRob = 0.05f, .cntr = 0.1f, .exp = 0.3f},
            Nt{.rs = 250, .nChl = 0.03f},
            Nt{.rs = 150, .struc = "Bridge-Up", .nLob = 0.05f, .nChl = 0.04f, .nRob = 0.05f, .cntr = 0.3f, .exp = 0.5f},
            Nt{.rs = 150, .struc = "Bridge-Dn", .nLob = 0.05f, .nChl = 0.04f, .nRob = 0.05f, .cntr = 0.3f, .exp = 0.5f},
            Nt{.rs = 140, .nLob = 0.05f, .nChl = 0.04f, .nRob = 0.05f, .cntr = 0.3f, .exp = 0.5f}});
    ASSERT_TRUE(run().completed);
    const auto lines = reportLines();
    // Indices 15 to 24 are the listing: 13 header lines, then the column titles and the dashes,
    // then "Creek,Upper".
    const std::vector<std::string> listing(lines.begin() + 15, lines.begin() + 25);
    EXPECT_EQ(listing, (std::vector<std::string>{
                           "Creek,Upper",
                           " 300                         0.06      0.04      0.08      0.1       0.3",
                           " 250     Lateral Weirs",
                           " 250                         0.05      0.035     0.05      0.1       0.3",
                           "                             -----     0.03      -----",
                           " 150     Lateral Weir Rating Curve",
                           " 150     Bridge-Up           0.05      0.04      0.05      0.3       0.5",
                           " 150     Bridge-Dn           0.05      0.04      0.05      0.3       0.5",
                           " 140                         0.05      0.04      0.05      0.3       0.5",
                           std::string(80, '-')}));
}

// With no rows at all, the check still completes and writes every heading.
TEST_F(NtCheckTest, EmptyTablesGiveTheSkeletonWithItsEndLine) {
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.findings.empty());
    const auto lines = reportLines();
    // Index 13 is the column-title line that follows the 13 header lines.
    const std::vector<std::string> tail(lines.begin() + 13, lines.end());
    // With nothing to measure, the minimums stay at 99999 and the maximums at -99999.
    const std::vector<std::string> expected = {
        "SECNO    STRUCTURE           NLOB      NCHL      NROB      CNTR      EXP",
        std::string(80, '-'),
        std::string(80, '-'),
        "",
        "---Summary of Statistics---",
        "                             Minimum        Maximum",
        "Left Overbank n Value:        99999         -99999 ",
        "Right Overbank n Value:       99999         -99999 ",
        "Channel n Value:              99999         -99999 ",
        "Contraction Coefficient:      99999         -99999 ",
        "Expansion   Coefficient:      99999         -99999 ",
        "",
        "",
        "",
        "ROUGHNESS COEFFICIENT CHECK",
        std::string(36, '-'),
        "",
        "TRANSITION LOSS COEFFICIENT CHECK",
        std::string(34, '-'),
        "",
        "ROUGHNESS COEFFICIENT AT STRUCTURES",
        std::string(36, '-'),
        "",
        "---END---",
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(lines[8], "Selected profiles: 100yr");
}

// ---- roughness coefficient cases ----

TEST_F(NtCheckTest, RoughnessCases) {
    // Each case holds the rows of one cross section and the texts of the RC findings expected for
    // it, in order.
    struct Case {
        const char* name;
        std::vector<Nt> rows;  // one cross section
        std::vector<std::string> findings;
    };
    // Every row uses RS 500 and the coefficients 0.1 and 0.3, which raise no transition message.
    // Only roughness findings can then vary between cases.
    const auto row = [](optional<float> l, optional<float> c, optional<float> r) {
        return Nt{.rs = 500, .nLob = l, .nChl = c, .nRob = r, .cntr = 0.1f, .exp = 0.3f};
    };
    const std::string rc01L = "NT RC 01 Left overbank n value is less than 0.035|"
                              "         The n value for overbank is usually larger then 0.035.|"
                              "         The n value should be reevaluated.";
    const std::string rc01R = "NT RC 01 Right overbank n value is less than 0.035|"
                              "         The n value for overbank is usually larger then 0.035.|"
                              "         The n value should be reevaluated.";
    const std::string rc02L = "NT RC 02 Left overbank n value is more than 0.20|"
                              "         The n value should be reevaluated if it is not representing the buildings.";
    const std::string rc02R = "NT RC 02 Right overbank n value is more than 0.20|"
                              "         The n value should be reevaluated if it is not representing the buildings.";
    const std::string rc03 = "NT RC 03 Channel n value is equal to or less than 0.025|"
                             "         The n value of the channel is usually larger than 0.025.|"
                             "         The n value should be reevaluated it if is not representing a|"
                             "         concrete lined channel.";
    const std::string rc04 = "NT RC 04 Channel n value is more than 0.1|"
                             "         The n value of the channel is usually between 0.025 and 0.10.|"
                             "         The n value should be reevaluated if it is not obtained by averaging the n values|"
                             "         of the low flow channel and the bank slopes.";
    // This builds the RC 05 text, which states the left and right overbank values and the channel
    // value.
    const auto rc05 = [](const std::string& l, const std::string& r, const std::string& m) {
        return "NT RC 05 The left overbank n value of " + l + " and the right overbank n value|         of " + r +
               " are less than or equal to the channel n value of " + m +
               "|         The overbank n values should be reevaluated.";
    };
    // The bounds are not flagged when exactly 0.035 or 0.20 for overbanks, or exactly 0.1 for the
    // channel. A channel of exactly 0.025 is flagged by RC 03. Values of 0.03 and 0.25 in two left
    // rows produce both RC 01 and RC 02. When the channel value is missing, RC 05 reports it as
    // 9999.
    const Case cases[] = {
        {"one left value in range", {row(0.030f, 0.04f, 0.05f), row(0.040f, nullopt, nullopt)}, {}},
        {"all in range", {row(0.05f, 0.04f, 0.06f)}, {}},
        {"left 0 alone", {row(0.0f, 0.04f, 0.05f)}, {}},
        {"right 0 alone", {row(0.05f, 0.04f, 0.0f)}, {rc01R}},
        {"left low, right low, channel 0.035 and 0.03",
         {row(0.03f, 0.035f, 0.03f), row(nullopt, 0.03f, nullopt)},
         {rc01L, rc01R, rc05("0.03", "0.03", "0.03")}},
        {"left 0 and low", {row(0.0f, 0.04f, 0.05f), row(0.02f, nullopt, nullopt)}, {rc01L}},
        {"left exactly 0.035 and 0.20", {row(0.035f, 0.04f, 0.20f), row(0.20f, nullopt, 0.035f)}, {}},
        {"left high", {row(0.25f, 0.04f, 0.05f), row(0.05f, nullopt, nullopt)}, {rc02L}},
        {"left low and high", {row(0.03f, 0.04f, 0.05f), row(0.25f, nullopt, nullopt)}, {rc01L, rc02L}},
        {"right high", {row(0.05f, 0.04f, 0.21f), row(nullopt, nullopt, 0.05f)}, {rc02R}},
        {"channel exactly 0.025", {row(0.05f, 0.025f, 0.06f), row(0.05f, nullopt, nullopt)}, {rc03}},
        {"channel 0.02 and 0.026", {row(0.05f, 0.02f, 0.06f), row(0.05f, 0.026f, nullopt)}, {}},
        {"channel exactly 0.1", {row(0.12f, 0.1f, 0.12f)}, {}},
        {"channel 0.11 and 0.12", {row(0.12f, 0.11f, 0.12f), row(0.13f, 0.12f, nullopt)}, {rc04}},
        {"overbanks equal to the channel", {row(0.04f, 0.04f, 0.04f)}, {rc05("0.04", "0.04", "0.04")}},
        {"one overbank above the channel", {row(0.04f, 0.04f, 0.05f)}, {}},
        {"no channel value", {row(0.05f, nullopt, 0.06f)}, {rc05("0.05", "0.06", "9999")}},
        {"two left values: no RC 05", {row(0.03f, 0.05f, 0.03f), row(0.04f, nullopt, nullopt)}, {rc01R}},
        {"no values at all", {row(nullopt, nullopt, nullopt)}, {}},
    };
    // The loop reuses one database file, so each case starts by deleting the previous case's nt
    // rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(checkdb::Database::open(state.checkDatabasePath()).exec("DELETE FROM nt") >= 0);
        insert(c.rows);
        const CheckResult result = run();
        ASSERT_TRUE(result.completed);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < result.findings.size(); ++i)
            if (result.findings[i].code.substr(0, 5) == "NT RC") texts.push_back(findingTexts(result)[i]);
        EXPECT_EQ(texts, c.findings);
        for (const Finding& finding : result.findings) {
            // RC 03 and RC 04 put one more space before the station than the other messages: "RS:
            // 500 " against "RS:      500 ".
            if (finding.code == "NT RC 03" || finding.code == "NT RC 04") {
                EXPECT_EQ(finding.lines.front(), "RS:       500 ");
            } else if (finding.code.substr(0, 5) == "NT RC") {
                EXPECT_EQ(finding.lines.front(), "RS:      500 ");
            }
        }
    }
}

// RS 30 and RS 10 each have a left n of 0.02. Two RC 01 findings are expected, so the last row of
// the table is judged just like the first.
TEST_F(NtCheckTest, EveryCrossSectionIsJudgedIncludingTheLast) {
    insert({Nt{.rs = 30, .nLob = 0.02f, .nChl = 0.05f, .nRob = 0.06f, .cntr = 0.1f, .exp = 0.3f},
            Nt{.rs = 20, .nLob = 0.05f, .nChl = 0.05f, .nRob = 0.06f, .cntr = 0.1f, .exp = 0.3f},
            Nt{.rs = 10, .nLob = 0.02f, .nChl = 0.05f, .nRob = 0.06f, .cntr = 0.1f, .exp = 0.3f}});
    const CheckResult result = run();
    ASSERT_EQ(result.findings.size(), 2u);
    EXPECT_EQ(result.findings[0].station, 30.0f);
    EXPECT_EQ(result.findings[1].station, 10.0f);
}

// ---- transition loss coefficient cases ----

TEST_F(NtCheckTest, TransitionLossCases) {
    struct Case {
        const char* name;
        Nt row;
        std::vector<std::string> findings;
    };
    // Each case uses one row at RS 500. s1 and s2 fill secno1 and secno2. The channel n alone
    // keeps any roughness findings out of the way, and only TL findings are compared.
    const auto at = [](optional<int> s1, optional<int> s2, const char* struc, optional<float> cntr,
                       optional<float> exp) {
        return Nt{.rs = 500, .struc = struc, .nChl = 0.04f, .cntr = cntr, .exp = exp, .secno1 = s1, .secno2 = s2};
    };
    // The Froude ratio is fixed at 1, so every ratio-based message reads "Froude Number ratio is
    // 1.00".
    const auto ratios = [](Nt row, float dob, float newCE, float newCC) {
        row.dobDc = dob;
        row.fc2Fc1 = 1.0f;
        row.newCE = newCE;
        row.newCC = newCC;
        return row;
    };
    // This is the shared prefix of the line that reports the current contraction and expansion
    // values.
    const std::string coef = "         Contraction and expansion loss coefficients are ";
    // Form 1 is expected at Sections 2, 3 and 4 and at bridge opening rows that lack ratios.
    const auto form1 = [&](const std::string& section, const std::string& c, const std::string& e) {
        return "NT TL 01 This is section " + section + "|" + coef + c + " and " + e +
               "|         They should be equal to 0.3 and 0.5 respectively.";
    };
    const auto tl02 = [](const std::string& c, const std::string& e) {
        return "NT TL 02 Contraction and expansion loss coefficients are " + c + " and " + e +
               "|         respectively. However, this cross section is not at the structure."
               "|         They should be equal to 0.1 and 0.3.";
    };
    const std::string tableB4 = "|         the Table B.4 of HEC-RAS hydraulics Reference Manual.";
    // With both numbers set, the expected section is 2 if either is 2, otherwise 3, otherwise 4. A
    // lone 1 is judged as a plain section. A depth ratio of 0 or empty leads to form 1. Example:
    // expansion 0.9 against newCE 0.5 falls outside 0.30 to 0.70, and width 0.1 expects 0.3 to
    // 0.5, so contraction 0.2 gives a second finding. Widths of exactly 0, 0.25, 0.5 and 1 expect
    // no width message.
    const Case cases[] = {
        {"bridge section 2 at 0.3 and 0.5", ratios(at(2, nullopt, " ", 0.3f, 0.5f), 1.5f, 2.0f, 0.9f), {}},
        {"bridge section 2, 0.3 only", at(2, nullopt, " ", 0.3f, 0.1f), {}},
        {"bridge section 2, 0.5 only", at(2, nullopt, " ", 0.2f, 0.5f), {}},
        {"section 2 at 0.1 and 0.3, depth ratio 0", ratios(at(2, nullopt, " ", 0.1f, 0.3f), 0.0f, 0.5f, 0.3f),
         {form1("2", "0.1", "0.3")}},
        {"section 2, depth ratio empty", at(2, nullopt, " ", 0.1f, 0.3f), {form1("2", "0.1", "0.3")}},
        {"section 3 and 1: code 3", at(3, 1, " ", 0.1f, 0.3f), {form1("3", "0.1", "0.3")}},
        {"section 1 and 4: code 4", at(1, 4, " ", 0.1f, 0.3f), {form1("4", "0.1", "0.3")}},
        {"section 4 and 2: code 2", at(4, 2, " ", 0.1f, 0.3f), {form1("2", "0.1", "0.3")}},
        {"bridge label", at(nullopt, nullopt, "Bridge #1-Up", 0.1f, 0.3f), {form1("Bridge #1-Up", "0.1", "0.3")}},
        {"empty coefficients at a structure section", at(nullopt, 3, " ", nullopt, nullopt),
         {form1("3", "-8888.88", "-8888.88")}},
        {"plain 0.1 and 0.3", at(nullopt, nullopt, " ", 0.1f, 0.3f), {}},
        {"plain 0.1 and 0.5", at(nullopt, nullopt, " ", 0.1f, 0.5f), {tl02("0.1", "0.5")}},
        {"plain 0.3 and 0.5", at(nullopt, nullopt, " ", 0.3f, 0.5f), {tl02("0.3", "0.5")}},
        {"plain, empty coefficients", at(nullopt, nullopt, " ", nullopt, nullopt), {tl02("-8888.88", "-8888.88")}},
        {"section 1 at 0.3 and 0.5", at(1, nullopt, " ", 0.3f, 0.5f), {tl02("0.3", "0.5")}},
        {"culvert row (code -88)", at(nullopt, nullopt, "Culvert #1-Up", 0.6f, 0.8f), {}},
        {"expansion outside the equation's range",
         ratios(at(3, nullopt, " ", 0.2f, 0.9f), 1.25f, 0.5f, 0.1f),
         {"NT TL 01 This is section 3|" + coef + "0.2 and 0.9|         Hydraulic depth ratio is 1.25"
          "|         Froude Number ratio is 1.00|         Expansion loss coefficient is  .9 "
          "|         It is outside the range of 0.30 and 0.70 computed by the equations"
          "|         from HEC-RAS Hydraulics Reference Manual.",
          "NT TL 01 This is section 3|" + coef + "0.2 and 0.9|         Width ratio is 0.10"
          "|         Contraction loss coefficient is 0.2|         It is outside the range of 0.3 and 0.5 from " +
              tableB4}},
        {"expansion inside, width 0.3, contraction 0.4", ratios(at(3, nullopt, " ", 0.4f, 0.4f), 1.0f, 0.4f, 0.3f),
         {"NT TL 01 This is section 3|" + coef + "0.4 and 0.4|         Width ratio is 0.30"
          "|         Contraction loss coefficient is 0.4|         It is outside the range of 0.1 and 0.3 from" +
              tableB4}},
        {"width 0.3, contraction 0.05", ratios(at(3, nullopt, " ", 0.05f, 0.4f), 1.0f, 0.4f, 0.3f),
         {"NT TL 01 This is section 3|" + coef + "0.05 and 0.4|         Width ratio is 0.30"
          "|         Contraction loss coefficient is 0.05|         It is outside the range of 0.1 and 0.3 from" +
              tableB4}},
        {"width 0.3, contraction 0.2", ratios(at(3, nullopt, " ", 0.2f, 0.4f), 1.0f, 0.4f, 0.3f), {}},
        {"width 0.75, contraction 0.2", ratios(at(2, nullopt, " ", 0.2f, 0.4f), 1.0f, 0.4f, 0.75f),
         {"NT TL 01 This is section 2|         Width ratio is 0.75|         Contraction loss coefficient is 0.2"
          "|         It is not equal to 0.1 from" +
              tableB4}},
        {"width 0.75, contraction 0.1", ratios(at(2, nullopt, " ", 0.1f, 0.4f), 1.0f, 0.4f, 0.75f), {}},
        {"width 0.125, contraction 0.4", ratios(at(4, nullopt, " ", 0.4f, 0.4f), 1.0f, 0.4f, 0.125f), {}},
        {"width exactly 0.25", ratios(at(4, nullopt, " ", 0.6f, 0.4f), 1.0f, 0.4f, 0.25f), {}},
        {"width exactly 0.5", ratios(at(4, nullopt, " ", 0.6f, 0.4f), 1.0f, 0.4f, 0.5f), {}},
        {"width 1", ratios(at(4, nullopt, " ", 0.6f, 0.4f), 1.0f, 0.4f, 1.0f), {}},
        {"width 0", ratios(at(4, nullopt, " ", 0.6f, 0.4f), 1.0f, 0.4f, 0.0f), {}},
    };
    // Every case reuses the database, so the rows of the previous case are deleted before
    // inserting.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(checkdb::Database::open(state.checkDatabasePath()).exec("DELETE FROM nt") >= 0);
        insert({c.row});
        const CheckResult result = run();
        ASSERT_TRUE(result.completed);
        const auto texts = findingTexts(result);
        std::vector<std::string> transition;
        for (std::size_t i = 0; i < result.findings.size(); ++i)
            if (result.findings[i].code.substr(0, 5) == "NT TL") {
                transition.push_back(texts[i]);
                // Every TL finding, whatever its form, starts with the location line "RS:      500
                // ".
                EXPECT_EQ(result.findings[i].lines.front(), "RS:      500 ");
            }
        EXPECT_EQ(transition, c.findings);
    }
}

// The second row at RS 500 has 0.3 and 0.5 and no section number, which would raise NT TL 02 if it
// were judged. No findings are expected, because only the first row's coefficients count.
TEST_F(NtCheckTest, OnlyTheFirstRowOfACrossSectionIsJudgedForTransitions) {
    insert({Nt{.rs = 500, .nLob = 0.05f, .nChl = 0.04f, .nRob = 0.05f, .cntr = 0.1f, .exp = 0.3f},
            Nt{.rs = 500, .nLob = 0.06f, .cntr = 0.3f, .exp = 0.5f}});
    const CheckResult result = run();
    EXPECT_TRUE(result.findings.empty());
}

// ---- roughness coefficient at structures ----

TEST_F(NtCheckTest, StructureCases) {
    // Each case lists its expected RS findings as the code followed by the integer station.
    struct Case {
        const char* name;
        std::vector<Nt> rows;
        Structure structure;
        std::vector<std::string> findings;  // code and station
    };
    // These are rows numbered through secno1 for a structure at 150, with only a channel n. Their
    // coefficients of 0.3 and 0.5 keep the transition check quiet.
    const auto sec = [](float rs, int secno, float n) {
        return Nt{.rs = rs, .nChl = n, .cntr = 0.3f, .exp = 0.5f, .secno1 = secno, .secnostruc1 = 150.0f};
    };
    // Opening rows carry both structure stations and a label such as "Bridge-Up".
    const auto internal = [](const char* label, float n) {
        return Nt{.rs = 150, .struc = label, .nChl = n, .cntr = 0.3f, .exp = 0.5f, .secnostruc1 = 150.0f,
                  .secnostruc2 = 150.0f};
    };
    const Structure bridge{"Creek", "Upper", 150.0f, "Bridge", 1};
    const Structure culvert{"Creek", "Upper", 150.0f, "Culvert", 1};
    const Structure inlineWeir{"Creek", "Upper", 150.0f, "Inline", 1};
    const Structure multiOpen{"Creek", "Upper", 150.0f, "MultiOpen", 1};
    // A drop of 0.005 between sections passes, while 0.01 is flagged. Consecutive rows of one
    // section use their smallest channel n, and rows without a channel n do not break the run. A
    // different row between runs of the same section makes the later run start afresh. For an
    // upstream opening, a later equal or smaller n replaces the earlier one: 0.05 then 0.04 gives
    // 0.04, which is not below Section 3's 0.04.
    const Case cases[] = {
        {"0.045 and 0.035", {sec(100, 1, 0.045f), sec(140, 2, 0.035f)}, bridge, {"NT RS 01 140"}},
        {"0.040 and 0.035 inside the tolerance", {sec(100, 1, 0.040f), sec(140, 2, 0.035f)}, bridge, {}},
        {"sections 4 and 3", {sec(200, 4, 0.06f), sec(180, 3, 0.05f)}, culvert, {"NT RS 01 180"}},
        {"inline weir", {sec(200, 4, 0.06f), sec(180, 3, 0.05f), sec(140, 2, 0.03f), sec(100, 1, 0.05f)},
         inlineWeir, {"NT RS 01 140", "NT RS 01 180"}},
        {"multiple opening is skipped", {sec(100, 1, 0.045f), sec(140, 2, 0.035f)}, multiOpen, {}},
        {"bridge opening n at Section 3 and 2",
         {sec(180, 3, 0.04f), internal("Bridge-Up", 0.04f), internal("Bridge-Dn", 0.035f), sec(140, 2, 0.04f)},
         bridge, {"NT RS 02 150"}},
        {"bridge opening smoother",
         {sec(180, 3, 0.04f), internal("Bridge-Up", 0.035f), internal("Bridge-Dn", 0.035f), sec(140, 2, 0.04f)},
         bridge, {}},
        {"culvert opening is not judged", {sec(180, 3, 0.04f), internal("Culvert-Up", 0.05f)}, culvert, {}},
        {"smallest n of consecutive rows of one section",
         {sec(100, 1, 0.045f), sec(140, 2, 0.05f), sec(140, 2, 0.03f)}, bridge, {"NT RS 01 140"}},
        {"a later run of the same section starts afresh",
         {sec(100, 1, 0.045f), sec(140, 2, 0.03f), internal("Bridge-Dn", 0.02f), sec(140, 2, 0.045f)}, bridge, {}},
        {"rows without a channel n are skipped",
         {sec(100, 1, 0.045f), sec(140, 2, 0.03f), Nt{.rs = 140, .nLob = 0.06f, .secno1 = 2, .secnostruc1 = 150.0f},
          sec(140, 2, 0.031f)},
         bridge, {"NT RS 01 140"}},
        {"upstream opening: smallest of its rows",
         {sec(180, 3, 0.04f), internal("Bridge-Up", 0.03f), internal("Bridge-Up", 0.05f)}, bridge, {}},
        {"upstream opening: a smaller or equal n replaces",
         {sec(180, 3, 0.04f), internal("Bridge-Up", 0.05f), internal("Bridge-Up", 0.04f)}, bridge, {"NT RS 02 150"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Database db = Database::open(state.checkDatabasePath());
            db.exec("DELETE FROM nt");
            db.exec("DELETE FROM tmp");
        }
        // Each case has exactly one tmp structure row.
        insert(c.rows, {c.structure});
        const CheckResult result = run();
        ASSERT_TRUE(result.completed);
        std::vector<std::string> found;
        for (const Finding& finding : result.findings)
            if (finding.code.substr(0, 5) == "NT RS")
                found.push_back(finding.code + " " + std::to_string(static_cast<int>(finding.station.value_or(-1))));
        EXPECT_EQ(found, c.findings);
    }
}

TEST_F(NtCheckTest, EvenStructuresUseTheSecondSectionNumbers) {
    // The structure row has oddEven 2, so the secno2/secnostruc2 pair applies: RS 100 is Section 1
    // of the bridge at 150, and secno1 = 4 at station 400 is ignored. A channel n of 0.035 at
    // Section 2 against 0.045 at Section 1 gives one RS 01.
    insert({Nt{.rs = 100, .nChl = 0.045f, .secno1 = 4, .secno2 = 1, .secnostruc1 = 400.0f, .secnostruc2 = 150.0f},
            Nt{.rs = 140, .nChl = 0.035f, .secno2 = 2, .secnostruc2 = 150.0f}},
           {{"Creek", "Upper", 150.0f, "Bridge", 2}});
    const CheckResult result = run();
    ASSERT_TRUE(result.completed);
    const auto texts = findingTexts(result);
    std::vector<std::string> structure;
    for (std::size_t i = 0; i < result.findings.size(); ++i)
        if (result.findings[i].code == "NT RS 01") structure.push_back(texts[i]);
    EXPECT_EQ(structure, std::vector<std::string>{"NT RS 01 This is Section 2.|         Channel n value of 0.035 is "
                                                  "less than the channel n value of 0.045|         at Section 1."});
}

// ---- failures ----

TEST_F(NtCheckTest, PlainRowWithoutSectionNumberFailsTheCheck) {
    // The row at 140 names the structure station but has no section number. The run is expected to
    // stop with "ERROR: NTCheck()" after writing the structure section's underline, and no
    // "---END---" line is written.
    insert({Nt{.rs = 100, .nChl = 0.045f, .cntr = 0.1f, .exp = 0.3f, .secno1 = 1, .secnostruc1 = 150.0f},
            Nt{.rs = 140, .nChl = 0.035f, .cntr = 0.1f, .exp = 0.3f, .secnostruc1 = 150.0f}},
           {{"Creek", "Upper", 150.0f, "Bridge", 1}});
    const CheckResult result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: NTCheck()");
    // The failure message uses the Information icon.
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    const auto lines = reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::string(36, '-'));  // the structures section had begun
    for (const std::string& line : lines) EXPECT_NE(line, "---END---");
}

TEST_F(NtCheckTest, MissingDatabaseFailsTheCheck) {
    // With the check database gone, the run reports the same single error and does not complete.
    std::filesystem::remove(state.checkDatabasePath());
    const CheckResult result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: NTCheck()");
}

TEST_F(NtCheckTest, ReportThatCannotBeWrittenFailsTheCheck) {
    // The report path points into a folder that does not exist, so the report cannot be created.
    state.projectBase = (dir / "no-such-folder" / "creek.").string();
    const CheckResult result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: NTCheck()");
}

TEST_F(NtCheckTest, RerunReplacesTheReport) {
    // A file of 5000 'x' bytes stands in for an older report. A completed run must replace it
    // fully, starting with the title and ending with "---END---".
    test::writeFile(dir / "creek.nt", std::string(5000, 'x'));
    ASSERT_TRUE(run().completed);
    const auto lines = reportLines();
    EXPECT_EQ(lines.front(), "                           HYDROVET Program: NT Check");
    EXPECT_EQ(lines.back(), "---END---");
}

}  // namespace
}  // namespace hydrovet::checks
