/*
 * Reads a geometry file into the check database: one `geometry` row per location, ineffective
 * areas in `ineff`, and options for levees, blocked obstructions and culvert depth blocked.
 * GeometryReader takes one keyword line at a time and keeps the current river, reach, station and
 * geometry rowid as state that later lines in the same location update. Keyword lines that
 * announce values pull their value lines through nextLine, which checks that the lines are there
 * and are long enough. The ground points must come before the ineffective areas of a location,
 * because "0" or blank area fields take the first and last ground stations and the highest ground
 * elevation. getGeometryData clears the earlier results, runs the reader and then moves the
 * blocked culvert inverts.
 */
#include "extract/geometry_reader.h"

#include <sqlite3.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "common/line_reader.h"
#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::extract {

using checkdb::Database;
using checkdb::Transaction;
using checkdb::Value;
using common::field;
using common::readInteger;
using common::readSingle;
using common::startsWith;
using common::trim;

namespace {

// Its message is what getGeometryData shows on the second line of the error.
class GeometryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A block of values that the file does not hold in full; its text names the file and the lines.
class GeometryCut : public GeometryError {
public:
    using GeometryError::GeometryError;
};

// Removes every single quote, not only surrounding ones.
std::string removeApostrophes(std::string text) {
    std::erase(text, '\'');
    return text;
}

// Empty fields are kept. For example, "a,,b" gives three parts, a trailing comma gives an empty
// last part, and text with no comma gives one part.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// Throws when the number does not fit in 16 bits, for example "40000".
std::int16_t integer16(std::string_view text) {
    const auto value = common::toInt16(common::readNumber(text));
    if (!value) throw GeometryError("integer out of range: " + std::string(text));
    return *value;
}

// Ceiling division. Example: 7 cells at 5 per line need 2 lines.
int linesFor(int count, int perLine) { return count <= 0 ? 0 : (count + perLine - 1) / perLine; }

// The number of `cellsPerLine`-cell lines that hold `count` cells, and the cells on line `l`.
int cellsOnLine(int count, int cellsPerLine, int l) { return std::min(cellsPerLine, count - l * cellsPerLine); }

// A station or elevation field of an ineffective flow area: blank, "0" or a number.
struct AreaField {
    std::string text;  // trimmed
    bool blank() const { return text.empty(); }
    bool blankOrZero() const { return text.empty() || text == "0"; }
    // Converts the field with readSingle; this is used only after blank or "0" has been ruled out.
    float number() const { return readSingle(text); }
};

// The field is the 8 characters starting at `column`, trimmed.
AreaField areaField(const std::string& line, int column) { return {trim(field(line, column, 8))}; }

class GeometryReader {
public:
    // All statements are prepared once, and every dispatch step reuses them.
    GeometryReader(Database& db, app::WorkingState& state)
        : db_(db),
          state_(state),
          insertGeometry_(db, "geometry", {"river_id", "reach_id", "rs", "seqno"}),
          insertIneff_(db, "ineff", {"river_id", "reach_id", "rs", "sta left", "sta right", "elevation", "Number"}),
          setIneffOption_(db.prepare("UPDATE [geometry] SET [inEffNum] = ?, [inEffOpt] = ? WHERE rowid = ?")),
          setLevees_(db.prepare("UPDATE [geometry] SET [leveeOpt_L] = ?, [sta_L] = ?, [elv_L] = ?, [leveeOpt_R] = ?, "
                                "[sta_R] = ?, [elv_R] = ? WHERE rowid = ?")),
          setBlocked_(db.prepare("UPDATE [geometry] SET [blockOpt] = -1 WHERE rowid = ?")),
          setDepthBlock_(db.prepare("UPDATE [culvert] SET [DepthBlock] = ? WHERE [river_id] = ? AND [reach_id] = ? "
                                    "AND [rs] = ? AND [Name] = ?")) {}

    // Reads the geometry file line by line; it is never held whole. A failure names the file
    // and the line.
    void read(common::LineReader& in) {
        // Kept so that nextLine can pull value lines while a keyword line is being handled.
        in_ = &in;
        std::string line;
        while (in.next(line)) {
            // Records the keyword line before dispatch reads any value lines, so errors name the
            // block's first line.
            lineNumber_ = in.lineNumber();
            try {
                dispatch(line);
            } catch (const GeometryCut&) {
                throw;
            } catch (const GeometryError& e) {
                throw GeometryError(std::string(e.what()) + " (line " + std::to_string(lineNumber_) +
                                    " of the geometry file " + in.name() + ")");
            }
        }
        // Checked only after the whole file has been read. Other location types do not count.
        if (crossSections_ == 0) throw GeometryError("the geometry file " + in.name() + " holds no cross section");
    }

private:
    // The next value line of the block that begins on the current line. HEC-RAS writes every
    // field of a value line in full and never a "=" in it: a file that ends here, a keyword line
    // where values are announced, or a line too short for the `width` characters of its values
    // is a file cut short (or a count that announces more values than the file holds).
    std::string nextLine(std::size_t width = 0) {
        std::string line;
        // The keyword line that announced the values, used in every message below.
        const long block = lineNumber_;
        const std::string& file = in_->name();
        if (!in_->next(line))
            throw GeometryCut("the geometry file " + file + " ends inside the block of line " + std::to_string(block));
        const std::string at = "line " + std::to_string(in_->lineNumber()) + " of the geometry file " + file;
        // Any "=" marks a keyword line, meaning the announced values ended early.
        if (line.find('=') != std::string::npos)
            throw GeometryCut("the block of line " + std::to_string(block) + " ends before the values it announces: " +
                                at + " is \"" + trim(line.substr(0, line.find('=') + 1)) + "\"");
        // The width is the number of characters the expected cells need, so a shorter final line
        // counts as cut.
        if (line.size() < width)
            throw GeometryCut(at + " is cut short: the block of line " + std::to_string(block) + " needs " +
                                std::to_string(width) + " characters on it, the line has " + std::to_string(line.size()));
        return line;
    }

    void dispatch(const std::string& line) {
        // The text after the 12-character keyword is split at the first comma. Example: "River
        // Reach=A ,B" gives river "A" and reach "B". An empty or missing reach becomes "1".
        if (startsWith(line, "River Reach=")) {
            const std::string text = trim(line.substr(12));
            const std::size_t comma = text.find(',');
            river_ = removeApostrophes(trim(text.substr(0, comma)));
            reach_ = comma == std::string::npos ? std::string() : removeApostrophes(trim(text.substr(comma + 1)));
            if (reach_.empty()) reach_ = "1";
        } else if (startsWith(line, "Reach=")) {
            // The reach name is read from a fixed 30-character field and is also used as the
            // river.
            reach_ = removeApostrophes(trim(field(line, 7, 30)));
            if (reach_.empty()) reach_ = "1";
            river_ = reach_;
        } else if (startsWith(line, "Type RM Length L Ch R =")) {
            newLocation(line);
        } else if (startsWith(line, "#Sta/Elev=")) {
            groundPoints(line);
        } else if (startsWith(line, "#XS Ineff=")) {
            ineffectiveAreas(line);
        } else if (startsWith(line, "Levee=")) {
            levees(line);
        } else if (startsWith(line, "#Block Obstruct=")) {
            // Marks only the current location's geometry row. A block obstruction before any
            // location is ignored.
            if (location_) {
                setBlocked_.bindAll({*location_});
                setBlocked_.run();
            }
        } else if (startsWith(line, "Lateral Weir WSCriteria=")) {
            // Only the first lateral structure that matches by text comparison and exact station
            // gets the criteria.
            for (auto& lateral : state_.facts.lateralStructures) {
                if (checkdb::compareText(lateral.river, river_) == 0 && checkdb::compareText(lateral.reach, reach_) == 0 &&
                    lateral.station == rs_) {
                    lateral.wsCriteria = readInteger(field(line, 25, 8));
                    break;
                }
            }
        } else if (startsWith(line, "Culvert=")) {
            const auto parts = splitCommas(line.substr(8));
            // The name is the fourteenth comma field; a line with fewer fields leaves the name
            // empty.
            culvertName_ = parts.size() >= 14 ? removeApostrophes(parts[13]) : std::string();
        } else if (startsWith(line, "Culvert Depth Blocked=")) {
            // Stored on the culvert rows of the current river, reach and station whose Name
            // matches the last Culvert= line.
            setDepthBlock_.bindAll({readSingle(field(line, 23, 8)), river_, reach_, rs_, culvertName_});
            setDepthBlock_.run();
        } else if (startsWith(line, "Permanent Ineff=")) {
            // Reads the following value line and records the current location when it contains a
            // "T" anywhere.
            if (common::contains(nextLine(), "T")) state_.facts.permanentIneffSections.push_back({river_, reach_, rs_});
        }
    }

    void newLocation(const std::string& line) {
        // The first comma field after the 23-character keyword is the location type, and the
        // second is the river station. Example: " 1 ,1234.5 ,..." counts a cross section at
        // 1234.5.
        const std::string text = trim(line.substr(23));
        const std::size_t first = text.find(',');
        if (first == std::string::npos) throw GeometryError("no river station in: " + line);
        if (trim(text.substr(0, first)) == "1") ++crossSections_;
        const std::size_t second = text.find(',', first + 1);
        const std::string station =
            text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        rs_ = readSingle(station);
        // Every location gets a row. seqno_ counts across the whole file and is never reset per
        // reach.
        insertGeometry_.insert({river_, reach_, rs_, ++seqno_});
        // Later lines of this location (ineffective areas, levees, obstructions) update this row.
        location_ = sqlite3_last_insert_rowid(db_.handle());
    }

    // Cells are 16 characters wide, five per line, each holding an 8-character station and an
    // 8-character elevation. Example: 7 points take two lines, and the second line must have 32
    // characters.
    void groundPoints(const std::string& line) {
        const int count = readInteger(field(line, 11, 8));
        // Reset for every ground block; -99999 stays when no point is read.
        highest_ = -99999.0f;
        first_ = 0.0f;
        float last = 0.0f;
        int cell = 0;
        const int lineCount = linesFor(count, 5);
        for (int l = 0; l < lineCount; ++l) {
            const std::string points = nextLine(16 * static_cast<std::size_t>(cellsOnLine(count, 5, l)));
            for (int c = 0; c < 5 && cell < count; ++c) {
                const std::string text = field(points, 1 + 16 * c, 16);
                // A blank cell ends that line without counting a point. If fewer than `count`
                // points are read, last_ becomes 0.
                if (trim(text).empty()) break;
                ++cell;
                const float station = readSingle(field(text, 1, 8));
                const float elevation = readSingle(field(text, 9, 8));
                if (cell == 1) first_ = station;
                if (cell == count) last = station;
                if (elevation > highest_) highest_ = elevation;
            }
        }
        last_ = last;
    }

    void ineffectiveAreas(const std::string& line) {
        const std::string text = trim(line.substr(10));
        const std::size_t comma = text.find(',');
        if (comma == std::string::npos) throw GeometryError("no option in: " + line);
        const std::int16_t count = integer16(text.substr(0, comma));
        const std::int16_t option = integer16(text.substr(comma + 1));
        // The count and option are stored on the current row. Value lines are read even when there
        // is no location.
        if (location_) {
            setIneffOption_.bindAll({count, option, *location_});
            setIneffOption_.run();
        }
        if (option != 0) {
            // Blocked areas: three 24-character cells per line, each a left station, a right
            // station and an elevation in 8-character fields.
            int cell = 0;
            const int lineCount = linesFor(count, 3);
            for (int l = 0; l < lineCount; ++l) {
                const std::string areas = nextLine(24 * static_cast<std::size_t>(cellsOnLine(count, 3, l)));
                for (int c = 0; c < 3 && cell < count; ++c, ++cell) {
                    const int column = 1 + 24 * c;
                    const AreaField left = areaField(areas, column);
                    const AreaField right = areaField(areas, column + 8);
                    const AreaField elevation = areaField(areas, column + 16);
                    // A blank elevation reuses the last one read. This member is never reset, so
                    // the value can carry over from an earlier location.
                    if (!elevation.blank()) lastIneffElevation_ = elevation.number();
                    if (left.blank() || right.blank()) continue;
                    // "0" stands for the first or last ground station of the location.
                    const float staLeft = left.text == "0" ? first_ : left.number();
                    const float staRight = right.text == "0" ? last_ : right.number();
                    // The Number column stores the announced count, not the index of the area.
                    insertIneff_.insert({river_, reach_, rs_, staLeft, staRight, lastIneffElevation_, count});
                }
            }
        } else if (count == 2) {
            // Normal areas: the left one in the first three fields, the right one in the next three.
            const std::string areas = nextLine(48);
            for (int column : {1, 25}) {
                const AreaField start = areaField(areas, column);
                const AreaField end = areaField(areas, column + 8);
                const AreaField elevation = areaField(areas, column + 16);
                // A side whose start and end are both blank or "0" is skipped. Otherwise blank or
                // "0" fields take the ground edges, and the elevation takes the highest ground
                // point.
                if (start.blankOrZero() && end.blankOrZero()) continue;
                insertIneff_.insert({river_, reach_, rs_, start.blankOrZero() ? first_ : start.number(),
                                     end.blankOrZero() ? last_ : end.number(),
                                     elevation.blankOrZero() ? highest_ : elevation.number(), 2});
            }
        }
    }

    void levees(const std::string& line) {
        // The six values are left option, station and elevation, then the same three for the right
        // side.
        const auto values = splitCommas(trim(line.substr(6)));
        // The value count is checked before the location, so a short levee line fails even when
        // there is no location.
        if (values.size() < 6) throw GeometryError("a levee line needs six values: " + line);
        if (!location_) return;
        setLevees_.bindAll({integer16(values[0]), readSingle(values[1]), readSingle(values[2]), integer16(values[3]),
                            readSingle(values[4]), readSingle(values[5]), *location_});
        setLevees_.run();
    }

    Database& db_;
    app::WorkingState& state_;
    checkdb::Inserter insertGeometry_;
    checkdb::Inserter insertIneff_;
    checkdb::Statement setIneffOption_;
    checkdb::Statement setLevees_;
    checkdb::Statement setBlocked_;
    checkdb::Statement setDepthBlock_;

    common::LineReader* in_ = nullptr;
    // Stays at the keyword line while nextLine reads further lines.
    long lineNumber_ = 0;    // the line being acted on
    int crossSections_ = 0;  // locations of type 1

    std::string river_, reach_;
    float rs_ = 0.0f;
    int seqno_ = 0;
    std::optional<std::int64_t> location_;  // rowid of the current location's geometry row
    float first_ = 0.0f, last_ = 0.0f, highest_ = 0.0f;
    // Shared across locations; see ineffectiveAreas.
    float lastIneffElevation_ = 0.0f;
    std::string culvertName_;
};

// Raises the inverts and reduces the rise of the blocked culverts (single precision).
void applyDepthBlocked(Database& db) {
    struct Blocked {
        std::int64_t rowid;
        float up, dn, rise, depth;
    };
    // The rows are read in full and the SELECT is closed at the end of the block before any UPDATE
    // runs on the same table.
    std::vector<Blocked> rows;
    {
        auto st = db.prepare(
            "SELECT rowid, [culv inv el up], [culv inv el dn], [rise], [DepthBlock] FROM [culvert] "
            "WHERE [DepthBlock] <> 0 ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            rows.push_back({*r.getInt(0), r.single("culv inv el up"), r.single("culv inv el dn"), r.single("rise"),
                            r.single("DepthBlock")});
        }
    }
    auto update = db.prepare(
        "UPDATE [culvert] SET [CULV INV EL UP] = ?, [CULV INV EL DN] = ?, [Rise] = ? WHERE rowid = ?");
    for (const auto& b : rows) {
        // Example: inverts 100 and 99, rise 5 and a blocked depth of 1 become 101, 100 and a rise
        // of 4.
        update.bindAll({b.up + b.depth, b.dn + b.depth, b.rise - b.depth, b.rowid});
        update.run();
    }
}

}  // namespace

int getGeometryData(app::WorkingState& state, platform::Ui& ui) {
    const std::string kFailure = "ERROR: getGeometryData()";
    std::string cause;
    try {
        // Filled again by this read, so entries from an earlier read do not remain.
        state.facts.permanentIneffSections.clear();
        Database db = Database::open(state.checkDatabasePath());
        Transaction tx(db);
        // Reset before reading, so applyDepthBlocked sees only the depths set by this file.
        db.exec("UPDATE [culvert] SET [DepthBlock] = 0");
        db.exec("DELETE FROM [geometry]");
        db.exec("DELETE FROM [ineff]");
        common::LineReader in = common::LineReader::open(state.geometryFile);
        if (!in.isOpen()) throw GeometryError("the geometry file " + state.geometryFile + " cannot be opened");
        {
            // The scope destroys the reader and its prepared statements before applyDepthBlocked
            // runs.
            GeometryReader reader(db, state);
            reader.read(in);
            // Detects a read error that ended the loop early, which would otherwise look like the
            // end of the file.
            if (in.bad()) throw GeometryError("the geometry file " + state.geometryFile + " cannot be read");
        }
        applyDepthBlocked(db);
        return 0;
    } catch (const std::exception& e) {
        // Our own failures say what is wrong with the file, on a second line.
        if (dynamic_cast<const GeometryError*>(&e) || dynamic_cast<const common::LineTooLong*>(&e))
            cause = e.what();
    } catch (...) {
    }
    // Other exceptions show only the first line, without a cause.
    ui.message(cause.empty() ? kFailure : kFailure + "\r\n" + cause, platform::Icon::Critical);
    return -1;
}

}  // namespace hydrovet::extract
