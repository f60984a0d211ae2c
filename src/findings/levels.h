// The level of each message code: how much a finding asks of the reviewer.
//   attention    a value outside what the rules or the reference manuals allow (a surcharge above
//                the allowable one, a coefficient outside its range)
//   check        worth a look; it may be intended
//   information  a notice: the message states what the model does (a junction is used, the
//                boundary condition of a profile)
//
// The levels are read from the levels file beside the program, hydrovet-levels.txt: one code a
// line, the eight characters of the code, blanks and the level's name; lines beginning with "#"
// and empty lines are passed over; CR LF or LF line ends.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hydrovet::findings {

enum class Level { Information = 0, Check = 1, Attention = 2 };

inline constexpr const char* kLevelsFileName = "hydrovet-levels.txt";

// "attention", "check", "information".
const char* levelName(Level level);
// The level of a name as levelName writes it; nullopt for any other text.
std::optional<Level> levelFromName(std::string_view name);
// The three levels, worst first.
const std::vector<Level>& levelsWorstFirst();

class LevelTable {
public:
    LevelTable() = default;

    // Reads the text of a levels file. Throws FindingsError naming `fileName` and the line when a
    // line holds no code, an unknown level or a code given twice.
    static LevelTable parse(std::string_view text, const std::string& fileName);
    // Reads the file. Throws FindingsError when it cannot be read or is malformed.
    static LevelTable read(const std::filesystem::path& path);
    // The levels file of the application directory.
    static LevelTable forApplication(const std::filesystem::path& appDir);

    // The level of a message code (its first eight characters); nullopt for a code the file
    // does not hold.
    std::optional<Level> level(std::string_view code) const;
    // The level's name, or "" for a code the file does not hold.
    std::string levelText(std::string_view code) const;

    const std::map<std::string, Level>& codes() const { return levels_; }
    bool empty() const { return levels_.empty(); }

private:
    std::map<std::string, Level> levels_;
};

}  // namespace hydrovet::findings
