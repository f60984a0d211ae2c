/*
 * Adapts a platform::Ui so that a worker thread can call it. Every call runs directly on the
 * context object's thread, and also when there is no context; from any other thread it is sent to
 * the context's thread. message and askYesNo block the worker until the window thread has
 * finished. setBusy, progress and stepProgress queue their call and return at once, so their
 * lambdas copy what they need and check a shared alive flag that the destructor clears.
 * runOnWorker runs work on a new thread while a local event loop serves those queued calls.
 */
#include "gui/worker_ui.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace hydrovet::gui {

WorkerUi::WorkerUi(platform::Ui& target, QObject* context)
    : target_(target), context_(context), shared_(std::make_shared<Shared>()) {}

WorkerUi::~WorkerUi() {
    // What is still queued for the window's thread finds the adaptor gone and does nothing.
    shared_->alive = false;
}

// With no context, every thread counts as the window thread and calls go straight to the target.
bool WorkerUi::onWindowThread() const { return !context_ || QThread::currentThread() == context_->thread(); }

void WorkerUi::message(std::string_view text, platform::Icon icon, std::string_view title) {
    if (onWindowThread()) {
        target_.message(text, icon, title);
        return;
    }
    // A blocking queued call waits until the lambda has run, so these local copies outlive it and
    // can be captured by reference.
    const std::string t(text), c(title);
    QMetaObject::invokeMethod(
        context_, [this, &t, &c, icon] { target_.message(t, icon, c); }, Qt::BlockingQueuedConnection);
}

bool WorkerUi::askYesNo(std::string_view text, platform::Icon icon, std::string_view title) {
    if (onWindowThread()) return target_.askYesNo(text, icon, title);
    const std::string t(text), c(title);
    // The answer stays false if the lambda never runs.
    bool answer = false;
    QMetaObject::invokeMethod(
        context_, [this, &t, &c, icon, &answer] { answer = target_.askYesNo(t, icon, c); },
        Qt::BlockingQueuedConnection);
    return answer;
}

void WorkerUi::setBusy(bool busy) {
    if (onWindowThread()) {
        target_.setBusy(busy);
        return;
    }
    // The lambda holds its own reference to the shared state, so the alive check still works after
    // the adaptor is destroyed.
    auto shared = shared_;
    platform::Ui* target = &target_;
    QMetaObject::invokeMethod(
        context_, [shared, target, busy] {
            if (shared->alive) target->setBusy(busy);
        },
        Qt::QueuedConnection);
}

void WorkerUi::progress(int value, std::string_view label) {
    if (onWindowThread()) {
        target_.progress(value, label);
        return;
    }
    auto shared = shared_;
    platform::Ui* target = &target_;
    QMetaObject::invokeMethod(
        context_, [shared, target, value, text = std::string(label)] {
            if (shared->alive) target->progress(value, text);
        },
        Qt::QueuedConnection);
}

void WorkerUi::processEvents() {
    // From a worker thread this does nothing, since that thread cannot run the window's events.
    if (onWindowThread()) target_.processEvents();
}

void WorkerUi::stepProgress(std::uint64_t done, std::uint64_t total, long lines) {
    if (onWindowThread()) {
        if (onStepProgress) onStepProgress(done, total, lines);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->done = done;
        shared_->total = total;
        shared_->lines = lines;
        // Updates are merged into one queued call. Example: the worker reports done=10, 20 and 30
        // before the window thread runs; only the first report queues a call, and that call shows
        // 30.
        if (shared_->stepPending) return;  // the one queued shows these values
        shared_->stepPending = true;
    }
    auto shared = shared_;
    QMetaObject::invokeMethod(
        context_, [this, shared] {
            if (!shared->alive) return;
            std::uint64_t d, t;
            long l;
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                d = shared->done;
                t = shared->total;
                l = shared->lines;
                // The pending flag is cleared while the mutex is held, so a report that arrives
                // after this queues a new call.
                shared->stepPending = false;
            }
            if (onStepProgress) onStepProgress(d, t, l);
        },
        Qt::QueuedConnection);
}

// Reads the cancel flag from the shared state.
bool WorkerUi::cancelRequested() { return shared_->cancel; }

void runOnWorker(const std::function<void()>& work) {
    QThread* thread = QThread::create(work);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // The thread may already have finished, and then the quit has already happened, so the loop is
    // entered only while the thread still runs.
    if (!thread->isFinished()) loop.exec();
    // Waiting for the thread to end completely makes deleting it afterwards sound.
    thread->wait();
    delete thread;
}

}  // namespace hydrovet::gui
