#pragma once

// The one line reader of every input file: the HEC-RAS report, plan, geometry and project files.
//
// A line ends at CR LF, at LF or at a lone CR (files passed through other systems end their
// lines in any of the three ways, even mixed); the line comes without its end. A last line
// without a line end is a line. HEC-RAS writes short lines, so a line longer than kMaxLineLength
// bytes is refused with LineTooLong, naming the file and the line, before more of it is held:
// a file that is one huge line (a binary file, a file whose line ends were lost) fails at once
// instead of filling the memory.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

namespace hydrovet::common {

inline constexpr std::size_t kMaxLineLength = 65536;

// A line longer than kMaxLineLength. The text reads
// "line N of NAME is longer than 65536 characters".
class LineTooLong : public std::runtime_error {
public:
    LineTooLong(const std::string& name, long lineNumber);
    long lineNumber() const { return lineNumber_; }

private:
    long lineNumber_;
};

class LineReader {
public:
    // Reads `in`; `name` names the file in messages (its path, or a description such as
    // "the report").
    LineReader(std::unique_ptr<std::istream> in, std::string name);
    // Opens the file at `path` in binary mode, named by its path; check isOpen() before reading.
    static LineReader open(const std::string& path);

    LineReader(LineReader&&) noexcept;
    LineReader& operator=(LineReader&&) noexcept;
    ~LineReader();

    // False when the file could not be opened.
    bool isOpen() const { return open_; }
    // True after a read error (not at a plain end of the file).
    bool bad() const;

    // Reads the next line into `line`; false (and `line` unchanged) at the end of the file.
    // Throws LineTooLong for a line longer than kMaxLineLength.
    bool next(std::string& line);
    // True when no line is left.
    bool atEnd();
    // Number of the last line read (1-based; 0 before the first).
    long lineNumber() const { return lineNumber_; }
    // Bytes of the file taken by the lines read so far, line ends included.
    std::uint64_t bytesRead() const { return filled_ - (end_ - pos_); }
    const std::string& name() const { return name_; }

private:
    // Reads the next piece of the file into the buffer; false at its end.
    bool fill();

    std::unique_ptr<std::istream> in_;
    std::string name_;
    bool open_ = false;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    long lineNumber_ = 0;
    std::uint64_t filled_ = 0;  // bytes read from the stream into the buffer
};

}  // namespace hydrovet::common
