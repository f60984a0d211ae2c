// The values a detailed report prints that a results file does not hold, derived as the results
// reader derives them, and checked against every row of a real report: G103-00-00LH.rep
// (HEC-RAS 3.0.1, 24 cross sections, profiles #100yr and #FW with method 1 encroachments,
// ineffective flow areas at four sections and blocked obstructions at three). The inputs are read
// from the report's cross-section blocks (ground points, bank stations, water surface, channel
// velocity and hydraulic depth), the encroachment stations of its profile output table, the
// blocked obstructions it prints, and the ineffective areas of the geometry file beside it (the
// report prints those garbled). The results are compared with the profile output table.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/text.h"
#include "extract/hdf/derivations.h"
#include "support/test_support.h"

namespace hydrovet::extract::hdf {
namespace {

namespace fs = std::filesystem;
using common::field;
using common::startsWith;
using common::trim;

// ---- small cases ----

const std::vector<Point> kValley = {{0, 10}, {10, 5}, {20, 0}, {30, 5}, {40, 10}};

// On kValley, with lowest point 0 at station 20, water at 5 meets the ground exactly at the points
// 10 and 30. Water at 2.5 crosses halfway between (10,5) and (20,0), at 15, and likewise at 25.
TEST(EffectiveStations, WaterSurfaceMeetsTheGroundWhereItCrossesEachSide)
{
    EffectiveLimits limits;
    limits.waterSurface = 5.0f;
    const auto edges = effectiveStations(kValley, limits);
    ASSERT_TRUE(edges);
    EXPECT_FLOAT_EQ(edges->first, 10.0f);
    EXPECT_FLOAT_EQ(edges->second, 30.0f);
    limits.waterSurface = 2.5f;
    EXPECT_EQ(effectiveStations(kValley, limits), std::make_pair(15.0f, 25.0f));
}

// Water at 12 stands above both end elevations of 10, so there is no crossing, and the ends 0 and
// 40 become the edges.
TEST(EffectiveStations, AboveTheEndsTheEndsAreTheEdges)
{
    EffectiveLimits limits;
    limits.waterSurface = 12.0f;
    EXPECT_EQ(effectiveStations(kValley, limits), std::make_pair(0.0f, 40.0f));
}

// A wet width of zero counts as dry and yields no edges.
TEST(EffectiveStations, DryOrBelowEveryPointGivesNoEdges)
{
    EffectiveLimits limits;
    limits.waterSurface = 0.0f;  // touches the lowest point only
    EXPECT_FALSE(effectiveStations(kValley, limits));
}

// Each case starts from kValley with one limit added and lists the edges expected, or nullopt when
// nothing is wet. An IneffectiveArea is given as {left station, right station, elevation,
// permanent flag}.
TEST(EffectiveStations, TableOfLimits)
{
    struct Case {
        const char* what;
        EffectiveLimits limits;
        std::optional<std::pair<float, float>> expected;
    };
    // Limits with only the water surface set and every other limit at its default.
    auto limitsOf = [](float ws) {
        EffectiveLimits l;
        l.waterSurface = ws;
        return l;
    };
    std::vector<Case> cases;
    {
        // Encroachments inside the wet span 10 to 30 replace the ground crossings.
        Case c{"encroachments inside the wet width", limitsOf(5), std::make_pair(12.0f, 27.0f)};
        c.limits.encroachmentLeft = 12.0f;
        c.limits.encroachmentRight = 27.0f;
        cases.push_back(c);
    }
    {
        Case c{"encroachments outside the wet width change nothing", limitsOf(5), std::make_pair(10.0f, 30.0f)};
        c.limits.encroachmentLeft = 2.0f;
        c.limits.encroachmentRight = 38.0f;
        cases.push_back(c);
    }
    {
        // The area 0 to 14 stands at 6, above the water at 5, so the left edge moves from 10 to
        // 14.
        Case c{"active left area moves the left edge past its end", limitsOf(5), std::make_pair(14.0f, 30.0f)};
        c.limits.ineffective = {{0, 14, 6, false}};
        cases.push_back(c);
    }
    {
        // At 4.9 the area lies below the water at 5, so the left edge stays at the crossing, 10.
        Case c{"an area overtopped by the water surface is not active", limitsOf(5), std::make_pair(10.0f, 30.0f)};
        c.limits.ineffective = {{0, 14, 4.9f, false}};
        cases.push_back(c);
    }
    {
        // The same area at 4.9, flagged permanent, still blocks flow and moves the edge to 14.
        Case c{"a permanent area is active above its elevation", limitsOf(5), std::make_pair(14.0f, 30.0f)};
        c.limits.ineffective = {{0, 14, 4.9f, true}};
        cases.push_back(c);
    }
    {
        // At water 2.5 the ground at 12 is 4, which is dry, so after the area ends the edge is the
        // next crossing, 15.
        Case c{"an area ending on dry ground moves the edge to the next crossing", limitsOf(2.5f),
               std::make_pair(15.0f, 25.0f)};
        c.limits.ineffective = {{0, 12, 6, false}};
        cases.push_back(c);
    }
    {
        // The area 18 to 22 touches neither wet edge, so 10 and 30 stand.
        Case c{"an area inside the flow, away from the edges, changes nothing", limitsOf(5),
               std::make_pair(10.0f, 30.0f)};
        c.limits.ineffective = {{18, 22, 6, false}};
        cases.push_back(c);
    }
    {
        // The area 16 to 18 is listed before 0 to 16, and the edge still reaches 18 through both.
        Case c{"areas reaching each other move the edge step by step", limitsOf(5), std::make_pair(18.0f, 30.0f)};
        c.limits.ineffective = {{16, 18, 6, false}, {0, 16, 6, false}};
        cases.push_back(c);
    }
    {
        // The edges land on the inner ends of the two normal areas, 13 and 26.
        Case c{"normal areas reach the section's ends", limitsOf(5), std::make_pair(13.0f, 26.0f)};
        c.limits.normalIneffective = true;
        c.limits.ineffective = {{5, 13, 6, false}, {26, 35, 6, false}};
        cases.push_back(c);
    }
    {
        // The area 22 to 40 cuts the right edge from 30 to 22.
        Case c{"a right area", limitsOf(5), std::make_pair(10.0f, 22.0f)};
        c.limits.ineffective = {{22, 40, 6, false}};
        cases.push_back(c);
    }
    {
        // A levee at station 3, crest 6, above the water at 5; the edges stay at the crossings 10
        // and 30.
        Case c{"a levee not overtopped: no flow on its far side", limitsOf(5), std::make_pair(10.0f, 30.0f)};
        c.limits.leftLeveeStation = 3.0f;
        c.limits.leftLeveeElevation = 6.0f;
        cases.push_back(c);
    }
    {
        Case c{"an obstruction below the water surface limits nothing", limitsOf(5), std::make_pair(10.0f, 30.0f)};
        // The obstruction at 4 lies under the water at 5, so it limits nothing.
        c.limits.obstructions = {{0, 12, 4, false}};
        cases.push_back(c);
    }
    {
        Case c{"an obstruction above the water surface moves the edge", limitsOf(5), std::make_pair(12.0f, 30.0f)};
        // The obstruction 0 to 12 stands at 7, above the water, so the left edge moves to 12.
        c.limits.obstructions = {{0, 12, 7, false}};
        cases.push_back(c);
    }
    {
        // The area 0 to 40 at 6 covers the whole wet width.
        Case c{"areas covering the whole wet width leave no edges", limitsOf(5), std::nullopt};
        c.limits.ineffective = {{0, 40, 6, false}};
        cases.push_back(c);
    }
    // Compares within 1e-4 because the crossings are interpolated floats.
    for (const Case& c : cases) {
        const auto edges = effectiveStations(kValley, c.limits);
        ASSERT_EQ(edges.has_value(), c.expected.has_value()) << c.what;
        if (!edges)
            continue;
        EXPECT_NEAR(edges->first, c.expected->first, 1e-4) << c.what;
        EXPECT_NEAR(edges->second, c.expected->second, 1e-4) << c.what;
    }
}

// A levee holds water back only until the water surface overtops it.
TEST(EffectiveStations, LeveeCountsUntilOvertopped)
{
    // A crest at station 8, elevation 9, with low ground at 3 to its left. The water at 5 is above
    // that ground, so without the levee the left edge would be station 0.
    const std::vector<Point> ground = {{0, 3}, {5, 3}, {8, 9}, {12, 0}, {20, 0}, {24, 9}};
    EffectiveLimits limits;
    limits.waterSurface = 5.0f;
    limits.leftLeveeStation = 8.0f;
    limits.leftLeveeElevation = 9.0f;
    const auto held = effectiveStations(ground, limits);
    ASSERT_TRUE(held);
    // The crossing between (8,9) and (12,0) lies (9 - 5) / 9 of the 4 stations past 8, about 9.78.
    EXPECT_NEAR(held->first, 8.0f + 4.0f * 4.0f / 9.0f, 1e-4);  // crossing right of the levee
    // A crest at 4 lies under the water at 5, so the levee no longer holds, and the left ground at
    // 3 is wet up to station 0.
    limits.leftLeveeElevation = 4.0f;
    const auto overtopped = effectiveStations(ground, limits);
    ASSERT_TRUE(overtopped);
    EXPECT_FLOAT_EQ(overtopped->first, 0.0f);
}

TEST(Derivations, FroudeCenterStationMinimumChannelElevation)
{
    // Froude number as velocity over sqrt(g × depth) with g = 32.174; depth 0 gives 0 rather than
    // a division by zero.
    EXPECT_NEAR(froudeNumber(1.46f, 14.81f, 32.174f), 1.46 / std::sqrt(32.174 * 14.81), 1e-6);
    EXPECT_EQ(froudeNumber(3.0f, 0.0f, 32.174f), 0.0f);
    // The midpoint of the banks: (1649.12 + 7241.44) / 2 = 4445.28.
    EXPECT_FLOAT_EQ(centerStation(1649.12f, 7241.44f), 4445.28f);
    EXPECT_EQ(minChannelElevation(kValley, 10, 30), 0.0f);
    // No ground point lies between stations 21 and 29, so there is no minimum.
    EXPECT_EQ(minChannelElevation(kValley, 21, 29), std::nullopt);
    EXPECT_EQ(minChannelElevation(kValley, 30, 40), 5.0f);  // bank stations count
    // The difference is rounded to hundredths: 1.0012 gives 1.00, 1.0341 gives 1.03, -0.0844 gives
    // -0.08.
    EXPECT_FLOAT_EQ(profileDeltaWs(214.3342f, 213.333f), 1.0f);  // printed 1.00: not above 1 ft
    EXPECT_FLOAT_EQ(profileDeltaWs(221.0327f, 219.9986f), 1.03f);
    EXPECT_FLOAT_EQ(profileDeltaWs(217.3527f, 217.4371f), -0.08f);
}

// ---- every row of G103-00-00LH's report ----

struct PrintedOutput {
    // One profile's values from a section's CROSS SECTION OUTPUT block: water surface, channel
    // velocity and hydraulic depth.
    float ws = 0, channelVelocity = 0, channelDepth = 0;
};

// One cross section of the report. station keeps the printed text (for example "43076.90"), which
// serves as the key into the geometry areas and in failure messages.
struct PrintedSection {
    std::string station;
    std::vector<Point> ground;
    float leftBank = 0, rightBank = 0;
    std::vector<PrintedOutput> outputs;
    std::optional<IneffectiveArea> obstruction;
};

// Splits line at every '*' and reads piece k as a number. Piece 0 is the text before the first
// star, and an index past the last piece reads as 0.
float cell(const std::string& line, std::size_t k)
{
    const auto cells = [&] {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t star = line.find('*', start);
            parts.push_back(line.substr(start, star == std::string::npos ? std::string::npos : star - start));
            if (star == std::string::npos)
                return parts;
            start = star + 1;
        }
    }();
    return k < cells.size() ? common::readSingle(cells[k]) : 0.0f;
}

// Walks the report once and collects, per section header, the ground points, banks, obstruction
// and output blocks that follow it, up to the next header.
std::vector<PrintedSection> printedSections(const std::vector<std::string>& lines)
{
    std::vector<PrintedSection> sections;
    PrintedSection* current = nullptr;
    bool structure = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // A section header has "RIVER: " at index 23, and the next line carries the station after
        // "RS:".
        if (line.find("RIVER: ") == 23 && n + 1 < lines.size()) {
            sections.push_back({trim(lines[n + 1].substr(lines[n + 1].find("RS:") + 3)), {}, 0, 0, {}, {}});
            current = &sections.back();
            structure = false;
        }
        if (!current)
            continue;
        // From a BRIDGE line on, the ground and bank blocks belong to the structure and are
        // skipped until the next section header.
        if (startsWith(line, "BRIDGE"))
            structure = true;
        if (startsWith(line, "Station Elevation Data") && !structure) {
            // The point count sits in the 8-character field starting at column 31. The points
            // begin three lines below, as cells of 16 characters (station 8, elevation 8) at
            // columns 1, 17, 33, 49 and 65.
            const long count = common::readInteger(field(line, 31, 8));
            std::size_t k = n + 3;
            while (static_cast<long>(current->ground.size()) < count) {
                for (int column = 1; column <= 65 && static_cast<long>(current->ground.size()) < count; column += 16) {
                    const std::string text = field(lines[k], column, 16);
                    // A blank cell ends that line's points early, and reading goes on with the
                    // next line.
                    if (trim(text).empty())
                        break;
                    current->ground.push_back({common::readSingle(field(text, 1, 8)), common::readSingle(field(text, 9, 8))});
                }
                ++k;
            }
        }
        if (startsWith(line, "Bank Sta:") && !structure) {
            // The bank stations are the 8-character fields at columns 7 and 15 of the line below
            // the label.
            current->leftBank = common::readSingle(field(lines[n + 1], 7, 8));
            current->rightBank = common::readSingle(field(lines[n + 1], 15, 8));
        }
        if (startsWith(line, "Blocked Obstructions")) {
            // Takes a single area from the third line below the label, and a later block at the
            // same section replaces it.
            const std::string& v = lines[n + 3];
            current->obstruction = IneffectiveArea{common::readSingle(field(v, 1, 8)), common::readSingle(field(v, 9, 8)),
                                                   common::readSingle(field(v, 17, 8)), false};
        }
        if (startsWith(line, "CROSS SECTION OUTPUT"))
            current->outputs.push_back({cell(lines[n + 4], 2), cell(lines[n + 9], 5), cell(lines[n + 10], 5)});
    }
    // Headers that produced no output block or no ground points are dropped, so only the sections
    // the test compares remain.
    std::erase_if(sections, [](const PrintedSection& s) { return s.outputs.empty() || s.ground.empty(); });
    return sections;
}

// The ineffective areas of the geometry file by river station text ("43408.39"), in the forms
// the geometry file writes: blocked areas three to a line, or the normal left and right areas.
struct GeometryAreas {
    // True when the option is 0; those areas are then read as the left and right pair.
    bool normal = false;
    std::vector<IneffectiveArea> areas;
};

// Maps each station to the ineffective areas of its "#XS Ineff=" line, read from the single line
// that follows it.
std::map<std::string, GeometryAreas> geometryAreas(const std::vector<std::string>& lines)
{
    std::map<std::string, GeometryAreas> result;
    std::string station;
    for (std::size_t n = 0; n + 1 < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (startsWith(line, "Type RM Length L Ch R =")) {
            // After the 23-character label, the station is the second comma-separated field: " 1
            // ,10,1,1,1" gives "10".
            const std::string text = line.substr(23);
            const std::size_t first = text.find(',');
            station = trim(text.substr(first + 1, text.find(',', first + 1) - first - 1));
        }
        if (!startsWith(line, "#XS Ineff="))
            continue;
        const std::string text = line.substr(10);
        // "#XS Ineff= 4 ,-1" gives count 4 and option -1.
        const int count = common::readInteger(text.substr(0, text.find(',')));
        const int option = common::readInteger(text.substr(text.find(',') + 1));
        const std::string& v = lines[n + 1];
        GeometryAreas g;
        g.normal = option == 0;
        // The normal form always reads two areas; the blocked form reads count areas, each 24
        // characters wide with station, station and elevation at offsets 1, 9 and 17.
        const int areas = g.normal ? 2 : count;
        for (int k = 0; k < areas; ++k)
            g.areas.push_back({common::readSingle(field(v, 1 + 24 * k, 8)), common::readSingle(field(v, 9 + 24 * k, 8)),
                               common::readSingle(field(v, 17 + 24 * k, 8)), false});
        // Keyed by the last station seen, so the areas must come after their section line.
        result[station] = g;
    }
    return result;
}

// Loads the real report and its geometry file once per test and splits the profile output table
// into rows of '*'-separated pieces.
class G103Derivations : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path folder = test::sharedDir() / "hecras" / "G103-00-00LH";
        // The real project is outside the repository; without it every test here is skipped.
        if (!fs::exists(folder / "G103-00-00LH.rep"))
            GTEST_SKIP() << "the real project G103-00-00LH is not in " << folder;
        lines = test::readLines(folder / "G103-00-00LH.rep");
        geometry = test::readLines(folder / "G103-00-00LH.g02");
        sections = printedSections(lines);
        // The profile output table's rows of plain sections, in order: the twelve values.
        std::size_t start = 0;
        // Finds the title line of the profile output table.
        while (start < lines.size() && !startsWith(lines[start], "Profile Output Table - HYDROVET"))
            ++start;
        // Data rows begin five lines below the title, and every line after that is examined.
        for (std::size_t n = start + 5; n < lines.size(); ++n) {
            const std::string& line = lines[n];
            // The station occupies 13 characters from column 16.
            const std::string station = trim(field(line, 16, 13));
            if (station.empty() || !std::isdigit(static_cast<unsigned char>(station.front()))
                || common::contains(station, "BR"))
                continue;  // blank separators, the closing line, the bridge's rows
            std::vector<std::string> values;
            std::size_t at = 0;
            // Cuts at no more than 16 stars, so a row gives at most 17 pieces.
            for (int k = 0; k < 16; ++k) {
                const std::size_t star = line.find('*', at);
                if (star == std::string::npos)
                    break;
                values.push_back(line.substr(at, star - at));
                at = star + 1;
            }
            // The text after the last star taken becomes the final piece.
            values.push_back(line.substr(at));
            rows.push_back(values);
        }
    }

    // A blank cell gives nullopt, so a blank encroachment leaves that limit unset, and a blank
    // Delta WS can be told apart from 0.
    static std::optional<float> printed(const std::string& text)
    {
        if (trim(text).empty())
            return std::nullopt;
        return common::readSingle(text);
    }

    std::vector<std::string> lines, geometry;
    std::vector<PrintedSection> sections;
    std::vector<std::vector<std::string>> rows;  // pieces split at "*": 3 Froude ... 14 Right Stagn
};

TEST_F(G103Derivations, EveryRowOfTheReportIsDerived)
{
    // 24 sections with two profiles each account for the 48 table rows. The loop walks both in
    // step and advances row once per profile.
    ASSERT_EQ(sections.size(), 24u);
    ASSERT_EQ(rows.size(), 48u);
    const auto areas = geometryAreas(geometry);
    std::size_t row = 0;
    int edges = 0;
    for (const PrintedSection& s : sections) {
        ASSERT_EQ(s.outputs.size(), 2u) << s.station;
        for (std::size_t p = 0; p < s.outputs.size(); ++p, ++row) {
            const PrintedOutput& o = s.outputs[p];
            const auto& r = rows[row];
            const std::string where = "RS " + s.station + " profile " + std::to_string(p + 1);
            // Guards the pairing: a table row out of step with its section fails here before any
            // value is compared.
            ASSERT_EQ(common::readSingle(r[2]), common::readSingle(s.station)) << where;
            // Froude # Chl, printed to two decimals from the velocity and depth printed to two.
            EXPECT_NEAR(froudeNumber(o.channelVelocity, o.channelDepth, 32.174f), common::readSingle(r[3]), 0.006)
                << where;
            // Center station and minimum channel elevation share a tolerance of 0.006, half a
            // printed hundredth plus a margin.
            EXPECT_NEAR(centerStation(s.leftBank, s.rightBank), common::readSingle(r[9]), 0.006) << where;
            EXPECT_NEAR(*minChannelElevation(s.ground, s.leftBank, s.rightBank), common::readSingle(r[12]), 0.006)
                << where;
            // Prof Delta WS: blank on the first profile.
            if (p == 0)
                EXPECT_FALSE(printed(r[6])) << where;
            else
                EXPECT_NEAR(profileDeltaWs(o.ws, s.outputs[0].ws), common::readSingle(r[6]), 0.011) << where;

            // Left and right Sta Eff. The water surface is printed to 0.01 ft: the printed edges
            // must lie between the edges of the water surface 0.005 ft below and above it.
            EffectiveLimits limits;
            // Encroachment stations from the table; a blank cell leaves the limit unset.
            limits.encroachmentLeft = printed(r[8]);
            limits.encroachmentRight = printed(r[10]);
            // The lookup uses the station exactly as printed, so the text form must match the
            // geometry file's.
            if (const auto found = areas.find(s.station); found != areas.end()) {
                limits.ineffective = found->second.areas;
                limits.normalIneffective = found->second.normal;
            }
            if (s.obstruction)
                limits.obstructions = {*s.obstruction};
            limits.waterSurface = o.ws - 0.005f;
            // Two runs bracket the printed water surface; either bound may give the lower edge,
            // hence the min and max below.
            const auto low = effectiveStations(s.ground, limits);
            limits.waterSurface = o.ws + 0.005f;
            const auto high = effectiveStations(s.ground, limits);
            ASSERT_TRUE(low && high) << where;
            const float left = common::readSingle(r[7]);
            const float right = common::readSingle(r[11]);
            EXPECT_GE(left, std::min(low->first, high->first) - 0.011f) << where;
            EXPECT_LE(left, std::max(low->first, high->first) + 0.011f) << where;
            EXPECT_GE(right, std::min(low->second, high->second) - 0.011f) << where;
            EXPECT_LE(right, std::max(low->second, high->second) + 0.011f) << where;
            edges += 2;
        }
    }
    // Each of the 48 rows checked both of its edges, 48 × 2 = 96.
    EXPECT_EQ(edges, 96);
}

// Without the ineffective areas and the obstructions, the same rows show that they matter: the
// edges of the sections that have them differ from the printed ones.
TEST_F(G103Derivations, IneffectiveAreasAndObstructionsMoveTheEdges)
{
    // Uses the printed water surface and encroachments only; a row counts as moved when no edges
    // are found or either edge is more than 1 ft off the printed one.
    std::size_t row = 0;
    std::vector<std::string> moved;
    for (const PrintedSection& s : sections) {
        for (std::size_t p = 0; p < s.outputs.size(); ++p, ++row) {
            const auto& r = rows[row];
            EffectiveLimits limits;
            limits.waterSurface = s.outputs[p].ws;
            limits.encroachmentLeft = printed(r[8]);
            limits.encroachmentRight = printed(r[10]);
            const auto edges = effectiveStations(s.ground, limits);
            if (!edges || std::fabs(edges->first - common::readSingle(r[7])) > 1.0f
                || std::fabs(edges->second - common::readSingle(r[11])) > 1.0f)
                moved.push_back(s.station + "/" + std::to_string(p + 1));
        }
    }
    // Both profiles of the four sections with ineffective areas are off, while of the obstruction
    // sections only profile 1 of 216.724 and 106.780 is.
    EXPECT_EQ(moved, (std::vector<std::string>{"43408.39/1", "43408.39/2", "43076.90/1", "43076.90/2", "31712.46/1",
                                               "31712.46/2", "216.724/1", "106.780/1"}));
}

}  // namespace
}  // namespace hydrovet::extract::hdf
