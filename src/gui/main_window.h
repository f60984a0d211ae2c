// The main window of the desktop program: menus, toolbar, status bar and the report pane. Every
// command calls the core (app/, selection/, hecras/, checks/); the window only shows the outcome.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/check_gates.h"
#include "app/project.h"
#include "app/setup.h"
#include "gui/desktop_memory.h"
#include "platform/file_chooser.h"
#include "platform/hecras_settings.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "state/working_state.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace hydrovet::gui {
class FindingsPanel;
class ReportPane;
class WindowPlaces;
}

namespace hydrovet::gui {

// What the main window works with. A service left empty is the desktop's own: message boxes,
// the per-user settings, the Qt file dialogs, QProcess, HEC-RAS's saved settings, the Windows
// registry, and dialogs shown modally with exec(). Tests give their own.
struct MainWindowServices {
    platform::Ui* ui = nullptr;
    platform::SettingsStore* settings = nullptr;
    platform::FileChooser* chooser = nullptr;
    platform::Launcher* launcher = nullptr;
    platform::HecRasSettings* hecRasSettings = nullptr;
    app::MachineRegistry* registry = nullptr;
    std::function<void(QDialog&)> showModal;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(app::WorkingState& state, MainWindowServices services = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The status bar panels, from the left: the key of the toolbar button pressed last, the
    // project (or the report shown), the surcharge, the clock.
    QString keyPanel() const;
    QString projectPanel() const;
    QString surchargePanel() const;
    QString clockPanel() const;
    // What the last check or extraction came to ("NT check wrote 3 findings."), beside the
    // project panel; empty until then and after a project was opened.
    QString outcomePanel() const;

    QAction* toolbarAction(const QString& key) const;
    // True while an extraction or a check runs.
    bool working() const { return working_; }
    QToolBar* toolBar() const { return toolbar_; }
    bool reportPaneVisible() const;
    QString reportPaneText() const;

    // Every check command of the window, from the Checks menu and the toolbar, passes here: each
    // check runs behind its gate (app/check_gates.h). A check this version does not have says so
    // in an information box.
    void runCheck(app::CheckCommand command);

    // Shows a report in the report pane with its name in the status bar. Nothing without an open
    // project or a name; a missing file is announced.
    void viewTextFile(const std::string& reportFile);
    ReportPane* reportPane() const { return reportPane_; }
    // The findings of the shown check report and the plot of the chosen one, beside the report.
    FindingsPanel* findingsPanel() const { return findingsPanel_; }

protected:
    // The close request: the report pane is emptied, then the check database is emptied and
    // compacted; nothing blocks closing.
    void closeEvent(QCloseEvent* event) override;

private:
    class ProjectView;
    class CheckView;

    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createReportPane();

    platform::Ui& ui();
    platform::HecRasSettings& hecRasSettings();
    void showModal(QDialog& dialog);

    void toolbarClicked(const QString& key);
    void openProject();
    void openRecent(int k);
    // After an Open or a recent project: the status bar starts afresh.
    void projectOpened();
    void projectInformation();
    void setup();
    void printReport();
    // File > Export Findings: the findings of the checks run since the project was opened (the
    // last run of each), as JSON or CSV.
    void exportFindings();
    void exportReview();
    // The last run of each check since the project was opened, in the order NT, XS, floodway,
    // structure, multiple profiles.
    std::vector<checks::CheckResult> sessionResults() const;
    // True when the extraction succeeded.
    bool extractData();
    // "Extract Data" in the findings panel's plot area: the extraction, then the report and the
    // finding shown before.
    void extractAgain();
    void selectProfile();
    void selectSurcharge();
    void runHecRas();
    void showReportMenu(const char* suffix);
    void showCurrentReport();
    void about();
    void help();
    void showSurchargeDialog();
    // The profile dialog, offering the choice in force (or the one kept for the project); a
    // confirmed choice is kept for the project.
    void showProfileDialog(selection::ProfileDialogOrigin origin);

    void emptyReportPane();
    void rebuildRecentItems();
    // While an extraction or a check runs: the commands (menus but Help, toolbar, findings panel)
    // are disabled and the window is not closed.
    void setWorking(bool working);
    // The surcharge panel as the working state holds it: "Surcharge: not set" while no surcharge
    // is chosen, else "Surcharge: " and the value.
    void refreshSurchargePanel();
    void setOutcome(const QString& text);

    app::WorkingState& state_;
    MainWindowServices services_;
    std::unique_ptr<platform::Ui> ownUi_;
    std::unique_ptr<platform::SettingsStore> ownSettings_;
    std::unique_ptr<platform::FileChooser> ownChooser_;
    std::unique_ptr<platform::Launcher> ownLauncher_;
    std::unique_ptr<platform::HecRasSettings> ownHecRasSettings_;
    std::unique_ptr<app::MachineRegistry> ownRegistry_;
    std::unique_ptr<ProjectView> projectView_;
    std::unique_ptr<CheckView> checkView_;
    std::unique_ptr<app::ProjectContext> context_;
    std::unique_ptr<DesktopMemory> memory_;
    std::map<std::string, checks::CheckResult> sessionRuns_;  // by report suffix, for the open project

    QToolBar* toolbar_ = nullptr;
    QAction* printAction_ = nullptr;
    std::array<QAction*, 3> findActions_{};  // Find..., Find Next, Find Previous
    QAction* recentSeparator_ = nullptr;
    std::array<QAction*, app::RecentProjectsModel::kItemCount> recentActions_{};
    QLabel* keyPanel_ = nullptr;
    QLabel* projectPanel_ = nullptr;
    QLabel* outcomePanel_ = nullptr;
    QLabel* surchargePanel_ = nullptr;
    QLabel* clockPanel_ = nullptr;
    QTimer* clock_ = nullptr;
    WindowPlaces* places_ = nullptr;
    bool working_ = false;
    std::vector<QPointer<QAction>> heldActions_;
    ReportPane* reportPane_ = nullptr;
    FindingsPanel* findingsPanel_ = nullptr;
};

}  // namespace hydrovet::gui
