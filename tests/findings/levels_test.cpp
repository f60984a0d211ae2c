// The levels file against the checks' sources and the message file: every code a check writes has
// exactly one level and no other code has one; each help entry ends by naming the level the file
// gives its code. The reader of the file: its form and the faults it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "findings/findings_export.h"
#include "findings/levels.h"
#include "support/gtest/message_file.h"
#include "support/test_support.h"

namespace hydrovet::findings {
namespace {

namespace fs = std::filesystem;

// The codes the checks write: each eight-character code standing alone as a text in src/checks/.
std::set<std::string> codesInSources() {
    const std::regex literal("\"([A-Z]{2} [A-Z0-9]{2} [0-9]{2})\"");
    std::set<std::string> codes;
    for (const auto& item : fs::recursive_directory_iterator(fs::path(HYDROVET_SOURCE_DIR) / "src" / "checks")) {
        if (!item.is_regular_file() || item.path().extension() != ".cpp") continue;
        const std::string source = test::readFile(item.path());
        for (std::sregex_iterator m(source.begin(), source.end(), literal), end; m != end; ++m) codes.insert((*m)[1].str());
    }
    return codes;
}

TEST(LevelsFile, HoldsEveryCodeTheChecksWriteAndNoOther) {
    const LevelTable table = LevelTable::read(test::binDir() / kLevelsFileName);
    const std::set<std::string> written = codesInSources();
    ASSERT_GT(written.size(), 120u) << "the checks' sources were not found";
    for (const std::string& code : written) EXPECT_TRUE(table.level(code).has_value()) << code << " has no level";
    // XS IF 02 and 03 belong to the cross-section check's set of messages (they have help
    // entries); no rule of the check writes them.
    const std::set<std::string> kept = {"XS IF 02", "XS IF 03"};
    for (const auto& [code, level] : table.codes())
        EXPECT_TRUE(written.count(code) == 1 || kept.count(code) == 1) << code << " is written by no check";
    EXPECT_EQ(table.codes().size(), 136u);
}

TEST(LevelsFile, EachHelpEntryEndsWithItsLevel) {
    const LevelTable table = LevelTable::read(test::binDir() / kLevelsFileName);
    const auto lines = test::messageFileLines();
    for (const auto& [code, level] : table.codes()) {
        const auto entry = test::messageEntry(lines, code);
        ASSERT_TRUE(entry.has_value()) << code;
        // The last paragraph: "Level: <level>. <reason>", after an empty line.
        std::size_t start = entry->size();
        while (start > 0 && !(*entry)[start - 1].empty()) --start;
        ASSERT_LT(start, entry->size()) << code;
        ASSERT_GT(start, 0u) << code;
        const std::string prefix = std::string("Level: ") + levelName(level) + ". ";
        EXPECT_EQ((*entry)[start].rfind(prefix, 0), 0u) << code << ": " << (*entry)[start];
        EXPECT_GT((*entry)[start].size(), prefix.size() + 10) << code << " gives no reason";
        // No other paragraph names a level.
        for (std::size_t i = 0; i < start; ++i) EXPECT_NE((*entry)[i].rfind("Level: ", 0), 0u) << code;
    }
}

TEST(LevelsFile, ReadsCodesLevelsCommentsAndLineEnds) {
    const LevelTable table = LevelTable::parse(
        "# levels\r\n\r\nNT RC 01  attention\r\nXS JT 01\tinformation  \nST FW 10 check", "levels.txt");
    EXPECT_EQ(table.codes().size(), 3u);
    EXPECT_EQ(table.level("NT RC 01"), Level::Attention);
    EXPECT_EQ(table.level("XS JT 01"), Level::Information);
    EXPECT_EQ(table.level("ST FW 10"), Level::Check);
    EXPECT_EQ(table.level("NT RC 01 Left overbank n value"), Level::Attention);  // the first eight characters
    EXPECT_EQ(table.level("NT RC 02"), std::nullopt);
    EXPECT_EQ(table.levelText("ST FW 10"), "check");
    EXPECT_EQ(table.levelText("NT RC 02"), "");
}

TEST(LevelsFile, NamesTheLineOfAFault) {
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"NT RC 01 attention\nNT RC1 check\n", "levels.txt, line 2: \"NT RC1 check\" does not begin with a message code."},
        {"NT RC 01attention\n", "levels.txt, line 1: \"NT RC 01attention\" does not begin with a message code."},
        {"nt rc 01 attention\n", "levels.txt, line 1: \"nt rc 01 attention\" does not begin with a message code."},
        {"# c\nNT RC 01 urgent\n",
         "levels.txt, line 2: the level of NT RC 01 is \"urgent\"; it must be attention, check or information."},
        {"NT RC 01\n", "levels.txt, line 1: the level of NT RC 01 is \"\"; it must be attention, check or information."},
        {"NT RC 01 Attention\n",
         "levels.txt, line 1: the level of NT RC 01 is \"Attention\"; it must be attention, check or information."},
        {"NT RC 01 check\n\nNT RC 01 check\n", "levels.txt, line 3: NT RC 01 is given a level twice."},
    };
    for (const auto& c : cases) {
        try {
            LevelTable::parse(c.text, "levels.txt");
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const FindingsError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    test::TempDir dir;
    try {
        LevelTable::forApplication(dir.path());
        ADD_FAILURE() << "a missing levels file was read";
    } catch (const FindingsError& e) {
        EXPECT_EQ(e.what(), "Cannot read the levels file " + (dir / kLevelsFileName).string() + ".");
    }
}

TEST(Levels, NamesAndOrder) {
    EXPECT_STREQ(levelName(Level::Attention), "attention");
    EXPECT_STREQ(levelName(Level::Check), "check");
    EXPECT_STREQ(levelName(Level::Information), "information");
    for (const Level level : levelsWorstFirst()) EXPECT_EQ(levelFromName(levelName(level)), level);
    EXPECT_EQ(levelFromName("Check"), std::nullopt);
    EXPECT_EQ(levelsWorstFirst().front(), Level::Attention);
    EXPECT_LT(Level::Information, Level::Check);
    EXPECT_LT(Level::Check, Level::Attention);
}

}  // namespace
}  // namespace hydrovet::findings
