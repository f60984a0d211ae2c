// The desktop program as a reviewer lives in it, on the bundled example: the status bar says what
// each check wrote and that no surcharge is set; the Multiple Profiles command explains itself; a
// report's plot draws the profiles the report was written with; windows stand inside the screen
// and come back where they were left; the project's surcharge, profile choice and reports, and
// the findings panel's sort and filters, are kept; findings are exported; plots zoom, pan, copy,
// save and open in a window of their own; the report pane finds text; a later copy of the
// program brings the running one to the front.
#include <QtTest/QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>

#include <filesystem>

#include "gui/desktop_texts.h"
#include "gui/find_bar.h"
#include "gui/findings_panel.h"
#include "gui/help_browser.h"
#include "gui/main_window.h"
#include "gui/pick_text_edit.h"
#include "gui/profile_dialog.h"
#include "gui/progress_window.h"
#include "gui/report_pane.h"
#include "gui/running_copy.h"
#include "gui/section_plot_view.h"
#include "gui/window_places.h"
#include "gui_fixture.h"
#include "platform/file_chooser.h"
#include "platform/hecras_settings.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "plots/report_profiles.h"
#include "selection/profile_rules.h"

namespace fs = std::filesystem;
using hydrovet::app::WorkingState;
using hydrovet::gui::FindingsPanel;
using hydrovet::gui::MainWindow;
using hydrovet::gui::ProfileDialogWindow;
using hydrovet::gui::ProgressWindow;
using hydrovet::platform::Icon;

namespace {

enum class Choice { NaturalOnly, NaturalAndFloodway, ThreeMultiple, Reject, AsOffered };

// One window on the example, with its settings kept in `settings` (shared by later windows).
struct Harness {
    hydrovet::test::ExampleFixture example;
    WorkingState state;
    hydrovet::platform::RecordingUi ui;
    hydrovet::platform::MemorySettingsStore ownSettings;
    hydrovet::platform::MemorySettingsStore* settings = &ownSettings;
    hydrovet::platform::ScriptedFileChooser chooser;
    hydrovet::platform::RecordingLauncher launcher;
    hydrovet::platform::MemoryHecRasSettings hecRasSettings;
    hydrovet::app::MemoryMachineRegistry registry;
    Choice choice = Choice::NaturalAndFloodway;
    QStringList offered;  // "natural|floodway|multiple..." boxes of each profile dialog as it opened
    QStringList shown;
    std::unique_ptr<MainWindow> window;

    explicit Harness(hydrovet::platform::MemorySettingsStore* shared = nullptr) {
        if (shared) settings = shared;
        state.appDir = example.appDir;
        open();
    }

    void open() {
        hydrovet::gui::MainWindowServices services;
        services.ui = &ui;
        services.settings = settings;
        services.chooser = &chooser;
        services.launcher = &launcher;
        services.hecRasSettings = &hecRasSettings;
        services.registry = &registry;
        services.showModal = [this](QDialog& dialog) {
            shown << dialog.windowTitle();
            if (auto* progress = qobject_cast<ProgressWindow*>(&dialog)) {
                progress->exec();
                return;
            }
            if (auto* profiles = qobject_cast<ProfileDialogWindow*>(&dialog)) {
                QStringList boxes;
                for (int k = 0; k < hydrovet::selection::kChoiceCount; ++k) boxes << profiles->box(k)->text();
                offered << boxes.join('|');
                switch (choice) {
                case Choice::NaturalOnly:
                    profiles->clearButton()->click();
                    profiles->choiceButton(hydrovet::selection::kNaturalChoice)->click();
                    emit profiles->profileList()->itemClicked(profiles->profileList()->item(0));
                    break;
                case Choice::NaturalAndFloodway:
                    profiles->choiceButton(hydrovet::selection::kFloodwayChoice)->click();
                    profiles->profileList()->setCurrentRow(3);
                    break;
                case Choice::ThreeMultiple:
                    // The 10 %, 2 % and 1 % floods: the example's second, third and first profiles.
                    profiles->clearButton()->click();
                    for (int k = 0; k < 3; ++k) {
                        profiles->choiceButton(hydrovet::selection::kTenYearChoice + k)->click();
                        emit profiles->profileList()->itemClicked(profiles->profileList()->item((k + 1) % 3));
                    }
                    break;
                case Choice::Reject:
                    profiles->cancelButton()->click();
                    return;
                case Choice::AsOffered:
                    break;
                }
                profiles->okButton()->click();
                return;
            }
            dialog.reject();
        };
        window = std::make_unique<MainWindow>(state, services);
    }

    void openAndExtract() {
        chooser.answers.push_back(example.project);
        hydrovet::test::menuItem(*window, "&File", "&Open HECRAS Project")->trigger();
        hydrovet::test::menuItem(*window, "&Data", "E&xtract Data from HECRAS")->trigger();
    }
    FindingsPanel* panel() const { return window->findingsPanel(); }
    QStringList messages() const {
        QStringList texts;
        for (const auto& m : ui.messages) texts << QString::fromStdString(m.text);
        return texts;
    }
};

// The names of the water surfaces of the plot shown, with "(floodway)" for the floodway profile.
QStringList waterSurfaces(const FindingsPanel& panel) {
    QStringList names;
    const auto& plot = panel.plotView()->plot();
    if (!plot || plot->sides.empty()) return names;
    for (const auto& ws : plot->sides.front().waterSurfaces)
        names << QString::fromStdString(ws.profile) + (ws.floodway ? " (floodway)" : "");
    return names;
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    // The status bar: "Surcharge: not set" until a surcharge is chosen, also after a structure
    // check that did not ask for one; after each check what it wrote.
    void statusBarSaysWhatHappened() {
        Harness h;
        h.choice = Choice::NaturalOnly;
        QCOMPARE(h.window->surchargePanel(), QStringLiteral("Surcharge: not set"));
        h.openAndExtract();
        QCOMPARE(h.state.naturalProfile, std::int16_t(1));
        QCOMPARE(h.state.floodwayProfile, std::int16_t(0));
        h.window->toolbarAction("Structure Check")->trigger();
        QCOMPARE(h.messages(), QStringList());  // no floodway profile: no surcharge question
        QCOMPARE(h.window->surchargePanel(), QStringLiteral("Surcharge: not set"));
        QVERIFY(h.window->reportPaneVisible());
        QCOMPARE(h.window->projectPanel(), "Report File: " + QString::fromStdString(h.example.base() + "br"));
        QVERIFY(h.window->outcomePanel().startsWith(QStringLiteral("Structure check wrote ")));

        // The NT check: its report and its findings, counted as the panel lists them.
        h.window->toolbarAction("NT Check")->trigger();
        QCOMPARE(h.window->outcomePanel(),
                 QStringLiteral("NT check wrote %1 findings.").arg(h.panel()->rows().size()));
        QVERIFY(!h.panel()->isHidden());
        QCOMPARE(h.panel()->source(), FindingsPanel::Source::Run);

        // A check that writes no finding says so.
        hydrovet::checks::CheckResult none;
        none.completed = true;
        QCOMPARE(hydrovet::gui::checkOutcomeText(hydrovet::app::CheckCommand::XS, none),
                 QStringLiteral("Cross-section check wrote no findings."));
        none.findings.resize(1);
        QCOMPARE(hydrovet::gui::checkOutcomeText(hydrovet::app::CheckCommand::Profiles, none),
                 QStringLiteral("Multiple profile check wrote 1 finding."));
        none.completed = false;
        QCOMPARE(hydrovet::gui::checkOutcomeText(hydrovet::app::CheckCommand::Floodway, none),
                 QStringLiteral("Floodway check stopped before the end of its report (1 finding written)."));

        // The surcharge chosen shows, and opening the project afresh shows it again (kept).
        h.state.allowableSurcharge = 0.5f;
        h.window->toolbarAction("Structure Check")->trigger();
        QCOMPARE(h.window->surchargePanel(), QStringLiteral("Surcharge: 0.5"));
    }

    // Multiple Profiles after a natural/floodway choice: says why, and Yes opens the profile dialog.
    void multipleProfilesExplainsItself() {
        Harness h;
        h.openAndExtract();
        h.shown.clear();
        h.ui.yesNoAnswers = {true};
        h.choice = Choice::ThreeMultiple;
        hydrovet::test::menuItem(*h.window, "&Checks", "&Multiple Profiles")->trigger();
        QCOMPARE(h.messages(), QStringList{
            "The Multiple Profiles check compares two to four profiles chosen under \"Multiple Profiles\" in the "
            "profile dialog; the profiles chosen now are for the NT, XS, floodway and structure checks.\r\n"
            "Do you want to choose the profiles now?"});
        QCOMPARE(h.shown, QStringList{"Select Profile(s)"});
        QVERIFY(h.state.multipleProfileMode);
        QVERIFY(!fs::exists(h.example.base() + "mp"));
        // Now the command runs the check.
        h.window->toolbarAction("Profiles Check")->trigger();
        QVERIFY(fs::exists(h.example.base() + "mp"));
        QCOMPARE(h.window->outcomePanel(), QStringLiteral("Multiple profile check wrote 4 findings."));
        QCOMPARE(h.messages().size(), 1);
    }

    // The floodway report's plot draws the natural and floodway profiles of its header even after
    // the multiple profiles were chosen; the multiple profile report draws its own three.
    void plotsDrawTheReportsProfiles() {
        Harness h;
        h.openAndExtract();
        h.state.allowableSurcharge = 1.0f;
        h.window->toolbarAction("NT Check")->trigger();
        h.choice = Choice::ThreeMultiple;
        hydrovet::test::menuItem(*h.window, "&Data", "Select &Profile")->trigger();
        QVERIFY(h.state.multipleProfileMode);
        h.window->toolbarAction("Profiles Check")->trigger();

        hydrovet::test::menuItem(*h.window, "&Report", "NT")->trigger();
        QVERIFY(h.panel()->dataExtracted());
        h.panel()->chooseRow(0);  // RS 800
        QCOMPARE(waterSurfaces(*h.panel()), (QStringList{"100yr", "FW (floodway)"}));
        QVERIFY(h.panel()->plotView()->plot()->sides.front().encroachmentLeft.has_value());

        hydrovet::test::menuItem(*h.window, "&Report", "Multiple Profiles")->trigger();
        QVERIFY(!h.panel()->isHidden());
        // The multiple profile report's findings name no station: its profiles are read all the same.
        const auto profiles = hydrovet::plots::reportProfiles(
            hydrovet::test::readFile(h.example.base() + "mp"), h.state);
        QVERIFY(profiles.multiple);
        QCOMPARE(profiles.profiles.size(), std::size_t(3));
        QCOMPARE(profiles.profiles[2].number, 1);  // "100yr", chosen third
        QVERIFY(profiles.missing.empty());
        // The Profile column shows the profiles each finding names.
        QVERIFY(!h.panel()->table()->isColumnHidden(FindingsPanel::ProfileColumn));
        QStringList shown;
        for (int r = 0; r < h.panel()->table()->model()->rowCount(); ++r)
            shown << h.panel()->table()->model()->index(r, FindingsPanel::ProfileColumn).data().toString();
        // MP SW 01 names its profile, MP WS 01 (at RS 100) the numbers of the two it compares.
        QCOMPARE(shown, (QStringList{"100yr", "10yr", "50yr", "2, 3"}));
    }

    // The profiles named in a report's header, matched with the extracted profiles.
    void reportProfilesFromTheHeader() {
        WorkingState state;
        state.profileNames = {"#PF 1", "#PF;2", "#PF 3", "#FW"};
        struct Case {
            const char* name;
            std::string text;
            std::vector<std::pair<int, bool>> profiles;
            std::vector<std::string> missing;
        };
        const std::vector<Case> cases{
            {"natural and floodway", "HYDROVET Program: NT Check\r\n\r\nSelected profiles: PF 1;FW\r\n", {{1, false}, {4, true}}, {}},
            {"natural alone", "HYDROVET Program: NT Check\r\nSelected profiles: PF 3\r\n", {{3, false}}, {}},
            {"a name holding a semicolon", "HYDROVET Program, XS Check\r\nSelected profiles: PF;2;FW\r\n", {{2, false}, {4, true}}, {}},
            {"a name the data lacks", "HYDROVET Program: NT Check\r\nSelected profiles: PF 1;FLOOD\r\n", {{1, false}}, {"FLOOD"}},
            {"multiple", "      HYDROVET Program: MULTIPLE PROFILE Check\r\nSelected profiles: #PF 1,#PF 3,#FW\r\n",
             {{1, false}, {3, false}, {4, false}}, {}},
            {"no profile line", "HYDROVET Program: NT Check\r\n", {}, {}},
        };
        for (const Case& c : cases) {
            const auto read = hydrovet::plots::reportProfiles(c.text, state);
            std::vector<std::pair<int, bool>> got;
            for (const auto& p : read.profiles) got.emplace_back(p.number, p.floodway);
            QVERIFY2(got == c.profiles, c.name);
            QVERIFY2(read.missing == c.missing, c.name);
        }
    }

    // fitInside keeps the whole frame inside the area, shrinking only what does not fit.
    void windowsFitInsideTheScreen() {
        const QRect area(0, 0, 1024, 700);
        const QMargins frame(4, 30, 4, 4);
        struct Case {
            const char* name;
            QRect client;
            QRect fitted;
        };
        const Case cases[] = {
            {"client at the corner: the title bar comes down", QRect(0, 0, 1024, 595), QRect(4, 30, 1016, 595)},
            {"too high for the screen (the help window at 1024 x 700)", QRect(62, 40, 900, 690), QRect(62, 30, 900, 666)},
            {"already inside", QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
            {"below and right of the screen", QRect(900, 600, 400, 300), QRect(620, 396, 400, 300)},
        };
        for (const Case& c : cases)
            QVERIFY2(hydrovet::gui::fitInside(c.client, frame, area) == c.fitted, c.name);

        // The main window fills the available area; the help window, larger than the screen here,
        // is fitted into it.
        Harness h;
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        const QRect available = h.window->screen()->availableGeometry();
        QVERIFY(available.contains(h.window->frameGeometry()));
        QCOMPARE(h.window->frameGeometry().topLeft(), available.topLeft());
        auto* help = hydrovet::gui::HelpBrowser::open(h.example.appDir, h.ui, h.window.get());
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY2(available.contains(help->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(help->frameGeometry().x()).arg(help->frameGeometry().y())
                                .arg(help->frameGeometry().width()).arg(help->frameGeometry().height())));
        help->close();
    }

    // A window's place and size come back in the next window; the findings panel's sort and
    // filters too; per project the surcharge, the profile choice (offered in the profile dialog
    // after the next extraction) and the report shown last.
    void whatIsKept() {
        hydrovet::platform::MemorySettingsStore settings;
        QString project;
        {
            Harness h(&settings);
            project = QString::fromStdString(h.example.project);
            h.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
            h.window->setGeometry(40, 50, 640, 480);
            QApplication::processEvents();
            h.openAndExtract();
            QCOMPARE(h.offered, QStringList{"|||||"});
            h.state.allowableSurcharge = 0.0f;
            h.ui.yesNoAnswers = {true};  // the default surcharge 1
            h.window->toolbarAction("Floodway Check")->trigger();
            QCOMPARE(h.window->surchargePanel(), QStringLiteral("Surcharge: 1"));
            h.window->toolbarAction("NT Check")->trigger();
            h.panel()->table()->sortByColumn(FindingsPanel::LocationColumn, Qt::DescendingOrder);
            h.panel()->familyFilter()->setCurrentIndex(1);  // NT
            QVERIFY(h.window->close());

            // Another project of the same program: nothing of the first.
            // (the example's copy in a new directory is another project)
            hydrovet::test::ExampleFixture other;
            Harness second(&settings);
            second.chooser.answers.push_back(other.project);
            second.window->toolbarAction("Open Project")->trigger();
            QCOMPARE(second.window->surchargePanel(), QStringLiteral("Surcharge: not set"));
            QVERIFY(!second.window->reportPaneVisible());
            QVERIFY(second.window->close());

            // The first project again, in a new window.
            Harness third(&settings);
            third.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(third.window.get()));
            QCOMPARE(third.window->geometry(), QRect(40, 50, 640, 480));
            third.chooser.answers.push_back(h.example.project);
            third.state.appDir = h.example.appDir;
            third.window->toolbarAction("Open Project")->trigger();
            QCOMPARE(third.state.allowableSurcharge, 1.0f);
            QCOMPARE(third.window->surchargePanel(), QStringLiteral("Surcharge: 1"));
            // Its reports: the NT report, shown last, with the sort and filter left.
            QVERIFY(third.window->reportPaneVisible());
            QCOMPARE(third.window->projectPanel(), "Report File: " + QString::fromStdString(h.example.base() + "nt"));
            QCOMPARE(third.panel()->familyFilter()->currentData().toString(), QStringLiteral("NT"));
            QCOMPARE(third.panel()->table()->horizontalHeader()->sortIndicatorSection(), int(FindingsPanel::LocationColumn));
            QCOMPARE(third.panel()->table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
            // Not extracted since opening: the plot's place offers the extraction, which then
            // offers the profile choice kept for the project.
            third.panel()->chooseRow(0);
            QVERIFY(!third.panel()->extractButton()->isHidden());
            third.choice = Choice::AsOffered;
            third.panel()->extractButton()->click();
            QCOMPARE(third.offered, QStringList{"#100yr|#FW||||"});
            QCOMPARE(third.state.floodwayProfile, std::int16_t(4));
            QVERIFY(third.window->reportPaneVisible());
            QVERIFY(third.panel()->plotView()->plot().has_value());
            QVERIFY(third.panel()->extractButton()->isHidden());
            QVERIFY(third.window->close());
        }
    }

    // File > Export Findings: the last run of each check since the project was opened, as JSON
    // or CSV; before any check, a message.
    void exportFindings() {
        Harness h;
        h.openAndExtract();
        hydrovet::test::menuItem(*h.window, "&File", "&Export Findings...")->trigger();
        QCOMPARE(h.messages(), QStringList{"No check has run since the project was opened: run a check, then export its findings."});
        QCOMPARE(h.ui.messages.back().icon, Icon::Information);
        h.ui.messages.clear();

        h.window->toolbarAction("NT Check")->trigger();
        const std::string json = (h.example.projectDir / "review.json").string();
        h.chooser.answers.push_back(json);
        hydrovet::test::menuItem(*h.window, "&File", "&Export Findings...")->trigger();
        QCOMPARE(h.chooser.requests.back().filter, std::string("Findings JSON (*.json)|*.json|Findings CSV (*.csv)|*.csv|"));
        QCOMPARE(h.chooser.requests.back().startDir, h.example.base() + "findings.json");
        const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(hydrovet::test::readFile(json))).object();
        QCOMPARE(document.value("format").toString(), QStringLiteral("hydrovet-findings"));
        QCOMPARE(document.value("findings").toArray().size(), 4);
        QCOMPARE(h.window->outcomePanel(), "Findings written to " + QString::fromStdString(json) + ".");

        const std::string csv = (h.example.projectDir / "review.csv").string();
        h.chooser.answers.push_back(csv);
        hydrovet::test::menuItem(*h.window, "&File", "&Export Findings...")->trigger();
        const QString table = QString::fromStdString(hydrovet::test::readFile(csv));
        QVERIFY(table.startsWith(QStringLiteral("project,plan,check,code,family,category,number,level,river,reach,"
                                                "station,station_value,structure,section,profiles,report_line,message\r\n")));
        QCOMPARE(table.count(QStringLiteral(",nt,NT RC 01,NT,RC,1,")), 1);
        QCOMPARE(table.count(QStringLiteral(",nt,NT TL 01,NT,TL,1,")), 1);
        QCOMPARE(table.count(QStringLiteral(",nt,NT RS 02,NT,RS,2,")), 2);
        QVERIFY(h.ui.messages.empty());
    }

    // File > Export Review: after the extraction, the document of the checks run since the project
    // was opened, else of the check reports beside it; before the extraction, or with neither, a
    // message and no file.
    void exportReview() {
        Harness h;
        h.chooser.answers.push_back(h.example.project);
        hydrovet::test::menuItem(*h.window, "&File", "&Open HECRAS Project")->trigger();
        hydrovet::test::menuItem(*h.window, "&File", "Export &Review...")->trigger();
        QCOMPARE(h.messages(), QStringList{"The review document draws its plots from the project's data: extract the "
                                           "project's data, then export the review."});
        h.ui.messages.clear();
        hydrovet::test::menuItem(*h.window, "&Data", "E&xtract Data from HECRAS")->trigger();
        const std::size_t requests = h.chooser.requests.size();
        hydrovet::test::menuItem(*h.window, "&File", "Export &Review...")->trigger();
        QCOMPARE(h.messages(), QStringList{"No check has run for this project and no check report was found beside it: "
                                           "run the checks, then export the review."});
        QCOMPARE(h.ui.messages.back().icon, Icon::Information);
        QCOMPARE(h.chooser.requests.size(), requests);  // no file asked for
        h.ui.messages.clear();

        auto findingsIn = [](const std::string& html) {
            int n = 0;
            for (std::size_t at = html.find("<div class=\"finding\" id=\"finding-"); at != std::string::npos;
                 at = html.find("<div class=\"finding\" id=\"finding-", at + 1))
                ++n;
            return n;
        };
        h.window->toolbarAction("NT Check")->trigger();
        const std::string html = (h.example.projectDir / "creek-review.html").string();
        h.chooser.answers.push_back(html);
        hydrovet::test::menuItem(*h.window, "&File", "Export &Review...")->trigger();
        QCOMPARE(h.chooser.requests.back().filter, std::string("Review document (*.html)|*.html|"));
        QCOMPARE(h.chooser.requests.back().startDir, h.example.base() + "review.html");
        const std::string document = hydrovet::test::readFile(html);
        QVERIFY(document.rfind("<!DOCTYPE html>", 0) == 0);
        QCOMPARE(findingsIn(document), 4);  // the NT report's four findings
        QCOMPARE(h.window->outcomePanel(), "Review written to " + QString::fromStdString(html) + ".");
        QVERIFY(h.ui.messages.empty());

        // Opened again, no check run yet: the reports beside the project (NT) make the document.
        Harness again;
        again.chooser.answers.push_back(h.example.project);
        hydrovet::test::menuItem(*again.window, "&File", "&Open HECRAS Project")->trigger();
        hydrovet::test::menuItem(*again.window, "&Data", "E&xtract Data from HECRAS")->trigger();
        const std::string fromReports = (h.example.projectDir / "from-reports.html").string();
        again.chooser.answers.push_back(fromReports);
        hydrovet::test::menuItem(*again.window, "&File", "Export &Review...")->trigger();
        QCOMPARE(findingsIn(hydrovet::test::readFile(fromReports)), 4);
        QVERIFY(again.ui.messages.empty());
    }

    // The plot: the wheel zooms about the pointer, a drag pans, a double-click shows it whole;
    // copy, save as PNG and SVG, and a window of its own.
    void plotZoomPanCopySaveAndWindow() {
        Harness h;
        h.openAndExtract();
        h.window->resize(1400, 860);
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        h.window->toolbarAction("NT Check")->trigger();
        h.panel()->chooseRow(0);
        hydrovet::gui::SectionPlotView* view = h.panel()->plotView();
        QVERIFY(view->plot().has_value());
        QCOMPARE(view->view(), QRectF(0, 0, 1, 1));
        const auto whole = view->plot()->sides.front().stationAxis;

        view->zoom(0.5, QPointF(0.25, 0.5));
        QCOMPARE(view->view(), QRectF(0.125, 0.25, 0.5, 0.5));
        const auto zoomed = view->shownPlot().sides.front().stationAxis;
        QCOMPARE(zoomed.low, whole.low + 0.125 * (whole.high - whole.low));
        QCOMPARE(zoomed.high, whole.low + 0.625 * (whole.high - whole.low));
        view->pan(QPointF(0.5, 0));
        QCOMPARE(view->view(), QRectF(0.375, 0.25, 0.5, 0.5));
        view->pan(QPointF(4, -4));  // never past the section's ends
        QCOMPARE(view->view(), QRectF(0.5, 0, 0.5, 0.5));

        // Mouse: a wheel step in zooms by 0.8; a double-click shows all.
        QWheelEvent wheel(QPointF(view->width() / 2.0, view->height() / 2.0), view->mapToGlobal(QPointF(10, 10)),
                          QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QVERIFY(std::abs(view->view().width() - 0.4) < 1e-9);
        QTest::mouseDClick(view, Qt::LeftButton);
        QCOMPARE(view->view(), QRectF(0, 0, 1, 1));
        // A drag to the right shows what lies to the left.
        view->zoom(0.5);
        const double before = view->view().x();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        QMouseEvent move(QEvent::MouseMove, QPointF(400, 200), view->mapToGlobal(QPointF(400, 200)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
        QVERIFY(view->view().x() < before);

        hydrovet::gui::PlotTools* tools = h.panel()->plotTools();
        QVERIFY(tools->copyButton()->isEnabled());
        QGuiApplication::clipboard()->clear();
        tools->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->image().size(), view->size());

        const std::string png = (h.example.projectDir / "rs800.png").string();
        h.chooser.answers.push_back(png);
        tools->saveButton()->click();
        QCOMPARE(h.chooser.requests.back().filter, std::string("PNG image (*.png)|*.png|SVG drawing (*.svg)|*.svg|"));
        QCOMPARE(h.chooser.requests.back().startDir,
                 (h.example.projectDir / "Alder_Creek-Lower-RS_800.png").string());
        QImage saved;
        QVERIFY(saved.load(QString::fromStdString(png)));
        QCOMPARE(saved.size(), view->size());
        const std::string svg = (h.example.projectDir / "rs800.svg").string();
        h.chooser.answers.push_back(svg);
        tools->saveButton()->click();
        const std::string drawing = hydrovet::test::readFile(svg);
        QVERIFY(drawing.find("<svg") != std::string::npos);
        QVERIFY(drawing.find("Alder Creek, Lower, RS 800") != std::string::npos);
        // A file that cannot be written is announced.
        h.chooser.answers.push_back((h.example.projectDir / "no such dir" / "x.png").string());
        tools->saveButton()->click();
        QCOMPARE(h.messages(), QStringList{"The plot could not be written to " +
                                           QString::fromStdString((h.example.projectDir / "no such dir" / "x.png").string()) + "."});

        QWidget* own = tools->openWindow();
        QVERIFY(own);
        QCOMPARE(own->objectName(), QStringLiteral("plotWindow"));
        QCOMPARE(own->windowTitle(), QStringLiteral("Alder Creek, Lower, RS 800: NT RC 01"));
        auto* copy = own->findChild<hydrovet::gui::SectionPlotView*>();
        QVERIFY(copy && copy->plot().has_value());
        QCOMPARE(copy->view(), view->view());
        QTest::qWait(700);  // fitted into the screen
        own->resize(520, 400);  // resizable
        QCOMPARE(own->size(), QSize(520, 400));
        own->close();

        // Without a plot the buttons are off.
        h.panel()->clearReport();
        QVERIFY(!tools->saveButton()->isEnabled());
    }

    // Ctrl+F and Ctrl+G in the report pane through the Report menu.
    void findInTheReport() {
        Harness h;
        h.openAndExtract();
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        h.window->toolbarAction("NT Check")->trigger();
        QAction* find = hydrovet::test::menuItem(*h.window, "&Report", "&Find...");
        QVERIFY(find->isEnabled());
        find->trigger();
        hydrovet::gui::FindBar* bar = h.window->reportPane()->findBar();
        QVERIFY(!bar->isHidden());
        bar->field()->setText(QStringLiteral("rs:      1000"));
        QVERIFY(bar->findNext());
        hydrovet::gui::PickTextEdit* text = h.window->reportPane()->textView();
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("RS:      1000"));
        const int first = text->textCursor().blockNumber();
        bar->field()->setText(QStringLiteral("NT TL 01"));
        hydrovet::test::menuItem(*h.window, "&Report", "Find &Next")->trigger();
        QVERIFY(text->textCursor().blockNumber() > first);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("NT TL 01"));
        // F3 is still the profile dialog.
        QCOMPARE(hydrovet::test::menuItem(*h.window, "&Data", "Select &Profile")->shortcut(), QKeySequence(Qt::Key_F3));
    }

    // A later copy asks the running one to come to the front.
    void aLaterCopyBringsTheRunningOneForward() {
        hydrovet::test::TempDir dir;
        hydrovet::gui::RunningCopy first(dir.path());
        QVERIFY(first.listen());
        QSignalSpy forward(&first, &hydrovet::gui::RunningCopy::comeForward);
        hydrovet::gui::RunningCopy later(dir.path());
        QVERIFY(later.askToComeForward());
        QVERIFY(forward.wait(5000));
        QCOMPARE(forward.count(), 1);
        // Another application directory is another program.
        hydrovet::test::TempDir elsewhere;
        QVERIFY(hydrovet::gui::runningCopyName(dir.path()) != hydrovet::gui::runningCopyName(elsewhere.path()));
        hydrovet::gui::RunningCopy stranger(elsewhere.path());
        QVERIFY(!stranger.askToComeForward());
    }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
