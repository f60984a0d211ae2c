// Picking a message code, the acceptance tables of the two windows, and the lookup of an entry
// in the message file.
#include <gtest/gtest.h>

#include <dirent.h>

#include <regex>
#include <sstream>

#include "support/test_support.h"
#include "viewer/message_lookup.h"

namespace hydrovet::viewer {
namespace {

namespace fs = std::filesystem;

// The cases expect at most eight characters after the leading blanks, with family, category and
// number taken from positions 0–1, 3–4 and 6–7, each empty when the text is too short. So "XS SC
// 0" gives number "0", "X" gives only the family, and blank or empty text gives nothing.
TEST(PickCode, TakesEightCharactersAfterTheLeadingBlanks) {
    struct Case {
        std::string picked, code, family, category, number;
    };
    const Case cases[] = {
        {"XS SC 01  Flags of the listing", "XS SC 01", "XS", "SC", "01"},
        {"   FW EM 05", "FW EM 05", "FW", "EM", "05"},
        {"BR PF 07 ", "BR PF 07", "BR", "PF", "07"},
        {"XS SC", "XS SC", "XS", "SC", ""},
        {"XS SC 0", "XS SC 0", "XS", "SC", "0"},
        {"X", "X", "X", "", ""},
        {"   ", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("picked: '" + c.picked + "'");
        const PickedCode p = pickCode(c.picked);
        EXPECT_EQ(p.code, c.code);
        EXPECT_EQ(p.family, c.family);
        EXPECT_EQ(p.category, c.category);
        EXPECT_EQ(p.number, c.number);
    }
}

// The report window rejects "BR X2" and "PF ZZ", which the help window takes. Lower-case codes,
// and "SC 01  T", whose first characters are no code, are rejected by both.
TEST(AcceptanceTables, EachWindowAcceptsItsFamiliesAndCategories) {
    struct Case {
        std::string code;
        bool report, help;
    };
    const Case cases[] = {
        {"NT RC 01", true, true},
        {"NT NM 01", true, true},
        {"XS SC 01", true, true},
        {"XS FR 01", true, true},
        {"ST IF 03", true, true},  // the structure check's codes have help in both windows
        {"CV TF 01", true, true},
        {"IW TF 01", true, true},
        {"MP WS 01", true, true},
        {"BR LW 02", true, true},
        {"BR X2 01", false, true},
        {"PF SW 01", true, true},
        {"PF ZZ 01", false, true},  // the help window takes every PF category
        {"XS SC", true, true},      // a code without a number still opens the window
        {"LW GD 01", false, false},
        {"MO GS 01", false, false},
        {"FW XX 01", false, false},
        {"xs sc 01", false, false},
        {"SC 01  T", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(isAccepted(PickWindow::Report, pickCode(c.code)), c.report);
        EXPECT_EQ(isAccepted(PickWindow::Help, pickCode(c.code)), c.help);
    }
}

TEST(AcceptanceTables, EveryFamilyAndCategoryTheChecksWriteHasHelpInBothWindows) {
    // The families and categories of the codes the checks write; "LW GD" (the lateral weir
    // message of the XS check) is the one that has no help.
    const char* written[] = {"NT RC", "NT RS", "NT TL", "XS BC", "XS DC", "XS DT", "XS FR", "XS IF", "XS JT",
                             "XS LC", "XS SC", "XS SP", "FW EM", "FW FD", "FW FW", "FW SC", "FW SW", "MP DC",
                             "MP SW", "MP TW", "MP WS", "ST DT", "ST FW", "ST GD", "ST IF", "BR LF", "BR LW",
                             "BR PF", "BR PW", "BR TF", "CV CF", "CV LF", "CV LW", "CV PF", "CV PW", "CV SC",
                             "CV TF", "IW TF"};
    for (const char* familyCategory : written) {
        // The number "01" is appended because the tables are checked on whole picked codes, not on
        // family and category alone.
        const PickedCode code = pickCode(std::string(familyCategory) + " 01");
        EXPECT_TRUE(isAccepted(PickWindow::Report, code)) << familyCategory;
        EXPECT_TRUE(isAccepted(PickWindow::Help, code)) << familyCategory;
    }
}

// A code line starts an entry, and every line up to the next ".TOPIC" line belongs to it. Lines
// between a topic line and the next code line are skipped, and the last line has no line end, so
// the reader must keep a final unterminated line.
const char* const kMessageFile =
    "HYDROVET messages\r\n"
    "Lines before the first entry are ignored; XS SC 01 inside a line never matches.\r\n"
    "XS SC 01\r\n"
    "Flags of the section listing\r\n"
    "\r\n"
    "  indented line\r\n"
    ".TOPIC XS SC 01\r\n"
    "text between a topic line and the next code is ignored\r\n"
    "XS SC 02\r\n"
    "Second entry\r\n"
    ".TOPIC\r\n"
    "XS SC 01 (a later entry of the same code)\r\n"
    "Never shown\r\n"
    ".TOPIC XS SC 01\r\n"
    "xs sc 03\r\n"
    "lower case code line\r\n"
    ".TOPIC\r\n"
    "BR PF 07\r\n"
    "The file ends before the topic line\r\n"
    "last line";

TEST(LookupMessage, FindsTheFirstEntryOfACodeUpToItsTopicLine) {
    struct Case {
        std::string code;
        LookupStatus status;
        std::vector<std::string> lines;
    };
    // For "HYDROVET" the header line's first eight characters equal the code. The entry therefore
    // starts on the next line and runs through the "XS SC 01" line to the first ".TOPIC", so a
    // code line inside an entry does not end it.
    const Case cases[] = {
        {"XS SC 01", LookupStatus::Found, {"Flags of the section listing", "", "  indented line"}},
        {"XS SC 02", LookupStatus::Found, {"Second entry"}},
        {"XS SC 03", LookupStatus::NotFound, {}},  // the comparison is case-sensitive
        {"XS SC 04", LookupStatus::NotFound, {}},
        {"BR PF 07", LookupStatus::Unterminated, {"The file ends before the topic line", "last line"}},
        {"XS SC", LookupStatus::NotFound, {}},  // a short code matches only a line of that length
        {"HYDROVET", LookupStatus::Found, {"Lines before the first entry are ignored; XS SC 01 inside a line "
                                           "never matches.",
                                           "XS SC 01", "Flags of the section listing", "", "  indented line"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case gets its own stream positioned at the start, so no lookup depends on how far
        // an earlier one read.
        std::istringstream in(kMessageFile);
        const MessageEntry entry = lookupMessage(in, c.code);
        EXPECT_EQ(entry.status, c.status);
        EXPECT_EQ(entry.lines, c.lines);
    }
}

TEST(LookupMessage, EntryTextIndentsEachLineByOneBlankAndStacksNewestFirst) {
    // entryText puts one blank before each line and a line feed after it. stackedHelpText appends
    // two blanks after the new text and then the old text, so " New\n" and " Old\n" give " New\n
    // Old\n", and an empty old text leaves the two blanks at the end.
    EXPECT_EQ(entryText({"First", "", "  third"}), " First\n \n   third\n");
    EXPECT_EQ(entryText({}), "");
    EXPECT_EQ(stackedHelpText(" New\n", " Old\n"), " New\n   Old\n");
    EXPECT_EQ(stackedHelpText(" New\n", ""), " New\n  ");
}

// Counts the entries of /proc/self/fd, which include "." and ".." and the descriptor opendir
// itself holds. Every call counts the same extras, so two counts differ only by descriptors left
// open between them. Returns 0 where the directory cannot be opened, which the ASSERT_GT below
// turns into a failure.
int openDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) ++count;
        ::closedir(dir);
    }
    return count;
}

TEST(LookupMessage, ReadsTheFileAndClosesItOnEveryPath) {
    test::TempDir dir;
    const fs::path file = dir / "hydrovet.txt";
    test::writeFile(file, kMessageFile);

    const int before = openDescriptors();
    ASSERT_GT(before, 0);
    // The four lookups cover a found entry, an absent code, an entry cut off by the end of the
    // file and a missing file. The missing file gives NotFound rather than an error.
    EXPECT_EQ(lookupMessage(file, "XS SC 02").status, LookupStatus::Found);
    EXPECT_EQ(lookupMessage(file, "XS SC 09").status, LookupStatus::NotFound);
    EXPECT_EQ(lookupMessage(file, "BR PF 07").status, LookupStatus::Unterminated);
    EXPECT_EQ(lookupMessage(dir / "missing.txt", "XS SC 01").status, LookupStatus::NotFound);
    EXPECT_EQ(openDescriptors(), before);

    // The lookup only reads: the file is byte for byte what was written.
    EXPECT_EQ(test::readFile(file), kMessageFile);
}

TEST(LookupMessage, EveryEntryOfTheDeliveredMessageFileHasHelpInBothWindows) {
    const fs::path file = fs::path(HYDROVET_SOURCE_DIR) / "data" / "hydrovet.txt";
    const std::regex codeLine("[A-Z]{2} [A-Z0-9]{2} [0-9]{2}");
    int entries = 0;
    // An entry starts at the first non-empty line of the file or at the first non-empty line after
    // a ".TOPIC" line.
    bool atEntryStart = true;
    for (const auto& line : test::readLines(file)) {
        if (line.rfind(".TOPIC", 0) == 0) {
            atEntryStart = true;
            continue;
        }
        if (!atEntryStart || line.empty()) continue;
        atEntryStart = false;
        // A start line shorter than eight characters yields the whole line, which then fails the
        // pattern.
        const std::string code = line.substr(0, 8);
        ASSERT_TRUE(std::regex_match(code, codeLine)) << "entry start: " << line;
        SCOPED_TRACE(code);
        ++entries;
        // Since the first match wins, finding this same entry also requires that no earlier line
        // begins with its code.
        const MessageEntry entry = lookupMessage(file, code);
        EXPECT_EQ(entry.status, LookupStatus::Found);
        EXPECT_FALSE(entry.lines.empty());
        // The lateral weir message of the XS check is the one written code without help.
        const bool expected = code.rfind("LW GD", 0) != 0;
        EXPECT_EQ(isAccepted(PickWindow::Report, pickCode(code)), expected);
        EXPECT_EQ(isAccepted(PickWindow::Help, pickCode(code)), expected);
    }
    EXPECT_GT(entries, 0);
}

}  // namespace
}  // namespace hydrovet::viewer
