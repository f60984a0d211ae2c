// The contents file of the help and its agreement with the delivered help document.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "support/test_support.h"
#include "viewer/help_contents.h"

namespace hydrovet::viewer {
namespace {

namespace fs = std::filesystem;

TEST(HelpContents, ParsesCommandsTopicsAndHeadings) {
    std::istringstream in(
        ":Base hydrovet.hlp\r\n"
        ":Title  HYDROVET Help \r\n"
        "; a comment\r\n"
        "\r\n"
        "1 Getting started=start\r\n"
        "2 Opening a project = open-project\r\n"
        "  2 Heading without a topic\r\n"
        "3 a=b title=deep\r\n"
        "x not a topic\r\n"
        "2 =no-title\r\n"
        "2 Empty anchor=\r\n"
        ":Index other.idx\r\n"
        "0 Level zero=zero\r\n");
    const HelpContents contents = parseHelpContents(in);
    EXPECT_EQ(contents.base, "hydrovet.hlp");
    EXPECT_EQ(contents.title, "HYDROVET Help");
    // Only four of the numbered lines become topics. A line without '=' is a heading with an empty
    // anchor, and "3 a=b title=deep" splits at its last '=', keeping "a=b title" as the title.
    ASSERT_EQ(contents.topics.size(), 4u);
    const std::vector<std::tuple<int, std::string, std::string>> expected = {
        {1, "Getting started", "start"},
        {2, "Opening a project", "open-project"},
        {2, "Heading without a topic", ""},
        {3, "a=b title", "deep"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(contents.topics[i].level, std::get<0>(expected[i])) << i;
        EXPECT_EQ(contents.topics[i].title, std::get<1>(expected[i])) << i;
        EXPECT_EQ(contents.topics[i].anchor, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(contents.malformedLines, (std::vector<int>{9, 10, 11, 12, 13}));
}

TEST(HelpContents, AMissingFileGivesNothing) {
    test::TempDir dir;
    // TempDir starts empty, so the file is absent and the read gives no value rather than empty
    // contents.
    EXPECT_FALSE(readHelpContents(dir / "hydrovet.cnt").has_value());
}

// The anchors of the help document: <a name="...">.
std::set<std::string> documentAnchors(const std::string& html) {
    // Only the exact form <a name="..."> with a non-empty name counts, and the set keeps a
    // repeated name once.
    std::set<std::string> anchors;
    const std::regex anchor("<a name=\"([^\"]+)\">");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), anchor); it != std::sregex_iterator(); ++it)
        anchors.insert((*it)[1]);
    return anchors;
}

TEST(HelpContents, TheDeliveredContentsPointIntoTheDeliveredDocument) {
    const fs::path data = fs::path(HYDROVET_SOURCE_DIR) / "data";
    const auto contents = readHelpContents(data / kHelpContentsFileName);
    ASSERT_TRUE(contents.has_value());
    EXPECT_TRUE(contents->malformedLines.empty());
    EXPECT_EQ(contents->base, kHelpFileName);
    EXPECT_EQ(contents->title, "HYDROVET Help");

    const std::set<std::string> anchors = documentAnchors(test::readFile(data / kHelpFileName));
    std::set<std::string> listed;
    for (const auto& topic : contents->topics) {
        // An empty anchor can never match the pattern, so a heading without a topic in the
        // delivered contents fails here. The insert fails when a second topic points at the same
        // anchor.
        EXPECT_EQ(anchors.count(topic.anchor), 1u) << topic.title << " -> " << topic.anchor;
        EXPECT_TRUE(listed.insert(topic.anchor).second) << "listed twice: " << topic.anchor;
    }
    // Every topic of the document is reachable from the contents.
    EXPECT_EQ(listed, anchors);

    // The topics the help must cover.
    for (const char* required : {"prepare-report", "open-project", "extract", "profiles", "surcharge", "run-check",
                                 "read-report", "message-help", "check-nt", "check-xs", "check-fw", "check-st",
                                 "check-mp", "cli", "findings"})
        EXPECT_EQ(anchors.count(required), 1u) << required;
}

TEST(HelpContents, TheDocumentDescribesEveryCommandLineOption) {
    const std::string html = test::readFile(fs::path(HYDROVET_SOURCE_DIR) / "data" / kHelpFileName);
    // Each option must directly follow an opening <tt>, so a mention in running text does not
    // count.
    for (const char* option : {"--app-dir", "--keep-database", "--natural", "--floodway", "--profiles", "--surcharge",
                               "--check", "--create-database", "--prepare-hecras", "--hecras", "--settings",
                               "--hecras-settings"})
        EXPECT_NE(html.find(std::string("<tt>") + option), std::string::npos) << option;
}

}  // namespace
}  // namespace hydrovet::viewer
