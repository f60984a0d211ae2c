/*
 * Writes the NT report on Manning's n values and transition loss coefficients from the table `nt`,
 * in four passes that each start their own walk. The listing walk prints every row, inserts the
 * lateral structures from lateralStructuresBefore and collects per-field minima and maxima for the
 * summary. The roughness and transition passes treat consecutive rows with equal river, reach,
 * station and structure label as one cross section. The roughness pass judges all n values of a
 * group together, and the transition pass judges only the group's first row. The structure pass
 * takes each structure listed in `tmp` and compares the channel n values of the sections around
 * it.
 */
#include "checks/nt_check.h"

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "checks/lateral_between.h"
#include "checks/section_code.h"
#include "common/numbers.h"
#include "common/report_line.h"
#include "common/text.h"

namespace hydrovet::checks {

namespace {

using checkdb::Database;
using checkdb::Row;
using checkdb::Statement;
using common::ReportLine;
using common::singleText;

// The value a Null coefficient counts as in the transition loss check.
constexpr float kMissingCoefficient = -8888.88f;
// Starting values of the summary; a field without any value keeps them.
constexpr float kNoMinimum = 99999.0f;
constexpr float kNoMaximum = -99999.0f;
// The largest drop of the channel n value towards a structure that passes (single precision).
constexpr float kStructureNTolerance = 0.00501f;

constexpr const char* kOverbankLow = "The n value for overbank is usually larger then 0.035.";
constexpr const char* kReevaluate = "The n value should be reevaluated.";
constexpr const char* kBuildings = "The n value should be reevaluated if it is not representing the buildings.";
constexpr const char* kTableB4 = "the Table B.4 of HEC-RAS hydraulics Reference Manual.";

// One row of `nt`.
struct NtRow {
    std::string river;
    std::string reach;
    std::optional<float> rs;
    // struc stays optional so that the listing can print "-----" for a Null label, while grouping
    // and places treat Null like an empty label.
    std::optional<std::string> struc;
    std::optional<float> nLob, nChl, nRob, cntr, exp;
    std::optional<int> secno1, secno2;
    std::optional<float> newCC, newCE, dobDc, fc2Fc1;
};

NtRow readRow(const Row& row) {
    NtRow r;
    r.river = row.text("river_id");
    r.reach = row.text("reach_id");
    r.rs = row.getSingle("rs");
    r.struc = row.getText("struc");
    r.nLob = row.getSingle("nLob");
    r.nChl = row.getSingle("nChl");
    r.nRob = row.getSingle("nRob");
    r.cntr = row.getSingle("cntr");
    r.exp = row.getSingle("exp");
    r.secno1 = row.getSmallInt("secno_1");
    r.secno2 = row.getSmallInt("secno_2");
    r.newCC = row.getSingle("newCC");
    r.newCE = row.getSingle("newCE");
    r.dobDc = row.getSingle("dob_dc");
    r.fc2Fc1 = row.getSingle("fc2_fc1");
    return r;
}

bool sameText(const std::string& a, const std::string& b) { return checkdb::compareText(a, b) == 0; }

// Rows of one cross section: equal river, reach, station and "struc".
bool sameGroup(const NtRow& a, const NtRow& b) {
    // A Null label and an empty one fall into the same group here, and two rows without a station
    // also match.
    return sameText(a.river, b.river) && sameText(a.reach, b.reach) && a.rs == b.rs &&
           sameText(a.struc.value_or(""), b.struc.value_or(""));
}

// Walks `nt` in the table's own order.
void forEachNtRow(Database& db, const std::function<void(const NtRow&)>& visit) {
    Statement rows = db.prepare("SELECT nt.* FROM nt ORDER BY rowid");
    while (rows.step()) visit(readRow(rows.row()));
}

// A listing value: its number text, or "-----" when the field is empty.
std::string listingValue(const std::optional<float>& value) { return value ? singleText(*value) : "-----"; }
std::string listingValue(const std::optional<std::string>& value) {
    return value ? common::trim(*value) : "-----";
}

Place placeOf(const NtRow& row) {
    Place place;
    place.river = row.river;
    place.reach = row.reach;
    place.station = row.rs;
    place.structure = common::trim(row.struc.value_or(""));
    return place;
}

// Smallest and largest non-empty value of one field.
struct Range {
    float minimum = kNoMinimum;
    float maximum = kNoMaximum;
    void add(const std::optional<float>& value) {
        // Null values are skipped, so 0.03, Null and 0.05 give a range of 0.03 to 0.05.
        if (!value) return;
        if (*value < minimum) minimum = *value;
        if (*value > maximum) maximum = *value;
    }
};

// ---- listing and summary ----

void writeListing(CheckReport& report, Database& db, const app::WorkingState& state) {
    report.listingHeadings(ntListingHeadings());
    Range lob, rob, chl, cntr, exp;
    std::optional<NtRow> previous;
    forEachNtRow(db, [&](const NtRow& row) {
        // The first row has no previous row, so no lateral structure can come before it.
        if (previous) {
            const auto between = lateralStructuresBefore(state.facts.lateralStructures,
                                                         {previous->river, previous->reach, previous->rs},
                                                         {row.river, row.reach, row.rs});
            for (const app::LateralStructure& entry : between) report.line(lateralStructureLine(entry, entry.type));
        }
        report.riverReach(row.river, row.reach);
        ReportLine line;
        // The first row of a group prints station, label, n values and coefficients. Later rows of
        // the same group print only their three n values, in the same columns, with the first
        // columns left empty.
        if (!previous || !sameGroup(*previous, row)) {
            line.tab(2).text(listingValue(row.rs)).tab(10).text(listingValue(row.struc));
            line.tab(30).text(listingValue(row.nLob)).tab(40).text(listingValue(row.nChl));
            line.tab(50).text(listingValue(row.nRob)).tab(60).text(listingValue(row.cntr));
            line.tab(70).text(listingValue(row.exp));
        } else {
            line.tab(2).tab(10).tab(30).text(listingValue(row.nLob)).tab(40).text(listingValue(row.nChl));
            line.tab(50).text(listingValue(row.nRob));
        }
        report.line(line);
        // Every row feeds the summary, continuation rows included.
        lob.add(row.nLob);
        rob.add(row.nRob);
        chl.add(row.nChl);
        cntr.add(row.cntr);
        exp.add(row.exp);
        previous = row;
    });
    report.line(dashes(80));
    report.emptyLines(1);

    report.line("---Summary of Statistics---");
    report.line(ReportLine().tab(30).text("Minimum").tab(45).text("Maximum"));
    const std::pair<const char*, const Range*> summary[] = {
        {"Left Overbank n Value:", &lob},   {"Right Overbank n Value:", &rob}, {"Channel n Value:", &chl},
        {"Contraction Coefficient:", &cntr}, {"Expansion   Coefficient:", &exp}};
    for (const auto& [label, range] : summary)
        report.line(ReportLine().text(label).tab(30).number(range->minimum).tab(45).number(range->maximum));
}

// ---- roughness coefficient check ----

struct NGroup {
    NtRow last;  // the group's last row: its location
    // Only non-Null values are kept, so a list may be shorter than the group's row count, or
    // empty.
    std::vector<float> left, right, channel;
};

void judgeRoughness(CheckReport& report, const NGroup& group) {
    const Place place = placeOf(group.last);
    const float low = 0.035f;
    const float high = 0.20f;

    const auto overbank = [&](const std::vector<float>& values, bool zeroCounts, const char* lowText,
                              const char* highText) {
        if (values.empty()) return;
        bool inRange = false, someLow = false, someHigh = false;
        for (const float v : values) {
            // A zero is counted only when zeroCounts is set, and a counted zero is low. The high
            // test applies to every value, though a zero can never exceed 0.20.
            const bool counted = zeroCounts || v != 0.0f;
            if (counted && v >= low && v <= high) inRange = true;
            if (counted && v < low) someLow = true;
            if (v > high) someHigh = true;
        }
        // RC 01 needs some low value and no value in range. Left values {0, 0.03} give it, since
        // the zero is ignored. Right values {0, 0.05} do not, because 0.05 is in range.
        if (!inRange && someLow) report.messageA("NT RC 01", {lowText, kOverbankLow, kReevaluate}, place);
        if (someHigh) report.messageA("NT RC 02", {highText, kBuildings}, place);
    };
    // Left overbank: zero values are ignored. Right overbank: a zero counts as low.
    overbank(group.left, false, "Left overbank n value is less than 0.035",
             "Left overbank n value is more than 0.20");
    overbank(group.right, true, "Right overbank n value is less than 0.035",
             "Right overbank n value is more than 0.20");

    // RC 03 is written only when every channel value is at most 0.025, and RC 04 only when every
    // value is above 0.1. A group with no channel value gets neither.
    if (!group.channel.empty()) {
        bool someAbove = false, someAtMost = false;
        for (const float v : group.channel) {
            if (v > 0.025f) someAbove = true;
            if (v <= 0.1f) someAtMost = true;
        }
        if (!someAbove)
            report.messageA("NT RC 03",
                            {"Channel n value is equal to or less than 0.025",
                             "The n value of the channel is usually larger than 0.025.",
                             "The n value should be reevaluated it if is not representing a", "concrete lined channel."},
                            place, 10);
        if (!someAtMost)
            report.messageA("NT RC 04",
                            {"Channel n value is more than 0.1",
                             "The n value of the channel is usually between 0.025 and 0.10.",
                             "The n value should be reevaluated if it is not obtained by averaging the n values",
                             "of the low flow channel and the bank slopes."},
                            place, 10);
    }

    // Only a group with exactly one left and one right value is compared, and m is its smallest
    // channel value. Left 0.04, right 0.05 and channel values 0.06 and 0.05 give m 0.05, which is
    // not below either overbank, so RC 05 is written.
    if (group.left.size() == 1 && group.right.size() == 1) {
        float m = 9999.0f;
        for (std::size_t i = 0; i < group.channel.size(); ++i)
            if (i == 0 || group.channel[i] < m) m = group.channel[i];
        const float left = group.left.front();
        const float right = group.right.front();
        if (m >= left && m >= right)
            report.messageA("NT RC 05",
                            {"The left overbank n value of " + singleText(left) + " and the right overbank n value",
                             "of " + singleText(right) + " are less than or equal to the channel n value of " +
                                 singleText(m),
                             "The overbank n values should be reevaluated."},
                            place);
    }
}

void writeRoughnessCheck(CheckReport& report, Database& db) {
    std::optional<NGroup> group;
    forEachNtRow(db, [&](const NtRow& row) {
        // A group is judged when a row of another group arrives, and the last one after the walk.
        // A label that repeats further down the table starts a separate group.
        if (group && !sameGroup(group->last, row)) {
            judgeRoughness(report, *group);
            group.reset();
        }
        if (!group) group.emplace();
        group->last = row;
        if (row.nLob) group->left.push_back(*row.nLob);
        if (row.nRob) group->right.push_back(*row.nRob);
        if (row.nChl) group->channel.push_back(*row.nChl);
    });
    if (group) judgeRoughness(report, *group);
}

// ---- transition loss coefficient check ----

std::string coefficientsLine(float contraction, float expansion) {
    return "Contraction and expansion loss coefficients are " + singleText(contraction) + " and " +
           singleText(expansion);
}

void judgeTransition(CheckReport& report, const NtRow& row) {
    // A Null coefficient becomes -8888.88, which equals none of the standard values tested below.
    const float cntr = row.cntr.value_or(kMissingCoefficient);
    const float exp = row.exp.value_or(kMissingCoefficient);
    const std::string struc = row.struc.value_or("");
    const int code = sectionCode(row.secno1, row.secno2, struc, SectionCodeForm::Transition);
    // The structure rules apply only when the contraction differs from 0.3 and the expansion from
    // 0.5. A row with 0.3 and any expansion, or with any contraction and 0.5, passes them.
    const bool differs = cntr != 0.3f && exp != 0.5f;

    Place place = placeOf(row);
    // Only codes 1 to 4 give a section number in the location line.
    if (code >= 1 && code <= 4) place.section = code;

    if (code == 2 || code == 3 || code == 4 || code == kTransitionBridgeCode) {
        const std::string thisIs =
            "This is section " + (code == kTransitionBridgeCode ? common::trim(struc) : std::to_string(code));
        // Ratios that the coefficient computation left empty count as 0.
        const float dobDc = row.dobDc.value_or(0.0f);
        // With no depth ratio, the section is expected to use 0.3 and 0.5.
        if (differs && dobDc == 0.0f) {
            report.messageA("NT TL 01",
                            {thisIs, coefficientsLine(cntr, exp), "They should be equal to 0.3 and 0.5 respectively."},
                            place);
        } else if (differs) {
            const float newCE = row.newCE.value_or(0.0f);
            const float lowCE = newCE - 0.2f;
            const float highCE = newCE + 0.2f;
            // The expansion must lie strictly inside newCE plus or minus 0.2. With newCE 0.6 the
            // range is 0.4 to 0.8, so an expansion of 0.9 falls outside and is reported.
            if (!(exp > lowCE && exp < highCE))
                report.messageA("NT TL 01",
                                {thisIs, coefficientsLine(cntr, exp),
                                 "Hydraulic depth ratio is " + common::formatNumber(dobDc, "####0.00"),
                                 "Froude Number ratio is " + common::formatNumber(row.fc2Fc1.value_or(0.0f), "####0.00"),
                                 "Expansion loss coefficient is " + common::printedNumber(exp),
                                 "It is outside the range of " + common::formatNumber(lowCE, "###0.00") + " and " +
                                     common::formatNumber(highCE, "###0.00") + " computed by the equations",
                                 "from HEC-RAS Hydraulics Reference Manual."},
                                place);
            // newCC is read as the width ratio. Above 0 and below 0.25, the contraction must be
            // 0.3 to 0.5; above 0.25 and below 0.5, it must be 0.1 to 0.3; above 0.5 and below 1,
            // it must equal 0.1. A ratio of exactly 0.25 or 0.5, of 0 or less, or of 1 or more is
            // not judged.
            const float w = row.newCC.value_or(0.0f);
            const bool narrow = w > 0.0f && w < 0.25f;
            if (!narrow) {
                // A ratio of 0.4 with a contraction of 0.4 gives this message.
                if (w > 0.25f && w < 0.5f && (cntr < 0.1f || cntr > 0.3f))
                    report.messageA("NT TL 01",
                                    {thisIs, coefficientsLine(cntr, exp),
                                     "Width ratio is " + common::formatNumber(w, "###0.00"),
                                     "Contraction loss coefficient is " + singleText(cntr),
                                     "It is outside the range of 0.1 and 0.3 from", kTableB4},
                                    place);
                else if (w > 0.5f && w < 1.0f && cntr != 0.1f)
                    report.messageA("NT TL 01",
                                    {thisIs, "Width ratio is " + common::formatNumber(w, "###0.00"),
                                     "Contraction loss coefficient is " + singleText(cntr), "It is not equal to 0.1 from",
                                     kTableB4},
                                    place);
            }
            if (narrow && (cntr < 0.3f || cntr > 0.5f))
                report.messageA("NT TL 01",
                                {thisIs, coefficientsLine(cntr, exp),
                                 "Width ratio is " + common::formatNumber(w, "##0.00"),
                                 "Contraction loss coefficient is " + singleText(cntr),
                                 "It is outside the range of 0.3 and 0.5 from ", kTableB4},
                                place);
        }
        // Sections next to a structure never reach the TL 02 test below.
        return;
    }
    // Every other code except kTransitionOtherStructure expects exactly 0.1 and 0.3. Either one
    // differing, or a Null coefficient, gives TL 02.
    if (code != kTransitionOtherStructure && (cntr != 0.1f || exp != 0.3f))
        report.messageA("NT TL 02",
                        {coefficientsLine(cntr, exp),
                         "respectively. However, this cross section is not at the structure.",
                         "They should be equal to 0.1 and 0.3."},
                        place);
}

void writeTransitionCheck(CheckReport& report, Database& db) {
    std::optional<NtRow> previous;
    forEachNtRow(db, [&](const NtRow& row) {
        // Only the first row of each group is judged, so continuation n-value rows add no
        // transition messages.
        if (!previous || !sameGroup(*previous, row)) judgeTransition(report, row);
        previous = row;
    });
}

// ---- roughness coefficient at structures ----

struct Tracked {
    bool found = false;
    // found tells whether n and station were set; the -9999 values are never reported without it.
    float n = -9999.0f;
    float station = -9999.0f;
};

// What identifies a run of rows: the label of internal rows, the section number of plain rows.
struct RunKey {
    // Internal rows compare by label, as the database compares text, and plain rows by section
    // number. An internal row and a plain row never form one run.
    bool internal = false;
    std::string label;
    int section = 0;
    bool operator==(const RunKey& other) const {
        return internal == other.internal && section == other.section && sameText(label, other.label);
    }
};

void judgeStructure(CheckReport& report, Statement& oddRows, Statement& evenRows, const Row& structure) {
    const std::string river = structure.text("river_id");
    const std::string reach = structure.text("reach_id");
    const std::optional<float> station = structure.getSingle("rs");
    const std::string struc = structure.text("struc");
    // The first two characters of the label pick the kind: "Mu" structures are skipped, and "Br"
    // turns on the bridge opening comparison.
    const std::string kind = struc.substr(0, 2);
    if (kind == "Mu") return;
    const bool bridge = kind == "Br";
    // An odd oddeven selects the rows keyed by secnostruc1 and reads their secno_1; an even one
    // uses secnostruc2 and secno_2.
    const bool odd = structure.integer("oddeven") % 2 != 0;

    Statement& rows = odd ? oddRows : evenRows;
    // The caller prepares both statements once, and they are bound again for each structure.
    rows.bindAll({river, reach, station});

    std::array<Tracked, 5> sections{};  // 1 to 4
    Tracked upstream, downstream;
    std::optional<RunKey> previousKey;
    while (rows.step()) {
        const NtRow row = readRow(rows.row());
        // Rows without a channel n are skipped before previousKey is updated, so they neither
        // start nor end a run.
        if (!row.nChl) continue;
        const float n = *row.nChl;
        const std::string label = common::trim(row.struc.value_or(""));
        RunKey key;
        Tracked* target = nullptr;
        if (!label.empty()) {
            key.internal = true;
            key.label = label;
            // Internal rows ending in "Up" or "Dn" feed the upstream or downstream opening. Other
            // labels serve only as run keys.
            if (label.size() >= 2 && label.compare(label.size() - 2, 2, "Up") == 0) target = &upstream;
            else if (label.size() >= 2 && label.compare(label.size() - 2, 2, "Dn") == 0) target = &downstream;
        } else {
            const std::optional<int> secno = odd ? row.secno1 : row.secno2;
            // A plain row without its section number aborts the whole check, which then fails
            // through the catch in NTCheck.
            if (!secno) throw std::runtime_error("a plain row of a structure has no section number");
            key.section = *secno;
            if (*secno >= 1 && *secno <= 4) target = &sections[static_cast<std::size_t>(*secno)];
        }
        const bool sameRun = previousKey && *previousKey == key;
        // The first row of a new run overwrites the tracked value, and later rows of the same run
        // keep the smallest n; a tie takes the later row's station. So section 2 rows 0.04 then
        // 0.035 keep 0.035, and a later separate section 2 run starting with 0.05 replaces it with
        // 0.05.
        if (target && (!sameRun || !target->found || n <= target->n)) {
            target->found = true;
            target->n = n;
            target->station = row.rs.value_or(-9999.0f);
        }
        previousKey = key;
    }

    const Tracked& n1 = sections[1];
    const Tracked& n2 = sections[2];
    const Tracked& n3 = sections[3];
    const Tracked& n4 = sections[4];
    const std::string label = common::trim(struc);
    if (n1.found && n2.found) {
        const float drop = n1.n - n2.n;
        // Section 2's n may fall below Section 1's by at most the tolerance. Section 1 at 0.04 and
        // Section 2 at 0.03 drop by 0.01, which is reported at Section 2's station.
        if (drop > kStructureNTolerance)
            report.messageA("NT RS 01",
                            {"This is Section 2.",
                             "Channel n value of " + singleText(n2.n) + " is less than the channel n value of " +
                                 singleText(n1.n),
                             "at Section 1."},
                            Place{river, reach, n2.station, 2, label});
    }
    if (n3.found && n4.found) {
        // The same rule on the downstream side, Section 3 against Section 4.
        const float drop = n4.n - n3.n;
        if (drop > kStructureNTolerance)
            report.messageA("NT RS 01",
                            {"This is Section 3.",
                             "Channel n value of " + singleText(n3.n) + " is less than the channel n value of " +
                                 singleText(n4.n),
                             "at Section 4."},
                            Place{river, reach, n3.station, 3, label});
    }
    // Structures other than bridges stop here.
    if (!bridge) return;
    // RS 02 is written when the opening's n is not smaller than the neighbouring section's,
    // equality included. It is placed at the structure's own station with no section number.
    if (n3.found && upstream.found && n3.n <= upstream.n)
        report.messageA("NT RS 02",
                        {"The channel n value of " + singleText(upstream.n) + " for the upstream internal bridge opening",
                         "section is equal or larger than the channel n value of " + singleText(n3.n) + " at Section 3.",
                         "Usually, the channel n value of the bridge opening section is",
                         "less than the channel n value of Section 3.",
                         "The selection of the n value(s) should be reevaluated."},
                        Place{river, reach, station, std::nullopt, label});
    if (n2.found && downstream.found && n2.n <= downstream.n)
        report.messageA("NT RS 02",
                        {"The channel n value of " + singleText(downstream.n) +
                             " for the downstream internal bridge opening",
                         "section is equal or larger than the channel n value of " + singleText(n2.n) + " at Section 2",
                         "Usually, the channel n value of the bridge opening section is",
                         "less than the channel n value of Section 2.",
                         "The selection of the n value(s) should be reevaluated."},
                        Place{river, reach, station, std::nullopt, label});
}

void writeStructureCheck(CheckReport& report, Database& db) {
    // Each distinct structure of `tmp` whose label is not a single blank is judged, and those with
    // the same oddeven come together.
    Statement structures = db.prepare(
        "SELECT DISTINCT [river_id],[reach_id],[rs],[struc],[oddeven] FROM tmp WHERE [struc] <> ' ' "
        "ORDER BY [oddeven]");
    Statement oddRows = db.prepare(
        "SELECT nt.* FROM nt WHERE [river_id]=? AND [reach_id]=? AND [secnostruc1]=? ORDER BY rowid");
    Statement evenRows = db.prepare(
        "SELECT nt.* FROM nt WHERE [river_id]=? AND [reach_id]=? AND [secnostruc2]=? ORDER BY rowid");
    while (structures.step()) judgeStructure(report, oddRows, evenRows, structures.row());
}

}  // namespace

ReportTitle ntReportTitle() {
    ReportTitle title;
    title.titleTab = 28;
    title.title = "HYDROVET Program: NT Check";
    title.subtitleTab = 15;
    title.subtitle = "Manning's n Value and Transition Loss Coefficient Review";
    title.emptyLinesAfterTitles = 1;
    return title;
}

ListingHeadings ntListingHeadings() {
    return ListingHeadings{
        {{1, "SECNO"}, {10, "STRUCTURE"}, {30, "NLOB"}, {40, "NCHL"}, {50, "NROB"}, {60, "CNTR"}, {70, "EXP"}}, 80};
}

// The four parts run in a fixed order inside one transaction. An exception in any part, including
// a missing section number in judgeStructure, sends the report to fail.
CheckResult NTCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock) {
    CheckReport report("NTCheck", state.projectBase + kNtReportSuffix, clock);
    try {
        Database db = Database::open(state.checkDatabasePath());
        checkdb::Transaction transaction(db);
        report.create();
        report.header(state, ntReportTitle());
        writeListing(report, db, state);
        report.section(3, "ROUGHNESS COEFFICIENT CHECK", 36);
        writeRoughnessCheck(report, db);
        report.section(1, "TRANSITION LOSS COEFFICIENT CHECK", 34);
        writeTransitionCheck(report, db);
        report.section(1, "ROUGHNESS COEFFICIENT AT STRUCTURES", 36);
        writeStructureCheck(report, db);
        report.end();
    } catch (...) {
        report.fail(ui);
    }
    return report.result();
}

}  // namespace hydrovet::checks
