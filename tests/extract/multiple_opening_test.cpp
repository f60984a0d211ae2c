// A multiple opening's bridge through the whole extraction of the bundled example (Alder Creek,
// Lower, RS 250: a bridge opening from station 0 to 691.89 and a culvert group from 691.89 to
// 1099.55), and the rule that tells an opening's kind from the type text of the stagnation table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "common/opening_kind.h"
#include "extract/pipeline.h"
#include "platform/ui.h"
#include "state/working_state.h"
#include "support/test_support.h"

namespace hydrovet::extract {
namespace {

namespace fs = std::filesystem;
using common::OpeningKind;

TEST(OpeningKind, OneRuleForEveryFormOfTheTypeText)
{
    const struct {
        const char* type;
        OpeningKind kind;
    } cases[] = {
        {"Bridge", OpeningKind::Bridge},         {"Bridge #1", OpeningKind::Bridge},
        {" Bridge #1", OpeningKind::Bridge},     {"BRIDGE  ", OpeningKind::Bridge},
        {"Culvert Group", OpeningKind::Culvert}, {"Culvert Group #2", OpeningKind::Culvert},
        {" culvert", OpeningKind::Culvert},      {"Conveyance", OpeningKind::Other},
        {"", OpeningKind::Other},                {"My Bridge", OpeningKind::Other},
        {"Brid", OpeningKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(common::openingKind(c.type), c.kind) << "[" << c.type << "]";
}

TEST(OpeningKind, TheSqlConditionAgreesWithTheRule)
{
    test::TempDir dir;
    auto db = checkdb::Database::create(dir / "kinds.db");
    db.exec("CREATE TABLE t (openType TEXT COLLATE HVTEXT)");
    const std::vector<std::string> types{"Bridge", "Bridge #1", " Bridge #1", "BRIDGE  ", "Culvert Group",
                                         " culvert", "Conveyance", "My Bridge", "Brid", ""};
    for (const auto& type : types) db.exec("INSERT INTO t (openType) VALUES (?)", {type});
    for (const OpeningKind kind : {OpeningKind::Bridge, OpeningKind::Culvert, OpeningKind::Other}) {
        std::vector<std::string> expected, found;
        for (const auto& type : types)
            if (common::openingKind(type) == kind) expected.push_back(type);
        auto st = db.prepare("SELECT openType FROM t WHERE " + common::openingKindCondition(kind) + " ORDER BY rowid");
        while (st.step()) found.push_back(st.row().text("openType"));
        if (kind == OpeningKind::Other)
            EXPECT_TRUE(found.empty());
        else
            EXPECT_EQ(found, expected);
    }
}

fs::path exampleDir() { return fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek"; }

// The example copied beside a fresh application directory, its stagnation table's bridge row
// written with `bridgeType` in the opening-type column, and extracted.
struct ExtractedExample {
    test::TempDir dir;
    app::WorkingState state;
    platform::RecordingUi ui;

    explicit ExtractedExample(const std::string& bridgeType)
    {
        test::copySupportFiles(dir.path());
        fs::create_directories(dir / "creek");
        test::copyProject(exampleDir(), dir / "creek");
        const fs::path report = dir / "creek" / "creek.rep";
        std::string bytes = test::readFile(report);
        const std::string row = " Bridge                 0.00      691.89        0.00      691.89\r\n";
        const auto at = bytes.find(row);
        if (at == std::string::npos) {
            ADD_FAILURE() << "the example's stagnation table has no bare bridge row";
            return;
        }
        std::string replaced = " " + bridgeType;
        replaced.resize(15, ' ');
        bytes.replace(at, 15, replaced);
        test::writeFile(report, bytes);

        state.appDir = dir.path();
        const std::string base = (dir / "creek" / "creek.").string();
        state.projectFile = base + "prj";
        state.projectBase = base;
        state.planFile = base + "p01";
        state.geometryFile = base + "g01";
        state.flowFile = base + "f01";
        state.currentReportFile = base + "rep";
        state.workStage = 1;
        dataExtract(state, ui);
    }
};

struct OpeningBridgeRow {
    std::int64_t group;
    float lAbutU, rAbutU, loChordU, topRoadU, lAbutD, rAbutD, loChordD, topRoadD, mnTpRd, mxLoCd;
    std::string typeFlow;
};

std::vector<OpeningBridgeRow> openingBridgeRows(const app::WorkingState& state)
{
    auto db = checkdb::Database::open(state.checkDatabasePath());
    auto st = db.prepare(
        "SELECT group_up, LAbutStU, RAbutStU, mxLoCdU, MnTpRdU, LAbutStD, RAbutStD, mxLoCdD, MnTpRdD, mnTpRd, "
        "MxLoCd, typeFlow FROM bridge WHERE reach_id = 'Lower' AND rs = 250 ORDER BY profNo");
    std::vector<OpeningBridgeRow> rows;
    while (st.step()) {
        const auto r = st.row();
        rows.push_back({r.integer("group_up"), r.single("LAbutStU"), r.single("RAbutStU"), r.single("mxLoCdU"),
                        r.single("MnTpRdU"), r.single("LAbutStD"), r.single("RAbutStD"), r.single("mxLoCdD"),
                        r.single("MnTpRdD"), r.single("mnTpRd"), r.single("MxLoCd"), r.text("typeFlow")});
    }
    return rows;
}

class MultipleOpeningBridge : public ::testing::TestWithParam<const char*> {};

// Worked out from the example's report. Upstream deck: high chord 66.07 at station 0, 65.07 from
// 457.32, low chord 62.07 from 477.32 to 681.89; the upstream ground runs from 0 to 1099.55.
// Downstream deck: low chord 62.07 from 251.22 to 375.57 over a ground line from 0 to 634.40.
// The opening's stagnation limits (0 to 691.89) hold both decks' openings. Encroachments of
// the profile table at RS 250: PF 1 399.20 / 760.01, PF 2 377.80 / 781.41, PF 3 362.34 /
// 796.87, FW 350.01 / 809.20 (the last row by encStaL, encStaR is the one taken).
// - Upstream, every profile: the opening lies inside the encroachments; the left abutment is
//   where the line from the last deck point without low chord to (477.32, 62.07) meets the
//   ground, between 457.32 and 477.32; the right one lies between 681.89 and the next deck
//   point; the maximum low chord is 62.07 and the least top of road 65.07 on both sides.
// - Downstream: the whole opening (251.22 .. 375.57) lies left of 399.20 and 377.80, so PF 1
//   and PF 2 find no opening point: all -9999, and the type of flow is "UNKNOWN". PF 3 keeps
//   the points from 362.34 (the inserted encroachment point, the left abutment) to 375.57, whose
//   ground (56.72) is below the low chord: right abutment just right of 375.57, low chord
//   62.07, top of road 65.07.
// - PF 3: energy upstream (Section 3, RS 300) 56.14 below the low chord 62.07 and the top of
//   road (MinTopRd 64.07): "Low Flow".
TEST_P(MultipleOpeningBridge, IsMatchedToItsOpeningThroughTheWholeExtraction)
{
    if (!fs::exists(exampleDir() / "creek.prj"))
        GTEST_SKIP() << "the example project is absent (" << exampleDir().string() << ")";
    ExtractedExample example(GetParam());
    ASSERT_FALSE(example.state.extractionFailed);
    const auto rows = openingBridgeRows(example.state);
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t p = 0; p < rows.size(); ++p) {
        SCOPED_TRACE("profile " + std::to_string(p + 1));
        const auto& b = rows[p];
        EXPECT_EQ(b.group, 1);
        EXPECT_GT(b.lAbutU, 457.32f);
        EXPECT_LT(b.lAbutU, 477.32f);
        EXPECT_FLOAT_EQ(b.lAbutU, 475.7435f);
        EXPECT_GT(b.rAbutU, 681.89f);
        EXPECT_FLOAT_EQ(b.rAbutU, 683.4405f);
        EXPECT_FLOAT_EQ(b.loChordU, 62.07f);
        EXPECT_FLOAT_EQ(b.topRoadU, 65.07f);
        EXPECT_FLOAT_EQ(b.mnTpRd, 65.07f);
        EXPECT_FLOAT_EQ(b.mxLoCd, 62.07f);
        if (p == 2) {
            EXPECT_FLOAT_EQ(b.lAbutD, 362.34f);
            EXPECT_GT(b.rAbutD, 375.57f);
            EXPECT_LT(b.rAbutD, 378.10f);
            EXPECT_FLOAT_EQ(b.loChordD, 62.07f);
            EXPECT_FLOAT_EQ(b.topRoadD, 65.07f);
            EXPECT_EQ(b.typeFlow, "Low Flow");
        } else {
            EXPECT_FLOAT_EQ(b.lAbutD, -9999.0f);
            EXPECT_FLOAT_EQ(b.rAbutD, -9999.0f);
            EXPECT_FLOAT_EQ(b.loChordD, -9999.0f);
            EXPECT_FLOAT_EQ(b.topRoadD, -9999.0f);
            EXPECT_EQ(b.typeFlow, "UNKNOWN");
        }
    }
    auto db = checkdb::Database::open(example.state.checkDatabasePath());
    auto groups = db.prepare("SELECT bridge_group, culvert_group FROM tmp WHERE Struc = 'MultiOpen'");
    ASSERT_TRUE(groups.step());
    EXPECT_EQ(groups.row().integer("bridge_group"), 1);
    EXPECT_EQ(groups.row().integer("culvert_group"), 1);
}

// The bare type HEC-RAS prints, and the numbered and indented forms some reports show.
INSTANTIATE_TEST_SUITE_P(TypeTexts, MultipleOpeningBridge, ::testing::Values("Bridge", "Bridge #1", " BRIDGE"));

}  // namespace
}  // namespace hydrovet::extract
