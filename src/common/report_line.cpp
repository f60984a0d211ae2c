/*
 * ReportLine builds one report line in memory and tracks the column of its last physical line, so
 * tab() can pad or break the line. ReportWriter streams such lines to a file. Its good_ flag
 * latches the first failure, so ok() and close() both report it.
 */
#include "common/report_line.h"

#include "common/numbers.h"

#include <algorithm>

namespace hydrovet::common {

ReportLine& ReportLine::tab(int n)
{
    n = std::max(n, 1);
    if (column_ < n) {
        text_.append(static_cast<std::size_t>(n - column_), ' ');
    } else if (column_ > n) {
        text_ += "\r\n";
        text_.append(static_cast<std::size_t>(n - 1), ' ');
    }
    column_ = n;
    return *this;
}

ReportLine& ReportLine::text(std::string_view s)
{
    text_ += s;
    // After a line feed the column restarts: "ab\ncd" has its last '\n' at index 2 and size 5,
    // which leaves column 3, just after "cd".
    const auto lineEnd = s.rfind('\n');
    if (lineEnd == std::string_view::npos)
        column_ += static_cast<int>(s.size());
    else
        column_ = static_cast<int>(s.size() - lineEnd);
    return *this;
}

ReportLine& ReportLine::number(float value)
{
    return text(printedNumber(value));
}

ReportLine& ReportLine::number(std::optional<float> value)
{
    return text(printedNumber(value));
}

ReportWriter::ReportWriter(const std::filesystem::path& path)
{
    try {
        out_.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
        good_ = out_.is_open() && out_.good();
    } catch (...) {
        good_ = false;
    }
}

ReportWriter::~ReportWriter()
{
    close();
}

bool ReportWriter::ok() const
{
    return good_;
}

void ReportWriter::write(std::string_view bytes)
{
    // A write after close() turns good_ false, so ok() and any later close() report the failure.
    if (closed_)
        good_ = false;
    if (!good_)
        return;
    try {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        good_ = out_.good();
    } catch (...) {
        good_ = false;
    }
}

void ReportWriter::line(std::string_view text)
{
    write(text);
    write("\r\n");
}

void ReportWriter::line(const ReportLine& reportLine)
{
    line(reportLine.str());
}

void ReportWriter::blank(int count)
{
    for (int i = 0; i < count; ++i)
        write("\r\n");
}

bool ReportWriter::close()
{
    if (closed_)
        return good_;
    closed_ = true;
    try {
        if (out_.is_open()) {
            out_.flush();
            out_.close();
            good_ = good_ && !out_.fail();
        }
    } catch (...) {
        good_ = false;
    }
    return good_;
}

}  // namespace hydrovet::common
