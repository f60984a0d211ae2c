// How hydrovet-cli's console shows the progress of an extraction: step labels on lines of their
// own for a file or a pipe, one line rewritten in place on a terminal, progress lines for the
// batch review; and where it asks whether the reviewer interrupted.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui.h"

namespace hydrovet::platform {
namespace {

TEST(ConsoleProgress, StatusText) {
    const struct {
        const char* label;
        bool stepKnown;
        std::uint64_t done, total;
        long lines;
        double seconds;
        std::string text;
    } cases[] = {
        {"Get Report Data", true, 420, 1000, 1234567, 12.7, "Get Report Data  42%  1,234,567 lines  0:12"},
        {"Get Report Data", true, 0, 5000, 0, 0.0, "Get Report Data  0%  0 lines  0:00"},
        {"Get Report Data", true, 1, 3, 1, 59.99, "Get Report Data  33%  1 line  0:59"},
        {"Get Report Data", true, 7000, 5000, 999, 60.0, "Get Report Data  100%  999 lines  1:00"},
        {"Get Report Data", true, 10, 0, 1000, 754.0, "Get Report Data  1,000 lines  12:34"},  // size unknown
        {"Create XS table", false, 0, 0, 0, 3725.0, "Create XS table  1:02:05"},
        {"Post Process", false, 5, 10, 20, -1.0, "Post Process  0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressStatusText(c.label, c.stepKnown, c.done, c.total, c.lines, c.seconds), c.text) << c.text;
}

// A console on a terminal, its clock set by the test.
struct Terminal {
    Terminal(int columns = 0) : ui(out, true, ConsoleProgress::StatusLine) {
        ui.setClock([this] { return now; });
        ui.setWidth([columns] { return columns; });
    }
    // What was written since the last call.
    std::string take() {
        std::string text = out.str();
        out.str({});
        return text;
    }
    std::ostringstream out;
    double now = 100.0;
    ConsoleUi ui;
};

TEST(ConsoleProgress, OnATerminalOneLineIsRewritten) {
    Terminal t;
    t.ui.progress(5, "Get Report Data");
    EXPECT_EQ(t.take(), "\rGet Report Data  0:00\x1b[K");
    t.now = 102.5;
    t.ui.stepProgress(500, 1000, 61234);
    EXPECT_EQ(t.take(), "\rGet Report Data  50%  61,234 lines  0:02\x1b[K");
    // A message clears the line, stands on its own lines, and the line comes back below it.
    t.ui.message("First line\r\nsecond line", Icon::Exclamation);
    EXPECT_EQ(t.take(), "\r\x1b[Kexclamation: \nFirst line\nsecond line\n\rGet Report Data  50%  61,234 lines  0:02\x1b[K");
    EXPECT_TRUE(t.ui.askYesNo("Go on?", Icon::None));
    EXPECT_EQ(t.take(), "\r\x1b[KGo on?\nYes\n\rGet Report Data  50%  61,234 lines  0:02\x1b[K");
    // A step without progress of its own shows its label and the time since the work began.
    t.now = 103.0;
    t.ui.progress(110, "Create Structure Order");
    EXPECT_EQ(t.take(), "\rCreate Structure Order  0:03\x1b[K");
    // The time is drawn again when the program lets events run and a second has passed.
    t.now = 103.9;
    t.ui.processEvents();
    EXPECT_EQ(t.take(), "");
    t.now = 104.0;
    t.ui.processEvents();
    EXPECT_EQ(t.take(), "\rCreate Structure Order  0:04\x1b[K");
    // The end of the extraction repeats the last label: nothing new; then the line is cleared.
    t.ui.progress(250, "Create Structure Order");
    t.ui.progress(0, "Create Structure Order");
    EXPECT_EQ(t.take(), "");
    t.ui.endProgress();
    EXPECT_EQ(t.take(), "\r\x1b[K");
    t.ui.processEvents();
    t.ui.message("Done.", Icon::Information);
    EXPECT_EQ(t.take(), "information: \nDone.\n");
    // Work that starts again has a clock of its own.
    t.now = 200.0;
    t.ui.progress(5, "Get Report Data");
    EXPECT_EQ(t.take(), "\rGet Report Data  0:00\x1b[K");
}

TEST(ConsoleProgress, TheLineIsCutToTheTerminalsWidth) {
    Terminal t(20);
    t.ui.progress(5, "Get Report Data");
    t.ui.stepProgress(1, 4, 1000);
    EXPECT_EQ(t.take(), "\rGet Report Data  0:\x1b[K\rGet Report Data  25\x1b[K");
}

TEST(ConsoleProgress, ProgressOfAStepBeforeAnyLabelIsNotShown) {
    Terminal t;
    t.ui.stepProgress(1, 4, 1000);
    t.ui.processEvents();
    t.ui.endProgress();
    EXPECT_EQ(t.take(), "");
}

TEST(ConsoleProgress, ElsewhereEachLabelIsALineAndTheBatchGetsProgressLines) {
    std::ostringstream labels;
    std::ostringstream machine;
    ConsoleUi plain(labels);
    ConsoleUi child(machine, false, ConsoleProgress::Machine);
    for (ConsoleUi* ui : {&plain, &child}) {
        ui->progress(5, "Get Report Data");
        ui->stepProgress(1024, 4096, 77);
        ui->processEvents();
        ui->progress(5, "Get Report Data");
        ui->stepProgress(4096, 4096, 300);
        ui->message("Cut short.", Icon::Critical);
        ui->progress(110, "Create Structure Order");
        ui->endProgress();
    }
    EXPECT_EQ(labels.str(), "Get Report Data\ncritical: \nCut short.\nCreate Structure Order\n");
    EXPECT_EQ(machine.str(),
              "Get Report Data\nhydrovet-progress: 1024 4096 77\nhydrovet-progress: 4096 4096 300\n"
              "critical: \nCut short.\nCreate Structure Order\n");
}

TEST(ConsoleProgress, CancelRequestedAsksItsSource) {
    std::ostringstream out;
    ConsoleUi ui(out);
    EXPECT_FALSE(ui.cancelRequested());
    bool flag = false;
    ui.setCancelSource([&flag] { return flag; });
    EXPECT_FALSE(ui.cancelRequested());
    flag = true;
    EXPECT_TRUE(ui.cancelRequested());
    RecordingUi recording;  // the default of every Ui: never asked to stop
    EXPECT_FALSE(recording.cancelRequested());
}

}  // namespace
}  // namespace hydrovet::platform
