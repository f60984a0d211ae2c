// The channel profile of each reach with its findings in place: the minimum channel elevation of
// each cross section, the water surface and energy grade of each profile the plot shows (the
// natural and floodway profiles, or the multiple profiles), the structures with their deck (the
// lowest top of road) and low chord (the highest), and one tick per finding at its station,
// coloured by its level. Computed apart from the drawing (profile_painter.h draws it); the
// x axis is the river station, upstream to the right.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "checks/report_writer.h"
#include "findings/levels.h"
#include "plots/geometry_layout.h"
#include "plots/section_plot.h"
#include "state/working_state.h"

namespace hydrovet::plots {

struct ProfileSurface {
    std::string profile;  // as the reports name it (UTF-8)
    int profileNumber = 0;
    bool floodway = false;
    std::vector<PlotPoint> waterSurface;  // (station, elevation) of each cross section, downstream first
    std::vector<PlotPoint> energyGrade;
};

struct ProfileStructure {
    float station = 0.0f;
    NodeKind kind = NodeKind::Other;
    std::string name;  // "Bridge", "Culvert", "Inline Weir" (UTF-8)
    std::optional<double> deck;      // the lowest top of road
    std::optional<double> lowChord;  // the highest low chord, where the deck has one
    std::optional<double> ground;    // the lower of the minimum channel elevations on either side
};

struct ProfileTick {
    float station = 0.0f;
    int finding = 0;  // index into the findings given
    std::string code;
    std::optional<findings::Level> level;
};

struct ChannelProfile {
    std::string river;  // 8-bit, as the check database holds it
    std::string reach;
    std::string title;  // "Alder Creek, Upper: channel profile" (UTF-8)
    std::string unit;   // "ft", "m" or ""
    std::vector<PlotPoint> minChannel;  // downstream first
    std::vector<ProfileSurface> surfaces;
    std::vector<ProfileStructure> structures;
    std::vector<ProfileTick> ticks;  // by station, then in the findings' order
    Span stationAxis;
    Span elevationAxis;
};

// The profiles of every reach of the report, in report order. A finding belongs to the reach it
// names and stands at its station.
std::vector<ChannelProfile> readChannelProfiles(checkdb::Database& db, const app::WorkingState& state,
                                                const std::vector<checks::Finding>& findings,
                                                const findings::LevelTable& levels);

// "profile-Alder_Creek-Upper": the file name of a reach's profile without its extension;
// characters other than ASCII letters, digits, '.', '_' and '-' become '_'.
std::string profileBaseName(const ChannelProfile& profile);

}  // namespace hydrovet::plots
