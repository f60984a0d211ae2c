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

bool sameName(const std::string& a, const std::string& b) { return checkdb::compareText(a, b) == 0; }

bool isPlain(const std::string& struc) { return common::trim(struc).empty(); }

// "-Up" or "-Dn" at the end of a label, or "".
std::string sideOf(const std::string& label) {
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
    std::vector<GroundLine> plain, structure;
    for (auto& line : lines) (isPlain(line.struc) ? plain : structure).push_back(std::move(line));
    if (at.structure.empty()) return plain.empty() ? structure : plain;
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
    if (x.low > x.high) x = Span{0.0, 1.0};
    if (y.low > y.high) y = Span{0.0, 1.0};
    const double dx = std::max(x.high - x.low, 1.0) * 0.05;
    const double dy = std::max(y.high - y.low, 1.0) * 0.05;
    side.stationAxis = Span{x.low - dx, x.high + dx};
    side.elevationAxis = Span{y.low - dy, y.high + dy};
}

std::string titleOf(const FindingLocation& at) {
    std::string title = decoded(at.river) + ", " + decoded(at.reach) + ", RS " + common::singleText(at.station);
    if (!at.structure.empty()) title += ", " + decoded(at.structure);
    title += ":";
    for (std::size_t i = 0; i < at.codes.size(); ++i) title += (i == 0 ? " " : ", ") + decoded(at.codes[i]);
    return title;
}

}  // namespace

std::vector<FindingLocation> findingLocations(const std::vector<checks::CheckResult>& results) {
    std::vector<FindingLocation> locations;
    for (const auto& result : results)
        for (const auto& finding : result.findings) {
            if (!finding.station) continue;
            const std::string structure = common::trim(finding.structure);
            auto at = std::find_if(locations.begin(), locations.end(), [&](const FindingLocation& l) {
                return sameName(l.river, finding.river) && sameName(l.reach, finding.reach) &&
                       l.station == *finding.station && sameName(l.structure, structure);
            });
            if (at == locations.end()) {
                locations.push_back(FindingLocation{finding.river, finding.reach, *finding.station, structure, {}});
                at = locations.end() - 1;
            }
            if (std::find(at->codes.begin(), at->codes.end(), finding.code) == at->codes.end())
                at->codes.push_back(finding.code);
        }
    for (auto& location : locations) std::sort(location.codes.begin(), location.codes.end());
    return locations;
}

std::vector<Span> wettedSpans(const std::vector<PlotPoint>& ground, double elevation, Span limits) {
    std::vector<Span> spans;
    auto add = [&spans](double low, double high) {
        if (high <= low) return;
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

LocationPlot locationPlot(Database& db, const app::WorkingState& state, const FindingLocation& at) {
    return locationPlot(db, state, at, chosenProfiles(state));
}

LocationPlot locationPlot(Database& db, const app::WorkingState& state, const FindingLocation& at,
                          const std::vector<PlotProfile>& chosen) {
    LocationPlot plot;
    plot.location = at;
    plot.title = titleOf(at);
    plot.unit = state.unitSystem == 1 ? "ft" : state.unitSystem == 2 ? "m" : "";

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

    for (GroundLine& line : chosenLines(groundLines(db, at), at)) {
        SectionSide side;
        side.struc = line.struc;
        side.caption = "RS " + common::singleText(at.station) +
                       (isPlain(line.struc) ? std::string() : " " + decoded(common::trim(line.struc)));
        side.ground = std::move(line.points);
        if (!side.ground.empty()) {
            side.groundStations = Span{side.ground.front().station, side.ground.back().station};
            side.groundElevations = Span{side.ground.front().elevation, side.ground.front().elevation};
            for (const PlotPoint& p : side.ground) widen(side.groundElevations, p.elevation);
        }

        banks.bindAll({at.river, at.reach, at.station});
        while (banks.step()) {
            const auto row = banks.row();
            if (!sameName(row.text("struc", " "), side.struc)) continue;
            side.leftBank = row.getDouble("sta lob");
            side.rightBank = row.getDouble("sta rob");
            break;
        }
        banks.reset();

        if (isPlain(side.struc)) {
            levees.bindAll({at.river, at.reach, at.station});
            if (levees.step()) {
                const auto row = levees.row();
                auto levee = [&row](const char* option, const char* station,
                                    const char* elevation) -> std::optional<PlotPoint> {
                    const auto on = row.getInt(option);
                    const auto x = row.getSingle(station);
                    const auto y = row.getSingle(elevation);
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
        }

        for (const auto& [profile, floodway] : profiles) {
            if (!floodway) continue;
            if (const auto enc = resultAt(encroachments, at, side.struc, profile)) {
                side.encroachmentLeft = enc->first;
                side.encroachmentRight = enc->second;
            }
        }
        for (const auto& entry : profiles) {
            const int profile = entry.first;
            const bool floodway = entry.second;
            const auto ws = resultAt(surfaces, at, side.struc, profile);
            // Structure rows carry no water surface (0).
            if (!ws || !ws->first || (*ws->first == 0.0 && !isPlain(side.struc))) continue;
            WaterSurface surface;
            surface.profileNumber = profile;
            surface.floodway = floodway;
            // The profile list holds each name behind a "#"; the plot names it as the reports do.
            surface.profile = profile <= state.profileNameCount()
                                  ? decoded(state.profileNames[static_cast<std::size_t>(profile - 1)])
                                  : std::string();
            if (!surface.profile.empty() && surface.profile.front() == '#') surface.profile.erase(0, 1);
            surface.elevation = *ws->first;
            Span limits{side.groundStations.low, side.groundStations.high};
            if (floodway) {
                if (side.encroachmentLeft) limits.low = std::max(limits.low, *side.encroachmentLeft);
                if (side.encroachmentRight) limits.high = std::min(limits.high, *side.encroachmentRight);
            }
            surface.wetted = wettedSpans(side.ground, surface.elevation, limits);
            side.waterSurfaces.push_back(std::move(surface));
        }
        frame(side);
        plot.sides.push_back(std::move(side));
    }
    return plot;
}

std::string plotBaseName(const FindingLocation& at) {
    std::string name = at.river + "-" + at.reach + "-RS_" + common::singleText(at.station);
    if (!at.structure.empty()) name += "-" + at.structure;
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) && u < 0x80) && c != '.' && c != '_' && c != '-') c = '_';
    }
    return name;
}

}  // namespace hydrovet::plots
