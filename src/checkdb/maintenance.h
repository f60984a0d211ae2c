// Emptying and compacting the check database.
#pragma once

#include <filesystem>
#include <functional>

namespace hydrovet::checkdb {

// Empties every working table of the database at `path` that holds rows; the reference tables
// keep theirs. Returns false when the database could not be opened or a table not emptied, so
// that an extraction never appends to the rows of an earlier one.
bool clearTables(const std::filesystem::path& path);

// Writes a compacted copy of `from` into the new file `to`.
using Compactor = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
void vacuumCompactor(const std::filesystem::path& from, const std::filesystem::path& to);

// Empties the working tables of check.mdb in `appDir` and compacts the file. check.mdb exists at
// every moment: the compacted copy checknew.mdb is renamed over it, and the copy
// checkbackup.mdb is removed only once that succeeded. Nothing is reported; the result says
// whether every step succeeded (a failure ends the cleaning where it happened).
bool cleanDatabase(const std::filesystem::path& appDir, const Compactor& compact = vacuumCompactor);

}  // namespace hydrovet::checkdb
