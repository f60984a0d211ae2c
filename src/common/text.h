#pragma once

// Text helpers shared by the readers of the HEC-RAS files and by the checks.
//
// The HEC-RAS report, plan and geometry files and our check reports are 8-bit text. They are kept
// as bytes in std::string; fromCp1252 decodes them only when they are shown.

#include <QString>

#include <string>
#include <string_view>

namespace hydrovet::common {

// The fixed-column field of a line: the `width` characters starting at the 1-based `column`,
// not trimmed, clipped at the end of the line, empty when `column` lies beyond it.
// Only the part of columns column .. column+width-1 that exists in the line is returned, so a
// column below 1 clips at the start of the line; a width of 0 or less gives an empty field.
std::string field(std::string_view line, int column, int width);

// Removes leading and trailing spaces. Tabs and other white space are kept.
std::string trim(std::string_view s);

// Case-sensitive tests.
bool startsWith(std::string_view s, std::string_view prefix);
bool contains(std::string_view s, std::string_view part);

// ASCII upper case; bytes outside a-z are unchanged.
std::string toUpper(std::string_view s);

// Comparison that ignores the case of ASCII letters.
bool equalsNoCase(std::string_view a, std::string_view b);

// Drops one trailing carriage return (HEC-RAS files end their lines with CR LF).
std::string stripCr(std::string_view line);

// Decodes Windows-1252 8-bit text for display. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code point of the same value.
QString fromCp1252(std::string_view bytes);

}  // namespace hydrovet::common
