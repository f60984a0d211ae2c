// The check database as built from data/, and the habits of the old engine that the wrapper
// reproduces: text without regard to case and trailing blanks, insertion order, defaults,
// single precision.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "checkdb/database.h"
#include "checkdb/maintenance.h"
#include "checkdb/schema.h"
#include "support/test_support.h"

namespace hydrovet::checkdb {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

struct ExpectedField {
    std::string table, field, type, def;
};

// Reads the tab-separated file line by line, skipping empty lines and lines that start with '#'.
// Missing cells stay empty strings, and an unopenable file yields an empty vector, which the
// 601-row assertion in the schema test then catches.
std::vector<ExpectedField> loadExpectedSchema() {
    std::ifstream in(fs::path(HYDROVET_SOURCE_DIR) / "tests/checkdb/expected_schema.txt");
    std::vector<ExpectedField> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        ExpectedField f;
        std::getline(cells, f.table, '\t');
        std::getline(cells, f.field, '\t');
        std::getline(cells, f.type, '\t');
        std::getline(cells, f.def, '\t');
        out.push_back(f);
    }
    return out;
}

// Maps a logical type to the declared SQLite type. Only text, single and double are named; every
// other logical name falls through to INTEGER.
std::string sqlType(const std::string& logical) {
    if (logical == "text") return "TEXT";
    if (logical == "single" || logical == "double") return "REAL";
    return "INTEGER";  // integer, long, yes/no
}

// A copy of the built database, for tests that change it.
class BuiltDatabase : public ::testing::Test {
protected:
    // Each test works on its own copy in a fresh temporary directory, so writes never reach the
    // check.mdb in the binary directory. path names the check.mdb the copied support files
    // provide.
    void SetUp() override {
        test::copySupportFiles(dir.path());
        path = dir / "check.mdb";
    }
    TempDir dir;
    fs::path path;
};

// Table order is taken from runs of consecutive lines in the expected file. A table whose fields
// were not contiguous there would be listed twice and fail the comparison with tableNames().
TEST(CheckDatabaseSchema, BuiltFileHasEveryTableAndFieldInOrder) {
    const auto expected = loadExpectedSchema();
    // 601 counts field rows across all tables, not tables.
    ASSERT_EQ(expected.size(), 601u);
    Database db = Database::open(test::binDir() / "check.mdb");

    std::vector<std::string> expectedTables;
    for (const auto& f : expected)
        if (expectedTables.empty() || expectedTables.back() != f.table) expectedTables.push_back(f.table);
    EXPECT_EQ(db.tableNames(), expectedTables);
    ASSERT_EQ(expectedTables.size(), kRequiredTables.size());
    for (std::size_t i = 0; i < kRequiredTables.size(); ++i) EXPECT_EQ(expectedTables[i], kRequiredTables[i]);

    // byTable is a std::map, so tables are visited alphabetically. Within a table, fields keep
    // file order and are matched against cid order.
    std::map<std::string, std::vector<ExpectedField>> byTable;
    for (const auto& f : expected) byTable[f.table].push_back(f);
    for (const auto& [table, fields] : byTable) {
        auto st = db.prepare("SELECT name, type, dflt_value FROM pragma_table_info(?) ORDER BY cid");
        st.bindAll({table});
        std::size_t i = 0;
        while (st.step()) {
            ASSERT_LT(i, fields.size()) << table << " has an extra field " << st.row().text("name");
            const auto& want = fields[i++];
            SCOPED_TRACE(table + "." + want.field);
            EXPECT_EQ(st.row().text("name"), want.field);
            EXPECT_EQ(st.row().text("type"), sqlType(want.type));
            // A field without a default reads here as the text NULL, so the expected file must
            // spell a missing default that way.
            EXPECT_EQ(st.row().text("dflt_value", "NULL"), want.def);
        }
        EXPECT_EQ(i, fields.size()) << table << " lacks fields";
    }
}

// The three reference tables hold 51, 72 and 14 rows. The area check shows the value is kept as
// the float 1.1f: widened to double it equals static_cast<double>(1.1f), not 1.1.
TEST(CheckDatabaseSchema, ReferenceRowsInTheirStoredOrder) {
    Database db = Database::open(test::binDir() / "check.mdb");
    EXPECT_EQ(db.rowCount("pipearch"), 51);
    EXPECT_EQ(db.rowCount("culvertlosscoef"), 72);
    EXPECT_EQ(db.rowCount("culvertnvalue"), 14);

    auto pipe = db.walk("pipearch");
    ASSERT_TRUE(pipe.step());
    EXPECT_EQ(pipe.row().single("rise"), 13.0f);
    EXPECT_EQ(pipe.row().single("area"), 1.1f);  // held as the single value
    EXPECT_EQ(*pipe.row().getDouble("area"), static_cast<double>(1.1f));

    // The chart LIKE '2%' picks rows whose chart starts with 2. The first one in stored order has
    // chart "2", a loss coefficient of 0.9f and type 2.
    auto loss = db.walk("culvertlosscoef", "[chart] LIKE ? AND [scale] = ?", {"2%", "3"});
    ASSERT_TRUE(loss.step());
    EXPECT_EQ(loss.row().text("chart"), "2");
    EXPECT_EQ(loss.row().single("loss coef"), 0.9f);
    EXPECT_EQ(loss.row().integer("type"), 2);

    // The rise is bound as the float 180.0f so it matches the stored single value.
    auto n = db.prepare("SELECT [n] FROM culvertnvalue WHERE rise = ? ORDER BY rowid");
    n.bindAll({180.0f});
    ASSERT_TRUE(n.step());
    EXPECT_EQ(n.row().text("n"), "0.024-0.028");
}

// Six rows differ only in case and trailing blanks. The equi-join must still pair seq 1-1, 2-2 and
// 3-3 in cs insertion order, and " " must equal "  ".
TEST_F(BuiltDatabase, TextJoinsIgnoreCaseAndTrailingBlanks) {
    Database db = Database::open(path);
    // A plain section is " " in cs and "  " in hydrovet; structure labels differ in case.
    Inserter cs(db, "cs", {"river_id", "reach_id", "rs", "struc", "seq"});
    Inserter hv(db, "hydrovet", {"river_id", "reach_id", "rs", "struc", "seq"});
    cs.insert({"Creek", "Upper", 100.0f, " ", 1});
    cs.insert({"Creek", "Upper", 90.0f, "Bridge #1-Up", 2});
    cs.insert({"Creek", "Upper", 90.0f, "Bridge #1-Dn", 3});
    hv.insert({"CREEK", "upper", 100.0f, "  ", 1});
    hv.insert({"Creek ", "Upper", 90.0f, "BRIDGE #1-UP", 2});
    hv.insert({"Creek", "Upper", 90.0f, "bridge #1-dn  ", 3});

    auto join = db.prepare(
        "SELECT cs.seq AS a, hydrovet.seq AS b FROM cs INNER JOIN hydrovet ON cs.river_id = hydrovet.river_id "
        "AND cs.reach_id = hydrovet.reach_id AND cs.rs = hydrovet.rs AND cs.struc = hydrovet.struc ORDER BY cs.rowid");
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    while (join.step()) pairs.emplace_back(join.row().integer("a"), join.row().integer("b"));
    EXPECT_EQ(pairs, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {2, 2}, {3, 3}}));

    // ' ' matches the one hydrovet row stored as "  ", so exactly 1 row is updated.
    EXPECT_EQ(db.exec("UPDATE hydrovet SET profNo = 1 WHERE [struc] = ' '"), 1);
    // '%-Up' matches "BRIDGE #1-UP" but not "bridge #1-dn  ", giving a count of 1.
    auto upRows = db.prepare("SELECT count(*) FROM hydrovet WHERE [struc] LIKE '%-Up'");
    upRows.step();
    EXPECT_EQ(upRows.row().getInt(0), 1);
    // In cs only the plain " " section does not start with bridge in any case, so the count is 1.
    auto notBridge = db.prepare("SELECT count(*) FROM cs WHERE [struc] NOT LIKE 'bridge%'");
    notBridge.step();
    EXPECT_EQ(notBridge.row().getInt(0), 1);

    // Text sorts without regard to case.
    db.exec("DELETE FROM gr");
    // gr is emptied first so only these four rows sort. Ties under case-insensitive order fall
    // back to rowid: "Alpha" (2nd) before "alpha" (4th), and "beta" (1st) before "BETA " (3rd).
    Inserter gr(db, "gr", {"river_id"});
    for (const char* r : {"beta", "Alpha", "BETA ", "alpha"}) gr.insert({r});
    auto sorted = db.prepare("SELECT river_id FROM gr ORDER BY river_id, rowid");
    std::vector<std::string> order;
    while (sorted.step()) order.push_back(sorted.row().text("river_id"));
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alpha", "beta", "BETA "}));
}

// The rs values 99 down to 94 run opposite to Order. After deleting Orders 2 and 5, the new row
// (rs 200) comes last, so the walk follows insertion order alone.
TEST_F(BuiltDatabase, WalkKeepsInsertionOrderAfterDeletes) {
    Database db = Database::open(path);
    Inserter ins(db, "manntb", {"rs", "Order"});
    for (int i = 1; i <= 6; ++i) ins.insert({static_cast<float>(100 - i), i});
    db.exec("DELETE FROM manntb WHERE [Order] IN (2, 5)");
    ins.insert({200.0f, 7});
    auto walk = db.walk("manntb");
    std::vector<std::int64_t> order;
    while (walk.step()) order.push_back(walk.row().integer("Order"));
    EXPECT_EQ(order, (std::vector<std::int64_t>{1, 3, 4, 6, 7}));
}

// Each insert writes one field. The assertions show which unwritten fields come back as 0
// (group_up, DepthBlock, Group and the group ids, selected) and which stay null.
TEST_F(BuiltDatabase, UnwrittenFieldsTakeTheirDefaults) {
    Database db = Database::open(path);
    db.insertRow("culvert", {{"Name", "Culvert #1  "}});
    db.insertRow("tmp", {{"Struc", " "}});
    db.insertRow("grroad", {{"station", 1.0f}});
    db.insertRow("cs", {{"struc", " "}});

    auto culvert = db.prepare("SELECT count(*) FROM culvert WHERE group_up = 0 AND [DepthBlock] = 0 AND [desc] IS NULL");
    culvert.step();
    EXPECT_EQ(culvert.row().getInt(0), 1);

    auto tmp = db.walk("tmp");
    ASSERT_TRUE(tmp.step());
    EXPECT_TRUE(tmp.row().isNull("Secno_1"));
    EXPECT_TRUE(tmp.row().isNull("Secno_2"));
    EXPECT_TRUE(tmp.row().isNull("oddEven"));
    EXPECT_TRUE(tmp.row().isNull("staL"));
    EXPECT_EQ(tmp.row().getInt("Group"), 0);
    EXPECT_EQ(tmp.row().getInt("culvert_group"), 0);
    EXPECT_EQ(tmp.row().getInt("bridge_group"), 0);

    auto grroad = db.walk("grroad");
    ASSERT_TRUE(grroad.step());
    EXPECT_EQ(grroad.row().getInt("selected"), 0);  // field found without regard to case
    EXPECT_TRUE(grroad.row().isNull("Hi"));

    auto cs = db.walk("cs");
    ASSERT_TRUE(cs.step());
    EXPECT_TRUE(cs.row().isNull("wSel"));
    EXPECT_TRUE(cs.row().isNull("opt_Levee_L"));
}

// The SQL literal 1234.56 is a double and is not equal to 1234.56f widened, so the text query
// finds 0 rows. Binding the float finds the row.
TEST_F(BuiltDatabase, SingleValuesAreFoundByTheirFloat) {
    Database db = Database::open(path);
    Inserter ins(db, "gr", {"rs", "station", "elevation"});
    ins.insert({1234.56f, 0.1f, 101.3f});
    // The decimal text 1234.56 is not the stored single; the bound float is.
    auto byText = db.prepare("SELECT count(*) FROM gr WHERE rs = 1234.56");
    byText.step();
    EXPECT_EQ(byText.row().getInt(0), 0);
    auto byFloat = db.prepare("SELECT station, elevation FROM gr WHERE rs = ?");
    byFloat.bindAll({1234.56f});
    ASSERT_TRUE(byFloat.step());
    EXPECT_EQ(byFloat.row().single("station"), 0.1f);
    EXPECT_EQ(byFloat.row().single("elevation"), 101.3f);
}

// Field and table names resolve without regard to case: SLOPEL, Sta Rob and BANKSTATB all reach
// the stored lowercase names. An unknown field throws DbError.
TEST_F(BuiltDatabase, RecordEditingAndFieldsByName) {
    Database db = Database::open(path);
    const auto id = db.insertRow("bankstatb", {{"rs", 5.0f}, {"sta lob", 10.25}, {"struc", " "}});
    db.updateRow("bankstatb", id, {{"slopeL", 1}, {"sta rob", 30.5}});
    auto row = db.walk("bankstatb");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.row().integer("SLOPEL"), 1);
    EXPECT_EQ(*row.row().getDouble("Sta Rob"), 30.5);
    EXPECT_THROW(row.row().get("no such field"), DbError);
    EXPECT_TRUE(db.hasField("BANKSTATB", "sta LOB"));
    EXPECT_EQ(db.findTable("BankStatB"), "bankstatb");
    db.deleteRow("bankstatb", id);
    EXPECT_FALSE(db.hasRows("bankstatb"));
}

// A kept statement is prepared once per text and handed out reset, even when its last user
// stopped midway; exec with parameters reuses it and still sees each run's values.
TEST_F(BuiltDatabase, KeptStatementsAreSharedAndHandedOutReset) {
    // The three rows are inserted through exec with parameters, one run per rs value.
    Database db = Database::open(path);
    for (float rs : {1.0f, 2.0f, 3.0f}) db.exec("INSERT INTO bankstatb (rs, struc) VALUES (?, ?)", {rs, " "});
    EXPECT_EQ(db.rowCount("bankstatb"), 3);
    // The statement stays owned by db; both references point at the same object.
    auto& first = db.cached("SELECT rs FROM bankstatb WHERE rs >= ? ORDER BY rowid");
    first.bindAll({2.0f});
    ASSERT_TRUE(first.step());
    EXPECT_EQ(first.row().single("rs"), 2.0f);
    auto& again = db.cached("SELECT rs FROM bankstatb WHERE rs >= ? ORDER BY rowid");
    EXPECT_EQ(&first, &again);
    // The second cached() call resets the statement mid-walk but keeps its binding of 2.0, so
    // stepping again returns rs 2 rather than rs 3.
    ASSERT_TRUE(again.step());  // reset: the first row again, with the kept binding
    EXPECT_EQ(again.row().single("rs"), 2.0f);
    EXPECT_EQ(db.exec("UPDATE bankstatb SET slopeL = ? WHERE rs = ?", {7, 3.0f}), 1);
    EXPECT_EQ(db.exec("UPDATE bankstatb SET slopeL = ? WHERE rs = ?", {8, 1.0f}), 1);
    // The rows in order are rs 1, 2, 3. rs 2 was never updated, so integer(..., -1) returns the
    // fallback -1 for its null slopeL.
    auto walk = db.walk("bankstatb");
    std::vector<std::int64_t> slopes;
    while (walk.step()) slopes.push_back(walk.row().integer("slopeL", -1));
    EXPECT_EQ(slopes, (std::vector<std::int64_t>{8, -1, 7}));
}

// Three refusals: a missing file, 4096 bytes of 'x' that are no database, and a directory.
TEST(CheckDatabaseOpen, RefusesMissingAndNonDatabaseFiles) {
    TempDir dir;
    EXPECT_THROW(Database::open(dir / "check.mdb"), DbError);
    test::writeFile(dir / "check.mdb", std::string(4096, 'x'));
    EXPECT_THROW(Database::open(dir / "check.mdb"), DbError);
    EXPECT_THROW(Database::open(dir.path()), DbError);  // a directory
}

// createDatabase must throw without touching the existing file, which still reads "keep".
TEST(CheckDatabaseCreate, RefusesAnExistingFile) {
    TempDir dir;
    test::writeFile(dir / "check.mdb", "keep");
    EXPECT_THROW(createDatabase(dir / "check.mdb"), std::runtime_error);
    EXPECT_EQ(test::readFile(dir / "check.mdb"), "keep");
}

// A name holding ']' is refused. escapeLike puts a backslash before %, _ and backslash itself:
// "50%_a\" becomes "50\%\_a\\".
TEST(QuoteName, BracketsNamesAndRefusesClosingBracket) {
    EXPECT_EQ(quoteName("sta lob"), "[sta lob]");
    EXPECT_EQ(quoteName("# barrel"), "[# barrel]");
    EXPECT_THROW(quoteName("a]b"), DbError);
    EXPECT_EQ(escapeLike("50%_a\\"), "50\\%\\_a\\\\");
}

// Only trailing blanks are dropped. A leading blank still counts (" a" < "a"), and a tab is not a
// blank, so "a\t" > "a". The empty string equals " ".
TEST(CompareText, IgnoresCaseAndTrailingBlanksOnly) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {" ", "  ", 0},       {"", " ", 0},           {"Bridge", "BRIDGE  ", 0}, {" a", "a", -1},
        {"a", "b", -1},       {"B", "a", 1},          {"ab", "a", 1},            {"Rivi\xE8re", "RIVI\xC8RE", 0},
        {"a\t", "a", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b);
        EXPECT_EQ(compareText(c.a, c.b), c.result);
    }
}

// Every working table gets one default row. Afterwards all are empty, while the reference tables
// keep 51, 72 and 14 rows.
TEST_F(BuiltDatabase, ClearTablesEmptiesWorkingTablesOnly) {
    {
        Database db = Database::open(path);
        for (auto table : kWorkingTables) db.exec("INSERT INTO " + quoteName(table) + " DEFAULT VALUES");
    }
    ASSERT_TRUE(clearTables(path));
    Database db = Database::open(path);
    for (auto table : kWorkingTables) EXPECT_FALSE(db.hasRows(table)) << table;
    EXPECT_EQ(db.rowCount("pipearch"), 51);
    EXPECT_EQ(db.rowCount("culvertlosscoef"), 72);
    EXPECT_EQ(db.rowCount("culvertnvalue"), 14);
}

// Both a missing file and a database whose only table is cs make clearTables return false.
TEST(ClearTables, ReportsFailure) {
    TempDir dir;
    EXPECT_FALSE(clearTables(dir / "check.mdb"));
    // A database that lacks a working table cannot be cleared.
    { Database db = Database::create(dir / "check.mdb"); db.exec("CREATE TABLE cs (x)"); }
    EXPECT_FALSE(clearTables(dir / "check.mdb"));
}

// 20000 rows in one transaction enlarge the file. cleanDatabase must empty gr, shrink the file
// below that size and delete both stale copies.
TEST_F(BuiltDatabase, CleanDatabaseEmptiesCompactsAndRemovesItsCopies) {
    {
        Database db = Database::open(path);
        Inserter ins(db, "gr", {"river_id", "station"});
        Transaction tx(db);
        for (int i = 0; i < 20000; ++i) ins.insert({"A long river name to fill pages", static_cast<float>(i)});
    }
    const auto grown = fs::file_size(path);
    test::writeFile(dir / "checkbackup.mdb", "stale");
    test::writeFile(dir / "checknew.mdb", "stale");

    ASSERT_TRUE(cleanDatabase(dir.path()));
    EXPECT_FALSE(fs::exists(dir / "checkbackup.mdb"));
    EXPECT_FALSE(fs::exists(dir / "checknew.mdb"));
    EXPECT_LT(fs::file_size(path), grown);
    Database db = Database::open(path);
    EXPECT_FALSE(db.hasRows("gr"));
    EXPECT_EQ(db.rowCount("pipearch"), 51);
}

// The compactor writes a partial file and then throws. cleanDatabase returns false, keeps
// checkbackup.mdb and removes checknew.mdb. check.mdb is left usable and already emptied.
TEST_F(BuiltDatabase, FailedCompactionKeepsTheDatabaseAndItsBackup) {
    { Database db = Database::open(path); db.insertRow("cs", {{"struc", " "}}); }
    const Compactor failing = [](const fs::path&, const fs::path& to) {
        test::writeFile(to, "half a file");
        throw DbError("disk full");
    };
    EXPECT_FALSE(cleanDatabase(dir.path(), failing));
    EXPECT_TRUE(fs::exists(dir / "checkbackup.mdb"));
    EXPECT_FALSE(fs::exists(dir / "checknew.mdb"));
    Database db = Database::open(path);  // still a usable database, emptied
    EXPECT_FALSE(db.hasRows("cs"));
    EXPECT_EQ(db.rowCount("pipearch"), 51);
}

// The DbError skips commit(), yet the inserted row survives. Leaving a Transaction's scope by an
// exception therefore keeps the writes made before the failure.
TEST_F(BuiltDatabase, TransactionCommitsWhatAFailedStepWrote) {
    Database db = Database::open(path);
    try {
        Transaction tx(db);
        db.insertRow("cs", {{"struc", " "}});
        db.exec("INSERT INTO no_such_table DEFAULT VALUES");
        tx.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(db.rowCount("cs"), 1);
}

}  // namespace
}  // namespace hydrovet::checkdb
