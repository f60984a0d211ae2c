// The report text as the viewer shows it, and the viewer's fixed texts.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "viewer/report_view.h"

namespace hydrovet::viewer {
namespace {

namespace fs = std::filesystem;

// Bytes 0x80, 0xB3 and 0xE9 are Windows-1252 for the euro sign, superscript three and e acute. CR
// LF, a lone CR and a lone LF each become a single "\n".
TEST(ReportView, DecodesWindows1252AndMakesEveryLineEndABreak) {
    const std::string bytes = "RS:\t 1234.5 \r\nQ \x80 5 ft\xb3/s\rcaf\xe9\nend\r\n";
    EXPECT_EQ(decodeReportText(bytes), QString::fromUtf8("RS:\t 1234.5 \nQ \u20ac 5 ft\u00b3/s\ncaf\u00e9\nend\n"));
    EXPECT_EQ(decodeReportText(""), QString());
}

TEST(ReportView, LoadsAnExistingReportAndNothingElse) {
    test::TempDir dir;
    const std::string bytes = "HYDROVET Program: NT Check\r\n\r\nNT RC 01 Overbank \x93n\x94\r\n";
    test::writeFile(dir / "creek.nt", bytes);

    // Bytes 0x93 and 0x94 must come back as curly quotes, and reading must leave the file's bytes
    // unchanged.
    const auto text = loadReportText(dir / "creek.nt");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QString::fromUtf8("HYDROVET Program: NT Check\n\nNT RC 01 Overbank \u201cn\u201d\n"));
    EXPECT_EQ(test::readFile(dir / "creek.nt"), bytes);

    // A missing file and a directory both give no value.
    EXPECT_FALSE(loadReportText(dir / "creek.xs").has_value());
    EXPECT_FALSE(loadReportText(dir.path()).has_value());  // a directory is no report
}

TEST(ReportView, FixedTexts) {
    EXPECT_EQ(reportMissingText("/data/creek.fw"), "The file - /data/creek.fw is missing...");
    EXPECT_EQ(reportStatusText("/data/creek.fw"), "Report File: /data/creek.fw");
    // The date and time parts are separated by two blanks.
    EXPECT_EQ(helpPrintDateLine("12/13/2026", "3:04:05 AM"), "Date: 12/13/2026  Time: 3:04:05 AM");
}

}  // namespace
}  // namespace hydrovet::viewer
