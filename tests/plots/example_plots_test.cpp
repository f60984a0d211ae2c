// The channel profiles and the map of the bundled example: the values of its HEC-RAS report and
// geometry file, a tick per finding, every site on the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "findings/findings_export.h"
#include "findings/levels.h"
#include "plots/channel_profile.h"
#include "plots/example_run.h"
#include "plots/finding_sites.h"
#include "plots/map_plot.h"

namespace hydrovet::plots {
namespace {

using test::ExampleReview;

TEST_F(ExampleReview, ChannelProfilesCarryTheReportsValuesAndEveryFinding) {
    auto db = checkdb::Database::open(state.checkDatabasePath());
    const auto profiles = readChannelProfiles(db, state, all, levels);
    ASSERT_EQ(profiles.size(), 2u);
    const ChannelProfile& upper = profiles[0];
    EXPECT_EQ(upper.title, "Alder Creek, Upper: channel profile");
    EXPECT_EQ(profileBaseName(upper), "profile-Alder_Creek-Upper");
    ASSERT_EQ(upper.minChannel.size(), 8u);  // 1600, 1500, ..., 900
    EXPECT_FLOAT_EQ(upper.minChannel.back().station, 1600.0f);  // downstream first
    EXPECT_FLOAT_EQ(upper.minChannel.back().elevation, 50.53f);  // "Min Ch El 50.53"
    ASSERT_EQ(upper.surfaces.size(), 2u);
    EXPECT_EQ(upper.surfaces[0].profile, "100yr");
    EXPECT_EQ(upper.surfaces[1].profile, "FW");
    EXPECT_TRUE(upper.surfaces[1].floodway);
    EXPECT_FLOAT_EQ(upper.surfaces[0].waterSurface.back().elevation, 56.48f);
    EXPECT_FLOAT_EQ(upper.surfaces[1].waterSurface.back().elevation, 57.04f);
    EXPECT_FLOAT_EQ(upper.surfaces[0].energyGrade[3].station, 1200.0f);
    EXPECT_FLOAT_EQ(upper.surfaces[0].energyGrade[3].elevation, 56.63f);  // "E.G. Elev" of 100yr at 1200
    ASSERT_EQ(upper.structures.size(), 2u);
    EXPECT_FLOAT_EQ(upper.structures[0].station, 1050.0f);
    EXPECT_EQ(upper.structures[0].kind, NodeKind::Culvert);
    EXPECT_FLOAT_EQ(upper.structures[1].station, 1350.0f);
    EXPECT_EQ(upper.structures[1].name, "Bridge");
    EXPECT_FLOAT_EQ(*upper.structures[1].deck, 65.84f);
    EXPECT_FLOAT_EQ(*upper.structures[1].lowChord, 62.84f);
    const ChannelProfile& lower = profiles[1];
    ASSERT_EQ(lower.structures.size(), 2u);
    EXPECT_EQ(lower.structures[0].name, "Bridge / Culvert");  // the multiple opening at 250
    EXPECT_EQ(lower.structures[0].kind, NodeKind::MultipleOpening);
    EXPECT_EQ(lower.structures[1].name, "Inline Weir");
    EXPECT_FLOAT_EQ(*lower.structures[1].deck, 53.65f);  // the weir's crest
    EXPECT_FALSE(lower.structures[1].lowChord);  // a weir: no opening under it
    // One tick per finding with a station, at its reach.
    std::size_t withStation = 0;
    for (const checks::Finding& f : all) withStation += f.station ? 1 : 0;
    EXPECT_EQ(upper.ticks.size() + lower.ticks.size(), withStation);
    for (const ProfileTick& t : upper.ticks) {
        EXPECT_EQ(all[static_cast<std::size_t>(t.finding)].reach, "Upper");
        EXPECT_EQ(t.level, levels.level(t.code));
    }
    EXPECT_TRUE(std::is_sorted(upper.ticks.begin(), upper.ticks.end(),
                               [](const ProfileTick& a, const ProfileTick& b) { return a.station < b.station; }));
}

TEST_F(ExampleReview, MapIsASchematicOfTheTwoReachesWithEverySite) {
    auto db = checkdb::Database::open(state.checkDatabasePath());
    std::vector<FindingSite> sites = findingSites(all, levels);
    const MapData map = readMap(db, state, sites);
    // The example's geometry lays both reaches on one line from (0, 0) to (0, 1000).
    EXPECT_TRUE(map.schematic);
    ASSERT_EQ(map.reaches.size(), 2u);
    ASSERT_EQ(map.junctions.size(), 1u);
    EXPECT_EQ(map.junctions[0].name, "Junction 1");
    EXPECT_NEAR(map.reaches[0].line.back().x, map.reaches[1].line.front().x, 1e-9);
    EXPECT_NEAR(map.reaches[0].line.back().y, map.reaches[1].line.front().y, 1e-9);
    EXPECT_TRUE(map.unplacedSites.empty());
    // Each site once, at the section of its station, worst of its findings.
    std::set<int> placed;
    for (const MapSection& s : map.sections)
        if (s.site >= 0) {
            EXPECT_TRUE(placed.insert(s.site).second);
        }
    EXPECT_EQ(placed.size(), sites.size());
    for (const FindingSite& s : sites) {
        int worst = -1;
        for (const int f : s.findings)
            if (const auto l = levels.level(all[static_cast<std::size_t>(f)].code)) worst = std::max(worst, static_cast<int>(*l));
        EXPECT_EQ(s.worst ? static_cast<int>(*s.worst) : -1, worst);
    }
}

}  // namespace
}  // namespace hydrovet::plots
