/*
 * Empties the working tables of the check database and then swaps the file for a compacted copy,
 * keeping a backup until the swap succeeds. clearTables wraps the emptying and turns any DbError
 * into false. cleanDatabase removes leftover backup and compacted files, copies the database to
 * the backup, runs the compactor into a new file, renames that file over the original and removes
 * the backup. The first failing step ends the cleaning with false.
 */
#include "checkdb/maintenance.h"

#include "checkdb/database.h"
#include "checkdb/schema.h"

namespace hydrovet::checkdb {

namespace fs = std::filesystem;

namespace {

void emptyWorkingTables(Database& db) {
    Transaction tx(db);
    for (auto table : kWorkingTables) {
        const auto stored = db.findTable(table);
        if (!stored) throw DbError("missing table " + std::string(table));
        // findTable supplies the stored spelling of the name, and a table with no rows is skipped
        // so it costs no write.
        if (db.hasRows(*stored)) db.exec("DELETE FROM " + quoteName(*stored));
    }
    tx.commit();
}

}  // namespace

bool clearTables(const fs::path& path) {
    try {
        Database db = Database::open(path);
        emptyWorkingTables(db);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void vacuumCompactor(const fs::path& from, const fs::path& to) {
    Database db = Database::open(from);
    db.compactInto(to);
}

bool cleanDatabase(const fs::path& appDir, const Compactor& compact) {
    const fs::path database = appDir / "check.mdb";
    const fs::path backup = appDir / "checkbackup.mdb";
    const fs::path compacted = appDir / "checknew.mdb";
    std::error_code ec;

    if (!clearTables(database)) return false;

    // Leftovers of an earlier run are removed first, because copy_file without options fails when
    // its target exists.
    fs::remove(backup, ec);
    if (ec) return false;
    fs::remove(compacted, ec);
    if (ec) return false;

    fs::copy_file(database, backup, ec);
    if (ec) return false;

    try {
        compact(database, compacted);
    } catch (...) {
        // A half-written copy must not be taken for the compacted database.
        fs::remove(compacted, ec);
        return false;
    }
    // A compactor that returns without writing a file leaves check.mdb untouched and the backup on
    // disk.
    if (!fs::is_regular_file(compacted, ec)) return false;

    // rename() replaces the old file in one step, so check.mdb never goes missing.
    fs::rename(compacted, database, ec);
    if (ec) return false;
    fs::remove(backup, ec);
    return !ec;
}

}  // namespace hydrovet::checkdb
