// The start-up check: support files, the 24 tables, DepthBlock, and the running-instance test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSysInfo>

#include <functional>
#include <vector>

#include "app/system_check.h"
#include "checkdb/database.h"
#include "checkdb/schema.h"
#include "support/test_support.h"

namespace hydrovet::app {
namespace {

namespace fs = std::filesystem;
using checkdb::Database;
using platform::Icon;
using platform::RecordingUi;
using test::TempDir;

// Tests the start-up check, which runs over copies of the built support files in a temporary
// application directory. It verifies the four support files in a fixed order, and the required
// tables of check.mdb, whose names are matched without regard to case. It also restores the 21
// location indexes and adds a DepthBlock column to the culvert table once. The instance-lock tests
// show that a second InstanceLock on the same directory is refused while the first exists, and
// that the refused copy can say who holds it. When the lock file cannot be made, the program still
// starts but warns that the check database will not be emptied.
class SystemCheck : public ::testing::Test {
protected:
    void SetUp() override { test::copySupportFiles(dir.path()); }
    TempDir dir;
    RecordingUi ui;

    // ASSERT_EQ in a void helper returns only from the helper, so the caller goes on after a
    // failed count.
    void expectOneMessage(const std::string& text, Icon icon) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, text);
        EXPECT_EQ(ui.messages[0].icon, icon);
    }
};

TEST_F(SystemCheck, PassesOnTheBuiltSupportFiles) {
    EXPECT_TRUE(systemCheck(dir.path(), ui));
    EXPECT_TRUE(ui.messages.empty());
}

// The check stops at the first missing file in the order check.mdb, hydrovet.txt, hydrovet.hlp,
// hydrovet.cnt. The second case removes both txt and cnt to show txt is named first. Each case
// copies the support files again, so earlier removals do not carry over.
TEST_F(SystemCheck, FirstMissingSupportFileEndsTheProgram) {
    struct Case {
        std::vector<const char*> removed;
        const char* message;
    } cases[] = {
        {{"check.mdb"}, "The system database (check.mdb) is missing..."},
        {{"hydrovet.txt", "hydrovet.cnt"}, "The system message file (hydrovet.txt) is missing..."},
        {{"hydrovet.hlp"}, "The system help file (hydrovet.hlp) is missing..."},
        {{"hydrovet.cnt"}, "The system help content file (hydrovet.cnt) is missing..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        test::copySupportFiles(dir.path());
        for (const char* name : c.removed) fs::remove(dir / name);
        ui.messages.clear();
        EXPECT_FALSE(systemCheck(dir.path(), ui));
        expectOneMessage(c.message, Icon::Critical);
    }
}

// The inner block closes the database before the check opens it. The missing tables are listed in
// order as "nt1,tmp", not in the order dropped, and the check fails with an information icon.
TEST_F(SystemCheck, NamesTheMissingTablesInOrder) {
    {
        Database db = Database::open(dir / "check.mdb");
        db.exec("DROP TABLE tmp");
        db.exec("DROP TABLE nt1");
    }
    EXPECT_FALSE(systemCheck(dir.path(), ui));
    expectOneMessage("The system database tables are missing: nt1,tmp", Icon::Information);
}

// A check.mdb made before the location indexes were part of the schema gets them back; the
// lookups by river, reach and river station of every extraction step depend on them for speed.
TEST_F(SystemCheck, AddsTheLocationIndexesAnOlderCheckDatabaseLacks) {
    // In LIKE, '_' matches any character, so the escape makes it literal and only names ending in
    // "_location" are listed.
    const auto locationIndexes = [&] {
        Database db = Database::open(dir / "check.mdb");
        std::vector<std::string> names;
        auto st = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%\\_location' "
                             "ESCAPE '\\' ORDER BY name");
        while (st.step()) names.push_back(st.row().text("name"));
        return names;
    };
    const auto made = locationIndexes();
    ASSERT_EQ(made.size(), 21u);
    {
        Database db = Database::open(dir / "check.mdb");
        for (const auto& name : made) db.exec("DROP INDEX " + checkdb::quoteName(name));
    }
    ASSERT_TRUE(locationIndexes().empty());
    // The check passes silently and recreates exactly the same index names.
    EXPECT_TRUE(systemCheck(dir.path(), ui));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(locationIndexes(), made);
}

// A fresh database is built with every required table in upper case, each holding only a column x.
// The check accepts it and adds DepthBlock after x in CULVERT. A second run leaves the culvert
// table with two fields.
TEST_F(SystemCheck, MatchesTableNamesWithoutRegardToCaseAndAddsDepthBlockOnce) {
    fs::remove(dir / "check.mdb");
    {
        Database db = Database::create(dir / "check.mdb");
        for (auto table : checkdb::kRequiredTables) {
            std::string upper(table);
            for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            db.exec("CREATE TABLE [" + upper + "] (x REAL)");
        }
    }
    EXPECT_TRUE(systemCheck(dir.path(), ui));
    EXPECT_TRUE(ui.messages.empty());
    {
        Database db = Database::open(dir / "check.mdb");
        EXPECT_EQ(db.fieldNames("CULVERT"), (std::vector<std::string>{"x", "DepthBlock"}));
        db.insertRow("CULVERT", {{"x", 1.0}});
        auto row = db.walk("CULVERT");
        ASSERT_TRUE(row.step());
        // The lower-case field name finds DepthBlock, and a row inserted without it reads 0.
        EXPECT_EQ(row.row().getDouble("depthblock"), 0.0);  // a culvert number defaults to 0
    }
    EXPECT_TRUE(systemCheck(dir.path(), ui));
    Database db = Database::open(dir / "check.mdb");
    EXPECT_EQ(db.fieldNames("CULVERT").size(), 2u);
}

// After the column is renamed to lower case, the check must see it as DepthBlock and not add a
// second one. compareText matches it without regard to case.
TEST_F(SystemCheck, KeepsAnExistingDepthBlockInAnyCase) {
    {
        Database db = Database::open(dir / "check.mdb");
        db.exec("ALTER TABLE culvert RENAME COLUMN DepthBlock TO depthblock");
    }
    EXPECT_TRUE(systemCheck(dir.path(), ui));
    Database db = Database::open(dir / "check.mdb");
    const auto fields = db.fieldNames("culvert");
    EXPECT_EQ(std::count_if(fields.begin(), fields.end(),
                            [](const std::string& f) { return checkdb::compareText(f, "DEPTHBLOCK") == 0; }),
              1);
}

TEST_F(SystemCheck, AFileThatIsNoDatabaseFailsTheDatabaseStep) {
    const std::string path = (dir.path() / "check.mdb").string();
    test::writeFile(dir / "check.mdb", "This is a text file, not a database.\r\n" + std::string(2000, '.'));
    EXPECT_FALSE(systemCheck(dir.path(), ui));
    expectOneMessage("ERROR: system database creation\r\n" + path + " is not a database", Icon::Critical);
}

// Each case restores the whole database first. remove_all with an error code is used because the
// previous case may have left a directory at the path. The cause on the second line depends on how
// the file is broken.
TEST_F(SystemCheck, ABrokenCheckDatabaseSaysWhyOnASecondLine) {
    const fs::path path = dir.path() / "check.mdb";
    const std::string whole = test::readFile(path);
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"random bytes", [&] { test::writeFile(path, std::string(8192, '\x9c')); }, path.string() + " is not a database"},
        {"cut short", [&] { test::writeFile(path, whole.substr(0, whole.size() / 3)); },
         path.string() + " cannot be opened: database disk image is malformed"},
        {"a directory",
         [&] {
             fs::remove(path);
             fs::create_directory(path);
         },
         path.string() + " cannot be opened: it is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(path, ec);
        test::writeFile(path, whole);
        c.breakIt();
        ui.messages.clear();
        EXPECT_FALSE(systemCheck(dir.path(), ui));
        expectOneMessage("ERROR: system database creation\r\n" + c.cause, Icon::Critical);
    }
}

// A path below a regular file cannot be made into a directory, so the lock file cannot be written.
// acquire still returns true, held reports false, and noteUnlockedDatabase clears databaseLocked
// and warns with an exclamation icon.
TEST(InstanceLockTest, ALockFileThatCannotBeCreatedIsToldAndTheDatabaseIsNotCleaned) {
    TempDir dir;
    // A directory that cannot hold the lock file: a path below a regular file.
    test::writeFile(dir / "file", "x");
    const fs::path appDir = dir.path() / "file" / "app";
    InstanceLock lock(appDir);
    EXPECT_TRUE(lock.acquire());  // no other instance could be told apart: the program starts
    EXPECT_FALSE(lock.held());
    WorkingState state;
    RecordingUi ui;
    noteUnlockedDatabase(lock, state, ui);
    EXPECT_FALSE(state.databaseLocked);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The lock file " + (appDir / "hydrovet.lock").string() +
                                       " cannot be created (it cannot be written): another instance of the program "
                                       "would go unnoticed.\r\nThe check database will not be emptied at exit.");
    EXPECT_EQ(ui.messages[0].icon, Icon::Exclamation);

    InstanceLock ours(dir.path());
    ASSERT_TRUE(ours.acquire());
    EXPECT_TRUE(ours.held());
    // locked starts false, so the test shows that a held lock sets it, silently.
    WorkingState locked;
    locked.databaseLocked = false;
    RecordingUi quiet;
    noteUnlockedDatabase(ours, locked, quiet);
    EXPECT_TRUE(locked.databaseLocked);
    EXPECT_TRUE(quiet.messages.empty());
}

// The inner block's end destroys first, which frees the directory so that third can acquire it.
TEST(InstanceLockTest, SecondInstanceIsRefusedUntilTheFirstEnds) {
    TempDir dir;
    {
        InstanceLock first(dir.path());
        ASSERT_TRUE(first.acquire());
        InstanceLock second(dir.path());
        EXPECT_FALSE(second.acquire());
    }
    InstanceLock third(dir.path());
    EXPECT_TRUE(third.acquire());

    RecordingUi ui;
    showAlreadyRunning(ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The requested HYDROVET application is already opened.\r\nCannot load program again.");
    EXPECT_EQ(ui.messages[0].title, "HYDROVET");
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
}

// holderLine names the holder's executable, process id and host. Reading /proc/self/exe ties this
// expectation to Linux. showAlreadyRunning with the lock appends that line to the usual two.
TEST(InstanceLockTest, TheSecondCopyIsToldWhichProcessHoldsTheDirectory) {
    TempDir dir;
    InstanceLock first(dir.path());
    ASSERT_TRUE(first.acquire());
    InstanceLock second(dir.path());
    ASSERT_FALSE(second.acquire());
    // The lock file names the program that holds it by the name of its executable.
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    const std::string line = "The application directory " + dir.path().string() + " is in use by " + program +
                             " (process " +
                             std::to_string(QCoreApplication::applicationPid()) + " on " +
                             QSysInfo::machineHostName().toStdString() + "); --app-dir selects another.";
    EXPECT_EQ(second.holderLine(), line);
    RecordingUi ui;
    showAlreadyRunning(second, ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The requested HYDROVET application is already opened.\r\nCannot load program again.\r\n" + line);
    EXPECT_EQ(ui.messages[0].title, "HYDROVET");
    EXPECT_EQ(ui.messages[0].icon, Icon::Critical);
}

}  // namespace
}  // namespace hydrovet::app
