/*
 * Builds one `ChannelProfile` per river and reach from the check database's cs and road tables. A
 * first pass over the rows of the first chosen profile creates the reaches in row order, takes the
 * minimum channel points from plain cross sections and merges structure rows by station. A second
 * pass gives every reach one surface per chosen profile. Each reach then has its lines sorted by
 * station and its structures given deck, low chord and ground. Findings are attached as ticks, and
 * the station and elevation axes are padded around everything drawn.
 */
#include "plots/channel_profile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::plots {

namespace {

// Names in the database are 8-bit CP1252 and are converted to UTF-8 for display text.
std::string decoded(const std::string& bytes) { return common::fromCp1252(bytes).toStdString(); }
bool sameName(const std::string& a, const std::string& b) { return checkdb::compareText(a, b) == 0; }
// A row with a blank `struc` is a plain cross section; anything else marks a structure.
bool isPlain(const std::string& struc) { return common::trim(struc).empty(); }

// The first matching keyword wins, in this order: "Multiple Bridge" gives `MultipleOpening` and
// "Inline Weir" gives `InlineStructure`.
NodeKind kindOfName(const std::string& name) {
    const std::string l = common::toUpper(name);
    if (common::contains(l, "MULT")) return NodeKind::MultipleOpening;
    if (common::contains(l, "BRIDGE")) return NodeKind::Bridge;
    if (common::contains(l, "CULV")) return NodeKind::Culvert;
    if (common::contains(l, "INLINE") || common::contains(l, "WEIR")) return NodeKind::InlineStructure;
    if (common::contains(l, "LAT")) return NodeKind::LateralStructure;
    return NodeKind::Other;
}

struct Row {
    std::string river;
    std::string reach;
    float station = 0.0f;
    std::string struc;
    std::optional<float> ws;
    std::optional<float> eg;
    std::optional<float> minChannel;
};

// Rows without a station are skipped, and the rest keep table order. `struc` is read with " " as
// its fallback, which `isPlain` counts as plain. The cached statement is reset so later calls can
// bind it again.
std::vector<Row> rowsOf(checkdb::Database& db, int profile) {
    std::vector<Row> rows;
    checkdb::Statement& s = db.cached(
        "SELECT [river_id], [reach_id], [rs], [struc], [wSel], [eg El], [min chl el] FROM cs WHERE [profNo] = ? "
        "ORDER BY rowid");
    s.bindAll({profile});
    while (s.step()) {
        const auto r = s.row();
        const auto station = r.getSingle("rs");
        if (!station) continue;
        rows.push_back(Row{r.text("river_id"), r.text("reach_id"), *station, r.text("struc", " "), r.getSingle("wSel"),
                           r.getSingle("eg El"), r.getSingle("min chl el")});
    }
    s.reset();
    return rows;
}

void widen(Span& span, double v) {
    span.low = std::min(span.low, v);
    span.high = std::max(span.high, v);
}

// Profile numbers are 1-based indices into `profileNames`, and out-of-range numbers give an empty
// name. A leading '#' is dropped, e.g. "#Q100" gives "Q100".
std::string profileNameOf(const app::WorkingState& state, int profile) {
    std::string name = profile >= 1 && profile <= state.profileNameCount()
                           ? decoded(state.profileNames[static_cast<std::size_t>(profile - 1)])
                           : std::string();
    if (!name.empty() && name.front() == '#') name.erase(0, 1);
    return name;
}

}  // namespace

std::vector<ChannelProfile> readChannelProfiles(checkdb::Database& db, const app::WorkingState& state,
                                                const std::vector<checks::Finding>& findings,
                                                const findings::LevelTable& levels) {
    // Each entry pairs a profile number with whether it is the floodway profile.
    std::vector<std::pair<int, bool>> chosen;
    if (state.multipleProfileMode) {
        for (std::size_t k = 1; k <= state.selectedProfiles.size(); ++k)
            if (state.selectedProfiles[k] != 0) chosen.emplace_back(state.selectedProfiles[k], false);
    } else {
        if (state.naturalProfile != 0) chosen.emplace_back(state.naturalProfile, false);
        if (state.floodwayProfile != 0) chosen.emplace_back(state.floodwayProfile, true);
    }
    // Unit system 1 gives "ft", 2 gives "m", and any other value leaves the unit empty.
    const std::string unit = state.unitSystem == 1 ? "ft" : state.unitSystem == 2 ? "m" : "";

    std::vector<ChannelProfile> profiles;
    // The returned pointer is used only until the next `push_back`, which could move the vector's
    // elements.
    auto profileOf = [&profiles](const std::string& river, const std::string& reach) -> ChannelProfile* {
        for (ChannelProfile& p : profiles)
            if (sameName(p.river, river) && sameName(p.reach, reach)) return &p;
        return nullptr;
    };
    // Reaches, minimum channel points and structures all come from the first chosen profile, or
    // from profile 1 when none is chosen; a reach absent from those rows gets no profile.
    const std::vector<Row> first = rowsOf(db, chosen.empty() ? 1 : chosen.front().first);
    for (const Row& row : first) {
        ChannelProfile* p = profileOf(row.river, row.reach);
        if (p == nullptr) {
            ChannelProfile added;
            added.river = row.river;
            added.reach = row.reach;
            added.title = decoded(common::trim(row.river)) + ", " + decoded(common::trim(row.reach)) + ": channel profile";
            added.unit = unit;
            profiles.push_back(std::move(added));
            p = &profiles.back();
        }
        if (isPlain(row.struc)) {
            if (row.minChannel) p->minChannel.push_back(PlotPoint{row.station, *row.minChannel});
            continue;
        }
        const std::string name = decoded(structureName(row.struc));
        // Structures are keyed by station. A second row at the same station with a new name
        // appends it and becomes `MultipleOpening`: "Bridge" then "Culvert" gives "Bridge /
        // Culvert". A repeated name is not added again.
        auto s = std::find_if(p->structures.begin(), p->structures.end(),
                              [&row](const ProfileStructure& x) { return x.station == row.station; });
        if (s == p->structures.end()) {
            p->structures.push_back(ProfileStructure{row.station, kindOfName(name), name, {}, {}, {}});
        } else if (!common::contains(s->name, name)) {
            s->name += " / " + name;
            s->kind = NodeKind::MultipleOpening;
        }
    }

    for (const auto& [profile, floodway] : chosen) {
        // Reuses the rows already read for the first chosen profile instead of querying again.
        const std::vector<Row> rows = profile == (chosen.empty() ? 1 : chosen.front().first) ? first : rowsOf(db, profile);
        // Every reach gets a surface for each chosen profile, even with no points, so `surfaces`
        // lines up with the chosen order in every reach.
        for (ChannelProfile& p : profiles) {
            ProfileSurface surface;
            surface.profile = profileNameOf(state, profile);
            surface.profileNumber = profile;
            surface.floodway = floodway;
            for (const Row& row : rows) {
                if (!isPlain(row.struc) || !sameName(row.river, p.river) || !sameName(row.reach, p.reach)) continue;
                if (row.ws) surface.waterSurface.push_back(PlotPoint{row.station, *row.ws});
                if (row.eg) surface.energyGrade.push_back(PlotPoint{row.station, *row.eg});
            }
            p.surfaces.push_back(std::move(surface));
        }
    }

    checkdb::Statement& road = db.cached(
        "SELECT [hi], [Lo] FROM road WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? ORDER BY rowid");
    for (ChannelProfile& p : profiles) {
        auto byStation = [](const PlotPoint& a, const PlotPoint& b) { return a.station < b.station; };
        // A stable sort keeps points with equal stations in row order.
        std::stable_sort(p.minChannel.begin(), p.minChannel.end(), byStation);
        for (ProfileSurface& s : p.surfaces) {
            std::stable_sort(s.waterSurface.begin(), s.waterSurface.end(), byStation);
            std::stable_sort(s.energyGrade.begin(), s.energyGrade.end(), byStation);
        }
        for (ProfileStructure& s : p.structures) {
            road.bindAll({p.river, p.reach, s.station});
            while (road.step()) {
                const auto r = road.row();
                const auto hi = r.getSingle("hi");
                const auto lo = r.getSingle("Lo");
                // The deck is the lowest non-zero top of road. The low chord is the highest low
                // value strictly between 0 and its top. For rows (hi 105, lo 100) and (hi 104, lo
                // 101), deck is 104 and low chord is 101.
                if (hi && *hi != 0.0f) s.deck = s.deck ? std::min<double>(*s.deck, *hi) : *hi;
                if (hi && lo && *lo > 0.0f && *lo < *hi) s.lowChord = s.lowChord ? std::max<double>(*s.lowChord, *lo) : *lo;
            }
            road.reset();
            // The channel bottom under the structure: the lower of its neighbours'.
            std::optional<double> below, above;
            // `minChannel` is sorted, so `below` ends as the nearest lower station and `above` as
            // the first higher one. Stations 10, 20 and 30 at elevations 5, 4 and 6, with a
            // structure at 25, give ground 4. Points at the structure's own station are ignored.
            for (const PlotPoint& m : p.minChannel) {
                if (m.station < s.station) below = m.elevation;
                if (m.station > s.station && !above) above = m.elevation;
            }
            if (below && above)
                s.ground = std::min(*below, *above);
            else
                s.ground = below ? below : above;
        }
        // Stations are unique after the merge by station, so an unstable sort loses no order.
        std::sort(p.structures.begin(), p.structures.end(),
                  [](const ProfileStructure& a, const ProfileStructure& b) { return a.station < b.station; });

        for (std::size_t i = 0; i < findings.size(); ++i) {
            const checks::Finding& f = findings[i];
            if (!f.station || !sameName(f.river, p.river) || !sameName(f.reach, p.reach)) continue;
            // The tick keeps the finding's index in `findings`; findings without a station get no
            // tick.
            p.ticks.push_back(ProfileTick{*f.station, static_cast<int>(i), f.code, levels.level(f.code)});
        }
        std::stable_sort(p.ticks.begin(), p.ticks.end(),
                         [](const ProfileTick& a, const ProfileTick& b) { return a.station < b.station; });

        constexpr double inf = std::numeric_limits<double>::infinity();
        // The spans start inverted so that the first value widened sets both ends.
        Span x{inf, -inf}, y{inf, -inf};
        for (const PlotPoint& m : p.minChannel) {
            widen(x, m.station);
            widen(y, m.elevation);
        }
        for (const ProfileSurface& s : p.surfaces)
            for (const auto* line : {&s.waterSurface, &s.energyGrade})
                for (const PlotPoint& q : *line) {
                    widen(x, q.station);
                    widen(y, q.elevation);
                }
        for (const ProfileStructure& s : p.structures) {
            widen(x, s.station);
            for (const auto& v : {s.deck, s.lowChord, s.ground})
                if (v) widen(y, *v);
        }
        for (const ProfileTick& t : p.ticks) widen(x, t.station);
        // An empty reach falls back to the span 0 to 1.
        if (x.low > x.high) x = Span{0.0, 1.0};
        if (y.low > y.high) y = Span{0.0, 1.0};
        // The padding is 3% of the station range and 8% of the elevation range, each taken on at
        // least 1. Stations 1000 to 5000 give dx = 120 and an axis from 880 to 5120; a flat
        // elevation of 100 gives 99.92 to 100.08.
        const double dx = std::max(x.high - x.low, 1.0) * 0.03;
        const double dy = std::max(y.high - y.low, 1.0) * 0.08;
        p.stationAxis = Span{x.low - dx, x.high + dx};
        p.elevationAxis = Span{y.low - dy, y.high + dy};
    }
    return profiles;
}

std::string profileBaseName(const ChannelProfile& profile) {
    std::string name = "profile-" + common::trim(profile.river) + "-" + common::trim(profile.reach);
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The `u < 0x80` test keeps only ASCII letters and digits, since `isalnum` may accept
        // other bytes depending on the locale.
        if (!(std::isalnum(u) && u < 0x80) && c != '.' && c != '_' && c != '-') c = '_';
    }
    return name;
}

}  // namespace hydrovet::plots
