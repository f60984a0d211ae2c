// INEFFECTIVE FLOW CHECK (ST IF, ST GD 05 to 07) and FLOODWAY CHECK (ST FW) of the structure
// check on a hand-made bridge with its four bounding sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "structure_fixture.h"

namespace hydrovet::checks::structure_test {
namespace {

class StrucIneff : public StructureFixture {
protected:
    // Each call adds the four bounding sections and the bridge rows in order from upstream to
    // downstream. Sections 4 and 3 are at 130 and 120, and Sections 2 and 1 are at 90 and 80. All
    // of them are tied to the structure at 100 in field set 1. Each profile in `profiles` gets its
    // own cs and hydrovet rows. The default {1} is the natural profile only; the floodway fixture
    // passes {1, 2}.
    void bridgeModel(std::vector<int> profiles = {1}) {
        section(130, 4, 100, 1, profiles);
        section(120, 3, 100, 1, profiles);
        structureRow(100, "Bridge", 1, {"Bridge #1"}, profiles);
        section(90, 2, 100, 1, profiles);
        section(80, 1, 100, 1, profiles);
    }
    // Keeps the codes of one family in the order the findings were made, so that repeated codes
    // stay visible to the tests.
    std::vector<std::string> found(const CheckResult& result, const std::string& family) {
        std::vector<std::string> out;
        for (const std::string& code : codes(result))
            if (code.rfind(family, 0) == 0) out.push_back(code);
        return out;
    }
};

// Weir flow (EGEL 3 above the top of road) with a velocity head of 0.6 at Section 3 against 0.2
// at Section 4: the short text without areas, the long one with areas all below the water,
// nothing when one area reaches the water surface.
TEST_F(StrucIneff, WeirFlowVelocityHeadAtSection3) {
    bridgeModel();
    // bridge() replaces a default field whose name compares equal, so both top-of-road spellings
    // become 50. That is below the default energy grades of 50.5 at the sections and 51 at the
    // bridge.
    bridge(100, "Bridge #1", 1, {{"MinTopRd", 50.0f}, {"mnTpRd", 50.0f}});
    // Only the row of Section 3 (station 120) is raised. Section 4 at 130 keeps the 0.2 that
    // section() gives every cs row.
    exec("UPDATE cs SET [vel head]=0.6 WHERE [rs]=120");
    const std::string head = "RS:       120 This is section 3";
    const std::vector<std::string> tail{"          The velocity head at Section 3 is more than 0.5 foot and more than",
                                        "          the velocity head at Section 4.",
                                        "          Section 3 should be recoded to represent the natural valley",
                                        "          cross section."};
    std::vector<std::string> shortText{head, "ST GD 05  Weir flow occurs at Bridge"};
    shortText.insert(shortText.end(), tail.begin(), tail.end());
    EXPECT_EQ(linesOf(run(), "ST GD 05"), shortText);

    // The elevation of 49.5 is under the default water surface of 50 at Section 3, so all areas
    // are below the water and the longer text appears.
    row("ineff", {{"rs", 120.0f}, {"sta left", 0.0f}, {"sta right", 150.0f}, {"elevation", 49.5f}});
    std::vector<std::string> longText{head, "ST GD 05  Weir flow occurs at Bridge",
                                      "          All ineffective flow elevations at Section 3 are less than",
                                      "          the WSEL at Section 3."};
    longText.insert(longText.end(), tail.begin(), tail.end());
    EXPECT_EQ(linesOf(run(), "ST GD 05"), longText);

    // The 49.5 row stays in place. A second area at exactly 50, equal to the water surface, is
    // enough to silence ST GD 05.
    row("ineff", {{"rs", 120.0f}, {"sta left", 450.0f}, {"sta right", 600.0f}, {"elevation", 50.0f}});
    EXPECT_TRUE(linesOf(run(), "ST GD 05").empty());
}

TEST_F(StrucIneff, IneffectiveStationAgainstTheAbutment) {
    bridgeModel();
    struct Case {
        float left;
        std::vector<std::string> codes;
    };
    // The left abutment is the default LAbutStU of 200. Both stations are exact binary fractions
    // (200 + 1/16 and 200 + 1/8), so float rounding cannot move either case across the limit.
    for (const Case& c : {Case{200.0625f, {}}, Case{200.125f, {"ST IF 05"}}}) {
        SCOPED_TRACE(c.left);
        // Clears the record of the previous case so that each run sees a single bridge.
        exec("DELETE FROM bridge");
        // The right station of 400 equals the default right abutment, so only the left side can
        // produce a finding.
        bridge(100, "Bridge #1", 1, {{"inEffStaL_Up", c.left}, {"inEffStaR_Up", 400.0f}});
        const CheckResult result = run();
        EXPECT_EQ(found(result, "ST IF"), c.codes);
        if (!c.codes.empty())
            EXPECT_EQ(linesOf(result, "ST IF 05"),
                      (std::vector<std::string>{"RS:       120 This is Section 3.", "ST IF 05  Low flow occurs at Bridge",
                                                "          The left ineffective flow station of 200.125 is greater than",
                                                "          the left abutment station of 200.00",
                                                "          The left ineffective flow station should be adjusted"}));
    }
}

TEST_F(StrucIneff, MissingStationUnderTheRoad) {
    bridgeModel();
    // With the left station at -9999 and the right one at 400, the expected text names only the
    // left side.
    bridge(100, "Bridge #1", 1, {{"inEffStaL_Up", -9999.0f}, {"inEffStaR_Up", 400.0f}});
    EXPECT_EQ(linesOf(run(), "ST IF 01"),
              (std::vector<std::string>{"RS:       120 This is Section 3", "ST IF 01  Pressure or low flow occurs at Bridge",
                                        "          However, left ineffective flow station was not considered at Section 3.",
                                        "          The ineffective flow station(s) and elevations should be inserted."}));
}

// A culvert of two groups with ineffective flow at Section 4: ST IF 07 once per group.
TEST_F(StrucIneff, SectionFourAreasOncePerCulvertGroup) {
    // The culvert rows are written directly because bridge() only writes bridge records. The
    // structure row of tmp labels only "Culvert #1", while the second group is named "Culvert #2".
    section(130, 4, 100);
    section(120, 3, 100);
    structureRow(100, "Culvert", 1, {"Culvert #1"});
    section(90, 2, 100);
    section(80, 1, 100);
    for (int group : {1, 2})
        row("culvert", {{"rs", 100.0f}, {"Name", "Culvert #" + std::to_string(group)}, {"profNo", 1}, {"group", group},
                        {"rise", 4.0f}, {"MinTopRd", 58.0f}, {"LAbutStU", 200.0f}, {"RAbutStU", 210.0f},
                        {"LAbutStD", 200.0f}, {"RAbutStD", 210.0f}, {"inEffStaL_Up", -88.0f}, {"inEffStaR_Up", -88.0f},
                        {"inEffStaL_Dn", -88.0f}, {"inEffStaR_Dn", -88.0f}});
    // The area belongs to Section 4 (station 130) and has an elevation of 55.
    row("ineff", {{"rs", 130.0f}, {"sta left", 0.0f}, {"sta right", 100.0f}, {"elevation", 55.0f}});
    const CheckResult result = run();
    // Two identical codes show that the finding is made once for each culvert group and not once
    // for the structure.
    EXPECT_EQ(found(result, "ST IF"), (std::vector<std::string>{"ST IF 07", "ST IF 07"}));
    EXPECT_EQ(linesOf(result, "ST IF 07")[0], "RS:       130 This is Section 4");
}

class StrucFloodway : public StrucIneff {
protected:
    // Profile 2 is the floodway profile named FW. Both profiles get section rows and a bridge
    // record. The test loops call SetUp again between cases. `seq` is not reset there, so each
    // rebuild continues numbering from the last row.
    void SetUp() override {
        StrucIneff::SetUp();
        state.floodwayProfile = 2;
        state.floodwayProfileName = "FW";
        bridgeModel({1, 2});
        bridge(100, "Bridge #1", 1);
        bridge(100, "Bridge #1", 2);
        // The structure sides get no encroachment stations from structureRow, so the bridge at 100
        // receives the same 150/450 and 0.5 surcharge that section() gives the profile-2 rows.
        exec("UPDATE hydrovet SET [encStaL]=150, [encStaR]=450, [ProfDeltaWs]=0.5 WHERE [rs]=100 AND [profNo]=2");
        // Each of the five stations gets the same bank stations, 250 and 350, and an encroachment
        // of method 1 in the floodway profile.
        for (float rs : {130.0f, 120.0f, 100.0f, 90.0f, 80.0f}) {
            row("bankstatb", {{"rs", rs}, {"struc", " "}, {"sta lob", 250.0f}, {"sta rob", 350.0f}});
            row("encr", {{"rs", rs}, {"method", 1}, {"profNo", 2}});
        }
    }
};

TEST_F(StrucFloodway, Cases) {
    struct Case {
        const char* what;
        std::vector<std::string> sql;
        std::vector<std::string> codes;
        std::string location;  // of the first finding
    };
    // The pairs of cases show contrasts. Method 4 with zero stations is reported at Section 3 but
    // not at Section 2. A surcharge of -0.05 passes and -0.1 gives ST FW 06. A NULL method gives
    // ST FW 01. A Section 2 without its tmp row is skipped. A floodway station of 225 inside the
    // abutments is reported on both bridge sides.
    const std::vector<Case> cases{
        {"nothing to say", {}, {}, ""},
        {"method 4 without stations at Section 3",
         {"UPDATE encr SET [method]=4 WHERE [rs]=120",
          "UPDATE hydrovet SET [encStaL]=0, [encStaR]=0 WHERE [rs]=120 AND [profNo]=2"},
         {"ST FW 05"},
         "RS:       120 This is Section 3"},
        {"method 4 without stations at Section 2",
         {"UPDATE encr SET [method]=4 WHERE [rs]=90",
          "UPDATE hydrovet SET [encStaL]=0, [encStaR]=0 WHERE [rs]=90 AND [profNo]=2"},
         {},
         ""},
        {"surcharge -0.05", {"UPDATE hydrovet SET [ProfDeltaWs]=-0.05 WHERE [rs]=90 AND [profNo]=2"}, {}, ""},
        {"surcharge -0.1",
         {"UPDATE hydrovet SET [ProfDeltaWs]=-0.1 WHERE [rs]=90 AND [profNo]=2"},
         {"ST FW 06"},
         "RS:       90 This is Section 2"},
        {"empty method counts as none",
         {"UPDATE encr SET [method]=NULL WHERE [rs]=120"},
         {"ST FW 01"},
         "RS:       120 This is Section 3"},
        {"a missing Section 2 is not judged", {"DELETE FROM tmp WHERE [rs]=90"}, {}, ""},
        {"encroachment inside the upstream and downstream abutments",
         {"UPDATE hydrovet SET [LeftStaEff]=150 WHERE [rs]=100 AND [profNo]=1",
          "UPDATE hydrovet SET [encStaL]=225 WHERE [rs]=100 AND [profNo]=2"},
         {"ST FW 03", "ST FW 03"},
         "RS:       100 This is Bridge-Up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& sql : c.sql) exec(sql);
        const CheckResult result = run();
        // Stops the case when the run is incomplete, because the findings checked below would mean
        // nothing then.
        ASSERT_TRUE(result.completed);
        EXPECT_EQ(found(result, "ST FW"), c.codes);
        // Only the first ST FW finding's location line is compared. Cases with an empty location
        // expect no ST FW codes, so this loop body never runs for them.
        for (const Finding& f : result.findings)
            if (f.code.rfind("ST FW", 0) == 0) {
                EXPECT_EQ(f.lines[0], c.location);
                break;
            }
        // Put the model back for the next case.
        SetUp();
    }
}

// ST FW 10 judges each side whose encroachment station was computed; a station of 0 was not
// (ST FW 05 says so at Section 3) and is no encroachment into the ineffective flow areas.
TEST_F(StrucFloodway, NoIneffectiveFlowMessageOnASideWithoutEncroachmentStation) {
    // The 250 and 300 come from the case stations, and the 200 and 400 come from the bridge update
    // inside the loop.
    const std::vector<std::string> leftWithin{
        "RS:       120 This is Section 3",
        "ST FW 10  Left encroachment station 250 is more than the left ineffective flow",
        "          station 200 and less than the right ineffective flow station 400",
        "          Left encroachment station is within the effective flow area.",
        "          Left encroachment station should at least be equal to the left",
        "          ineffective flow station."};
    const std::vector<std::string> rightWithin{
        "RS:       120 This is Section 3",
        "ST FW 10  Right encroachment station 300 is less than the right ineffective flow",
        "          station 400 and greater than the left ineffective flow station 200",
        "          Right encroachment station is within the effective flow area.",
        "          Right encroachment station should at least be equal to the right",
        "          ineffective flow station."};
    struct Case {
        const char* what;
        float rs;
        float encL, encR;
        std::vector<std::string> fw05;  // the ST FW 05 finding's lines
        std::vector<std::string> fw10;  // the lines of every ST FW 10 finding
    };
    // A zero on one side alone does not give ST FW 05 at Section 3; only both stations at 0 do.
    // Section 2 gives neither ST FW 05 nor ST FW 10.
    const std::vector<Case> cases{
        {"no stations at Section 3", 120, 0, 0,
         {"RS:       120 This is Section 3", "ST FW 05  Encroachment method 4 is specified at this section.",
          "          However, encroachment stations are not computed.", "          Please investigate the problem."},
         {}},
        {"no stations at Section 2", 90, 0, 0, {}, {}},
        {"left station 0, right station inside the right area", 120, 0, 300, {}, rightWithin},
        {"right station 0, left station inside the left area", 120, 250, 0, {}, leftWithin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ineffective flow from 200 to 400 on both sides of the bridge in the floodway profile.
        exec("UPDATE bridge SET [inEffStaL_Up]=200, [inEffStaR_Up]=400, [inEffStaL_Dn]=200, [inEffStaR_Dn]=400 "
             "WHERE [profNo]=2");
        // Casting to int writes 120.0f as "120" for the WHERE clause, instead of the "120.000000"
        // that std::to_string of a float gives.
        const std::string rs = std::to_string(static_cast<int>(c.rs));
        exec("UPDATE encr SET [method]=4 WHERE [rs]=" + rs);
        exec("UPDATE hydrovet SET [encStaL]=" + std::to_string(c.encL) + ", [encStaR]=" + std::to_string(c.encR) +
             " WHERE [rs]=" + rs + " AND [profNo]=2");
        const CheckResult result = run();
        ASSERT_TRUE(result.completed);
        EXPECT_EQ(linesOf(result, "ST FW 05"), c.fw05);
        // All ST FW 10 findings are joined into one list, so a case that expects one finding also
        // proves there is no second.
        std::vector<std::string> fw10;
        for (const Finding& f : result.findings)
            if (f.code == "ST FW 10") fw10.insert(fw10.end(), f.lines.begin(), f.lines.end());
        EXPECT_EQ(fw10, c.fw10);
        SetUp();
    }
}

TEST_F(StrucFloodway, StructureEncroachmentTexts) {
    // These are the same two updates as the last floodway case, but here the second ST FW 03 (nth
    // 1) is read, which is the downstream side. Its 225 is compared with the left abutment at 200.
    exec("UPDATE hydrovet SET [LeftStaEff]=150 WHERE [rs]=100 AND [profNo]=1");
    exec("UPDATE hydrovet SET [encStaL]=225 WHERE [rs]=100 AND [profNo]=2");
    const CheckResult result = run();
    EXPECT_EQ(linesOf(result, "ST FW 03", 1),
              (std::vector<std::string>{"RS:       100 This is Bridge-Dn",
                                        "ST FW 03  The left encroachment station of 225 is greater than the",
                                        "          left abutment station of 200",
                                        "          The 1% annual chance floodplain is outside the structure opening area.",
                                        "          The encroachment station should be recomputed."}));
    // The findings also reach the report file under a "FLOODWAY CHECK" heading.
    const std::vector<std::string> lines = reportLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FLOODWAY CHECK"), lines.end());
}

}  // namespace
}  // namespace hydrovet::checks::structure_test
