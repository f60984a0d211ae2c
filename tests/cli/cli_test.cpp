// hydrovet-cli as a reviewer's script runs it: exit status, messages on stderr, database
// cleaning at exit.
#include <gtest/gtest.h>

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "checkdb/database.h"
#include "extract/report/profile_table.h"
#include "findings/findings_export.h"
#include "findings/json_schema_check.h"
#include "hecras/configure.h"
#include "platform/hecras_settings.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;

// The last line of a refused report: how to get a fit one.
const std::string kRemedyLine = std::string(extract::kFitReportRemedy) + "\n";


// Result of one hydrovet-cli run. `status` is the exit code after a normal exit, or -1 after a
// crash or a run that did not finish in time, so it cannot be mistaken for any code the program
// returns. `out` and `err` hold everything written to stdout and stderr.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Runs hydrovet-cli; `settingsDir`, when given, holds its settings files instead of the user's.
CliRun runCli(const QStringList& args, const std::filesystem::path& settingsDir = {}) {
    // A fresh QProcess per call, so no state carries over from one run to the next.
    QProcess p;
    // With no settings directory, the child inherits the test's environment unchanged and so reads
    // and writes the user's own settings. Only CliProject and its subclasses pass a directory.
    if (!settingsDir.empty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HYDROVET_SETTINGS_DIR", QString::fromStdString(settingsDir.string()));
        p.setProcessEnvironment(env);
    }
    // The binary is looked up under test::binDir(). start() returns at once, and the wait below
    // does the blocking.
    p.start(QString::fromStdString((test::binDir() / "hydrovet-cli").string()), args);
    // Closing stdin makes any question the program asks read end of input instead of waiting. The
    // floodway test relies on this when no surcharge is given.
    p.closeWriteChannel();
    // EXPECT rather than ASSERT: a run that hangs past 60000 ms fails the test but still returns
    // whatever output was captured, with status -1.
    EXPECT_TRUE(p.waitForFinished(60000));
    // Both streams are read only after the process ends. Messages on stderr are therefore compared
    // as one block, not interleaved with stdout.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

// Shorthand to turn a filesystem path into a QString for QProcess argument lists.
QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Usage errors exit with 2: an unknown option, and --batch given together with a project. --help
// is not an error; it exits 0 and prints the option list on stdout.
TEST(Cli, WrongArgumentsExitWithTwo) {
    // No --app-dir is given, so this fails on argument parsing before any support file is looked
    // for.
    EXPECT_EQ(runCli({"--no-such-option"}).status, 2);
    EXPECT_EQ(runCli({"--batch", "dir", "a.prj"}).status, 2);
    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    // The help text must name --keep-database, the option the database tests below depend on.
    EXPECT_NE(help.out.find("--keep-database"), std::string::npos);
}

// The startup check of the application directory: with every support file but the help file
// present, the run stops with status 1.
TEST(Cli, MissingSupportFileStopsWithItsMessage) {
    test::TempDir dir;
    // Start from a complete set of support files so that the help file is the only thing missing.
    test::copySupportFiles(dir.path());
    fs::remove(dir / "hydrovet.hlp");
    const CliRun run = runCli({"--app-dir", q(dir.path())});
    EXPECT_EQ(run.status, 1);
    // Messages on stderr take the form "<icon>: ", a newline, the text, and a newline. Each block
    // is compared exactly.
    EXPECT_EQ(run.err, "critical: \nThe system help file (hydrovet.hlp) is missing...\n");
}

// A check database with one table dropped is refused at startup. The message lists the missing
// table names, here just xs.
TEST(Cli, MissingTablesStopWithTheInformationMessage) {
    test::TempDir dir;
    test::copySupportFiles(dir.path());
    { auto db = checkdb::Database::open(dir / "check.mdb"); db.exec("DROP TABLE xs"); }
    // The database handle opened in the braces above has been destroyed, so the file is closed
    // before the child process opens it.
    const CliRun run = runCli({"--app-dir", q(dir.path())});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "information: \nThe system database tables are missing: xs\n");
}

// At exit the program empties the data tables of check.mdb. --keep-database skips this, so a later
// test can inspect the extracted rows.
TEST(Cli, CleansTheDatabaseAtExitUnlessKept) {
    test::TempDir dir;
    test::copySupportFiles(dir.path());
    // Each call opens and closes its own handle, so no connection is held while hydrovet-cli runs.
    auto addRow = [&] { auto db = checkdb::Database::open(dir / "check.mdb"); db.insertRow("gr", {{"ID", 1}}); };

    addRow();
    // A run with only --app-dir passes startup and exits 0 without a project.
    EXPECT_EQ(runCli({"--app-dir", q(dir.path()), "--keep-database"}).status, 0);
    // The row added before the run is still there because the database was kept.
    EXPECT_EQ(checkdb::Database::open(dir / "check.mdb").rowCount("gr"), 1);

    const CliRun run = runCli({"--app-dir", q(dir.path())});
    EXPECT_EQ(run.status, 0);
    // The same row is gone after a run without --keep-database. No checkbackup.mdb is left behind
    // in the application directory.
    EXPECT_EQ(checkdb::Database::open(dir / "check.mdb").rowCount("gr"), 0);
    EXPECT_FALSE(fs::exists(dir / "checkbackup.mdb"));
}

// --create-database builds a new check database with its tables and reference rows. A second call
// on the same path refuses rather than overwriting the file.
TEST(Cli, CreatesADatabaseAndNeverOverwritesOne) {
    test::TempDir dir;
    EXPECT_EQ(runCli({"--create-database", q(dir / "new.mdb")}).status, 0);
    {
        auto db = checkdb::Database::open(dir / "new.mdb");
        // A new database holds 24 tables. culvertlosscoef comes seeded with 72 rows, the count the
        // cleaning tests later expect to survive.
        EXPECT_EQ(db.tableNames().size(), 24u);
        EXPECT_EQ(db.rowCount("culvertlosscoef"), 72);
    }
    const CliRun again = runCli({"--create-database", q(dir / "new.mdb")});
    EXPECT_EQ(again.status, 1);
    // rfind(prefix, 0) == 0 tests only that the text starts with the prefix, since the reason the
    // creation failed follows it.
    EXPECT_EQ(again.err.rfind("critical: \nCannot create the check database: ", 0), 0u);
}

// ---- opening projects ----

const std::string kNoReport = "information: \nYou need to create HEC-RAS report file for HYDROVET program.\n";

// The refusal printed when a plan's flow file is unsteady, as in the "Flow File=u01" plan written
// below.
const std::string kUnsteady =
    "exclamation: \nWARNING: HYDROVET can only analyze projects with steady flow data files.\n"
    "Please select a project with steady flow data file.\n";

// Fixture for runs against a project. `app` holds the support files, `settings` stands in for the
// user's settings directory, and `work` takes the project files each test writes or copies in.
class CliProject : public ::testing::Test {
protected:
    void SetUp() override {
        test::copySupportFiles(app.path());
        // lexically_normal removes "." and ".." parts, so the expected paths match the full paths
        // the program prints character for character.
        real = (test::sharedDir() / "hecras").lexically_normal();  // as the program writes full paths
    }
    // The prepends go in reverse order, so every command line begins "--app-dir <app>" followed by
    // the test's own arguments.
    CliRun run(QStringList args) {
        args.prepend(q(app.path()));
        args.prepend("--app-dir");
        // Every run passes the fixture's settings directory, keeping the recent-project list of
        // one test away from the user's.
        return runCli(args, settings.path());
    }
    // Reads a key of the HYDROVET section in the program's settings file. "<absent>" is returned
    // when the key is missing, and "<failed>" when the read itself returns nothing.
    std::string setting(const char* key) {
        platform::QtSettingsStore store(settings / "HYDROVET.ini");
        return store.read("HYDROVET", "HYDROVET", key, "<absent>").value_or("<failed>");
    }
    // The first four lines the program prints after opening a project. The plan, geometry and flow
    // names are joined to the project's directory, so they come out as full paths.
    std::string files(const fs::path& prj, const char* plan, const char* geometry, const char* flow) {
        const fs::path d = prj.parent_path();
        return "Project: " + prj.string() + "\nPlan: " + (d / plan).string() + "\nGeometry: " + (d / geometry).string() +
               "\nFlow: " + (d / flow).string() + "\n";
    }

    // `app`, `settings` and `work` are separate temporary directories, each removed when the test
    // ends.
    test::TempDir app;
    test::TempDir settings;
    test::TempDir work;
    // The shared folder of real HEC-RAS projects. Tests that need it skip when it is absent.
    fs::path real;
};

// Three real projects are opened in turn. Each one opened is pushed to the front of the recent
// list, whether or not its report lets the run go on.
TEST_F(CliProject, OpensRealProjectsAndListsThemAsRecent) {
    if (!fs::exists(real)) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
    const fs::path g103 = real / "G103-00-00LH" / "G103-00-00LH.prj";
    const fs::path bog = real / "hec-steady-examples" / "BOGCHIT.PRJ";
    const fs::path flod = real / "hec-steady-examples" / "FLODENCR.prj";

    // G103 has its report and goes on to the extraction; the HEC examples have none.
    CliRun r = run({"--check", "none", q(g103)});
    // Only the start of stdout is checked here, because the extraction output after the Report
    // line is long.
    EXPECT_EQ(r.out.rfind(files(g103, "G103-00-00LH.p02", "G103-00-00LH.g02", "G103-00-00LH.f02") + "Report: " +
                              (g103.parent_path() / "G103-00-00LH.rep").string() + "\n",
                          0),
              0u)
        << r.out;

    // BOGCHIT has no report: its files are listed, then the run stops with status 1 and the
    // no-report message.
    r = run({"--check", "none", q(bog)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, files(bog, "BOGCHIT.p01", "BOGCHIT.g01", "BOGCHIT.f01"));
    EXPECT_EQ(r.err, kNoReport);

    // The FLODENCR plan names its files with upper-case extensions, and the listing keeps them
    // exactly as found.
    r = run({"--check", "none", q(flod)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, files(flod, "FLODENCR.P04", "FLODENCR.G01", "FLODENCR.F01"));

    // The most recent project is File1. Opened in the order G103, BOGCHIT, FLODENCR, they read
    // FLODENCR, BOGCHIT, G103. The unused fourth slot reads "no", not "<absent>", as does the
    // HECRAS key.
    EXPECT_EQ(setting("File1"), flod.string());
    EXPECT_EQ(setting("File2"), bog.string());
    EXPECT_EQ(setting("File3"), g103.string());
    EXPECT_EQ(setting("File4"), "no");
    EXPECT_EQ(setting("HECRAS"), "no");
}

// A relative project path is resolved against the working directory and printed in full. Only the
// .g01 file is written, yet the flow file is still listed, and the run stops at the missing
// report.
TEST_F(CliProject, RelativeProjectPathIsMadeFullAndAMissingReportStops) {
    test::writeFile(work / "creek.prj", "Current Plan=p01\r\n");
    test::writeFile(work / "creek.p01", "Geom File=g01\r\nFlow File=f01\r\n");
    test::writeFile(work / "creek.g01", "x");
    // Its own QProcess, because runCli cannot set a working directory for the child.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HYDROVET_SETTINGS_DIR", q(settings.path()));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(q(work.path()));
    p.start(q(test::binDir() / "hydrovet-cli"), {"--app-dir", q(app.path()), "creek.prj"});
    // ASSERT here, because the exit code and output are meaningless if the process did not finish.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardOutput().toStdString(),
              files(work / "creek.prj", "creek.p01", "creek.g01", "creek.f01"));
    EXPECT_EQ(p.readAllStandardError().toStdString(), kNoReport);
    // The recent list stores the absolute path, not the "creek.prj" given on the command line.
    EXPECT_EQ(setting("File1"), (work / "creek.prj").string());
}

// Refusals before any file listing: an unsteady flow file, a project that does not exist, and a
// project with no plan. All exit 1, and none reaches the recent list.
TEST_F(CliProject, RefusedProjectsExitWithOne) {
    // steady.prj is in fact a project whose plan names the unsteady flow file u01.
    test::writeFile(work / "steady.prj", "Current Plan=p01\r\n");
    test::writeFile(work / "steady.p01", "Geom File=g01\r\nFlow File=u01\r\n");
    struct Case {
        fs::path project;
        std::string err;
    } cases[] = {
        {work / "steady.prj", kUnsteady},
        {work / "none.prj", "critical: \nProject file not found: " + (work / "none.prj").string() + "\n"},
    };
    // Written before the loop runs but kept out of the table, because its stdout is not checked.
    test::writeFile(work / "noplan.prj", "Proj Title=x\r\n");
    for (const auto& c : cases) {
        const CliRun r = run({"--check", "none", q(c.project)});
        EXPECT_EQ(r.status, 1);
        // Unlike the missing-report case, nothing is printed on stdout: these projects are refused
        // before their files are listed.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    const CliRun r = run({"--check", "none", q(work / "noplan.prj")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "exclamation: \nERROR: Plan file is missing...\n");
    // File1 still reads the placeholder "no". The settings file was read on opening, but none of
    // the refused projects was added to it.
    EXPECT_EQ(setting("File1"), "no");  // read by the open, never given a refused project
}

// --settings sends the recent-project list to the named file. The default HYDROVET.ini in the
// settings directory is never created.
TEST_F(CliProject, SettingsFileOption) {
    test::writeFile(work / "c.prj", "Current Plan=p01\r\n");
    test::writeFile(work / "c.p01", "Geom File=g01\r\nFlow File=f01\r\n");
    test::writeFile(work / "c.g01", "x");
    const CliRun r = run({"--check", "none", "--settings", q(work / "mine.ini"), q(work / "c.prj")});
    // The project is still opened and refused for its missing report, which is enough to record
    // it.
    EXPECT_EQ(r.err, kNoReport);
    platform::QtSettingsStore mine(work / "mine.ini");
    EXPECT_EQ(mine.read("HYDROVET", "HYDROVET", "File1"), (work / "c.prj").string());
    EXPECT_FALSE(fs::exists(settings / "HYDROVET.ini"));
}

// Each of these argument sets must exit 2: an unknown check or "none" mixed with another check,
// --prepare-hecras without a project, bad or listed --natural values, the same profile as natural
// and floodway, five profiles, --profiles together with --natural, and a non-numeric or
// non-positive surcharge.
TEST_F(CliProject, OptionErrors) {
    const QStringList wrong[] = {
        {"--check", "nt,bogus", "x.prj"}, {"--check", "none,nt", "x.prj"}, {"--prepare-hecras"},
        {"--natural", "0", "x.prj"},      {"--natural", "one", "x.prj"},   {"--natural", "1,2", "x.prj"},
        {"--floodway", "2", "--natural", "2", "x.prj"},                    {"--profiles", "1,2,3,4,5", "x.prj"},
        {"--profiles", "1,2", "--natural", "1", "x.prj"},                  {"--surcharge", "abc", "x.prj"},
        {"--surcharge", "0", "x.prj"},    {"--surcharge", "-1", "x.prj"},
    };
    // The joined arguments are printed with a failure so the failing case can be identified.
    for (const auto& args : wrong) EXPECT_EQ(run(args).status, 2) << args.join(' ').toStdString();
    // The five check codes and "all" are accepted. Without a project the run ends after startup
    // with status 0.
    EXPECT_EQ(run({"--check", "nt,xs,fw,br,mp"}).status, 0);
    EXPECT_EQ(run({"--check", "all"}).status, 0);
}

// --prepare-hecras on a project whose report is already fit prints no message and goes straight on
// to the extraction.
TEST_F(CliProject, PrepareHecRasWithAFitReport) {
    if (!fs::exists(real)) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
    const fs::path g103 = real / "G103-00-00LH" / "G103-00-00LH.prj";
    const CliRun r = run({"--check", "none", "--prepare-hecras", q(g103)});
    // The report is fit: no message, and the extraction starts.
    EXPECT_EQ(r.out.rfind(files(g103, "G103-00-00LH.p02", "G103-00-00LH.g02", "G103-00-00LH.f02") + "Report: " +
                              (g103.parent_path() / "G103-00-00LH.rep").string() + "\n",
                          0),
              0u)
        << r.out;
    // stderr starts with the first extraction label, with no message before it.
    EXPECT_EQ(r.err.rfind("Get Report Data\n", 0), 0u) << r.err;
}

// For Q128, whose report was made for another program, --prepare-hecras writes the HYDROVET table
// and report option into the given HEC-RAS settings file. The run then stops with status 1.
TEST_F(CliProject, PrepareHecRasForAReportOfAnotherProgram) {
    if (!fs::exists(real)) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
    const fs::path q128 = real / "Q128-00-00" / "Q128-00-00.prj";
    // An executable shell script in a directory whose name contains a space.
    const fs::path program = work / "HEC RAS" / "ras.exe";  // a stand-in that starts and ends at once
    fs::create_directories(program.parent_path());
    test::writeFile(program, "#!/bin/sh\nexit 0\n");
    // Replaces the file's permissions with read, write and execute for the owner, so the program
    // can start it.
    fs::permissions(program, fs::perms::owner_all);
    const fs::path ini = work / "hecras.ini";

    const CliRun r = run({"--prepare-hecras", "--hecras", q(program), "--hecras-settings", q(ini), q(q128)});
    // The output is printed with a failure, so the reason for a wrong status can be seen.
    EXPECT_EQ(r.status, 1) << r.err;  // HEC-RAS is prepared; there is nothing to extract yet
    // The extra stdout line names the HEC-RAS settings file that was written.
    EXPECT_EQ(r.out, files(q128, "Q128-00-00.p06", "Q128-00-00.g05", "Q128-00-00.f05") + "HEC-RAS settings: " +
                         ini.string() + "\n");
    EXPECT_EQ(r.err,
              "information: \nThe report file for this project is not for HYDROVET program.\n"
              "You need to create the report file for HYDROVET.\n" + std::string(kRemedyLine));
    platform::QtHecRasSettings hec(ini);
    // The settings are read under the program path without its ".exe".
    const std::string name = (work / "HEC RAS" / "ras").string();
    // The written settings: the HYDROVET table definition as Table1, the project as Project1, and
    // the report table named HYDROVET.
    EXPECT_EQ(hec.read(name, "User Defined Tables", "Table1", ""), hecras::kHydrovetTableDefinition);
    EXPECT_EQ(hec.read(name, "Projects", "Project1", ""), q128.string());
    EXPECT_EQ(hec.read(name, "Report Options", "PF Table1", ""), "HYDROVET");
    // The HECRAS key is still "no", because the path given with --hecras is not saved to the
    // settings.
    EXPECT_EQ(setting("HECRAS"), "no");  // --hecras is for this run only
}

// --prepare-hecras without --hecras and without a saved program path prints both messages and
// stops. The HEC-RAS settings file is never created.
TEST_F(CliProject, PrepareHecRasWithoutAProgram) {
    test::writeFile(work / "c.prj", "Current Plan=p01\r\n");
    test::writeFile(work / "c.p01", "Geom File=g01\r\nFlow File=f01\r\n");
    test::writeFile(work / "c.g01", "x");
    const CliRun r = run({"--prepare-hecras", "--hecras-settings", q(work / "hecras.ini"), q(work / "c.prj")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "information: \nYou need to create HEC-RAS report file for HYDROVET program.\n"
              "critical: \nYou need to setup HECRAS program path.\n");
    EXPECT_FALSE(fs::exists(work / "hecras.ini"));
}

// ---- extraction, profile choice and checks ----

// G103-00-00LH (HEC-RAS 3.0.1, two profiles, two bridges) copied into a work directory; its
// report can be replaced.
class CliExtraction : public CliProject {
protected:
    // Skips unless the real report is present. The project is copied so a test can rewrite its
    // report without touching the shared files.
    void SetUp() override {
        CliProject::SetUp();
        source = real / "G103-00-00LH";
        if (!fs::exists(source / "G103-00-00LH.rep")) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
        test::copyProject(source, work.path());
        prj = work / "G103-00-00LH.prj";
        rep = work / "G103-00-00LH.rep";
        // Path prefix ending in a dot: report files are named base + "nt", base + "br" and so on.
        base = (work / "G103-00-00LH.").string();
    }
    // Always reads the original report from the shared folder, so each cut starts from the full
    // file.
    std::vector<std::string> reportLines() { return test::readLines(source / "G103-00-00LH.rep"); }
    // Every line, the last one included, is ended with CRLF.
    void writeReport(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\r\n";
        test::writeFile(rep, text);
    }
    // Opens the application's check.mdb fresh on each call, after the run has exited.
    std::int64_t rows(const std::string& table) { return checkdb::Database::open(app / "check.mdb").rowCount(table); }

    fs::path source, prj, rep;
    std::string base;
};

// The stage labels the extraction prints on stderr, in the order it runs them.
const std::string kExtractionLabels =
    "Get Report Data\nCreate Structure Order\nCreate XS table\nCombine Bridge Ground/Road Data\nPost Process\n"
    "Compute Bank Station Slope\nCreate Floodway Table\nCompute Type Flow\n";

// A full extraction with an explicit natural profile, floodway profile and surcharge, then the NT
// check. --keep-database leaves the tables for inspection.
TEST_F(CliExtraction, ExtractsChoosesProfilesAndRunsTheNtCheck) {
    const CliRun r =
        run({"--natural", "1", "--floodway", "2", "--surcharge", "0.5", "--check", "nt", "--keep-database", q(prj)});
    EXPECT_EQ(r.status, 0) << r.err;
    // The extraction tells, and goes on, that the geometry file names river and reach otherwise.
    std::string labels = kExtractionLabels;
    // Both finds are made on the string as it is at that moment. "Create Structure" comes before
    // "Combine", so the first insertion does not move it. The profile message ends up after "Get
    // Report Data" and the geometry message after "Create XS table".
    labels.insert(labels.find("Combine"), platform::consoleBlock(test::kG103GeometryMessage, platform::Icon::Exclamation));
    labels.insert(labels.find("Create Structure"),
                  platform::consoleBlock(test::kG103ProfileMessage, platform::Icon::Exclamation));
    EXPECT_EQ(r.err, labels);
    // Everything stdout must start with, up to the colon after "Findings in <report>". The
    // per-code counts follow.
    const std::string head = files(prj, "G103-00-00LH.p02", "G103-00-00LH.g02", "G103-00-00LH.f02") + "Report: " +
                             rep.string() + "\nProfile 1: #100yr\nProfile 2: #FW\nNatural profile: 1 (#100yr)\n" +
                             "Floodway profile: 2 (#FW)\nSurcharge: 0.5\nNT report: " + base + "nt\nFindings in " + base + "nt:";
    ASSERT_EQ(r.out.rfind(head, 0), 0u) << r.out;
    // The summary counts the findings of the report per code.
    const std::string report = test::readFile(base + "nt");
    EXPECT_NE(report.find("---END---"), std::string::npos);
    // Each summary entry reads "\n  XX YY 01: n". The code is the 8 characters after the newline
    // and two spaces. The count starts 13 characters after the newline, just past ": ", and stoi
    // stops at the next newline.
    const std::string summary = r.out.substr(head.size());
    std::size_t listed = 0;
    for (std::size_t at = summary.find("\n  "); at != std::string::npos; at = summary.find("\n  ", at + 1)) {
        const std::string code = summary.substr(at + 3, 8);
        const int n = std::stoi(summary.substr(at + 13));
        std::size_t inReport = 0;
        // Counts every occurrence of the code in the report file.
        for (std::size_t p = report.find(code); p != std::string::npos; p = report.find(code, p + 1)) ++inReport;
        // The report must hold at least as many occurrences as the summary counts.
        EXPECT_GE(inReport, static_cast<std::size_t>(n)) << code;  // the help line may name it too
        listed += static_cast<std::size_t>(n);
    }
    // At least one finding must be listed, so an empty summary cannot pass the loop above
    // unnoticed.
    EXPECT_GT(listed, 0u) << summary;
    // --keep-database leaves the extracted tables.
    EXPECT_EQ(rows("cs"), 56);
    EXPECT_EQ(rows("hydrovet"), 56);
    EXPECT_EQ(rows("bridge"), 4);
    EXPECT_GT(rows("nt"), 0);
}

// With no options the natural profile is 1 and NT runs. Without --keep-database the extracted rows
// are removed at exit while the reference table keeps its 72 rows.
TEST_F(CliExtraction, DefaultsAndTheDatabaseIsEmptiedAtExit) {
    // No options: natural profile 1, every check this version has (NT).
    const CliRun r = run({q(prj)});
    EXPECT_EQ(r.status, 0) << r.err;
    // The NT report line follows the natural profile line directly: with no floodway chosen, there
    // is no floodway or surcharge line.
    EXPECT_NE(r.out.find("Natural profile: 1 (#100yr)\nNT report: " + base + "nt\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Floodway profile"), std::string::npos);
    EXPECT_EQ(rows("cs"), 0);
    EXPECT_EQ(rows("hydrovet"), 0);
    EXPECT_EQ(rows("culvertlosscoef"), 72);

    // --check none: extraction and profile choice only.
    fs::remove(base + "nt");
    const CliRun none = run({"--check", "none", q(prj)});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out.find("NT report"), std::string::npos);
    EXPECT_FALSE(fs::exists(base + "nt"));
}

// Each case checks the status and only the end of stderr, after the extraction labels. Profile 1
// (#100yr) has no encroachment and profile 2 (#FW) has one, which decides the first two refusals.
TEST_F(CliExtraction, RefusedChoicesAndChecksExitWithOne) {
    struct Case {
        QStringList args;
        int status;
        std::string errTail;  // what stderr ends with
    } cases[] = {
        {{"--floodway", "1"}, 1, "information: \nThe Floodway Profile must have Encroachment.\n"},
        {{"--natural", "2"}, 1, "information: \nThe Natural Profile can not have Encroachment.\n"},
        {{"--natural", "3"}, 1, "critical: \nThere is no profile 3 in the report: it has 2 profile(s).\n"},
        {{"--profiles", "2"}, 1, "information: \nFor multiple profiles, you must select more than one profiles.\n"},
        {{"--profiles", "2,2"}, 1, "information: \nYou must not select same profile twice.\n"},
        // Multiple profiles: "all" runs the checks the choice allows (the multiple profile check); naming NT fails.
        {{"--profiles", "1,2"}, 0, kExtractionLabels.substr(kExtractionLabels.find("Combine"))},
        {{"--profiles", "1,2", "--check", "nt"}, 1,
         "information: \nThe NT check needs a natural profile and no multiple profiles.\n"},
        {{"--profiles", "1,2", "--check", "xs"}, 1,
         "information: \nThe XS check needs a natural or floodway profile and no multiple profiles.\n"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        args << q(prj);
        const CliRun r = run(args);
        const std::string name = args.join(' ').toStdString();
        EXPECT_EQ(r.status, c.status) << name << "\n" << r.err;
        // Guards the substr below: with a shorter stderr the start position would wrap around and
        // substr would throw.
        ASSERT_GE(r.err.size(), c.errTail.size()) << name;
        EXPECT_EQ(r.err.substr(r.err.size() - c.errTail.size()), c.errTail) << name << "\n" << r.err;
    }
    // The chosen profiles are printed in the order given, each with its number and name.
    const CliRun multiple = run({"--profiles", "1,2", q(prj)});
    EXPECT_NE(multiple.out.find("Multiple profiles: 1 (#100yr) 2 (#FW)\n"), std::string::npos) << multiple.out;
}

// The report is cut off at several lines, with and without the profile output table appended.
// Every run must exit 1 and leave a complete check database.
TEST_F(CliExtraction, AReportCutShortEndsWithAMessageAndAValidDatabase) {
    const auto lines = reportLines();
    std::size_t title = 0;
    while (title < lines.size() && lines[title] != "Profile Output Table - HYDROVET") ++title;
    // The cuts below are meaningful only if the title line exists.
    ASSERT_LT(title, lines.size());
    // Cuts inside the plan summary, a cross-section output block, a bridge block, the summaries
    // and the profile output table. Cut before the table, the report is refused by its test;
    // with the table put back after the cut, the extraction meets the table's lines inside a
    // block, or misses locations, and stops.
    for (const std::size_t cut : {70u, 225u, 700u, 1010u, 3100u, 3280u}) {
        for (const bool tableAfter : {false, true}) {
            // A cut at or after the title already keeps the table, so appending it again is
            // skipped.
            if (tableAfter && cut >= title) continue;
            // The cast to long is for the iterator arithmetic.
            std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<long>(cut));
            if (tableAfter) kept.insert(kept.end(), lines.begin() + static_cast<long>(title), lines.end());
            writeReport(kept);
            const CliRun r = run({"--keep-database", q(prj)});
            const std::string name = "cut after line " + std::to_string(cut) + (tableAfter ? ", table after it" : "");
            EXPECT_EQ(r.status, 1) << name;
            // Whenever the title line is in the kept text, the report passes its test and the
            // extraction starts. It then fails with a message after "Get Report Data".
            if (tableAfter || cut > title) {
                EXPECT_EQ(r.err.rfind("Get Report Data\n", 0), 0u) << name << "\n" << r.err;
                EXPECT_GT(r.err.size(), std::string("Get Report Data\n").size()) << name << ": a message follows";
            } else {
                EXPECT_EQ(r.err,
                          "information: \nThe report file for this project is not for HYDROVET program.\n"
                          "You need to create the report file for HYDROVET.\n" + std::string(kRemedyLine))
                    << name;
            }
            EXPECT_EQ(r.out.find("NT report"), std::string::npos) << name;
            // --keep-database means the failed run's tables are left in place. The schema and
            // reference rows must be intact: 24 tables, 72 culvert rows.
            auto db = checkdb::Database::open(app / "check.mdb");
            EXPECT_EQ(db.tableNames().size(), 24u) << name;
            EXPECT_EQ(db.rowCount("culvertlosscoef"), 72) << name;
        }
    }
}

// The structure check with floodway profile 2. The exact findings summary ends stdout.
TEST_F(CliExtraction, RunsTheStructureCheck) {
    const CliRun r = run({"--floodway", "2", "--check", "br", q(prj)});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string tail = "Floodway profile: 2 (#FW)\nBR report: " + base + "br\nFindings in " + base +
                             "br:\n  BR LF 01: 2\n  ST DT 01: 1\n  ST DT 02: 1\n  ST GD 04: 2\n  ST IF 01: 2\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    const std::string report = test::readFile(base + "br");
    // The BR report ends in "\r\n---END\r\n", ten characters.
    EXPECT_EQ(report.substr(report.size() - 10), "\r\n---END\r\n");

    // With multiple profiles the structure check is refused, and only the end of stderr is
    // compared.
    const CliRun refused = run({"--profiles", "1,2", "--check", "br", q(prj)});
    EXPECT_EQ(refused.status, 1);
    const std::string message = "information: \nThe structure check needs a natural profile and no multiple profiles.\n";
    ASSERT_GE(refused.err.size(), message.size());
    EXPECT_EQ(refused.err.substr(refused.err.size() - message.size()), message) << refused.err;
}

// The bundled example (profiles "100yr", "10yr", "50yr" and the floodway profile "FW" of the
// 1 % flood) through the floodway and multiple profile checks: the deliberate faults the checks
// find (tests/checks/golden/creek.fw and creek.mp).
class CliExample : public CliProject {
protected:
    // The bundled creek example comes from the source tree, so these tests never skip.
    void SetUp() override {
        CliProject::SetUp();
        test::copyProject(fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek", work.path());
        prj = work / "creek.prj";
        base = (work / "creek.").string();
    }
    fs::path prj;
    std::string base;
};

// Floodway check with profile 4 and no surcharge. The program asks about the default on stderr,
// gets no answer from the closed stdin, and goes on to report FW SC 02.
TEST_F(CliExample, FloodwayAndMultipleProfileChecks) {
    const CliRun fw = run({"--floodway", "4", "--check", "fw", q(prj)});
    EXPECT_EQ(fw.status, 0) << fw.err;
    EXPECT_NE(fw.out.find("Floodway profile: 4 (#FW)\nFW report: " + base + "fw\nFindings in " + base +
                          "fw:\n  FW EM 01: 1\n  FW FW 01: 1\n  FW SC 02: 1\n"),
              std::string::npos)
        << fw.out;
    EXPECT_NE(fw.err.find("You need to specify allowable surcharge or use 1.0 as default.\n"
                          "Do you want to use the default value?\n"),
              std::string::npos)
        << fw.err;
    // "\r\n---END---\r\n" is 13 characters.
    EXPECT_EQ(test::readFile(base + "fw").substr(test::readFile(base + "fw").size() - 13), "\r\n---END---\r\n");

    // A surcharge given: no question, and the surcharge line names it.
    const CliRun given = run({"--floodway", "4", "--surcharge", "3", "--check", "fw", q(prj)});
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.err.find("allowable surcharge"), std::string::npos) << given.err;
    EXPECT_NE(given.out.find("Surcharge: 3\nFW report: "), std::string::npos) << given.out;
    EXPECT_EQ(given.out.find("FW SC 02"), std::string::npos) << given.out;

    // Multiple profile check. The profiles are listed in the given order 2, 3, 1, not sorted.
    const CliRun mp = run({"--profiles", "2,3,1", "--check", "mp", q(prj)});
    EXPECT_EQ(mp.status, 0) << mp.err;
    EXPECT_NE(mp.out.find("Multiple profiles: 2 (#10yr) 3 (#50yr) 1 (#100yr)\nMP report: " + base + "mp\nFindings in " +
                          base + "mp:\n  MP SW 01: 3\n  MP WS 01: 1\n"),
              std::string::npos)
        << mp.out;
}

// The default "all" runs every check the profile choice allows, in a fixed order. A named check
// that cannot run exits 1, even when another named check has already run.
TEST_F(CliExample, AllRunsWhatTheChoiceAllowsAndANamedCheckThatCannotRunFails) {
    struct Case {
        QStringList args;
        int status;
        std::vector<std::string> reports;  // the labels of the report lines, in order
        std::string errTail;
    } cases[] = {
        {{"--natural", "1"}, 0, {"NT", "XS", "BR"}, "Compute Type Flow\n"},
        {{"--floodway", "4", "--surcharge", "1"}, 0, {"NT", "XS", "FW", "BR"}, "Compute Type Flow\n"},
        {{"--profiles", "1,3"}, 0, {"MP"}, "Compute Type Flow\n"},
        {{"--natural", "1", "--check", "fw"}, 1, {},
         "information: \nYou must select two profile(s).\n"
         "information: \nThe floodway check needs a natural and a floodway profile (--floodway N).\n"},
        {{"--floodway", "4", "--check", "mp"}, 1, {},
         "information: \nThe multiple profile check needs two to four profiles (--profiles N,N[,N[,N]]).\n"},
        {{"--profiles", "1,2", "--check", "fw,mp"}, 1, {"MP"},
         "information: \nThe floodway check needs a natural and a floodway profile (--floodway N).\n"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        args << q(prj);
        const CliRun r = run(args);
        const std::string name = args.join(' ').toStdString();
        EXPECT_EQ(r.status, c.status) << name << "\n" << r.err;
        std::vector<std::string> reports;
        // For each " report: " found, the label is the text between the preceding newline and that
        // point. For example, "\nNT report: /w/creek.nt" gives "NT". The search is case-sensitive,
        // so the "Report: " header line is not counted.
        for (std::size_t at = r.out.find(" report: "); at != std::string::npos; at = r.out.find(" report: ", at + 1))
            reports.push_back(r.out.substr(r.out.rfind('\n', at) + 1, at - r.out.rfind('\n', at) - 1));
        EXPECT_EQ(reports, c.reports) << name << "\n" << r.out;
        // Guards the substr below, as in the cases above.
        ASSERT_GE(r.err.size(), c.errTail.size()) << name;
        EXPECT_EQ(r.err.substr(r.err.size() - c.errTail.size()), c.errTail) << name << "\n" << r.err;
    }
}

// ---- findings: export, comparison with an earlier export, plots ----

// The bundled example copied into a work directory.
class CliFindings : public CliProject {
protected:
    // A fresh copy of the bundled example for each test.
    void SetUp() override {
        CliProject::SetUp();
        test::copyProject(fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek", work.path());
        prj = work / "creek.prj";
    }
    // The NT, floodway and structure checks on the natural profile 1 and the floodway profile 4.
    QStringList profiles(QStringList args) const {
        // The check options come first and the test's arguments follow, with the project last.
        return QStringList{"--natural", "1", "--floodway", "4", "--surcharge", "1", "--check", "nt,fw,br"} + args;
    }
    static QJsonObject jsonOf(const fs::path& file) {
        // A file that is not a JSON object gives an empty QJsonObject, so the assertions that
        // follow fail rather than crash.
        return QJsonDocument::fromJson(QByteArray::fromStdString(test::readFile(file))).object();
    }
    // Width and height from a PNG file's header.
    static std::pair<int, int> pngSize(const fs::path& file) {
        // A file shorter than 24 bytes, or one without the PNG signature, returns {0, 0}, which
        // matches no expected size.
        const std::string bytes = test::readFile(file);
        if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
        auto word = [&bytes](std::size_t at) {
            // Reads a big-endian 32-bit value. The bytes 00 00 04 B0 give 4 × 256 + 176 = 1200.
            int v = 0;
            for (std::size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        // After the 8-byte signature come the IHDR chunk's 4-byte length and 4-byte type. Width
        // and height then sit at offsets 16 and 20.
        return {word(16), word(20)};
    }
    fs::path prj;
};

// The first run writes the JSON and CSV findings and the plots. A second run on a copy with two
// edited n values is compared against the first run's JSON.
TEST_F(CliFindings, ExportsTheExampleAndComparesARevisedCopy) {
    const CliRun first = run(profiles({"--findings", q(work / "first.json"), "--findings-csv", q(work / "first.csv"),
                                       "--plots", q(work / "plots"), q(prj)}));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("Findings: " + (work / "first.json").string() + "\nFindings CSV: " +
                             (work / "first.csv").string() + "\n"),
              std::string::npos)
        << first.out;

    // The export satisfies its schema and holds the findings of the three reports: four NT, three
    // FW and 13 BR.
    const QJsonObject exported = jsonOf(work / "first.json");
    test::JsonSchemaCheck schema(fs::path(HYDROVET_SOURCE_DIR) / "docs" / "findings-schema.json");
    EXPECT_EQ(schema.errors(exported), std::vector<std::string>{});
    // 4 NT + 3 FW + 13 BR = 20 findings in all.
    EXPECT_EQ(exported.value("findings").toArray().size(), 20);
    const QJsonArray checks = exported.value("checks").toArray();
    // One entry per check run, in the order nt, fw, br.
    ASSERT_EQ(checks.size(), 3);
    EXPECT_EQ(checks[1].toObject().value("check").toString(), "fw");
    EXPECT_EQ(checks[1].toObject().value("findingCount").toInt(), 3);
    EXPECT_EQ(checks[2].toObject().value("check").toString(), "br");
    EXPECT_EQ(checks[2].toObject().value("findingCount").toInt(), 13);
    EXPECT_EQ(exported.value("header").toObject().value("project").toString().toStdString(), prj.string());
    EXPECT_EQ(exported.value("header").toObject().value("hecRasVersion").toString(), "4.1.0");
    const std::string csv = test::readFile(work / "first.csv");
    // The CSV starts with its header line, ended with CRLF.
    EXPECT_EQ(csv.rfind("project,plan,check,code,family,category,number,river,reach,station,station_value,structure,"
                        "section,profiles,report_line,message\r\n",
                        0),
              0u);
    std::size_t rows = 0;
    // Counts data rows as CRLF followed by the project path and a comma. The first row counts too,
    // because the header ends with CRLF.
    for (std::size_t at = csv.find("\r\n" + prj.string() + ","); at != std::string::npos;
         at = csv.find("\r\n" + prj.string() + ",", at + 1))
        ++rows;
    EXPECT_EQ(rows, 20u);

    // One plot per location with findings: a plain section has one panel, a structure two; a
    // structure's finding at one of its sections is drawn at that section alone.
    std::vector<std::string> plots;
    // Directory order is unspecified, so the names are sorted before comparing.
    for (const auto& entry : fs::directory_iterator(work / "plots")) plots.push_back(entry.path().filename().string());
    std::sort(plots.begin(), plots.end());
    EXPECT_EQ(plots, (std::vector<std::string>{"Alder_Creek-Lower-RS_250-MultiOpen.png", "Alder_Creek-Lower-RS_500-Inline.png",
                                               "Alder_Creek-Lower-RS_500.png", "Alder_Creek-Lower-RS_550-Inline.png",
                                               "Alder_Creek-Lower-RS_800.png", "Alder_Creek-Upper-RS_1000.png",
                                               "Alder_Creek-Upper-RS_1050-Culvert.png", "Alder_Creek-Upper-RS_1300-Bridge.png",
                                               "Alder_Creek-Upper-RS_1350-Bridge.png", "Alder_Creek-Upper-RS_1600.png",
                                               "Alder_Creek-Upper-RS_900.png"}));
    // A single panel is 1200×604 and a two-panel structure plot 1200×1164. RS 1300 gets one panel
    // because its finding is at a single section.
    EXPECT_EQ(pngSize(work / "plots" / "Alder_Creek-Upper-RS_1300-Bridge.png"), std::make_pair(1200, 604));
    EXPECT_EQ(pngSize(work / "plots" / "Alder_Creek-Upper-RS_1600.png"), std::make_pair(1200, 604));
    EXPECT_EQ(pngSize(work / "plots" / "Alder_Creek-Upper-RS_1350-Bridge.png"), std::make_pair(1200, 1164));
    // Each plot written is also named on stdout.
    EXPECT_NE(first.out.find("Plot: " + (work / "plots" / "Alder_Creek-Upper-RS_1350-Bridge.png").string() + "\n"),
              std::string::npos);

    // The revised submittal: a copy whose report has a channel n of .020 at section 1600 (a new
    // NT RC 03) and .06 in the left overbank of RS 800 (its NT RC 01 resolved).
    test::TempDir revised;
    test::copyProject(fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek", revised.path());
    // 0-based indices. The asserts check the lines before editing them, so a changed example stops
    // the test instead of editing the wrong line.
    std::vector<std::string> lines = test::readLines(revised / "creek.rep");
    ASSERT_EQ(lines.at(224), "Manning's n Values        num=       3");
    ASSERT_EQ(lines.at(227), "    0.00     .08  306.72    .035  424.69     .07");
    ASSERT_EQ(lines.at(1669), "Manning's n Values        num=       3");
    ASSERT_EQ(lines.at(1672), "    0.00     .03  366.22     .04  482.42     .06");
    // RS 1600's channel n goes from .035 to .020.
    lines[227] = "    0.00     .08  306.72    .020  424.69     .07";
    // RS 800's left overbank n goes from .03 to .06.
    lines[1672] = "    0.00     .06  366.22     .04  482.42     .06";
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    test::writeFile(revised / "creek.rep", text);

    // The revised project is run with the same check options and compared against the first
    // export.
    const CliRun second = run(profiles({"--compare-to", q(work / "first.json"), "--comparison", q(work / "cmp.json"),
                                        q(revised / "creek.prj")}));
    ASSERT_EQ(second.status, 0) << second.err;
    // 19 still present is the first export's 20 findings less the 1 resolved. NT counts 4 - 1 = 3
    // still present, plus 1 new.
    const std::string expected =
        "): 1 new, 1 resolved, 19 still present\n"
        "NT check: 1 new, 1 resolved, 3 still present\n"
        "  NT RC 01: 1 resolved\n"
        "    resolved:      Alder Creek, Lower, RS 800\n"
        "  NT RC 03: 1 new\n"
        "    new:           Alder Creek, Upper, RS 1600\n"
        "  NT RS 02: 2 still present\n"
        "    still present: Alder Creek, Upper, RS 1350, Bridge\n"
        "    still present: Alder Creek, Upper, RS 1350, Bridge\n"
        "  NT TL 01: 1 still present\n"
        "    still present: Alder Creek, Upper, RS 1000, section 2\n";
    // The comparison header names the earlier export and the program that wrote it. The searches
    // below start from there.
    const std::size_t at = second.out.find("Compared with " + (work / "first.json").string() + " (hydrovet-cli 1.4, ");
    ASSERT_NE(at, std::string::npos) << second.out;
    EXPECT_NE(second.out.find(expected, at), std::string::npos) << second.out;
    // The other checks' findings are all still present.
    EXPECT_NE(second.out.find("\nFW check: 3 still present\n  FW EM 01: 1 still present\n", at), std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("\nBR check: 13 still present\n", at), std::string::npos) << second.out;
    // Output file of --comparison.
    EXPECT_NE(second.out.find("Comparison: " + (work / "cmp.json").string() + "\n"), std::string::npos);

    const QJsonObject comparison = jsonOf(work / "cmp.json");
    test::JsonSchemaCheck comparisonSchema(fs::path(HYDROVET_SOURCE_DIR) / "docs" / "comparison-schema.json");
    EXPECT_EQ(comparisonSchema.errors(comparison), std::vector<std::string>{});
    EXPECT_EQ(comparison.value("new").toInt(-1), 1);
    EXPECT_EQ(comparison.value("resolved").toInt(-1), 1);
    EXPECT_EQ(comparison.value("stillPresent").toInt(-1), 19);
    // The NT check's codes in order: RC 01, RC 03, RS 02, TL 01. The resolved entry is in the
    // first and the new one in the second.
    const QJsonArray codes = comparison.value("checks").toArray()[0].toObject().value("codes").toArray();
    ASSERT_EQ(codes.size(), 4);
    const QJsonObject resolved = codes[0].toObject().value("resolved").toArray()[0].toObject();
    // The second line of a finding's lines is its code line.
    EXPECT_EQ(resolved.value("lines").toArray()[1].toString(), "NT RC 01 Left overbank n value is less than 0.035");
    EXPECT_EQ(resolved.value("station").toDouble(), 800.0);
    const QJsonObject added = codes[1].toObject().value("new").toArray()[0].toObject();
    EXPECT_EQ(added.value("lines").toArray()[1].toString(), "NT RC 03 Channel n value is equal to or less than 0.025");
    EXPECT_EQ(added.value("station").toDouble(), 1600.0);
}

// Each bad earlier export stops the run with status 1 before any check report, findings file, plot
// or comparison is written.
TEST_F(CliFindings, EarlierExportsThatCannotBeComparedStopTheRunBeforeAnythingIsWritten) {
    app::WorkingState other;
    other.projectFile = "/models/other.prj";
    // A valid export of another project, with no findings, built with the library's own functions.
    const QByteArray otherProject = findings::toJsonBytes(findings::buildExport(other, {}, {"4.1.0", "hydrovet-cli", "1.4", {}}));
    const struct {
        const char* name;
        std::string contents;  // empty: no file
        // In each case the message follows the earlier file's path.
        std::string message;   // after the file's path; empty: the message begins with the path's fault
    } cases[] = {
        {"not ours", R"({"name": "a list of something else"})", " is not a findings export of HYDROVET."},
        {"not JSON", "RS:      1200 ", " is not a findings export of HYDROVET: it is not JSON ("},
        {"an older schema version", R"({"format": "hydrovet-findings", "schemaVersion": 0})",
         " was written with findings schema version 0; this program reads version 1 only. Export the earlier run "
         "again with this program."},
        {"another project", otherProject.toStdString(), " is an export of the project other.prj, not of creek.prj."},
    };
    // The same path is rewritten for each case.
    const fs::path earlier = work / "earlier.json";
    for (const auto& c : cases) {
        test::writeFile(earlier, c.contents);
        const CliRun r = run(profiles({"--compare-to", q(earlier), "--comparison", q(work / "cmp.json"), "--findings",
                                       q(work / "f.json"), "--findings-csv", q(work / "f.csv"), "--plots",
                                       q(work / "plots"), q(prj)}));
        EXPECT_EQ(r.status, 1) << c.name;
        // The critical block begins with the earlier file's path, followed by the case's message.
        EXPECT_NE(r.err.find("critical: \n" + earlier.string() + c.message), std::string::npos) << c.name << "\n" << r.err;
        // Not even the NT report is written, which shows the earlier export is checked before any
        // check runs.
        for (const char* output : {"cmp.json", "f.json", "f.csv", "plots", "creek.nt"})
            EXPECT_FALSE(fs::exists(work / output)) << c.name << ": " << output;
    }
    // A file that does not exist gets its own message, and the reason for the read failure follows
    // it.
    const CliRun missing = run(profiles({"--compare-to", q(work / "absent.json"), q(prj)}));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("critical: \nCannot read the earlier findings file " + (work / "absent.json").string() +
                                    ": ",
                                0),
              0u)
        << missing.err;
}

// --comparison without --compare-to, and --findings or --plots without a project, are usage
// errors.
TEST_F(CliFindings, OptionErrorsAndAnOutputThatCannotBeWritten) {
    EXPECT_EQ(run({"--comparison", q(work / "c.json"), q(prj)}).status, 2);
    EXPECT_EQ(run({"--findings", q(work / "f.json")}).status, 2);
    EXPECT_EQ(run({"--plots", q(work / "plots")}).status, 2);

    // A findings file that cannot be written fails the run; the other outputs are written.
    const fs::path unwritable = work / "missing" / "f.json";
    const CliRun r = run(profiles({"--findings", q(unwritable), "--findings-csv", q(work / "f.csv"), q(prj)}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("critical: \nCannot write the findings file " + unwritable.string() + ": "), std::string::npos)
        << r.err;
    // The program does not create the missing directory.
    EXPECT_FALSE(fs::exists(work / "missing"));
    // The CSV is still written and the run fails only at the end.
    EXPECT_TRUE(fs::exists(work / "f.csv"));
}

// ---- the XS check ----

TEST_F(CliExtraction, RunsTheXsCheckOnTheRealProject) {
    // The XS check on the real project, with profiles 1 and 2.
    const CliRun r = run({"--natural", "1", "--floodway", "2", "--check", "xs", q(prj)});
    EXPECT_EQ(r.status, 0) << r.err;
    // The extraction's labels and its message about the geometry file's river and reach; the
    // check adds nothing.
    std::string labels = kExtractionLabels;
    // Built as in the NT test: the profile message goes before "Create Structure" and the geometry
    // message before "Combine".
    labels.insert(labels.find("Combine"), platform::consoleBlock(test::kG103GeometryMessage, platform::Icon::Exclamation));
    labels.insert(labels.find("Create Structure"),
                  platform::consoleBlock(test::kG103ProfileMessage, platform::Icon::Exclamation));
    EXPECT_EQ(r.err, labels);
    // Two sections whose overbank lengths both exceed the channel length by more than 50, and the
    // known water surfaces of both profiles at the downstream end.
    const std::string tail = "Floodway profile: 2 (#FW)\nXS report: " + base + "xs\nFindings in " + base +
                             "xs:\n  XS BC 02: 2\n  XS DT 01: 2\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    const std::string report = test::readFile(base + "xs");
    // The XS report ends with the same 13-character terminator as the FW report.
    EXPECT_EQ(report.substr(report.size() - 13), "\r\n---END---\r\n");
}

// On CliProject, copying the example itself.
TEST_F(CliProject, RunsTheXsCheckOnTheBundledExample) {
    test::copyProject(fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek", work.path());
    const fs::path prj = work / "creek.prj";
    // The XS check on the bundled example, with profiles 1 and 4.
    const CliRun r = run({"--natural", "1", "--floodway", "4", "--check", "xs", q(prj)});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string xs = (work / "creek.xs").string();
    // The exact findings summary that ends stdout.
    const std::string tail = "Floodway profile: 4 (#FW)\nXS report: " + xs + "\nFindings in " + xs +
                             ":\n  XS BC 02: 2\n  XS DC 02: 2\n  XS DT 03: 1\n  XS IF 01: 2\n  XS JT 01: 1\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    // readLines drops the line endings, so only the last line's text is compared.
    EXPECT_EQ(test::readLines(work / "creek.xs").back(), "---END---");
}

}  // namespace
}  // namespace hydrovet
