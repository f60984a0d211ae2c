/*
 * Turns the surcharge dialog's text into a value. List entries give their value part, and the box
 * text must match a strict number form before common::readNumber converts it. Only a finite value
 * that fits a float and stays above 0 is accepted. The dialog holds nothing but its box text: load
 * fills it from allowableSurcharge, clickEntry overwrites it, and ok writes the accepted value
 * back or falls back to 1.
 */
#include "selection/surcharge_rules.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::selection {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Sign, digits with an optional decimal point (at least one digit), optional exponent.
bool isPlainNumber(std::string_view s) {
    // Trace of "-1.5e3": the sign is skipped, digits 1 and 5 are counted, the exponent "e3" is
    // read and i ends at the size, so the text passes; "e5" and "1e" fail.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // Digits before and after the point are counted together, so ".5" and "5." pass, but a lone
    // "." or a bare sign does not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Any character left over, such as an inner blank or a second point, rejects the text, which
    // is why the caller trims first.
    return i == s.size();
}

}  // namespace

const std::array<std::string, kSurchargeEntryCount>& surchargeList() {
    static const std::array<std::string, kSurchargeEntryCount> entries = {
        "Minnesota      0.5",
        "Ohio           0.5",
        "Ohio           1.0",
        "New-Jersey     0.2",
        "Michigan\t       0.1",
        "Illinois       0.1",
        "Indiana        0.1",
        "Wisconsin      0.1",
        "Montana        0.5",
        "Others         1.0",
    };
    return entries;
}

std::string surchargeEntryValue(std::string_view entry) {
    // Trimming removes blanks only, so the tab after "Michigan" stays inside the name part.
    const std::string text = common::trim(entry);
    // The first blank after trimming splits name from value: "Ohio           1.0" gives "1.0".
    const std::size_t blank = text.find(' ');
    if (text.empty() || blank == std::string::npos) return {};
    return common::trim(std::string_view(text).substr(blank + 1));
}

std::optional<float> surchargeValue(std::string_view text) {
    const std::string trimmed = common::trim(text);
    if (!isPlainNumber(trimmed)) return std::nullopt;
    const double value = common::readNumber(trimmed);
    // Values above float's maximum are refused before the narrowing cast, and NaN and infinity are
    // refused too.
    if (!std::isfinite(value) || value > std::numeric_limits<float>::max()) return std::nullopt;
    const float single = static_cast<float>(value);
    // The test is made on the float, so a tiny positive such as 1e-50, which rounds to 0, is
    // refused.
    if (!(single > 0.0f)) return std::nullopt;
    return single;
}

std::string surchargePanelText(float surcharge) { return "Surcharge: " + common::singleText(surcharge); }

void SurchargeDialog::load(app::WorkingState& state, platform::Ui& ui) {
    ui.setBusy(false);
    if (state.allowableSurcharge == 0.0f) state.allowableSurcharge = 1.0f;
    box_ = common::singleText(state.allowableSurcharge);
}

void SurchargeDialog::clickEntry(std::size_t index) {
    if (index >= surchargeList().size()) return;
    const std::string entry = common::trim(surchargeList()[index]);
    // A blank entry leaves the box as it was, while an entry holding no blank would empty it.
    if (entry.empty()) return;
    box_ = surchargeEntryValue(entry);
}

std::optional<std::string> SurchargeDialog::ok(app::WorkingState& state) {
    if (const std::optional<float> value = surchargeValue(box_)) {
        state.allowableSurcharge = *value;
        return surchargePanelText(*value);
    }
    // Any rejected text, such as "abc", "0" or "-2", resets both the box and the state to 1.
    box_ = "1";
    state.allowableSurcharge = 1.0f;
    return std::nullopt;
}

}  // namespace hydrovet::selection
