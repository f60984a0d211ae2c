/*
 * Derives two kinds of section properties in the check database from ground points: bank slope
 * classes of plain sections and centre stations of structure openings. computeBankStaSlope streams
 * the bankstatb rows whose struc is a single blank. For each row with both bank stations, it reads
 * that section's gr points and writes bankSlopes' result. computeMinSta loads the structure sides
 * of bankstatb and dispatches each, by its struc text, to the bridge, culvert or multiple-opening
 * routine. These write centre stations to hydrovet, culvert and multiopen. readPoints resets its
 * statement after each read, so one prepared query is rebound for every section.
 */
#include "extract/derive/bank_slope.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "checkdb/database.h"
#include "common/opening_kind.h"
#include "common/text.h"
#include "extract/derive/check_tables.h"

namespace hydrovet::extract {

using checkdb::Database;
using checkdb::Statement;
using checkdb::Transaction;
using checkdb::Value;

namespace {

constexpr float kNotFound = -9999.0f;

// Keeps the rows whose station and elevation are both non-null, in query order; the reset lets the
// caller rebind the same statement for the next section.
std::vector<SectionPoint> readPoints(Statement& st) {
    std::vector<SectionPoint> points;
    while (st.step()) {
        const auto row = st.row();
        const auto station = row.getSingle(0);
        const auto elevation = row.getSingle(1);
        if (station && elevation) points.push_back({*station, *elevation});
    }
    st.reset();
    return points;
}

// The position of the last occurrence of `part` in `text`, without regard to case.
std::size_t lastNoCase(const std::string& text, const std::string& part) {
    // npos when `part` does not occur in `text`.
    return common::toUpper(text).rfind(common::toUpper(part));
}

}  // namespace

// Finds the lowest elevation among points with stations in [left, right], and every station where
// exactly that elevation occurs. The centre is that station, or the midpoint of the first and last
// such stations in the points' order. E.g. (10, 5), (20, 3), (30, 3), (40, 4) give elevation 3 and
// centre 25. Returns nullopt when no point is in range.
std::optional<LowestCentre> lowestCentre(const std::vector<SectionPoint>& points, float left, float right) {
    float lowest = 999999.0f;
    std::vector<float> stations;
    for (const auto& p : points) {
        if (p.station < left || p.station > right) continue;
        if (p.elevation < lowest) {
            lowest = p.elevation;
            // A new lower elevation discards the stations collected for the previous one.
            stations.assign(1, p.station);
        } else if (p.elevation == lowest) {
            stations.push_back(p.station);
        }
    }
    if (stations.empty()) return std::nullopt;
    const float centre = stations.size() == 1 ? stations.front() : (stations.front() + stations.back()) / 2.0f;
    return LowestCentre{lowest, centre};
}

// One pass over station-ordered points picks the last point left of each bank, the first point
// right of it, and the elevation exactly at each bank. The pass stops at the first point past the
// right bank. A bank without a point of its own, or without a neighbour on either side, gives the
// default BankSlopes.
BankSlopes bankSlopes(const std::vector<SectionPoint>& points, float leftBank, float rightBank) {
    std::optional<SectionPoint> leftOverbank, leftChannel, rightChannel, rightOverbank;
    std::optional<float> leftElevation, rightElevation;
    for (const auto& p : points) {
        if (p.station < leftBank) leftOverbank = p;
        if (p.station == leftBank) leftElevation = p.elevation;
        if (p.station > leftBank && !leftChannel) leftChannel = p;
        if (p.station < rightBank) rightChannel = p;
        if (p.station == rightBank) rightElevation = p.elevation;
        if (p.station > rightBank) {
            rightOverbank = p;
            break;
        }
    }
    if (!leftOverbank || !leftChannel || !rightChannel || !rightOverbank || !leftElevation || !rightElevation)
        return {};
    auto slope = [](float elevationA, float stationA, float elevationB, float stationB) {
        // Absolute rise over run; with station-ordered points the run is positive. E.g. overbank
        // (90, 9) and bank (100, 10) give 0.1.
        return std::fabs(elevationB - elevationA) / (stationB - stationA);
    };
    const float leftOverbankSide = slope(leftOverbank->elevation, leftOverbank->station, *leftElevation, leftBank);
    const float leftChannelSide = slope(*leftElevation, leftBank, leftChannel->elevation, leftChannel->station);
    const float rightChannelSide = slope(rightChannel->elevation, rightChannel->station, *rightElevation, rightBank);
    const float rightOverbankSide = slope(*rightElevation, rightBank, rightOverbank->elevation, rightOverbank->station);
    // The left class is 1 when the channel side is at least as steep as the overbank side; the
    // right class is 1 when the overbank side is at least as steep as the channel side; otherwise
    // 2. E.g. left slopes 0.1 overbank and 1.0 channel give 1.
    return {leftChannelSide >= leftOverbankSide ? 1 : 2, rightOverbankSide >= rightChannelSide ? 1 : 2};
}

int computeBankStaSlope(app::WorkingState& state, platform::Ui& ui) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction tx(db);

        // The sections are streamed; each update touches only the row just read, and fields the
        // query neither filters nor orders by.
        auto st = db.prepare(
            "SELECT rowid, [river_id], [reach_id], [rs], [struc], [sta lob], [sta rob] FROM [bankstatb] "
            "WHERE [struc] = ' ' ORDER BY rowid");
        // Ground points come back sorted by station, with rowid breaking ties, which the one-pass
        // walk in bankSlopes relies on.
        auto ground = db.prepare(
            "SELECT [station], [elevation] FROM [gr] WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND "
            "[struc] = ? ORDER BY [station], rowid");
        auto update = db.prepare("UPDATE [bankstatb] SET [slopeL] = ?, [slopeR] = ? WHERE rowid = ?");
        while (st.step()) {
            const auto row = st.row();
            const std::int64_t rowid = *row.getInt(0);
            const auto left = row.getSingle(5), right = row.getSingle(6);
            // A section missing either bank station gets the default BankSlopes written.
            BankSlopes slopes;
            if (left && right) {
                // rs is bound as the single-precision value read from bankstatb.
                ground.bindAll({row.get(1), row.get(2), Value(row.getSingle(3)), row.get(4)});
                slopes = bankSlopes(readPoints(ground), *left, *right);
            }
            update.bindAll({slopes.left, slopes.right, rowid});
            update.run();
        }
        return 0;
    } catch (...) {
    }
    // Reached from any exception while opening, querying or updating; the message is shown and -1
    // returned.
    ui.message("ERROR: computeBankStaSlope()", platform::Icon::Critical);
    return -1;
}

namespace {

// One bankstatb row of a structure side; either bank station may be null.
struct StructureSide {
    Value river, reach, rs;
    std::string struc;
    std::optional<float> left, right;
};

// Writes the lowest-ground centre station between the banks of one bridge side to every hydrovet
// row of that structure side.
void bridgeCentre(const StructureSide& side, Statement& ground, Statement& setCentre) {
    // The side is the one named last in the text ("Bridge-Up", "Bridge-Dn").
    const std::size_t up = lastNoCase(side.struc, "Up");
    const std::size_t dn = lastNoCase(side.struc, "Dn");
    if (up == std::string::npos && dn == std::string::npos) return;
    // The side named last wins; e.g. in "Bridge-Dn-Up", Up is at 10 and Dn at 7, so the side is
    // upstream.
    const bool upstream = dn == std::string::npos || (up != std::string::npos && up > dn);
    const std::size_t at = upstream ? up : dn;
    // The structure's base name: the text up to the character before the side ("Bridge-Up").
    const std::string base = side.struc.substr(0, at >= 1 ? at - 1 : 0);

    // -9999 is written when a bank station is null or no ground point lies between the banks.
    float centre = kNotFound;
    if (side.left && side.right) {
        ground.bindAll({side.river, side.reach, side.rs, side.struc});
        if (const auto found = lowestCentre(readPoints(ground), *side.left, *side.right)) centre = found->centre;
    }
    // The pattern, with LIKE wildcards in the base escaped, matches each struc that starts with
    // the base and ends in this side.
    setCentre.bindAll({Value(centre), side.river, side.reach, side.rs,
                       checkdb::escapeLike(base) + (upstream ? "%Up" : "%Dn")});
    setCentre.run();
}

// For each profile, takes the culvert barrels in order of left abutment station, numbers their
// groups, and gives every barrel its group's mean centre stations.
void culvertGroups(Database& db, const StructureSide& side, int profileCount) {
    auto& barrels = db.cached(
        "SELECT rowid, [LAbutStU], [RAbutStU], [up_cnt_sta], [dn_cnt_sta] FROM [culvert] WHERE [river_id] = ? AND "
        "[reach_id] = ? AND [rs] = ? AND [profNo] = ? ORDER BY [labutstU], rowid");
    auto& setGroup = db.cached(
        "UPDATE [culvert] SET [group] = ?, [centerline_up] = ?, [centerline_dn] = ? WHERE rowid = ?");
    struct Barrel {
        std::int64_t rowid;
        float left, right, up, dn;
        int group;
    };
    for (int profile = 1; profile <= profileCount; ++profile) {
        std::vector<Barrel> rows;
        barrels.bindAll({side.river, side.reach, side.rs, profile});
        while (barrels.step()) {
            const auto r = barrels.row();
            rows.push_back({*r.getInt(0), r.single("LAbutStU"), r.single("RAbutStU"), r.single("up_cnt_sta"),
                            r.single("dn_cnt_sta"), 0});
        }
        barrels.reset();
        int group = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A gap of 50 or more between a barrel's left abutment and the previous barrel's right
            // one starts a new group; e.g. [0, 10], [20, 30], [90, 100] form groups 1, 1, 2.
            if (i == 0 || rows[i].left - rows[i - 1].right >= 50.0f) ++group;
            rows[i].group = group;
        }
        for (int g = 1; g <= group; ++g) {
            // Sums are kept in double; count is never zero, because each group number from 1 to
            // `group` was given to at least one barrel.
            double up = 0.0, dn = 0.0;
            int count = 0;
            for (const auto& b : rows)
                if (b.group == g) {
                    up += b.up;
                    dn += b.dn;
                    ++count;
                }
            const float meanUp = static_cast<float>(up / count);
            const float meanDn = static_cast<float>(dn / count);
            for (const auto& b : rows)
                if (b.group == g) {
                    setGroup.bindAll({g, meanUp, meanDn, b.rowid});
                    setGroup.run();
                }
        }
    }
}

// Bridge openings get the centre and elevation of the lowest ground on each side. Openings that
// are not bridges but have a group get the midpoint of their group's first and last barrel
// centres, which is also copied to each barrel. Other openings are not updated.
void multipleOpeningCentres(Database& db, const StructureSide& side) {
    struct Opening {
        std::int64_t rowid;
        std::string type;
        float leftUp, rightUp, leftDn, rightDn;
        std::int64_t group;
    };
    std::vector<Opening> openings;
    {
        auto& st = db.cached(
            "SELECT rowid, [openType], [staleft-up], [staright-up], [staleft-dn], [staright-dn], [group_up] "
            "FROM [multiopen] WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? ORDER BY rowid");
        st.bindAll({side.river, side.reach, side.rs});
        while (st.step()) {
            const auto r = st.row();
            openings.push_back({*r.getInt(0), r.text("openType"), r.single("staleft-up"), r.single("staright-up"),
                                r.single("staleft-dn"), r.single("staright-dn"), r.integer("group_up")});
        }
    }
    // The ground points of one side of the opening: the internal section of that side.
    auto& ground = db.cached(
        "SELECT [station], [elevation] FROM [gr] WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND "
        "[struc] LIKE ? ORDER BY rowid");
    auto& setBridge = db.cached(
        "UPDATE [multiopen] SET [centerSta-up] = ?, [minElv-Up] = ?, [centerSta-dn] = ?, [minElv-Dn] = ? "
        "WHERE rowid = ?");
    auto& groupBarrels = db.cached(
        "SELECT rowid, [up_cnt_sta], [dn_cnt_sta] FROM [culvert] WHERE [river_id] = ? AND [reach_id] = ? AND "
        "[rs] = ? AND [GROUP_UP] = ? ORDER BY rowid");
    auto& setGroup = db.cached("UPDATE [multiopen] SET [centerSta-up] = ?, [centerSta-dn] = ? WHERE rowid = ?");
    auto& setBarrel = db.cached("UPDATE [culvert] SET [centerline_up] = ?, [centerline_dn] = ? WHERE rowid = ?");

    // Each side's ground line is read once for all the openings and profiles (nothing here
    // changes gr).
    std::optional<std::vector<SectionPoint>> upPoints, dnPoints;
    for (const auto& o : openings) {
        if (common::openingKind(o.type) == common::OpeningKind::Bridge) {
            auto sideCentre = [&](std::optional<std::vector<SectionPoint>>& points, const char* pattern, float left,
                                  float right) {
                // Each side's ground points are read on first use only and kept for later bridge
                // openings.
                if (!points) {
                    ground.bindAll({side.river, side.reach, side.rs, pattern});
                    points = readPoints(ground);
                }
                const auto found = lowestCentre(*points, left, right);
                // No ground point between the opening's stations gives -9999 for both centre and
                // elevation.
                return found.value_or(LowestCentre{kNotFound, kNotFound});
            };
            const LowestCentre up = sideCentre(upPoints, "%-Up", o.leftUp, o.rightUp);
            const LowestCentre dn = sideCentre(dnPoints, "%-Dn", o.leftDn, o.rightDn);
            setBridge.bindAll({up.centre, up.elevation, dn.centre, dn.elevation, o.rowid});
            setBridge.run();
        } else if (o.group != 0) {
            std::vector<std::int64_t> barrels;
            std::optional<std::pair<float, float>> first, last;
            groupBarrels.bindAll({side.river, side.reach, side.rs, o.group});
            // Barrels come in rowid order, so first and last are by rowid, not by station.
            while (groupBarrels.step()) {
                const auto r = groupBarrels.row();
                barrels.push_back(*r.getInt(0));
                last = std::make_pair(r.single("up_cnt_sta"), r.single("dn_cnt_sta"));
                if (!first) first = last;
            }
            groupBarrels.reset();
            float centreUp = kNotFound, centreDn = kNotFound;
            if (first) {
                // E.g. a first barrel with centres 100 up and 102 down and a last one with 160 and
                // 164 give 130 and 133.
                centreUp = (first->first + last->first) / 2.0f;
                centreDn = (first->second + last->second) / 2.0f;
            }
            setGroup.bindAll({centreUp, centreDn, o.rowid});
            setGroup.run();
            // The barrel rowids were collected and the query reset before these culvert updates
            // run.
            for (std::int64_t rowid : barrels) {
                setBarrel.bindAll({centreUp, centreDn, rowid});
                setBarrel.run();
            }
        }
    }
}

}  // namespace

// Unlike computeBankStaSlope, this shows no message on failure; it only returns -1.
int computeMinSta(app::WorkingState& state, platform::Ui&) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction tx(db);

        // All structure sides are loaded first; the helpers then run their own queries and updates
        // for each.
        std::vector<StructureSide> sides;
        {
            auto st = db.prepare(
                "SELECT [river_id], [reach_id], [rs], [struc], [sta lob], [sta rob] FROM [bankstatb] "
                "WHERE [struc] <> ' ' ORDER BY rowid");
            while (st.step()) {
                const auto row = st.row();
                sides.push_back({row.get(0), row.get(1), Value(row.getSingle(2)), row.text("struc"),
                                 row.getSingle(4), row.getSingle(5)});
            }
        }
        auto ground = db.prepare(
            "SELECT [station], [elevation] FROM [gr] WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND "
            "[struc] = ? ORDER BY rowid");
        auto setCentre = db.prepare(
            "UPDATE [hydrovet] SET [centerSta] = ? WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND "
            "[struc] LIKE ? ESCAPE '\\'");
        for (const auto& side : sides) {
            const std::string upper = common::toUpper(side.struc);
            // The first of BRIDGE, CULVERT and MULTIPLE found in the upper-cased struc decides the
            // routine; a side naming none of them is skipped.
            if (common::contains(upper, "BRIDGE"))
                bridgeCentre(side, ground, setCentre);
            else if (common::contains(upper, "CULVERT"))
                culvertGroups(db, side, state.profileCount);
            else if (common::contains(upper, "MULTIPLE"))
                multipleOpeningCentres(db, side);
        }
        return 0;
    } catch (...) {
    }
    return -1;
}

}  // namespace hydrovet::extract
