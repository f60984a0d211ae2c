/*
 * Binds one prepared insert to each working table a report reader fills, together with the
 * statements of the structure tables. Each inserter is given its table's column names in the order
 * that every insert then passes its values. The inline structure ground rows, for example, pass
 * river, reach, station, point station, elevation, side tag and ID in exactly the order of the gr
 * columns. A column list must therefore change together with every insert into that table.
 */
#include "extract/report/report_statements.h"

namespace hydrovet::extract {

// Members are initialized in declaration order, so `db` is bound first and `structures` is made
// last, all against the same database.
ReportStatements::ReportStatements(checkdb::Database& database)
    : db(database),
      gr(database, "gr", {"river_id", "reach_id", "rs", "station", "elevation", "struc", "ID"}),
      manntb(database, "manntb", {"river_id", "reach_id", "rs", "station", "Manning", "struc", "Order"}),
      bankstatb(database, "bankstatb",
                {"river_id", "reach_id", "rs", "sta lob", "sta rob", "center station", "rlen lob",
                 "rlen chl", "rlen rob", "cntr", "exp", "struc", "chlLength2"}),
      cs(database, "cs",
         {"river_id", "reach_id", "rs", "eg El", "vel head", "wSel", "crit ws", "q Total", "q lob",
          "q chl", "q rob", "topWid", "Max chl dpth", "hydro dpth lob", "hydro dpth chl",
          "hydro dpth rob", "Conv total", "min chl el", "rlen lob", "rlen chl", "rlen rob",
          "opt_Levee_L", "elev_Levee_L", "opt_Levee_R", "elev_Levee_R", "opt_Block", "lidOption",
          "struc", "gateName", "profNo", "Order", "seq"}),
      encr(database, "encr", {"river_id", "reach_id", "rs", "method", "value1", "value2", "profNo"}),
      expcntr(database, "expcntr", {"river_id", "reach_id", "rs", "struc", "cntr", "exp"}),
      hydrovet(database, "hydrovet",
               {"river_id", "reach_id", "rs", "struc", "Froude", "topwdthAct", "ConvRatio",
                "ProfDeltaWs", "LeftStaEff", "encStaL", "CenterStation", "encStaR", "RghtStaEff",
                "minChEl", "LeftStagn", "RightStagn", "profNo", "seq", "multiopen", "culvGrpID"}),
      structures(database)
{
}

}  // namespace hydrovet::extract
