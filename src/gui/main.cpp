// hydrovet: the desktop program. The splash window comes first: the test for a running instance,
// the product label, the start-up check of the support files; then, after 3000 ms, a key or a
// click, the main window.
#include <QApplication>
#include <QCommandLineParser>

#include <filesystem>
#include <memory>

#include "app/system_check.h"
#include "common/version.h"
#include "gui/icons.h"
#include "gui/main_window.h"
#include "gui/qt_ui.h"
#include "gui/running_copy.h"
#include "gui/splash_window.h"
#include "state/working_state.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("HYDROVET");
    QApplication::setApplicationVersion(QString::fromStdString(std::string(hydrovet::common::programVersion())));
    QApplication::setWindowIcon(hydrovet::gui::programIcon());

    QCommandLineParser parser;
    const QCommandLineOption appDirOption("app-dir", "Application directory holding check.mdb and the support files.",
                                          "DIR");
    parser.addOption(appDirOption);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);

    hydrovet::app::WorkingState state;
    state.appDir = parser.isSet(appDirOption) ? std::filesystem::path(parser.value(appDirOption).toStdString())
                                              : std::filesystem::path(QApplication::applicationDirPath().toStdString());

    hydrovet::gui::QtUi ui;
    hydrovet::gui::SplashWindow splash;
    hydrovet::app::InstanceLock lock(state.appDir);
    hydrovet::gui::RunningCopy runningCopy(state.appDir);
    if (!lock.acquire()) {
        // The running copy comes to the front, then this one says why it ends.
        runningCopy.askToComeForward();
        hydrovet::app::showAlreadyRunning(lock, ui);
        return 1;
    }
    runningCopy.listen();
    hydrovet::app::noteUnlockedDatabase(lock, state, ui);
    splash.setProductLabel(QStringLiteral("HYDROVET"));
    if (!hydrovet::app::systemCheck(state.appDir, ui)) return 1;

    std::unique_ptr<hydrovet::gui::MainWindow> window;
    QObject::connect(&splash, &hydrovet::gui::SplashWindow::finished, [&window, &state] {
        window = std::make_unique<hydrovet::gui::MainWindow>(state);
        window->show();
    });
    QObject::connect(&runningCopy, &hydrovet::gui::RunningCopy::comeForward, [&window] {
        if (!window) return;
        if (window->isMinimized()) window->showNormal();
        window->raise();
        window->activateWindow();
    });
    splash.start();
    return application.exec();
}
