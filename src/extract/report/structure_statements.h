// Prepared inserts of the structure tables (road, bridge, culvert, inline, multiopen), made
// once per reading and reused for every row the structure blocks write.
#pragma once

#include "checkdb/database.h"

namespace hydrovet::extract {

struct StructureStatements {
    explicit StructureStatements(checkdb::Database& database) : db(database) {}
    checkdb::Database& db;
};

}  // namespace hydrovet::extract
