/*
 * Checks how ReportLine lays out text by 1-based column and how ReportWriter puts finished lines
 * into a file. Text is appended as given. number() writes a sign slot (blank or minus), the value
 * without a leading zero, and a trailing blank. tab() pads with blanks, or starts a new CRLF line
 * and pads there when the line is already past the tab. ReportWriter ends each line with CRLF,
 * keeps 8-bit bytes, truncates an existing file, and reports a failed open or a write after
 * close() through ok() and close().
 */
#include "common/report_line.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace hydrovet::common {
namespace {

TEST(ReportLine, PlacesANumberAtATab)
{
    // "RS:" fills columns 1-3, the number's blank is column 9 and ".5" columns 10-11.
    ReportLine line;
    line.text("RS:").tab(9).number(0.5f);
    // The leading zero of 0.5 is dropped and one blank follows the digits, so column() points one
    // past that blank.
    EXPECT_EQ(line.str(), "RS:      .5 ");
    EXPECT_EQ(line.column(), 13);
}

TEST(ReportLine, TabPadsWrapsOrStays)
{
    // A case gives the text written first, the tab column, the whole expected line and the column
    // that follows it.
    struct Case {
        std::string before;
        int tab;
        std::string expected;
        int column;
    };
    const Case cases[] = {
        {"", 1, "", 1},                           // already at column 1
        {"", 5, "    ", 5},
        {"abc", 4, "abc", 4},                     // exactly at the column: nothing happens
        {"abc", 6, "abc  ", 6},
        {"abcdef", 4, "abcdef\r\n   ", 4},        // past the column: next line, column 4
        {"abcdef", 1, "abcdef\r\n", 1},
        {"abcdef", 0, "abcdef\r\n", 1},           // below 1 acts as 1
        {"", -3, "", 1},
        {"Project File:", 17, "Project File:   ", 17},
        {"A very long label text", 17, "A very long label text\r\n                ", 17},
    };
    // Each case builds a fresh ReportLine so no column carries over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + " tab " + std::to_string(c.tab));
        ReportLine line;
        line.text(c.before).tab(c.tab);
        EXPECT_EQ(line.str(), c.expected);
        EXPECT_EQ(line.column(), c.column);
    }
}

TEST(ReportLine, ItemPastTheTabGoesToTheNextLine)
{
    ReportLine line;
    line.text("XS SC 01").tab(10).text("Station").number(1234.5f).tab(12).number(-0.25f);
    // After " 1234.5 " the line is at column 25, past 12: the last item starts at column 12 below.
    EXPECT_EQ(line.str(), "XS SC 01 Station 1234.5 \r\n           -.25 ");
    // -.25 fills columns 12-15 and its trailing blank 16, so the next column is 17; the minus
    // takes the sign slot that a positive number leaves blank.
    EXPECT_EQ(line.column(), 17);
}

TEST(ReportLine, ColumnsCountOnTheLastPhysicalLine)
{
    ReportLine line;
    // Only the characters after the last CRLF count: "ab" leaves column 3, so tab(5) adds two
    // blanks and "x" lands at column 5.
    line.text("first\r\nab").tab(5).text("x");
    EXPECT_EQ(line.str(), "first\r\nab  x");
    EXPECT_EQ(line.column(), 6);
}

TEST(ReportLine, JoinsItemsWithoutTabs)
{
    ReportLine line;
    // No blanks are added between items: "n =" is written as given, 0.035 becomes a blank sign
    // slot, ".035" and a blank, and an empty optional prints "Null"; the 18 characters leave
    // column 19.
    line.text("n =").number(0.035f).text("at").number(std::optional<float>()).number(4.0f);
    EXPECT_EQ(line.str(), "n = .035 atNull 4 ");
    EXPECT_EQ(line.column(), 19);
}

// Binary mode keeps CRLF pairs untranslated on read, so the comparison sees the exact bytes the
// writer produced.
std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ReportWriter, WritesLinesEndedByCrLf)
{
    // QTemporaryDir deletes its directory, with the report inside, when it goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path path = dir.filePath("model.nt").toStdString();

    ReportWriter writer(path);
    ASSERT_TRUE(writer.ok());
    // A plain string is written as one line. blank() writes one empty line, blank(2) two and
    // blank(0) none, while line("") still writes a CRLF.
    writer.line("Manning's n check");
    writer.blank();
    writer.line(ReportLine().text("Project File:").tab(17).text("C:\\models\\model.prj"));
    writer.blank(2);
    // Bytes above 0x7F must reach the file unchanged, with no re-encoding.
    writer.line("caf\xE9 \x96 8-bit bytes kept");
    writer.blank(0);
    writer.line("");
    EXPECT_TRUE(writer.ok());
    EXPECT_TRUE(writer.close());

    EXPECT_EQ(readBytes(path),
              "Manning's n check\r\n"
              "\r\n"
              "Project File:   C:\\models\\model.prj\r\n"
              "\r\n\r\n"
              "caf\xE9 \x96 8-bit bytes kept\r\n"
              "\r\n");
}

TEST(ReportWriter, ReplacesAnExistingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path path = dir.filePath("model.xs").toStdString();
    {
        // The older content is longer than the new report, so any part left over would show that
        // the file was overwritten in place and not truncated.
        std::ofstream old(path, std::ios::binary);
        old << "an older and much longer report that must disappear\r\nsecond line\r\n";
    }
    ReportWriter writer(path);
    writer.line("new");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(readBytes(path), "new\r\n");
}

TEST(ReportWriter, ClosesOnDestruction)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path path = dir.filePath("model.fw").toStdString();
    {
        // There is no close() here, so the destructor must flush and close the file before the
        // scope ends.
        ReportWriter writer(path);
        writer.line("end of report");
    }
    EXPECT_EQ(readBytes(path), "end of report\r\n");
}

TEST(ReportWriter, ReportsAPathThatCannotBeCreated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory "missing" does not exist, so the file cannot be opened.
    const std::filesystem::path path = dir.filePath("missing/model.br").toStdString();

    ReportWriter writer(path);
    EXPECT_FALSE(writer.ok());
    // After a failed open, line() and blank() must be harmless no-ops that leave ok() false.
    writer.line("lost");  // no crash, no exception
    writer.blank(3);
    EXPECT_FALSE(writer.ok());
    EXPECT_FALSE(writer.close());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ReportWriter, AWriteAfterCloseIsAFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path path = dir.filePath("model.mp").toStdString();

    ReportWriter writer(path);
    writer.line("one");
    ASSERT_TRUE(writer.close());
    // close() leaves ok() true. Only the later line() makes it false, and a second close() then
    // reports failure.
    EXPECT_TRUE(writer.ok());
    writer.line("two");
    EXPECT_FALSE(writer.ok());
    EXPECT_FALSE(writer.close());
    EXPECT_EQ(readBytes(path), "one\r\n");
}

}  // namespace
}  // namespace hydrovet::common
