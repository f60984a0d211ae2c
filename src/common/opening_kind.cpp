#include "common/opening_kind.h"

#include "common/text.h"

namespace hydrovet::common {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace

OpeningKind openingKind(std::string_view type) {
    const std::string t = trim(type);
    if (startsWithNoCase(t, "Bridge")) return OpeningKind::Bridge;
    if (startsWithNoCase(t, "Culvert")) return OpeningKind::Culvert;
    return OpeningKind::Other;
}

std::string openingKindCondition(OpeningKind kind, std::string_view column) {
    // LIKE compares ASCII letters without regard to case; ltrim drops leading blanks, and a
    // trailing blank cannot undo a prefix match.
    const std::string target = "ltrim([" + std::string(column) + "]) LIKE ";
    switch (kind) {
    case OpeningKind::Bridge: return "(" + target + "'Bridge%')";
    case OpeningKind::Culvert: return "(" + target + "'Culvert%')";
    case OpeningKind::Other: break;
    }
    return "(0)";
}

}  // namespace hydrovet::common
