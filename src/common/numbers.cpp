/*
 * Turns numeric field text into doubles, and numbers back into report text. readNumber walks a
 * field with FieldCursor and gathers the sign and the integer, fraction and exponent digits. It
 * rebuilds them as text that std::from_chars accepts, and settles a range error by the decimal
 * magnitude of that text. readSingle, readInteger, toInt16 and toInt32 build on its result. The
 * writers share Scientific, the digits and exponent that std::to_chars gives in scientific form:
 * singleText lays them out, printedNumber wraps singleText, and formatNumber rounds them decimally
 * as a pattern asks.
 */
#include "common/numbers.h"

#include <algorithm>
#include <charconv>
#include <cfenv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace hydrovet::common {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Walks a field character by character, skipping blanks, so that "1 2 3" reads as "123".
class FieldCursor {
public:
    explicit FieldCursor(std::string_view text) : text_(text) { skipBlanks(); }
    bool atEnd() const { return pos_ >= text_.size(); }
    // At the end peek() gives '\0', which no test in readNumber accepts, so every reading loop
    // stops there without its own end check.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    // Moving on also passes every blank that follows, so in "1 2 3" peek() shows '1', '2' and '3'
    // in turn.
    void next()
    {
        ++pos_;
        skipBlanks();
    }

private:
    void skipBlanks()
    {
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Decimal magnitude of the first significant digit of a mantissa ("123" is 2, "0.05" is -2),
// used to tell an overflow from an underflow when the conversion reports a range error.
long long leadingMagnitude(const std::string& intDigits, const std::string& fracDigits)
{
    // "00120" has its first nonzero digit at index 2 and gives 5 - 2 - 1 = 2.
    const auto firstInt = intDigits.find_first_not_of('0');
    if (firstInt != std::string::npos)
        return static_cast<long long>(intDigits.size() - firstInt) - 1;
    const auto firstFrac = fracDigits.find_first_not_of('0');
    return -static_cast<long long>(firstFrac) - 1;
}

// Digits and decimal exponent of a positive finite value in scientific form: d.ddd x 10^exponent.
struct Scientific {
    std::string digits;
    int exponent = 0;
};

Scientific splitScientific(const char* first, const char* last)
{
    Scientific s;
    const char* p = first;
    // "1.25e+03" gives digits "125". The exponent is read after the 'e', past any '+'
    // (std::from_chars would not accept it), so it is 3.
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.')
            s.digits += *p;
    }
    if (p != last)
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, last, s.exponent);
    return s;
}

// Shortest digits that reproduce the float.
Scientific shortestDigits(float value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return splitScientific(buf, r.ptr);
}

// The exact value rounded to `significant` digits (ties to even, as the C library prints).
Scientific roundedDigits(double value, int significant)
{
    char buf[64];
    // The precision counts the digits after the point, so significant - 1: with 7 significant
    // digits, 12345678 gives "1.234568e+07".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                 significant - 1);
    return splitScientific(buf, r.ptr);
}

std::string nonFiniteText(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

double readNumber(std::string_view field)
{
    FieldCursor in(field);
    bool negative = false;
    // Only one sign is taken. In "--5" the second '-' is neither a digit nor a point, so no digits
    // are gathered and the field reads 0.
    if (in.peek() == '+' || in.peek() == '-') {
        negative = in.peek() == '-';
        in.next();
    }
    std::string intDigits;
    std::string fracDigits;
    while (isDigit(in.peek())) {
        intDigits += in.peek();
        in.next();
    }
    if (in.peek() == '.') {
        in.next();
        while (isDigit(in.peek())) {
            fracDigits += in.peek();
            in.next();
        }
    }
    if (intDigits.empty() && fracDigits.empty())
        return 0.0;

    std::string expDigits;
    bool expNegative = false;
    const char letter = in.peek();
    // The exponent letter is consumed either way. With no digits after it ("1E", "1E+") the
    // exponent is dropped and the mantissa stands alone.
    if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
        in.next();
        if (in.peek() == '+' || in.peek() == '-') {
            expNegative = in.peek() == '-';
            in.next();
        }
        while (isDigit(in.peek())) {
            expDigits += in.peek();
            in.next();
        }
    }

    // The text is rebuilt without its sign, which is applied at the end. It gets "0" for an empty
    // integer part and 'e' for any exponent letter: "-.5D2" becomes "0.5e2", reads as 50 and is
    // returned as -50.
    std::string text = intDigits.empty() ? "0" : intDigits;
    if (!fracDigits.empty())
        text += "." + fracDigits;
    if (!expDigits.empty())
        text += (expNegative ? "e-" : "e") + expDigits;

    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // On a range error std::from_chars leaves value as it was, so the result is chosen from the
    // magnitude of the text.
    if (result.ec == std::errc::result_out_of_range) {
        long long exponent = 0;
        // Capped at 1e9 so that a very long run of exponent digits cannot overflow.
        for (const char c : expDigits)
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (expNegative)
            exponent = -exponent;
        // A leading magnitude plus exponent above 0 means the number is at least 10, so it
        // overflowed. "1e400" gives 0 + 400, an infinity; "0.001e-400" gives -3 - 400, so 0.
        value = leadingMagnitude(intDigits, fracDigits) + exponent > 0
            ? std::numeric_limits<double>::infinity()
            : 0.0;
    }
    // -0.0 compares equal to 0.0, so "-0" and a negative underflow both give positive zero.
    if (value == 0.0)
        return 0.0;  // no negative zero
    return negative ? -value : value;
}

float readSingle(std::string_view field)
{
    return static_cast<float>(readNumber(field));
}

double roundHalfEven(double value)
{
    // std::nearbyint rounds in the current rounding mode. To-nearest sends ties to the even
    // integer, and the caller's mode is restored afterwards.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return rounded;
}

template <typename Int>
static std::optional<Int> toInteger(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    const double rounded = roundHalfEven(value);
    // The test is made on the rounded value. For int32, 2147483647.4 rounds to 2147483647 and
    // fits; 2147483647.6 rounds to 2147483648 and gives nullopt, as an infinity does.
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min())
        || rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

std::optional<std::int16_t> toInt16(double value)
{
    return toInteger<std::int16_t>(value);
}

std::optional<std::int32_t> toInt32(double value)
{
    return toInteger<std::int32_t>(value);
}

int readInteger(std::string_view field)
{
    const auto value = toInt32(readNumber(field));
    // "13.5" reads 14, "12.5" reads 12, and a field with no number reads 0. Only a value outside
    // int32 throws, with the raw field text in the message.
    if (!value)
        throw std::out_of_range("integer field out of range: " + std::string(field));
    return *value;
}

std::string singleText(float value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0.0f)
        return "0";

    const float magnitude = std::fabs(value);
    Scientific s = shortestDigits(magnitude);
    // A float needing more than 7 digits is rounded from its exact value to 7 digits, then
    // stripped of trailing zeros: 1.0000001f has shortest digits "10000001", rounds to "1000000"
    // and ends as "1".
    if (s.digits.size() > 7) {
        s = roundedDigits(static_cast<double>(magnitude), 7);
        while (s.digits.size() > 1 && s.digits.back() == '0')
            s.digits.pop_back();
    }

    std::string out = value < 0 ? "-" : "";
    const int count = static_cast<int>(s.digits.size());
    // Plain form covers exponents -5 to 6: "35" with exponent -2 gives "0.035", "1" with 2 is
    // padded to "100", and "25" with 0 gives "2.5".
    if (s.exponent >= -5 && s.exponent < 7) {
        if (s.exponent < 0) {
            out += "0." + std::string(static_cast<std::size_t>(-s.exponent - 1), '0') + s.digits;
        } else if (count <= s.exponent + 1) {
            out += s.digits + std::string(static_cast<std::size_t>(s.exponent + 1 - count), '0');
        } else {
            out += s.digits.substr(0, static_cast<std::size_t>(s.exponent + 1)) + "."
                + s.digits.substr(static_cast<std::size_t>(s.exponent + 1));
        }
        return out;
    }

    // Exponent form: the first digit, the rest after a point, then E, the sign and at least two
    // digits, so "15" with -6 gives "1.5E-06".
    out += s.digits.substr(0, 1);
    if (count > 1)
        out += "." + s.digits.substr(1);
    const int e = std::abs(s.exponent);
    out += s.exponent < 0 ? "E-" : "E+";
    if (e < 10)
        out += '0';
    out += std::to_string(e);
    return out;
}

std::string printedNumber(float value)
{
    // The sign comes from value and the digits from |value|: -0.5f gives "-.5 ", -0.0f gives " 0
    // ", and negative infinity gives "-Infinity ".
    std::string digits = singleText(std::fabs(value));
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.')
        digits.erase(0, 1);
    return (value < 0 ? "-" : " ") + digits + " ";
}

std::string printedNumber(std::optional<float> value)
{
    return value ? printedNumber(*value) : std::string("Null");
}

std::string formatNumber(double value, std::string_view pattern)
{
    // Read the pattern: placeholders, then optionally a point and at least one placeholder.
    const auto point = pattern.find('.');
    const std::string_view intPart = pattern.substr(0, point);
    const std::string_view decPart =
        point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    const auto isPlaceholder = [](char c) { return c == '#' || c == '0'; };
    // The pattern must not be empty, and a point needs a placeholder after it: "" and "#." are
    // refused, ".0" is accepted with no integer placeholder.
    const bool valid = (!intPart.empty() || !decPart.empty())
        && (point == std::string_view::npos || !decPart.empty())
        && std::all_of(intPart.begin(), intPart.end(), isPlaceholder)
        && std::all_of(decPart.begin(), decPart.end(), isPlaceholder);
    if (!valid)
        throw std::invalid_argument("unsupported numeric pattern: " + std::string(pattern));
    const auto minIntDigits =
        static_cast<std::size_t>(std::count(intPart.begin(), intPart.end(), '0'));
    const std::size_t decimals = decPart.size();
    // A '0' after the point is a decimal that always prints, a '#' one that prints only when it is
    // not a trailing zero: the decimals up to the last '0' are the fewest printed.
    const auto lastZero = decPart.find_last_of('0');
    const std::size_t minDecimals = lastZero == std::string_view::npos ? 0 : lastZero + 1;

    if (!std::isfinite(value))
        return nonFiniteText(value);

    // The value as written with 15 significant digits, split at the decimal point.
    std::string whole;
    std::string fraction;
    if (value != 0.0) {
        // There are always 15 digits, trailing zeros included. 2.675, stored as
        // 2.67499999999999982..., gives "267500000000000" with exponent 0, so whole "2" and
        // fraction "67500000000000", which rounds to "2.68" at two places.
        const Scientific s = roundedDigits(std::fabs(value), 15);
        const int pointAt = s.exponent + 1;  // digits before the decimal point
        const int count = static_cast<int>(s.digits.size());
        // When pointAt >= count, 1.5e20 (pointAt 21) gets 6 zeros appended to the whole part. When
        // pointAt <= 0, 0.0012 (pointAt -2) gets "00" before its digits in the fraction.
        if (pointAt >= count) {
            whole = s.digits + std::string(static_cast<std::size_t>(pointAt - count), '0');
        } else if (pointAt > 0) {
            whole = s.digits.substr(0, static_cast<std::size_t>(pointAt));
            fraction = s.digits.substr(static_cast<std::size_t>(pointAt));
        } else {
            fraction = std::string(static_cast<std::size_t>(-pointAt), '0') + s.digits;
        }
    }

    // Round half away from zero at `decimals` places.
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    std::string digits = whole + fraction;
    // The carry runs left through nines and may add a digit: 9.996 at two places gives "999", then
    // "000" and finally "1000", so whole "10" and fraction "00".
    if (roundUp) {
        auto i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    whole = digits.substr(0, digits.size() - decimals);
    fraction = digits.substr(digits.size() - decimals);
    while (fraction.size() > minDecimals && fraction.back() == '0')
        fraction.pop_back();

    const auto firstNonZero = whole.find_first_not_of('0');
    // An all-zero integer part becomes empty before padding. So with no '0' before the point, a
    // value below 1 prints no integer digit, and the pattern "#" gives an empty string for 0.3.
    whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
    if (whole.size() < minIntDigits)
        whole.insert(0, minIntDigits - whole.size(), '0');

    // The test is made on the rounded digits, so -0.001 under "0.00" gives "0.00" without a minus.
    const bool isZero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !isZero) ? "-" : "";
    out += whole;
    if (!fraction.empty())
        out += "." + fraction;
    return out;
}

}  // namespace hydrovet::common
