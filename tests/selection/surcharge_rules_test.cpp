// The rules of the surcharge dialog: its list of ten entries, load, list clicks and "OK".
#include <gtest/gtest.h>

#include <string>

#include "selection/surcharge_rules.h"

namespace hydrovet::selection {
namespace {

using platform::RecordingUi;

// Each entry must start with its name and give its value. A click on entry i in a fresh dialog
// must put that value in the box, with no load needed.
TEST(SurchargeList, TenEntriesGiveTheirValues) {
    const std::pair<const char*, const char*> expected[] = {
        {"Minnesota", "0.5"}, {"Ohio", "0.5"},     {"Ohio", "1.0"},    {"New-Jersey", "0.2"}, {"Michigan\t", "0.1"},
        {"Illinois", "0.1"},  {"Indiana", "0.1"}, {"Wisconsin", "0.1"}, {"Montana", "0.5"},   {"Others", "1.0"},
    };
    const auto& list = surchargeList();
    ASSERT_EQ(list.size(), 10u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i]);
        // rfind with position 0 matches only at the start, so this is a starts-with test.
        EXPECT_EQ(list[i].rfind(expected[i].first, 0), 0u);
        EXPECT_EQ(surchargeEntryValue(list[i]), expected[i].second);
        SurchargeDialog dialog;
        dialog.clickEntry(i);
        EXPECT_EQ(dialog.box(), expected[i].second);
    }
    // The Michigan entry holds a tab between its name and the padding blanks.
    EXPECT_NE(list[4].find('\t'), std::string::npos);
}

// The value is the last blank-separated word, with leading and trailing blanks ignored. A tab is
// not a blank, so "Michigan\t0.1" has no value.
TEST(SurchargeList, EntryValueRule) {
    EXPECT_EQ(surchargeEntryValue("   Montana     0.5  "), "0.5");
    EXPECT_EQ(surchargeEntryValue("Michigan\t 0.1"), "0.1");
    EXPECT_EQ(surchargeEntryValue("Michigan\t0.1"), "");  // no blank at all
    EXPECT_EQ(surchargeEntryValue("    "), "");
}

// The whole text must be one number above zero. Blanks around it are allowed, but a leading tab, a
// unit suffix, a comma decimal or an exponent that overflows float is refused, and so are zero and
// negative numbers.
TEST(SurchargeValue, OnlyNumbersAboveZero) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"0.5", 0.5f},        {" 0.2 ", 0.2f},          {"1", 1.0f},        {"1.0", 1.0f},         {".5", 0.5f},
        {"+2", 2.0f},         {"1e-1", 0.1f},           {"2.", 2.0f},       {"abc", std::nullopt}, {"", std::nullopt},
        {"0", std::nullopt},  {"-0.5", std::nullopt},   {"0.0", std::nullopt}, {"1,5", std::nullopt},
        {"0.5ft", std::nullopt}, {"1e", std::nullopt},  {"1e999", std::nullopt}, {"\t0.5", std::nullopt},
        {".", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(surchargeValue(c.text), c.value);
    }
}

TEST(SurchargeDialog, LoadShowsTheSurchargeOrOne) {
    app::WorkingState state;
    RecordingUi ui;
    SurchargeDialog dialog;
    dialog.load(state, ui);
    // A fresh state is given a surcharge of 1 by load.
    EXPECT_EQ(state.allowableSurcharge, 1.0f);
    EXPECT_EQ(dialog.box(), "1");
    // load only switches the busy state off once; it never switches it on.
    EXPECT_EQ(ui.busyChanges, std::vector<bool>{false});

    state.allowableSurcharge = 0.5f;
    // The box shows the value without trailing zeros: 0.5 becomes "0.5", 1 becomes "1".
    dialog.load(state, ui);
    EXPECT_EQ(dialog.box(), "0.5");
}

// Each case starts from a surcharge of 0.7. A valid box sets the surcharge, returns the panel text
// and keeps the box text as typed. An invalid box resets the surcharge to 1 and the box to "1",
// and returns no panel text. The panel formats 1.0 as "1".
TEST(SurchargeDialog, OkSetsTheSurchargeAndThePanel) {
    struct Case {
        const char* box;
        float surcharge;
        std::optional<std::string> panel;
        const char* boxAfter;
    } cases[] = {
        {"0.5", 0.5f, "Surcharge: 0.5", "0.5"},
        {" 0.2 ", 0.2f, "Surcharge: 0.2", " 0.2 "},
        {"1.0", 1.0f, "Surcharge: 1", "1.0"},
        {"abc", 1.0f, std::nullopt, "1"},
        {"0", 1.0f, std::nullopt, "1"},
        {"-0.5", 1.0f, std::nullopt, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        app::WorkingState state;
        state.allowableSurcharge = 0.7f;
        SurchargeDialog dialog;
        dialog.setBox(c.box);
        EXPECT_EQ(dialog.ok(state), c.panel);
        EXPECT_EQ(state.allowableSurcharge, c.surcharge);
        EXPECT_EQ(dialog.box(), c.boxAfter);
    }
}

TEST(SurchargeDialog, PickingMontanaThenOk) {
    app::WorkingState state;
    RecordingUi ui;
    SurchargeDialog dialog;
    dialog.load(state, ui);
    // Entry 8 is Montana, giving "0.5".
    dialog.clickEntry(8);
    EXPECT_EQ(dialog.box(), "0.5");
    EXPECT_EQ(dialog.ok(state), std::optional<std::string>("Surcharge: 0.5"));
    EXPECT_EQ(state.allowableSurcharge, 0.5f);
    // Index 10 is one past the last entry; the click leaves the box unchanged.
    dialog.clickEntry(10);  // outside the list
    EXPECT_EQ(dialog.box(), "0.5");
}

}  // namespace
}  // namespace hydrovet::selection
