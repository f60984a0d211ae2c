// hydrovet-cli: the batch front end. It runs the same procedures as the desktop program,
// with messages written to stderr.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/project.h"
#include "app/report_check.h"
#include "app/system_check.h"
#include "app/working_state.h"
#include "checkdb/maintenance.h"
#include "checkdb/schema.h"
#include "hecras/configure.h"
#include "platform/hecras_settings.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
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

// The checks named by --check: a comma-separated list of nt, xs, fw, br, mp, all and none.
bool validCheckList(const QString& list) {
    static const QStringList known{"nt", "xs", "fw", "br", "mp", "all", "none"};
    const QStringList names = list.split(',');
    for (const QString& name : names)
        if (!known.contains(name.trimmed())) return false;
    return true;
}

bool checksRequested(const QCommandLineParser& parser, const QCommandLineOption& checkOption) {
    if (!parser.isSet(checkOption)) return true;
    const QStringList names = parser.value(checkOption).split(',');
    for (const QString& name : names)
        if (name.trimmed() != "none") return true;
    return false;
}

// Opens the project as the Open command does once its file is chosen, prints its files, and with
// --prepare-hecras runs the report test that precedes extraction.
int openAndPrepare(hydrovet::app::WorkingState& state, hydrovet::platform::Ui& ui, const QCommandLineParser& parser,
                   const QString& project, const QCommandLineOption& settingsOption,
                   const QCommandLineOption& prepareOption, const QCommandLineOption& hecrasOption,
                   const QCommandLineOption& hecrasSettingsOption, bool checksWanted) {
    namespace app = hydrovet::app;
    std::error_code ec;
    fs::path path(project.toStdString());
    if (!fs::is_regular_file(path, ec)) {
        ui.message("Project file not found: " + path.string(), Icon::Critical);
        return kExitFailed;
    }
    path = fs::absolute(path, ec).lexically_normal();

    auto settings = hydrovet::platform::openUserSettings(
        parser.isSet(settingsOption) ? fs::path(parser.value(settingsOption).toStdString()) : fs::path());
    app::ProjectWindow window;
    app::ProjectContext context{ui, *settings, window};
    app::readSettings(state, *settings);
    if (!app::openChosenProject(state, context, path.string())) return kExitFailed;

    std::cout << "Project: " << state.projectFile << '\n'
              << "Plan: " << state.planFile << '\n'
              << "Geometry: " << state.geometryFile << '\n'
              << "Flow: " << state.flowFile << '\n'
              << std::flush;

    if (parser.isSet(prepareOption)) {
        if (parser.isSet(hecrasOption)) {
            const fs::path program(parser.value(hecrasOption).toStdString());
            state.hecRasPath = program.empty() ? std::string() : fs::absolute(program, ec).lexically_normal().string();
        }
        auto hecrasSettings = hydrovet::platform::openHecRasSettings(
            *settings,
            parser.isSet(hecrasSettingsOption) ? fs::path(parser.value(hecrasSettingsOption).toStdString())
                                               : fs::path());
        hydrovet::platform::ProcessLauncher launcher;
        hydrovet::hecras::HecRasContext hecras{ui, *hecrasSettings, launcher};
        const int prepared = app::reportFileCheck(state, hecras);
        if (state.reportFileReady) {
            std::cout << "Report: " << state.currentReportFile << '\n';
        } else if (prepared == 0) {
            const std::string where = hecrasSettings->iniFile().empty() ? std::string("the Windows registry")
                                                                        : hecrasSettings->iniFile().string();
            std::cout << "HEC-RAS settings: " << where << '\n';
        }
        std::cout << std::flush;
        if (prepared != 0) return kExitFailed;
        if (!state.reportFileReady) return kExitOk;
    }

    if (checksWanted)
        ui.message("Extraction and the checks are not available in this version of hydrovet-cli.", Icon::Information);
    return kExitOk;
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
    const QCommandLineOption settingsOption(
        "settings",
        "INI file holding the program's settings (HEC-RAS path, default directory, recent projects) instead of "
        "the per-user settings; the environment variable HYDROVET_SETTINGS_DIR names a directory for them instead.",
        "FILE");
    const QCommandLineOption prepareOption(
        "prepare-hecras",
        "Test the project's HEC-RAS report; when it is missing or not written for HYDROVET, write HEC-RAS's "
        "report settings and start HEC-RAS.");
    const QCommandLineOption hecrasOption(
        "hecras", "The HEC-RAS program that --prepare-hecras uses for this run (the setting is left as it is).", "PATH");
    const QCommandLineOption hecrasSettingsOption(
        "hecras-settings",
        "INI file holding HEC-RAS's saved settings (instead of the Windows registry, or of the file the settings "
        "key HecRasSettings names elsewhere).",
        "FILE");
    parser.addOptions({appDirOption, keepOption, naturalOption, floodwayOption, profilesOption, surchargeOption,
                       checkOption, createOption, settingsOption, prepareOption, hecrasOption, hecrasSettingsOption});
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
    if (parser.isSet(checkOption) && !validCheckList(parser.value(checkOption)))
        return usageError("Unknown check in --check: " + parser.value(checkOption));
    if (parser.isSet(prepareOption) && positional.isEmpty()) return usageError("--prepare-hecras needs a project.");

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
        status = openAndPrepare(state, ui, parser, positional.front(), settingsOption, prepareOption, hecrasOption,
                                hecrasSettingsOption, checksRequested(parser, checkOption));
    }

    if (!parser.isSet(keepOption)) hydrovet::checkdb::cleanDatabase(state.appDir);
    return status;
}
