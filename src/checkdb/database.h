// Access to the check database (check.mdb) on SQLite.
//
// The checks were written for an engine with habits that the rules depend on, and this
// wrapper reproduces them once for every caller:
//  - text compares without regard to case or trailing blanks: every text column uses the
//    collation HVTEXT, registered here on every connection;
//  - rows come back in insertion order: walks without an ordering clause add ORDER BY rowid
//    (`Database::walk` does it for a whole table);
//  - single-precision fields hold the float value: bind `Value::single(f)` and read back with
//    `Row::getSingle`, compare in float;
//  - every value is a bound parameter; names come only from our own schema and are quoted
//    with `quoteName`.
// Failures are thrown as `DbError`; the procedures that use the database catch them and
// report their own message.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace hydrovet::checkdb {

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value bound to or read from a statement. Null is std::monostate.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(bool v) : v_(static_cast<std::int64_t>(v ? -1 : 0)) {}  // yes/no is -1 / 0
    Value(double v) : v_(v) {}
    // A single-precision value is stored as the exact double of the float.
    Value(float v) : v_(static_cast<double>(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    template <typename T>
    Value(const std::optional<T>& v) {
        if (v) *this = Value(*v);
    }

    static Value single(double v) { return Value(static_cast<float>(v)); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    const std::variant<std::monostate, std::int64_t, double, std::string>& raw() const { return v_; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

// "[name]" quoting for table and field names that hold blanks, '#', '-' or reserved words.
std::string quoteName(std::string_view name);

// Escapes % and _ (and the escape character \) so a value can stand inside a LIKE pattern
// written with ESCAPE '\'.
std::string escapeLike(std::string_view value);

class Statement;

// One row of a statement result; valid until the statement steps again.
class Row {
public:
    explicit Row(sqlite3_stmt* stmt) : stmt_(stmt) {}
    // `names`: the statement's column names, read once when it was prepared.
    Row(sqlite3_stmt* stmt, const std::vector<std::string>* names) : stmt_(stmt), names_(names) {}

    int columnCount() const;
    std::string columnName(int index) const;
    // Column index by name without regard to case; throws DbError when absent.
    int index(std::string_view name) const;

    bool isNull(int index) const;
    bool isNull(std::string_view name) const { return isNull(index(name)); }

    // Readers return nullopt for Null; text read as number follows SQLite's conversion.
    std::optional<double> getDouble(int index) const;
    std::optional<float> getSingle(int index) const;
    std::optional<std::int64_t> getInt(int index) const;
    std::optional<std::string> getText(int index) const;
    Value get(int index) const;

    std::optional<double> getDouble(std::string_view name) const { return getDouble(index(name)); }
    std::optional<float> getSingle(std::string_view name) const { return getSingle(index(name)); }
    std::optional<std::int64_t> getInt(std::string_view name) const { return getInt(index(name)); }
    std::optional<std::string> getText(std::string_view name) const { return getText(index(name)); }
    Value get(std::string_view name) const { return get(index(name)); }

    // A small integer field (a section number, a count) as an int; nullopt for Null.
    std::optional<int> getSmallInt(int index) const {
        const auto value = getInt(index);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }
    std::optional<int> getSmallInt(std::string_view name) const { return getSmallInt(index(name)); }

    // Convenience: Null reads as the given default.
    float single(std::string_view name, float ifNull = 0.0f) const { return getSingle(name).value_or(ifNull); }
    std::int64_t integer(std::string_view name, std::int64_t ifNull = 0) const { return getInt(name).value_or(ifNull); }
    std::string text(std::string_view name, std::string ifNull = {}) const {
        return getText(name).value_or(std::move(ifNull));
    }

private:
    sqlite3_stmt* stmt_;
    const std::vector<std::string>* names_ = nullptr;
};

// A prepared statement, reused in loops: bind, step, reset.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Binds 1-based parameter `index`.
    Statement& bind(int index, const Value& value);
    // Resets the statement and binds all parameters in order.
    Statement& bindAll(std::initializer_list<Value> values);
    Statement& bindAll(const std::vector<Value>& values);

    // Steps once: true when a row is available (read it with row()).
    bool step();
    Row row() const { return Row(stmt_, names_.get()); }
    // Runs to completion; returns the number of rows changed.
    int run();
    // Resets for another execution (bindings are kept).
    void reset();

    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    // Column names, so that reading a field by name costs no call into SQLite per row.
    std::unique_ptr<std::vector<std::string>> names_;
};

class Database;

// A transaction for one step. Work inside it is committed when it ends, also when the step
// fails midway: the rows a step wrote before its failure stay, as they always did.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    // Commits now; throws DbError on failure.
    void commit();

private:
    Database* db_;
    bool open_ = true;
};

class Database {
public:
    // Opens an existing check database for shared reading and writing. Throws DbError when the
    // file is missing, is not a database or cannot be opened for writing.
    static Database open(const std::filesystem::path& path);
    // Creates a new, empty database file (used to build check.mdb).
    static Database create(const std::filesystem::path& path);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    const std::filesystem::path& path() const { return path_; }

    // Table names in the database's own order (creation order), without SQLite's own tables.
    std::vector<std::string> tableNames();
    // The stored name of a table, found without regard to case.
    std::optional<std::string> findTable(std::string_view name);
    // Field names of a table in their declared order.
    std::vector<std::string> fieldNames(std::string_view table);
    bool hasField(std::string_view table, std::string_view field);
    // Adds a single-precision field to a table, with the default value rows take when a step
    // does not write it (Null when none is given).
    void addSingleField(std::string_view table, std::string_view field,
                        std::optional<double> defaultValue = std::nullopt);

    // Executes one statement with bound parameters; returns the number of rows changed.
    int exec(std::string_view sql, std::initializer_list<Value> params = {});
    int exec(std::string_view sql, const std::vector<Value>& params);
    // Executes several statements without parameters (schema scripts).
    void execScript(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(db_, sql); }
    // The statement for `sql`, prepared on first use and kept until the connection closes, for
    // statements run once per structure or section. Every user of the same text shares it, so a
    // user steps it to the end (or resets it) before handing control elsewhere. Returned reset.
    Statement& cached(std::string_view sql);

    // A SELECT over a whole table in insertion order, with the rowid as column "rowid_".
    Statement walk(std::string_view table, std::string_view where = {},
                   std::initializer_list<Value> params = {});
    std::int64_t rowCount(std::string_view table);
    bool hasRows(std::string_view table);

    // Record-set editing of one row found by its rowid.
    void updateRow(std::string_view table, std::int64_t rowid,
                   const std::vector<std::pair<std::string, Value>>& fields);
    void deleteRow(std::string_view table, std::int64_t rowid);
    // Appends a row with the given fields; the others take their defaults. Returns the rowid.
    std::int64_t insertRow(std::string_view table, const std::vector<std::pair<std::string, Value>>& fields);

    // Writes a compacted copy of the database to `target` (which must not exist).
    void compactInto(const std::filesystem::path& target);

private:
    Database(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}
    static Database openWith(const std::filesystem::path& path, int flags);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

// Prepared INSERT of a fixed set of fields, reused for every row of a loop.
class Inserter {
public:
    Inserter(Database& db, std::string_view table, std::initializer_list<std::string_view> fields);
    Inserter(Database& db, std::string_view table, const std::vector<std::string>& fields);
    // Binds the values in field order and inserts one row.
    void insert(std::initializer_list<Value> values);
    void insert(const std::vector<Value>& values);

private:
    Statement stmt_;
    std::size_t count_;
};

// The collation every text column uses: compares without regard to ASCII case and ignores
// trailing blanks. Exposed for tests.
int compareText(std::string_view a, std::string_view b);

}  // namespace hydrovet::checkdb
