// The message file against the checks' sources: every message code a check can write (each
// eight-character code standing alone as a text in src/checks/) has exactly one help entry, and
// every entry belongs to such a code, so the viewer never answers "No Message found." for a
// code of a report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/gtest/message_file.h"
#include "support/test_support.h"

namespace hydrovet::checks {
namespace {

namespace fs = std::filesystem;

// The codes written by the checks, with the first source file naming each.
std::map<std::string, std::string> codesInSources() {
    const std::regex literal("\"([A-Z]{2} [A-Z0-9]{2} [0-9]{2})\"");
    std::map<std::string, std::string> codes;
    const fs::path root = fs::path(HYDROVET_SOURCE_DIR) / "src" / "checks";
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (!item.is_regular_file() || item.path().extension() != ".cpp") continue;
        std::ifstream in(item.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), literal), end; m != end; ++m)
            codes.emplace((*m)[1].str(), item.path().filename().string());
    }
    return codes;
}

TEST(MessageFile, EveryCodeTheChecksWriteHasOneHelpEntry) {
    const auto codes = codesInSources();
    ASSERT_GT(codes.size(), 120u) << "the checks' sources were not found";
    const auto lines = test::messageFileLines();
    std::multiset<std::string> entries;
    for (const std::string& line : lines)
        if (line.size() == 8 && std::regex_match(line, std::regex("[A-Z]{2} [A-Z0-9]{2} [0-9]{2}"))) entries.insert(line);
    for (const auto& [code, file] : codes) {
        EXPECT_EQ(entries.count(code), 1u) << code << " (written in " << file << ")";
        EXPECT_TRUE(test::messageEntry(lines, code).has_value()) << code;
    }
    // XS IF 02 and 03 belong to the cross-section check's set of messages; no rule of the check
    // writes them.
    const std::set<std::string> kept = {"XS IF 02", "XS IF 03"};
    for (const std::string& code : std::set<std::string>(entries.begin(), entries.end())) {
        if (kept.count(code) != 0) continue;
        EXPECT_EQ(codes.count(code), 1u) << "the help entry " << code << " belongs to no code a check writes";
    }
}

}  // namespace
}  // namespace hydrovet::checks
