// Renders the windows of the desktop program into PNG files, for readers who cannot run it:
//   hydrovet_screenshots OUTPUT_DIR [WORK_DIR] [--only NAME]
// The bundled example is copied to WORK_DIR (default /tmp/study), opened, extracted with its
// progress window, the natural and floodway profiles chosen and the surcharge set through their
// dialogs, the NT check run and its report shown with its findings; every dialog, the help
// windows, a plot in its own window and a message box are captured on the way.
//
// Under a real X server with a window manager (scripts/screenshots.sh) each picture is the whole
// screen, so that it shows where the window stands and its frame; on the offscreen platform it is
// the window alone. With --only, only the picture of that name is written.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <iostream>

#include "gui/about_dialog.h"
#include "gui/desktop_texts.h"
#include "gui/findings_panel.h"
#include "gui/help_browser.h"
#include "gui/help_window.h"
#include "gui/main_window.h"
#include "gui/profile_dialog.h"
#include "gui/progress_window.h"
#include "gui/qt_ui.h"
#include "gui/report_pane.h"
#include "gui/section_plot_view.h"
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
QString only;
int failures = 0;

void settle(int milliseconds = 50) {
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (timer.elapsed() < milliseconds);
}

bool realScreen() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

// `waitMs`: how long the window manager is given to frame the window and the window to take its
// place; the progress window is taken at once (its extraction goes on meanwhile and would close it).
void save(QWidget& widget, const QString& name, int waitMs = -1) {
    if (!only.isEmpty() && name != only) return;
    widget.show();
    widget.raise();
    widget.activateWindow();
    if (waitMs < 0) waitMs = realScreen() ? 700 : 50;
    if (waitMs > 0) settle(waitMs);
    widget.repaint();
    const QString path = outputDir + "/" + name + ".png";
    QPixmap picture = realScreen() ? widget.screen()->grabWindow(0) : widget.grab();
    // The first window on a newly started X server can take longer to be mapped: while the
    // screen still shows its bare black root at the window's centre, wait and take it again.
    for (int again = 0; realScreen() && again < 10 && !picture.isNull(); ++again) {
        const QPoint centre = widget.frameGeometry().center();
        if (picture.toImage().pixelColor(centre) != QColor(Qt::black)) break;
        settle(300);
        widget.repaint();
        picture = widget.screen()->grabWindow(0);
    }
    if (picture.isNull() || !picture.save(path)) {
        std::cerr << "cannot write " << path.toStdString() << '\n';
        ++failures;
        return;
    }
    const QRect frame = widget.frameGeometry();
    std::cout << path.toStdString() << "  window " << frame.width() << "x" << frame.height() << "+" << frame.x() << "+"
              << frame.y() << '\n';
}

// Runs `open`, which shows `T` modally; captures it as `name` and closes it.
template <typename T>
void captureModal(const QString& name, const std::function<void()>& open) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<T*>(w);
            if (!window || !window->isVisible()) continue;
            save(*window, name);
            window->close();
            return;
        }
        std::cerr << "the window for " << name.toStdString() << " did not open\n";
        ++failures;
    });
    timer.start(100);
    open();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList args = application.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--only")); at >= 0 && at + 1 < args.size()) {
        only = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() < 2) {
        std::cerr << "usage: hydrovet_screenshots OUTPUT_DIR [WORK_DIR] [--only NAME]\n";
        return 2;
    }
    outputDir = QDir(args.at(1)).absolutePath();
    QDir().mkpath(outputDir);
    const fs::path work = args.size() > 2 ? fs::path(args.at(2).toStdString()) : fs::path("/tmp/study");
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
    if (only.isEmpty() || only == "splash") {
        splash.start();
        save(splash, "splash");
    }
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
                if (label == "Combine Bridge Ground/Road Data") save(*progress, "progress-window", 0);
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
        } else if (auto* about = qobject_cast<gui::AboutDialog*>(&dialog)) {
            save(dialog, "about-dialog");
            about->systemInfoButton()->click();
            dialog.reject();
        } else if (qobject_cast<gui::SystemInfoDialog*>(&dialog)) {
            save(dialog, "system-info");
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
    window.show();
    settle(realScreen() ? 700 : 50);

    chooser.answers.push_back(project);
    window.toolbarAction("Open Project")->trigger();
    test::menuItem(window, "&File", "Project &Information")->trigger();
    window.toolbarAction("Extract Data")->trigger();
    test::menuItem(window, "&Data", "Select &Surcharge")->trigger();
    window.toolbarAction("NT Check")->trigger();
    save(window, "main-window");
    gui::FindingsPanel* panel = window.findingsPanel();
    if (panel && !panel->isHidden()) {
        panel->chooseRow(0);
        save(window, "findings-panel");
        panel->chooseRow(2);  // NT RS 02 at the bridge: both sides of the structure
        save(window, "findings-panel-structure");
        if (QWidget* plot = panel->plotTools()->openWindow()) {
            save(*plot, "plot-window");
            plot->close();
        }
        // The help of a code, as "Help on NT TL 01" opens it.
        panel->chooseRow(0);
        captureModal<gui::FrmInfo>("code-help-window", [&] { panel->offerHelp(); });
    } else {
        std::cerr << "the findings panel is not shown beside the NT report\n";
        ++failures;
    }
    test::menuItem(window, "&File", "HEC-RAS Se&tup")->trigger();
    test::menuItem(window, "&Help", "A&bout")->trigger();
    test::menuItem(window, "&Help", "HYDROVET &Help")->trigger();
    if (auto* help = window.findChild<gui::HelpBrowser*>()) {
        save(*help, "help-window");
        help->close();
    } else {
        std::cerr << "the help window did not open\n";
        ++failures;
    }
    // A message box of the program, as the Multiple Profiles command asks it.
    captureModal<QMessageBox>("message-box", [&] {
        gui::QtUi messages(&window);
        messages.askYesNo(gui::kMultipleProfilesNotChosen, platform::Icon::Question);
    });

    for (const auto& message : ui.messages) {
        std::cerr << "message: " << message.text << '\n';
        ++failures;
    }
    window.hide();
    return failures == 0 ? 0 : 1;
}
