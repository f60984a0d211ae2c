/*
 * Reads the floodway encroachment block of a HEC-RAS plan file and a flow file's profile names.
 * readPlan walks the plan line by line, remembering the current river and reach and the
 * encroached-profile count from "Encroach Param"; at each "Encroach Node=" it reads that node's
 * fixed-width entry lines. When a node's last entry is read, it marks the encroached profiles in
 * profileEncroached and sends the method-1 stations through one prepared UPDATE. getPlanData
 * resets profileEncroached, then turns PlanCut, LineTooLong and other std::exception failures into
 * a critical message and -1. readFlowProfileNames is separate and only splits the first "Profile
 * Names=" line.
 */
#include "extract/plan_data.h"

#include "common/line_reader.h"
#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/report_text.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace hydrovet::extract {

using common::contains;
using common::field;
using common::trim;

namespace {

// A plan that does not hold its encroachment block in full; the text names the file and line.
class PlanCut : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One encroached profile's entry within a node: its method digit and its left and right stations,
// refilled for each node.
struct NodeEntry {
    int method = 0;
    float left = 0.0f;
    float right = 0.0f;
};

// Entry lines per node for P profiles (the entries of P - 1 encroached profiles, three a
// line); other counts leave the number unchanged.
int entryLinesFor(int profiles, int previous)
{
    // Worked: 5 profiles give 4 entries and (5 - 2) / 3 + 1 = 2 lines; 2 profiles give 1 line; 22
    // give 7 lines for 21 entries.
    if (profiles >= 2 && profiles <= 22)
        return (profiles - 2) / 3 + 1;
    return previous;
}

// The next entry line of the encroachment node of line `node`. HEC-RAS writes every field of
// an entry in full and never a "=" in an entry line: a plan that ends here, a keyword line where
// entries are announced, or a line too short for the `width` characters of the entries read
// from it is a plan cut short.
void needEntryLine(common::LineReader& lines, long node, std::string& line)
{
    // next() returning false means the file ended while entries were still owed.
    if (!lines.next(line))
        throw PlanCut("the plan file " + lines.name() + " ends inside the encroachment node of line "
                      + std::to_string(node));
    // The message quotes the offending line only up to and including its first "=".
    if (line.find('=') != std::string::npos)
        throw PlanCut("the encroachment node of line " + std::to_string(node) + " ends before its entries: line "
                      + std::to_string(lines.lineNumber()) + " of the plan file " + lines.name() + " is \""
                      + trim(line.substr(0, line.find('=') + 1)) + "\"");
}

void needWidth(const common::LineReader& lines, long node, const std::string& line, std::size_t width)
{
    // `width` is the 1-based position of the last character the caller is about to read from this
    // entry.
    if (line.size() < width)
        throw PlanCut("line " + std::to_string(lines.lineNumber()) + " of the plan file " + lines.name()
                      + " is cut short: the encroachment node of line " + std::to_string(node) + " needs "
                      + std::to_string(width) + " characters on it, the line has " + std::to_string(line.size()));
}

// Throws PlanCut on a structural fault; rows already updated before the throw stay updated.
void readPlan(app::WorkingState& state, const std::string& planPath, checkdb::Database& db)
{
    common::LineReader lines = common::LineReader::open(planPath);
    if (!lines.isOpen())
        throw PlanCut("the plan file " + planPath + " cannot be opened");
    // Prepared once and rebound for each method-1 entry; the bound order is left, right, river,
    // reach, station, profile number.
    auto update = db.prepare(
        "UPDATE [hydrovet] SET [encStaL] = ?, [encStaR] = ? "
        "WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND [profNo] = ?");

    std::string river;
    std::string reach;
    int encroached = 0;  // E
    int entryLines = 0;  // L
    std::vector<NodeEntry> entries;
    std::string line;
    // A reach names its nodes on the lines after it: a plan that ends right after the count of
    // its encroached profiles, a river or a reach is cut short inside its encroachment block.
    bool nodeExpected = false;
    while (lines.next(line)) {
        // Reset on every line, so only the last line read decides whether the file ended inside a
        // block.
        nodeExpected = false;
        if (contains(line, "Encroach River=")) {
            nodeExpected = true;
            // The 30 characters after the 15-character keyword, stored the same way the report
            // reader stores rivers and reaches.
            river = removeApostrophes(trim(field(line, 16, 30)));
        } else if (contains(line, "Encroach Reach=")) {
            nodeExpected = true;
            reach = removeApostrophes(trim(field(line, 16, 30)));
        } else if (contains(line, "Encroach Param")) {
            int profiles = 0;
            // The count is the number after the last comma; a line without a comma leaves it 0.
            const int comma = lastInStr(line, ",");
            if (comma > 0)
                profiles = integerAt(trim(line.substr(static_cast<std::size_t>(comma))), 1, 1 << 20);
            // Capped at the report's profile count. A zero result ends the read with no failure,
            // and nodeExpected is already false.
            profiles = std::min(profiles, static_cast<int>(state.profileCount));
            if (profiles == 0)
                return;
            // One profile means no encroached profiles, so no node has to follow.
            nodeExpected = profiles >= 2;
            encroached = profiles - 1;
            entries.assign(static_cast<std::size_t>(std::max(encroached, 0)), NodeEntry{});
            // A count outside 2..22 keeps the previous node's line count.
            entryLines = entryLinesFor(profiles, entryLines);
        } else if (contains(line, "Encroach Node=")) {
            const float station = common::readSingle(field(line, 15, 10));
            // The node's own line number, kept for messages after the reader has moved on to its
            // entry lines.
            const long node = lines.lineNumber();
            int entry = 0;
            for (int k = 0; k < entryLines; ++k) {
                needEntryLine(lines, node, line);
                // Each entry takes 24 characters: the method digit at 24c - 16, left at 24c - 15
                // and right at 24c - 7, each 8 wide. For column 2 these are 32, 33 and 41.
                for (int column = 1; column <= 3 && entry < encroached; ++column) {
                    auto& e = entries[static_cast<std::size_t>(entry)];
                    // The method digit must be present; only method 1 also needs both stations in
                    // full (24c characters).
                    needWidth(lines, node, line, static_cast<std::size_t>(24 * column - 16));
                    e.method = integer16At(line, 24 * column - 16, 1);
                    if (e.method == 1)
                        needWidth(lines, node, line, static_cast<std::size_t>(24 * column));
                    e.left = common::readSingle(field(line, 24 * column - 15, 8));
                    e.right = common::readSingle(field(line, 24 * column - 7, 8));
                    ++entry;
                    // Entries are applied only once all E have been read, so a node cut short
                    // writes nothing.
                    if (entry == encroached) {
                        // Entry p - 2 belongs to profile p, so profiles 2 to E + 1 are covered and
                        // profile 1 never is. The size check keeps index p - 1 inside
                        // profileEncroached.
                        for (int p = 2; p <= encroached + 1; ++p) {
                            const NodeEntry& a = entries[static_cast<std::size_t>(p - 2)];
                            if (a.method != 0 && p <= static_cast<int>(state.profileEncroached.size()))
                                state.profileEncroached[static_cast<std::size_t>(p - 1)] = true;
                            if (a.method == 1)
                                update.bindAll({a.left, a.right, river, reach, station, p}).run();
                        }
                    }
                }
            }
        }
    }
    // Tells a read error apart from a normal end of file.
    if (lines.bad())
        throw PlanCut("the plan file " + planPath + " cannot be read");
    // True only when the last line was a river, a reach or a count of at least 2.
    if (nodeExpected)
        throw PlanCut("the plan file " + planPath + " ends inside its encroachment block, after line "
                      + std::to_string(lines.lineNumber()));
}

}  // namespace

int getPlanData(app::WorkingState& state, platform::Ui& ui, const std::string& planPath, checkdb::Database& db)
{
    // Done first, so a missing plan or a failure still leaves one false flag per profile.
    state.profileEncroached.assign(static_cast<std::size_t>(std::max<int>(state.profileCount, 0)), false);
    const std::string failure = "ERROR: getPlanData()";
    try {
        std::error_code ec;
        // The error_code overload makes an unreadable path count as missing: it returns 0 without
        // a message.
        if (planPath.empty() || !std::filesystem::is_regular_file(planPath, ec))
            return 0;
        readPlan(state, planPath, db);
        return 0;
    } catch (const PlanCut& e) {
        ui.message(failure + "\r\n" + e.what(), platform::Icon::Critical);
    } catch (const common::LineTooLong& e) {
        ui.message(failure + "\r\n" + e.what(), platform::Icon::Critical);
    } catch (const std::exception&) {
        // Any other std::exception gets only the heading. Exceptions not derived from
        // std::exception pass through.
        ui.message(failure, platform::Icon::Critical);
    }
    return -1;
}

// Worked: "Profile Names=PF 1,PF 2,FW" gives {"PF 1", "PF 2", "FW"}. Empty fields are kept, so
// "a,,b" gives three names, the middle one empty.
std::optional<std::vector<std::string>> readFlowProfileNames(const std::string& flowPath)
{
    if (flowPath.empty())
        return std::nullopt;
    try {
        common::LineReader in = common::LineReader::open(flowPath);
        if (!in.isOpen())
            return std::nullopt;
        constexpr std::string_view key = "Profile Names=";
        std::string line;
        while (in.next(line)) {
            // The key must start the line; only the first matching line is used.
            if (line.compare(0, key.size(), key) != 0)
                continue;
            std::vector<std::string> names;
            std::size_t start = key.size();
            while (true) {
                const std::size_t comma = line.find(',', start);
                // With no further comma, the npos length takes the rest of the line.
                names.push_back(common::trim(line.substr(start, comma == std::string::npos ? comma : comma - start)));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            return names;
        }
    } catch (const common::LineTooLong&) {
    }
    // Reached on a missing key or a line that is too long; other exceptions propagate.
    return std::nullopt;
}

}  // namespace hydrovet::extract
