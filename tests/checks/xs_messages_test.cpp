// The help entries of the XS codes and of LW GD 01 in the message file: one entry per code,
// found the way the viewer finds it (first line whose first 8 characters are the code, text up to
// the next line whose first 6 characters are ".TOPIC"), with CR LF line ends.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/gtest/message_file.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

// Every code the XS check can write, and the two ineffective-flow codes of its message set.
const std::vector<std::string> kXsCodes = {
    "XS SC 01", "XS SC 02", "XS SC 03", "XS SC 04", "XS SC 05", "XS JT 01", "XS JT 02", "XS JT 03",
    "XS DT 01", "XS DT 02", "XS DT 03", "XS SP 01", "XS SP 02", "XS IF 01", "XS IF 02", "XS IF 03",
    "XS DC 01", "XS DC 02", "XS DC 03", "XS DC 04", "XS DC 05", "XS LC 01", "XS BC 01", "XS BC 02",
    "XS BC 03", "XS FR 01", "XS FR 02"};

TEST(XsMessages, EveryXsCodeAndTheLateralWeirCodeHaveTheirHelpEntry) {
    const auto lines = test::messageFileLines();
    std::vector<std::string> codes = kXsCodes;
    codes.push_back("LW GD 01");
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const auto text = test::messageEntry(lines, code);
        ASSERT_TRUE(text.has_value());
        ASSERT_GE(text->size(), 8u);
        EXPECT_FALSE(text->front().empty());  // a short title
        EXPECT_TRUE(text->at(1).empty());     // then an empty line
        bool advice = false;
        for (const std::string& line : *text) {
            EXPECT_LE(line.size(), 72u) << line;
            EXPECT_EQ(line.find('\t'), std::string::npos);
            if (line == "What to look at:") advice = true;
        }
        EXPECT_TRUE(advice) << "the entry tells what to look at";
    }
}

TEST(XsMessages, EachCodeHasOneEntryClosedByItsOwnTopic) {
    const auto lines = test::messageFileLines();
    std::multiset<std::string> found;
    std::set<std::string> topics;
    for (const std::string& line : lines) {
        if ((line.rfind("XS ", 0) == 0 || line.rfind("LW ", 0) == 0) && line.size() == 8) found.insert(line);
        if (line.rfind(".TOPIC XS ", 0) == 0 || line.rfind(".TOPIC LW ", 0) == 0) topics.insert(line.substr(7));
    }
    std::multiset<std::string> expected(kXsCodes.begin(), kXsCodes.end());
    expected.insert("LW GD 01");
    EXPECT_EQ(found, expected);
    EXPECT_EQ(topics, std::set<std::string>(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace hydrovet::checks
