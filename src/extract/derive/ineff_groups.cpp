/*
 * Derives the ineffective-flow stations of structures and the stations each structure group
 * requires, all inside the check database. computeIneffSta reads each structure row of tmp and
 * uses SectionFinder to find its Section 3 and Section 2 stations. It loads the ineffective areas
 * there, applies ineffSideRule or ineffOpeningRule around the structure's centre, and writes the
 * culvert, multiopen, inline or bridge rows. computeStrucGroup first copies the profile-1 group
 * numbers to the other profiles, then stores the group counts in tmp, then reads those counts back
 * to write the IfStaComp stations. Each entry point runs in one transaction that is committed only
 * when no exception was thrown.
 */
#include "extract/derive/ineff_groups.h"

#include <exception>
#include <map>
#include <string>

#include "checkdb/database.h"
#include "common/opening_kind.h"
#include "common/text.h"
#include "extract/derive/abutment_geometry.h"
#include "extract/derive/post_process.h"

namespace hydrovet::extract {

using checkdb::Database;
using checkdb::Statement;
using checkdb::Transaction;
using checkdb::Value;
using platform::Icon;

namespace {

// The nearest candidate to the centre; on equal distance the later area wins.
struct Nearest {
    std::optional<float> station;
    float distance = 0.0f;
    void offer(float s, float d) {
        // Using <= rather than < lets a later candidate at equal distance replace an earlier one,
        // and the first offer is always taken whatever its distance; e.g. offers (40, 5) then (30,
        // 5) leave 30.
        if (!station || d <= distance) {
            station = s;
            distance = d;
        }
    }
};

}  // namespace

// Right candidates are areas whose start station is at or past the centre, and left candidates are
// areas whose end station is at or before it; an area straddling the centre is neither. Example:
// areas (10,20) and (50,60) with centre 35 give left 20 and right 50, both at distance 15.
IneffStations ineffSideRule(const std::vector<IneffArea>& areas, std::optional<float> centre) {
    // An empty list gives kNoIneffectiveArea before the centre is looked at, so even an unknown
    // centre reports that value for a section with no areas.
    if (areas.empty()) return {kNoIneffectiveArea, kNoIneffectiveArea};
    // Areas exist but there is no centre to measure from, so both sides become kNotDetermined.
    if (!centre) return {kNotDetermined, kNotDetermined};
    const float c = *centre;
    Nearest right, left;
    bool anyRight = false, anyLeft = false;
    for (const auto& a : areas) {
        if (a.left >= c) right.offer(a.left, a.left - c);
        // The right side counts as found only for an area starting strictly past the centre. An
        // area starting exactly at the centre can still be the station chosen when another area
        // also starts past it, because its distance is 0.
        if (a.left > c) anyRight = true;
        if (a.right <= c) {
            left.offer(a.right, c - a.right);
            anyLeft = true;
        }
    }
    // Each flag is set only alongside or after an offer to the same Nearest, so the dereferenced
    // station is always present here.
    return {anyLeft ? *left.station : kNotDetermined, anyRight ? *right.station : kNotDetermined};
}

// Example with limits 100..200, centre 150 and areas (120,140) and (160,180): 140 is a left
// candidate and 160 a right one, giving {140, 160}. An area (20,90) counts for neither side
// because neither of its stations lies within the limits.
IneffStations ineffOpeningRule(const std::vector<IneffArea>& areas, float centre, float lowLimit, float highLimit) {
    // A side stays kNoIneffectiveArea unless some area has the relevant station inside the limits.
    // This differs from ineffSideRule, where any area in the section rules that value out.
    IneffStations result{kNoIneffectiveArea, kNoIneffectiveArea};
    Nearest right, left;
    bool rightGroup = false, leftGroup = false, anyRight = false, anyLeft = false;
    for (const auto& a : areas) {
        // Limits are inclusive at both ends. An area's start station selects it for the right side
        // and its end station for the left side independently, so one area can count for both.
        if (lowLimit <= a.left && a.left <= highLimit) {
            rightGroup = true;
            if (a.left >= centre) right.offer(a.left, a.left - centre);
            if (a.left > centre) anyRight = true;
        }
        if (lowLimit <= a.right && a.right <= highLimit) {
            leftGroup = true;
            if (a.right <= centre) {
                left.offer(a.right, centre - a.right);
                anyLeft = true;
            }
        }
    }
    // A side with in-limit areas but none on its own side of the centre becomes kNotDetermined.
    if (rightGroup) result.right = anyRight ? *right.station : kNotDetermined;
    if (leftGroup) result.left = anyLeft ? *left.station : kNotDetermined;
    return result;
}

namespace {

struct StructureRow {
    std::string river, reach, struc;
    float rs;
    // Kept optional so that a NULL reaches SectionFinder::find, which then returns no sections;
    // the structure is then skipped for lack of areas.
    std::optional<std::int64_t> oddEven;
};

// Only the first two characters of the trimmed name, upper-cased, decide. Anything not starting
// with BR, IN or MU, including an empty name, is handled as a culvert.
std::string kindOf(const std::string& struc) {
    const std::string two = common::toUpper(common::trim(struc).substr(0, 2));
    if (two == "BR") return "bridge";
    if (two == "IN") return "inline";
    if (two == "MU") return "multiopen";
    return "culvert";
}

// The order matches the SET list of every update below: left before right, upstream before
// downstream.
std::vector<Value> sideValues(const IneffStations& up, const IneffStations& dn) {
    return {up.left, up.right, dn.left, dn.right};
}

void ineffSta(Database& db) {
    std::vector<StructureRow> rows;
    {
        // Rows are ordered by oddEven, then rowid, and collected completely before any update
        // runs; the reading statement goes out of scope at the end of the block.
        auto st = db.prepare(
            "SELECT River_id, Reach_id, RS, Struc, oddEven FROM tmp WHERE Struc <> ' ' ORDER BY oddEven, rowid");
        while (st.step()) {
            const auto r = st.row();
            rows.push_back({r.text("River_id"), r.text("Reach_id"), r.text("Struc"), r.single("RS"), r.getInt("oddEven")});
        }
    }
    SectionFinder finder(db);
    // Areas come in rowid order, and that order decides ties in Nearest.
    auto ineff = db.prepare(
        "SELECT [sta left], [sta right] FROM ineff WHERE river_id = ? AND reach_id = ? AND rs = ? ORDER BY rowid");
    auto areasAt = [&](const StructureRow& s, const std::optional<float>& station) {
        std::vector<IneffArea> areas;
        // An unknown section yields no areas, which makes that side kNoIneffectiveArea.
        if (!station) return areas;
        ineff.bindAll({s.river, s.reach, *station});
        while (ineff.step()) {
            const auto l = ineff.row().getSingle(0);
            const auto r = ineff.row().getSingle(1);
            // An area with either station NULL is dropped.
            if (l && r) areas.push_back({*l, *r});
        }
        // The reset lets the same statement be bound again for the next section or structure.
        ineff.reset();
        return areas;
    };
    auto culvertCentres = db.prepare(
        "SELECT [group], centerline_up, centerline_dn FROM culvert WHERE river_id = ? AND reach_id = ? AND rs = ? "
        "AND profNo = 1 ORDER BY rowid");
    auto culvertWrite = db.prepare(
        "UPDATE culvert SET inEffStaL_Up = ?, inEffStaR_Up = ?, inEffStaL_Dn = ?, inEffStaR_Dn = ? "
        "WHERE river_id = ? AND reach_id = ? AND rs = ? AND [group] = ?");
    auto openings = db.prepare(
        "SELECT rowid, [staleft-up], [staright-up], [staleft-dn], [staright-dn], [centerSta-up], [centerSta-dn] "
        "FROM multiopen WHERE river_id = ? AND reach_id = ? AND rs = ? ORDER BY rowid");
    auto openingWrite = db.prepare(
        "UPDATE multiopen SET InEffStaL_Up = ?, InEffStaR_Up = ?, InEffStaL_Dn = ?, InEffStaR_Dn = ? WHERE rowid = ?");
    auto inlineCentre = db.prepare(
        "SELECT numgate, [center station] FROM inline WHERE river_id = ? AND reach_id = ? AND rs = ? "
        "ORDER BY rowid LIMIT 1");
    auto bankCentre = db.prepare(
        "SELECT [sta lob], [sta rob] FROM bankstatb WHERE river_id = ? AND reach_id = ? AND rs = ? "
        "ORDER BY rowid LIMIT 1");
    auto inlineWrite = db.prepare(
        "UPDATE inline SET inEffStaL_Up = ?, inEffStaR_Up = ?, inEffStaL_Dn = ?, inEffStaR_Dn = ? "
        "WHERE river_id = ? AND reach_id = ? AND rs = ?");
    auto bridgeCentres = db.prepare(
        "SELECT struc, [center station] FROM bankstatb WHERE river_id = ? AND reach_id = ? AND rs = ? "
        "ORDER BY struc, rowid");
    auto bridgeWrite = db.prepare(
        "UPDATE bridge SET inEffStaL_Up = ?, inEffStaR_Up = ?, inEffStaL_Dn = ?, inEffStaR_Dn = ? "
        "WHERE river_id = ? AND reach_id = ? AND rs = ?");

    for (const auto& s : rows) {
        const auto sections = finder.find(s.river, s.reach, s.rs, s.oddEven);
        // Section 3 supplies the upstream side and Section 2 the downstream side.
        const auto up = areasAt(s, sections[3]);
        const auto dn = areasAt(s, sections[2]);
        // A structure with no areas on either side is skipped, so its fields keep what they hold.
        if (up.empty() && dn.empty()) continue;
        const std::string kind = kindOf(s.struc);
        if (kind == "culvert") {
            struct Centres {
                std::optional<float> up, dn;
            };
            // Keyed by group number. When several profile-1 rows share a group, the last one read
            // supplies its centres.
            std::map<std::int64_t, Centres> centres;
            std::int64_t groups = 0;
            culvertCentres.bindAll({s.river, s.reach, s.rs});
            while (culvertCentres.step()) {
                const auto r = culvertCentres.row();
                const std::int64_t g = r.integer("group");
                centres[g] = {r.getSingle("centerline_up"), r.getSingle("centerline_dn")};
                groups = std::max(groups, g);
            }
            culvertCentres.reset();
            // Groups are visited from 1 to the largest number, and a number with no row is
            // skipped. Each update reaches every profile of the group because its WHERE clause has
            // no profNo.
            for (std::int64_t k = 1; k <= groups; ++k) {
                const auto it = centres.find(k);
                if (it == centres.end()) continue;
                auto values = sideValues(ineffSideRule(up, it->second.up), ineffSideRule(dn, it->second.dn));
                values.insert(values.end(), {s.river, s.reach, s.rs, k});
                culvertWrite.bindAll(values).run();
            }
        } else if (kind == "multiopen") {
            struct Opening {
                std::int64_t rowid;
                float leftUp, rightUp, leftDn, rightDn, centreUp, centreDn;
            };
            std::vector<Opening> list;
            openings.bindAll({s.river, s.reach, s.rs});
            while (openings.step()) {
                const auto r = openings.row();
                list.push_back({r.integer("rowid"), r.single("staleft-up"), r.single("staright-up"),
                                r.single("staleft-dn"), r.single("staright-dn"), r.single("centerSta-up"),
                                r.single("centerSta-dn")});
            }
            openings.reset();
            for (const auto& o : list) {
                // Each opening is judged within its own limits and centre, upstream and downstream
                // separately. It is written by rowid, so each opening row keeps its own result.
                auto values = sideValues(ineffOpeningRule(up, o.centreUp, o.leftUp, o.rightUp),
                                         ineffOpeningRule(dn, o.centreDn, o.leftDn, o.rightDn));
                values.emplace_back(o.rowid);
                openingWrite.bindAll(values).run();
            }
        } else if (kind == "inline") {
            std::optional<float> centre;
            bool gated = false;
            inlineCentre.bindAll({s.river, s.reach, s.rs});
            // Only the first inline row by rowid counts. A gated structure uses its stored centre
            // station, which may be NULL and then yields kNotDetermined.
            if (inlineCentre.step()) {
                const auto r = inlineCentre.row();
                gated = r.integer("numgate") != 0;
                if (gated) centre = r.getSingle("center station");
            }
            inlineCentre.reset();
            // Ungated, or no inline row at all: the centre is the midpoint of the left and right
            // bank stations, e.g. 120 and 180 give 150. If either bank station is NULL, the centre
            // stays unknown.
            if (!gated) {
                bankCentre.bindAll({s.river, s.reach, s.rs});
                if (bankCentre.step()) {
                    const auto l = bankCentre.row().getDouble(0);
                    const auto r = bankCentre.row().getDouble(1);
                    if (l && r) centre = static_cast<float>((*l + *r) / 2.0);
                }
                bankCentre.reset();
            }
            // One centre serves both the upstream and downstream sides of an inline structure.
            auto values = sideValues(ineffSideRule(up, centre), ineffSideRule(dn, centre));
            values.insert(values.end(), {s.river, s.reach, s.rs});
            inlineWrite.bindAll(values).run();
        } else {
            std::optional<float> centreUp, centreDn;
            bridgeCentres.bindAll({s.river, s.reach, s.rs});
            // A bankstatb row whose struc contains -Up gives the upstream centre and one
            // containing -Dn gives the downstream centre. When several match, the last in struc,
            // rowid order wins.
            while (bridgeCentres.step()) {
                const auto r = bridgeCentres.row();
                const std::string struc = r.text("struc");
                if (common::contains(struc, "-Up")) centreUp = r.getSingle("center station");
                if (common::contains(struc, "-Dn")) centreDn = r.getSingle("center station");
            }
            bridgeCentres.reset();
            auto values = sideValues(ineffSideRule(up, centreUp), ineffSideRule(dn, centreDn));
            values.insert(values.end(), {s.river, s.reach, s.rs});
            bridgeWrite.bindAll(values).run();
        }
    }
}

// Smallest or largest of stored values; a -9999 among them makes the result -9999.
struct Extreme {
    bool smallest;
    std::optional<float> value{};
    bool marker = false;
    void add(float v) {
        if (v == kNotDetermined) marker = true;
        else if (!value || (smallest ? v < *value : v > *value)) value = v;
    }
    // An Extreme that received nothing also yields nullopt, so an empty set ends up as
    // kNotDetermined in RequiredStations.
    std::optional<float> result() const { return marker ? std::nullopt : value; }
};

struct RequiredStations {
    // Left stations take the smallest, and right stations and rise the largest, over the group's
    // culvert rows, so the required span encloses every row of the group.
    Extreme leftUp{true}, leftDn{true}, rightUp{false}, rightDn{false}, rise{false};
    bool any = false;
    void add(float lu, float ld, float ru, float rd, float r) {
        any = true;
        leftUp.add(lu);
        leftDn.add(ld);
        rightUp.add(ru);
        rightDn.add(rd);
        rise.add(r);
    }
    // LIfStaCompU, RIfStaCompU, LIfStaCompD, RIfStaCompD.
    std::vector<Value> values() const {
        const auto r = rise.result();
        const auto sub = [&](const Extreme& e) {
            const auto v = e.result();
            // Example: left stations 100 and 110, right stations 130 and 140, and rises 4 and 6
            // give LIfStaCompU 94 and RIfStaCompU 146. Any marker or missing value gives
            // kNotDetermined.
            return v && r ? *v - *r : kNotDetermined;
        };
        const auto add = [&](const Extreme& e) {
            const auto v = e.result();
            return v && r ? *v + *r : kNotDetermined;
        };
        return {sub(leftUp), add(rightUp), sub(leftDn), add(rightDn)};
    }
};

// The numbered steps must run in order: step 4 reads the counts that step 3 writes into tmp, and
// step 1's group numbers decide which other-profile rows the group updates of step 4 reach.
void strucGroup(Database& db) {
    // 1 and 2: the group numbers of profile 1 hold for every profile of the same culvert or bridge.
    {
        struct Named {
            std::string river, reach, name;
            float rs;
            std::int64_t groupUp, group;
        };
        // Every profile-1 row is collected before the updates, which touch only rows of other
        // profiles.
        std::vector<Named> culverts, bridges;
        auto st = db.prepare(
            "SELECT river_id, reach_id, rs, Name, group_up, [group] FROM culvert WHERE profNo = 1 ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            culverts.push_back({r.text("river_id"), r.text("reach_id"), r.text("Name"), r.single("rs"),
                                r.integer("group_up"), r.integer("group")});
        }
        auto sb = db.prepare(
            "SELECT river_id, reach_id, rs, [bridge Name], group_up FROM bridge WHERE profNo = 1 ORDER BY rowid");
        while (sb.step()) {
            const auto r = sb.row();
            bridges.push_back({r.text("river_id"), r.text("reach_id"), r.text("bridge Name"), r.single("rs"),
                               r.integer("group_up"), 0});
        }
        auto cu = db.prepare(
            "UPDATE culvert SET group_up = ?, [group] = ? WHERE river_id = ? AND reach_id = ? AND rs = ? "
            "AND Name = ? AND profNo <> 1");
        // Rows match on river, reach, rs and name. If two profile-1 rows share all four, the later
        // row's numbers are the ones that remain.
        for (const auto& c : culverts) cu.bindAll({c.groupUp, c.group, c.river, c.reach, c.rs, c.name}).run();
        auto bu = db.prepare(
            "UPDATE bridge SET group_up = ? WHERE river_id = ? AND reach_id = ? AND rs = ? AND [bridge Name] = ? "
            "AND profNo <> 1");
        // Bridges carry only group_up across profiles; the [group] column is not touched for them.
        for (const auto& b : bridges) bu.bindAll({b.groupUp, b.river, b.reach, b.rs, b.name}).run();
    }

    struct TmpRow {
        std::int64_t rowid;
        std::string river, reach, struc;
        float rs;
    };
    std::vector<TmpRow> structures;
    {
        auto st = db.prepare(
            "SELECT rowid, River_id, Reach_id, RS, Struc FROM tmp WHERE Struc = 'Culvert' OR Struc = 'MultiOpen' "
            "ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            structures.push_back({r.integer("rowid"), r.text("River_id"), r.text("Reach_id"), r.text("Struc"),
                                  r.single("RS")});
        }
    }
    // Case and surrounding blanks are ignored here. Any selected row that is not a culvert is
    // treated as a multiple opening.
    const auto isCulvert = [](const TmpRow& t) { return common::equalsNoCase(common::trim(t.struc), "Culvert"); };

    // 3: the number of groups is the largest group number of profile 1.
    auto maxCulvertGroup = db.prepare(
        "SELECT MAX([group]) FROM culvert WHERE river_id = ? AND reach_id = ? AND rs = ? AND profNo = 1");
    const auto maxOpeningOf = [&db](common::OpeningKind kind) {
        return db.prepare("SELECT MAX(group_up) FROM multiopen WHERE river_id = ? AND reach_id = ? AND rs = ? AND "
                          + common::openingKindCondition(kind) + " AND profNo = 1");
    };
    auto maxCulvertOpening = maxOpeningOf(common::OpeningKind::Culvert);
    auto maxBridgeOpening = maxOpeningOf(common::OpeningKind::Bridge);
    // Returns the first column of the first row, or nothing. The statement is reset after each use
    // so that it can be rebound for the next structure.
    auto single = [](Statement& st, std::initializer_list<Value> params) {
        st.bindAll(params);
        std::optional<std::int64_t> v;
        if (st.step()) v = st.row().getInt(0);
        st.reset();
        return v;
    };
    for (const auto& t : structures) {
        if (isCulvert(t)) {
            // The count is written only when the lookup gives a value.
            if (const auto g = single(maxCulvertGroup, {t.river, t.reach, t.rs}))
                db.exec("UPDATE tmp SET [Group] = ? WHERE rowid = ?", {*g, t.rowid});
        } else {
            // A multiple opening gets two counts: the largest group_up among profile-1 openings of
            // culvert kind, and the same for bridge kind.
            if (const auto g = single(maxCulvertOpening, {t.river, t.reach, t.rs}))
                db.exec("UPDATE tmp SET culvert_group = ? WHERE rowid = ?", {*g, t.rowid});
            if (const auto g = single(maxBridgeOpening, {t.river, t.reach, t.rs}))
                db.exec("UPDATE tmp SET bridge_group = ? WHERE rowid = ?", {*g, t.rowid});
        }
    }

    // 4: the stations each group requires, written into every profile's rows of the group.
    auto counts = db.prepare("SELECT [Group], culvert_group, bridge_group FROM tmp WHERE rowid = ?");
    auto culvertRows = db.prepare(
        "SELECT LAbutStU, LAbutStD, RAbutStU, RAbutStD, rise FROM culvert WHERE river_id = ? AND reach_id = ? "
        "AND rs = ? AND profNo = 1 AND [group] = ? ORDER BY rowid");
    auto culvertGroupRows = db.prepare(
        "SELECT LAbutStU, LAbutStD, RAbutStU, RAbutStD, rise FROM culvert WHERE river_id = ? AND reach_id = ? "
        "AND rs = ? AND profNo = 1 AND group_up = ? ORDER BY rowid");
    auto culvertWrite = db.prepare(
        "UPDATE culvert SET LIfStaCompU = ?, RIfStaCompU = ?, LIfStaCompD = ?, RIfStaCompD = ? "
        "WHERE river_id = ? AND reach_id = ? AND rs = ? AND [group] = ?");
    auto openingWrite = db.prepare(
        "UPDATE multiopen SET LIfStaCompU = ?, RIfStaCompU = ?, LIfStaCompD = ?, RIfStaCompD = ? "
        "WHERE river_id = ? AND reach_id = ? AND rs = ? AND " + common::openingKindCondition(common::OpeningKind::Culvert)
        + " AND group_up = ?");
    auto bridgeOpenings = db.prepare(
        "SELECT rowid, profNo FROM multiopen WHERE river_id = ? AND reach_id = ? AND rs = ? AND "
        + common::openingKindCondition(common::OpeningKind::Bridge) + " AND group_up = ? ORDER BY rowid");
    auto bridgeOfGroup = db.prepare(
        "SELECT LIfStaCompU, RIfStaCompU, LIfStaCompD, RIfStaCompD FROM bridge WHERE river_id = ? AND reach_id = ? "
        "AND rs = ? AND group_up = ? AND profNo = ? ORDER BY rowid LIMIT 1");
    auto bridgeOpeningWrite = db.prepare(
        "UPDATE multiopen SET LIfStaCompU = ?, RIfStaCompU = ?, LIfStaCompD = ?, RIfStaCompD = ? WHERE rowid = ?");

    const auto required = [](Statement& st, std::initializer_list<Value> params) {
        RequiredStations req;
        st.bindAll(params);
        while (st.step()) {
            const auto r = st.row();
            req.add(r.single("LAbutStU"), r.single("LAbutStD"), r.single("RAbutStU"), r.single("RAbutStD"),
                    r.single("rise"));
        }
        st.reset();
        return req;
    };

    for (const auto& t : structures) {
        std::int64_t groupCount = 0, culvertGroups = 0, bridgeGroups = 0;
        counts.bindAll({t.rowid});
        // The counts come back from tmp as the loop above wrote them.
        if (counts.step()) {
            groupCount = counts.row().integer("Group");
            culvertGroups = counts.row().integer("culvert_group");
            bridgeGroups = counts.row().integer("bridge_group");
        }
        counts.reset();
        if (isCulvert(t)) {
            // A group with no profile-1 culvert rows is skipped, leaving its fields unchanged.
            // Otherwise the result goes to every profile of the group.
            for (std::int64_t i = 1; i <= groupCount; ++i) {
                const auto req = required(culvertRows, {t.river, t.reach, t.rs, i});
                if (!req.any) continue;
                auto values = req.values();
                values.insert(values.end(), {t.river, t.reach, t.rs, i});
                culvertWrite.bindAll(values).run();
            }
            continue;
        }
        // Culvert openings of a multiple opening match culvert rows through group_up. Unlike the
        // culvert case, a group with no rows is written with kNotDetermined markers.
        for (std::int64_t i = 1; i <= culvertGroups; ++i) {
            const auto req = required(culvertGroupRows, {t.river, t.reach, t.rs, i});
            auto values = req.any ? req.values()
                                  : std::vector<Value>{kNotDetermined, kNotDetermined, kNotDetermined, kNotDetermined};
            values.insert(values.end(), {t.river, t.reach, t.rs, i});
            openingWrite.bindAll(values).run();
        }
        // Bridge openings copy the LIfStaComp values already stored in the bridge table, which
        // bridgeValues in post_process.cpp writes.
        for (std::int64_t i = 1; i <= bridgeGroups; ++i) {
            std::vector<std::pair<std::int64_t, std::int64_t>> rows;
            bridgeOpenings.bindAll({t.river, t.reach, t.rs, i});
            while (bridgeOpenings.step()) rows.emplace_back(bridgeOpenings.row().integer("rowid"),
                                                            bridgeOpenings.row().integer("profNo"));
            bridgeOpenings.reset();
            for (const auto& [rowid, profNo] : rows) {
                // The bridge row of the opening's own profile, else that of profile 1.
                std::optional<std::vector<Value>> values;
                for (std::int64_t p : {profNo, std::int64_t{1}}) {
                    bridgeOfGroup.bindAll({t.river, t.reach, t.rs, i, p});
                    if (bridgeOfGroup.step()) {
                        const auto r = bridgeOfGroup.row();
                        values = std::vector<Value>{r.single("LIfStaCompU"), r.single("RIfStaCompU"),
                                                    r.single("LIfStaCompD"), r.single("RIfStaCompD")};
                    }
                    bridgeOfGroup.reset();
                    if (values) break;
                }
                // Neither the opening's profile nor profile 1 has a bridge row of the group, so
                // the opening keeps its stored values.
                if (!values) continue;
                values->emplace_back(rowid);
                bridgeOpeningWrite.bindAll(*values).run();
            }
        }
    }
}

}  // namespace

// Returns -1 without a message, unlike computeStrucGroup, and never uses ui. The commit is reached
// only when the whole pass succeeded.
int computeIneffSta(app::WorkingState& state, platform::Ui&) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction transaction(db);
        ineffSta(db);
        transaction.commit();
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// Only std::exception is caught. The message is shown before -1 is returned.
int computeStrucGroup(app::WorkingState& state, platform::Ui& ui) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction transaction(db);
        strucGroup(db);
        transaction.commit();
        return 0;
    } catch (const std::exception&) {
        ui.message("ERROR: computeStrucGroup()", Icon::Critical);
        return -1;
    }
}

}  // namespace hydrovet::extract
