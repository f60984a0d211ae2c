// The help entries of the floodway and multiple profile codes in the message file: one entry per
// code, found the way the viewer finds it (the first line whose first 8 characters are the code,
// the text up to the next line whose first 6 characters are ".TOPIC"), and no entry for a code
// the checks never write.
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
    "FW EM 01", "FW EM 02", "FW EM 03", "FW EM 04", "FW EM 05", "FW EM 06", "FW EM 07", "FW FW 01", "FW FW 02",
    "FW FW 03", "FW FW 04", "FW FW 05", "FW FW 06", "FW SC 01", "FW SC 02", "FW SC 03", "FW FD 01", "FW SW 01",
    "FW SW 02", "FW SW 03", "FW SW 04", "FW SW 05", "MP SW 01", "MP DC 01", "MP WS 01", "MP TW 01"};

TEST(FwMpMessages, EveryCodeHasItsHelpEntry) {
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

TEST(FwMpMessages, EntriesAreExactlyTheCodesTheChecksWrite) {
    std::multiset<std::string> found;
    for (const std::string& line : test::messageFileLines())
        if ((line.rfind("FW ", 0) == 0 || line.rfind("MP ", 0) == 0) && line.size() == 8) found.insert(line);
    EXPECT_EQ(found, std::multiset<std::string>(kCodes.begin(), kCodes.end()));
}

}  // namespace
}  // namespace hydrovet::checks
