// The help entries of the NT codes in the message file: one entry per code, found the way the
// viewer finds it (first line whose first 8 characters are the code, text up to the next line
// whose first 6 characters are ".TOPIC"), with CR LF line ends.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/gtest/message_file.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

const std::vector<std::string> kNtCodes = {"NT RC 01", "NT RC 02", "NT RC 03", "NT RC 04", "NT RC 05",
                                           "NT TL 01", "NT TL 02", "NT RS 01", "NT RS 02"};

TEST(NtMessages, EveryNtCodeHasItsHelpEntry) {
    const std::string bytes = test::readFile(test::binDir() / "hydrovet.txt");
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at byte " << i;
        }
    const auto lines = test::messageFileLines();
    for (const std::string& code : kNtCodes) {
        SCOPED_TRACE(code);
        const auto text = test::messageEntry(lines, code);
        ASSERT_TRUE(text.has_value());
        ASSERT_GE(text->size(), 5u);
        EXPECT_FALSE(text->front().empty());  // a short title comes first
        for (const std::string& line : *text) EXPECT_LE(line.size(), 72u);
    }
}

TEST(NtMessages, TransitionEntryCitesTheReferenceManual) {
    const auto lines = test::messageFileLines();
    const auto text = test::messageEntry(lines, "NT TL 01");
    ASSERT_TRUE(text.has_value());
    std::string joined;
    for (const std::string& line : *text) joined += line + " ";
    EXPECT_NE(joined.find("Hydraulic Reference Manual"), std::string::npos);
    EXPECT_NE(joined.find("Table B.4"), std::string::npos);
}

TEST(NtMessages, NtEntriesAreExactlyTheCodesTheCheckWrites) {
    const auto lines = test::messageFileLines();
    std::multiset<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind("NT ", 0) == 0 && line.size() >= 8) found.insert(line.substr(0, 8));
    EXPECT_EQ(found, std::multiset<std::string>(kNtCodes.begin(), kNtCodes.end()));
}

}  // namespace
}  // namespace hydrovet::checks
