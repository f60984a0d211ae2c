// Line-by-line reading of a HEC-RAS report.
//
// Reports of real models run to a million lines, so they are streamed, never loaded whole.
// Lines are read by the common line reader: each comes without its line end (CR LF, LF or a
// lone CR), and a line longer than 64 KiB throws common::LineTooLong naming the file and the
// line. A block of a fixed number
// of lines asks for each of them with `need`: a report that ends inside such a block throws
// ReportEnded, which the reader turns into its failure result.
#pragma once

#include "common/line_reader.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hydrovet::extract {

// A report that does not hold what a block of the report requires: it ends inside the block,
// or a value of the block cannot be read. The text names the block and the report line.
class ReportFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The report ends inside a block that must be complete.
class ReportEnded : public ReportFormatError {
public:
    using ReportFormatError::ReportFormatError;
};

class LineSource {
public:
    // Reads from the file at `path`; throws ReportFormatError when it cannot be opened.
    static LineSource open(const std::filesystem::path& path);
    // Reads from text held in memory (tests, and blocks cut from a report).
    static LineSource fromText(std::string text);

    LineSource(LineSource&&) noexcept;
    LineSource& operator=(LineSource&&) noexcept;
    ~LineSource();

    // Reads the next line into `line`; false (and `line` unchanged) at the end of the report.
    bool next(std::string& line);
    // Reads the next line of a block that must be complete; throws ReportEnded naming `block`
    // at the end of the report.
    void need(std::string& line, std::string_view block);
    // True when no line is left.
    bool atEnd();
    // Number of the last line read (1-based; 0 before the first).
    long lineNumber() const { return reader_.lineNumber(); }
    // Bytes taken by the lines read so far, and the size of the file (0 when read from memory
    // or when the size cannot be told).
    std::uint64_t bytesRead() const { return reader_.bytesRead(); }
    std::uint64_t size() const { return size_; }

private:
    explicit LineSource(common::LineReader reader);
    common::LineReader reader_;
    std::uint64_t size_ = 0;
};

}  // namespace hydrovet::extract
