/*
 * Wraps an SQLite connection for the check database. Database owns the connection, registers the
 * HVTEXT collation that compareText implements, and caches prepared statements for SQL that takes
 * parameters. Statement owns one prepared statement and records its column names when it is
 * prepared, and Row reads the columns of the row a step produced. Transaction brackets work in
 * BEGIN and COMMIT, and Inserter reuses one prepared INSERT for many rows. Failures surface as
 * DbError, built by fail with SQLite's own message whenever a connection exists.
 */
#include "checkdb/database.h"

#include <algorithm>
#include <cstring>

namespace hydrovet::checkdb {

namespace {

// Folds one 8-bit character to upper case: ASCII letters and the Windows-1252 accented
// letters (a-grave .. thorn), as the old engine compared names such as "Rivière".
unsigned char foldCase(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // Bytes 0xE0 to 0xFE, except 0xF7, move down by 32, so 0xE8 becomes 0xC8. 0xFF and every other
    // byte stay as they are.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}

std::size_t trimmedLength(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

// This is SQLite's collation callback. The user-data pointer is unused (nullptr at registration),
// and the lengths are byte counts for text that is not NUL-terminated.
int collateHvText(void*, int lenA, const void* a, int lenB, const void* b) {
    return compareText(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(lenA)),
                       std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lenB)));
}

// This always throws, which lets callers such as Statement::step end without a return after
// calling it.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    std::string msg(what);
    if (db) {
        msg += ": ";
        msg += sqlite3_errmsg(db);
    }
    throw DbError(msg);
}

// Unlike compareText, trailing spaces count here: "AB " and "ab" differ because their lengths
// differ.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(static_cast<unsigned char>(a[i])) != foldCase(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string fieldList(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ", ";
        // Each name goes through quoteName, so a name containing ']' throws before any SQL is
        // built.
        out += quoteName(fields[i]);
    }
    return out;
}

std::string placeholders(std::size_t n) {
    std::string out;
    // placeholders(3) gives "?, ?, ?", and placeholders(0) gives an empty string.
    for (std::size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
    return out;
}

}  // namespace

// Trailing spaces are ignored, and bytes are compared after foldCase as unsigned values. So "Abc
// " equals "ABC", accented letters sort above ASCII, and on an equal prefix the shorter text comes
// first ("ab" before "abc"). Identical bytes skip the fold.
int compareText(std::string_view a, std::string_view b) {
    const std::size_t na = trimmedLength(a);
    const std::size_t nb = trimmedLength(b);
    const std::size_t n = std::min(na, nb);
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const unsigned char ca = foldCase(static_cast<unsigned char>(a[i]));
        const unsigned char cb = foldCase(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (na == nb) return 0;
    return na < nb ? -1 : 1;
}

std::string quoteName(std::string_view name) {
    // A ']' would end the bracketed name early, so such a name is refused rather than escaped.
    if (name.find(']') != std::string_view::npos) throw DbError("invalid name: " + std::string(name));
    std::string out;
    out.reserve(name.size() + 2);
    out += '[';
    out += name;
    out += ']';
    return out;
}

std::string escapeLike(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // Backslash is the escape character, so any LIKE that uses the result must carry ESCAPE
        // '\'. For example, "a_b%" becomes "a\_b\%".
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// ---- Row ----

int Row::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Row::columnName(int index) const {
    const char* name = sqlite3_column_name(stmt_, index);
    return name ? name : "";
}

int Row::index(std::string_view name) const {
    // When names_ is set, it is searched first by exact spelling and then without regard to case.
    // Otherwise the statement's live column names are searched without regard to case.
    if (names_) {
        // Fields are mostly asked for as they are written in the query.
        for (std::size_t i = 0; i < names_->size(); ++i)
            if ((*names_)[i] == name) return static_cast<int>(i);
        for (std::size_t i = 0; i < names_->size(); ++i)
            if (equalsNoCase((*names_)[i], name)) return static_cast<int>(i);
        throw DbError("no field named " + std::string(name));
    }
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* column = sqlite3_column_name(stmt_, i);
        if (column && equalsNoCase(column, name)) return i;
    }
    throw DbError("no field named " + std::string(name));
}

bool Row::isNull(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

std::optional<double> Row::getDouble(int index) const {
    if (isNull(index)) return std::nullopt;
    return sqlite3_column_double(stmt_, index);
}

std::optional<float> Row::getSingle(int index) const {
    if (isNull(index)) return std::nullopt;
    return static_cast<float>(sqlite3_column_double(stmt_, index));
}

std::optional<std::int64_t> Row::getInt(int index) const {
    if (isNull(index)) return std::nullopt;
    return sqlite3_column_int64(stmt_, index);
}

std::optional<std::string> Row::getText(int index) const {
    if (isNull(index)) return std::nullopt;
    // sqlite3_column_text is called before sqlite3_column_bytes so that the byte count matches the
    // converted text. A null pointer becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    const int bytes = sqlite3_column_bytes(stmt_, index);
    return std::string(text ? text : "", static_cast<std::size_t>(bytes));
}

Value Row::get(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, index));
    case SQLITE_NULL: return Value();
    // Text and BLOB columns both come back as text through getText.
    default: return Value(*getText(index));
    }
}

// ---- Statement ----

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (!db) throw DbError("database is not open");
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        stmt_ = nullptr;
        fail(db, "cannot prepare \"" + std::string(sql) + "\"");
    }
    // Empty or comment-only SQL prepares successfully but yields no statement, and then no names
    // are collected.
    if (!stmt_) return;
    const int n = sqlite3_column_count(stmt_);
    names_ = std::make_unique<std::vector<std::string>>();
    names_->reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(stmt_, i);
        names_->emplace_back(name ? name : "");
    }
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      names_(std::move(other.names_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is finalised before the other's is taken. The source is left
        // with null pointers, so its destructor does nothing.
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        names_ = std::move(other.names_);
    }
    return *this;
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    const auto& v = value.raw();
    if (std::holds_alternative<std::monostate>(v)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (const auto* d = std::get_if<double>(&v)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else {
        const auto& s = std::get<std::string>(v);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the Value may go away before the
        // statement steps.
        rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(db_, "cannot bind parameter " + std::to_string(index));
    return *this;
}

Statement& Statement::bindAll(std::initializer_list<Value> values) {
    // Resetting first lets a statement that was stepped before be bound again. Parameters beyond
    // the list keep their previous bindings, because a reset does not clear them.
    reset();
    int i = 1;
    for (const auto& v : values) bind(i++, v);
    return *this;
}

Statement& Statement::bindAll(const std::vector<Value>& values) {
    reset();
    int i = 1;
    for (const auto& v : values) bind(i++, v);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any result other than ROW or DONE throws with the statement's SQL text; this includes BUSY
    // after the two-second wait set in openWith.
    fail(db_, "cannot execute \"" + std::string(sqlite3_sql(stmt_)) + "\"");
}

int Statement::run() {
    while (step()) {
    }
    // sqlite3_changes counts the rows of the connection's last completed INSERT, UPDATE or DELETE.
    // The reset afterwards readies the statement for its next run.
    const int changes = sqlite3_changes(db_);
    reset();
    return changes;
}

void Statement::reset() { sqlite3_reset(stmt_); }

// ---- Transaction ----

Transaction::Transaction(Database& db) : db_(&db) { db.exec("BEGIN"); }

Transaction::~Transaction() {
    // A transaction left without a call to commit() is committed here, not rolled back. Any error
    // from that COMMIT is ignored.
    if (open_ && db_->isOpen()) sqlite3_exec(db_->handle(), "COMMIT", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    if (!open_) return;
    // open_ is cleared before COMMIT so that a COMMIT that throws is not tried again by the
    // destructor.
    open_ = false;
    db_->exec("COMMIT");
}

// ---- Database ----

Database Database::openWith(const std::filesystem::path& path, int flags) {
    sqlite3* db = nullptr;
    const std::string name = path.string();
    // A connection is used by one thread only, so SQLite's own locking of it is left out.
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may return a handle even when opening fails, so it is closed here; sqlite3_close
        // accepts a null handle.
        std::string msg = "cannot open " + name + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(msg);
    }
    // The handle is wrapped at once so that any throw below closes the connection through the
    // destructor.
    Database result(db, path);
    sqlite3_extended_result_codes(db, 1);
    // A step waits up to 2000 ms for a lock held by another connection before it fails with BUSY.
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_create_collation(db, "HVTEXT", SQLITE_UTF8, nullptr, collateHvText) != SQLITE_OK)
        fail(db, "cannot register collation");
    // The planner's automatic indexes compare text without the column's collation, so a join of
    // " " with "  " (cs.struc with hydrovet.struc) would find no rows. Joins go without them.
    result.exec("PRAGMA automatic_index = OFF");
    // Plans do not depend on the values bound: a statement with "field LIKE ?" is otherwise
    // prepared again whenever another pattern is bound.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
    // A file that is not a database is only detected at the first read; read now so that
    // opening fails instead of a later step.
    result.exec("SELECT count(*) FROM sqlite_master");
    if (flags & SQLITE_OPEN_READWRITE) {
        // An existing file that cannot be written opens read-only even with the read-write flag,
        // so this is checked. The message thrown is the one databaseFault recognises.
        if (sqlite3_db_readonly(db, "main") == 1) throw DbError("cannot open " + name + " for writing");
    }
    return result;
}

Database Database::open(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing path, or one that is a directory, is refused here with its own message before
    // SQLite is asked.
    if (!std::filesystem::is_regular_file(path, ec)) throw DbError("no database file " + path.string());
    return openWith(path, SQLITE_OPEN_READWRITE);
}

Database Database::create(const std::filesystem::path& path) {
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)), cache_(std::move(other.cache_)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
        cache_ = std::move(other.cache_);
    }
    return *this;
}

Database::~Database() { close(); }

void Database::close() {
    // Cached statements are finalised before the connection. sqlite3_close_v2 also defers the
    // close while other statements, such as one returned by walk, are still alive.
    cache_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

std::vector<std::string> Database::tableNames() {
    std::vector<std::string> names;
    // SQLite's internal sqlite_ tables are left out; the escaped underscore matches only itself.
    // Rows come in rowid order of sqlite_master.
    auto st = prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                      "ORDER BY rowid");
    while (st.step()) names.push_back(st.row().text("name"));
    return names;
}

std::optional<std::string> Database::findTable(std::string_view name) {
    for (auto& t : tableNames())
        if (equalsNoCase(t, name)) return t;
    return std::nullopt;
}

std::vector<std::string> Database::fieldNames(std::string_view table) {
    std::vector<std::string> names;
    auto st = prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    st.bindAll({std::string(table)});
    while (st.step()) names.push_back(st.row().text("name"));
    return names;
}

bool Database::hasField(std::string_view table, std::string_view field) {
    for (const auto& f : fieldNames(table))
        if (equalsNoCase(f, field)) return true;
    return false;
}

void Database::addSingleField(std::string_view table, std::string_view field, std::optional<double> defaultValue) {
    std::string sql = "ALTER TABLE " + quoteName(table) + " ADD COLUMN " + quoteName(field) + " REAL";
    // std::to_string writes six decimals, so a default of 0 becomes "DEFAULT 0.000000".
    if (defaultValue) sql += " DEFAULT " + std::to_string(*defaultValue);
    exec(sql);
}

Statement& Database::cached(std::string_view sql) {
    auto found = cache_.find(std::string(sql));
    if (found == cache_.end()) {
        auto st = std::make_unique<Statement>(db_, sql);
        found = cache_.emplace(std::string(sql), std::move(st)).first;
    }
    // The cache is keyed by the exact SQL text. The reset discards any run left half-finished, and
    // the returned reference stays valid until close() clears the cache.
    found->second->reset();
    return *found->second;
}

// A statement with parameters is kept for the next run of the same text; it always runs to its end.
int Database::exec(std::string_view sql, std::initializer_list<Value> params) {
    // Without parameters, the SQL is prepared for this run only. In both forms only the first
    // statement in the text runs and the rest is ignored; execScript handles multi-statement text.
    if (params.size() == 0) {
        Statement st(db_, sql);
        return st.run();
    }
    return cached(sql).bindAll(params).run();
}

int Database::exec(std::string_view sql, const std::vector<Value>& params) {
    if (params.empty()) {
        Statement st(db_, sql);
        return st.run();
    }
    return cached(sql).bindAll(params).run();
}

void Database::execScript(std::string_view sql) {
    const std::string text(sql);
    char* err = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw DbError("cannot execute script: " + msg);
    }
}

Statement Database::walk(std::string_view table, std::string_view where, std::initializer_list<Value> params) {
    // Each row carries its rowid as rowid_ ahead of all fields. where is inserted as raw SQL, and
    // its ? marks take params in order. The statement is returned without being stepped.
    std::string sql = "SELECT rowid AS rowid_, * FROM " + quoteName(table);
    if (!where.empty()) {
        sql += " WHERE ";
        sql += where;
    }
    sql += " ORDER BY rowid";
    Statement st(db_, sql);
    st.bindAll(params);
    return st;
}

std::int64_t Database::rowCount(std::string_view table) {
    auto st = prepare("SELECT count(*) FROM " + quoteName(table));
    st.step();
    return st.row().getInt(0).value_or(0);
}

bool Database::hasRows(std::string_view table) {
    auto st = prepare("SELECT 1 FROM " + quoteName(table) + " LIMIT 1");
    return st.step();
}

void Database::updateRow(std::string_view table, std::int64_t rowid,
                         const std::vector<std::pair<std::string, Value>>& fields) {
    if (fields.empty()) return;
    // For fields {{"A", 1}, {"B", "x"}} the text is "UPDATE [T] SET [A] = ?, [B] = ? WHERE rowid =
    // ?", with values 1, "x" and rowid. exec then caches the statement under that text.
    std::string sql = "UPDATE " + quoteName(table) + " SET ";
    std::vector<Value> params;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) sql += ", ";
        sql += quoteName(fields[i].first) + " = ?";
        params.push_back(fields[i].second);
    }
    sql += " WHERE rowid = ?";
    params.emplace_back(rowid);
    exec(sql, params);
}

void Database::deleteRow(std::string_view table, std::int64_t rowid) {
    exec("DELETE FROM " + quoteName(table) + " WHERE rowid = ?", {rowid});
}

std::int64_t Database::insertRow(std::string_view table, const std::vector<std::pair<std::string, Value>>& fields) {
    std::vector<std::string> names;
    std::vector<Value> values;
    for (const auto& [name, value] : fields) {
        names.push_back(name);
        values.push_back(value);
    }
    // With no fields, a row of default values is inserted.
    if (names.empty()) {
        exec("INSERT INTO " + quoteName(table) + " DEFAULT VALUES");
    } else {
        exec("INSERT INTO " + quoteName(table) + " (" + fieldList(names) + ") VALUES (" +
                 placeholders(names.size()) + ")",
             values);
    }
    // The rowid comes from the connection's most recent insert, which is the one just run.
    return sqlite3_last_insert_rowid(db_);
}

void Database::compactInto(const std::filesystem::path& target) {
    // VACUUM INTO fails when the target file exists and is not empty.
    exec("VACUUM INTO ?", {target.string()});
}

// ---- Inserter ----

Inserter::Inserter(Database& db, std::string_view table, std::initializer_list<std::string_view> fields)
    : Inserter(db, table, std::vector<std::string>(fields.begin(), fields.end())) {}

Inserter::Inserter(Database& db, std::string_view table, const std::vector<std::string>& fields)
    : count_(fields.size()) {
    // Prepared once and reused by every call to insert.
    stmt_ = db.prepare("INSERT INTO " + quoteName(table) + " (" + fieldList(fields) + ") VALUES (" +
                       placeholders(fields.size()) + ")");
}

void Inserter::insert(std::initializer_list<Value> values) {
    // The count fixed at construction must match, so every parameter is bound anew for each row
    // and none is left over from the previous one.
    if (values.size() != count_) throw DbError("wrong number of values for insert");
    stmt_.bindAll(values);
    stmt_.run();
}

void Inserter::insert(const std::vector<Value>& values) {
    if (values.size() != count_) throw DbError("wrong number of values for insert");
    stmt_.bindAll(values);
    stmt_.run();
}

}  // namespace hydrovet::checkdb
