// The Map and Profile tabs of the findings panel on the bundled example: the NT and floodway
// checks run from the Checks menu and a report shown; the level marks of the table's codes; the
// map's sections and the profile's ticks choose their findings in the panel; hovering names them;
// zoom about the pointer, pan by dragging, fit. With HYDROVET_TAB_SCREENSHOTS set to a folder,
// the window with each tab shown is also saved there as PNG (scripts/review-screenshots.sh).
#include <QtTest/QtTest>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <memory>

#include "common/numbers.h"
#include "gui/findings_panel.h"
#include "gui/main_window.h"
#include "gui/map_view.h"
#include "gui/profile_dialog.h"
#include "gui/profile_view.h"
#include "gui/progress_window.h"
#include "gui/section_plot_view.h"
#include "gui_fixture.h"
#include "platform/file_chooser.h"
#include "platform/hecras_settings.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"

using hydrovet::gui::FindingsPanel;
using hydrovet::gui::MainWindow;
using hydrovet::gui::MapView;
using hydrovet::gui::ProfileView;

namespace {

// The example opened, extracted with the natural profile 1 and the floodway profile "FW" chosen,
// the surcharge set.
struct Harness {
    // The service objects below are handed to the window by address, so they must live as long as
    // it does; `window` is declared last and is therefore destroyed first.
    hydrovet::test::ExampleFixture example;
    hydrovet::app::WorkingState state;
    hydrovet::platform::RecordingUi ui;
    hydrovet::platform::MemorySettingsStore settings;
    hydrovet::platform::ScriptedFileChooser chooser;
    hydrovet::platform::RecordingLauncher launcher;
    hydrovet::platform::MemoryHecRasSettings hecRasSettings;
    hydrovet::app::MemoryMachineRegistry registry;
    std::unique_ptr<MainWindow> window;

    // Builds a main window with the example project open and its data extracted. `showModal` is
    // replaced so that no dialog blocks the test. The chooser's answer is queued before File >
    // Open runs. The surcharge is set on the state before any check runs.
    Harness() {
        state.appDir = example.appDir;
        hydrovet::gui::MainWindowServices services;
        services.ui = &ui;
        services.settings = &settings;
        services.chooser = &chooser;
        services.launcher = &launcher;
        services.hecRasSettings = &hecRasSettings;
        services.registry = &registry;
        // Chooses what each modal dialog does by its type: progress windows run to their end, and
        // the profile dialog is answered as if a user picked the floodway choice.
        services.showModal = [](QDialog& dialog) {
            if (auto* progress = qobject_cast<hydrovet::gui::ProgressWindow*>(&dialog)) {
                progress->exec();
                return;
            }
            if (auto* profiles = qobject_cast<hydrovet::gui::ProfileDialogWindow*>(&dialog)) {
                // Picks the floodway choice and the list's fourth row (index 3), then confirms.
                // Together with the natural profile this gives the extract the two profiles it
                // needs.
                profiles->choiceButton(hydrovet::selection::kFloodwayChoice)->click();
                profiles->profileList()->setCurrentRow(3);
                profiles->okButton()->click();
                return;
            }
            // Any other dialog is rejected at once, so a test never waits on a window nobody will
            // close.
            dialog.reject();
        };
        window = std::make_unique<MainWindow>(state, services);
        window->resize(1400, 860);
        // The scripted chooser hands out queued answers, so the project path must be queued before
        // the Open menu item asks for a file.
        chooser.answers.push_back(example.project);
        hydrovet::test::menuItem(*window, "&File", "&Open HECRAS Project")->trigger();
        hydrovet::test::menuItem(*window, "&Data", "E&xtract Data from HECRAS")->trigger();
        // Set on the working state after the extract, so it is in place when `showReport` runs a
        // check.
        state.allowableSurcharge = 1.0f;
    }

    // Each accessor looks its widget up through the window on every call, so it always gives the
    // panel's current views.
    FindingsPanel* panel() const { return window->findingsPanel(); }
    MapView* map() const { return panel()->overview()->mapView(); }
    ProfileView* profile() const { return panel()->overview()->profileView(); }

    // Runs a check from the Checks menu, then opens its report. The window is shown and exposed
    // afterwards, so pixel positions and mouse events land on laid-out widgets.
    void showReport(const char* check, const char* report) {
        hydrovet::test::menuItem(*window, "&Checks", check)->trigger();
        hydrovet::test::menuItem(*window, "&Report", report)->trigger();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // The finding at a row of the table as shown.
    int findingOfRow(int row) const { return panel()->visibleRows().at(static_cast<std::size_t>(row)); }
};

// The pixel of the section of the map at `station` of `reach`, and the section's site.
std::pair<QPoint, int> sectionPixel(const MapView& view, float station, const char* reach) {
    // Searches the map's sections in order for an exact match of station and reach. Station is a
    // float compared with `==`, so the caller must pass the value exactly as stored; 1350.0f is
    // exact.
    const auto& map = *view.map();
    for (const auto& s : map.sections)
        if (s.station == station && s.reach == reach) {
            // The section's anchor is turned into widget pixels through the view's current frame,
            // so the result depends on the zoom, the pan and the widget's size at the time of the
            // call.
            const hydrovet::plots::Pt p = view.frame().toPixel(s.anchor);
            return {QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))), s.site};
        }
    // No match gives the point (-1, -1) and site -1, which is why callers check that site >= 0
    // before they use the pixel.
    return {QPoint(-1, -1), -1};
}

// Does nothing unless HYDROVET_TAB_SCREENSHOTS names a folder. Otherwise it resizes the window to
// 1024×700 and saves one grab per tab, named by the name and the lowercased tab text, e.g.
// "creek-nt-map.png". It then shows the first tab again.
void saveTabs(Harness& h, const QString& name) {
    const QString dir = qEnvironmentVariable("HYDROVET_TAB_SCREENSHOTS");
    if (dir.isEmpty()) return;
    h.window->resize(1024, 700);
    // Processing events lets the resize and the tab switch lay out and paint before `grab`
    // captures the window.
    QCoreApplication::processEvents();
    for (int tab = 0; tab < h.panel()->views()->count(); ++tab) {
        h.panel()->views()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        h.window->grab().save(dir + "/" + name + "-" + h.panel()->views()->tabText(tab).toLower() + ".png");
    }
    h.panel()->views()->setCurrentIndex(0);
}

}  // namespace

// Each slot builds its own Harness, so every test starts from a freshly opened and extracted
// example.
class MapViewTest : public QObject {
    Q_OBJECT

private slots:
    // Samples the centre pixel (6, 6) of a 12×12 icon for each level. An unknown or empty level
    // name gives the grey icon.
    void levelIconsAreTheLevelsColours() {
        const QImage attention = hydrovet::gui::levelIcon("attention").pixmap(12, 12).toImage();
        QCOMPARE(attention.pixelColor(6, 6), QColor(205, 30, 30));
        QCOMPARE(hydrovet::gui::levelIcon("information").pixmap(12, 12).toImage().pixelColor(6, 6), QColor(40, 110, 225));
        QCOMPARE(hydrovet::gui::levelIcon("").pixmap(12, 12).toImage().pixelColor(6, 6), QColor(175, 175, 175));
    }

    // Before any report, the map states its reason. After the NT report, there are three tabs, a
    // schematic map with three sites, two profiles, and reach item 1 naming the lower reach.
    void tabsShowTheReportsFindingsAndTheTableTheirLevels() {
        Harness h;
        QCOMPARE(h.map()->reason(), QString("Choose a check report to see its findings on the map."));
        h.showReport("&NT", "NT");
        QTabWidget* views = h.panel()->views();
        QCOMPARE(views->count(), 3);
        QCOMPARE(views->tabText(0), QString("Section"));
        QCOMPARE(views->tabText(1), QString("Map"));
        QCOMPARE(views->tabText(2), QString("Profile"));
        QVERIFY(h.map()->map().has_value());
        QVERIFY(h.map()->map()->schematic);
        QCOMPARE(h.map()->map()->sites.size(), std::size_t(3));  // RS 800 of the lower reach, RS 1000 and the bridge
        QCOMPARE(h.profile()->profiles().size(), std::size_t(2));
        QCOMPARE(h.profile()->reachBox()->itemText(1), QString("Alder Creek, Lower"));
        // Every code of the NT report has a level: NT RC 01 and NT TL 01 attention, NT RS 02 check.
        const QAbstractItemModel* model = h.panel()->table()->model();
        // Every table row must carry both an icon and a level tooltip. Only "NT RS 02" is at the
        // check level here; every other code is at attention.
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString code = model->index(r, 0).data().toString();
            QVERIFY(!model->index(r, 0).data(Qt::DecorationRole).isNull());
            QCOMPARE(model->index(r, 0).data(Qt::ToolTipRole).toString(),
                     code == "NT RS 02" ? QString("Level: check") : QString("Level: attention"));
        }
        saveTabs(h, "creek-nt");
    }

    // Hovering a section lists its findings by code with their counts. Clicking it chooses the
    // section's first finding even when the code filter hides that finding.
    void aSectionOfTheMapChoosesItsFindings() {
        Harness h;
        h.showReport("&NT", "NT");
        h.panel()->views()->setCurrentWidget(h.map());
        // The pixel is computed after this resize, so it matches the frame the click is delivered
        // to.
        h.map()->resize(700, 600);
        const auto [pixel, site] = sectionPixel(*h.map(), 1350.0f, "Upper");
        QVERIFY(site >= 0);
        QCOMPARE(h.map()->toolTipAt(pixel), QString("Alder Creek, Upper, RS 1350 (Bridge): 2 findings\nNT RS 02 x2"));
        // Filtered to another code, the click still finds the bridge's first finding.
        h.panel()->codeFilter()->setCurrentIndex(h.panel()->codeFilter()->findData("NT TL 01"));
        // The filter is set to a code the bridge does not have. The click must still choose the
        // bridge's finding and put the filter back to its first entry.
        QTest::mouseClick(h.map(), Qt::LeftButton, {}, pixel);
        QVERIFY(h.panel()->chosenFinding().has_value());
        const auto& chosen = h.panel()->findings().at(static_cast<std::size_t>(*h.panel()->chosenFinding()));
        QCOMPARE(QString::fromStdString(chosen.code), QString("NT RS 02"));
        QCOMPARE(chosen.station.value_or(0.0f), 1350.0f);
        QCOMPARE(h.panel()->codeFilter()->currentIndex(), 0);
        // Choosing a finding also loads its section into the Section tab's plot, titled by reach,
        // station, structure and code.
        QVERIFY(h.panel()->plotView()->plot().has_value());
        QCOMPARE(QString::fromStdString(h.panel()->plotView()->plot()->title),
                 QString("Alder Creek, Upper, RS 1350, Bridge: NT RS 02"));
        // Away from every section a click chooses nothing.
        const int before = *h.panel()->chosenFinding();
        // (20, 300) lies away from every section for this map at 700×600, so neither a choice nor
        // a tooltip comes from it.
        QTest::mouseClick(h.map(), Qt::LeftButton, {}, QPoint(20, 300));
        QCOMPARE(*h.panel()->chosenFinding(), before);
        QCOMPARE(h.map()->toolTipAt(QPoint(20, 300)), QString());
    }

    // Zoom keeps the map point under the pointer fixed. A drag pans by the pointer's total
    // movement, and the Fit button, the zoom-in button and the 0 key each set the zoom.
    void theMapZoomsAboutThePointerPansAndFits() {
        Harness h;
        h.showReport("&NT", "NT");
        h.panel()->views()->setCurrentWidget(h.map());
        MapView* map = h.map();
        map->resize(700, 600);
        const QPointF at(420, 250);
        // This is the map coordinate under the pointer before the wheel event. After zooming it
        // must map back to the same pixel.
        const hydrovet::plots::MapPoint held = map->frame().toMap({at.x(), at.y()});
        // An angle delta of 240 is two notches of 120. Each notch multiplies the zoom by 1.25, so
        // the zoom becomes 1.25 × 1.25 = 1.5625.
        QWheelEvent wheel(at, map->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(map, &wheel);
        QCOMPARE(map->zoom(), 1.25 * 1.25);
        const hydrovet::plots::Pt again = map->frame().toPixel(held);
        QVERIFY(std::abs(again.x - at.x()) < 1e-6 && std::abs(again.y - at.y()) < 1e-6);
        // A drag pans and chooses nothing.
        const QPointF pan = map->pan();
        // The drag goes from (300, 300) through (340, 320) to (360, 330). The pan must grow by the
        // full (60, 30), and the release must not count as a click.
        QTest::mousePress(map, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(map, QPoint(340, 320));
        QTest::mouseMove(map, QPoint(360, 330));
        QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(360, 330));
        QCOMPARE(map->pan() - pan, QPointF(60, 30));
        QVERIFY(!h.panel()->chosenFinding().has_value());
        // The tool buttons are found by object name, so renaming "mapFit" or "mapZoomIn" breaks
        // these lookups.
        map->findChild<QToolButton*>("mapFit")->click();
        QCOMPARE(map->zoom(), 1.0);
        QCOMPARE(map->pan(), QPointF());
        map->findChild<QToolButton*>("mapZoomIn")->click();
        QCOMPARE(map->zoom(), 1.25);
        // The 0 key resets the zoom to 1 just as Fit does.
        QTest::keyClick(map, Qt::Key_0);
        QCOMPARE(map->zoom(), 1.0);
    }

    // Covers the floodway report's profile: a tick's tooltip and click, switching reach by
    // choosing from the table, and wheel zoom over stations with Fit.
    void aTickOfTheProfileChoosesItsFinding() {
        Harness h;
        h.showReport("&Floodway", "Floodway");
        h.panel()->views()->setCurrentWidget(h.profile());
        ProfileView* profile = h.profile();
        profile->resize(800, 500);
        // The profile starts on reach 0. It only moves to the lower reach (index 1) when one of
        // that reach's findings is chosen.
        QCOMPARE(profile->currentReach(), 0);
        const auto ticks = profile->tickBoxes();
        QVERIFY(!ticks.empty());
        const auto& tick = ticks.back();
        // The click goes to the centre of the last tick's box, computed from its left, top, width
        // and height.
        const QPoint centre(static_cast<int>(tick.box.left + tick.box.width / 2), static_cast<int>(tick.box.top + tick.box.height / 2));
        const auto& finding = h.panel()->findings().at(static_cast<std::size_t>(tick.finding));
        // The expected tooltip is the code, its level in parentheses, and the station formatted by
        // `singleText`.
        QCOMPARE(profile->toolTipAt(centre), QString::fromStdString(finding.code) + " (attention), RS " +
                                                 QString::fromStdString(hydrovet::common::singleText(*finding.station)));
        QTest::mouseClick(profile, Qt::LeftButton, {}, centre);
        QCOMPARE(h.panel()->chosenFinding().value_or(-1), tick.finding);
        // Choosing a finding of the lower reach in the table shows that reach's profile.
        for (int row = 0; row < h.panel()->table()->model()->rowCount(); ++row)
            if (h.panel()->findings()[static_cast<std::size_t>(h.findingOfRow(row))].reach == "Lower") {
                h.panel()->chooseRow(row);
                break;
            }
        QCOMPARE(profile->currentReach(), 1);
        // The wheel narrows the stations about the pointer; Fit shows the whole reach again.
        QWheelEvent wheel(QPointF(400, 200), profile->mapToGlobal(QPointF(400, 200)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(profile, &wheel);
        QVERIFY(profile->stations().has_value());
        const auto& whole = profile->profiles()[1].stationAxis;
        QVERIFY(profile->stations()->high - profile->stations()->low < whole.high - whole.low);
        // Fit clears the station range. An empty optional means the whole reach is shown.
        profile->findChild<QToolButton*>("profileFit")->click();
        QVERIFY(!profile->stations().has_value());
        saveTabs(h, "creek-fw");
    }

    // When the work stage is set back, reopening the report empties both views, and the map gives
    // its reason.
    void withoutTheProjectsDataTheTabsSayWhy() {
        Harness h;
        h.showReport("&NT", "NT");
        QVERIFY(h.map()->map().has_value());
        // The check database may hold another project's data until this one is extracted again.
        h.state.workStage = 1;
        // Reopening the report rebuilds the map and profile views from the current state, so the
        // stage change takes effect here.
        hydrovet::test::menuItem(*h.window, "&Report", "NT")->trigger();
        QVERIFY(!h.map()->map().has_value());
        QCOMPARE(h.map()->reason(), QString("No map: extract the project's data and choose its profiles first."));
        QVERIFY(h.profile()->profiles().empty());
    }
};

// `QTEST_MAIN` supplies `main`. The `.moc` include is needed because the `Q_OBJECT` class is
// declared in this .cpp file.
QTEST_MAIN(MapViewTest)
#include "map_view_test.moc"
