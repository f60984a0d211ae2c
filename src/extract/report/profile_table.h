// The profile output table at the end of the report ("Profile Output Table - HYDROVET"): one
// hydrovet row per cs row, in the same order, plus the lateral structures and interpolated
// sections it lists.
#pragma once

#include "extract/report/line_source.h"
#include "extract/report/reader_state.h"
#include "extract/report/report_statements.h"

#include <array>
#include <optional>
#include <string>

namespace hydrovet::extract {

// The row text "*             *   ...   *" that separates the locations of the table.
extern const std::string_view kBlankTableRow;

// How rows are recognised; the older layout differs in three points.
struct TableRules {
    bool replaceDoubleStar = true;  // every row's first "**" becomes "* "
    bool latStruct = true;          // "Lat Struct" marks a lateral structure, besides "Lat. Weir", "Lat. RC"
    bool olderRowShapes = false;    // rows of 17 pieces are plain, 18 interpolated; no profile column
    // The column names of the table's header are held to the twelve this program needs (a report
    // read for an extraction; the tests of single rows give shorter headers).
    bool checkColumnNames = false;
};

// How to get a report this program can read, as the last line of a refusal.
inline constexpr const char* kFitReportRemedy =
    "To get a fit report, let HYDROVET write its report settings for HEC-RAS and start it (Run HECRAS in the "
    "desktop program, hydrovet-cli --prepare-hecras on the command line), then write the detailed report there "
    "again.";

// A profile output table whose columns are not the twelve this program reads by position.
class WrongTableColumns : public ReportFormatError {
public:
    using ReportFormatError::ReportFormatError;
};

// The names line of the table's header ("* River * Reach * River Sta * Profile *Froude # Chl
// *Top Wdth Act ..."): empty when, after the location columns (River, Reach, River Sta,
// Profile), it names the twelve columns this program reads, in order ("Froude # Chl", "Top Wdth
// Act", "Conv. Ratio" or "Conv. Total", "Prof Delta WS", "Left Sta Eff", "Enc Sta L", "Center
// Station", "Enc Sta R", "Rght Sta Eff", "Min Ch El", "Left Stagn", "Right Stagn"; compared
// without regard to case and runs of blanks). Otherwise a sentence naming the first column that
// differs: the name found, its number among the value columns and the name expected, e.g.
// Its "Profile Output Table - HYDROVET" has "W.S. Elev" as value column 1, where "Froude # Chl" is expected.
std::string profileTableColumnMismatch(std::string_view namesLine);

// A table row as parsed: the location, the structure label and side, the twelve values.
struct TableRow {
    std::string river;
    std::string reach;
    float station = -9999.0f;
    std::string tail;
    std::string label = " ";
    std::string side;
    bool lateral = false;
    std::string key;  // river "-" reach "-" station text
    // Froude, topwdthAct, ConvRatio, ProfDeltaWs, LeftStaEff, encStaL, CenterStation, encStaR,
    // RghtStaEff, minChEl, LeftStagn, RightStagn
    std::array<float, 12> values{};
};

// Counters of the table reading; they number the rows of structures and multiple openings.
struct TableState {
    bool riverColumn = false;
    bool profileColumn = false;
    std::string previousKey;
    std::string previousSide;
    int plainCounter = 0;      // l: profile of a row among the rows of its location and side
    int structureCounter = 0;  // s: profile of a structure's rows
    int culvertRows = 0;       // c
    // Multiple openings.
    int openingBridgeRows = 0;
    int openingCulvertRows = 0;
    int openingCycle = 0;
    int openingDownRows = 0;
    int openingProfile = 0;    // q
    int lastGroup = 0;
    long acceptedRows = 0;
};

// Reads the table whose title is the current line, until the end of the report. Returns the
// number of rows accepted. Throws ReportEnded when the report ends inside the table's header.
long readProfileTable(LineSource& lines, ReaderState& state, ReportStatements& out, const TableRules& rules = {});

// The last writing step of every taken row: a label other than a plain section, a bridge or a
// multiple-opening culvert group gets a twin "-Dn" row; the rows with a twin are counted, and
// when the count reaches the number of culverts of their location (culvert-structure list) the
// structure profile counter advances and the count restarts; an inline structure printed once
// gets the rows of the other profiles.
void writeTwinRowsAndCount(TableRow& row, TableState& table, ReaderState& state, ReportStatements& out);

// Appends a hydrovet row with the row's location and values, seq = the next hydrovet number.
// The table has as many rows as cs (the reading checks it), but seq does not pair them at a
// structure: cs holds a bridge's rows as Up, Dn for each profile, the table as "BR U" for every
// profile, then "BR D". Rows of cs and hydrovet are joined on river, reach, station, struc and
// profile, never on seq.
void writeHydrovetRow(ReaderState& state, ReportStatements& out, const TableRow& row, const std::string& struc,
                      int profNo, std::optional<int> multiopen = std::nullopt,
                      std::optional<int> culvGrpID = std::nullopt);

}  // namespace hydrovet::extract
