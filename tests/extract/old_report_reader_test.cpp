// The reader of the older report layout (HEC-RAS before 3.1), block by block, on the real 3.0.1
// report of G103-00-00LH and on small pieces of that layout.
#include "extract/report/report_fixture.h"

#include "extract/report/cross_section_block.h"
#include "extract/report/old_report_reader.h"
#include "extract/report/plan_summary.h"
#include "extract/report/report_text.h"
#include "platform/ui.h"

namespace hydrovet::extract::testing {
namespace {

using platform::RecordingUi;

// The fixture provides `state`, `out` and `working`. `loop` feeds in-memory text through the older
// layout's main reading loop and records messages in `ui`.
class OldReader : public ReaderFixture {
protected:
    // Runs the reading loop of the older layout over `text`; true when it met the table title.
    bool loop(const std::string& text)
    {
        LineSource lines = LineSource::fromText(text);
        return readOldReportLines(lines, *state, *out, ui);
    }
    RecordingUi ui;
};

// Ends every line, the last included, with CRLF as the reports do.
std::string crlfLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Each case first puts a sentinel unit system of 7 and an empty version, so the values checked can
// only have come from the lines read. The version line "2.2" gives major version "2". Any units
// text other than English or Metric gives 0. No table title is met, so the loop returns false.
TEST_F(OldReader, VersionAndUnitsLines)
{
    struct Case {
        std::string units;
        int unitSystem;
    } cases[] = {
        {"Project in English units", 1},
        {"Project in Metric units", 2},
        {"Project in SI units", 0},  // the older layout knows only "Metric units"
        {"Project in furlongs", 0},
    };
    for (const auto& c : cases) {
        working.unitSystem = 7;
        working.hecRasMajorVersion.clear();
        EXPECT_FALSE(loop(crlfLines({"", "      HEC-RAS Version 2.2  Sep 1998 ", "", c.units, ""})));
        EXPECT_EQ(working.unitSystem, c.unitSystem) << c.units;
        EXPECT_EQ(working.hecRasMajorVersion, "2");
    }
}

// Takes the "Number of:" line and the two lines after it as one joined text and reads each count
// from the end of that text. The structure count excludes cross sections: 0+0+0+2 = 2 in the real
// report and 2+3+4+5 = 14 in the made lines.
TEST_F(OldReader, HeaderCountsAreTakenFromTheEndOfTheJoinedLines)
{
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    const auto lines = realReportLines(path);
    const std::size_t first = findLine(lines, "Number of:");
    ASSERT_EQ(first, 66u);
    LineSource source = linesBetween(lines, first + 1, first + 2);
    std::string line = lines[first];
    readOlderHeaderCounts(source, *state, line);
    EXPECT_EQ(state->header.crossSections, 24);
    EXPECT_EQ(state->header.multipleOpenings, 0);
    EXPECT_EQ(state->header.culverts, 0);
    EXPECT_EQ(state->header.inlineStructures, 0);
    EXPECT_EQ(state->header.bridges, 2);
    EXPECT_EQ(working.facts.structureCount, 2);
    // After reading, `line` holds the last line taken from the source, the second continuation
    // line.
    EXPECT_EQ(line, lines[first + 2]);

    // Every count in its place, read from the end of the joined text.
    LineSource made = LineSource::fromText(crlfLines({"            Culverts       =    3    Inline Weirs      =    4",
                                                      "            Bridges        =    5"}));
    line = "Number of:  Cross Sections =  101    Mulitple Openings =    2";
    readOlderHeaderCounts(made, *state, line);
    EXPECT_EQ(state->header.crossSections, 101);
    EXPECT_EQ(state->header.multipleOpenings, 2);
    EXPECT_EQ(state->header.culverts, 3);
    EXPECT_EQ(state->header.inlineStructures, 4);
    EXPECT_EQ(state->header.bridges, 5);
    EXPECT_EQ(working.facts.structureCount, 14);
}

// Before each title, the lid flag, the blocked mark and the location's profile number are set
// nonzero, so the test can show that a title resets them. The block counter goes up by one per
// title, and the previous station takes the station read before it, starting from kNoStation.
TEST_F(OldReader, TitlesWithRiverOpenTheBlockAndItsLocation)
{
    struct Case {
        std::string title;
        std::string kind;
        bool inStructure;
    } cases[] = {
        {"CROSS SECTION          RIVER: G103-00-00 (LH) ", " ", false},
        {"BRIDGE                 RIVER: G103-00-00 (LH) ", "Bridge", true},
        {"CULVERT                RIVER: G103-00-00 (LH) ", "Culvert", true},
        {"MULTIPLE OPENING       RIVER: G103-00-00 (LH) ", "Multiple Opening", true},
    };
    int block = 0;
    float previous = kNoStation;
    for (const auto& c : cases) {
        state->lidFlag = 1;
        state->blocked = true;
        state->locationProfileNumber = 3;
        const std::string key = lineKey(c.title, false);
        ASSERT_TRUE(isOlderLocationTitleKey(key)) << key;
        // The reach's quotes are dropped and its padding is trimmed, giving "Lake Houston".
        LineSource source = LineSource::fromText(crlfLines({"REACH: Lake 'Houston'     RS: 43243   "}));
        std::string line = c.title;
        readOlderLocationTitle(key, source, *state, *out, line);
        EXPECT_EQ(state->river, "G103-00-00 (LH)");
        EXPECT_EQ(state->reach, "Lake Houston");
        EXPECT_EQ(state->station, 43243.0f);
        EXPECT_EQ(state->previousStation, previous);
        EXPECT_EQ(state->structureKind, c.kind);
        EXPECT_EQ(state->inStructure, c.inStructure);
        EXPECT_EQ(state->lidFlag, 0);
        EXPECT_FALSE(state->blocked);
        EXPECT_EQ(state->locationProfileNumber, 0);
        EXPECT_EQ(state->blockCounter, ++block);
        previous = state->station;
    }
    // An empty reach is "1"; the keys of the current layout are not titles here.
    LineSource source = LineSource::fromText(crlfLines({"REACH:                    RS: 7.5"}));
    // An empty reach becomes "1", and the quotes in the river name are dropped.
    std::string line = "CROSS SECTION          RIVER: 'Mill' Creek";
    readOlderLocationTitle(lineKey(line, false), source, *state, *out, line);
    EXPECT_EQ(state->river, "Mill Creek");
    EXPECT_EQ(state->reach, "1");
    EXPECT_EQ(state->station, 7.5f);
    // A bare key without a river part is not treated as an older location title.
    EXPECT_FALSE(isOlderLocationTitleKey("CROSS SECTION"));
    EXPECT_FALSE(isOlderLocationTitleKey("RIVER"));
    EXPECT_FALSE(isOlderLocationTitleKey("LATERAL STRUCTURE"));
}

// Places a River/Reach line before 28 lines of the real table, from its header on, and a table
// title after them, so the loop returns true. That River/Reach line gives each row its river and
// reach.
TEST_F(OldReader, EncroachmentTableAtTheOlderColumns)
{
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    const auto lines = realReportLines(path);
    const std::size_t header = findLine(lines, "RS      Profile");
    ASSERT_GT(header, 0u);
    ASSERT_TRUE(loop(crlfLines({"River = G103-00-00 (LH)  Reach = Lake Houston    "}) + [&] {
        std::string text;
        for (std::size_t n = header; n <= header + 27; ++n)
            text += lines[n] + "\r\n";
        return text + "Profile Output Table - HYDROVET\r\n";
    }()));
    const auto encr = rows("SELECT river_id, reach_id, rs, method, value1, value2, profNo FROM encr ORDER BY rowid");
    // Values that run together, as "138710107.83" does, are split at their columns into 1387 and
    // 10107.83.
    ASSERT_EQ(encr.size(), 26u);
    // "48519.40FW                     1    138710107.83": value1 and value2 run into each other.
    EXPECT_EQ(encr[0], "G103-00-00 (LH)|Lake Houston|51110.17|1|1461|7241.44|2");
    EXPECT_EQ(encr[1], "G103-00-00 (LH)|Lake Houston|48519.4|1|1387|10107.83|2");
    EXPECT_EQ(encr[23], "G103-00-00 (LH)|Lake Houston|2497.772|1|2829.92|12279.92|2");
    EXPECT_EQ(encr[25], "G103-00-00 (LH)|Lake Houston|106.78|1|620.23|7620.23|2");
}

// Reads both profiles' cross-section output blocks of the real report. The reach lengths set
// beforehand are written into each row's rlen columns, and each row gets a blank structure mark
// with a sequence that goes on counting across profiles.
TEST_F(OldReader, CrossSectionOutputOfTheRealReport)
{
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    const auto lines = realReportLines(path);
    const std::size_t title = findLine(lines, "CROSS SECTION OUTPUT");
    ASSERT_EQ(title, 217u);
    // The line after the title is a star line; the values stand on the fifteen lines after it.
    ASSERT_TRUE(isStarLine(lines[title + 1]));
    ASSERT_EQ(lines[title + 2].substr(0, 16), "* E.G. Elev (ft)");

    // Metric units are set here on purpose, to show they do not change which columns are read.
    working.unitSystem = 2;  // the older layout reads the English columns whatever the units
    state->river = "G103-00-00 (LH)";
    state->reach = "Lake Houston";
    state->station = 51110.17f;
    state->previousStation = kNoStation;
    state->csReachLengths = {1982.44f, 2590.77f, 8825.41f};
    for (int profile = 1; profile <= 2; ++profile) {
        // For profile 1 the search starts at the title itself. For profile 2 it starts one line
        // later and finds the next output block.
        const std::size_t at = findLine(lines, "CROSS SECTION OUTPUT", title + (profile - 1));
        LineSource source = linesBetween(lines, at + 1, at + 40);
        std::string line = lines[at];
        readOlderCrossSectionOutput(source, *state, *out, line);
        EXPECT_TRUE(isStarLine(line));  // the closing line of the block
        EXPECT_EQ(state->locationProfileNumber, profile);
        EXPECT_EQ(state->profileCount, profile);
    }
    // Each block's profile name is collected in order.
    EXPECT_EQ(working.profileNames, (std::vector<std::string>{"#100yr", "#FW"}));
    EXPECT_EQ(rows("SELECT [eg El], [vel head], wSel, [crit ws], [q Total], [q lob], [q chl], [q rob], topWid, "
                   "[Max chl dpth], [hydro dpth lob], [hydro dpth chl], [hydro dpth rob], [Conv total], "
                   "[min chl el], [rlen lob], [rlen chl], [rlen rob], struc, profNo, seq FROM cs ORDER BY rowid"),
              (std::vector<std::string>{
                  "50.05|0.03|50.01|0|121724|411.36|121244.9|67.73|6249.96|25.27|5.36|14.81|2.29|2.128432E+07|24.74|"
                  "1982.44|2590.77|8825.41| |1|1",
                  "50.93|0.03|50.9|0|121724|434.79|121289.2|0|5780.44|26.16|8.24|15.7|0|2.342839E+07|24.74|"
                  "1982.44|2590.77|8825.41| |2|2"}));
}

// Two locations, 200 and 100, each have three outputs named "#PF". The expected profNo restarts at
// 1, 2, 3 at each location, Order counts the locations 1 and 2, and seq runs 1 to 6 across all of
// them.
TEST_F(OldReader, ProfilesAreNumberedByOrderWithinEachLocation)
{
    // Three outputs with the same title at one location still number 1, 2, 3; the names are
    // listed during the first location only.
    auto output = [](const std::string& profile) {
        // A block is its title, a 95-star line, fifteen value lines and a closing star line.
        std::vector<std::string> block{"CROSS SECTION OUTPUT    Profile " + profile, std::string(95, '*')};
        for (int k = 0; k < 15; ++k)
            block.push_back("* Value                  *    1.00  * Element                *    2.00  *    3.00  *"
                            "    4.00  *");
        block.push_back(std::string(95, '*'));
        return block;
    };
    std::vector<std::string> report{"", " HEC-RAS Version 3.0.1  Mar 2001", "Project in English units"};
    for (const std::string station : {"200", "100"}) {
        report.push_back("CROSS SECTION          RIVER: Creek");
        report.push_back("REACH: Main               RS: " + station);
        for (int k = 0; k < 3; ++k)
            for (const auto& l : output("#PF")) report.push_back(l);
    }
    report.push_back("Profile Output Table - HYDROVET");
    ASSERT_TRUE(loop(crlfLines(report)));
    EXPECT_EQ(rows("SELECT rs, profNo, [Order], seq FROM cs ORDER BY rowid"),
              (std::vector<std::string>{"200|1|1|1", "200|2|1|2", "200|3|1|3", "100|1|2|4", "100|2|2|5", "100|3|2|6"}));
    EXPECT_EQ(working.profileNames, (std::vector<std::string>{"#PF", "#PF", "#PF"}));
    EXPECT_EQ(state->profileCount, 3);
    EXPECT_EQ(working.hecRasMajorVersion, "3");
}

TEST_F(OldReader, ACrossSectionOutputCutShortIsAFailureWithItsLine)
{
    std::vector<std::string> report{"CROSS SECTION          RIVER: Creek", "REACH: Main               RS: 200",
                                    "CROSS SECTION OUTPUT    Profile #PF", std::string(95, '*'),
                                    "* E.G. Elev (ft)         *   50.05  * Element                *  Left OB *"};
    // The text ends after one value line, which raises ReportEnded.
    EXPECT_THROW(loop(crlfLines(report)), ReportEnded);
    report.push_back("Warning: a line of text where the block goes on");
    for (int k = 0; k < 14; ++k) report.push_back("* x *");
    // Once lines do follow, the warning line where a value line belongs raises a format error
    // instead.
    EXPECT_THROW(loop(crlfLines(report)), ReportFormatError);
}

// 400 cross-section outputs are 100 sections times four profiles. Each structure block adds one
// structure row and two cs rows, so 44 bridge blocks and 36 culvert blocks give (44+36) × 2 = 160
// cs rows with a structure mark.
TEST_F(OldReader, EveryOutputBlockOfAnotherRealReportIsRead)
{
    // Q128-00-00: HEC-RAS 3.0.1, 100 cross sections, four profiles, 11 bridges and 8 culverts,
    // ending with another program's table: the loop reads it all and finds no table of this
    // program.
    HYDROVET_REQUIRE_REAL(path, "Q128-00-00", "Q128-00-00.rep");
    const auto lines = realReportLines(path);
    std::int64_t outputs = 0;
    for (const auto& line : lines)
        outputs += common::startsWith(line, "CROSS SECTION OUTPUT    Profile ") ? 1 : 0;
    ASSERT_EQ(outputs, 400);
    // Reads straight from the file instead of from joined text.
    LineSource source = LineSource::open(path);
    // No table title of this program is met, so the loop returns false after reading everything.
    EXPECT_FALSE(readOldReportLines(source, *state, *out, ui));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cs WHERE struc = ' '"), (std::vector<std::string>{"400"}));
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT rs) FROM cs WHERE struc = ' '"), (std::vector<std::string>{"100"}));
    EXPECT_EQ(rows("SELECT MIN(profNo), MAX(profNo) FROM cs WHERE struc = ' '"), (std::vector<std::string>{"1|4"}));
    EXPECT_EQ(working.profileNames.size(), 4u);
    EXPECT_EQ(state->profileCount, 4);
    // The report's English units give unit system 1.
    EXPECT_EQ(working.unitSystem, 1);
    // 44 bridge and 36 culvert output blocks: a row each and two cs rows each.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM bridge"), (std::vector<std::string>{"44"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM culvert"), (std::vector<std::string>{"36"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cs WHERE struc <> ' '"), (std::vector<std::string>{"160"}));
}

}  // namespace
}  // namespace hydrovet::extract::testing
