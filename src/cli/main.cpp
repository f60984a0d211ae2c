// hydrovet-cli: the batch front end. It runs the same procedures as the desktop program, with
// messages and the labels of the extraction steps written to stderr: open the project, test its
// HEC-RAS report, extract, choose the profiles through the rules of the profile dialog, set the
// surcharge, run the checks through their gates, and print each report's path and the number of
// findings per message code. Exit status: 0 when every step asked for succeeded, 1 when one
// failed or was refused, 2 for wrong arguments, 130 after an interrupt (Ctrl-C, SIGTERM, SIGHUP).
// Several projects, or --batch DIR, go to the batch review (cli/batch.h), which runs this
// program once per project.
//
// What the command line and the project files already tell is refused before the extraction:
// an output file that cannot be written, a profile number the flow file does not list, the
// multiple profile check without --profiles, a floodway profile the plan does not encroach.
//
// On a terminal, stderr shows one line rewritten in place during the extraction (the step, the
// percent and lines of the report read, the elapsed time); elsewhere each step's label is a line
// of its own.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QThread>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/batch.h"
#include "cli/preflight.h"
#include "app/check_gates.h"
#include "app/data_source.h"
#include "app/extract_command.h"
#include "app/project.h"
#include "app/report_check.h"
#include "app/system_check.h"
#include "state/working_state.h"
#include "checkdb/maintenance.h"
#include "checkdb/schema.h"
#include "checks/report_writer.h"
#include "common/version.h"
#include "extract/pipeline.h"
#include "findings/comparison.h"
#include "findings/findings_export.h"
#include "hecras/configure.h"
#include "hecras/version.h"
#include "platform/hecras_settings.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "plots/plot_painter.h"
#include "plots/overview_plots.h"
#include "plots/review_document.h"
#include "selection/profile_rules.h"
#include "selection/surcharge_rules.h"

namespace {

namespace fs = std::filesystem;
using hydrovet::platform::Icon;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

// Set by the first Ctrl-C, SIGTERM or SIGHUP of a review of one project; the Ui's
// cancelRequested() reads it. The extraction stops at its next row batch or step, no check
// starts after it (a check that runs completes its report), and the program ends with
// "Interrupted.", its lock removed. A second signal ends the program at once.
std::atomic<bool> interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onReviewInterrupt(int) { interruptRequested.store(true); }

void catchInterrupts() {
    struct sigaction action {};
    action.sa_handler = onReviewInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int terminalColumns() {
    winsize size{};
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

int usageError(const QString& text) {
    std::cerr << text.toStdString() << "\nTry 'hydrovet-cli --help'.\n";
    return kExitUsage;
}

// The checks hydrovet-cli can name.
const QStringList kCheckNames{"nt", "xs", "fw", "br", "mp"};

// A check this version runs: its command behind its gate, the label of its report line, and
// the message shown when the reviewer named it but the profile choice does not allow it.
struct AvailableCheck {
    QString name;
    std::string label;
    std::function<std::optional<hydrovet::checks::CheckResult>(hydrovet::app::WorkingState&, hydrovet::platform::Ui&,
                                                               hydrovet::app::CheckWindow&)>
        call;
    std::string refusal;
    // Whether "all" runs it with the profile choice made; none: always. A check named by --check
    // goes to its gate whatever this says.
    std::function<bool(const hydrovet::app::WorkingState&)> allowed;
};

// The checks this version runs, in the order "all" runs them.
const std::vector<AvailableCheck>& availableChecks() {
    namespace app = hydrovet::app;
    static const std::vector<AvailableCheck> checks{
        {"nt", "NT",
         [](app::WorkingState& s, hydrovet::platform::Ui& u, app::CheckWindow& w) { return app::NTCheckCall(s, u, w); },
         "The NT check needs a natural profile and no multiple profiles.", {}},
        {"xs", "XS",
         [](app::WorkingState& s, hydrovet::platform::Ui& u, app::CheckWindow& w) { return app::XSCheckCall(s, u, w); },
         "The XS check needs a natural or floodway profile and no multiple profiles.", {}},
        {"fw", "FW",
         [](app::WorkingState& s, hydrovet::platform::Ui& u, app::CheckWindow& w) { return app::FWCheckCall(s, u, w); },
         "The floodway check needs a natural and a floodway profile (--floodway N).",
         [](const app::WorkingState& s) { return !s.multipleProfileMode && s.floodwayProfile != 0; }},
        {"br", "BR",
         [](app::WorkingState& s, hydrovet::platform::Ui& u, app::CheckWindow& w) { return app::STRUCCheckCall(s, u, w); },
         "The structure check needs a natural profile and no multiple profiles.",
         [](const app::WorkingState& s) { return !s.multipleProfileMode && s.naturalProfile != 0; }},
        {"mp", "MP",
         [](app::WorkingState& s, hydrovet::platform::Ui& u, app::CheckWindow& w) {
             return app::PROFILESCheckCall(s, u, w);
         },
         "The multiple profile check needs two to four profiles (--profiles N,N[,N[,N]]).",
         [](const app::WorkingState& s) { return s.multipleProfileMode; }},
    };
    return checks;
}

const AvailableCheck* availableCheck(const QString& name) {
    for (const auto& check : availableChecks())
        if (check.name == name) return &check;
    return nullptr;
}

// The checks named by --check: a comma-separated list of nt, xs, fw, br, mp and all, or none
// alone.
bool validCheckList(const QString& list) {
    const QStringList names = list.split(',');
    for (const QString& name : names) {
        const QString n = name.trimmed();
        if (!kCheckNames.contains(n) && n != "all" && n != "none") return false;
        if (n == "none" && names.size() > 1) return false;
    }
    return true;
}

// The checks to run, in the order given ("all" and no --check: every check this version has);
// `named` tells whether the reviewer named it (a named check that cannot run is a failure).
struct CheckRequest {
    QString name;
    bool named = false;
};
std::vector<CheckRequest> requestedChecks(const QCommandLineParser& parser, const QCommandLineOption& checkOption) {
    std::vector<CheckRequest> checks;
    auto add = [&checks](const QString& name, bool named) {
        for (auto& c : checks)
            if (c.name == name) {
                c.named = c.named || named;
                return;
            }
        checks.push_back({name, named});
    };
    const QStringList names = parser.isSet(checkOption) ? parser.value(checkOption).split(',') : QStringList{"all"};
    for (const QString& raw : names) {
        const QString name = raw.trimmed();
        if (name == "none") return {};
        if (name == "all")
            for (const auto& available : availableChecks()) add(available.name, false);
        else
            add(name, true);
    }
    return checks;
}

// A list of profile numbers ("2" or "1,3,4"); nullopt when an entry is not a whole number of 1 or more.
std::optional<std::vector<int>> profileNumbers(const QString& text) {
    std::vector<int> numbers;
    for (const QString& part : text.split(',')) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1) return std::nullopt;
        numbers.push_back(n);
    }
    return numbers;
}

// What the reviewer chose on the command line.
struct ProfileOptions {
    int natural = 1;
    std::optional<int> floodway;
    bool floodwayAuto = false;  // the floodway profile is the one the plan encroaches
    std::vector<int> multiple;
    std::optional<float> surcharge;
};

// Opens the project as the Open command does once its file is chosen, prints its files, and tests
// its HEC-RAS report as the Extract command does (with --prepare-hecras, a report that is missing
// or not fit also has HEC-RAS prepared to write it). 1 when the report is not ready.
int openAndPrepare(hydrovet::app::WorkingState& state, hydrovet::platform::Ui& ui, const QCommandLineParser& parser,
                   const QString& project, const QCommandLineOption& settingsOption,
                   const QCommandLineOption& prepareOption, const QCommandLineOption& hecrasOption,
                   const QCommandLineOption& hecrasSettingsOption) {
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
        if (!state.reportFileReady && prepared == 0) {
            const std::string where = hecrasSettings->iniFile().empty() ? std::string("the Windows registry")
                                                                        : hecrasSettings->iniFile().string();
            std::cout << "HEC-RAS settings: " << where << '\n' << std::flush;
        }
    } else {
        // --source: the report, the current plan's results file, or the newer of the two (auto).
        app::SourceChoice source = app::SourceChoice::Auto;
        app::parseSourceChoice(parser.value("source").toStdString(), source);
        app::chooseDataSource(state, ui, source);
    }
    if (!state.reportFileReady) return kExitFailed;
    if (state.dataSource == app::DataSource::Results)
        std::cout << "Results: " << state.resultsFile << '\n' << std::flush;
    else
        std::cout << "Report: " << state.currentReportFile << '\n' << std::flush;
    return kExitOk;
}

// The extraction, printed on stdout: the profiles of the report.
int extract(hydrovet::app::WorkingState& state, hydrovet::platform::ConsoleUi& ui) {
    hydrovet::extract::dataExtract(state, ui);
    ui.endProgress();
    if (state.extractionFailed || ui.cancelRequested()) return kExitFailed;
    for (int k = 1; k <= state.profileCount && k <= state.profileNameCount(); ++k)
        std::cout << "Profile " << k << ": " << state.profileNames[static_cast<std::size_t>(k - 1)] << '\n';
    std::cout << std::flush;
    return kExitOk;
}

// For --floodway auto: the floodway profile is the one profile the plan encroaches; none or
// several refuse the project.
int encroachedProfile(const hydrovet::app::WorkingState& state, hydrovet::platform::Ui& ui, ProfileOptions& options) {
    std::vector<int> encroached;
    for (std::size_t k = 0; k < state.profileEncroached.size(); ++k)
        if (state.profileEncroached[k]) encroached.push_back(static_cast<int>(k) + 1);
    if (encroached.size() == 1) {
        options.floodway = encroached.front();
        return kExitOk;
    }
    std::string text = encroached.empty() ? "The plan encroaches no profile: --floodway auto needs exactly one."
                                          : "The plan encroaches " + std::to_string(encroached.size()) +
                                                " profiles: --floodway auto needs exactly one; give its number.";
    ui.message(text, Icon::Exclamation);
    return kExitFailed;
}

std::string noSuchProfileText(int profile, int count) {
    return "There is no profile " + std::to_string(profile) + " in the report: it has " + std::to_string(count) +
           " profile(s).";
}

// The profile numbers in the order the profile choice takes them: the --profiles entries, or the
// floodway profile, or the natural profile.
std::vector<int> chosenProfiles(const ProfileOptions& options) {
    if (!options.multiple.empty()) return options.multiple;
    if (options.floodway) return {*options.floodway};
    return {options.natural};
}

// The profile choice through the rules of the profile dialog, as the reviewer would click it:
// the multiple-profile choices 2 to 5 with the --profiles entries, or the floodway choice (the
// natural profile is then the first) with the --floodway entry, or the natural choice with the
// --natural entry; then "OK". A refused choice (the dialog's message) gives 1.
int chooseProfiles(hydrovet::app::WorkingState& state, hydrovet::platform::Ui& ui, const ProfileOptions& options) {
    namespace selection = hydrovet::selection;
    selection::ProfileDialog dialog;
    dialog.load(state, selection::ProfileDialogOrigin::AfterExtraction);
    const int count = static_cast<int>(dialog.list().size());
    auto entry = [&](int profile) {
        if (profile > count) {
            ui.message(noSuchProfileText(profile, count), Icon::Critical);
            return false;
        }
        dialog.clickEntry(profile - 1);
        return true;
    };
    bool given = true;
    if (!options.multiple.empty()) {
        for (std::size_t k = 0; k < options.multiple.size() && given; ++k) {
            dialog.clickChoice(selection::kTenYearChoice + static_cast<int>(k));
            given = entry(options.multiple[k]);
        }
    } else if (options.floodway) {
        dialog.clickChoice(selection::kFloodwayChoice);
        given = entry(*options.floodway);
    } else {
        dialog.clickChoice(selection::kNaturalChoice);
        given = entry(options.natural);
    }
    const bool confirmed = given && dialog.ok(state, ui);
    if (!confirmed) dialog.cancel(state);
    selection::profileDialogClosed(state);
    if (!confirmed) return kExitFailed;

    auto name = [&state](int profile) {
        return profile >= 1 && profile <= state.profileNameCount() ? state.profileNames[static_cast<std::size_t>(profile - 1)]
                                                                   : std::string();
    };
    if (state.multipleProfileMode) {
        std::cout << "Multiple profiles:";
        for (std::size_t k = 1; k <= state.selectedProfiles.size(); ++k)
            if (state.selectedProfiles[k] != 0)
                std::cout << ' ' << state.selectedProfiles[k] << " (" << name(state.selectedProfiles[k]) << ')';
        std::cout << '\n';
    } else {
        if (state.naturalProfile != 0)
            std::cout << "Natural profile: " << state.naturalProfile << " (" << name(state.naturalProfile) << ")\n";
        if (state.floodwayProfile != 0)
            std::cout << "Floodway profile: " << state.floodwayProfile << " (" << name(state.floodwayProfile) << ")\n";
    }
    std::cout << std::flush;

    if (options.surcharge) {
        selection::SurchargeDialog surcharge;
        surcharge.load(state, ui);
        surcharge.setBox(std::to_string(*options.surcharge));
        if (const auto panel = surcharge.ok(state)) std::cout << *panel << '\n' << std::flush;
    }
    return kExitOk;
}

// The number of findings per message code of one report.
void printSummary(const hydrovet::checks::CheckResult& result) {
    std::map<std::string, int> counts;
    for (const auto& finding : result.findings) ++counts[finding.code];
    std::cout << "Findings in " << result.reportPath << ':';
    if (counts.empty()) std::cout << " none";
    std::cout << '\n';
    for (const auto& [code, n] : counts) std::cout << "  " << code << ": " << n << '\n';
}

// Runs the requested checks through their gates; prints each report's path, then the summary.
// `results` receives what each check that ran hands back.
int runChecks(hydrovet::app::WorkingState& state, hydrovet::platform::Ui& ui, const std::vector<CheckRequest>& checks,
              std::vector<hydrovet::checks::CheckResult>& results) {
    namespace app = hydrovet::app;
    int status = kExitOk;
    app::CheckWindow window;
    for (const CheckRequest& check : checks) {
        if (ui.cancelRequested()) break;  // no check starts after an interrupt
        const AvailableCheck* available = availableCheck(check.name);
        if (available == nullptr) {
            ui.message("The " + check.name.toUpper().toStdString() +
                           " check is not available in this version of hydrovet-cli.",
                       Icon::Information);
            status = kExitFailed;
            continue;
        }
        if (!check.named && available->allowed && !available->allowed(state)) continue;
        const auto result = available->call(state, ui, window);
        if (!result) {
            // The gate refused: the profile choice does not allow this check.
            if (check.named) {
                ui.message(available->refusal, Icon::Information);
                status = kExitFailed;
            }
            continue;
        }
        if (result->reportPath.empty()) {
            // The check refused before writing a report (its own message, such as "No structure in
            // this project.", was shown): a failure when the reviewer named it, passed over by "all".
            if (check.named) status = kExitFailed;
            continue;
        }
        if (!result->written) {
            // The report could not be written at all: the check's message said why.
            status = kExitFailed;
            continue;
        }
        std::cout << available->label << " report: " << result->reportPath << '\n' << std::flush;
        if (!result->completed) status = kExitFailed;
        results.push_back(*result);
    }
    for (const auto& result : results) printSummary(result);
    std::cout << std::flush;
    return status;
}

// Where the findings of the run go besides the reports: the export files, the comparison with an
// earlier export, the plots.
struct ReviewOutputs {
    std::optional<fs::path> findings;
    std::optional<fs::path> findingsCsv;
    std::optional<fs::path> compareTo;
    std::optional<fs::path> comparison;
    std::optional<fs::path> plots;
    std::optional<fs::path> review;
};

// Writes the export, the comparison and the plots the reviewer asked for, each file whole or not
// at all. False when one of them could not be written (its message shown); the comparison itself
// never fails a run.
bool writeReviewOutputs(const hydrovet::app::WorkingState& state, hydrovet::platform::Ui& ui,
                        const ReviewOutputs& outputs, const std::vector<hydrovet::checks::CheckResult>& results,
                        const std::optional<hydrovet::findings::FindingsExport>& earlier) {
    namespace findings = hydrovet::findings;
    bool ok = true;
    hydrovet::app::WorkingState probe = state;  // the version reader records the major version it reads
    const findings::RunInfo info{hydrovet::hecras::getHecRasVersion(probe, state.hecRasReportFile()), "hydrovet-cli",
                                 QCoreApplication::applicationVersion().toStdString(), {}};
    auto attempt = [&ui, &ok](const auto& write) {
        try {
            write();
        } catch (const std::exception& e) {
            ui.message(e.what(), Icon::Critical);
            ok = false;
        }
    };
    // The levels of the codes and the export they go into; without the levels file no export.
    std::optional<findings::LevelTable> levels;
    std::optional<findings::FindingsExport> current;
    if (outputs.findings || outputs.findingsCsv || outputs.compareTo)
        attempt([&] {
            levels = findings::LevelTable::forApplication(state.appDir);
            current = findings::buildExport(state, results, info, *levels);
        });
    if (outputs.findings && current)
        attempt([&] {
            findings::writeFileAtomically(*outputs.findings, findings::toJsonBytes(*current), "the findings file");
            std::cout << "Findings: " << outputs.findings->string() << '\n';
        });
    if (outputs.findingsCsv && current)
        attempt([&] {
            findings::writeFileAtomically(*outputs.findingsCsv, findings::toCsv(*current), "the findings CSV file");
            std::cout << "Findings CSV: " << outputs.findingsCsv->string() << '\n';
        });
    if (earlier && outputs.compareTo && current) {
        const findings::Comparison comparison =
            findings::compare(*earlier, *current, outputs.compareTo->string(), levels ? &*levels : nullptr);
        std::cout << findings::comparisonText(comparison);
        if (outputs.comparison)
            attempt([&] {
                findings::writeFileAtomically(*outputs.comparison, findings::comparisonJsonBytes(comparison),
                                              "the comparison file");
                std::cout << "Comparison: " << outputs.comparison->string() << '\n';
            });
    }
    if (outputs.plots)
        attempt([&] {
            for (const fs::path& plot : hydrovet::plots::writeFindingPlots(state, results, *outputs.plots))
                std::cout << "Plot: " << plot.string() << '\n';
            for (const fs::path& plot : hydrovet::plots::writeOverviewPlots(state, results, *outputs.plots))
                std::cout << "Plot: " << plot.string() << '\n';
        });
    if (outputs.review)
        attempt([&] {
            hydrovet::plots::writeReviewDocument(state, results, info, *outputs.review);
            std::cout << "Review: " << outputs.review->string() << '\n';
        });
    std::cout << std::flush;
    return ok;
}

// What the command line and the project files already tell, before the extraction: the output
// files must be writable, the multiple profile check needs --profiles, the profile numbers must be
// among the profiles the flow file lists, and the floodway profile must be one the plan
// encroaches. The refusals are the messages the run would show after the extraction (those of the
// outputs name the file and the system's reason). 1 after a refusal.
int refuseBeforeExtraction(const hydrovet::app::WorkingState& state, hydrovet::platform::Ui& ui,
                           const ReviewOutputs& outputs, const ProfileOptions& profiles,
                           const std::vector<CheckRequest>& checks) {
    namespace cli = hydrovet::cli;
    for (const CheckRequest& check : checks)
        if (check.named && check.name == "mp" && profiles.multiple.empty()) {
            ui.message(availableCheck("mp")->refusal, Icon::Information);
            return kExitFailed;
        }

    const std::pair<const std::optional<fs::path>&, const char*> files[] = {
        {outputs.findings, "the findings file"},
        {outputs.findingsCsv, "the findings CSV file"},
        {outputs.comparison, "the comparison file"},
    };
    for (const auto& [file, what] : files) {
        if (!file) continue;
        const std::string reason = cli::unwritableFileReason(*file);
        if (!reason.empty()) {
            ui.message("Cannot write " + std::string(what) + " " + file->string() + ": " + reason + ".", Icon::Critical);
            return kExitFailed;
        }
    }
    if (outputs.plots) {
        const std::string refusal = cli::plotDirectoryRefusal(*outputs.plots);
        if (!refusal.empty()) {
            ui.message(refusal, Icon::Critical);
            return kExitFailed;
        }
    }

    const std::optional<int> count = cli::flowProfileCount(state.flowFile);
    if (!count) return kExitOk;
    for (const int profile : chosenProfiles(profiles))
        if (profile > *count) {
            ui.message(noSuchProfileText(profile, *count), Icon::Critical);
            return kExitFailed;
        }
    if (profiles.floodway && profiles.multiple.empty() && *count > 1) {
        const auto encroached = cli::planEncroachedProfiles(state.planFile, *count);
        const auto index = static_cast<std::size_t>(*profiles.floodway - 1);
        if (encroached && index < encroached->size() && !(*encroached)[index]) {
            ui.message(hydrovet::selection::kFloodwayNotEncroachedMessage, Icon::Information);
            return kExitFailed;
        }
    }
    return kExitOk;
}

// Plots and the review document draw text, which needs the GUI application object; without a
// display it draws offscreen.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    bool plots = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        for (const char* option : {"--plots", "--review"})
            if (arg == option || arg.rfind(std::string(option) + "=", 0) == 0) plots = true;
    }
    if (!plots) return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName("hydrovet-cli");
    QCoreApplication::setApplicationVersion(QString::fromStdString(std::string(hydrovet::common::programVersion())));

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
    const QCommandLineOption naturalOption("natural", "Number of the natural profile (default 1).", "N");
    const QCommandLineOption floodwayOption(
        "floodway", "Number of the floodway profile; the natural profile is then the first profile.", "N");
    const QCommandLineOption profilesOption("profiles", "Profiles for the multiple profile check (2 to 4).",
                                            "N,N[,N[,N]]");
    const QCommandLineOption surchargeOption("surcharge", "Allowable surcharge, above 0 (default 1.0).", "X");
    const QCommandLineOption checkOption(
        "check",
        "Checks to run, comma-separated: nt, xs, fw, br, mp, or all (default: every check this version has, "
        "as far as the profile choice allows); none stops after the extraction and the profile choice.",
        "LIST");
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
    const QCommandLineOption findingsOption(
        "findings", "Write every finding of the checks run, with the run's header, to FILE as JSON.", "FILE.json");
    const QCommandLineOption findingsCsvOption("findings-csv", "Write every finding of the checks run to FILE as CSV.",
                                               "FILE.csv");
    const QCommandLineOption compareOption(
        "compare-to",
        "Compare the findings with an earlier --findings export of the same project: print, per check and code, "
        "the findings that are new, resolved and still present.",
        "EARLIER.json");
    const QCommandLineOption comparisonOption("comparison", "With --compare-to: write the comparison to FILE as JSON.",
                                              "FILE.json");
    const QCommandLineOption plotsOption(
        "plots",
        "Draw the cross section of every location with findings into DIR, one PNG per location, and the map "
        "(map.svg, map.png) and each reach's channel profile (profile-RIVER-REACH.svg, .png).",
        "DIR");
    const QCommandLineOption reviewOption(
        "review",
        "Write the review document of the run to FILE: one HTML file with the project, the findings by check and "
        "level, the map, the channel profiles and every location with its findings and section plot.",
        "FILE.html");
    const QCommandLineOption batchOption(
        "batch", "Review every HEC-RAS project file (a .prj file with a \"Proj Title=\" line) under DIR.", "DIR");
    const QCommandLineOption jobsOption(
        "jobs", "With several projects: review N at a time (default: the number of cores).", "N");
    const QCommandLineOption summaryOption("summary", "With several projects: write the summary to FILE as CSV.",
                                           "FILE");
    // The source of the extraction (checked below; read where the project is opened; passed on to
    // the runs of a batch).
    const QCommandLineOption sourceOption(
        "source",
        "Read the run's results from the detailed report (report), from the current plan's results file "
        "PROJECT.pNN.hdf (results), or from the newer of the two (auto, the default).",
        "report|results|auto", "auto");
    const QList<QCommandLineOption> options{appDirOption,     keepOption,        naturalOption,  floodwayOption,
                                            profilesOption,   surchargeOption,   checkOption,    createOption,
                                            settingsOption,   prepareOption,     hecrasOption,   hecrasSettingsOption,
                                            findingsOption,   findingsCsvOption, compareOption,  comparisonOption,
                                            plotsOption,      reviewOption,      batchOption,    jobsOption,
                                            summaryOption,    sourceOption};
    parser.addOptions(options);
    parser.addPositionalArgument("PROJECT.prj", "The HEC-RAS project file(s) to review.", "[PROJECT.prj ...]");

    if (!parser.parse(QCoreApplication::arguments())) return usageError(parser.errorText());
    if (parser.isSet("help")) {
        std::cout << parser.helpText().toStdString();
        return kExitOk;
    }
    if (parser.isSet("version")) {
        std::cout << "hydrovet-cli " << hydrovet::common::programVersion() << ", built " << hydrovet::common::buildDate() << '\n';
        return kExitOk;
    }

    // The surcharge question is answered "use the default 1.0" unless --surcharge gave a value.
    // A child of a batch review tells the batch how far its extraction has read.
    namespace platform = hydrovet::platform;
    const platform::ConsoleProgress progressStyle =
        qEnvironmentVariable(hydrovet::cli::kProgressVariable) == "1" ? platform::ConsoleProgress::Machine
        : ::isatty(STDERR_FILENO) == 1                               ? platform::ConsoleProgress::StatusLine
                                                                      : platform::ConsoleProgress::Labels;
    platform::ConsoleUi ui(std::cerr, true, progressStyle);
    ui.setCancelSource([] { return interruptRequested.load(); });
    ui.setWidth(terminalColumns);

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
    const bool batch = parser.isSet(batchOption) || positional.size() > 1 || parser.isSet(summaryOption);
    if (parser.isSet(batchOption) && !positional.isEmpty())
        return usageError("Give either --batch DIR or project files, not both.");
    if (!batch && parser.isSet(jobsOption)) return usageError("--jobs needs several projects or --batch DIR.");
    if (parser.isSet(checkOption) && !validCheckList(parser.value(checkOption)))
        return usageError("Unknown check in --check: " + parser.value(checkOption));
    if (hydrovet::app::SourceChoice source;
        !hydrovet::app::parseSourceChoice(parser.value(sourceOption).toStdString(), source))
        return usageError("--source needs report, results or auto: " + parser.value(sourceOption));
    if (parser.isSet(prepareOption) && positional.isEmpty() && !batch)
        return usageError("--prepare-hecras needs a project.");
    ReviewOutputs outputs;
    auto outputPath = [&parser](const QCommandLineOption& option) {
        return parser.isSet(option) ? std::optional<fs::path>(parser.value(option).toStdString()) : std::nullopt;
    };
    outputs.findings = outputPath(findingsOption);
    outputs.findingsCsv = outputPath(findingsCsvOption);
    outputs.compareTo = outputPath(compareOption);
    outputs.comparison = outputPath(comparisonOption);
    outputs.plots = outputPath(plotsOption);
    outputs.review = outputPath(reviewOption);
    const bool reviewOutputs =
        outputs.findings || outputs.findingsCsv || outputs.compareTo || outputs.plots || outputs.review;
    if (outputs.comparison && !outputs.compareTo) return usageError("--comparison needs --compare-to.");
    // Every project of a batch would write the same files: these name the outputs of one project.
    if (reviewOutputs && batch)
        return usageError("--findings, --findings-csv, --compare-to, --plots and --review take one project, not a batch.");
    if (reviewOutputs && positional.isEmpty())
        return usageError("--findings, --findings-csv, --compare-to, --plots and --review need a project.");

    ProfileOptions profiles;
    if (parser.isSet(naturalOption)) {
        const auto n = profileNumbers(parser.value(naturalOption));
        if (!n || n->size() != 1) return usageError("--natural needs one profile number (1 or more).");
        profiles.natural = n->front();
    }
    if (parser.isSet(floodwayOption)) {
        const auto n = profileNumbers(parser.value(floodwayOption));
        profiles.floodwayAuto = parser.value(floodwayOption) == "auto";
        if (!profiles.floodwayAuto && (!n || n->size() != 1))
            return usageError("--floodway needs one profile number (1 or more) or auto.");
        if (profiles.natural != 1)
            return usageError("With --floodway the natural profile is the first profile (--natural 1).");
        if (!profiles.floodwayAuto) profiles.floodway = n->front();
    }
    if (parser.isSet(profilesOption)) {
        const auto n = profileNumbers(parser.value(profilesOption));
        if (!n || n->size() > 4) return usageError("--profiles needs one to four profile numbers: N,N[,N[,N]].");
        if (parser.isSet(naturalOption) || parser.isSet(floodwayOption))
            return usageError("--profiles cannot be given with --natural or --floodway.");
        profiles.multiple = *n;
    }
    if (parser.isSet(surchargeOption)) {
        profiles.surcharge = hydrovet::selection::surchargeValue(parser.value(surchargeOption).toStdString());
        if (!profiles.surcharge) return usageError("--surcharge needs a number above 0.");
    }

    hydrovet::app::WorkingState state;
    state.appDir = parser.isSet(appDirOption)
                       ? fs::path(parser.value(appDirOption).toStdString())
                       : fs::path(QCoreApplication::applicationDirPath().toStdString());

    if (batch) {
        namespace cli = hydrovet::cli;
        cli::BatchSettings settings;
        settings.appDir = state.appDir;
        settings.keepDatabase = parser.isSet(keepOption);
        settings.jobs = QThread::idealThreadCount();
        if (parser.isSet(jobsOption)) {
            const auto n = profileNumbers(parser.value(jobsOption));
            if (!n || n->size() != 1) return usageError("--jobs needs a number of 1 or more.");
            settings.jobs = n->front();
        }
        if (parser.isSet(summaryOption)) settings.summaryFile = parser.value(summaryOption);
        settings.childArguments =
            cli::forwardedArguments(parser, options, {"app-dir", "batch", "jobs", "summary", "create-database"});
        std::vector<cli::BatchProject> projects;
        if (parser.isSet(batchOption)) {
            const fs::path dir(parser.value(batchOption).toStdString());
            std::error_code ec;
            if (!fs::is_directory(dir, ec)) return usageError("--batch needs a directory: " + parser.value(batchOption));
            projects = cli::findProjects(dir);
            if (projects.empty()) {
                std::cerr << "No HEC-RAS project files under " << dir.string() << ".\n";
                return kExitFailed;
            }
        } else {
            for (const QString& p : positional) projects.push_back({fs::path(p.toStdString()), p});
        }
        hydrovet::app::InstanceLock lock(state.appDir);
        if (!lock.acquire()) {
            hydrovet::app::showAlreadyRunning(lock, ui);
            return kExitFailed;
        }
        if (!hydrovet::app::systemCheck(state.appDir, ui)) return kExitFailed;
        if (settings.summaryFile) {
            const fs::path summary(settings.summaryFile->toStdString());
            const std::string reason = cli::unwritableFileReason(summary);
            if (!reason.empty()) {
                ui.message("Cannot write the summary file " + summary.string() + ": " + reason, Icon::Critical);
                return kExitFailed;
            }
        }
        return cli::runBatch(projects, settings, std::cout, std::cerr);
    }

    catchInterrupts();
    hydrovet::app::InstanceLock lock(state.appDir);
    if (!lock.acquire()) {
        hydrovet::app::showAlreadyRunning(lock, ui);
        return kExitFailed;
    }
    hydrovet::app::noteUnlockedDatabase(lock, state, ui);
    if (!hydrovet::app::systemCheck(state.appDir, ui)) return kExitFailed;

    // An earlier export that cannot be compared stops the run before anything is written.
    std::optional<hydrovet::findings::FindingsExport> earlier;
    if (outputs.compareTo) {
        try {
            earlier = hydrovet::findings::readExport(*outputs.compareTo);
        } catch (const hydrovet::findings::FindingsError& e) {
            ui.message(e.what(), Icon::Critical);
            return kExitFailed;
        }
    }

    int status = kExitOk;
    if (positional.isEmpty()) {
        std::cerr << "System check passed: " << state.appDir.string() << '\n';
    } else {
        status = openAndPrepare(state, ui, parser, positional.front(), settingsOption, prepareOption, hecrasOption,
                                hecrasSettingsOption);
        if (status == kExitOk && earlier) {
            try {
                hydrovet::findings::requireSameProject(earlier->header, outputs.compareTo->string(), state.projectFile);
            } catch (const hydrovet::findings::FindingsError& e) {
                ui.message(e.what(), Icon::Critical);
                status = kExitFailed;
            }
        }
        const std::vector<CheckRequest> checks = requestedChecks(parser, checkOption);
        // Each step starts only when no interrupt came before it.
        auto next = [&status, &ui] { return status == kExitOk && !ui.cancelRequested(); };
        if (next()) status = refuseBeforeExtraction(state, ui, outputs, profiles, checks);
        if (next()) status = extract(state, ui);
        if (next() && profiles.floodwayAuto) status = encroachedProfile(state, ui, profiles);
        if (next()) status = chooseProfiles(state, ui, profiles);
        if (next()) {
            std::vector<hydrovet::checks::CheckResult> results;
            status = runChecks(state, ui, checks, results);
            if (next() && !writeReviewOutputs(state, ui, outputs, results, earlier)) status = kExitFailed;
        }
    }
    if (ui.cancelRequested()) {
        ui.endProgress();
        std::cerr << "Interrupted.\n" << std::flush;
        status = kExitInterrupted;
    }

    if (!parser.isSet(keepOption) && state.databaseLocked) hydrovet::checkdb::cleanDatabase(state.appDir);
    return status;
}
