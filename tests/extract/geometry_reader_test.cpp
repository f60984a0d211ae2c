// The geometry file reader on a hand-made file with the traps of real files (numbers run
// together, blank and "0" stations, areas without elevation) and on real HEC-RAS geometry files.
#include <gtest/gtest.h>

#include <filesystem>

#include "extract/derive/check_db_fixture.h"
#include "extract/geometry_reader.h"

namespace hydrovet::extract {
namespace {

namespace fs = std::filesystem;

// Root of the source tree, taken from the HYDROVET_SOURCE_DIR macro, so the hand-made fixture is
// found whatever directory the tests run in.
const fs::path kSourceDir = HYDROVET_SOURCE_DIR;

// Builds on test::DerivationDbTest for state, ui, dir and the rows/insert helpers, and adds
// queries that render the geometry and ineff tables as pipe-joined strings in the form the
// expectations spell out.
class GeometryReaderTest : public test::DerivationDbTest {
protected:
    // Ordered by rowid so the expected rows follow the order in which the reader inserts sections;
    // NULL columns come back as "Null".
    std::vector<std::string> geometry() {
        return rows("SELECT river_id, reach_id, rs, seqno, inEffNum, inEffOpt, leveeOpt_L, sta_L, elv_L, leveeOpt_R, "
                    "sta_R, elv_R, blockOpt FROM geometry ORDER BY rowid");
    }
    // The bracketed names are columns whose names hold spaces.
    std::vector<std::string> ineff() {
        return rows("SELECT river_id, reach_id, rs, [sta left], [sta right], elevation, Number FROM ineff "
                    "ORDER BY rowid");
    }
    // Every call overwrites the same dir/model.g01, so the failure cases all report one path,
    // which the expected causes hold as '@'.
    void useFile(const std::string& text) {
        test::writeFile(dir / "model.g01", text);
        state.geometryFile = (dir / "model.g01").string();
    }
    // The file may be absent from the shared directory; the tests that use it check for it and
    // skip.
    fs::path realFile(const std::string& relative) {
        const fs::path path = test::sharedDir() / "hecras" / relative;
        return path;
    }
};

// Preloads culverts, lateral structures, a permanent section and an ineff row so that the
// expectations can show what the reader updates, what it replaces and what it leaves alone.
TEST_F(GeometryReaderTest, HandMadeFileFillsGeometryIneffAndCulverts) {
    state.geometryFile = (kSourceDir / "tests/extract/geometry_reader_hand.g01").string();
    // The names carry trailing spaces, and the culvert query below expects them back unchanged.
    insertAll("culvert",
              {{{"river_id", "Bears Run"}, {"reach_id", "Upper"}, {"rs", 250.0f}, {"Name", "Boxs One    "},
                {"profNo", 1}, {"rise", 6.0f}, {"culv inv el up", 100.0f}, {"culv inv el dn", 99.5f}, {"DepthBlock", 9.0f}},
               {{"river_id", "Bears Run"}, {"reach_id", "Upper"}, {"rs", 250.0f}, {"Name", "Pipe Two    "},
                {"profNo", 1}, {"rise", 4.0f}, {"culv inv el up", 100.25f}, {"culv inv el dn", 99.75f}, {"DepthBlock", 2.0f}}});
    // Both start at -9999; only the one on Bears Run/Upper at 150 is expected to be set (to -1),
    // while the one on river Other keeps -9999.
    state.facts.lateralStructures = {{"Other", "Upper", 150.0f, -9999, "Lateral Weirs"},
                                     {"Bears Run", "Upper", 150.0f, -9999, "Lateral Weirs"}};
    // Stale entries: after the read, neither the "Old" ineff row nor the "Old" permanent section
    // remains.
    state.facts.permanentIneffSections = {{"Old", "Old", 1.0f}};
    insert("ineff", {{"river_id", "Old"}});

    // 0 means success, and a successful read shows no message at all.
    ASSERT_EQ(getGeometryData(state, ui), 0);
    EXPECT_TRUE(ui.messages.empty());

    // seqno numbers the five sections 1 to 5 in file order. Sections 250 and 150 carry the
    // culverts and the lateral weir and have no values of their own. Row 300 has two normal areas
    // (inEffOpt 0) and a left levee at 10.5/18.5. Row 200 has four blocked areas (-1) and blockOpt
    // -1, and row 100 has a right levee at 55/30.5.
    EXPECT_EQ(geometry(), (std::vector<std::string>{
                              "Bears Run|Upper|300|1|2|0|-1|10.5|18.5|0|0|0|Null",
                              "Bears Run|Upper|250|2|Null|Null|Null|Null|Null|Null|Null|Null|Null",
                              "Bears Run|Upper|200|3|4|-1|Null|Null|Null|Null|Null|Null|-1",
                              "Bears Run|Upper|150|4|Null|Null|Null|Null|Null|Null|Null|Null|Null",
                              "Bears Run|Upper|100|5|2|0|0|0|0|-1|55|30.5|Null",
                          }));
    // Number keeps the count the file announces, so station 200 shows 4 although only three of its
    // areas survive.
    EXPECT_EQ(ineff(), (std::vector<std::string>{
                           // Normal areas: a blank start is the first ground station, a "0" end
                           // the last, a blank elevation the highest ground point.
                           "Bears Run|Upper|300|0|20|21|2",
                           "Bears Run|Upper|300|40|60.7|19.5|2",
                           // Blocked areas read by column: "0" is the section's end, numbers
                           // that run together are apart, an area without left station is
                           // dropped, one without elevation keeps the last one read.
                           "Bears Run|Upper|200|100.5|130.5|23|4",
                           "Bears Run|Upper|200|1000.5|11021.93|24.5|4",
                           "Bears Run|Upper|200|600|1200|25|4",
                       }));
    // Boxs One ends with both inverts 1.5 higher (100 to 101.5, 99.5 to 101) and its rise 1.5
    // lower (6 to 4.5), in step with its new DepthBlock of 1.5. Pipe Two ends with DepthBlock 0
    // and its other values unchanged.
    EXPECT_EQ(rows("SELECT Name, DepthBlock, [culv inv el up], [culv inv el dn], rise FROM culvert ORDER BY rowid"),
              (std::vector<std::string>{"Boxs One    |1.5|101.5|101|4.5", "Pipe Two    |0|100.25|99.75|4"}));

    // A structure on another river is left untouched; the matching one is set to -1.
    EXPECT_EQ(state.facts.lateralStructures[0].wsCriteria, -9999);
    EXPECT_EQ(state.facts.lateralStructures[1].wsCriteria, -1);
    // The single permanent section read from the file replaces the preloaded "Old" entry.
    ASSERT_EQ(state.facts.permanentIneffSections.size(), 1u);
    EXPECT_EQ(state.facts.permanentIneffSections[0].river, "Bears Run");
    EXPECT_EQ(state.facts.permanentIneffSections[0].reach, "Upper");
    EXPECT_EQ(state.facts.permanentIneffSections[0].station, 300.0f);
}

// Each case gives the file text, the number of geometry rows expected to remain after the failure,
// and the second line of the message. A count of 1 shows that the section read before the bad line
// is kept.
TEST_F(GeometryReaderTest, FailuresShowTheMessageWithTheirCauseAndKeepEarlierRows) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t geometryRows;
        std::string cause;  // second line of the message, after the file's path
    };
    const std::string head = "River Reach=R,A\r\nType RM Length L Ch R = 1 ,10,1,1,1\r\n";
    // Ten numbers in 8-character columns, that is five station/elevation pairs on one line.
    const std::string points = "       0      20    10.5      18      20   12.25      30      12      40      15\r\n";
    // Worked sizes for the cut-short cases. "#Sta/Elev= 7" means 14 values; the first points line
    // holds 10, so the next line needs 4 × 8 = 32 characters and has 29. Two areas of three values
    // need 2 × 3 × 8 = 48 characters, against 38 and 32. The type-3 section of "structures only"
    // still writes a row, yet the file counts as having no cross section.
    const std::vector<Case> cases = {
        {"levee line with five values", head + "Levee=-1,1,2,0,5\r\n", 1,
         "a levee line needs six values: Levee=-1,1,2,0,5 (line 3 of the geometry file @)"},
        {"ineffective count without option", head + "#XS Ineff= 2\r\n", 1,
         "no option in: #XS Ineff= 2 (line 3 of the geometry file @)"},
        {"section line without river station", "River Reach=R,A\r\nType RM Length L Ch R = 1\r\n", 0,
         "no river station in: Type RM Length L Ch R = 1 (line 2 of the geometry file @)"},
        {"empty file", "", 0, "the geometry file @ holds no cross section"},
        {"structures only", "River Reach=R,A\r\nType RM Length L Ch R = 3 ,10,1,1,1\r\n", 1,
         "the geometry file @ holds no cross section"},
        {"file ends inside the ground points", head + "#Sta/Elev= 7 \r\n" + points, 1,
         "the geometry file @ ends inside the block of line 3"},
        {"file ends inside the blocked areas", head + "#XS Ineff= 4 ,-1 \r\n       0     177   216.4     303     420   216.4     677     930   216.4\r\n", 1,
         "the geometry file @ ends inside the block of line 3"},
        {"file ends before the permanent areas", head + "Permanent Ineff=\r\n", 1,
         "the geometry file @ ends inside the block of line 3"},
        {"count above the points there are", head + "#Sta/Elev= 7 \r\n" + points + "#Mann= 3 , 0 , 0 \r\n", 1,
         "the block of line 3 ends before the values it announces: line 5 of the geometry file @ is \"#Mann=\""},
        {"count above the normal areas there are", head + "#XS Ineff= 2 , 0 \r\nBank Sta=20,40\r\n", 1,
         "the block of line 3 ends before the values it announces: line 4 of the geometry file @ is \"Bank Sta=\""},
        {"last point cut inside its elevation", head + "#Sta/Elev= 7 \r\n" + points + "      50      19    60.7     \r\n",
         1,
         "line 5 of the geometry file @ is cut short: the block of line 3 needs 32 characters on it, the line has 29"},
        {"blocked area cut inside its right station",
         head + "#XS Ineff= 2 ,-1 \r\n       0   130.5      23  1000.511021.\r\n", 1,
         "line 4 of the geometry file @ is cut short: the block of line 3 needs 48 characters on it, the line has 38"},
        {"normal areas cut", head + "#XS Ineff= 2 , 0 \r\n              20              40\r\n", 1,
         "line 4 of the geometry file @ is cut short: the block of line 3 needs 48 characters on it, the line has 32"},
        {"line of absurd length", head + std::string(70000, ' ') + "\r\n", 1,
         "line 3 of @ is longer than 65536 characters"},
    };
    // The path that replaces '@' in each expected cause; it matches because useFile always writes
    // this same file.
    const std::string path = (dir / "model.g01").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ui gathers messages across calls, so each case starts empty to make the size-1 check
        // hold.
        ui.messages.clear();
        useFile(c.text);
        EXPECT_EQ(getGeometryData(state, ui), -1);
        ASSERT_EQ(ui.messages.size(), 1u);
        std::string cause = c.cause;
        // Each cause holds exactly one '@', the place where the file path goes.
        cause.replace(cause.find('@'), 1, path);
        EXPECT_EQ(ui.messages[0].text, "ERROR: getGeometryData()\r\n" + cause);
        EXPECT_EQ(ui.messages[0].icon, platform::Icon::Critical);
        // Shows that the rows written before the failure stay in the table.
        EXPECT_EQ(geometry().size(), c.geometryRows);
    }

    ui.messages.clear();
    // A path that is never written, for the open failure, which has its own message with no line
    // number.
    state.geometryFile = (dir / "absent.g01").string();
    EXPECT_EQ(getGeometryData(state, ui), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: getGeometryData()\r\nthe geometry file " + state.geometryFile +
                                       " cannot be opened");
}

TEST_F(GeometryReaderTest, LinesEndingInCrLfLfOrALoneCrReadAlike) {
    const std::string hand = test::readFile(kSourceDir / "tests/extract/geometry_reader_hand.g01");
    std::string lf;  // the fixture with LF line ends whatever it has on disk
    for (char c : hand)
        if (c != '\r') lf += c;
    // crlf and cr rebuild the file with a single ending style; mixed cycles through three styles.
    std::string crlf, cr, mixed;
    int n = 0;
    for (char c : lf) {
        if (c != '\n') {
            crlf += c, cr += c, mixed += c;
            continue;
        }
        crlf += "\r\n";
        cr += '\r';
        // The line ends cycle through CR LF, LF and lone CR, so every style follows every other
        // somewhere in the file.
        mixed += (n % 3 == 0) ? "\r\n" : (n % 3 == 1) ? "\n" : "\r";
        ++n;
    }
    std::vector<std::string> first;
    // Runs the same fixture once per line-ending style through the full reader.
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"CR LF", crlf}, {"LF", lf}, {"lone CR", cr}, {"mixed", mixed}}) {
        SCOPED_TRACE(name);
        ui.messages.clear();
        useFile(text);
        ASSERT_EQ(getGeometryData(state, ui), 0);
        EXPECT_TRUE(ui.messages.empty());
        std::vector<std::string> all = geometry();
        const auto areas = ineff();
        all.insert(all.end(), areas.begin(), areas.end());
        // Five geometry rows plus five ineff rows, the same counts as in the hand-made test.
        EXPECT_EQ(all.size(), 10u);
        // The first variant's rows become the reference, and every later variant must match it
        // exactly.
        if (first.empty())
            first = all;
        else
            EXPECT_EQ(all, first);
    }
}

// A file with Reach= lines and no River line. "Mixed Reach " ends up as both river and reach,
// trailing space dropped, and the blank Reach= gives "1" for both. seqno runs on across reaches
// (1, 2), and station "0.5682  " loses its padding.
TEST_F(GeometryReaderTest, ReachOnlyFileNamesTheRiverLikeItsReach) {
    useFile("Reach=Mixed Reach \r\nType RM Length L Ch R =1,0.5682  ,,100,,0,0,0\r\n"
            "Reach=\r\nType RM Length L Ch R =1,0.25,,100,,0,0,0\r\n");
    ASSERT_EQ(getGeometryData(state, ui), 0);
    EXPECT_EQ(rows("SELECT river_id, reach_id, rs, seqno FROM geometry ORDER BY rowid"),
              (std::vector<std::string>{"Mixed Reach|Mixed Reach|0.5682|1", "1|1|0.25|2"}));
}

// HEC-RAS 3.0.1: blocked areas whose numbers run together ("8191.0411021.93"), normal areas
// with "0" stations, blocked obstructions.
TEST_F(GeometryReaderTest, RealFileLakeHouston) {
    const fs::path file = realFile("G103-00-00LH/G103-00-00LH.g02");
    // Real project files live outside the repository; without them the test is skipped, not
    // failed.
    if (!fs::exists(file)) GTEST_SKIP() << "the real HEC-RAS files are not there: " << file;
    state.geometryFile = file.string();
    ASSERT_EQ(getGeometryData(state, ui), 0);
    // The "0" left stations belong to sections with normal areas (Number 2 or 3 per the rows).
    // 8191.04|11021.93 come from the run-together text quoted above.
    EXPECT_EQ(ineff(), (std::vector<std::string>{
                           "G103-00-00LH|G1030000LH_0001|43408.39|153.34|2058.34|62.08|3",
                           "G103-00-00LH|G1030000LH_0001|43408.39|2791.23|6870.95|62.08|3",
                           "G103-00-00LH|G1030000LH_0001|43408.39|8191.04|11021.93|62.08|3",
                           "G103-00-00LH|G1030000LH_0001|43076.9|0|2063.3|60.5|3",
                           "G103-00-00LH|G1030000LH_0001|43076.9|2784.75|6785.91|60.5|3",
                           "G103-00-00LH|G1030000LH_0001|43076.9|8196.8|10970.92|60.5|3",
                           "G103-00-00LH|G1030000LH_0001|31712.46|465.09|1015.09|56.3|2",
                           "G103-00-00LH|G1030000LH_0001|31712.46|4958.29|465.09|56.3|2",
                           "G103-00-00LH|G1030000LH_0001|31655.28|0|1037|56.3|2",
                           "G103-00-00LH|G1030000LH_0001|31655.28|4958|5899.58|56.3|2",
                       }));
    // Count and bounds agree with seqno numbering the 26 sections from 1 to 26.
    EXPECT_EQ(rows("SELECT count(*), min(seqno), max(seqno) FROM geometry"), std::vector<std::string>{"26|1|26"});
    // The three sections with blocked obstructions, in file order.
    EXPECT_EQ(rows("SELECT rs FROM geometry WHERE blockOpt = -1 ORDER BY rowid"),
              (std::vector<std::string>{"2497.772", "216.724", "106.78"}));
    // The four sections with ineffective areas: -1 marks blocked areas, 0 marks the normal form.
    EXPECT_EQ(rows("SELECT rs, inEffNum, inEffOpt FROM geometry WHERE inEffNum IS NOT NULL ORDER BY rowid"),
              (std::vector<std::string>{"43408.39|3|-1", "43076.9|3|-1", "31712.46|2|0", "31655.28|2|0"}));
    // The file has no permanent areas, so the list stays empty.
    EXPECT_TRUE(state.facts.permanentIneffSections.empty());
}

// HEC-RAS 4.x: four blocked areas over two lines, levees on either bank, interpolated stations.
TEST_F(GeometryReaderTest, RealFileMultipleOpenings) {
    const fs::path file = realFile("hec-steady-examples/MULTOPEN.g02");
    // Skipped when the shared real files are absent.
    if (!fs::exists(file)) GTEST_SKIP() << "the real HEC-RAS files are not there: " << file;
    state.geometryFile = file.string();
    ASSERT_EQ(getGeometryData(state, ui), 0);
    // Four areas per section, all read at each of the two stations, with the count 4 on every row.
    EXPECT_EQ(rows("SELECT rs, [sta left], [sta right], elevation, Number FROM ineff ORDER BY rowid"),
              (std::vector<std::string>{"5.41|0|177|216.4|4", "5.41|303|420|216.4|4", "5.41|677|930|216.4|4",
                                        "5.41|1270|1850|216.4|4", "5.39|0|177|216|4", "5.39|303|420|216|4",
                                        "5.39|677|930|216|4", "5.39|1270|1850|216|4"}));
    // A side without a levee shows 0|0|0, and only sections with a levee line have a non-NULL
    // leveeOpt_L.
    EXPECT_EQ(rows("SELECT rs, leveeOpt_L, sta_L, elv_L, leveeOpt_R, sta_R, elv_R FROM geometry "
                   "WHERE leveeOpt_L IS NOT NULL ORDER BY rowid"),
              (std::vector<std::string>{"5.99|-1|866|214.8|0|0|0", "5.76|0|0|0|-1|906|214.3",
                                        "5.29|-1|223|209.6|-1|676|210.5", "5.21|0|0|0|-1|383.6|209.29",
                                        "5.13|0|0|0|-1|358|209", "5.065|0|0|0|-1|365.5|208.6",
                                        "5|0|0|0|-1|518|209"}));
    // All 16 sections fall under one river and one reach.
    EXPECT_EQ(rows("SELECT count(*), river_id, reach_id FROM geometry"),
              std::vector<std::string>{"16|Beaver Creek|Kentwood"});
}

}  // namespace
}  // namespace hydrovet::extract
