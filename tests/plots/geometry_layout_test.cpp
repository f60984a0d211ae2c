// The plan-view layout read from a geometry file: reach lines, cut lines, structures and junctions,
// from a small file written for the test and from the real G103-00-00LH geometry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plots/geometry_layout.h"
#include "support/test_support.h"

namespace hydrovet::plots {
namespace {

namespace fs = std::filesystem;

// Two reaches joined at a junction. The description holds keyword lines that must not be read;
// the second reach's line is cut short (two of three points given).
const char* const kGeometry =
    "Geom Title=Test\r\n"
    "River Reach=Mill Creek      ,Upper           \r\n"
    "Reach XY= 3 \r\n"
    "             100            1000             100             500\r\n"
    "             150               0\r\n"
    "Rch Text X Y=1,2\r\n"
    "Type RM Length L Ch R = 1 ,2000    ,100,100,100\r\n"
    "BEGIN DESCRIPTION:\r\n"
    "Reach XY= 9 \r\n"
    "XS GIS Cut Line=1\r\n"
    "END DESCRIPTION:\r\n"
    "XS GIS Cut Line=2\r\n"
    "              50             900             150             900\r\n"
    "#Sta/Elev= 2 \r\n"
    "       0      10     100      10\r\n"
    "Type RM Length L Ch R = 3 ,1500    ,,,\r\n"
    "Type RM Length L Ch R = 1 ,1450.5*  ,10,10,10\r\n"
    "River Reach='Mill Creek',Lower\r\n"
    "Reach XY= 3 \r\n"
    "             150               0             300            -100\r\n"
    "Type RM Length L Ch R = 5 ,900     ,,,\r\n"
    "Junct Name=Mill Junction   \r\n"
    "Junct Desc=, 0 , 0 ,-1 ,0\r\n"
    "Junct X Y & Text X Y=150,0,160,10\r\n"
    "Up River,Reach=Mill Creek      ,Upper           \r\n"
    "Dn River,Reach=Mill Creek      ,Lower           \r\n"
    "Junc L&A=50,0\r\n";

TEST(GeometryLayout, ReadsReachesCutLinesStructuresAndJunctions) {
    const GeometryLayout layout = parseGeometryLayout(kGeometry);
    ASSERT_EQ(layout.reaches.size(), 2u);
    const LayoutReach& upper = layout.reaches[0];
    EXPECT_EQ(upper.river, "Mill Creek");
    EXPECT_EQ(upper.reach, "Upper");
    ASSERT_EQ(upper.line.size(), 3u);
    EXPECT_DOUBLE_EQ(upper.line[1].y, 500.0);
    EXPECT_DOUBLE_EQ(upper.line[2].x, 150.0);
    ASSERT_EQ(upper.nodes.size(), 3u);
    EXPECT_EQ(upper.nodes[0].kind, NodeKind::CrossSection);
    EXPECT_EQ(upper.nodes[0].stationText, "2000");
    ASSERT_EQ(upper.nodes[0].cutLine.size(), 2u);  // the description's "XS GIS Cut Line=1" was passed over
    EXPECT_DOUBLE_EQ(upper.nodes[0].cutLine[0].x, 50.0);
    EXPECT_DOUBLE_EQ(upper.nodes[0].cutLine[1].y, 900.0);
    EXPECT_EQ(upper.nodes[1].kind, NodeKind::Bridge);
    EXPECT_TRUE(upper.nodes[1].cutLine.empty());
    EXPECT_EQ(upper.nodes[2].stationText, "1450.5");  // the interpolated section's '*' dropped
    EXPECT_FLOAT_EQ(upper.nodes[2].station, 1450.5f);

    const LayoutReach& lower = layout.reaches[1];
    EXPECT_EQ(lower.river, "Mill Creek");  // apostrophes removed
    EXPECT_EQ(lower.reach, "Lower");
    EXPECT_EQ(lower.line.size(), 2u);  // cut short: the points given
    ASSERT_EQ(lower.nodes.size(), 1u);
    EXPECT_EQ(lower.nodes[0].kind, NodeKind::InlineStructure);

    ASSERT_EQ(layout.junctions.size(), 1u);
    const LayoutJunction& j = layout.junctions[0];
    EXPECT_EQ(j.name, "Mill Junction");
    ASSERT_TRUE(j.at);
    EXPECT_DOUBLE_EQ(j.at->x, 150.0);
    EXPECT_DOUBLE_EQ(j.at->y, 0.0);
    ASSERT_EQ(j.upstream.size(), 1u);
    EXPECT_EQ(j.upstream[0].second, "Upper");
    ASSERT_EQ(j.downstream.size(), 1u);
    EXPECT_EQ(j.downstream[0].second, "Lower");
}

TEST(GeometryLayout, KindsByTypeNumber) {
    const struct {
        const char* type;
        NodeKind kind;
    } cases[] = {{"1", NodeKind::CrossSection}, {"2", NodeKind::Culvert},         {"3", NodeKind::Bridge},
                 {"4", NodeKind::MultipleOpening}, {"5", NodeKind::InlineStructure}, {"6", NodeKind::LateralStructure},
                 {"7", NodeKind::Other}};
    for (const auto& c : cases) {
        const std::string text = std::string("River Reach=R,A\nType RM Length L Ch R = ") + c.type + " ,10,,,\n";
        const GeometryLayout layout = parseGeometryLayout(text);
        ASSERT_EQ(layout.reaches.at(0).nodes.size(), 1u) << c.type;
        EXPECT_EQ(layout.reaches[0].nodes[0].kind, c.kind) << c.type;
    }
    EXPECT_STREQ(nodeKindName(NodeKind::Bridge), "Bridge");
    // Nothing before the first reach is placed; an empty file gives nothing.
    EXPECT_TRUE(parseGeometryLayout("Type RM Length L Ch R = 1 ,10,,,\n").reaches.empty());
    EXPECT_TRUE(parseGeometryLayout("").reaches.empty());
    EXPECT_FALSE(readGeometryLayout("/nonexistent/geometry.g01").has_value());
}

// The real geometry of G103-00-00LH: one reach drawn by 131 points, cut lines of every cross
// section, two bridges without one.
TEST(GeometryLayout, G103HasItsReachAndCutLines) {
    const fs::path file = test::sharedDir() / "hecras" / "G103-00-00LH" / "G103-00-00LH.g02";
    if (!fs::exists(file)) GTEST_SKIP() << "the real HEC-RAS files are not in " << file.parent_path();
    const auto layout = readGeometryLayout(file);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->reaches.size(), 1u);
    const LayoutReach& reach = layout->reaches[0];
    EXPECT_EQ(reach.river, "G103-00-00LH");
    EXPECT_EQ(reach.reach, "G1030000LH_0001");
    ASSERT_EQ(reach.line.size(), 131u);
    EXPECT_DOUBLE_EQ(reach.line.front().x, 3194095.382);
    EXPECT_DOUBLE_EQ(reach.line.front().y, 13944421.703);
    EXPECT_DOUBLE_EQ(reach.line.back().x, 3193225.0);
    EXPECT_DOUBLE_EQ(reach.line.back().y, 13902106.0);
    int sections = 0, bridges = 0;
    for (const LayoutNode& node : reach.nodes) {
        if (node.kind == NodeKind::CrossSection) {
            ++sections;
            EXPECT_GE(node.cutLine.size(), 2u) << node.stationText;
        }
        if (node.kind == NodeKind::Bridge) {
            ++bridges;
            EXPECT_TRUE(node.cutLine.empty());
        }
    }
    EXPECT_EQ(bridges, 2);
    EXPECT_EQ(sections, 24);
    const LayoutNode& first = reach.nodes.front();
    EXPECT_EQ(first.stationText, "51110.17");
    ASSERT_EQ(first.cutLine.size(), 11u);  // "XS GIS Cut Line=11"
    EXPECT_DOUBLE_EQ(first.cutLine.front().x, 3198991.102);
    EXPECT_DOUBLE_EQ(first.cutLine.front().y, 13943369.938);
    EXPECT_DOUBLE_EQ(first.cutLine.back().x, 3190584.124);
    EXPECT_DOUBLE_EQ(first.cutLine.back().y, 13945769.748);
    EXPECT_TRUE(layout->junctions.empty());
}

}  // namespace
}  // namespace hydrovet::plots
