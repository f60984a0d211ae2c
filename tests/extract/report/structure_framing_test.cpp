// Structure output blocks cut short and outputs that do not pair with the profile output table
// stop the reading with a message naming the report line, on the bundled example's report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "extract/report/report_reader.h"
#include "platform/ui.h"
#include "state/working_state.h"
#include "support/test_support.h"

namespace hydrovet::extract {
namespace {

namespace fs = std::filesystem;

fs::path exampleReport() { return fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek" / "creek.rep"; }

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// 1-based number of the first line that begins with `title`, 0 when none.
std::size_t lineOf(const std::vector<std::string>& lines, const std::string& title) {
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind(title, 0) == 0) return k + 1;
    return 0;
}

struct Reading {
    int result = 0;
    std::string failure;
    platform::RecordingUi ui;
};

Reading readText(const std::string& text) {
    test::TempDir dir;
    test::copySupportFiles(dir.path());
    app::WorkingState state;
    state.appDir = dir.path();
    state.planFile = (dir / "none.p01").string();
    test::writeFile(dir / "creek.rep", text);
    Reading r;
    r.result = getReportData(state, r.ui, (dir / "creek.rep").string(), &r.failure);
    return r;
}

// One value line taken out of the first output block of each kind: the block would swallow the
// blank line after it (or the next title) and store another section's values.
TEST(StructureFraming, ABlockWithALineMissingStopsTheReadingAtThatLine) {
    if (!fs::exists(exampleReport())) GTEST_SKIP() << "the example report is absent";
    const auto lines = test::readLines(exampleReport());
    const struct {
        const char* title;
        const char* block;
        std::size_t closing;  // lines from the title to the block's closing star line
    } cases[] = {
        {"BRIDGE OUTPUT", "the bridge output block", 19},
        {"CULVERT OUTPUT", "the culvert output block", 18},
        {"INLINE STRUCTURE OUTPUT", "the inline structure output block", 14},
        {"MULTIPLE OPENING OUTPUT  Profile #100yr  Opening  Bridge", "the bridge output block", 19},
        {"MULTIPLE OPENING OUTPUT  Profile #100yr  Opening  Culvert", "the culvert output block", 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::size_t title = lineOf(lines, c.title);
        ASSERT_GT(title, 0u);
        ASSERT_EQ(lines[title - 1 + c.closing].find_first_not_of('*'), std::string::npos);  // the closing line
        auto cut = lines;
        cut.erase(cut.begin() + static_cast<long>(title) + 4);  // a value line
        const Reading r = readText(joined(cut));
        EXPECT_EQ(r.result, -1);
        // The line after the shortened block (the blank line) is where the framing breaks.
        const std::string at = std::to_string(title + c.closing);
        EXPECT_EQ(r.failure, "getReportData(): " + std::string(c.block) + " of line " + std::to_string(title) +
                                 " is cut short at line " + at + " (line " + at + " of the report)");
    }
}

TEST(StructureFraming, TheCompleteExampleReadsWithoutMessage) {
    if (!fs::exists(exampleReport())) GTEST_SKIP() << "the example report is absent";
    const Reading r = readText(test::readFile(exampleReport()));
    EXPECT_EQ(r.result, 0) << r.failure;
    EXPECT_TRUE(r.ui.messages.empty());
}

// A profile output table row moved to another station keeps the counts equal: only the
// key-by-key pairing tells the outputs from the table.
TEST(StructureFraming, OutputsThatDoNotPairWithTheTableKeyByKeyStopTheReading) {
    if (!fs::exists(exampleReport())) GTEST_SKIP() << "the example report is absent";
    auto lines = test::readLines(exampleReport());
    const std::string row = "* Alder Creek * Upper       * 1200        * 10yr ";
    const std::size_t at = lineOf(lines, row);
    ASSERT_GT(at, 0u);
    lines[at - 1].replace(0, row.size(), "* Alder Creek * Upper       * 1150        * 10yr ");
    const Reading r = readText(joined(lines));
    EXPECT_EQ(r.result, -1);
    ASSERT_EQ(r.ui.messages.size(), 1u);
    EXPECT_EQ(r.ui.messages[0].text,
              "The outputs of the report do not match its profile output table:\r\n"
              "Alder Creek, Upper, RS 1200, profile 1: 1 output row(s), 2 table row(s).");
    EXPECT_EQ(r.ui.messages[0].icon, platform::Icon::Critical);
}

}  // namespace
}  // namespace hydrovet::extract
