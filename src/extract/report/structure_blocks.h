// The structure blocks of the report reading loop: bridges, culverts, inline structures (weirs
// with gates) and multiple openings, their descriptions and their output blocks.
//
// The reading loop and the cross-section blocks reach structures only through the functions
// below, one call site each; the structures work fills their bodies and StructureState /
// StructureStatements, and nothing else has to change. Each function takes the line source,
// the reader state, the statements and the current line like every block reader, so the
// older-layout reader calls the same ones.
#pragma once

#include "extract/report/line_source.h"
#include "extract/report/profile_table.h"
#include "extract/report/reader_state.h"
#include "extract/report/report_statements.h"

#include <string>
#include <string_view>
#include <vector>

namespace hydrovet::extract {

// ---- Line tests of the reading loop (by the start of the line) ----

// Slot: a line beginning with "Number of Bridge Coefficient Sets =".
void bridgeCoefficientSets(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);
// Slot: a line beginning with " Weir Embankment Coordinates    num =".
void weirEmbankment(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);
// Slot: a line beginning with "INLINE WEIR GATE" or "INLINE STRUCTURE GATE".
void gateGroup(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);
// Slot: a line beginning with "Number of Culverts =".
void culvertCount(LineSource& lines, ReaderState& state, ReportStatements& out, std::string& line);

// ---- Line keys of the reading loop ----

// Description keys: "Additional Bridge Parame", "High Flow Method", "Low Flow Methods and Dat",
// "Multiple Opening Stagnat", "Description", "Weir Coefficient", "Bridge Deck/Roadway Skew",
// "Upstream Embankment side", "Downstream Embankment si", "Maximum allowable submer",
// "Elevation at which weir", "Energy head used in spil", "Spillway height used in",
// "Weir crest shape", "Distance from Upstream X", "Culvert Name     Shape",
// "Upstream  Deck/Roadway C", "Downstream  Deck/Roadway", "Upstream Bridge Cross Se",
// "Downstream Bridge Cross".
bool isStructureDescriptionKey(std::string_view key);
// Slot: a line whose key is a description key.
void structureDescription(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                          std::string& line);

// Title keys: "CULVERT", "BRIDGE", "INLINE STRUCTURE", "MULTIPLE OPENING", "LATERAL STRUCTURE".
bool isStructureTitleKey(std::string_view key);
// Slot: a structure title sets the structure kind.
void structureTitle(const std::string& key, ReaderState& state);

// Output keys: "MULTIPLE OPENING OUTPUT", "BRIDGE OUTPUT", "CULVERT OUTPUT", "INLINE STRUCTURE OUTPUT".
bool isStructureOutputKey(std::string_view key);
// Slot: a structure output block (bridge, culvert, inline or multiple-opening rows and their
// two cs rows).
void structureOutput(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                     std::string& line);

// ---- The older layout (HEC-RAS before 3.1) ----

// The structure part of the block titles with river ("MULTIPLE OPENING       RIVER",
// "BRIDGE                 RIVER", "CULVERT                RIVER", "INLINE WEIR            RIVER"):
// structure kind, in-structure flag, cleared description values, and the resets of the kind
// (additional bridge parameters; number of culverts and multiple-opening counters; inline output
// counter and gate groups). The caller remembers the previous structure kind before, and takes
// the location after it with beginLocation, which also resets the per-location counters and
// writes an inline weir's upstream ground line.
void structureTitleOlder(std::string_view titleKey, ReaderState& state);

// Output keys of the older layout: "BRIDGE OUTPUT    Profile", "CULVERT OUTPUT    Profil",
// "INLINE WEIR/SPILLWAY OUT".
bool isOlderStructureOutputKey(std::string_view key);
// A structure output block of the older layout: its rows and two cs rows, numbered by the
// location's profile number (ReaderState::locationProfileNumber, previousOutputTitle,
// previousOutputName; the caller sets the number to 0 at each location and updates the title
// at its cross-section outputs). An inline output past the profile count is skipped.
void structureOutputOlder(const std::string& key, LineSource& lines, ReaderState& state, ReportStatements& out,
                          std::string& line);

// ---- Hooks of the cross-section blocks ----

// Slot: a "CROSS SECTION" title resets the multiple-opening counters.
void structureCountersAtCrossSection(ReaderState& state);
// Slot: a location pair resets the per-location structure counters; at an inline structure's
// location the weir's upstream ground line (the last ground line read) is written.
void structureCountersAtLocation(ReaderState& state, ReportStatements& out);
// Slot: the first ground line after an inline structure is also the weir's downstream ground
// line, written at the weir's station.
void inlineWeirDownstreamGround(ReaderState& state, ReportStatements& out, const std::vector<GroundPoint>& points);
// Slot: bank stations of a structure's internal section (coefficients, lengths from the deck
// width or the remembered lengths); writes its bankstatb row. `valuesLine` is the line after
// the "Bank Sta" label.
void structureBankStations(ReaderState& state, ReportStatements& out, bool withLengths, const std::string& valuesLine,
                           double leftBank, double rightBank, float centre);

// ---- The profile output table ----

// Writes the hydrovet rows of a table row that is not a plain section (a label such as
// "Bridge #1", a culvert, an inline structure, a lid), or of any row at a multiple opening:
// the multiple-opening numbering, the structure profile counter, the twin downstream row and
// the inline rows of the other profiles.
void writeStructureTableRows(TableRow& row, TableState& table, ReaderState& state, ReportStatements& out);

}  // namespace hydrovet::extract
