#include "common/numbers.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hydrovet::common {
namespace {

TEST(NumbersReadNumber, FollowsTheReadingRule)
{
    struct Case {
        std::string_view field;
        double expected;
    };
    const Case cases[] = {
        {".5", 0.5},
        {"-.5", -0.5},
        {"+2.25", 2.25},
        {"1 2 3", 123.0},
        {"  -  1 . 5  ", -1.5},       // blanks between sign, digits and point
        {"12.5abc", 12.5},
        {"1E3", 1000.0},
        {"1e3", 1000.0},
        {"1D2", 100.0},
        {"1d-2", 0.01},
        {"2.5E+2", 250.0},
        {"1 E 3", 1000.0},
        {"1E", 1.0},                  // exponent letter without digits
        {"1E+", 1.0},
        {"1E-x", 1.0},
        {"1E5.5", 100000.0},          // a point cannot follow the exponent
        {"7.", 7.0},
        {"1.2.3", 1.2},
        {"5-", 5.0},
        {"abc", 0.0},
        {"", 0.0},
        {"      ", 0.0},
        {"--5", 0.0},
        {"+-5", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {".E5", 0.0},
        {"E5", 0.0},
        {"-0", 0.0},
        {"0.000", 0.0},
        {"\t42\t", 42.0},
        {"-99999.99", -99999.99},
        {"*121724.00  *", 0.0},       // an overflowed HEC-RAS field starts with a star
        {"121724.00  *", 121724.0},
        {"1E999", std::numeric_limits<double>::infinity()},
        {"-1D400", -std::numeric_limits<double>::infinity()},
        {"1E-999", 0.0},
        {"0.0000000000001E-320", 0.0},
        {"0E99999", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + std::string(c.field) + "]");
        const double value = readNumber(c.field);
        EXPECT_EQ(value, c.expected);
        EXPECT_FALSE(std::signbit(value) && value == 0.0) << "negative zero";
    }
}

TEST(NumbersReadNumber, ConvertsWithCorrectRounding)
{
    // The value is the double nearest to the decimal text, as the compiler reads a literal.
    EXPECT_EQ(readNumber("0.1"), 0.1);
    EXPECT_EQ(readNumber("7241.44"), 7241.44);
    EXPECT_EQ(readNumber("2.675"), 2.675);
    EXPECT_EQ(readNumber("1.7976931348623157E308"), 1.7976931348623157e308);
    EXPECT_EQ(readNumber("4.9406564584124654D-324"), 4.9406564584124654e-324);
    EXPECT_EQ(readNumber("123456789012345678901234567890"), 123456789012345678901234567890.0);
    EXPECT_EQ(readSingle("0.035"), 0.035f);
    EXPECT_EQ(readSingle("-8888.88"), -8888.88f);
    EXPECT_EQ(readSingle("1 2 3.5"), 123.5f);
}

TEST(NumbersReadNumber, ColumnsDecideWhatANumberIs)
{
    // HEC-RAS writes numbers in fixed columns that may touch each other: the line holds 1461 in
    // the first 8-character field and 7241.44 over the next one. Because blanks inside a field are
    // ignored, the digits of a neighbouring field that fall inside a field become part of its number.
    const std::string line = "  1461 7241.44";
    EXPECT_EQ(readNumber(line), 14617241.44);
    EXPECT_EQ(field(line, 1, 8), "  1461 7");
    EXPECT_EQ(readNumber(field(line, 1, 8)), 14617.0);
    EXPECT_EQ(readNumber(field(line, 9, 8)), 241.44);
    EXPECT_EQ(readNumber(field(line, 1, 7)), 1461.0);
    EXPECT_EQ(readNumber(field(line, 8, 7)), 7241.44);
}

TEST(NumbersRounding, RoundsHalvesToEven)
{
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {
        {0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},    {3.5, 4.0},   {-0.5, -0.0},
        {-1.5, -2.0}, {-2.5, -2.0}, {2.4999, 2.0}, {2.5001, 3.0}, {7.0, 7.0},
        {-7.6, -8.0}, {32767.5, 32768.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundHalfEven(c.value), c.expected);
    }
}

TEST(NumbersRounding, ToInt16RefusesWhatDoesNotFit)
{
    struct Case {
        double value;
        std::optional<std::int16_t> expected;
    };
    const Case cases[] = {
        {0.0, 0},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {32767.0, 32767},
        {32767.4, 32767},
        {32767.5, std::nullopt},       // rounds to 32768
        {32768.0, std::nullopt},
        {-32768.0, -32768},
        {-32768.5, -32768},            // the even neighbour fits
        {-32769.0, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toInt16(c.value), c.expected);
    }
}

TEST(NumbersRounding, ToInt32RefusesWhatDoesNotFit)
{
    struct Case {
        double value;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        {32768.0, 32768},
        {-40000.5, -40000},
        {2147483647.0, 2147483647},
        {2147483647.5, std::nullopt},
        {-2147483648.0, -2147483647 - 1},
        {-2147483648.5, -2147483647 - 1},
        {-2147483649.0, std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toInt32(c.value), c.expected);
    }
}

TEST(NumbersReadInteger, RoundsTheNumberHalfToEven)
{
    struct Case {
        std::string_view field;
        int expected;
    };
    const Case cases[] = {
        {"  1461", 1461}, {"2.5", 2},    {"3.5", 4},      {"-2.5", -2},
        {"12.6x", 13},    {"abc", 0},    {"", 0},         {"40000", 40000},  // not narrowed to 16 bits
        {"1E3", 1000},    {"-0.4", 0},   {"2147483647", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + std::string(c.field) + "]");
        EXPECT_EQ(readInteger(c.field), c.expected);
    }
    EXPECT_THROW(readInteger("2147483648"), std::out_of_range);
    EXPECT_THROW(readInteger("-1E10"), std::out_of_range);
    EXPECT_THROW(readInteger("1E999"), std::out_of_range);
}

TEST(NumbersSingleText, WritesTheShortestForm)
{
    struct Case {
        float value;
        std::string expected;
    };
    const Case cases[] = {
        {2.5f, "2.5"},
        {100.0f, "100"},
        {0.035f, "0.035"},
        {1234.5f, "1234.5"},
        {-8888.88f, "-8888.88"},
        {4.0f, "4"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0e-3f, "0.001"},
        {1.0f / 3.0f, "0.3333333"},     // 0.33333334 needs 8 digits: rounded to 7
        {2.0f / 3.0f, "0.6666667"},
        {-1.0f / 3.0f, "-0.3333333"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1e-5f, "0.00001"},             // lower end of plain notation
        {1.5e-5f, "0.000015"},
        {9.9e-6f, "9.9E-06"},
        {1.5e-6f, "1.5E-06"},
        {9999999.0f, "9999999"},        // upper end of plain notation
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {16777217.0f, "1.677722E+07"},  // the float holds 16777216
        {1e8f, "1E+08"},
        {-2.5e10f, "-2.5E+10"},
        {3.4028235e38f, "3.402823E+38"},
        {1.17549435e-38f, "1.175494E-38"},
        {1e-45f, "1E-45"},              // smallest subnormal
        {123456.7f, "123456.7"},
        {0.1234567f, "0.1234567"},
        {-99999.99f, "-99999.99"},
        {7241.44f, "7241.44"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(singleText(c.value), c.expected);
    }
}

TEST(NumbersSingleText, RoundingToSevenDigitsCanCarry)
{
    // Floats that need 8 or 9 digits to be reproduced are cut to 7, and the carry may reach the
    // leading digit and the exponent.
    EXPECT_EQ(singleText(0.99999994f), "0.9999999");    // 1 - 2^-24 needs 8 digits
    EXPECT_EQ(singleText(9.9999995e-17f), "1E-16");     // 9.99999951e-17 carries into 1E-16
    EXPECT_EQ(singleText(12999999.0f), "1.3E+07");
    EXPECT_EQ(singleText(10000001.0f), "1E+07");
    EXPECT_EQ(singleText(9999999.0f), "9999999");
}

TEST(NumbersPrintedNumber, WritesANumberItem)
{
    struct Case {
        float value;
        std::string expected;
    };
    const Case cases[] = {
        {1234.5f, " 1234.5 "},
        {0.035f, " .035 "},
        {4.0f, " 4 "},
        {0.5f, " .5 "},
        {-8888.88f, "-8888.88 "},
        {-0.5f, "-.5 "},
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {1.0f, " 1 "},
        {-1.0f / 3.0f, "-.3333333 "},
        {1e8f, " 1E+08 "},
        {1.5e-6f, " 1.5E-06 "},
        {-1.5e-6f, "-1.5E-06 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.expected + "]");
        EXPECT_EQ(printedNumber(c.value), c.expected);
    }
}

TEST(NumbersPrintedNumber, WritesNullForAMissingValue)
{
    EXPECT_EQ(printedNumber(std::optional<float>()), "Null");
    EXPECT_EQ(printedNumber(std::optional<float>(0.035f)), " .035 ");
}

TEST(NumbersFormatNumber, AppliesThePatterns)
{
    struct Case {
        double value;
        std::string_view pattern;
        std::string expected;
    };
    const Case cases[] = {
        {0.5, "####0.00", "0.50"},
        {1234.567, "####0.00", "1234.57"},
        {-0.5, "####0.00", "-0.50"},
        {123456.789, "####0.00", "123456.79"},  // integer digits are never cut
        {0.0, "####0.00", "0.00"},
        {-0.004, "####0.00", "0.00"},           // rounds to zero: no minus
        {-0.005, "####0.00", "-0.01"},
        {99.995, "####0.00", "100.00"},         // carry through every digit
        {9.999, "###0.00", "10.00"},
        {0.125, "###0.00", "0.13"},             // half away from zero
        {-0.125, "###0.00", "-0.13"},
        {2.675, "###0.00", "2.68"},             // 2.67499999... as a double, 2.675 as written
        {static_cast<double>(1.005f), "##0.00", "1.00"},  // 1.00499999523 as a double
        {5.0, "##0.00", "5.00"},
        {0.5, "##.#0", ".50"},
        {12.345, "##.#0", "12.35"},
        {-0.25, "##.#0", "-.25"},
        {0.0, "##.#0", ".00"},
        {0.996, "##.#0", "1.00"},
        {1234.5, "####.#0", "1234.50"},
        {0.07, "####.#0", ".07"},
        {1e20, "##0.00", "100000000000000000000.00"},
        {1.23456789012345678e-10, "##0.00", "0.00"},
        {0.0049999999999999, "##0.00", "0.00"},
        {1.5, "0", "2"},                        // no decimals
        {2.5, "#", "3"},
        {0.4, "#", ""},                         // no digit asked for
        {7.0, "000.0", "007.0"},                // minimum integer digits
        {0.23456, ".###", ".235"},
        {1.23456, ".###", "1.235"},             // integer digits still print
        // '#' after the point: an optional decimal, printed only when it is not a trailing zero.
        {0.5, "####0.#0", "0.50"},
        {1234.567, "####0.#0", "1234.57"},
        {20.0, "####0.#0", "20.00"},
        {0.25, "####0.0", "0.3"},
        {-0.04, "####0.0", "0.0"},
        {12.0, "####0.0", "12.0"},
        {0.5, "####.0", ".5"},
        {0.0, "####.0", ".0"},
        {30.0, "####.0", "30.0"},
        {1.5, "####0.00#", "1.50"},
        {1.2345, "####0.00#", "1.235"},           // three decimals when the third is not 0
        {1.2304, "####0.00#", "1.23"},            // a trailing 0 of the optional decimal goes
        {0.0, "####0.00#", "0.00"},
        {-2.0005, "####0.00#", "-2.001"},
        {0.5, ".###", ".5"},
        {2.0, "0.#", "2"},                        // no decimal left: no point
        {std::numeric_limits<double>::quiet_NaN(), "##0.00", "NaN"},
        {-std::numeric_limits<double>::infinity(), "##0.00", "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.expected);
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected);
    }
}

TEST(NumbersFormatNumber, RefusesPatternsItCannotRead)
{
    for (const std::string_view pattern : {"", ".", "0.", "#,##0.00", "0.00%", "0.0.0", "0.00E+00", " 0.00", "abc"}) {
        SCOPED_TRACE("[" + std::string(pattern) + "]");
        EXPECT_THROW(formatNumber(1.0, pattern), std::invalid_argument);
    }
}

}  // namespace
}  // namespace hydrovet::common
