// getReportData end to end on hand-made reports in the current layout: a model without
// structures, three profiles of which two are encroached, two reaches, encroachment tables and
// the plan's encroachments; and every way the reading can fail.
#include "extract/report/report_fixture.h"
#include "extract/report/report_builder.h"

#include "extract/report/report_reader.h"
#include "platform/ui.h"

namespace hydrovet::extract::testing {
namespace {

using platform::Icon;
using platform::RecordingUi;

// One cross section of the hand-made reports; the river is always "Alpha Creek".
struct Location {
    std::string reach;
    std::string station;
};

// Four sections, two per reach, in report order. With three profiles they give the 12 cs and
// hydrovet rows, whose seq follows this order.
const std::vector<Location> kLocations = {{"Upper", "1200"}, {"Upper", "1100"}, {"Lower", "900"}, {"Lower", "800"}};
// PF 1 stays unencroached; FW1 and FW2 have encroachment table rows and plan entries, so
// profileEncroached comes out false, true, true.
const std::vector<std::string> kProfiles = {"PF 1", "FW1", "FW2"};

// Switches that each leave out or alter one part of handMadeReport, for the failure tests; the
// defaults give a complete report.
struct ReportOptions {
    // An empty line declares no unit system: the reader then sets unitSystem 0, and the builder
    // writes the cs blocks in the SI layout.
    std::string unitsLine = "Project in English units";
    // Whether the computation, options and encroachment-data blocks are written.
    bool tolerances = true;
    std::vector<std::string> profiles = kProfiles;
    // Whether the profile output table is written at all, header included.
    bool tableTitle = true;
    // Rows left off the end of the table; dropping one removes the last row, 800 FW2.
    int tableRowsDropped = 0;
    std::size_t truncateAfter = 0;  // keep only this many lines (0: all)
};

// Water surface of a location and profile, so that every cs row differs.
std::string wsOf(std::size_t location, std::size_t profile)
{
    // For location 1 and profile 2 this gives "99" + "." + "12" + "0" = "99.120", read back as
    // 99.12. No two location and profile pairs give the same value.
    return std::to_string(100 - static_cast<int>(location)) + "." + std::to_string(10 + static_cast<int>(profile)) + "0";
}

std::string handMadeReport(const ReportOptions& o = {})
{
    std::vector<std::string> t = {
        "",
        "                        HEC-RAS Version 4.1.0 Jan 2010",
        "                          U.S. Army Corps of Engineers",
        "",
        "PROJECT DATA",
        "Project Title: Alpha Creek",
        "Project File : alpha.prj",
        "Run Date and Time: 1/4/2011 10:00:00 AM",
        "",
        o.unitsLine,
        "",
        "PLAN DATA",
        "",
        "Plan Title: Floodway",
        "Plan File : c:\\models\\alpha.p01",
        "",
        "           Geometry Title: Alpha geometry",
        "           Geometry File : c:\\models\\alpha.g01",
        "",
        "Plan Summary Information:",
        "Number of:  Cross Sections =    4    Multiple Openings =    0",
        "            Culverts       =    0    Inline Structures =    0",
        "            Bridges        =    0",
        "",
    };
    // The block that ReportOptions::tolerances leaves out. Its values are the ones the end-to-end
    // test expects (0.01, 0.02, 20).
    if (o.tolerances) {
        for (const char* line : {"Computational Information",
                                 "    Water surface calculation tolerance =  0.01",
                                 "    Critical depth calculaton tolerance =  0.02",
                                 "    Maximum number of interations       =  20",
                                 "    Maximum difference tolerance        =  0.3",
                                 "    Flow tolerance factor               =  0.001",
                                 "",
                                 "Computation Options",
                                 "    Friction Slope Method:         Average Conveyance",
                                 "    Computational Flow Regime:     Subcritical Flow",
                                 "",
                                 "Encroachment Data",
                                 "   Equal Conveyance = True",
                                 ""})
            t.push_back(line);
    }
    // Encroachment tables, node by node: the counting of profile changes runs past the profiles.
    for (const std::string reach : {"Upper", "Lower"}) {
        // Each reach's encroachment table lists FW1 and FW2, both with method 1, at each of the
        // reach's stations.
        t.push_back(padRight("River = Alpha Creek", 25) + "Reach = " + reach);
        t.push_back("RS      Profile           Method    Value1  Value2");
        for (const auto& location : kLocations) {
            if (location.reach != reach)
                continue;
            t.push_back(encroachmentLine(location.station, "FW1", "1", "100", "900"));
            t.push_back(encroachmentLine(location.station, "FW2", "1", "150", "850"));
        }
        t.push_back("");
    }
    const std::string stars60(60, '*');
    for (const std::string& line : {std::string("FLOW DATA"), std::string(), std::string(" Flow Data (cfs)"), stars60,
                                    std::string("* River           Reach           RS      *    PF 1 *"),
                                    std::string("* Alpha Creek     Upper           1200    *    1500 *"), std::string(),
                                    std::string("Boundary Conditions")})
        t.push_back(line);
    const std::string stars104(104, '*');
    t.push_back(stars104);
    t.push_back("* River           Reach           Profile          *            Upstream                 Downstream    *");
    t.push_back(stars104);
    // One downstream boundary row per profile in reach Lower: three rows, read as three boundary
    // conditions.
    for (const auto& profile : o.profiles)
        t.push_back("* " + padRight("Alpha Creek", 16) + padRight("Lower", 16) + padRight(profile, 17) + "* "
                    + padRight("", 24) + "  " + padRight("Known WS = 95", 24) + "*");
    t.push_back(stars104);
    t.push_back("");
    t.push_back("GEOMETRY DATA");
    t.push_back("");

    // Each location gets six station-elevation points and three n values (24 gr and 12 manntb rows
    // over the four sections), banks at 20 and 80, and then one cs output block per profile.
    for (std::size_t l = 0; l < kLocations.size(); ++l) {
        t.push_back("CROSS SECTION");
        t.push_back("");
        for (const auto& line : locationPair("Alpha Creek", kLocations[l].reach, kLocations[l].station))
            t.push_back(line);
        t.push_back("");
        t.push_back("INPUT");
        t.push_back("Description: section " + kLocations[l].station);
        for (const auto& line : pointBlock("Station Elevation Data", "Elev",
                                           {{"0", "110"}, {"20", "101"}, {"40", "95.5"}, {"60", "95"},
                                            {"80", "101"}, {"100", "112"}}))
            t.push_back(line);
        t.push_back("");
        for (const auto& line : pointBlock("Manning's n Values", "n Val", {{"0", ".06"}, {"20", ".035"}, {"80", ".06"}}))
            t.push_back(line);
        t.push_back("");
        for (const auto& line : bankBlock("20", "80", "100", "110", "120", ".1", ".3"))
            t.push_back(line);
        t.push_back("");
        for (std::size_t p = 0; p < o.profiles.size(); ++p) {
            CsValues v;
            v.profile = o.profiles[p];
            v.ws = wsOf(l, p);
            // The layout follows unitsLine: English columns only for the English units line, SI
            // columns for anything else.
            for (const auto& line : csOutputBlock(v, o.unitsLine == "Project in English units"))
                t.push_back(line);
            t.push_back("");
        }
    }

    t.push_back("SUMMARY OF CONTRACTION AND EXPANSION COEFFICIENTS");
    t.push_back("River: Alpha Creek");
    t.push_back("");
    t.push_back(std::string(55, '*'));
    t.push_back("*     Reach      *   River Sta.   * Contr.  * Expan.  *");
    t.push_back(std::string(55, '*'));
    for (const auto& location : kLocations)
        t.push_back("*" + padRight(location.reach, 16) + "*   " + padRight(location.station, 9) + "*       .1*       .3*");
    t.push_back(std::string(55, '*'));
    t.push_back("");

    if (o.tableTitle) {
        for (const auto& line : tableHeaderRiverProfile())
            t.push_back(line);
        // Rows still to write, for example 4 × 3 − 1 = 11 when one is dropped. Both loops stop at
        // zero, so the dropped rows are the last ones.
        int rowsLeft = static_cast<int>(kLocations.size() * o.profiles.size()) - o.tableRowsDropped;
        for (std::size_t l = 0; l < kLocations.size() && rowsLeft > 0; ++l) {
            for (std::size_t p = 0; p < o.profiles.size() && rowsLeft > 0; ++p, --rowsLeft)
                t.push_back(tableRow("Alpha Creek", kLocations[l].reach, kLocations[l].station, o.profiles[p],
                                     {"0.4" + std::to_string(p), "60.00", "1.00", p == 0 ? "" : "0.50", "15.00",
                                      "12.00", "50.00", "88.00", "85.00", "95.00", "", ""}));
            // An empty row follows each location's profile rows, even when the row budget ran out
            // inside it.
            t.push_back(tableRow("", "", "", "", std::vector<std::string>(12, "")));
        }
        t.push_back(std::string(210, '*'));
    }
    if (o.truncateAfter > 0)
        t.resize(o.truncateAfter);
    return crlf(t);
}

std::string planText()
{
    // Encroachment entries for three nodes; each node line holds method, value1 and value2 for FW1
    // and then for FW2. Node 1100 has method 4 for FW1 and node 900 method 0 for FW2: the cases
    // where the table's stations stay.
    return crlf({
        "Plan Title=Floodway",
        "Geom File=g01",
        "Flow File=f01",
        "Encroach Param=-1 ,0,0, 3 ",
        "Encroach River=Alpha Creek     ",
        "Encroach Reach=Upper           ",
        "Encroach Node=1200    ",
        "       1     100     900       1     150     850",
        "Encroach Node=1100    ",
        "       4      20       0       1     160     840",
        "Encroach River=Alpha Creek     ",
        "Encroach Reach=Lower           ",
        "Encroach Node=900     ",
        "       1     110     890       0       0       0",
    });
}

// Fixture that writes a report and a plan under the temporary directory and runs getReportData on
// them.
class ReportReader : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        // getReportData opens the database itself: the fixture's connection stays closed.
        out.reset();
        transaction.reset();
        db.reset();
        reportPath = (dir / "alpha.rep").string();
        working.planFile = (dir / "alpha.p01").string();
        working.hecRasMajorVersion = "4";
        // The plan named by working.planFile is written once here; tests that need a different
        // plan overwrite it.
        test::writeFile(working.planFile, planText());
    }
    int read(const std::string& text)
    {
        test::writeFile(reportPath, text);
        // Returns 0 on success and -1 on failure. A failure is reported either through ui or as
        // text in `failure`, and the tests check which of the two.
        return getReportData(working, ui, reportPath, &failure);
    }
    // Opens the check database again after a reading, so that rows() and count() can inspect what
    // it wrote.
    void reopen() { db = std::make_unique<checkdb::Database>(checkdb::Database::open(working.checkDatabasePath())); }

    std::string reportPath;
    RecordingUi ui;
    std::string failure;
};

TEST_F(ReportReader, ModelWithoutStructuresIsReadEndToEnd)
{
    // On failure, the failure text is printed with the assertion.
    ASSERT_EQ(read(handMadeReport()), 0) << failure;
    EXPECT_TRUE(failure.empty());
    EXPECT_TRUE(ui.messages.empty());
    reopen();

    // The report facts.
    EXPECT_EQ(working.unitSystem, 1);
    EXPECT_EQ(working.profileCount, 3);
    // Each profile name comes back with a "#" in front.
    EXPECT_EQ(working.profileNames, (std::vector<std::string>{"#PF 1", "#FW1", "#FW2"}));
    EXPECT_EQ(working.facts.wsTolerance, 0.01f);
    EXPECT_EQ(working.facts.criticalDepthTolerance, 0.02f);
    EXPECT_EQ(working.facts.maxIterations, 20.0f);
    // The report's "Average Conveyance" comes back in capitals.
    EXPECT_EQ(working.facts.frictionSlopeMethod, "AVERAGE CONVEYANCE");
    EXPECT_EQ(working.facts.flowRegime, "Subcritical Flow");
    EXPECT_EQ(working.facts.equalConveyance, "True");
    EXPECT_EQ(working.facts.structureCount, 0);
    EXPECT_EQ(working.facts.boundaryConditions.size(), 3u);

    // Geometry per location, in report order.
    EXPECT_EQ(count("gr"), 24);
    EXPECT_EQ(count("manntb"), 12);
    // Center station 50 lies midway between the banks at 20 and 80. bankstatb's struc is a single
    // blank where hydrovet's is two.
    EXPECT_EQ(rows("SELECT reach_id, rs, [sta lob], [sta rob], [center station], [rlen lob], [rlen chl], [rlen rob], "
                   "cntr, exp, struc FROM bankstatb ORDER BY rowid"),
              (std::vector<std::string>{"Upper|1200|20|80|50|100|110|120|0.1|0.3| ",
                                        "Upper|1100|20|80|50|100|110|120|0.1|0.3| ",
                                        "Lower|900|20|80|50|100|110|120|0.1|0.3| ",
                                        "Lower|800|20|80|50|100|110|120|0.1|0.3| "}));
    EXPECT_EQ(rows("SELECT DISTINCT river_id, reach_id, rs, [Order] FROM manntb ORDER BY rowid"),
              (std::vector<std::string>{"Alpha Creek|Upper|1200|1", "Alpha Creek|Upper|1100|2",
                                        "Alpha Creek|Lower|900|3", "Alpha Creek|Lower|800|4"}));
    EXPECT_EQ(count("expcntr"), 4);
    EXPECT_EQ(rows("SELECT DISTINCT river_id, reach_id FROM expcntr"), (std::vector<std::string>{"Alpha Creek|Lower"}));

    // cs and hydrovet pair row by row: same location, side and profile at the same seq.
    EXPECT_EQ(count("cs"), 12);
    EXPECT_EQ(count("hydrovet"), 12);
    // The join needs seq, location, profile and struc all equal, so 12 pairs mean the two tables
    // agree row for row.
    const auto pairs = rows(
        "SELECT c.seq, c.river_id, c.reach_id, c.rs, c.profNo, c.wSel, h.struc FROM cs c INNER JOIN hydrovet h "
        "ON c.seq = h.seq AND c.river_id = h.river_id AND c.reach_id = h.reach_id AND c.rs = h.rs "
        "AND c.profNo = h.profNo AND c.struc = h.struc ORDER BY c.seq");
    ASSERT_EQ(pairs.size(), 12u);
    // wSel 100.1 comes from wsOf(0, 0) = "100.100".
    EXPECT_EQ(pairs[0], "1|Alpha Creek|Upper|1200|1|100.1|  ");
    EXPECT_EQ(pairs[5], "6|Alpha Creek|Upper|1100|3|99.12|  ");
    EXPECT_EQ(pairs[11], "12|Alpha Creek|Lower|800|3|97.12|  ");

    // The plan's method-1 stations replace the table's; method 4 marks the profile only.
    EXPECT_EQ(rows("SELECT reach_id, rs, profNo, encStaL, encStaR FROM hydrovet ORDER BY rowid"),
              (std::vector<std::string>{"Upper|1200|1|12|88", "Upper|1200|2|100|900", "Upper|1200|3|150|850",
                                        "Upper|1100|1|12|88", "Upper|1100|2|12|88", "Upper|1100|3|160|840",
                                        "Lower|900|1|12|88", "Lower|900|2|110|890", "Lower|900|3|12|88",
                                        "Lower|800|1|12|88", "Lower|800|2|12|88", "Lower|800|3|12|88"}));
    EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false, true, true}));

    // Encroachment rows: node by node the count ran to 9 with 3 profiles, so each row is
    // numbered by its profile among the titles.
    EXPECT_EQ(rows("SELECT reach_id, rs, method, value1, value2, profNo FROM encr ORDER BY rowid"),
              (std::vector<std::string>{"Upper|1200|1|100|900|2", "Upper|1200|1|150|850|3", "Upper|1100|1|100|900|2",
                                        "Upper|1100|1|150|850|3", "Lower|900|1|100|900|2", "Lower|900|1|150|850|3",
                                        "Lower|800|1|100|900|2", "Lower|800|1|150|850|3"}));
}

// Reports and plans that went through other systems end their lines in LF or a lone CR: they
// read exactly as HEC-RAS's own CR LF.
TEST_F(ReportReader, LinesEndingInCrLfLfOrALoneCrReadAlike)
{
    // Replaces each CR LF with `end`; whatever follows the last CR LF is appended unchanged.
    auto withEnds = [](std::string text, const std::string& end) {
        std::string out;
        std::size_t start = 0;
        for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
            out += text.substr(start, at - start) + end;
        return out + text.substr(start);
    };
    std::vector<std::string> first;
    // The same report and plan are read three times with different line ends, and each pass's
    // table dump must equal the first pass's.
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end == "\r" ? "lone CR" : end == "\n" ? "LF" : "CR LF");
        test::writeFile(working.planFile, withEnds(planText(), end));
        ASSERT_EQ(read(withEnds(handMadeReport(), end)), 0) << failure;
        EXPECT_TRUE(ui.messages.empty());
        reopen();
        std::vector<std::string> all;
        // Dumps each working table, with a row-count line in front of its rows.
        for (const char* table : {"gr", "manntb", "bankstatb", "cs", "hydrovet", "encr", "expcntr"}) {
            const auto r = rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid");
            all.push_back(std::string(table) + ": " + std::to_string(r.size()) + " rows");
            all.insert(all.end(), r.begin(), r.end());
        }
        // Closed before the next read, which opens the database itself.
        db.reset();
        EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false, true, true}));
        if (first.empty())
            first = all;
        else
            EXPECT_EQ(all, first);
    }
    // Keeps the comparison from passing on empty tables: the full dump has 76 rows plus 7 count
    // lines.
    EXPECT_GT(first.size(), 60u);
}

TEST_F(ReportReader, PlanCutInsideItsEncroachmentsRefusesTheReading)
{
    std::string plan = planText();
    // Keeps 20 characters of the plan's fourteenth line, the entries of node 900.
    plan.resize(plan.find("       1     110     890") + 20);  // inside the last node's entries
    test::writeFile(working.planFile, plan);
    EXPECT_EQ(read(handMadeReport()), -1);
    // The error reaches the user through ui alone, so `failure` stays empty.
    EXPECT_TRUE(failure.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: getPlanData()\r\nline 14 of the plan file " + working.planFile +
                                       " is cut short: the encroachment node of line 13 needs 24 characters on it, "
                                       "the line has 20");
}

TEST_F(ReportReader, LineOfAbsurdLengthIsRefusedNamingTheLine)
{
    std::string text = handMadeReport();
    text.insert(text.find("\r\n") + 2, std::string(100000, 'x') + "\r\n");
    EXPECT_EQ(read(text), -1);
    EXPECT_EQ(failure, "getReportData(): line 2 of " + reportPath + " is longer than 65536 characters");
}

TEST_F(ReportReader, SecondExtractionStartsAfresh)
{
    ASSERT_EQ(read(handMadeReport()), 0) << failure;
    ReportOptions second;
    // The second report has no units line, no options block and a single profile.
    second.unitsLine = "";
    second.tolerances = false;
    second.profiles = {"PF 1"};
    ASSERT_EQ(read(handMadeReport(second)), 0) << failure;
    reopen();
    // Units, tolerances and the friction slope method are not inherited; cs is read at the SI
    // columns of an undeclared unit system; the first extraction's rows are gone.
    EXPECT_EQ(working.unitSystem, 0);
    EXPECT_EQ(working.facts.wsTolerance, 0.0f);
    EXPECT_EQ(working.facts.frictionSlopeMethod, "");
    EXPECT_EQ(working.facts.flowRegime, "");
    EXPECT_EQ(working.profileCount, 1);
    EXPECT_EQ(working.profileNames, (std::vector<std::string>{"#PF 1"}));
    EXPECT_EQ(working.profileEncroached, (std::vector<bool>{false}));
    EXPECT_EQ(count("cs"), 4);
    EXPECT_EQ(count("hydrovet"), 4);
    // For the empty units line the builder wrote the SI layout, so the SI columns still find
    // 100.1, 1500 and 1300.
    EXPECT_EQ(rows("SELECT wSel, [q Total], [q chl] FROM cs ORDER BY rowid LIMIT 1"),
              (std::vector<std::string>{"100.1|1500|1300"}));
    // With one profile the plan is not read: the table's stations stay.
    EXPECT_EQ(rows("SELECT DISTINCT encStaL FROM hydrovet"), (std::vector<std::string>{"12"}));
}

TEST_F(ReportReader, MissingReport)
{
    // none.rep is never written.
    EXPECT_EQ(getReportData(working, ui, (dir / "none.rep").string(), &failure), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The Report data file (" + (dir / "none.rep").string() + ") is missing.");
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    EXPECT_TRUE(failure.empty());
}

TEST_F(ReportReader, ReportWithoutTheTableIsNotForThisProgram)
{
    ReportOptions options;
    options.tableTitle = false;
    EXPECT_EQ(read(handMadeReport(options)), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, std::string("This report file is not for HYDROVET program.\r\n") + kFitReportRemedy);
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    EXPECT_TRUE(failure.empty());
    reopen();
    EXPECT_EQ(count("cs"), 12);  // what was read stays
}

TEST_F(ReportReader, ATableOfOtherColumnsIsNotForThisProgram)
{
    // The title of this program's table over the columns of a user table: the values would be
    // taken by position (the water surface as the Froude number).
    std::string text = handMadeReport();
    // The search starts at the table title, so the column replaced is the first value column of
    // this table.
    const auto at = text.find("*Froude # Chl *", text.find("Profile Output Table - HYDROVET"));
    ASSERT_NE(at, std::string::npos);
    // The replacement is also 15 characters, so only the column's name changes, not its position.
    text.replace(at, 15, "*W.S. Elev    *");
    EXPECT_EQ(read(text), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              std::string("This report file is not for HYDROVET program.\r\nIts \"Profile Output Table - HYDROVET\" has "
                          "\"W.S. Elev\" as value column 1, where \"Froude # Chl\" is expected.\r\n")
                  + kFitReportRemedy);
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    EXPECT_TRUE(failure.empty());
    reopen();
    // The check fails before any hydrovet row is written.
    EXPECT_EQ(count("hydrovet"), 0);
}

TEST_F(ReportReader, AReportWithoutCrossSectionOutputSaysSo)
{
    // Real reports are often written with the profile table alone.
    std::string text = handMadeReport();
    std::vector<std::string> kept;
    LineSource source = LineSource::fromText(text);
    std::string line;
    int skipped = 0;  // lines of the output block still to leave out (the block has 18)
    while (source.next(line)) {
        if (common::startsWith(line, "CROSS SECTION OUTPUT"))
            skipped = 18;
        if (skipped > 0)
            --skipped;
        else
            kept.push_back(line);
    }
    EXPECT_EQ(read(crlf(kept)), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "hydrovet id <> csid\r\nThe report was written without the detailed cross-section output: write the "
              "detailed report for every profile.");
}

TEST_F(ReportReader, TableThatDoesNotPairWithCs)
{
    ReportOptions options;
    options.tableRowsDropped = 1;
    // 11 table rows against 12 cs rows.
    EXPECT_EQ(read(handMadeReport(options)), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "hydrovet id <> csid\r\nThe report holds 12 cross-section and structure output row(s) and its profile "
              "output table 11 row(s): write the detailed report and its table again from the same run.");
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
    reopen();
    EXPECT_EQ(count("hydrovet"), 11);
    EXPECT_EQ(working.profileCount, 0);  // not set on failure
}

TEST_F(ReportReader, EmptyTable)
{
    // A units line and a table with only its header and closing star line.
    std::vector<std::string> text = {"Project in English units"};
    for (const auto& line : tableHeaderRiverProfile())
        text.push_back(line);
    text.push_back(std::string(210, '*'));
    EXPECT_EQ(read(crlf(text)), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "HYDROVET table is empty. You need to create report file again.\r\nIts \"Profile Output Table - "
              "HYDROVET\" holds no row of a cross section or structure, only its column headers.");
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
}

TEST_F(ReportReader, ReportEndingInsideABlockIsAFailureForTheCaller)
{
    // Cut inside the second cross-section output block.
    const std::string full = handMadeReport();
    std::vector<std::string> lines;
    LineSource source = LineSource::fromText(full);
    std::string line;
    std::size_t outputs = 0;
    std::size_t cut = 0;
    while (source.next(line)) {
        lines.push_back(line);
        // When the second title is pushed, lines.size() is its 1-based line number, so `cut` keeps
        // the title and the 5 lines after it, ending inside the 18-line block.
        if (common::startsWith(line, "CROSS SECTION OUTPUT") && ++outputs == 2)
            cut = lines.size() + 5;
    }
    ReportOptions options;
    options.truncateAfter = cut;
    EXPECT_EQ(read(handMadeReport(options)), -1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(failure, "getReportData(): the report ends inside the cross-section output block of line "
                           + std::to_string(cut - 5) + " after line " + std::to_string(cut));
    reopen();
    // The second block is the first section's second profile, so only the first block's cs row and
    // that section's 6 gr points had been written.
    EXPECT_EQ(count("cs"), 1);  // the rows written before the failure stay
    EXPECT_EQ(count("gr"), 6);
}

TEST_F(ReportReader, EveryCutOfTheReportEndsInAReportedFailure)
{
    // Any cut before the last row of the table: the last table row is the report's third line
    // from the end (a separator row and the closing star line follow it).
    const std::string full = handMadeReport();
    const auto lastRow = static_cast<std::size_t>(std::count(full.begin(), full.end(), '\n')) - 2;
    // Every seventh cut length, from 1 up to the line before the last table row.
    for (std::size_t keep = 1; keep < lastRow; keep += 7) {
        ReportOptions options;
        options.truncateAfter = keep;
        ui.messages.clear();
        const int result = read(handMadeReport(options));
        EXPECT_EQ(result, -1) << keep;
        // Either a message was shown or the caller has a failure text: never a silent failure.
        EXPECT_NE(ui.messages.empty(), failure.empty()) << keep;
    }
}

TEST_F(ReportReader, FailureWithoutDatabase)
{
    // Without the check database the working tables cannot be emptied; the reading says so in
    // `failure` and shows nothing.
    fs::remove(working.checkDatabasePath());
    EXPECT_EQ(read(handMadeReport()), -1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(failure, "getReportData(): the working tables of " + working.checkDatabasePath().string()
                           + " could not be emptied");
}

TEST_F(ReportReader, NumberTooLargeForItsFieldIsAFailure)
{
    std::string text = handMadeReport();
    const std::string count = "Station Elevation Data    num=       6";
    // The replacement is 8 characters long, like the count field "       6", so it sits at the
    // count's columns.
    text.replace(text.find(count), count.size(), "Station Elevation Data    num=9.99E+20");
    EXPECT_EQ(read(text), -1);
    EXPECT_TRUE(ui.messages.empty());
    // rfind at position 0 tests that `failure` starts with this text; the line number that follows
    // it is left unchecked.
    EXPECT_EQ(failure.rfind("getReportData(): the number \"9.99E+20\" is too large for a count (line ", 0), 0u)
        << failure;
}

}  // namespace
}  // namespace hydrovet::extract::testing
