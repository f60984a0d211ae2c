/*
 * Fills derived fields of the check database in four passes that postprocess runs inside one
 * transaction: bridge group numbers and flags, gated inline structures, bridge values with the
 * pressure-flow coefficient, and culvert values. SectionFinder turns a structure's river station
 * into the stations of its plain Sections 1 to 4 through the oddEven, secnostruc and Secno fields
 * of tmp. SectionValues reads minChEl, wSel and chlLength2 at those sections. Stored
 * kNotDetermined markers are read back as missing through known, carried through minus and plus,
 * and written again as markers through stored. bridgeGroups must run before bridgeValues, which
 * selects opening rows by the group_up that bridgeGroups writes.
 */
#include "extract/derive/post_process.h"

#include <cmath>
#include <exception>
#include <vector>

#include "common/numbers.h"
#include "common/opening_kind.h"
#include "common/text.h"
#include "extract/derive/abutment_geometry.h"

namespace hydrovet::extract {

using checkdb::Database;
using checkdb::Statement;
using checkdb::Transaction;
using checkdb::Value;
using platform::Icon;

// ---- SectionFinder ----

SectionFinder::SectionFinder(Database& db)
    : oddEven_(db.prepare("SELECT oddEven FROM tmp WHERE River_id = ? AND Reach_id = ? AND RS = ? AND Struc <> ' ' "
                          "ORDER BY rowid LIMIT 1")),
      odd_(db.prepare("SELECT RS, Secno_1 FROM tmp WHERE River_id = ? AND Reach_id = ? AND secnostruc1 = ? "
                      "AND Struc = ' ' ORDER BY rowid")),
      even_(db.prepare("SELECT RS, Secno_2 FROM tmp WHERE River_id = ? AND Reach_id = ? AND secnostruc2 = ? "
                       "AND Struc = ' ' ORDER BY rowid")) {}

// The first structure row of tmp at the station, by rowid, supplies oddEven; nothing is returned
// when no such row exists.
std::optional<std::int64_t> SectionFinder::oddEven(const std::string& river, const std::string& reach, float rs) {
    oddEven_.bindAll({river, reach, rs});
    std::optional<std::int64_t> result;
    if (oddEven_.step()) result = oddEven_.row().getInt(0);
    oddEven_.reset();
    return result;
}

SectionStations SectionFinder::find(const std::string& river, const std::string& reach, float rs,
                                    std::optional<std::int64_t> oddEven) {
    SectionStations sections;
    // Without oddEven no section is known, and every entry stays empty.
    if (!oddEven) return sections;
    // An odd oddEven selects the secnostruc1/Secno_1 pair and an even one the secnostruc2/Secno_2
    // pair. Plain rows (Struc = ' ') whose secnostruc equals the structure's RS give the RS of the
    // section named by their Secno.
    Statement& st = (*oddEven % 2 != 0) ? odd_ : even_;
    st.bindAll({river, reach, rs});
    while (st.step()) {
        const auto row = st.row();
        const auto secno = row.getInt(1);
        const auto station = row.getSingle(0);
        // A Secno outside 1..4 or a NULL value is ignored, and a later row with the same Secno
        // replaces an earlier one. Example: plain rows (RS 10.5, Secno 3) and (RS 9.8, Secno 2)
        // give station 3 = 10.5 and station 2 = 9.8.
        if (secno && *secno >= 1 && *secno <= 4 && station) sections.station[static_cast<std::size_t>(*secno)] = station;
    }
    st.reset();
    return sections;
}

namespace {

using OptF = std::optional<float>;

// A stored marker is a value that was not determined.
OptF known(float v) { return v == kNotDetermined ? OptF() : OptF(v); }
// The inverse of known: a missing value is stored as kNotDetermined so that the checks see the
// marker.
float stored(OptF v) { return v.value_or(kNotDetermined); }
// A value the computation could not give, bound so that the field keeps what it holds.
Value orNull(OptF v) { return v ? Value(*v) : Value(); }
// A missing operand keeps the result missing, so a marker read through known never takes part in
// arithmetic.
OptF minus(OptF a, OptF b) { return a && b ? OptF(*a - *b) : OptF(); }
OptF plus(OptF a, OptF b) { return a && b ? OptF(*a + *b) : OptF(); }

// The higher of the upstream and downstream value (the upstream one when they are equal).
float governing(float up, float down) { return up >= down ? up : down; }

// Equality is decided by checkdb::compareText rather than by std::string comparison.
bool sameText(const std::string& a, const std::string& b) { return checkdb::compareText(a, b) == 0; }

bool sameStation(const std::string& r1, const std::string& c1, float s1, const std::string& r2,
                 const std::string& c2, float s2) {
    // Text fields compare through sameText, while the river station must match exactly as a float.
    return sameText(r1, r2) && sameText(c1, c2) && s1 == s2;
}

// Values of the plain sections around a structure, read once per lookup.
class SectionValues {
public:
    // Each query takes the first row by rowid, and a section with no row gives nothing.
    explicit SectionValues(Database& db)
        : minChEl_(db.prepare("SELECT minChEl FROM hydrovet WHERE river_id = ? AND reach_id = ? AND rs = ? "
                              "AND profNo = ? ORDER BY rowid LIMIT 1")),
          wSel_(db.prepare("SELECT wSel FROM cs WHERE river_id = ? AND reach_id = ? AND rs = ? AND profNo = ? "
                           "ORDER BY rowid LIMIT 1")),
          chlLength2_(db.prepare("SELECT chlLength2 FROM bankstatb WHERE river_id = ? AND reach_id = ? AND rs = ? "
                                 "ORDER BY rowid LIMIT 1")) {}

    OptF minChEl(const std::string& river, const std::string& reach, OptF rs, std::int64_t profNo) {
        // An unknown section skips the query and gives nothing.
        return rs ? single(minChEl_, {river, reach, *rs, profNo}) : OptF();
    }
    OptF wSel(const std::string& river, const std::string& reach, OptF rs, std::int64_t profNo) {
        return rs ? single(wSel_, {river, reach, *rs, profNo}) : OptF();
    }
    // chlLength2 is read without a profile, from the first bankstatb row of the section.
    OptF chlLength2(const std::string& river, const std::string& reach, OptF rs) {
        return rs ? single(chlLength2_, {river, reach, *rs}) : OptF();
    }

private:
    static OptF single(Statement& st, std::initializer_list<Value> params) {
        st.bindAll(params);
        OptF v;
        if (st.step()) v = st.row().getSingle(0);
        st.reset();
        return v;
    }
    Statement minChEl_, wSel_, chlLength2_;
};

// ---- Step 1: bridge groups and flags ----

struct BridgeFlags {
    std::int64_t rowid, profNo;
    std::string river, reach, name;
    float rs;
    std::optional<std::string> friction, weight, inside, upstreamElev;
    float mnTpRdU, mnTpRdD, mxLoCdU, mxLoCdD;
};

void bridgeGroups(Database& db) {
    std::vector<BridgeFlags> rows;
    {
        // All bridge rows are read first; the updates below then run in rowid order.
        auto st = db.prepare(
            "SELECT rowid, river_id, reach_id, rs, profNo, [bridge Name], [friction component], [weight component], "
            "inside, [upstream elev], MnTpRdU, MnTpRdD, mxLoCdU, mxLoCdD FROM bridge ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            rows.push_back({r.integer("rowid"), r.integer("profNo"), r.text("river_id"), r.text("reach_id"),
                            r.text("bridge Name"), r.single("rs"), r.getText("friction component"),
                            r.getText("weight component"), r.getText("inside"), r.getText("upstream elev"),
                            r.single("MnTpRdU"), r.single("MnTpRdD"), r.single("mxLoCdU"), r.single("mxLoCdD")});
        }
    }
    auto openings = db.prepare(
        "SELECT rowid FROM multiopen WHERE river_id = ? AND reach_id = ? AND rs = ? AND "
        + common::openingKindCondition(common::OpeningKind::Bridge) + " AND profNo = ? ORDER BY rowid");
    auto numberOpening = db.prepare("UPDATE multiopen SET group_up = ?, group_dn = ? WHERE rowid = ?");
    auto write = db.prepare(
        "UPDATE bridge SET group_up = ?, add1 = ?, add2 = ?, add3 = ?, add4 = ?, mnTpRd = ?, MxLoCd = ? "
        "WHERE rowid = ?");
    // Returns the bridge-kind openings of the multiple-opening table at the bridge's station and
    // profile, in rowid order; a bridge with none ends with group 0.
    auto openingRows = [&](const BridgeFlags& b) {
        std::vector<std::int64_t> ids;
        openings.bindAll({b.river, b.reach, b.rs, b.profNo});
        while (openings.step()) ids.push_back(openings.row().integer("rowid"));
        openings.reset();
        return ids;
    };

    // Bridges of profile 1 are counted opening by opening; the rows of the other profiles take the
    // group of the profile-1 row of the same bridge name.
    std::vector<std::int64_t> groupOf(rows.size(), 0);
    {
        int counter = 0;
        const BridgeFlags* lastCounted = nullptr;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& b = rows[i];
            // Only profile-1 bridges with openings are numbered, and the counter restarts at 1
            // whenever the station differs from the last numbered bridge. Example: three such rows
            // at RS 5.0, 5.0 and 7.0, in rowid order, get groups 1, 2 and 1.
            if (b.profNo != 1 || openingRows(b).empty()) continue;
            if (!lastCounted || !sameStation(b.river, b.reach, b.rs, lastCounted->river, lastCounted->reach,
                                             lastCounted->rs))
                counter = 1;
            else
                ++counter;
            lastCounted = &b;
            groupOf[i] = counter;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& b = rows[i];
        const auto ids = openingRows(b);
        std::int64_t group = 0;
        if (!ids.empty()) {
            for (std::size_t k = 0; k < ids.size(); ++k) {
                const auto n = static_cast<std::int64_t>(k + 1);
                // Every bridge with openings, of any profile, numbers its openings 1, 2, ... in
                // rowid order, setting group_up and group_dn alike.
                numberOpening.bindAll({n, n, ids[k]}).run();
            }
            if (b.profNo == 1) {
                group = groupOf[i];
            } else {
                bool found = false;
                for (std::size_t j = 0; j < rows.size() && !found; ++j) {
                    const auto& p = rows[j];
                    // The first profile-1 row in rowid order with the same station and name and a
                    // non-zero group supplies the group.
                    if (p.profNo == 1 && groupOf[j] > 0 && sameStation(p.river, p.reach, p.rs, b.river, b.reach, b.rs) &&
                        sameText(p.name, b.name)) {
                        group = groupOf[j];
                        found = true;
                    }
                }
                if (!found) {
                    // No profile-1 row of that name: the bridge's place among its own profile's bridges.
                    for (std::size_t j = 0; j <= i; ++j)
                        if (rows[j].profNo == b.profNo && sameStation(rows[j].river, rows[j].reach, rows[j].rs, b.river,
                                                                      b.reach, b.rs))
                            ++group;
                }
            }
        }
        const auto has = [](const std::optional<std::string>& s, std::string_view part) {
            return s && common::contains(*s, part);
        };
        // Text fields become flags by substring match, so a NULL or non-matching field gives Yes,
        // Yes, Dn and Eng. mnTpRd and MxLoCd take the higher of the upstream and downstream
        // values.
        write
            .bindAll({group, has(b.friction, "Do not add") ? "Not" : "Yes", has(b.weight, "Do not add") ? "Not" : "Yes",
                      has(b.inside, "upstream") ? "Up" : "Dn", has(b.upstreamElev, "water surface") ? "Wat" : "Eng",
                      governing(b.mnTpRdU, b.mnTpRdD), governing(b.mxLoCdU, b.mxLoCdD), b.rowid})
            .run();
    }
}

// ---- Step 2: gated inline structures ----

struct InlineRow {
    std::int64_t rowid, profNo;
    std::string river, reach;
    float rs;
    std::optional<std::string> gateName;
    float qWeir, gateQTotal, distUpXs, width, mnTpRdU, mnTpRdD, mxLoCdU, mxLoCdD;
    float lAbutU, lAbutD, rAbutU, rAbutD, height, gateStaL, gateStaR;
};

// Comparisons use exact float equality. Example: qWeir 0 with gate flow 12 gives Gate Flow; both
// non-zero give Gate and Weir Flow unless the gate name is blank; both zero give UNKNOWN.
std::string inlineTypeFlow(float qWeir, float gateQ, const std::optional<std::string>& gateName) {
    const bool noGate = !gateName || common::trim(*gateName).empty();
    if (qWeir == 0.0f && gateQ != 0.0f) return "Gate Flow";
    if (qWeir != 0.0f && gateQ != 0.0f) return noGate ? "Weir Flow" : "Gate and Weir Flow";
    if (qWeir != 0.0f && gateQ == 0.0f) return "Weir Flow";
    return "UNKNOWN";
}

void gatedInlines(Database& db, SectionFinder& sections, SectionValues& values) {
    std::vector<InlineRow> rows;
    {
        auto st = db.prepare(
            "SELECT rowid, profNo, river_id, reach_id, rs, [gate name], qWeir, gateQTotal, Dist_up_xs, "
            "Width_deck_road, MnTpRdU, MnTpRdD, mxLoCdU, mxLoCdD, LAbutStU, LAbutStD, RAbutStU, RAbutStD, Height, "
            "gateStaL, gateStaR FROM inline ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            rows.push_back({r.integer("rowid"), r.integer("profNo"), r.text("river_id"), r.text("reach_id"),
                            r.single("rs"), r.getText("gate name"), r.single("qWeir"), r.single("gateQTotal"),
                            r.single("Dist_up_xs"), r.single("Width_deck_road"), r.single("MnTpRdU"),
                            r.single("MnTpRdD"), r.single("mxLoCdU"), r.single("mxLoCdD"), r.single("LAbutStU"),
                            r.single("LAbutStD"), r.single("RAbutStU"), r.single("RAbutStD"), r.single("Height"),
                            r.single("gateStaL"), r.single("gateStaR")});
        }
    }
    auto write = db.prepare(
        "UPDATE inline SET minChlEl_Up = ?, minChlEl_Dn = ?, LIfStaCompU = ?, LIfStaCompD = ?, RIfStaCompU = ?, "
        "RIfStaCompD = ?, typeFlow = ?, DistIwD = ?, mnTpRd = ?, MxLoCd = ?, [center station] = ? WHERE rowid = ?");
    auto upRows = db.prepare(
        "UPDATE cs SET [rlen chl] = ? WHERE river_id = ? AND reach_id = ? AND rs = ? AND instr(struc, '-Up') > 0");
    auto otherRows = db.prepare(
        "UPDATE cs SET [rlen chl] = ? WHERE river_id = ? AND reach_id = ? AND rs = ? "
        "AND (struc IS NULL OR instr(struc, '-Up') = 0)");
    for (const auto& row : rows) {
        // Rows whose gate name is NULL are skipped entirely, but a blank name still passes here.
        if (!row.gateName) continue;
        // Gate stations and opening limits over every gate group and profile of the station.
        const InlineRow* first = nullptr;
        const InlineRow* last = nullptr;
        OptF left, right;
        float leftHeight = 0.0f, rightHeight = 0.0f;
        // Every row at the station counts, across profiles and gates. first and last follow rowid
        // order and are never null, because the current row itself matches.
        for (const auto& o : rows) {
            if (!sameStation(o.river, o.reach, o.rs, row.river, row.reach, row.rs)) continue;
            if (!first) first = &o;
            last = &o;
            for (float l : {o.lAbutU, o.lAbutD})
                if (!left || l < *left) {
                    left = l;
                    leftHeight = o.height;
                }
            for (float r : {o.rAbutU, o.rAbutD})
                if (!right || r > *right) {
                    right = r;
                    rightHeight = o.height;
                }
        }
        const auto s = sections.find(row.river, row.reach, row.rs);
        const OptF min3 = values.minChEl(row.river, row.reach, s[3], row.profNo);
        const OptF min2 = values.minChEl(row.river, row.reach, s[2], row.profNo);
        // Example: left stations 100 and 102 and right stations 150 and 148, with height 5, give
        // 95 and 155. The same value goes to both the U and D fields, and a marker station stays a
        // marker.
        const OptF leftComp = left ? minus(known(*left), OptF(leftHeight)) : OptF();
        const OptF rightComp = right ? plus(known(*right), OptF(rightHeight)) : OptF();
        // Example: the first row's gateStaL 110 and the last row's gateStaR 140 give a centre of
        // 125.
        const float centre = (first->gateStaL + last->gateStaR) / 2.0f;
        // mnTpRd takes this row's upstream MnTpRdU alone, while MxLoCd takes the higher chord
        // value.
        write
            .bindAll({stored(min3), stored(min2), stored(leftComp), stored(leftComp), stored(rightComp),
                      stored(rightComp), inlineTypeFlow(row.qWeir, row.gateQTotal, row.gateName), row.distUpXs,
                      row.mnTpRdU, governing(row.mxLoCdU, row.mxLoCdD), centre, row.rowid})
            .run();
        // Side rows containing -Up get the deck width, and all other cs rows at the station, NULL
        // struc included, get the distance to the upstream section. With several gated rows at one
        // station, the last row's values remain.
        upRows.bindAll({row.width, row.river, row.reach, row.rs}).run();
        otherRows.bindAll({row.distUpXs, row.river, row.reach, row.rs}).run();
    }
}

// ---- Step 3: bridges, values of multiple openings, pressure-flow coefficient ----

struct BridgeValues {
    std::int64_t rowid, profNo, group;
    std::string river, reach, name;
    float rs, elevWeir, qWeir;
    float lAbutU, lAbutD, rAbutU, rAbutD, lMinU, lMinD, rMinU, rMinD, mnU, mnD, mxU, mxD;
    float width, distUp, convUp, openArea, openVel;
};

void bridgeValues(Database& db, const app::WorkingState& state, SectionFinder& sections, SectionValues& values) {
    std::vector<BridgeValues> rows;
    {
        auto st = db.prepare(
            "SELECT rowid, profNo, group_up, river_id, reach_id, [bridge Name], rs, elev_Weir, qWeir, LAbutStU, "
            "LAbutStD, RAbutStU, RAbutStD, LmnTpRdU, LmnTpRdD, RmnTpRdU, RmnTpRdD, MnTpRdU, MnTpRdD, mxLoCdU, "
            "mxLoCdD, Width_deck_road, Dist_up_xs, convTotal_up, brOpenArea, brOpenVel FROM bridge ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            rows.push_back({r.integer("rowid"), r.integer("profNo"), r.integer("group_up"), r.text("river_id"),
                            r.text("reach_id"), r.text("bridge Name"), r.single("rs"), r.single("elev_Weir"),
                            r.single("qWeir"), r.single("LAbutStU"), r.single("LAbutStD"), r.single("RAbutStU"),
                            r.single("RAbutStD"), r.single("LmnTpRdU"), r.single("LmnTpRdD"), r.single("RmnTpRdU"),
                            r.single("RmnTpRdD"), r.single("MnTpRdU"), r.single("MnTpRdD"), r.single("mxLoCdU"),
                            r.single("mxLoCdD"), r.single("Width_deck_road"), r.single("Dist_up_xs"),
                            r.single("convTotal_up"), r.single("brOpenArea"), r.single("brOpenVel")});
        }
    }
    auto opening = db.prepare(
        "SELECT rowid, LAbutStU, LAbutStD, RAbutStU, RAbutStD, LmnTpRdU, LmnTpRdD, RmnTpRdU, RmnTpRdD, MnTpRdU, "
        "MnTpRdD, mxLoCdU, mxLoCdD, [minElv-Up], [minElv-Dn] FROM multiopen WHERE river_id = ? AND reach_id = ? "
        "AND rs = ? AND " + common::openingKindCondition(common::OpeningKind::Bridge)
        + " AND group_up = ? AND profNo = ? ORDER BY rowid LIMIT 1");
    auto weirToOpening = db.prepare("UPDATE multiopen SET elev_Weir = ?, qWeir = ? WHERE rowid = ?");
    auto copyToBridge = db.prepare(
        "UPDATE bridge SET LAbutStU = ?, LAbutStD = ?, RAbutStU = ?, RAbutStD = ?, LmnTpRdU = ?, LmnTpRdD = ?, "
        "RmnTpRdU = ?, RmnTpRdD = ?, MnTpRdU = ?, MnTpRdD = ?, mxLoCdU = ?, mxLoCdD = ?, mnTpRd = ?, MxLoCd = ? "
        "WHERE rowid = ?");
    auto write = db.prepare(
        "UPDATE bridge SET LIfStaCompU = ?, RIfStaCompU = ?, LIfStaCompD = ?, RIfStaCompD = ?, "
        "newCd = COALESCE(?, newCd), newEgEl3 = COALESCE(?, newEgEl3) WHERE rowid = ?");
    auto sideMinChEl = db.prepare(
        "UPDATE hydrovet SET minChEl = ? WHERE river_id = ? AND reach_id = ? AND rs = ? AND profNo = ? AND struc = ?");
    auto upRows = db.prepare(
        "UPDATE cs SET [rlen chl] = ? WHERE river_id = ? AND reach_id = ? AND rs = ? AND instr(struc, '-Up') > 0");
    auto otherRows = db.prepare(
        "UPDATE cs SET [rlen chl] = ? WHERE river_id = ? AND reach_id = ? AND rs = ? "
        "AND (struc IS NULL OR instr(struc, '-Up') = 0)");

    OptF twoG;
    // 64.4 and 19.62 are 2 × 32.2 and 2 × 9.81. Any other unit system leaves twoG empty, so newCd
    // and newEgEl3 are not computed and keep their stored values.
    if (state.unitSystem == 1) twoG = 64.4f;
    else if (state.unitSystem == 2) twoG = 19.62f;

    // Each row is copied, so values taken from an opening replace the bridge's own only for this
    // iteration.
    for (auto b : rows) {
        OptF minElvUp, minElvDn;
        bool inOpening = false;
        // A grouped bridge takes its abutment, road and chord values from the bridge-kind opening
        // of the same group and profile. It copies its weir elevation and flow onto that opening,
        // and writes the taken values back to the bridge with the governing mnTpRd and MxLoCd.
        if (b.group > 0) {
            opening.bindAll({b.river, b.reach, b.rs, b.group, b.profNo});
            if (opening.step()) {
                const auto r = opening.row();
                inOpening = true;
                const std::int64_t openingRow = r.integer("rowid");
                b.lAbutU = r.single("LAbutStU");
                b.lAbutD = r.single("LAbutStD");
                b.rAbutU = r.single("RAbutStU");
                b.rAbutD = r.single("RAbutStD");
                b.lMinU = r.single("LmnTpRdU");
                b.lMinD = r.single("LmnTpRdD");
                b.rMinU = r.single("RmnTpRdU");
                b.rMinD = r.single("RmnTpRdD");
                b.mnU = r.single("MnTpRdU");
                b.mnD = r.single("MnTpRdD");
                b.mxU = r.single("mxLoCdU");
                b.mxD = r.single("mxLoCdD");
                minElvUp = r.getSingle("minElv-Up");
                minElvDn = r.getSingle("minElv-Dn");
                opening.reset();
                weirToOpening.bindAll({b.elevWeir, b.qWeir, openingRow}).run();
                copyToBridge
                    .bindAll({b.lAbutU, b.lAbutD, b.rAbutU, b.rAbutD, b.lMinU, b.lMinD, b.rMinU, b.rMinD, b.mnU, b.mnD,
                              b.mxU, b.mxD, governing(b.mnU, b.mnD), governing(b.mxU, b.mxD), b.rowid})
                    .run();
            }
            opening.reset();
        }
        const auto s = sections.find(b.river, b.reach, b.rs);
        const OptF wSel2 = values.wSel(b.river, b.reach, s[2], b.profNo);
        const OptF chlLength2 = values.chlLength2(b.river, b.reach, s[3]);
        const OptF min3 = values.minChEl(b.river, b.reach, s[3], b.profNo);
        const OptF min2 = values.minChEl(b.river, b.reach, s[2], b.profNo);
        // hu and hd are the low chord heights above the channel minimum at Sections 3 and 2, and
        // they widen the abutment stations. Example: mxLoCdU 110 and minChEl 100 give 10, so
        // LAbutStU 200 and RAbutStU 260 give 190 and 270.
        const OptF hu = minus(known(b.mxU), min3);
        const OptF hd = minus(known(b.mxD), min2);

        OptF newCd, newEgEl3;
        // Example with twoG 64.4, width 40, open area 1000 and upstream conveyance 100000: the
        // ratio is 0.01, and 64.4 × 40 × 0.0001 = 0.2576, so newCd = sqrt(1/1.7576), about 0.754.
        if (twoG && common::roundHalfEven(b.width) != 0.0 && b.convUp != 0.0f) {
            const double ratio = static_cast<double>(b.openArea) / b.convUp;
            newCd = static_cast<float>(std::pow(1.0 / (1.5 + static_cast<double>(*twoG) * b.width * ratio * ratio), 0.5));
            // Continuing the example with open velocity 5 and a Section 2 wSel of 100: 25/64.4 =
            // 0.388, multiplied by 1/newCd² = 1.7576, gives newEgEl3 of about 100.68.
            if (b.openVel != 0.0f && wSel2 && *newCd != 0.0f) {
                const double v = b.openVel;
                newEgEl3 = static_cast<float>(*wSel2 + v * v / *twoG * (1.0 / (static_cast<double>(*newCd) * *newCd)));
            }
        }
        write
            .bindAll({stored(minus(known(b.lAbutU), hu)), stored(plus(known(b.rAbutU), hu)),
                      stored(minus(known(b.lAbutD), hd)), stored(plus(known(b.rAbutD), hd)), orNull(newCd),
                      orNull(newEgEl3), b.rowid})
            .run();
        // Only when an opening was found do this bridge's -Up and -Dn hydrovet rows of the same
        // profile take the opening's minimum elevations.
        if (inOpening) {
            const std::string name = common::trim(b.name);
            sideMinChEl.bindAll({minElvUp, b.river, b.reach, b.rs, b.profNo, name + "-Up"}).run();
            sideMinChEl.bindAll({minElvDn, b.river, b.reach, b.rs, b.profNo, name + "-Dn"}).run();
        }
        upRows.bindAll({b.width, b.river, b.reach, b.rs}).run();
        // The other rows get Section 3's channel length less the deck width and upstream distance,
        // e.g. 500 − (40 + 20) = 440. Nothing is written when that length is unknown.
        if (chlLength2) otherRows.bindAll({*chlLength2 - (b.width + b.distUp), b.river, b.reach, b.rs}).run();
    }
}

// ---- Step 4: culverts ----

struct CulvertValues {
    std::int64_t rowid, profNo, groupUp, group;
    std::string river, reach, name;
    float rs, elevWeir, qWeir, lAbutU, lAbutD, rAbutU, rAbutD, mnU, mnD, mxU, mxD, rise, length, upDist;
};

// Smallest or largest of stored stations; a marker among them makes the result a marker.
struct Extreme {
    bool smallest;
    OptF value;
    bool marker = false;
    bool any = false;
    void add(float v) {
        any = true;
        if (v == kNotDetermined) marker = true;
        else if (!value || (smallest ? v < *value : v > *value)) value = v;
    }
    // Unlike the Extreme in ineff_groups.cpp, this one tracks whether anything was added. result()
    // is missing for an empty set or once a marker has been seen.
    OptF result() const { return marker || !any ? OptF() : value; }
};

void culvertValues(Database& db, SectionFinder& sections, SectionValues& values) {
    std::vector<CulvertValues> rows;
    {
        auto st = db.prepare(
            "SELECT rowid, profNo, group_up, [group], river_id, reach_id, Name, rs, elev_Weir, qWeir, LAbutStU, "
            "LAbutStD, RAbutStU, RAbutStD, MnTpRdU, MnTpRdD, mxLoCdU, mxLoCdD, rise, Length, up_dist "
            "FROM culvert ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            rows.push_back({r.integer("rowid"), r.integer("profNo"), r.integer("group_up"), r.integer("group"),
                            r.text("river_id"), r.text("reach_id"), r.text("Name"), r.single("rs"),
                            r.single("elev_Weir"), r.single("qWeir"), r.single("LAbutStU"), r.single("LAbutStD"),
                            r.single("RAbutStU"), r.single("RAbutStD"), r.single("MnTpRdU"), r.single("MnTpRdD"),
                            r.single("mxLoCdU"), r.single("mxLoCdD"), r.single("rise"), r.single("Length"),
                            r.single("up_dist")});
        }
    }
    auto opening = db.prepare(
        "SELECT rowid, LAbutStU, LAbutStD, RAbutStU, RAbutStD, MnTpRdU, MnTpRdD FROM multiopen WHERE river_id = ? "
        "AND reach_id = ? AND rs = ? AND " + common::openingKindCondition(common::OpeningKind::Culvert)
        + " AND group_up = ? AND profNo = ? ORDER BY rowid LIMIT 1");
    auto weirToOpening = db.prepare("UPDATE multiopen SET elev_Weir = ?, qWeir = ? WHERE rowid = ?");
    auto write = db.prepare(
        "UPDATE culvert SET LIfStaCompU = ?, RIfStaCompU = ?, LIfStaCompD = ?, RIfStaCompD = ?, mnTpRd = ?, "
        "MxLoCd = ? WHERE rowid = ?");
    auto sideRows = db.prepare(
        "UPDATE cs SET [rlen chl] = ? WHERE river_id = ? AND reach_id = ? AND rs = ? AND struc = ?");

    for (const auto& c : rows) {
        OptF leftUp, leftDn, rightUp, rightDn;
        // These defaults apply when the culvert is not tied to an opening: the higher of the
        // upstream and downstream values.
        float mnTpRd = governing(c.mnU, c.mnD);
        const float mxLoCd = governing(c.mxU, c.mxD);
        // A group_up above 0 ties the culvert to a culvert-kind opening. Its stations then come
        // from that opening's row of the same profile, and its weir elevation and flow are copied
        // there.
        if (c.groupUp > 0) {
            opening.bindAll({c.river, c.reach, c.rs, c.groupUp, c.profNo});
            if (opening.step()) {
                const auto r = opening.row();
                const std::int64_t openingRow = r.integer("rowid");
                leftUp = known(r.single("LAbutStU"));
                leftDn = known(r.single("LAbutStD"));
                rightUp = known(r.single("RAbutStU"));
                rightDn = known(r.single("RAbutStD"));
                mnTpRd = governing(r.single("MnTpRdU"), r.single("MnTpRdD"));
                opening.reset();
                weirToOpening.bindAll({c.elevWeir, c.qWeir, openingRow}).run();
            } else {
                // With no matching opening, the culvert's own stations are used, and mnTpRd is the
                // upstream value alone.
                leftUp = known(c.lAbutU);
                leftDn = known(c.lAbutD);
                rightUp = known(c.rAbutU);
                rightDn = known(c.rAbutD);
                mnTpRd = c.mnU;
            }
            opening.reset();
        } else {
            // A culvert outside any opening spans its whole [group] at the station, across all
            // profiles: the smallest left and largest right stations. Example: LAbutStU 100 and
            // 104 with RAbutStU 120 and 118 give 100 and 120.
            Extreme lu{true, {}}, ld{true, {}}, ru{false, {}}, rd{false, {}};
            for (const auto& o : rows) {
                if (o.group != c.group || !sameStation(o.river, o.reach, o.rs, c.river, c.reach, c.rs)) continue;
                lu.add(o.lAbutU);
                ld.add(o.lAbutD);
                ru.add(o.rAbutU);
                rd.add(o.rAbutD);
            }
            leftUp = lu.result();
            leftDn = ld.result();
            rightUp = ru.result();
            rightDn = rd.result();
        }
        // The row's own rise widens the span; with rise 6 the example above gives LIfStaCompU 94
        // and RIfStaCompU 126.
        const OptF rise(c.rise);
        write
            .bindAll({stored(minus(leftUp, rise)), stored(plus(rightUp, rise)), stored(minus(leftDn, rise)),
                      stored(plus(rightDn, rise)), mnTpRd, mxLoCd, c.rowid})
            .run();
        const auto s = sections.find(c.river, c.reach, c.rs);
        const OptF chlLength2 = values.chlLength2(c.river, c.reach, s[3]);
        const std::string name = common::trim(c.name);
        // The culvert's -Up side row gets the culvert length. The -Dn row gets Section 3's
        // chlLength2 minus up_dist and length, e.g. 500 − (30 + 60) = 410, and only when
        // chlLength2 is known.
        sideRows.bindAll({c.length, c.river, c.reach, c.rs, name + "-Up"}).run();
        if (chlLength2)
            sideRows.bindAll({*chlLength2 - (c.upDist + c.length), c.river, c.reach, c.rs, name + "-Dn"}).run();
    }
}

}  // namespace

// SectionFinder and SectionValues are built once after the transaction opens and are shared by all
// passes. The commit is reached only when all four passes finish, and only std::exception is
// caught.
int postprocess(app::WorkingState& state, platform::Ui& ui) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction transaction(db);
        SectionFinder sections(db);
        SectionValues values(db);
        bridgeGroups(db);
        ui.processEvents();
        gatedInlines(db, sections, values);
        ui.processEvents();
        bridgeValues(db, state, sections, values);
        ui.processEvents();
        culvertValues(db, sections, values);
        transaction.commit();
        return 0;
    } catch (const std::exception&) {
        ui.message("ERROR: postprocess()", Icon::Critical);
        return -1;
    }
}

}  // namespace hydrovet::extract
