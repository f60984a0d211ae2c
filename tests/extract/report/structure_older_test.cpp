// Structure output blocks of the older report layout (HEC-RAS before 3.1) on hand-made text:
// the culvert block of versions before 3, the inline weir block with and without a gate group
// line, surplus inline outputs, the bridge name of version 2 reports, and the structure titles.
#include "extract/report/report_fixture.h"
#include "extract/report/report_builder.h"

#include "extract/report/structure_blocks.h"

namespace hydrovet::extract::testing {
namespace {

// A line with separators at 1, 23, 34, 56, 67 (values at 24 and 57).
std::string olderLine(const std::string& v1, const std::string& v2)
{
    // The line is 67 characters long, the width of the 67-star rule the culvert test puts under
    // its header; each value is right-aligned in eight columns, so "35.00" fills columns 27 to 31
    // of the first cell.
    return "* " + padRight("Label", 20) + "*" + padLeft(v1, 8) + "  * " + padRight("Label", 20) + "*" + padLeft(v2, 8)
           + "  *";
}

// A line with separators at 1, 25, 36, 60, 71 (values at 26 and 61, HEC-RAS 3.0).
std::string version3Line(const std::string& v1, const std::string& v2)
{
    // Each label is two characters wider than in olderLine, so the line is 71 characters long, the
    // width of the star rules around the inline blocks.
    return "* " + padRight("Label", 22) + "*" + padLeft(v1, 8) + "  * " + padRight("Label", 22) + "*" + padLeft(v2, 8)
           + "  *";
}

// Sets the location that every structure block here is stored against: older layout, river Creek,
// reach Main, station 400, two profiles. Each test then sets the HEC-RAS major version it needs.
class OlderStructures : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        state->olderLayout = true;
        state->river = "Creek";
        state->reach = "Main";
        state->station = 400.0f;
        state->profileCount = 2;
    }
    // Each key passed here is the first 24 characters of its title. The title goes in separately,
    // and the remaining lines, joined with CRLF, become the source, so reading starts on the line
    // below the title.
    void output(const std::string& key, std::vector<std::string> block)
    {
        std::string title = block.front();
        block.erase(block.begin());
        LineSource source = LineSource::fromText(crlf(block));
        structureOutputOlder(key, source, *state, *out, title);
    }
};

// Each title resets the structure state left by an earlier one before it names the new kind, so
// the test first seeds a description, marked bridge parameters and an inline counter.
TEST_F(OlderStructures, TitlesSetTheKindAndClearTheDescription)
{
    state->structures.description.desc = "earlier structure";
    state->structures.additionalBridgeParameters.fill("x");
    state->structures.inlineOutputCounter = 3;
    structureTitleOlder("BRIDGE                 RIVER", *state);
    EXPECT_EQ(state->structureKind, "Bridge");
    EXPECT_TRUE(state->inStructure);
    EXPECT_FALSE(state->structures.description.desc.has_value());
    // The bridge parameters filled with "x" are back to single spaces.
    EXPECT_EQ(state->structures.additionalBridgeParameters[4], " ");
    structureTitleOlder("INLINE WEIR            RIVER", *state);
    EXPECT_EQ(state->structureKind, "Inline Weir");
    EXPECT_EQ(state->structures.inlineOutputCounter, 0);
    structureTitleOlder("MULTIPLE OPENING       RIVER", *state);
    EXPECT_EQ(state->structureKind, "Multiple Opening");
    structureTitleOlder("CULVERT                RIVER", *state);
    EXPECT_EQ(state->structureKind, "Culvert");
    // Only the full 24-character key counts as an output key; the bare 14-character heading is
    // refused.
    EXPECT_TRUE(isOlderStructureOutputKey("CULVERT OUTPUT    Profil"));
    EXPECT_FALSE(isOlderStructureOutputKey("CULVERT OUTPUT"));
}

// Version 2 layout: a Culvert ID line and a 67-star rule above fifteen olderLine rows. The
// culvert's name keeps its two trailing spaces in the culvert table but not in the cs labels.
TEST_F(OlderStructures, CulvertBlockBeforeVersionThree)
{
    working.hecRasMajorVersion = "2";
    state->structures.culvertCount = 1;
    state->structures.culverts.resize(1);
    state->structures.culverts[0].name = "Culvert #1  ";
    std::vector<std::string> block = {"CULVERT OUTPUT    Profile #10", "Culvert ID : Culvert #1", std::string(67, '*')};
    const std::vector<std::pair<std::string, std::string>> values = {
        {"35.00", "4.95"},  {"1", "4.90"},    {"17.50", "55.77"}, {"60.40", "55.67"}, {"60.47", "0.14"},
        {"0.60", "0.37"},   {"0.59", "0.08"}, {"58.63", "3.81"},  {"60.47", "3064.47"}, {"", "4214.46"},
        {"58.77", "0.12"},  {"58.67", "0.11"}, {"1.10", "0.04"},  {"1.92", ""},       {"51.00", "61.72"}};
    for (const auto& [v1, v2] : values)
        block.push_back(olderLine(v1, v2));
    output("CULVERT OUTPUT    Profil", block);
    EXPECT_EQ(rows("SELECT Name, profNo, [culv q], [Culv Vel In], [# barrel], [Culv Vel Out], [Q barrel], "
                   "[culv inv el up], [Ws us], [culv inv el dn], [Eg us], [Culv Frctn Ls], [Delta ws], [Culv Ext Lss], "
                   "[Delta eg], [Culv Ent Lss], [eg ic], qWeir, [eg oc], WEIRSTAL, WEIRSTAR, [culv ws in], "
                   "[Weir Submerg], [culv ws out], [Weir Max Depth], [Culv nml depth], [Weir Avg Depth], "
                   "[Culv crt depth], [Culv ful lngh], MinTopRd FROM culvert"),
              (std::vector<std::string>{"Culvert #1  |1|35|4.95|1|4.9|17.5|55.77|60.4|55.67|60.47|0.14|0.6|0.37|0.59|"
                                        "0.08|58.63|3.81|60.47|3064.47|4214.46|58.77|0.12|58.67|0.11|1.1|0.04|1.92|51|"
                                        "61.72"}));
    // One output block yields an Up and a Down cs row for the culvert.
    EXPECT_EQ(rows("SELECT struc, profNo FROM cs ORDER BY rowid"),
              (std::vector<std::string>{"Culvert #1-Up|1", "Culvert #1-Dn|1"}));
}

// Version 3 inline layout: three blocks for a two-profile location, and only the first carries a
// Gate ID line.
TEST_F(OlderStructures, InlineBlocksWithAndWithoutGateLineAndSurplusBlocks)
{
    working.hecRasMajorVersion = "3";
    structureTitleOlder("INLINE WEIR            RIVER", *state);
    GateGroup gate;
    gate.name = "Gate 'A'";
    gate.width = 4.0f;
    gate.stationLeft = 10.0f;
    gate.stationRight = 30.0f;
    state->structures.gateGroups = {gate};
    state->structures.gateGroupCount = 1;
    // Builds one block: the title padded to 30 characters before the profile, an optional gate
    // line, then ten version3Line rows between 71-star rules.
    auto block = [](const std::string& profile, bool gateLine) {
        std::vector<std::string> b = {padRight("INLINE WEIR/SPILLWAY OUTPUT", 30) + "Profile " + profile};
        if (gateLine)
            b.push_back("Gate ID : Gate 'A'");
        b.push_back(std::string(71, '*'));
        // As in the culvert test, the inline columns selected below take these cells left then
        // right, line by line, skipping the blank last right cell.
        const std::vector<std::pair<std::string, std::string>> values = {
            {"101.50", "100.00"}, {"101.40", "50.00"}, {"900.00", "600.00"}, {"300.00", "600.00"},
            {"75.00", "3.00"},    {"10.00", "2.00"},   {"60.00", "30.00"},   {"1.40", "0.50"},
            {"1.10", "95.00"},    {"0.20", ""}};
        for (const auto& [v1, v2] : values)
            b.push_back(version3Line(v1, v2));
        b.push_back(std::string(71, '*'));
        return b;
    };
    output("INLINE WEIR/SPILLWAY OUT", block("#10", true));
    output("INLINE WEIR/SPILLWAY OUT", block("#100", false));
    output("INLINE WEIR/SPILLWAY OUT", block("#500", false));  // past the profile count: skipped
    // Skipping the surplus block leaves the location's profile counter at 0.
    EXPECT_EQ(state->locationProfileNumber, 0);
    // Both stored blocks carry the gate name even though only the first had a Gate ID line.
    // LAbutStU 8 and RAbutStD 32 equal the gate stations 10 and 30, each widened by half of the
    // 4-wide gate.
    EXPECT_EQ(rows("SELECT [gate name], profNo, seq, egelv, MinTopRd, WSelv, wrtopwidth, qTotal, iwGateFlow, qWeir, "
                   "gateQTotal, wrFlwArea, gateOpenHit, WEIRSTAL, gateOpen, WEIRSTAR, gateArea, weirMaxdepth, "
                   "gateSubmerg, weirAvgDepth, gateInvert, weirSubmerg, LAbutStU, RAbutStD FROM inline ORDER BY rowid"),
              (std::vector<std::string>{
                  "Gate 'A'|1|1|101.5|100|101.4|50|900|600|300|600|75|3|10|2|60|30|1.4|0.5|1.1|95|0.2|8|32",
                  "Gate 'A'|2|2|101.5|100|101.4|50|900|600|300|600|75|3|10|2|60|30|1.4|0.5|1.1|95|0.2|8|32"}));
    // Each stored block adds an Up and a Down cs row carrying the gate name, in profile order.
    EXPECT_EQ(rows("SELECT struc, gateName, profNo FROM cs ORDER BY rowid"),
              (std::vector<std::string>{"Inline Weir-Up|Gate 'A'|1", "Inline Weir-Dn|Gate 'A'|1",
                                        "Inline Weir-Up|Gate 'A'|2", "Inline Weir-Dn|Gate 'A'|2"}));
}

// These bridge lines hold three values. The left one counts 1 to 17 down the block, so egUS 1,
// wsUS 2 and CoefQ 16 show which line each column is read from; the two right values are the same
// on every line.
TEST_F(OlderStructures, SingleBridgeNameDependsOnTheVersion)
{
    state->structures.coefficientSetsDeclared = true;
    state->structures.coefficientSets.resize(1);
    std::vector<std::string> block = {"BRIDGE OUTPUT    Profile #10", "Opening : Single BR", std::string(93, '*')};
    for (int k = 0; k < 17; ++k)
        block.push_back("* " + padRight("Label", 23) + "*" + padLeft(std::to_string(k + 1) + ".00", 11) + "  * "
                        + padRight("Label", 23) + "*" + padLeft("1.50", 11) + "  *" + padLeft("2.50", 11) + "  *");
    // The same block is read under version 2 and then version 3. Version 2 keeps the name from the
    // Opening line, while version 3 stores "Bridge #1" instead.
    for (const char* version : {"2", "3"}) {
        working.hecRasMajorVersion = version;
        output("BRIDGE OUTPUT    Profile", block);
    }
    EXPECT_EQ(rows("SELECT [bridge Name], egUS, wsUS, CoefQ, egelev_up, powertotal_dn FROM bridge ORDER BY rowid"),
              (std::vector<std::string>{"Single BR|1|2|16|1.5|2.5", "Bridge #1|1|2|16|1.5|2.5"}));
}

}  // namespace
}  // namespace hydrovet::extract::testing
