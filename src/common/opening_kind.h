#pragma once

// The kind of one opening of a multiple opening, from the opening-type text of the report's
// stagnation table ("Bridge", "Culvert Group", "Conveyance"; some reports number the openings,
// "Bridge #1"). One rule everywhere: the type, trimmed of blanks, equal to or starting with
// "Bridge" is a bridge opening, with "Culvert" a culvert group, in any letter case.

#include <string>
#include <string_view>

namespace hydrovet::common {

enum class OpeningKind { Bridge, Culvert, Other };

OpeningKind openingKind(std::string_view type);

// The same rule as an SQL condition on a column holding the opening type, for instance
// openingKindCondition(OpeningKind::Bridge) == "ltrim([openType]) LIKE 'Bridge%'". The column
// name comes from the program's own schema; Other gives a condition that holds for no row.
std::string openingKindCondition(OpeningKind kind, std::string_view column = "openType");

}  // namespace hydrovet::common
