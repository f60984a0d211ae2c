// The plan summary at the head of the report, the header counts, the encroachment tables and
// the contraction/expansion summary: on the real G103-00-00LH.rep and on hand-made lines.
#include "extract/report/report_fixture.h"
#include "extract/report/report_builder.h"

#include "extract/report/plan_summary.h"
#include "extract/report/report_text.h"

namespace hydrovet::extract::testing {
namespace {

// Plan summary tests run the summary readers in the same order as the reading loop and check the
// facts, header counts and encr rows they leave behind.
class PlanSummary : public ReaderFixture {
protected:
    // Runs the plan summary tests, the header counts and the encroachment table over `lines`
    // like the reading loop does; returns the current line after each loop turn.
    std::vector<std::string> readSummary(LineSource& lines, const EncroachmentColumns& columns = {})
    {
        std::vector<std::string> seen;
        std::string line;
        while (lines.next(line)) {
            // The plan summary readers may use up lines of their own blocks and move `line`
            // forward before the checks below see it.
            readPlanSummaryLines(lines, *state, line);
            const std::string key = lineKey(line, true);
            // The header counts test runs on the line as the plan summary readers left it.
            if (isHeaderCountsLine(line, *state))
                readHeaderCounts(lines, *state, line);
            if (key == "RS      Profile")
                readEncroachmentTable(lines, *state, *out, line, columns);
            // Only the line each loop turn ends on is recorded, so lines taken by a block reader
            // never appear in `seen`.
            seen.push_back(line);
        }
        return seen;
    }
    std::vector<std::string> readSummary(const std::vector<std::string>& text)
    {
        LineSource lines = LineSource::fromText(crlf(text));
        return readSummary(lines);
    }
};

TEST_F(PlanSummary, RealG103PlanSummary)
{
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    const auto lines = realReportLines(path);
    // Only the head of the report is read, up to the "GEOMETRY DATA" line.
    LineSource source = linesBetween(lines, 1, findLine(lines, "GEOMETRY DATA"));
    // HEC-RAS 3.0.1 prints the encroachment values at the older columns.
    readSummary(source, EncroachmentColumns{{27, 6}, {33, 8}, {41, 8}});

    const auto& facts = working.facts;
    EXPECT_EQ(facts.wsTolerance, 0.003f);
    EXPECT_EQ(facts.criticalDepthTolerance, 0.003f);
    EXPECT_EQ(facts.maxIterations, 20.0f);
    EXPECT_EQ(facts.maxDifferenceTolerance, 0.1f);
    EXPECT_EQ(facts.flowToleranceFactor, 0.001f);
    EXPECT_EQ(facts.frictionSlopeMethod, "AVERAGE CONVEYANCE");
    EXPECT_EQ(facts.flowRegime, "Subcritical Flow");
    EXPECT_EQ(facts.equalConveyance, "True");
    // The four header counts add up to structureCount: 0 + 0 + 0 + 2 = 2.
    EXPECT_EQ(state->header.crossSections, 24);
    EXPECT_EQ(state->header.multipleOpenings, 0);
    EXPECT_EQ(state->header.culverts, 0);
    EXPECT_EQ(state->header.inlineStructures, 0);
    EXPECT_EQ(state->header.bridges, 2);
    EXPECT_EQ(facts.structureCount, 2);
    EXPECT_EQ(state->river, "G103-00-00 (LH)");
    EXPECT_EQ(state->reach, "Lake Houston");

    ASSERT_EQ(facts.boundaryConditions.size(), 2u);
    // The stream is the river and reach joined by a comma.
    EXPECT_EQ(facts.boundaryConditions[0].stream, "G103-00-00 (LH),Lake Houston");
    EXPECT_EQ(facts.boundaryConditions[0].profile, "100yr");
    // A boundary condition with no upstream entry keeps an empty string.
    EXPECT_EQ(facts.boundaryConditions[0].upstream, "");
    EXPECT_EQ(facts.boundaryConditions[0].downstream, "Known WS = 48.84");
    EXPECT_EQ(facts.boundaryConditions[1].profile, "FW");
    EXPECT_EQ(facts.boundaryConditions[1].downstream, "Known WS = 49.84");

    // One profile text throughout: every row is profile 2, also where the numbers run together.
    EXPECT_EQ(count("encr"), 26);
    const auto encr = rows("SELECT river_id, reach_id, rs, method, value1, value2, profNo FROM encr ORDER BY rowid");
    // Every row has profNo 2: the single table is counted from 2 and its profile text never
    // changes.
    EXPECT_EQ(encr[0], "G103-00-00 (LH)|Lake Houston|51110.17|1|1461|7241.44|2");
    EXPECT_EQ(encr[1], "G103-00-00 (LH)|Lake Houston|48519.4|1|1387|10107.83|2");
    EXPECT_EQ(encr[23], "G103-00-00 (LH)|Lake Houston|2497.772|1|2829.92|12279.92|2");
    EXPECT_EQ(encr[25], "G103-00-00 (LH)|Lake Houston|106.78|1|620.23|7620.23|2");
    EXPECT_EQ(state->encroachmentProfileCounter, 1);
}

TEST_F(PlanSummary, JunctionsWaterSurfaceChangesFlowDataAndBoundaries)
{
    const std::string stars104(104, '*');
    const auto seen = readSummary({
        "River = Bob's Creek                         ",
        "JUNCTION INFORMATION",
        "",
        "    Confluence J1",
        "    Length across Junction",
        "  River          Reach            to River        Reach",
        padRight("  Bob's Creek  Upper          to Bob's Creek  Lower", 70) + "  52.5",
        padRight("  Side Run     1              to Bob's Creek  Lower", 70) + "   110",
        "   ",
        "Changes in WS and EG",
        "header 1",
        "header 2",
        padRight("Bob's Creek", 18) + padRight("Upper", 16) + padRight("1200", 7) + padRight("PF 1", 8),
        "Short",
        "",
        " Flow Data (cfs)",
        "*****",
        "* River *",
        "* Bob's Creek * 100 *",
        "",
        "Boundary Conditions",
        stars104,
        "* River           Reach           Profile          *            Upstream                 Downstream    *",
        stars104,
        "* " + padRight("Bob's Creek", 16) + padRight("", 16) + padRight("PF 1", 17) + "* " + padRight("Normal S = 0.001", 24)
            + "  " + padRight("Known WS = 98.5", 24) + "*",
        stars104,
        "next line",
    });
    const auto& facts = working.facts;
    // The river keeps no apostrophe, and with no "Reach =" on the River line the reach becomes
    // "1".
    EXPECT_EQ(state->river, "Bobs Creek");
    EXPECT_EQ(state->reach, "1");
    EXPECT_EQ(state->defaultReach, "1");
    EXPECT_EQ(state->junctionName, "Confluence J1");
    ASSERT_EQ(facts.junctionLengths.size(), 2u);
    // The key is the junction name, a bar and the trimmed row up to column 70. The apostrophes
    // stay here, unlike in the river name.
    EXPECT_EQ(facts.junctionLengths[0].key, "Confluence J1|Bob's Creek  Upper          to Bob's Creek  Lower");
    // The length is read from the text after column 70.
    EXPECT_EQ(facts.junctionLengths[0].length, 52.5f);
    EXPECT_EQ(facts.junctionLengths[1].length, 110.0f);
    ASSERT_EQ(facts.wsEgChanges.size(), 2u);
    // The key joins river, reach and station with "=", and the apostrophe is dropped from the
    // river.
    EXPECT_EQ(facts.wsEgChanges[0].key, "Bobs Creek=Upper=1200");
    EXPECT_EQ(facts.wsEgChanges[0].profile, "PF 1");
    // A line too short for the reach and station fields gets reach "1" and station 0.
    EXPECT_EQ(facts.wsEgChanges[1].key, "Short=1=0");  // the line ends before column 19
    ASSERT_EQ(facts.boundaryConditions.size(), 1u);
    // The empty reach field of the boundary row becomes "1".
    EXPECT_EQ(facts.boundaryConditions[0].stream, "Bobs Creek,1");
    EXPECT_EQ(facts.boundaryConditions[0].profile, "PF 1");
    EXPECT_EQ(facts.boundaryConditions[0].upstream, "Normal S = 0.001");
    EXPECT_EQ(facts.boundaryConditions[0].downstream, "Known WS = 98.5");
    // The flow data lines were consumed by their block; the loop saw its closing blank line.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "* Bob's Creek * 100 *"), 0);
    EXPECT_EQ(seen.back(), "next line");
}

TEST_F(PlanSummary, ExactLinesOnly)
{
    // The boundary title with a trailing blank or with leading blanks does not start the block, so
    // no condition is recorded.
    readSummary({"Boundary Conditions ", "Flow Data (cfs)", "x", "", "  Boundary Conditions"});
    EXPECT_TRUE(working.facts.boundaryConditions.empty());
}

TEST_F(PlanSummary, RequiredBlocksCutByTheEndOfTheReportAreFailures)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Boundary Conditions", std::string(104, '*'), "header", std::string(104, '*'), "* A  B  PF 1 *"},
        {"JUNCTION INFORMATION", ""},
        {"    Length across Junction", "header", "row without end"},
        {"Changes in WS and EG", "h1"},
        {" Flow Data (cfs)", "*", "*", "* row *"},
        {"Number of:  Cross Sections =    3    Multiple Openings =    0"},
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.front());
        // Each case starts from a new state copied from the working data, so one case cannot
        // affect the next.
        state = std::make_unique<ReaderState>(working);
        // In every case the end of the report comes inside a block the reader needs to finish.
        EXPECT_THROW(readSummary(text), ReportEnded);
    }
}

TEST_F(PlanSummary, HeaderCountsComeFromTheFirstLongNumberOfLineOnly)
{
    // A bare "Number of" line is not a counts line, and the second counts block is ignored once
    // the first is read.
    readSummary({
        "Number of",
        "Number of:  Cross Sections =   12    Multiple Openings =    1",
        "            Culverts       =    3    Inline Structures =    2",
        "            Bridges        =    4",
        "Number of:  Cross Sections =   99    Multiple Openings =   99",
        "            Culverts       =   99    Inline Structures =   99",
    });
    EXPECT_EQ(state->header.crossSections, 12);
    EXPECT_EQ(state->header.multipleOpenings, 1);
    EXPECT_EQ(state->header.culverts, 3);
    EXPECT_EQ(state->header.inlineStructures, 2);
    EXPECT_EQ(state->header.bridges, 4);
    // 1 + 3 + 2 + 4 = 10.
    EXPECT_EQ(working.facts.structureCount, 10);
}

TEST_F(PlanSummary, EncroachmentTablesAreNumberedByTheirProfileNames)
{
    // As HEC-RAS prints them: per reach, one table per profile after the first, method 0 rows
    // included, and a profile that is not in the run ("PF 3").
    readSummary({
        padRight("River = Alpha", 25) + "Reach = Upper",
        "RS      Profile           Method    Value1  Value2",
        encroachmentLine("1200", "PF 2", "0", "0", "0"),
        encroachmentLine("1100", "PF 2", "0", "0", "0"),
        encroachmentLine("1200", "FW", "1", "100", "900"),
        encroachmentLine("1100", "FW", "4", "20", "0"),
        "",
        padRight("River = Alpha", 25) + "Reach = Lower",
        "RS      Profile           Method    Value1  Value2",
        encroachmentLine("900", "PF 2", "0", "0", "0"),
        encroachmentLine("900", "FW", "1", "110", "890"),
        encroachmentLine("900", "PF 3", "1", "150", "850"),
        "",
    });
    // While reading, the tables are counted from 2 in the order their profile texts change.
    EXPECT_EQ(rows("SELECT river_id, reach_id, rs, method, value1, value2, profNo FROM encr ORDER BY rowid"),
              (std::vector<std::string>{"Alpha|Upper|1200|0|0|0|2", "Alpha|Upper|1100|0|0|0|2",
                                        "Alpha|Upper|1200|1|100|900|3", "Alpha|Upper|1100|4|20|0|3",
                                        "Alpha|Lower|900|0|0|0|4", "Alpha|Lower|900|1|110|890|5",
                                        "Alpha|Lower|900|1|150|850|6"}));

    // Without known profile titles the counted numbers stay.
    renumberEncroachmentProfiles(*state, *out);
    EXPECT_EQ(rows("SELECT profNo FROM encr ORDER BY rowid"),
              (std::vector<std::string>{"2", "2", "3", "3", "4", "5", "6"}));

    // With the report's titles each row takes its profile's place (a title's "#" set aside); a
    // profile that is not in the run has no row.
    state->profileCount = 3;
    state->profileTitles = {"#PF 1", "#PF 2", "FW"};
    renumberEncroachmentProfiles(*state, *out);
    EXPECT_EQ(rows("SELECT reach_id, rs, profNo FROM encr ORDER BY rowid"),
              (std::vector<std::string>{"Upper|1200|2", "Upper|1100|2", "Upper|1200|3", "Upper|1100|3",
                                        "Lower|900|2", "Lower|900|3"}));
}

TEST_F(PlanSummary, AnOnlyEncroachmentTableOfTheLastProfileTakesThatProfile)
{
    // The bundled example's plan summary lists only its floodway profile, the fourth.
    readSummary({
        "RS      Profile           Method    Value1  Value2",
        encroachmentLine("1200", "FW", "1", "226.72", "504.69"),
        "",
    });
    state->profileCount = 4;
    state->profileTitles = {"PF 1", "PF 2", "PF 3", "FW"};
    // The single FW table takes place 4 of the four titles.
    renumberEncroachmentProfiles(*state, *out);
    EXPECT_EQ(rows("SELECT rs, method, profNo FROM encr ORDER BY rowid"), (std::vector<std::string>{"1200|1|4"}));
}

TEST_F(PlanSummary, EncroachmentTableEndsAtAnEmptyLineOrTheEndOfTheReport)
{
    const auto seen = readSummary({"RS      Profile", encroachmentLine("10", "FW", "1", "1", "2"), " ",
                                   encroachmentLine("9", "FW", "1", "1", "2")});
    // A line of blanks is not empty: it is read as a row (station 0) and the table goes on.
    EXPECT_EQ(rows("SELECT rs FROM encr ORDER BY rowid"), (std::vector<std::string>{"10", "0", "9"}));
    // The end of the report ends the table without an error; the table used up every line, so the
    // loop had only one turn.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PlanSummary, ContractionSummary)
{
    state->river = "Alpha";
    state->reach = "Upper";
    // The table is read for crossSections + bridges = 5 lines after its headers.
    state->header.crossSections = 4;
    state->header.bridges = 1;
    auto summaryRow = [](const std::string& station, const std::string& rest) {
        return "*" + padRight("Upper", 16) + "*   " + padRight(station, 9) + "*" + rest;
    };
    LineSource lines = LineSource::fromText(crlf({
        "SUMMARY OF CONTRACTION AND EXPANSION COEFFICIENTS",
        "River: Alpha",
        "",
        std::string(55, '*'),
        "*     Reach      *   River Sta.   * Contr.  * Expan.  *",
        std::string(55, '*'),
        summaryRow("1200", "       .1*       .3*"),
        "",
        summaryRow("1150", "Bridge   *         *"),
        "River: Beta",
        summaryRow("1100", "       .3*       .5*"),
        "after the table",
    }));
    std::string line;
    lines.next(line);
    // Each row takes the state's river; the "River: Beta" line uses up one of the five lines and
    // does not change river_id.
    readContractionSummary(lines, *state, *out, line);
    EXPECT_EQ(rows("SELECT river_id, reach_id, rs, struc, cntr, exp FROM expcntr ORDER BY rowid"),
              (std::vector<std::string>{"Alpha|Upper|1200|Null|0.1|0.3", "Alpha|Upper|1150|Bridge   *|Null|Null",
                                        "Alpha|Upper|1100|Null|0.3|0.5"}));
    EXPECT_EQ(line, summaryRow("1100", "       .3*       .5*"));  // five lines read, blank ones counted
}

TEST_F(PlanSummary, ContractionSummaryEndsQuietlyAtItsClosingLineOrTheEndOfTheReport)
{
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    const auto lines = realReportLines(path);
    const std::size_t title = findLine(lines, "SUMMARY OF CONTRACTION A");
    state->header.crossSections = 24;
    // 36 lines are promised, but the table has 26 rows, so reading must stop at its closing star
    // line.
    state->header.bridges = 2 + 10;  // more lines promised than the table has
    LineSource source = linesBetween(lines, title + 1, lines.size() - 1);
    std::string line = lines[title];
    readContractionSummary(source, *state, *out, line);
    EXPECT_EQ(count("expcntr"), 26);
    EXPECT_EQ(rows("SELECT rs, struc FROM expcntr WHERE struc IS NOT NULL ORDER BY rowid"),
              (std::vector<std::string>{"43243|Bridge   *", "31684|Bridge   *"}));  // columns 32-46, trimmed
    EXPECT_TRUE(isStarLine(line));  // stopped at the closing line, before the profile output table

    LineSource shortSource = LineSource::fromText(crlf({"a", "b"}));
    // A source that ends before the table does is not a failure here, unlike the plan summary
    // blocks above.
    EXPECT_NO_THROW(readContractionSummary(shortSource, *state, *out, line));
}

}  // namespace
}  // namespace hydrovet::extract::testing
