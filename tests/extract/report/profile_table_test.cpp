// The profile output table: the real table of G103-00-00LH.rep and hand-made tables for the row
// shapes, lateral structures, interpolated sections, culverts, inline structures and multiple
// openings.
#include "extract/report/report_fixture.h"
#include "extract/report/report_builder.h"

#include "extract/report/profile_table.h"
#include "extract/report/report_text.h"

namespace hydrovet::extract::testing {
namespace {

// Reader fixture with two helpers: one feeds hand-made table text to readProfileTable, the other
// reads back hydrovet's identity columns in insertion order.
class ProfileTable : public ReaderFixture {
protected:
    // Reads a table given from its title line.
    long readTable(const std::vector<std::string>& text, const TableRules& rules = {})
    {
        // The lines are joined with CR LF, the line ends of HEC-RAS reports, before the source is
        // built.
        LineSource source = LineSource::fromText(crlf(text));
        std::string title;
        // The title line is consumed here, so readProfileTable starts at the header's first star
        // line, just as the real-report test starts its source one line after the title.
        source.next(title);
        // The result counts table rows taken, not hydrovet rows written. A structure row that gets
        // Up and Dn twins writes two rows for one taken: the culvert test takes 6 and writes 10,
        // the inline test takes 4 and writes 9.
        return readProfileTable(source, *state, *out, rules);
    }
    std::vector<std::string> hydrovet()
    {
        // Only the location, structure, profile, sequence and opening columns are selected, so the
        // expectations stay short; rows() prints nulls as "Null".
        return rows("SELECT river_id, reach_id, rs, struc, profNo, seq, multiopen, culvGrpID FROM hydrovet "
                    "ORDER BY rowid");
    }
};

// Twelve value cells, one per value column of tableHeaderRiverProfile. Only the first (Froude #
// Chl) varies, so a test can tell rows apart or put a word such as "Inl Struct" in its place; top
// width 250 and right stagnation 95 show up in the checks.
std::vector<std::string> values(const std::string& first)
{
    return {first, "250.00", "1.02", "0.50", "10.00", "12.00", "50.00", "88.00", "90.00", "94.05", "5.00", "95.00"};
}

// The five header lines of a table with the given column header.
std::vector<std::string> header(const std::string& columns)
{
    // Title, star line, column line, units line and closing star line; the tests vary only the
    // column line, which sets the label columns (River, Reach, Profile) their rows must carry.
    return {"Profile Output Table - HYDROVET", std::string(150, '*'), columns, "*  (ft) *", std::string(150, '*')};
}

TEST_F(ProfileTable, RealG103TableGivesOneRowPerCsRowWithBridgeSides)
{
    // Skips the test when the shared folder of real HEC-RAS files is absent.
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    const auto lines = realReportLines(path);
    const std::size_t title = findLine(lines, "Profile Output Table - HYDROVET");
    ASSERT_GT(title, 0u);
    // The table has neither a river nor a profile column; the river is the report's first.
    state->firstRiver = "G103-00-00 (LH)";
    // The report ran two profiles, so profNo in the rows below alternates 1, 2.
    state->profileCount = 2;
    working.hecRasMajorVersion = "3";
    // Unlike readTable, the source starts at the line after the title and runs to the report's
    // last line.
    LineSource source = linesBetween(lines, title + 1, lines.size() - 1);
    // 56 rows taken and 56 hydrovet rows counted: in this table each taken row writes exactly one
    // row, because both bridge sides are printed.
    EXPECT_EQ(readProfileTable(source, *state, *out), 56);
    EXPECT_EQ(state->hydrovetRowCount, 56);

    const auto all = rows("SELECT river_id, reach_id, rs, struc, Froude, topwdthAct, ConvRatio, ProfDeltaWs, "
                          "LeftStaEff, encStaL, CenterStation, encStaR, RghtStaEff, minChEl, LeftStagn, RightStagn, "
                          "profNo, seq, multiopen, culvGrpID FROM hydrovet ORDER BY rowid");
    ASSERT_EQ(all.size(), 56u);
    // First location, profile 1, seq 1. Numbers come back in their shortest single-precision text
    // (2.128432E+07), and multiopen and culvGrpID stay null outside multiple openings.
    EXPECT_EQ(all[0], "G103-00-00 (LH)|Lake Houston|51110.17|  |0.07|6249.96|2.128432E+07|0|1325.1|0|4445.28|0|"
                      "7989.46|24.74|0|0|1|1|Null|Null");
    EXPECT_EQ(all[1], "G103-00-00 (LH)|Lake Houston|51110.17|  |0.06|5780.44|2.342839E+07|0.89|1461|1461|4445.28|"
                      "7241.44|7241.44|24.74|0|0|2|2|Null|Null");
    EXPECT_EQ(all[55], "G103-00-00 (LH)|Lake Houston|106.78|  |0.03|6969.1|1.128796E+08|1|639.37|620.23|4120.23|"
                       "7620.23|7608.47|-0.86|0|0|2|56|Null|Null");

    // "43243   BR U" for both profiles, then "BR D": both sides are "Bridge #1", no twin rows.
    const auto structures = rows("SELECT rs, struc, profNo, seq FROM hydrovet WHERE struc <> '' ORDER BY rowid");
    // Each bridge station gives a run of four seq numbers: Up for profiles 1 and 2, then Dn for 1
    // and 2.
    EXPECT_EQ(structures, (std::vector<std::string>{
                              "43243|Bridge #1-Up|1|11", "43243|Bridge #1-Up|2|12", "43243|Bridge #1-Dn|1|13",
                              "43243|Bridge #1-Dn|2|14", "31684|Bridge #1-Up|1|27", "31684|Bridge #1-Up|2|28",
                              "31684|Bridge #1-Dn|1|29", "31684|Bridge #1-Dn|2|30"}));
    // Plain rows carry two blanks and number their profiles 1, 2 at every location.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM hydrovet WHERE struc = '  ' AND profNo = 1"), (std::vector<std::string>{"24"}));
    // 24 plain rows per profile plus the 8 bridge rows make the 56.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM hydrovet WHERE struc = '  ' AND profNo = 2"), (std::vector<std::string>{"24"}));
    EXPECT_TRUE(working.facts.lateralStructures.empty());
    EXPECT_TRUE(working.facts.interpolatedSections.empty());
}

TEST_F(ProfileTable, RealSeparatorRowIsTheBlankRow)
{
    HYDROVET_REQUIRE_REAL(path, "G103-00-00LH", "G103-00-00LH.rep");
    const auto lines = realReportLines(path);
    const std::size_t title = findLine(lines, "Profile Output Table - HYDROVET");
    // The line seven below the title, once trimmed, must equal kBlankTableRow.
    EXPECT_EQ(common::trim(lines[title + 7]), kBlankTableRow);
}

TEST_F(ProfileTable, RiverAndProfileColumnsInterpolatedLateralAndSkippedRows)
{
    state->profileCount = 2;
    auto text = tableHeaderRiverProfile();
    text.push_back(tableRow("Alpha", "Upper", "1200", "PF 1", values("0.45")));
    text.push_back(tableRow("Alpha", "Upper", "1200", "PF 2", values("0.46")));
    // A row of three empty label cells and no values. It is neither counted nor written.
    text.push_back("*" + std::string(12, ' ') + "*" + std::string(12, ' ') + "*" + std::string(12, ' ') + "*");
    // The star after 1150 marks an interpolated section. The row is stored at station 1150 and
    // recorded in facts.interpolatedSections, once per profile row.
    text.push_back(tableRow("Alpha", "Upper", "1150*", "PF 1", values("0.47")));
    text.push_back(tableRow("Alpha", "Upper", "1150*", "PF 2", values("0.48")));
    // Lateral structure rows ("Lat Struct" and "Lat. RC") write no hydrovet row and are not
    // counted. Each is recorded in facts.lateralStructures with its type.
    text.push_back(tableRow("Alpha", "Upper", "1100 Lat Struct", "PF 1", values("0.1")));
    text.push_back(tableRow("Alpha", "Upper", "1090 Lat. RC", "PF 1", values("0.1")));
    // A stray column line, a star line and an empty line in mid-table are skipped, and reading
    // goes on with the rows at 900.
    text.push_back("* Left Conv *  Right Conv *");
    text.push_back(std::string(210, '*'));
    text.push_back("");
    // The reach cell is empty, so these rows take state->defaultReach, which is set to "1" below.
    text.push_back(tableRow("Alpha", "", "900", "PF 1", values("0.5")));
    text.push_back(tableRow("Alpha", "", "900", "PF 2", values("0.51")));

    state->defaultReach = "1";
    // 6 = two rows each at 1200, 1150 and 900; the two lateral rows are left out of the count.
    EXPECT_EQ(readTable(text), 6);
    EXPECT_EQ(hydrovet(), (std::vector<std::string>{
                              "Alpha|Upper|1200|  |1|1|Null|Null", "Alpha|Upper|1200|  |2|2|Null|Null",
                              "Alpha|Upper|1150|  |1|3|Null|Null", "Alpha|Upper|1150|  |2|4|Null|Null",
                              "Alpha|1|900|  |1|5|Null|Null", "Alpha|1|900|  |2|6|Null|Null"}));
    // The interpolated rows' values start one piece later.
    EXPECT_EQ(rows("SELECT Froude, topwdthAct, RightStagn FROM hydrovet WHERE rs = 1150 ORDER BY rowid"),
              (std::vector<std::string>{"0.47|250|95", "0.48|250|95"}));

    const auto& facts = working.facts;
    // Two entries, one for each profile row at 1150.
    ASSERT_EQ(facts.interpolatedSections.size(), 2u);
    EXPECT_EQ(facts.interpolatedSections[0].river, "Alpha");
    EXPECT_EQ(facts.interpolatedSections[0].reach, "Upper");
    EXPECT_EQ(facts.interpolatedSections[0].station, 1150.0f);
    ASSERT_EQ(facts.lateralStructures.size(), 2u);
    // The types are long names: "Lat Struct" gives "Lateral Weirs" and "Lat. RC" gives "Lateral
    // Weir Rating Curve".
    EXPECT_EQ(facts.lateralStructures[0].type, "Lateral Weirs");
    EXPECT_EQ(facts.lateralStructures[0].river, "Alpha");
    EXPECT_EQ(facts.lateralStructures[0].reach, "Upper");
    EXPECT_EQ(facts.lateralStructures[0].station, 1100.0f);
    EXPECT_EQ(facts.lateralStructures[0].wsCriteria, -9999);
    EXPECT_EQ(facts.lateralStructures[1].type, "Lateral Weir Rating Curve");
    EXPECT_EQ(facts.lateralStructures[1].station, 1090.0f);
}

// With latStruct off, "Lat Struct" is not treated as a lateral structure. The row is taken as a
// structure of that name and gets Up and Dn twin rows, so one taken row writes two. With no
// profile column, profNo is 0.
TEST_F(ProfileTable, OlderRulesDoNotKnowLatStructOrTheProfileColumn)
{
    state->profileCount = 1;
    state->firstRiver = "Alpha";
    auto text = header("* Reach       * River Sta   *Froude # Chl *");
    std::string row = "* Upper       * 1100 Lat Struct*";
    for (const auto& v : values("0.4"))
        row += padLeft(v, 12) + " *";
    text.push_back(row);
    TableRules older;
    older.replaceDoubleStar = false;
    older.latStruct = false;
    older.olderRowShapes = true;
    EXPECT_EQ(readTable(text, older), 1);
    EXPECT_EQ(hydrovet(), (std::vector<std::string>{"Alpha|Upper|1100|Lat Struct-Up|0|1|Null|Null",
                                                    "Alpha|Upper|1100|Lat Struct-Dn|0|2|Null|Null"}));
    EXPECT_TRUE(working.facts.lateralStructures.empty());
}

TEST_F(ProfileTable, WithoutRiverColumnEveryRowGetsTheFirstRiverInEveryVersion)
{
    // Under both major versions a table without a river column gives every row the first river.
    // State and hydrovet are reset on each pass, so seq starts again at 1.
    for (const std::string version : {"3", "4"}) {
        SCOPED_TRACE(version);
        state = std::make_unique<ReaderState>(working);
        db->exec("DELETE FROM hydrovet");
        working.hecRasMajorVersion = version;
        state->firstRiver = "Alpha Creek";
        state->profileCount = 2;
        auto text = header("* Reach       * River Sta   * Profile     *Froude # Chl *");
        for (const char* profile : {"PF 1", "PF 2"}) {
            std::string row = "* " + padRight("Upper", 12) + "* " + padRight("800", 12) + "* " + padRight(profile, 12) + "*";
            for (const auto& v : values("0.3"))
                row += padLeft(v, 12) + " *";
            text.push_back(row);
        }
        EXPECT_EQ(readTable(text), 2);
        EXPECT_EQ(hydrovet(), (std::vector<std::string>{"Alpha Creek|Upper|800|  |1|1|Null|Null",
                                                        "Alpha Creek|Upper|800|  |2|2|Null|Null"}));
    }
}

TEST_F(ProfileTable, CulvertsGetTwinRowsAndTwoCulvertsAdvanceEverySecondRow)
{
    state->profileCount = 2;
    // The key is river-reach-station with 2 culverts. profNo advances only after both culverts'
    // rows, as the expected order below shows.
    state->structures.culvertStructures.push_back({"Alpha-Upper-800", 2});
    auto text = header("* River       * Reach       * River Sta   *Froude # Chl *");
    auto row = [](const std::string& station) {
        std::string r = "* " + padRight("Alpha", 12) + "* " + padRight("Upper", 12) + "* " + padRight(station, 12) + "*";
        for (const auto& v : values("0.2"))
            r += padLeft(v, 12) + " *";
        return r;
    };
    text.push_back(row("850"));
    // For each profile the report prints Culvert #1 and then Culvert #2. Each row writes an Up and
    // a Dn row, so these four rows write eight: profile 1 for the first two rows, profile 2 for
    // the next two.
    text.push_back(row("800 Culvert #1"));
    text.push_back(row("800 Culvert #2"));
    text.push_back(row("800 Culvert #1"));
    text.push_back(row("800 Culvert #2"));
    text.push_back(row("750"));
    // 6 rows taken and 10 written; the plain rows at 850 and 750 each write a single profile-1
    // row.
    EXPECT_EQ(readTable(text), 6);
    EXPECT_EQ(rows("SELECT rs, struc, profNo FROM hydrovet ORDER BY rowid"),
              (std::vector<std::string>{"850|  |1", "800|Culvert #1-Up|1", "800|Culvert #1-Dn|1", "800|Culvert #2-Up|1",
                                        "800|Culvert #2-Dn|1", "800|Culvert #1-Up|2", "800|Culvert #1-Dn|2",
                                        "800|Culvert #2-Up|2", "800|Culvert #2-Dn|2", "750|  |1"}));
}

TEST_F(ProfileTable, InlineStructurePrintedOnceGivesTwoRowsPerProfile)
{
    state->profileCount = 3;
    auto text = tableHeaderRiverProfile();
    text.push_back(tableRow("Alpha", "Upper", "720", "PF 1", values("0.3")));
    text.push_back(tableRow("Alpha", "Upper", "720", "PF 2", values("0.3")));
    text.push_back(tableRow("Alpha", "Upper", "720", "PF 3", values("0.3")));
    // "Inl Struct" stands where the Froude number would be. Printed once for profile 1, it writes
    // Up and Dn rows for all three profiles with Froude 0, while the other values (top width 250)
    // stay in their columns.
    text.push_back(tableRow("Alpha", "Upper", "700", "PF 1", values("Inl Struct")));
    EXPECT_EQ(readTable(text), 4);
    EXPECT_EQ(rows("SELECT rs, struc, profNo, Froude, topwdthAct FROM hydrovet WHERE rs = 700 ORDER BY rowid"),
              (std::vector<std::string>{"700|Inline Weir-Up|1|0|250", "700|Inline Weir-Dn|1|0|250",
                                        "700|Inline Weir-Up|2|0|250", "700|Inline Weir-Dn|2|0|250",
                                        "700|Inline Weir-Up|3|0|250", "700|Inline Weir-Dn|3|0|250"}));
    // 9 = three rows at 720 plus six at 700, against 4 rows taken.
    EXPECT_EQ(state->hydrovetRowCount, 9);
}

TEST_F(ProfileTable, RowsThatAreNotTakenAndRowsOfAnotherShape)
{
    state->profileCount = 1;
    auto text = header("* River       * Reach       * River Sta   *Froude # Chl *");
    // Builds a row with `count` value cells: values() is cut down, or padded with "1.00", to that
    // length.
    auto row = [](const std::string& station, std::size_t count, const std::string& first) {
        std::string r = "* " + padRight("Alpha", 12) + "* " + padRight("Upper", 12) + "* " + padRight(station, 12) + "*";
        auto v = values(first);
        v.resize(count, "1.00");
        for (const auto& value : v)
            r += padLeft(value, 12) + " *";
        return r;
    };
    text.push_back(row("600", 12, "0.9"));
    text.push_back(row("590", 15, "0.8"));  // more than 18 pieces: not taken
    text.push_back(row("", 12, "0.7"));     // no river station: not taken
    text.push_back(row("580", 11, "0.6"));  // 15 pieces: goes on with the previous row's values
    // Two rows are taken: the 600 row, and the 580 row, which carries the 600 row's values (Froude
    // 0.9) with an empty river and reach and station -9999. The rows at 590 and with no station
    // neither count nor alter those carried values.
    EXPECT_EQ(readTable(text), 2);
    EXPECT_EQ(rows("SELECT river_id, reach_id, rs, struc, Froude, profNo FROM hydrovet ORDER BY rowid"),
              (std::vector<std::string>{"Alpha|Upper|600|  |0.9|1", "||-9999|  |0.9|1"}));
}

TEST_F(ProfileTable, MultipleOpeningsNumberTheirOpeningsByCycle)
{
    state->profileCount = 2;
    auto& lists = state->structures;
    // Two multiple openings with one culvert group each. The culvert's name, with its trailing
    // blanks removed ("Box 1   " becomes "Box 1"), takes the place of the table's "Culv Grp #1"
    // text.
    lists.multipleOpenings.push_back({"Alpha-Upper-600", 1, 1});
    lists.multipleOpeningCulverts.push_back({"Alpha-Upper-600", 1, "Box 1   ", -1});
    lists.multipleOpenings.push_back({"Alpha-Upper-500", 0, 1});
    lists.multipleOpeningCulverts.push_back({"Alpha-Upper-500", 1, "Pipe", 0});
    auto text = header("* River       * Reach       * River Sta   *Froude # Chl *");
    auto row = [](const std::string& station) {
        // The cell is 16 wide because "600 Culv Grp #1" is 15 characters long.
        std::string r = "* " + padRight("Alpha", 12) + "* " + padRight("Upper", 12) + "* " + padRight(station, 16) + "*";
        for (const auto& v : values("0.2"))
            r += padLeft(v, 12) + " *";
        return r;
    };
    text.push_back(row("650"));
    // The Up side comes first, then Dn; within each side, profile 1 then profile 2, each printing
    // the bridge row and then the culvert-group row.
    for (int side = 0; side < 2; ++side)
        for (int profile = 0; profile < 2; ++profile) {
            text.push_back(row("600 Bridge #1"));
            text.push_back(row("600 Culv Grp #1"));
        }
    text.push_back(row("550"));
    text.push_back(row("500 Culv Grp #1"));
    text.push_back(row("500 Culv Grp #1"));
    // 12 rows taken: 650, eight at 600, 550 and two at 500. 14 are written because each 500 row
    // gets Up and Dn twins, while each printed side at 600 writes one row. The bridge is opening
    // 1; the culvert group is opening 2 with culvGrpID 1.
    EXPECT_EQ(readTable(text), 12);
    EXPECT_EQ(rows("SELECT rs, struc, profNo, multiopen, culvGrpID FROM hydrovet ORDER BY rowid"),
              (std::vector<std::string>{
                  "650|  |1|Null|Null",
                  "600|Bridge #1-Up|1|1|Null", "600|Box 1-Up|1|2|1", "600|Bridge #1-Up|2|1|Null", "600|Box 1-Up|2|2|1",
                  "600|Bridge #1-Dn|1|1|Null", "600|Box 1-Dn|1|2|1", "600|Bridge #1-Dn|2|1|Null", "600|Box 1-Dn|2|2|1",
                  "550|  |1|Null|Null",
                  "500|Pipe-Up|1|2|1", "500|Pipe-Dn|1|2|1", "500|Pipe-Up|2|2|1", "500|Pipe-Dn|2|2|1",
              }));
}

TEST_F(ProfileTable, ReportEndingInsideTheHeaderIsAFailure)
{
    // The text ends after the column line, before the header's closing star line, so
    // readProfileTable throws ReportEnded instead of returning a count.
    EXPECT_THROW(readTable({"Profile Output Table - HYDROVET", std::string(50, '*'), "* Reach *"}), ReportEnded);
}

}  // namespace
}  // namespace hydrovet::extract::testing
