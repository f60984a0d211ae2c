/*
 * Turns the text of a HEC-RAS geometry file into reaches, their stations with cut lines, and
 * junctions. parseGeometryLayout splits the text into lines and walks them once, keeping pointers
 * to the reach, node and junction most recently opened. Each keyword line either opens a new
 * record or fills the one currently open. Point-list keywords pass the line index to readPoints,
 * which consumes the lines that follow and leaves the index on the last one it read.
 * readGeometryLayout loads the whole file as bytes and hands them to the parser.
 */
#include "plots/geometry_layout.h"

#include <fstream>
#include <sstream>

#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::plots {

namespace {

using common::startsWith;
using common::trim;

// Drops every single quote, wherever it stands in the name, not only those at its ends.
std::string withoutApostrophes(std::string text) {
    std::string out;
    for (const char c : text)
        if (c != '\'') out += c;
    return out;
}

// "River Reach=" and "Up River,Reach=" values: river and reach split at the first comma.
std::pair<std::string, std::string> riverReach(std::string_view value) {
    // A value without a comma is all river; a missing or blank reach becomes "1". For example, "
    // Main,  Upper " gives ("Main", "Upper") and "Main" gives ("Main", "1").
    const std::string text(value);
    const std::size_t comma = text.find(',');
    std::string river = withoutApostrophes(trim(text.substr(0, comma)));
    std::string reach = comma == std::string::npos ? std::string() : withoutApostrophes(trim(text.substr(comma + 1)));
    if (reach.empty()) reach = "1";
    return {river, reach};
}

// The views point into `text`, which must outlive them. A trailing '\r' is cut, so CRLF files read
// like LF files. Blank lines stay as empty views, but a final newline adds no empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Any '=' or any letter other than a lowercase 'e' marks a keyword line, so a number written as
// 1.5e+03 stays in the list.
bool isKeywordLine(std::string_view line) {
    // A point list holds numbers and blanks only; a line with '=' or a letter ends it.
    for (const char c : line)
        if (c == '=' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z' && c != 'e' && c != 'E')) return true;
    return false;
}

// Reads `count` points from the lines after `i`, four 16-character fields to a line; advances `i`
// to the last line read.
std::vector<MapPoint> readPoints(const std::vector<std::string_view>& lines, std::size_t& i, int count) {
    std::vector<MapPoint> points;
    std::vector<double> values;
    // Each point takes two values. A count of 3 wants 6 values: four from the first line and two
    // from the next. A count of zero or less reads nothing.
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) * 2 : 0;
    // Reading stops at the last line, at a keyword line, or once enough values are in. A short
    // list keeps what it got, and `i` is left on the last line read so the caller's loop resumes
    // after it.
    while (values.size() < wanted && i + 1 < lines.size() && !isKeywordLine(lines[i + 1])) {
        ++i;
        const std::string_view line = lines[i];
        for (int f = 0; f < 4 && values.size() < wanted; ++f) {
            const std::string cell = common::field(line, 1 + 16 * f, 16);
            // A blank field ends the line; the fields after it on that line are not read.
            if (trim(cell).empty()) break;
            values.push_back(common::readNumber(cell));
        }
    }
    // An odd trailing value has no partner and is dropped.
    for (std::size_t k = 0; k + 1 < values.size(); k += 2) points.push_back(MapPoint{values[k], values[k + 1]});
    return points;
}

int countAfter(std::string_view line, std::size_t keywordLength) {
    const double n = common::readNumber(line.substr(keywordLength));
    return n > 0 && n < 1e7 ? static_cast<int>(n) : 0;
}

// Only type numbers 1 to 6 name a kind; every other number gives Other.
NodeKind kindOf(int type) {
    switch (type) {
    case 1:
        return NodeKind::CrossSection;
    case 2:
        return NodeKind::Culvert;
    case 3:
        return NodeKind::Bridge;
    case 4:
        return NodeKind::MultipleOpening;
    case 5:
        return NodeKind::InlineStructure;
    case 6:
        return NodeKind::LateralStructure;
    default:
        return NodeKind::Other;
    }
}

}  // namespace

// Other has no case of its own and falls through to the closing "Node".
const char* nodeKindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::CrossSection:
        return "XS";
    case NodeKind::Culvert:
        return "Culvert";
    case NodeKind::Bridge:
        return "Bridge";
    case NodeKind::MultipleOpening:
        return "Multiple opening";
    case NodeKind::InlineStructure:
        return "Inline structure";
    case NodeKind::LateralStructure:
        return "Lateral structure";
    case NodeKind::Other:
        break;
    }
    return "Node";
}

// The three pointers always point at the last element pushed to their vectors. Every keyword that
// opens a record repoints or clears them, so a line fills only the record it follows.
GeometryLayout parseGeometryLayout(std::string_view text) {
    GeometryLayout layout;
    const std::vector<std::string_view> lines = splitLines(text);
    LayoutReach* reach = nullptr;
    LayoutNode* node = nullptr;
    LayoutJunction* junction = nullptr;
    bool inDescription = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Everything up to and including the END line is skipped; if there is no END line, the
        // rest of the file is skipped.
        if (inDescription) {
            if (startsWith(line, "END DESCRIPTION:")) inDescription = false;
            continue;
        }
        if (startsWith(line, "BEGIN DESCRIPTION:")) {
            inDescription = true;
        } else if (startsWith(line, "River Reach=")) {
            // 12 is the length of "River Reach="; each substr offset below is likewise the length
            // of its keyword.
            const auto [river, name] = riverReach(line.substr(12));
            layout.reaches.push_back(LayoutReach{river, name, {}, {}});
            reach = &layout.reaches.back();
            node = nullptr;
            junction = nullptr;
        } else if (startsWith(line, "Reach=")) {
            // A "Reach=" line names no river, so the name read from the 30-character field after
            // the keyword serves as both river and reach.
            std::string name = withoutApostrophes(trim(common::field(line, 7, 30)));
            if (name.empty()) name = "1";
            layout.reaches.push_back(LayoutReach{name, name, {}, {}});
            reach = &layout.reaches.back();
            node = nullptr;
            junction = nullptr;
        } else if (startsWith(line, "Reach XY=")) {
            // The points are read even without a current reach, so their lines are consumed rather
            // than parsed as keywords.
            const std::vector<MapPoint> points = readPoints(lines, i, countAfter(line, 9));
            if (reach != nullptr) reach->line = points;
        } else if (startsWith(line, "Type RM Length L Ch R =")) {
            // Cleared first so that a cut line following a node outside any reach, or following a
            // type line without a comma, attaches to nothing.
            node = nullptr;
            if (reach == nullptr) continue;
            const std::string value = trim(line.substr(23));
            const std::size_t first = value.find(',');
            if (first == std::string::npos) continue;
            const std::size_t second = value.find(',', first + 1);
            // The station is the text between the first and second commas. For example, "3
            // ,43243*, ..." gives type 3 (Bridge) and, once the '*' is stripped, station "43243".
            std::string station = trim(value.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                                          : second - first - 1));
            if (!station.empty() && station.back() == '*') station = trim(station.substr(0, station.size() - 1));
            LayoutNode added;
            added.kind = kindOf(static_cast<int>(common::readNumber(value.substr(0, first))));
            added.stationText = station;
            // Parsed as a float; map_plot matches stations by comparing these floats exactly.
            added.station = common::readSingle(station);
            reach->nodes.push_back(std::move(added));
            node = &reach->nodes.back();
        } else if (startsWith(line, "XS GIS Cut Line=")) {
            const std::vector<MapPoint> points = readPoints(lines, i, countAfter(line, 16));
            if (node != nullptr) node->cutLine = points;
        } else if (startsWith(line, "Junct Name=")) {
            // Opening a junction clears the reach, so reach and node keywords after it are ignored
            // until the next reach line.
            layout.junctions.push_back(LayoutJunction{trim(line.substr(11)), std::nullopt, {}, {}});
            junction = &layout.junctions.back();
            reach = nullptr;
            node = nullptr;
        } else if (startsWith(line, "Junct X Y & Text X Y=") && junction != nullptr) {
            // Only the first two numbers, the junction's own point, are kept; the text position
            // after them is not read. Without a comma the junction keeps no point.
            const std::string value(line.substr(21));
            const std::size_t comma = value.find(',');
            if (comma != std::string::npos) {
                const std::size_t next = value.find(',', comma + 1);
                junction->at = MapPoint{common::readNumber(value.substr(0, comma)),
                                        common::readNumber(value.substr(comma + 1, next == std::string::npos
                                                                                       ? std::string::npos
                                                                                       : next - comma - 1))};
            }
        } else if (startsWith(line, "Up River,Reach=") && junction != nullptr) {
            // Each such line adds one connected reach, so a junction can list several on each
            // side.
            junction->upstream.push_back(riverReach(line.substr(15)));
        } else if (startsWith(line, "Dn River,Reach=") && junction != nullptr) {
            junction->downstream.push_back(riverReach(line.substr(15)));
        }
    }
    return layout;
}

std::optional<GeometryLayout> readGeometryLayout(const std::filesystem::path& path) {
    // Read as binary so no line ends are translated; splitLines drops the '\r'. Only a failed open
    // gives nullopt; an empty file yields an empty layout.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return parseGeometryLayout(bytes.str());
}

}  // namespace hydrovet::plots
