// hydrovet: the desktop program.
#include <QApplication>
#include <QCommandLineParser>

#include <filesystem>

#include "app/system_check.h"
#include "state/working_state.h"
#include "gui/main_window.h"
#include "gui/qt_ui.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("HYDROVET");

    QCommandLineParser parser;
    const QCommandLineOption appDirOption("app-dir", "Application directory holding check.mdb and the support files.",
                                          "DIR");
    parser.addOption(appDirOption);
    parser.addHelpOption();
    parser.process(application);

    hydrovet::app::WorkingState state;
    state.appDir = parser.isSet(appDirOption) ? std::filesystem::path(parser.value(appDirOption).toStdString())
                                              : std::filesystem::path(QApplication::applicationDirPath().toStdString());

    hydrovet::gui::QtUi ui;
    hydrovet::app::InstanceLock lock(state.appDir);
    if (!lock.acquire()) {
        hydrovet::app::showAlreadyRunning(ui);
        return 1;
    }
    hydrovet::app::noteUnlockedDatabase(lock, state, ui);
    if (!hydrovet::app::systemCheck(state.appDir, ui)) return 1;

    hydrovet::gui::MainWindow window(state);
    window.show();
    return application.exec();
}
