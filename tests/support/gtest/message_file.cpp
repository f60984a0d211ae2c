/*
 * Reads the build's hydrovet.txt and finds message entries in it. messageFileLines cuts the file
 * at CR LF pairs, reporting a final line without one as a test failure and dropping it.
 * messageEntry scans those lines for the first one whose first 8 characters equal the code. It
 * then gathers the lines after that one up to the next ".TOPIC" line.
 */
#include "support/gtest/message_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace hydrovet::test {

std::vector<std::string> messageFileLines() {
    const std::string bytes = readFile(binDir() / "hydrovet.txt");
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass takes one CR LF-terminated line and moves past both bytes.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "the last line lacks CR LF";
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::optional<std::vector<std::string>> messageEntry(const std::vector<std::string>& lines, const std::string& code) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].substr(0, 8) != code) ++i;
    if (i == lines.size()) return std::nullopt;
    std::vector<std::string> text;
    // The search starts on the line after the code line, so the code line itself is not part of
    // the text.
    for (++i; i < lines.size(); ++i) {
        if (lines[i].substr(0, 6) == ".TOPIC") {
            // A ".TOPIC" line naming another code fails the test, but the text gathered so far is
            // still returned.
            EXPECT_EQ(lines[i], ".TOPIC " + code) << "the entry of " << code << " ends at another topic";
            return text;
        }
        text.push_back(lines[i]);
    }
    return std::nullopt;
}

}  // namespace hydrovet::test
