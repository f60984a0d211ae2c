// Progress and cancellation inside a long read.
//
// A reader calls tick() once per line. Every few thousand lines it asks the Ui whether the
// reviewer wants to stop (then it throws ExtractionCancelled, which the extraction driver turns
// into a clean stop with the check database restored) and, at most four times a second, tells
// the Ui how far the file has been read. Pending window events run every 65,536 lines, as before.
#pragma once

#include "platform/ui.h"

#include <chrono>
#include <cstdint>

namespace hydrovet::extract {

// Thrown where long work stops because the reviewer asked it to. Not a std::exception, so that
// no step's own failure handling takes it for a failure.
struct ExtractionCancelled {};

// Throws ExtractionCancelled when the reviewer asked to stop.
void stopIfCancelled(platform::Ui& ui);

class ReadProgress {
public:
    // `interval`: the least time between two progress reports.
    explicit ReadProgress(platform::Ui& ui, std::chrono::milliseconds interval = std::chrono::milliseconds(250));

    // `lines` read so far, `bytesRead` of `size` bytes.
    void tick(long lines, std::uint64_t bytesRead, std::uint64_t size)
    {
        if ((lines & (kLinesBetweenQuestions - 1)) == 0)
            everyFewLines(lines, bytesRead, size);
    }

private:
    static constexpr long kLinesBetweenQuestions = 4096;  // a power of two
    static constexpr long kLinesBetweenEvents = 65536;

    void everyFewLines(long lines, std::uint64_t bytesRead, std::uint64_t size);

    platform::Ui& ui_;
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point lastReport_;
};

}  // namespace hydrovet::extract
