/*
 * Wraps the common line reader so the report readers can stream a report one line at a time. A
 * file that cannot be opened becomes ReportFormatError, and an early end inside a fixed block
 * becomes ReportEnded. A total size is kept beside the reader's byte count for progress.
 */
#include "extract/report/line_source.h"

#include <fstream>
#include <sstream>

namespace hydrovet::extract {

LineSource::LineSource(common::LineReader reader) : reader_(std::move(reader)) {}
LineSource::LineSource(LineSource&&) noexcept = default;
LineSource& LineSource::operator=(LineSource&&) noexcept = default;
LineSource::~LineSource() = default;

LineSource LineSource::open(const std::filesystem::path& path)
{
    common::LineReader reader = common::LineReader::open(path.string());
    if (!reader.isOpen())
        throw ReportFormatError("the report " + path.string() + " cannot be opened");
    LineSource source(std::move(reader));
    std::error_code ec;
    // The size comes from the file system; when it cannot be told, size_ stays 0.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec)
        source.size_ = size;
    return source;
}

LineSource LineSource::fromText(std::string text)
{
    // Taken before the text is moved into the stream.
    const auto size = text.size();
    LineSource source(common::LineReader(std::make_unique<std::istringstream>(std::move(text)), "the report"));
    source.size_ = size;
    return source;
}

bool LineSource::next(std::string& line)
{
    return reader_.next(line);
}

void LineSource::need(std::string& line, std::string_view block)
{
    if (!next(line))
        throw ReportEnded("the report ends inside " + std::string(block) + " after line "
                          + std::to_string(reader_.lineNumber()));
}

bool LineSource::atEnd()
{
    return reader_.atEnd();
}

}  // namespace hydrovet::extract
