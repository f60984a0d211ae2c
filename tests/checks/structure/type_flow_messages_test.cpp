// The help entries of the bridge and inline weir type-of-flow codes in the message file: one
// entry per code, found the way the viewer finds it (the first line whose first 8 characters are
// the code, the text up to the next line whose first 6 characters are ".TOPIC"), and no entry for
// a code these checks never write.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

const std::vector<std::string> kCodes = {
    "BR TF 01", "BR LF 01", "BR LF 02", "BR LF 03", "BR LF 04", "BR PF 01", "BR PF 02", "BR PF 03", "BR PF 06",
    "BR PF 07", "BR PF 08", "BR PF 09", "BR PF 10", "BR LW 01", "BR LW 02", "BR PW 01", "BR PW 02", "BR PW 03",
    "BR PW 04", "BR PW 05", "IW TF 01", "IW TF 02", "IW TF 03", "IW TF 04", "IW TF 05"};

std::vector<std::string> messageFileLines() {
    const std::string bytes = test::readFile(test::binDir() / "hydrovet.txt");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "the last line lacks CR LF";
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::optional<std::vector<std::string>> entry(const std::vector<std::string>& lines, const std::string& code) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].substr(0, 8) != code) ++i;
    if (i == lines.size()) return std::nullopt;
    std::vector<std::string> text;
    for (++i; i < lines.size(); ++i) {
        if (lines[i].substr(0, 6) == ".TOPIC") {
            EXPECT_EQ(lines[i], ".TOPIC " + code);
            return text;
        }
        text.push_back(lines[i]);
    }
    return std::nullopt;
}

TEST(TypeFlowMessages, EveryCodeHasItsHelpEntry) {
    const auto lines = messageFileLines();
    for (const std::string& code : kCodes) {
        SCOPED_TRACE(code);
        const auto text = entry(lines, code);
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
    for (const std::string& line : messageFileLines())
        if ((line.rfind("BR ", 0) == 0 || line.rfind("IW ", 0) == 0) && line.size() == 8) found.insert(line);
    EXPECT_EQ(found, std::multiset<std::string>(kCodes.begin(), kCodes.end()));
}

}  // namespace
}  // namespace hydrovet::checks
