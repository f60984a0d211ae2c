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

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The pieces of a line split at every "*", each trimmed.
std::vector<std::string> pieces(const std::string& line)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = line.find('*'); at != std::string::npos; at = line.find('*', start)) {
        parts.push_back(trimmed(line.substr(start, at - start)));
        start = at + 1;
    }
    parts.push_back(trimmed(line.substr(start)));
    return parts;
}

// The report's encroachment data as HEC-RAS prints it: for each reach, one table per profile
// after the first in plan order, each listing every location of the reach, cross sections and
// structures, under its own profile's name, method 0 where the profile is not encroached; and
// the plan holds the same methods and stations node by node.
TEST(GeneratedModelFiles, EncroachmentTablesListEveryProfileAfterTheFirstAsThePlanHasThem)
{
    ModelOptions options;
    options.sections = 30;
    options.profiles = 5;
    options.reaches = 3;
    options.structureEvery = 3;
    test::TempDir dir;
    ModelSummary summary;
    std::string error;
    ASSERT_TRUE(writeModel(options, dir.path(), summary, error)) << error;
    const std::vector<std::string> report = test::readLines(dir / "gen.rep");
    const std::vector<std::string> plan = test::readLines(dir / "gen.p01");
    const std::vector<std::string> names = {"PF 2", "PF 3", "PF 4", "FW"};

    // The plan, node by node: "station" -> entries (method, left, right) of profiles 2 to 5.
    std::vector<std::pair<std::string, std::vector<std::string>>> nodes;
    for (std::size_t k = 0; k < plan.size(); ++k)
        if (plan[k].rfind("Encroach Node=", 0) == 0) {
            ASSERT_LT(k + 2, plan.size());
            // Four entries of 24 characters: three on the first line, one on the second.
            const std::string entries = plan[k + 1] + plan[k + 2];
            std::vector<std::string> values;
            for (std::size_t at = 0; at + 8 <= entries.size(); at += 8)
                values.push_back(trimmed(entries.substr(at, 8)));
            nodes.emplace_back(trimmed(plan[k].substr(14)), values);
        }
    const long locations = summary.crossSections + summary.bridges + summary.culverts + summary.inlineStructures
                           + summary.multipleOpenings;
    ASSERT_EQ(static_cast<long>(nodes.size()), locations);

    std::size_t at = 0;
    while (at < report.size() && report[at] != "Encroachment Data")
        ++at;
    ASSERT_LT(at, report.size());
    std::size_t node = 0;
    for (const char* reach : {"Reach 1", "Reach 2", "Reach 3"}) {
        while (at < report.size() && report[at].rfind("River = ", 0) != 0)
            ++at;
        ASSERT_LT(at, report.size());
        EXPECT_EQ(trimmed(report[at].substr(25)), std::string("Reach = ") + reach);
        ++at;
        const std::size_t firstNode = node;
        std::size_t nodesOfReach = 0;
        for (std::size_t p = 0; p < names.size(); ++p) {
            ASSERT_EQ(report.at(at), "RS      Profile           Method    Value1  Value2") << reach << " " << names[p];
            ++at;
            std::size_t rows = 0;
            for (; at < report.size() && !report[at].empty(); ++at, ++rows) {
                const std::string& line = report[at];
                ASSERT_LT(firstNode + rows, nodes.size());
                const auto& [station, entries] = nodes[firstNode + rows];
                EXPECT_EQ(trimmed(line.substr(0, 8)), station) << line;
                EXPECT_EQ(trimmed(line.substr(8, 16)), names[p]) << line;
                // Method in columns 27 to 34, the values in 35 to 42 and 43 to 50.
                EXPECT_EQ(trimmed(line.substr(26, 8)), entries[3 * p]) << line;
                EXPECT_EQ(trimmed(line.substr(34, 8)), entries[3 * p + 1]) << line;
                EXPECT_EQ(trimmed(line.substr(42, 8)), entries[3 * p + 2]) << line;
                EXPECT_EQ(entries[3 * p], names[p] == "FW" ? "1" : "0") << line;
            }
            ++at;  // the empty line after the table
            if (p == 0)
                nodesOfReach = rows;
            EXPECT_EQ(rows, nodesOfReach) << reach << " " << names[p];
        }
        node += nodesOfReach;
    }
    EXPECT_EQ(static_cast<long>(node), locations);
}

// The profile output table prints encroachment stations for the floodway profile alone, and
// the extraction numbers every table's rows by their profile's name: profile 5 gets the plan's
// method 1 everywhere, the others method 0 and no stations.
TEST(GeneratedModelFiles, OnlyTheEncroachedProfileHasEncroachmentStations)
{
    ModelOptions options;
    options.sections = 20;
    options.profiles = 5;
    options.reaches = 2;
    options.structureEvery = 2;
    Generated g;
    generate(g, options);
    int rows = 0;
    for (const std::string& line : test::readLines(g.dir / "model" / "gen.rep")) {
        const std::vector<std::string> p = pieces(line);
        if (p.size() != 18 || p[1] != "Gen Creek")
            continue;
        ++rows;
        // Pieces: 1 river, 2 reach, 3 station, 4 profile, 5 to 16 the values, Enc Sta L and R the
        // sixth and eighth.
        EXPECT_EQ(p[10].empty(), p[4] != "FW") << line;
        EXPECT_EQ(p[12].empty(), p[4] != "FW") << line;
    }
    // Per profile 20 sections, two sides of 2 bridges, 2 culverts and two sides of two openings
    // of 2 multiple openings; an inline weir (2) is printed once.
    EXPECT_EQ(rows, 5 * (20 + 2 * 2 + 2 + 2 * 2 * 2) + 2);

    platform::RecordingUi ui;
    extract::dataExtract(g.state, ui);
    ASSERT_TRUE(ui.messages.empty()) << messagesOf(ui);
    auto db = checkdb::Database::open(g.state.checkDatabasePath());
    auto encr = db.prepare("SELECT [profNo], [method], COUNT(*) AS n FROM [encr] GROUP BY [profNo], [method] "
                           "ORDER BY [profNo], [method]");
    std::vector<std::string> groups;
    while (encr.step())
        groups.push_back(std::to_string(encr.row().integer("profNo")) + ":" + std::to_string(encr.row().integer("method"))
                         + "x" + std::to_string(encr.row().integer("n")));
    encr = checkdb::Statement();
    // 20 sections and 8 structures.
    EXPECT_EQ(groups, (std::vector<std::string>{"2:0x28", "3:0x28", "4:0x28", "5:1x28"}));
    auto stations = db.prepare("SELECT COUNT(*) AS n FROM [hydrovet] WHERE [profNo] < 5 AND "
                               "([encStaL] <> 0 OR [encStaR] <> 0)");
    ASSERT_TRUE(stations.step());
    EXPECT_EQ(stations.row().integer("n"), 0);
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
    EXPECT_EQ(summary.crossSections, 16);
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
    EXPECT_EQ(copy.state.profileNames, (std::vector<std::string>{"#100yr", "#10yr", "#50yr", "#FW"}));
    EXPECT_EQ(copy.state.profileEncroached, (std::vector<bool>{false, false, false, true}));
    auto db = checkdb::Database::open(copy.state.checkDatabasePath());
    // 16 sections, two sides of the bridge, the culvert and the inline weir, four rows of the
    // multiple opening, each in 4 profiles.
    EXPECT_EQ(db.rowCount("cs"), 104);
    EXPECT_EQ(db.rowCount("hydrovet"), 104);
    EXPECT_EQ(db.rowCount("bridge"), 8);    // the bridge and the multiple opening's bridge, 4 profiles
    EXPECT_EQ(db.rowCount("culvert"), 8);   // the culvert and the multiple opening's culvert
    EXPECT_EQ(db.rowCount("inline"), 4);
    EXPECT_EQ(db.rowCount("multiopen"), 8); // two openings, 4 profiles
    EXPECT_EQ(db.rowCount("encr"), 60);     // profiles 2 to 4 at the 16 sections and the 4 structures
    // Sections 3 and 2 of the bridge (one area missing at Section 2), of the culvert and of the
    // multiple opening (three areas each).
    EXPECT_EQ(db.rowCount("ineff"), 13);
    // The floodway carries the 1 % flood, with a surcharge of 1 ft or less but at RS 500.
    auto pairs = db.prepare("SELECT n.[rs] AS rs, n.[q Total] AS qn, f.[q Total] AS qf, h.[ProfDeltaWs] AS dws "
                            "FROM [cs] n JOIN [cs] f ON f.[seq] = n.[seq] + 3 JOIN [hydrovet] h ON h.[seq] = f.[seq] "
                            "WHERE n.[profNo] = 1 AND f.[profNo] = 4 AND n.[rs] IN (SELECT [rs] FROM [cs] GROUP BY "
                            "[river_id], [reach_id], [rs] HAVING COUNT(*) = 4) ORDER BY n.[seq]");
    int sections = 0;
    while (pairs.step()) {
        const auto row = pairs.row();
        ++sections;
        EXPECT_EQ(row.single("qf"), row.single("qn")) << row.single("rs");
        EXPECT_GT(row.single("dws"), 0.0) << row.single("rs");
        EXPECT_EQ(row.single("dws") > 1.0, row.single("rs") == 500.0) << row.single("rs");
    }
    EXPECT_EQ(sections, 16);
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
