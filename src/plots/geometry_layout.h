// The plan view of a model as its HEC-RAS geometry file draws it: each reach's line ("Reach XY="),
// each cross section's cut line ("XS GIS Cut Line="), the structures between the sections, and the
// junctions ("Junct Name=", "Junct X Y & Text X Y=", "Up River,Reach=", "Dn River,Reach=").
//
// The coordinates are the file's own: map coordinates of a georeferenced model (feet or metres),
// or the schematic coordinates of HEC-RAS's geometry editor. Point lists are written as a count
// on the keyword line and 16-character fields, four to a line (x, y, x, y).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hydrovet::plots {

struct MapPoint {
    double x = 0.0;
    double y = 0.0;
};

// What a "Type RM Length L Ch R =" line begins, by its type number.
enum class NodeKind { CrossSection, Culvert, Bridge, MultipleOpening, InlineStructure, LateralStructure, Other };

// "XS", "Culvert", "Bridge", "Multiple opening", "Inline structure", "Lateral structure", "Node".
const char* nodeKindName(NodeKind kind);

struct LayoutNode {
    NodeKind kind = NodeKind::CrossSection;
    std::string stationText;  // as the file writes it, trimmed, without the '*' of an interpolated section
    float station = 0.0f;
    std::vector<MapPoint> cutLine;  // empty when the file gives none
};

struct LayoutReach {
    std::string river;  // trimmed, as the file names it (8-bit)
    std::string reach;
    std::vector<MapPoint> line;  // upstream end first
    std::vector<LayoutNode> nodes;  // in file order: upstream first
};

struct LayoutJunction {
    std::string name;
    std::optional<MapPoint> at;
    std::vector<std::pair<std::string, std::string>> upstream;  // (river, reach)
    std::vector<std::pair<std::string, std::string>> downstream;
};

struct GeometryLayout {
    std::vector<LayoutReach> reaches;
    std::vector<LayoutJunction> junctions;
};

// Reads the layout from the text of a geometry file. A point list cut short keeps the points read;
// lines between "BEGIN DESCRIPTION:" and "END DESCRIPTION:" are passed over.
GeometryLayout parseGeometryLayout(std::string_view text);

// Reads the file; nullopt when it cannot be read.
std::optional<GeometryLayout> readGeometryLayout(const std::filesystem::path& path);

}  // namespace hydrovet::plots
