// Matching the findings of two exports: by check, code and location, lines first, names as the
// check database compares them, checks that ran in one export only set apart.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <string>
#include <vector>

#include "findings/comparison.h"
#include "findings/json_schema_check.h"

namespace hydrovet::findings {
namespace {

// Builds a finding from a code laid out as "FF CC NN": the family is characters 0–1, the category
// is 3–4, and the number is parsed from 6–7, so "NT RC 01" gives NT, RC and 1. A code shorter than
// eight characters makes substr or stoi throw. Continuation message lines are indented by nine
// blanks, the width of the "RS:      " prefix.
ExportedFinding at(const std::string& code, const std::string& river, std::optional<std::string> station,
                   const std::string& structure, std::vector<std::string> message, const std::string& check = "nt") {
    ExportedFinding f;
    f.check = check;
    f.code = code;
    f.family = code.substr(0, 2);
    f.category = code.substr(3, 2);
    f.number = std::stoi(code.substr(6, 2));
    f.river = river;
    f.reach = "Upper";
    if (station) {
        // stationText keeps the text as written while station holds the parsed value, so "1200.5"
        // stays "1200.5" and becomes 1200.5. The location line is pushed before the code line, and
        // the expected resolved lines show that messageLines().front() yields the code line rather
        // than this one.
        f.stationText = station;
        f.station = std::stod(*station);
        f.lines.push_back("RS:      " + *station + " ");
    }
    f.structure = structure;
    f.lines.push_back(code + " " + message.front());
    for (std::size_t i = 1; i < message.size(); ++i) f.lines.push_back("         " + message[i]);
    // Every finding gets the same report line, so no case can tell findings apart by it.
    f.reportLine = 10;
    return f;
}

// Both exports that a test builds share this header, so its program, version and creation time
// reappear in the first line of comparisonText. Each named check is listed as completed, with a
// report path made from the check name.
FindingsExport exportOf(std::vector<std::string> checks, std::vector<ExportedFinding> findings) {
    FindingsExport e;
    e.header.project = "/work/creek.prj";
    e.header.program = "hydrovet-cli";
    e.header.programVersion = "1.4";
    e.header.created = "2026-12-01T09:00:00Z";
    for (const auto& c : checks) e.checks.push_back(ExportedCheck{c, "/work/creek." + c, true, {}, 0});
    e.findings = std::move(findings);
    return e;
}

// Takes the first message line of each finding, which is its code line, so a test can say which
// findings landed in a bucket without comparing whole records.
std::vector<std::string> messagesOf(const std::vector<ExportedFinding>& findings) {
    std::vector<std::string> lines;
    for (const auto& f : findings) lines.push_back(f.messageLines().front());
    return lines;
}

// The two messages differ only in the bank they name, so two findings with the same code and
// station can be told apart only by their text.
const std::vector<std::string> kLeft{"Left overbank n value is less than 0.035"};
const std::vector<std::string> kRight{"Right overbank n value is less than 0.035"};

TEST(FindingsComparison, PairsByLocationAndPrefersLikeLines) {
    // added, resolved and still are the expected totals over all codes, and resolvedLines are in
    // the order of the result's codes.
    struct Case {
        const char* name;
        std::vector<ExportedFinding> before, now;
        int added, resolved, still;
        std::vector<std::string> resolvedLines;  // the first message line of each resolved finding
    };
    // In the first case both findings before match the one now by code and location, but the right
    // one pairs with the right one, leaving the left resolved (1 resolved, 1 still); pairing by
    // order would resolve the right one instead. Station "1200" against "1200.5", or "Bridge"
    // against no structure, splits the location. A changed number in otherwise alike text still
    // pairs. Two alike findings now against one before leave one pair and one new.
    const Case cases[] = {
        {"left and right at one station, the left resolved",
         {at("NT RC 01", "Alder Creek", "1200", "", kLeft), at("NT RC 01", "Alder Creek", "1200", "", kRight)},
         {at("NT RC 01", "Alder Creek", "1200", "", kRight)},
         0, 1, 1, {"NT RC 01 Left overbank n value is less than 0.035"}},
        {"names compared without case and outer blanks",
         {at("NT RC 01", " alder CREEK ", "1200", "bridge ", kLeft)},
         {at("NT RC 01", "Alder Creek", "1200", "Bridge", kLeft)},
         0, 0, 1, {}},
        {"another station is another location",
         {at("NT RC 01", "Alder Creek", "1200", "", kLeft)},
         {at("NT RC 01", "Alder Creek", "1200.5", "", kLeft)},
         1, 1, 0, {"NT RC 01 Left overbank n value is less than 0.035"}},
        {"another structure is another location",
         {at("NT RS 02", "Alder Creek", "1050", "Bridge", kLeft)},
         {at("NT RS 02", "Alder Creek", "1050", "", kLeft)},
         1, 1, 0, {"NT RS 02 Left overbank n value is less than 0.035"}},
        {"another code is another finding",
         {at("NT RC 01", "Alder Creek", "1200", "", kLeft)},
         {at("NT RC 02", "Alder Creek", "1200", "", kLeft)},
         1, 1, 0, {"NT RC 01 Left overbank n value is less than 0.035"}},
        {"changed numbers in the text: still present",
         {at("NT RC 05", "Alder Creek", "700", "", {"The left overbank n value of 0.03"})},
         {at("NT RC 05", "Alder Creek", "700", "", {"The left overbank n value of 0.032"})},
         0, 0, 1, {}},
        {"findings without a station match each other",
         {at("XS BC 01", "", std::nullopt, "", {"Friction slope method"}, "nt")},
         {at("XS BC 01", "", std::nullopt, "", {"Friction slope method"}, "nt")},
         0, 0, 1, {}},
        {"two alike findings now, one before",
         {at("NT TL 02", "Alder Creek", "300", "", kLeft)},
         {at("NT TL 02", "Alder Creek", "300", "", kLeft), at("NT TL 02", "Alder Creek", "300", "", kLeft)},
         1, 0, 1, {}},
    };
    // Every case runs the same single check "nt" on both sides, so the result must hold exactly
    // one check; the case name streamed into each assertion identifies a failing case.
    for (const Case& c : cases) {
        const Comparison result = compare(exportOf({"nt"}, c.before), exportOf({"nt"}, c.now), "e.json");
        ASSERT_EQ(result.checks.size(), 1u) << c.name;
        EXPECT_EQ(result.addedCount(), c.added) << c.name;
        EXPECT_EQ(result.resolvedCount(), c.resolved) << c.name;
        EXPECT_EQ(result.stillPresentCount(), c.still) << c.name;
        std::vector<std::string> resolved;
        // Resolved lines are gathered across all codes of the check in the order the result lists
        // them, so the expected vector also fixes that order.
        for (const auto& code : result.checks[0].codes)
            for (const auto& line : messagesOf(code.resolved)) resolved.push_back(line);
        EXPECT_EQ(resolved, c.resolvedLines) << c.name;
    }
}

// nt ran in both exports but found nothing; fw ran only now and xs only before. The expected order
// is nt, then fw, then xs. Findings of a check that ran on one side only are counted in
// findingsNow or findingsBefore but get no codes, so the added, resolved and still-present totals
// all stay 0.
TEST(FindingsComparison, ChecksRunInOneExportOnlyAreNotCounted) {
    const Comparison c = compare(
        exportOf({"nt", "xs"}, {at("XS SC 01", "Alder Creek", "1200", "", kLeft, "xs")}),
        exportOf({"nt", "fw"}, {at("FW EM 05", "Alder Creek", "1200", "", kLeft, "fw")}), "e.json");
    ASSERT_EQ(c.checks.size(), 3u);
    EXPECT_EQ(c.checks[0].check, "nt");
    EXPECT_EQ(c.checks[0].presence, CheckPresence::Both);
    EXPECT_EQ(c.checks[1].check, "fw");
    EXPECT_EQ(c.checks[1].presence, CheckPresence::CurrentOnly);
    EXPECT_EQ(c.checks[1].findingsNow, 1);
    EXPECT_TRUE(c.checks[1].codes.empty());
    EXPECT_EQ(c.checks[2].check, "xs");
    EXPECT_EQ(c.checks[2].presence, CheckPresence::EarlierOnly);
    EXPECT_EQ(c.checks[2].findingsBefore, 1);
    EXPECT_EQ(c.addedCount() + c.resolvedCount() + c.stillPresentCount(), 0);
}

// Before holds RC 01 and RS 02 on both banks; now holds RS 02 right and a new RC 03. That gives RC
// 01 resolved, RS 02 left resolved, RS 02 right still present and RC 03 new: 1 new, 2 resolved, 1
// still present. The printed codes come in the order RC 01, RC 03, RS 02; a location prints as
// river, reach and RS station, plus the structure only when there is one. xs ran only before,
// without findings, so it prints "not run now (0 findings …)".
TEST(FindingsComparison, PrintedPerCheckAndCode) {
    const Comparison c = compare(
        exportOf({"nt", "xs"},
                 {at("NT RC 01", "Alder Creek", "1200", "", kLeft), at("NT RS 02", "Alder Creek", "1050", "Bridge", kLeft),
                  at("NT RS 02", "Alder Creek", "1050", "Bridge", kRight)}),
        exportOf({"nt"}, {at("NT RS 02", "Alder Creek", "1050", "Bridge", kRight),
                          at("NT RC 03", "Alder Creek", "900", "", {"Channel n value is equal to or less than 0.025"})}),
        "/work/e.json");
    EXPECT_EQ(comparisonText(c),
              "Compared with /work/e.json (hydrovet-cli 1.4, 2026-12-01T09:00:00Z): 1 new, 2 resolved, 1 still present\n"
              "NT check: 1 new, 2 resolved, 1 still present\n"
              "  NT RC 01: 1 resolved\n"
              "    resolved:      Alder Creek, Upper, RS 1200\n"
              "  NT RC 03: 1 new\n"
              "    new:           Alder Creek, Upper, RS 900\n"
              "  NT RS 02: 1 resolved, 1 still present\n"
              "    resolved:      Alder Creek, Upper, RS 1050, Bridge\n"
              "    still present: Alder Creek, Upper, RS 1050, Bridge\n"
              "XS check: not run now (0 findings in the earlier export)\n");

    // The JSON must satisfy the schema in docs/ before its values are checked. codes[2] is NT RS
    // 02, because codes are ordered as in the text. Its resolved finding's lines[1] is the code
    // line, because lines[0] is the "RS:" line. The still-present entry's current side carries the
    // parsed station 1050.0.
    const QJsonObject json = comparisonJson(c);
    test::JsonSchemaCheck schema(std::filesystem::path(HYDROVET_SOURCE_DIR) / "docs" / "comparison-schema.json");
    EXPECT_EQ(schema.errors(json), std::vector<std::string>{});
    EXPECT_EQ(json.value("new").toInt(-1), 1);
    EXPECT_EQ(json.value("resolved").toInt(-1), 2);
    const QJsonArray checks = json.value("checks").toArray();
    ASSERT_EQ(checks.size(), 2);
    EXPECT_EQ(checks[1].toObject().value("ran").toString(), "earlierOnly");
    const QJsonArray codes = checks[0].toObject().value("codes").toArray();
    ASSERT_EQ(codes.size(), 3);
    const QJsonObject rs02 = codes[2].toObject();
    EXPECT_EQ(rs02.value("code").toString(), "NT RS 02");
    EXPECT_EQ(rs02.value("resolved").toArray()[0].toObject().value("lines").toArray()[1].toString(),
              "NT RS 02 Left overbank n value is less than 0.035");
    EXPECT_EQ(rs02.value("stillPresent").toArray()[0].toObject().value("current").toObject().value("station").toDouble(),
              1050.0);
}

// A code takes its level from the current run's findings; with the level table also a code found
// only in an earlier export of schema version 1, whose findings then carry it too.
TEST(FindingsComparison, EachCodeShowsItsLevel) {
    // The finding is taken by value, so the original that at returned is left without a level.
    auto withLevel = [](ExportedFinding f, const std::string& level) {
        f.level = level;
        return f;
    };
    // at sets no level, so nothing in the earlier export has one; the single current finding, NT
    // RS 02, carries "check".
    const FindingsExport earlier =
        exportOf({"nt"}, {at("NT RC 01", "Alder Creek", "1200", "", kLeft), at("NT RS 02", "Alder Creek", "1050", "Bridge", kLeft)});
    const FindingsExport current =
        exportOf({"nt"}, {withLevel(at("NT RS 02", "Alder Creek", "1050", "Bridge", kLeft), "check")});

    // Without a table, a code takes its level only from current findings. NT RC 01 occurs only
    // earlier and stays "". NT RS 02 gets "check" from its current finding, and so does the first
    // member of its still-present pair.
    const Comparison without = compare(earlier, current, "e.json");
    ASSERT_EQ(without.checks[0].codes.size(), 2u);
    EXPECT_EQ(without.checks[0].codes[0].level, "");  // NT RC 01: only in the earlier file, which has none
    EXPECT_EQ(without.checks[0].codes[1].level, "check");
    EXPECT_EQ(without.checks[0].codes[1].stillPresent[0].first.level, "check");

    // The table text is one "code level" pair per line. Given as the optional fourth argument, it
    // supplies "attention" for NT RC 01, which the text prints in parentheses after the code and
    // the JSON puts on both the code and its resolved finding.
    const LevelTable table = LevelTable::parse("NT RC 01 attention\nNT RS 02 check\n", "levels.txt");
    const Comparison c = compare(earlier, current, "e.json", &table);
    EXPECT_EQ(comparisonText(c),
              "Compared with e.json (hydrovet-cli 1.4, 2026-12-01T09:00:00Z): 1 resolved, 1 still present\n"
              "NT check: 1 resolved, 1 still present\n"
              "  NT RC 01 (attention): 1 resolved\n"
              "    resolved:      Alder Creek, Upper, RS 1200\n"
              "  NT RS 02 (check): 1 still present\n"
              "    still present: Alder Creek, Upper, RS 1050, Bridge\n");
    const QJsonObject json = comparisonJson(c);
    test::JsonSchemaCheck schema(std::filesystem::path(HYDROVET_SOURCE_DIR) / "docs" / "comparison-schema.json");
    EXPECT_EQ(schema.errors(json), std::vector<std::string>{});
    const QJsonObject rc01 = json.value("checks").toArray()[0].toObject().value("codes").toArray()[0].toObject();
    EXPECT_EQ(rc01.value("level").toString(), "attention");
    EXPECT_EQ(rc01.value("resolved").toArray()[0].toObject().value("level").toString(), "attention");
}

// Only the project's file name is compared, ignoring its folder and letter case and accepting
// either path separator: "/elsewhere/creek.prj", "C:\Models\Rev1\CREEK.PRJ" and a bare "creek.prj"
// all count as the same project as "/work/copy/creek.prj".
TEST(FindingsComparison, OnlyExportsOfTheSameProjectAreCompared) {
    ExportHeader earlier;
    for (const char* same : {"/elsewhere/creek.prj", "C:\\Models\\Rev1\\CREEK.PRJ", "creek.prj"}) {
        earlier.project = same;
        EXPECT_NO_THROW(requireSameProject(earlier, "e.json", "/work/copy/creek.prj")) << same;
    }
    // A different file name must throw FindingsError; the message names both projects by file name
    // only, without folders.
    earlier.project = "C:\\Models\\other.prj";
    try {
        requireSameProject(earlier, "e.json", "/work/copy/creek.prj");
        ADD_FAILURE() << "another project was accepted";
    } catch (const FindingsError& e) {
        EXPECT_STREQ(e.what(), "e.json is an export of the project other.prj, not of creek.prj.");
    }
}

}  // namespace
}  // namespace hydrovet::findings
