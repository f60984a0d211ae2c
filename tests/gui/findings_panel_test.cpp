// The findings panel beside the report pane, on the bundled example: the NT check run from the
// Checks menu and its report shown, the table's rows, sorting, the filters, choosing a row (the
// report's cursor, the help for the code, the plot's data), the same report read back from disk,
// and the panel hidden for HEC-RAS's own report and while no report is shown.
#include <QtTest/QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "gui/findings_panel.h"
#include "gui/help_window.h"
#include "gui/main_window.h"
#include "gui/pick_text_edit.h"
#include "gui/profile_dialog.h"
#include "gui/progress_window.h"
#include "gui/report_pane.h"
#include "gui/section_plot_view.h"
#include "gui_fixture.h"
#include "platform/file_chooser.h"
#include "platform/hecras_settings.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"

namespace fs = std::filesystem;
using hydrovet::app::WorkingState;
using hydrovet::gui::FindingsPanel;
using hydrovet::gui::FrmInfo;
using hydrovet::gui::MainWindow;
using hydrovet::gui::ProfileDialogWindow;
using hydrovet::gui::ProgressWindow;
using hydrovet::gui::ReportPane;

namespace {

// The example opened, extracted with the natural profile 1 and the floodway profile "FW" chosen,
// the surcharge set.
struct Harness {
    hydrovet::test::ExampleFixture example;
    WorkingState state;
    hydrovet::platform::RecordingUi ui;
    hydrovet::platform::MemorySettingsStore settings;
    hydrovet::platform::ScriptedFileChooser chooser;
    hydrovet::platform::RecordingLauncher launcher;
    hydrovet::platform::MemoryHecRasSettings hecRasSettings;
    hydrovet::app::MemoryMachineRegistry registry;
    std::unique_ptr<MainWindow> window;

    Harness() {
        state.appDir = example.appDir;
        hydrovet::gui::MainWindowServices services;
        services.ui = &ui;
        services.settings = &settings;
        services.chooser = &chooser;
        services.launcher = &launcher;
        services.hecRasSettings = &hecRasSettings;
        services.registry = &registry;
        services.showModal = [](QDialog& dialog) {
            if (auto* progress = qobject_cast<ProgressWindow*>(&dialog)) {
                progress->exec();
                return;
            }
            if (auto* profiles = qobject_cast<ProfileDialogWindow*>(&dialog)) {
                profiles->choiceButton(hydrovet::selection::kFloodwayChoice)->click();
                profiles->profileList()->setCurrentRow(3);
                profiles->okButton()->click();
                return;
            }
            dialog.reject();
        };
        window = std::make_unique<MainWindow>(state, services);
        window->resize(1400, 800);
        chooser.answers.push_back(example.project);
        hydrovet::test::menuItem(*window, "&File", "&Open HECRAS Project")->trigger();
        hydrovet::test::menuItem(*window, "&Data", "E&xtract Data from HECRAS")->trigger();
        state.allowableSurcharge = 1.0f;
    }

    FindingsPanel* panel() const { return window->findingsPanel(); }
    QString ntReport() const { return QString::fromStdString(example.base() + "nt"); }

    void runNtAndShowIt() {
        hydrovet::test::menuItem(*window, "&Checks", "&NT")->trigger();
        hydrovet::test::menuItem(*window, "&Report", "NT")->trigger();
    }
};

// The rows of the table as shown: "code | location | message".
QStringList tableRows(const FindingsPanel& panel) {
    QStringList rows;
    const QAbstractItemModel* model = panel.table()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, FindingsPanel::CodeColumn).data().toString() + " | " +
                    model->index(r, FindingsPanel::LocationColumn).data().toString() + " | " +
                    model->index(r, FindingsPanel::MessageColumn).data().toString();
    return rows;
}

// The rows of the example's NT report in report order; `bridge` is what the two messages at the
// bridge name after the station.
QStringList exampleNtRows(const QString& bridge) {
    return {
        "NT RC 01 | Alder Creek, Lower, RS 800 | Left overbank n value is less than 0.035",
        "NT TL 01 | Alder Creek, Upper, RS 1000, section 2 | Contraction and expansion loss coefficients are 0.1 and 0.3",
        "NT RS 02 | Alder Creek, Upper, RS 1350" + bridge +
            " | The channel n value of 0.035 for the upstream internal bridge opening",
        "NT RS 02 | Alder Creek, Upper, RS 1350" + bridge +
            " | The channel n value of 0.035 for the downstream internal bridge opening",
    };
}

struct HelpSeen {
    bool shown = false;
    QString caption;
    QString text;
};

// Runs `action`; when it opens the help window modally, records what the window shows and
// closes it.
HelpSeen watchHelp(ReportPane& pane, const std::function<void()>& action) {
    HelpSeen seen;
    FrmInfo* help = pane.helpWindow();
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, help, [&seen, help] {
        if (!help->isVisible()) return;
        seen.shown = true;
        seen.caption = help->windowTitle();
        seen.text = help->text();
        help->reject();
    });
    timer.start(0);
    action();
    timer.stop();
    return seen;
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

class FindingsPanelTest : public QObject {
    Q_OBJECT
private slots:
    // The run's records in report order; the report pane, its status line and Print as before.
    void rowsOfTheNtRun() {
        Harness h;
        QVERIFY(h.panel()->isHidden());
        h.runNtAndShowIt();
        QVERIFY(h.window->reportPaneVisible());
        QVERIFY(!h.panel()->isHidden());
        QCOMPARE(h.panel()->source(), FindingsPanel::Source::Run);
        QCOMPARE(tableRows(*h.panel()), exampleNtRows(", Bridge"));
        QCOMPARE(h.panel()->countLabel()->text(), QStringLiteral("4 of 4 findings"));
        QCOMPARE(h.window->projectPanel(), "Report File: " + h.ntReport());
        QFile file(h.ntReport());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(h.window->reportPaneText(), QString::fromLatin1(file.readAll()).replace("\r\n", "\n"));
        QVERIFY(hydrovet::test::menuItem(*h.window, "&File", "&Print")->isEnabled());
        QCOMPARE(h.panel()->helpButton()->text(), QStringLiteral("Help on code"));
        QVERIFY(!h.panel()->helpButton()->isEnabled());
        QVERIFY(h.ui.messages.empty());
    }

    // The Location column sorts by river, reach and the station as a number; the Code column by
    // code; no sort at all gives report order again.
    void sorting() {
        Harness h;
        h.runNtAndShowIt();
        QTableView* table = h.panel()->table();
        table->sortByColumn(FindingsPanel::LocationColumn, Qt::AscendingOrder);
        QStringList locations;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            locations << table->model()->index(r, FindingsPanel::LocationColumn).data().toString();
        QCOMPARE(locations, (QStringList{
                                "Alder Creek, Lower, RS 800",
                                "Alder Creek, Upper, RS 1000, section 2",
                                "Alder Creek, Upper, RS 1350, Bridge",
                                "Alder Creek, Upper, RS 1350, Bridge",
                            }));
        table->sortByColumn(FindingsPanel::LocationColumn, Qt::DescendingOrder);
        QCOMPARE(table->model()->index(0, FindingsPanel::LocationColumn).data().toString(),
                 QStringLiteral("Alder Creek, Upper, RS 1350, Bridge"));
        QCOMPARE(table->model()->index(3, FindingsPanel::LocationColumn).data().toString(),
                 QStringLiteral("Alder Creek, Lower, RS 800"));
        table->sortByColumn(FindingsPanel::CodeColumn, Qt::AscendingOrder);
        QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("NT RC 01"));
        QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("NT RS 02"));
        QCOMPARE(table->model()->index(3, 0).data().toString(), QStringLiteral("NT TL 01"));
        table->sortByColumn(-1, Qt::AscendingOrder);
        QCOMPARE(tableRows(*h.panel()), exampleNtRows(", Bridge"));
    }

    // Choosing a row: the report's cursor on the finding's first line, its lines marked, nothing
    // selected; the help offer for the code; the plot of its section.
    void choosingARow() {
        Harness h;
        h.runNtAndShowIt();
        FindingsPanel* panel = h.panel();
        panel->table()->sortByColumn(FindingsPanel::LocationColumn, Qt::DescendingOrder);
        panel->chooseRow(2);  // RS 1000, below the two messages of the bridge at 1350
        QCOMPARE(panel->chosenFinding(), std::optional<int>(1));
        const auto& finding = panel->findings()[1];
        QCOMPARE(finding.reportLine, 66);  // "RS:      1000 " in the report
        hydrovet::gui::PickTextEdit* view = h.window->reportPane()->textView();
        QCOMPARE(view->textCursor().blockNumber() + 1, 66);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("RS:      1000 "));
        QVERIFY(!view->textCursor().hasSelection());
        QCOMPARE(view->extraSelections().size(), 1);
        const QTextCursor mark = view->extraSelections().front().cursor;
        QCOMPARE(view->document()->findBlock(mark.selectionStart()).blockNumber() + 1, 66);
        QCOMPARE(view->document()->findBlock(mark.selectionEnd()).blockNumber() + 1, 66 + 3);
        QCOMPARE(view->document()->findBlock(mark.selectionEnd()).text(),
                 QStringLiteral("         They should be equal to 0.3 and 0.5 respectively."));

        QCOMPARE(panel->helpButton()->text(), QStringLiteral("Help on NT TL 01"));
        QVERIFY(panel->helpButton()->isEnabled());
        const HelpSeen help = watchHelp(*h.window->reportPane(), [&] { panel->helpButton()->click(); });
        QVERIFY(help.shown);
        QCOMPARE(help.caption, QStringLiteral("HYDROVET Help Message - NT TL 01"));
        QVERIFY2(help.text.startsWith(" Transition loss coefficients at a structure\n \n This cross section bounds"),
                 qPrintable(help.text.left(120)));

        // The plot's data: the ground of RS 1000 and the water surfaces of 100yr and FW.
        const auto& plot = panel->plotView()->plot();
        QVERIFY(plot.has_value());
        QCOMPARE(QString::fromStdString(plot->title), QStringLiteral("Alder Creek, Upper, RS 1000: NT TL 01"));
        QCOMPARE(plot->sides.size(), std::size_t(1));
        QCOMPARE(panel->plotView()->minimumHeight(), 0);  // one side fits the place it is given
        const auto& side = plot->sides[0];
        QCOMPARE(side.ground.size(), std::size_t(116));
        QCOMPARE(float(side.groundStations.low), 0.0f);
        QCOMPARE(float(side.groundStations.high), 976.44f);
        QCOMPARE(float(side.groundElevations.low), 50.36f);
        QCOMPARE(side.waterSurfaces.size(), std::size_t(2));
        QCOMPARE(float(side.waterSurfaces[0].elevation), 56.3f);
        QVERIFY(!side.waterSurfaces[0].floodway);
        QCOMPARE(float(side.waterSurfaces[1].elevation), 56.71f);
        QVERIFY(side.waterSurfaces[1].floodway);
        QCOMPARE(float(*side.encroachmentLeft), 380.57f);

        // The top row of the sorted table: the bridge's message, both sides of the bridge.
        panel->chooseRow(0);  // RS 1350: of the two messages there, the later one (line 81) in descending order
        QCOMPARE(view->textCursor().blockNumber() + 1, panel->rows()[*panel->chosenFinding()].reportLine);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("RS:      1350 "));
        QCOMPARE(panel->helpButton()->text(), QStringLiteral("Help on NT RS 02"));
        const HelpSeen bridgeHelp = watchHelp(*h.window->reportPane(), [&] { panel->offerHelp(); });
        QVERIFY(bridgeHelp.text.startsWith(" Channel n value in the bridge opening"));
        QCOMPARE(view->textCursor().blockNumber() + 1, 81);
        const auto& bridge = panel->plotView()->plot();
        QVERIFY(bridge.has_value());
        QCOMPARE(QString::fromStdString(bridge->title), QStringLiteral("Alder Creek, Upper, RS 1350, Bridge: NT RS 02"));
        QCOMPARE(bridge->sides.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(bridge->sides[0].caption), QStringLiteral("RS 1350 Bridge-Up"));
        QCOMPARE(QString::fromStdString(bridge->sides[1].caption), QStringLiteral("RS 1350 Bridge-Dn"));
        QCOMPARE(float(bridge->sides[1].groundStations.high), 1141.52f);
        // Two sides ask for 250 pixels each under the title; a shorter place scrolls.
        QCOMPARE(panel->plotView()->minimumHeight(), 44 + 2 * 250);
        auto* scroll = panel->findChild<QScrollArea*>(QStringLiteral("plotScroll"));
        QVERIFY(scroll != nullptr);
        QCOMPARE(scroll->widget(), static_cast<QWidget*>(panel->plotView()));
        QVERIFY(h.ui.messages.empty());
    }

    // The same report read from disk, without the run's records: the same rows, except that the
    // text does not say which structure the two messages at the bridge concern. Their plot then
    // shows both sides of the structure all the same.
    void reportReadFromDisk() {
        Harness h;
        h.runNtAndShowIt();
        const QStringList runRows = tableRows(*h.panel());

        WorkingState state = h.state;
        ReportPane pane(h.example.appDir, h.ui);
        FindingsPanel panel(state, pane);
        QObject::connect(&pane, &ReportPane::reportShown, &panel, &FindingsPanel::showReport);
        QVERIFY(pane.showReport(h.ntReport().toStdString()));
        QCOMPARE(panel.source(), FindingsPanel::Source::ReportText);
        QCOMPARE(tableRows(panel), exampleNtRows(QString()));
        for (int r = 0; r < 2; ++r) QCOMPARE(tableRows(panel)[r], runRows[r]);
        for (int r = 0; r < static_cast<int>(panel.rows().size()); ++r)
            QCOMPARE(panel.rows()[r].reportLine, h.panel()->rows()[r].reportLine);
        // Until the project's data has been extracted, the check database is not the project's:
        // the plot's place says so and offers the extraction.
        QVERIFY(!panel.dataExtracted());
        panel.chooseRow(2);
        QCOMPARE(pane.textView()->textCursor().blockNumber() + 1, 74);
        QVERIFY(!panel.plotView()->plot().has_value());
        QCOMPARE(panel.plotView()->reason(),
                 QStringLiteral("No plot: the project's data has not been extracted since it was opened."));
        QVERIFY(!panel.extractButton()->isHidden());
        QCOMPARE(panel.extractButton()->text(), QStringLiteral("Extract Data"));
        QSignalSpy extract(&panel, &FindingsPanel::extractRequested);
        panel.extractButton()->click();
        QCOMPARE(extract.count(), 1);
        panel.setDataExtracted(true);
        QVERIFY(panel.extractButton()->isHidden());
        panel.chooseRow(3);
        panel.chooseRow(2);
        QVERIFY(panel.plotView()->plot().has_value());
        QCOMPARE(panel.plotView()->plot()->sides.size(), std::size_t(2));

        // The run's report written again since: the main window reads the text too.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string bytes = hydrovet::test::readFile(h.ntReport().toStdString());
        writeBytes(h.ntReport().toStdString(), bytes);
        hydrovet::test::menuItem(*h.window, "&Report", "NT")->trigger();
        QCOMPARE(h.panel()->source(), FindingsPanel::Source::ReportText);
        QCOMPARE(tableRows(*h.panel()), exampleNtRows(QString()));
    }

    // Family and code filters on a report of several families, read from disk; a finding
    // without a river station or a river and reach has no plot; a code without help is offered none.
    void filtersAndFindingsWithoutPlot() {
        Harness h;
        const fs::path path = h.example.projectDir / "mixed.br";
        writeBytes(path,
                   "                           HYDROVET Program: Structure Check\r\n"
                   "\r\n"
                   "RS:       1200 \r\n"
                   "BR PF 07  Pressure flow\r\n"
                   "\r\n"
                   "RS:       1100 \r\n"
                   "BR PF 07  Pressure flow again\r\n"
                   "\r\n"
                   "BR LF 01  Low flow\r\n"
                   "\r\n"
                   "RS:       900 \r\n"
                   "CV LF 01  Culvert low flow\r\n"
                   "\r\n"
                   "LW GD 01  Lateral weir\r\n"
                   "\r\n"
                   "---END\r\n");
        h.window->viewTextFile(path.string());
        FindingsPanel* panel = h.panel();
        QCOMPARE(panel->source(), FindingsPanel::Source::ReportText);
        QCOMPARE(panel->rows().size(), std::size_t(5));
        QComboBox* family = panel->familyFilter();
        QComboBox* code = panel->codeFilter();
        QStringList families;
        for (int i = 0; i < family->count(); ++i) families << family->itemText(i);
        QCOMPARE(families, (QStringList{"All families", "BR (3)", "CV (1)", "LW (1)"}));
        QStringList codes;
        for (int i = 0; i < code->count(); ++i) codes << code->itemText(i);
        QCOMPARE(codes, (QStringList{"All codes", "BR LF 01 (1)", "BR PF 07 (2)", "CV LF 01 (1)", "LW GD 01 (1)"}));

        family->setCurrentIndex(1);  // BR
        QCOMPARE(panel->visibleRows(), (std::vector<int>{0, 1, 2}));
        QCOMPARE(panel->countLabel()->text(), QStringLiteral("3 of 5 findings"));
        codes.clear();
        for (int i = 0; i < code->count(); ++i) codes << code->itemText(i);
        QCOMPARE(codes, (QStringList{"All codes", "BR LF 01 (1)", "BR PF 07 (2)"}));
        code->setCurrentIndex(2);  // BR PF 07
        QCOMPARE(panel->visibleRows(), (std::vector<int>{0, 1}));
        QCOMPARE(panel->countLabel()->text(), QStringLiteral("2 of 5 findings"));
        family->setCurrentIndex(0);
        QCOMPARE(panel->visibleRows(), (std::vector<int>{0, 1, 2, 3, 4}));
        code->setCurrentIndex(3);  // CV LF 01
        QCOMPARE(panel->visibleRows(), (std::vector<int>{3}));
        QCOMPARE(panel->countLabel()->text(), QStringLiteral("1 of 5 findings"));

        // No listing: the report names no river and reach.
        panel->chooseRow(0);
        QVERIFY(!panel->plotView()->plot());
        QCOMPARE(panel->plotView()->reason(),
                 QStringLiteral("No plot: the report does not name the river and reach of this finding."));
        code->setCurrentIndex(4);  // LW GD 01: no station, and no help in the report window
        panel->chooseRow(0);
        QCOMPARE(panel->plotView()->reason(), QStringLiteral("No plot: this finding names no river station."));
        QCOMPARE(panel->helpButton()->text(), QStringLiteral("No help for LW GD 01"));
        QVERIFY(!panel->helpButton()->isEnabled());
        const HelpSeen help = watchHelp(*h.window->reportPane(), [&] { panel->offerHelp(); });
        QVERIFY(!help.shown);
        QVERIFY(h.ui.messages.empty());
    }

    // In a small window the filters keep their whole texts and the table two fifths of the
    // panel's height: the report gets at most three fifths of the width.
    void layoutInASmallWindow() {
        Harness h;
        h.window->setGeometry(0, 0, 1000, 620);
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        h.runNtAndShowIt();
        QApplication::processEvents();
        for (const char* name : {"familyFilter", "codeFilter"}) {
            auto* box = h.panel()->findChild<QComboBox*>(QString::fromLatin1(name));
            QVERIFY(box);
            QVERIFY2(box->width() >= box->sizeHint().width(), name);
        }
        QCOMPARE(h.panel()->findChild<QComboBox*>("familyFilter")->currentText(), QStringLiteral("All families"));
        auto* outer = h.window->findChild<QSplitter*>("reportSplitter");
        QVERIFY(outer);
        const QList<int> widths = outer->sizes();
        QVERIFY(widths.at(0) <= (widths.at(0) + widths.at(1)) * 3 / 5 + 1);
        auto* inner = h.panel()->findChild<QSplitter*>("findingsSplitter");
        QVERIFY(inner);
        const QList<int> heights = inner->sizes();
        const int total = heights.at(0) + heights.at(1);
        QVERIFY2(std::abs(heights.at(0) - total * 2 / 5) <= 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(heights.at(0)).arg(total)));
    }

    // HEC-RAS's own report and an emptied pane show no panel.
    void hiddenWithoutACheckReport() {
        Harness h;
        h.window->toolbarAction("Report")->trigger();  // currentReportFile is the HEC-RAS report
        QVERIFY(h.window->reportPaneVisible());
        QVERIFY(h.panel()->isHidden());
        QCOMPARE(h.panel()->source(), FindingsPanel::Source::None);

        h.runNtAndShowIt();
        QVERIFY(!h.panel()->isHidden());
        h.window->toolbarAction("Report")->trigger();  // now the NT report
        QVERIFY(!h.panel()->isHidden());
        hydrovet::test::menuItem(*h.window, "&Data", "Select &Profile")->trigger();  // empties the viewer
        QVERIFY(!h.window->reportPaneVisible());
        QVERIFY(h.panel()->isHidden());
        QCOMPARE(h.panel()->rows().size(), std::size_t(0));
    }
};

QTEST_MAIN(FindingsPanelTest)
#include "findings_panel_test.moc"
