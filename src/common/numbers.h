#pragma once

// Number helpers shared by the readers of the HEC-RAS files and by the checks: the numeric-reading
// rule of the readers, rounding to integers, and the written forms of numbers in check reports.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hydrovet::common {

// Reads a number from a field of a HEC-RAS file. Blanks (space, tab, line feed, carriage return)
// anywhere in the field are ignored. Then an optional sign, digits, an optional decimal point with
// digits and an optional exponent (letter E or D in either case, optional sign, digits) are taken;
// reading stops at the first character that cannot continue the number. An exponent letter without
// digits after it is not part of the number ("1E" reads 1). A field without a number gives 0.
// The collected text is converted with correct rounding, so the value is the double nearest to the
// decimal text. A value too large for a double reads as an infinity, one too small as 0.
// Examples: ".5" 0.5, "-.5" -0.5, "1 2 3" 123, "12.5abc" 12.5, "1D2" 100, "--5" 0, "abc" 0.
double readNumber(std::string_view field);

// readNumber held as single precision.
float readSingle(std::string_view field);

// Rounds to the nearest integer, halves to the even one (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);

// The value rounded half to even, or nullopt when that does not fit the integer type (or is NaN).
std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);

// An integer read from a field: readNumber rounded half to even. The result is a 32-bit integer and
// is not narrowed further: a caller whose target is a 16-bit integer uses toInt16(readNumber(...))
// and treats nullopt as the overflow it is. Throws std::out_of_range when the rounded value does not
// fit a 32-bit integer, so that the reading procedure fails as a whole.
int readInteger(std::string_view field);

// The shortest decimal text of a single-precision value, as a number joined into text:
// "2.5", "100", "0.035", "-8888.88", "4", "0". At most 7 significant digits: the fewest digits that
// reproduce the float when that is 7 or fewer, else the value rounded to 7 significant digits
// (exact ties to even) without trailing zeros. Plain notation when 1E-05 <= |v| < 1E+07 after that
// rounding, otherwise a mantissa, "E", the exponent's sign and at least two exponent digits
// ("1E+08", "1.5E-06", "1.234568E+07"). -0 gives "0"; NaN and infinities give "NaN", "Infinity"
// and "-Infinity".
// This text is for people to read. It may not reproduce the float, so it must never be used to
// find a row again: bind the float itself in a query.
std::string singleText(float value);

// The printed-number form of a number item in a check report: one blank (or "-" for a negative
// value), the digits of singleText(|v|) without a zero before the decimal point when |v| < 1, and
// one trailing blank: " 1234.5 ", " .035 ", " 4 ", "-.5 ", " 0 ".
std::string printedNumber(float value);

// As above; a database Null written as a number item gives "Null".
std::string printedNumber(std::optional<float> value);

// A number in a numeric pattern such as "####0.00", "###0.00", "##0.00", "##.#0" or "####.#0".
// A pattern is '#' and '0' placeholders, optionally followed by '.' and one or more '#' or '0'
// placeholders. The number of '0' before the point is the minimum count of integer digits (the
// integer digits are never truncated). After the point the value is rounded to as many decimals as
// there are placeholders; those up to the last '0' always print (padded with zeros), a '#' after
// the last '0' prints only when it is not a trailing zero, and the point goes when no decimal is
// left. So "####0.00" gives "0.50" for 0.5, "##.#0" and "####0.#0" give ".50" and "0.50",
// "####0.0" gives "0.5", "####.0" gives ".5", and "####0.00#" gives "1.50" for 1.5 and "1.235" for
// 1.2345.
// Rounding is half away from zero applied to the value as written with 15 significant digits:
// 0.125 gives "0.13" and 2.675 gives "2.68", but a float 1.005f, which is 1.00499999523... as a
// double, gives "1.00". A negative value that rounds to zero prints without the minus.
// NaN and infinities give "NaN", "Infinity" and "-Infinity".
// Throws std::invalid_argument for a pattern outside this form.
std::string formatNumber(double value, std::string_view pattern);

}  // namespace hydrovet::common
