// The structure check driver on small hand-made databases: refusals, the summary table and its
// lid messages, the field sets of tmp after adjacent structures, per-structure reset of the
// section values, names with apostrophes, structures of two reaches at one station, and the
// failure of a sub-check and of the driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/structure/structure_context.h"
#include "extract/derive/struc_order.h"
#include "structure_fixture.h"

namespace hydrovet::checks::structure_test {
namespace {

using platform::Icon;

class StrucDriver : public StructureFixture {
protected:
    // A bridge at 100 bounded by 130 (4), 120 (3), 90 (2), 80 (1), natural profile only.
    void oneBridge() {
        section(130, 4, 100);
        section(120, 3, 100);
        structureRow(100, "Bridge", 1, {"Bridge #1"});
        section(90, 2, 100);
        section(80, 1, 100);
        bridge(100);
    }
};

// Each case writes "old report" into creek.br first. The expectations that this text is unchanged
// and that no creek.br.tmp is left show that a refusal touches neither file.
TEST_F(StrucDriver, RefusalsShowTheirMessageAndKeepTheOldReport) {
    oneBridge();
    struct Case {
        const char* what;
        int structureCount;
        int natural;
        bool emptyTmp;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"no structure", 0, 1, false, "No structure in this project."},
        {"no profile", 1, 0, false, "You must select Natural or Floodway profile."},
        {"tmp without structure rows", 1, 1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(dir / "creek.br", "old report\r\n");
        // Removes every structure row of tmp. This is the last case, so the deletion cannot affect
        // the earlier ones.
        if (c.emptyTmp) exec("DELETE FROM tmp WHERE [struc] <> ' '");
        state.facts.structureCount = c.structureCount;
        state.naturalProfile = c.natural;
        // Cleared so that each case counts only the messages of its own run.
        ui.messages.clear();
        const CheckResult result = run();
        EXPECT_FALSE(result.completed);
        EXPECT_TRUE(result.findings.empty());
        EXPECT_EQ(test::readFile(dir / "creek.br"), "old report\r\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "creek.br.tmp"));
        if (c.message) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, c.message);
            EXPECT_EQ(ui.messages[0].icon, Icon::Information);
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

TEST_F(StrucDriver, SummaryTableAndLidMessages) {
    // No section number or structure station is given, so this tmp row bounds nothing. It has a
    // lid, a water surface of 52 and an energy grade of 52.4.
    section(140, std::nullopt, std::nullopt, 1, {1}, 52.0f, 52.4f, 1);  // lid, bounds nothing
    section(130, 4, 100);
    section(120, 3, 100, 1, {1}, 50.0f, 50.5f, 1);  // lid, Section 3
    structureRow(100, "Bridge", 1, {"Bridge #1"});
    section(90, 2, 100);
    section(80, 1, 100);
    bridge(100);
    // The lateral structure at 85 is listed after the stations of the reach, on its own line " 85
    // Lateral Weirs".
    state.facts.lateralStructures = {{"Creek", "Upper", 85.0f, -9999, "Lateral Weirs"}};
    const CheckResult result = run();
    ASSERT_TRUE(result.completed);
    const std::vector<std::string> expected{
        "RS       MaxLoChord     MnTpRd    EGEL      WSEL      MinChEl   Structure",
        std::string(79, '-'),
        "Creek,Upper",
        " 140                              52.4      52        45       Lid",
        " 130                              50.5      50        45 ",
        " 120                              50.5      50        45       Lid",
        " 100     55             58        51        50.8      45       Bridge #1-Up",
        " 100     55             58        50.9      50.7      45       Bridge #1-Dn",
        " 90                               50.5      50        45 ",
        " 80                               50.5      50        45 ",
        " 85     Lateral Weirs",
        std::string(79, '-'),
        "",
        "River Station:  140 ",
        "ST GD 08  'Cross Section Lid' option is used for this section.",
        "          Instead, Bridge or Culvert option should be used.",
        "          Cross section Lid option may be used to model small obstructions,",
        "          such as pipe crossing, or the type of flow through the lid sections",
        "          and the main stream is in supercritical flow.",
        "",
        "",
        std::string(79, '-'),
    };
    const std::vector<std::string> lines = reportLines();
    // The first twelve lines are the report heading, and the table begins at index 12. This
    // assertion guards the slice below.
    ASSERT_GE(lines.size(), 12u + expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 12, lines.begin() + 12 + static_cast<long>(expected.size())),
              expected);
    EXPECT_EQ(lines[0], "                           HYDROVET Program: Structure Check");
    EXPECT_EQ(lines.back(), "---END");
    // A completed report ends with an empty line followed by "---END".
    EXPECT_EQ(lines[lines.size() - 2], "");
    // The lid at Section 3 is judged by the geometry check, in its own words.
    EXPECT_EQ(linesOf(result, "ST GD 08", 1),
              (std::vector<std::string>{"RS:       120 ",
                                        "ST GD 08  'Cross Section Lid' option is used for this section. ",
                                        "          Cross section lid data must be removed from this section,",
                                        "          unless the structure is modeled as culverts in series."}));
    // The geometry-check finding for the lid at Section 3 is the second finding overall and
    // carries section number 3.
    EXPECT_EQ(result.findings[1].section, 3);
}

// Two bridges next to each other and then a culvert, labelled by the structure order itself:
// each structure reads the sections from the field set its number labelled them in.
TEST_F(StrucDriver, AdjacentBridgesThenACulvertReadTheirOwnSections) {
    // Bridges are at 450 and 300 and the culvert is at 150, with two plain sections between each
    // pair. Stations 400/350 and 250/200 therefore serve two structures at once: Sections 2 and 1
    // of one, and Sections 4 and 3 of the next.
    const std::vector<std::pair<float, std::string>> stations{
        {600, " "}, {500, " "}, {450, "Bridge #1-Up"}, {450, "Bridge #1-Dn"}, {400, " "}, {350, " "},
        {300, "Bridge #1-Up"}, {300, "Bridge #1-Dn"}, {250, " "}, {200, " "}, {150, "Culvert #1-Up"},
        {150, "Culvert #1-Dn"}, {100, " "}, {50, " "}};
    for (const auto& [rs, struc] : stations) row("bankstatb", {{"rs", rs}, {"struc", struc}});
    // The tmp order, with its section numbers and field sets, is built by createStrucOrder from
    // the bankstatb rows and is not written by hand. Zero is expected on success.
    ASSERT_EQ(extract::createStrucOrder(state, ui), 0);
    // Only plain sections get cs and hydrovet rows. The water surface is rs/10, so station 600
    // gets 60 and an energy grade of 60.5.
    for (const auto& [rs, struc] : stations) {
        if (struc != " ") continue;
        row("cs", {{"rs", rs}, {"struc", " "}, {"profNo", 1}, {"seq", ++seq}, {"wSel", rs / 10.0f},
                   {"eg El", rs / 10.0f + 0.5f}, {"rlen chl", 50.0f}, {"lidOption", 0}});
        row("hydrovet", {{"rs", rs}, {"struc", "  "}, {"profNo", 1}, {"seq", seq}, {"topwdthAct", 100.0f}});
    }
    bridge(450);
    bridge(300);
    row("culvert", {{"rs", 150.0f}, {"Name", "Culvert #1  "}, {"profNo", 1}, {"desc", "Box"}});
    state.facts.structureCount = 3;
    ASSERT_TRUE(run().completed);

    // The first eleven columns (section number and station) of the rows of the n-th section table.
    const auto sectionRows = [this](int nth) {
        const std::vector<std::string> table =
            block("Sec  River    Length   WSEL      Surch.    EGEL      TopWidth", "", nth);
        std::vector<std::string> out;
        for (std::size_t i = 3; i < table.size() && table[i] != std::string(79, '-'); ++i)
            out.push_back(table[i].substr(0, 11));
        return out;
    };
    EXPECT_EQ(sectionRows(0), (std::vector<std::string>{" 4   600   ", " 3   500   ", " 2   400   ", " 1   350   "}));
    // The second table repeats 400 and 350 as Sections 4 and 3 after they served as Sections 2 and
    // 1 of the first table. This shows the two field sets were read apart.
    EXPECT_EQ(sectionRows(1), (std::vector<std::string>{" 4   400   ", " 3   350   ", " 2   250   ", " 1   200   "}));
    EXPECT_EQ(sectionRows(2), (std::vector<std::string>{" 4   250   ", " 3   200   ", " 2   100   ", " 1   50    "}));
}

// A structure without a Section 3 shows its inline weir's upstream water surface as 0, not the
// value the structure before it stored.
TEST_F(StrucDriver, SectionValuesStartAfreshForEachStructure) {
    section(300, 4, 250);
    // Section 3 of the first weir has a water surface of 53.25 and an energy grade of 53.75.
    section(280, 3, 250, 1, {1}, 53.25f, 53.75f);
    structureRow(250, "Inline", 1, {"Inline Weir"});
    section(240, 2, 250);
    section(230, 1, 250);
    // The structure and its one section (190) use odd-even and field set 2, and no tmp row names
    // Sections 3 or 4 for station 200.
    structureRow(200, "Inline", 2, {"Inline Weir"});  // nothing above it: no Sections 3 and 4
    section(190, 2, 200, 2);
    for (float rs : {250.0f, 200.0f})
        row("inline", {{"rs", rs}, {"gate name", ""}, {"profNo", 1}, {"seq", 1}, {"MnTpRdU", 56.0f}});
    state.facts.structureCount = 2;
    ASSERT_TRUE(run().completed);
    const std::vector<std::string> lines = reportLines();
    std::vector<std::string> upstream;
    for (const std::string& line : lines)
        if (line.find("Inline Weir-Up") != std::string::npos) upstream.push_back(line);
    ASSERT_EQ(upstream.size(), 2u);
    // The 30.00 is the reach length of the structure rows and the 280 is their top width. The
    // second line shows 0 where the first shows Section 3's 53.25 and 53.75.
    EXPECT_EQ(upstream[0], "     250     30.00     53.25               53.75     280      Inline Weir-Up");
    EXPECT_EQ(upstream[1], "     200     30.00     0                   0         280      Inline Weir-Up");
}

// A bridge whose name holds an apostrophe, and a culvert on another reach at the same station:
// each structure lists only its own records.
TEST_F(StrucDriver, NamesWithApostrophesAndTwoReachesAtOneStation) {
    section(130, 4, 100);
    section(120, 3, 100);
    structureRow(100, "Bridge", 1, {"Bridge O'Brien's"});
    section(90, 2, 100);
    bridge(100, "Bridge O'Brien's");
    // Rows from here on carry reach "Lower", so the culvert uses the same stations as the bridge
    // on another reach.
    reach = "Lower";
    // The Lower reach's sections use field set 2, matching the structure's odd-even of 2.
    section(130, 4, 100, 2);
    section(120, 3, 100, 2);
    structureRow(100, "Culvert", 2, {"Culvert #1"});
    // The name is padded to twelve characters, which is what the flow-table row is compared
    // against below.
    row("culvert", {{"rs", 100.0f}, {"Name", "Culvert #1  "}, {"profNo", 1}, {"desc", "Lower culvert"},
                    {"culv ws in", 49.5f}, {"group", 1}});
    state.facts.structureCount = 2;
    ASSERT_TRUE(run().completed);
    const std::vector<std::string> lines = reportLines();
    const auto count = [&lines](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count(" 100     55             58        51        50.8      45       Bridge O'Brien's-Up"), 1);
    EXPECT_EQ(count("Description:                                     Bridge Bridge O'Brien's"), 1);
    EXPECT_EQ(count("Description:                                     Lower culvert"), 1);
    EXPECT_EQ(count("Bridge Name:    Bridge O'Brien's"), 1);
    // The culvert's reach has no bridge record, so its flow table lists the culvert alone.
    const std::vector<std::string> flows = block("Name          Q Total.  Q Struc   Q Weir    Selected Method     Flow Type",
                                                 "GEOMETRIC CHECK", 1);
    ASSERT_GE(flows.size(), 3u);
    EXPECT_EQ(flows[2].substr(0, 12), "Culvert #1  ");
    EXPECT_EQ(flows[3], std::string(79, '-'));
}

TEST_F(StrucDriver, ASubCheckFailureIsShownAndTheReportGoesOn) {
    oneBridge();
    // Without grroad the geometry check fails. The run still completes, shows a single message,
    // and writes the later sections and "---END".
    exec("DROP TABLE grroad");
    const CheckResult result = run();
    EXPECT_TRUE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: geometryCheck()");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    const std::vector<std::string> lines = reportLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DISTANCE CHECK"), lines.end());
    EXPECT_EQ(lines.back(), "---END");
}

TEST_F(StrucDriver, ADriverFailureEndsTheReportWithoutItsEndLine) {
    oneBridge();
    test::writeFile(dir / "creek.br", "old report\r\n");
    // Without hydrovet the driver itself fails. creek.br is rewritten: it starts with the new
    // title, but it has no end line and no .tmp file is left behind.
    exec("DROP TABLE hydrovet");
    const CheckResult result = run();
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "ERROR: strucCheck()");
    EXPECT_EQ(ui.messages[0].icon, Icon::Information);
    const std::vector<std::string> lines = reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "                           HYDROVET Program: Structure Check");
    EXPECT_NE(lines.back(), "---END");
    EXPECT_FALSE(std::filesystem::exists(dir / "creek.br.tmp"));
}

}  // namespace
}  // namespace hydrovet::checks::structure_test
