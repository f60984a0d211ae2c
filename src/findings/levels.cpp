/*
 * Turns the text of a levels file into a LevelTable that maps each eight-character message code to
 * its level, and maps levels to and from their names. parse walks the text line by line, passes
 * over blank and "#" lines, and throws FindingsError naming the file and the 1-based line for a
 * malformed code, an unknown level name or a code given twice. read and forApplication only load
 * the file's bytes and hand them to parse. Lookups use just the first eight characters of a code,
 * so a whole code line finds its code's level.
 */
#include "findings/levels.h"

#include <fstream>
#include <sstream>

#include "findings/findings_export.h"

namespace hydrovet::findings {

const char* levelName(Level level) {
    switch (level) {
    case Level::Attention:
        return "attention";
    case Level::Check:
        return "check";
    case Level::Information:
        return "information";
    }
    // Reached only for a value outside the three enumerators; the empty name it gives is never
    // matched by levelFromName.
    return "";
}

// Matching is exact and case-sensitive: "Attention" gives nullopt, so parse trims the name before
// calling this.
std::optional<Level> levelFromName(std::string_view name) {
    for (const Level level : levelsWorstFirst())
        if (name == levelName(level)) return level;
    return std::nullopt;
}

const std::vector<Level>& levelsWorstFirst() {
    static const std::vector<Level> levels{Level::Attention, Level::Check, Level::Information};
    return levels;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Strips CR as well as blanks at both ends, so CR LF line ends leave no '\r' in a line or a level
// name.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Accepts the shape "NT RC 01": two capitals, a blank, two capitals or digits, a blank and two
// digits; the family itself is not checked against any list.
bool isCode(std::string_view s) {
    if (s.size() != 8 || s[2] != ' ' || s[5] != ' ') return false;
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return upper(s[0]) && upper(s[1]) && (upper(s[3]) || digit(s[3])) && (upper(s[4]) || digit(s[4])) &&
           digit(s[6]) && digit(s[7]);
}

}  // namespace

LevelTable LevelTable::parse(std::string_view text, const std::string& fileName) {
    LevelTable table;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // When no newline is left, npos makes the rest empty and ends the loop; a text ending in
        // '\n' ends without an extra empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before the skip below, so messages give the line's real number in the file,
        // comments and blank lines included.
        ++number;
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        const std::string where = fileName + ", line " + std::to_string(number);
        const std::string_view code = line.substr(0, std::min<std::size_t>(8, line.size()));
        // A line of exactly eight characters passes here; its level name is then empty and is
        // rejected below as an unknown level.
        if (!isCode(code) || (line.size() > 8 && !isBlank(line[8])))
            throw FindingsError(where + ": \"" + std::string(line) + "\" does not begin with a message code.");
        const std::string_view name = trimmed(line.substr(8));
        const auto level = levelFromName(name);
        if (!level)
            throw FindingsError(where + ": the level of " + std::string(code) + " is \"" + std::string(name) +
                                "\"; it must be attention, check or information.");
        // emplace keeps the first entry for a code and reports failure on a repeat, which is
        // turned into an error rather than silently overwritten.
        if (!table.levels_.emplace(std::string(code), *level).second)
            throw FindingsError(where + ": " + std::string(code) + " is given a level twice.");
    }
    return table;
}

LevelTable LevelTable::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FindingsError("Cannot read the levels file " + path.string() + ".");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return parse(bytes.str(), path.string());
}

LevelTable LevelTable::forApplication(const std::filesystem::path& appDir) { return read(appDir / kLevelsFileName); }

std::optional<Level> LevelTable::level(std::string_view code) const {
    // Only the first eight characters are looked up, so "NT RC 01 Manning's n" finds "NT RC 01";
    // every key in the table is eight characters, so a shorter code always misses.
    const auto at = levels_.find(std::string(code.substr(0, std::min<std::size_t>(8, code.size()))));
    if (at == levels_.end()) return std::nullopt;
    return at->second;
}

std::string LevelTable::levelText(std::string_view code) const {
    const auto found = level(code);
    return found ? levelName(*found) : std::string();
}

}  // namespace hydrovet::findings
