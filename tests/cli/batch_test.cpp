// hydrovet-cli reviewing many projects in one run: the projects it finds, each one's output kept
// together, the summary table and CSV file, the exit status, and the working copies of the
// check database it leaves behind (none).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <csignal>

#include <algorithm>
#include <map>
#include <set>

#include "checkdb/database.h"
#include "genmodel/model_generator.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

const std::string kNoReport = "You need to create HEC-RAS report file for HYDROVET program.";

class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        test::copySupportFiles(app.path());
        real = (test::sharedDir() / "hecras").lexically_normal();
    }
    // Runs hydrovet-cli on the test's application directory, with its own settings and its own
    // temporary directory (so that what the run leaves there can be seen).
    CliRun run(QStringList args) {
        args.prepend(q(app.path()));
        args.prepend("--app-dir");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HYDROVET_SETTINGS_DIR", q(settings.path()));
        env.insert("TMPDIR", q(tmp.path()));
        p.setProcessEnvironment(env);
        p.start(q(test::binDir() / "hydrovet-cli"), args);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(300000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
                p.readAllStandardError().toStdString()};
    }
    bool tmpIsEmpty() const { return fs::is_empty(tmp.path()); }
    void copyReal(const std::string& folder, const fs::path& to) {
        fs::create_directories(to);
        test::copyProject(real / folder, to);
    }

    test::TempDir app;
    test::TempDir settings;
    test::TempDir tmp;
    test::TempDir work;
    fs::path real;
};

// The fields of a CSV line without quotes (the test's values hold no comma or quote).
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

// A summary row with its seconds (the next to last column) replaced by "S".
std::string withoutSeconds(std::vector<std::string> cells) {
    if (cells.size() >= 2) cells[cells.size() - 2] = "S";
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
    return line;
}

// The lines of the output block of one project, without their prefix, in order.
std::vector<std::string> blockOf(const std::string& out, const std::string& name) {
    std::vector<std::string> block;
    const std::string prefix = name + ": ";
    for (const std::string& line : test::splitLines(out))
        if (line.rfind(prefix, 0) == 0) block.push_back(line.substr(prefix.size()));
    return block;
}

TEST_F(Batch, ReviewsTheRealProjectsAndSummarisesThem) {
    if (!fs::exists(real)) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
    copyReal("G103-00-00LH", work / "G103-00-00LH");
    copyReal("Q128-00-00", work / "Q128-00-00");
    copyReal("hec-steady-examples", work / "hec-steady-examples");
    // A GIS projection file is no HEC-RAS project.
    fs::create_directories(work / "gis");
    test::writeFile(work / "gis" / "streams.prj", "PROJCS[\"NAD_1983_StatePlane_Texas_South_Central_FIPS_4204\"]");

    const fs::path csv = settings / "summary.csv";
    const CliRun r = run({"--jobs", "2", "--summary", q(csv), "--batch", q(work.path())});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(tmpIsEmpty());

    const std::vector<std::string> rows = test::splitLines(test::readFile(csv));
    ASSERT_EQ(rows.size(), 23u) << test::readFile(csv);
    EXPECT_EQ(rows[0], "Project,Result,NT,XS,FW,BR,MP,Seconds,Message");
    EXPECT_EQ(test::readFile(csv).find("\r\n") != std::string::npos, true);

    std::map<std::string, std::string> byProject;
    for (std::size_t i = 1; i < rows.size(); ++i) byProject[fields(rows[i])[0]] = withoutSeconds(fields(rows[i]));
    EXPECT_EQ(byProject.count("gis/streams.prj"), 0u);
    EXPECT_EQ(byProject["Q128-00-00/Q128-00-00.prj"],
              "Q128-00-00/Q128-00-00.prj,refused,,,,,,S,The report file for this project is not for HYDROVET program.");
    const char* examples[] = {"BEAVCREK.prj", "BOGCHIT.PRJ", "CHANMOD.prj",  "CRITCREK.prj", "ConSpan.prj",
                              "EX1.prj",      "FLODENCR.prj", "JUNCTION.prj", "LOOP.prj",     "MIXED.PRJ",
                              "MIXFLOW.prj",  "MULTCULV.prj", "MULTOPEN.prj", "NAPA.prj",     "NIT.prj",
                              "SCOUR.PRJ",    "SPLIT_LW.prj", "TWINPIPE.prj", "WAILUPE.prj",  "thames.prj"};
    for (const char* example : examples) {
        const std::string name = std::string("hec-steady-examples/") + example;
        EXPECT_EQ(byProject[name], name + ",refused,,,,,,S," + kNoReport);
    }
    // G103 is reviewed: the checks of the default choice (natural profile 1, no floodway: NT, XS
    // and the structure check) run; its findings per check are those of its own output block.
    const std::string g103 = "G103-00-00LH/G103-00-00LH.prj";
    const std::vector<std::string> g103Row = fields(rows[1]);
    ASSERT_EQ(g103Row[0], g103);
    EXPECT_EQ(g103Row[1], "reviewed");
    std::map<std::string, int> perCheck;  // report suffix -> findings
    std::string check;
    for (const std::string& line : blockOf(r.out, g103)) {
        if (line.rfind("Findings in ", 0) == 0) {
            check = line.substr(line.size() - 3, 2);
            perCheck[check] += 0;
        } else if (!check.empty() && line.rfind("  ", 0) == 0) {
            perCheck[check] += std::stoi(line.substr(line.rfind(": ") + 2));
        }
    }
    const int ntFindings = perCheck["nt"];
    EXPECT_EQ(withoutSeconds(g103Row), g103 + ",reviewed," + std::to_string(ntFindings) + "," +
                                           std::to_string(perCheck["xs"]) + ",," + std::to_string(perCheck["br"]) +
                                           ",,S,");
    EXPECT_EQ(perCheck["xs"], 3);  // XS BC 01: 1 (boundary), XS BC 02: 2
    EXPECT_EQ(perCheck["br"], 7);  // ST GD 04: 2, BR LF 01: 1 (natural profile), ST DT 01, 02: 1 each, ST IF 01: 2
    EXPECT_EQ(ntFindings, 28);  // NT RC 01: 1, NT RC 02: 12, NT RS 02: 4, NT TL 01: 10, NT TL 02: 1

    // The table on stdout has the same rows, after every project's block.
    const std::vector<std::string> out = test::splitLines(r.out);
    const auto header = std::find_if(out.begin(), out.end(),
                                     [](const std::string& l) { return l.rfind("Project ", 0) == 0; });
    ASSERT_NE(header, out.end()) << r.out;
    EXPECT_EQ(out.end() - header, 23);
    EXPECT_EQ(*header, "Project                           Result    NT  XS  FW  BR  MP  Seconds  Message");
    const std::string q128Line = *(header + 2);
    EXPECT_EQ(q128Line.rfind("Q128-00-00/Q128-00-00.prj         refused   -   -   -   -   -   ", 0), 0u)
        << q128Line;
    EXPECT_NE(q128Line.find("  The report file for this project is not for HYDROVET program."), std::string::npos);

    // Each refused project's block is its child's whole output, together.
    const std::vector<std::string> bog = blockOf(r.out, "hec-steady-examples/BOGCHIT.PRJ");
    const fs::path bogDir = work / "hec-steady-examples";
    const std::vector<std::string> expected{
        "Project: " + (bogDir / "BOGCHIT.PRJ").string(), "Plan: " + (bogDir / "BOGCHIT.p01").string(),
        "Geometry: " + (bogDir / "BOGCHIT.g01").string(), "Flow: " + (bogDir / "BOGCHIT.f01").string(),
        "information: ", kNoReport};
    EXPECT_EQ(bog, expected);
    const std::size_t first = r.out.find("hec-steady-examples/BOGCHIT.PRJ: ");
    const std::size_t last = r.out.rfind("hec-steady-examples/BOGCHIT.PRJ: " + kNoReport);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(r.out.substr(first, last - first).find("\n", 0) != std::string::npos, true);
    std::size_t lines = 0;
    for (std::size_t at = first; at < last; at = r.out.find('\n', at) + 1) {
        EXPECT_EQ(r.out.compare(at, 33, "hec-steady-examples/BOGCHIT.PRJ: "), 0) << "interleaved at " << at;
        ++lines;
    }
    EXPECT_EQ(lines, 5u);
}

// The check reports beside a project (every file but the HEC-RAS ones the copy brought), each
// without its "Date:" and "Time:" lines, which name the moment of the run.
std::map<std::string, std::vector<std::string>> reportsIn(const fs::path& dir, const std::set<std::string>& skip) {
    std::map<std::string, std::vector<std::string>> reports;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (skip.count(name)) continue;
        std::vector<std::string> lines;
        for (const std::string& line : test::crlfLines(test::readFile(entry.path())))
            if (line.rfind("Date: ", 0) != 0 && line.rfind("Time: ", 0) != 0) lines.push_back(line);
        reports[name] = lines;
    }
    return reports;
}

TEST_F(Batch, ParallelReviewsWriteTheReportsOfSingleRuns) {
    if (!fs::exists(real)) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
    std::set<std::string> hecrasFiles;
    for (const auto& entry : fs::directory_iterator(real / "G103-00-00LH"))
        hecrasFiles.insert(entry.path().filename().string());
    const fs::path a = work / "a", b = work / "b";
    copyReal("G103-00-00LH", a);
    copyReal("G103-00-00LH", b);
    const fs::path prjA = a / "G103-00-00LH.prj", prjB = b / "G103-00-00LH.prj";

    // --floodway auto takes the profile the plan "Floodway" encroaches: the second.
    const CliRun batch = run({"--jobs", "2", "--floodway", "auto", q(prjA), q(prjB)});
    EXPECT_EQ(batch.status, 0) << batch.out << batch.err;
    EXPECT_TRUE(tmpIsEmpty());
    const auto batchA = reportsIn(a, hecrasFiles), batchB = reportsIn(b, hecrasFiles);
    ASSERT_EQ(batchA.size(), 4u);  // G103-00-00LH.nt, .xs, .fw and .br
    for (const char* report : {"G103-00-00LH.nt", "G103-00-00LH.xs", "G103-00-00LH.fw", "G103-00-00LH.br"})
        EXPECT_EQ(batchA.count(report), 1u) << report;
    const std::vector<std::string> blockA = blockOf(batch.out, q(prjA).toStdString());
    EXPECT_NE(std::find(blockA.begin(), blockA.end(), "Floodway profile: 2 (#FW)"), blockA.end())
        << batch.out;

    for (const fs::path& dir : {a, b})
        for (const auto& entry : fs::directory_iterator(dir))
            if (!hecrasFiles.count(entry.path().filename().string())) fs::remove(entry.path());
    const CliRun singleA = run({"--floodway", "2", q(prjA)});
    const CliRun singleB = run({"--floodway", "2", q(prjB)});
    EXPECT_EQ(singleA.status, 0) << singleA.err;
    EXPECT_EQ(singleB.status, 0) << singleB.err;
    EXPECT_EQ(reportsIn(a, hecrasFiles), batchA);
    EXPECT_EQ(reportsIn(b, hecrasFiles), batchB);

    // The batch's block of a project is the single run's output, line for line.
    std::vector<std::string> single = test::splitLines(singleA.out);
    const std::vector<std::string> singleErr = test::splitLines(singleA.err);
    std::vector<std::string> sortedBlock = blockA;
    single.insert(single.end(), singleErr.begin(), singleErr.end());
    std::sort(single.begin(), single.end());
    std::sort(sortedBlock.begin(), sortedBlock.end());
    EXPECT_EQ(sortedBlock, single);
}

TEST_F(Batch, BadInputSaysWhatIsWrongAndLeavesNothingBehind) {
    fs::create_directories(work / "gis");
    test::writeFile(work / "gis" / "roads.prj", "GEOGCS[\"GCS_North_American_1983\"]");
    fs::create_directories(work / "folder.prj");

    // Wrong arguments.
    const QStringList wrong[] = {
        {"--batch", q(work.path()), q(work / "x.prj")}, {"--batch", q(work / "none")},
        {"--jobs", "0", q(work / "x.prj"), q(work / "y.prj")}, {"--jobs", "2", q(work / "x.prj")},
        {"--floodway", "some", q(work / "x.prj"), q(work / "y.prj")},
    };
    for (const auto& args : wrong) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
    }

    // A directory without project files.
    CliRun r = run({"--batch", q(work.path())});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No HEC-RAS project files under " + work.path().string() + ".\n");
    EXPECT_EQ(r.out, "");

    // Project files that cannot be read fail; the others go on.
    test::writeFile(work / "creek.prj", "Proj Title=Creek\r\nCurrent Plan=p01\r\n");
    test::writeFile(work / "creek.p01", "Geom File=g01\r\nFlow File=f01\r\n");
    test::writeFile(work / "creek.g01", "x");
    const fs::path csv = work / "summary.csv";
    r = run({"--summary", q(csv), q(work / "missing.prj"), q(work / "folder.prj"), q(work / "creek.prj")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> rows = test::splitLines(test::readFile(csv));
    ASSERT_EQ(rows.size(), 4u);
    const std::string missing = (work / "missing.prj").string(), folder = (work / "folder.prj").string();
    EXPECT_EQ(withoutSeconds(fields(rows[1])), missing + ",failed,,,,,,S,Cannot read the project file: " + missing);
    EXPECT_EQ(withoutSeconds(fields(rows[2])), folder + ",failed,,,,,,S,Cannot read the project file: " + folder);
    EXPECT_EQ(withoutSeconds(fields(rows[3])), (work / "creek.prj").string() + ",refused,,,,,,S," + kNoReport);
    EXPECT_NE(r.out.find(missing + ": Cannot read the project file: " + missing + "\n"), std::string::npos) << r.out;
    EXPECT_TRUE(tmpIsEmpty());

    // An application directory without its check database stops before any project.
    fs::remove(app / "check.mdb");
    r = run({q(work / "creek.prj"), q(work / "creek.prj")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "critical: \nThe system database (check.mdb) is missing...\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(tmpIsEmpty());
}

TEST_F(Batch, SummaryFieldsAreQuotedAsCsv) {
    // A project whose name holds a comma and a quote, refused for its missing report.
    const fs::path dir = work / "north, \"upper\" reach";
    fs::create_directories(dir);
    test::writeFile(dir / "creek.prj", "Proj Title=Creek\r\nCurrent Plan=p01\r\n");
    test::writeFile(dir / "creek.p01", "Geom File=g01\r\nFlow File=f01\r\n");
    test::writeFile(dir / "creek.g01", "x");
    const fs::path csv = settings / "summary.csv";
    const CliRun r = run({"--summary", q(csv), "--batch", q(work.path())});
    EXPECT_EQ(r.status, 1);
    const std::string text = test::readFile(csv);
    const std::string row = text.substr(text.find("\r\n") + 2);
    EXPECT_EQ(row.rfind("\"north, \"\"upper\"\" reach/creek.prj\",refused,,,,,,", 0), 0u) << text;
    EXPECT_EQ(row.substr(row.size() - kNoReport.size() - 3), "," + kNoReport + "\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

// A generated model of `profiles` profiles in `dir` (with two or more, the plan encroaches the
// last one).
void generate(const fs::path& dir, int profiles) {
    bench::ModelOptions options;
    options.sections = 12;
    options.profiles = profiles;
    options.structureEvery = 0;
    bench::ModelSummary summary;
    std::string error;
    ASSERT_TRUE(bench::writeModel(options, dir, summary, error)) << error;
}

// A check that refuses before writing its report (the structure check of a model without
// structures) is passed over by "all" and fails the run when it was named.
TEST_F(Batch, AModelWithoutStructuresPassesOverTheStructureCheckUnlessItIsNamed) {
    generate(work / "plain", 1);
    const fs::path prj = work / "plain" / "gen.prj";
    const std::string refusal = "information: \nNo structure in this project.\n";
    const CliRun all = run({q(prj)});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out.find("BR report"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("NT report: "), std::string::npos) << all.out;
    EXPECT_NE(all.err.find(refusal), std::string::npos) << all.err;
    const CliRun named = run({"--check", "br", q(prj)});
    EXPECT_EQ(named.status, 1);
    ASSERT_GE(named.err.size(), refusal.size());
    EXPECT_EQ(named.err.substr(named.err.size() - refusal.size()), refusal);
    EXPECT_EQ(named.out.find("Findings in"), std::string::npos) << named.out;
}

TEST_F(Batch, FloodwayAutoTakesTheEncroachedProfileAndKeptDatabasesStay) {
    generate(work / "one", 1);
    generate(work / "three", 3);
    const fs::path csv = settings / "summary.csv";
    const CliRun r = run({"--floodway", "auto", "--keep-database", "--summary", q(csv), "--batch", q(work.path())});
    EXPECT_EQ(r.status, 1) << r.out << r.err;

    const std::vector<std::string> rows = test::splitLines(test::readFile(csv));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(withoutSeconds(fields(rows[1])),
              "one/gen.prj,refused,,,,,,S,The plan encroaches no profile: --floodway auto needs exactly one.");
    const std::vector<std::string> three = fields(rows[2]);
    ASSERT_EQ(three.size(), 9u);
    EXPECT_EQ(three[0] + "," + three[1], "three/gen.prj,reviewed");
    EXPECT_FALSE(three[2].empty());  // NT
    EXPECT_FALSE(three[4].empty());  // FW
    const std::vector<std::string> block = blockOf(r.out, "three/gen.prj");
    EXPECT_NE(std::find(block.begin(), block.end(), "Floodway profile: 3 (#FW)"), block.end()) << r.out;

    // Each project's working directory stays, named in its block, its check database as the
    // review left it; the application directory's own is untouched.
    for (const char* name : {"one/gen.prj", "three/gen.prj"}) {
        const std::vector<std::string> lines = blockOf(r.out, name);
        ASSERT_FALSE(lines.empty());
        ASSERT_EQ(lines.front().rfind("Working directory: ", 0), 0u) << lines.front();
        const fs::path kept(lines.front().substr(19));
        EXPECT_EQ(kept.parent_path(), tmp.path());
        for (const char* file : {"check.mdb", "hydrovet.txt", "hydrovet.hlp", "hydrovet.cnt"})
            EXPECT_TRUE(fs::exists(kept / file)) << kept / file;
        // Both were extracted (the refusal comes after the extraction).
        EXPECT_GT(checkdb::Database::open(kept / "check.mdb").rowCount("gr"), 0) << name;
    }
    EXPECT_EQ(checkdb::Database::open(app / "check.mdb").rowCount("gr"), 0);
}

TEST_F(Batch, AFailedExtractionIsAFailureWithItsReason) {
    if (!fs::exists(real)) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
    copyReal("G103-00-00LH", work / "cut");
    copyReal("G103-00-00LH", work / "whole");
    // The report cut inside a cross-section output block, its profile output table put back.
    const std::vector<std::string> lines = test::readLines(work / "cut" / "G103-00-00LH.rep");
    std::size_t title = 0;
    while (title < lines.size() && lines[title] != "Profile Output Table - HYDROVET") ++title;
    ASSERT_LT(title, lines.size());
    std::string cut;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i < 225 || i >= title) cut += lines[i] + "\r\n";
    test::writeFile(work / "cut" / "G103-00-00LH.rep", cut);

    const fs::path csv = settings / "summary.csv";
    const CliRun r = run({"--check", "none", "--summary", q(csv), "--batch", q(work.path())});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> rows = test::splitLines(test::readFile(csv));
    ASSERT_EQ(rows.size(), 3u);
    const std::string error =
        "ERROR: getOldReportData(): the cross-section output block of line 217 is cut short at line 226 "
        "(line 226 of the report)";
    EXPECT_EQ(withoutSeconds(fields(rows[1])), "cut/G103-00-00LH.prj,failed,,,,,,S," + error);
    EXPECT_EQ(withoutSeconds(fields(rows[2])), "whole/G103-00-00LH.prj,reviewed,,,,,,S,");
    const std::vector<std::string> block = blockOf(r.out, "cut/G103-00-00LH.prj");
    EXPECT_EQ(std::count(block.begin(), block.end(), error), 1) << r.out;
    EXPECT_TRUE(tmpIsEmpty());
}

// An interrupt of the batch asks its children to stop, removes their working directories and the
// batch's own lock, and ends the run without a summary.
TEST_F(Batch, AnInterruptRemovesTheWorkingDirectoriesAndTheLock) {
    bench::ModelOptions options;
    options.sections = 600;
    options.profiles = 4;
    bench::ModelSummary summary;
    std::string error;
    ASSERT_TRUE(bench::writeModel(options, work / "big", summary, error)) << error;

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HYDROVET_SETTINGS_DIR", q(settings.path()));
    env.insert("TMPDIR", q(tmp.path()));
    p.setProcessEnvironment(env);
    p.start(q(test::binDir() / "hydrovet-cli"), {"--app-dir", q(app.path()), "--batch", q(work.path())});
    p.closeWriteChannel();
    // The child runs once its working directory holds the support files.
    auto childStarted = [this] {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(tmp.path(), ec))
            if (fs::exists(entry.path() / "hydrovet.cnt", ec)) return true;
        return false;
    };
    QElapsedTimer timer;
    timer.start();
    while (!childStarted() && p.state() != QProcess::NotRunning && timer.elapsed() < 60000) QThread::msleep(20);
    ASSERT_TRUE(childStarted());
    ASSERT_TRUE(fs::exists(app / "hydrovet.lock"));

    ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), SIGTERM), 0);
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + SIGTERM);
    EXPECT_EQ(p.readAllStandardError().toStdString(), "Interrupted: 0 of 1 projects done.\n");
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "");
    EXPECT_FALSE(fs::exists(app / "hydrovet.lock"));
    EXPECT_TRUE(tmpIsEmpty());
    for (const auto& entry : fs::directory_iterator(work / "big"))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    for (const char* suffix : {".nt", ".xs", ".fw", ".br", ".mp"})
        EXPECT_FALSE(fs::exists(work / "big" / ("gen" + std::string(suffix))));
}

}  // namespace
}  // namespace hydrovet
