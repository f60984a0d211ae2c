// The structure blocks of the reading loop on hand-made report text in the current layout:
// bridges, culverts, inline structures with gate groups, multiple openings, their description
// values and output rows, and the failures of each.
#include "extract/report/report_fixture.h"
#include "extract/report/structure_builder.h"

#include "extract/report/report_reader.h"
#include "extract/report/structure_blocks.h"
#include "platform/ui.h"

namespace hydrovet::extract::testing {
namespace {

// Runs the report reading loop over hand-made lines against the fixture's state and output, then
// reads the stored rows back with SQL.
class StructureBlocks : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        working.unitSystem = 1;
        state->headerTaken = true;  // the "Number of" lines below are not the report header
    }
    // Runs the reading loop over `lines` (no profile table: the loop ends at the end of the text).
    void run(const std::vector<std::string>& lines)
    {
        // The lines are joined by crlf into one text and read through a LineSource, as a report
        // file would be. The UI object lives only for this run.
        LineSource source = LineSource::fromText(crlf(lines));
        platform::RecordingUi ui;
        readReportLines(source, *state, *out, ui);
    }
    // The message of the failure the reading loop throws over `lines` ("" when none).
    std::string failureOf(const std::vector<std::string>& lines)
    {
        // Only ReportFormatError becomes a message. Any other exception escapes and fails the
        // test, and an empty result means the loop finished.
        try {
            run(lines);
        } catch (const ReportFormatError& e) {
            return e.what();
        }
        return "";
    }
    // One field of the only row of `table` (or the row picked by `where`) as text.
    std::string value(const std::string& table, const std::string& fieldName, const std::string& where = "1=1")
    {
        // Field and table names are quoted with checkdb::quoteName, but `where` is pasted in as
        // SQL. Ordering by rowid with LIMIT 1 gives the earliest matching row, and "<no row>"
        // turns a missing row into an ordinary mismatch.
        const auto r = rows("SELECT " + checkdb::quoteName(fieldName) + " FROM " + checkdb::quoteName(table)
                            + " WHERE " + where + " ORDER BY rowid LIMIT 1");
        return r.empty() ? "<no row>" : r[0];
    }
    void expectFields(const std::string& table, const std::vector<std::pair<std::string, std::string>>& expected,
                      const std::string& where = "1=1")
    {
        // Each mismatch names its table and field, so one call can check dozens of fields and
        // still show exactly which differ.
        for (const auto& [name, text] : expected)
            EXPECT_EQ(value(table, name, where), text) << table << "." << name;
    }
};



// A plain section at 600 is followed by a bridge at 500 with its full description and one profile
// output, and every bridge column is checked against the builder's values. The Bridge-Dn row holds
// the plain section's lengths 100/110/120; subtracting distance 10 plus deck width 30 gives the
// 60/70/80 that the cs lengths hold afterwards.
TEST_F(StructureBlocks, BridgeDescriptionAndOutputFillEveryBridgeField)
{
    std::vector<std::string> t = plainSection("600");
    append(t, bridgeDescription());
    t.push_back("BRIDGE OUTPUT  Profile #PF 1");
    append(t, bridgeOutputBody({}));
    run(t);

    expectFields("bridge",
                 {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", "500"}, {"desc", "Main St bridge"},
                  {"Dist_up_xs", "10"}, {"Width_deck_road", "30"}, {"Coeff_weir", "2.6"}, {"Skew", "15"},
                  {"Slope_up_emb", "2"}, {"Slope_dn_emb", "2.5"}, {"MaxSubmerg_weir", "0.95"}, {"elev_Weir", "105"},
                  {"EngHead_spillway", "1.5"}, {"Height_spillway", "2.5"}, {"Shape_weir_crest", "Broad Crested"},
                  {"Cd", "2"}, {"kVal", "0.9"}, {"Lowflow method", "Highest Energy Answer"},
                  {"Highflow method", "Pressure and Weir flow"}, {"inlet cd", "0.8"}, {"outlet cd", "0.7"},
                  {"friction component", "Add Friction component to Momentum"},
                  {"weight component", "Do not add Weight component to Momentum"},
                  {"critical depth", "Class B flow critical depth computations use critical depth"},
                  {"inside", "inside the bridge at the upstream end"},
                  {"upstream elev", "Criteria to check for pressure flow = Upstream energy grade line"},
                  {"bridge Name", "Bridge #1"}, {"egUS", "105.1"}, {"wsUS", "105"}, {"qTotal", "1500"},
                  {"qBridge", "1400"}, {"qWeir", "100"}, {"WEIRSTAL", "20"}, {"WEIRSTAR", "480"},
                  {"weirSubmerg", "0.95"}, {"weirMaxdepth", "1.2"}, {"MinTopRd", "104"}, {"minElPrs", "103.5"},
                  {"deltaEG", "0.4"}, {"deltaWS", "0.38"}, {"brOpenArea", "600"}, {"brOpenVel", "2.5"},
                  {"CoefQ", "0.9"}, {"brSelMthd", "Energy only"}, {"egelev_up", "105.05"}, {"egelev_dn", "104.8"},
                  {"wselev_up", "104.9"}, {"wselev_dn", "104.6"}, {"Critws_up", "99.5"}, {"Critws_dn", "99.4"},
                  {"maxchldpth_up", "9.9"}, {"maxchldpth_dn", "9.8"}, {"veltotal_up", "2.6"},
                  {"veltotal_dn", "2.7"}, {"flowarea_up", "580"}, {"flowarea_dn", "560"}, {"froudechl_up", "0.21"},
                  {"froudechl_dn", "0.22"}, {"specifforce_up", "1234.5"}, {"specifforce_dn", "1200.5"},
                  {"hydrdepth_up", "4.5"}, {"hydrdepth_dn", "4.4"}, {"wptotal_up", "130"}, {"wptotal_dn", "128"},
                  {"convTotal_up", "45000"}, {"convtotal_dn", "44000"}, {"topwidth_up", "128"},
                  {"topwidth_dn", "126"}, {"frctnLoss_up", "0.05"}, {"frctnLoss_dn", "0.04"},
                  {"ceLoss_up", "0.02"}, {"ceLoss_dn", "0.03"}, {"shearTotal_up", "0.33"},
                  {"shearTotal_dn", "0.32"}, {"powertotal_up", "0.87"}, {"powertotal_dn", "0.86"},
                  {"profNo", "1"}});

    // Deck points: four upstream, none downstream.
    EXPECT_EQ(rows("SELECT DISTINCT river_id, reach_id FROM road"), (std::vector<std::string>{"Creek|Main"}));
    // The four upstream deck points are numbered 1 to 4 in reading order, each with its station,
    // hi and Lo values.
    EXPECT_EQ(rows("SELECT rs, struc, station, hi, Lo, ID FROM road ORDER BY rowid"),
              (std::vector<std::string>{"500|Bridge-Up|0|110|104|1", "500|Bridge-Up|40|110.5|104.5|2",
                                        "500|Bridge-Up|60|110.5|104.5|3", "500|Bridge-Up|100|111|105|4"}));
    // Internal sections: upstream lengths are the deck width, downstream the plain section's.
    EXPECT_EQ(rows("SELECT struc, [sta lob], [sta rob], [rlen lob], [rlen chl], [rlen rob], cntr, exp FROM bankstatb "
                   "WHERE rs = 500 ORDER BY rowid"),
              (std::vector<std::string>{"Bridge-Up|40|60|30|30|30|0.3|0.5", "Bridge-Dn|41|61|100|110|120|0.35|0.55"}));
    // Both internal sections store ground points under their own struc name, upstream first.
    EXPECT_EQ(rows("SELECT DISTINCT struc FROM gr WHERE rs = 500 ORDER BY rowid"),
              (std::vector<std::string>{"Bridge-Up", "Bridge-Dn"}));
    // cs lengths after the downstream section: each length minus (distance + width).
    EXPECT_EQ(state->csReachLengths, (std::array<float, 3>{60.0f, 70.0f, 80.0f}));
    // The two cs rows of the output.
    EXPECT_EQ(rows("SELECT rs, struc, profNo, wSel, [eg El], [crit ws], [rlen chl], [rlen lob], [q Total], seq, "
                   "[Order] FROM cs WHERE struc <> ' ' ORDER BY rowid"),
              (std::vector<std::string>{"500|Bridge #1-Up|1|0|0|0|0|Null|Null|3|3",
                                        "500|Bridge #1-Dn|1|0|0|0|0|Null|Null|4|3"}));
}

// The count line is edited to declare two sets, and a second low flow block (Momentum, Cd 1.5)
// follows the first. The expected rows show both profiles storing the first set's Cd 2 and
// methods, never the second set's.
TEST_F(StructureBlocks, CoefficientSetsAreUsedInTurnByTheFirstProfile)
{
    std::vector<std::string> t = plainSection("600");
    append(t, bridgeDescription());
    // Two sets: the second one's values.
    for (auto& line : t)
        if (line == "Number of Bridge Coefficient Sets =  1 ")
            line = "Number of Bridge Coefficient Sets =  2 ";
    append(t, {"Low Flow Methods and Data", "       Momentum               Cd   =  1.5",
               "Selected Low Flow Methods = Momentum", "High Flow Method", "       Energy Only"});
    // Two outputs of the same bridge, one per profile, so that the set each one uses can be
    // compared.
    for (const char* profile : {"PF 1", "PF 2"}) {
        t.push_back(std::string("BRIDGE OUTPUT  Profile #") + profile);
        append(t, bridgeOutputBody({}));
    }
    run(t);
    // Both outputs of the bridge (profile 1 takes the first set; profile 2 keeps it).
    EXPECT_EQ(rows("SELECT profNo, Cd, [Lowflow method], [Highflow method] FROM bridge ORDER BY rowid"),
              (std::vector<std::string>{"1|2|Highest Energy Answer|Pressure and Weir flow",
                                        "2|2|Highest Energy Answer|Pressure and Weir flow"}));
}

// The output follows the location lines directly, with no "Number of Bridge Coefficient Sets ="
// line, so the loop must fail at the output.
TEST_F(StructureBlocks, BridgeFailures)
{
    // An output before any coefficient set.
    std::vector<std::string> t = plainSection("600");
    append(t, {"BRIDGE", ""});
    append(t, locationPair("Creek", "Main", "500"));
    t.push_back("BRIDGE OUTPUT  Profile #PF 1");
    append(t, bridgeOutputBody({}));
    // rfind(prefix, 0) can only match at position 0. Comparing with 0 therefore tests that the
    // message starts with the prefix while the line number at its end may vary.
    EXPECT_EQ(failureOf(t).rfind("a bridge output stands before any \"Number of Bridge Coefficient Sets =\" line (line ",
                                 0),
              0u);
    // The failure comes before any bridge row is written.
    EXPECT_EQ(count("bridge"), 0);
}

TEST_F(StructureBlocks, MoreLowFlowBlocksThanSetsIsAFailure)
{
    EXPECT_EQ(failureOf({"Number of Bridge Coefficient Sets =  1 ", "Low Flow Methods and Data",
                         "Selected Low Flow Methods = Energy", "Low Flow Methods and Data"}),
              "more low flow method blocks than the 1 declared bridge coefficient sets (line 4 of the report)");
}

TEST_F(StructureBlocks, ZeroCoefficientSetsIsAFailureAtTheOutput)
{
    // The declaration of 0 sets does not fail on its own line; the failure appears when the output
    // needs a set.
    std::vector<std::string> t = plainSection("600");
    append(t, {"BRIDGE", ""});
    append(t, locationPair("Creek", "Main", "500"));
    t.push_back("Number of Bridge Coefficient Sets =  0 ");
    t.push_back("BRIDGE OUTPUT  Profile #PF 1");
    append(t, bridgeOutputBody({}));
    EXPECT_NE(failureOf(t).find("a bridge output of a bridge with 0 coefficient sets"), std::string::npos);
}

// Values too wide for their cells shift the separators of their lines. Stored as single floats
// they print with seven significant digits, so 123456789012.00 becomes 1.234568E+11. The untouched
// neighbours (wselev_up, convtotal_dn) show that the shifted lines are still read cell by cell.
TEST_F(StructureBlocks, OverflowingValuesAreReadFromTheirCells)
{
    std::vector<std::string> t = plainSection("600");
    append(t, bridgeDescription());
    t.push_back("BRIDGE OUTPUT  Profile #PF 1");
    BridgeOutputValues v;
    v.column1[2] = "123456789012.00";  // Q Total wider than its cell
    v.up[10] = "161606400000.0";       // Conv. Total upstream wider too
    auto body = bridgeOutputBody(v);
    // Checks that the builder really wrote the value flush between two stars on the Q Total line.
    // Otherwise the test could pass on an aligned line.
    ASSERT_NE(body[3].find("*123456789012.00  *"), std::string::npos);
    append(t, body);
    run(t);
    expectFields("bridge", {{"qTotal", "1.234568E+11"}, {"wselev_up", "104.9"}, {"wselev_dn", "104.6"},
                            {"convTotal_up", "1.616064E+11"}, {"convtotal_dn", "44000"}});
}

// A second bridge at 450 has only its count line and output. Its description fields must show the
// empty defaults (Null text, 0 numbers, " " for the method texts), not the values of the bridge at
// 500.
TEST_F(StructureBlocks, DescriptionValuesDoNotPassToTheNextStructure)
{
    std::vector<std::string> t = plainSection("600");
    append(t, bridgeDescription());
    append(t, {"BRIDGE", ""});
    append(t, locationPair("Creek", "Main", "450"));
    append(t, {"Number of Bridge Coefficient Sets =  1 ", "BRIDGE OUTPUT  Profile #PF 1"});
    append(t, bridgeOutputBody({}));
    run(t);
    expectFields("bridge", {{"rs", "450"}, {"desc", "Null"}, {"Dist_up_xs", "0"}, {"Skew", "0"},
                            {"Shape_weir_crest", "Null"}, {"friction component", " "}, {"Cd", "0"}});
}

// ---- Culverts ----


TEST_F(StructureBlocks, CulvertDescriptionAndOutputFillEveryCulvertField)
{
    // Two culverts are described, the second named with an apostrophe. The output names the first,
    // so its row joins the first description with the output values.
    std::vector<std::string> t = plainSection("600");
    append(t, culvertStructure("550", {"Culvert #1", "O'Hare #2"}));
    t.push_back("CULVERT OUTPUT  Profile #PF 1  Culv Group:  Culvert #1");
    append(t, culvertOutputBody({}));
    run(t);
    expectFields("culvert",
                 {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", "550"}, {"desc", "twin pipes"},
                  {"Dist_up_xs", "7"}, {"Width_deck_road", "51"}, {"Coeff_weir", "2.6"}, {"Skew", "5"},
                  {"Slope_up_emb", "1"}, {"Slope_dn_emb", "1.5"}, {"MaxSubmerg_weir", "0.98"},
                  {"elev_Weir", "61.5"}, {"EngHead_spillway", "0.5"}, {"Height_spillway", "0.7"},
                  {"Shape_weir_crest", "Ogee"}, {"Name", "Culvert #1  "}, {"shape", "Circular"}, {"rise", "3"},
                  {"Span", "4"}, {"chart", "# 1 - Concrete Pipe Culvert"},
                  {"Scale", "# 3 - Groove end entrance; pipe projecting from f"},
                  {"criteria", "Highest U.S. EG"}, {"up_dist", "7"}, {"Length", "51"}, {"n value", "0.013"},
                  {"ent_loss_coeff", "0.2"}, {"ext_loss_coeff", "1"}, {"Up_elev", "55.77"}, {"up_cnt_sta", "2370"},
                  {"Dn_elev", "55.67"}, {"dn_cnt_sta", "2390"}, {"up_cnt_sta_l", "2370"}, {"up_cnt_sta_r", "2370"},
                  {"dn_cnt_sta_l", "2390"}, {"dn_cnt_sta_r", "2390"}, {"culv q", "35"}, {"# barrel", "2"},
                  {"Q barrel", "17.5"}, {"Eg us", "60.47"}, {"Ws us", "60.4"}, {"Delta eg", "0.59"},
                  {"Delta ws", "0.6"}, {"eg ic", "58.63"}, {"eg oc", "60.47"}, {"culv ws in", "58.77"},
                  {"culv ws out", "58.67"}, {"Culv nml depth", "1.1"}, {"Culv crt depth", "1.92"},
                  {"Culv ful lngh", "51"}, {"Culv Vel In", "4.95"}, {"Culv Vel Out", "4.9"},
                  {"culv inv el up", "55.77"}, {"culv inv el dn", "55.67"}, {"Culv Frctn Ls", "0.14"},
                  {"Culv Ext Lss", "0.37"}, {"Culv Ent Lss", "0.08"}, {"qWeir", "3.81"}, {"WEIRSTAL", "3064.47"},
                  {"WEIRSTAR", "4214.46"}, {"Weir Submerg", "0.11"}, {"Weir Max Depth", "0.04"},
                  {"Weir Avg Depth", "0"}, {"MinTopRd", "61.72"}, {"profNo", "1"}});
    // Each culvert output adds an Up and a Dn cs row named after the culvert, with seq 3 and 4 as
    // in the bridge test.
    EXPECT_EQ(rows("SELECT struc, profNo, seq FROM cs WHERE rs = 550 ORDER BY rowid"),
              (std::vector<std::string>{"Culvert #1-Up|1|3", "Culvert #1-Dn|1|4"}));
    EXPECT_EQ(state->structures.culvertStructures.size(), 1u);
    EXPECT_EQ(state->structures.culvertStructures[0].locationKey, "Creek-Main-550");
    // The structure entry keeps its location key and the number of culverts declared for it.
    EXPECT_EQ(state->structures.culvertStructures[0].culverts, 2);
    EXPECT_EQ(state->structures.culverts[1].name, "OHare #2   ");  // apostrophes removed from 12 characters, not trimmed
}

// Known names pick their own description. "Pipe's end" matches none, and the counted culvert would
// then lie beyond the two described. The loop fails there after storing the three earlier rows.
TEST_F(StructureBlocks, CulvertOutputsFindTheirCulvertByNameOrByNameChanges)
{
    std::vector<std::string> t = plainSection("600");
    append(t, culvertStructure("550", {"Culvert #1", "Culvert #2"}));
    // By name: #2, then #1; a name matching no description takes the next culvert counted by
    // name changes while there is one: after "Culvert #2" that walks past the two culverts.
    for (const char* name : {"Culvert #2", "Culvert #1", "Culvert #2", "Pipe's end"}) {
        t.push_back(std::string("CULVERT OUTPUT  Profile #PF 1  Culv Group:  ") + name);
        append(t, culvertOutputBody({}));
    }
    const std::string failure = failureOf(t);
    EXPECT_EQ(failure.rfind("the culvert output of \"Pipe's end\" names no described culvert (line ", 0), 0u)
        << failure;
    // Rows carry the described culvert's 12-character padded name, not the text of the output
    // title.
    EXPECT_EQ(rows("SELECT Name FROM culvert ORDER BY rowid"),
              (std::vector<std::string>{"Culvert #2  ", "Culvert #1  ", "Culvert #2  "}));
}

// The third title moves to culvert 2, whose upstream centre station 2380 tells it apart from
// culvert 1's 2370. The cs rows keep the names exactly as the titles give them, apostrophe
// included.
TEST_F(StructureBlocks, CulvertOutputWithAnUnknownNameUsesTheCountedCulvert)
{
    std::vector<std::string> t = plainSection("600");
    append(t, culvertStructure("550", {"Culvert #1", "Culvert #2"}));
    // Names that match no description (the table was renamed): first change -> culvert 1, second -> 2.
    for (const char* name : {"West pipe", "West pipe", "East pipe's"}) {
        t.push_back(std::string("CULVERT OUTPUT  Profile #PF 1  Culv Group:  ") + name);
        append(t, culvertOutputBody({}));
    }
    run(t);
    EXPECT_EQ(rows("SELECT Name, up_cnt_sta FROM culvert ORDER BY rowid"),
              (std::vector<std::string>{"Culvert #1  |2370", "Culvert #1  |2370", "Culvert #2  |2380"}));
    EXPECT_EQ(rows("SELECT struc FROM cs WHERE rs = 550 ORDER BY rowid"),
              (std::vector<std::string>{"West pipe-Up", "West pipe-Dn", "West pipe-Up", "West pipe-Dn",
                                        "East pipe's-Up", "East pipe's-Dn"}));
}

// A title missing its culvert name keeps the last culvert. A title also missing the profile keeps
// the last profile number too, so the second and third outputs both store profile 1 of Culvert #2.
TEST_F(StructureBlocks, TitleWithFewerPiecesKeepsThePreviousNames)
{
    std::vector<std::string> t = plainSection("600");
    append(t, culvertStructure("550", {"Culvert #1", "Culvert #2"}));
    t.push_back("CULVERT OUTPUT  Profile #PF 2  Culv Group:  Culvert #2");
    append(t, culvertOutputBody({}));
    t.push_back("CULVERT OUTPUT  Profile #PF 1");  // no name: the culvert stays
    append(t, culvertOutputBody({}));
    t.push_back("CULVERT OUTPUT");  // no profile either
    append(t, culvertOutputBody({}));
    run(t);
    EXPECT_EQ(rows("SELECT Name, profNo FROM culvert ORDER BY rowid"),
              (std::vector<std::string>{"Culvert #2  |2", "Culvert #2  |1", "Culvert #2  |1"}));
}

// The text starts straight with the structure because SetUp marks the header as taken. The added
// second table exceeds the declared count of 1.
TEST_F(StructureBlocks, MoreCulvertDescriptionsThanDeclaredIsAFailure)
{
    std::vector<std::string> t = culvertStructure("550", {"Culvert #1"});
    append(t, culvertTable("Culvert #2", "1", "2"));
    EXPECT_EQ(failureOf(t).rfind("more culvert descriptions than the 1 declared by \"Number of Culverts =\" (line ", 0),
              0u);
}

// Upstream barrels at 130, 100 and 115 give left 100 (the smallest), right 130 (the largest) and
// centre 115, which is also their mean (130 + 100 + 115) / 3. Downstream, 140, 110 and 125 give
// 110, 140 and 125. EXPECT_FLOAT_EQ allows for rounding in that division.
TEST_F(StructureBlocks, BarrelLimitsAreTheSmallestAndLargestStationOnBothSides)
{
    const std::vector<std::string> barrels = {
        "Culvert Name     Shape      Rise    Span",
        padRight("Box", 12) + padRight("Box", 12) + padLeft("4", 8) + padLeft("6", 8),
        "FHWA Chart # 8 - Flared wingwalls", "FHWA Scale # 1 - Wingwall flared 30 to 75 deg.",
        "Solution Criteria = Highest U.S. EG", "Culvert Upstrm Dist  Length    n Value",
        std::string(11, ' ') + padLeft("5", 8) + padLeft("40", 8),
    };
    // Builds one culvert structure with a single description whose barrel count and station lines
    // vary. The elevations are fixed at 50 upstream and 49 downstream.
    auto culvertWith = [&barrels](const std::string& count, const std::string& upLine, const std::string& dnLine) {
        std::vector<std::string> t = {"CULVERT", ""};
        append(t, locationPair("Creek", "Main", "550"));
        t.push_back("Number of Culverts =  1 ");
        append(t, barrels);
        append(t, {"Number of Barrels =" + padLeft(count, 8), padRight("Upstream   Elevation =", 22) + padLeft("50", 8),
                   "   Centerline Stations", "", upLine, padRight("Downstream Elevation =", 22) + padLeft("49", 8),
                   "   Centerline Stations", "", dnLine});
        return t;
    };
    run(culvertWith("3", padLeft("130", 8) + padLeft("100", 8) + padLeft("115", 8),
                    padLeft("140", 8) + padLeft("110", 8) + padLeft("125", 8)));
    const auto& c = state->structures.culverts.at(0);
    EXPECT_EQ(c.upElevation, 50.0f);
    EXPECT_EQ(c.downElevation, 49.0f);
    EXPECT_FLOAT_EQ(c.upCentre, 115.0f);
    EXPECT_FLOAT_EQ(c.downCentre, 125.0f);
    EXPECT_EQ(c.upLeft, 100.0f);
    EXPECT_EQ(c.upRight, 130.0f);
    EXPECT_EQ(c.downLeft, 110.0f);
    EXPECT_EQ(c.downRight, 140.0f);

    // No barrels: no division by zero, every station 0.
    run(culvertWith("0", "", ""));
    // The second run is read at index 0, so its culvert list must start afresh with each structure
    // instead of keeping the first run's entry there.
    const auto& none = state->structures.culverts.at(0);
    EXPECT_EQ(none.upCentre, 0.0f);
    EXPECT_EQ(none.downCentre, 0.0f);
    EXPECT_EQ(none.upLeft, 0.0f);
    EXPECT_EQ(none.downRight, 0.0f);
}

// ---- Inline structures ----



TEST_F(StructureBlocks, InlineStructureWithTwoGateGroups)
{
    // The inline structure at 400 lies between the sections at 600 and 300, which supply its
    // upstream and downstream section data.
    std::vector<std::string> t = plainSection("600");
    append(t, inlineStructure("400"));
    // Two gate groups, two profiles: four outputs, cs rows for the first two only.
    for (const char* profile : {"PF 1", "PF 2"})
        for (const char* gate : {"Gate #1", "Gate #2"}) {
            t.push_back(std::string("INLINE STRUCTURE OUTPUT  Profile #") + profile + "  Gate Group:  " + gate);
            append(t, inlineOutputBody({}));
        }
    // The next cross section: its first ground line is also the weir's downstream ground line.
    append(t, plainSection("300"));
    run(t);

    // One inline row per output, four in all, although only the first profile produces cs rows.
    EXPECT_EQ(count("inline"), 4);
    // The row for Gate #2 that comes first by rowid is the one of profile 1 with seq 2.
    expectFields("inline",
                 {{"river_id", "Creek"}, {"reach_id", "Main"}, {"rs", "400"}, {"desc", "weir and gates"},
                  {"Dist_up_xs", "20"}, {"Width_deck_road", "8"}, {"Coeff_weir", "3.2"}, {"Skew", "3"},
                  {"MaxSubmerg_weir", "0.92"}, {"elev_Weir", "100"}, {"Shape_weir_crest", "Ogee"},
                  {"gate name", "Gate #2"}, {"egelv", "101.5"}, {"WSelv", "101.4"}, {"qTotal", "900"},
                  {"qWeir", "300"}, {"wrFlwArea", "75"}, {"WEIRSTAL", "10"}, {"WEIRSTAR", "60"},
                  {"weirMaxdepth", "1.4"}, {"weirAvgDepth", "1.1"}, {"weirSubmerg", "0.2"}, {"MinTopRd", "100"},
                  {"wrtopwidth", "50"}, {"iwGateFlow", "600"}, {"gateQTotal", "600"}, {"gateOpenHit", "3"},
                  {"gateOpen", "2"}, {"gateArea", "30"}, {"gateSubmerg", "0.5"}, {"gateInvert", "95"},
                  {"profNo", "1"}, {"seq", "2"}, {"Height", "3"}, {"Width", "4"}, {"invert", "95"},
                  {"gateCoeff", "0.8"}, {"gateType", "Radial"}, {"TrunionExp", "0.16"}, {"OpenExp", "0.72"},
                  {"HeadExp", "0.62"}, {"TrunionHeight", "2"}, {"weirCoeff", "3.1"}, {"WeirCrestShape", "Ogee"},
                  {"gateStaL", "55"}, {"gateStaR", "65"}, {"numgate", "3"}, {"LAbutStU", "53"},
                  {"LAbutStD", "53"}, {"RAbutStU", "67"}, {"RAbutStD", "67"}},
                 "[gate name] = 'Gate #2'");
    // A sluice gate: weir coefficient on line 9 and crest shape on line 10.
    expectFields("inline", {{"gateType", "Sluice"}, {"TrunionHeight", "0"}, {"weirCoeff", "2.6"},
                            {"WeirCrestShape", "Broad Crested"}, {"gateStaL", "40"}, {"gateStaR", "48"}});
    // seq numbers the outputs 1 to 4 across both profiles, while profNo follows the profile in
    // each title.
    EXPECT_EQ(rows("SELECT [gate name], profNo, seq FROM inline ORDER BY rowid"),
              (std::vector<std::string>{"Gate #1|1|1", "Gate #2|1|2", "Gate #1|2|3", "Gate #2|2|4"}));
    // Only the first profile's outputs add cs rows. Up rows get 0 as channel length and Dn rows
    // Null.
    EXPECT_EQ(rows("SELECT struc, gateName, profNo, [rlen chl] FROM cs WHERE rs = 400 ORDER BY rowid"),
              (std::vector<std::string>{"Inline Weir-Up|Gate #1|1|0", "Inline Weir-Dn|Gate #1|1|Null",
                                        "Inline Weir-Up|Gate #2|1|0", "Inline Weir-Dn|Gate #2|1|Null"}));
    // Embankment points on both sides; ground lines of the sections up- and downstream.
    EXPECT_EQ(count("road"), 12);
    // Six embankment points per side make the 12 road rows. ID restarts at 1 on each side, and hi
    // equals Lo for every point shown.
    EXPECT_EQ(rows("SELECT struc, station, hi, Lo, ID FROM road WHERE ID IN (1, 6) ORDER BY rowid"),
              (std::vector<std::string>{"Inline Weir-Up|0|110|110|1", "Inline Weir-Up|100|111|111|6",
                                        "Inline Weir-Dn|0|110|110|1", "Inline Weir-Dn|100|111|111|6"}));
    // Three ground points are stored on each side of the weir.
    EXPECT_EQ(rows("SELECT struc, COUNT(*) FROM gr WHERE rs = 400 GROUP BY struc ORDER BY struc"),
              (std::vector<std::string>{"Inline Weir-Dn|3", "Inline Weir-Up|3"}));
    // Roughness and banks of the weir from the section upstream.
    EXPECT_EQ(rows("SELECT struc, COUNT(*) FROM manntb WHERE rs = 400 GROUP BY struc ORDER BY struc"),
              (std::vector<std::string>{"Inline Weir-Dn|3", "Inline Weir-Up|3"}));
    // Upstream lengths equal the width 8. Downstream they are 72/82/92, which is 100/110/120 less
    // the distance 20 plus width 8. Both rows carry the coefficients 0.1 and 0.3.
    EXPECT_EQ(rows("SELECT struc, [sta lob], [sta rob], [rlen lob], [rlen chl], [rlen rob], cntr, exp FROM bankstatb "
                   "WHERE rs = 400 ORDER BY rowid"),
              (std::vector<std::string>{"Inline Weir-Up|40|60|8|8|8|0.1|0.3",
                                        "Inline Weir-Dn|40|60|72|82|92|0.1|0.3"}));
}

// An inline structure with no description and a title without a gate group stores empty texts and
// zero numbers in every gate field.
TEST_F(StructureBlocks, InlineStructureWithoutGates)
{
    std::vector<std::string> t = plainSection("600");
    append(t, {"INLINE STRUCTURE", ""});
    append(t, locationPair("Creek", "Main", "400"));
    t.push_back("INLINE STRUCTURE OUTPUT  Profile #PF 1");  // fewer pieces: no gate group name
    append(t, inlineOutputBody({}));
    run(t);
    expectFields("inline", {{"gate name", ""}, {"Height", "0"}, {"gateType", ""}, {"WeirCrestShape", ""},
                            {"numgate", "0"}, {"LAbutStU", "0"}, {"profNo", "1"}});
}

// Gate k stands at station 100 + 10k, so the right station is that of the last gate: 100 + 10 ×
// (gates - 1). That gives 190 for 10 gates and 340 for 25, while 1 gate gives 100 on both sides.
// Every count must yield all its stations before the block ends.
TEST_F(StructureBlocks, GateStationsAreReadUntilEveryGateIsRead)
{
    struct Case {
        int gates;
        std::string right;
    };
    for (const Case& c : {Case{10, "190"}, Case{14, "230"}, Case{25, "340"}, Case{1, "100"}}) {
        std::vector<std::string> stations;
        for (int k = 0; k < c.gates; ++k)
            stations.push_back(std::to_string(100 + 10 * k));
        std::vector<std::string> t = gateBlock("G", "Sluice", c.gates, stations);
        t.push_back("after");
        // The state persists between runs within one test. Clearing the gate groups makes the size
        // check of 1 refer to this case alone.
        state->structures.gateGroups.clear();
        run(t);
        ASSERT_EQ(state->structures.gateGroups.size(), 1u);
        EXPECT_EQ(state->structures.gateGroups[0].stationLeft, 100.0f) << c.gates;
        // singleText gives the float's printed text, so the station is compared exactly as it
        // would be written.
        EXPECT_EQ(common::singleText(state->structures.gateGroups[0].stationRight), c.right) << c.gates;
        EXPECT_EQ(state->structures.gateGroups[0].count, c.gates);
    }
}

TEST_F(StructureBlocks, NonNumericTrunnionHeightIsAFailure)
{
    std::vector<std::string> t = gateBlock("G", "Radial", 1, {"5"});
    t[9] = padRight("   Trunion Height", 25) + "   n/a";
    EXPECT_EQ(failureOf(t), "the trunnion height of gate group \"G\" is not a number (line 10 of the report)");
}

// ---- Multiple openings ----



TEST_F(StructureBlocks, StagnationTableFillsMultiopenAndTheLists)
{
    // The opening at 350 has three openings: the bridge (0 to 150) and two culvert groups (150 to
    // 300 and 400 to 500). Each is stored once per profile; the first group holds two culverts and
    // the second holds one.
    std::vector<std::string> t = plainSection("600");
    append(t, multipleOpening("350", true));
    run(t);
    EXPECT_EQ(rows("SELECT river_id, reach_id, rs, openType, [staleft-up], [staright-up], [staleft-dn], "
                   "[staright-dn], profNo FROM multiopen ORDER BY rowid"),
              (std::vector<std::string>{"Creek|Main|350|Bridge|0|150|0|150|1", "Creek|Main|350|Bridge|0|150|0|150|2",
                                        "Creek|Main|350|Culvert Group|150|300|150|300|1",
                                        "Creek|Main|350|Culvert Group|150|300|150|300|2",
                                        "Creek|Main|350|Culvert Group|400|500|400|500|1",
                                        "Creek|Main|350|Culvert Group|400|500|400|500|2"}));
    const auto& s = state->structures;
    ASSERT_EQ(s.multipleOpenings.size(), 1u);
    EXPECT_EQ(s.multipleOpenings[0].locationKey, "Creek-Main-350");
    EXPECT_EQ(s.multipleOpenings[0].bridgeOpenings, 1);
    EXPECT_EQ(s.multipleOpenings[0].culverts, 3);
    ASSERT_EQ(s.multipleOpeningCulverts.size(), 3u);
    EXPECT_EQ(s.multipleOpeningCulverts[0].group, 1);
    EXPECT_EQ(s.multipleOpeningCulverts[0].name, "Culvert #1  ");
    EXPECT_EQ(s.multipleOpeningCulverts[1].group, 1);
    EXPECT_EQ(s.multipleOpeningCulverts[2].group, 2);
    EXPECT_EQ(s.multipleOpeningCulverts[2].name, "Culvert #3  ");
    // With a bridge opening present, every culvert entry carries flag -1.
    for (const auto& entry : s.multipleOpeningCulverts)
        EXPECT_EQ(entry.flag, -1);
}

// Without the bridge, the same three culverts keep flag 0 and bridgeOpenings is 0.
TEST_F(StructureBlocks, CulvertGroupsWithoutBridgeKeepFlagZero)
{
    std::vector<std::string> t = plainSection("600");
    append(t, multipleOpening("350", false));
    run(t);
    EXPECT_EQ(state->structures.multipleOpenings.at(0).bridgeOpenings, 0);
    ASSERT_EQ(state->structures.multipleOpeningCulverts.size(), 3u);
    for (const auto& entry : state->structures.multipleOpeningCulverts)
        EXPECT_EQ(entry.flag, 0);
}

// Stored outputs are capped at openings times profiles. One bridge × 2 profiles allows 2 bridge
// rows, so the third bridge output is dropped; 3 culverts × 2 profiles allows 6 culvert rows, so
// the seventh is dropped. Each stored output adds one Up and one Dn cs row, hence two per name.
TEST_F(StructureBlocks, MultipleOpeningOutputsAreCappedByOpeningsAndProfiles)
{
    std::vector<std::string> t = plainSection("600");
    append(t, multipleOpening("350", true));
    // Three bridge outputs for one bridge opening and two profiles: the third is not stored.
    for (const char* profile : {"PF 1", "PF 2", "PF 2"}) {
        t.push_back(std::string("MULTIPLE OPENING OUTPUT  Profile #") + profile + "  Opening:  Bridge #1");
        append(t, bridgeOutputBody({}, true));
    }
    // Culverts: 3 culverts x 2 profiles = 6 outputs stored, the seventh not.
    for (const char* profile : {"PF 1", "PF 2"})
        for (const char* name : {"Culvert #1", "Culvert #2", "Culvert #3"}) {
            t.push_back(std::string("MULTIPLE OPENING OUTPUT  Profile #") + profile + "  Opening:  " + name);
            append(t, culvertOutputBody({}));
        }
    t.push_back("MULTIPLE OPENING OUTPUT  Profile #PF 1  Opening:  Culvert #1");
    append(t, culvertOutputBody({}));
    run(t);
    EXPECT_EQ(rows("SELECT [bridge Name], profNo, egUS, egelev_up, powertotal_dn, brSelMthd FROM bridge ORDER BY rowid"),
              (std::vector<std::string>{"Bridge #1|1|105.1|105.05|0.86|Energy only",
                                        "Bridge #1|2|105.1|105.05|0.86|Energy only"}));
    EXPECT_EQ(count("culvert"), 6);
    EXPECT_EQ(rows("SELECT Name, profNo FROM culvert WHERE profNo = 2 ORDER BY rowid"),
              (std::vector<std::string>{"Culvert #1  |2", "Culvert #2  |2", "Culvert #3  |2"}));
    EXPECT_EQ(rows("SELECT struc, COUNT(*) FROM cs WHERE rs = 350 GROUP BY struc ORDER BY struc"),
              (std::vector<std::string>{"Bridge #1-Dn|2", "Bridge #1-Up|2", "Culvert #1-Dn|2", "Culvert #1-Up|2",
                                        "Culvert #2-Dn|2", "Culvert #2-Up|2", "Culvert #3-Dn|2", "Culvert #3-Up|2"}));
}

// A deck block declaring 0 points is read only as far as its header. The next line is then read as
// a description, which shows that no line was taken as a point.
TEST_F(StructureBlocks, DeckWithoutPointsReadsOnlyItsHeader)
{
    std::vector<std::string> t = {"BRIDGE", ""};
    append(t, locationPair("Creek", "Main", "500"));
    append(t, deckBlock("Up", {}, 0));
    t.push_back("Description: after the deck");
    run(t);
    EXPECT_EQ(count("road"), 0);
    EXPECT_EQ(state->structures.description.desc.value_or("<none>"), "after the deck");
}

}  // namespace
}  // namespace hydrovet::extract::testing
