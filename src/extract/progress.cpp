/*
 * Checks for cancellation on each call and sends a step-progress report at most once per interval;
 * tick() calls this every 4096 lines.
 */
#include "extract/progress.h"

namespace hydrovet::extract {

void stopIfCancelled(platform::Ui& ui)
{
    if (ui.cancelRequested())
        throw ExtractionCancelled{};
}

ReadProgress::ReadProgress(platform::Ui& ui, std::chrono::milliseconds interval)
    : ui_(ui), interval_(interval), lastReport_(std::chrono::steady_clock::now())
{
}

void ReadProgress::everyFewLines(long lines, std::uint64_t bytesRead, std::uint64_t size)
{
    stopIfCancelled(ui_);
    const auto now = std::chrono::steady_clock::now();
    // lastReport_ starts at construction, so the first report waits a full interval.
    if (now - lastReport_ >= interval_) {
        lastReport_ = now;
        ui_.stepProgress(bytesRead, size, lines);
    }
    if (lines % kLinesBetweenEvents == 0)
        ui_.processEvents();
}

}  // namespace hydrovet::extract
