/*
 * Checks the byte-string helpers used on fixed-column text. field() takes a 1-based column range
 * clipped to the line, without trimming. trim() drops only spaces. startsWith() and contains() are
 * case-sensitive. toUpper() and equalsNoCase() fold only ASCII letters. stripCr() drops one
 * trailing carriage return, and fromCp1252() turns each byte into one UTF-16 code unit. Every test
 * walks a case table, and SCOPED_TRACE names the failing case.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace hydrovet::common {
namespace {

TEST(TextField, TakesFixedColumns)
{
    struct Case {
        std::string_view line;
        int column;
        int width;
        std::string expected;
    };
    // field(line, column, width) covers column..column+width-1 cut down to 1..size. Column 9 with
    // width 5 on ten characters is 9..13 cut to 9..10, giving "ij". Column 0 with width 3 is 0..2,
    // of which only 1 and 2 exist.
    const Case cases[] = {
        {"abcdefghij", 1, 3, "abc"},
        {"abcdefghij", 4, 3, "def"},
        {"abcdefghij", 8, 3, "hij"},        // ends exactly at the line end
        {"abcdefghij", 9, 5, "ij"},         // clipped at the line end
        {"abcdefghij", 10, 1, "j"},
        {"abcdefghij", 11, 3, ""},          // starts just beyond the end
        {"abcdefghij", 50, 8, ""},          // far beyond the end
        {"", 1, 8, ""},
        {"  1461 7241.44", 1, 8, "  1461 7"},  // not trimmed
        {"  1461 7241.44", 9, 8, "241.44"},
        {"ab  ", 2, 3, "b  "},              // trailing blanks kept
        {"abcdefghij", 0, 3, "ab"},         // column 0: only columns 1 and 2 exist
        {"abcdefghij", -5, 3, ""},          // wholly before column 1
        {"abcdefghij", 3, 0, ""},
        {"abcdefghij", 3, -2, ""},
        {"abcdefghij", 2, 2147483647, "bcdefghij"},  // no overflow of column + width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.column) + "," + std::to_string(c.width));
        // The result is compared as a whole string, so kept leading or trailing blanks make a
        // difference.
        EXPECT_EQ(field(c.line, c.column, c.width), c.expected);
    }
}

TEST(TextTrim, RemovesSpacesOnly)
{
    struct Case {
        std::string_view in;
        std::string expected;
    };
    // Only the space character is removed, at both ends: a tab or CR stops the trim, and a run of
    // spaces alone becomes empty.
    const Case cases[] = {
        {"  River A  ", "River A"},
        {"River A", "River A"},
        {"   ", ""},
        {"", ""},
        {"\tx\t", "\tx\t"},       // tabs are not spaces
        {" \tx\t ", "\tx\t"},
        {" a  b ", "a  b"},       // inner blanks stay
        {"x\r", "x\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + std::string(c.in) + "]");
        EXPECT_EQ(trim(c.in), c.expected);
    }
}

TEST(TextCompare, StartsWithAndContainsAreCaseSensitive)
{
    struct Case {
        std::string_view s;
        std::string_view part;
        bool starts;
        bool has;
    };
    // An empty part is both a prefix and a substring of any text, the empty text included. A part
    // longer than the text never matches.
    const Case cases[] = {
        {"CROSS SECTION", "CROSS", true, true},
        {"CROSS SECTION", "cross", false, false},
        {"CROSS SECTION", "SECTION", false, true},
        {"CROSS SECTION", "", true, true},
        {"", "", true, true},
        {"", "A", false, false},
        {"CROSS", "CROSS SECTION", false, false},   // longer than the text
        {" Weir Embankment Coordinates    num =", " Weir", true, true},
        {"Project in SI units", "SI unit", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + std::string(c.part));
        EXPECT_EQ(startsWith(c.s, c.part), c.starts);
        EXPECT_EQ(contains(c.s, c.part), c.has);
    }
}

TEST(TextCase, UpperAndNoCaseComparisonAreAscii)
{
    // Characters outside a-z, such as digits, the colon and the underscore, stay as they are.
    EXPECT_EQ(toUpper("Friction Slope Method: avg conveyance"), "FRICTION SLOPE METHOD: AVG CONVEYANCE");
    EXPECT_EQ(toUpper("msysObjects_1"), "MSYSOBJECTS_1");
    EXPECT_EQ(toUpper(""), "");
    // Bytes above 0x7F are not folded, so only the ASCII t becomes T.
    EXPECT_EQ(toUpper("\xE9t\xE9"), "\xE9T\xE9");  // 8-bit letters are left alone

    struct Case {
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    // Equal length is required: a trailing blank or an empty side makes the strings differ even
    // when the letters match.
    const Case cases[] = {
        {"Bridge", "BRIDGE", true},
        {"bridge", "Bridge", true},
        {"Bridge", "Bridge ", false},
        {"", "", true},
        {"a", "", false},
        {"\xE9", "\xC9", false},   // not an ASCII letter pair
        {"[", "{", false},          // 0x5B and 0x7B differ by 0x20 but are no letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal);
        // Both argument orders are checked, so the comparison must be symmetric.
        EXPECT_EQ(equalsNoCase(c.b, c.a), c.equal);
    }
}

TEST(TextStripCr, DropsOneTrailingCarriageReturn)
{
    struct Case {
        std::string_view in;
        std::string expected;
    };
    // Only the last character is looked at: one CR at the end is removed, while an inner CR or the
    // first of two trailing CRs stays.
    const Case cases[] = {
        {"line\r", "line"},
        {"line", "line"},
        {"line\r\r", "line\r"},
        {"\r", ""},
        {"", ""},
        {"a\rb", "a\rb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(stripCr(c.in), c.expected);
    }
}

TEST(TextCp1252, DecodesEveryByte)
{
    struct Case {
        unsigned char byte;
        char16_t expected;
    };
    // Each listed byte must decode to exactly one UTF-16 code unit equal to the listed value, 0x00
    // and the 0x80-0x9F range included.
    const Case cases[] = {
        {0x41, u'A'},     {0x00, 0x0000},   {0x7F, 0x007F},
        {0x80, 0x20AC},   {0x81, 0x0081},   {0x82, 0x201A},   {0x83, 0x0192},
        {0x84, 0x201E},   {0x85, 0x2026},   {0x86, 0x2020},   {0x87, 0x2021},
        {0x88, 0x02C6},   {0x89, 0x2030},   {0x8A, 0x0160},   {0x8B, 0x2039},
        {0x8C, 0x0152},   {0x8D, 0x008D},   {0x8E, 0x017D},   {0x8F, 0x008F},
        {0x90, 0x0090},   {0x91, 0x2018},   {0x92, 0x2019},   {0x93, 0x201C},
        {0x94, 0x201D},   {0x95, 0x2022},   {0x96, 0x2013},   {0x97, 0x2014},
        {0x98, 0x02DC},   {0x99, 0x2122},   {0x9A, 0x0161},   {0x9B, 0x203A},
        {0x9C, 0x0153},   {0x9D, 0x009D},   {0x9E, 0x017E},   {0x9F, 0x0178},
        {0xA0, 0x00A0},   {0xB0, 0x00B0},   {0xE9, 0x00E9},   {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        // The string is built from a count and a char, so the 0x00 byte is kept as a real one-byte
        // string rather than ending a C string.
        const std::string bytes(1, static_cast<char>(c.byte));
        const QString decoded = fromCp1252(bytes);
        // ASSERT stops the case before at(0) when the size is wrong, so no out-of-range access
        // follows.
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded.at(0).unicode(), c.expected);
    }
}

TEST(TextCp1252, DecodesAWholeLine)
{
    // The literal is split after \x93 because A is a hex digit and would otherwise be read into
    // the escape.
    const std::string bytes = "Pier \x93" "A\x94 \x96 2\xB0 slope\r\n";
    EXPECT_EQ(fromCp1252(bytes),
              QString::fromUtf8("Pier \u201CA\u201D \u2013 2\u00B0 slope\r\n"));
    // An empty input must decode to an empty QString.
    EXPECT_TRUE(fromCp1252("").isEmpty());
}

}  // namespace
}  // namespace hydrovet::common
