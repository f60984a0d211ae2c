/*
 * Builds the desktop main window and routes every menu, toolbar and findings-panel command into
 * the core's project, extraction, selection and check procedures. It then shows what those
 * procedures leave behind: a report in the report pane, the matching findings beside it, and text
 * in the status bar panels. ProjectView and CheckView take the core's display requests and forward
 * them to the window. The window shares one app::WorkingState with the core and keeps per-project
 * surcharge, profile choice and last report through DesktopMemory. Long work is bracketed by
 * setWorking, which disables commands until it ends, and each check's result is kept by report
 * suffix until another project opens.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

#include "app/extract_command.h"
#include "app/report_check.h"
#include "checkdb/maintenance.h"
#include "checks/fw_check.h"
#include "checks/mp_check.h"
#include "checks/nt_check.h"
#include "checks/structure/structure_check.h"
#include "checks/xs_check.h"
#include "common/text.h"
#include "common/version.h"
#include "findings/findings_export.h"
#include "findings/report_findings.h"
#include "hecras/version.h"
#include "gui/about_dialog.h"
#include "gui/desktop_texts.h"
#include "gui/find_bar.h"
#include "gui/findings_panel.h"
#include "gui/help_browser.h"
#include "gui/icons.h"
#include "gui/profile_dialog.h"
#include "gui/progress_window.h"
#include "gui/qt_file_chooser.h"
#include "gui/qt_ui.h"
#include "gui/pick_text_edit.h"
#include "gui/report_pane.h"
#include "gui/section_plot_view.h"
#include "gui/setup_dialog.h"
#include "gui/surcharge_dialog.h"
#include "gui/window_places.h"
#include "gui/worker_ui.h"
#include "hecras/configure.h"
#include "plots/plot_painter.h"
#include "plots/review_document.h"
#include "selection/profile_rules.h"
#include "selection/surcharge_rules.h"

namespace hydrovet::gui {

namespace fs = std::filesystem;
using platform::Icon;

namespace {

// Every core string shown in a widget passes through here; Qt's fromStdString reads the bytes as
// UTF-8.
QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// True only for a non-empty path naming an existing regular file. The error_code overload keeps a
// filesystem error from throwing and counts that path as absent.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

// One toolbar button's strings. The key becomes the action's data and is what toolbarClicked
// matches after upper-casing, so it must stay in step with the names compared there.
struct ToolbarButton {
    const char* caption;
    const char* key;
    const char* picture;
    const char* tooltip;
};

// Left to right: caption, key, picture key, tooltip.
const std::array<ToolbarButton, 8> kToolbarButtons = {{
    {"Open", "Open Project", "Open Project", "Open Project"},
    {"Extract", "Extract Data", "Extract Data", "Extract Data"},
    {"NT", "NT Check", "NT Check", "NT Check"},
    {"XS", "XS Check", "Cross section", "Cross-section Check"},
    {"Floodway", "Floodway Check", "Floodway Check", "Floodway Check"},
    {"Structure", "Structure Check", "Structure Check", "Structure Check"},
    {"Profile", "Profiles Check", "Profile Check", "Profile Check"},
    {"Report", "Report", "Report", "Report"},
}};

}  // namespace

// ---- what the core's project procedures show ----

class MainWindow::ProjectView : public app::ProjectWindow {
public:
    // Holds a reference, so the window must outlive the view; the window owns it through
    // projectView_.
    explicit ProjectView(MainWindow& window) : window_(window) {}

    // The report pane is read-only, so there is no text to save back: it is emptied and hidden.
    void closeReportViewer() override {
        // Does nothing when the pane is already hidden; otherwise events are processed so the
        // emptied pane repaints before the core goes on.
        if (!window_.reportPaneVisible()) return;
        window_.emptyReportPane();
        window_.ui().processEvents();
    }
    // Unlike closeReportViewer, this empties the pane even when it is hidden and does not process
    // events.
    void emptyReportViewer() override { window_.emptyReportPane(); }
    void setPrintEnabled(bool enabled) override {
        // The base implementation stays in the call chain. The Print action and all three Find
        // actions then follow the same flag, so Find is offered only while Print is.
        ProjectWindow::setPrintEnabled(enabled);
        window_.printAction_->setEnabled(enabled);
        for (QAction* action : window_.findActions_) action->setEnabled(enabled);
    }
    void setCaption(const std::string& caption) override {
        // The caption reaches the base first and then becomes the window title.
        ProjectWindow::setCaption(caption);
        window_.setWindowTitle(fromStd(caption));
    }
    void setProjectPanel(const std::string& text) override {
        ProjectWindow::setProjectPanel(text);
        // The base gets the text too; the status bar's project panel shows it as plain text.
        window_.projectPanel_->setText(fromStd(text));
    }
    // Each change the core reports to its recent list rebuilds the File menu's recent items from
    // the model.
    void recentProjectsChanged() override { window_.rebuildRecentItems(); }

private:
    MainWindow& window_;
};

// ---- what the core's check commands show ----

class MainWindow::CheckView : public app::CheckWindow {
public:
    // Same ownership as ProjectView: a reference to the window, owned through checkView_.
    explicit CheckView(MainWindow& window) : window_(window) {}

    // Processing events lets the emptied pane repaint before the check goes on.
    void emptyReportViewer() override {
        window_.emptyReportPane();
        window_.ui().processEvents();
    }
    void setSurchargePanel(const std::string& text) override {
        // The base keeps the text, but the panel is then redrawn from state_.allowableSurcharge,
        // not from the text passed in.
        CheckWindow::setSurchargePanel(text);
        window_.refreshSurchargePanel();
    }
    // The core's state and ui arguments are not used; the dialog is built on the window's own
    // state_ and ui().
    void showSurchargeDialog(app::WorkingState&, platform::Ui&) override { window_.showSurchargeDialog(); }

private:
    MainWindow& window_;
};

// ---- the window ----

MainWindow::MainWindow(app::WorkingState& state, MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), state_(state), services_(std::move(services)) {
    // Each missing service is created and owned by the window through an own* member, and
    // services_ then points at it. Later code therefore reads only services_ and needs no null
    // checks.
    if (!services_.ui) {
        ownUi_ = std::make_unique<QtUi>(this);
        services_.ui = ownUi_.get();
    }
    if (!services_.settings) {
        ownSettings_ = platform::openUserSettings();
        services_.settings = ownSettings_.get();
    }
    if (!services_.chooser) {
        ownChooser_ = std::make_unique<QtFileChooser>(this);
        services_.chooser = ownChooser_.get();
    }
    if (!services_.launcher) {
        ownLauncher_ = std::make_unique<platform::ProcessLauncher>();
        services_.launcher = ownLauncher_.get();
    }
    if (!services_.registry) {
        ownRegistry_ = std::make_unique<app::SystemMachineRegistry>();
        services_.registry = ownRegistry_.get();
    }
    // The default blocks in exec(); a test can pass a function that returns at once.
    if (!services_.showModal) services_.showModal = [](QDialog& dialog) { dialog.exec(); };

    // The views and context come before the widgets. context_ holds references to ui(), the
    // settings and projectView_, and it is declared after them, so it is destroyed first.
    projectView_ = std::make_unique<ProjectView>(*this);
    checkView_ = std::make_unique<CheckView>(*this);
    context_ = std::make_unique<app::ProjectContext>(app::ProjectContext{ui(), *services_.settings, *projectView_});
    memory_ = std::make_unique<DesktopMemory>(services_.settings);

    setWindowTitle(QStringLiteral("HYDROVET"));
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(programIcon());
    // Parented to the window, so Qt deletes it with the window.
    places_ = new WindowPlaces(services_.settings, this);
    // Menus come first because createMenus sets printAction_ and findActions_, which
    // setPrintEnabled reaches once the report pane's signals fire.
    createMenus();
    createToolBar();
    createStatusBar();
    createReportPane();

    // The screen's available area, frame included (the frame is taken off when the window shows);
    // the place and size the reviewer left it at, once there is one.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());

    // Runs only after the status bar exists, since the context it is given reaches the window's
    // panels through projectView_.
    app::listFileName(state_, *context_);
    refreshSurchargePanel();
    // The findings panel exists only after createReportPane, so its kept memory is applied last.
    findingsPanel_->setMemory(memory_->panel());
}

MainWindow::~MainWindow() = default;

// Never null after the constructor has filled services_.ui.
platform::Ui& MainWindow::ui() { return *services_.ui; }

// Opened from the settings store on first use and then kept for the window's life; an injected
// object is used as given.
platform::HecRasSettings& MainWindow::hecRasSettings() {
    if (!services_.hecRasSettings) {
        ownHecRasSettings_ = platform::openHecRasSettings(*services_.settings);
        services_.hecRasSettings = ownHecRasSettings_.get();
    }
    return *services_.hecRasSettings;
}

// Every dialog goes through services_.showModal, so a test's replacement applies to all of them.
void MainWindow::showModal(QDialog& dialog) { services_.showModal(dialog); }

void MainWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open HECRAS Project"), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                    &MainWindow::openProject);
    file->addAction(QStringLiteral("Project &Information"), QKeySequence(Qt::Key_F2), this,
                    &MainWindow::projectInformation);
    file->addAction(QStringLiteral("HEC-RAS Se&tup"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &MainWindow::setup);
    printAction_ =
        file->addAction(QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P), this, &MainWindow::printReport);
    // Print starts disabled and is switched only through setPrintEnabled when a report is shown or
    // cleared.
    printAction_->setEnabled(false);
    file->addAction(QStringLiteral("&Export Findings..."), this, &MainWindow::exportFindings);
    file->addAction(QStringLiteral("Export &Review..."), this, &MainWindow::exportReview);
    // The separator and the recent items start hidden; only rebuildRecentItems gives them text and
    // visibility.
    recentSeparator_ = file->addSeparator();
    recentSeparator_->setVisible(false);
    // One action per model slot. The lambda captures the 1-based k that openRecentProject expects,
    // and the array index is k-1.
    for (int k = 1; k <= app::RecentProjectsModel::kItemCount; ++k) {
        QAction* item = file->addAction(QString(), this, [this, k] { openRecent(k); });
        item->setVisible(false);
        recentActions_[static_cast<std::size_t>(k - 1)] = item;
    }
    // Exit goes through close(), so closeEvent's refusal while working applies to it too.
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

    QMenu* data = menuBar()->addMenu(QStringLiteral("&Data"));
    data->addAction(QStringLiteral("E&xtract Data from HECRAS"), this, &MainWindow::extractData);
    data->addAction(QStringLiteral("Select &Profile"), QKeySequence(Qt::Key_F3), this, &MainWindow::selectProfile);
    data->addAction(QStringLiteral("Select &Surcharge"), QKeySequence(Qt::Key_F4), this,
                    &MainWindow::selectSurcharge);
    data->addAction(QStringLiteral("&Run HECRAS"), this, &MainWindow::runHecRas);

    QMenu* checks = menuBar()->addMenu(QStringLiteral("&Checks"));
    // The menu and the toolbar share runCheck, so both pass through the same gate and the same
    // working guard.
    checks->addAction(QStringLiteral("&NT"), this, [this] { runCheck(app::CheckCommand::NT); });
    checks->addAction(QStringLiteral("&Cross-section"), this, [this] { runCheck(app::CheckCommand::XS); });
    checks->addAction(QStringLiteral("&Floodway"), this, [this] { runCheck(app::CheckCommand::Floodway); });
    checks->addAction(QStringLiteral("S&tructure"), this, [this] { runCheck(app::CheckCommand::Structure); });
    checks->addAction(QStringLiteral("&Multiple Profiles"), this, [this] { runCheck(app::CheckCommand::Profiles); });

    QMenu* report = menuBar()->addMenu(QStringLiteral("&Report"));
    // Each item opens projectBase plus its suffix. These suffixes are the ones runCheck keys
    // results by, and Structure uses br.
    report->addAction(QStringLiteral("NT"), this, [this] { showReportMenu("nt"); });
    report->addAction(QStringLiteral("Cross-section "), this, [this] { showReportMenu("xs"); });
    report->addAction(QStringLiteral("Floodway"), this, [this] { showReportMenu("fw"); });
    report->addAction(QStringLiteral("Structure"), this, [this] { showReportMenu("br"); });
    report->addAction(QStringLiteral("Multiple Profiles"), this, [this] { showReportMenu("mp"); });
    report->addSeparator();
    // Find, Find Next and Find Previous go to the report pane's find bar; they are enabled only
    // with Print.
    findActions_[0] = report->addAction(QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), this,
                                        [this] { reportPane_->findBar()->start(); });
    findActions_[1] = report->addAction(QStringLiteral("Find &Next"), QKeySequence(Qt::CTRL | Qt::Key_G), this,
                                        [this] { reportPane_->findBar()->findNext(); });
    findActions_[2] = report->addAction(QStringLiteral("Find P&revious"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
                                        this, [this] { reportPane_->findBar()->findPrevious(); });
    // Disabled until a report is shown.
    for (QAction* action : findActions_) action->setEnabled(false);

    // setWorking compares this title verbatim, so renaming "&Help" changes which menu stays
    // enabled during work.
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("A&bout"), this, &MainWindow::about);
    help->addAction(QStringLiteral("HYDROVET &Help"), QKeySequence(Qt::Key_F1), this, &MainWindow::help);
}

void MainWindow::createToolBar() {
    toolbar_ = addToolBar(QStringLiteral("Commands"));
    toolbar_->setObjectName(QStringLiteral("commands"));
    // Fixed in place, with text under 32-pixel icons.
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(32, 32));
    // Each action's data holds the button's key, which toolbarAction looks up and toolbarClicked
    // dispatches on. The key, not the caption, decides the command.
    for (const ToolbarButton& button : kToolbarButtons) {
        const QString key = QString::fromLatin1(button.key);
        QAction* action = toolbar_->addAction(toolbarIcon(QString::fromLatin1(button.picture)),
                                              QString::fromLatin1(button.caption));
        action->setData(key);
        action->setToolTip(QString::fromLatin1(button.tooltip));
        connect(action, &QAction::triggered, this, [this, key] { toolbarClicked(key); });
    }
}

void MainWindow::createStatusBar() {
    // Every panel is a sunken plain-text label, so paths containing markup characters show
    // literally.
    auto panel = [this](int minimumWidth) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(minimumWidth);
        return label;
    };
    keyPanel_ = panel(120);
    projectPanel_ = panel(200);
    outcomePanel_ = panel(160);
    outcomePanel_->setObjectName(QStringLiteral("outcomePanel"));
    surchargePanel_ = panel(130);
    clockPanel_ = panel(80);
    clockPanel_->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(keyPanel_);
    // Only the project panel has stretch 1, so it takes any spare width.
    statusBar()->addWidget(projectPanel_, 1);
    statusBar()->addWidget(outcomePanel_);
    statusBar()->addWidget(surchargePanel_);
    statusBar()->addWidget(clockPanel_);

    // Ticks once a second. tick() is also called at once so the clock is not blank for the first
    // second, and it uses the locale's short time format.
    clock_ = new QTimer(this);
    auto tick = [this] {
        clockPanel_->setText(QTime::currentTime().toString(QLocale().timeFormat(QLocale::ShortFormat)));
    };
    connect(clock_, &QTimer::timeout, this, tick);
    tick();
    clock_->start(1000);
}

// The report pane: hidden until a report is shown; while it shows one, its name stands in the
// status bar and Print is enabled.
void MainWindow::createReportPane() {
    // A plain container with margins holds the splitter as the central widget.
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(4, 4, 6, 6);
    // The report on the left; the findings panel, shown with a check report, on the right.
    auto* splitter = new QSplitter(Qt::Horizontal, centre);
    splitter->setObjectName(QStringLiteral("reportSplitter"));
    splitter->setChildrenCollapsible(false);
    // Stays hidden until a report is shown through viewTextFile.
    reportPane_ = new ReportPane(state_.appDir, ui(), splitter);
    reportPane_->setObjectName(QStringLiteral("reportPane"));
    reportPane_->hide();
    // The findings panel is given the report pane it reads from; the plot tools get the file
    // chooser and ui for their own dialogs.
    findingsPanel_ = new FindingsPanel(state_, *reportPane_, splitter);
    findingsPanel_->plotTools()->setServices(services_.chooser, &ui());
    splitter->addWidget(reportPane_);
    splitter->addWidget(findingsPanel_);
    splitter->setStretchFactor(0, 0);  // a wider window widens the findings and the plot
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
    setCentralWidget(centre);
    // Each time a report shows, the status bar names it, Print and Find become available, and the
    // findings panel loads the same file.
    connect(reportPane_, &ReportPane::reportShown, this, [this](const QString& reportFile) {
        projectView_->setProjectPanel(reportPane_->statusText().toStdString());
        projectView_->setPrintEnabled(true);
        findingsPanel_->showReport(reportFile);
        // The check report shown last is shown again when the project is opened next.
        for (const char* suffix : {"nt", "xs", "fw", "br", "mp"})
            if (!state_.projectBase.empty() && reportFile.toStdString() == state_.projectBase + suffix)
                memory_->keepLastReport(state_.projectFile, suffix);
    });
    // The findings panel's Extract Data request re-runs extraction and then restores the report
    // and finding.
    connect(findingsPanel_, &FindingsPanel::extractRequested, this, &MainWindow::extractAgain);
    // Clearing the pane disables Print and Find and empties the findings list.
    connect(reportPane_, &ReportPane::reportCleared, this, [this] {
        projectView_->setPrintEnabled(false);
        findingsPanel_->clearReport();
    });
}

QString MainWindow::keyPanel() const { return keyPanel_->text(); }
QString MainWindow::projectPanel() const { return projectPanel_->text(); }
QString MainWindow::surchargePanel() const { return surchargePanel_->text(); }
QString MainWindow::clockPanel() const { return clockPanel_->text(); }
QString MainWindow::outcomePanel() const { return outcomePanel_->text(); }
// Uses isHidden rather than isVisible, so this reads true for a shown report even before the main
// window itself is shown.
bool MainWindow::reportPaneVisible() const { return !reportPane_->isHidden(); }
QString MainWindow::reportPaneText() const { return reportPane_->textView()->toPlainText(); }

// Searches the toolbar linearly by the key held in each action's data; returns nullptr when no
// button has that key.
QAction* MainWindow::toolbarAction(const QString& key) const {
    for (QAction* action : toolbar_->actions())
        if (action->data().toString() == key) return action;
    return nullptr;
}

// ---- commands ----

void MainWindow::toolbarClicked(const QString& key) {
    // The key is shown before dispatch even when the command then returns early. Matching is
    // case-insensitive through toUpper, and an unknown key only sets the panel.
    keyPanel_->setText(key);
    const QString command = key.toUpper();
    if (command == "OPEN PROJECT")
        openProject();
    else if (command == "EXTRACT DATA")
        extractData();
    else if (command == "NT CHECK")
        runCheck(app::CheckCommand::NT);
    else if (command == "XS CHECK")
        runCheck(app::CheckCommand::XS);
    else if (command == "FLOODWAY CHECK")
        runCheck(app::CheckCommand::Floodway);
    else if (command == "STRUCTURE CHECK")
        runCheck(app::CheckCommand::Structure);
    else if (command == "PROFILES CHECK")
        runCheck(app::CheckCommand::Profiles);
    else if (command == "REPORT")
        showCurrentReport();
}

void MainWindow::runCheck(app::CheckCommand command) {
    // The multiple profile check after a natural/floodway choice: say why nothing runs and offer
    // the profile dialog.
    if (command == app::CheckCommand::Profiles && state_.workStage == 2 && !state_.multipleProfileMode) {
        // Only a yes opens the profile dialog; either way this check does not run.
        if (ui().askYesNo(kMultipleProfilesNotChosen, Icon::Question)) selectProfile();
        return;
    }
    // A request made while a check or extraction runs is dropped, not queued.
    if (working_) return;
    // The gate, its questions and dialogs on the window's thread; the check itself on a worker
    // thread, the windows repainting meanwhile and the commands that need the data disabled.
    const checks::ReportClock clock = checks::systemClock();
    // The core's gate calls this when the check may run. setWorking brackets runOnWorker, so
    // commands are disabled exactly while the worker runs, and the check gets a WorkerUi wrapping
    // the core's ui.
    const auto onWorker = [this, command, clock](app::WorkingState& state, platform::Ui& ui) {
        checks::CheckResult result;
        WorkerUi worker(ui, this);
        setWorking(true);
        runOnWorker([&] {
            switch (command) {
            // Each of the five commands has its own check function; result stays
            // default-constructed for any other value.
            case app::CheckCommand::NT: result = checks::NTCheck(state, worker, clock); break;
            case app::CheckCommand::XS: result = checks::XSCheck(state, worker, clock); break;
            case app::CheckCommand::Floodway: result = checks::FWCheck(state, worker, clock); break;
            case app::CheckCommand::Structure: result = checks::strucCheck(state, worker, clock); break;
            case app::CheckCommand::Profiles: result = checks::multiProfileCheck(state, worker, clock); break;
            }
        });
        setWorking(false);
        return result;
    };
    // An empty optional means no result came back; the surcharge panel is still refreshed because
    // the gate's dialogs can change the surcharge.
    const std::optional<checks::CheckResult> result =
        app::runCheckCommand(state_, ui(), *checkView_, command, onWorker);
    refreshSurchargePanel();
    if (!result) return;
    // The report just written, with the findings panel listing this run's own records.
    findingsPanel_->rememberRun(*result);
    // Keyed by the command's report suffix, so a rerun replaces the earlier result; sessionResults
    // reads this map.
    sessionRuns_[std::string(app::reportSuffix(command))] = *result;
    // The report is shown only if its file exists, but the outcome panel is set either way.
    if (fileExists(state_.currentReportFile)) viewTextFile(state_.currentReportFile);
    setOutcome(checkOutcomeText(command, *result));
}

void MainWindow::openProject() {
    const bool opened = app::openProjectFile(state_, *context_, *services_.chooser);
    // The extracted flag is cleared when a project opened, or when no project is open after the
    // attempt.
    if (opened || state_.projectFile.empty()) findingsPanel_->setDataExtracted(false);
    if (opened) projectOpened();
    refreshSurchargePanel();
}

void MainWindow::openRecent(int k) {
    const bool opened = app::openRecentProject(state_, *context_, k);
    if (opened || state_.projectFile.empty()) findingsPanel_->setDataExtracted(false);
    if (opened) projectOpened();
    refreshSurchargePanel();
}

void MainWindow::projectOpened() {
    setOutcome(QString());
    // Results from the previous project must not be exported with this one.
    sessionRuns_.clear();
    // What was kept for the project: its surcharge, and its check reports (the one shown last, or
    // else the newest).
    const ProjectMemory kept = memory_->project(state_.projectFile);
    // Only a positive kept surcharge replaces the state's value, because 0 stands for none kept.
    if (kept.surcharge > 0.0f) state_.allowableSurcharge = kept.surcharge;
    std::string report;
    // The remembered suffix wins if its file still exists. Otherwise the newest of the five
    // reports by write time is shown: with nt written at 10:00, xs at 11:00 and nothing kept, the
    // xs report is shown.
    if (!kept.lastReport.empty() && fileExists(state_.projectBase + kept.lastReport)) {
        report = state_.projectBase + kept.lastReport;
    } else {
        fs::file_time_type newest{};
        for (const char* suffix : {"nt", "xs", "fw", "br", "mp"}) {
            const std::string path = state_.projectBase + suffix;
            std::error_code ec;
            const auto written = fs::last_write_time(path, ec);
            // The first existing file becomes the candidate through report.empty(). A later file
            // replaces it only with a strictly newer time, so a tie keeps the earlier suffix.
            if (!ec && fileExists(path) && (report.empty() || written > newest)) {
                report = path;
                newest = written;
            }
        }
    }
    // With no report file at all, the pane keeps whatever it held.
    if (!report.empty()) viewTextFile(report);
}

void MainWindow::projectInformation() {
    // An empty result means the core had nothing to show, and no dialog opens.
    const auto info = app::openProjectInfo(state_, *projectView_);
    if (!info) return;
    ProjectInfoDialog dialog(*info, this);
    showModal(dialog);
}

void MainWindow::setup() {
    SetupDialog dialog(state_, *services_.settings, ui(), *services_.chooser, services_.showModal, this);
    showModal(dialog);
}

// Does nothing while the pane is hidden, including through the Ctrl+P shortcut.
void MainWindow::printReport() {
    if (reportPaneVisible()) reportPane_->print();
}

// Walks the suffixes in a fixed order rather than the map's own order (br, fw, mp, nt, xs), so NT
// comes first.
std::vector<checks::CheckResult> MainWindow::sessionResults() const {
    std::vector<checks::CheckResult> results;
    for (const char* suffix : {"nt", "xs", "fw", "br", "mp"})
        if (const auto run = sessionRuns_.find(suffix); run != sessionRuns_.end()) results.push_back(run->second);
    return results;
}

void MainWindow::exportFindings() {
    // Returns silently without a project.
    if (state_.projectFile.empty()) return;
    std::vector<checks::CheckResult> results = sessionResults();
    if (results.empty()) {
        ui().message(kNoFindingsToExport, Icon::Information);
        return;
    }
    // Filter index 1 and a default name of projectBase followed by findings.json; an empty path
    // means the dialog was dismissed.
    const std::string path = services_.chooser->chooseSaveFile(kFindingsFilter, 1, state_.projectBase + "findings.json");
    if (path.empty()) return;
    // A copy is passed, so reading the version leaves state_ untouched.
    app::WorkingState probe = state_;  // the version reader records the version it reads
    const findings::RunInfo info{hecras::getHecRasVersion(probe, state_.hecRasReportFile()), "hydrovet",
                                 std::string(common::programVersion()), {}};
    const findings::FindingsExport exported = findings::buildExport(state_, results, info);
    // The format follows the extension alone: a path ending in .csv, in any case, gets CSV, and
    // every other path gets JSON.
    const bool csv = QString::fromStdString(path).endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    try {
        // Written atomically. A FindingsError is shown as a warning and leaves the outcome panel
        // unchanged.
        findings::writeFileAtomically(path, csv ? findings::toCsv(exported) : findings::toJsonBytes(exported),
                                      csv ? "the findings CSV file" : "the findings file");
        setOutcome(QStringLiteral("Findings written to ") + fromStd(path) + QStringLiteral("."));
    } catch (const findings::FindingsError& e) {
        ui().message(e.what(), Icon::Exclamation);
    }
}

// The review document of the checks run since the project was opened or, when none ran, of the
// check reports beside the project, read back from their texts.
void MainWindow::exportReview() {
    if (state_.projectFile.empty()) return;
    // Unlike exportFindings, this needs the findings panel to record that data was extracted.
    if (!findingsPanel_->dataExtracted()) {
        ui().message(kReviewNeedsData, Icon::Information);
        return;
    }
    std::vector<checks::CheckResult> results = sessionResults();
    // With no check run since opening, the results are read back from the report files beside the
    // project.
    if (results.empty()) results = findings::readReportResults(state_.projectBase);
    if (results.empty()) {
        ui().message(kNoReviewFindings, Icon::Information);
        return;
    }
    const std::string path = services_.chooser->chooseSaveFile(kReviewFilter, 1, state_.projectBase + "review.html");
    if (path.empty()) return;
    app::WorkingState probe = state_;  // the version reader records the version it reads
    const findings::RunInfo info{hecras::getHecRasVersion(probe, state_.hecRasReportFile()), "hydrovet",
                                 std::string(common::programVersion()), {}};
    try {
        // A PlotError is shown as a warning; on success the outcome panel names the file.
        plots::writeReviewDocument(state_, results, info, path);
        setOutcome(QStringLiteral("Review written to ") + fromStd(path) + QStringLiteral("."));
    } catch (const plots::PlotError& e) {
        ui().message(e.what(), Icon::Exclamation);
    }
}

bool MainWindow::extractData() {
    // The core runs these steps in its own order; the window supplies only their display and
    // dialogs.
    app::ExtractSteps steps;
    steps.emptyReportViewer = [this] { emptyReportPane(); };
    // A fresh context for each report check; hecRasSettings() opens the settings the first time.
    steps.reportCheck = [this](app::WorkingState& state, platform::Ui& ui) {
        hecras::HecRasContext hecras{ui, hecRasSettings(), *services_.launcher};
        app::reportFileCheck(state, hecras);
    };
    // Captured before any step runs, so a cancelled extraction can put the flag back.
    const bool extractedBefore = findingsPanel_->dataExtracted();
    steps.extraction = [this](app::WorkingState& state, platform::Ui& ui) {
        findingsPanel_->setDataExtracted(false);  // from here on the database is being replaced
        setWorking(true);
        {
            // Scoped so the progress window is destroyed before setWorking(false) re-enables the
            // commands.
            ProgressWindow window(state, ui, {}, this);
            showModal(window);
        }
        setWorking(false);
    };
    // The profile dialog that follows extraction carries the AfterExtraction origin.
    steps.profileDialog = [this](app::WorkingState&, platform::Ui&) {
        showProfileDialog(selection::ProfileDialogOrigin::AfterExtraction);
    };
    const bool extracted = app::extractData(state_, ui(), steps);
    // A success marks the data as extracted for the findings panel and exportReview.
    if (extracted) findingsPanel_->setDataExtracted(true);
    // A cancel overrides the line above and restores the earlier flag, and the outcome panel says
    // so.
    if (state_.extractionCancelled) {
        // The check database and the state are as they were before the extraction began.
        findingsPanel_->setDataExtracted(extractedBefore);
        setOutcome(QString::fromLatin1(kExtractionCancelled));
    }
    return extracted;
}

void MainWindow::extractAgain() {
    // The report and chosen finding are read before extracting, because extraction empties the
    // pane.
    const QString report = reportPane_->reportFile();
    const std::optional<int> chosen = findingsPanel_->chosenFinding();
    // Stops when the extraction failed or no report was showing.
    if (!extractData() || report.isEmpty()) return;
    // The report the reviewer was reading comes back, with the finding chosen before.
    viewTextFile(report.toStdString());
    if (!chosen) return;
    // The finding is matched by value among the visible rows, and chooseRow takes its position:
    // rows {4, 9, 12} with 9 chosen give chooseRow(1). If the finding is no longer visible,
    // nothing is chosen.
    const std::vector<int> rows = findingsPanel_->visibleRows();
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r] == *chosen) findingsPanel_->chooseRow(static_cast<int>(r));
}

void MainWindow::selectProfile() {
    // The report viewer is closed even when stage 0 then stops the command before any dialog.
    projectView_->closeReportViewer();
    if (state_.workStage == 0) return;
    showProfileDialog(selection::ProfileDialogOrigin::SelectProfileCommand);
    // The core hears that the dialog closed whether it was accepted or not.
    selection::profileDialogClosed(state_);
}

void MainWindow::showProfileDialog(selection::ProfileDialogOrigin origin) {
    // The choice in the working state comes first; only an empty one falls back to the choice kept
    // for the project.
    RememberedChoice offered = RememberedChoice::of(state_);
    if (offered.empty()) offered = memory_->project(state_.projectFile).choice;
    ProfileDialogWindow dialog(state_, ui(), origin, selection::ProfileTableBuilders::checkTables(), this);
    if (!offered.empty()) dialog.preselect(offered);
    showModal(dialog);
    // The choice is kept only when the dialog was accepted and the state marks the selection done.
    if (dialog.result() == QDialog::Accepted && state_.profileSelectionDone)
        memory_->keepChoice(state_.projectFile, RememberedChoice::of(state_));
}

void MainWindow::selectSurcharge() { showSurchargeDialog(); }

void MainWindow::showSurchargeDialog() {
    SurchargeDialogWindow dialog(state_, ui(), this);
    showModal(dialog);
    // Panel text, when the dialog gives some, goes through checkView_; the panel is refreshed
    // either way.
    if (dialog.panelText()) checkView_->setSurchargePanel(*dialog.panelText());
    refreshSurchargePanel();
}

void MainWindow::refreshSurchargePanel() {
    // Each refresh also stores any positive surcharge for the open project, so the kept value
    // follows the state.
    if (!state_.projectFile.empty() && state_.allowableSurcharge > 0.0f)
        memory_->keepSurcharge(state_.projectFile, state_.allowableSurcharge);
    // An exact comparison with 0.0f: zero means not set, and any other value is formatted by the
    // selection layer.
    surchargePanel_->setText(state_.allowableSurcharge == 0.0f
                                 ? QString::fromLatin1(kSurchargeNotSet)
                                 : displayText(selection::surchargePanelText(state_.allowableSurcharge)));
}

void MainWindow::setOutcome(const QString& text) { outcomePanel_->setText(text); }

void MainWindow::runHecRas() {
    if (state_.projectFile.empty()) return;
    // The pane is emptied and repainted before the model is launched.
    emptyReportPane();
    ui().processEvents();
    // Launches only when the project file exists on disk.
    if (fileExists(state_.projectFile)) hecras::runHECRAS(state_, ui(), *services_.launcher, state_.projectFile);
}

void MainWindow::showReportMenu(const char* suffix) {
    if (state_.projectBase.empty()) return;
    // Existence is not checked here; viewTextFile handles a missing file.
    viewTextFile(state_.projectBase + suffix);
}

void MainWindow::showCurrentReport() {
    // The toolbar's Report button does nothing when the current report file is absent.
    if (fileExists(state_.currentReportFile)) viewTextFile(state_.currentReportFile);
}

void MainWindow::viewTextFile(const std::string& reportFile) {
    // The project file goes along with the report path.
    reportPane_->viewTextFile(state_.projectFile, reportFile);
}

void MainWindow::about() {
    AboutDialog dialog(*services_.registry, *services_.launcher, ui(), state_.appDir, services_.showModal, this);
    showModal(dialog);
}

void MainWindow::help() { HelpBrowser::open(state_.appDir, ui(), this); }

void MainWindow::emptyReportPane() {
    // Print and Find are disabled alongside the clear.
    reportPane_->clear();
    projectView_->setPrintEnabled(false);
}

void MainWindow::rebuildRecentItems() {
    const app::RecentProjectsModel& model = projectView_->recentProjects();
    // Separator visibility and each item's text and visibility come from the core's
    // recent-projects model.
    recentSeparator_->setVisible(model.separatorVisible());
    for (int k = 1; k <= app::RecentProjectsModel::kItemCount; ++k) {
        const auto& item = model.item(k);
        QAction* action = recentActions_[static_cast<std::size_t>(k - 1)];
        // The digit is the access key; an ampersand in the path is shown as itself.
        QString caption = fromStd(item.caption);
        // The first three characters keep their access-key ampersand, and only ampersands after
        // them are doubled: "&1 A&B" becomes "&1 A&&B".
        if (caption.size() > 3) caption = caption.left(3) + caption.mid(3).replace('&', QStringLiteral("&&"));
        action->setText(caption);
        action->setVisible(item.visible);
    }
}

void MainWindow::setWorking(bool working) {
    // A repeated call with the same value does nothing, so actions are never held twice or
    // re-enabled early.
    if (working == working_) return;
    working_ = working;
    if (working) {
        // Every command but Help waits, shortcuts included.
        const QList<QAction*> tools = toolbar_->actions();
        std::vector<QAction*> actions(tools.begin(), tools.end());
        for (QAction* menu : menuBar()->actions())
            if (menu->menu() && menu->text() != QStringLiteral("&Help"))
                for (QAction* item : menu->menu()->actions()) actions.push_back(item);
        for (QAction* action : actions) {
            // Only actions enabled now are disabled and remembered, so one already off, such as
            // Print without a report, stays off afterwards.
            if (action->isSeparator() || !action->isEnabled()) continue;
            action->setEnabled(false);
            heldActions_.emplace_back(action);
        }
        // The findings panel is disabled as a whole, along with its Extract Data request.
        findingsPanel_->setEnabled(false);
    } else {
        // QPointer skips any action deleted in the meantime.
        for (const QPointer<QAction>& action : heldActions_)
            if (action) action->setEnabled(true);
        heldActions_.clear();
        findingsPanel_->setEnabled(true);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Not while an extraction or a check runs: it is stopped or waited for first.
    if (working_) {
        // While working, the close is refused and the window stays open.
        event->ignore();
        return;
    }
    // The findings panel's memory is kept before the pane is emptied and the panel cleared.
    memory_->keepPanel(findingsPanel_->memory());
    // Busy is set around the teardown, and events are processed so the emptied pane repaints
    // first.
    ui().setBusy(true);
    emptyReportPane();
    ui().processEvents();
    // The check database is cleaned only when the state marks it locked.
    if (state_.databaseLocked) checkdb::cleanDatabase(state_.appDir);
    ui().setBusy(false);
    event->accept();
}

}  // namespace hydrovet::gui
