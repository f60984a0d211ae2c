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
#include "common/text.h"
#include "gui/about_dialog.h"
#include "gui/findings_panel.h"
#include "gui/help_browser.h"
#include "gui/icons.h"
#include "gui/profile_dialog.h"
#include "gui/progress_window.h"
#include "gui/qt_file_chooser.h"
#include "gui/qt_ui.h"
#include "gui/pick_text_edit.h"
#include "gui/report_pane.h"
#include "gui/setup_dialog.h"
#include "gui/surcharge_dialog.h"
#include "hecras/configure.h"
#include "selection/profile_rules.h"

namespace hydrovet::gui {

namespace fs = std::filesystem;
using platform::Icon;

namespace {

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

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
    explicit ProjectView(MainWindow& window) : window_(window) {}

    // The report pane is read-only, so there is no text to save back: it is emptied and hidden.
    void closeReportViewer() override {
        if (!window_.reportPaneVisible()) return;
        window_.emptyReportPane();
        window_.ui().processEvents();
    }
    void emptyReportViewer() override { window_.emptyReportPane(); }
    void setPrintEnabled(bool enabled) override {
        ProjectWindow::setPrintEnabled(enabled);
        window_.printAction_->setEnabled(enabled);
    }
    void setCaption(const std::string& caption) override {
        ProjectWindow::setCaption(caption);
        window_.setWindowTitle(fromStd(caption));
    }
    void setProjectPanel(const std::string& text) override {
        ProjectWindow::setProjectPanel(text);
        window_.projectPanel_->setText(fromStd(text));
    }
    void recentProjectsChanged() override { window_.rebuildRecentItems(); }

private:
    MainWindow& window_;
};

// ---- what the core's check commands show ----

class MainWindow::CheckView : public app::CheckWindow {
public:
    explicit CheckView(MainWindow& window) : window_(window) {}

    void emptyReportViewer() override {
        window_.emptyReportPane();
        window_.ui().processEvents();
    }
    void setSurchargePanel(const std::string& text) override {
        CheckWindow::setSurchargePanel(text);
        window_.surchargePanel_->setText(displayText(text));
    }
    void showSurchargeDialog(app::WorkingState&, platform::Ui&) override { window_.showSurchargeDialog(); }

private:
    MainWindow& window_;
};

// ---- the window ----

MainWindow::MainWindow(app::WorkingState& state, MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), state_(state), services_(std::move(services)) {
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
    if (!services_.showModal) services_.showModal = [](QDialog& dialog) { dialog.exec(); };

    projectView_ = std::make_unique<ProjectView>(*this);
    checkView_ = std::make_unique<CheckView>(*this);
    context_ = std::make_unique<app::ProjectContext>(app::ProjectContext{ui(), *services_.settings, *projectView_});

    setWindowTitle(QStringLiteral("HYDROVET"));
    setWindowIcon(programIcon());
    createMenus();
    createToolBar();
    createStatusBar();
    createReportPane();

    // Top left of the screen, as wide as the screen and 0.85 times as high.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.x(), area.y(), area.width(), static_cast<int>(area.height() * 0.85));
    }

    app::listFileName(state_, *context_);
}

MainWindow::~MainWindow() = default;

platform::Ui& MainWindow::ui() { return *services_.ui; }

platform::HecRasSettings& MainWindow::hecRasSettings() {
    if (!services_.hecRasSettings) {
        ownHecRasSettings_ = platform::openHecRasSettings(*services_.settings);
        services_.hecRasSettings = ownHecRasSettings_.get();
    }
    return *services_.hecRasSettings;
}

void MainWindow::showModal(QDialog& dialog) { services_.showModal(dialog); }

void MainWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open HECRAS Project"), this, &MainWindow::openProject);
    file->addAction(QStringLiteral("Project &Information"), QKeySequence(Qt::Key_F2), this,
                    &MainWindow::projectInformation);
    file->addAction(QStringLiteral("HEC-RAS Se&tup"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &MainWindow::setup);
    printAction_ =
        file->addAction(QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P), this, &MainWindow::printReport);
    printAction_->setEnabled(false);
    recentSeparator_ = file->addSeparator();
    recentSeparator_->setVisible(false);
    for (int k = 1; k <= app::RecentProjectsModel::kItemCount; ++k) {
        QAction* item = file->addAction(QString(), this, [this, k] { openRecent(k); });
        item->setVisible(false);
        recentActions_[static_cast<std::size_t>(k - 1)] = item;
    }
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

    QMenu* data = menuBar()->addMenu(QStringLiteral("&Data"));
    data->addAction(QStringLiteral("E&xtract Data from HECRAS"), this, &MainWindow::extractData);
    data->addAction(QStringLiteral("Select &Profile"), QKeySequence(Qt::Key_F3), this, &MainWindow::selectProfile);
    data->addAction(QStringLiteral("Select &Surcharge"), QKeySequence(Qt::Key_F4), this,
                    &MainWindow::selectSurcharge);
    data->addAction(QStringLiteral("&Run HECRAS"), this, &MainWindow::runHecRas);

    QMenu* checks = menuBar()->addMenu(QStringLiteral("&Checks"));
    checks->addAction(QStringLiteral("&NT"), this, [this] { runCheck(app::CheckCommand::NT); });
    checks->addAction(QStringLiteral("&Cross-section"), this, [this] { runCheck(app::CheckCommand::XS); });
    checks->addAction(QStringLiteral("&Floodway"), this, [this] { runCheck(app::CheckCommand::Floodway); });
    checks->addAction(QStringLiteral("S&tructure"), this, [this] { runCheck(app::CheckCommand::Structure); });
    checks->addAction(QStringLiteral("&Multiple Profiles"), this, [this] { runCheck(app::CheckCommand::Profiles); });

    QMenu* report = menuBar()->addMenu(QStringLiteral("&Report"));
    report->addAction(QStringLiteral("NT"), this, [this] { showReportMenu("nt"); });
    report->addAction(QStringLiteral("Cross-section "), this, [this] { showReportMenu("xs"); });
    report->addAction(QStringLiteral("Floodway"), this, [this] { showReportMenu("fw"); });
    report->addAction(QStringLiteral("Structure"), this, [this] { showReportMenu("br"); });
    report->addAction(QStringLiteral("Multiple Profiles"), this, [this] { showReportMenu("mp"); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("A&bout"), this, &MainWindow::about);
    help->addAction(QStringLiteral("HYDROVET &Help"), QKeySequence(Qt::Key_F1), this, &MainWindow::help);
}

void MainWindow::createToolBar() {
    toolbar_ = addToolBar(QStringLiteral("Commands"));
    toolbar_->setObjectName(QStringLiteral("commands"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(32, 32));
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
    auto panel = [this](int minimumWidth) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(minimumWidth);
        return label;
    };
    keyPanel_ = panel(120);
    projectPanel_ = panel(200);
    surchargePanel_ = panel(130);
    clockPanel_ = panel(80);
    clockPanel_->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(keyPanel_);
    statusBar()->addWidget(projectPanel_, 1);
    statusBar()->addWidget(surchargePanel_);
    statusBar()->addWidget(clockPanel_);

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
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(4, 4, 6, 6);
    // The report on the left; the findings panel, shown with a check report, on the right.
    auto* splitter = new QSplitter(Qt::Horizontal, centre);
    splitter->setObjectName(QStringLiteral("reportSplitter"));
    splitter->setChildrenCollapsible(false);
    reportPane_ = new ReportPane(state_.appDir, ui(), splitter);
    reportPane_->setObjectName(QStringLiteral("reportPane"));
    reportPane_->hide();
    findingsPanel_ = new FindingsPanel(state_, *reportPane_, splitter);
    splitter->addWidget(reportPane_);
    splitter->addWidget(findingsPanel_);
    splitter->setStretchFactor(0, 0);  // a wider window widens the findings and the plot
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
    setCentralWidget(centre);
    connect(reportPane_, &ReportPane::reportShown, this, [this](const QString& reportFile) {
        projectView_->setProjectPanel(reportPane_->statusText().toStdString());
        projectView_->setPrintEnabled(true);
        findingsPanel_->showReport(reportFile);
    });
    connect(reportPane_, &ReportPane::reportCleared, this, [this] {
        projectView_->setPrintEnabled(false);
        findingsPanel_->clearReport();
    });
}

QString MainWindow::keyPanel() const { return keyPanel_->text(); }
QString MainWindow::projectPanel() const { return projectPanel_->text(); }
QString MainWindow::surchargePanel() const { return surchargePanel_->text(); }
QString MainWindow::clockPanel() const { return clockPanel_->text(); }
bool MainWindow::reportPaneVisible() const { return !reportPane_->isHidden(); }
QString MainWindow::reportPaneText() const { return reportPane_->textView()->toPlainText(); }

QAction* MainWindow::toolbarAction(const QString& key) const {
    for (QAction* action : toolbar_->actions())
        if (action->data().toString() == key) return action;
    return nullptr;
}

// ---- commands ----

void MainWindow::toolbarClicked(const QString& key) {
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
    std::optional<checks::CheckResult> result;
    switch (command) {
    case app::CheckCommand::NT:
        result = app::NTCheckCall(state_, ui(), *checkView_);
        break;
    case app::CheckCommand::Floodway:
        result = app::FWCheckCall(state_, ui(), *checkView_);
        break;
    case app::CheckCommand::Profiles:
        result = app::PROFILESCheckCall(state_, ui(), *checkView_);
        break;
    case app::CheckCommand::XS:
        result = app::XSCheckCall(state_, ui(), *checkView_);
        break;
    case app::CheckCommand::Structure:
        result = app::STRUCCheckCall(state_, ui(), *checkView_);
        break;
    }
    // The findings panel lists this run's own records when its report is shown.
    if (result) findingsPanel_->rememberRun(*result);
}

void MainWindow::openProject() { app::openProjectFile(state_, *context_, *services_.chooser); }

void MainWindow::openRecent(int k) { app::openRecentProject(state_, *context_, k); }

void MainWindow::projectInformation() {
    const auto info = app::openProjectInfo(state_, *projectView_);
    if (!info) return;
    ProjectInfoDialog dialog(*info, this);
    showModal(dialog);
}

void MainWindow::setup() {
    SetupDialog dialog(state_, *services_.settings, ui(), *services_.chooser, services_.showModal, this);
    showModal(dialog);
}

void MainWindow::printReport() {
    if (reportPaneVisible()) reportPane_->print();
}

void MainWindow::extractData() {
    app::ExtractSteps steps;
    steps.emptyReportViewer = [this] { emptyReportPane(); };
    steps.reportCheck = [this](app::WorkingState& state, platform::Ui& ui) {
        hecras::HecRasContext hecras{ui, hecRasSettings(), *services_.launcher};
        app::reportFileCheck(state, hecras);
    };
    steps.extraction = [this](app::WorkingState& state, platform::Ui& ui) {
        ProgressWindow window(state, ui, {}, this);
        showModal(window);
    };
    steps.profileDialog = [this](app::WorkingState& state, platform::Ui& ui) {
        ProfileDialogWindow dialog(state, ui, selection::ProfileDialogOrigin::AfterExtraction,
                                   selection::ProfileTableBuilders::checkTables(), this);
        showModal(dialog);
    };
    app::extractData(state_, ui(), steps);
}

void MainWindow::selectProfile() {
    projectView_->closeReportViewer();
    if (state_.workStage == 0) return;
    {
        ProfileDialogWindow dialog(state_, ui(), selection::ProfileDialogOrigin::SelectProfileCommand,
                                   selection::ProfileTableBuilders::checkTables(), this);
        showModal(dialog);
    }
    selection::profileDialogClosed(state_);
}

void MainWindow::selectSurcharge() { showSurchargeDialog(); }

void MainWindow::showSurchargeDialog() {
    SurchargeDialogWindow dialog(state_, ui(), this);
    showModal(dialog);
    if (dialog.panelText()) checkView_->setSurchargePanel(*dialog.panelText());
}

void MainWindow::runHecRas() {
    if (state_.projectFile.empty()) return;
    emptyReportPane();
    ui().processEvents();
    if (fileExists(state_.projectFile)) hecras::runHECRAS(state_, ui(), *services_.launcher, state_.projectFile);
}

void MainWindow::showReportMenu(const char* suffix) {
    if (state_.projectBase.empty()) return;
    viewTextFile(state_.projectBase + suffix);
}

void MainWindow::showCurrentReport() {
    if (fileExists(state_.currentReportFile)) viewTextFile(state_.currentReportFile);
}

void MainWindow::viewTextFile(const std::string& reportFile) {
    reportPane_->viewTextFile(state_.projectFile, reportFile);
}

void MainWindow::about() {
    AboutDialog dialog(*services_.registry, *services_.launcher, ui(), this);
    showModal(dialog);
}

void MainWindow::help() { HelpBrowser::open(state_.appDir, ui(), this); }

void MainWindow::emptyReportPane() {
    reportPane_->clear();
    projectView_->setPrintEnabled(false);
}

void MainWindow::rebuildRecentItems() {
    const app::RecentProjectsModel& model = projectView_->recentProjects();
    recentSeparator_->setVisible(model.separatorVisible());
    for (int k = 1; k <= app::RecentProjectsModel::kItemCount; ++k) {
        const auto& item = model.item(k);
        QAction* action = recentActions_[static_cast<std::size_t>(k - 1)];
        // The digit is the access key; an ampersand in the path is shown as itself.
        QString caption = fromStd(item.caption);
        if (caption.size() > 3) caption = caption.left(3) + caption.mid(3).replace('&', QStringLiteral("&&"));
        action->setText(caption);
        action->setVisible(item.visible);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    ui().setBusy(true);
    emptyReportPane();
    ui().processEvents();
    if (state_.databaseLocked) checkdb::cleanDatabase(state_.appDir);
    ui().setBusy(false);
    event->accept();
}

}  // namespace hydrovet::gui
