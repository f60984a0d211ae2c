// The small text functions of the report readers, and the reading of "*"-framed output lines
// whose wide values push the separators out of their columns.
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "extract/report/line_source.h"
#include "extract/report/report_text.h"

namespace hydrovet::extract {
namespace {

// The cases expect a line made only of asterisks, of any length and including the empty line, to
// count as a star line, while a space anywhere or any other character makes it fail.
TEST(ReportText, IsStarLine)
{
    EXPECT_TRUE(isStarLine(""));
    EXPECT_TRUE(isStarLine("*"));
    EXPECT_TRUE(isStarLine(std::string(104, '*')));
    EXPECT_FALSE(isStarLine("** *"));
    EXPECT_FALSE(isStarLine(" ***"));
    EXPECT_FALSE(isStarLine("*a"));
}

// Positions count from 1 and 0 means no match, so an empty search text, an empty line or a search
// longer than the text all give 0. In "a,b,c" the last comma sits at zero-based index 3, hence 4.
// In "aaa" the overlapping "aa" found last starts at index 1, hence 2.
TEST(ReportText, LastInStrIsCaseInsensitiveAndOneBased)
{
    struct Case {
        const char* text;
        const char* searched;
        int expected;
    } cases[] = {
        {"Encroach Param=-1 ,0,0, 2 ", ",", 23},
        {"a,b,c", ",", 4},
        {"abcABC", "abc", 4},
        {"abcABC", "ABC", 4},
        {"abc", "", 0},
        {"abc", "x", 0},
        {"", ",", 0},
        {"ab", "abc", 0},
        {"aaa", "aa", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lastInStr(c.text, c.searched), c.expected) << c.text << " / " << c.searched;
}

// Every apostrophe is removed and nothing else changes: spaces stay, so the inner space survives
// and a text of only apostrophes becomes empty.
TEST(ReportText, RemoveApostrophes)
{
    EXPECT_EQ(removeApostrophes("Bob's 'Creek'"), "Bobs Creek");
    EXPECT_EQ(removeApostrophes("''"), "");
    EXPECT_EQ(removeApostrophes("plain"), "plain");
}

// Only the leftmost pair of stars turns into "* ". In "a***" the pair at the second and third
// characters becomes "* " and the fourth star stays. Text without a pair passes unchanged.
TEST(ReportText, FixDoubleStarReplacesOnlyTheFirst)
{
    EXPECT_EQ(fixDoubleStar("** a ** b"), "*  a ** b");
    EXPECT_EQ(fixDoubleStar("* a *"), "* a *");
    EXPECT_EQ(fixDoubleStar("a***"), "a* *");
}

// Titles are numbered from 1 in the order they are first seen and appended to the vector passed
// in. A repeated title returns its old number, and a title that differs only in case is new.
TEST(ReportText, ProfileIndexNumbersTitlesByFirstAppearance)
{
    std::vector<std::string> titles;
    EXPECT_EQ(profileIndex(titles, "#PF 1"), 1);
    EXPECT_EQ(profileIndex(titles, "#PF 2"), 2);
    EXPECT_EQ(profileIndex(titles, "#PF 1"), 1);
    EXPECT_EQ(profileIndex(titles, "#pf 1"), 3);  // exact comparison
    EXPECT_EQ(titles, (std::vector<std::string>{"#PF 1", "#PF 2", "#pf 1"}));
}

// The expected keys show several forms. A key can be the text before a colon or before "num=".
// Inner runs of spaces are kept and outer spaces trimmed. A long heading is cut to 24 characters.
// With the flag set, an "... OUTPUT" title is cut right after "OUTPUT".
TEST(ReportText, LineKeys)
{
    struct Case {
        const char* line;
        const char* key;
    } cases[] = {
        {"Bank Sta: Left   Right    Lengths: Left Channel   Right     Coeff Contr.   Expan.", "Bank Sta"},
        {"RIVER: Alpha Creek", "RIVER"},
        {"Station Elevation Data    num=     123", "Station Elevation Data"},
        {"RS      Profile           Method  Value1  Value2", "RS      Profile"},
        {"SUMMARY OF CONTRACTION AND EXPANSION COEFFICIENTS", "SUMMARY OF CONTRACTION A"},
        {"   CROSS SECTION   ", "CROSS SECTION"},
        {"CROSS SECTION OUTPUT  Profile #PF 1", "CROSS SECTION OUTPUT"},
        {"CROSS SECTION OUTPUT  Profile #Q:100", "CROSS SECTION OUTPUT"},
        {"MULTIPLE OPENING OUTPUT  Profile #PF 1  Culvert Group #1", "MULTIPLE OPENING OUTPUT"},
        {"INLINE STRUCTURE OUTPUT Profile #PF 1  Gate Group: Gates", "INLINE STRUCTURE OUTPUT"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineKey(c.line, true), c.key) << c.line;
    // Without the output titles (older layout) the plain key stays.
    EXPECT_EQ(lineKey("BRIDGE OUTPUT    Profile #100yr", false), "BRIDGE OUTPUT    Profile");
}

// River and reach are trimmed and joined with the station by '-'. The station prints without
// trailing zeros: 100.0f gives "100", while 51110.17f keeps its two decimals.
TEST(ReportText, LocationKeyUsesTrimmedNamesAndShortestStation)
{
    EXPECT_EQ(locationKey(" Alpha ", "Upper ", 2.5f), "Alpha-Upper-2.5");
    EXPECT_EQ(locationKey("A", "1", 100.0f), "A-1-100");
    EXPECT_EQ(locationKey("A", "1", 51110.17f), "A-1-51110.17");
}

// Each '*' ends a piece. A leading star gives an empty first piece, and "**" at the end gives two
// empty pieces, so "* a *b**" splits into five.
TEST(ReportText, SplitStarsKeepsEmptyPieces)
{
    EXPECT_EQ(splitStars("* a *b**"), (std::vector<std::string>{"", " a ", "b", "", ""}));
    EXPECT_EQ(splitStars("no stars"), (std::vector<std::string>{"no stars"}));
}

// Column 5 with width 8 picks "     2.5" from "num=     2.5". Halves round to the even integer
// (2.5 to 2, 3.5 to 4). A value too large for the result, such as 99999999999 or 32768 for the
// 16-bit reader, throws instead of wrapping.
TEST(ReportText, IntegersThatDoNotFitAreFailures)
{
    EXPECT_EQ(integerAt("num=     2.5", 5, 8), 2);
    EXPECT_EQ(integerAt("num=     3.5", 5, 8), 4);
    EXPECT_THROW(integerAt("99999999999", 1, 11), ReportFormatError);
    EXPECT_EQ(integer16At("   32767", 1, 8), 32767);
    EXPECT_THROW(integer16At("   32768", 1, 8), ReportFormatError);
}

// The cross-section output layout in English units: values at 27, 63, 74 and 85, 10 wide.
StarLayout englishOutputLayout()
{
    return tightStarLayout({{27, 10}, {63, 10}, {74, 10}, {85, 10}});
}

TEST(StarFields, TightLayoutPutsSeparatorsAroundTheValues)
{
    const StarLayout layout = englishOutputLayout();
    // Each value adds a star one column before it and one just after its width: 27 gives 26 and
    // 37, and 63 gives 62 and 73. Then 74 reuses 73 and adds 84, 85 reuses 84 and adds 95, and 1
    // is the opening star.
    EXPECT_EQ(layout.separators, (std::vector<int>{1, 26, 37, 62, 73, 84, 95}));
    ASSERT_EQ(layout.values.size(), 4u);
    // Cell n is the gap after the n-th separator. Column 27 lies between the second (26) and third
    // (37), so its cell is 2, and 63, 74 and 85 follow the fourth, fifth and sixth.
    EXPECT_EQ(layout.values[0].cell, 2);
    EXPECT_EQ(layout.values[1].cell, 4);
    EXPECT_EQ(layout.values[2].cell, 5);
    EXPECT_EQ(layout.values[3].cell, 6);
}

// Real lines of G103-00-00LH.rep (HEC-RAS 3.0.1).
constexpr const char* kAlignedLine =
    "* Top Width (ft)         * 6249.96  * Top Width (ft)         *  324.02  * 5592.32  *  333.62  *";
// The value "121724.00  " takes 11 characters with no leading space, so every later star stands
// one column right of the layout. The conveyance line's cells are wider still.
constexpr const char* kWideFlowLine =
    "* Q Total (cfs)          *121724.00  * Flow (cfs)             *  411.36  *121244.90  *   67.73  *";
constexpr const char* kWideConveyanceLine =
    "* Conv. Total (cfs)      *21284320.0  * Conv. (cfs)            * 71929.3  *21200550.0  * 11842.6  *";

// Converts each field with common::readSingle so that fixed-column reads and cell reads can be
// compared as numbers.
std::vector<float> numbers(const std::vector<std::string>& fields)
{
    std::vector<float> out;
    for (const auto& f : fields)
        out.push_back(common::readSingle(f));
    return out;
}

TEST(StarFields, AlignedLineIsReadAtTheFixedColumns)
{
    const StarLayout layout = englishOutputLayout();
    EXPECT_TRUE(isAligned(kAlignedLine, layout));
    const auto fields = readStarFields(kAlignedLine, layout);
    // Fields keep their padding, and the conversion below reads through the spaces.
    EXPECT_EQ(fields, (std::vector<std::string>{" 6249.96  ", "  324.02  ", " 5592.32  ", "  333.62  "}));
    EXPECT_EQ(numbers(fields), (std::vector<float>{6249.96f, 324.02f, 5592.32f, 333.62f}));
}

TEST(StarFields, OverflowingLinesAreReadCellByCell)
{
    const StarLayout layout = englishOutputLayout();
    struct Case {
        const char* line;
        std::vector<float> expected;
    } cases[] = {
        {kWideFlowLine, {121724.00f, 411.36f, 121244.90f, 67.73f}},
        {kWideConveyanceLine, {21284320.0f, 71929.3f, 21200550.0f, 11842.6f}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(isAligned(c.line, layout)) << c.line;
        // The fixed columns of such a line hold pieces of the wrong cells.
        std::vector<std::string> fixed;
        // Columns are 1-based, hence column - 1 for substr. This imitates a fixed-column read to
        // show that it yields the wrong numbers.
        for (const auto& value : layout.values)
            fixed.push_back(std::string(c.line).substr(static_cast<std::size_t>(value.column - 1),
                                                       static_cast<std::size_t>(value.width)));
        EXPECT_NE(numbers(fixed), c.expected) << c.line;
        EXPECT_EQ(numbers(readStarFields(c.line, layout)), c.expected) << c.line;
    }
}

TEST(StarFields, LineWithTooFewCellsGivesEmptyFields)
{
    // Only the first value cell exists. Its text is returned and the three missing cells come back
    // empty instead of failing.
    const auto fields = readStarFields("* Q Total (cfs)          *121724.00  *", englishOutputLayout());
    EXPECT_EQ(fields, (std::vector<std::string>{"121724.00  ", "", "", ""}));
}

TEST(LineSource, StripsCarriageReturnsAndHasNoPhantomLastLine)
{
    LineSource lines = LineSource::fromText("first\r\n\r\nthird\r\nlast");
    std::string line;
    std::vector<std::string> read;
    while (lines.next(line))
        read.push_back(line);
    EXPECT_EQ(read, (std::vector<std::string>{"first", "", "third", "last"}));
    EXPECT_EQ(lines.lineNumber(), 4);
    EXPECT_TRUE(lines.atEnd());
    EXPECT_FALSE(lines.next(line));
    EXPECT_EQ(line, "last");  // unchanged at the end
}

TEST(LineSource, NeedAtTheEndThrowsNamingTheBlock)
{
    LineSource lines = LineSource::fromText("one\r\ntwo\r\n");
    std::string line;
    lines.need(line, "the test block");
    lines.need(line, "the test block");
    try {
        lines.need(line, "the test block");
        FAIL() << "no failure at the end of the report";
    } catch (const ReportEnded& e) {
        EXPECT_STREQ(e.what(), "the report ends inside the test block after line 2");
    }
}

TEST(LineSource, MissingFileIsAFormatError)
{
    EXPECT_THROW(LineSource::open("/nonexistent/dir/report.rep"), ReportFormatError);
}

}  // namespace
}  // namespace hydrovet::extract
