/*
 * Text helpers of the report readers: tests and keys of report lines, name and location texts,
 * profile numbering, fixed-column numbers with range checks, and the reading of star-framed output
 * lines. tightStarLayout turns value fields into a StarLayout. readStarFields uses isAligned to
 * choose between the fixed columns and the cells that splitStars cuts out. The integer readers
 * throw ReportFormatError when a number does not fit, and the message names the field's text.
 */
#include "extract/report/report_text.h"

#include "common/numbers.h"
#include "common/text.h"
#include "extract/report/line_source.h"

#include <algorithm>
#include <cstddef>

namespace hydrovet::extract {

using common::field;
using common::trim;

bool isStarLine(std::string_view text)
{
    // all_of over an empty range is true, so an empty line also counts as a star line.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '*'; });
}

int lastInStr(std::string_view text, std::string_view searched)
{
    // An empty `searched` would otherwise match at the end of the text, and a longer one can never
    // match, so both cases return 0 at once.
    if (searched.empty() || searched.size() > text.size())
        return 0;
    const std::string upperText = common::toUpper(text);
    const std::string upperSearched = common::toUpper(searched);
    const auto pos = upperText.rfind(upperSearched);
    // rfind gives a 0-based position, and adding 1 keeps 0 free to mean absent: "ab" in "xabab" is
    // found at 3 and returned as 4.
    return pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
}

std::string removeApostrophes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\'')
            out.push_back(c);
    return out;
}

std::string fixDoubleStar(std::string_view text)
{
    std::string out(text);
    // Only the first pair is changed: "***" becomes "* *", while "****" becomes "* **" and keeps
    // its second pair.
    const auto pos = out.find("**");
    if (pos != std::string::npos)
        out[pos + 1] = ' ';
    return out;
}

int profileIndex(std::vector<std::string>& titles, const std::string& title)
{
    // A linear search with exact, case-sensitive comparison, so titles that differ only in spaces
    // or case get separate numbers.
    const auto found = std::find(titles.begin(), titles.end(), title);
    if (found != titles.end())
        return static_cast<int>(found - titles.begin()) + 1;
    // A new title gets the size after the append: with {"PF 1"} already known, "PF 2" is numbered
    // 2.
    titles.push_back(title);
    return static_cast<int>(titles.size());
}

std::string lineKey(std::string_view line, bool outputTitles)
{
    std::string key;
    // Only the first colon counts, so a value after it that holds another colon does not change
    // the key.
    const auto colon = line.find(':');
    if (colon != std::string_view::npos)
        key = trim(line.substr(0, colon));
    else
        key = trim(field(trim(line), 1, 24));
    if (outputTitles) {
        // Each title is tested against the whole line, not the key, and a later match overwrites
        // an earlier one.
        for (const char* title : {"CROSS SECTION OUTPUT", "BRIDGE OUTPUT", "CULVERT OUTPUT",
                                  "INLINE STRUCTURE OUTPUT", "MULTIPLE OPENING OUTPUT"}) {
            if (common::contains(line, title))
                key = title;
        }
    }
    return key;
}

std::string locationKey(std::string_view river, std::string_view reach, float station)
{
    return trim(river) + "-" + trim(reach) + "-" + common::singleText(station);
}

std::vector<std::string> splitStars(std::string_view line)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Each "*" closes a piece, so n stars give n+1 pieces: "*a**b*" gives "", "a", "", "b", "".
    while (true) {
        const auto star = line.find('*', start);
        if (star == std::string_view::npos) {
            pieces.emplace_back(line.substr(start));
            return pieces;
        }
        pieces.emplace_back(line.substr(start, star - start));
        start = star + 1;
    }
}

float singleAt(std::string_view line, int column, int width)
{
    return common::readSingle(field(line, column, width));
}

double doubleAt(std::string_view line, int column, int width)
{
    return common::readNumber(field(line, column, width));
}

int integerAt(std::string_view line, int column, int width)
{
    // An empty result from toInt32 means the rounded number is out of range. The field's text is
    // then put into the error for the failure message.
    const auto value = common::toInt32(common::readNumber(field(line, column, width)));
    if (!value)
        throw ReportFormatError("the number \"" + trim(field(line, column, width))
                                + "\" is too large for a count");
    return *value;
}

int integer16At(std::string_view line, int column, int width)
{
    // The same as integerAt, but limited to the 16-bit range.
    const auto value = common::toInt16(common::readNumber(field(line, column, width)));
    if (!value)
        throw ReportFormatError("the number \"" + trim(field(line, column, width))
                                + "\" is too large for an integer field");
    return *value;
}

StarLayout tightStarLayout(const std::vector<std::pair<int, int>>& valueFields)
{
    StarLayout layout;
    // The separator in column 1 makes cell 0 the text before it, which is empty on a well-aligned
    // line.
    layout.separators.push_back(1);
    for (const auto& [column, width] : valueFields) {
        layout.separators.push_back(column - 1);
        // Each value is bracketed by the column just before it and the column just after its last
        // character.
        layout.separators.push_back(column + width);
    }
    std::sort(layout.separators.begin(), layout.separators.end());
    // Sorting and removing duplicates merge the shared separator of two adjacent cells. For
    // example, (3,5) and (10,4) give 1, 2, 8, 9 and 14.
    layout.separators.erase(std::unique(layout.separators.begin(), layout.separators.end()),
                            layout.separators.end());
    for (const auto& valueField : valueFields) {
        const int column = valueField.first;
        // The cell of a value is the number of separators to the left of its column. In the
        // example, the value at 3 has separators 1 and 2 before it and lies in cell 2; the value
        // at 10 has four before it and lies in cell 4.
        const auto cell = std::count_if(layout.separators.begin(), layout.separators.end(),
                                        [column](int s) { return s < column; });
        layout.values.push_back({column, valueField.second, static_cast<int>(cell)});
    }
    return layout;
}

bool isAligned(std::string_view line, const StarLayout& layout)
{
    const auto stars = std::count(line.begin(), line.end(), '*');
    // An extra or missing "*" anywhere in the line makes it unaligned, even when every separator
    // column holds a "*".
    if (stars != static_cast<std::ptrdiff_t>(layout.separators.size()))
        return false;
    return std::all_of(layout.separators.begin(), layout.separators.end(), [line](int column) {
        // A line too short to reach a separator column counts as unaligned instead of being read
        // out of range.
        return column >= 1 && static_cast<std::size_t>(column) <= line.size() && line[column - 1] == '*';
    });
}

std::vector<std::string> readStarFields(std::string_view line, const StarLayout& layout)
{
    std::vector<std::string> out;
    out.reserve(layout.values.size());
    if (isAligned(line, layout)) {
        for (const auto& value : layout.values)
            out.push_back(field(line, value.column, value.width));
        return out;
    }
    // Fallback for lines whose separators were pushed right: each value is taken from its numbered
    // cell, and it is empty when the line has fewer cells.
    const auto cells = splitStars(line);
    for (const auto& value : layout.values)
        out.push_back(value.cell >= 0 && static_cast<std::size_t>(value.cell) < cells.size()
                          ? cells[static_cast<std::size_t>(value.cell)]
                          : std::string());
    return out;
}

}  // namespace hydrovet::extract
