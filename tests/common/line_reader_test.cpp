// The one line reader of the input files: the three line ends, the last line without an end,
// and the refusal of a line of absurd length before it is held.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "common/line_reader.h"

namespace hydrovet::common {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    LineReader reader(std::make_unique<std::istringstream>(text), "the text");
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line)) {
        lines.push_back(line);
        EXPECT_EQ(reader.lineNumber(), static_cast<long>(lines.size()));
    }
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.next(line));  // stays at the end
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LineEndsCrLfLfAndLoneCr) {
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nbb\r\n", {"a", "bb"}},
        {"LF", "a\nbb\n", {"a", "bb"}},
        {"lone CR", "a\rbb\r", {"a", "bb"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"last line without an end", "a\r\nlast", {"a", "last"}},
        {"empty lines of each kind", "\r\n\n\r\r\n", {"", "", "", ""}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"only a CR", "\r", {""}},
        {"tabs and 8-bit bytes kept", "\tx\xE9 \r\n", {"\tx\xE9 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(c.text), c.lines);
    }
}

TEST(LineReader, CrLfSplitAcrossTheReadBufferIsOneLineEnd) {
    // The reader takes the file in pieces of 64 KiB: put the CR last in the first piece and
    // the LF first in the second, and lines of every length around that boundary.
    for (std::size_t first : {65534u, 65535u, 65536u}) {
        SCOPED_TRACE(first);
        const std::string a(first, 'a');
        EXPECT_EQ(linesOf(a + "\r\nb\r\n"), (Lines{a, "b"}));
        EXPECT_EQ(linesOf("x\r\n" + std::string(first - 3, 'a') + "\r\nb"), (Lines{"x", std::string(first - 3, 'a'), "b"}));
    }
    // Many short lines over several pieces.
    std::string text;
    Lines expected;
    for (int i = 0; i < 40000; ++i) {
        expected.push_back(std::to_string(i));
        text += expected.back() + (i % 2 ? "\r\n" : "\r");
    }
    EXPECT_EQ(linesOf(text), expected);
}

TEST(LineReader, LineLongerThan64KiBIsRefusedNamingFileAndLine) {
    const std::string longest(kMaxLineLength, 'x');
    EXPECT_EQ(linesOf("a\r\n" + longest + "\r\nb"), (Lines{"a", longest, "b"}));

    for (const std::string end : {"\r\n", "\n", "\r", ""}) {
        LineReader reader(std::make_unique<std::istringstream>("a\r\n" + longest + "y" + end), "/m/model.g01");
        std::string line;
        ASSERT_TRUE(reader.next(line));
        try {
            reader.next(line);
            FAIL() << "a line of 65537 characters was accepted";
        } catch (const LineTooLong& e) {
            EXPECT_EQ(std::string(e.what()), "line 2 of /m/model.g01 is longer than 65536 characters");
            EXPECT_EQ(e.lineNumber(), 2);
        }
        EXPECT_EQ(line, "a");
    }
}

// An endless stream of one character, as a file that is one line of any length.
class EndlessBuffer : public std::streambuf {
public:
    EndlessBuffer() { setg(piece_, piece_, piece_ + sizeof piece_); }
    std::size_t served = 0;

protected:
    int_type underflow() override {
        served += sizeof piece_;
        setg(piece_, piece_, piece_ + sizeof piece_);
        return traits_type::to_int_type(piece_[0]);
    }

private:
    char piece_[4096] = {};
};

TEST(LineReader, EndlessLineStopsAfterTheLimitInsteadOfFillingMemory) {
    auto buffer = std::make_unique<EndlessBuffer>();
    auto stream = std::make_unique<std::istream>(buffer.get());
    LineReader reader(std::move(stream), "the endless file");
    std::string line;
    EXPECT_THROW(reader.next(line), LineTooLong);
    EXPECT_LT(buffer->served, 4 * kMaxLineLength);  // read little beyond the limit
}

TEST(LineReader, MissingFileIsNotOpen) {
    LineReader reader = LineReader::open("/nonexistent/dir/x.g01");
    EXPECT_FALSE(reader.isOpen());
    std::string line = "kept";
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(line, "kept");
    EXPECT_EQ(reader.name(), "/nonexistent/dir/x.g01");
}

}  // namespace
}  // namespace hydrovet::common
