// Small text functions of the report readers: star lines, keys, names, profile numbers, and
// the reading of "*"-framed output lines whose values overflow their columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hydrovet::extract {

// True when every character of `text` is "*"; true for an empty text.
bool isStarLine(std::string_view text);

// The 1-based position of the last occurrence of `searched` in `text`, without regard to
// ASCII case; 0 when `searched` is empty or absent.
int lastInStr(std::string_view text, std::string_view searched);

// `text` with every apostrophe removed (names are later compared and written without them).
std::string removeApostrophes(std::string_view text);

// `text` with its first "**" replaced by "* ".
std::string fixDoubleStar(std::string_view text);

// The 1-based position of `title` in `titles`, appending it when it is not there yet (exact
// comparison). Profile numbers so follow the order in which titles first appear.
int profileIndex(std::vector<std::string>& titles, const std::string& title);

// The key of a report line: the trimmed text before the first colon, or, without a colon, the
// trimmed first 24 characters of the trimmed line. With `outputTitles`, a line containing
// "CROSS SECTION OUTPUT", "BRIDGE OUTPUT", "CULVERT OUTPUT", "INLINE STRUCTURE OUTPUT" or
// "MULTIPLE OPENING OUTPUT" has that text as key (the last of them found, in this order).
std::string lineKey(std::string_view line, bool outputTitles);

// The location key: trimmed river "-" trimmed reach "-" the station as shortest single text.
std::string locationKey(std::string_view river, std::string_view reach, float station);

// The pieces of `line` between "*" characters, numbered from 0 (the text before the first "*").
std::vector<std::string> splitStars(std::string_view line);

// Fixed-column numbers of a report line.
float singleAt(std::string_view line, int column, int width);
double doubleAt(std::string_view line, int column, int width);
// An integer (number rounded half to even); throws ReportFormatError when it does not fit 32 bits.
int integerAt(std::string_view line, int column, int width);
// An integer for a 16-bit field; throws ReportFormatError when it does not fit.
int integer16At(std::string_view line, int column, int width);

// The layout of a "*"-framed output line: where its "*" separators stand when every value fits
// its cell, and for each value its fixed field and the number of the cell that holds it (cells
// are the pieces between separators, numbered from 0 as by splitStars).
struct StarLayout {
    struct Value {
        int column;
        int width;
        int cell;
    };
    std::vector<int> separators;  // 1-based columns of the "*" of a well-aligned line
    std::vector<Value> values;
};

// A layout whose value cells are framed tightly: a separator in column 1, and for a value at
// (column, width) one just before and one just after it. Cells are counted from these.
StarLayout tightStarLayout(const std::vector<std::pair<int, int>>& valueFields);

// The value fields of an output line. A well-aligned line (a "*" at every separator column of
// the layout and no other "*") is read at the fixed columns. HEC-RAS pushes the separators to
// the right when a value is wider than its cell ("*121724.00  *"); the fixed columns of such a
// line hold pieces of the wrong values, so each value is then taken from its cell between the
// separators instead (empty when the line has fewer cells).
std::vector<std::string> readStarFields(std::string_view line, const StarLayout& layout);

// True when `line` has its separators where `layout` puts them.
bool isAligned(std::string_view line, const StarLayout& layout);

}  // namespace hydrovet::extract
