// What the report readers keep about structures (bridges, culverts, inline structures,
// multiple openings) while they read a report: the description values, coefficient sets, gate
// groups and culverts of the current structure, the counters of the structure output blocks,
// and the three structure lists that the profile output table uses to number its rows.
//
// The structure blocks of the reading loop (structure_blocks.cpp) fill this state; the rest of
// the reader only resets the per-location counters and reads the lists.
#pragma once

#include <array>
#include <optional>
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

// Description values of the current structure, written into every bridge, culvert and inline
// row. They are cleared at every structure title, so a structure without a description line
// does not inherit another structure's value.
struct DescriptionValues {
    std::optional<std::string> desc;
    float distance = 0.0f;       // Dist_up_xs
    float shortDistance = 0.0f;  // the same line read 8 wide
    float width = 0.0f;          // Width_deck_road
    float shortWidth = 0.0f;
    float weirCoefficient = 0.0f;
    float skew = 0.0f;
    float slopeUp = 0.0f;
    float slopeDown = 0.0f;
    float maxSubmergence = 0.0f;
    float weirElevation = 0.0f;
    float spillwayHead = 0.0f;
    float spillwayHeight = 0.0f;
    std::optional<std::string> weirCrestShape;
};

// One bridge coefficient set ("Low Flow Methods and Data", "High Flow Method").
struct CoefficientSet {
    float cd = 0.0f;
    float kVal = 0.0f;
    std::optional<std::string> lowFlowMethod;
    std::optional<std::string> highFlowMethod;
    float inletCd = 0.0f;
    float outletCd = 0.0f;
};

// A gate group of the current inline structure.
struct GateGroup {
    std::string name;
    float height = 0.0f, width = 0.0f, invert = 0.0f, coefficient = 0.0f;
    std::string type;
    float trunnionExp = 0.0f, openingExp = 0.0f, headExp = 0.0f, trunnionHeight = 0.0f;
    float weirCoefficient = 0.0f;
    std::string weirCrestShape;
    int count = 0;  // numgate
    float stationLeft = 0.0f, stationRight = 0.0f;
};

// A culvert of the current culvert structure (the culvert table of the description).
struct CulvertDescription {
    std::string name;  // 12 characters, apostrophes removed, not trimmed
    std::string shape;
    float rise = 0.0f, span = 0.0f;
    std::string chart, scale, criteria;
    float upDistance = 0.0f, length = 0.0f, nValue = 0.0f, entranceLoss = 0.0f, exitLoss = 0.0f;
    float upElevation = 0.0f, upCentre = 0.0f, downElevation = 0.0f, downCentre = 0.0f;
    float upLeft = 0.0f, upRight = 0.0f, downLeft = 0.0f, downRight = 0.0f;
};

// Names taken from the last output titles; a title with fewer pieces keeps them.
struct OutputNames {
    std::string profileTitle;
    std::string culvertName;
    std::string gateName;
    std::string openingName;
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

    // Description of the current structure.
    DescriptionValues description;
    bool coefficientSetsDeclared = false;   // a "Number of Bridge Coefficient Sets =" line was read
    std::vector<CoefficientSet> coefficientSets;
    int coefficientSetIndex = 0;            // m
    bool upstreamSection = false;           // inside the upstream internal section of a bridge
    std::vector<GateGroup> gateGroups;      // 1..gateGroupCount
    std::vector<CulvertDescription> culverts;  // described culverts of the current structure
    int culvertIndex = 0;                   // culvert descriptions read
    int outputCulvertIndex = 0;             // culvert of the last culvert output (name changes)
    std::string lastCulvertName;            // culvert name of the last culvert rows written

    OutputNames outputNames;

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
