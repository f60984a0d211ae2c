// The facts of a run that a results file does not hold, read from the text plan and flow files:
// small plans and flows written here, in HEC-RAS's own lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/hdf/plan_facts.h"
#include "support/test_support.h"

namespace hydrovet::extract::hdf {
namespace {

// Reads a plan in HEC-RAS's CRLF text and checks both its solver settings and its encroachment
// entries. Each encroachment node holds one triple of method, value1 and value2 per profile, and
// the expected profiles start at 2.
TEST(PlanFacts, SettingsAndEncroachmentsOfThePlan)
{
    test::TempDir dir;
    // Node 12.5 has the triples (1, 1461, 7241.44), (0, 0, 0) and (4, 40, 0). Node 12.4 has (5,
    // 0.5, 0.6), (5, 1, 1.2) and (0, 0, 0). Dropping the all-zero triples leaves the four entries
    // checked below.
    test::writeFile(dir / "x.p01",
                    "Plan Title=Floodway\r\n"
                    "Geom File=g01\r\n"
                    "Flow File=f01\r\n"
                    "Mixed Flow\r\n"
                    "Std Step Tol= 0.003 \r\n"
                    "Critical Tol= 0.02 \r\n"
                    "Num of Std Step Trials= 40 \r\n"
                    "Max Error Tol= 0.1 \r\n"
                    "Flow Tol Ratio= 0.001 \r\n"
                    "Friction Slope Method= 2 \r\n"
                    "Encroach Param= 0 ,0,0, 4 \r\n"
                    "Encroach River=O'Hare Creek    \r\n"
                    "Encroach Reach=Upper           \r\n"
                    "Encroach Node=12.5    \r\n"
                    "       1    1461 7241.44       0       0       0       4      40       0\r\n"
                    "Encroach Node=12.4*   \r\n"
                    "       5     0.5     0.6       5       1     1.2       0       0       0\r\n");
    // The 4 is the profile count of the results, so triples for profiles 2 to 4 are considered.
    const PlanFacts facts = readPlanFacts((dir / "x.p01").string(), 4);
    EXPECT_TRUE(facts.planRead);
    EXPECT_EQ(facts.flowRegime, "Mixed Flow");
    EXPECT_EQ(facts.wsTolerance, 0.003f);
    EXPECT_EQ(facts.criticalDepthTolerance, 0.02f);
    // The "Num of Std Step Trials" count is kept as a float, 40.0.
    EXPECT_EQ(facts.maxIterations, 40.0f);
    EXPECT_EQ(facts.maxDifferenceTolerance, 0.1f);
    EXPECT_EQ(facts.flowToleranceFactor, 0.001f);
    // The numeric method code 2 comes back as the report's words, not as the number.
    EXPECT_EQ(facts.frictionSlopeMethod, "AVERAGE FRICTION SLOPE");
    // The plan has no line about equal conveyance, and the fact still reads "False" rather than
    // empty.
    EXPECT_EQ(facts.equalConveyance, "False");
    // Three encroached profiles (2, 3, 4); entries with method 0 are no encroachment.
    ASSERT_EQ(facts.encroachments.size(), 4u);
    const auto& a = facts.encroachments[0];
    // The apostrophe is dropped from the river name and the padding after both names is trimmed.
    EXPECT_EQ(a.river, "OHare Creek");
    EXPECT_EQ(a.reach, "Upper");
    EXPECT_EQ(a.station, 12.5f);
    EXPECT_EQ(a.profile, 2);
    EXPECT_EQ(a.method, 1);
    EXPECT_EQ(a.value1, 1461.0f);
    EXPECT_EQ(a.value2, 7241.44f);
    // The all-zero middle triple of node 12.5 is skipped, so the second entry is profile 4 with
    // method 4 and value1 40.
    EXPECT_EQ(facts.encroachments[1].profile, 4);
    EXPECT_EQ(facts.encroachments[1].method, 4);
    EXPECT_EQ(facts.encroachments[1].value1, 40.0f);
    // The trailing star of "12.4*" is dropped and the station reads as 12.4.
    EXPECT_EQ(facts.encroachments[2].station, 12.4f);
    EXPECT_EQ(facts.encroachments[2].profile, 2);
    EXPECT_EQ(facts.encroachments[2].method, 5);
    EXPECT_EQ(facts.encroachments[3].profile, 3);
    EXPECT_EQ(facts.encroachments[3].value2, 1.2f);

    // The profile count of the results limits the encroached profiles.
    const PlanFacts two = readPlanFacts((dir / "x.p01").string(), 2);
    // With two profiles, only the profile-2 triple of each node remains, one from 12.5 and one
    // from 12.4.
    ASSERT_EQ(two.encroachments.size(), 2u);
    EXPECT_EQ(two.encroachments[1].profile, 2);
}

// A plan file that does not exist throws nothing; it only leaves the facts unread and unset.
TEST(PlanFacts, MissingPlanGivesNothing)
{
    test::TempDir dir;
    const PlanFacts facts = readPlanFacts((dir / "none.p01").string(), 2);
    EXPECT_FALSE(facts.planRead);
    EXPECT_TRUE(facts.flowRegime.empty());
    EXPECT_FALSE(facts.wsTolerance.has_value());
}

TEST(PlanFacts, NodeCutShortIsRefusedNamingTheFile)
{
    test::TempDir dir;
    test::writeFile(dir / "x.p01", "Encroach Param=-1 ,0,0, 2 \r\nEncroach Node=5.0     \r\nEncroach Node=4.0     \r\n");
    try {
        readPlanFacts((dir / "x.p01").string(), 2);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        // The message carries the full path and the 1-based line number of the node that was cut
        // short.
        EXPECT_EQ(std::string(e.what()),
                  "the plan file " + (dir / "x.p01").string() + " ends its encroachment node of line 2 before its entries");
    }
}

// Each boundary block's profile number is looked up in the names passed in, 1 for "100yr" and 2
// for "FW". Type codes become words: 3 with its slope gives "Normal S", 1 with its stage gives
// "Known WS", 2 gives "Critical Depth", 4 gives "Rating Curve", and 0 gives an empty text.
TEST(FlowFacts, BoundaryConditionsInTheReportsWords)
{
    test::TempDir dir;
    test::writeFile(dir / "x.f01",
                    "Flow Title=Flows\r\n"
                    "Number of Profiles= 2 \r\n"
                    "Profile Names=100yr,FW\r\n"
                    "Boundary for River Rch & Prof#=Gen Creek,Upper           , 1 \r\n"
                    "Up Type= 3 \r\n"
                    "Up Slope=0.0005\r\n"
                    "Dn Type= 1 \r\n"
                    "Dn Known WS=48.84\r\n"
                    "Boundary for River Rch & Prof#=Gen Creek,Upper           , 2 \r\n"
                    "Up Type= 0 \r\n"
                    "Dn Type= 2 \r\n"
                    "Boundary for River Rch & Prof#=Gen Creek,, 2 \r\n"
                    "Up Type= 4 \r\n"
                    "Dn Type= 3 \r\n"
                    "Dn Slope=0.001\r\n");
    // The profile names come from the caller, not from the file's "Profile Names" line.
    const FlowFacts facts = readFlowFacts((dir / "x.f01").string(), {"100yr", "FW"});
    EXPECT_TRUE(facts.flowRead);
    // No "Set Internal Change" line appears, so the flag stays false.
    EXPECT_FALSE(facts.internalChanges);
    ASSERT_EQ(facts.boundaryConditions.size(), 3u);
    const auto& b = facts.boundaryConditions;
    // The padding before the comma is trimmed out of the stream text.
    EXPECT_EQ(b[0].stream, "Gen Creek,Upper");
    EXPECT_EQ(b[0].profile, "100yr");
    EXPECT_EQ(b[0].upstream, "Normal S = 0.0005");
    EXPECT_EQ(b[0].downstream, "Known WS = 48.84");
    EXPECT_EQ(b[1].profile, "FW");
    EXPECT_EQ(b[1].upstream, "");
    EXPECT_EQ(b[1].downstream, "Critical Depth");
    // The third block has an empty reach, which is written as "1".
    EXPECT_EQ(b[2].stream, "Gen Creek,1");
    EXPECT_EQ(b[2].upstream, "Rating Curve");
    EXPECT_EQ(b[2].downstream, "Normal S = 0.001");
}

TEST(FlowFacts, InternalChangesAreNoticed)
{
    test::TempDir dir;
    // One "Set Internal Change" line is enough to set the flag.
    test::writeFile(dir / "x.f01", "Profile Names=A\r\nSet Internal Change=Gen Creek,Upper,100,1\r\n");
    EXPECT_TRUE(readFlowFacts((dir / "x.f01").string(), {"A"}).internalChanges);
    // A missing flow file gives unread facts, the same as a missing plan does.
    EXPECT_FALSE(readFlowFacts((dir / "none.f01").string(), {"A"}).flowRead);
}

}  // namespace
}  // namespace hydrovet::extract::hdf
