// The parts of a section plot that need no database: where a water surface is drawn, how
// findings are gathered into locations, and the plot's file name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plots/section_plot.h"

namespace hydrovet::plots {
namespace {

// Each span prints as "[low,high]" to three decimals with no separator, so an empty string means
// no wet stretch and rounding below a thousandth never fails a case.
std::string spansText(const std::vector<Span>& spans) {
    std::string text;
    for (const Span& s : spans) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "[%.3f,%.3f]", s.low, s.high);
        text += buffer;
    }
    return text;
}

TEST(FindingsPlot, WaterSurfaceIsDrawnWhereTheGroundIsBelowIt) {
    const double inf = std::numeric_limits<double>::infinity();
    // At elevation 5 the left slope meets the water at 0 + (10-5)/10·10 = 5 and the right one at
    // 15, giving [5,15]; limits {7,12} then cut that to [7,12].
    const std::vector<PlotPoint> valley{{0, 10}, {10, 0}, {20, 10}};
    // At elevation 4 the four slopes cross at 6, 15, 25 and 34, so the island between 15 and 25
    // stays dry; at 9 it is covered and only the ends remain.
    const std::vector<PlotPoint> twoChannels{{0, 10}, {10, 0}, {20, 8}, {30, 0}, {40, 10}};
    // Water level with the bottom counts as dry, so ground must lie strictly below the surface; at
    // 6 the slopes cross at 8 and 22.
    const std::vector<PlotPoint> flatBottom{{0, 10}, {10, 5}, {20, 5}, {30, 10}};
    // The zero-width segment between the two points at station 5 must not split the stretch: the
    // slopes cross at 2.5 and 7.5.
    const std::vector<PlotPoint> vertical{{0, 10}, {5, 0}, {5, 0}, {10, 10}};  // a repeated station
    const struct {
        const char* name;
        std::vector<PlotPoint> ground;
        double elevation;
        Span limits;
        std::string spans;
    } cases[] = {
        {"a valley", valley, 5, {-inf, inf}, "[5.000,15.000]"},
        {"limited by encroachments", valley, 5, {7, 12}, "[7.000,12.000]"},
        {"two channels below the island", twoChannels, 4, {-inf, inf}, "[6.000,15.000][25.000,34.000]"},
        {"over the island: one stretch", twoChannels, 9, {-inf, inf}, "[1.000,39.000]"},
        {"at the flat bottom: dry", flatBottom, 5, {-inf, inf}, ""},
        {"just above the flat bottom", flatBottom, 6, {-inf, inf}, "[8.000,22.000]"},
        {"below the ground everywhere", valley, -1, {-inf, inf}, ""},
        {"over the whole section", valley, 12, {-inf, inf}, "[0.000,20.000]"},
        {"a vertical step", vertical, 5, {-inf, inf}, "[2.500,7.500]"},
        {"limits outside the section", valley, 5, {30, 40}, ""},
    };
    // The case name is streamed after the check so a failure says which case broke.
    for (const auto& c : cases) EXPECT_EQ(spansText(wettedSpans(c.ground, c.elevation, c.limits)), c.spans) << c.name;
}

// Every finding gets the same reach, so only river, station and structure set it apart.
checks::Finding finding(const char* code, const char* river, std::optional<float> station, const char* structure) {
    checks::Finding f;
    f.code = code;
    f.river = river;
    f.reach = "Upper";
    f.station = station;
    f.structure = structure;
    return f;
}

TEST(FindingsPlot, OneLocationPerPlaceWithItsCodes) {
    // Expected: river names differing only in case, and a blank structure beside an empty one,
    // give one place; duplicate codes are listed once; codes from both results are merged and
    // sorted.
    checks::CheckResult nt{"/p/c.nt", true,
                           {finding("NT TL 01", "Alder Creek", 1200.0f, " "), finding("NT RC 03", "ALDER CREEK", 1200.0f, ""),
                            finding("NT RS 02", "Alder Creek", 1050.0f, "Bridge"),
                            finding("NT RS 02", "Alder Creek", 1050.0f, "Bridge"),
                            finding("XS BC 01", "", std::nullopt, "")}};
    checks::CheckResult xs{"/p/c.xs", true, {finding("XS SC 01", "Alder Creek", 1200.0f, "")}};
    const auto locations = findingLocations({nt, xs});
    ASSERT_EQ(locations.size(), 2u);  // the finding without a station has no section to draw
    EXPECT_EQ(locations[0].station, 1200.0f);
    EXPECT_EQ(locations[0].structure, "");
    EXPECT_EQ(locations[0].codes, (std::vector<std::string>{"NT RC 03", "NT TL 01", "XS SC 01"}));
    EXPECT_EQ(locations[1].structure, "Bridge");
    EXPECT_EQ(locations[1].codes, std::vector<std::string>{"NT RS 02"});
}

TEST(FindingsPlot, FileNamesKeepOnlyPlainCharacters) {
    // Characters such as spaces, '/' and '#' and each non-ASCII byte become '_', the station has
    // no trailing zeros and keeps its minus sign, and an empty structure adds no part.
    EXPECT_EQ(plotBaseName({"Alder Creek", "Upper", 1200.0f, "", {}}), "Alder_Creek-Upper-RS_1200");
    EXPECT_EQ(plotBaseName({"Ca\xF1o/R\xEDo", "Reach 1", 0.5f, "Bridge #1-Up", {}}), "Ca_o_R_o-Reach_1-RS_0.5-Bridge__1-Up");
    EXPECT_EQ(plotBaseName({"A", "B", -12.25f, "", {}}), "A-B-RS_-12.25");
}

}  // namespace
}  // namespace hydrovet::plots
