// The prepared inserts a report reader writes through: one per table, made when the reading
// starts and reused for every row, all inside the reading's one transaction.
#pragma once

#include "checkdb/database.h"
#include "extract/report/structure_statements.h"

namespace hydrovet::extract {

struct ReportStatements {
    explicit ReportStatements(checkdb::Database& database);

    checkdb::Database& db;
    checkdb::Inserter gr;         // river_id reach_id rs station elevation struc ID
    checkdb::Inserter manntb;     // river_id reach_id rs station Manning struc Order
    checkdb::Inserter bankstatb;  // river_id reach_id rs [sta lob] [sta rob] [center station]
                                  // [rlen lob] [rlen chl] [rlen rob] cntr exp struc chlLength2
    checkdb::Inserter cs;         // see CsRow
    checkdb::Inserter encr;       // river_id reach_id rs method value1 value2 profNo
    checkdb::Inserter expcntr;    // river_id reach_id rs struc cntr exp
    checkdb::Inserter hydrovet;   // river_id reach_id rs struc, the twelve values, profNo seq
                                  // multiopen culvGrpID
    StructureStatements structures;
};

}  // namespace hydrovet::extract
