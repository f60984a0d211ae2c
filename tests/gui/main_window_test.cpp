// The desktop main window driven through its menus and toolbar on the bundled example: the menu
// tree as the work goes on (a hidden item counts as disabled in Qt), a whole review ending with the NT report named in the status bar,
// the refusals that leave the window usable, and the close request.
#include <QtTest/QtTest>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <filesystem>

#include "extract/report/profile_table.h"
#include "checkdb/database.h"
#include "gui/help_browser.h"
#include "gui/main_window.h"
#include "gui/profile_dialog.h"
#include "gui/progress_window.h"
#include "gui/surcharge_dialog.h"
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
using hydrovet::gui::SurchargeDialogWindow;
using hydrovet::platform::Icon;

namespace {

// The seams of one window, with the dialogs answered by `answer`.
struct Harness {
    hydrovet::test::ExampleFixture example;
    WorkingState state;
    hydrovet::platform::RecordingUi ui;
    hydrovet::platform::MemorySettingsStore settings;
    hydrovet::platform::ScriptedFileChooser chooser;
    hydrovet::platform::RecordingLauncher launcher;
    hydrovet::platform::MemoryHecRasSettings hecRasSettings;
    hydrovet::app::MemoryMachineRegistry registry;
    std::function<void(QDialog&)> answer;
    QStringList shown;  // captions of the dialogs shown, in order
    QStringList steps;  // "value label" of the extraction steps as the progress window showed them

    Harness() { state.appDir = example.appDir; }

    std::unique_ptr<MainWindow> window() {
        hydrovet::gui::MainWindowServices services;
        services.ui = &ui;
        services.settings = &settings;
        services.chooser = &chooser;
        services.launcher = &launcher;
        services.hecRasSettings = &hecRasSettings;
        services.registry = &registry;
        services.showModal = [this](QDialog& dialog) {
            shown << dialog.windowTitle();
            if (auto* progress = qobject_cast<ProgressWindow*>(&dialog)) {
                QObject::connect(progress, &ProgressWindow::stepShown, [this](int value, const QString& label) {
                    steps << QString::number(value) + " " + label;
                });
                progress->exec();  // runs the extraction as soon as it shows, then closes
                return;
            }
            if (answer) answer(dialog);
        };
        return std::make_unique<MainWindow>(state, services);
    }

    QStringList messages() const {
        QStringList texts;
        for (const auto& m : ui.messages) texts << QString::fromStdString(m.text);
        return texts;
    }
};

// The post-extraction profile dialog answered with natural profile 1 and floodway profile "FW".
void chooseNaturalAndFloodway(QDialog& dialog) {
    auto* profiles = qobject_cast<ProfileDialogWindow*>(&dialog);
    QVERIFY(profiles);
    profiles->choiceButton(hydrovet::selection::kFloodwayChoice)->click();
    QListWidget* list = profiles->profileList();
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(3)->text(), QStringLiteral("#FW"));
    list->setCurrentRow(3);
    profiles->okButton()->click();
    QCOMPARE(profiles->result(), int(QDialog::Accepted));
}

// `print` is the state of Print and of the Find items, which need a report shown.
QStringList expectedMenus(const QString& print, const QStringList& recent) {
    QStringList lines{
        "&File | &Open HECRAS Project | Ctrl+O | enabled | visible",
        "&File | Project &Information | F2 | enabled | visible",
        "&File | HEC-RAS Se&tup | Ctrl+S | enabled | visible",
        "&File | &Print | Ctrl+P | " + print + " | visible",
        "&File | &Export Findings... |  | enabled | visible",
        "&File | Export &Review... |  | enabled | visible",
        recent.isEmpty() ? "&File | - (hidden)" : "&File | -",
    };
    for (int k = 0; k < 4; ++k)
        lines << (k < recent.size() ? "&File | " + recent[k] + " |  | enabled | visible"
                                    : "&File |  |  | disabled | hidden");
    lines << "&File | E&xit |  | enabled | visible"
          << "&Data | E&xtract Data from HECRAS |  | enabled | visible"
          << "&Data | Select &Profile | F3 | enabled | visible"
          << "&Data | Select &Surcharge | F4 | enabled | visible"
          << "&Data | &Run HECRAS |  | enabled | visible"
          << "&Checks | &NT |  | enabled | visible"
          << "&Checks | &Cross-section |  | enabled | visible"
          << "&Checks | &Floodway |  | enabled | visible"
          << "&Checks | S&tructure |  | enabled | visible"
          << "&Checks | &Multiple Profiles |  | enabled | visible"
          << "&Report | NT |  | enabled | visible"
          << "&Report | Cross-section  |  | enabled | visible"
          << "&Report | Floodway |  | enabled | visible"
          << "&Report | Structure |  | enabled | visible"
          << "&Report | Multiple Profiles |  | enabled | visible"
          << "&Report | -"
          << "&Report | &Find... | Ctrl+F | " + print + " | visible"
          << "&Report | Find &Next | Ctrl+G | " + print + " | visible"
          << "&Report | Find P&revious | Ctrl+Shift+G | " + print + " | visible"
          << "&Help | A&bout |  | enabled | visible"
          << "&Help | HYDROVET &Help | F1 | enabled | visible";
    return lines;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void toolbarButtons() {
        Harness h;
        auto window = h.window();
        QStringList buttons;
        for (QAction* action : window->toolBar()->actions())
            buttons << action->text() + " | " + action->data().toString() + " | " + action->toolTip() + " | " +
                           (action->icon().isNull() ? "no picture" : "picture");
        QCOMPARE(buttons, (QStringList{"Open | Open Project | Open Project | picture",
                                       "Extract | Extract Data | Extract Data | picture",
                                       "NT | NT Check | NT Check | picture",
                                       "XS | XS Check | Cross-section Check | picture",
                                       "Floodway | Floodway Check | Floodway Check | picture",
                                       "Structure | Structure Check | Structure Check | picture",
                                       "Profile | Profiles Check | Profile Check | picture",
                                       "Report | Report | Report | picture"}));
        QCOMPARE(window->windowTitle(), QStringLiteral("HYDROVET"));
        QCOMPARE(window->keyPanel(), QString());
        QCOMPARE(window->projectPanel(), QString());
        QCOMPARE(window->surchargePanel(), QStringLiteral("Surcharge: not set"));
        QCOMPARE(window->outcomePanel(), QString());
        QVERIFY(!window->clockPanel().isEmpty());
        QVERIFY(!window->reportPaneVisible());
    }

    // The menu tree before and after opening, after extraction (profile dialog cancelled), after
    // a profile choice and with a report shown. Only Print and the recent items change.
    void menuTreeThroughTheWork() {
        Harness h;
        auto window = h.window();
        QCOMPARE(hydrovet::test::menuTree(*window), expectedMenus("disabled", {}));

        h.chooser.answers.push_back(h.example.project);
        hydrovet::test::menuItem(*window, "&File", "&Open HECRAS Project")->trigger();
        const QString recent = "&1. " + QString::fromStdString(h.example.project);
        QCOMPARE(window->windowTitle(), "HYDROVET - " + QString::fromStdString(h.example.project));
        QCOMPARE(hydrovet::test::menuTree(*window), expectedMenus("disabled", {recent}));
        QCOMPARE(h.state.workStage, std::int16_t(1));

        // Extraction with the profile dialog closed without "OK": no choice, workStage stays 1,
        // and the NT command is refused without a word.
        h.answer = [](QDialog& dialog) { dialog.reject(); };
        hydrovet::test::menuItem(*window, "&Data", "E&xtract Data from HECRAS")->trigger();
        QVERIFY(!h.state.extractionFailed);
        QCOMPARE(h.shown, (QStringList{"Data Extraction", "Select Profile(s)"}));
        QCOMPARE(h.state.workStage, std::int16_t(1));
        QCOMPARE(hydrovet::test::menuTree(*window), expectedMenus("disabled", {recent}));
        hydrovet::test::menuItem(*window, "&Checks", "&NT")->trigger();
        QVERIFY(!fs::exists(h.example.base() + "nt"));
        QCOMPARE(h.messages(), QStringList());

        // Select Profile confirmed: workStage 2.
        h.answer = chooseNaturalAndFloodway;
        hydrovet::test::menuItem(*window, "&Data", "Select &Profile")->trigger();
        QCOMPARE(h.state.workStage, std::int16_t(2));
        QCOMPARE(h.state.naturalProfile, std::int16_t(1));
        QCOMPARE(h.state.floodwayProfile, std::int16_t(4));
        QCOMPARE(hydrovet::test::menuTree(*window), expectedMenus("disabled", {recent}));

        // A report shown enables Print; Select Profile closes the report again.
        hydrovet::test::menuItem(*window, "&Report", "Floodway")->trigger();
        QCOMPARE(h.messages(), QStringList{"The file - " + QString::fromStdString(h.example.base()) + "fw is missing..."});
        QCOMPARE(h.ui.messages.back().icon, Icon::Exclamation);
        QVERIFY(!window->reportPaneVisible());
        window->toolbarAction("Report")->trigger();  // currentReportFile is the HEC-RAS report
        QVERIFY(window->reportPaneVisible());
        QCOMPARE(window->projectPanel(), "Report File: " + QString::fromStdString(h.example.base()) + "rep");
        QCOMPARE(hydrovet::test::menuTree(*window), expectedMenus("enabled", {recent}));
        h.answer = [](QDialog& dialog) { dialog.reject(); };
        hydrovet::test::menuItem(*window, "&Data", "Select &Profile")->trigger();
        QVERIFY(!window->reportPaneVisible());
        QCOMPARE(hydrovet::test::menuTree(*window), expectedMenus("disabled", {recent}));
        // The cancelled dialog kept the earlier choice.
        QCOMPARE(h.state.floodwayProfile, std::int16_t(4));
        QCOMPARE(h.state.workStage, std::int16_t(2));

        // A second project goes first in the recent list; item 2 opens the first one again and
        // starts the work afresh.
        hydrovet::test::ExampleFixture other;
        h.chooser.answers.push_back(other.project);
        window->toolbarAction("Open Project")->trigger();
        const QString otherRecent = "&1. " + QString::fromStdString(other.project);
        QCOMPARE(hydrovet::test::menuTree(*window),
                 expectedMenus("disabled", {otherRecent, "&2. " + QString::fromStdString(h.example.project)}));
        hydrovet::test::menuItem(*window, "&File", "&2. " + QString::fromStdString(h.example.project))->trigger();
        QCOMPARE(window->windowTitle(), "HYDROVET - " + QString::fromStdString(h.example.project));
        QCOMPARE(hydrovet::test::menuTree(*window),
                 expectedMenus("disabled", {recent, "&2. " + QString::fromStdString(other.project)}));
        QCOMPARE(h.state.workStage, std::int16_t(1));
        QCOMPARE(h.state.floodwayProfile, std::int16_t(0));
    }

    // Open, extract, choose profiles and surcharge, run the checks through the toolbar and the
    // menu: each report is written and, through the Report button, named in the status bar.
    void fullRunThroughTheToolbar() {
        Harness h;
        auto window = h.window();
        h.chooser.answers.push_back(h.example.project);
        window->toolbarAction("Open Project")->trigger();
        QCOMPARE(window->keyPanel(), QStringLiteral("Open Project"));
        QCOMPARE(window->projectPanel(), QString::fromStdString(h.example.project));

        h.answer = chooseNaturalAndFloodway;
        window->toolbarAction("Extract Data")->trigger();
        QCOMPARE(window->keyPanel(), QStringLiteral("Extract Data"));
        QCOMPARE(h.steps, (QStringList{"5 Get Report Data", "110 Create Structure Order", "150 Create XS table",
                                       "160 Combine Bridge Ground/Road Data", "180 Post Process",
                                       "210 Compute Bank Station Slope", "220 Create Floodway Table",
                                       "240 Compute Type Flow", "250 Compute Type Flow", "0 Compute Type Flow"}));
        QVERIFY(!h.state.extractionFailed);
        QCOMPARE(h.state.workStage, std::int16_t(2));
        QCOMPARE(h.state.floodwayProfile, std::int16_t(4));

        // Select Surcharge: Montana's value.
        h.answer = [](QDialog& dialog) {
            auto* surcharge = qobject_cast<SurchargeDialogWindow*>(&dialog);
            QVERIFY(surcharge);
            QCOMPARE(surcharge->box()->text(), QStringLiteral("1"));
            QListWidget* list = surcharge->surchargeList();
            QListWidgetItem* montana = list->item(8);
            QVERIFY(montana->text().startsWith("Montana"));
            emit list->itemClicked(montana);
            QCOMPARE(surcharge->box()->text(), QStringLiteral("0.5"));
            surcharge->okButton()->click();
        };
        hydrovet::test::menuItem(*window, "&Data", "Select &Surcharge")->trigger();
        QCOMPARE(h.state.allowableSurcharge, 0.5f);
        QCOMPARE(window->surchargePanel(), QStringLiteral("Surcharge: 0.5"));

        window->toolbarAction("NT Check")->trigger();
        QCOMPARE(window->keyPanel(), QStringLiteral("NT Check"));
        const std::string ntReport = h.example.base() + "nt";
        QVERIFY(fs::is_regular_file(ntReport));
        QCOMPARE(h.state.currentReportFile, ntReport);
        QCOMPARE(h.messages(), QStringList());
        // The check's report is shown with its findings, and the status bar says what it wrote.
        QVERIFY(window->reportPaneVisible());
        QCOMPARE(window->projectPanel(), "Report File: " + QString::fromStdString(ntReport));
        QCOMPARE(window->outcomePanel(), QStringLiteral("NT check wrote 4 findings."));

        // The floodway check takes the surcharge chosen; the multiple profile check after a
        // natural and floodway choice says why it does not run and offers the profile dialog
        // (declined here).
        window->toolbarAction("Floodway Check")->trigger();
        const std::string fwReport = h.example.base() + "fw";
        QVERIFY(fs::is_regular_file(fwReport));
        QCOMPARE(h.state.currentReportFile, fwReport);
        QCOMPARE(window->surchargePanel(), QStringLiteral("Surcharge: 0.5"));
        // The example's three floodway faults and, with 0.5 ft allowed, 15 more surcharges.
        QCOMPARE(window->outcomePanel(), QStringLiteral("Floodway check wrote 18 findings."));
        window->toolbarAction("Profiles Check")->trigger();
        QVERIFY(!fs::exists(h.example.base() + "mp"));
        QCOMPARE(h.state.currentReportFile, fwReport);
        QCOMPARE(h.messages(), QStringList{
            "The Multiple Profiles check compares two to four profiles chosen under \"Multiple Profiles\" in the "
            "profile dialog; the profiles chosen now are for the NT, XS, floodway and structure checks.\r\n"
            "Do you want to choose the profiles now?"});
        QVERIFY(h.ui.messages.back().question);
        QCOMPARE(h.ui.messages.back().icon, Icon::Question);
        h.ui.messages.clear();
        window->toolbarAction("XS Check")->trigger();
        QCOMPARE(window->keyPanel(), QStringLiteral("XS Check"));
        const std::string xsReport = h.example.base() + "xs";
        QVERIFY(fs::is_regular_file(xsReport));
        QCOMPARE(h.state.currentReportFile, xsReport);
        QCOMPARE(h.messages(), QStringList());
        window->toolbarAction("NT Check")->trigger();
        QCOMPARE(h.state.currentReportFile, ntReport);

        // The structure check takes the surcharge chosen as well.
        window->toolbarAction("Structure Check")->trigger();
        QCOMPARE(window->keyPanel(), QStringLiteral("Structure Check"));
        const std::string brReport = h.example.base() + "br";
        QVERIFY(fs::is_regular_file(brReport));
        QCOMPARE(h.state.currentReportFile, brReport);
        QCOMPARE(window->outcomePanel(), QStringLiteral("Structure check wrote 18 findings."));
        QCOMPARE(h.messages(), QStringList());
        window->toolbarAction("NT Check")->trigger();
        QCOMPARE(h.state.currentReportFile, ntReport);

        window->toolbarAction("Report")->trigger();
        QCOMPARE(window->keyPanel(), QStringLiteral("Report"));
        QCOMPARE(window->projectPanel(), "Report File: " + QString::fromStdString(ntReport));
        QVERIFY(window->reportPaneVisible());
        QVERIFY(window->reportPaneText().contains("---END---"));
        QCOMPARE(hydrovet::test::menuItem(*window, "&File", "&Print")->isEnabled(), true);
        QCOMPARE(h.shown, (QStringList{"Data Extraction", "Select Profile(s)", "Select Allowable Surcharge"}));

        // Multiple profiles chosen: the multiple profile check runs, the NT check is refused.
        h.answer = [](QDialog& dialog) {
            auto* profiles = qobject_cast<ProfileDialogWindow*>(&dialog);
            QVERIFY(profiles);
            for (int k = 0; k < 3; ++k) {
                profiles->choiceButton(hydrovet::selection::kTenYearChoice + k)->click();
                emit profiles->profileList()->itemClicked(profiles->profileList()->item(k));
            }
            profiles->okButton()->click();
        };
        hydrovet::test::menuItem(*window, "&Data", "Select &Profile")->trigger();
        QVERIFY(h.state.multipleProfileMode);
        QVERIFY(!window->reportPaneVisible());
        hydrovet::test::menuItem(*window, "&Checks", "&Multiple Profiles")->trigger();
        const std::string mpReport = h.example.base() + "mp";
        QVERIFY(fs::is_regular_file(mpReport));
        QCOMPARE(h.state.currentReportFile, mpReport);
        fs::remove(ntReport);
        hydrovet::test::menuItem(*window, "&Checks", "&NT")->trigger();
        QVERIFY(!fs::exists(ntReport));
        QCOMPARE(h.state.currentReportFile, mpReport);
        window->toolbarAction("Report")->trigger();
        QCOMPARE(window->projectPanel(), "Report File: " + QString::fromStdString(mpReport));
        QCOMPARE(h.messages(), QStringList());
    }

    // Refusals show their message and leave the window as it was and usable.
    void refusalsKeepTheWindowUsable() {
        Harness h;
        auto window = h.window();

        // Nothing open: the commands that need a project, a stage or a report do nothing.
        hydrovet::test::menuItem(*window, "&File", "Project &Information")->trigger();
        hydrovet::test::menuItem(*window, "&Data", "E&xtract Data from HECRAS")->trigger();
        hydrovet::test::menuItem(*window, "&Data", "Select &Profile")->trigger();
        hydrovet::test::menuItem(*window, "&Data", "&Run HECRAS")->trigger();
        window->toolbarAction("NT Check")->trigger();
        window->toolbarAction("Report")->trigger();
        QCOMPARE(h.shown, QStringList());
        QCOMPARE(h.messages(), QStringList());
        QVERIFY(h.launcher.calls.empty());

        // A project whose plan is missing.
        fs::remove(h.example.base() + "p01");
        h.chooser.answers.push_back(h.example.project);
        window->toolbarAction("Open Project")->trigger();
        QCOMPARE(h.messages(), QStringList{"ERROR: Plan file is missing..."});
        QCOMPARE(h.ui.messages.back().icon, Icon::Exclamation);
        QCOMPARE(window->windowTitle(), QStringLiteral("HYDROVET - "));
        QCOMPARE(window->projectPanel(), QString());

        // A project opened, then a cancelled Open dialog: nothing changes.
        hydrovet::test::ExampleFixture other;
        h.chooser.answers.push_back(other.project);
        window->toolbarAction("Open Project")->trigger();
        const QString caption = "HYDROVET - " + QString::fromStdString(other.project);
        QCOMPARE(window->windowTitle(), caption);
        h.chooser.answers.push_back("");
        window->toolbarAction("Open Project")->trigger();
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(h.state.projectFile, other.project);
        QCOMPARE(h.state.workStage, std::int16_t(1));

        // The project information window shows the open project's files.
        h.answer = [](QDialog& dialog) { dialog.accept(); };
        hydrovet::test::menuItem(*window, "&File", "Project &Information")->trigger();
        QCOMPARE(h.shown, QStringList{"HECRAS Project Information: "});

        // A report without this program's table: announced, HEC-RAS is prepared (here: no
        // HEC-RAS set up) and no extraction runs.
        hydrovet::test::writeFile(other.base() + "rep", "HEC-RAS Version 4.1.0\r\nno table here\r\n");
        h.ui.messages.clear();
        window->toolbarAction("Extract Data")->trigger();
        QCOMPARE(h.messages(), (QStringList{"The report file for this project is not for HYDROVET program.\r\n"
                                            "You need to create the report file for HYDROVET.\r\n"
                                            + QString::fromUtf8(hydrovet::extract::kFitReportRemedy),
                                            "You need to setup HECRAS program path."}));
        QCOMPARE(h.shown, QStringList{"HECRAS Project Information: "});

        // F1 with the help file present opens the help, without it says so.
        h.ui.messages.clear();
        hydrovet::test::menuItem(*window, "&Help", "HYDROVET &Help")->trigger();
        auto* helpWindow = window->findChild<hydrovet::gui::HelpBrowser*>();
        QVERIFY(helpWindow);
        QVERIFY(helpWindow->isVisible());
        QVERIFY(h.messages().isEmpty());
        helpWindow->close();
        fs::remove(h.example.appDir / "hydrovet.hlp");
        hydrovet::test::menuItem(*window, "&Help", "HYDROVET &Help")->trigger();
        QCOMPARE(h.messages(), QStringList{"Oneline Help file for this program is missing."});
        QCOMPARE(h.ui.messages.back().icon, Icon::Information);
    }

    void closeEmptiesTheCheckDatabase() {
        Harness h;
        {
            auto db = hydrovet::checkdb::Database::open(h.example.appDir / "check.mdb");
            db.insertRow("cs", {{"struc", " "}});
        }
        auto window = h.window();
        window->show();
        QVERIFY(window->close());

        auto db = hydrovet::checkdb::Database::open(h.example.appDir / "check.mdb");
        QVERIFY(!db.hasRows("cs"));
        QCOMPARE(db.rowCount("pipearch"), 51);
        QVERIFY(!fs::exists(h.example.appDir / "checkbackup.mdb"));
        QVERIFY(!fs::exists(h.example.appDir / "checknew.mdb"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
