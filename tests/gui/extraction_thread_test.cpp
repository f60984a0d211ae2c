// The extraction of a large generated model (bench/genmodel) on its worker thread: the windows
// process their events all along the reading of the report, the commands wait meanwhile, and a
// cancelled extraction leaves the check database as it was before it began.
#include <QtTest/QtTest>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <filesystem>
#include <string>

#include "checkdb/database.h"
#include "genmodel/model_generator.h"
#include "gui/main_window.h"
#include "gui/profile_dialog.h"
#include "gui/progress_window.h"
#include "gui_fixture.h"
#include "platform/file_chooser.h"
#include "platform/hecras_settings.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"

namespace fs = std::filesystem;
using hydrovet::app::WorkingState;
using hydrovet::gui::MainWindow;
using hydrovet::gui::ProfileDialogWindow;
using hydrovet::gui::ProgressWindow;

namespace {

struct Harness {
    hydrovet::test::TempDir dir;
    WorkingState state;
    hydrovet::platform::RecordingUi ui;
    hydrovet::platform::MemorySettingsStore settings;
    hydrovet::platform::ScriptedFileChooser chooser;
    hydrovet::platform::RecordingLauncher launcher;
    hydrovet::platform::MemoryHecRasSettings hecRasSettings;
    hydrovet::app::MemoryMachineRegistry registry;
    // Left empty, progress windows run without any hook; a test may reassign it between
    // extractions.
    std::function<void(ProgressWindow&)> duringExtraction;
    std::unique_ptr<MainWindow> window;
    std::string project;

    explicit Harness(int sections) {
        state.appDir = dir / "app";
        fs::create_directories(state.appDir);
        hydrovet::test::copySupportFiles(state.appDir);
        hydrovet::bench::ModelOptions options;
        options.sections = sections;
        options.profiles = 4;
        hydrovet::bench::ModelSummary summary;
        std::string error;
        // A model that cannot be written stops the whole run, since no test can proceed without
        // it.
        if (!hydrovet::bench::writeModel(options, dir / "model", summary, error)) qFatal("%s", error.c_str());
        project = (dir / "model" / (options.baseName + ".prj")).string();

        hydrovet::gui::MainWindowServices services;
        services.ui = &ui;
        services.settings = &settings;
        services.chooser = &chooser;
        services.launcher = &launcher;
        services.hecRasSettings = &hecRasSettings;
        services.registry = &registry;
        // Captures this, so the lambda is valid only while the Harness lives, which outlasts the
        // window held in the same struct.
        services.showModal = [this](QDialog& dialog) {
            if (auto* progress = qobject_cast<ProgressWindow*>(&dialog)) {
                if (duringExtraction) duringExtraction(*progress);
                // The hook runs before exec, so its connections exist before the first step is
                // shown.
                progress->exec();
                return;
            }
            if (auto* profiles = qobject_cast<ProfileDialogWindow*>(&dialog)) {
                profiles->choiceButton(hydrovet::selection::kNaturalChoice)->click();
                // The signal is emitted by hand, as a click on the first item would, so that
                // profile becomes the chosen one; the tests then expect naturalProfile to be 1.
                emit profiles->profileList()->itemClicked(profiles->profileList()->item(0));
                profiles->okButton()->click();
                return;
            }
            dialog.reject();
        };
        window = std::make_unique<MainWindow>(state, services);
        window->show();
        // The answer must be queued before the trigger, because the chooser hands out its answers
        // in order when the window asks for a file.
        chooser.answers.push_back(project);
        window->toolbarAction("Open Project")->trigger();
    }
};

}  // namespace

class ExtractionThreadTest : public QObject {
    Q_OBJECT
private slots:
    // While a model of 800 sections is read, the window's timers run and it repaints; the
    // commands wait and the main window cannot be closed; at the end the profile dialog follows.
    void theWindowsLiveWhileALargeModelReads() {
        Harness h(800);
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        int ticks = 0;
        int ticksWhileReading = 0;
        bool commandsWaited = false;
        bool closeRefused = false;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        h.duringExtraction = [&](ProgressWindow& progress) {
            QObject::connect(&progress, &ProgressWindow::stepShown, [&](int value, const QString&) {
                if (value == 5) {  // "Get Report Data": the report is being read
                    // A 1 ms timer can only tick if the event loop keeps running while this slot
                    // waits below.
                    ticker.start(1);
                    const int before = ticks;
                    // Sampled at step 5, while the extraction is still running.
                    commandsWaited = h.window->working() && !h.window->toolbarAction("NT Check")->isEnabled() &&
                                     !hydrovet::test::menuItem(*h.window, "&Data", "Select &Profile")->isEnabled();
                    // close() returns false when the window refuses; isVisible confirms it stayed
                    // on screen.
                    closeRefused = !h.window->close() && h.window->isVisible();
                    // The macro processes events as it polls, for up to 60000 ms; if the
                    // extraction ends first, the wait stops and the count stays small, so the
                    // check after the trigger fails with that count printed.
                    QTRY_VERIFY_WITH_TIMEOUT(ticks > before + 3 || !progress.running(), 60000);
                    ticksWhileReading = ticks - before;
                }
            });
        };
        // The assertions that follow read the outcome as soon as this call returns.
        h.window->toolbarAction("Extract Data")->trigger();
        QVERIFY(!h.state.extractionFailed);
        QVERIFY2(ticksWhileReading > 3, qPrintable(QString::number(ticksWhileReading)));
        QVERIFY(commandsWaited);
        QVERIFY(closeRefused);
        QVERIFY(!h.window->working());
        QVERIFY(h.window->toolbarAction("NT Check")->isEnabled());
        QCOMPARE(h.state.naturalProfile, std::int16_t(1));
        QCOMPARE(h.state.workStage, std::int16_t(2));
        auto db = hydrovet::checkdb::Database::open(h.state.checkDatabasePath());
        QVERIFY(db.hasRows("cs"));
        QVERIFY(h.ui.messages.empty());
    }

    // Cancel while the report is read: the check database byte for byte and the working state as
    // they were after the earlier extraction, no profile dialog, "Extraction cancelled." in the
    // status bar, the commands back.
    void aCancelledExtractionLeavesTheDatabaseAsBefore() {
        Harness h(800);
        int dialogs = 0;
        // The hook is still empty here, so this run is neither timed nor cancelled, and dialogs
        // does not count it.
        h.window->toolbarAction("Extract Data")->trigger();  // the earlier extraction, profile 1 chosen
        QVERIFY(!h.state.extractionFailed);
        QCOMPARE(h.state.workStage, std::int16_t(2));
        // A snapshot of the whole file, compared byte for byte after the cancelled run.
        const std::string before = hydrovet::test::readFile(h.state.checkDatabasePath());
        const auto profileCount = h.state.profileCount;

        bool cancelAsked = false;
        h.duringExtraction = [&](ProgressWindow& progress) {
            ++dialogs;
            QObject::connect(&progress, &ProgressWindow::stepShown, [&](int value, const QString&) {
                // Step 5 may be shown more than once; the flag makes the cancel click happen a
                // single time.
                if (value != 5 || cancelAsked) return;
                cancelAsked = true;
                progress.cancelButton()->click();
            });
        };
        h.window->toolbarAction("Extract Data")->trigger();
        QVERIFY(cancelAsked);
        // Only the second extraction's progress window is counted, and no second window may follow
        // the cancel.
        QCOMPARE(dialogs, 1);
        QVERIFY(h.state.extractionCancelled);
        QCOMPARE(h.window->outcomePanel(), QStringLiteral("Extraction cancelled."));
        QVERIFY(hydrovet::test::readFile(h.state.checkDatabasePath()) == before);
        // No file with this suffix may be left beside the database once the cancel is done.
        QVERIFY(!fs::exists(h.state.checkDatabasePath().string() + ".before-extraction"));
        QVERIFY(!h.state.extractionFailed);
        QCOMPARE(h.state.workStage, std::int16_t(2));
        QCOMPARE(h.state.naturalProfile, std::int16_t(1));
        QCOMPARE(h.state.profileCount, profileCount);
        QVERIFY(!h.window->working());
        QVERIFY(h.window->toolbarAction("NT Check")->isEnabled());
        QVERIFY(h.ui.messages.empty());
        // The checks run on the data of before.
        h.window->toolbarAction("NT Check")->trigger();
        QVERIFY(h.window->outcomePanel().startsWith(QStringLiteral("NT check wrote ")));
    }
};

// Creates the application object and runs each private slot as a test; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ExtractionThreadTest)
#include "extraction_thread_test.moc"
