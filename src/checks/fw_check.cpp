/*
 * Writes the floodway check report from the `fw` rows of the natural and floodway profiles. FwWalk
 * selects both profiles' rows in floodway-table order and pairs each floodway row with the latest
 * earlier natural row at the same location. The pairing ignores case, surrounding blanks and the
 * sign of a zero station. FWCheck runs that walk once for the listing and once for each of the
 * method, width, surcharge and discharge checks, and each judge function writes coded messages.
 * The starting water-surface check instead reads, for each matching boundary condition, the two
 * lowest-station rows of one reach through a cached statement.
 */
#include "checks/fw_check.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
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
using common::formatNumber;
using common::ReportLine;
using common::singleText;
using common::trim;
using Opt = std::optional<float>;

// What an empty encroachment target, bank station, discharge or conveyance counts as.
constexpr float kEmpty = -9999.0f;
// Surcharges below this are negative in earnest (single precision).
constexpr float kNegativeSurcharge = -0.1f;
// The tolerances of the starting water-surface check (single precision).
constexpr float kWselTolerance = 0.001f;
// A fraction of the natural conveyance: 0.01 means a change of more than 1% (see
// conveyanceDiffers).
constexpr float kConveyanceTolerance = 0.01f;

// One row of `fw`. Fields whose empty value counts as a number hold that number; the others stay
// empty, and a comparison with an empty value does not hold.
struct FwRow {
    std::string river;
    std::string reach;
    // The station. It stays empty when Null, so gt, lt and eq with it are false, and locationKey
    // keys it as "null".
    Opt rs;
    std::string struc;  // as stored; Null reads as empty
    int profno = 0;
    int method = 0;  // empty counts as 0
    Opt encStaL, encStaR, effStaL, effStaR;
    float value1 = kEmpty, value2 = kEmpty;  // encroachment targets; empty counts as -9999
    Opt surcharge;
    Opt staLob, staRob;
    Opt staLobElv, staRobElv;
    Opt wSel;
    // judgeWidth tests only code 2 on the left and code 1 on the right.
    float slopeL = 0.0f, slopeR = 0.0f;  // bank slope codes; empty counts as 0
    // Passed with the structure text to sectionCode, which places the row relative to a structure.
    std::optional<int> secno1, secno2;
    // These stay empty here, and each check picks its own default: 0 in the discharge check, -9999
    // in the starting water-surface check.
    Opt qTotal, convTotal;
};

// The columns of `fw` a statement returns, found once by name for the whole walk.
struct FwColumns {
    // index() throws DbError for a column the statement lacks, so a select list missing any of
    // these fields fails on its first row, before anything is read.
    explicit FwColumns(const Row& row)
        : river(row.index("river_id")), reach(row.index("reach_id")), rs(row.index("Rs")), struc(row.index("Struc")),
          profno(row.index("profno")), method(row.index("method")), encStaL(row.index("encStaL")),
          encStaR(row.index("encStaR")), effStaL(row.index("effStaL")), effStaR(row.index("effStaR")),
          value1(row.index("Value1")), value2(row.index("Value2")), surcharge(row.index("Surcharge")),
          staLob(row.index("stalob")), staRob(row.index("starob")), staLobElv(row.index("staLob_elv")),
          staRobElv(row.index("staRob_elv")), wSel(row.index("wsel")), slopeL(row.index("slopeL")),
          slopeR(row.index("slopeR")), secno1(row.index("Secno_1")), secno2(row.index("Secno_2")),
          qTotal(row.index("QTotal")), convTotal(row.index("convTotal")) {}
    // Positions in the statement's column list, so any statement that selects all of kFields can
    // be read, in whatever order the columns come.
    int river, reach, rs, struc, profno, method, encStaL, encStaR, effStaL, effStaR, value1, value2, surcharge;
    int staLob, staRob, staLobElv, staRobElv, wSel, slopeL, slopeR, secno1, secno2, qTotal, convTotal;
};

// The Null defaults of FwRow are applied here once. The judges then see either the default number
// or an empty optional, as each field declares.
FwRow readRow(const Row& row, const FwColumns& c) {
    FwRow r;
    r.river = row.getText(c.river).value_or("");
    r.reach = row.getText(c.reach).value_or("");
    r.rs = row.getSingle(c.rs);
    r.struc = row.getText(c.struc).value_or("");
    r.profno = static_cast<int>(row.getInt(c.profno).value_or(0));
    r.method = static_cast<int>(row.getInt(c.method).value_or(0));
    r.encStaL = row.getSingle(c.encStaL);
    r.encStaR = row.getSingle(c.encStaR);
    r.effStaL = row.getSingle(c.effStaL);
    r.effStaR = row.getSingle(c.effStaR);
    r.value1 = row.getSingle(c.value1).value_or(kEmpty);
    r.value2 = row.getSingle(c.value2).value_or(kEmpty);
    r.surcharge = row.getSingle(c.surcharge);
    r.staLob = row.getSingle(c.staLob);
    r.staRob = row.getSingle(c.staRob);
    r.staLobElv = row.getSingle(c.staLobElv);
    r.staRobElv = row.getSingle(c.staRobElv);
    r.wSel = row.getSingle(c.wSel);
    r.slopeL = row.getSingle(c.slopeL).value_or(0.0f);
    r.slopeR = row.getSingle(c.slopeR).value_or(0.0f);
    r.secno1 = row.getSmallInt(c.secno1);
    r.secno2 = row.getSmallInt(c.secno2);
    r.qTotal = row.getSingle(c.qTotal);
    r.convTotal = row.getSingle(c.convTotal);
    return r;
}

// The fields of `fw` the check reads (the walks sort the rows they select: no more than these).
constexpr const char* kFields =
    "[river_id], [reach_id], [Rs], [Struc], [profno], [method], [encStaL], [encStaR], [effStaL], [effStaR], [Value1], "
    "[Value2], [Surcharge], [stalob], [starob], [staLob_elv], [staRob_elv], [wsel], [slopeL], [slopeR], [Secno_1], "
    "[Secno_2], [QTotal], [convTotal]";

// Every row of a statement over `fw`.
std::vector<FwRow> readRows(Statement& rows) {
    std::vector<FwRow> read;
    // Column positions are resolved on the first row only, and a statement with no rows returns an
    // empty vector without resolving them.
    std::optional<FwColumns> columns;
    while (rows.step()) {
        const Row row = rows.row();
        if (!columns) columns.emplace(row);
        read.push_back(readRow(row, *columns));
    }
    return read;
}

// a > b, a < b and a == b of values that may be empty: false when either is.
bool gt(Opt a, Opt b) { return a && b && *a > *b; }
bool lt(Opt a, Opt b) { return a && b && *a < *b; }
// Exact float equality, so eq(x, 0.0f) holds for 0 and -0 but not for 0.0001.
bool eq(Opt a, Opt b) { return a && b && *a == *b; }

// Compares case-sensitively, unlike database text: "Bridge Up" ends with "Up", but "BRIDGE UP"
// does not.
bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Number text of a value a rule has already found present.
std::string text(Opt value) { return value ? singleText(*value) : std::string("Null"); }

// The structure is trimmed for the report, and the station goes on as an optional that is empty
// when Rs is Null.
Place placeOf(const FwRow& row) {
    Place place;
    place.river = row.river;
    place.reach = row.reach;
    place.station = row.rs;
    place.structure = trim(row.struc);
    return place;
}

// The location of a row as the check database compares names: without regard to case or
// surrounding blanks; the station by its single-precision bits.
std::string locationKey(const FwRow& row) {
    // Parts are joined with the 0x1F character so that river "AB" with reach "C" cannot collide
    // with river "A" with reach "BC". The station is keyed by its raw float bytes.
    std::string key = common::toUpper(trim(row.river));
    key += '\x1f';
    key += common::toUpper(trim(row.reach));
    key += '\x1f';
    if (row.rs) {
        float station = *row.rs;
        // The bytes of -0 and +0 differ, so without this a floodway row at -0 would miss its
        // natural row at 0.
        if (station == 0.0f) station = 0.0f;  // -0 and 0 are one station
        char bits[sizeof station];
        std::memcpy(bits, &station, sizeof station);
        key.append(bits, sizeof bits);
    } else {
        // A Null station keys as the text "null", so rows without a station still pair with one
        // another.
        key += "null";
    }
    key += '\x1f';
    key += common::toUpper(trim(row.struc));
    return key;
}

// The walk over the natural and floodway rows, in the order of the floodway table ("seq"). Each
// floodway row comes with the natural row of the same cross section, if there is one.
class FwWalk {
public:
    // Holds references, so db and state must outlive the walk. run may be called any number of
    // times.
    FwWalk(Database& db, const app::WorkingState& state) : db_(db), state_(state) {}

    using Visit = std::function<void(const FwRow& row, bool floodway, const FwRow* natural)>;

    // Each call prepares and steps a fresh statement, so every pass sees the same rows in the same
    // order. The final rowid sort keeps rows with equal seq in insertion order.
    void run(const Visit& visit) {
        Statement rows =
            db_.prepare(std::string("SELECT ") + kFields + " FROM fw WHERE [profno] = ? OR [profno] = ? ORDER BY [seq], rowid");
        // The select takes only these two profiles, so every row that is not natural is treated as
        // a floodway row below.
        rows.bindAll({static_cast<int>(state_.naturalProfile), static_cast<int>(state_.floodwayProfile)});
        std::unordered_map<std::string, FwRow> naturals;
        std::optional<FwColumns> columns;
        while (rows.step()) {
            const Row current = rows.row();
            if (!columns) columns.emplace(current);
            const FwRow row = readRow(current, *columns);
            // A natural row is stored only after it is visited, so a floodway row pairs only with
            // natural rows that come earlier in seq order. A later natural row with the same key
            // replaces the earlier one.
            if (row.profno == state_.naturalProfile) {
                visit(row, false, nullptr);
                naturals[locationKey(row)] = row;
            } else {
                const auto found = naturals.find(locationKey(row));
                visit(row, true, found == naturals.end() ? nullptr : &found->second);
                // Erasing lets each natural row pair with at most one floodway row. A second
                // floodway row at the same location gets nullptr unless another natural row came
                // in between.
                if (found != naturals.end()) naturals.erase(found);
            }
        }
    }

private:
    Database& db_;
    const app::WorkingState& state_;
};

// ---- listing ----

void writeListing(CheckReport& report, FwWalk& walk, const app::WorkingState& state) {
    report.listingHeadings(fwListingHeadings());
    std::optional<RowLocation> previous;
    walk.run([&](const FwRow& row, bool floodway, const FwRow*) {
        report.riverReach(row.river, row.reach);
        ReportLine line;
        // Natural rows print the station, effective stations and structure, leaving the method,
        // surcharge and encroachment columns blank. Floodway rows fill every column.
        if (!floodway) {
            line.number(row.rs).tab(30).tab(50).number(row.effStaL).tab(60).number(row.effStaR).tab(70).text(row.struc);
        } else {
            line.number(row.rs).tab(10).number(static_cast<float>(row.method)).tab(20).number(row.surcharge);
            line.tab(30).number(row.encStaL).tab(40).number(row.encStaR).tab(50).number(row.effStaL);
            line.tab(60).number(row.effStaR).tab(70).text(row.struc);
        }
        report.line(line);
        const RowLocation current{row.river, row.reach, row.rs};
        // Lateral structures are listed between each row and the row before it in walk order,
        // natural and floodway rows alike, so nothing is listed before the first row.
        if (previous)
            for (const app::LateralStructure& entry :
                 lateralStructuresBetween(state.facts.lateralStructures, *previous, current))
                report.line(lateralStructureLine(entry, "Lateral Weirs"));
        previous = current;
    });
    // The dash line is as wide as the listing width of 79 given in fwListingHeadings.
    report.line(dashes(79));
}

// ---- encroachment method check ----

constexpr const char* kTargetZero = "Target surcharge value is equal to zero.";
constexpr const char* kMethod4Range1 = "A target surcharge should be greater than 0.00 and less than or equal to";
constexpr const char* kMethod4Range2 = "the allowable surcharge value.";
constexpr const char* kMethod5Range1 = "A target surcharge should be specified between 0.00 and the";
constexpr const char* kMethod5Range2 = "allowable surcharge value.";

void judgeMethod(CheckReport& report, const FwRow& row, const FwRow* natural, const app::WorkingState& state) {
    const Place place = placeOf(row);
    const std::string struc = trim(row.struc);
    const float allowable = state.allowableSurcharge;
    const std::string methodText = common::printedNumber(static_cast<float>(row.method));

    // Method 0 on a row with no structure, or on a structure's "Up" side, reads as not selected
    // and ends the judging. Method 0 elsewhere, method 1 and methods above 5 write nothing.
    if (row.method == 0 && (struc.empty() || endsWith(struc, "Up"))) {
        report.messageB("FW EM 01", {"Floodway encroachment method is not selected at this section."}, place);
        return;
    }
    switch (row.method) {
    case 2:
    case 3:
        report.messageB("FW EM 02", {"Enchroachment method  (" + methodText + ") is used."}, place);
        break;
    case 4:
        // An empty target counts as -9999, so it is never reported as zero.
        if (row.value1 == 0.0f) report.messageB("FW EM 04", {kTargetZero, kMethod4Range1, kMethod4Range2}, place);
        if (row.value1 > allowable)
            report.messageB("FW EM 05",
                            {"Target surcharge value of " + singleText(row.value1) + " is greater than the allowable",
                             "surcharge value of " + formatNumber(allowable, "##.#0"), kMethod4Range1, kMethod4Range2},
                            place);
        break;
    case 5: {
        // The floodway encroachment stations are compared with the paired natural row's effective
        // stations. Without a natural row both gt tests are false, and no EM 03 is written.
        const Opt naturalLeft = natural ? natural->effStaL : std::nullopt;
        const Opt naturalRight = natural ? natural->effStaR : std::nullopt;
        if (gt(naturalLeft, row.encStaL))
            report.messageB("FW EM 03",
                            {"Enchroachment method (" + methodText + ") is used.",
                             "However, Enc Sta L of " + text(row.encStaL) + " is less than the natural",
                             "Left Sta Eff of " + text(naturalLeft), "Encroachment Method 4 should be used, instead."},
                            place);
        if (gt(row.encStaR, naturalRight))
            report.messageB("FW EM 03",
                            {"Enchroachment method (" + methodText + ") is used.",
                             "However, Enc Sta R of " + text(row.encStaR) + " is greater than the natural",
                             "Right Sta Eff of " + text(naturalRight), "Encroachment Method 4 should be used, instead."},
                            place);
        if (row.value1 == 0.0f) report.messageB("FW EM 04", {kTargetZero, kMethod5Range1, kMethod5Range2}, place);
        if (row.value1 > allowable)
            report.messageB("FW EM 05",
                            {"Target surcharge value of " + singleText(row.value1) + " is greater than the allowable",
                             "surcharge value of " + singleText(allowable), kMethod5Range1, kMethod5Range2},
                            place);
        // Both targets default to -9999. An empty energy target with a set water-surface target,
        // for example 0.5, gives 0.5 > -9999 and writes EM 06.
        if (row.value1 > row.value2)
            report.messageB("FW EM 06",
                            {"The energy target surcharge value of " + singleText(row.value2) + " is less than the water",
                             "surface target surcharge value of " + formatNumber(row.value1, "##.#0"),
                             "The energy target surcharge value should be corrected."},
                            place);
        // The setting is trimmed and upper-cased first, so " true" counts as set. Any other text,
        // empty included, writes EM 07 at every method-5 row.
        if (common::toUpper(trim(state.facts.equalConveyance)) != "TRUE")
            report.messageB("FW EM 07",
                            {"Encroachment Method 5 is used.",
                             "However, equal conveyance reduction method is not specified."},
                            place, kNoLocationLine);
        break;
    }
    default:
        break;
    }
}

// ---- floodway width check ----

void judgeWidth(CheckReport& report, const FwRow& row, const FwRow* natural) {
    // Codes 1 to 4 go into the place. For codes 0, 2 and 3 the FW 01, 04, 05 and 06 tests are
    // skipped, and FW 02 is skipped only for code 3.
    const int code = sectionCode(row.secno1, row.secno2, row.struc, SectionCodeForm::CrossSection);
    Place place = placeOf(row);
    if (code >= 1 && code <= 4) place.section = code;
    const std::string struc = trim(row.struc);
    const bool method = row.method != 0;
    // Empty bank stations become -9999 here rather than empty, so they still compare. An empty
    // left bank makes gt(encL, staLob) true whenever encL is set, which writes the left FW 01
    // message.
    const Opt staLob = row.staLob.value_or(kEmpty);
    const Opt staRob = row.staRob.value_or(kEmpty);
    const Opt encL = row.encStaL;
    const Opt encR = row.encStaR;
    const bool awayFromStructure = code != 0 && code != 2 && code != 3;

    // Both encroachment stations exactly 0 with a method set means none were computed. This is
    // tested only on rows without a structure or on a bridge's "Up" side.
    if (code != 3 && method && eq(encL, 0.0f) && eq(encR, 0.0f) &&
        (struc.empty() || (common::contains(struc, "Bridge") && endsWith(struc, "Up"))))
        report.messageB("FW FW 02",
                        {"Encroachment method is " + std::to_string(row.method),
                         "However, encroachment stations are not computed at this river station.",
                         "Please investigate the problem."},
                        place);

    if (awayFromStructure && method) {
        if (gt(encL, staLob)) {
            // within picks the wording. With encL 120, staLob 100 and staRob 150 the message reads
            // "within the channel"; with staRob 110 the channel reads as totally blocked.
            const bool within = lt(encL, staRob);
            report.messageB("FW FW 01",
                            {"Left encroachment station " + text(encL) + " is more than left channel bank",
                             "station " + text(staLob) +
                                 (within ? " and less than the right channel bank station "
                                         : " and equal to or greater than the right channel bank station ") +
                                 text(staRob),
                             within ? "Left encroachment station is within the channel."
                                    : "The channel portion is totally blocked by the encroachment stations.",
                             "The encroachment station or channel bank station should be adjusted."},
                            place);
        }
        if (gt(staRob, encR)) {
            const bool within = gt(encR, staLob);
            report.messageB("FW FW 01",
                            {"Right encroachment station " + text(encR) + " is less than right channel bank",
                             "station " + text(staRob) +
                                 (within ? " and greater than the left channel bank station "
                                         : " and equal to or less than the left channel bank station ") +
                                 text(staLob),
                             within ? "Right encroachment station is within the channel."
                                    : "The channel portion is totally blocked by the encroachment stations.",
                             "The encroachment station or channel bank station should be adjusted."},
                            place);
        }
    }

    // The bank elevations and the water surface are those of the natural profile's row.
    const Opt naturalWsel = natural ? natural->wSel : std::nullopt;
    // The slope codes come from the floodway row. Without a paired natural row both gt tests are
    // false and nothing is written.
    if (row.slopeL == 2.0f && gt(naturalWsel, natural ? natural->staLobElv : std::nullopt))
        report.messageB("FW FW 03", {"The Left channel bank station may not be at the proper", "location."}, place);
    if (row.slopeR == 1.0f && gt(naturalWsel, natural ? natural->staRobElv : std::nullopt))
        report.messageB("FW FW 03", {"The right channel bank station may not be at the proper", "location."}, place);

    if (!awayFromStructure) return;
    const Opt natL = natural ? natural->effStaL : std::nullopt;
    const Opt natR = natural ? natural->effStaR : std::nullopt;
    // With natL 80, encL 70 and staLob 100, both tests hold and FW 04 is written: the natural
    // floodplain edge lies left of the bank, but the encroachment lies beyond that edge.
    if (gt(natL, encL) && lt(natL, staLob) && method)
        report.messageB("FW FW 04",
                        {"The left station effective of " + text(natL) + " for 1% annual chance floodplain",
                         "is less than the left channel bank station " + text(staLob),
                         "The 1% annual chance floodplain is outside the channel.",
                         "However, the left encroachment station (" + text(encL) + ") is outside of 1% annual",
                         "chance floodplain.", "The left encroachment station should be adjusted."},
                        place);
    if (gt(encR, natR) && gt(natR, staRob) && method)
        report.messageB("FW FW 04",
                        {"The right station effective of " + text(natR) + " for 1% annual chance floodplain",
                         "is greater than the right channel bank station (" + text(staRob) + ").",
                         "The 1% annual chance floodplain is outside the channel.",
                         "However, the right encroachment station (" + text(encR) + ") is outside of 1% annual",
                         "chance floodplain.", "The right encroachment station should be adjusted."},
                        place);
    // The flood counts as contained only when the natural effective stations lie strictly inside
    // both banks, for example natL 110 > staLob 100 and natR 140 < staRob 150.
    const bool containedInChannel = gt(natL, staLob) && gt(staRob, natR);
    if (containedInChannel && gt(staLob, encL))
        report.messageB("FW FW 05",
                        {"The 1% annual chance flood is contained within the channel.",
                         "Left encroachment station " + text(encL) + " is outside the channel.",
                         "Left channel bank station is " + text(staLob),
                         "Left encroachment station and/or left channel bank station should be adjusted."},
                        place);
    if (containedInChannel && gt(encR, staRob))
        report.messageB("FW FW 05",
                        {"The 1% annual chance flood is contained within the channel.",
                         "Right encroachment station " + text(encR) + " is outside the channel.",
                         "Right channel bank station is " + text(staRob),
                         "Right encroachment station and/or right channel bank station should be adjusted."},
                        place);
    // FW 06 uses the floodway row's own effective stations, not the natural ones, and does not
    // require a method.
    if (gt(row.effStaL, staLob) && gt(staLob, encL))
        report.messageB("FW FW 06",
                        {"The left station effective of " + text(row.effStaL) + " for the floodway profile is more",
                         "than the left channel bank station of " + text(staLob),
                         "The left side of the floodway boundary is within the channel.",
                         "The left encroachment station of " + text(encL) + " is less than the left channel",
                         "bank station.", "The left encroachment station should be the same as the left",
                         "channel bank station."},
                        place);
    if (gt(staRob, row.effStaR) && gt(encR, staRob))
        report.messageB("FW FW 06",
                        {"The right station effective of " + text(row.effStaR) + " for the floodway profile is less",
                         "than the right channel bank station of " + text(staRob),
                         "The right side of the floodway boundary is within the channel.",
                         "The right encroachment station of " + text(encR) + " is greater than the right channel",
                         "bank station.", "The right encroachment station should be the same as the right",
                         "channel bank station."},
                        place);
}

// ---- surcharge check ----

void judgeSurcharge(CheckReport& report, const FwRow& row, const app::WorkingState& state) {
    const Place place = placeOf(row);
    // Small negatives such as -0.05 pass, while -0.2 writes SC 01. An empty surcharge writes
    // neither SC 01 nor SC 02.
    if (lt(row.surcharge, kNegativeSurcharge))
        report.messageB("FW SC 01", {"The surcharge value is negative."}, place);
    if (gt(row.surcharge, state.allowableSurcharge))
        report.messageB("FW SC 02",
                        {"The surcharge value is greater than the maximum",
                         "allowable value of " + singleText(state.allowableSurcharge)},
                        place);
    // The key joins the trimmed river, reach and station text with "=" and must equal a change
    // entry's key exactly, case included. Each matching entry writes SC 03 again.
    if (!row.rs) return;
    const std::string key = trim(row.river) + "=" + trim(row.reach) + "=" + singleText(*row.rs);
    for (const app::WsEgChange& change : state.facts.wsEgChanges)
        if (change.key == key)
            report.messageB("FW SC 03",
                            {"Changes in WS and EG option is used.",
                             "This option should not be used to specify the WSELs", "for the floodway profile."},
                            place);
}

// ---- discharge check ----

void judgeDischarge(CheckReport& report, const FwRow& row, const FwRow& natural) {
    // Only rows without a structure are compared. An empty discharge counts as 0 on either side,
    // so two empty values pass, while empty against 500 writes FD 01.
    if (!trim(row.struc).empty()) return;
    const float floodwayQ = row.qTotal.value_or(0.0f);
    const float naturalQ = natural.qTotal.value_or(0.0f);
    if (floodwayQ == naturalQ) return;
    report.messageB("FW FD 01",
                    {"The floodway discharge of " + singleText(floodwayQ) + " is not equal to the natural 1% chance",
                     "discharge of " + singleText(naturalQ),
                     "Please justify the use of different discharges for the natural and floodway profiles."},
                    placeOf(row));
}

// ---- starting water-surface elevation check ----

// The conveyance of the floodway profile differs from the natural one by more than 1%; a natural
// conveyance that is empty (-9999), zero or negative gives no ratio.
bool conveyanceDiffers(float naturalConv, float floodwayConv) {
    // The negated test also returns false for NaN. A natural 1000 against a floodway 1015 gives
    // 0.015 > 0.01, a difference; against 1005 it gives 0.005, no difference.
    if (!(naturalConv > 0.0f)) return false;
    return std::fabs(floodwayConv - naturalConv) / naturalConv > kConveyanceTolerance;
}

void judgeStartingWsel(CheckReport& report, Database& db, const app::WorkingState& state,
                       const app::BoundaryCondition& boundary) {
    // The stream reads "river,reach". Without a comma the whole text becomes the river and the
    // reach is empty.
    const std::string downstream = trim(boundary.downstream);
    const std::size_t comma = boundary.stream.find(',');
    const std::string river = trim(boundary.stream.substr(0, comma));
    const std::string reach = comma == std::string::npos ? std::string() : trim(boundary.stream.substr(comma + 1));

    // The most downstream cross section of the boundary's reach: its floodway row and, right
    // before it in station order, its natural row.
    Statement& rows = db.cached(std::string("SELECT ") + kFields +
                                " FROM fw WHERE [river_id] = ? AND [reach_id] = ? AND ([profno] = ? OR [profno] = ?) "
                                "ORDER BY [rs] ASC, [profno] DESC, rowid DESC LIMIT 2");
    // Rows sort by ascending station, and LIMIT 2 keeps the two rows at the lowest station. The
    // test below writes nothing unless the first row is the floodway row and the second the
    // natural row of the same station and structure.
    rows.bindAll({river, reach, static_cast<int>(state.floodwayProfile), static_cast<int>(state.naturalProfile)});
    const std::vector<FwRow> last = readRows(rows);
    // The statement is cached and shared by its text, so it is reset before control leaves.
    // readRows has already stepped it to the end.
    rows.reset();
    if (last.size() < 2) return;
    const FwRow& fw = last[0];
    const FwRow& nat = last[1];
    if (fw.profno != state.floodwayProfile || nat.profno != state.naturalProfile || !eq(fw.rs, nat.rs) ||
        checkdb::compareText(trim(fw.struc), trim(nat.struc)) != 0)
        return;

    // The defaults differ by field: an empty WSEL counts as 0, and an empty discharge or
    // conveyance as -9999, so two empty discharges compare equal.
    const float fwWsel = fw.wSel.value_or(0.0f);
    const float natWsel = nat.wSel.value_or(0.0f);
    const float fwQ = fw.qTotal.value_or(kEmpty);
    const float natQ = nat.qTotal.value_or(kEmpty);
    const float fwConv = fw.convTotal.value_or(kEmpty);
    const float natConv = nat.convTotal.value_or(kEmpty);
    const float allowable = state.allowableSurcharge;
    const float value1 = fw.value1;

    Place place;
    place.river = fw.river;
    place.reach = fw.reach;
    place.station = fw.rs;
    place.structure = trim(fw.struc);
    const std::string stream = "The name of the stream is " + river;
    const char* notForRevisions = "This message is not applicable for the revisions.";

    if (fw.method == 4 || fw.method == 5) {
        // With natWsel 100.00, value1 0.50 and fwWsel 100.30, offTarget is 0.20 > 0.001. With a
        // "Known WS" boundary and the target within the allowable surcharge, SW 01 is written.
        const float offTarget = std::fabs(fwWsel - (natWsel + value1));
        const float offAllowable = std::fabs(fwWsel - (natWsel + allowable));
        if (allowable >= value1 && offTarget > kWselTolerance && common::contains(common::toUpper(downstream), "KNOWN WS"))
            report.messageB("FW SW 01",
                            {stream, "Encroachment Method 4 or 5 is used.",
                             "Target surcharge value is less than or equal to the allowable surcharge value.",
                             "The starting WSEL " + singleText(fwWsel) + " of the floodway profile is not equal to",
                             "the computed WSEL " + singleText(natWsel) + " of natural profile plus the target",
                             "surcharge value of " + formatNumber(value1, "##.#0"),
                             "Known WS option should be used to correct the starting WSEL of the", "floodway profile.",
                             notForRevisions},
                            place, kNoLocationLine);
        if (value1 > allowable && offAllowable > kWselTolerance)
            report.messageB("FW SW 02",
                            {stream, "Encroachment Method 4 or 5 is used.",
                             "Target surcharge value is more than the allowable surcharge value.",
                             "The starting WSEL " + singleText(fwWsel) + " of the floodway profile is not equal to",
                             "the computed WSEL " + singleText(natWsel) + " of natural profile plus the allowable",
                             "surcharge value of " + formatNumber(allowable, "##.#0"),
                             "Known WS option should be used to correct the starting WSEL of the", "floodway profile.",
                             notForRevisions},
                            place, kNoLocationLine);
        // SW 03 needs the starting WSEL within tolerance of either the target level or the
        // allowable level, exactly equal discharges, and conveyance off by more than 1%.
        if ((offTarget < kWselTolerance || offAllowable < kWselTolerance) && natQ == fwQ &&
            conveyanceDiffers(natConv, fwConv))
            report.messageB("FW SW 03",
                            {stream, "Encroachment Method 4 or 5 is used.",
                             "Total conveyance for the natural profile is " + singleText(natConv),
                             "Total conveyance for the floodway profile is " + singleText(fwConv),
                             "The difference in conveyance between the floodway profile and the",
                             "natural profile is more than 1%.",
                             "Use Method 1 with same encroachment stations from Method 4 or 5",
                             "run. Normal Depth option with the same energy slope as the natural",
                             "profile must be used for the floodway profile and rerun the plan.", notForRevisions},
                            place, kNoLocationLine);
    } else if (fw.method == 1) {
        if (natQ == fwQ && conveyanceDiffers(natConv, fwConv))
            report.messageB("FW SW 04",
                            {stream, "Encroachment method 1 is used.",
                             "Total conveyance for the natural profile is " + singleText(natConv),
                             "Total conveyance for the floodway profile is " + singleText(fwConv),
                             "The difference in conveyance between the floodway profile and the",
                             "natural profile is more than 1%.",
                             "Normal Depth option with the same energy slope as the natural",
                             "profile must be used for the floodway profile and rerun the plan.", notForRevisions},
                            place, kNoLocationLine);
        // SW 05 needs identical starting WSELs, both effective stations changed between the
        // profiles, and the floodway's effective stations outside both banks (left of staLob,
        // right of staRob).
        if (common::contains(downstream, "Known") && natWsel == fwWsel && fw.effStaL && nat.effStaL &&
            *fw.effStaL != *nat.effStaL && fw.effStaR && nat.effStaR && *fw.effStaR != *nat.effStaR &&
            lt(fw.effStaL, fw.staLob) && gt(fw.effStaR, fw.staRob))
            report.messageB("FW SW 05",
                            {"The name of stream is " + river, "Encroachment method 1 is used.",
                             "The floodway starting water-surface elevation of " + formatNumber(fwWsel, "####.#0") +
                                 " is equal to the ",
                             "natural starting water-surface elevation of " + formatNumber(natWsel, "####.#0"),
                             "Normal depth option with the same energy slope as the natural",
                             "profile must be used for the floodway profile and rerun the plan.", notForRevisions},
                            place, kNoLocationLine);
    }
}

void writeStartingWsel(CheckReport& report, Database& db, const app::WorkingState& state) {
    // Only boundaries with a downstream condition and a trimmed profile name equal to the floodway
    // profile's name are judged, and each runs the cached query once.
    for (const app::BoundaryCondition& boundary : state.facts.boundaryConditions) {
        if (trim(boundary.downstream).empty()) continue;
        if (trim(boundary.profile) != trim(state.floodwayProfileName)) continue;
        judgeStartingWsel(report, db, state, boundary);
    }
}

}  // namespace

ReportTitle fwReportTitle() {
    ReportTitle title;
    title.titleTab = 26;
    title.title = "HYDROVET Program: Floodway Check";
    title.subtitleTab = 5;
    title.subtitle = "Encroachment Method, Starting WSEL, Floodway Width, and Surcharge Review";
    title.emptyLinesAfterTitles = 1;
    return title;
}

ListingHeadings fwListingHeadings() {
    // These column positions match the tab stops used in writeListing, and 79 is the width of the
    // closing dash line.
    return ListingHeadings{{{1, "SECNO"},
                            {10, "Method"},
                            {20, "Surcharge"},
                            {30, "EncStaL"},
                            {40, "EncStaR"},
                            {50, "LStaEff"},
                            {60, "RStaEff"},
                            {70, "Structure"}},
                           79};
}

CheckResult FWCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock) {
    CheckReport report("FWCheck", state.projectBase + kFwReportSuffix, clock);
    // With either profile number 0 the report is never created, and its result is returned as it
    // stands.
    if (state.naturalProfile == 0 || state.floodwayProfile == 0) return report.result();
    try {
        Database db = Database::open(state.checkDatabasePath());
        // Declared after db, so the transaction ends before the connection is closed.
        checkdb::Transaction transaction(db);
        FwWalk walk(db, state);
        report.create();
        report.header(state, fwReportTitle());
        // The listing and each check make separate walks over the same rows, so the pairing is
        // rebuilt on each pass.
        writeListing(report, walk, state);

        report.section(2, "ENCROACHMENT METHOD CHECK", 26);
        if (state.facts.encroachmentMethodsKnown) {
            walk.run([&](const FwRow& row, bool floodway, const FwRow* natural) {
                if (floodway) judgeMethod(report, row, natural, state);
            });
        } else {
            // Without the plan's methods every section would read as "not selected".
            report.line("Not run: the encroachment methods are not known (no plan file gave them).");
        }
        report.section(2, "FLOODWAY WIDTH CHECK", 21);
        walk.run([&](const FwRow& row, bool floodway, const FwRow* natural) {
            if (floodway) judgeWidth(report, row, natural);
        });
        report.section(2, "SURCHARGE CHECK", 16);
        walk.run([&](const FwRow& row, bool floodway, const FwRow*) {
            if (floodway) judgeSurcharge(report, row, state);
        });
        report.section(2, "DISCHARGE CHECK", 16);
        walk.run([&](const FwRow& row, bool floodway, const FwRow* natural) {
            // Floodway rows without a paired natural row are skipped here without a message.
            if (floodway && natural) judgeDischarge(report, row, *natural);
        });
        report.section(2, "STARTING WATER-SURFACE ELEVATION CHECK", 40);
        writeStartingWsel(report, db, state);
        report.end();
    } catch (...) {
        // Every exception, DbError or any other, from the database or from writing the report,
        // ends up here, and the result is returned either way.
        report.fail(ui);
    }
    return report.result();
}

}  // namespace hydrovet::checks
