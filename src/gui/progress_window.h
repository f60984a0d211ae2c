// The progress window of the extraction ("Data Extraction"): a bold "Processing..." title, the
// label of the step that runs (dark red), a bar from 0 to 250 over the steps, and under it the
// reader's own progress in the running step (percent of the report read, lines, elapsed time).
//
// It runs the extraction as soon as it is shown, on a worker thread (WorkerUi), so that the
// windows keep repainting and answering meanwhile, and closes when the extraction ends. Messages
// and questions of the extraction go to the main window's Ui on the window's thread.
//
// Cancel, Escape and the window's close button ask the extraction to stop at its next batch of
// rows; the window then says "Cancelling..." and closes once the extraction has stopped (the
// extraction leaves the check database as it was before it began).
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>

#include "platform/ui.h"
#include "state/working_state.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

namespace hydrovet::gui {

class WorkerUi;

class ProgressWindow : public QDialog, public platform::Ui {
    Q_OBJECT
public:
    static constexpr int kBarMinimum = 0;
    static constexpr int kBarMaximum = 250;

    using Extraction = std::function<void(app::WorkingState&, platform::Ui&)>;

    // `extraction` runs on a worker thread with a WorkerUi passing on to this window; by default
    // the extraction pipeline (dataExtract).
    ProgressWindow(app::WorkingState& state, platform::Ui& ui, Extraction extraction = {}, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    QString stepLabel() const;
    int barValue() const;
    bool barVisible() const;
    // The reader's progress line: "12 % of the report read, 48,213 lines, 0:45".
    QString readerText() const;
    QPushButton* cancelButton() const { return cancel_; }
    bool running() const { return running_; }
    // Whether the reviewer asked the extraction to stop.
    bool cancelRequestedByReviewer() const;

    // Starts the extraction on its worker thread; the window closes when it ends. Called once
    // when the window is first shown.
    void run();

    // The Ui of the extraction, on the window's thread: messages go to the main window's Ui,
    // progress to the label and bar.
    void message(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    bool askYesNo(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    void setBusy(bool busy) override;
    // Sets the bar to `value` and the step label to `label`.
    void progress(int value, std::string_view label) override;
    void processEvents() override;
    // The reader's progress in the running step: `done` of `total` bytes, `lines` read.
    void stepProgress(std::uint64_t done, std::uint64_t total, long lines) override;
    void showReaderProgress(std::uint64_t done, std::uint64_t total, long lines);
    // Whether the reviewer asked the extraction to stop (Cancel, Escape, the close button).
    bool cancelRequested() override { return cancelRequestedByReviewer(); }

signals:
    void stepShown(int value, const QString& label);

protected:
    void showEvent(QShowEvent* event) override;
    // While the extraction runs, the close button asks it to stop.
    void closeEvent(QCloseEvent* event) override;
    // Escape: the same.
    void reject() override;

private:
    void requestCancel();
    void finished();
    void showElapsed();

    app::WorkingState& state_;
    platform::Ui& ui_;
    Extraction extraction_;
    QLabel* step_;
    QProgressBar* bar_;
    QLabel* reader_;
    QPushButton* cancel_;
    QTimer* clock_;
    QElapsedTimer elapsed_;
    std::unique_ptr<WorkerUi> worker_;
    QThread* thread_ = nullptr;
    QString readerLine_;
    bool started_ = false;
    bool running_ = false;
};

// "12 % of the report read, 48,213 lines, 0:45" (the elapsed time as minutes and seconds, or
// hours, minutes and seconds).
QString readerProgressText(std::uint64_t done, std::uint64_t total, long lines, qint64 elapsedMs);
// "0:45", "12:03", "1:02:07".
QString elapsedText(qint64 elapsedMs);

}  // namespace hydrovet::gui
