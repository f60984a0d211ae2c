// hydrovet-cli as a reviewer's script runs it: exit status, messages on stderr, database
// cleaning at exit.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "checkdb/database.h"
#include "hecras/configure.h"
#include "platform/hecras_settings.h"
#include "platform/settings_store.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Runs hydrovet-cli; `settingsDir`, when given, holds its settings files instead of the user's.
CliRun runCli(const QStringList& args, const std::filesystem::path& settingsDir = {}) {
    QProcess p;
    if (!settingsDir.empty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HYDROVET_SETTINGS_DIR", QString::fromStdString(settingsDir.string()));
        p.setProcessEnvironment(env);
    }
    p.start(QString::fromStdString((test::binDir() / "hydrovet-cli").string()), args);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

TEST(Cli, WrongArgumentsExitWithTwo) {
    EXPECT_EQ(runCli({"--no-such-option"}).status, 2);
    EXPECT_EQ(runCli({"a.prj", "b.prj"}).status, 2);
    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--keep-database"), std::string::npos);
}

TEST(Cli, MissingSupportFileStopsWithItsMessage) {
    test::TempDir dir;
    test::copySupportFiles(dir.path());
    fs::remove(dir / "hydrovet.hlp");
    const CliRun run = runCli({"--app-dir", q(dir.path())});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "critical: \nThe system help file (hydrovet.hlp) is missing...\n");
}

TEST(Cli, MissingTablesStopWithTheInformationMessage) {
    test::TempDir dir;
    test::copySupportFiles(dir.path());
    { auto db = checkdb::Database::open(dir / "check.mdb"); db.exec("DROP TABLE xs"); }
    const CliRun run = runCli({"--app-dir", q(dir.path())});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "information: \nThe system database tables are missing: xs\n");
}

TEST(Cli, CleansTheDatabaseAtExitUnlessKept) {
    test::TempDir dir;
    test::copySupportFiles(dir.path());
    auto addRow = [&] { auto db = checkdb::Database::open(dir / "check.mdb"); db.insertRow("gr", {{"ID", 1}}); };

    addRow();
    EXPECT_EQ(runCli({"--app-dir", q(dir.path()), "--keep-database"}).status, 0);
    EXPECT_EQ(checkdb::Database::open(dir / "check.mdb").rowCount("gr"), 1);

    const CliRun run = runCli({"--app-dir", q(dir.path())});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(checkdb::Database::open(dir / "check.mdb").rowCount("gr"), 0);
    EXPECT_FALSE(fs::exists(dir / "checkbackup.mdb"));
}

TEST(Cli, CreatesADatabaseAndNeverOverwritesOne) {
    test::TempDir dir;
    EXPECT_EQ(runCli({"--create-database", q(dir / "new.mdb")}).status, 0);
    {
        auto db = checkdb::Database::open(dir / "new.mdb");
        EXPECT_EQ(db.tableNames().size(), 24u);
        EXPECT_EQ(db.rowCount("culvertlosscoef"), 72);
    }
    const CliRun again = runCli({"--create-database", q(dir / "new.mdb")});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err.rfind("critical: \nCannot create the check database: ", 0), 0u);
}

// ---- opening projects ----

const std::string kUnsteady =
    "exclamation: \nWARNING: HYDROVET can only analyze projects with steady flow data files.\n"
    "Please select a project with steady flow data file.\n";

class CliProject : public ::testing::Test {
protected:
    void SetUp() override {
        test::copySupportFiles(app.path());
        real = (test::sharedDir() / "hecras").lexically_normal();  // as the program writes full paths
    }
    CliRun run(QStringList args) {
        args.prepend(q(app.path()));
        args.prepend("--app-dir");
        return runCli(args, settings.path());
    }
    std::string setting(const char* key) {
        platform::QtSettingsStore store(settings / "HYDROVET.ini");
        return store.read("HYDROVET", "HYDROVET", key, "<absent>").value_or("<failed>");
    }
    std::string files(const fs::path& prj, const char* plan, const char* geometry, const char* flow) {
        const fs::path d = prj.parent_path();
        return "Project: " + prj.string() + "\nPlan: " + (d / plan).string() + "\nGeometry: " + (d / geometry).string() +
               "\nFlow: " + (d / flow).string() + "\n";
    }

    test::TempDir app;
    test::TempDir settings;
    test::TempDir work;
    fs::path real;
};

TEST_F(CliProject, OpensRealProjectsAndListsThemAsRecent) {
    if (!fs::exists(real)) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
    const fs::path g103 = real / "G103-00-00LH" / "G103-00-00LH.prj";
    const fs::path bog = real / "hec-steady-examples" / "BOGCHIT.PRJ";
    const fs::path flod = real / "hec-steady-examples" / "FLODENCR.prj";

    CliRun r = run({"--check", "none", q(g103)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, files(g103, "G103-00-00LH.p02", "G103-00-00LH.g02", "G103-00-00LH.f02"));
    EXPECT_EQ(r.err, "");

    r = run({"--check", "none", q(bog)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, files(bog, "BOGCHIT.p01", "BOGCHIT.g01", "BOGCHIT.f01"));

    r = run({"--check", "none", q(flod)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, files(flod, "FLODENCR.P04", "FLODENCR.G01", "FLODENCR.F01"));

    EXPECT_EQ(setting("File1"), flod.string());
    EXPECT_EQ(setting("File2"), bog.string());
    EXPECT_EQ(setting("File3"), g103.string());
    EXPECT_EQ(setting("File4"), "no");
    EXPECT_EQ(setting("HECRAS"), "no");
}

TEST_F(CliProject, RelativeProjectPathIsMadeFullAndChecksAreNotYetRun) {
    test::writeFile(work / "creek.prj", "Current Plan=p01\r\n");
    test::writeFile(work / "creek.p01", "Geom File=g01\r\nFlow File=f01\r\n");
    test::writeFile(work / "creek.g01", "x");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HYDROVET_SETTINGS_DIR", q(settings.path()));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(q(work.path()));
    p.start(q(test::binDir() / "hydrovet-cli"), {"--app-dir", q(app.path()), "creek.prj"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput().toStdString(),
              files(work / "creek.prj", "creek.p01", "creek.g01", "creek.f01"));
    EXPECT_EQ(p.readAllStandardError().toStdString(),
              "information: \nExtraction and the checks are not available in this version of hydrovet-cli.\n");
    EXPECT_EQ(setting("File1"), (work / "creek.prj").string());
}

TEST_F(CliProject, RefusedProjectsExitWithOne) {
    test::writeFile(work / "steady.prj", "Current Plan=p01\r\n");
    test::writeFile(work / "steady.p01", "Geom File=g01\r\nFlow File=u01\r\n");
    struct Case {
        fs::path project;
        std::string err;
    } cases[] = {
        {work / "steady.prj", kUnsteady},
        {work / "none.prj", "critical: \nProject file not found: " + (work / "none.prj").string() + "\n"},
    };
    test::writeFile(work / "noplan.prj", "Proj Title=x\r\n");
    for (const auto& c : cases) {
        const CliRun r = run({"--check", "none", q(c.project)});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    const CliRun r = run({"--check", "none", q(work / "noplan.prj")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "exclamation: \nERROR: Plan file is missing...\n");
    EXPECT_EQ(setting("File1"), "no");  // read by the open, never given a refused project
}

TEST_F(CliProject, SettingsFileOption) {
    test::writeFile(work / "c.prj", "Current Plan=p01\r\n");
    test::writeFile(work / "c.p01", "Geom File=g01\r\nFlow File=f01\r\n");
    test::writeFile(work / "c.g01", "x");
    const CliRun r = run({"--check", "none", "--settings", q(work / "mine.ini"), q(work / "c.prj")});
    EXPECT_EQ(r.status, 0) << r.err;
    platform::QtSettingsStore mine(work / "mine.ini");
    EXPECT_EQ(mine.read("HYDROVET", "HYDROVET", "File1"), (work / "c.prj").string());
    EXPECT_FALSE(fs::exists(settings / "HYDROVET.ini"));
}

TEST_F(CliProject, OptionErrors) {
    EXPECT_EQ(run({"--check", "nt,bogus", "x.prj"}).status, 2);
    EXPECT_EQ(run({"--prepare-hecras"}).status, 2);
    EXPECT_EQ(run({"--check", "nt,xs,fw,br,mp"}).status, 0);
    EXPECT_EQ(run({"--check", "all"}).status, 0);
}

TEST_F(CliProject, PrepareHecRasWithAFitReport) {
    if (!fs::exists(real)) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
    const fs::path g103 = real / "G103-00-00LH" / "G103-00-00LH.prj";
    const CliRun r = run({"--check", "none", "--prepare-hecras", q(g103)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, files(g103, "G103-00-00LH.p02", "G103-00-00LH.g02", "G103-00-00LH.f02") +
                         "Report: " + (g103.parent_path() / "G103-00-00LH.rep").string() + "\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CliProject, PrepareHecRasForAReportOfAnotherProgram) {
    if (!fs::exists(real)) GTEST_SKIP() << "no real HEC-RAS projects at " << real;
    const fs::path q128 = real / "Q128-00-00" / "Q128-00-00.prj";
    const fs::path program = work / "HEC RAS" / "ras.exe";  // a stand-in that starts and ends at once
    fs::create_directories(program.parent_path());
    test::writeFile(program, "#!/bin/sh\nexit 0\n");
    fs::permissions(program, fs::perms::owner_all);
    const fs::path ini = work / "hecras.ini";

    const CliRun r = run({"--prepare-hecras", "--hecras", q(program), "--hecras-settings", q(ini), q(q128)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, files(q128, "Q128-00-00.p06", "Q128-00-00.g05", "Q128-00-00.f05") + "HEC-RAS settings: " +
                         ini.string() + "\n");
    EXPECT_EQ(r.err,
              "information: \nThe report file for this project is not for HYDROVET program.\n"
              "You need to create the report file for HYDROVET.\n");
    platform::QtHecRasSettings hec(ini);
    const std::string name = (work / "HEC RAS" / "ras").string();
    EXPECT_EQ(hec.read(name, "User Defined Tables", "Table1", ""), hecras::kHydrovetTableDefinition);
    EXPECT_EQ(hec.read(name, "Projects", "Project1", ""), q128.string());
    EXPECT_EQ(hec.read(name, "Report Options", "PF Table1", ""), "HYDROVET");
    EXPECT_EQ(setting("HECRAS"), "no");  // --hecras is for this run only
}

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

}  // namespace
}  // namespace hydrovet
