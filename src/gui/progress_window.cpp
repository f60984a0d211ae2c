/*
 * Runs an extraction on a QThread while a modal dialog shows the running step, the reader's
 * progress and the elapsed time. It also serves as the extraction's platform::Ui through a
 * WorkerUi. The first show queues run(), which starts the clock, creates the WorkerUi and starts
 * the thread. The thread's finished signal is queued back to finished(), which joins and deletes
 * the thread, flushes posted events and accepts the dialog. While running_ is set, Cancel, the
 * close button and Escape only request a stop. The destructor requests a stop and waits if the
 * thread is still alive.
 */
#include "gui/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "extract/pipeline.h"
#include "gui/qt_ui.h"
#include "gui/worker_ui.h"

namespace hydrovet::gui {

QString elapsedText(qint64 elapsedMs) {
    const qint64 seconds = elapsedMs / 1000;
    // 3,727,000 ms is 3727 s, giving h 1, m 2, s 7, shown as "1:02:07"; under an hour the minutes
    // are not padded, so 45,000 ms gives "0:45".
    const qint64 h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

QString readerProgressText(std::uint64_t done, std::uint64_t total, long lines, qint64 elapsedMs) {
    // Integer division rounds down and the result is capped at 100; an unknown total of 0 shows 0
    // %. For example, 30 of 250 bytes gives 12.
    const int percent = total == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(100, done * 100 / total));
    return QStringLiteral("%1 % of the report read, %2 lines, %3")
        .arg(percent)
        .arg(QLocale(QLocale::English).toString(static_cast<qlonglong>(lines)))
        .arg(elapsedText(elapsedMs));
}

ProgressWindow::ProgressWindow(app::WorkingState& state, platform::Ui& ui, Extraction extraction, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state),
      ui_(ui),
      extraction_(extraction ? std::move(extraction) : Extraction(extract::dataExtract)) {
    setWindowTitle(QStringLiteral("Data Extraction"));
    setObjectName(QStringLiteral("progressWindow"));
    setModal(true);

    auto* title = new QLabel(QStringLiteral("Processing..."), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    step_ = new QLabel(this);
    step_->setObjectName(QStringLiteral("stepLabel"));
    step_->setTextFormat(Qt::PlainText);
    step_->setAlignment(Qt::AlignCenter);
    QPalette palette = step_->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    step_->setPalette(palette);

    bar_ = new QProgressBar(this);
    bar_->setRange(kBarMinimum, kBarMaximum);
    bar_->setValue(kBarMinimum);
    bar_->setTextVisible(false);

    reader_ = new QLabel(this);
    reader_->setObjectName(QStringLiteral("readerProgress"));
    reader_->setTextFormat(Qt::PlainText);
    reader_->setAlignment(Qt::AlignCenter);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::requestCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 10);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(step_);
    layout->addStretch(1);
    layout->addWidget(bar_);
    layout->addWidget(reader_);
    layout->addLayout(buttons);
    setFixedSize(420, 190);

    // The elapsed time moves on even while the reader is between reports.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &ProgressWindow::showElapsed);
}

ProgressWindow::~ProgressWindow() {
    // A window closed while its extraction still runs waits for the extraction to stop.
    if (thread_) {
        // Without the cancel request, wait() could block until the whole extraction had run.
        if (worker_) worker_->requestCancel();
        thread_->wait();
        delete thread_;
    }
}

QString ProgressWindow::stepLabel() const { return step_->text(); }
int ProgressWindow::barValue() const { return bar_->value(); }
bool ProgressWindow::barVisible() const { return !bar_->isHidden(); }
QString ProgressWindow::readerText() const { return reader_->text(); }
bool ProgressWindow::cancelRequestedByReviewer() const { return worker_ && worker_->cancelWasRequested(); }

void ProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // started_ limits run() to the first show, so hiding and showing again does not start a second
    // extraction.
    if (started_) return;
    started_ = true;
    // The run starts once the window is on the screen.
    QTimer::singleShot(0, this, &ProgressWindow::run);
}

void ProgressWindow::run() {
    if (running_ || thread_) return;
    running_ = true;
    elapsed_.start();
    clock_->start();
    worker_ = std::make_unique<WorkerUi>(*this, this);
    worker_->onStepProgress = [this](std::uint64_t done, std::uint64_t total, long lines) {
        showReaderProgress(done, total, lines);
    };
    // The thread body uses state_, worker_ and extraction_ through this, so the window must
    // outlive the thread; finished() and the destructor join it before those members go away.
    thread_ = QThread::create([this] { extraction_(state_, *worker_); });
    // The queued connection makes finished() run on the window's thread, where widgets may be
    // touched and the thread object may be deleted.
    connect(thread_, &QThread::finished, this, &ProgressWindow::finished, Qt::QueuedConnection);
    thread_->start();
}

void ProgressWindow::finished() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    clock_->stop();
    // What was still queued from the worker is shown before the window closes.
    QCoreApplication::sendPostedEvents(this);
    // After a failure the bar stays visible where it stopped.
    if (!state_.extractionFailed) bar_->hide();
    running_ = false;
    accept();
}

void ProgressWindow::requestCancel() {
    // Ignored before run() and after finished(), when there is no extraction to stop.
    if (!running_ || !worker_) return;
    worker_->requestCancel();
    // Disabling Cancel prevents repeated requests, and progress() then leaves "Cancelling..." in
    // place.
    cancel_->setEnabled(false);
    step_->setText(QStringLiteral("Cancelling..."));
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (running_) {
        requestCancel();
        // Ignoring the close keeps the window open until finished() accepts it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ProgressWindow::reject() {
    if (running_) {
        requestCancel();
        return;
    }
    QDialog::reject();
}

void ProgressWindow::showElapsed() {
    if (readerLine_.isEmpty()) {
        reader_->setText(elapsedText(elapsed_.elapsed()));
        return;
    }
    // Only the time, the last ", "-separated part, is replaced: "12 % of the report read, 48,213
    // lines, 0:45" keeps its first two parts and gets the new time.
    reader_->setText(readerLine_.section(QStringLiteral(", "), 0, -2) + QStringLiteral(", ") +
                     elapsedText(elapsed_.elapsed()));
}

void ProgressWindow::stepProgress(std::uint64_t done, std::uint64_t total, long lines) {
    showReaderProgress(done, total, lines);
}

void ProgressWindow::showReaderProgress(std::uint64_t done, std::uint64_t total, long lines) {
    // Before run() has started the timer, the time is shown as 0.
    readerLine_ = readerProgressText(done, total, lines, elapsed_.isValid() ? elapsed_.elapsed() : 0);
    reader_->setText(readerLine_);
}

void ProgressWindow::message(std::string_view text, platform::Icon icon, std::string_view title) {
    ui_.message(text, icon, title);
}

bool ProgressWindow::askYesNo(std::string_view text, platform::Icon icon, std::string_view title) {
    return ui_.askYesNo(text, icon, title);
}

void ProgressWindow::setBusy(bool busy) { ui_.setBusy(busy); }

void ProgressWindow::progress(int value, std::string_view label) {
    if (worker_ && worker_->cancelWasRequested()) return;  // "Cancelling..." stays
    bar_->setValue(value);
    step_->setText(displayText(label));
    // A new step: its reader's progress starts afresh.
    readerLine_.clear();
    // The signal carries the label as displayed after displayText, not the raw label.
    emit stepShown(value, step_->text());
}

void ProgressWindow::processEvents() { ui_.processEvents(); }

}  // namespace hydrovet::gui
