// What a plot of the cross section named by findings shows, read from the check database:
// the ground line, bank stations, levees, ineffective flow areas, the encroachment stations of the
// floodway profile and the water surfaces of the chosen profiles, with a title that names the
// location and the codes found there. The painter (plot_painter.h) only draws this data; it is
// computed here, without any drawing, so that it can be checked as numbers.
//
// A finding at a plain cross section gives one side; a finding at a structure gives both of the
// structure's internal sections (upstream and downstream), or the one its label names ("Bridge-Up").
// A structure's side shows the water surfaces of its bounding section (Section 3 upstream,
// Section 2 downstream), its deck (top of road and low chord) and the abutments computed for it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "checks/report_writer.h"
#include "state/working_state.h"

namespace hydrovet::plots {

struct PlotPoint {
    double station = 0.0;
    double elevation = 0.0;
};

struct Span {
    double low = 0.0;
    double high = 0.0;
};

struct IneffectiveArea {
    double left = 0.0;
    double right = 0.0;
    double elevation = 0.0;
};

struct WaterSurface {
    std::string profile;  // the profile's name (UTF-8)
    int profileNumber = 0;
    bool floodway = false;
    double elevation = 0.0;
    // The stretches where the water stands above the ground (within the encroachments for the
    // floodway profile): where the line is drawn.
    std::vector<Span> wetted;
    // For a structure's side: the bounding section the water surface was taken from ("RS 1100");
    // empty for a section's own water surface.
    std::string source;
};

// A point of a structure's deck: the top of road and the lower edge of the deck there (the low
// chord, or the ground where the deck's embankment or a weir stands on it).
struct DeckPoint {
    double station = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    bool lowChord = false;  // the lower edge is the low chord
};

// One cross section as drawn.
struct SectionSide {
    std::string struc;    // the ground line's label in the check database: blank, "Bridge-Up" ...
    std::string caption;  // "RS 1200" or "RS 1050 Bridge-Up"
    std::vector<PlotPoint> ground;
    Span groundStations;    // first and last ground station
    Span groundElevations;  // lowest and highest ground point
    std::optional<double> leftBank;
    std::optional<double> rightBank;
    std::optional<PlotPoint> leftLevee;
    std::optional<PlotPoint> rightLevee;
    std::vector<IneffectiveArea> ineffective;
    std::optional<double> encroachmentLeft;  // of the floodway profile
    std::optional<double> encroachmentRight;
    std::vector<WaterSurface> waterSurfaces;  // natural, then floodway (or the multiple profiles)
    std::vector<DeckPoint> deck;               // a structure's side: its road and low chord, left to right
    std::vector<double> abutments;             // a structure's side: the abutment stations computed, ascending
    // What the axes span: every element above, widened by a margin.
    Span stationAxis;
    Span elevationAxis;
};

// A location with findings: river, reach, station and structure, and the codes found there.
struct FindingLocation {
    std::string river;  // as the check database holds it (8-bit)
    std::string reach;
    float station = 0.0f;
    std::string structure;  // trimmed; empty for a plain section
    std::vector<std::string> codes;  // sorted, each once
};

// The locations of the findings that name a station, in the order they were first found. A station
// of a reach is one location, whatever structure or side the findings name there: its structure
// is the labels they name without side and opening number ("Bridge #1-Up" gives "Bridge"), joined
// by " / " when they differ, or empty when one of them names none.
std::vector<FindingLocation> findingLocations(const std::vector<checks::CheckResult>& results);
std::vector<FindingLocation> findingLocations(const std::vector<checks::Finding>& findings);

// A structure label without its side ("-Up", "-Dn") and opening number (" #1").
std::string structureName(const std::string& label);

struct LocationPlot {
    // The location as plotted: at a station that holds a plain cross section its structure is
    // empty; at a structure named without a side, the structure's name as the ground lines give it.
    FindingLocation location;
    std::string title;  // "Alder Creek, Upper, RS 1200: NT RC 03, NT TL 01" (UTF-8)
    std::string unit;   // "ft", "m" or "" when the report declared none
    std::vector<SectionSide> sides;  // empty when the database holds no ground line for it
};

// The ground line's wetted stretches at `elevation` within [limits.low, limits.high]: where the
// ground lies below the water, with the crossings interpolated linearly.
std::vector<Span> wettedSpans(const std::vector<PlotPoint>& ground, double elevation, Span limits);

// A profile whose water surface a plot draws: its number (1-based, report order) and whether it
// is drawn as the floodway profile (within the encroachments).
struct PlotProfile {
    int number = 0;
    bool floodway = false;
};

// The profiles of the current choice: the natural, then the floodway profile, or the profiles
// chosen for the multiple profile check.
std::vector<PlotProfile> chosenProfiles(const app::WorkingState& state);

// The ground line's elevation at a station: linear between its points, the end points' elevations
// beyond them; nullopt for an empty ground line.
std::optional<double> groundAt(const std::vector<PlotPoint>& ground, double station);

// The location as its plot names it (LocationPlot::location), without reading the rest of the plot.
FindingLocation plottedLocation(checkdb::Database& db, const FindingLocation& at);

// Reads the plot of one location from the open check database, with the water surfaces of the
// current profile choice.
LocationPlot locationPlot(checkdb::Database& db, const app::WorkingState& state, const FindingLocation& location);
// The same with the water surfaces of `profiles` (names from state.profileNames).
LocationPlot locationPlot(checkdb::Database& db, const app::WorkingState& state, const FindingLocation& location,
                          const std::vector<PlotProfile>& profiles);

// A file name for the location's plot, without directory and extension:
// "Alder_Creek-Upper-RS_1200" or "Alder_Creek-Upper-RS_1050-Bridge" (the first structure where the
// location names several); characters other than ASCII letters, digits, '.', '_' and '-' become '_'.
std::string plotBaseName(const FindingLocation& location);

}  // namespace hydrovet::plots
