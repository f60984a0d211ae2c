/*
 * Reads a steady run's plan and flow text files line by line into PlanFacts and FlowFacts, keeping
 * only the lines whose keyword it knows. readPlanFacts matches each line against the regime names,
 * a table of tolerance keys and the encroachment keywords. River and reach lines set a context
 * that later node lines copy into each entry, and a parameter line fixes how many entry lines
 * follow each node. readFlowFacts collects one Boundary per heading, fills it from the keyed lines
 * up to the next heading, and only after the whole file turns the type codes into words. Either
 * reader returns default facts, with its read flag false, when the file is absent or will not
 * open.
 */
#include "extract/hdf/plan_facts.h"

#include "common/line_reader.h"
#include "common/numbers.h"
#include "common/text.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace hydrovet::extract::hdf {

using common::contains;
using common::field;
using common::startsWith;
using common::trim;

namespace {

// Strips every apostrophe wherever it sits, so a quoted name such as 'Main' compares as Main.
std::string removeApostrophes(std::string text)
{
    std::erase(text, '\'');
    return text;
}

// Gives the trimmed text after the first '=', or an empty string when the line has none.
std::string afterEquals(const std::string& line)
{
    const std::size_t at = line.find('=');
    return at == std::string::npos ? std::string() : trim(line.substr(at + 1));
}

// Always returns at least one part: a text with no comma yields one trimmed part, and "a, b,"
// yields "a", "b" and an empty last part.
std::vector<std::string> splitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// The error code keeps a missing or unreadable path from throwing, and an empty path is refused
// before the filesystem is asked.
bool exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Entry lines per node for P profiles: three entries a line for the P - 1 encroached profiles.
int entryLinesFor(int profiles, int previous)
{
    // Each line holds three entries, so P profiles give (P - 2) / 3 + 1 lines: 5 profiles give 2
    // lines for 4 entries, 22 give 7 lines for 21; counts outside 2 to 22 keep the earlier line
    // count.
    if (profiles >= 2 && profiles <= 22)
        return (profiles - 2) / 3 + 1;
    return previous;
}

// Codes outside 1 to 4, including 0 from an unreadable number, give an empty name.
const char* frictionSlopeMethodName(int code)
{
    switch (code) {
    case 1:
        return "AVERAGE CONVEYANCE";
    case 2:
        return "AVERAGE FRICTION SLOPE";
    case 3:
        return "GEOMETRIC MEAN FRICTION SLOPE";
    case 4:
        return "HARMONIC MEAN FRICTION SLOPE";
    default:
        return "";
    }
}

}  // namespace

PlanFacts readPlanFacts(const std::string& path, int profileCount)
{
    PlanFacts facts;
    if (!exists(path))
        return facts;
    common::LineReader lines = common::LineReader::open(path);
    if (!lines.isOpen())
        return facts;
    // Set once the file opens, even if no line matches a keyword.
    facts.planRead = true;

    // Maps each tolerance key to the optional member it fills, so one loop handles all five; the
    // iteration count is kept as a float like the others.
    struct Tolerance {
        const char* key;
        std::optional<float> PlanFacts::*target;
    };
    static constexpr Tolerance tolerances[] = {
        {"Std Step Tol=", &PlanFacts::wsTolerance},
        {"Critical Tol=", &PlanFacts::criticalDepthTolerance},
        {"Num of Std Step Trials=", &PlanFacts::maxIterations},
        {"Max Error Tol=", &PlanFacts::maxDifferenceTolerance},
        {"Flow Tol Ratio=", &PlanFacts::flowToleranceFactor},
    };

    // River, reach and the two counts persist across nodes until the next River, Reach or Param
    // line changes them.
    std::string river, reach;
    int encroached = 0;
    int entryLines = 0;
    std::string line;
    while (lines.next(line)) {
        const std::string trimmed = trim(line);
        // When several regime lines appear, the last one wins.
        if (trimmed == "Subcritical Flow" || trimmed == "Supercritical Flow" || trimmed == "Mixed Flow")
            facts.flowRegime = trimmed;
        // Keys are matched against the untrimmed line, and every key is tried on every line rather
        // than stopping at the first match.
        for (const auto& tolerance : tolerances)
            if (startsWith(line, tolerance.key))
                facts.*tolerance.target = common::readSingle(afterEquals(line));
        if (startsWith(line, "Friction Slope Method="))
            facts.frictionSlopeMethod = frictionSlopeMethodName(common::readInteger(afterEquals(line)));

        // The chain tests River before Reach, Param and Node, and the four keywords are sought
        // anywhere in the line, not only at its start.
        if (contains(line, "Encroach River=")) {
            river = removeApostrophes(trim(field(line, 16, 30)));
        } else if (contains(line, "Encroach Reach=")) {
            reach = removeApostrophes(trim(field(line, 16, 30)));
        } else if (contains(line, "Encroach Param")) {
            const auto values = splitCommas(afterEquals(line));
            if (!values.empty())
                facts.equalConveyance = common::readNumber(values.front()) != 0.0 ? "True" : "False";
            // The last value is the profile count, capped by the caller's count; 1 or 0 profiles
            // leave no encroached entries, so later nodes read no entry lines.
            int profiles = values.size() > 1 ? common::readInteger(values.back()) : 0;
            profiles = std::min(profiles, profileCount);
            encroached = std::max(profiles - 1, 0);
            entryLines = entryLinesFor(profiles, entryLines);
        } else if (contains(line, "Encroach Node=")) {
            const float station = common::readSingle(field(line, 15, 10));
            // Taken before the entry lines are read, so the error names the node's own line.
            const long node = lines.lineNumber();
            int entry = 0;
            // Stops after entryLines lines or once every encroached profile has an entry,
            // whichever comes first.
            for (int k = 0; k < entryLines && entry < encroached; ++k) {
                // A line with '=' is the next keyword, which means the node ran out of entry lines
                // before its entries.
                if (!lines.next(line) || line.find('=') != std::string::npos)
                    throw std::runtime_error("the plan file " + path + " ends its encroachment node of line "
                                             + std::to_string(node) + " before its entries");
                // Each column is 24 characters wide, so the method field sits at 8, 32 and 56 and
                // its two values follow it.
                for (int column = 1; column <= 3 && entry < encroached; ++column, ++entry) {
                    const int method = common::readInteger(field(line, 24 * column - 16, 1));
                    // The continue still advances entry, so a profile with method 0 keeps its
                    // place and the next one keeps its number.
                    if (method == 0)
                        continue;
                    // Entry 0 is the second profile, which is why the profile number is entry + 2.
                    facts.encroachments.push_back({river, reach, station, entry + 2, method,
                                                   common::readSingle(field(line, 24 * column - 15, 8)),
                                                   common::readSingle(field(line, 24 * column - 7, 8))});
                }
            }
        }
    }
    return facts;
}

// Fills boundary conditions and the internal-change flag; the profile number on each heading is
// turned into a name through profileNames.
FlowFacts readFlowFacts(const std::string& path, const std::vector<std::string>& profileNames)
{
    FlowFacts facts;
    if (!exists(path))
        return facts;
    common::LineReader lines = common::LineReader::open(path);
    if (!lines.isOpen())
        return facts;
    facts.flowRead = true;

    // The boundary of one reach and profile, completed by the lines after its heading.
    struct Boundary {
        // Stream joins river and reach with a comma; profile holds a name, or the number as text
        // when it has none.
        std::string stream, profile;
        int upType = 0, downType = 0;
        std::string upKnown, downKnown, upSlope, downSlope;
    };
    // Filled in file order; each keyed line updates only the last heading seen.
    std::vector<Boundary> boundaries;
    std::string line;
    while (lines.next(line)) {
        if (startsWith(line, "Boundary for River Rch & Prof#=")) {
            const auto parts = splitCommas(afterEquals(line));
            Boundary b;
            std::string river = parts.size() > 0 ? removeApostrophes(parts[0]) : std::string();
            std::string reach = parts.size() > 1 ? removeApostrophes(parts[1]) : std::string();
            // A heading without a reach is filed under reach "1".
            if (reach.empty())
                reach = "1";
            b.stream = river + "," + reach;
            const int number = parts.size() > 2 ? common::readInteger(parts[2]) : 0;
            // Numbers are 1-based: with three names, 2 gives the second name, while 0 or 5 give
            // "0" or "5".
            b.profile = number >= 1 && number <= static_cast<int>(profileNames.size())
                            ? profileNames[static_cast<std::size_t>(number - 1)]
                            : std::to_string(number);
            boundaries.push_back(b);
        } else if (startsWith(line, "Set Internal Change")) {
            facts.internalChanges = true;
        } else if (!boundaries.empty()) {
            Boundary& b = boundaries.back();
            if (startsWith(line, "Up Type="))
                b.upType = common::readInteger(afterEquals(line));
            else if (startsWith(line, "Dn Type="))
                b.downType = common::readInteger(afterEquals(line));
            else if (startsWith(line, "Up Known WS="))
                b.upKnown = afterEquals(line);
            else if (startsWith(line, "Dn Known WS="))
                b.downKnown = afterEquals(line);
            else if (startsWith(line, "Up Slope="))
                b.upSlope = afterEquals(line);
            else if (startsWith(line, "Dn Slope="))
                b.downSlope = afterEquals(line);
        }
    }
    // Type 1 uses the known water surface text and type 3 the slope text, both kept exactly as
    // written after '='; type 0 or any other code gives an empty string.
    auto words = [](int type, const std::string& known, const std::string& slope) -> std::string {
        switch (type) {
        case 1:
            return "Known WS = " + known;
        case 2:
            return "Critical Depth";
        case 3:
            return "Normal S = " + slope;
        case 4:
            return "Rating Curve";
        default:
            return "";
        }
    };
    // One condition per heading, in file order, including headings with no type lines, which give
    // two empty descriptions.
    for (const Boundary& b : boundaries)
        facts.boundaryConditions.push_back({b.stream, b.profile, words(b.upType, b.upKnown, b.upSlope),
                                            words(b.downType, b.downKnown, b.downSlope)});
    return facts;
}

}  // namespace hydrovet::extract::hdf
