// CULVERT COEFFICIENT CHECK (CV CF 01 to 03) and CULVERT CRITERIA CHECK (CV SC 01, CV LF/PF 02
// and 03) on hand-made culverts against the reference rows of the check database, and both
// sections in the structure report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "culvert_fixture.h"

namespace hydrovet::checks::structure_test {
namespace {

// The ten blanks that open every continuation line of a printed message.
const std::string T = "          ";
// Built on T so that it equals the printed continuation line character for character; any change
// in the wording here fails every CV CF 03 comparison.
const std::string kCf03Tables = T + "Please refer to Table 6.1 on page 6-20 and Tabble 6.2 on page 6-21";
const std::string kManual = T + "of HEC-RAS Hydraulic Reference Manual, September 1998.";

// Expected block of one CV CF 01 message: an empty line, the location line, the code line with
// chart and scale numbers, then the shape, the given coefficient and the reference value split
// over two lines. Values are passed as the text the report prints, e.g. "0.4" rather than a float.
std::vector<std::string> cf01(const std::string& chart, const std::string& scale, const std::string& shape,
                              const std::string& given, const std::string& k) {
    return {"",
            kLocation,
            "CV CF 01  Culvert Chart # is " + chart + " and Scale # is " + scale,
            T + "Culvert entrance shape is " + shape,
            T + "Culvert entrance loss coefficient is " + given + " It should be equal",
            T + "to " + k,
            T + "Please refer to Table 6.3 on page 6-22 and Tabble 6.4 on page 6-23",
            kManual};
}

std::vector<std::string> cf03(const std::string& material, const std::string& n, const std::string& range) {
    return {"",
            kLocation,
            "CV CF 03  Type of material is " + material + ". Culvert n-value is " + n,
            T + "Culvert n-value is not within the recommended range.",
            T + "It should be within " + range,
            kCf03Tables,
            kManual};
}

// Builds the culvert structure with Section 3 and starts in English units (unitSystem 1); the
// coefficient cases set their own unit system per row.
class CulvertCoef : public CulvertFixture {
protected:
    void SetUp() override {
        CulvertFixture::SetUp();
        culvertStructure();
        state.unitSystem = 1;
    }
};

// The fixture's default culvert (chart 1, scale 1, entrance 0.5, exit 1.0, n 0.013) matches its
// reference row, so an empty expected vector means the check writes nothing for it.
TEST_F(CulvertCoef, CoefficientCases) {
    const std::string cmChart = "# 2 - Corrugated metal pipe culvert";
    const std::string cmScale = "# 1 - Headwall";
    struct Case {
        const char* what;
        int unitSystem;
        Fields fields;
        std::vector<std::string> lines;
    };
    // The rise is in feet for unitSystem 1 and in metres for 2, and is taken in inches to pick the
    // corrugated metal row: 5 ft is 60 in, 1.5 m is about 59 in and takes the 60 in row, 15 ft is
    // 180 in, and 16 ft (192 in) falls back to the 180 in row. Chart and scale numbers are the
    // text after "#" up to the dash; text with %, _ or an apostrophe must match no row and raise
    // no error, and text without a dash ends the culvert with no message, not even CV CF 02.
    const std::vector<Case> cases{
        {"concrete pipe as recommended, n at both ends of its range", 1, {}, {}},
        {"n at the upper end of the concrete range", 1, {{"n value", 0.017f}}, {}},
        {"n at the lower end of the concrete range", 1, {{"n value", 0.011f}}, {}},
        {"entrance coefficient differs", 1, {{"ent_loss_coeff", 0.4f}},
         cf01("1", "1", "Square edge entrance with headwall", "0.4", "0.5")},
        {"exit coefficient differs", 1, {{"ext_loss_coeff", 0.8f}},
         {"", kLocation, "CV CF 02  Culvert exit loss coefficient is 0.8",
          T + "It should be equal to 1.0, unless there is supporting evidence", T + "to use this value."}},
        {"concrete n above its range", 1, {{"n value", 0.02f}}, cf03("Concrete", "0.02", "0.011 and 0.017")},
        {"chart 1 finds chart 1's row before charts 10 to 19", 1,
         {{"Scale", "# 3 - Groove end entrance, pipe projecting from fill"}},
         cf01("1", "3", "Groove end entrance, pipe projecting from fill", "0.5", "0.2")},
        {"corrugated metal, 5 ft is 60 in", 1, {{"chart", cmChart}, {"Scale", cmScale}, {"n value", 0.02f}},
         cf03("Corrugated metal", "0.02", "0.021 and 0.033")},
        {"metric: a rise of 1.5 m is about 59 in and takes the 60 in row", 2,
         {{"chart", cmChart}, {"Scale", cmScale}, {"rise", 1.5f}, {"n value", 0.02f}},
         cf03("Corrugated metal", "0.02", "0.021 and 0.033")},
        {"English: a rise of 1.5 ft is 18 in, where 0.02 is within range", 1,
         {{"chart", cmChart}, {"Scale", cmScale}, {"rise", 1.5f}, {"n value", 0.02f}},
         {}},
        {"exactly 180 in", 1, {{"chart", cmChart}, {"Scale", cmScale}, {"rise", 15.0f}, {"n value", 0.03f}},
         cf03("Corrugated metal", "0.03", "0.024 and 0.028")},
        {"taller than 180 in takes the 180 in row", 1,
         {{"chart", cmChart}, {"Scale", cmScale}, {"rise", 16.0f}, {"n value", 0.03f}},
         cf03("Corrugated metal", "0.03", "0.024 and 0.028")},
        {"no reference row: only the exit coefficient is judged", 1,
         {{"chart", "# 99 - Unknown chart"}, {"ent_loss_coeff", 0.3f}, {"ext_loss_coeff", 0.7f}, {"n value", 0.5f}},
         {"", kLocation, "CV CF 02  Culvert exit loss coefficient is 0.7",
          T + "It should be equal to 1.0, unless there is supporting evidence", T + "to use this value."}},
        {"a percent sign in the chart text matches no chart", 1,
         {{"chart", "# 1% - Concrete pipe"}, {"ent_loss_coeff", 0.3f}, {"n value", 0.5f}}, {}},
        {"an underscore in the chart text matches no chart", 1,
         {{"chart", "# _ - Concrete pipe"}, {"ent_loss_coeff", 0.3f}, {"n value", 0.5f}}, {}},
        {"an apostrophe in the chart and scale texts", 1,
         {{"chart", "# 1' - Concrete pipe"}, {"Scale", "# 1' - Square edge"}, {"ent_loss_coeff", 0.3f}}, {}},
        {"chart text without a dash: no message at all", 1,
         {{"chart", "Concrete pipe"}, {"ent_loss_coeff", 0.3f}, {"ext_loss_coeff", 0.5f}}, {}},
        {"scale text without a dash: no message at all", 1,
         {{"Scale", "Square edge"}, {"ent_loss_coeff", 0.3f}, {"ext_loss_coeff", 0.5f}}, {}},
        {"no chart text", 1, {{"chart", nullptr}, {"ext_loss_coeff", 0.5f}}, {}},
        {"scale text starting with its dash has no number", 1,
         {{"Scale", "- Square edge"}, {"ext_loss_coeff", 0.5f}}, {}},
        {"a shape the table does not know changes nothing", 1, {{"shape", "Trapezoid?"}, {"n value", 0.02f}},
         cf03("Concrete", "0.02", "0.011 and 0.017")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must see only its own culvert; leftover rows would add their messages to
        // d.lines.
        exec("DELETE FROM culvert");
        // Set per case because the metric row changes it and later rows must not inherit it.
        state.unitSystem = static_cast<std::int16_t>(c.unitSystem);
        culvert(c.fields);
        // Runs only culvertCoefCheck, with Section 3 energy grade and flow of 0, and returns the
        // report lines without the trailing empty line and end line.
        const Direct d = coefficients();
        EXPECT_EQ(d.lines, c.lines);
        // Bad chart texts and missing reference rows must end quietly, with no dialog through ui.
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The material and n range of one culvert are never held against the next one, whose chart and
// scale have no reference row.
TEST_F(CulvertCoef, NoReferenceRowKeepsNothingFromThePreviousCulvert) {
    // The first culvert has a reference row (corrugated metal, 0.021 to 0.033), so n 0.02 gives CV
    // CF 03. The second has none. If its material and range were kept from the first, n 0.02 would
    // give a second CV CF 03 under "Culvert #2".
    culvert({{"chart", "# 2 - Corrugated metal pipe culvert"}, {"Scale", "# 1 - Headwall"}, {"n value", 0.02f}});
    // Same profile 1, another name; the exit coefficient stays at its default of 1.0, so no CV CF
    // 02 is expected either.
    culvert({{"chart", "# 99 - Unknown chart"}, {"ent_loss_coeff", 0.3f}, {"n value", 0.02f}}, 1, "Culvert #2");
    const Direct d = coefficients();
    EXPECT_EQ(d.lines, cf03("Corrugated metal", "0.02", "0.021 and 0.033"));
}

TEST_F(CulvertCoef, AllThreeMessagesOfOneCulvertInOrder) {
    // Entrance 0.7 against 0.5, exit 0.5 against 1.0 and n 0.035 above concrete's 0.017 trigger
    // all three messages of one culvert.
    culvert({{"ent_loss_coeff", 0.7f}, {"ext_loss_coeff", 0.5f}, {"n value", 0.035f}});
    const Direct d = coefficients();
    std::vector<std::string> codes;
    for (const Finding& f : d.findings) codes.push_back(f.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"CV CF 01", "CV CF 02", "CV CF 03"}));
    // Each finding carries the structure type, river and station from the fixture, not from the
    // printed location line.
    EXPECT_EQ(d.findings[0].structure, "Culvert");
    EXPECT_EQ(d.findings[0].river, "Creek");
    EXPECT_EQ(d.findings[0].station, 100.0f);
    // A finding holds its lines as printed, from the location line on.
    const std::vector<std::string> printed = cf03("Concrete", "0.035", "0.011 and 0.017");
    // The printed block starts with an empty line that the finding does not hold, so the
    // comparison drops the first expected line.
    EXPECT_EQ(d.findings[2].lines, std::vector<std::string>(printed.begin() + 1, printed.end()));
}

// Criteria check cases. The default criterion "Highest U.S. EG" gives no CV SC 01; any other
// criterion is named in CV SC 01. The 02 and 03 messages need EGEL 3 above the higher top of road
// (59 of 58 and 59). 02 also needs a weir elevation above it, and 03 needs a weir flow.
TEST_F(CulvertCoef, CriteriaCases) {
    const std::vector<std::string> weirElevation{
        T + "Deck/Roadway Data Window.",
        T + "It is greater than the computed MnTpRd of 59 from the ground",
        T + "and road data.",
        T + "The type of flow will be changed from low or pressure flow to",
        T + "weir flow if the box is left blank.",
        T + "Please delete this value and rerun the plan, unless there is a",
        T + "reason to specify this value."};
    const std::vector<std::string> weirComputed{
        T + "However, low or pressure flow is not computed by HEC-RAS.",
        T + "HEC-RAS computes weir flow because the EGEL is greater than the MnTpRd 59",
        T + "Please delete the MinWeirElev value or lower the Ineffective flow elevation",
        T + "and rerun the plan, unless there is a reason to specify these values."};
    // One expected message block: empty line, location line, code line, then the continuation
    // lines.
    auto message = [](const std::string& first, const std::vector<std::string>& rest) {
        std::vector<std::string> out{"", kLocation, first};
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    // Concatenates two blocks for a culvert with both messages; `a` is taken by value so the
    // caller's vectors stay unchanged.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The code lines are compared exactly, including the doubled blank and the trailing blank in
    // the 03 lines.
    const std::string lf02 = "CV LF 02  A value of 59.5 is specified in the MinWeirFlowEl box under";
    const std::string pf02 = "CV PF 02  A value of 59.5 is specified in the MinWeirFlowEl box under";
    const std::string lf03 = "CV LF 03  EGEL of 60 is equal to or less than the MinTopRd of  58.5 ";
    const std::string pf03 = "CV PF 03  EGEL of 60 is equal to or less than the MinTopRd of  58.5 ";
    // Top of road 58 upstream and 59 downstream; MinTopRd 58.5.
    auto road = [](const Fields& more) {
        Fields f{{"MnTpRdU", 58.0f}, {"MnTpRdD", 59.0f}, {"MinTopRd", 58.5f}};
        f.insert(f.end(), more.begin(), more.end());
        return f;
    };
    // egel3 is the energy grade handed to Section 3 of the natural profile for that case.
    struct Case {
        const char* what;
        float egel3;
        Fields fields;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"highest energy, low flow below the road", 55, {}, {}},
        {"criterion with trailing blanks", 55, {{"criteria", "Highest U.S. EG   "}}, {}},
        {"inlet control selected", 55, {{"criteria", "Inlet control"}},
         message("CV SC 01  Inlet control is selected.",
                 {T + "Please rerun the plan selecting 'Highest U.S. EG' as the",
                  T + "criterion, unless there is a reason not to use this crierion."})},
        {"low flow over the road with a weir elevation above it", 60,
         road({{"elev_Weir", 59.5f}}), message(lf02, weirElevation)},
        {"pressure flow over the road with a weir elevation above it", 60,
         road({{"elev_Weir", 59.5f}, {"typeFlow", "Pressure Flow"}}), message(pf02, weirElevation)},
        {"low flow over the road with weir flow", 60, road({{"qWeir", 50.0f}}), message(lf03, weirComputed)},
        {"pressure flow: both messages", 60,
         road({{"elev_Weir", 59.5f}, {"qWeir", 50.0f}, {"typeFlow", "Pressure Flow"}}),
         join(message(pf02, weirElevation), message(pf03, weirComputed))},
        {"energy grade at the higher top of road", 59, road({{"elev_Weir", 59.5f}, {"qWeir", 50.0f}}), {}},
        {"weir elevation at the top of road", 60, road({{"elev_Weir", 59.0f}}), {}},
        {"low and weir flow is not judged", 60,
         road({{"elev_Weir", 59.5f}, {"qWeir", 50.0f}, {"typeFlow", "Low and Weir Flow"}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's culvert so only the current one is judged.
        exec("DELETE FROM culvert");
        culvert(c.fields);
        // Runs culvertCriteriaCheck alone; the flows at Section 3 are 0, since this check reads
        // only the energy grade.
        const Direct d = criteria(c.egel3);
        EXPECT_EQ(d.lines, c.lines);
    }
}

// Dropping the table makes every read of both checks fail. Both checks end without writing a line
// and without a dialog, whereas the type of flow check shows its own error message.
TEST_F(CulvertCoef, DatabaseFailureEndsBothChecksSilently) {
    exec("DROP TABLE culvert");
    EXPECT_TRUE(coefficients().lines.empty());
    EXPECT_TRUE(criteria(60).lines.empty());
    EXPECT_TRUE(ui.messages.empty());
}

// Both sections in the structure report, each judging every culvert of the structure from the
// first, after the distance check and before the ineffective flow check.
TEST_F(CulvertCoef, BothSectionsInTheStructureReport) {
    culvert({{"ent_loss_coeff", 0.4f}, {"criteria", "Inlet control"}});
    culvert({{"ext_loss_coeff", 0.8f}, {"criteria", "Outlet control"}}, 1, "Culvert #2");
    // run() performs the whole structure check, so the report holds other sections around these
    // two.
    const CheckResult result = run();
    ASSERT_TRUE(result.completed);
    EXPECT_TRUE(ui.messages.empty());

    // The second culvert's location line, padded like kLocation.
    const std::string location2 = "RS:       100 This is Culvert #2";
    // Each heading is underlined by a rule one dash longer than the heading (25 and 22
    // characters).
    std::vector<std::string> expected{"CULVERT COEFFICIENT CHECK", std::string(26, '-')};
    const std::vector<std::string> first = cf01("1", "1", "Square edge entrance with headwall", "0.4", "0.5");
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(),
                    {"", location2, "CV CF 02  Culvert exit loss coefficient is 0.8",
                     T + "It should be equal to 1.0, unless there is supporting evidence", T + "to use this value.",
                     "", "CULVERT CRITERIA CHECK", std::string(23, '-'), "", kLocation,
                     "CV SC 01  Inlet control is selected.",
                     T + "Please rerun the plan selecting 'Highest U.S. EG' as the",
                     T + "criterion, unless there is a reason not to use this crierion.", "", location2,
                     "CV SC 01  Outlet control is selected.",
                     T + "Please rerun the plan selecting 'Highest U.S. EG' as the",
                     T + "criterion, unless there is a reason not to use this crierion.", ""});
    // The block runs from the coefficient heading up to the line before the ineffective flow
    // heading. It therefore also checks that the criteria section follows directly.
    EXPECT_EQ(block("CULVERT COEFFICIENT CHECK", "INEFFECTIVE FLOW CHECK"), expected);

    std::vector<std::string> codes;
    // rfind(prefix, 0) == 0 is a starts-with test; run() returns findings of every check, and only
    // the coefficient and criteria codes are kept, in report order.
    for (const Finding& f : result.findings)
        if (f.code.rfind("CV CF", 0) == 0 || f.code.rfind("CV SC", 0) == 0) codes.push_back(f.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"CV CF 01", "CV CF 02", "CV SC 01", "CV SC 01"}));

    // The sections follow the distance check.
    const std::vector<std::string> lines = reportLines();
    // std::find gives the position of each heading; comparing iterators of one vector compares
    // those positions.
    const auto distance = std::find(lines.begin(), lines.end(), "DISTANCE CHECK");
    const auto coef = std::find(lines.begin(), lines.end(), "CULVERT COEFFICIENT CHECK");
    EXPECT_LT(distance, coef);
}

// Bad input: a culvert of unknown shape without chart and scale texts, a rise of 0 and no flow
// area, at a structure without Section 3. The report is complete and says what it can.
TEST_F(CulvertCoef, BadCulvertAndMissingSection3GiveACompleteReport) {
    // The fixture's SetUp already built the structure with Section 3. Clearing these tables lets
    // it be rebuilt without Section 3.
    exec("DELETE FROM tmp");
    exec("DELETE FROM cs");
    exec("DELETE FROM hydrovet");
    culvertStructure("Culvert", false);
    // Unknown shape, no chart, empty scale, rise and flow area of 0, no weir flow, no criterion
    // and an exit coefficient of 0: every value the checks divide by or look up is missing.
    culvert({{"shape", "???"}, {"chart", nullptr}, {"Scale", ""}, {"rise", 0.0f}, {"area", 0.0f},
             {"typeFlow", "Low and Weir Flow"}, {"qWeir", 0.0f}, {"criteria", nullptr}, {"ext_loss_coeff", 0.0f}});
    const CheckResult result = run();
    ASSERT_TRUE(result.completed);
    EXPECT_TRUE(ui.messages.empty());
    const std::vector<std::string> lines = reportLines();
    // A final end line shows the report was finished despite the bad culvert.
    EXPECT_EQ(lines.back(), "---END");
    for (const std::string& line : lines) {
        // Divisions by the zero rise or area must not reach the report as printed NaN or Infinity
        // text.
        EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
        EXPECT_EQ(line.find("Infinity"), std::string::npos) << line;
    }
    // No chart or scale number: no coefficient message. An empty criterion is not the one asked for.
    const std::vector<std::string> expected{"CULVERT COEFFICIENT CHECK",
                                            std::string(26, '-'),
                                            "",
                                            "CULVERT CRITERIA CHECK",
                                            std::string(23, '-'),
                                            "",
                                            kLocation,
                                            "CV SC 01   is selected.",
                                            T + "Please rerun the plan selecting 'Highest U.S. EG' as the",
                                            T + "criterion, unless there is a reason not to use this crierion.",
                                            ""};
    // The zero exit coefficient gives no CV CF 02, because without a chart number the culvert gets
    // no coefficient message at all. A null criterion prints as nothing between the blanks of CV
    // SC 01.
    EXPECT_EQ(block("CULVERT COEFFICIENT CHECK", "INEFFECTIVE FLOW CHECK"), expected);

    // The type of flow of this culvert as the driver hands it (no Section 3: energy grade and flow
    // 0): an energy grade of 0 gives no reason for low and weir flow, and no other type's reason
    // is given in its place.
    const Direct d = typeFlow(0.0f, 0.0f);
    std::vector<std::string> codes;
    for (const Finding& f : d.findings) codes.push_back(f.code);
    // Only CV LW 02: no weir flow is computed, and no reason message appears for any type of flow.
    EXPECT_EQ(codes, (std::vector<std::string>{"CV LW 02"}));
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace hydrovet::checks::structure_test
