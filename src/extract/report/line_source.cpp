#include "extract/report/line_source.h"

#include <fstream>
#include <sstream>

namespace hydrovet::extract {

LineSource::LineSource(std::unique_ptr<std::istream> in) : in_(std::move(in)) {}
LineSource::LineSource(LineSource&&) noexcept = default;
LineSource& LineSource::operator=(LineSource&&) noexcept = default;
LineSource::~LineSource() = default;

LineSource LineSource::open(const std::filesystem::path& path)
{
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file)
        throw ReportFormatError("the report " + path.string() + " cannot be opened");
    return LineSource(std::move(file));
}

LineSource LineSource::fromText(std::string text)
{
    return LineSource(std::make_unique<std::istringstream>(std::move(text)));
}

bool LineSource::next(std::string& line)
{
    std::string read;
    if (!std::getline(*in_, read))
        return false;
    if (!read.empty() && read.back() == '\r')
        read.pop_back();
    line = std::move(read);
    ++lineNumber_;
    return true;
}

void LineSource::need(std::string& line, std::string_view block)
{
    if (!next(line))
        throw ReportEnded("the report ends inside " + std::string(block) + " after line "
                          + std::to_string(lineNumber_));
}

bool LineSource::atEnd()
{
    return in_->peek() == std::char_traits<char>::eof();
}

}  // namespace hydrovet::extract
