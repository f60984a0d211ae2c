// The model generator end to end: a generated project is read by the report reader and by the
// whole extraction without any message, and every cs row has its hydrovet row.
#include "genmodel/model_generator.h"

#include "state/working_state.h"
#include "checkdb/database.h"
#include "checkdb/schema.h"
#include "extract/pipeline.h"
#include "extract/report/report_reader.h"
#include "platform/ui.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace hydrovet::bench {
namespace {

namespace fs = std::filesystem;

struct Generated {
    test::TempDir dir;
    app::WorkingState state;
    ModelSummary summary;
};

// Generates the model into a fresh directory beside a copy of the support files and points the
// working state at its files as an open project would.
void generate(Generated& g, const ModelOptions& options)
{
    test::copySupportFiles(g.dir.path());
    std::string error;
    ASSERT_TRUE(writeModel(options, g.dir.path() / "model", g.summary, error)) << error;
    g.state.appDir = g.dir.path();
    const std::string base = (g.dir.path() / "model" / options.baseName).string() + ".";
    g.state.projectFile = base + "prj";
    g.state.projectBase = base;
    g.state.planFile = base + "p01";
    g.state.geometryFile = base + "g01";
    g.state.flowFile = base + "f01";
    g.state.currentReportFile = base + "rep";
    g.state.workStage = 1;
}

std::string messagesOf(const platform::RecordingUi& ui)
{
    std::string text;
    for (const auto& message : ui.messages)
        text += "[" + message.text + "] ";
    return text;
}

struct Case {
    const char* name;
    int sections, profiles, reaches, structureEvery;
    long bridges, culverts, inlines, openings;
};

class GeneratedModel : public ::testing::TestWithParam<Case> {};

TEST_P(GeneratedModel, ReportReaderReadsItWithoutMessageAndPairsEveryRow)
{
    const Case c = GetParam();
    ModelOptions options;
    options.sections = c.sections;
    options.profiles = c.profiles;
    options.reaches = c.reaches;
    options.structureEvery = c.structureEvery;
    Generated g;
    generate(g, options);
    EXPECT_EQ(g.summary.crossSections, c.sections);
    EXPECT_EQ(g.summary.bridges, c.bridges);
    EXPECT_EQ(g.summary.culverts, c.culverts);
    EXPECT_EQ(g.summary.inlineStructures, c.inlines);
    EXPECT_EQ(g.summary.multipleOpenings, c.openings);

    platform::RecordingUi ui;
    std::string failure;
    ASSERT_EQ(extract::getReportData(g.state, ui, g.state.currentReportFile, &failure), 0) << failure << messagesOf(ui);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);

    auto db = checkdb::Database::open(g.state.checkDatabasePath());
    EXPECT_EQ(db.rowCount("cs"), g.summary.csRows);
    EXPECT_EQ(db.rowCount("hydrovet"), g.summary.csRows);
    EXPECT_EQ(g.state.profileCount, c.profiles);
    EXPECT_EQ(db.rowCount("bridge"), (c.bridges + c.openings) * c.profiles);
    EXPECT_EQ(db.rowCount("culvert"), (c.culverts + c.openings) * c.profiles);
    EXPECT_EQ(db.rowCount("inline"), c.inlines * c.profiles);
    if (c.profiles >= 2) {
        // The floodway profile, and only it, is encroached by the plan.
        ASSERT_EQ(g.state.profileEncroached.size(), static_cast<std::size_t>(c.profiles));
        for (int p = 0; p < c.profiles; ++p)
            EXPECT_EQ(g.state.profileEncroached[static_cast<std::size_t>(p)], p == c.profiles - 1) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedModel,
                         ::testing::Values(Case{"OneProfileNoStructures", 6, 1, 1, 0, 0, 0, 0, 0},
                                           Case{"TwoReachesNoStructures", 10, 3, 2, 0, 0, 0, 0, 0},
                                           Case{"EveryStructureKind", 20, 4, 2, 2, 2, 2, 2, 2},
                                           Case{"ThreeReachesFiveProfiles", 30, 5, 3, 3, 3, 2, 2, 2}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(GeneratedModelExtraction, DataExtractRunsEveryStepWithoutMessage)
{
    ModelOptions options;
    options.sections = 16;
    options.profiles = 3;
    options.reaches = 2;
    options.structureEvery = 2;
    Generated g;
    generate(g, options);
    platform::RecordingUi ui;
    extract::dataExtract(g.state, ui);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);
    EXPECT_FALSE(g.state.extractionFailed);
    ASSERT_FALSE(ui.progressSteps.empty());
    EXPECT_EQ(ui.progressSteps.back().second, "Compute Type Flow");
}

// Every table of the check database, row by row in stored order, with each value's type.
std::vector<std::string> tableRows(const fs::path& database)
{
    auto db = checkdb::Database::open(database);
    std::vector<std::string> rows;
    for (auto table : checkdb::kRequiredTables) {
        auto walk = db.walk(table);
        while (walk.step()) {
            const auto row = walk.row();
            std::string text(table);
            for (int k = 0; k < row.columnCount(); ++k) {
                const checkdb::Value value = row.get(k);
                const auto& v = value.raw();
                text += '|';
                if (std::holds_alternative<std::monostate>(v)) {
                    text += "Null";
                } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
                    text += "i" + std::to_string(*i);
                } else if (const auto* d = std::get_if<double>(&v)) {
                    char buffer[40];
                    std::snprintf(buffer, sizeof buffer, "d%.17g", *d);
                    text += buffer;
                } else {
                    text += "t" + std::get<std::string>(v);
                }
            }
            rows.push_back(std::move(text));
        }
    }
    return rows;
}

// The indexes of the check database only make lookups fast: the extraction writes the same rows,
// values and row order with them as without them (a statement whose result order depended on
// the plan would show here).
TEST(GeneratedModelExtraction, IndexesChangeNoExtractedRow)
{
    ModelOptions options;
    options.sections = 40;
    options.profiles = 4;
    options.reaches = 2;
    options.structureEvery = 2;
    Generated indexed, plain;
    generate(indexed, options);
    generate(plain, options);
    {
        auto db = checkdb::Database::open(plain.state.checkDatabasePath());
        std::vector<std::string> names;
        auto st = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        while (st.step())
            names.push_back(st.row().text("name"));
        st = checkdb::Statement();
        ASSERT_GE(names.size(), 21u);
        for (const auto& name : names)
            db.exec("DROP INDEX " + checkdb::quoteName(name));
    }
    for (Generated* g : {&indexed, &plain}) {
        platform::RecordingUi ui;
        extract::dataExtract(g->state, ui);
        ASSERT_TRUE(ui.messages.empty()) << messagesOf(ui);
    }
    const auto withIndexes = tableRows(indexed.state.checkDatabasePath());
    const auto without = tableRows(plain.state.checkDatabasePath());
    ASSERT_GT(withIndexes.size(), 10000u);
    ASSERT_EQ(withIndexes.size(), without.size());
    for (std::size_t k = 0; k < withIndexes.size(); ++k)
        ASSERT_EQ(withIndexes[k], without[k]) << "row " << k;
}

TEST(GeneratedModelFiles, SameOptionsGiveTheSameBytesWithCrLfLineEnds)
{
    ModelOptions options;
    options.sections = 12;
    options.structureEvery = 3;
    test::TempDir dir;
    ModelSummary first, second;
    std::string error;
    ASSERT_TRUE(writeModel(options, dir / "a", first, error)) << error;
    ASSERT_TRUE(writeModel(options, dir / "b", second, error)) << error;
    for (const char* extension : {".prj", ".p01", ".g01", ".f01", ".rep"}) {
        const std::string a = test::readFile(dir / ("a/gen" + std::string(extension)));
        EXPECT_EQ(a, test::readFile(dir / ("b/gen" + std::string(extension)))) << extension;
        ASSERT_FALSE(a.empty()) << extension;
        std::size_t bareLineFeeds = 0;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (a[k] == '\n' && (k == 0 || a[k - 1] != '\r'))
                ++bareLineFeeds;
        EXPECT_EQ(bareLineFeeds, 0u) << extension;
    }
    EXPECT_EQ(first.reportLines, second.reportLines);
}

TEST(GeneratedModelFiles, GroundLinesHoldFiftyToThreeHundredPoints)
{
    ModelOptions options;
    options.sections = 40;
    test::TempDir dir;
    ModelSummary summary;
    std::string error;
    ASSERT_TRUE(writeModel(options, dir.path(), summary, error)) << error;
    const std::string geometry = test::readFile(dir / "gen.g01");
    int sections = 0;
    for (std::size_t at = geometry.find("#Sta/Elev="); at != std::string::npos;
         at = geometry.find("#Sta/Elev=", at + 1)) {
        const int points = std::stoi(geometry.substr(at + 10, 8));
        EXPECT_GE(points, 50);
        EXPECT_LE(points, 300);
        ++sections;
    }
    EXPECT_EQ(sections, 40);
}

TEST(GeneratedModelFiles, OptionsOutOfRangeAreRefused)
{
    test::TempDir dir;
    ModelSummary summary;
    struct Bad {
        int sections, profiles, reaches, every;
        const char* error;
    };
    for (const Bad& bad : {Bad{1, 3, 1, 0, "the number of sections must lie between 2 and 90000"},
                           Bad{10, 0, 1, 0, "the number of profiles must lie between 1 and 20"},
                           Bad{10, 21, 1, 0, "the number of profiles must lie between 1 and 20"},
                           Bad{10, 3, 6, 0, "the number of reaches must lie between 1 and half the number of sections"},
                           Bad{10, 3, 2, -1, "the structure spacing must not be negative"}}) {
        ModelOptions options;
        options.sections = bad.sections;
        options.profiles = bad.profiles;
        options.reaches = bad.reaches;
        options.structureEvery = bad.every;
        std::string error;
        EXPECT_FALSE(writeModel(options, dir / "x", summary, error));
        EXPECT_EQ(error, bad.error);
    }
}

}  // namespace
}  // namespace hydrovet::bench

namespace hydrovet::bench {
namespace {

namespace fs = std::filesystem;

fs::path exampleDir() { return fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek"; }

// The bundled example is exactly what `hydrovet-genmodel --example` writes, so it can always be
// regenerated from the generator.
TEST(BundledExample, IsWhatTheGeneratorWritesForItsPreset)
{
    if (!fs::exists(exampleDir() / "creek.prj"))
        GTEST_SKIP() << "the example project is absent (" << exampleDir().string() << ")";
    test::TempDir dir;
    ModelSummary summary;
    std::string error;
    ASSERT_TRUE(writeModel(exampleOptions(), dir.path(), summary, error)) << error;
    for (const char* name : {"creek.prj", "creek.p01", "creek.g01", "creek.f01", "creek.rep"})
        EXPECT_TRUE(test::readFile(dir / name) == test::readFile(exampleDir() / name)) << name << " differs";
    EXPECT_EQ(summary.crossSections, 12);
    EXPECT_EQ(summary.bridges, 1);
    EXPECT_EQ(summary.culverts, 1);
    EXPECT_EQ(summary.inlineStructures, 1);
    EXPECT_EQ(summary.multipleOpenings, 1);
}

// A copy of the example project and an application directory beside it.
struct ExampleCopy {
    test::TempDir dir;
    app::WorkingState state;

    ExampleCopy()
    {
        test::copySupportFiles(dir.path());
        fs::create_directories(dir / "creek");
        for (const char* name : {"creek.prj", "creek.p01", "creek.g01", "creek.f01", "creek.rep"})
            fs::copy_file(exampleDir() / name, dir / "creek" / name);
        state.appDir = dir.path();
        const std::string base = (dir / "creek" / "creek.").string();
        state.projectFile = base + "prj";
        state.projectBase = base;
        state.planFile = base + "p01";
        state.geometryFile = base + "g01";
        state.flowFile = base + "f01";
        state.currentReportFile = base + "rep";
        state.workStage = 1;
    }
};

TEST(BundledExample, ExtractsWithoutMessage)
{
    if (!fs::exists(exampleDir() / "creek.prj"))
        GTEST_SKIP() << "the example project is absent (" << exampleDir().string() << ")";
    ExampleCopy copy;
    platform::RecordingUi ui;
    extract::dataExtract(copy.state, ui);
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);
    EXPECT_FALSE(copy.state.extractionFailed);
    EXPECT_EQ(copy.state.profileNames, (std::vector<std::string>{"#PF 1", "#PF 2", "#PF 3", "#FW"}));
    EXPECT_EQ(copy.state.profileEncroached, (std::vector<bool>{false, false, false, true}));
    auto db = checkdb::Database::open(copy.state.checkDatabasePath());
    EXPECT_EQ(db.rowCount("cs"), 88);
    EXPECT_EQ(db.rowCount("hydrovet"), 88);
    EXPECT_EQ(db.rowCount("bridge"), 8);    // the bridge and the multiple opening's bridge, 4 profiles
    EXPECT_EQ(db.rowCount("culvert"), 8);   // the culvert and the multiple opening's culvert
    EXPECT_EQ(db.rowCount("inline"), 4);
    EXPECT_EQ(db.rowCount("multiopen"), 8); // two openings, 4 profiles
    EXPECT_EQ(db.rowCount("encr"), 12);     // the floodway profile at every cross section
    EXPECT_EQ(db.rowCount("ineff"), 8);
}

// A report cut short anywhere before its last table row never reads as complete, and the check
// database keeps its reference rows.
TEST(BundledExample, ReportCutShortFailsAndKeepsTheReferenceRows)
{
    if (!fs::exists(exampleDir() / "creek.prj"))
        GTEST_SKIP() << "the example project is absent (" << exampleDir().string() << ")";
    ExampleCopy copy;
    const std::string report = test::readFile(exampleDir() / "creek.rep");
    std::vector<std::size_t> lineEnds;
    for (std::size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at + 2))
        lineEnds.push_back(at + 2);
    // The last table row is followed by a separator row and the closing star line.
    ASSERT_GT(lineEnds.size(), 3u);
    const std::size_t lastTableRow = lineEnds.size() - 3;
    std::int64_t referenceRows = 0;
    {
        auto db = checkdb::Database::open(copy.state.checkDatabasePath());
        referenceRows = db.rowCount("pipearch") + db.rowCount("culvertlosscoef") + db.rowCount("culvertnvalue");
    }
    ASSERT_GT(referenceRows, 0);
    int cuts = 0;
    for (std::size_t keep = 0; keep < lastTableRow; keep += 37) {
        test::writeFile(copy.state.currentReportFile, report.substr(0, keep == 0 ? 0 : lineEnds[keep - 1]));
        platform::RecordingUi ui;
        std::string failure;
        EXPECT_EQ(extract::getReportData(copy.state, ui, copy.state.currentReportFile, &failure), -1)
            << "report cut after " << keep << " lines";
        EXPECT_TRUE(!ui.messages.empty() || !failure.empty()) << "report cut after " << keep << " lines";
        auto db = checkdb::Database::open(copy.state.checkDatabasePath());
        EXPECT_EQ(db.rowCount("pipearch") + db.rowCount("culvertlosscoef") + db.rowCount("culvertnvalue"),
                  referenceRows);
        ++cuts;
    }
    EXPECT_GT(cuts, 60);
}

}  // namespace
}  // namespace hydrovet::bench
