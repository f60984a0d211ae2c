// The rules of the surcharge dialog ("Select Allowable Surcharge"): the allowable rise of the
// water surface between the natural and the floodway profile that the floodway and structure
// checks accept. The dialog shows the label "Allowable Surcharge:", an edit box, a list of ten
// state values and an "OK" button; these rules are what the dialog does, so the desktop dialog
// and the command-line front end drive the same logic.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "state/working_state.h"
#include "platform/ui.h"

namespace hydrovet::selection {

inline constexpr const char* kSurchargeDialogCaption = "Select Allowable Surcharge";
inline constexpr const char* kSurchargeLabel = "Allowable Surcharge:";
inline constexpr std::size_t kSurchargeEntryCount = 10;

// The ten entries of the list, each a name padded with blanks (a tab and blanks after Michigan)
// and its value: Minnesota 0.5, Ohio 0.5, Ohio 1.0, New-Jersey 0.2, Michigan 0.1, Illinois 0.1,
// Indiana 0.1, Wisconsin 0.1, Montana 0.5, Others 1.0.
const std::array<std::string, kSurchargeEntryCount>& surchargeList();

// The value part of a list entry: the entry trimmed of blanks, then the text after its first
// blank, trimmed; empty when the entry is blank or holds no blank.
std::string surchargeEntryValue(std::string_view entry);

// The surcharge a box text gives: a number (blanks around it allowed: sign, digits with an
// optional decimal point, optional exponent) that is above 0 as a single-precision value;
// nullopt for anything else (text, 0, a negative value, a value too large for a single).
std::optional<float> surchargeValue(std::string_view text);

// The text of the main window's surcharge panel: "Surcharge: " and the value's number text.
std::string surchargePanelText(float surcharge);

class SurchargeDialog {
public:
    // Load: the normal pointer; an allowable surcharge of 0 (not chosen) becomes 1; the box
    // shows its number text.
    void load(app::WorkingState& state, platform::Ui& ui);

    const std::string& box() const { return box_; }
    // The reviewer edits the box.
    void setBox(std::string text) { box_ = std::move(text); }

    // A list entry clicked (0-based): the entry's value goes into the box. An index outside the
    // list does nothing.
    void clickEntry(std::size_t index);

    // "OK": a box holding a surcharge above 0 sets allowableSurcharge and gives the text of the
    // surcharge panel; anything else puts "1" in the box, sets allowableSurcharge to 1 and leaves
    // the panel unchanged (nullopt). The dialog then closes.
    std::optional<std::string> ok(app::WorkingState& state);

private:
    std::string box_;
};

}  // namespace hydrovet::selection
