// Values the coefficient computations cannot give never reach the NT table or report as numbers:
// a bridge whose upstream abutments are not found (no width ratio from the abutments) and whose
// deck width is 0 (no pressure flow coefficient), and a bridge without Section 4 (no width
// ratio at all: here its top width is missing), each run from its project through extraction,
// profile choice and NT check.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "app/project.h"
#include "app/report_check.h"
#include "checkdb/database.h"
#include "checks/report_writer.h"
#include "extract/pipeline.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "state/working_state.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

namespace fs = std::filesystem;

std::string messagesOf(const platform::RecordingUi& ui) {
    std::string text;
    for (const auto& message : ui.messages) text += "[" + message.text + "] ";
    return text;
}

// Replaces the one occurrence of `from` after `after` in `bytes`.
bool replaceAfter(std::string& bytes, const std::string& after, const std::string& from, const std::string& to) {
    const auto start = bytes.find(after);
    if (start == std::string::npos) return false;
    const auto at = bytes.find(from, start);
    if (at == std::string::npos) return false;
    bytes.replace(at, from.size(), to);
    return true;
}

class NtMarkers : public ::testing::Test {
protected:
    // Opens, extracts, chooses profile 1 and the floodway profile, runs the NT check; the
    // report's text, or nothing after a failed step.
    std::optional<std::string> runProject(const std::string& projectName, int floodwayProfile) {
        test::copySupportFiles(app.path());
        state.appDir = app.path();
        platform::MemorySettingsStore settings;
        app::ProjectWindow window;
        app::ProjectContext context{ui, settings, window};
        if (!app::openChosenProject(state, context, (project / projectName).string())) {
            ADD_FAILURE() << "the project did not open: " << messagesOf(ui);
            return std::nullopt;
        }
        if (!app::testReportFile(state, ui)) {
            ADD_FAILURE() << "the report is not fit: " << messagesOf(ui);
            return std::nullopt;
        }
        extract::dataExtract(state, ui);
        if (state.extractionFailed) {
            ADD_FAILURE() << "the extraction failed: " << messagesOf(ui);
            return std::nullopt;
        }
        selection::ProfileDialog dialog;
        dialog.load(state, selection::ProfileDialogOrigin::AfterExtraction);
        dialog.clickChoice(selection::kFloodwayChoice);
        dialog.clickEntry(floodwayProfile - 1);
        const bool confirmed = dialog.ok(state, ui);
        selection::profileDialogClosed(state);
        if (!confirmed) {
            ADD_FAILURE() << "the profile choice was refused: " << messagesOf(ui);
            return std::nullopt;
        }
        app::CheckWindow checkWindow;
        const auto result = app::NTCheckCall(state, ui, checkWindow, fixedClock("1/4/2011", "10:00:00 AM"));
        if (!result || !result->completed) {
            ADD_FAILURE() << "the NT check did not complete: " << messagesOf(ui);
            return std::nullopt;
        }
        return test::readFile(result->reportPath);
    }

    // Number of rows of `table` where one of `fields` holds the marker -9999.
    std::int64_t markerRows(const std::string& table, const std::vector<std::string>& fields) {
        auto db = checkdb::Database::open(state.checkDatabasePath());
        std::string condition;
        for (const auto& f : fields) condition += (condition.empty() ? "" : " OR ") + ("[" + f + "] = -9999");
        auto st = db.prepare("SELECT COUNT(*) FROM [" + table + "] WHERE " + condition);
        st.step();
        return *st.row().getInt(0);
    }

    // cs rows of `rs` in the natural profile with a width ratio, an expansion value.
    std::pair<std::int64_t, std::int64_t> ratiosAt(const std::string& reach, float rs) {
        auto db = checkdb::Database::open(state.checkDatabasePath());
        auto st = db.prepare(
            "SELECT COUNT(cc), COUNT(ce) FROM cs WHERE reach_id = ? AND rs = ? AND profNo = 1");
        st.bindAll({reach, rs});
        st.step();
        return {*st.row().getInt(0), *st.row().getInt(1)};
    }

    void expectNoMarkerAnywhere(const std::string& report) {
        EXPECT_EQ(report.find("-9999"), std::string::npos);
        EXPECT_EQ(markerRows("cs", {"cc", "ce", "fc2_fc1"}), 0);
        EXPECT_EQ(markerRows("bridge", {"newCd", "newEgEl3"}), 0);
        EXPECT_EQ(markerRows("nt", {"newCC", "newCE", "fc2_fc1"}), 0);
    }

    test::TempDir app;
    test::TempDir project;
    app::WorkingState state;
    platform::RecordingUi ui;
};

// The example's bridge (Upper, RS 1350) with no low chord on its upstream deck and a deck width
// of 0: its upstream abutments are not found, so its type of flow is "UNKNOWN" and no width ratio
// comes from the abutments; no pressure flow coefficient is computed.
TEST_F(NtMarkers, BridgeWithoutAbutmentsOrDeckWidth) {
    const fs::path example = fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek";
    if (!fs::exists(example / "creek.prj")) GTEST_SKIP() << "the example project is absent";
    test::copyProject(example, project.path());
    std::string report = test::readFile(project / "creek.rep");
    const std::string bridge = "Description: Bridge 1350";
    ASSERT_TRUE(replaceAfter(report, bridge, "Deck/Roadway Width        =   30.00",
                             "Deck/Roadway Width        =    0.00"));
    ASSERT_TRUE(replaceAfter(report, bridge, "  471.98   65.84   62.84", "  471.98   65.84        "));
    ASSERT_TRUE(replaceAfter(report, bridge, "  691.50   65.84   62.84", "  691.50   65.84        "));
    test::writeFile(project / "creek.rep", report);

    const auto nt = runProject("creek.prj", 4);
    ASSERT_TRUE(nt.has_value());
    {
        auto db = checkdb::Database::open(state.checkDatabasePath());
        auto st = db.prepare(
            "SELECT LAbutStU, RAbutStU, typeFlow, newCd, newEgEl3 FROM bridge WHERE rs = 1350 AND profNo = 1");
        ASSERT_TRUE(st.step());
        const auto r = st.row();
        EXPECT_FLOAT_EQ(r.single("LAbutStU"), -9999.0f);
        EXPECT_FLOAT_EQ(r.single("RAbutStU"), -9999.0f);
        EXPECT_EQ(r.text("typeFlow"), "UNKNOWN");
        EXPECT_FLOAT_EQ(r.single("newCd"), 0.0f);  // not computed: the field keeps its default
        EXPECT_FLOAT_EQ(r.single("newEgEl3"), 0.0f);
    }
    // The expansion value is still computed at the bridge's sections; the width ratio is not.
    EXPECT_EQ(ratiosAt("Upper", 1300.0f), std::make_pair(std::int64_t{0}, std::int64_t{1}));
    expectNoMarkerAnywhere(*nt);
}

// The example's bridge (Upper, RS 1350) whose Section 4 (RS 1500) has no top width in the
// profile output table: no width ratio can be computed for it (as for a bridge without Section
// 4), while the expansion value still is.
TEST_F(NtMarkers, BridgeWhoseSectionFourHasNoTopWidth) {
    const fs::path example = fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek";
    if (!fs::exists(example / "creek.prj")) GTEST_SKIP() << "the example project is absent";
    test::copyProject(example, project.path());
    std::vector<std::string> lines = test::readLines(project / "creek.rep");
    int blanked = 0;
    for (auto& line : lines)
        if (line.rfind("* Alder Creek * Upper       * 1500        *", 0) == 0) {
            ASSERT_GT(line.size(), 83u);
            line.replace(71, 12, std::string(12, ' '));  // the "Top Wdth Act" cell
            ++blanked;
        }
    ASSERT_EQ(blanked, 4);
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    test::writeFile(project / "creek.rep", text);

    const auto nt = runProject("creek.prj", 4);
    ASSERT_TRUE(nt.has_value());
    EXPECT_EQ(ratiosAt("Upper", 1300.0f), std::make_pair(std::int64_t{0}, std::int64_t{1}));
    expectNoMarkerAnywhere(*nt);
}

}  // namespace
}  // namespace hydrovet::checks
