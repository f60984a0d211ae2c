#include "cli/batch.h"

#include "platform/ui.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <system_error>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace hydrovet::cli {

namespace fs = std::filesystem;

const QStringList kSummaryChecks{"NT", "XS", "FW", "BR", "MP"};

namespace {

// The files a child's application directory needs.
const char* const kSupportFiles[] = {"check.mdb", "hydrovet.txt", "hydrovet.hlp", "hydrovet.cnt"};

bool hasPrjExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".prj";
}

bool readable(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    return in.good();
}

QString resultName(BatchOutcome::Result result) {
    switch (result) {
    case BatchOutcome::Result::Reviewed: return "reviewed";
    case BatchOutcome::Result::Refused: return "refused";
    case BatchOutcome::Result::Failed: return "failed";
    }
    return {};
}

std::string secondsText(double seconds) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << seconds;
    return s.str();
}

// The cells of one summary row: project, result, one per check, seconds, message.
std::vector<std::string> summaryCells(const BatchProject& project, const BatchOutcome& outcome, const char* none) {
    std::vector<std::string> cells{project.name.toStdString(), resultName(outcome.result).toStdString()};
    for (const auto& n : outcome.findings) cells.push_back(n ? std::to_string(*n) : std::string(none));
    cells.push_back(secondsText(outcome.seconds));
    cells.push_back(outcome.message.toStdString());
    return cells;
}

std::vector<std::string> summaryHeader() {
    std::vector<std::string> cells{"Project", "Result"};
    for (const QString& check : kSummaryChecks) cells.push_back(check.toStdString());
    cells.push_back("Seconds");
    cells.push_back("Message");
    return cells;
}

// The summary as a table whose columns are padded to their widest cell (the message, last, is
// not padded).
void printSummaryTable(std::ostream& out, const std::vector<BatchProject>& projects,
                       const std::vector<BatchOutcome>& outcomes) {
    std::vector<std::vector<std::string>> rows{summaryHeader()};
    for (std::size_t i = 0; i < projects.size(); ++i) rows.push_back(summaryCells(projects[i], outcomes[i], "-"));
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) line += "  ";
            line += row[c];
            if (c + 1 < row.size()) line += std::string(widths[c] - row[c].size(), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    }
    out << std::flush;
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The labels of the extraction steps a child writes on stderr, with the value of the progress
// scale (0 to 250) each step starts at.
struct Step {
    const char* label;
    int value;
};
const Step kSteps[] = {
    {"Get Report Data", 5},           {"Create Structure Order", 110},
    {"Create XS table", 150},         {"Combine Bridge Ground/Road Data", 160},
    {"Post Process", 180},            {"Compute Bank Station Slope", 210},
    {"Create Floodway Table", 220},   {"Compute Type Flow", 240},
};
constexpr int kScale = 250;

const Step* stepOf(const QByteArray& line) {
    for (const Step& step : kSteps)
        if (line == step.label) return &step;
    return nullptr;
}

// The value at which the step after `step` starts.
int stepEnd(const Step* step) {
    const Step* next = step + 1;
    return next < std::end(kSteps) ? next->value : kScale;
}

// How long children may take to stop after an interrupt before they are ended.
constexpr int kStopMilliseconds = 30000;
// The terminal's progress lines are drawn again at most this often for a child's progress line.
constexpr qint64 kRedrawMilliseconds = 250;

// The lines of a text without their line ends (LF or CR LF); a last line without one counts.
QList<QByteArray> lines(const QByteArray& text) {
    QList<QByteArray> result = text.split('\n');
    if (!result.isEmpty() && result.back().isEmpty()) result.removeLast();
    for (QByteArray& line : result)
        if (line.endsWith('\r')) line.chop(1);
    return result;
}

// An interrupt (SIGINT, SIGTERM, SIGHUP) is written to this socket pair and handled in the event
// loop: the children are ended and their working directories removed before the batch exits.
int interruptSockets[2] = {-1, -1};
volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void onInterrupt(int signal) {
    interruptSignal = signal;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(interruptSockets[0], &byte, 1);
}

// One project under review: its working directory, its child and what the child wrote.
struct Job {
    std::size_t index = 0;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QProcess> process;
    QElapsedTimer timer;
    QByteArray out;
    QByteArray err;
    QByteArray pending[2];  // the unfinished last line of stdout, of stderr
    QByteArray block;       // the lines of both, prefixed, in the order they came
    const Step* step = nullptr;  // the extraction step the child is at
    // How far the step has read, from the child's last progress line; unknown until one came.
    bool stepKnown = false;
    std::uint64_t stepDone = 0;
    std::uint64_t stepTotal = 0;
    bool done = false;
};

class BatchRun {
public:
    BatchRun(const std::vector<BatchProject>& projects, const BatchSettings& settings, std::ostream& out,
             std::ostream& err)
        : projects_(projects), settings_(settings), out_(out), err_(err), outcomes_(projects.size()),
          terminal_(::isatty(STDERR_FILENO) == 1) {}

    std::vector<BatchOutcome> run() {
        std::unique_ptr<QSocketNotifier> interrupts;
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, interruptSockets) == 0) {
            interrupts = std::make_unique<QSocketNotifier>(interruptSockets[1], QSocketNotifier::Read);
            QObject::connect(interrupts.get(), &QSocketNotifier::activated, [this] { interrupted(); });
            for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, onInterrupt);
        }
        for (std::size_t i = 0; i < projects_.size(); ++i) waiting_.push_back(i);
        startMore();
        while (running_ > 0 && signal_ == 0) loop_.exec();
        clearProgress();
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
        return outcomes_;
    }

    // The signal that interrupted the batch; 0 when none did.
    int interruptedBy() const { return signal_; }
    std::size_t finished() const { return finished_; }

private:
    // Asks every running child to stop (SIGTERM: it ends its extraction at the next row batch or
    // step and starts no further check), ends those that have not stopped after a while, and
    // removes the working directories (even with --keep-database: a review cut short leaves
    // nothing to keep). The run then ends; a second interrupt meanwhile ends the program at once.
    void interrupted() {
        signal_ = interruptSignal;
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
        clearProgress();
        for (const auto& job : jobs_) {
            if (job->done || !job->process) continue;
            job->process->disconnect();
            job->process->terminate();
        }
        for (const auto& job : jobs_) {
            if (job->done || !job->process) continue;
            if (!job->process->waitForFinished(kStopMilliseconds)) {
                job->process->kill();
                job->process->waitForFinished(5000);
            }
            if (job->dir) job->dir->remove();
        }
        waiting_.clear();
        loop_.quit();
    }

    QByteArray prefix(const Job& job) const { return projects_[job.index].name.toUtf8() + ": "; }

    // Moves the complete lines of `data` (channel 0 stdout, 1 stderr) into the job's block.
    void take(Job& job, int channel, const QByteArray& data, bool final) {
        QByteArray& pending = job.pending[channel];
        pending += data;
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            if (channel == 1) {
                QByteArray line = pending.left(end);
                if (line.endsWith('\r')) line.chop(1);
                if (takeProgressLine(job, line)) {
                    pending.remove(0, end + 1);
                    continue;
                }
                if (const Step* step = stepOf(line)) {
                    job.step = step;
                    job.stepKnown = false;
                    showProgress();
                }
                job.err += pending.left(end + 1);
            }
            job.block += prefix(job) + pending.left(end + 1);
            pending.remove(0, end + 1);
        }
        if (final && !pending.isEmpty()) {
            if (channel == 1) job.err += pending;
            job.block += prefix(job) + pending + '\n';
            pending.clear();
        }
    }

    // A child's progress line ("hydrovet-progress: DONE TOTAL LINES"): kept as the job's progress
    // and redrawn, never shown in its block. False for any other line.
    bool takeProgressLine(Job& job, const QByteArray& line) {
        const QByteArray prefix(platform::kProgressLinePrefix.data(),
                                static_cast<qsizetype>(platform::kProgressLinePrefix.size()));
        if (!line.startsWith(prefix)) return false;
        const QList<QByteArray> numbers = line.mid(prefix.size()).split(' ');
        bool doneOk = false;
        bool totalOk = false;
        if (numbers.size() >= 2) {
            job.stepDone = numbers[0].toULongLong(&doneOk);
            job.stepTotal = numbers[1].toULongLong(&totalOk);
        }
        job.stepKnown = doneOk && totalOk && job.stepTotal > 0;
        if (!terminal_ || (redrawn_.isValid() && redrawn_.elapsed() < kRedrawMilliseconds)) return true;
        showProgress();
        return true;
    }

    // On a terminal, the lines below the output: one per running project (its extraction step,
    // how far the step has read when the child told, and the value on the 0-250 scale), then the
    // overall count. They are cleared before any output block is printed and drawn again after it.
    void clearProgress() {
        if (progressLines_ == 0) return;
        err_ << "\x1b[" << progressLines_ << "F\x1b[J" << std::flush;
        progressLines_ = 0;
    }
    void showProgress() {
        if (!terminal_) return;
        clearProgress();
        for (const auto& job : jobs_) {
            if (job->done || !job->process) continue;
            err_ << "  " << projects_[job->index].name.toStdString() << ": ";
            if (job->step) {
                int value = job->step->value;
                err_ << job->step->label;
                if (job->stepKnown) {
                    const std::uint64_t done = std::min(job->stepDone, job->stepTotal);
                    value += static_cast<int>(static_cast<std::uint64_t>(stepEnd(job->step) - value) * done /
                                              job->stepTotal);
                    err_ << ' ' << done * 100 / job->stepTotal << '%';
                }
                err_ << " (" << value << '/' << kScale << ")\n";
            } else {
                err_ << "starting\n";
            }
            ++progressLines_;
        }
        err_ << "[" << finished_ << " of " << projects_.size() << " done, " << running_ << " running]\n"
             << std::flush;
        ++progressLines_;
        redrawn_.start();
    }
    void printBlock(const Job& job) {
        clearProgress();
        out_ << job.block.toStdString() << std::flush;
        ++finished_;
    }

    void note(Job& job, const QString& line) { job.block += prefix(job) + line.toUtf8() + '\n'; }

    void startMore() {
        while (running_ < settings_.jobs && !waiting_.empty()) {
            const std::size_t index = waiting_.front();
            waiting_.pop_front();
            start(index);
        }
        if (running_ == 0) loop_.quit();
    }

    // Ends a job that never started a child.
    void failBeforeStart(Job& job, const QString& reason) {
        note(job, reason);
        BatchOutcome& outcome = outcomes_[job.index];
        outcome.result = BatchOutcome::Result::Failed;
        outcome.message = reason;
        outcome.seconds = job.timer.elapsed() / 1000.0;
        printBlock(job);
        showProgress();
    }

    void start(std::size_t index) {
        auto job = std::make_unique<Job>();
        job->index = index;
        job->timer.start();
        const BatchProject& project = projects_[index];
        if (!readable(project.file)) {
            failBeforeStart(*job, "Cannot read the project file: " + QString::fromStdString(project.file.string()));
            return;
        }
        job->dir = std::make_unique<QTemporaryDir>();
        if (!job->dir->isValid()) {
            failBeforeStart(*job, "Cannot make a working directory: " + job->dir->errorString());
            return;
        }
        job->dir->setAutoRemove(!settings_.keepDatabase);
        const fs::path work(job->dir->path().toStdString());
        for (const char* name : kSupportFiles) {
            std::error_code ec;
            fs::copy_file(settings_.appDir / name, work / name, ec);
            if (ec) {
                failBeforeStart(*job, QString("Cannot copy %1 into %2: %3")
                                          .arg(name, job->dir->path(), QString::fromStdString(ec.message())));
                job->dir.reset();  // removes the partial copy, even with --keep-database
                if (settings_.keepDatabase) fs::remove_all(work, ec);
                return;
            }
        }
        if (settings_.keepDatabase) note(*job, "Working directory: " + job->dir->path());

        QStringList arguments{"--app-dir", job->dir->path()};
        arguments += settings_.childArguments;
        std::error_code ec;
        arguments += QString::fromStdString(fs::absolute(project.file, ec).lexically_normal().string());

        job->process = std::make_unique<QProcess>();
        QProcess* process = job->process.get();
        Job* raw = job.get();
        QObject::connect(process, &QProcess::readyReadStandardOutput, [this, raw] {
            const QByteArray data = raw->process->readAllStandardOutput();
            raw->out += data;
            take(*raw, 0, data, false);
        });
        QObject::connect(process, &QProcess::readyReadStandardError, [this, raw] {
            take(*raw, 1, raw->process->readAllStandardError(), false);
        });
        QObject::connect(process, &QProcess::finished, [this, raw](int code, QProcess::ExitStatus status) {
            finish(*raw, status == QProcess::NormalExit ? std::optional<int>(code) : std::nullopt, QString());
        });
        QObject::connect(process, &QProcess::errorOccurred, [this, raw](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                finish(*raw, std::nullopt, "Cannot start " + raw->process->program() + ": " +
                                               raw->process->errorString());
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kProgressVariable, "1");
        process->setProcessEnvironment(environment);
        ++running_;
        jobs_.push_back(std::move(job));
        process->start(QCoreApplication::applicationFilePath(), arguments);
        showProgress();
    }

    void finish(Job& job, std::optional<int> exitCode, const QString& startError) {
        if (job.done) return;
        job.done = true;
        const QByteArray restOut = job.process->readAllStandardOutput();
        const QByteArray restErr = job.process->readAllStandardError();
        job.out += restOut;
        take(job, 0, restOut, true);
        take(job, 1, restErr, true);

        BatchOutcome outcome = readChildOutput(exitCode, job.out, job.err);
        if (!startError.isEmpty()) outcome.message = startError;
        outcome.seconds = job.timer.elapsed() / 1000.0;
        if (!startError.isEmpty()) note(job, startError);
        else if (outcome.result == BatchOutcome::Result::Failed && !job.err.contains(outcome.message.toUtf8()))
            note(job, outcome.message);  // the way the child ended, which it could not say itself
        outcomes_[job.index] = outcome;
        printBlock(job);

        // The child and its working directory go once control is back in the event loop.
        job.process->disconnect();
        job.process.release()->deleteLater();
        job.dir.reset();
        --running_;
        startMore();
        showProgress();
    }

    const std::vector<BatchProject>& projects_;
    const BatchSettings& settings_;
    std::ostream& out_;
    std::ostream& err_;
    std::vector<BatchOutcome> outcomes_;
    bool terminal_;
    int progressLines_ = 0;
    QElapsedTimer redrawn_;  // since the progress lines were last drawn
    int signal_ = 0;
    std::size_t finished_ = 0;
    std::deque<std::size_t> waiting_;
    std::vector<std::unique_ptr<Job>> jobs_;
    int running_ = 0;
    QEventLoop loop_;
};

}  // namespace

bool isHecRasProject(const fs::path& file) {
    if (!hasPrjExtension(file)) return false;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Proj Title=", 0) == 0) return true;
    return false;
}

std::vector<BatchProject> findProjects(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !hasPrjExtension(it->path())) continue;
        if (!readable(it->path()) || isHecRasProject(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::vector<BatchProject> projects;
    for (const fs::path& file : files)
        projects.push_back({file, QString::fromStdString(file.lexically_relative(dir).generic_string())});
    return projects;
}

QStringList forwardedArguments(const QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                               const QStringList& skip) {
    QStringList arguments;
    for (const QCommandLineOption& option : options) {
        const QString name = option.names().constFirst();
        if (skip.contains(name) || !parser.isSet(name)) continue;
        if (option.valueName().isEmpty()) {
            arguments << "--" + name;
            continue;
        }
        for (const QString& value : parser.values(name)) arguments << "--" + name << value;
    }
    return arguments;
}

BatchOutcome readChildOutput(std::optional<int> exitCode, const QByteArray& out, const QByteArray& err) {
    BatchOutcome outcome;

    // The findings per check: "NT report: PATH" names the check of a report, "Findings in PATH:"
    // starts its counts, one "  CODE: n" line per message code.
    QMap<QByteArray, int> checkOfReport;
    int current = -1;
    for (const QByteArray& line : lines(out)) {
        const qsizetype reportAt = line.indexOf(" report: ");
        if (reportAt > 0) {
            const int check = static_cast<int>(kSummaryChecks.indexOf(QString::fromUtf8(line.left(reportAt))));
            if (check >= 0) checkOfReport[line.mid(reportAt + 9)] = check;
            continue;
        }
        if (line.startsWith("Findings in ")) {
            QByteArray rest = line.mid(12);
            if (rest.endsWith(": none")) rest.chop(6);
            else if (rest.endsWith(':')) rest.chop(1);
            current = checkOfReport.value(rest, -1);
            if (current >= 0) outcome.findings[static_cast<std::size_t>(current)] = 0;
            continue;
        }
        if (current >= 0 && line.startsWith("  ")) {
            const qsizetype colon = line.lastIndexOf(": ");
            bool ok = false;
            const int n = colon > 0 ? line.mid(colon + 2).toInt(&ok) : 0;
            if (ok) {
                *outcome.findings[static_cast<std::size_t>(current)] += n;
                continue;
            }
        }
        current = -1;
    }

    // The message that ended the review is the last one: a line "critical: ", "exclamation: ",
    // "information: " or "question: ", then its text, of which the first line is kept.
    QString firstMessage;
    const QList<QByteArray> errLines = lines(err);
    for (qsizetype i = errLines.size() - 1; i >= 0 && firstMessage.isEmpty(); --i) {
        const QByteArray& line = errLines[i];
        if (line != "critical: " && line != "exclamation: " && line != "information: " && line != "question: ")
            continue;
        for (qsizetype j = i + 1; j < errLines.size(); ++j)
            if (!errLines[j].trimmed().isEmpty()) {
                firstMessage = QString::fromUtf8(errLines[j].trimmed());
                break;
            }
    }

    if (exitCode && *exitCode == 0) {
        outcome.result = BatchOutcome::Result::Reviewed;
    } else if (exitCode && *exitCode == 1 && !firstMessage.isEmpty()) {
        outcome.result = BatchOutcome::Result::Refused;
        outcome.message = firstMessage;
    } else {
        // A failure: after an exit status of 1, the last line on stderr that is no step label says
        // why (e.g. "ERROR: True" after a failed extraction step); else the way the child ended.
        outcome.result = BatchOutcome::Result::Failed;
        const bool ranToTheEnd = exitCode && *exitCode == 1;
        for (qsizetype i = errLines.size() - 1; ranToTheEnd && i >= 0 && outcome.message.isEmpty(); --i)
            if (!errLines[i].trimmed().isEmpty() && !stepOf(errLines[i]))
                outcome.message = QString::fromUtf8(errLines[i].trimmed());
        if (outcome.message.isEmpty())
            outcome.message = exitCode ? QString("hydrovet-cli ended with exit status %1").arg(*exitCode)
                                       : QString("hydrovet-cli crashed");
    }
    return outcome;
}

std::string summaryCsv(const std::vector<BatchProject>& projects, const std::vector<BatchOutcome>& outcomes) {
    std::string text;
    auto row = [&text](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) text += ',';
            text += csvField(cells[c]);
        }
        text += "\r\n";
    };
    row(summaryHeader());
    for (std::size_t i = 0; i < projects.size(); ++i) row(summaryCells(projects[i], outcomes[i], ""));
    return text;
}

int runBatch(const std::vector<BatchProject>& projects, const BatchSettings& settings, std::ostream& out,
             std::ostream& err) {
    BatchRun batch(projects, settings, out, err);
    const std::vector<BatchOutcome> outcomes = batch.run();
    if (const int signal = batch.interruptedBy()) {
        err << "Interrupted: " << batch.finished() << " of " << projects.size() << " projects done.\n" << std::flush;
        return 128 + signal;
    }

    out << '\n';
    printSummaryTable(out, projects, outcomes);

    int status = 0;
    for (const BatchOutcome& outcome : outcomes)
        if (outcome.result != BatchOutcome::Result::Reviewed) status = 1;

    if (settings.summaryFile) {
        QSaveFile file(*settings.summaryFile);
        const std::string csv = summaryCsv(projects, outcomes);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()) ||
            !file.commit()) {
            err << "Cannot write the summary file " << settings.summaryFile->toStdString() << ": "
                << file.errorString().toStdString() << '\n'
                << std::flush;
            status = 1;
        }
    }
    return status;
}

}  // namespace hydrovet::cli
