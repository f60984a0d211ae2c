#pragma once

// Building and writing the lines of a check report.
//
// A check report is 8-bit text whose lines end with CR LF. A line is built from items placed at
// columns: tab(n) continues at column n, items without a tab follow each other directly.
//
//     ReportLine().text("RS:").tab(9).number(0.5f).str()   // "RS:      .5 "

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace hydrovet::common {

class ReportLine {
public:
    // Continues at column n (columns count from 1; n below 1 acts as 1). Before column n the line is
    // padded with blanks; at column n nothing happens; past column n the line is broken with CR LF
    // and the next item goes to column n of the new line.
    ReportLine& tab(int n);

    // Appends the text unchanged.
    ReportLine& text(std::string_view s);

    // Appends a printed number (printedNumber in numbers.h): " 1234.5 ", " .035 ", "Null".
    ReportLine& number(float value);
    ReportLine& number(std::optional<float> value);

    // The 1-based column where the next item would go, counted on the last physical line.
    int column() const { return column_; }

    // The text built so far, without a final line end; holds CR LF where tab broke the line.
    const std::string& str() const { return text_; }

private:
    std::string text_;
    int column_ = 1;
};

// Writes a check report file: creates or replaces the file and writes the bytes as given, each line
// followed by CR LF. No exception escapes; a failure shows in ok() and in the result of close().
class ReportWriter {
public:
    explicit ReportWriter(const std::filesystem::path& path);
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // True when the file was opened and every write so far succeeded (a write after close fails).
    bool ok() const;

    void line(std::string_view text);
    void line(const ReportLine& reportLine);

    // Writes `count` empty lines.
    void blank(int count = 1);

    // Flushes and closes the file; true when everything was written. Later calls return the same.
    bool close();

private:
    void write(std::string_view bytes);

    std::ofstream out_;
    bool good_ = false;
    bool closed_ = false;
};

}  // namespace hydrovet::common
