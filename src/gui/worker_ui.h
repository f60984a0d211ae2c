// Long work (the extraction, each check) runs on a worker thread while the windows keep
// repainting and answering. WorkerUi is the Ui that work reports to from the worker thread:
//  - message() and askYesNo() are shown by the window's own Ui on the window's thread; the
//    worker waits for the answer;
//  - setBusy() and progress() are passed on in order without waiting (a step change is rare,
//    every one is shown);
//  - stepProgress() (the reader's progress, many times a second) is coalesced: the window's
//    thread shows the latest values once, however many came meanwhile;
//  - cancelRequested() answers from a flag that requestCancel() sets from any thread;
//  - processEvents() does nothing off the window's thread: the window's thread runs its own loop.
// Called on the window's thread, every function goes straight to the window's Ui.
//
// runOnWorker(work) runs `work` on a new thread and returns when it has ended; meanwhile the
// calling thread processes its events (so the calling command must keep other commands away).
#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui.h"

namespace hydrovet::gui {

class WorkerUi : public platform::Ui {
public:
    // `target` is the window's Ui; `context` an object of the window's thread that outlives the work.
    WorkerUi(platform::Ui& target, QObject* context);
    ~WorkerUi() override;

    void message(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    bool askYesNo(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    void setBusy(bool busy) override;
    void progress(int value, std::string_view label) override;
    void processEvents() override;
    // The reader's progress: shown by `onStepProgress` on the window's thread, coalesced.
    void stepProgress(std::uint64_t done, std::uint64_t total, long lines) override;
    bool cancelRequested() override;

    // From any thread: the work is to stop at its next check.
    void requestCancel() { shared_->cancel = true; }
    bool cancelWasRequested() const { return shared_->cancel; }

    // Called on the window's thread with the latest reader progress.
    std::function<void(std::uint64_t done, std::uint64_t total, long lines)> onStepProgress;

private:
    bool onWindowThread() const;

    struct Shared {
        std::mutex mutex;
        bool stepPending = false;
        std::uint64_t done = 0;
        std::uint64_t total = 0;
        long lines = 0;
        std::atomic<bool> cancel{false};
        std::atomic<bool> alive{true};
    };

    platform::Ui& target_;
    QPointer<QObject> context_;
    std::shared_ptr<Shared> shared_;
};

// Runs `work` on a worker thread; the calling thread processes its events until the work ends.
void runOnWorker(const std::function<void()>& work);

}  // namespace hydrovet::gui
