// The structure order: bounding sections of every structure, field sets, reach limits, ground end
// points.
#include <gtest/gtest.h>

#include "extract/derive/check_db_fixture.h"
#include "extract/derive/struc_order.h"

namespace hydrovet::extract {
namespace {

// One station of the modelled river, in report order; model() turns it into one bankstatb row, or
// two rows for a structure.
struct Location {
    std::string reach;
    float rs;
    std::string kind;  // "" for a cross section; else the kind text of both sides ("Bridge")
};

// Fixture over the derivation database: model() fills bankstatb as a report would list it, and
// labels() reads back the tmp table that createStrucOrder builds from it.
class StrucOrderTest : public test::DerivationDbTest {
protected:
    // bankstatb rows in report order: a cross section once, a structure with its two sides.
    void model(const std::vector<Location>& locations) {
        // All rows are collected first and inserted in one insertAll call, so rowid order equals
        // the order of the locations vector; every row gets bank stations 10 and 20.
        std::vector<test::Fields> out;
        for (const auto& l : locations) {
            auto row = [&](const std::string& struc) {
                out.push_back({{"river_id", "River"}, {"reach_id", l.reach}, {"rs", l.rs}, {"struc", struc},
                               {"sta lob", 10.0}, {"sta rob", 20.0}});
            };
            // A cross section is stored with struc " " (one space), the same value the readers
            // below match with Struc = ' '.
            if (l.kind.empty()) {
                row(" ");
            } else {
                // The upstream side is inserted before the downstream side;
                // ReplacesTheTableAndKeepsTheUpstreamSide shows tmp holds one row per structure,
                // named by its kind alone.
                row(l.kind + "-Up");
                row(l.kind + "-Dn");
            }
        }
        insertAll("bankstatb", out);
    }

    // rs | Struc | Secno_1 | Struc_1 | secnostruc1 | Secno_2 | struc_2 | secnostruc2 | oddEven
    std::vector<std::string> labels() {
        // Each row comes back as its columns joined by "|", with SQL NULL shown as "Null"; ORDER
        // BY rowid keeps the bankstatb order.
        return rows("SELECT RS, Struc, Secno_1, Struc_1, secnostruc1, Secno_2, struc_2, secnostruc2, oddEven "
                    "FROM tmp ORDER BY rowid");
    }
};

// Worked example: the bridge at 250 is structure 1 (oddEven 1, odd, so field set 1); 400 and 300
// above it become Sections 4 and 3, 200 and 100 below become 2 and 1, each tagged with "B" and
// station 250; 500 and 50 lie outside its reach and stay Null.
TEST_F(StrucOrderTest, LabelsTwoSectionsOnEachSideOfABridge) {
    model({{"A", 500, ""}, {"A", 400, ""}, {"A", 300, ""}, {"A", 250, "Bridge"}, {"A", 200, ""}, {"A", 100, ""},
           {"A", 50, ""}});
    // createStrucOrder returns 0 on success and -1 on failure, as FailureShowsItsMessage shows.
    ASSERT_EQ(createStrucOrder(state, ui), 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(labels(), (std::vector<std::string>{
                            "500| |Null|Null|Null|Null|Null|Null|Null",
                            "400| |4|B|250|Null|Null|Null|Null",
                            "300| |3|B|250|Null|Null|Null|Null",
                            "250|Bridge|Null|Null|250|Null|Null|250|1",
                            "200| |2|B|250|Null|Null|Null|Null",
                            "100| |1|B|250|Null|Null|Null|Null",
                            "50| |Null|Null|Null|Null|Null|Null|Null",
                        }));
}

// Structures are numbered 1 to 4 down the table; odd ones label in set 1 and even ones in set 2,
// so 300 is both Section 2 of the bridge (set 1) and Section 3 of the culvert (set 2). Kind texts
// are shortened in Struc ("Inline", "MultiOpen") and the letter is the first character of the
// kind.
TEST_F(StrucOrderTest, SectionBetweenTwoStructuresHoldsBothLabels) {
    model({{"A", 500, ""}, {"A", 400, "Bridge"}, {"A", 300, ""}, {"A", 250, "Culvert"}, {"A", 200, ""},
           {"A", 100, "Inline Weir"}, {"A", 50, ""}, {"A", 40, "Multiple Opening"}, {"A", 30, ""}});
    ASSERT_EQ(createStrucOrder(state, ui), 0);
    EXPECT_EQ(labels(), (std::vector<std::string>{
                            "500| |3|B|400|Null|Null|Null|Null",
                            "400|Bridge|Null|Null|400|Null|Null|400|1",
                            "300| |2|B|400|3|C|250|Null",
                            "250|Culvert|Null|Null|250|Null|Null|250|2",
                            "200| |3|I|100|2|C|250|Null",
                            "100|Inline|Null|Null|100|Null|Null|100|3",
                            "50| |2|I|100|3|M|40|Null",
                            "40|MultiOpen|Null|Null|40|Null|Null|40|4",
                            "30| |Null|Null|Null|2|M|40|Null",
                        }));
}

// Every structure is counted, so a structure's field set is the parity of its oddEven, which is
// how every reader of tmp finds its sections; two adjacent bridges do not shift the culvert below.
TEST_F(StrucOrderTest, AdjacentBridgesThenCulvertKeepFieldSetByOddEven) {
    // Bridge 700 is oddEven 1 and bridge 650 oddEven 2, so the culvert is 3 and labels in set 1
    // again; the 700 bridge gets no Sections 2 and 1 because the next row below it is the other
    // bridge.
    model({{"A", 900, ""}, {"A", 800, ""}, {"A", 700, "Bridge"}, {"A", 650, "Bridge"}, {"A", 600, ""},
           {"A", 500, ""}, {"A", 400, "Culvert"}, {"A", 300, ""}, {"A", 200, ""}});
    ASSERT_EQ(createStrucOrder(state, ui), 0);
    EXPECT_EQ(labels(), (std::vector<std::string>{
                            "900| |4|B|700|Null|Null|Null|Null",
                            "800| |3|B|700|4|B|650|Null",
                            "700|Bridge|Null|Null|700|Null|Null|700|1",
                            "650|Bridge|Null|Null|650|Null|Null|650|2",
                            "600| |4|C|400|2|B|650|Null",
                            "500| |3|C|400|1|B|650|Null",
                            "400|Culvert|Null|Null|400|Null|Null|400|3",
                            "300| |2|C|400|Null|Null|Null|Null",
                            "200| |1|C|400|Null|Null|Null|Null",
                        }));

    // As a reader finds the sections: the set of oddEven's parity, secnostruc = the station.
    auto sectionsOf = [&](int oddEven, float rs) {
        // The field set comes only from structureFieldSet, so oddEven 1, 2, 3 read sets 1, 2, 1
        // respectively.
        const std::string n = structureFieldSet(oddEven) == 1 ? "1" : "2";
        auto& db = open();
        // A structure's sections are the cross-section rows (Struc = ' ') whose secnostruc in its
        // set equals the structure's station.
        auto st = db.prepare("SELECT RS, Secno_" + n + " FROM tmp WHERE secnostruc" + n + " = ? AND Struc = ' ' "
                             "ORDER BY rowid");
        st.bindAll({rs});
        std::string out;
        while (st.step()) out += common::singleText(st.row().single("RS")) + ":" +
                                 std::to_string(st.row().integer("Secno_" + n)) + " ";
        return out;
    };
    // Bridge 700 only has Sections 4 and 3; its set-1 labels at 600 and 500 were taken over by the
    // culvert at 400.
    EXPECT_EQ(sectionsOf(1, 700), "900:4 800:3 ");
    EXPECT_EQ(sectionsOf(2, 650), "800:4 600:2 500:1 ");
    // The culvert reads 600 and 500 from set 1 even though those rows also carry bridge 650's
    // labels in set 2.
    EXPECT_EQ(sectionsOf(3, 400), "600:4 500:3 300:2 200:1 ");
}

// Table-driven edge cases at the start and end of the table and for an unrecognised kind.
TEST_F(StrucOrderTest, LabelsAtTheEndsOfTheTable) {
    struct Case {
        const char* name;
        std::vector<Location> model;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"structure in row 0 labels nothing above",
         {{"A", 300, "Bridge"}, {"A", 200, ""}},
         {"300|Bridge|Null|Null|300|Null|Null|300|1", "200| |2|B|300|Null|Null|Null|Null"}},
        {"structure in row 1 labels row 0 as 3",
         {{"A", 400, ""}, {"A", 300, "Culvert"}, {"A", 200, ""}, {"A", 100, ""}},
         {"400| |3|C|300|Null|Null|Null|Null", "300|Culvert|Null|Null|300|Null|Null|300|1",
          "200| |2|C|300|Null|Null|Null|Null", "100| |1|C|300|Null|Null|Null|Null"}},
        {"Section 2 as the last row gets no Section 1",
         {{"A", 400, ""}, {"A", 300, ""}, {"A", 200, "Bridge"}, {"A", 100, ""}},
         {"400| |4|B|200|Null|Null|Null|Null", "300| |3|B|200|Null|Null|Null|Null",
          "200|Bridge|Null|Null|200|Null|Null|200|1", "100| |2|B|200|Null|Null|Null|Null"}},
        {"an even structure in row 3 labels the rows above it",
         {{"A", 500, ""}, {"A", 400, "Bridge"}, {"A", 300, ""}, {"A", 200, "Culvert"}, {"A", 100, ""}},
         {"500| |3|B|400|Null|Null|Null|Null", "400|Bridge|Null|Null|400|Null|Null|400|1",
          "300| |2|B|400|3|C|200|Null", "200|Culvert|Null|Null|200|Null|Null|200|2",
          "100| |Null|Null|Null|2|C|200|Null"}},
        {"an unknown kind is a culvert labelled upstream with its own letter",
         {{"A", 400, ""}, {"A", 300, "Xyz"}, {"A", 200, ""}},
         {"400| |3|X|300|Null|Null|Null|Null", "300|Culvert|Null|Null|300|Null|Null|300|1",
          "200| |2|C|300|Null|Null|Null|Null"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // bankstatb keeps rows between iterations, so it is emptied before each case; tmp is
        // rebuilt by createStrucOrder itself.
        open().exec("DELETE FROM bankstatb");
        model(c.model);
        ASSERT_EQ(createStrucOrder(state, ui), 0);
        EXPECT_EQ(labels(), c.expected);
    }
}

// Both runs check that labelling stops at a change of reach_id, in either direction.
TEST_F(StrucOrderTest, LabelsStayWithinTheStructuresReach) {
    // A bridge at the foot of reach A: reach B's first sections are not its Sections 2 and 1.
    // A culvert at the head of reach B: reach A's last sections are not its Sections 3 and 4.
    model({{"A", 500, ""}, {"A", 400, ""}, {"A", 300, "Bridge"}, {"B", 900, "Culvert"}, {"B", 800, ""},
           {"B", 700, ""}});
    ASSERT_EQ(createStrucOrder(state, ui), 0);
    EXPECT_EQ(labels(), (std::vector<std::string>{
                            "500| |4|B|300|Null|Null|Null|Null",
                            "400| |3|B|300|Null|Null|Null|Null",
                            "300|Bridge|Null|Null|300|Null|Null|300|1",
                            "900|Culvert|Null|Null|900|Null|Null|900|2",
                            "800| |Null|Null|Null|2|C|900|Null",
                            "700| |Null|Null|Null|1|C|900|Null",
                        }));

    // Second layout: the bridge's labels stop at 200, and reach B's rows are left fully Null.
    open().exec("DELETE FROM bankstatb");
    model({{"A", 500, ""}, {"A", 300, "Bridge"}, {"A", 200, ""}, {"B", 900, ""}, {"B", 800, ""}});
    ASSERT_EQ(createStrucOrder(state, ui), 0);
    EXPECT_EQ(labels(), (std::vector<std::string>{
                            "500| |3|B|300|Null|Null|Null|Null",
                            "300|Bridge|Null|Null|300|Null|Null|300|1",
                            "200| |2|B|300|Null|Null|Null|Null",
                            "900| |Null|Null|Null|Null|Null|Null|Null",
                            "800| |Null|Null|Null|Null|Null|Null|Null",
                        }));
}

// Worked example: at 300 the points sort by ID to 1, 2, 3, so staL/staElvL come from ID 1 (0.1,
// 20.5) and staR/staElvR from ID 3 (99.9, 21.75); 100 has no gr rows and stays Null.
TEST_F(StrucOrderTest, GroundEndPointsOfEachRowsOwnSection) {
    model({{"A", 300, ""}, {"A", 200, "Bridge"}, {"A", 100, ""}});
    // Points stored out of number order: the first and last are taken by ID.
    insertAll("gr", {{{"river_id", "River"}, {"reach_id", "A"}, {"rs", 300.0f}, {"struc", " "},
                      {"station", 5.5f}, {"elevation", 12.25f}, {"ID", 2}},
                     {{"river_id", "River"}, {"reach_id", "A"}, {"rs", 300.0f}, {"struc", " "},
                      {"station", 0.1f}, {"elevation", 20.5f}, {"ID", 1}},
                     {{"river_id", "River"}, {"reach_id", "A"}, {"rs", 300.0f}, {"struc", " "},
                      {"station", 99.9f}, {"elevation", 21.75f}, {"ID", 3}}});
    // The bridge row takes its own (upstream) side, not the points of both sides.
    ground("River", "A", 200, "Bridge-Up", {{1, 31}, {50, 25}, {80, 32}});
    // The downstream side has points further out (-5 and 95), which shows the bridge row reads
    // only Bridge-Up: its ends are (1, 31) and (80, 32).
    ground("River", "A", 200, "Bridge-Dn", {{-5, 40}, {50, 24}, {70, 30}, {95, 41}});
    ASSERT_EQ(createStrucOrder(state, ui), 0);
    EXPECT_EQ(rows("SELECT RS, staL, staElvL, staR, staElvR FROM tmp ORDER BY rowid"),
              (std::vector<std::string>{"300|0.1|20.5|99.9|21.75", "200|1|31|80|32", "100|Null|Null|Null|Null"}));
}

// The pre-filled "Old" row must disappear, so createStrucOrder replaces tmp rather than appending
// to it.
TEST_F(StrucOrderTest, ReplacesTheTableAndKeepsTheUpstreamSide) {
    insert("tmp", {{"River_id", "Old"}, {"Reach_id", "Old"}, {"RS", 1.0f}, {"Struc", " "}});
    insertAll("bankstatb", {{{"river_id", "R"}, {"reach_id", "1"}, {"rs", 2.5f}, {"struc", "Bridge-Up"}},
                            {{"river_id", "R"}, {"reach_id", "1"}, {"rs", 2.5f}, {"struc", "Bridge-Dn"}},
                            {{"river_id", "R"}, {"reach_id", "1"}, {"rs", 1.5f}, {"struc", " "}}});
    ASSERT_EQ(createStrucOrder(state, ui), 0);
    EXPECT_EQ(rows("SELECT River_id, Reach_id, RS, Struc FROM tmp ORDER BY rowid"),
              (std::vector<std::string>{"R|1|2.5|Bridge", "R|1|1.5| "}));
}

TEST_F(StrucOrderTest, FailureShowsItsMessage) {
    // Pointing appDir at a directory that does not exist makes createStrucOrder fail; it then
    // returns -1 and shows exactly one Critical message.
    state.appDir = dir / "missing";
    EXPECT_EQ(createStrucOrder(state, ui), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: createStrucOrder()");
    EXPECT_EQ(ui.messages[0].icon, platform::Icon::Critical);
}

}  // namespace
}  // namespace hydrovet::extract
