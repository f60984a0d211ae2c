/*
 * Fills the abutment, low chord and top-of-road columns of the check database for each bridge,
 * inline, culvert and multiple-opening structure. computeAbutment runs everything in one
 * transaction. It computes culvert areas, links each structure point of gr and road to the next
 * point of its side, merges the two into grroad, then fills the gaps of the merged points and
 * marks the opening points. Next it passes each structure in tmp to its kind's routine. Those
 * routines read a side through SideReader, whose SideData comes from a SideCache shared during the
 * run, and hand the points to locateAbutments and computeMinTopRoad.
 */
#include "extract/derive/abutment.h"

#include <exception>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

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

namespace {

// The low and high limits used when a whole structure is computed rather than one opening.
constexpr float kWholeLow = -999999.0f;
constexpr float kWholeHigh = 999999.0f;

// A Null text reads as empty.
std::string upperTrim(const std::optional<std::string>& s) { return common::toUpper(common::trim(s.value_or(""))); }

bool isUpSide(const std::string& side) { return common::equalsNoCase(side, "Up"); }

// Equality by checkdb::compareText, the same order PointKeyLess uses, so the cache, the merge and
// the section split match text alike.
bool sameText(const std::string& a, const std::string& b) { return checkdb::compareText(a, b) == 0; }

// The ground line extent, the merged points and the encroachments of one side of one structure.
// Nothing the per-structure computations write changes gr or hydrovet, and grroad changes only
// where a location clears opening flags, which is written to grroad and to the points held here
// alike: so every profile and every opening of the structure sees the data as stored.
struct SideData {
    std::string river, reach;
    float rs = 0.0f;
    std::string side;  // "UP" or "DN": the LIKE pattern "%Up" finds the same rows as "%UP"
    // Stays nullopt with fewer than two ground points or a Null station. Every routine returns
    // before locate() would dereference it.
    std::optional<std::pair<float, float>> extent;
    // The merged points are read on the first locate() of the side, not when the side is created.
    bool pointsRead = false;
    std::vector<CombinedPoint> points;
    // The position in points of each grroad rowid, so a cleared flag can also be set in the held
    // copy.
    std::unordered_map<std::int64_t, std::size_t> byRowid;
    std::map<std::int64_t, Encroachment> encroachments;  // by profile number
};

// The sides of the structure being computed; asking for another location forgets them.
class SideCache {
public:
    std::shared_ptr<SideData> side(Database& db, const std::string& river, const std::string& reach, float rs,
                                   const std::string& side) {
        // Sides are keyed on the upper-cased name, so "Up" and "UP" share one entry and its
        // points.
        const std::string folded = common::toUpper(side);
        for (const auto& d : sides_)
            if (sameText(d->river, river) && sameText(d->reach, reach) && d->rs == rs && d->side == folded) return d;
        // The cache holds one location: the first held side names it, and a side at another river,
        // reach or river station drops them all.
        if (!sides_.empty() && !(sameText(sides_.front()->river, river) && sameText(sides_.front()->reach, reach) &&
                                 sides_.front()->rs == rs))
            sides_.clear();
        auto d = std::make_shared<SideData>();
        d->river = river;
        d->reach = reach;
        d->rs = rs;
        d->side = folded;
        // count(*) also counts rows with a Null station, so the extent additionally needs a
        // non-Null min and max.
        auto& ground = db.cached(
            "SELECT count(*), min(station), max(station) FROM gr WHERE river_id = ? AND reach_id = ? AND rs = ? "
            "AND struc LIKE ?");
        ground.bindAll({river, reach, rs, "%" + side});
        if (ground.step() && ground.row().integer("count(*)") >= 2 && !ground.row().isNull(1) &&
            !ground.row().isNull(2))
            d->extent = std::make_pair(*ground.row().getSingle(1), *ground.row().getSingle(2));
        // Reset after its single row so the statement can be bound again.
        ground.reset();
        sides_.push_back(d);
        return d;
    }

private:
    // Shared pointers let a SideReader keep its side's data even after a new location clears the
    // cache.
    std::vector<std::shared_ptr<SideData>> sides_;
};

class SideReader {
public:
    // The side's data comes from the cache, so readers of the same side at the held location share
    // its points and encroachments.
    SideReader(Database& db, SideCache& cache, const std::string& river, const std::string& reach, float rs,
               const std::string& side)
        : data_(cache.side(db, river, reach, rs, side)),
          pattern_("%" + side),
          points_(db.cached("SELECT rowid, station, Elevation, Hi, Lo, gr_Id, rd_id, Selected FROM grroad "
                            "WHERE River_id = ? AND Reach_id = ? AND RS = ? AND Struc LIKE ? "
                            "ORDER BY station, gr_Id, rd_id, rowid")),
          enc_(db.cached("SELECT encStaL, encStaR FROM hydrovet WHERE river_id = ? AND reach_id = ? AND rs = ? "
                         "AND profNo = ? ORDER BY encStaL, encStaR, rowid")),
          clear_(db.cached("UPDATE grroad SET Selected = 0 WHERE rowid = ?")) {}

    // The first and last station of the side's ground line; nullopt with fewer than two points.
    const std::optional<std::pair<float, float>>& groundExtent() const { return data_->extent; }

    Encroachment encroachment(std::int64_t profNo) {
        // Read once per profile and kept in the side's data, so every opening of the structure
        // sees the same values.
        if (const auto held = data_->encroachments.find(profNo); held != data_->encroachments.end())
            return held->second;
        enc_.bindAll({data_->river, data_->reach, data_->rs, profNo});
        std::optional<float> left;
        std::optional<float> right;
        bool any = false;
        // Each row overwrites the previous one, so the last row in the order encStaL, encStaR,
        // rowid wins.
        while (enc_.step()) {
            any = true;
            left = enc_.row().getSingle(0);
            right = enc_.row().getSingle(1);
        }
        enc_.reset();
        // With no row at all, the encroachment stays default-constructed.
        Encroachment e;
        if (any) {
            const bool hasLeft = left && *left != 0.0f;
            const bool hasRight = right && *right != 0.0f;
            e.left = left.value_or(0.0f);
            e.right = right.value_or(0.0f);
            // One encroachment station is enough: the other side then stays open (0 or empty
            // reads as station 0 on the left, as no limit missing on the right).
            e.known = hasLeft || hasRight;
        }
        data_->encroachments.emplace(profNo, e);
        return e;
    }

    // Locates the abutments for one profile and writes back the cleared opening flags.
    AbutmentLocation locate(std::int64_t profNo, float low, float high) {
        if (!data_->pointsRead) readPoints();
        // Requires groundExtent() to be set. The result's cleared list names the grroad rows whose
        // opening flag locateAbutments dropped.
        auto loc = locateAbutments(data_->points, encroachment(profNo), low, high, data_->extent->first,
                                   data_->extent->second);
        // Each cleared flag is written both to grroad and to the held point, so the next profile
        // or opening of this side starts from the flags as stored.
        for (auto rowid : loc.cleared) {
            clear_.bindAll({rowid}).run();
            if (const auto at = data_->byRowid.find(rowid); at != data_->byRowid.end())
                data_->points[at->second].selected = 0;
        }
        return loc;
    }

private:
    void readPoints() {
        // Points come by station, then ground ID, road ID and rowid; locateAbutments receives them
        // in that order.
        points_.bindAll({data_->river, data_->reach, data_->rs, pattern_});
        while (points_.step()) {
            const auto row = points_.row();
            CombinedPoint p;
            p.rowid = *row.getInt(0);
            p.station = row.getSingle(1);
            p.elevation = row.getSingle(2);
            p.hi = row.getSingle(3);
            p.lo = row.getSingle(4);
            p.grId = row.getInt(5);
            p.rdId = row.getInt(6);
            // A Null Selected reads as 0, meaning not an opening point.
            p.selected = row.getInt(7).value_or(0);
            // The index is taken before push_back, so it is the point's own position.
            data_->byRowid.emplace(p.rowid, data_->points.size());
            data_->points.push_back(p);
        }
        points_.reset();
        data_->pointsRead = true;
    }

    std::shared_ptr<SideData> data_;
    std::string pattern_;
    Statement &points_, &enc_, &clear_;
};

float firstOpening(const AbutmentLocation& loc) {
    // Without an opening point the bound is kNotDetermined.
    return loc.lists.opening.empty() ? kNotDetermined : loc.lists.opening.front().station;
}
float lastOpening(const AbutmentLocation& loc) {
    return loc.lists.opening.empty() ? kNotDetermined : loc.lists.opening.back().station;
}

// Minima of a bridge side: computed only when an abutment was found.
MinTopRoad bridgeMinima(const AbutmentLocation& loc, float low, float high) {
    // The minima need an abutment on at least one side and at least one opening point; otherwise
    // the default MinTopRoad is written.
    if ((loc.left.x != kNotDetermined || loc.right.x != kNotDetermined) && !loc.lists.opening.empty())
        return computeMinTopRoad(loc.lists, low, high, firstOpening(loc), lastOpening(loc));
    return {};
}

std::string sideFields(const std::string& side) {
    // Any side other than "Up", in any letter case, counts as downstream: "Dn" gives the columns
    // LAbutStD through MnTpRdD.
    const char s = isUpSide(side) ? 'U' : 'D';
    std::string sql;
    for (const char* f : {"LAbutSt", "LAbutElv", "RAbutSt", "RAbutElv", "mxLoCd", "LmnTpRd", "RmnTpRd", "MnTpRd"}) {
        if (!sql.empty()) sql += ", ";
        // Eight "name = ?" terms in the order sideValues fills them, so a change to one list has
        // to be made in the other.
        sql += checkdb::quoteName(std::string(f) + s) + " = ?";
    }
    return sql;
}

std::vector<Value> sideValues(const AbutmentLocation& loc, const MinTopRoad& m) {
    // Each abutment's x goes to the station column and its y to the elevation column.
    return {loc.left.x, loc.left.y, loc.right.x, loc.right.y, loc.maxLowChord, m.left, m.right, overallMinTopRoad(m)};
}

// ---- Step 1: culvert areas ----

bool computeCulvertAreas(Database& db, const app::WorkingState& state, platform::Ui& ui) {
    std::vector<std::pair<float, float>> table;
    {
        // pipeArchArea walks the rows in this order and interpolates between neighbouring rows.
        auto st = db.prepare("SELECT rise, area FROM pipearch ORDER BY rowid");
        while (st.step()) table.emplace_back(st.row().single("rise"), st.row().single("area"));
    }
    struct CulvertRow {
        std::int64_t rowid;
        std::string shape;
        float rise, span, depthBlock;
        std::int64_t barrels;
    };
    // All culvert rows are read before the first update, so no query over culvert is open while
    // culvert is written.
    std::vector<CulvertRow> rows;
    {
        auto st = db.prepare("SELECT rowid, shape, rise, Span, [# barrel], DepthBlock FROM culvert ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            rows.push_back({r.integer("rowid"), r.text("shape"), r.single("rise"), r.single("Span"),
                            r.single("DepthBlock"), r.integer("# barrel")});
        }
    }
    auto update = db.prepare("UPDATE culvert SET area = ? WHERE rowid = ?");
    for (const auto& c : rows) {
        const auto area = culvertArea(c.shape, c.rise, c.span, c.barrels, c.depthBlock, state.unitSystem, table);
        // Only a pipe arch with an unknown unit system gives nullopt. runAbutments then returns
        // -1, and the areas already written stay, because computeAbutment still commits.
        if (!area) {
            ui.message("Can not determine UNITS.", Icon::None);
            return false;
        }
        try {
            update.bindAll({*area, c.rowid}).run();
        } catch (const std::exception&) {
            // A failed update is reset, and that culvert keeps its old area.
            update.reset();  // passed over: the next culvert goes on
        }
    }
    return true;
}

// ---- Step 2: link each point to the next one of its cross section ----

// Each point of a structure side gets the station and values of the next point of that side's
// section (by station, ID and row); the last point gets its own. The structure points are a
// small share of gr: the structure locations are found by one scan of the table, and each
// location's side is read through the location index and sorted on its own, so neither the
// whole table is sorted nor every point looked up from the index, and one section is held at a
// time. `values` names the one or two values carried (ground: elevation; road: hi and low chord).
void linkSides(Database& db, const std::string& table, const std::vector<std::string>& values,
               const std::string& update) {
    struct Location {
        Value river, reach, rs;
    };
    // Each distinct river, reach and river station with an Up or Dn point. One list serves both
    // sides, and a location without points on a side gives an empty section.
    std::vector<Location> locations;
    {
        // NOT INDEXED makes the locations come from one pass over the table rather than through
        // the index.
        auto st = db.prepare("SELECT DISTINCT river_id, reach_id, rs FROM " + table +
                             " NOT INDEXED WHERE struc LIKE '%Up' OR struc LIKE '%Dn'");
        while (st.step()) locations.push_back({st.row().get(0), st.row().get(1), st.row().get(2)});
    }
    std::string columns = "rowid, station";
    for (const auto& v : values) columns += ", " + v;
    auto write = db.prepare(update);
    struct Point {
        std::int64_t rowid;
        std::vector<Value> values;  // station, then the carried values
    };
    std::vector<Point> section;
    for (const char* side : {"Up", "Dn"}) {
        // One statement per side, bound once per location. IS also matches a Null river, reach or
        // river station.
        auto points = db.prepare("SELECT " + columns + " FROM " + table +
                                 " WHERE river_id IS ? AND reach_id IS ? AND rs IS ? AND struc LIKE '%" + side +
                                 "' ORDER BY station, ID, rowid");
        for (const auto& at : locations) {
            section.clear();
            points.bindAll({at.river, at.reach, at.rs});
            while (points.step()) {
                const auto r = points.row();
                Point p{*r.getInt(0), {}};
                // k = 0 reads the station and higher k the carried values, so columns 1 to
                // values.size() + 1.
                for (std::size_t k = 0; k <= values.size(); ++k)
                    p.values.emplace_back(r.getSingle(static_cast<int>(k) + 1));
                section.push_back(std::move(p));
            }
            points.reset();
            for (std::size_t i = 0; i < section.size(); ++i) {
                // The next point's station and values, then this point's rowid, fill the update's
                // placeholders in order. For road stations 10, 20 and 30, the point at 10 gets
                // station 20 with its hi and Lo, and the point at 30 gets its own.
                std::vector<Value> bound = (i + 1 < section.size() ? section[i + 1] : section[i]).values;
                bound.emplace_back(section[i].rowid);
                write.bindAll(bound).run();
            }
        }
    }
}

void linkPoints(Database& db) {
    // The two tables are linked separately, so a failure in gr still lets road be linked.
    try {
        linkSides(db, "gr", {"elevation"}, "UPDATE gr SET nextX = ?, nextY = ? WHERE rowid = ?");
    } catch (const std::exception&) {
    }
    try {
        linkSides(db, "road", {"hi", "Lo"}, "UPDATE road SET nextX = ?, nextHi = ?, nextLo = ? WHERE rowid = ?");
    } catch (const std::exception&) {
    }
}

// ---- Step 3: merge ground and road points ----

// The location of a point: river, reach, river station, structure side and station, compared
// as the database compares them (text without regard to case and trailing blanks).
struct PointKey {
    std::string river, reach, struc;
    float rs, station;
};

struct PointKeyLess {
    // This order agrees with sameText on the text parts and compares rs and station exactly, so
    // equal_range finds the rows the database would treat as equal.
    bool operator()(const PointKey& a, const PointKey& b) const {
        if (int c = checkdb::compareText(a.river, b.river)) return c < 0;
        if (int c = checkdb::compareText(a.reach, b.reach)) return c < 0;
        if (a.rs != b.rs) return a.rs < b.rs;
        if (int c = checkdb::compareText(a.struc, b.struc)) return c < 0;
        return a.station < b.station;
    }
};

struct PointRow {
    std::int64_t rowid = 0;
    std::optional<PointKey> key;  // none when a part of the key is Null: such a point joins nothing
    std::vector<Value> values;
};

PointRow readPointRow(const checkdb::Row& r, int valueCount) {
    PointRow p;
    // Column 0 is the rowid; values holds columns 1 to valueCount, key columns included.
    p.rowid = r.integer("rowid");
    const auto river = r.getText("river_id"), reach = r.getText("reach_id"), struc = r.getText("struc");
    const auto rs = r.getSingle("rs"), station = r.getSingle("station");
    if (river && reach && struc && rs && station) p.key = PointKey{*river, *reach, *struc, *rs, *station};
    p.values.reserve(static_cast<std::size_t>(valueCount));
    for (int i = 1; i <= valueCount; ++i) p.values.push_back(r.get(i));
    return p;
}

// Values: river, reach, rs, struc, station, then elevation, ID, nextX, nextY (ground) or
// hi, Lo, ID, nextX, nextHi, nextLo (road).
constexpr const char* kRoadColumns = "rowid, river_id, reach_id, rs, struc, station, hi, Lo, ID, nextX, nextHi, nextLo";
// Road value indexes: 0 to 4 the key, 5 hi, 6 Lo, 7 ID, 8 nextX, 9 nextHi, 10 nextLo.
constexpr int kRoadValues = 11;

// The road points of one location (river, reach, river station), both sides, by key; the
// ground points of a structure are written location by location, so one location is held at
// a time and read again only if its ground points come back after another location's.
class RoadAtLocation {
public:
    explicit RoadAtLocation(Database& db)
        : query_(db.prepare(std::string("SELECT ") + kRoadColumns +
                            " FROM road WHERE river_id = ? AND reach_id = ? AND rs = ? AND struc <> ' ' "
                            "ORDER BY rowid")) {}

    // The road points at the key's location, side and station, in stored order.
    std::vector<const PointRow*> matching(const PointKey& key) {
        // Station and side play no part in the reload test: only a change of river, reach or river
        // station reads the road again.
        if (!loaded_ || !sameText(loaded_->river, key.river) || !sameText(loaded_->reach, key.reach) ||
            loaded_->rs != key.rs) {
            rows_.clear();
            byKey_.clear();
            query_.bindAll({key.river, key.reach, key.rs});
            while (query_.step()) rows_.push_back(readPointRow(query_.row(), kRoadValues));
            query_.reset();
            // Points whose key has a Null part are held but never matched.
            for (std::size_t i = 0; i < rows_.size(); ++i)
                if (rows_[i].key) byKey_.emplace(*rows_[i].key, i);
            loaded_ = key;
        }
        // The rows were read in stored order and a multimap keeps equal keys in insertion order.
        std::vector<const PointRow*> out;
        const auto [from, to] = byKey_.equal_range(key);
        for (auto it = from; it != to; ++it) out.push_back(&rows_[it->second]);
        return out;
    }

private:
    Statement query_;
    std::optional<PointKey> loaded_;
    std::vector<PointRow> rows_;
    std::multimap<PointKey, std::size_t, PointKeyLess> byKey_;
};

// Each ground point of a structure side with the road point at its station (one row per road
// point there), then each road point that has no ground point at its station. Ground and road
// points are streamed; only the road points of one location and the row numbers of the road
// points placed beside a ground point are held.
void mergePoints(Database& db) {
    // grroad is rebuilt from nothing on every run.
    db.exec("DELETE FROM grroad");
    checkdb::Inserter insert(db, "grroad",
                             {"River_id", "Reach_id", "RS", "Struc", "station", "Elevation", "Hi", "Lo", "gr_Id",
                              "rd_id", "nextX_GR", "nextElv", "nextX_RD", "nextHi", "nextLo"});
    std::unordered_set<std::int64_t> besideGround;
    {
        RoadAtLocation roadAt(db);
        auto ground = db.prepare(
            "SELECT rowid, river_id, reach_id, rs, struc, station, elevation, ID, nextX, nextY FROM gr "
            "WHERE struc <> ' ' ORDER BY rowid");
        while (ground.step()) {
            // Ground value indexes: 0 to 4 the key, 5 elevation, 6 ID, 7 nextX, 8 nextY.
            const PointRow g = readPointRow(ground.row(), 9);
            const auto& v = g.values;
            std::vector<const PointRow*> matches;
            // A ground point with a Null key part matches no road point and is written alone.
            if (g.key) matches = roadAt.matching(*g.key);
            if (matches.empty()) {
                // A ground point alone leaves Hi, Lo, rd_id, nextX_RD, nextHi and nextLo Null.
                insert.insert({v[0], v[1], v[2], v[3], v[4], v[5], Value(), Value(), v[6], Value(), v[7], v[8],
                               Value(), Value(), Value()});
                continue;
            }
            for (const PointRow* m : matches) {
                const auto& d = m->values;
                // A road point counts as placed only beside a ground point that has an elevation.
                // One matched only by ground points with a Null elevation is written again by the
                // road pass below.
                if (!v[5].isNull()) besideGround.insert(m->rowid);
                insert.insert(
                    {v[0], v[1], v[2], v[3], v[4], v[5], d[5], d[6], v[6], d[7], v[7], v[8], d[8], d[9], d[10]});
            }
        }
    }
    // The second pass writes every road point not placed beside ground, with the ground columns
    // Null.
    auto road = db.prepare(std::string("SELECT ") + kRoadColumns + " FROM road WHERE struc <> ' ' ORDER BY rowid");
    while (road.step()) {
        const PointRow r = readPointRow(road.row(), kRoadValues);
        if (besideGround.count(r.rowid)) continue;
        const auto& d = r.values;
        insert.insert({d[0], d[1], d[2], d[3], d[4], Value(), d[5], d[6], Value(), d[7], Value(), Value(), d[8], d[9],
                       d[10]});
    }
}

// ---- Step 4: fill the missing ground and road values, mark the opening ----

struct MergedRow {
    std::int64_t rowid;
    std::string river, reach, struc;
    float rs;
    float station;
    std::optional<float> elevation, hi, lo, nextXGr, nextElv, nextXRd, nextHi, nextLo;
};

void fillSection(Statement& update, const std::vector<MergedRow>& rows);

// The merged points are read section by section (one structure side), so only one section is
// held at a time; the updates touch only fields the query neither filters nor orders by.
void fillGaps(Database& db, const std::string& side) {
    auto st = db.prepare(
        "SELECT rowid, River_id, Reach_id, RS, Struc, station, Elevation, Hi, Lo, nextX_GR, nextElv, nextX_RD, "
        "nextHi, nextLo FROM grroad WHERE Struc LIKE ? "
        "ORDER BY River_id, Reach_id, RS, Struc, station, gr_Id, rd_id, rowid");
    st.bindAll({"%" + side});
    auto update = db.prepare("UPDATE grroad SET Elevation = ?, Hi = ?, Lo = ?, Selected = ? WHERE rowid = ?");
    std::vector<MergedRow> section;
    while (st.step()) {
        const auto r = st.row();
        MergedRow row{r.integer("rowid"), r.text("River_id"), r.text("Reach_id"), r.text("Struc"),
                      r.single("RS"), r.single("station"), r.getSingle("Elevation"), r.getSingle("Hi"),
                      r.getSingle("Lo"), r.getSingle("nextX_GR"), r.getSingle("nextElv"),
                      r.getSingle("nextX_RD"), r.getSingle("nextHi"), r.getSingle("nextLo")};
        // Before the first row, last refers to row itself and the test is skipped. A change of
        // river, reach, river station or Struc hands the gathered section to fillSection.
        const auto& last = section.empty() ? row : section.back();
        if (!section.empty() && !(sameText(last.river, row.river) && sameText(last.reach, row.reach) &&
                                  last.rs == row.rs && sameText(last.struc, row.struc))) {
            fillSection(update, section);
            section.clear();
        }
        section.push_back(std::move(row));
    }
    // The last section is flushed here; with no rows at all, fillSection gets an empty vector and
    // writes nothing.
    fillSection(update, section);
}

// Fills the ground elevation and road values a merged point lacks, from the points before it in
// its section, and marks the opening points.
void fillSection(Statement& update, const std::vector<MergedRow>& rows) {
    struct Ground {
        float station, elevation;
        std::optional<float> nextX, nextElv;
    };
    struct Road {
        float station;
        std::optional<float> hi, lo, nextX, nextHi, nextLo;
    };
    std::size_t begin = 0;
    while (begin < rows.size()) {
        // The rows are split by location again, so a call holding several sections also works;
        // coming from fillGaps, each call holds one.
        std::size_t end = begin + 1;
        while (end < rows.size() && sameText(rows[end].river, rows[begin].river) &&
               sameText(rows[end].reach, rows[begin].reach) && rows[end].rs == rows[begin].rs &&
               sameText(rows[end].struc, rows[begin].struc))
            ++end;
        // Ground and road values start afresh with each section.
        std::optional<float> firstGroundElevation;
        for (std::size_t i = begin; i < end; ++i)
            if (rows[i].elevation) {
                firstGroundElevation = rows[i].elevation;
                break;
            }
        std::optional<Ground> lastGround;
        std::optional<Road> lastRoad;
        for (std::size_t i = begin; i < end; ++i) {
            const auto& r = rows[i];
            // A point with its own elevation becomes the last ground point before it is filled.
            // The interpolation below therefore always starts at a ground point at or before the
            // current station.
            if (r.elevation) lastGround = Ground{r.station, *r.elevation, r.nextXGr, r.nextElv};
            // Only points carrying a road segment's next values (nextHi or nextLo) start a road
            // segment.
            if (r.nextLo || r.nextHi) lastRoad = Road{r.station, r.hi, r.lo, r.nextXRd, r.nextHi, r.nextLo};
            std::optional<float> elevation = r.elevation;
            std::optional<float> hi = r.hi;
            std::optional<float> lo = r.lo;
            if (!r.elevation) {
                if (lastGround) {
                    const auto& g = *lastGround;
                    // The interpolation runs along the segment from the last ground point to its
                    // next one; with no next point, the segment collapses onto the last point and
                    // its elevation.
                    elevation = interpolateY(g.station, g.nextX.value_or(g.station), g.elevation,
                                             g.nextElv.value_or(g.elevation), r.station);
                } else {
                    // A road point left of the ground line: the ground is taken level with its first point.
                    elevation = firstGroundElevation;
                }
            }
            // A point without hi gets kNotDetermined for both hi and lo, with two exceptions. If
            // the last road point stands at the same station, its values are copied. If its
            // segment reaches this station, each of hi and lo is interpolated when both ends are
            // known.
            if (!r.hi) {
                hi = kNotDetermined;
                lo = kNotDetermined;
                if (lastRoad && lastRoad->station == r.station) {
                    hi = lastRoad->hi.value_or(kNotDetermined);
                    lo = lastRoad->lo.value_or(kNotDetermined);
                } else if (lastRoad && lastRoad->nextX && lastRoad->station <= r.station &&
                           r.station <= *lastRoad->nextX) {
                    const auto& d = *lastRoad;
                    if (d.hi && d.nextHi) hi = interpolateY(d.station, *d.nextX, *d.hi, *d.nextHi, r.station);
                    if (d.lo && d.nextLo) lo = interpolateY(d.station, *d.nextX, *d.lo, *d.nextLo, r.station);
                }
            }
            // Opening points: the low chord above the ground, from the first ground point of the section on.
            const bool selected = lastGround && lo && *lo != 0.0f && elevation && *lo > *elevation;
            // Every row of the section is written, unchanged ones included, and Selected is reset
            // to 0 wherever there is no opening.
            update.bindAll({elevation, hi, lo, selected ? 1 : 0, r.rowid}).run();
        }
        begin = end;
    }
}

// ---- Per-structure helpers ----

std::string inlineFailure(const std::string& river, const std::string& reach, float rs, const std::string& side,
                          float low, float high) {
    // Joins the location, side and limits with '|', numbers in singleText form.
    return "ERROR: AbutmentIn() - " + river + "|" + reach + "|" + common::singleText(rs) + "|" + side + "|" +
           common::singleText(low) + "|" + common::singleText(high);
}

}  // namespace

// ---- Public sub-procedures ----

float pipeArchArea(const std::vector<std::pair<float, float>>& table, float riseInches) {
    if (table.empty()) return kNotDetermined;
    std::optional<float> area;
    // With rows (12, 1.0) and (18, 2.0): 15 gives 1.0 + 3 × 1.0 / 6 = 1.5, 10 (below the first
    // rise) gives 1.0, 12 and 18 give their own areas, and 20 (above every rise) falls back to the
    // last area, 2.0.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto [rise, a] = table[i];
        if (i == 0) {
            if (rise > riseInches) area = a;
            continue;
        }
        const auto [prevRise, prevArea] = table[i - 1];
        if (riseInches == prevRise) {
            area = prevArea;
            break;
        }
        if (riseInches == rise) {
            area = a;
            break;
        }
        // Between two rises the area is interpolated linearly; the loop goes on, so a later
        // bracketing pair would replace it.
        if (prevRise < riseInches && riseInches < rise)
            area = prevArea + (riseInches - prevRise) * (a - prevArea) / (rise - prevRise);
    }
    return area.value_or(table.back().second);
}

std::optional<float> culvertArea(const std::string& shape, float rise, float span, std::int64_t barrels,
                                 float depthBlock, std::int16_t unitSystem,
                                 const std::vector<std::pair<float, float>>& pipeArchTable) {
    // Any nonzero DepthBlock gives kNotDetermined before the shape is looked at.
    if (depthBlock != 0.0f) return kNotDetermined;
    const std::string s = common::toUpper(common::trim(shape));
    const float n = static_cast<float>(barrels);
    // The formulas use 3.1416 and multiply by the barrel count: a circular culvert of rise 2 with
    // 3 barrels gives 3.1416 × 4 / 4 × 3 = 9.4248.
    if (s == "CIRCULAR") return 3.1416f * rise * rise / 4.0f * n;
    if (s == "BOX") return span * rise * n;
    if (s == "ELLIPSE") return 3.1416f * rise * span / 4.0f * n;
    if (s == "SEMI-CIRCLE") return 3.1416f * rise * rise / 2.0f * n;
    if (s == "PIPE ARCH") {
        float inches = 0.0f;
        // The pipe-arch table is read in inches. Unit system 1 multiplies the rise by 12 (rise 3
        // gives 36) and 2 divides it by 0.0254; any other gives nullopt, which stops the run.
        if (unitSystem == 1) inches = rise * 12.0f;
        else if (unitSystem == 2) inches = rise / 0.0254f;
        else return std::nullopt;
        const float one = pipeArchArea(pipeArchTable, inches);
        // An empty table gives kNotDetermined, which is passed on unscaled.
        return one == kNotDetermined ? kNotDetermined : one * n;
    }
    return kNotDetermined;
}

namespace {

// The per-structure computations; within one run of computeAbutment they share the data of
// the structure being computed.

bool abutmentBr(SideCache& cache, Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                const std::string& reach, float rs, const std::string& side, float lowLimit, float highLimit) {
    try {
        SideReader reader(db, cache, river, reach, rs, side);
        if (!reader.groundExtent()) {
            ui.message("ERROR: AbutmentBr()", Icon::Critical);
            return false;
        }
        // The SET list depends on the side, so each side asks for its own statement.
        auto& update = db.cached("UPDATE bridge SET " + sideFields(side) +
                                 " WHERE river_id = ? AND reach_id = ? AND rs = ? AND profNo = ?");
        for (std::int64_t i = 1; i <= state.profileCount; ++i) {
            // One locate() per profile from 1 to profileCount. The river, reach, rs and profile
            // appended after the eight set values pick that profile's bridge row.
            const auto loc = reader.locate(i, lowLimit, highLimit);
            auto values = sideValues(loc, bridgeMinima(loc, lowLimit, highLimit));
            values.insert(values.end(), {river, reach, rs, i});
            update.bindAll(values).run();
        }
        return true;
    } catch (const std::exception&) {
        // Rows already updated for earlier profiles stay written.
        ui.message("ERROR: AbutmentBr()", Icon::Critical);
        return false;
    }
}

bool abutmentIn(SideCache& cache, Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                const std::string& reach, float rs, const std::string& side, float lowLimit, float highLimit) {
    try {
        SideReader reader(db, cache, river, reach, rs, side);
        if (!reader.groundExtent()) {
            ui.message(inlineFailure(river, reach, rs, side, lowLimit, highLimit), Icon::Critical);
            return false;
        }
        auto& rows = db.cached(
            "SELECT rowid, [gate name], Height, gateInvert FROM inline WHERE river_id = ? AND reach_id = ? "
            "AND rs = ? AND profNo = ? ORDER BY rowid");
        auto& gated = db.cached(
            "UPDATE inline SET mxLoCdU = ?, mxLoCdD = ?, LmnTpRdU = ?, LmnTpRdD = ?, RmnTpRdU = ?, RmnTpRdD = ?, "
            "MnTpRdU = ?, MnTpRdD = ? WHERE rowid = ?");
        auto& plain = db.cached(
            "UPDATE inline SET LmnTpRdU = ?, LmnTpRdD = ?, RmnTpRdU = ?, RmnTpRdD = ?, MnTpRdU = ?, MnTpRdD = ? "
            "WHERE rowid = ?");
        // Both sides are located, so the downstream run still clears its opening flags. Only the
        // upstream run writes the inline rows, with the same values in the U and D columns.
        for (std::int64_t i = 1; i <= state.profileCount; ++i) {
            const auto loc = reader.locate(i, lowLimit, highLimit);
            const auto m = computeMinTopRoad(loc.lists, lowLimit, highLimit, firstOpening(loc), lastOpening(loc));
            if (!isUpSide(side)) continue;
            const float overall = overallMinTopRoad(m);
            struct InlineRow {
                std::int64_t rowid;
                bool hasGate;
                float crown;
            };
            std::vector<InlineRow> targets;
            rows.bindAll({river, reach, rs, i});
            while (rows.step()) {
                const auto r = rows.row();
                // A row with a non-blank gate name also gets its gate crown, Height + gateInvert,
                // as the maximum low chord of both sides; other rows keep theirs.
                targets.push_back({r.integer("rowid"), !common::trim(r.text("gate name")).empty(),
                                   r.single("Height") + r.single("gateInvert")});
            }
            rows.reset();
            // The rows are collected first, so the select on inline is reset before inline is
            // written.
            for (const auto& t : targets) {
                if (t.hasGate)
                    gated.bindAll({t.crown, t.crown, m.left, m.left, m.right, m.right, overall, overall, t.rowid}).run();
                else
                    plain.bindAll({m.left, m.left, m.right, m.right, overall, overall, t.rowid}).run();
            }
        }
        return true;
    } catch (const std::exception&) {
        ui.message(inlineFailure(river, reach, rs, side, lowLimit, highLimit), Icon::Critical);
        return false;
    }
}

bool abutmentCu(SideCache& cache, Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                const std::string& reach, float rs, const std::string& side, float lowLimit, float highLimit,
                std::int64_t group) {
    try {
        SideReader reader(db, cache, river, reach, rs, side);
        if (!reader.groundExtent()) {
            ui.message("ERROR: AbutmentCu()", Icon::Critical);
            return false;
        }
        const bool up = isUpSide(side);
        auto& rows = db.cached(
            "SELECT rowid, shape, rise, Span, up_cnt_sta_l, up_cnt_sta_r, dn_cnt_sta_l, dn_cnt_sta_r, "
            "[culv inv el up], [culv inv el dn] FROM culvert WHERE river_id = ? AND reach_id = ? AND rs = ? "
            "AND profNo = ? AND group_up = ? ORDER BY rowid");
        // For a culvert only the abutment stations are written, not their elevations.
        auto& update = db.cached(up ? "UPDATE culvert SET LAbutStU = ?, RAbutStU = ?, mxLoCdU = ?, LmnTpRdU = ?, "
                                      "RmnTpRdU = ?, MnTpRdU = ? WHERE rowid = ?"
                                    : "UPDATE culvert SET LAbutStD = ?, RAbutStD = ?, mxLoCdD = ?, LmnTpRdD = ?, "
                                      "RmnTpRdD = ?, MnTpRdD = ? WHERE rowid = ?");
        for (std::int64_t i = 1; i <= state.profileCount; ++i) {
            const auto loc = reader.locate(i, lowLimit, highLimit);
            struct Barrel {
                std::int64_t rowid;
                float left, right, crown;
            };
            std::vector<Barrel> barrels;
            // Barrels are chosen by group_up even on the downstream side; whole-structure runs
            // pass group 0.
            rows.bindAll({river, reach, rs, i, group});
            while (rows.step()) {
                const auto r = rows.row();
                const std::string shape = upperTrim(r.getText("shape"));
                const float rise = r.single("rise");
                // Half the barrel width is the rise for a semi-circle, half the rise for a circle,
                // and half the span otherwise. A circle of rise 4 with centre stations 100 and 120
                // spans 98 to 122, with its crown at the invert + 4.
                const float half = shape == "SEMI-CIRCLE" ? rise : shape == "CIRCULAR" ? rise / 2.0f
                                                                                        : r.single("Span") / 2.0f;
                if (up)
                    barrels.push_back({r.integer("rowid"), r.single("up_cnt_sta_l") - half,
                                       r.single("up_cnt_sta_r") + half, r.single("culv inv el up") + rise});
                else
                    barrels.push_back({r.integer("rowid"), r.single("dn_cnt_sta_l") - half,
                                       r.single("dn_cnt_sta_r") + half, r.single("culv inv el dn") + rise});
            }
            rows.reset();
            for (const auto& b : barrels) {
                // Each barrel's own edges, not the located abutments, bound its top-of-road
                // minima.
                const auto m = computeMinTopRoad(loc.lists, lowLimit, highLimit, b.left, b.right);
                update.bindAll({b.left, b.right, b.crown, m.left, m.right, overallMinTopRoad(m), b.rowid}).run();
            }
        }
        return true;
    } catch (const std::exception&) {
        ui.message("ERROR: AbutmentCu()", Icon::Critical);
        return false;
    }
}

bool abutmentBrMultiOpen(SideCache& cache, Database& db, const app::WorkingState&, platform::Ui& ui, std::int64_t multiopenRow,
                         float leftStation, float rightStation, const std::string& river, const std::string& reach,
                         float rs, const std::string& side, std::int64_t profNo) {
    try {
        SideReader reader(db, cache, river, reach, rs, side);
        if (!reader.groundExtent()) {
            ui.message("ERROR: AbutmentBrMultiOpen()", Icon::Critical);
            return false;
        }
        // The opening's stations serve as the low and high limits, for this one profile only.
        const auto loc = reader.locate(profNo, leftStation, rightStation);
        auto values = sideValues(loc, bridgeMinima(loc, leftStation, rightStation));
        values.emplace_back(multiopenRow);
        // The same eight columns as for a bridge, written to the multiopen row.
        db.exec("UPDATE multiopen SET " + sideFields(side) + " WHERE rowid = ?", values);
        return true;
    } catch (const std::exception&) {
        ui.message("ERROR: AbutmentBrMultiOpen()", Icon::Critical);
        return false;
    }
}

bool abutmentCuMultiOpen(SideCache& cache, Database& db, const app::WorkingState&, platform::Ui& ui, std::int64_t multiopenRow,
                         float leftStation, float rightStation, const std::string& river, const std::string& reach,
                         float rs, const std::string& side, std::int64_t profNo, std::int64_t group) {
    try {
        SideReader reader(db, cache, river, reach, rs, side);
        if (!reader.groundExtent()) {
            ui.message("ERROR: AbutmentCuMultiOpen()", Icon::Critical);
            return false;
        }
        const bool up = isUpSide(side);
        // Read before locate(); it comes from the side's held values when another opening already
        // asked for this profile.
        const auto enc = reader.encroachment(profNo);
        const auto loc = reader.locate(profNo, leftStation, rightStation);
        struct Barrel {
            std::int64_t rowid;
            float centre, left, right;
        };
        std::vector<Barrel> barrels;
        {
            auto& st = db.cached(
                "SELECT rowid, up_cnt_sta, dn_cnt_sta, LAbutStU, RAbutStU, LAbutStD, RAbutStD FROM culvert "
                "WHERE river_id = ? AND reach_id = ? AND rs = ? AND profNo = ? ORDER BY rowid");
            // Every culvert row of the profile is read, whatever its group.
            st.bindAll({river, reach, rs, profNo});
            while (st.step()) {
                const auto r = st.row();
                barrels.push_back({r.integer("rowid"), r.single(up ? "up_cnt_sta" : "dn_cnt_sta"),
                                   r.single(up ? "LAbutStU" : "LAbutStD"), r.single(up ? "RAbutStU" : "RAbutStD")});
            }
        }
        auto& assign = db.cached(up ? "UPDATE culvert SET group_up = ? WHERE rowid = ?"
                                    : "UPDATE culvert SET group_dn = ? WHERE rowid = ?");
        std::optional<float> left;
        std::optional<float> right;
        for (const auto& b : barrels) {
            // Only barrels whose centre lies within the opening's stations take part.
            if (!(leftStation <= b.centre && b.centre <= rightStation)) continue;
            // When no encroachment is known, every such barrel counts as inside.
            const bool inside = !enc.known || (enc.left <= b.centre && b.centre <= enc.right);
            // Upstream, every barrel in the opening joins the group; downstream, only those inside
            // the encroachment do.
            if (up || inside) assign.bindAll({group, b.rowid}).run();
            if (!inside) continue;
            // The opening spans the leftmost left and the rightmost right station of the inside
            // barrels, as stored in their culvert rows, which abutmentCu writes.
            if (!left || b.left <= *left) left = b.left;
            if (!right || b.right >= *right) right = b.right;
        }
        MinTopRoad m;
        float l = kNotDetermined;
        float r = kNotDetermined;
        // With no inside barrel, both stations stay kNotDetermined and the minima keep their
        // defaults.
        if (left && right) {
            l = *left;
            r = *right;
            m = computeMinTopRoad(loc.lists, leftStation, rightStation, l, r);
        }
        const char s = up ? 'U' : 'D';
        // The group number is written to the multiopen row as well.
        db.exec(std::string("UPDATE multiopen SET LAbutSt") + s + " = ?, RAbutSt" + s + " = ?, LmnTpRd" + s +
                    " = ?, RmnTpRd" + s + " = ?, MnTpRd" + s + " = ?, " + (up ? "group_up" : "group_dn") +
                    " = ? WHERE rowid = ?",
                {l, r, m.left, m.right, overallMinTopRoad(m), group, multiopenRow});
        return true;
    } catch (const std::exception&) {
        ui.message("ERROR: AbutmentCuMultiOpen()", Icon::Critical);
        return false;
    }
}

bool abutmentMultiOpen(SideCache& cache, Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                       const std::string& reach, float rs) {
    try {
        struct Opening {
            std::int64_t rowid;
            float leftUp, rightUp, leftDn, rightDn;
            std::string type;
            std::int64_t profNo;
        };
        std::vector<Opening> openings;
        {
            auto& st = db.cached(
                "SELECT rowid, [staleft-up], [staright-up], [staleft-dn], [staright-dn], openType, profNo "
                "FROM multiopen WHERE river_id = ? AND reach_id = ? AND rs = ? ORDER BY rowid");
            st.bindAll({river, reach, rs});
            while (st.step()) {
                const auto r = st.row();
                openings.push_back({r.integer("rowid"), r.single("staleft-up"), r.single("staright-up"),
                                    r.single("staleft-dn"), r.single("staright-dn"), upperTrim(r.getText("openType")),
                                    r.integer("profNo")});
            }
        }
        // A culvert group is numbered by its place among the culvert groups of its own profile, so
        // that every profile numbers the same opening alike whatever the order of the rows.
        std::map<std::int64_t, std::int64_t> groupsSeen;
        // The openings of every profile are taken in rowid order.
        for (const auto& o : openings) {
            const common::OpeningKind kind = common::openingKind(o.type);
            if (kind == common::OpeningKind::Bridge) {
                // Both sides of a bridge opening are bounded by its upstream stations.
                abutmentBrMultiOpen(cache, db, state, ui, o.rowid, o.leftUp, o.rightUp, river, reach, rs, "Up", o.profNo);
                abutmentBrMultiOpen(cache, db, state, ui, o.rowid, o.leftUp, o.rightUp, river, reach, rs, "Dn", o.profNo);
            } else if (kind == common::OpeningKind::Culvert) {
                // Rows bridge, culvert, culvert for profile 1 and one culvert for profile 2 give
                // groups 1 and 2, then 1.
                const std::int64_t group = ++groupsSeen[o.profNo];
                // The order matters. The first pair sets group_up and group_dn on the culvert
                // rows. abutmentCu then selects barrels by group_up and writes their abutment
                // stations. The second pair reads those stations back into the multiopen row. "UP"
                // and "Up" reach the same cached side.
                abutmentCuMultiOpen(cache, db, state, ui, o.rowid, o.leftUp, o.rightUp, river, reach, rs, "UP", o.profNo, group);
                abutmentCuMultiOpen(cache, db, state, ui, o.rowid, o.leftDn, o.rightDn, river, reach, rs, "DN", o.profNo, group);
                abutmentCu(cache, db, state, ui, river, reach, rs, "Up", o.leftUp, o.rightUp, group);
                abutmentCu(cache, db, state, ui, river, reach, rs, "Dn", o.leftDn, o.rightDn, group);
                abutmentCuMultiOpen(cache, db, state, ui, o.rowid, o.leftUp, o.rightUp, river, reach, rs, "UP", o.profNo, group);
                abutmentCuMultiOpen(cache, db, state, ui, o.rowid, o.leftDn, o.rightDn, river, reach, rs, "DN", o.profNo, group);
            }
        }
        // The results of the opening routines are not checked; each one reports its own failure.
        return true;
    } catch (const std::exception&) {
        ui.message("ERROR: AbutmentMultiOpen()", Icon::Critical);
        return false;
    }
}

}  // namespace

// ---- The sub-procedures on their own: each reads the structure's data afresh. ----

bool AbutmentBr(Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                const std::string& reach, float rs, const std::string& side, float lowLimit, float highLimit) {
    SideCache cache;
    return abutmentBr(cache, db, state, ui, river, reach, rs, side, lowLimit, highLimit);
}

bool AbutmentIn(Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                const std::string& reach, float rs, const std::string& side, float lowLimit, float highLimit) {
    SideCache cache;
    return abutmentIn(cache, db, state, ui, river, reach, rs, side, lowLimit, highLimit);
}

bool AbutmentCu(Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                const std::string& reach, float rs, const std::string& side, float lowLimit, float highLimit,
                std::int64_t group) {
    SideCache cache;
    return abutmentCu(cache, db, state, ui, river, reach, rs, side, lowLimit, highLimit, group);
}

bool AbutmentMultiOpen(Database& db, const app::WorkingState& state, platform::Ui& ui, const std::string& river,
                       const std::string& reach, float rs) {
    SideCache cache;
    return abutmentMultiOpen(cache, db, state, ui, river, reach, rs);
}

bool AbutmentBrMultiOpen(Database& db, const app::WorkingState& state, platform::Ui& ui, std::int64_t multiopenRow,
                         float leftStation, float rightStation, const std::string& river, const std::string& reach,
                         float rs, const std::string& side, std::int64_t profNo) {
    SideCache cache;
    return abutmentBrMultiOpen(cache, db, state, ui, multiopenRow, leftStation, rightStation, river, reach, rs, side,
                               profNo);
}

bool AbutmentCuMultiOpen(Database& db, const app::WorkingState& state, platform::Ui& ui, std::int64_t multiopenRow,
                         float leftStation, float rightStation, const std::string& river, const std::string& reach,
                         float rs, const std::string& side, std::int64_t profNo, std::int64_t group) {
    SideCache cache;
    return abutmentCuMultiOpen(cache, db, state, ui, multiopenRow, leftStation, rightStation, river, reach, rs, side,
                               profNo, group);
}

namespace {

int runAbutments(Database& db, app::WorkingState& state, platform::Ui& ui) {
    // A failing step is passed over and the next one goes on; only an unknown unit system stops.
    try {
        if (!computeCulvertAreas(db, state, ui)) return -1;
    } catch (const std::exception&) {
    }
    linkPoints(db);
    try {
        mergePoints(db);
    } catch (const std::exception&) {
    }
    // fillGaps runs once per side, and each run is passed over on its own failure.
    for (const char* side : {"Up", "Dn"}) {
        try {
            fillGaps(db, side);
        } catch (const std::exception&) {
        }
    }
    ui.processEvents();

    struct Structure {
        std::string river, reach, kind;
        float rs;
    };
    std::vector<Structure> structures;
    try {
        // Structures come in stored order. The kind is upper-cased and trimmed, and any kind other
        // than the four below is skipped.
        auto st = db.prepare("SELECT River_id, Reach_id, RS, Struc FROM tmp WHERE Struc <> ' ' ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            structures.push_back({r.text("River_id"), r.text("Reach_id"), upperTrim(r.getText("Struc")), r.single("RS")});
        }
    } catch (const std::exception&) {
    }
    // One cache serves the whole loop, so the two sides of a structure, and every opening of a
    // multiple opening, share ground data that is read once.
    SideCache cache;
    for (const auto& s : structures) {
        if (s.kind == "BRIDGE") {
            // Bridges, inlines and culverts use the whole-structure limits, and culverts use group
            // 0.
            abutmentBr(cache, db, state, ui, s.river, s.reach, s.rs, "Up", kWholeLow, kWholeHigh);
            abutmentBr(cache, db, state, ui, s.river, s.reach, s.rs, "Dn", kWholeLow, kWholeHigh);
        } else if (s.kind == "INLINE") {
            abutmentIn(cache, db, state, ui, s.river, s.reach, s.rs, "Up", kWholeLow, kWholeHigh);
            abutmentIn(cache, db, state, ui, s.river, s.reach, s.rs, "Dn", kWholeLow, kWholeHigh);
        } else if (s.kind == "CULVERT") {
            abutmentCu(cache, db, state, ui, s.river, s.reach, s.rs, "Up", kWholeLow, kWholeHigh, 0);
            abutmentCu(cache, db, state, ui, s.river, s.reach, s.rs, "Dn", kWholeLow, kWholeHigh, 0);
        } else if (s.kind == "MULTIOPEN") {
            // A multiple opening handles its sides inside, opening by opening.
            abutmentMultiOpen(cache, db, state, ui, s.river, s.reach, s.rs);
        }
        ui.processEvents();
    }
    // Returns 0 even when a structure routine reported a failure.
    return 0;
}

}  // namespace

int computeAbutment(app::WorkingState& state, platform::Ui& ui) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        // All changes of the run form one transaction, committed even when runAbutments returns
        // -1. An exception before the commit is reported and gives -1.
        Transaction transaction(db);
        const int result = runAbutments(db, state, ui);
        transaction.commit();
        return result;
    } catch (const std::exception&) {
        ui.message("ERROR: computeAbutment()", Icon::Critical);
        return -1;
    }
}

}  // namespace hydrovet::extract
