// hydrovet-cli as a reviewer's script runs it: exit status, messages on stderr, database
// cleaning at exit.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "checkdb/database.h"
#include "support/test_support.h"

namespace hydrovet {
namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun runCli(const QStringList& args) {
    QProcess p;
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

}  // namespace
}  // namespace hydrovet
