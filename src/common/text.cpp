/*
 * Byte-level helpers for fixed-column 8-bit text: column fields, trimming spaces, case-sensitive
 * and ASCII case-blind tests, and decoding to QString for display.
 */
#include "common/text.h"

#include <algorithm>
#include <array>

namespace hydrovet::common {

std::string field(std::string_view line, int column, int width)
{
    if (width <= 0)
        return {};
    // Work in long long so that column + width cannot overflow.
    const long long first = std::max<long long>(column, 1);
    // "abcdef" at column 3 with width 2 gives first 3, last 4 and so "cd". Column 0 with width 3
    // clips to columns 1 to 2, giving "ab".
    const long long last = std::min<long long>(static_cast<long long>(column) + width - 1,
                                               static_cast<long long>(line.size()));
    if (first > last)
        return {};
    return std::string(line.substr(static_cast<std::size_t>(first - 1),
                                   static_cast<std::size_t>(last - first + 1)));
}

std::string trim(std::string_view s)
{
    // Only ' ' is trimmed; a line of nothing but spaces gives an empty string.
    const auto begin = s.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    const auto end = s.find_last_not_of(' ');
    return std::string(s.substr(begin, end - begin + 1));
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    // substr clips to the length of s, so a prefix longer than s compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view s, std::string_view part)
{
    return s.find(part) != std::string_view::npos;
}

static char upperAscii(char c)
{
    // Only a to z change, with no locale involved, so bytes above 0x7F pass through unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string toUpper(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), upperAscii);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

std::string stripCr(std::string_view line)
{
    // Only one CR is removed, so "a\r\r" keeps "a\r".
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return std::string(line);
}

QString fromCp1252(std::string_view bytes)
{
    // Code points of the bytes 0x80 to 0x9F; the undefined ones keep their own value.
    static constexpr std::array<char16_t, 32> high = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F are looked up in the table at b - 0x80. Every other byte becomes the
        // code point of its own value.
        out.append(QChar(b >= 0x80 && b <= 0x9F ? high[b - 0x80] : static_cast<char16_t>(b)));
    }
    return out;
}

}  // namespace hydrovet::common
