// The user-interface seam: message boxes, yes/no questions, the busy pointer, progress and
// pending events. The desktop program shows real dialogs, hydrovet-cli writes to stderr, and
// tests record what would have been shown.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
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
    // Progress inside the running step: `done` of `total` (bytes of the report read over its
    // size) and the lines read so far. Called at most a few times a second.
    virtual void stepProgress(std::uint64_t done, std::uint64_t total, long lines)
    {
        (void)done;
        (void)total;
        (void)lines;
    }
    // True once the reviewer asked to stop the running work (Cancel, Esc, Ctrl-C, SIGTERM). Long
    // work asks between row batches and at step boundaries.
    virtual bool cancelRequested() { return false; }
};

// Writes each message to a stream as one block: a first line naming the icon ("critical: ",
// "exclamation: ", "information: ", or nothing), then the text with its CR LF turned into
// line breaks. Questions are answered with a fixed answer; progress labels go on their own line.
class ConsoleUi : public Ui {
public:
    explicit ConsoleUi(std::ostream& out, bool yesAnswer = false) : out_(out), yesAnswer_(yesAnswer) {}
    void message(std::string_view text, Icon icon, std::string_view title = {}) override;
    bool askYesNo(std::string_view text, Icon icon, std::string_view title = {}) override;
    void setBusy(bool) override {}
    void progress(int value, std::string_view label) override;
    void processEvents() override {}

private:
    std::ostream& out_;
    bool yesAnswer_;
    std::string lastLabel_;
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
