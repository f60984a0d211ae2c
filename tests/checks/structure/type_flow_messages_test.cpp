// The help entries of the bridge and inline weir type-of-flow codes in the message file: one
// entry per code, found the way the viewer finds it (the first line whose first 8 characters are
// the code, the text up to the next line whose first 6 characters are ".TOPIC"), and no entry for
// a code these checks never write.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/gtest/message_file.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

const std::vector<std::string> kCodes = {
    "BR TF 01", "BR LF 01", "BR LF 02", "BR LF 03", "BR LF 04", "BR PF 01", "BR PF 02", "BR PF 03", "BR PF 06",
    "BR PF 07", "BR PF 08", "BR PF 09", "BR PF 10", "BR LW 01", "BR LW 02", "BR PW 01", "BR PW 02", "BR PW 03",
    "BR PW 04", "BR PW 05", "IW TF 01", "IW TF 02", "IW TF 03", "IW TF 04", "IW TF 05"};

TEST(TypeFlowMessages, EveryCodeHasItsHelpEntry) {
    const auto lines = test::messageFileLines();
    for (const std::string& code : kCodes) {
        SCOPED_TRACE(code);
        const auto text = test::messageEntry(lines, code);
        ASSERT_TRUE(text.has_value());
        ASSERT_GE(text->size(), 5u);
        EXPECT_FALSE(text->front().empty());  // a short title
        EXPECT_TRUE((*text)[1].empty());      // then an empty line
        for (const std::string& line : *text) {
            EXPECT_LE(line.size(), 72u) << line;
            EXPECT_EQ(line.find('\t'), std::string::npos);
        }
    }
}

TEST(TypeFlowMessages, EntriesAreExactlyTheCodesTheChecksWrite) {
    std::multiset<std::string> found;
    for (const std::string& line : test::messageFileLines())
        if ((line.rfind("BR ", 0) == 0 || line.rfind("IW ", 0) == 0) && line.size() == 8) found.insert(line);
    EXPECT_EQ(found, std::multiset<std::string>(kCodes.begin(), kCodes.end()));
}

}  // namespace
}  // namespace hydrovet::checks
