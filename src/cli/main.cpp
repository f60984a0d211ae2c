// hydrovet-cli: the batch front end. It runs the same procedures as the desktop program,
// with messages written to stderr.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/system_check.h"
#include "app/working_state.h"
#include "checkdb/maintenance.h"
#include "checkdb/schema.h"
#include "platform/ui.h"

namespace {

namespace fs = std::filesystem;
using hydrovet::platform::Icon;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int usageError(const QString& text) {
    std::cerr << text.toStdString() << "\nTry 'hydrovet-cli --help'.\n";
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("hydrovet-cli");
    QCoreApplication::setApplicationVersion("1.4");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "HYDROVET batch review of a HEC-RAS project: reads the project's detailed report, plan and "
        "geometry files into the check database and runs the checks.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption appDirOption("app-dir", "Application directory holding check.mdb and the message and help "
                                                     "files (default: the directory of this program).",
                                          "DIR");
    const QCommandLineOption keepOption("keep-database", "Leave the extracted tables in check.mdb at exit.");
    const QCommandLineOption naturalOption("natural", "Number of the natural profile.", "N");
    const QCommandLineOption floodwayOption("floodway", "Number of the floodway profile.", "N");
    const QCommandLineOption profilesOption("profiles", "Profiles for the multiple profile check (2 to 4).",
                                            "N,N[,N[,N]]");
    const QCommandLineOption surchargeOption("surcharge", "Allowable surcharge.", "X");
    const QCommandLineOption checkOption("check", "Checks to run: nt, xs, fw, br, mp, all or none.", "LIST");
    const QCommandLineOption createOption("create-database", "Create a new check database FILE and stop.", "FILE");
    parser.addOptions({appDirOption, keepOption, naturalOption, floodwayOption, profilesOption, surchargeOption,
                       checkOption, createOption});
    parser.addPositionalArgument("PROJECT.prj", "The HEC-RAS project file to review.");

    if (!parser.parse(QCoreApplication::arguments())) return usageError(parser.errorText());
    if (parser.isSet("help")) {
        std::cout << parser.helpText().toStdString();
        return kExitOk;
    }
    if (parser.isSet("version")) {
        std::cout << "hydrovet-cli 1.4\n";
        return kExitOk;
    }

    hydrovet::platform::ConsoleUi ui(std::cerr);

    if (parser.isSet(createOption)) {
        if (!parser.positionalArguments().isEmpty()) return usageError("--create-database takes no project.");
        try {
            hydrovet::checkdb::createDatabase(parser.value(createOption).toStdString());
        } catch (const std::exception& e) {
            ui.message(std::string("Cannot create the check database: ") + e.what(), Icon::Critical);
            return kExitFailed;
        }
        return kExitOk;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) return usageError("Give one project file.");

    hydrovet::app::WorkingState state;
    state.appDir = parser.isSet(appDirOption)
                       ? fs::path(parser.value(appDirOption).toStdString())
                       : fs::path(QCoreApplication::applicationDirPath().toStdString());

    hydrovet::app::InstanceLock lock(state.appDir);
    if (!lock.acquire()) {
        hydrovet::app::showAlreadyRunning(ui);
        return kExitFailed;
    }
    if (!hydrovet::app::systemCheck(state.appDir, ui)) return kExitFailed;

    int status = kExitOk;
    if (positional.isEmpty()) {
        std::cerr << "System check passed: " << state.appDir.string() << '\n';
    } else {
        ui.message("Opening a project is not available in this version of hydrovet-cli.", Icon::Information);
        status = kExitFailed;
    }

    if (!parser.isSet(keepOption)) hydrovet::checkdb::cleanDatabase(state.appDir);
    return status;
}
