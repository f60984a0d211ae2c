/*
 * Reads a check report's header to find the profiles the report was written with, and turns their
 * names into profile numbers of the current extraction. reportProfiles splits the start of the
 * text into at most 20 lines and decides from the first line whether this is the multiple profile
 * report. It then hands the text after the first "Selected profiles: " line to readMultiple or to
 * readNaturalFloodway. Both parsers try candidate splits against profileNumber, which compares
 * trimmed names with state.profileNames. The chosen names go through add, which files each one
 * either as a numbered profile or as missing.
 */
#include "plots/report_profiles.h"

#include <optional>

#include "common/text.h"

namespace hydrovet::plots {

namespace {

constexpr std::string_view kProfileLine = "Selected profiles: ";
// A profile line below this many header lines is never seen.
constexpr int kHeaderLines = 20;

// The lines of the header, without their line ends.
std::vector<std::string_view> headerLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    // The `<=` lets an empty last line be read, so "a\n" gives "a" and "".
    while (at <= text.size() && static_cast<int>(lines.size()) < kHeaderLines) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        if (end == text.size()) break;
        // A "\r\n" pair counts as one line end, so "a\r\nb" gives "a" and "b" with no empty line
        // between them.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// The profile number whose list entry is `name`, with or without the entry's first character.
std::optional<int> profileNumber(const app::WorkingState& state, std::string_view name) {
    const std::string wanted = common::trim(name);
    if (wanted.empty()) return std::nullopt;
    for (std::size_t k = 0; k < state.profileNames.size(); ++k) {
        const std::string entry = common::trim(state.profileNames[k]);
        // The result is the 1-based list position. An entry "#Q100" matches the name "Q100"
        // through its second comparison. A one-character entry is only ever compared whole.
        if (entry == wanted || (entry.size() > 1 && common::trim(entry.substr(1)) == wanted))
            return static_cast<int>(k + 1);
    }
    return std::nullopt;
}

// A blank name is dropped; any other unknown name is kept, trimmed, in `missing`.
void add(ReportProfiles& out, const app::WorkingState& state, std::string_view name, bool floodway) {
    if (const auto number = profileNumber(state, name))
        out.profiles.push_back({*number, floodway});
    else if (!common::trim(name).empty())
        out.missing.push_back(common::trim(name));
}

// "natural;floodway": the split at the ";" that leaves two known names, else the whole text as
// one name when it is known, else the split at the first ";".
void readNaturalFloodway(ReportProfiles& out, const app::WorkingState& state, std::string_view names) {
    // Each ";" is tried in turn because a name may itself hold ";". If "A;B" and "C" are known,
    // "A;B;C" fails at the first ";" (when "A" is unknown) and splits at the second.
    for (std::size_t semicolon = names.find(';'); semicolon != std::string_view::npos;
         semicolon = names.find(';', semicolon + 1)) {
        const std::string_view natural = names.substr(0, semicolon);
        const std::string_view floodway = names.substr(semicolon + 1);
        if (profileNumber(state, natural) && profileNumber(state, floodway)) {
            add(out, state, natural, false);
            add(out, state, floodway, true);
            return;
        }
    }
    const std::size_t semicolon = names.find(';');
    // If no split gives two known names, the text is taken as one natural name when it has no ";"
    // or is itself known. Otherwise the first ";" is used and the unknown half lands in `missing`.
    if (semicolon == std::string_view::npos || profileNumber(state, names)) {
        add(out, state, names, false);
        return;
    }
    add(out, state, names.substr(0, semicolon), false);
    add(out, state, names.substr(semicolon + 1), true);
}

// "a,b,c": at each place the longest known name followed by "," or the end, else the text up to
// the next ",".
void readMultiple(ReportProfiles& out, const app::WorkingState& state, std::string_view names) {
    std::size_t at = 0;
    while (at < names.size()) {
        std::size_t best = std::string_view::npos;
        // Every "," from `at` is tried, and the last one whose preceding text is a known name
        // wins, so a name holding commas stays whole.
        for (std::size_t end = names.find(',', at);; end = names.find(',', end + 1)) {
            const std::size_t stop = end == std::string_view::npos ? names.size() : end;
            if (profileNumber(state, names.substr(at, stop - at))) best = stop;
            if (end == std::string_view::npos) break;
        }
        if (best == std::string_view::npos) {
            best = names.find(',', at);
            if (best == std::string_view::npos) best = names.size();
        }
        add(out, state, names.substr(at, best - at), false);
        // This steps past the ","; at the end of the text `at` exceeds the size and the loop
        // stops.
        at = best + 1;
    }
}

}  // namespace

ReportProfiles reportProfiles(std::string_view reportText, const app::WorkingState& state) {
    ReportProfiles out;
    const std::vector<std::string_view> lines = headerLines(reportText);
    if (lines.empty()) return out;
    // The title is matched case-insensitively on the first header line only.
    out.multiple = common::toUpper(lines.front()).find("MULTIPLE PROFILE") != std::string::npos;
    for (const std::string_view line : lines) {
        if (!common::startsWith(line, kProfileLine)) continue;
        out.hasProfileLine = true;
        const std::string_view names = line.substr(kProfileLine.size());
        if (out.multiple)
            readMultiple(out, state, names);
        else
            readNaturalFloodway(out, state, names);
        // Only the first profile line is read.
        break;
    }
    return out;
}

}  // namespace hydrovet::plots
