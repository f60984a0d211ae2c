// The state of a report reader during one reading: where it is in the report, the flags of the
// current location, its counters, and what later blocks reuse. Both report readers (current and
// older layout) keep one ReaderState and hand it to every block reader.
#pragma once

#include "state/working_state.h"
#include "extract/report/structure_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hydrovet::extract {

inline constexpr float kNoStation = -99999.99f;

struct GroundPoint {
    float station = 0.0f;
    float value = 0.0f;  // elevation, or Manning's n
};

// Numbers of the report header ("Number of:  Cross Sections = ...").
struct HeaderCounts {
    int crossSections = 0;
    int bridges = 0;
    int culverts = 0;
    int inlineStructures = 0;
    int multipleOpenings = 0;
};

// An encr row written, with the profile text it came from (kept to renumber the rows when
// counting profile changes went past the report's profiles).
struct EncroachmentRowRef {
    std::int64_t rowid = 0;
    std::string profile;
};

struct ReaderState {
    explicit ReaderState(app::WorkingState& w) : working(w) {}

    // The program-wide state: units, profile names and count, the report facts.
    app::WorkingState& working;

    // True while the older layout (HEC-RAS before 3.1) is read; the structure blocks shared by
    // both readers test it where the older layout differs.
    bool olderLayout = false;

    // Current location (names without apostrophes).
    std::string river;
    std::string reach;
    float station = kNoStation;
    float previousStation = kNoStation;
    std::string firstRiver;        // river of the first location of the report
    std::string defaultReach;      // "1" once a "River =" line had no reach
    std::string junctionName;

    // Structure context.
    std::string structureKind;          // "", " ", "Bridge", "Culvert", "Inline Weir", "Multiple Opening"
    std::string previousStructureKind;
    std::string structureText = " ";    // " ", or kind & "-Up" / "-Dn" inside a structure
    bool inStructure = false;

    // Location flags.
    int lidFlag = 0;
    std::optional<float> leftLevee;     // elevation when the section has a left levee
    std::optional<float> rightLevee;
    bool blocked = false;

    // Counters.
    int blockCounter = 0;               // written as Order
    std::int64_t csRowCount = 0;        // cs rows written; a new row gets seq = count + 1
    std::int64_t hydrovetRowCount = 0;
    int profileCount = 0;               // profile number of the last cross-section output
    HeaderCounts header;
    bool headerTaken = false;
    std::vector<std::string> profileTitles;  // distinct profile titles in order of appearance
    // Profile numbering of the older layout: per location, by changes of the output title.
    int locationProfileNumber = 0;
    std::string previousOutputTitle;
    std::string previousOutputName;

    // Encroachment tables.
    std::string lastEncroachmentProfile;
    int encroachmentProfileCounter = 0;
    std::vector<EncroachmentRowRef> encroachmentRows;

    // Geometry kept for the structure blocks.
    std::vector<GroundPoint> lastGround;     // last "Station Elevation Data"
    std::vector<GroundPoint> lastRoughness;  // last "Manning's n Values"
    double lastLeftBank = 0.0;
    double lastRightBank = 0.0;
    float lastContraction = 0.0f;
    float lastExpansion = 0.0f;
    std::array<float, 3> lastReachLengths{};  // of the last plain cross section (0 without lengths)
    std::array<float, 3> csReachLengths{};    // go into the next cs rows

    // Bridges, culverts, inline structures, multiple openings.
    StructureState structures;
};

}  // namespace hydrovet::extract
