// Structure blocks of the report reading loop. The description and output blocks are slots:
// the loop calls them in the right places and they are filled by the structures work. The
// counter resets and the numbering of structure rows in the profile output table are here.
#include "extract/report/structure_blocks.h"

#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/report_text.h"

#include <algorithm>
#include <array>

namespace hydrovet::extract {

using common::contains;
using common::trim;

namespace {

bool isOneOf(std::string_view key, std::initializer_list<std::string_view> keys)
{
    // Exact comparison against the keys given, with no trimming or case folding here.
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// ---- Line tests of the reading loop ----


// ---- Line keys ----

bool isStructureDescriptionKey(std::string_view key)
{
    // The entries are keys as lineKey makes them, so long headings appear cut to their first 24
    // characters, such as "Additional Bridge Parame".
    return isOneOf(key, {"Additional Bridge Parame", "High Flow Method", "Low Flow Methods and Dat",
                         "Multiple Opening Stagnat", "Description", "Weir Coefficient",
                         "Bridge Deck/Roadway Skew", "Upstream Embankment side", "Downstream Embankment si",
                         "Maximum allowable submer", "Elevation at which weir", "Energy head used in spil",
                         "Spillway height used in", "Weir crest shape", "Distance from Upstream X",
                         "Culvert Name     Shape", "Upstream  Deck/Roadway C", "Downstream  Deck/Roadway",
                         "Upstream Bridge Cross Se", "Downstream Bridge Cross"});
}


bool isStructureTitleKey(std::string_view key)
{
    // An exact match only, so the title line must give one of these words alone as its key.
    return isOneOf(key, {"CULVERT", "BRIDGE", "INLINE STRUCTURE", "MULTIPLE OPENING", "LATERAL STRUCTURE"});
}

void structureTitle(const std::string& key, ReaderState& state)
{
    // The kind being left is saved before the new one is set, and this happens for lateral
    // structures too.
    state.previousStructureKind = state.structureKind;
    // A structure never inherits the description values of the structure before it.
    state.structures.description = DescriptionValues{};
    if (key == "LATERAL STRUCTURE") {
        // A lateral structure clears the kind and leaves inStructure false, so its lines are not
        // handled as a structure.
        state.structureKind = "";
        state.inStructure = false;
        return;
    }
    // Any key other than the first four lands in the last branch and becomes "Multiple Opening".
    // "INLINE STRUCTURE" is named "Inline Weir", the name the ground rows use in their "Inline
    // Weir-Up" tag.
    if (key == "CULVERT")
        state.structureKind = "Culvert";
    else if (key == "BRIDGE")
        state.structureKind = "Bridge";
    else if (key == "INLINE STRUCTURE")
        state.structureKind = "Inline Weir";
    else
        state.structureKind = "Multiple Opening";
    state.inStructure = true;
}

bool isStructureOutputKey(std::string_view key)
{
    // The output titles that lineKey substitutes when `outputTitles` is set; "CROSS SECTION
    // OUTPUT" is not one of them.
    return isOneOf(key, {"MULTIPLE OPENING OUTPUT", "BRIDGE OUTPUT", "CULVERT OUTPUT", "INLINE STRUCTURE OUTPUT"});
}


// ---- Hooks of the cross-section blocks ----

void structureCountersAtCrossSection(ReaderState& state)
{
    // Unlike structureCountersAtLocation, this resets only the output counters and the opening and
    // group counts. The culvert and gate lists, their indexes and the last culvert name are kept.
    auto& s = state.structures;
    s.bridgeOutputCounter = 0;
    s.culvertOutputCounter = 0;
    s.bridgeOpenings = 0;
    s.culvertGroups = 0;
}

void structureCountersAtLocation(ReaderState& state, ReportStatements& out)
{
    // The full reset of a new location: counts, lists, indexes, the last culvert name and the
    // upstream flag. The additional bridge parameters are refilled with single spaces rather than
    // emptied.
    auto& s = state.structures;
    s.gateGroupCount = 0;
    s.culvertCount = 0;
    s.bridgeOutputCounter = 0;
    s.culvertOutputCounter = 0;
    s.bridgeOpenings = 0;
    s.culvertGroups = 0;
    s.inlineOutputCounter = 0;
    s.additionalBridgeParameters.fill(" ");
    s.gateGroups.clear();
    s.culverts.clear();
    s.culvertIndex = 0;
    s.outputCulvertIndex = 0;
    s.lastCulvertName.clear();
    s.upstreamSection = false;
    // An inline structure's upstream ground line is the last ground line read (the cross
    // section upstream), written at the weir's station.
    if (state.structureKind == "Inline Weir") {
        // IDs restart at 1 for each location and follow the order of lastGround, so three points
        // get IDs 1 to 3. An empty lastGround writes nothing.
        std::int64_t id = 0;
        for (const auto& point : state.lastGround)
            out.gr.insert({state.river, state.reach, state.station, point.station, point.value, "Inline Weir-Up",
                           ++id});
    }
}

void structureTitleOlder(std::string_view titleKey, ReaderState& state)
{
    // Each older-layout title resets only its own kind's counters. Unlike structureTitle, the
    // previous kind is not saved. An unknown title ends structure handling but leaves
    // structureKind as it was.
    auto& s = state.structures;
    s.description = DescriptionValues{};
    state.inStructure = true;
    if (titleKey == "MULTIPLE OPENING       RIVER") {
        state.structureKind = "Multiple Opening";
        s.culvertCount = 0;
        s.bridgeOpenings = 0;
        s.culvertGroups = 0;
        s.bridgeOutputCounter = 0;
        s.culvertOutputCounter = 0;
    } else if (titleKey == "BRIDGE                 RIVER") {
        state.structureKind = "Bridge";
        s.additionalBridgeParameters.fill(" ");
    } else if (titleKey == "CULVERT                RIVER") {
        state.structureKind = "Culvert";
    } else if (titleKey == "INLINE WEIR            RIVER") {
        state.structureKind = "Inline Weir";
        s.inlineOutputCounter = 0;
        s.gateGroupCount = 0;
        s.gateGroups.clear();
    } else {
        state.inStructure = false;
    }
}



// ---- The profile output table ----

void writeStructureTableRows(TableRow& row, TableState& table, ReaderState& state, ReportStatements& out)
{
    const auto& structures = state.structures;
    const int profiles = state.profileCount;
    const bool blankLabel = trim(row.label).empty();

    if (!structures.multipleOpenings.empty()) {
        if (const MultipleOpeningEntry* opening = structures.multipleOpeningAt(row.key)) {
            // Each profile has one row per opening, so a cycle counts openings and the profile
            // number advances when a cycle is complete.
            const int openings = opening->bridgeOpenings + opening->culverts;
            auto advanceCycle = [&table, openings] {
                // The cycle runs 1 to `openings` and wraps: with three openings it goes 1, 2, 3,
                // 1, 2, 3.
                if (table.openingCycle == openings)
                    table.openingCycle = 0;
                ++table.openingCycle;
            };
            auto countDownRow = [&table] {
                ++table.openingDownRows;
                // The first downstream row sets the profile back to 1, so the downstream half
                // numbers its profiles from 1 again.
                if (table.openingDownRows == 1)
                    table.openingProfile = 1;
            };
            if (contains(row.label, "Bridge")) {
                ++table.openingBridgeRows;
                advanceCycle();
                // The first bridgeOpenings × profileCount bridge rows are upstream and the rest
                // downstream. With 2 openings and 3 profiles, rows 1 to 6 are "-Up" and rows 7
                // onward are "-Dn".
                row.side = opening->bridgeOpenings * profiles < table.openingBridgeRows ? "-Dn" : "-Up";
                if (row.side == "-Dn")
                    countDownRow();
                writeHydrovetRow(state, out, row, row.label + row.side, table.openingProfile, 1);
                if (table.openingCycle == openings)
                    ++table.openingProfile;
            } else if (contains(row.label, "Culv Grp") || contains(row.label, "Culv Group")) {
                const auto hash = row.label.find('#');
                // The group is read from up to three characters after "#". A label without "#"
                // reuses the previous row's group.
                if (hash != std::string::npos)
                    table.lastGroup = integerAt(row.label.substr(hash + 1), 1, 3);
                const int group = table.lastGroup;
                // One row is written for each culvert of this location and group, in list order.
                for (const auto& culvert : structures.multipleOpeningCulverts) {
                    if (culvert.locationKey != row.key || culvert.group != group)
                        continue;
                    ++table.openingCulvertRows;
                    advanceCycle();
                    row.side = opening->culverts * profiles < table.openingCulvertRows ? "-Dn" : "-Up";
                    if (row.side == "-Dn")
                        countDownRow();
                    const std::string name = trim(culvert.name);
                    // A culvert with a flag other than -1 is always written "-Up". Flag 0 adds a
                    // "-Dn" row right after it. The profile advances at a complete cycle after the
                    // first row for flag -1, after the second row for flag 0, and never for other
                    // flags.
                    const std::string side = culvert.flag != -1 ? "-Up" : row.side;
                    writeHydrovetRow(state, out, row, name + side, table.openingProfile, 2, group);
                    if (table.openingCycle == openings && culvert.flag == -1)
                        ++table.openingProfile;
                    if (culvert.flag == 0) {
                        writeHydrovetRow(state, out, row, name + "-Dn", table.openingProfile, 2, group);
                        if (table.openingCycle == openings)
                            ++table.openingProfile;
                    }
                }
            }
            // Other labels at a multiple opening write nothing here.
        } else {
            // A row outside any multiple opening resets the opening counters, so the next multiple
            // opening starts at cycle 0 and profile 1.
            table.openingBridgeRows = 0;
            table.openingCulvertRows = 0;
            table.openingCycle = 0;
            table.openingDownRows = 0;
            table.openingProfile = 1;
            // Labelled rows other than bridges and culvert groups take structureCounter. Blank,
            // bridge and culvert-group rows take plainCounter and set structureCounter back to 1.
            if (!blankLabel && !contains(row.label, "Bridge") && !contains(row.label, "Culv Grp")
                && !contains(row.label, "Culv Group")) {
                writeHydrovetRow(state, out, row, row.label + row.side, table.structureCounter);
            } else {
                writeHydrovetRow(state, out, row, row.label + row.side, table.plainCounter);
                table.structureCounter = 1;
            }
        }
    } else if (blankLabel || contains(row.label, "Bridge") || contains(row.label, "BR")) {
        writeHydrovetRow(state, out, row, row.label + row.side, table.plainCounter);
        table.structureCounter = 1;
    } else {
        writeHydrovetRow(state, out, row, row.label + row.side, table.structureCounter);
    }

    // Reached for every row, including rows at a multiple opening whose label wrote nothing.
    writeTwinRowsAndCount(row, table, state, out);
}

}  // namespace hydrovet::extract
