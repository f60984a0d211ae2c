/*
 * Writes the multiple profile report by walking the table `multiprofile` several times, each walk
 * through forEachRow, which reads rows in report order and then by profile rank. The listing walk
 * prints every row and adds lateral structure lines after the highest-ranked row. The boundary
 * part reads only the report facts and the selected profiles. The three comparison walks share
 * writeComparison, which gathers the plain rows of one cross section in rising rank and, once
 * their count reaches the number of selected profiles, hands neighbouring ranks to compare.
 * Everything runs inside one transaction on the check database, and any exception turns the report
 * into a failure.
 */
#include "checks/mp_check.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "checks/lateral_between.h"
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
using common::trim;
using Opt = std::optional<float>;

// The top width written when the profile output table has none for a row.
constexpr float kNoTopWidth = -9999.0f;
// A velocity head above this is fast water (single precision).
constexpr float kFastVelocityHead = 0.5f;

// One row of `multiprofile`.
struct MpRow {
    std::string river;
    std::string reach;
    Opt rs;
    std::string struc;  // as stored; Null reads as empty
    Opt wsel, qtotal, velHead, topwdthAct;
    // profno is the profile number printed and quoted in messages, while newprofno is the rank
    // used for ordering and grouping. Both read as 0 when Null.
    int profno = 0;
    std::optional<int> secno1, secno2;
    int newprofno = 0;
};

// The columns of `multiprofile` a statement returns, found once by name for the whole walk.
struct MpColumns {
    // Column positions are looked up once, from the first row, and later rows are read by index.
    // Every row of one SELECT * statement has the same columns.
    explicit MpColumns(const Row& row)
        : river(row.index("river_id")), reach(row.index("reach_id")), rs(row.index("Rs")), struc(row.index("Struc")),
          wsel(row.index("wsel")), qtotal(row.index("qtotal")), velHead(row.index("velHead")),
          topwdthAct(row.index("topwdthAct")), profno(row.index("profno")), secno1(row.index("secno_1")),
          secno2(row.index("secno_2")), newprofno(row.index("newprofno")) {}
    int river, reach, rs, struc, wsel, qtotal, velHead, topwdthAct, profno, secno1, secno2, newprofno;
};

// Null text reads as empty and a Null profno or newprofno reads as 0. The numeric fields stay
// optional, so a missing value can be told from zero.
MpRow readRow(const Row& row, const MpColumns& c) {
    MpRow r;
    r.river = row.getText(c.river).value_or("");
    r.reach = row.getText(c.reach).value_or("");
    r.rs = row.getSingle(c.rs);
    r.struc = row.getText(c.struc).value_or("");
    r.wsel = row.getSingle(c.wsel);
    r.qtotal = row.getSingle(c.qtotal);
    r.velHead = row.getSingle(c.velHead);
    r.topwdthAct = row.getSingle(c.topwdthAct);
    r.profno = static_cast<int>(row.getInt(c.profno).value_or(0));
    r.secno1 = row.getSmallInt(c.secno1);
    r.secno2 = row.getSmallInt(c.secno2);
    r.newprofno = static_cast<int>(row.getInt(c.newprofno).value_or(0));
    return r;
}

// False when either side is missing, so a Null value never raises a DC, WS or TW message.
bool gt(Opt a, Opt b) { return a && b && *a > *b; }

bool blank(const std::string& struc) { return trim(struc).empty(); }

// Stations are compared as optionals: two rows without a station match each other, but neither
// matches a row that has one.
bool sameCrossSection(const MpRow& a, const MpRow& b) {
    return checkdb::compareText(a.river, b.river) == 0 && checkdb::compareText(a.reach, b.reach) == 0 && a.rs == b.rs;
}

// Cross section by cross section in report order, and within one by the rank of its profile.
void forEachRow(Database& db, const std::function<void(const MpRow&)>& visit) {
    // rowid breaks ties between rows of equal order and rank, so every walk sees the rows in the
    // same sequence.
    Statement rows = db.prepare("SELECT multiprofile.* FROM multiprofile ORDER BY [order], [newprofno], rowid");
    std::optional<MpColumns> columns;
    while (rows.step()) {
        const Row row = rows.row();
        if (!columns) columns.emplace(row);
        visit(readRow(row, *columns));
    }
}

Place placeOf(const MpRow& row) {
    Place place;
    place.river = row.river;
    place.reach = row.reach;
    place.station = row.rs;
    place.structure = trim(row.struc);
    return place;
}

std::string number(int value) { return std::to_string(value); }

// ---- listing ----

void writeListing(CheckReport& report, Database& db, const app::WorkingState& state) {
    report.listingHeadings(mpListingHeadings());
    int lastRank = 0;
    {
        // The highest rank over the whole table; with an empty table or a Null maximum it stays 0.
        Statement highest = db.prepare("SELECT MAX([newprofno]) FROM multiprofile");
        if (highest.step()) lastRank = static_cast<int>(highest.row().getInt(0).value_or(0));
    }
    std::optional<MpRow> previous;
    forEachRow(db, [&](const MpRow& row) {
        // Lateral structures are written only after a row whose rank equals the table's highest,
        // so they appear once per gap between cross sections rather than once per profile. This
        // listing uses the inclusive range of lateralStructuresBetween.
        if (previous && previous->newprofno == lastRank)
            for (const app::LateralStructure& entry :
                 lateralStructuresBetween(state.facts.lateralStructures, {previous->river, previous->reach, previous->rs},
                                          {row.river, row.reach, row.rs}))
                report.line(lateralStructureLine(entry, entry.type));
        report.riverReach(row.river, row.reach);
        const bool previousBlank = !previous || blank(previous->struc);
        if (blank(row.struc)) {
            report.line(ReportLine()
                            .tab(1)
                            .number(row.rs)
                            .tab(15)
                            .number(row.wsel)
                            .tab(25)
                            .number(row.qtotal)
                            .tab(35)
                            .number(row.topwdthAct)
                            .tab(50)
                            .number(row.velHead)
                            .tab(70)
                            .number(static_cast<float>(row.profno)));
        } else if (previousBlank) {
            // The label drops the last three characters of the stored name, so a name of 10
            // characters gives its first 7 and a name of three or fewer gives an empty label. A
            // structure row that follows another structure row writes nothing.
            const std::string label = row.struc.size() > 3 ? row.struc.substr(0, row.struc.size() - 3) : std::string();
            report.line(ReportLine().tab(1).number(row.rs).tab(10).text(label));
        }
        previous = row;
    });
    report.line(dashes(85));
}

// ---- boundary conditions ----

void writeBoundaries(CheckReport& report, const app::WorkingState& state) {
    // A boundary condition is reported once for every selected slot whose name matches it, so two
    // slots naming the same profile give the message twice.
    for (const app::BoundaryCondition& boundary : state.facts.boundaryConditions) {
        // The stream splits at its first comma into river and reach. Without a comma, substr keeps
        // the whole stream as the river and the reach stays empty.
        const std::size_t comma = boundary.stream.find(',');
        Place place;
        place.river = trim(boundary.stream.substr(0, comma));
        place.reach = comma == std::string::npos ? std::string() : trim(boundary.stream.substr(comma + 1));
        for (std::size_t slot = 1; slot <= 4; ++slot) {
            if (state.selectedProfiles[slot] == 0) continue;
            if (!sameProfileName(state.selectedProfileNames[slot], boundary.profile)) continue;
            const auto boundaryMessage = [&](const std::string& text, const char* which) {
                report.messageB("MP SW 01",
                                {"The name of the stream is " + boundary.stream,
                                 "(" + text + ") is specified as the " + which + " boundary",
                                 "for profile " + trim(boundary.profile)},
                                place, kNoLocationLine);
            };
            // Downstream and upstream are reported separately and only when set, so one slot may
            // give zero, one or two messages.
            if (!trim(boundary.downstream).empty()) boundaryMessage(trim(boundary.downstream), "downstream");
            if (!trim(boundary.upstream).empty()) boundaryMessage(trim(boundary.upstream), "upstream");
        }
    }
}

// ---- discharge, water surface and top width ----

enum class Comparison { Discharge, WaterSurface, TopWidth };

bool isTransitionSection(const std::optional<int>& secno) { return secno && (*secno == 2 || *secno == 3); }

void compare(CheckReport& report, const std::vector<MpRow>& profiles, const MpRow& at, Comparison what) {
    const Place place = placeOf(at);
    // Only neighbours in rank order are compared: with ranks 1, 2 and 3 the pairs are (1,2) and
    // (2,3), never (1,3).
    for (std::size_t k = 1; k < profiles.size(); ++k) {
        const MpRow& a = profiles[k - 1];
        const MpRow& b = profiles[k];
        const std::string p1 = number(a.profno);
        const std::string p2 = number(b.profno);
        switch (what) {
        case Comparison::Discharge:
            if (gt(a.qtotal, b.qtotal))
                report.messageB("MP DC 01",
                                {"QTOTAL of " + singleText(*a.qtotal) + " for profile number " + p1 + " is greater than the",
                                 "QTOTAL of " + singleText(*b.qtotal) + " for profile number " + p2},
                                place);
            break;
        case Comparison::WaterSurface:
            if (gt(a.wsel, b.wsel))
                report.messageB("MP WS 01",
                                {"WSEL of " + singleText(*a.wsel) + " for profile number " + p1 + " is greater than the",
                                 "WSEL of " + singleText(*b.wsel) + " for profile number " + p2},
                                place);
            break;
        case Comparison::TopWidth: {
            // A top width the profile output table did not give (empty or -9999) equals nothing.
            const bool known = a.topwdthAct && b.topwdthAct && *a.topwdthAct != kNoTopWidth;
            const bool fast = gt(a.velHead, kFastVelocityHead) || gt(b.velHead, kFastVelocityHead);
            // For example, top widths of 120 and 120 with velocity heads 0.3 and 0.6 give TW 01,
            // because one head exceeds 0.5. The -9999 test on a alone is enough, since b must
            // equal a.
            if (known && *a.topwdthAct == *b.topwdthAct && fast)
                report.messageB("MP TW 01",
                                {"The topwidth is the same for profile number " + p1 + " and " + p2,
                                 "Velocity head for profile " + p1 + " or " + p2 + " is greater than 0.5 foot."},
                                place);
            break;
        }
        }
    }
}

// One walk: the rows of plain cross sections gathered per cross section in the order of their
// rank; a cross section is judged when its collection holds a row of every selected profile.
void writeComparison(CheckReport& report, Database& db, int selected, Comparison what) {
    std::vector<MpRow> collection;
    forEachRow(db, [&](const MpRow& row) {
        if (!blank(row.struc)) return;
        if (what == Comparison::TopWidth && (isTransitionSection(row.secno1) || isTransitionSection(row.secno2))) return;
        // A new cross section discards the gathered rows, whether or not they were judged.
        if (!collection.empty() && !sameCrossSection(collection.back(), row)) collection.clear();
        // A rising rank extends the collection, a falling rank starts it over with this row, and a
        // repeated rank is ignored, so the first row of each rank is the one kept.
        if (collection.empty() || row.newprofno > collection.back().newprofno) {
            collection.push_back(row);
        } else if (row.newprofno < collection.back().newprofno) {
            collection.clear();
            collection.push_back(row);
        } else {
            return;  // the same rank twice
        }
        // A cross section is judged once, when the count first equals `selected`; the count does
        // not check which ranks are present. With three selected profiles and ranks 1, 2, 3 the
        // comparison runs at the third row, and a fourth higher rank would not repeat it. A
        // `selected` of 0 is never reached.
        if (static_cast<int>(collection.size()) == selected) compare(report, collection, row, what);
    });
}

}  // namespace

ReportTitle mpReportTitle() {
    ReportTitle title;
    title.titleTab = 28;
    title.title = "HYDROVET Program: MULTIPLE PROFILE Check";
    title.subtitleTab = 0;
    title.emptyLinesAfterTitles = 1;
    return title;
}

ListingHeadings mpListingHeadings() {
    return ListingHeadings{{{1, "River Station"},
                            {15, "WSEL"},
                            {25, "Q Total"},
                            {35, "Top Wdth Act"},
                            {50, "Vel Head"},
                            {70, "Profile Number"}},
                           85};
}

// Unselected slots (value 0) are skipped. Names are joined with a bare comma and no space, and
// with no selection only the prefix remains.
std::string mpProfilesLine(const app::WorkingState& state) {
    std::string line = "Selected profiles: ";
    bool first = true;
    for (std::size_t slot = 1; slot <= state.selectedProfiles.size(); ++slot) {
        if (state.selectedProfiles[slot] == 0) continue;
        if (!first) line += ",";
        line += state.selectedProfileNames[slot];
        first = false;
    }
    return line;
}

bool sameProfileName(std::string_view selectedName, std::string_view profile) {
    const std::string name = trim(selectedName);
    const std::string wanted = trim(profile);
    // Empty after trimming on either side means no match, so a blank profile never matches a blank
    // slot name.
    if (name.empty() || wanted.empty()) return false;
    if (name == wanted) return true;
    // Only a leading '#' on the selected name is set aside, and the rest is trimmed again. So "#
    // 100yr" names profile "100yr", while "100yr" does not name "#100yr".
    return name.front() == '#' && trim(std::string_view(name).substr(1)) == wanted;
}

CheckResult multiProfileCheck(const app::WorkingState& state, platform::Ui& ui, const ReportClock& clock) {
    CheckReport report("multiProfileCheck", state.projectBase + kMpReportSuffix, clock);
    try {
        Database db = Database::open(state.checkDatabasePath());
        checkdb::Transaction transaction(db);
        report.create();
        report.header(state, mpReportTitle(), mpProfilesLine(state));
        writeListing(report, db, state);
        report.section(2, "Boundary Condition Check", 25);
        writeBoundaries(report, state);
        int selected = 0;
        // Every non-zero entry of selectedProfiles counts, and the comparisons judge a cross
        // section once its collection holds this many rows.
        for (const std::int16_t profile : state.selectedProfiles)
            if (profile != 0) ++selected;
        report.section(2, "Discharge Check", 16);
        writeComparison(report, db, selected, Comparison::Discharge);
        report.section(2, "Water Surface Elevation Check", 30);
        writeComparison(report, db, selected, Comparison::WaterSurface);
        report.section(2, "Topwidth Check", 15);
        writeComparison(report, db, selected, Comparison::TopWidth);
        report.emptyLines(1);
        report.end();
    } catch (...) {
        report.fail(ui);
    }
    return report.result();
}

}  // namespace hydrovet::checks
