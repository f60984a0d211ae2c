/*
 * Builds MapData (reaches, sections, junctions, finding sites and bounds) from a geometry layout
 * and the stations the report database lists for one profile. readReportReaches groups the
 * report's rows by reach. buildMap pairs each report reach with a geometry reach, first by name
 * and then by shared stations, merges their stations, and links the file's junctions to the drawn
 * reaches. When the joined lines cannot carry the map, it lays out a schematic instead. It then
 * places every station along its reach from cut-line crossings or by interpolating on station, and
 * finally attaches each finding site to the section with its river, reach and station. Each
 * section's site is an index into map.sites.
 */
#include "plots/map_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::plots {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string decoded(const std::string& bytes) { return common::fromCp1252(bytes).toStdString(); }
// River and reach names match wherever checkdb::compareText finds them equal.
bool sameName(const std::string& a, const std::string& b) { return checkdb::compareText(a, b) == 0; }

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

double lengthOf(const std::vector<MapPoint>& line) {
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) total += distance(line[i], line[i + 1]);
    return total;
}

// The point at arc length s along the line and the line's direction there.
std::pair<MapPoint, MapPoint> pointAlong(const std::vector<MapPoint>& line, double s) {
    // Empty and one-point lines have no direction and report (0, -1).
    if (line.empty()) return {MapPoint{}, MapPoint{0.0, -1.0}};
    if (line.size() == 1) return {line.front(), MapPoint{0.0, -1.0}};
    double walked = 0.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const double d = distance(line[i], line[i + 1]);
        if (d <= 0.0) continue;
        const bool last = i + 2 == line.size();
        // Only the last segment catches an s beyond the total, clamped to its end; a negative s
        // clamps to the start of the first segment with length. For example, on
        // (0,0),(3,4),(3,10), s = 8 gives (3,7) with direction (0,1).
        if (s <= walked + d || last) {
            const double t = std::clamp((s - walked) / d, 0.0, 1.0);
            const MapPoint dir{(line[i + 1].x - line[i].x) / d, (line[i + 1].y - line[i].y) / d};
            return {MapPoint{line[i].x + t * (line[i + 1].x - line[i].x), line[i].y + t * (line[i + 1].y - line[i].y)},
                    dir};
        }
        walked += d;
    }
    return {line.back(), MapPoint{0.0, -1.0}};
}

// The arc length along `line` of the point nearest to p.
double projectOnto(const std::vector<MapPoint>& line, MapPoint p) {
    // Ties keep the earlier segment; a line of fewer than two points gives 0.
    double best = std::numeric_limits<double>::infinity(), bestS = 0.0, walked = 0.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const MapPoint a = line[i], b = line[i + 1];
        const double d = distance(a, b);
        double t = 0.0;
        if (d > 0.0) t = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (d * d), 0.0, 1.0);
        const MapPoint q{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        if (distance(p, q) < best) {
            best = distance(p, q);
            bestS = walked + t * d;
        }
        walked += d;
    }
    return bestS;
}

// The arc length along `line` where `cut` first crosses it.
std::optional<double> crossing(const std::vector<MapPoint>& line, const std::vector<MapPoint>& cut) {
    double walked = 0.0;
    // Line segments are tried in order, so the earliest crossed segment decides; within it, the
    // first cut segment that crosses wins.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const MapPoint a = line[i], b = line[i + 1];
        const double d = distance(a, b);
        for (std::size_t j = 0; j + 1 < cut.size(); ++j) {
            const MapPoint c = cut[j], e = cut[j + 1];
            // t is the fraction along the line segment and u along the cut segment. Line
            // (0,0)-(10,0) with cut (4,-1)-(4,1) gives den 20, t 0.4 and u 0.5, so arc length 4.
            // Parallel segments (den 0) never count, even when they overlap.
            const double den = (b.x - a.x) * (e.y - c.y) - (b.y - a.y) * (e.x - c.x);
            if (den == 0.0) continue;
            const double t = ((c.x - a.x) * (e.y - c.y) - (c.y - a.y) * (e.x - c.x)) / den;
            const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
            if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) return walked + t * d;
        }
        walked += d;
    }
    return std::nullopt;
}

MapPoint rotated(MapPoint v, double degrees) {
    // Counter-clockwise in a y-up frame: (0, 1) turned by 90 gives (-1, 0).
    const double a = degrees * kPi / 180.0;
    return MapPoint{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

NodeKind kindOfLabel(const std::string& label) {
    // Order matters: a label holding both "MULT" and "BRIDGE" is a multiple opening, and "WEIR"
    // counts as inline. A non-empty label matching none gives Other.
    const std::string l = common::toUpper(label);
    if (common::contains(l, "MULT")) return NodeKind::MultipleOpening;
    if (common::contains(l, "BRIDGE")) return NodeKind::Bridge;
    if (common::contains(l, "CULV")) return NodeKind::Culvert;
    if (common::contains(l, "INLINE") || common::contains(l, "WEIR")) return NodeKind::InlineStructure;
    if (common::contains(l, "LAT")) return NodeKind::LateralStructure;
    return NodeKind::Other;
}

// The nodes of a report reach: each station once, a structure where any row there is one.
std::vector<LayoutNode> reportNodes(const ReportReach& r) {
    std::vector<LayoutNode> nodes;
    for (const auto& [station, label] : r.stations) {
        // Stations match by exact float equality, and nodes keep the order in which their stations
        // first appear. A later structure row turns a cross-section node into a structure; a node
        // that is already a structure keeps its first kind.
        auto at = std::find_if(nodes.begin(), nodes.end(), [station = station](const LayoutNode& n) { return n.station == station; });
        const bool structure = !common::trim(label).empty();
        if (at == nodes.end()) {
            nodes.push_back(LayoutNode{structure ? kindOfLabel(label) : NodeKind::CrossSection,
                                       common::singleText(station), station, {}});
        } else if (structure && at->kind == NodeKind::CrossSection) {
            at->kind = kindOfLabel(label);
        }
    }
    return nodes;
}

struct WorkReach {
    std::string river;
    std::string reach;
    std::vector<MapPoint> line;
    std::vector<LayoutNode> nodes;
    // True only when line and nodes come from a geometry reach; usableLines requires it of every
    // reach.
    bool fromGeometry = false;
};

// The number of report stations of `r` that the geometry reach holds.
int sharedStations(const ReportReach& r, const LayoutReach& g) {
    int shared = 0;
    // Counts rows, so a station listed twice in the report counts twice.
    for (const auto& [station, label] : r.stations) {
        (void)label;
        if (std::any_of(g.nodes.begin(), g.nodes.end(), [station = station](const LayoutNode& n) { return n.station == station; }))
            ++shared;
    }
    return shared;
}

// Straight reaches joined at their junctions, each as long as its span of river stations.
void schematicLines(std::vector<WorkReach>& reaches, const std::vector<std::pair<std::vector<int>, std::vector<int>>>& junctions) {
    const std::size_t n = reaches.size();
    std::vector<double> length(n, 0.0);
    double longest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // The reach's station span; a reach without nodes has none and gets length 0.
        float lo = std::numeric_limits<float>::infinity(), hi = -std::numeric_limits<float>::infinity();
        for (const LayoutNode& node : reaches[i].nodes) {
            lo = std::min(lo, node.station);
            hi = std::max(hi, node.station);
        }
        length[i] = hi > lo ? static_cast<double>(hi) - lo : 0.0;
        longest = std::max(longest, length[i]);
    }
    if (longest <= 0.0) longest = 1000.0;
    // No reach is shorter than a fifth of the longest: spans 5000 and 300 give lengths 5000 and
    // 1000. With no spans at all, every reach is 1000 long.
    for (double& l : length) l = std::max(l, longest * 0.2);

    // For each reach: the junction at its upstream end and at its downstream end.
    std::vector<int> upJunction(n, -1), downJunction(n, -1);
    // A junction's first list holds its upstream reaches, whose downstream end it is; its second
    // holds its downstream reaches. Entries of -1, reaches not drawn, are skipped, and a reach
    // named by several junctions keeps the last.
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        for (const int r : junctions[j].first)
            if (r >= 0) downJunction[static_cast<std::size_t>(r)] = static_cast<int>(j);
        for (const int r : junctions[j].second)
            if (r >= 0) upJunction[static_cast<std::size_t>(r)] = static_cast<int>(j);
    }
    std::vector<bool> placed(n, false);
    std::vector<MapPoint> downEnd(n), direction(n);  // direction: from the downstream end upstream
    // Per junction: the direction of the first reach placed there, and the turns used by its
    // upstream and its downstream reaches (the first of each goes straight on).
    std::vector<std::optional<MapPoint>> reference(junctions.size());
    std::vector<int> upTurns(junctions.size(), 0), downTurns(junctions.size(), 0);
    // Turns in degrees, alternating sides and widening; from the eighth reach on one side, the
    // cycle starts over at 0.
    const double turns[] = {0.0, 40.0, -40.0, 75.0, -75.0, 110.0, -110.0};
    auto turn = [&turns](int& used) { return turns[static_cast<std::size_t>(used++) % std::size(turns)]; };
    auto place = [&](std::size_t r, MapPoint end, MapPoint dir) {
        placed[r] = true;
        downEnd[r] = end;
        direction[r] = dir;
    };
    double nextX = 0.0;
    for (std::size_t seed = 0; seed < n; ++seed) {
        if (placed[seed]) continue;
        // Each unplaced reach seeds a breadth-first walk over the reaches joined to it. The seed's
        // downstream end sits at (nextX, 0), pointing up, so upstream is +y.
        place(seed, MapPoint{nextX, 0.0}, MapPoint{0.0, 1.0});
        std::vector<std::size_t> queue{seed};
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const std::size_t r = queue[q];
            const MapPoint upEnd{downEnd[r].x + direction[r].x * length[r], downEnd[r].y + direction[r].y * length[r]};
            // The junction at the reach's upstream end (the reach is one of its downstream reaches)
            // and at its downstream end (one of its upstream reaches).
            for (const bool atUpstreamEnd : {true, false}) {
                const int j = atUpstreamEnd ? upJunction[r] : downJunction[r];
                if (j < 0) continue;
                const std::size_t k = static_cast<std::size_t>(j);
                // The first reach seen at a junction sets its reference direction. That reach's
                // side starts counting at 1, so the reach keeps the straight turn and the next
                // reach on its side turns 40 degrees.
                if (!reference[k]) {
                    reference[k] = direction[r];
                    (atUpstreamEnd ? downTurns[k] : upTurns[k]) = 1;
                }
                const MapPoint at = atUpstreamEnd ? upEnd : downEnd[r];
                for (const int u : junctions[k].first)
                    if (u >= 0 && !placed[static_cast<std::size_t>(u)]) {
                        // Upstream reaches end at the junction and run on from it in their turned
                        // direction.
                        place(static_cast<std::size_t>(u), at, rotated(*reference[k], turn(upTurns[k])));
                        queue.push_back(static_cast<std::size_t>(u));
                    }
                for (const int d : junctions[k].second)
                    if (d >= 0 && !placed[static_cast<std::size_t>(d)]) {
                        const MapPoint dir = rotated(*reference[k], turn(downTurns[k]));
                        const double l = length[static_cast<std::size_t>(d)];
                        // Downstream reaches start at the junction, so their downstream end lies
                        // one reach length back along their direction. With reference (0, 1) and a
                        // 40-degree turn, that direction is about (-0.643, 0.766).
                        place(static_cast<std::size_t>(d), MapPoint{at.x - dir.x * l, at.y - dir.y * l}, dir);
                        queue.push_back(static_cast<std::size_t>(d));
                    }
            }
        }
        double maxX = nextX;
        for (const std::size_t r : queue)
            for (const double x : {downEnd[r].x, downEnd[r].x + direction[r].x * length[r]}) maxX = std::max(maxX, x);
        // The next network starts 35% of the longest reach to the right of this one's rightmost
        // end, so disconnected networks sit side by side.
        nextX = maxX + longest * 0.35;
    }
    for (std::size_t r = 0; r < n; ++r) {
        const MapPoint up{downEnd[r].x + direction[r].x * length[r], downEnd[r].y + direction[r].y * length[r]};
        // Upstream end first, as geometry lines are.
        reaches[r].line = {up, downEnd[r]};
    }
}

// Whether the reaches' own lines can carry the map: each at least two points apart, no two alike.
bool usableLines(const std::vector<WorkReach>& reaches) {
    // Also false when any reach came from the report alone, has fewer than two points, or has zero
    // length. It is false too when two reaches have equal point counts and every point equal.
    if (reaches.empty()) return false;
    for (const WorkReach& r : reaches)
        if (!r.fromGeometry || r.line.size() < 2 || lengthOf(r.line) <= 0.0) return false;
    for (std::size_t i = 0; i < reaches.size(); ++i)
        for (std::size_t k = i + 1; k < reaches.size(); ++k) {
            const auto& a = reaches[i].line;
            const auto& b = reaches[k].line;
            if (a.size() != b.size()) continue;
            bool same = true;
            for (std::size_t p = 0; p < a.size() && same; ++p) same = distance(a[p], b[p]) <= 0.0;
            if (same) return false;
        }
    return true;
}

}  // namespace

// Returns the first section carrying the site; buildMap gives each site at most one section.
int MapData::sectionOfSite(int site) const {
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i].site == site) return static_cast<int>(i);
    return -1;
}

std::vector<ReportReach> readReportReaches(checkdb::Database& db, const app::WorkingState& state) {
    // The natural profile is used; in multiple-profile mode, when it is 0, the first non-zero
    // selected profile is used; failing both, profile 1.
    int profile = state.naturalProfile;
    if (state.multipleProfileMode)
        for (std::size_t k = 1; k <= state.selectedProfiles.size() && profile == 0; ++k) profile = state.selectedProfiles[k];
    if (profile == 0) profile = 1;
    std::vector<ReportReach> reaches;
    checkdb::Statement& s = db.cached(
        "SELECT [river_id], [reach_id], [rs], [struc] FROM cs WHERE [profNo] = ? ORDER BY rowid");
    s.bindAll({profile});
    while (s.step()) {
        const auto row = s.row();
        const std::string river = row.text("river_id");
        const std::string reach = row.text("reach_id");
        const auto station = row.getSingle("rs");
        // Rows whose station cannot be read are skipped.
        if (!station) continue;
        // When a row's reach differs from the last row's and was seen before, that reach is
        // rotated to the back so its stations continue there. The reaches after it each move one
        // place forward.
        if (reaches.empty() || !sameName(reaches.back().river, river) || !sameName(reaches.back().reach, reach)) {
            auto known = std::find_if(reaches.begin(), reaches.end(), [&](const ReportReach& r) {
                return sameName(r.river, river) && sameName(r.reach, reach);
            });
            if (known == reaches.end()) {
                reaches.push_back(ReportReach{river, reach, {}});
            } else {
                std::rotate(known, known + 1, reaches.end());  // rows of one reach come together
            }
        }
        // A label that trims to empty makes reportNodes treat the row as a plain cross section.
        reaches.back().stations.emplace_back(*station, row.text("struc", " "));
    }
    // Reset so the cached statement can be bound and stepped again on the next call.
    s.reset();
    return reaches;
}

MapData buildMap(const std::optional<GeometryLayout>& layout, const std::vector<ReportReach>& report,
                 std::vector<FindingSite> sites) {
    MapData map;
    map.sites = std::move(sites);
    const std::vector<LayoutReach> noReaches;
    const std::vector<LayoutReach>& geometry = layout ? layout->reaches : noReaches;

    // The reaches drawn: the report's, each joined to its geometry reach.
    std::vector<WorkReach> work;
    std::vector<int> joinedTo(geometry.size(), -1);  // per geometry reach: the work reach
    // Without report reaches, the geometry reaches are drawn as they are, each joined to itself by
    // index.
    if (report.empty()) {
        for (std::size_t g = 0; g < geometry.size(); ++g) {
            work.push_back(WorkReach{geometry[g].river, geometry[g].reach, geometry[g].line, geometry[g].nodes, true});
            joinedTo[g] = static_cast<int>(g);
        }
    } else {
        std::vector<int> partner(report.size(), -1);
        // First pass, by river and reach name: each geometry reach joins at most one report reach,
        // the earliest that matches.
        for (std::size_t r = 0; r < report.size(); ++r)
            for (std::size_t g = 0; g < geometry.size(); ++g)
                if (joinedTo[g] < 0 && sameName(report[r].river, geometry[g].river) &&
                    sameName(report[r].reach, geometry[g].reach)) {
                    partner[r] = static_cast<int>(g);
                    joinedTo[g] = static_cast<int>(r);
                    break;
                }
        for (std::size_t r = 0; r < report.size(); ++r) {
            if (partner[r] >= 0) continue;
            // Second pass, for the rest: the unjoined geometry reach sharing the most stations
            // wins, the earliest on a tie.
            int best = -1, bestShared = 0;
            for (std::size_t g = 0; g < geometry.size(); ++g) {
                if (joinedTo[g] >= 0) continue;
                const int shared = sharedStations(report[r], geometry[g]);
                if (shared > bestShared) {
                    best = static_cast<int>(g);
                    bestShared = shared;
                }
            }
            // Accepted when at least half the report reach's distinct stations are shared. With 10
            // stations, 6 shared gives 12 ≥ 10 and joins; 4 shared gives 8 < 10 and does not.
            if (best >= 0 && bestShared * 2 >= static_cast<int>(report[r].stations.size() > 0 ? reportNodes(report[r]).size() : 1)) {
                partner[r] = best;
                joinedTo[static_cast<std::size_t>(best)] = static_cast<int>(r);
                const LayoutReach& g = geometry[static_cast<std::size_t>(best)];
                map.notes.push_back("The geometry file names the reach \"" + decoded(g.reach) + "\" of \"" +
                                    decoded(g.river) + "\"; it holds the stations of \"" + decoded(report[r].reach) +
                                    "\" of \"" + decoded(report[r].river) + "\" in the report and is drawn as that reach.");
            }
        }
        for (std::size_t r = 0; r < report.size(); ++r) {
            WorkReach w{report[r].river, report[r].reach, {}, {}, false};
            if (partner[r] >= 0) {
                const LayoutReach& g = geometry[static_cast<std::size_t>(partner[r])];
                w.line = g.line;
                w.nodes = g.nodes;
                w.fromGeometry = true;
                // Stations of the report that the geometry file does not hold.
                for (const LayoutNode& node : reportNodes(report[r]))
                    if (std::none_of(w.nodes.begin(), w.nodes.end(),
                                     [&node](const LayoutNode& n) { return n.station == node.station; }))
                        w.nodes.push_back(node);
                // Sorted highest station first, equal stations keeping their order. The placement
                // below finds a node's placed neighbours by this order.
                std::stable_sort(w.nodes.begin(), w.nodes.end(),
                                 [](const LayoutNode& a, const LayoutNode& b) { return a.station > b.station; });
            } else {
                // Report stations only, with no line; the note is written only when a geometry
                // file was read.
                w.nodes = reportNodes(report[r]);
                if (layout)
                    map.notes.push_back("The geometry file holds no reach \"" + decoded(report[r].reach) + "\" of \"" +
                                        decoded(report[r].river) + "\".");
            }
            work.push_back(std::move(w));
        }
    }

    // The junctions between the reaches drawn.
    std::vector<std::pair<std::vector<int>, std::vector<int>>> links;
    std::vector<const LayoutJunction*> junctionOf;
    if (layout) {
        // Maps a (river, reach) named by a junction to its drawn reach through joinedTo. Gives -1
        // when the geometry reach is unknown or not drawn.
        auto workOf = [&](const std::pair<std::string, std::string>& rr) {
            for (std::size_t g = 0; g < geometry.size(); ++g)
                if (sameName(geometry[g].river, rr.first) && sameName(geometry[g].reach, rr.second)) return joinedTo[g];
            return -1;
        };
        for (const LayoutJunction& j : layout->junctions) {
            std::pair<std::vector<int>, std::vector<int>> link;
            for (const auto& rr : j.upstream) link.first.push_back(workOf(rr));
            for (const auto& rr : j.downstream) link.second.push_back(workOf(rr));
            links.push_back(std::move(link));
            // Kept beside links at the same index, for the junction's name and point.
            junctionOf.push_back(&j);
        }
    }

    // Decided on the joined reaches, so one report reach without geometry makes the whole map
    // schematic.
    map.schematic = !usableLines(work);
    if (map.schematic) {
        schematicLines(work, links);
        map.notes.push_back(layout ? "The geometry file gives no usable coordinates: the map is a schematic, each reach a "
                                     "straight line as long as its river stations span."
                                   : "The geometry file cannot be read: the map is a schematic, each reach a straight "
                                     "line as long as its river stations span.");
    }

    // The size of a stroke across a reach.
    MapPoint low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    MapPoint high{-low.x, -low.y};
    auto widen = [&low, &high](MapPoint p) {
        low.x = std::min(low.x, p.x);
        low.y = std::min(low.y, p.y);
        high.x = std::max(high.x, p.x);
        high.y = std::max(high.y, p.y);
    };
    for (const WorkReach& w : work)
        for (const MapPoint& p : w.line) widen(p);
    // 1.8% of the diagonal of the reach lines' bounds. Bounds of 10000 by 5000 give a diagonal of
    // about 11180, so a stroke of about 201 on each side of the anchor. Without points the extent
    // is 1.
    const double extent = low.x <= high.x ? std::max(1e-9, std::hypot(high.x - low.x, high.y - low.y)) : 1.0;
    const double stroke = extent * 0.018;

    for (const WorkReach& w : work) {
        map.reaches.push_back(MapReach{w.river, w.reach, w.line});
        const double length = lengthOf(w.line);
        float top = -std::numeric_limits<float>::infinity(), bottom = std::numeric_limits<float>::infinity();
        for (const LayoutNode& n : w.nodes) {
            top = std::max(top, n.station);
            bottom = std::min(bottom, n.station);
        }
        // Map units per station unit along the reach; 0 when the reach has one distinct station or
        // none.
        const double scale = top > bottom ? length / (static_cast<double>(top) - bottom) : 0.0;
        // Arc positions known from cut lines.
        std::vector<std::optional<double>> at(w.nodes.size());
        if (!map.schematic)
            for (std::size_t i = 0; i < w.nodes.size(); ++i) {
                const auto& cut = w.nodes[i].cutLine;
                if (cut.size() < 2) continue;
                at[i] = crossing(w.line, cut);
                // A cut line that never crosses the reach line falls back to the point of the line
                // nearest the midpoint of the cut line's two ends. Schematics use no cut lines.
                if (!at[i]) at[i] = projectOnto(w.line, MapPoint{(cut.front().x + cut.back().x) / 2, (cut.front().y + cut.back().y) / 2});
            }
        for (std::size_t i = 0; i < w.nodes.size(); ++i) {
            const LayoutNode& node = w.nodes[i];
            double s = 0.0;
            if (at[i]) {
                s = *at[i];
            } else {
                // Between the nearest sections placed by their cut lines, by river station.
                std::optional<std::size_t> before, after;
                for (std::size_t k = i; k-- > 0;)
                    if (at[k]) {
                        before = k;
                        break;
                    }
                for (std::size_t k = i + 1; k < w.nodes.size(); ++k)
                    if (at[k]) {
                        after = k;
                        break;
                    }
                const double st = node.station;
                if (before && after && w.nodes[*before].station != w.nodes[*after].station) {
                    const double a = w.nodes[*before].station, b = w.nodes[*after].station;
                    // Linear by station between the neighbours. With before at 100 (station 5000)
                    // and after at 400 (station 4000), station 4500 gives 100 + 300 × 500/1000 =
                    // 250.
                    s = *at[*before] + (*at[*after] - *at[*before]) * (a - st) / (a - b);
                } else if (before) {
                    // With only earlier placed nodes in the order, extrapolate downstream at the
                    // reach's scale; with only later ones, upstream. With neither, measure from
                    // the highest station, which sits at the line's start.
                    s = *at[*before] + (w.nodes[*before].station - st) * scale;
                } else if (after) {
                    s = *at[*after] - (st - w.nodes[*after].station) * scale;
                } else {
                    s = (static_cast<double>(top) - st) * scale;
                }
                // Estimated positions are kept on the line; cut-line positions are used as found.
                s = std::clamp(s, 0.0, length);
            }
            const auto [anchor, dir] = pointAlong(w.line, s);
            MapSection section;
            section.river = w.river;
            section.reach = w.reach;
            section.station = node.station;
            section.kind = node.kind;
            section.anchor = anchor;
            // A section drawn by its own cut line is flagged as such; every other section gets a
            // short stroke across the reach.
            if (!map.schematic && node.cutLine.size() >= 2) {
                section.line = node.cutLine;
                section.cutLine = true;
            } else {
                // Across the reach, left bank first (left looking downstream).
                const MapPoint left = rotated(dir, 90.0);
                section.line = {MapPoint{anchor.x + left.x * stroke, anchor.y + left.y * stroke},
                                MapPoint{anchor.x - left.x * stroke, anchor.y - left.y * stroke}};
            }
            map.sections.push_back(std::move(section));
        }
    }

    for (std::size_t j = 0; j < links.size(); ++j) {
        std::vector<MapPoint> ends;
        // The points where the reaches meet: the last point of each upstream reach and the first
        // point of each downstream reach.
        for (const int u : links[j].first)
            if (u >= 0 && !map.reaches[static_cast<std::size_t>(u)].line.empty())
                ends.push_back(map.reaches[static_cast<std::size_t>(u)].line.back());
        for (const int d : links[j].second)
            if (d >= 0 && !map.reaches[static_cast<std::size_t>(d)].line.empty())
                ends.push_back(map.reaches[static_cast<std::size_t>(d)].line.front());
        std::optional<MapPoint> at;
        // The file's point is used only outside a schematic, whose coordinates do not match it;
        // otherwise the junction takes the mean of the reach ends. A junction with neither is left
        // off the map.
        if (!map.schematic && junctionOf[j]->at) at = junctionOf[j]->at;
        if (!at && !ends.empty()) {
            MapPoint mean{};
            for (const MapPoint& p : ends) {
                mean.x += p.x / static_cast<double>(ends.size());
                mean.y += p.y / static_cast<double>(ends.size());
            }
            at = mean;
        }
        if (at) map.junctions.push_back(MapJunction{junctionOf[j]->name, *at});
    }

    // The sites of the findings at their sections.
    for (std::size_t s = 0; s < map.sites.size(); ++s) {
        const FindingLocation& l = map.sites[s].location;
        bool placed = false;
        // Each site goes to the first section with its station (exact float equality) and names. A
        // site matching none is listed as unplaced, and the legend reports how many there are.
        for (MapSection& section : map.sections)
            if (section.station == l.station && sameName(section.river, l.river) && sameName(section.reach, l.reach)) {
                section.site = static_cast<int>(s);
                placed = true;
                break;
            }
        if (!placed) map.unplacedSites.push_back(static_cast<int>(s));
    }

    // The bounds grow past the reach lines to take in section lines and junctions; with nothing at
    // all they become the unit square.
    for (const MapSection& section : map.sections)
        for (const MapPoint& p : section.line) widen(p);
    for (const MapJunction& j : map.junctions) widen(j.at);
    if (low.x > high.x) {
        low = MapPoint{0.0, 0.0};
        high = MapPoint{1.0, 1.0};
    }
    map.low = low;
    map.high = high;
    return map;
}

MapData readMap(checkdb::Database& db, const app::WorkingState& state, std::vector<FindingSite> sites) {
    // An unreadable geometry file gives nullopt, and so a schematic with its note.
    return buildMap(readGeometryLayout(state.geometryFile), readReportReaches(db, state), std::move(sites));
}

std::string sectionTooltip(const MapData& map, const MapSection& section, const std::vector<checks::Finding>& findings) {
    std::string text = decoded(section.river) + ", " + decoded(section.reach) + ", RS " + common::singleText(section.station);
    if (section.kind != NodeKind::CrossSection) text += " (" + std::string(nodeKindName(section.kind)) + ")";
    if (section.site < 0) return text + ": no findings";
    const FindingSite& site = map.sites[static_cast<std::size_t>(section.site)];
    // Codes are counted in an ordered map, so they list in sorted order, each repeated code once
    // with its count. Codes A, A, B give "3 findings", then "A x2" and "B".
    std::map<std::string, int> codes;
    for (const int f : site.findings) ++codes[findings[static_cast<std::size_t>(f)].code];
    text += ": " + std::to_string(site.count()) + (site.count() == 1 ? " finding" : " findings");
    for (const auto& [code, n] : codes) text += "\n" + decoded(code) + (n > 1 ? " x" + std::to_string(n) : std::string());
    return text;
}

}  // namespace hydrovet::plots
