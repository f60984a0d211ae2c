// Prepared inserts of the structure tables (road, bridge, culvert, inline, multiopen), made
// once per reading and reused for every row the structure blocks write.
#pragma once

#include "checkdb/database.h"

namespace hydrovet::extract {

struct StructureStatements {
    explicit StructureStatements(checkdb::Database& database);
    checkdb::Database& db;
    checkdb::Inserter road;       // river_id reach_id rs struc station hi Lo ID
    checkdb::Inserter multiopen;  // river_id reach_id rs openType the four stations profNo
    checkdb::Inserter bridge;     // see kBridgeFields in structure_output.cpp
    checkdb::Inserter culvert;
    checkdb::Inserter inlineRow;
};

}  // namespace hydrovet::extract
