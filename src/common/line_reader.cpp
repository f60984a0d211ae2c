/*
 * Hands out a stream's lines one at a time, reading it in 64 KiB pieces; LF, CR and CR LF each end
 * a line, and a line may span pieces. next scans the buffer and calls fill when it runs dry, and
 * atEnd uses the same refill. LineTooLong carries the number of the line that went over
 * kMaxLineLength.
 */
#include "common/line_reader.h"

#include <fstream>

namespace hydrovet::common {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

LineTooLong::LineTooLong(const std::string& name, long lineNumber)
    : std::runtime_error("line " + std::to_string(lineNumber) + " of " + name + " is longer than "
                         + std::to_string(kMaxLineLength) + " characters"),
      lineNumber_(lineNumber)
{
}

LineReader::LineReader(std::unique_ptr<std::istream> in, std::string name)
    : in_(std::move(in)), name_(std::move(name)), buffer_(new char[kBufferSize])
{
    // When the stream is missing or failed to open, fill returns false on every call, so next
    // returns false from the start.
    open_ = in_ && !in_->fail();
}

LineReader LineReader::open(const std::string& path)
{
    return LineReader(std::make_unique<std::ifstream>(path, std::ios::binary), path);
}

LineReader::LineReader(LineReader&&) noexcept = default;
LineReader& LineReader::operator=(LineReader&&) noexcept = default;
LineReader::~LineReader() = default;

bool LineReader::bad() const
{
    return !in_ || in_->bad();
}

bool LineReader::fill()
{
    pos_ = 0;
    end_ = 0;
    if (!open_ || !*in_)
        return false;
    // A short last read sets the stream's fail state, so the next fill stops at the !*in_ test.
    in_->read(buffer_.get(), static_cast<std::streamsize>(kBufferSize));
    end_ = static_cast<std::size_t>(in_->gcount());
    filled_ += end_;
    return end_ > 0;
}

bool LineReader::next(std::string& line)
{
    std::string read;
    bool any = false;
    while (true) {
        if (pos_ == end_ && !fill()) {
            if (!any)
                return false;
            break;  // a last line without its line end
        }
        any = true;
        const char* const begin = buffer_.get() + pos_;
        const char* const end = buffer_.get() + end_;
        const char* stop = begin;
        while (stop != end && *stop != '\n' && *stop != '\r')
            ++stop;
        const auto length = static_cast<std::size_t>(stop - begin);
        // The limit is checked before appending, so the held text never exceeds kMaxLineLength;
        // lineNumber_ + 1 is the line being read.
        if (read.size() + length > kMaxLineLength)
            throw LineTooLong(name_, lineNumber_ + 1);
        read.append(begin, length);
        pos_ += length;
        if (stop != end) {
            ++pos_;
            if (*stop == '\r') {
                // CR LF is one line end, also when the LF begins the next piece of the file.
                if (pos_ == end_)
                    fill();
                if (pos_ < end_ && buffer_[pos_] == '\n')
                    ++pos_;
            }
            break;
        }
    }
    ++lineNumber_;
    line = std::move(read);
    return true;
}

bool LineReader::atEnd()
{
    // Refilling here keeps the unread bytes for next, since fill only runs once the buffer is used
    // up.
    return pos_ == end_ && !fill();
}

}  // namespace hydrovet::common
