/*
 * Builds the data for section plots of locations with findings: at one river station, the ground
 * lines, banks, levees, ineffective areas, decks, abutments, encroachments and water surfaces,
 * read from the check database. findingLocations groups findings by river, reach and station.
 * plottedLocation and locationPlot read the station's ground lines and keep those that fit the
 * findings' structure and side. They then build one SectionSide per kept line, with its axis spans
 * set last by frame. A structure side takes its water surfaces from a bounding section found in
 * the tmp table. Each helper binds, steps and resets its cached statement, so the statement can be
 * bound again.
 */
#include "plots/section_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::plots {

namespace {

using checkdb::Database;
using checkdb::Statement;
using checkdb::Value;

std::string decoded(const std::string& bytes) { return common::fromCp1252(bytes).toStdString(); }

// Names are compared with checkdb::compareText rather than with ==.
bool sameName(const std::string& a, const std::string& b) { return checkdb::compareText(a, b) == 0; }

// A blank or all-space structure label marks a plain section.
bool isPlain(const std::string& struc) { return common::trim(struc).empty(); }

// "-Up" or "-Dn" at the end of a label, or "".
std::string sideOf(const std::string& label) {
    // The last three characters are compared case-insensitively after trimming, so "Bridge #1-up "
    // gives "-Up". Labels shorter than three characters give "".
    const std::string trimmed = common::trim(label);
    if (trimmed.size() < 3) return std::string();
    const std::string tail = common::toUpper(trimmed.substr(trimmed.size() - 3));
    if (tail == "-UP") return "-Up";
    if (tail == "-DN") return "-Dn";
    return std::string();
}

struct GroundLine {
    std::string struc;
    std::vector<PlotPoint> points;
};

// The ground lines at a station, one per label, in stored order.
std::vector<GroundLine> groundLines(Database& db, const FindingLocation& at) {
    // Rows are grouped by label in first-seen order, and points keep rowid order, which is the
    // drawing order. A null label reads as " ", a plain section. A row without station or
    // elevation still creates its line but adds no point.
    std::vector<GroundLine> lines;
    Statement& s = db.cached(
        "SELECT [struc], [station], [elevation] FROM gr WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? "
        "ORDER BY rowid");
    s.bindAll({at.river, at.reach, at.station});
    while (s.step()) {
        const auto row = s.row();
        const std::string struc = row.text("struc", " ");
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&struc](const GroundLine& g) { return sameName(g.struc, struc); });
        if (line == lines.end()) {
            lines.push_back(GroundLine{struc, {}});
            line = lines.end() - 1;
        }
        const auto station = row.getSingle("station");
        const auto elevation = row.getSingle("elevation");
        if (station && elevation) line->points.push_back(PlotPoint{*station, *elevation});
    }
    s.reset();
    return lines;
}

// The ground lines a location's plot shows.
std::vector<GroundLine> chosenLines(std::vector<GroundLine> lines, const FindingLocation& at) {
    // With no structure in the findings, plain lines are preferred and structure lines are the
    // fallback. With a structure, all structure lines are kept unless it names a side; then only
    // that side's lines are kept, or all structure lines when none match. Findings at "Bridge-Up"
    // with lines "", "Bridge-Up" and "Bridge-Dn" keep only "Bridge-Up".
    std::vector<GroundLine> plain, structure;
    for (auto& line : lines) (isPlain(line.struc) ? plain : structure).push_back(std::move(line));
    if (at.structure.empty()) return plain.empty() ? structure : plain;
    // If the findings name a structure but the station has only plain lines, those lines are
    // shown.
    if (structure.empty()) return plain;
    const std::string side = sideOf(at.structure);
    if (side.empty()) return structure;
    std::vector<GroundLine> oneSide;
    for (auto& line : structure)
        if (sideOf(line.struc) == side) oneSide.push_back(std::move(line));
    return oneSide.empty() ? structure : oneSide;
}

// A row of a profile's results at the side: a plain section's own row, or for a structure side the
// first row of the same side ("Bridge #1-Up" in the results, "Bridge-Up" in the ground table).
std::optional<std::pair<std::optional<double>, std::optional<double>>> resultAt(Statement& s,
                                                                                const FindingLocation& at,
                                                                                const std::string& struc, int profile) {
    // Returns the first matching row. A plain side matches a row with a blank label; a structure
    // side matches any structure row of the same side, whatever its name. The pair holds the
    // statement's columns 1 and 2, each empty when null. No match gives nullopt, which differs
    // from a matched row whose values are null.
    s.bindAll({at.river, at.reach, at.station, profile});
    std::optional<std::pair<std::optional<double>, std::optional<double>>> found;
    const std::string side = sideOf(struc);
    while (s.step()) {
        const auto row = s.row();
        const std::string label = row.text("struc", " ");
        const bool match = isPlain(struc) ? isPlain(label) : (!isPlain(label) && sideOf(label) == side);
        if (!match) continue;
        auto value = [&row](int column) -> std::optional<double> {
            const auto v = row.getSingle(column);
            return v ? std::optional<double>(*v) : std::nullopt;
        };
        found = std::make_pair(value(1), value(2));
        break;
    }
    s.reset();
    return found;
}

void widen(Span& span, double value) {
    span.low = std::min(span.low, value);
    span.high = std::max(span.high, value);
}

// The axes' spans: every element, with a margin of 5 % (and at least one unit of elevation).
void frame(SectionSide& side) {
    // The spans start inverted at ±infinity, so the first widen sets both ends. A span still
    // inverted afterwards saw no value and becomes 0..1.
    constexpr double inf = std::numeric_limits<double>::infinity();
    Span x{inf, -inf}, y{inf, -inf};
    for (const PlotPoint& p : side.ground) {
        widen(x, p.station);
        widen(y, p.elevation);
    }
    for (const auto& bank : {side.leftBank, side.rightBank, side.encroachmentLeft, side.encroachmentRight})
        if (bank) widen(x, *bank);
    for (const auto& levee : {side.leftLevee, side.rightLevee})
        if (levee) {
            widen(x, levee->station);
            widen(y, levee->elevation);
        }
    for (const IneffectiveArea& area : side.ineffective) {
        widen(x, area.left);
        widen(x, area.right);
        widen(y, area.elevation);
    }
    for (const WaterSurface& ws : side.waterSurfaces) widen(y, ws.elevation);
    for (const DeckPoint& d : side.deck) {
        widen(x, d.station);
        widen(y, d.top);
        widen(y, d.bottom);
    }
    for (const double a : side.abutments) widen(x, a);
    if (x.low > x.high) x = Span{0.0, 1.0};
    if (y.low > y.high) y = Span{0.0, 1.0};
    // Ground from station 100 to 300 with elevations 50.0 to 50.4 gives a margin dx = 200 × 0.05 =
    // 10, so stations 90 to 310. It gives dy = max(0.4, 1) × 0.05 = 0.05, so elevations 49.95 to
    // 50.45.
    const double dx = std::max(x.high - x.low, 1.0) * 0.05;
    const double dy = std::max(y.high - y.low, 1.0) * 0.05;
    side.stationAxis = Span{x.low - dx, x.high + dx};
    side.elevationAxis = Span{y.low - dy, y.high + dy};
}

std::string titleOf(const FindingLocation& at) {
    // The title has the form "river, reach, RS station[, structure]: code, code".
    std::string title = decoded(at.river) + ", " + decoded(at.reach) + ", RS " + common::singleText(at.station);
    if (!at.structure.empty()) title += ", " + decoded(at.structure);
    title += ":";
    for (std::size_t i = 0; i < at.codes.size(); ++i) title += (i == 0 ? " " : ", ") + decoded(at.codes[i]);
    return title;
}

}  // namespace

// The side suffix is stripped first, then a trailing " #" with digits. "Bridge #12-Up" becomes
// "Bridge #12" and then "Bridge". "Weir #A" stays whole because the text after "#" is not all
// digits.
std::string structureName(const std::string& label) {
    std::string name = common::trim(label);
    if (!sideOf(name).empty()) name = common::trim(name.substr(0, name.size() - 3));
    const std::size_t hash = name.rfind(" #");
    if (hash != std::string::npos && hash + 2 < name.size() &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(hash) + 2, name.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
        name = common::trim(name.substr(0, hash));
    return name;
}

std::vector<FindingLocation> findingLocations(const std::vector<checks::Finding>& findings) {
    // Findings without a station are skipped. Locations keep the order in which their station
    // first appears. The search is linear, so the cost grows with the number of findings times the
    // number of locations.
    std::vector<FindingLocation> locations;
    std::vector<std::vector<std::string>> names;  // per location: the structure names found there
    std::vector<bool> plain;                      // per location: a finding there names no structure
    for (const auto& finding : findings) {
        if (!finding.station) continue;
        auto at = std::find_if(locations.begin(), locations.end(), [&](const FindingLocation& l) {
            return sameName(l.river, finding.river) && sameName(l.reach, finding.reach) && l.station == *finding.station;
        });
        if (at == locations.end()) {
            locations.push_back(FindingLocation{finding.river, finding.reach, *finding.station, {}, {}});
            names.emplace_back();
            plain.push_back(false);
            at = locations.end() - 1;
        }
        // k indexes the parallel vectors `names` and `plain`, which grow in step with `locations`.
        const std::size_t k = static_cast<std::size_t>(at - locations.begin());
        const std::string name = structureName(finding.structure);
        if (name.empty())
            plain[k] = true;
        else if (std::none_of(names[k].begin(), names[k].end(), [&](const std::string& n) { return sameName(n, name); }))
            names[k].push_back(name);
        // Codes are kept once each, compared exactly, and sorted afterwards.
        if (std::find(at->codes.begin(), at->codes.end(), finding.code) == at->codes.end())
            at->codes.push_back(finding.code);
    }
    for (std::size_t k = 0; k < locations.size(); ++k) {
        std::sort(locations[k].codes.begin(), locations[k].codes.end());
        // A location where any finding names no structure keeps an empty structure, even if other
        // findings there name one. Otherwise its distinct names are joined with " / ", as in
        // "Bridge / Weir".
        if (plain[k]) continue;
        for (std::size_t i = 0; i < names[k].size(); ++i) locations[k].structure += (i == 0 ? "" : " / ") + names[k][i];
    }
    return locations;
}

std::vector<FindingLocation> findingLocations(const std::vector<checks::CheckResult>& results) {
    std::vector<checks::Finding> all;
    // The results' findings are flattened in order before grouping.
    for (const auto& result : results) all.insert(all.end(), result.findings.begin(), result.findings.end());
    return findingLocations(all);
}

// The ground is taken as ordered by station. A station before the first point takes the first
// elevation, and one after the last takes the last. Between points, the first segment that holds
// the station interpolates linearly, and a vertical step gives the lower of its two elevations.
// Points (0,10) and (10,20) at station 2.5 give 12.5.
std::optional<double> groundAt(const std::vector<PlotPoint>& ground, double station) {
    if (ground.empty()) return std::nullopt;
    if (station <= ground.front().station) return ground.front().elevation;
    for (std::size_t i = 0; i + 1 < ground.size(); ++i) {
        const PlotPoint& a = ground[i];
        const PlotPoint& b = ground[i + 1];
        if (station < a.station || station > b.station) continue;
        if (b.station <= a.station) return std::min(a.elevation, b.elevation);
        return a.elevation + (b.elevation - a.elevation) * (station - a.station) / (b.station - a.station);
    }
    return ground.back().elevation;
}

// Returns the station spans within `limits` where the ground lies strictly below `elevation`. Each
// segment is clipped to the limits and its ends are tested; a segment wet at one end only is cut
// where the ground reaches the elevation. For segment (0,12)–(10,2) at elevation 7, the crossing
// is 0 + (7 − 12) × 10 / (2 − 12) = 5, giving the span 5..10.
std::vector<Span> wettedSpans(const std::vector<PlotPoint>& ground, double elevation, Span limits) {
    std::vector<Span> spans;
    auto add = [&spans](double low, double high) {
        if (high <= low) return;
        // A span that touches or overlaps the previous one extends it, so adjacent wet segments
        // form one span.
        if (!spans.empty() && low <= spans.back().high)
            spans.back().high = std::max(spans.back().high, high);
        else
            spans.push_back(Span{low, high});
    };
    for (std::size_t i = 0; i + 1 < ground.size(); ++i) {
        const PlotPoint a = ground[i];
        const PlotPoint b = ground[i + 1];
        if (b.station <= a.station) continue;  // a vertical step: no width to wet
        const double x0 = std::max(a.station, limits.low);
        const double x1 = std::min(b.station, limits.high);
        if (x0 >= x1) continue;
        auto groundAt = [&a, &b](double x) {
            return a.elevation + (b.elevation - a.elevation) * (x - a.station) / (b.station - a.station);
        };
        const double y0 = groundAt(x0);
        const double y1 = groundAt(x1);
        const bool wet0 = y0 < elevation;
        const bool wet1 = y1 < elevation;
        if (wet0 && wet1) {
            add(x0, x1);
        } else if (wet0 != wet1) {
            // The ends lie on opposite sides of the elevation here, so y1 differs from y0 and the
            // division is defined.
            const double cross = x0 + (elevation - y0) * (x1 - x0) / (y1 - y0);
            if (wet0)
                add(x0, cross);
            else
                add(cross, x1);
        }
    }
    return spans;
}

std::vector<PlotProfile> chosenProfiles(const app::WorkingState& state) {
    // In multiple profile mode, zero entries are skipped. Otherwise the natural profile comes
    // first, then the floodway profile, each only when it is non-zero.
    std::vector<PlotProfile> profiles;
    if (state.multipleProfileMode) {
        for (std::size_t k = 1; k <= state.selectedProfiles.size(); ++k)
            if (state.selectedProfiles[k] != 0) profiles.push_back({state.selectedProfiles[k], false});
    } else {
        if (state.naturalProfile != 0) profiles.push_back({state.naturalProfile, false});
        if (state.floodwayProfile != 0) profiles.push_back({state.floodwayProfile, true});
    }
    return profiles;
}

namespace {

// The name of a profile as the reports name it: the profile list's name without its '#'.
std::string profileName(const app::WorkingState& state, int profile) {
    // Profile numbers are 1-based positions in the name list; a number out of range gives "".
    std::string name = profile >= 1 && profile <= state.profileNameCount()
                           ? decoded(state.profileNames[static_cast<std::size_t>(profile - 1)])
                           : std::string();
    if (!name.empty() && name.front() == '#') name.erase(0, 1);
    return name;
}

// The station of a structure's bounding section `number` (3 upstream, 2 downstream) from the
// structure order: the section whose section number for this structure is `number`.
std::optional<float> boundingSection(Database& db, const FindingLocation& at, int number) {
    // A row qualifies when its Secno_1 equals `number` with secnostruc1 at this station, or its
    // Secno_2 does likewise with secnostruc2. The first such row in rowid order with an RS gives
    // the station. When looking for section 3 of the structure at 1200, that is the first row
    // pairing 3 with 1200.
    Statement& s = db.cached(
        "SELECT [RS], [Secno_1], [Secno_2], [secnostruc1], [secnostruc2] FROM tmp WHERE [River_id] = ? AND "
        "[Reach_id] = ? AND ([secnostruc1] = ? OR [secnostruc2] = ?) ORDER BY rowid");
    s.bindAll({at.river, at.reach, at.station, at.station});
    std::optional<float> found;
    while (s.step()) {
        const auto row = s.row();
        const auto first = row.getSmallInt("Secno_1");
        const auto second = row.getSmallInt("Secno_2");
        const auto firstAt = row.getSingle("secnostruc1");
        const auto secondAt = row.getSingle("secnostruc2");
        const bool isFirst = first && *first == number && firstAt && *firstAt == at.station;
        const bool isSecond = second && *second == number && secondAt && *secondAt == at.station;
        if ((isFirst || isSecond) && row.getSingle("RS")) {
            found = *row.getSingle("RS");
            break;
        }
    }
    s.reset();
    return found;
}

// The deck of a structure's side from the road table: top of road and, where the deck has an
// opening, its low chord; elsewhere the deck stands on the ground.
std::vector<DeckPoint> deckOf(Database& db, const FindingLocation& at, const std::string& struc,
                              const std::vector<PlotPoint>& ground) {
    // Points without a station or top are skipped. The bottom is the ground beneath the point, or
    // the top where there is no ground, and never above the top. A low chord replaces the bottom
    // only when it is positive, below the top and above the ground. Top 105, Lo 100 and ground 95
    // give bottom 100 with lowChord set; Lo 0 gives bottom 95.
    Statement& s = db.cached(
        "SELECT [station], [hi], [Lo] FROM road WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND [struc] = ? "
        "ORDER BY rowid");
    s.bindAll({at.river, at.reach, at.station, struc});
    std::vector<DeckPoint> deck;
    while (s.step()) {
        const auto row = s.row();
        const auto x = row.getSingle("station");
        const auto top = row.getSingle("hi");
        if (!x || !top) continue;
        const auto low = row.getSingle("Lo");
        const double floor = groundAt(ground, *x).value_or(*top);
        DeckPoint p{*x, *top, std::min<double>(*top, floor), false};
        if (low && *low > 0.0f && *low < *top && *low > floor) {
            p.bottom = *low;
            p.lowChord = true;
        }
        deck.push_back(p);
    }
    s.reset();
    return deck;
}

// The abutment stations computed for a structure's side in a profile (every opening of the
// bridge, culvert, inline weir and multiple opening tables), without the markers 0 and -9999.
std::vector<double> abutmentsOf(Database& db, const FindingLocation& at, bool upstream, int profile) {
    // Collects the upstream or downstream pair from every row of the four tables for this profile.
    // Each station is kept once by exact equality, and the result is sorted ascending.
    std::vector<double> stations;
    for (const char* table : {"bridge", "culvert", "inline", "multiopen"}) {
        Statement& s = db.cached(std::string("SELECT [LAbutStU], [RAbutStU], [LAbutStD], [RAbutStD] FROM ") + table +
                                 " WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND [profNo] = ? ORDER BY rowid");
        s.bindAll({at.river, at.reach, at.station, profile});
        while (s.step()) {
            const auto row = s.row();
            for (const char* field : upstream ? std::vector<const char*>{"LAbutStU", "RAbutStU"}
                                              : std::vector<const char*>{"LAbutStD", "RAbutStD"}) {
                const auto v = row.getSingle(field);
                if (!v || *v == 0.0f || *v <= -9999.0f) continue;
                const double station = *v;
                if (std::find(stations.begin(), stations.end(), station) == stations.end()) stations.push_back(station);
            }
        }
        s.reset();
    }
    std::sort(stations.begin(), stations.end());
    return stations;
}

// The location as its ground lines show it: a plain section whatever structure the findings name;
// a structure named by its lines when the findings name no side.
FindingLocation locationOfLines(const FindingLocation& at, const std::vector<GroundLine>& lines) {
    // Only the first line is tested, because chosenLines never mixes plain and structure lines.
    // Plain lines clear the structure. Structure lines, when the findings name no side, replace it
    // with the lines' distinct structure names, which drops " #n" and the side suffixes. With a
    // side named, or with no lines, the location is left as it was.
    FindingLocation location = at;
    const bool structureLines = !lines.empty() && !isPlain(lines.front().struc);
    if (!structureLines && !lines.empty()) {
        location.structure.clear();
    } else if (structureLines && sideOf(at.structure).empty()) {
        std::vector<std::string> names;
        for (const GroundLine& line : lines) {
            const std::string name = structureName(line.struc);
            if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return sameName(n, name); }))
                names.push_back(name);
        }
        location.structure.clear();
        for (std::size_t i = 0; i < names.size(); ++i) location.structure += (i == 0 ? "" : " / ") + names[i];
    }
    return location;
}

}  // namespace

FindingLocation plottedLocation(Database& db, const FindingLocation& at) {
    // The same choice of lines as locationPlot makes, so a site's caption matches its plot.
    return locationOfLines(at, chosenLines(groundLines(db, at), at));
}

LocationPlot locationPlot(Database& db, const app::WorkingState& state, const FindingLocation& at) {
    // Uses the profiles currently chosen in the state.
    return locationPlot(db, state, at, chosenProfiles(state));
}

LocationPlot locationPlot(Database& db, const app::WorkingState& state, const FindingLocation& at,
                          const std::vector<PlotProfile>& chosen) {
    LocationPlot plot;
    plot.location = at;
    // Unit system 1 gives "ft", 2 gives "m", and any other value gives no unit.
    plot.unit = state.unitSystem == 1 ? "ft" : state.unitSystem == 2 ? "m" : "";

    // The statements are prepared once and rebound for each side, each reset after use.
    Statement& banks = db.cached(
        "SELECT [struc], [sta lob], [sta rob] FROM bankstatb WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? "
        "ORDER BY rowid");
    Statement& levees = db.cached(
        "SELECT [leveeOpt_L], [sta_L], [elv_L], [leveeOpt_R], [sta_R], [elv_R] FROM geometry "
        "WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? ORDER BY rowid");
    Statement& ineffective = db.cached(
        "SELECT [sta left], [sta right], [elevation] FROM ineff WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? "
        "ORDER BY rowid");
    Statement& surfaces = db.cached(
        "SELECT [struc], [wSel], [wSel] FROM cs WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND [profNo] = ? "
        "ORDER BY rowid");
    Statement& encroachments = db.cached(
        "SELECT [struc], [encStaL], [encStaR] FROM hydrovet WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? "
        "AND [profNo] = ? ORDER BY rowid");

    std::vector<std::pair<int, bool>> profiles;  // (profile, floodway)
    for (const PlotProfile& profile : chosen) profiles.emplace_back(profile.number, profile.floodway);
    std::vector<GroundLine> lines = chosenLines(groundLines(db, at), at);
    // The plot's location and title follow the lines actually shown, not the findings' raw
    // structure text.
    plot.location = locationOfLines(at, lines);
    plot.title = titleOf(plot.location);

    for (GroundLine& line : lines) {
        SectionSide side;
        side.struc = line.struc;
        // The caption reads, for example, "RS 1200 Bridge-Up"; a plain side shows only the RS.
        side.caption = "RS " + common::singleText(at.station) +
                       (isPlain(line.struc) ? std::string() : " " + decoded(common::trim(line.struc)));
        side.ground = std::move(line.points);
        if (!side.ground.empty()) {
            // The station span comes from the first and last points, taking the stored order as
            // ascending. The elevation span is seeded with the first point and then widened by
            // every point.
            side.groundStations = Span{side.ground.front().station, side.ground.back().station};
            side.groundElevations = Span{side.ground.front().elevation, side.ground.front().elevation};
            for (const PlotPoint& p : side.ground) widen(side.groundElevations, p.elevation);
        }

        banks.bindAll({at.river, at.reach, at.station});
        while (banks.step()) {
            const auto row = banks.row();
            // The first bankstatb row whose label matches this side gives its banks; a side
            // without such a row has no banks.
            if (!sameName(row.text("struc", " "), side.struc)) continue;
            side.leftBank = row.getDouble("sta lob");
            side.rightBank = row.getDouble("sta rob");
            break;
        }
        banks.reset();

        // Levees and ineffective areas are read only for a plain side, and the levees come only
        // from the first geometry row.
        if (isPlain(side.struc)) {
            levees.bindAll({at.river, at.reach, at.station});
            if (levees.step()) {
                const auto row = levees.row();
                auto levee = [&row](const char* option, const char* station,
                                    const char* elevation) -> std::optional<PlotPoint> {
                    const auto on = row.getInt(option);
                    const auto x = row.getSingle(station);
                    const auto y = row.getSingle(elevation);
                    // A levee is shown only when its option is non-zero and both its station and
                    // elevation are present.
                    if (!on || *on == 0 || !x || !y) return std::nullopt;
                    return PlotPoint{*x, *y};
                };
                side.leftLevee = levee("leveeOpt_L", "sta_L", "elv_L");
                side.rightLevee = levee("leveeOpt_R", "sta_R", "elv_R");
            }
            levees.reset();

            ineffective.bindAll({at.river, at.reach, at.station});
            while (ineffective.step()) {
                const auto row = ineffective.row();
                const auto left = row.getSingle("sta left");
                const auto right = row.getSingle("sta right");
                const auto elevation = row.getSingle("elevation");
                if (left && right && elevation) side.ineffective.push_back(IneffectiveArea{*left, *right, *elevation});
            }
            ineffective.reset();
        } else {
            // The deck bottoms are measured against this side's own ground line, which is why the
            // ground is moved into the side first.
            side.deck = deckOf(db, at, side.struc, side.ground);
            // The abutments of the first profile shown (the natural profile).
            if (!profiles.empty()) side.abutments = abutmentsOf(db, at, sideOf(side.struc) != "-Dn", profiles.front().first);
        }

        // Each side's own encroachment stations: the row of its side in the results.
        for (const auto& [profile, floodway] : profiles) {
            // Only floodway profiles set encroachments. A later floodway profile with a matching
            // row overrides an earlier one, and a profile with no row leaves the values as they
            // were.
            if (!floodway) continue;
            if (const auto enc = resultAt(encroachments, at, side.struc, profile)) {
                side.encroachmentLeft = enc->first;
                side.encroachmentRight = enc->second;
            }
        }

        // A structure's results carry no water surface: its side shows those of its bounding
        // section, Section 3 upstream and Section 2 downstream.
        FindingLocation from = at;
        std::string source;
        if (!isPlain(side.struc)) {
            // Section 2 is used for a "-Dn" side and Section 3 for every other structure side,
            // including one with no suffix.
            const auto bounding = boundingSection(db, at, sideOf(side.struc) == "-Dn" ? 2 : 3);
            // Without a bounding section, `source` stays empty and the structure side gets no
            // water surface.
            if (bounding) {
                from.station = *bounding;
                source = "RS " + common::singleText(*bounding);
            }
        }
        for (const auto& [profile, floodway] : profiles) {
            std::optional<std::pair<std::optional<double>, std::optional<double>>> ws;
            // The " " label makes resultAt take the bounding section's plain row.
            if (isPlain(side.struc))
                ws = resultAt(surfaces, at, side.struc, profile);
            else if (!source.empty())
                ws = resultAt(surfaces, from, " ", profile);
            // A profile with no row or a null elevation is skipped, so waterSurfaces can hold
            // fewer entries than there are profiles.
            if (!ws || !ws->first) continue;
            WaterSurface surface;
            surface.profileNumber = profile;
            surface.floodway = floodway;
            surface.profile = profileName(state, profile);
            surface.elevation = *ws->first;
            surface.source = source;
            // The wetted spans cover the whole ground line, except that a floodway surface is
            // clipped to the encroachments. Ground from 0 to 400 with encroachments at 80 and 320
            // is wetted only within 80..320.
            Span limits{side.groundStations.low, side.groundStations.high};
            if (floodway) {
                if (side.encroachmentLeft) limits.low = std::max(limits.low, *side.encroachmentLeft);
                if (side.encroachmentRight) limits.high = std::min(limits.high, *side.encroachmentRight);
            }
            surface.wetted = wettedSpans(side.ground, surface.elevation, limits);
            side.waterSurfaces.push_back(std::move(surface));
        }
        // frame runs after every element of the side is set, so the axes cover all of them.
        frame(side);
        plot.sides.push_back(std::move(side));
    }
    return plot;
}

std::string plotBaseName(const FindingLocation& at) {
    // The river and reach are used as stored bytes, not decoded, so any non-ASCII byte becomes "_"
    // in the loop below.
    std::string name = at.river + "-" + at.reach + "-RS_" + common::singleText(at.station);
    // A station whose findings name several structures is named by the first.
    const std::string structure = at.structure.substr(0, at.structure.find(" / "));
    if (!structure.empty()) name += "-" + structure;
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The `u < 0x80` test keeps bytes above ASCII from passing as letters under a locale whose
        // isalnum accepts them.
        if (!(std::isalnum(u) && u < 0x80) && c != '.' && c != '_' && c != '-') c = '_';
    }
    return name;
}

}  // namespace hydrovet::plots
