// Renders the windows of the desktop program into PNG files, for readers without a display:
//   hydrovet_screenshots OUTPUT_DIR [WORK_DIR]
// The bundled example is copied to WORK_DIR (default /tmp/study), opened, extracted with its
// progress window, the natural and floodway profiles chosen and the surcharge set through their
// dialogs, the NT check run and its report shown (then its first finding chosen in the findings
// panel); every dialog and the help window are captured on the way.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <filesystem>
#include <iostream>

#include "gui/about_dialog.h"
#include "gui/findings_panel.h"
#include "gui/help_browser.h"
#include "gui/main_window.h"
#include "gui/profile_dialog.h"
#include "gui/progress_window.h"
#include "gui/setup_dialog.h"
#include "gui/splash_window.h"
#include "gui/surcharge_dialog.h"
#include "gui_fixture.h"
#include "platform/file_chooser.h"
#include "platform/hecras_settings.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"

namespace fs = std::filesystem;
using namespace hydrovet;

namespace {

QString outputDir;
int failures = 0;

void settle(int milliseconds = 50) {
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (timer.elapsed() < milliseconds);
}

void save(QWidget& widget, const QString& name) {
    widget.show();
    settle();
    const QString path = outputDir + "/" + name + ".png";
    if (!widget.grab().save(path)) {
        std::cerr << "cannot write " << path.toStdString() << '\n';
        ++failures;
        return;
    }
    std::cout << path.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: hydrovet_screenshots OUTPUT_DIR [WORK_DIR]\n";
        return 2;
    }
    outputDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(outputDir);
    const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::path("/tmp/study");
    fs::remove_all(work);
    fs::create_directories(work / "app");
    fs::create_directories(work / "HEC" / "RAS");
    test::copySupportFiles(work / "app");
    test::copyProject(fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek", work);
    test::writeFile(work / "HEC" / "RAS" / "ras.exe", "");
    const std::string project = (work / "creek.prj").string();

    app::WorkingState state;
    state.appDir = work / "app";
    platform::RecordingUi ui;
    platform::MemorySettingsStore settings;
    settings.set("HYDROVET", "HYDROVET", "HECRAS", (work / "HEC" / "RAS" / "ras.exe").string());
    settings.set("HYDROVET", "HYDROVET", "DefaultDir", work.string());
    platform::ScriptedFileChooser chooser;
    platform::RecordingLauncher launcher;
    platform::MemoryHecRasSettings hecRasSettings;
    app::MemoryMachineRegistry registry;

    gui::SplashWindow splash;
    splash.setProductLabel(QStringLiteral("HYDROVET"));
    save(splash, "splash");
    splash.hide();

    gui::MainWindowServices services;
    services.ui = &ui;
    services.settings = &settings;
    services.chooser = &chooser;
    services.launcher = &launcher;
    services.hecRasSettings = &hecRasSettings;
    services.registry = &registry;
    services.showModal = [&](QDialog& dialog) {
        if (auto* progress = qobject_cast<gui::ProgressWindow*>(&dialog)) {
            QObject::connect(progress, &gui::ProgressWindow::stepShown, [progress](int, const QString& label) {
                if (label == "Combine Bridge Ground/Road Data") save(*progress, "progress-window");
            });
            progress->exec();
        } else if (auto* profiles = qobject_cast<gui::ProfileDialogWindow*>(&dialog)) {
            profiles->choiceButton(selection::kFloodwayChoice)->click();
            profiles->profileList()->setCurrentRow(3);
            save(*profiles, "profile-dialog");
            profiles->okButton()->click();
        } else if (auto* surcharge = qobject_cast<gui::SurchargeDialogWindow*>(&dialog)) {
            emit surcharge->surchargeList()->itemClicked(surcharge->surchargeList()->item(8));
            surcharge->surchargeList()->setCurrentRow(8);
            save(*surcharge, "surcharge-dialog");
            surcharge->okButton()->click();
        } else if (auto* setup = qobject_cast<gui::SetupDialog*>(&dialog)) {
            save(*setup, "setup-dialog");
            setup->defaultDirBrowser()->click();
            setup->reject();
        } else if (auto* directory = qobject_cast<gui::SelectDirDialog*>(&dialog)) {
            directory->show();
            settle(600);  // the directory list fills in the background
            directory->showDirectory(QString::fromStdString(work.string()));
            settle(300);
            save(*directory, "select-dir-dialog");
            directory->reject();
        } else if (qobject_cast<gui::AboutDialog*>(&dialog)) {
            save(dialog, "about-dialog");
            dialog.reject();
        } else if (qobject_cast<gui::ProjectInfoDialog*>(&dialog)) {
            save(dialog, "project-info");
            dialog.accept();
        } else {
            std::cerr << "unexpected dialog: " << dialog.windowTitle().toStdString() << '\n';
            ++failures;
            dialog.reject();
        }
        dialog.hide();
    };

    gui::MainWindow window(state, services);
    window.setGeometry(0, 0, 1000, 620);
    window.show();
    settle();

    chooser.answers.push_back(project);
    window.toolbarAction("Open Project")->trigger();
    test::menuItem(window, "&File", "Project &Information")->trigger();
    window.toolbarAction("Extract Data")->trigger();
    test::menuItem(window, "&Data", "Select &Surcharge")->trigger();
    window.toolbarAction("NT Check")->trigger();
    window.toolbarAction("Report")->trigger();
    save(window, "main-window");
    if (auto* panel = window.findingsPanel(); panel && !panel->isHidden()) {
        window.resize(1400, 860);
        settle();
        panel->chooseRow(0);
        save(window, "findings-panel");
        panel->chooseRow(2);  // NT RS 02 at the bridge: both sides of the structure
        save(window, "findings-panel-structure");
        window.resize(1000, 620);
    } else {
        std::cerr << "the findings panel is not shown beside the NT report\n";
        ++failures;
    }
    test::menuItem(window, "&File", "HEC-RAS Se&tup")->trigger();
    test::menuItem(window, "&Help", "A&bout")->trigger();
    test::menuItem(window, "&Help", "HYDROVET &Help")->trigger();
    if (auto* help = window.findChild<gui::HelpBrowser*>()) {
        help->resize(820, 520);
        save(*help, "help-window");
        help->close();
    } else {
        std::cerr << "the help window did not open\n";
        ++failures;
    }

    for (const auto& message : ui.messages) {
        std::cerr << "message: " << message.text << '\n';
        ++failures;
    }
    window.hide();
    return failures == 0 ? 0 : 1;
}
