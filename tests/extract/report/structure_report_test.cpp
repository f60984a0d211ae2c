// getReportData end to end on a hand-made current-layout report holding every structure kind: a
// bridge, a culvert structure with two culverts, an inline structure with two gate groups and a
// multiple opening with a bridge opening and two culvert groups, two profiles. cs and hydrovet
// must pair one to one.
#include "extract/report/report_fixture.h"
#include "extract/report/structure_builder.h"

#include "extract/report/report_reader.h"
#include "platform/ui.h"

namespace hydrovet::extract::testing {
namespace {

// Every location in the report has these two profiles, in this order; table rows and output titles
// use them with a leading '#'.
const std::vector<std::string> kTwoProfiles = {"PF 1", "PF 2"};

// Builds a station's table rows tail by tail, both profiles for each, then a blank row closing the
// group. For "800" with tails BR U and BR D that gives 800 BR U PF 1, 800 BR U PF 2, 800 BR D PF
// 1, 800 BR D PF 2 and the blank row; an empty tail leaves the bare station.
std::vector<std::string> tableRowsOf(const std::string& station, const std::vector<std::string>& tails,
                                     const std::string& froude = "0.40")
{
    std::vector<std::string> t;
    for (const auto& tail : tails)
        for (const auto& profile : kTwoProfiles)
            t.push_back(tableRow("Creek", "Main", tail.empty() ? station : station + " " + tail, "#" + profile,
                                 {froude, "60.00", "1.00", "", "15.00", "12.00", "50.00", "88.00", "85.00", "95.00",
                                  "", ""}));
    t.push_back(tableRow("", "", "", "", std::vector<std::string>(12, "")));
    return t;
}

// Header counts come first, then locations 900 down to 100, each structure followed by its output
// blocks, then the profile output table closed by a star line. The outputs come to 42 rows: five
// plain sections × 2 profiles = 10, plus 4 for the bridge, 8 for the culverts, 4 for the inline
// structure and 16 for the multiple opening.
std::string allStructuresReport(bool dropOneTableRow = false)
{
    std::vector<std::string> t = {"",
                                  "                        HEC-RAS Version 4.1.0 Jan 2010",
                                  "",
                                  "Project in English units",
                                  "",
                                  "Plan Summary Information:",
                                  "Number of:  Cross Sections =    5    Multiple Openings =    1",
                                  "            Culverts       =    1    Inline Structures =    1",
                                  "            Bridges        =    1",
                                  ""};
    append(t, plainSection("900"));

    // One bridge output block per profile.
    append(t, bridgeDescription("800"));
    for (const auto& profile : kTwoProfiles) {
        t.push_back("BRIDGE OUTPUT  Profile #" + profile);
        append(t, bridgeOutputBody({}));
    }
    append(t, plainSection("700"));

    // Culvert outputs run profile by profile, with both culverts inside each profile.
    append(t, culvertStructure("600", {"Culvert #1", "Culvert #2"}));
    for (const auto& profile : kTwoProfiles)
        for (const char* name : {"Culvert #1", "Culvert #2"}) {
            t.push_back("CULVERT OUTPUT  Profile #" + profile + "  Culv Group:  " + name);
            append(t, culvertOutputBody({}));
        }
    append(t, plainSection("500"));

    append(t, inlineStructure("400"));
    // Gate group by gate group, each with all its profiles: the first group's outputs give the
    // cs rows of every profile.
    for (const char* gate : {"Gate #1", "Gate #2"})
        for (const auto& profile : kTwoProfiles) {
            t.push_back("INLINE STRUCTURE OUTPUT  Profile #" + profile + "  Gate Group:  " + gate);
            append(t, inlineOutputBody({}));
        }
    append(t, plainSection("300"));

    // The opening's bridge outputs come first, for both profiles, then its three culverts for each
    // profile.
    append(t, multipleOpening("200", true));
    for (const auto& profile : kTwoProfiles) {
        t.push_back("MULTIPLE OPENING OUTPUT  Profile #" + profile + "  Opening:  Bridge #1");
        append(t, bridgeOutputBody({}, true));
    }
    for (const auto& profile : kTwoProfiles)
        for (const char* name : {"Culvert #1", "Culvert #2", "Culvert #3"}) {
            t.push_back("MULTIPLE OPENING OUTPUT  Profile #" + profile + "  Opening:  " + name);
            append(t, culvertOutputBody({}));
        }
    append(t, plainSection("100"));

    append(t, tableHeaderRiverProfile());
    append(t, tableRowsOf("900", {""}));
    append(t, tableRowsOf("800", {"BR U", "BR D"}));
    append(t, tableRowsOf("700", {""}));
    // Culverts: the rows of a profile follow each other.
    std::vector<std::string> culverts = tableRowsOf("600", {"Culvert #1"});
    // Drops the blank row. Culvert #2's PF 1 row then goes between Culvert #1's two rows and its
    // PF 2 row at the end, giving C#1 PF 1, C#2 PF 1, C#1 PF 2, C#2 PF 2, before a new blank row
    // closes the group.
    culverts.pop_back();
    culverts.insert(culverts.begin() + 1, tableRowsOf("600", {"Culvert #2"})[0]);
    culverts.push_back(tableRowsOf("600", {"Culvert #2"})[1]);
    culverts.push_back(tableRow("", "", "", "", std::vector<std::string>(12, "")));
    append(t, culverts);
    append(t, tableRowsOf("500", {""}));
    // The inline structure is printed once.
    std::vector<std::string> weir = tableRowsOf("400", {""}, "Inl Struct");
    // "Inl Struct" fills the first value cell, and erasing the second row leaves only the PF 1 row
    // before the blank one.
    weir.erase(weir.begin() + 1);
    append(t, weir);
    append(t, tableRowsOf("300", {""}));
    // A multiple opening, as HEC-RAS prints it: per side and profile, its openings in turn.
    std::vector<std::string> openings;
    // Twelve rows: 2 sides × 2 profiles × 3 openings, with the culverts listed by group as Culv
    // Grp #1 and Culv Grp #2.
    for (int side = 0; side < 2; ++side)
        for (const auto& profile : kTwoProfiles)
            for (const char* opening : {"Bridge #1", "Culv Grp #1", "Culv Grp #2"})
                openings.push_back(tableRow("Creek", "Main", std::string("200 ") + opening, "#" + profile,
                                            {"0.40", "60.00", "1.00", "", "15.00", "12.00", "50.00", "88.00", "85.00",
                                             "95.00", "", ""}));
    openings.push_back(tableRow("", "", "", "", std::vector<std::string>(12, "")));
    append(t, openings);
    append(t, tableRowsOf("100", {""}));
    // Removes the blank closing row and the last station's PF 2 row, leaving the table one row
    // short of the 42 outputs; the comma operator runs both pops in one statement.
    if (dropOneTableRow)
        t.pop_back(), t.pop_back();
    // A 210-star line closes the table.
    t.push_back(std::string(210, '*'));
    return crlf(t);
}

class StructureReport : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        // Drops the fixture's writer, transaction and database, in that order, leaving the check
        // database to getReportData; read() opens it again after each run for count() and rows().
        out.reset();
        transaction.reset();
        db.reset();
        reportPath = (dir / "creek.rep").string();
        working.planFile = (dir / "creek.p01").string();
        working.hecRasMajorVersion = "4";
        test::writeFile(working.planFile, crlf({"Plan Title=Natural", "Geom File=g01", "Flow File=f01"}));
    }
    int read(const std::string& text)
    {
        test::writeFile(reportPath, text);
        const int result = getReportData(working, ui, reportPath, &failure);
        // Reopens the check database after the read, whether or not it succeeded, so the queries
        // see what the reader wrote.
        db = std::make_unique<checkdb::Database>(checkdb::Database::open(working.checkDatabasePath()));
        return result;
    }
    std::string reportPath;
    platform::RecordingUi ui;
    std::string failure;
};

TEST_F(StructureReport, EveryStructureKindPairsCsWithHydrovet)
{
    // On failure, the failure text and the first UI message are printed with the assertion.
    ASSERT_EQ(read(allStructuresReport()), 0) << failure << (ui.messages.empty() ? "" : ui.messages[0].text);
    EXPECT_TRUE(ui.messages.empty());
    // 42 = 10 plain section rows plus 4 bridge, 8 culvert, 4 inline and 16 multiple-opening side
    // rows, as the per-side counts below show; cs and hydrovet must hold the same number.
    EXPECT_EQ(count("cs"), 42);
    EXPECT_EQ(count("hydrovet"), 42);
    EXPECT_EQ(working.profileCount, 2);

    EXPECT_EQ(count("bridge"), 4);  // two of the bridge, two of the opening
    // Ten culvert rows: four from the two culverts at station 600 and six from the opening's three
    // culverts over two profiles.
    EXPECT_EQ(count("culvert"), 10);
    EXPECT_EQ(count("inline"), 4);
    EXPECT_EQ(count("multiopen"), 6);

    // Per location, the structure rows of cs and hydrovet are as many and carry the same sides.
    const std::string perSide = "SELECT rs, SUBSTR(struc, LENGTH(struc) - 2), COUNT(*) FROM {} WHERE struc <> ' ' "
                                "GROUP BY rs, SUBSTR(struc, LENGTH(struc) - 2) ORDER BY rs DESC, 2";
    // SUBSTR from LENGTH - 2 keeps the last three characters of struc, -Up or -Dn. The lambda puts
    // the table name where the {} placeholder is, so cs and hydrovet run the same query.
    auto sql = [&perSide](const std::string& table) {
        std::string text = perSide;
        text.replace(text.find("{}"), 2, table);
        return text;
    };
    const auto csSides = rows(sql("cs"));
    EXPECT_EQ(csSides, rows(sql("hydrovet")));
    // Per side: 2 for the bridge (its two profiles), 4 at 600 (two culverts × two profiles), 2 for
    // the inline structure, and 8 at 200 (the bridge opening and three culverts × two profiles).
    // In the next check, 8 rows for group 1 and 4 for group 2 put the opening's first two culverts
    // in group 1 and its third in group 2.
    EXPECT_EQ(csSides, (std::vector<std::string>{"800|-Dn|2", "800|-Up|2", "600|-Dn|4", "600|-Up|4", "400|-Dn|2",
                                                 "400|-Up|2", "200|-Dn|8", "200|-Up|8"}));

    // Multiple-opening rows of hydrovet carry their opening kind and group.
    EXPECT_EQ(rows("SELECT multiopen, culvGrpID, COUNT(*) FROM hydrovet WHERE rs = 200 GROUP BY multiopen, culvGrpID "
                   "ORDER BY multiopen, culvGrpID"),
              (std::vector<std::string>{"1|Null|4", "2|1|8", "2|2|4"}));
    // Inline rows appear once per profile and side, four in all, even though the outputs came gate
    // group by gate group.
    EXPECT_EQ(rows("SELECT struc, profNo FROM hydrovet WHERE rs = 400 ORDER BY seq"),
              (std::vector<std::string>{"Inline Weir-Up|1", "Inline Weir-Dn|1", "Inline Weir-Up|2",
                                        "Inline Weir-Dn|2"}));
    // Culvert rows follow the table's order: within each profile, Culvert #1 then Culvert #2, each
    // Up before Dn.
    EXPECT_EQ(rows("SELECT struc, profNo FROM hydrovet WHERE rs = 600 ORDER BY seq"),
              (std::vector<std::string>{"Culvert #1-Up|1", "Culvert #1-Dn|1", "Culvert #2-Up|1", "Culvert #2-Dn|1",
                                        "Culvert #1-Up|2", "Culvert #1-Dn|2", "Culvert #2-Up|2", "Culvert #2-Dn|2"}));
    // cs holds the same order, so its rows pair one to one with hydrovet's.
    EXPECT_EQ(rows("SELECT struc, profNo FROM cs WHERE rs = 600 ORDER BY seq"),
              (std::vector<std::string>{"Culvert #1-Up|1", "Culvert #1-Dn|1", "Culvert #2-Up|1", "Culvert #2-Dn|1",
                                        "Culvert #1-Up|2", "Culvert #1-Dn|2", "Culvert #2-Up|2", "Culvert #2-Dn|2"}));
}

// With one table row gone the counts differ, 42 against 41, and the read fails with a single
// message.
TEST_F(StructureReport, MissingTableRowIsReported)
{
    EXPECT_EQ(read(allStructuresReport(true)), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "hydrovet id <> csid\r\nThe report holds 42 cross-section and structure output row(s) and its profile "
              "output table 41 row(s): write the detailed report and its table again from the same run.");
}

}  // namespace
}  // namespace hydrovet::extract::testing
