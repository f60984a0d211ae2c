// What the structure check hands from its driver to the listing and the sub-checks of one
// structure: the open report and database, the structure's place and type, the stations and
// values of its four bounding sections, the ineffective flow areas of Sections 3 and 2, and the
// stop flag that ends the structure's checks early.
//
// Sections are numbered as HEC-RAS numbers a bridge reach: 1 the second cross section downstream
// of the structure, 2 the first downstream, 3 the first upstream, 4 the second upstream. Index 0
// of the section arrays is unused. A structure without some section keeps -9999 as its station
// and 0 as its values: every array is reset at the start of each structure.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checkdb/database.h"
#include "checks/report_writer.h"
#include "common/report_line.h"
#include "platform/ui.h"
#include "state/working_state.h"

namespace hydrovet::checks::structure {

inline constexpr float kNoSection = -9999.0f;
inline constexpr float kNotDetermined = -9999.0f;
inline constexpr float kNoIneffArea = -88.0f;
inline constexpr int kDashCount = 79;

// An ineffective flow area of one section, in the table order of `ineff`.
struct IneffArea {
    float left = 0.0f;
    float right = 0.0f;
    float elevation = 0.0f;
};

// Index 0 natural profile, 1 floodway profile.
using ProfilePair = std::array<float, 2>;

struct StructureContext {
    CheckReport& report;
    checkdb::Database& db;
    const app::WorkingState& state;
    platform::Ui& ui;

    std::string river;
    std::string reach;
    float rs = 0.0f;
    std::string type;     // "Bridge", "Culvert", "Inline" or "MultiOpen"
    std::string tmpStruc;  // the `struc` text of the structure's row in `tmp`
    int oddEven = 0;
    int fieldSet = 1;  // 1: the `_1` fields of `tmp`, 2: the `_2` fields
    int groupCount = 0;         // tmp.Group (culvert groups)
    int bridgeGroupCount = 0;   // tmp.bridge_group (bridge openings of a multiple opening)
    int culvertGroupCount = 0;  // tmp.culvert_group (culvert groups of a multiple opening)

    std::array<float, 5> sectionStations{};
    std::array<ProfilePair, 5> sectionWsel{};
    std::array<ProfilePair, 5> sectionEgel{};
    std::array<ProfilePair, 5> sectionQ{};
    std::array<int, 5> sectionLidOption{};

    std::vector<IneffArea> ineff3;  // Section 3
    std::vector<IneffArea> ineff2;  // Section 2
    bool ineff4 = false;            // Section 4 has an ineffective flow area
    bool ineff1 = false;            // Section 1 has an ineffective flow area

    bool stopFlag = false;
    bool hasGates = false;

    StructureContext(CheckReport& r, checkdb::Database& d, const app::WorkingState& s, platform::Ui& u)
        : report(r), db(d), state(s), ui(u) {}

    int natural() const { return state.naturalProfile; }
    int floodway() const { return state.floodwayProfile; }
    bool floodwaySet() const { return state.floodwayProfile != 0; }

    // Puts every per-structure value back to its start: stations -9999, values 0, no areas,
    // stop flag and gates cleared.
    void resetSections();

    // The place of a finding at the structure (no section) or at one of its sections.
    Place place(std::optional<float> station, std::optional<int> section = std::nullopt) const;

    // A message in layout B after an empty line and the one location line given.
    void message(std::string_view code, const std::vector<std::string>& text, const std::string& locationLine,
                 std::optional<float> station, std::optional<int> section = std::nullopt);
};

// Texts compared as the check database compares them (case and trailing blanks ignored).
bool sameText(std::string_view a, std::string_view b);
// Case-insensitive "contains".
bool containsNoCase(std::string_view s, std::string_view part);
// A `struc` label without its last three characters ("Bridge #1-Up" gives "Bridge #1").
std::string withoutSide(const std::string& struc);
// Round to two decimals as the report rounds (halves to even), held as single precision.
float round2(double value);

// "RS:" at column 1 and `text` at column `column`.
std::string locationText(int column, std::string_view text);
// "RS:" at column 1 and the station as a printed number at column `column`.
std::string locationNumber(int column, float station);

// Runs one sub-check: a failure inside it shows "ERROR: " + name + "()" with the information icon
// and the driver goes on. A report that can no longer be written ends the whole check.
void runSubCheck(StructureContext& ctx, std::string_view name, const std::function<void()>& body);

// ---- the sub-checks, in the order the driver calls them ----

// The listing of the structure's data (heading, structure data, section table with the gathering
// of the section values, ineffective flow table, bridge, inline weir, opening and flow
// distribution blocks). `tmpRow` is the structure's row of `tmp`.
void writeHeadingAndData(StructureContext& ctx);
void writeSectionTable(StructureContext& ctx);
void readIneffAreas(StructureContext& ctx);
void writeIneffTable(StructureContext& ctx);
void writeBridgeData(StructureContext& ctx);
void writeInlineData(StructureContext& ctx);
void writeOpeningTables(StructureContext& ctx);
void writeFlowDistribution(StructureContext& ctx);

// GEOMETRIC CHECK: ST GD 01 to 04 and 08; clears the stop flag first, sets it on ST GD 04.
void geometryCheck(StructureContext& ctx);

// DISTANCE CHECK: ST DT 01 to 03 for the culverts, bridges and inline weirs of the structure.
void distanceCheck_cu(StructureContext& ctx);
void distanceCheck_br(StructureContext& ctx);
void distanceCheck_iw(StructureContext& ctx);

// INEFFECTIVE FLOW CHECK: ST IF 01 to 09 and ST GD 05 to 07.
void ineffFlowCheck(StructureContext& ctx);

// FLOODWAY CHECK: ST FW 01 to 10.
void strucCheck_fw(StructureContext& ctx);

// The type-of-flow and culvert sub-checks (bridge, culvert and inline weir type of flow; culvert
// coefficients and solution criteria). They write under the headings the driver writes.
void typeFlowChecks(StructureContext& ctx);
// BR type of flow of the structure's bridge openings for profile index 0 (natural) or 1
// (floodway); sets the stop flag on a type of flow "UNKNOWN".
void typeFlowCheck_br(StructureContext& ctx, int profileIndex);
// CV type of flow of the structure's culverts for profile index 0 (natural) or 1 (floodway).
void typeFlowCheck_cu(StructureContext& ctx, int profileIndex);
// IW type of flow of the inline structure's rows of both profiles; a failure inside it is the
// failure of the whole structure check.
void typeFlowCheck_iw(StructureContext& ctx);
void culvertCoefCheck(StructureContext& ctx);
void culvertCriteriaCheck(StructureContext& ctx);

}  // namespace hydrovet::checks::structure
