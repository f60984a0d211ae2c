// The rows of the cross-section table `xs` as the XS check reads them, and what the check derives
// from one row alone: its flow code and the label of its station.
//
// `xs` holds one row per cross section (or structure side) and profile, in the section order of
// the river system given by "seq". A section with several ineffective flow areas has one row per
// area and profile, all with the same "seq": they are copies of one section, and the check treats
// them as one row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "state/working_state.h"

namespace hydrovet::checks {

// The marker of a value that was not determined.
inline constexpr float kNotDetermined = -9999.0f;

struct XsRow {
    std::int64_t rowid = 0;
    std::optional<std::int64_t> seq;
    std::string river;
    std::string reach;
    std::optional<float> rs;
    std::string struc;  // as stored; a plain section's is blank
    std::optional<int> secno1, secno2;
    std::optional<float> effStaL, effStaR, topWidAct, wSel, critWs;
    std::optional<float> firstPointElevation, lastPointElevation;  // "staElv_lst", "staElv_last"
    std::string optBlock;
    std::optional<float> rlenLob, rlenChl, rlenRob;
    std::optional<float> qTotal, qLob, qChl, qRob;
    std::optional<float> convRatio, velHead, maxChlDepth;

    // True for the row of a structure side: "struc" is not blank.
    bool isStructure() const;
    // The structure-section code in the form of the XS check: 1 to 4 at a structure's bounding
    // sections, 99 for a plain section, 0 for a structure row.
    int sectionCode() const;
};

// An empty numeric field counts as 0 in the rules of the XS check.
inline float valueOf(const std::optional<float>& value) { return value.value_or(0.0f); }

// River and reach of two rows are the same (trimmed, compared as the check database compares).
bool sameReach(const XsRow& a, const XsRow& b);

// Walks the rows of `profile` in section order. `copy` is true for a row whose "seq" equals the
// previous row's: a copy of the section just visited.
void forEachXsRow(checkdb::Database& db, int profile, const std::function<void(const XsRow&, bool copy)>& visit);

// The flow code of a row: the letters that hold, in this order, joined by ",":
//  D  divided flow: (effStaR - effStaL) - topWidAct > 0.1;
//  E  section extended: the water surface is above the elevation of the section's first or last
//     ground point;
//  C  critical depth: critWs = wSel;
//  K  known water surface: the report's table of changes in water surface and energy grade
//     lists the section (river "=" reach "=" station) for the natural profile;
//  B  blocked obstruction: "opt_block" is not blank.
// An empty field makes a comparison of D or E false; in C an empty field counts as 0.
std::string flowCode(const XsRow& row, const app::ReportFacts& facts, const std::string& naturalProfileName);

// The station's number text, followed by "*" when HEC-RAS interpolated the section.
std::string stationLabel(const std::string& river, const std::string& reach, float station,
                         const std::vector<app::SectionLocation>& interpolatedSections);

}  // namespace hydrovet::checks
