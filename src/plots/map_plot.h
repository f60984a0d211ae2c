// The plan-view map of a model with its findings in place: what it shows, computed apart from
// the drawing (map_painter.h draws it).
//
// The map is drawn from the geometry file's own coordinates (plots/geometry_layout.h): each
// reach's line, each cross section's cut line, the structures and the junctions. A section without
// a cut line, and every structure, stands on its reach's line where its river station puts it
// between the sections that have one. A geometry whose reaches have no lines, lines of no length,
// or lines laid one upon another, gives no usable coordinates: the map is then a schematic, each
// reach a straight line whose length is its span of river stations, joined at the junctions.
//
// The rivers and reaches of the map are those of the HEC-RAS report (the check database), which
// the findings name. A geometry reach joins the report's reach of the same river and reach names
// (compared as the check database compares them), or else the report reach of which it holds at
// least half of the stations; a note says so.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "findings/levels.h"
#include "plots/finding_sites.h"
#include "plots/geometry_layout.h"
#include "state/working_state.h"

namespace hydrovet::plots {

// A reach of the report with its stations in report order: (station, structure label; blank for a
// cross section).
struct ReportReach {
    std::string river;
    std::string reach;
    std::vector<std::pair<float, std::string>> stations;
};

// The reaches of the report from the check database (table cs, the first plotted profile).
std::vector<ReportReach> readReportReaches(checkdb::Database& db, const app::WorkingState& state);

struct MapReach {
    std::string river;  // the report's names (8-bit) where the reach is joined to one
    std::string reach;
    std::vector<MapPoint> line;  // upstream end first
};

struct MapSection {
    std::string river;
    std::string reach;
    float station = 0.0f;
    NodeKind kind = NodeKind::CrossSection;
    std::vector<MapPoint> line;  // the cut line, or a short stroke across the reach
    MapPoint anchor;             // where the section stands on its reach's line
    bool cutLine = false;        // the line is the geometry file's cut line
    int site = -1;               // index into MapData::sites, or -1 without findings
};

struct MapJunction {
    std::string name;
    MapPoint at;
};

struct MapData {
    bool schematic = false;
    std::vector<MapReach> reaches;
    std::vector<MapSection> sections;
    std::vector<MapJunction> junctions;
    std::vector<FindingSite> sites;
    std::vector<int> unplacedSites;  // sites no section of the map stands for
    MapPoint low;                    // the bounds of everything drawn
    MapPoint high;
    std::vector<std::string> notes;  // UTF-8

    // The section a site stands at, or -1.
    int sectionOfSite(int site) const;
};

// The map of a geometry layout (nullopt: no geometry file could be read) and the report's
// reaches, with the sites of the findings placed on it.
MapData buildMap(const std::optional<GeometryLayout>& layout, const std::vector<ReportReach>& report,
                 std::vector<FindingSite> sites);

// Reads state.geometryFile and the report's reaches from the check database.
MapData readMap(checkdb::Database& db, const app::WorkingState& state, std::vector<FindingSite> sites);

// A section's tooltip: its place, then its codes with their counts ("NT TL 01 x2").
std::string sectionTooltip(const MapData& map, const MapSection& section, const std::vector<checks::Finding>& findings);

}  // namespace hydrovet::plots
