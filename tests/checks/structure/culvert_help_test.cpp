// The message file has a help entry for every code the culvert checks write, and the entrance
// loss and n value entries name the manual tables their messages cite.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "viewer/message_lookup.h"

namespace hydrovet::checks::structure_test {
namespace {

// The seventeen codes the culvert checks write. The second test compares this list, as a multiset,
// with every line of the message file that starts with "CV ", so each entry added to or dropped
// from the file must also be added to or dropped from this list.
const std::vector<std::string> kCulvertCodes{"CV TF 01", "CV LF 01", "CV PF 01", "CV LW 01", "CV PW 01", "CV LW 02",
                                             "CV PW 02", "CV LW 03", "CV PW 03", "CV CF 01", "CV CF 02", "CV CF 03",
                                             "CV SC 01", "CV LF 02", "CV PF 02", "CV LF 03", "CV PF 03"};

// Appends a space after every line, so a phrase broken at a word gap across two lines, such as
// "Hydraulic Reference" then "Manual", is still found as one phrase.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + " ";
    return out;
}

TEST(CulvertHelp, EveryCulvertCodeHasOneEntry) {
    const std::filesystem::path file = test::binDir() / "hydrovet.txt";
    for (const std::string& code : kCulvertCodes) {
        SCOPED_TRACE(code);
        const viewer::MessageEntry entry = viewer::lookupMessage(file, code);
        ASSERT_EQ(entry.status, viewer::LookupStatus::Found);
        // Five lines at least: a title, the blank line at index 1 and body text; this guard also
        // keeps the index-1 read in range.
        ASSERT_GE(entry.lines.size(), 5u);
        EXPECT_FALSE(entry.lines.front().empty());  // a short title
        EXPECT_TRUE(entry.lines[1].empty());
        // The 72-character limit applies to the title as well, and the failing line is streamed
        // into the message.
        for (const std::string& line : entry.lines) EXPECT_LE(line.size(), 72u) << line;
    }
    // No other CV entry, and none twice.
    std::multiset<std::string> found;
    // rfind with position 0 is a starts-with test. Because a multiset keeps repeats, a code with
    // two entries makes the comparison fail.
    for (const std::string& line : test::crlfLines(test::readFile(file)))
        if (line.rfind("CV ", 0) == 0) found.insert(line);
    EXPECT_EQ(found, std::multiset<std::string>(kCulvertCodes.begin(), kCulvertCodes.end()));
}

TEST(CulvertHelp, CoefficientEntriesCiteTheReferenceManual) {
    const std::filesystem::path file = test::binDir() / "hydrovet.txt";
    const std::string cf01 = joined(viewer::lookupMessage(file, "CV CF 01").lines);
    EXPECT_NE(cf01.find("Hydraulic Reference Manual"), std::string::npos);
    EXPECT_NE(cf01.find("Table 6.3"), std::string::npos);
    const std::string cf03 = joined(viewer::lookupMessage(file, "CV CF 03").lines);
    EXPECT_NE(cf03.find("Hydraulic Reference Manual"), std::string::npos);
    EXPECT_NE(cf03.find("Table 6.1"), std::string::npos);
}

}  // namespace
}  // namespace hydrovet::checks::structure_test
