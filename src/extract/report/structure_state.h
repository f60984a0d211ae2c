// What the report readers keep about structures (bridges, culverts, inline structures,
// multiple openings) while they read a report: the description values, coefficient sets, gate
// groups and culverts of the current structure, the counters of the structure output blocks,
// and the three structure lists that the profile output table uses to number its rows.
//
// The structure blocks of the reading loop (structure_blocks.cpp) fill this state; the rest of
// the reader only resets the per-location counters and reads the lists.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace hydrovet::extract {

// Entry of the culvert-structure list: one per "Number of Culverts =" line.
struct CulvertStructureEntry {
    std::string locationKey;
    int culverts = 0;
};

// Entry of the multiple-opening list: one per stagnation table.
struct MultipleOpeningEntry {
    std::string locationKey;
    int bridgeOpenings = 0;
    int culverts = 0;
};

// Entry of the multiple-opening culvert list: a culvert that lies inside a culvert group.
struct MultipleOpeningCulvertEntry {
    std::string locationKey;
    int group = 0;
    std::string name;
    int flag = 0;  // 0, or -1 when the opening set holds bridges and culvert groups
};

struct StructureState {
    // Counters reset at every location pair (and the multiple-opening ones at every
    // "CROSS SECTION" title).
    int gateGroupCount = 0;
    int culvertCount = 0;           // culverts of the current culvert structure
    int bridgeOpenings = 0;         // of the current multiple opening's stagnation table
    int culvertGroups = 0;
    int bridgeOutputCounter = 0;
    int culvertOutputCounter = 0;
    int inlineOutputCounter = 0;    // reset at location pairs only
    std::array<std::string, 5> additionalBridgeParameters{" ", " ", " ", " ", " "};

    // Lists kept for the whole run, read by the profile output table.
    std::vector<CulvertStructureEntry> culvertStructures;
    std::vector<MultipleOpeningEntry> multipleOpenings;
    std::vector<MultipleOpeningCulvertEntry> multipleOpeningCulverts;

    // Number of culverts of the culvert structure at `locationKey` (first entry), 0 when absent.
    int culvertsAt(const std::string& locationKey) const
    {
        for (const auto& entry : culvertStructures)
            if (entry.locationKey == locationKey)
                return entry.culverts;
        return 0;
    }
    const MultipleOpeningEntry* multipleOpeningAt(const std::string& locationKey) const
    {
        for (const auto& entry : multipleOpenings)
            if (entry.locationKey == locationKey)
                return &entry;
        return nullptr;
    }
};

}  // namespace hydrovet::extract
