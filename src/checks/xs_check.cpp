/*
 * Builds the cross-section check report from the check database. One walk over the section rows
 * lists every section and writes each row's flow code back into the xs table. During the same walk
 * the distance, spacing, discharge and location checks judge the rows and hold their messages in
 * SectionMessages. After the listing and legend, the held messages are written section by section,
 * between checks that read the database or the working state directly. Everything runs in one
 * transaction committed only after the report ends; any exception instead turns into a report
 * failure.
 */
#include "checks/xs_check.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checkdb/database.h"
#include "checks/lateral_between.h"
#include "checks/section_code.h"
#include "checks/xs_rows.h"
#include "common/numbers.h"
#include "common/report_line.h"
#include "common/text.h"

namespace hydrovet::checks {

namespace {

using checkdb::Database;
using checkdb::Statement;
using common::ReportLine;
using common::singleText;

constexpr float kLimit = 0.01f;  // the largest tolerance that passes (single precision)

constexpr const char* kLeveeQelp = "Please investigate whether the QELP requirements";

// The section number is set only for codes 1 to 4; any other code leaves it unset, and the
// structure name is trimmed.
Place placeOf(const XsRow& row) {
    Place place;
    place.river = row.river;
    place.reach = row.reach;
    place.station = row.rs;
    place.structure = common::trim(row.struc);
    const int code = row.sectionCode();
    if (code >= 1 && code <= 4) place.section = code;
    return place;
}

// A location naming only river and reach, with no station, for messages about a whole reach.
Place reachPlace(const std::string& river, const std::string& reach) {
    Place place;
    place.river = river;
    place.reach = reach;
    return place;
}

// a / b, or nothing when b is 0 or not determined (-9999) or the quotient is not a finite number:
// the rule that needs it is then skipped for the row.
std::optional<float> quotient(float a, float b) {
    if (b == 0.0f || b == kNotDetermined) return std::nullopt;
    const float q = a / b;
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

// A ratio that counts as 0 when its divisor is 0.
std::optional<float> ratioOrZero(float a, float b) {
    // A zero divisor gives 0 so the ratio tests still run, while -9999 or a non-finite result
    // still gives nothing through quotient.
    if (b == 0.0f) return 0.0f;
    return quotient(a, b);
}

// Both ends are excluded: a K ratio of exactly 0.7 counts as outside the band 0.7 to 1.4.
bool strictlyBetween(float value, float low, float high) { return value > low && value < high; }

// The messages of one section of the report, gathered while the rows are walked once for all
// sections and written when the section's turn comes.
class SectionMessages {
public:
    // Nothing is written here; the message waits with its layout until writeTo.
    void messageA(std::string code, std::vector<std::string> text, Place place, int stationTab = kLayoutAStationTab) {
        pending_.push_back({std::move(code), std::move(text), std::move(place), stationTab, true});
    }
    void messageAWithoutEmptyLine(std::string code, std::vector<std::string> text, Place place) {
        pending_.push_back({std::move(code), std::move(text), std::move(place), kNoLocationLine, false});
    }
    // Messages come out in the order they were gathered, keeping the order of the rows.
    void writeTo(CheckReport& report) const {
        for (const Pending& m : pending_) {
            if (m.emptyLineBefore)
                report.messageA(m.code, m.text, m.place, m.stationTab);
            else
                report.messageAWithoutEmptyLine(m.code, m.text, m.place);
        }
    }

private:
    struct Pending {
        std::string code;
        std::vector<std::string> text;
        Place place;
        int stationTab;
        bool emptyLineBefore;
    };
    std::vector<Pending> pending_;
};

// ---- 1. listing and flow flags ----

// Lists each section and stores the flow code of every row, the copies of a section included.
class Listing {
public:
    // The update is prepared once and rebound for every row of the walk.
    Listing(CheckReport& report, Database& db, const app::WorkingState& state)
        : report_(report), state_(state), storeType_(db.prepare("UPDATE xs SET [Type] = ? WHERE rowid = ?")) {}

    // `copy`: the row repeats the section just listed (one row per ineffective flow area).
    void row(const XsRow& row, bool copy) {
        // Every row, copies included, gets its flow code stored before copies leave the listing.
        const std::string code = flowCode(row, state_.facts, state_.naturalProfileName);
        storeType_.bindAll({code, row.rowid});
        storeType_.run();
        if (copy) return;

        // Lateral structures lying between the last listed section and this one are printed before
        // this section's line.
        if (previous_) {
            const auto between = lateralStructuresBefore(state_.facts.lateralStructures,
                                                         {previous_->river, previous_->reach, previous_->rs},
                                                         {row.river, row.reach, row.rs});
            for (const app::LateralStructure& entry : between) report_.line(lateralStructureLine(entry, entry.type));
        }
        // Rows sharing river, reach, station and trimmed structure name are listed once; only the
        // first of them prints.
        const bool sameGroup = previous_ && sameReach(*previous_, row) && previous_->rs == row.rs &&
                               checkdb::compareText(common::trim(previous_->struc), common::trim(row.struc)) == 0;
        if (!sameGroup) {
            report_.riverReach(row.river, row.reach);
            ReportLine line;
            // A row without a station prints "Null" in the SECNO column.
            line.text(row.rs ? stationLabel(row.river, row.reach, *row.rs, state_.facts.interpolatedSections)
                             : "Null");
            // Structure rows show their structure name where plain sections show lengths, width,
            // discharge and flow code.
            if (row.isStructure()) {
                line.tab(10).text(row.struc);
            } else {
                line.tab(10).number(row.rlenLob).tab(20).number(row.rlenChl).tab(30).number(row.rlenRob);
                line.tab(40).number(row.topWidAct).tab(55).number(row.qTotal).tab(65).text(code);
            }
            report_.line(line);
        }
        // Only non-copy rows reach this point, so previous_ is always the last listed section.
        previous_ = row;
    }

private:
    CheckReport& report_;
    const app::WorkingState& state_;
    Statement storeType_;
    std::optional<XsRow> previous_;
};

void writeLegend(CheckReport& report) {
    const std::pair<const char*, const char*> legend[] = {{"B=blocked obstruction", "XS SC 05"},
                                                          {"C=critial depth", "XS SC 03"},
                                                          {"D=divided flow", "XS SC 01"},
                                                          {"E=cross section extended", "XS SC 02"},
                                                          {"K=known water-surface", "XS SC 04"}};
    // Each flow code letter is paired with the message code shown in column 28.
    for (const auto& entry : legend) report.line(ReportLine().text(entry.first).tab(28).text(entry.second));
}

// ---- 3. distance check ----

void judgeDistances(SectionMessages& out, const XsRow& row) {
    const float channel = valueOf(row.rlenChl);
    const float left = valueOf(row.rlenLob);
    const float right = valueOf(row.rlenRob);
    const Place place = placeOf(row);
    if (channel == 0.0f) out.messageA("XS DT 02", {"Channel distance is equal to zero."}, place);
    if (left == 0.0f) out.messageA("XS DT 02", {"Left overbank distance is equal to zero."}, place);
    if (right == 0.0f) out.messageA("XS DT 02", {"Right overbank distance is equal to zero."}, place);
    // A zero channel distance stops the ratio tests. For example, left 3000 over channel 500 gives
    // 6, which is above 5, so XS DT 03 is written for the left overbank.
    if (channel == 0.0f) return;
    const auto leftRatio = quotient(left, channel);
    if (leftRatio && *leftRatio > 5.0f)
        out.messageA("XS DT 03",
                     {"Left overbank distance is greater than the channel",
                      "distance by more than five times. Left overbank", "distance may be in error."},
                     place);
    const auto rightRatio = quotient(right, channel);
    if (rightRatio && *rightRatio > 5.0f)
        out.messageA("XS DT 03",
                     {"Right overbank distance is greater than the channel",
                      "distance by more than five times. Right overbank", "distance may be in error."},
                     place);
}

// A junction row of the report: the junction's name and the row's text.
std::pair<std::string, std::string> junctionParts(const app::JunctionLength& entry) {
    // The key is split at its first bar into junction name and row text; a key with no bar is all
    // name, with empty text.
    const std::size_t bar = entry.key.find('|');
    if (bar == std::string::npos) return {entry.key, std::string()};
    return {entry.key.substr(0, bar), entry.key.substr(bar + 1)};
}

class DistanceCheck {
public:
    DistanceCheck(SectionMessages& out, const std::vector<app::JunctionLength>& junctions)
        : out_(out), junctions_(junctions) {
        // XS JT 01 is gathered before any row is walked, so it opens the distance section, without
        // an empty line before it.
        if (!junctions_.empty())
            out_.messageAWithoutEmptyLine("XS JT 01",
                                          {"Junction option is used.",
                                           "For flood insurance study, this option should be used",
                                           "if the tributary and main stream can have coincident peaks,",
                                           "or it may be used for the stream without floodway. ",
                                           "It may also be used if the discharges at different time periods",
                                           "are known from the rainfall-runoff model.",
                                           "How to remove the junction is explained under Help."},
                                          Place{});
        for (const app::JunctionLength& entry : junctions_) {
            // Only junction lengths of exactly zero give XS JT 02.
            if (entry.length != 0.0f) continue;
            const auto [name, rowText] = junctionParts(entry);
            out_.messageA("XS JT 02",
                          {"The name of junction is " + name, "The length from " + rowText, "is equal to zero.",
                           "Please insert the length across the junction if juction can be considered."},
                          Place{}, kNoLocationLine);
        }
    }

    // A row is judged when the next row arrives: for rows A1, A2, B1, B2, A1 is judged at once, A2
    // gets the junction test when B1 starts a new reach, and B1 is judged when B2 arrives. The
    // last row of the walk is never judged.
    void row(const XsRow& row) {
        ++number_;
        if (previous_ && !sameReach(*previous_, row)) {
            junctionReachLengths(*previous_);
        } else if (previous_ && number_ >= 3 && !previous_->isStructure()) {
            judgeDistances(out_, *previous_);
        }
        // Both overbanks must exceed the channel by more than 50: channel 100, left 160 and right
        // 200 give XS DT 01.
        if (!row.isStructure() && valueOf(row.rlenRob) - valueOf(row.rlenChl) > 50.0f &&
            valueOf(row.rlenLob) - valueOf(row.rlenChl) > 50.0f)
            out_.messageA("XS DT 01",
                          {"Both right and left overbank distances are", "longer than the channel distance."},
                          placeOf(row));
        // The first row has no predecessor, so it is judged here, unless it is a structure.
        if (number_ == 1 && !row.isStructure()) judgeDistances(out_, row);
        previous_ = row;
    }

private:
    // The last section of a reach that ends at a junction should have no reach lengths.
    void junctionReachLengths(const XsRow& last) {
        // A message is possible only when all three reach lengths are nonzero; any zero length
        // ends the test.
        if (valueOf(last.rlenChl) == 0.0f || valueOf(last.rlenLob) == 0.0f || valueOf(last.rlenRob) == 0.0f) return;
        for (const app::JunctionLength& entry : junctions_) {
            const auto [name, rowText] = junctionParts(entry);
            const std::string text = common::trim(rowText);
            // The reach is searched in the text from one character after where the river's name
            // begins. Each matching junction entry gives its own XS JT 03.
            const std::size_t at = text.find(last.river);
            if (at == std::string::npos) continue;
            if (common::trim(text.substr(at + 1)).find(last.reach) == std::string::npos) continue;
            out_.messageA("XS JT 03",
                          {"The name of junction is " + name,
                           "The reach length at the most downstream cross section for the",
                           "'" + last.river + " and " + last.reach + "' is not equal to zero.",
                           "Please set the reach length equal to zero if juction can be considered."},
                          reachPlace(last.river, last.reach), kNoLocationLine);
        }
    }

    SectionMessages& out_;
    const std::vector<app::JunctionLength>& junctions_;
    int number_ = 0;
    std::optional<XsRow> previous_;
};

// ---- 4. spacing check ----

// Two plain sections next to each other in one reach. The last section of a reach is not
// compared with the head of the reach that follows it in the listing.
class SpacingCheck {
public:
    explicit SpacingCheck(SectionMessages& out) : out_(out) {}

    void row(const XsRow& row) {
        if (previous_ && sameReach(*previous_, row) && previous_->sectionCode() == kPlainSectionCode &&
            row.sectionCode() == kPlainSectionCode)
            judge(*previous_, row);
        previous_ = row;
    }

private:
    // All five conditions must hold for XS SP 01. For example, a velocity head change of 0.6, K
    // ratio 1.5, depth ratio 1.2, width ratio 2.5 and an upstream channel length of 600 (600 / 500
    // = 1.2) give the message at the upstream section.
    void judge(const XsRow& up, const XsRow& row) {
        const float diffHV = std::fabs(valueOf(row.velHead) - valueOf(up.velHead));
        // A downstream conveyance ratio of 0 makes the K ratio 0 without dividing.
        const std::optional<float> kRatio = valueOf(row.convRatio) == 0.0f
                                                ? std::optional<float>(0.0f)
                                                : ratioOrZero(valueOf(row.convRatio), valueOf(up.convRatio));
        const std::optional<float> twRatio = ratioOrZero(valueOf(row.topWidAct), valueOf(up.topWidAct));
        const std::optional<float> depthRatio = ratioOrZero(valueOf(row.maxChlDepth), valueOf(up.maxChlDepth));
        const float lengthRatio = valueOf(up.rlenChl) / 500.0f;
        // An undetermined (-9999) upstream value leaves no ratio and skips the pair.
        if (!kRatio || !twRatio || !depthRatio) return;
        if (diffHV > 0.5f && !strictlyBetween(*kRatio, 0.7f, 1.4f) && !strictlyBetween(*depthRatio, 0.9f, 1.1f) &&
            !strictlyBetween(*twRatio, 0.5f, 2.0f) && lengthRatio > 1.1f)
            out_.messageA("XS SP 01",
                          {"Diff. HV = " + common::formatNumber(diffHV, "####0.00") +
                               " ; Kratio = " + common::formatNumber(*kRatio, "###0.00") +
                               " ; Depth Ratio = " + common::formatNumber(*depthRatio, "###0.00"),
                           "TopWdthAct ratio = " + common::formatNumber(*twRatio, "###0.00") +
                               " ; Length Chl Up / 500 = " + common::formatNumber(lengthRatio, "###0.00"),
                           "Change in HV > 0.5", "K ratio < 0.7 or K ratio > 1.4",
                           "Depth ratio < 0.9 or Depth ratio > 1.1",
                           "TopWdthAct ratio < 0.5 or TopWdthAct ratio > 2.0", "and Length Chnl up / 500 > 1.1",
                           "addtional cross sections may need to be added between",
                           "river station up and river station dn."},
                          placeOf(up));
    }

    SectionMessages& out_;
    std::optional<XsRow> previous_;
};

// A line of the list that follows XS SP 02, given as a further text line of the message (whose
// text lines begin in column 10).
std::string afterTextColumn(const ReportLine& line) { return line.str().substr(9); }

void writeInterpolatedSections(CheckReport& report, const std::vector<app::SectionLocation>& interpolated) {
    // With no interpolated sections, XS SP 02 is not written at all.
    if (interpolated.empty()) return;
    std::vector<std::string> text = {"This is an interpolated cross section.",
                                     "Interpolation of the cross sections should be performed only",
                                     "when all of the following conditions are met.",
                                     "Change in velocity head > 0.5",
                                     "Conveyance Ratio < 0.7 or Conveyance Ratio > 1.4",
                                     "Hydraulic Depth Ratio < 0.9 or Hydraulic Depth Ratio > 1.1",
                                     "Top Wdth Act Ratio < 0.5 or Top Wdth Act Ratio > 2.0",
                                     "Length Chnl Up / 500 > 1.1",
                                     "Please review the file with no interpolation and select the",
                                     "cross sections that meet the above criteria to consider",
                                     "interpolation.",
                                     "The following is the list of interpolated cross section:"};
    const auto sameText = [](const std::string& a, const std::string& b) { return checkdb::compareText(a, b) == 0; };
    const app::SectionLocation* before = nullptr;
    for (const app::SectionLocation& entry : interpolated) {
        // River and reach are compared with the database's text comparison, the same rule the
        // listing uses.
        const bool newReach =
            before == nullptr || !sameText(entry.river, before->river) || !sameText(entry.reach, before->reach);
        // A repeat of the last station in the same reach is skipped, so each interpolated station
        // is listed once.
        if (!newReach && entry.station == before->station) continue;
        // A river,reach line starts each new reach, and its stations follow beneath it.
        if (newReach) text.push_back(afterTextColumn(ReportLine().tab(15).text(entry.river + "," + entry.reach)));
        text.push_back(afterTextColumn(ReportLine().tab(20).number(entry.station)));
        before = &entry;
    }
    // All interpolated sections go into one message under the spacing heading.
    report.messageA("XS SP 02", text, Place{}, kNoLocationLine);
}

// ---- 5. ineffective flow check ----

void writeIneffectiveFlowCheck(CheckReport& report, Database& db) {
    // The left join repeats a geometry row once per matching tmp row, and the ordering keeps those
    // repeats next to each other.
    Statement rows = db.prepare(
        "SELECT geometry.rowid AS rowid_, geometry.river_id, geometry.reach_id, geometry.rs, geometry.leveeopt_l, "
        "geometry.leveeopt_r, geometry.ineffnum, geometry.ineffopt, tmp.struc, tmp.secno_1, tmp.secno_2 "
        "FROM geometry LEFT JOIN tmp ON "
        "(geometry.river_id = tmp.river_id AND geometry.reach_id = tmp.reach_id AND geometry.rs = tmp.rs) "
        "ORDER BY geometry.rowid, tmp.rowid");
    std::optional<std::int64_t> previousRow;
    while (rows.step()) {
        const checkdb::Row row = rows.row();
        // A location that several structure-order rows share is judged once.
        const std::int64_t rowid = row.integer("rowid_");
        // Repeats of the same geometry rowid are skipped, so each location gets at most one
        // message per levee side.
        if (previousRow && *previousRow == rowid) continue;
        previousRow = rowid;
        Place place;
        place.river = row.text("river_id");
        place.reach = row.text("reach_id");
        place.station = row.getSingle("rs");
        // Each side equal to -1 gives its own XS IF 01 message, so one station can get two.
        if (row.integer("leveeopt_l") == -1)
            report.messageA("XS IF 01",
                            {"Left Levee option is used at this river station", kLeveeQelp, "for levees are met."},
                            place);
        if (row.integer("leveeopt_r") == -1)
            report.messageA("XS IF 01",
                            {"Right Levee option is used at this river station", kLeveeQelp, "for levees are met."},
                            place);
    }
}

// ---- 6. discharge check ----

struct ReachGroup {
    std::string river;
    std::string reach;
    bool changes = false;
    bool longLengths = false;
};

bool slopeMethodIsNotAverageConveyance(const std::string& method) {
    // The comparison ignores case and surrounding blanks; an empty method counts as average
    // conveyance, so it never gives XS BC 01.
    const std::string m = common::toUpper(common::trim(method));
    return !m.empty() && m != "AVERAGE CONVEYANCE";
}

class DischargeCheck {
public:
    DischargeCheck(SectionMessages& out, const app::WorkingState& state)
        : out_(out), otherSlopeMethod_(slopeMethodIsNotAverageConveyance(state.facts.frictionSlopeMethod)) {}

    void row(const XsRow& row) {
        const int code = row.sectionCode();
        // Structure rows are skipped entirely, so previous_ is always the last non-structure row.
        if (code == kStructureRowCode) return;
        // The first section of each reach only opens its group; it has nothing upstream to be
        // compared with.
        if (!previous_ || !sameReach(*previous_, row))
            groups_.push_back({row.river, row.reach});
        else
            judge(*previous_, row, code, groups_.back());
        // A later code 2 row is compared with this value, which may come from an earlier reach;
        // before any code 3 row it is 0.
        if (code == 3) lastSection3Q_ = valueOf(row.qTotal);
        previous_ = row;
    }

    // XS DC 02 for each reach whose discharge never changes; the reach groups.
    const std::vector<ReachGroup>& finish() {
        // A reach with a single section never sets changes, so it also gets XS DC 02. This must
        // run before the discharge messages are written.
        for (const ReachGroup& group : groups_)
            if (!group.changes)
                out_.messageA("XS DC 02", {"Constant dicharge used for the " + group.river + "," + group.reach},
                              reachPlace(group.river, group.reach), kNoLocationLine);
        return groups_;
    }

private:
    void judge(const XsRow& up, const XsRow& row, int code, ReachGroup& group) {
        const float q = valueOf(row.qTotal);
        const float upQ = valueOf(up.qTotal);
        // Upstream 1200 and here 1000 give XS DC 01 at this section.
        if (upQ > q) out_.messageA("XS DC 01", {"Discharge decreases in the downstream direction."}, placeOf(row));
        if (code == 2 && q != lastSection3Q_)
            out_.messageA("XS DC 03",
                          {"Discharge is different between the upstream side and downstream",
                           "side of the structure"},
                          placeOf(row));
        const bool plainOrSection4 = code == kPlainSectionCode || code == 4;
        const float qLob = valueOf(row.qLob), qRob = valueOf(row.qRob);
        const float upQLob = valueOf(up.qLob), upQRob = valueOf(up.qRob);
        // XS DC 04 and XS DC 05 need the overbank flows to swap sides between the two sections,
        // and they are placed at the upstream section.
        if (plainOrSection4 && qLob == 0.0f && qRob != 0.0f && upQRob == 0.0f && upQLob != 0.0f)
            out_.messageA("XS DC 04",
                          {"There is no flow on the left overbank at the downstream",
                           "cross section. There is no flow on the right overbank at this section."},
                          placeOf(up));
        if (plainOrSection4 && qRob == 0.0f && upQLob == 0.0f && qLob != 0.0f && upQRob != 0.0f)
            out_.messageA("XS DC 05",
                          {"There is no flow on the right overbank at the downstream",
                           "cross section. There is no flow on the left overbank at this section."},
                          placeOf(up));
        if (upQ != q) group.changes = true;
        if (valueOf(row.rlenChl) > 500.0f && otherSlopeMethod_) group.longLengths = true;
    }

    SectionMessages& out_;
    bool otherSlopeMethod_;
    std::vector<ReachGroup> groups_;
    std::optional<XsRow> previous_;
    float lastSection3Q_ = 0.0f;
};

// ---- 7. location check ----

// A section too far upstream of the critical depth section just below it in the same reach.
class LocationCheck {
public:
    explicit LocationCheck(SectionMessages& out) : out_(out) {}

    void row(const XsRow& row) {
        // Both rows must be non-structure rows of one reach, and the downstream depth and width
        // must be nonzero.
        if (previous_ && sameReach(*previous_, row) && previous_->sectionCode() != kStructureRowCode &&
            row.sectionCode() != kStructureRowCode && valueOf(row.maxChlDepth) != 0.0f &&
            valueOf(row.topWidAct) != 0.0f)
            judge(*previous_, row);
        previous_ = row;
    }

private:
    void judge(const XsRow& up, const XsRow& row) {
        const auto h = quotient(valueOf(up.rlenChl), valueOf(row.topWidAct));
        const auto i = quotient(valueOf(up.maxChlDepth), valueOf(row.maxChlDepth));
        const auto j = quotient(valueOf(up.topWidAct), valueOf(row.topWidAct));
        // The downstream water surface must equal its critical water surface exactly. For example,
        // an upstream channel length of 300 over a downstream width of 200 gives 1.5, depths 6
        // over 5 give 1.2, and widths 250 over 200 give 1.25; all exceed 1.1, so XS LC 01 is
        // written.
        if (h && i && j && valueOf(row.wSel) == valueOf(row.critWs) && *h > 1.1f && *i > 1.1f && *j > 1.1f)
            out_.messageA("XS LC 01",
                          {"Lenchl Up/TopwdthAct Dn = " + common::formatNumber(*h, "###0.00"),
                           "MaxChlDpth Up/MaxChlDpth Dn = " + common::formatNumber(*i, "###0.00"),
                           "TopwdthAct Up/TopwdthAct Dn = " + common::formatNumber(*j, "###0.00"),
                           "This cross section is located too far upstream from the",
                           "critical depth cross section."},
                          placeOf(up));
    }

    SectionMessages& out_;
    std::optional<XsRow> previous_;
};

// ---- 8. boundary condition check ----

// The stream of a boundary condition ("river,reach") as a place.
Place streamPlace(const std::string& stream) {
    // The stream is split at its first comma; with no comma the whole text is the river and the
    // reach is empty.
    const std::size_t comma = stream.find(',');
    if (comma == std::string::npos) return reachPlace(stream, "");
    return reachPlace(stream.substr(0, comma), stream.substr(comma + 1));
}

void writeBoundaryConditionCheck(CheckReport& report, const app::WorkingState& state,
                                 const std::vector<ReachGroup>& groups) {
    const app::ReportFacts& facts = state.facts;
    // XS BC 01 needs more than one reach group, and it is then written for each group flagged with
    // long lengths.
    if (groups.size() > 1 && slopeMethodIsNotAverageConveyance(facts.frictionSlopeMethod))
        for (const ReachGroup& group : groups)
            if (group.longLengths)
                report.messageA("XS BC 01",
                                {"The name of  the stream is " + group.river + "," + group.reach,
                                 "(" + facts.frictionSlopeMethod + ") method was used.",
                                 "For HEC-RAS program average conveyance method should be selected."},
                                reachPlace(group.river, group.reach), kNoLocationLine);

    const std::string natural = common::trim(state.naturalProfileName);
    const std::string floodway = common::trim(state.floodwayProfileName);
    for (const app::BoundaryCondition& condition : facts.boundaryConditions) {
        const std::string profile = common::trim(condition.profile);
        // The floodway profile's name counts only while a floodway profile is chosen.
        if (profile != natural && !(state.floodwayProfile != 0 && profile == floodway)) continue;
        const std::string downstream = common::trim(condition.downstream);
        const std::string upstream = common::trim(condition.upstream);
        // Downstream and upstream boundaries give separate XS BC 02 messages, and a blank one
        // gives none.
        if (!downstream.empty())
            report.messageA("XS BC 02",
                            {"The name of the stream is " + condition.stream,
                             downstream + " is specified as the downstream boundary", "for profile " + profile},
                            streamPlace(condition.stream), kNoLocationLine);
        if (!upstream.empty())
            report.messageA("XS BC 02",
                            {"The name of the stream is " + condition.stream,
                             upstream + " is specified as the upstream boundary", "for profile " + profile},
                            streamPlace(condition.stream), kNoLocationLine);
    }

    const char* const moreThanLimit = "It should not be more than 0.01.";
    // Only values strictly above 0.01 are reported, so a tolerance of exactly 0.01 passes.
    if (facts.wsTolerance > kLimit)
        report.messageA("XS BC 03",
                        {"Water surface calculation tolerance is " + singleText(facts.wsTolerance), moreThanLimit},
                        Place{}, kNoLocationLine);
    if (facts.criticalDepthTolerance > kLimit)
        report.messageA("XS BC 03",
                        {"Critical depth calculation tolerance is " + singleText(facts.criticalDepthTolerance),
                         moreThanLimit},
                        Place{}, kNoLocationLine);
    // Iterations are reported only below 20; 20 itself passes.
    if (facts.maxIterations < 20.0f)
        report.messageA("XS BC 03",
                        {"Maximum number of iterations is " + singleText(facts.maxIterations),
                         "It should not be less than 20."},
                        Place{}, kNoLocationLine);
    if (facts.flowToleranceFactor > kLimit)
        report.messageA("XS BC 03",
                        {"Flow tolerance factor is " + singleText(facts.flowToleranceFactor), moreThanLimit}, Place{},
                        kNoLocationLine);

    // Regimes other than supercritical and mixed give no message.
    const std::string regime = common::toUpper(common::trim(facts.flowRegime));
    if (regime == "SUPERCRITICAL FLOW")
        report.messageA("XS FR 01", {"The profile is computed as supercritical flow regime."}, Place{},
                        kNoLocationLine);
    else if (regime == "MIXED FLOW")
        report.messageA("XS FR 02", {"The profile is computed as mixed flow regime."}, Place{}, kNoLocationLine);
}

// ---- 9. lateral weirs check ----

void writeLateralWeirsCheck(CheckReport& report, const app::WorkingState& state) {
    for (const app::LateralStructure& entry : state.facts.lateralStructures) {
        // Only lateral structures whose criteria value is 0 give LW GD 01.
        if (entry.wsCriteria != 0) continue;
        const Place place{entry.river, entry.reach, entry.station, std::nullopt, entry.type};
        report.messageB("LW GD 01",
                        {"Lateral weir flow computations are based upon the 'Energy Grade'.",
                         "The computations should be based on the 'Water Surface'. Please select",
                         "proper 'weir flow reference' criteria in Lateral Weir Embankment window."},
                        place);
    }
}

}  // namespace

ReportTitle xsReportTitle() {
    ReportTitle title;
    title.titleTab = 26;
    title.title = "HYDROVET Program, XS Check";
    title.subtitleTab = 18;
    title.subtitle = "Cross Section Location and Alignment Review";
    title.emptyLinesAfterTitles = 2;
    return title;
}

// The column positions repeat the tabs Listing::row uses, and 75 matches the dash rule written
// after the listing.
ListingHeadings xsListingHeadings() {
    return ListingHeadings{{{1, "SECNO"},
                            {10, "Len Lob"},
                            {20, "Len Chl"},
                            {30, "Len Rob"},
                            {40, "TopWdthAct"},
                            {55, "Q Total"},
                            {65, "Flow Code"}},
                           75};
}

CheckResult XSCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock) {
    CheckReport report("XSCheck", state.projectBase + kXsReportSuffix, clock);
    try {
        Database db = Database::open(state.checkDatabasePath());
        // The flow-code updates and the report share one transaction, which is committed only
        // after report.end succeeds.
        checkdb::Transaction transaction(db);
        report.create();
        report.header(state, xsReportTitle());

        // One walk over the rows lists the sections and judges them for the distance, spacing,
        // discharge and location checks, whose messages wait for their sections.
        SectionMessages distance, spacing, discharge, location;
        Listing listing(report, db, state);
        DistanceCheck distanceCheck(distance, state.facts.junctionLengths);
        SpacingCheck spacingCheck(spacing);
        DischargeCheck dischargeCheck(discharge, state);
        LocationCheck locationCheck(location);
        report.listingHeadings(xsListingHeadings());
        // Copy rows are only listed, to store their flow code; no check judges them.
        forEachXsRow(db, state.naturalProfile, [&](const XsRow& row, bool copy) {
            listing.row(row, copy);
            if (copy) return;
            distanceCheck.row(row);
            spacingCheck.row(row);
            dischargeCheck.row(row);
            locationCheck.row(row);
        });
        // finish runs after the walk so that its XS DC 02 messages join the discharge messages
        // before they are written.
        const std::vector<ReachGroup> groups = dischargeCheck.finish();
        report.line(dashes(75));
        writeLegend(report);

        report.section(3, "DISTANCE CHECK", 16);
        distance.writeTo(report);
        report.section(2, "SPACING CHECK", 14);
        spacing.writeTo(report);
        // Interpolated sections are written under the spacing heading, after the held spacing
        // messages.
        writeInterpolatedSections(report, state.facts.interpolatedSections);
        report.section(2, "INEFFECTIVE FLOW CHECK", 23);
        writeIneffectiveFlowCheck(report, db);
        report.section(2, "DISCHARGE CHECK", 16);
        discharge.writeTo(report);
        report.section(2, "LOCATION CHECK", 15);
        location.writeTo(report);
        report.section(2, "BOUNDARY CONDITION CHECK", 24);
        writeBoundaryConditionCheck(report, state, groups);
        report.section(2, "LATERAL WEIRS CHECK", 23);
        writeLateralWeirsCheck(report, state);
        report.end();
        transaction.commit();
    } catch (...) {
        // Any exception from opening the database onward ends the report through report.fail,
        // without committing.
        report.fail(ui);
    }
    return report.result();
}

}  // namespace hydrovet::checks
