// What the end-to-end check tests share: a HEC-RAS project copied into a fresh directory beside a
// fresh application directory, opened as the Open command opens it, extracted, its profiles
// chosen as the reviewer clicks them in the profile dialog; then the report a check wrote, read
// back and compared with its golden file.
//
// A golden file (tests/checks/golden/) holds the report's lines without their CR LF (the report
// itself is checked for CR LF on every line), "<project>" where the report names the project's
// directory, and the date and time of the fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/check_gates.h"
#include "checks/report_writer.h"
#include "platform/ui.h"
#include "state/working_state.h"
#include "support/test_support.h"

namespace hydrovet::test {

// The texts of the messages shown, each in brackets, for a failure's explanation.
std::string messagesOf(const platform::RecordingUi& ui);

// Every line of a report ends in CR LF.
::testing::AssertionResult everyLineEndsInCrLf(const std::string& bytes);

// The lines of `block` follow each other somewhere in `lines`.
::testing::AssertionResult containsBlock(const std::vector<std::string>& lines, const std::vector<std::string>& block);

class ProjectRun : public ::testing::Test {
protected:
    // Copies, opens, tests the report of and extracts the project. False (with a test failure)
    // when a step failed. What the extraction said is moved to `extractionMessages` (G103-00-00LH's
    // known geometry message left out), so `ui` starts empty for what follows.
    bool openAndExtract(const std::filesystem::path& source, const std::string& projectName);

    // The profile dialog as the reviewer clicks it: each choice, then its list entry (1-based
    // profile); then "OK". False (with a test failure) when the choice was refused; a choice that
    // shows any message is a test failure too.
    bool choose(const std::vector<std::pair<int, int>>& choicesAndProfiles);

    // openAndExtract, then the floodway choice (the natural profile is then the first) with the
    // given floodway profile.
    bool openExtractAndChoose(const std::filesystem::path& source, const std::string& projectName, int floodwayProfile);

    // A report's lines, the project directory replaced by "<project>".
    std::vector<std::string> reportLines(const std::string& bytes) const;
    std::vector<std::string> reportLines(const std::filesystem::path& report) const;

    // The report `reportName` in the project directory ends every line in CR LF and equals
    // tests/checks/golden/`reportName` line by line. Returns the report's lines.
    std::vector<std::string> expectGolden(const std::string& reportName);

    checks::ReportClock clock = checks::fixedClock("1/4/2011", "10:00:00 AM");
    TempDir app;
    TempDir project;
    app::WorkingState state;
    platform::RecordingUi ui;
    app::CheckWindow window;
    std::vector<platform::RecordingUi::Message> extractionMessages;
};

// The bundled example project's folder.
std::filesystem::path exampleProject();

}  // namespace hydrovet::test
