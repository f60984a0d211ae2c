// A multiple opening's bridge through the whole extraction of the bundled example (Alder Creek,
// Lower, RS 250: a bridge opening from station 0 to 652.11 and a culvert group from 652.11 to
// 1124.57), and the rule that tells an opening's kind from the type text of the stagnation table.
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
        const std::string row = " Bridge                 0.00      652.11        0.00      652.11\r\n";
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

// Worked out from the example's report. Upstream deck: high chord 65.72 at station 0, 64.72 from
// 462.80, low chord 61.72 from 482.80 to 624.11 (the bank stations of Section 3, RS 300), 64.72
// to 644.11 and 65.72 at 1124.57, the end of the ground line. The downstream deck is the same
// over the same ground, 0.05 ft lower (Section 2, RS 200). The opening's stagnation limits (0
// to 652.11) hold both decks' openings. Only the floodway profile "FW" is encroached, at 402.80
// and 704.11, outside the opening; the other profiles have no encroachment stations.
// - Every profile, both sides: the left abutment is where the line from the last deck point
//   without low chord to (482.80, 61.72) meets the ground, between 462.80 and 482.80; the right
//   one lies between 624.11 and the next deck point 644.11; the maximum low chord is 61.72 and
//   the least top of road 64.72 on both sides.
// - Energy upstream (Section 3, RS 300) 55.80 in "100yr" and 56.33 in "FW", below the low chord
//   61.72 and the top of road (MinTopRd 64.72): "Low Flow", as for the smaller floods.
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
        EXPECT_GT(b.lAbutU, 462.80f);
        EXPECT_LT(b.lAbutU, 482.80f);
        EXPECT_FLOAT_EQ(b.lAbutU, 480.33292f);
        EXPECT_GT(b.rAbutU, 624.11f);
        EXPECT_LT(b.rAbutU, 644.11f);
        EXPECT_FLOAT_EQ(b.rAbutU, 626.57446f);
        EXPECT_FLOAT_EQ(b.loChordU, 61.72f);
        EXPECT_FLOAT_EQ(b.topRoadU, 64.72f);
        EXPECT_FLOAT_EQ(b.mnTpRd, 64.72f);
        EXPECT_FLOAT_EQ(b.mxLoCd, 61.72f);
        EXPECT_GT(b.lAbutD, 462.80f);
        EXPECT_LT(b.lAbutD, 482.80f);
        EXPECT_FLOAT_EQ(b.lAbutD, 480.3168f);
        EXPECT_GT(b.rAbutD, 624.11f);
        EXPECT_LT(b.rAbutD, 644.11f);
        EXPECT_FLOAT_EQ(b.rAbutD, 626.59039f);
        EXPECT_FLOAT_EQ(b.loChordD, 61.72f);
        EXPECT_FLOAT_EQ(b.topRoadD, 64.72f);
        EXPECT_EQ(b.typeFlow, "Low Flow");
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
