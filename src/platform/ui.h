// The user-interface seam: message boxes, yes/no questions, the busy pointer, progress and
// pending events. The desktop program shows real dialogs, hydrovet-cli writes to stderr, and
// tests record what would have been shown.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hydrovet::platform {

enum class Icon { None, Critical, Exclamation, Information, Question };

class Ui {
public:
    virtual ~Ui() = default;
    // A message box with one OK button. `title` is empty for the program's own caption.
    virtual void message(std::string_view text, Icon icon, std::string_view title = {}) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(std::string_view text, Icon icon, std::string_view title = {}) = 0;
    virtual void setBusy(bool busy) = 0;
    // Progress of long work: value and the label of the step that starts.
    virtual void progress(int value, std::string_view label) = 0;
    // Lets pending window events run (repaint) during long work.
    virtual void processEvents() = 0;
    // Progress inside the running step: `done` of `total` (bytes of the report read over its size) and the
    // lines read so far. Called at most a few times a second.
    virtual void stepProgress(std::uint64_t done, std::uint64_t total, long lines);   // default: nothing
    // True once the reviewer asked to stop the running work (Cancel, Esc, Ctrl-C, SIGTERM). Long work asks
    // between row batches and at step boundaries.
    virtual bool cancelRequested();                                                   // default: false
};

// How ConsoleUi shows the progress of long work.
enum class ConsoleProgress {
    // Each step's label on a line of its own as the step starts (output to a file or a pipe).
    Labels,
    // One line rewritten in place (a terminal): the step, how far the step has read (percent and
    // lines) and the time since the work began; cleared by endProgress() and before a message.
    StatusLine,
    // The labels, and for each stepProgress a line kProgressLinePrefix + "DONE TOTAL LINES", for
    // the batch review that runs this program once per project and reads its stderr.
    Machine,
};

// The start of the progress lines of ConsoleProgress::Machine.
inline constexpr std::string_view kProgressLinePrefix = "hydrovet-progress: ";

// The text of the status line: the step's label; when the step has told how far it is, its percent
// (of `total`, when known) and the lines read ("42%  1,234,567 lines"); then the elapsed time
// ("0:07", "12:34", "1:02:03"), each part two blanks apart.
std::string progressStatusText(std::string_view label, bool stepKnown, std::uint64_t done, std::uint64_t total,
                               long lines, double seconds);

// Writes each message to a stream as one block: a first line naming the icon ("critical: ",
// "exclamation: ", "information: ", or nothing), then the text with its CR LF turned into
// line breaks. Questions are answered with a fixed answer; progress is shown as `style` says.
class ConsoleUi : public Ui {
public:
    explicit ConsoleUi(std::ostream& out, bool yesAnswer = false, ConsoleProgress style = ConsoleProgress::Labels);
    void message(std::string_view text, Icon icon, std::string_view title = {}) override;
    bool askYesNo(std::string_view text, Icon icon, std::string_view title = {}) override;
    void setBusy(bool) override {}
    void progress(int value, std::string_view label) override;
    // The status line shows the elapsed time: it is drawn again when a second has passed.
    void processEvents() override;
    void stepProgress(std::uint64_t done, std::uint64_t total, long lines) override;
    bool cancelRequested() override { return cancelled_ && cancelled_(); }

    // The long work has ended: the status line is cleared; the next progress starts a new clock.
    void endProgress();

    // Where cancelRequested() looks (a flag a signal handler sets).
    void setCancelSource(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }
    // Seconds on a steady clock (tests give their own).
    void setClock(std::function<double()> seconds) { clock_ = std::move(seconds); }
    // The terminal's width in columns: the status line is cut to one column less; 0 or less: not cut.
    void setWidth(std::function<int()> columns) { columns_ = std::move(columns); }

private:
    void drawStatus();
    void clearStatus();

    std::ostream& out_;
    bool yesAnswer_;
    ConsoleProgress style_;
    std::string lastLabel_;
    std::function<bool()> cancelled_;
    std::function<double()> clock_;
    std::function<int()> columns_;
    // The status line.
    bool started_ = false;  // the work began at startSeconds_
    double startSeconds_ = 0.0;
    double drawnSeconds_ = 0.0;  // when the line was last drawn
    bool drawn_ = false;         // the line stands on the terminal now
    std::string stepLabel_;
    bool stepKnown_ = false;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 0;
    long lines_ = 0;
};

// Records what the program would show, for tests.
class RecordingUi : public Ui {
public:
    struct Message {
        std::string text;
        Icon icon;
        std::string title;
        bool question;
    };
    void message(std::string_view text, Icon icon, std::string_view title = {}) override;
    bool askYesNo(std::string_view text, Icon icon, std::string_view title = {}) override;
    void setBusy(bool busy) override { busyChanges.push_back(busy); }
    void progress(int value, std::string_view label) override {
        progressSteps.push_back({value, std::string(label)});
    }
    void processEvents() override { ++eventPumps; }
    void stepProgress(std::uint64_t done, std::uint64_t total, long lines) override
    {
        stepReports.push_back({done, total, lines});
    }
    // Answers true from the (cancelAfterQuestions + 1)-th question on; never when negative.
    bool cancelRequested() override
    {
        ++cancelQuestions;
        return cancelAfterQuestions >= 0 && cancelQuestions > cancelAfterQuestions;
    }

    struct StepReport {
        std::uint64_t done;
        std::uint64_t total;
        long lines;
    };
    std::vector<Message> messages;
    std::vector<StepReport> stepReports;
    int cancelAfterQuestions = -1;
    int cancelQuestions = 0;
    std::vector<bool> yesNoAnswers;  // answers given to questions in order; No once they run out
    std::vector<bool> busyChanges;
    std::vector<std::pair<int, std::string>> progressSteps;
    int eventPumps = 0;

private:
    std::size_t nextAnswer_ = 0;
};

// The block ConsoleUi writes for a message, e.g. "critical: \nThe system ...\n".
std::string consoleBlock(std::string_view text, Icon icon);
std::string_view iconName(Icon icon);

}  // namespace hydrovet::platform
