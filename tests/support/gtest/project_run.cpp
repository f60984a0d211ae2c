/*
 * Runs a HEC-RAS project end to end for the check tests, with helpers that format and compare
 * report text. A ProjectRun must first open and extract before choose picks profiles. Extraction
 * messages are moved aside so ui holds only later messages. The report helpers replace the project
 * directory with "<project>" and compare a report line by line with its golden file.
 */
#include "support/gtest/project_run.h"

#include <algorithm>

#include "app/project.h"
#include "app/report_check.h"
#include "extract/pipeline.h"
#include "platform/settings_store.h"
#include "selection/profile_rules.h"

namespace hydrovet::test {

namespace fs = std::filesystem;

// For example, two messages "a" and "b" give "[a] [b] ".
std::string messagesOf(const platform::RecordingUi& ui) {
    std::string text;
    for (const auto& message : ui.messages) text += "[" + message.text + "] ";
    return text;
}

::testing::AssertionResult everyLineEndsInCrLf(const std::string& bytes) {
    // An empty text and a text without a final line feed both fail. After that, every line feed
    // must follow a CR; k == 0 catches a line feed at the very start.
    if (bytes.empty() || bytes.back() != '\n') return ::testing::AssertionFailure() << "the last line has no line end";
    for (std::size_t k = 0; k < bytes.size(); ++k)
        if (bytes[k] == '\n' && (k == 0 || bytes[k - 1] != '\r'))
            return ::testing::AssertionFailure() << "a bare line feed at byte " << k;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult containsBlock(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
    // std::search needs the block's lines to be adjacent and in order.
    const auto found = std::search(lines.begin(), lines.end(), block.begin(), block.end());
    if (found != lines.end()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "the report lacks the lines:";
    for (const auto& line : block) failure << "\n  [" << line << "]";
    return failure;
}

// The steps run in order: support files, project copy, appDir, open, report test, then extraction.
// The first step that fails ends the run with a test failure. The settings store and project
// window are locals, so nothing they hold lasts beyond the open.
bool ProjectRun::openAndExtract(const fs::path& source, const std::string& projectName) {
    copySupportFiles(app.path());
    copyProject(source, project.path());
    state.appDir = app.path();
    platform::MemorySettingsStore settings;
    app::ProjectWindow projectWindow;
    app::ProjectContext context{ui, settings, projectWindow};
    if (!app::openChosenProject(state, context, (project / projectName).string())) {
        ADD_FAILURE() << "the project did not open: " << messagesOf(ui);
        return false;
    }
    if (!app::testReportFile(state, ui)) {
        ADD_FAILURE() << "the HEC-RAS report is not fit: " << messagesOf(ui);
        return false;
    }
    extract::dataExtract(state, ui);
    if (state.extractionFailed) {
        ADD_FAILURE() << "the extraction failed: " << messagesOf(ui);
        return false;
    }
    // G103-00-00LH's geometry file names river and reach otherwise than its report: the
    // extraction says so once and goes on.
    for (const auto& message : ui.messages)
        if (message.text != kG103GeometryMessage) extractionMessages.push_back(message);
    // Cleared so that later assertions on ui see only messages shown after the extraction.
    ui.messages.clear();
    return true;
}

// Each pair is a choice followed by a click on its entry. The profile numbers given are 1-based,
// hence the - 1.
bool ProjectRun::choose(const std::vector<std::pair<int, int>>& choicesAndProfiles) {
    selection::ProfileDialog dialog;
    dialog.load(state, selection::ProfileDialogOrigin::AfterExtraction);
    for (const auto& choice : choicesAndProfiles) {
        dialog.clickChoice(choice.first);
        dialog.clickEntry(choice.second - 1);
    }
    const bool confirmed = dialog.ok(state, ui);
    // profileDialogClosed runs whether or not "OK" was accepted, as it does when the dialog closes
    // in the application, so the work stage follows the outcome.
    selection::profileDialogClosed(state);
    if (!confirmed) {
        ADD_FAILURE() << "the profile choice was refused: " << messagesOf(ui);
        return false;
    }
    EXPECT_TRUE(ui.messages.empty()) << messagesOf(ui);
    return true;
}

bool ProjectRun::openExtractAndChoose(const fs::path& source, const std::string& projectName, int floodwayProfile) {
    // The || short-circuit runs choose only after a successful open and extraction.
    if (!openAndExtract(source, projectName) || !choose({{selection::kFloodwayChoice, floodwayProfile}})) return false;
    EXPECT_EQ(state.naturalProfile, 1);
    EXPECT_EQ(state.floodwayProfile, floodwayProfile);
    return true;
}

std::vector<std::string> ProjectRun::reportLines(const std::string& bytes) const {
    const std::string dir = project.path().string();
    std::vector<std::string> lines = splitLines(bytes);
    // Each match is replaced and the search goes on from the start of the replacement.
    for (std::string& line : lines)
        for (std::size_t at = line.find(dir); at != std::string::npos; at = line.find(dir, at))
            line.replace(at, dir.size(), "<project>");
    return lines;
}

std::vector<std::string> ProjectRun::reportLines(const fs::path& report) const {
    return reportLines(readFile(report));
}

std::vector<std::string> ProjectRun::expectGolden(const std::string& reportName) {
    const std::string bytes = readFile(project / reportName);
    EXPECT_TRUE(everyLineEndsInCrLf(bytes)) << reportName;
    const std::vector<std::string> actual = reportLines(bytes);
    const std::vector<std::string> expected =
        readLines(fs::path(HYDROVET_SOURCE_DIR) / "tests" / "checks" / "golden" / reportName);
    EXPECT_FALSE(expected.empty()) << "the golden report " << reportName << " is missing";
    // The loop runs to the longer of the two lengths. "<missing>" and "<extra>" stand in for the
    // absent side, so each differing line fails on its own with its 1-based line number.
    for (std::size_t k = 0; k < std::max(actual.size(), expected.size()); ++k)
        EXPECT_EQ(k < actual.size() ? actual[k] : "<missing>", k < expected.size() ? expected[k] : "<extra>")
            << reportName << " line " << k + 1;
    return actual;
}

fs::path exampleProject() { return fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek"; }

}  // namespace hydrovet::test
