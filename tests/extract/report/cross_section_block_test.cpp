// The cross-section blocks of the report read on real HEC-RAS output (G103-00-00LH.rep and
// Q128-00-00.rep, HEC-RAS 3.0.1) and on hand-made blocks: ground points, Manning's n, bank
// stations, location flags and the cross-section output, including lines whose wide values push
// the separators out of their columns.
#include "extract/report/report_fixture.h"
#include "extract/report/report_builder.h"

#include "extract/report/cross_section_block.h"
#include "extract/report/report_text.h"

namespace hydrovet::extract::testing {
namespace {

// Reads the cross-section blocks of a range of lines the way a reader dispatches them.
void readBlocks(LineSource& lines, ReaderState& state, ReportStatements& out, CrossSectionOutputLayout layout)
{
    std::string line;
    while (lines.next(line)) {
        // Flag lines are checked before the block keys, so the levee, obstruction and lid lines
        // that sit between blocks set the state that the next cross-section row takes.
        readLocationFlags(line, state);
        // Each block reader below reads its own lines from the same source and leaves `line` at
        // the last line it read, so the loop goes on after the block.
        const std::string key = lineKey(line, true);
        if (key == "Station Elevation Data")
            readStationElevation(lines, state, out, line);
        else if (key == "Manning's n Values")
            readManningValues(lines, state, out, line);
        else if (key == "Bank Sta")
            readBankStations(lines, state, out, line);
        else if (key == "CROSS SECTION OUTPUT") {
            // The profile number comes from looking up the block's title in the titles collected
            // so far: in the G103 test the second block, "#FW", is written with profNo 2.
            const auto output = parseCrossSectionOutput(lines, line, layout);
            writeCrossSectionRow(state, out, output, profileIndex(state.profileTitles, output.title));
        }
    }
}

// The output layout of the real reports: HEC-RAS 3.0.1 prints the profile name at column 33
// ("CROSS SECTION OUTPUT    Profile #100yr"); the lines are those of the current layout.
CrossSectionOutputLayout realLayout()
{
    // Only the title column is changed; the value lines are still read at the columns of layout 1.
    CrossSectionOutputLayout layout = crossSectionOutputLayout(1);
    layout.titleColumn = 32;
    return layout;
}

// The cs columns in a fixed order for whole-row comparisons. The last three are profNo, [Order]
// (the location's place) and seq (a running row count), as the hand-made rows "9|3|2|4" show.
const char* kCsFields =
    "SELECT river_id, reach_id, rs, [eg El], [vel head], wSel, [crit ws], [q Total], [q lob], [q chl], [q rob], "
    "topWid, [Max chl dpth], [hydro dpth lob], [hydro dpth chl], [hydro dpth rob], [Conv total], [min chl el], "
    "[rlen lob], [rlen chl], [rlen rob], opt_Levee_L, elev_Levee_L, opt_Levee_R, elev_Levee_R, opt_Block, "
    "lidOption, struc, gateName, profNo, [Order], seq FROM cs ORDER BY rowid";

// Tests on the real reports find their location by its text, not by fixed line numbers, and read
// only the lines between one location title and the next.
class RealCrossSections : public ReaderFixture {};

TEST_F(RealCrossSections, G103FirstLocationEqualsTheReportText)
{
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    const auto lines = realReportLines(path);
    const std::size_t title = findLine(lines, "CROSS SECTION          RIVER: G103-00-00 (LH)");
    const std::size_t next = findLine(lines, "CROSS SECTION          RIVER:", title + 1);
    // The location header takes two lines, the RIVER title and this REACH line, so the blocks
    // start at title + 2.
    ASSERT_EQ(lines[title + 1], "REACH: Lake Houston       RS: 51110.17");

    // Unit system 1 picks the non-SI value columns; the SI test shows that 2 and 0 both read at
    // the SI columns.
    working.unitSystem = 1;
    // Sets the river, reach and station that begin every gr, manntb and cs row written for this
    // location.
    beginLocation(*state, *out, "G103-00-00 (LH)", "Lake Houston", 51110.17f);
    LineSource source = linesBetween(lines, title + 2, next - 1);
    readBlocks(source, *state, *out, realLayout());

    // Ground point IDs run from 1 in reading order, so the 123rd point has ID 123.
    EXPECT_EQ(count("gr"), 123);
    const auto ground = rows("SELECT river_id, reach_id, rs, station, elevation, struc, ID FROM gr ORDER BY rowid");
    EXPECT_EQ(ground.front(), "G103-00-00 (LH)|Lake Houston|51110.17|0|69.36| |1");
    EXPECT_EQ(ground[5], "G103-00-00 (LH)|Lake Houston|51110.17|817.75|67.88| |6");
    EXPECT_EQ(ground.back(), "G103-00-00 (LH)|Lake Houston|51110.17|8866.25|57.32| |123");

    // [Order] is 1 on each Manning row because this is the first location begun.
    EXPECT_EQ(rows("SELECT station, Manning, struc, [Order] FROM manntb ORDER BY rowid"),
              (std::vector<std::string>{"0|0.11| |1", "1649.12|0.035| |1", "7241.44|0.11| |1", "7658.04|0.99| |1"}));

    // The center station is the middle of the banks: (1649.12 + 7241.44) / 2 = 4445.28. The three
    // reach lengths also appear in both cs rows.
    EXPECT_EQ(rows("SELECT [sta lob], [sta rob], [center station], [rlen lob], [rlen chl], [rlen rob], cntr, exp, "
                   "struc, chlLength2 FROM bankstatb"),
              (std::vector<std::string>{"1649.12|7241.44|4445.28|1982.44|2590.77|8825.41|0.1|0.3| |2590.77"}));

    // Both profiles; the flow and conveyance lines overflow their columns in the report.
    EXPECT_EQ(rows(kCsFields),
              (std::vector<std::string>{
                  "G103-00-00 (LH)|Lake Houston|51110.17|50.05|0.03|50.01|0|121724|411.36|121244.9|67.73|6249.96|"
                  "25.27|5.36|14.81|2.29|2.128432E+07|24.74|1982.44|2590.77|8825.41|Null|Null|Null|Null||0| |Null|1|1|1",
                  "G103-00-00 (LH)|Lake Houston|51110.17|50.93|0.03|50.9|0|121724|434.79|121289.2|0|5780.44|"
                  "26.16|8.24|15.7|0|2.342839E+07|24.74|1982.44|2590.77|8825.41|Null|Null|Null|Null||0| |Null|2|1|2",
              }));
    // Each title is stored with a "#" in front; two blocks give two profiles and two cs rows.
    EXPECT_EQ(state->profileTitles, (std::vector<std::string>{"#100yr", "#FW"}));
    EXPECT_EQ(state->profileCount, 2);
    EXPECT_EQ(state->csRowCount, 2);
}

TEST_F(RealCrossSections, G103NumbersThatRunTogetherAreSplitByColumns)
{
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    const auto lines = realReportLines(path);
    // The RIVER title is the same for every location of this reach, so the location is found by
    // its REACH line and the title is the line above it.
    const std::size_t title = findLine(lines, "REACH: Lake Houston       RS: 48519.40") - 1;
    const std::size_t next = findLine(lines, "CROSS SECTION          RIVER:", title + 1);

    working.unitSystem = 1;
    beginLocation(*state, *out, "G103-00-00 (LH)", "Lake Houston", 48519.40f);
    LineSource source = linesBetween(lines, title + 2, next - 1);
    readBlocks(source, *state, *out, realLayout());

    // The quoted lines below show point pairs printed with no blank between them; they are split
    // by their fixed columns.
    EXPECT_EQ(count("gr"), 122);
    // " 9982.83   40.2310017.83   41.43" and the last line "11657.44   67.0211675.83    67.1".
    EXPECT_EQ(rows("SELECT station, elevation, ID FROM gr WHERE ID IN (73, 74, 75, 121, 122) ORDER BY rowid"),
              (std::vector<std::string>{"9922.83|38.34|73", "9982.83|40.23|74", "10017.83|41.43|75",
                                        "11657.44|67.02|121", "11675.83|67.1|122"}));
    // The Manning pairs are read from the same kind of fixed-column lines as the ground points.
    EXPECT_EQ(rows("SELECT station, Manning FROM manntb ORDER BY rowid"),
              (std::vector<std::string>{"0|0.11", "1482.83|0.03", "10107.83|0.11"}));
    EXPECT_EQ(rows("SELECT [sta lob], [sta rob], [rlen lob], [rlen chl], [rlen rob] FROM bankstatb"),
              (std::vector<std::string>{"1482.83|10107.83|3605.53|3493.51|2321.7"}));
    // The flow and conveyance values are still read correctly where the wide numbers push the
    // separators out of their columns.
    EXPECT_EQ(rows("SELECT [q Total], [q lob], [q chl], [q rob], [Conv total], profNo FROM cs ORDER BY rowid"),
              (std::vector<std::string>{"214619|28.8|214590.1|0.12|7.300235E+07|1", "214619|40.96|214578|0|7.803041E+07|2"}));
}

// A location with four profiles, each with blocked obstructions, and 492 ground points spread over
// many lines.
TEST_F(RealCrossSections, Q128BlockedLocationWithFourProfiles)
{
    HYDROVET_REQUIRE_REAL(path, "Q128-00-00", "Q128-00-00.rep");
    const auto lines = realReportLines(path);
    const std::size_t title = findLine(lines, "REACH: Q128               RS: 8768.922") - 1;
    const std::size_t next = findLine(lines, "CROSS SECTION          RIVER:", title + 1);

    working.unitSystem = 1;
    beginLocation(*state, *out, "Q128", "Q128", 8768.922f);
    LineSource source = linesBetween(lines, title + 2, next - 1);
    readBlocks(source, *state, *out, realLayout());

    EXPECT_EQ(count("gr"), 492);
    EXPECT_EQ(rows("SELECT station, elevation FROM gr WHERE ID = 492"), (std::vector<std::string>{"9445.69|49.98"}));
    EXPECT_EQ(count("manntb"), 7);
    // The center station is (4977 + 5042) / 2 = 5009.5.
    EXPECT_EQ(rows("SELECT [sta lob], [sta rob], [center station], [rlen lob], [rlen chl], [rlen rob], cntr, exp "
                   "FROM bankstatb"),
              (std::vector<std::string>{"4977|5042|5009.5|1150|994.56|800|0.1|0.3"}));
    // opt_Block is "Yes" on all four rows: the location's flag holds for each profile read at that
    // location.
    EXPECT_EQ(rows("SELECT [eg El], wSel, [crit ws], [q Total], [q lob], [q chl], [q rob], topWid, [Conv total], "
                   "opt_Block, profNo FROM cs ORDER BY rowid"),
              (std::vector<std::string>{
                  "47.11|47.05|39.71|1644|15.67|1173.03|455.3|2351.33|84752.6|Yes|1",
                  "47.52|47.48|41.03|2357|117.96|1204.48|1034.56|3748.33|129413.2|Yes|2",
                  "47.71|47.67|41.89|2908|214.6|1279.76|1413.64|4594.78|156265.8|Yes|3",
                  "48.08|48.04|43.59|4232|499.51|1425.79|2306.7|5845.5|219266.6|Yes|4",
              }));
    EXPECT_EQ(state->profileTitles, (std::vector<std::string>{"#10", "#50", "#100", "#500"}));
}

// Every cross-section output block of both real reports: each value read equals the number in
// its "*" cell, whether the line is aligned or overflows.
TEST_F(RealCrossSections, EveryOutputBlockOfBothReportsMatchesItsCells)
{
    HYDROVET_REQUIRE_REAL(g103, "G103-00-00LH", "G103-00-00LH.rep");
    HYDROVET_REQUIRE_REAL(q128, "Q128-00-00", "Q128-00-00.rep");
    int blocks = 0;
    int overflowing = 0;
    // Each "CROSS SECTION OUTPUT" line in both reports is parsed on its own, without any location
    // state.
    for (const auto& path : {g103, q128}) {
        const auto lines = realReportLines(path);
        for (std::size_t n = 1; n < lines.size(); ++n) {
            if (!common::startsWith(lines[n], "CROSS SECTION OUTPUT"))
                continue;
            ++blocks;
            // The block is the title line and the 17 lines after it; the value rows start two
            // lines below the title.
            LineSource source = linesBetween(lines, n, n + 17);
            std::string line;
            // The title must already be in `line` when the parser is called, as it is when the
            // reading loop calls it.
            source.next(line);
            const auto output = parseCrossSectionOutput(source, line, realLayout());
            // Splitting a row at its '*' signs gives the expected value without using any columns;
            // cell 2 is the total, and cells 4, 5 and 6 are the left overbank, channel and right
            // overbank values.
            auto cell = [&](std::size_t offset, std::size_t index) {
                const auto cells = splitStars(lines[n + 2 + offset]);
                return common::readSingle(cells.at(index));
            };
            // A value row with eight cells that does not fit the tight star layout (starts 27, 63,
            // 74 and 85, width 10) is counted as overflowing.
            for (std::size_t offset = 0; offset < 15; ++offset)
                if (splitStars(lines[n + 2 + offset]).size() == 8 && !isAligned(lines[n + 2 + offset],
                        tightStarLayout({{27, 10}, {63, 10}, {74, 10}, {85, 10}})))
                    ++overflowing;
            const std::string where = path.filename().string() + " line " + std::to_string(n);
            // Each value from the column reader must equal its star cell, so an overflowing row
            // read at the wrong columns would fail here.
            EXPECT_EQ(output.egEl, cell(0, 2)) << where;
            EXPECT_EQ(output.velHead, cell(1, 2)) << where;
            EXPECT_EQ(output.wsEl, cell(2, 2)) << where;
            EXPECT_EQ(output.critWs, cell(3, 2)) << where;
            EXPECT_EQ(output.qTotal, cell(5, 2)) << where;
            EXPECT_EQ(output.qLob, cell(5, 4)) << where;
            EXPECT_EQ(output.qChl, cell(5, 5)) << where;
            EXPECT_EQ(output.qRob, cell(5, 6)) << where;
            EXPECT_EQ(output.topWidth, cell(6, 2)) << where;
            EXPECT_EQ(output.maxChlDepth, cell(8, 2)) << where;
            EXPECT_EQ(output.hydDepthLob, cell(8, 4)) << where;
            EXPECT_EQ(output.hydDepthChl, cell(8, 5)) << where;
            EXPECT_EQ(output.hydDepthRob, cell(8, 6)) << where;
            EXPECT_EQ(output.convTotal, cell(9, 2)) << where;
            EXPECT_EQ(output.minChEl, cell(11, 2)) << where;
        }
    }
    // 48 equals G103's 24 cross sections times its two profiles, as its header counts and profile
    // titles show.
    EXPECT_EQ(blocks, 48 + 400);
    // This makes sure the comparisons above really include overflowing lines.
    EXPECT_GT(overflowing, 50);  // the reports do overflow, many times
}

class HandMadeCrossSections : public ReaderFixture {};

TEST_F(HandMadeCrossSections, SiAndUndeclaredUnitsAreReadAtTheSiColumns)
{
    CsValues values;
    values.profile = "PF 1";
    values.q = "12.50";
    values.qLob = "1.25";
    values.qChl = "10.00";
    values.qRob = "1.25";
    // Unit systems 2 and 0 read the same block into identical rows; both rows get profNo 1 because
    // the title is the same.
    for (const int units : {2, 0}) {
        working.unitSystem = static_cast<std::int16_t>(units);
        LineSource source = LineSource::fromText(crlf(csOutputBlock(values, false)));
        std::string line;
        source.next(line);
        readCrossSectionOutput(source, *state, *out, line);
    }
    EXPECT_EQ(rows("SELECT [eg El], [q Total], [q lob], [q chl], [q rob], [hydro dpth rob], [min chl el], profNo "
                   "FROM cs ORDER BY rowid"),
              (std::vector<std::string>{"100.5|12.5|1.25|10|1.25|0.9|94.05|1", "100.5|12.5|1.25|10|1.25|0.9|94.05|1"}));
    // The title is listed once even though it was read twice.
    EXPECT_EQ(state->profileTitles, (std::vector<std::string>{"#PF 1"}));
}

TEST_F(HandMadeCrossSections, ProfileNamesAreListedDuringTheFirstLocationOnly)
{
    working.unitSystem = 1;
    auto readOutput = [&](const std::string& profile) {
        CsValues values;
        values.profile = profile;
        LineSource source = LineSource::fromText(crlf(csOutputBlock(values)));
        std::string line;
        source.next(line);
        readCrossSectionOutput(source, *state, *out, line);
    };
    // Two locations, at stations 10 and then 9, each with two output blocks.
    beginLocation(*state, *out, "A", "B", 10.0f);
    readOutput("PF 1");
    readOutput("PF 2");
    beginLocation(*state, *out, "A", "B", 9.0f);
    readOutput("PF 1");
    readOutput("PF 3");  // a title first met later gets the next number
    // Only titles met at the first location are listed in profileNames; "PF 3" gets a number but
    // is not added.
    EXPECT_EQ(working.profileNames, (std::vector<std::string>{"#PF 1", "#PF 2"}));
    // profNo follows the order titles are first met (PF 1 = 1, PF 2 = 2, PF 3 = 3), [Order] counts
    // locations, and seq counts all rows: 1 to 4.
    EXPECT_EQ(rows("SELECT rs, profNo, [Order], seq FROM cs ORDER BY rowid"),
              (std::vector<std::string>{"10|1|1|1", "10|2|1|2", "9|1|2|3", "9|3|2|4"}));
    // The profile count still includes PF 3.
    EXPECT_EQ(state->profileCount, 3);
}

TEST_F(HandMadeCrossSections, EndOfReportInsideTheOutputBlockIsAFailure)
{
    CsValues values;
    values.profile = "PF 1";
    auto block = csOutputBlock(values);
    // Only the first ten lines of the block are kept, so the source runs out while value rows are
    // still expected.
    block.resize(10);
    LineSource source = LineSource::fromText(crlf(block));
    std::string line;
    source.next(line);
    try {
        readCrossSectionOutput(source, *state, *out, line);
        FAIL() << "no failure";
    } catch (const ReportEnded& e) {
        EXPECT_STREQ(e.what(), "the report ends inside the cross-section output block of line 1 after line 10");
    }
    // No cs row is written when the block fails.
    EXPECT_EQ(count("cs"), 0);
}

TEST_F(HandMadeCrossSections, BlockCutShortIsAFailure)
{
    CsValues values;
    values.profile = "PF 1";
    auto block = csOutputBlock(values);
    // The eight kept lines are followed by a blank line and a new location title. The ten trailing
    // blanks keep the source from ending first, so the failure is a format error, not ReportEnded.
    block.resize(8);
    block.push_back("");
    block.push_back("CROSS SECTION");
    for (int k = 0; k < 10; ++k)
        block.push_back("");
    LineSource source = LineSource::fromText(crlf(block));
    std::string line;
    source.next(line);
    try {
        readCrossSectionOutput(source, *state, *out, line);
        FAIL() << "no failure";
    } catch (const ReportFormatError& e) {
        EXPECT_STREQ(e.what(), "the cross-section output block of line 1 is cut short at line 9");
    }
}

TEST_F(HandMadeCrossSections, LocationPairAndFlags)
{
    working.unitSystem = 1;
    // The reach is left empty here; the row shows it read as "1".
    std::vector<std::string> text = locationPair("Bob's Creek", "", "1200.5");
    text.push_back("Left Levee      Station=     120     Elevation=   101.25");
    text.push_back("Right Levee     Station=     480     Elevation=    99.75");
    text.push_back("Blocked Obstructions     num=       1");
    text.push_back("Cross Section Lid");
    CsValues values;
    values.profile = "PF 1";
    for (const auto& l : csOutputBlock(values))
        text.push_back(l);
    for (const auto& l : locationPair("Bob's Creek", "Lower", "900"))
        text.push_back(l);
    for (const auto& l : csOutputBlock(values))
        text.push_back(l);

    LineSource source = LineSource::fromText(crlf(text));
    std::string line;
    while (source.next(line)) {
        readLocationFlags(line, *state);
        const auto key = lineKey(line, true);
        if (key == "RIVER")
            readLocationPair(source, *state, *out, line);
        else if (key == "CROSS SECTION OUTPUT")
            readCrossSectionOutput(source, *state, *out, line);
    }
    // The apostrophe is dropped from the river name here and in the rows.
    EXPECT_EQ(state->firstRiver, "Bobs Creek");
    // The levee, obstruction and lid flags are written only for the first location; the second
    // location's row has Null levees, an empty opt_Block and lid 0, so the flags do not carry
    // over.
    EXPECT_EQ(rows("SELECT river_id, reach_id, rs, opt_Levee_L, elev_Levee_L, opt_Levee_R, elev_Levee_R, opt_Block, "
                   "lidOption, [Order] FROM cs ORDER BY rowid"),
              (std::vector<std::string>{"Bobs Creek|1|1200.5|Yes|101.25|Yes|99.75|Yes|1|1",
                                        "Bobs Creek|Lower|900|Null|Null|Null|Null||0|2"}));
    // After the second pair, previousStation holds the first location's station, not the current
    // 900.
    EXPECT_EQ(state->previousStation, 1200.5f);
}

TEST_F(HandMadeCrossSections, GroundPointsNotListedStayZeroAndAnEmptyCountReadsOneLine)
{
    std::vector<std::string> text = pointBlock("Station Elevation Data", "Elev",
                                               {{"0", "10"}, {"5", "8"}, {"10", "7.5"}}, 5);
    text.push_back("next");
    LineSource source = LineSource::fromText(crlf(text));
    std::string line;
    source.next(line);
    readStationElevation(source, *state, *out, line);
    // `line` is left at the last data line, not at "next".
    EXPECT_EQ(line, "       0      10       5       8      10     7.5");  // the last line read
    EXPECT_EQ(rows("SELECT station, elevation, ID FROM gr ORDER BY rowid"),
              (std::vector<std::string>{"0|10|1", "5|8|2", "10|7.5|3", "0|0|4", "0|0|5"}));

    // A count of 0 still reads one line after the two header lines.
    LineSource empty = LineSource::fromText(crlf({"Manning's n Values        num=       0", "h", "*", "x", "y"}));
    empty.next(line);
    // The reader consumes "h" and "*" as headers and then "x" as the one data line, so "y" is
    // never read.
    readManningValues(empty, *state, *out, line);
    EXPECT_EQ(line, "x");
    EXPECT_EQ(count("manntb"), 0);
}

TEST_F(HandMadeCrossSections, BankStationsWithoutLengths)
{
    // These stand in as reach lengths from earlier, to show that a bank line with no lengths
    // clears them.
    state->lastReachLengths = {1.0f, 2.0f, 3.0f};
    LineSource source = LineSource::fromText(
        crlf({"Bank Sta: Left   Right    Coeff Contr.   Expan.", "          1839 9033.84             .5       .7"}));
    std::string line;
    source.next(line);
    readBankStations(source, *state, *out, line);
    EXPECT_EQ(rows("SELECT [sta lob], [sta rob], [center station], [rlen lob], [rlen chl], [rlen rob], cntr, exp, "
                   "chlLength2 FROM bankstatb"),
              (std::vector<std::string>{"1839|9033.84|5436.42|0|0|0|0.5|0.7|0.7"}));
    EXPECT_EQ(state->lastReachLengths, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace hydrovet::extract::testing
