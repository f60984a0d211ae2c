/*
 * Reads the findings back out of a project's check reports and turns each finding into a row for
 * display and comparison. readReportResults opens each report beside the project base, keeps only
 * files whose first line marks them as reports of this program, notes whether each ends with its
 * end line, and hands the text to readReportFindings. That function first reads the station
 * listing at the top of the report to map stations to river and reach, then collects each code
 * line with the location lines above it and the indented continuation lines below it. findingRow
 * decodes a finding's Windows-1252 text and pulls out its location, first message line and
 * profiles; locationKey and locationLess order rows by location.
 */
#include "findings/report_findings.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "common/numbers.h"
#include "common/text.h"
#include "findings/comparison.h"
#include "findings/findings_export.h"

namespace hydrovet::findings {

namespace {

// The families isCodeLine accepts; a line shaped like a code but with any other two letters is not
// a finding.
constexpr std::array<std::string_view, 11> kFamilies = {"NT", "XS", "FW", "BR", "PF", "ST",
                                                        "CV", "IW", "MP", "LW", "MO"};

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// "This is section 4": the location names the section already.
bool isSectionLine(std::string_view text) {
    constexpr std::string_view kSection = "This is section ";
    // Only digits may follow the phrase: "This is section 4" is a section line, while "This is
    // section 4a" or the bare phrase is not.
    if (!startsWith(text, kSection) || text.size() == kSection.size()) return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(kSection.size()), text.end(), isDigit);
}

// The profiles a message names: a line "for profile NAME", and "profile number N" (with "and M"
// after it), each once, in the order named.
std::string profileOf(const std::vector<std::string>& texts) {
    std::vector<std::string> names;
    auto add = [&names](std::string name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    };
    auto numberAt = [](std::string_view text, std::size_t at) {
        std::size_t end = at;
        while (end < text.size() && isDigit(text[end])) ++end;
        return std::string(text.substr(at, end - at));
    };
    constexpr std::string_view kForProfile = "for profile ";
    constexpr std::string_view kNumber = "profile number ";
    constexpr std::string_view kAnd = " and ";
    for (const std::string& text : texts) {
        // "for profile number 2" is kept out of the name form here so that only the number form
        // below reads it.
        if (startsWith(text, kForProfile) && !startsWith(std::string_view(text).substr(kForProfile.size()), "number "))
            add(common::trim(std::string_view(text).substr(kForProfile.size())));
        // For "profile number 2 and 3" this adds "2" then "3"; a number already named is not added
        // again, and the search resumes one past each match so every occurrence on the line is
        // visited.
        for (std::size_t at = text.find(kNumber); at != std::string::npos; at = text.find(kNumber, at + 1)) {
            const std::size_t first = at + kNumber.size();
            const std::string number = numberAt(text, first);
            add(number);
            const std::size_t after = first + number.size();
            if (!number.empty() && text.compare(after, kAnd.size(), kAnd) == 0)
                add(numberAt(text, after + kAnd.size()));
        }
    }
    std::string joined;
    // Names are joined in the order first named, as "2, 3".
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// Accepts CR LF, LF or a lone CR as a line end; a last line without an end is kept, but an end at
// the very end adds no empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Three or more dashes after trimming; readListing reads the lines between the first two such
// lines.
bool isDashLine(std::string_view line) {
    const std::string trimmed = common::trim(line);
    return trimmed.size() >= 3 && std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c == '-'; });
}

// The first blank-separated word of `text` after leading blanks.
std::string_view firstWord(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') ++begin;
    std::size_t end = begin;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    return text.substr(begin, end - begin);
}

// Only the start is checked: an optional '-', an optional '.', then a digit, so "-.5" and "12.3a"
// count and "-" does not.
bool isNumberWord(std::string_view word) {
    std::size_t i = 0;
    if (i < word.size() && word[i] == '-') ++i;
    if (i < word.size() && word[i] == '.') ++i;
    return i < word.size() && isDigit(word[i]);
}

std::optional<float> stationAfter(std::string_view line, std::string_view label) {
    // The label's length is cut off without checking the line begins with it, so callers pass only
    // a line that starts with the label.
    const std::string_view word = firstWord(line.substr(label.size()));
    if (!isNumberWord(word)) return std::nullopt;
    return common::readSingle(word);
}

// "This is section N" (either case of the 's'), N from 1 to 4 and not followed by a digit.
std::optional<int> sectionNamed(std::string_view line) {
    for (std::string_view phrase : {std::string_view("This is section "), std::string_view("This is Section ")}) {
        for (std::size_t at = line.find(phrase); at != std::string_view::npos; at = line.find(phrase, at + 1)) {
            const std::size_t digit = at + phrase.size();
            // A match whose next character is not 1 to 4, or whose digit is followed by another
            // ("section 12"), is passed over and the search goes on along the line.
            if (digit >= line.size() || line[digit] < '1' || line[digit] > '4') continue;
            if (digit + 1 < line.size() && isDigit(line[digit + 1])) continue;
            return line[digit] - '0';
        }
    }
    return std::nullopt;
}

std::pair<std::string, std::string> splitAt(std::string_view text, std::string_view separator) {
    const std::size_t at = text.find(separator);
    // Without the separator the whole trimmed text is the first part and the second is empty.
    if (at == std::string_view::npos) return {common::trim(text), std::string()};
    return {common::trim(text.substr(0, at)), common::trim(text.substr(at + separator.size()))};
}

std::string folded(const std::string& name) {
    // Decoded from Windows-1252 before folding, so names that differ only in case, non-ASCII
    // letters included, give one key.
    return common::fromCp1252(name).toCaseFolded().toStdString();
}

// The river and reach of each station in the report's listing.
class Listing {
public:
    void add(const std::string& river, const std::string& reach, float station) {
        const auto key = std::make_pair(folded(river), folded(reach));
        // emplace keeps the spelling seen first for a river and reach that recurs in other case.
        names_.emplace(key, std::make_pair(river, reach));
        // A station may be listed under several reaches, so each station holds a set of keys.
        stations_[station].insert(key);
    }

    std::optional<std::pair<std::string, std::string>> riverReachOf(float station) const {
        // With a single river and reach in the listing every station belongs to it, even one the
        // listing does not hold.
        if (names_.size() == 1) return names_.begin()->second;
        const auto found = stations_.find(station);
        // A station not listed, or listed under more than one reach, gives nullopt, and the
        // finding then keeps no river or reach.
        if (found == stations_.end() || found->second.size() != 1) return std::nullopt;
        return names_.at(*found->second.begin());
    }

private:
    using Key = std::pair<std::string, std::string>;
    std::map<Key, std::pair<std::string, std::string>> names_;
    std::map<float, std::set<Key>> stations_;
};

Listing readListing(const std::vector<std::string_view>& lines) {
    Listing listing;
    std::size_t i = 0;
    while (i < lines.size() && !isDashLine(lines[i])) ++i;
    std::string river, reach;
    bool haveRiver = false;
    for (++i; i < lines.size() && !isDashLine(lines[i]); ++i) {
        const std::string_view line = lines[i];
        if (isCodeLine(line)) break;  // a section's messages: the report has no listing
        const std::string_view word = firstWord(line);
        if (word.empty()) continue;
        if (isNumberWord(word)) {
            // Stations listed before any river/reach heading are dropped.
            if (haveRiver) listing.add(river, reach, common::readSingle(word));
        } else if (line.front() != ' ' && line.find(',') != std::string_view::npos) {
            std::tie(river, reach) = splitAt(line, ",");
            haveRiver = true;
        }
    }
    return listing;
}

}  // namespace

bool isCheckReport(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string first = common::trim(text.substr(0, end));
    // A report's first line, trimmed, begins with the program's name followed by a colon or a
    // comma.
    return startsWith(first, "HYDROVET Program:") || startsWith(first, "HYDROVET Program,");
}

bool isCodeLine(std::string_view line) {
    if (line.size() < 8) return false;
    // The code must be the whole line or be followed by a blank: "NT RC 01 text" passes, "NT RC
    // 012" does not.
    if (line.size() > 8 && line[8] != ' ') return false;
    if (!isUpper(line[0]) || !isUpper(line[1]) || line[2] != ' ' || line[5] != ' ') return false;
    if (!(isUpper(line[3]) || isDigit(line[3])) || !(isUpper(line[4]) || isDigit(line[4]))) return false;
    if (!isDigit(line[6]) || !isDigit(line[7])) return false;
    return std::find(kFamilies.begin(), kFamilies.end(), line.substr(0, 2)) != kFamilies.end();
}

std::vector<checks::Finding> readReportFindings(std::string_view text) {
    const std::vector<std::string_view> lines = splitLines(text);
    const Listing listing = readListing(lines);

    std::vector<checks::Finding> findings;
    // Once a RIVER/REACH: heading sets this, nothing in the loop clears it, so every later finding
    // is read as one of that structure part.
    bool inStructure = false;
    std::string structureRiver, structureReach, structureType;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (startsWith(line, "RIVER/REACH:")) {
            // The heading's text after its twelve characters is split at the first ", " into river
            // and reach; the type is cleared until the structure's TYPE OF STRUCTURE: line.
            std::tie(structureRiver, structureReach) = splitAt(line.substr(12), ", ");
            structureType.clear();
            inStructure = true;
            continue;
        }
        if (startsWith(line, "TYPE OF STRUCTURE:")) {
            structureType = common::trim(line.substr(18));
            continue;
        }
        if (!isCodeLine(line)) continue;

        checks::Finding finding;
        finding.code = std::string(line.substr(0, 8));
        std::size_t first = i;
        // The consecutive RS: and River Station: lines directly above the code line are the
        // finding's location lines and its first lines.
        while (first > 0 && (startsWith(lines[first - 1], "RS:") || startsWith(lines[first - 1], "River Station:")))
            --first;
        bool plainStation = false;
        for (std::size_t k = first; k < i; ++k) {
            const bool rs = startsWith(lines[k], "RS:");
            if (!finding.station) {
                // Only the first location line gives the station; plainStation notes whether it
                // was a River Station: line rather than RS:, and in the structure part such a
                // finding takes no river, reach or structure.
                finding.station = stationAfter(lines[k], rs ? "RS:" : "River Station:");
                plainStation = !rs;
            }
            if (!finding.section) finding.section = sectionNamed(lines[k]);
        }
        // A section named on the code line is used only when no location line names one.
        if (!finding.section) finding.section = sectionNamed(line);
        std::size_t last = i;
        // Continuation lines begin with nine blanks and are not blank; a blank line or any other
        // line ends the message.
        while (last + 1 < lines.size() && startsWith(lines[last + 1], "         ") &&
               !common::trim(lines[last + 1]).empty())
            ++last;
        for (std::size_t k = first; k <= last; ++k) finding.lines.emplace_back(lines[k]);
        // For location lines at indexes 10 and 11 and the code line at 12, first is 10 and
        // reportLine is 11.
        finding.reportLine = static_cast<int>(first) + 1;

        if (inStructure && !plainStation) {
            finding.river = structureRiver;
            finding.reach = structureReach;
            finding.structure = structureType;
        } else if (!inStructure && finding.station) {
            if (const auto riverReach = listing.riverReachOf(*finding.station)) {
                finding.river = riverReach->first;
                finding.reach = riverReach->second;
            }
        }
        findings.push_back(std::move(finding));
        // Resumes after the last continuation line so that none of them is scanned again as a
        // possible code line.
        i = last;
    }
    return findings;
}

std::vector<checks::CheckResult> readReportResults(const std::string& projectBase) {
    std::vector<checks::CheckResult> results;
    if (projectBase.empty()) return results;
    for (const char* suffix : {"nt", "xs", "fw", "br", "mp"}) {
        // The base is joined directly with the suffix, so it must end in the dot: "C:/x/creek."
        // gives "C:/x/creek.nt".
        const std::string path = projectBase + suffix;
        std::ifstream in(path, std::ios::binary);
        // A report that is absent, unreadable or not written by this program is passed over
        // without an error.
        if (!in) continue;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        if (!isCheckReport(text)) continue;
        checks::CheckResult result;
        result.reportPath = path;
        const std::vector<std::string_view> lines = splitLines(text);
        std::size_t last = lines.size();
        while (last > 0 && common::trim(lines[last - 1]).empty()) --last;
        const std::string end = last > 0 ? common::trim(lines[last - 1]) : std::string();
        result.completed = end == (std::string_view(suffix) == "br" ? checks::kStructureReportEnd : checks::kReportEnd);
        result.findings = readReportFindings(text);
        results.push_back(std::move(result));
    }
    return results;
}

FindingRow findingRow(const checks::Finding& f, const LevelTable* levels) {
    auto decoded = [](const std::string& bytes) { return common::fromCp1252(bytes).toStdString(); };
    FindingRow row;
    row.code = decoded(f.code);
    row.family = row.code.substr(0, std::min<std::size_t>(2, row.code.size()));
    // With a null table the level stays empty.
    if (levels != nullptr) row.level = levels->levelText(f.code);
    row.river = decoded(common::trim(f.river));
    row.reach = decoded(common::trim(f.reach));
    row.structure = decoded(common::trim(f.structure));
    ExportedFinding e;
    e.river = row.river;
    e.reach = row.reach;
    e.structure = row.structure;
    e.section = f.section;
    if (f.station) {
        e.stationText = common::trim(common::printedNumber(*f.station));
        row.station = common::readNumber(common::singleText(*f.station));
    }
    // locationText is given a scratch export record holding only the location fields set above.
    row.location = locationText(e);

    // The message's lines: the text on the code line, then the lines after it.
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < f.lines.size(); ++k) {
        // The location lines above the code line are skipped; the text after the code's eight
        // characters and every later line, trimmed, make the message texts.
        if (!startsWith(f.lines[k], f.code)) continue;
        texts.push_back(f.lines[k].size() > 8 ? common::trim(std::string_view(f.lines[k]).substr(8)) : std::string());
        for (std::size_t j = k + 1; j < f.lines.size(); ++j) texts.push_back(common::trim(f.lines[j]));
        break;
    }
    for (const std::string& text : texts) {
        // For a code line with no text, then "This is section 2", then "Manning's n is 0.2", the
        // message is the third line.
        if (text.empty() || isSectionLine(text)) continue;
        row.message = decoded(text);
        break;
    }
    row.profile = decoded(profileOf(texts));
    row.reportLine = f.reportLine;
    // Location lines are counted as well as message lines.
    row.lineCount = static_cast<int>(f.lines.size());
    return row;
}

LocationKey locationKey(const FindingRow& row) {
    // The row's names are already UTF-8, so they are folded directly, without the Windows-1252
    // decoding used by the Listing.
    auto folded = [](const std::string& name) { return QString::fromStdString(name).toCaseFolded().toStdString(); };
    LocationKey key;
    key.river = folded(row.river);
    key.reach = folded(row.reach);
    key.hasStation = row.station.has_value();
    // Without a station the key holds 0 and hasStation false, so within one river and reach such
    // rows sort before every row with a station.
    key.station = row.station.value_or(0.0);
    key.structure = folded(row.structure);
    // The report line breaks ties, so findings at one location keep the order in which the report
    // printed them.
    key.reportLine = row.reportLine;
    return key;
}

bool operator<(const LocationKey& a, const LocationKey& b) {
    return std::tie(a.river, a.reach, a.hasStation, a.station, a.structure, a.reportLine) <
           std::tie(b.river, b.reach, b.hasStation, b.station, b.structure, b.reportLine);
}

bool locationLess(const FindingRow& a, const FindingRow& b) { return locationKey(a) < locationKey(b); }

}  // namespace hydrovet::findings
