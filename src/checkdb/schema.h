// The tables of the check database and building a new check.mdb from the schema and the
// reference rows delivered with the program.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace hydrovet::checkdb {

// The 24 tables, in the order the start-up check names them.
inline constexpr std::array<std::string_view, 24> kRequiredTables = {
    "bankstatb", "bridge", "hydrovet", "cs", "culvert", "culvertlosscoef", "culvertnvalue", "encr",
    "expcntr", "fw", "geometry", "gr", "grroad", "ineff", "inline", "manntb", "multiopen",
    "multiprofile", "nt", "nt1", "pipearch", "road", "tmp", "xs"};

// Reference tables: delivered with their rows and never emptied.
inline constexpr std::array<std::string_view, 3> kReferenceTables = {"pipearch", "culvertlosscoef",
                                                                     "culvertnvalue"};

// The 21 working tables, emptied at every extraction and when the program closes.
inline constexpr std::array<std::string_view, 21> kWorkingTables = {
    "bankstatb", "bridge", "hydrovet", "cs", "culvert", "encr", "expcntr", "fw", "geometry", "gr", "grroad",
    "ineff", "inline", "manntb", "multiopen", "multiprofile", "nt", "nt1", "road", "tmp", "xs"};

// Creates a new check database at `path` (which must not exist): all tables of the schema and
// the rows of the reference tables. Throws DbError or std::runtime_error on failure, and then
// removes the half-built file.
void createDatabase(const std::filesystem::path& path);

class Database;

// Adds to an existing check database any index of the schema it lacks (a check.mdb made before
// the location indexes were part of the schema). The indexes change no result, only the speed of
// the per-location lookups, so an index that cannot be made is passed over.
void ensureSchemaIndexes(Database& db);

}  // namespace hydrovet::checkdb
