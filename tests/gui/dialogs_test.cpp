// The dialogs of the desktop program, each through its "OK" and its cancel, with the messages
// checked through the recording Ui: profile, surcharge, setup with its directory dialog, About,
// project information; the progress window and the splash window.
#include <QtTest/QtTest>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <filesystem>

#include "gui/about_dialog.h"
#include "gui/profile_dialog.h"
#include "gui/progress_window.h"
#include "gui/qt_ui.h"
#include "gui/setup_dialog.h"
#include "gui/splash_window.h"
#include "gui/surcharge_dialog.h"
#include "platform/file_chooser.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using hydrovet::app::WorkingState;
using hydrovet::platform::Icon;
using namespace hydrovet::gui;
namespace selection = hydrovet::selection;

namespace {

// A report of four profiles; the fourth is encroached (the floodway profile).
WorkingState fourProfiles() {
    WorkingState state;
    state.workStage = 1;
    state.profileCount = 4;
    state.profileNames = {"#PF 1", "#PF 2", "#PF 3", "#FW"};
    state.profileEncroached = {false, false, false, true};
    return state;
}

// Table builders that record what "OK" built instead of writing the check database.
struct RecordedBuilds {
    QStringList built;
    selection::ProfileTableBuilders builders() {
        return {[this](WorkingState&, hydrovet::platform::Ui&) { built << "nt"; },
                [this](WorkingState&, hydrovet::platform::Ui&) { built << "multiprofile"; }};
    }
};

QStringList texts(const hydrovet::platform::RecordingUi& ui) {
    QStringList result;
    for (const auto& m : ui.messages) result << QString::fromStdString(m.text);
    return result;
}

hydrovet::platform::MemorySettingsStore storedSetup(const std::string& hecRas, const std::string& dir) {
    hydrovet::platform::MemorySettingsStore settings;
    settings.set("HYDROVET", "HYDROVET", "HECRAS", hecRas);
    settings.set("HYDROVET", "HYDROVET", "DefaultDir", dir);
    return settings;
}

QString stored(const hydrovet::platform::MemorySettingsStore& settings, const char* key) {
    return QString::fromStdString(settings.value("HYDROVET", "HYDROVET", key).value_or("<absent>"));
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void profileDialogLayout() {
        WorkingState state = fourProfiles();
        hydrovet::platform::RecordingUi ui;
        RecordedBuilds builds;
        ProfileDialogWindow dialog(state, ui, selection::ProfileDialogOrigin::AfterExtraction, builds.builders());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Profile(s)"));
        QCOMPARE(dialog.instructionText(),
                 QStringLiteral(
                     "For floodway analysis in HEC-RAS, the 100-yr profile must be the first profile in the flow file.\n"
                     "HYDROVET will automatically select the first profile as the 100-yr profile. Please rearrange \n"
                     "the profiles in the HEC-RAS flow file(preferred approach) or create a new plan with flow file\n"
                     "that only includes 100-yr and floodway profiles if the first profile is not the 100-yr profile."));
        QStringList captions;
        for (int k = 0; k < selection::kChoiceCount; ++k) {
            captions << dialog.choiceButton(k)->text();
            QVERIFY(dialog.choiceButton(k)->isEnabled());
            QVERIFY(dialog.box(k)->isReadOnly());
        }
        QCOMPARE(captions, (QStringList{"100-year Profile", "Floodway Profile", "10-year Profile", "50-year Profile",
                                        "100-year Profile ", "500-year Profile "}));
        QCOMPARE(dialog.profileList()->count(), 4);

        // One profile: only the natural choice.
        WorkingState one = fourProfiles();
        one.profileCount = 1;
        ProfileDialogWindow single(one, ui, selection::ProfileDialogOrigin::AfterExtraction, builds.builders());
        QCOMPARE(single.profileList()->count(), 1);
        QVERIFY(single.choiceButton(selection::kNaturalChoice)->isEnabled());
        for (int k = 1; k < selection::kChoiceCount; ++k) QVERIFY(!single.choiceButton(k)->isEnabled());
    }

    void profileDialogOk() {
        WorkingState state = fourProfiles();
        hydrovet::platform::RecordingUi ui;
        RecordedBuilds builds;
        ProfileDialogWindow dialog(state, ui, selection::ProfileDialogOrigin::AfterExtraction, builds.builders());

        // Floodway choice: the first profile goes into the natural box; a floodway profile without
        // encroachment is refused and the dialog stays open.
        dialog.choiceButton(selection::kFloodwayChoice)->click();
        QVERIFY(dialog.choiceButton(selection::kFloodwayChoice)->isChecked());
        QVERIFY(!dialog.choiceButton(selection::kNaturalChoice)->isChecked());
        QCOMPARE(dialog.box(selection::kNaturalChoice)->text(), QStringLiteral("#PF 1"));
        dialog.profileList()->setCurrentRow(1);
        QCOMPARE(dialog.box(selection::kFloodwayChoice)->text(), QStringLiteral("#PF 2"));
        dialog.okButton()->click();
        QCOMPARE(texts(ui), QStringList{"The Floodway Profile must have Encroachment."});
        QCOMPARE(ui.messages.back().icon, Icon::Information);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(state.floodwayProfile, std::int16_t(0));
        QVERIFY(builds.built.isEmpty());

        // The encroached profile is taken.
        dialog.profileList()->setCurrentRow(3);
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(state.naturalProfile, std::int16_t(1));
        QCOMPARE(state.floodwayProfile, std::int16_t(4));
        QCOMPARE(state.floodwayProfileName, std::string("FW"));
        QVERIFY(state.profileSelectionDone);
        QVERIFY(!state.multipleProfileMode);
        QCOMPARE(builds.built, QStringList{"nt"});
        QCOMPARE(ui.messages.size(), std::size_t(1));

        // Multiple profiles: a box of the group clears the natural and floodway choices; the same
        // profile twice is refused.
        ProfileDialogWindow again(state, ui, selection::ProfileDialogOrigin::SelectProfileCommand, builds.builders());
        again.choiceButton(selection::kTenYearChoice)->click();
        emit again.profileList()->itemClicked(again.profileList()->item(0));
        again.choiceButton(selection::kFiftyYearChoice)->click();
        emit again.profileList()->itemClicked(again.profileList()->item(0));
        QCOMPARE(again.box(selection::kTenYearChoice)->text(), QStringLiteral("#PF 1"));
        QCOMPARE(again.box(selection::kFiftyYearChoice)->text(), QStringLiteral("#PF 1"));
        QVERIFY(!again.choiceButton(selection::kTenYearChoice)->isChecked());
        QVERIFY(again.choiceButton(selection::kFiftyYearChoice)->isChecked());
        again.okButton()->click();
        QCOMPARE(texts(ui).last(), QStringLiteral("You must not select same profile twice."));
        QCOMPARE(again.result(), int(QDialog::Rejected));
        emit again.profileList()->itemClicked(again.profileList()->item(2));
        again.okButton()->click();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QVERIFY(state.multipleProfileMode);
        QCOMPARE(state.selectedProfiles[1], std::int16_t(1));
        QCOMPARE(state.selectedProfiles[2], std::int16_t(3));
        QCOMPARE(builds.built, (QStringList{"nt", "multiprofile"}));
    }

    // The close box keeps an earlier confirmed choice (Select Profile) and leaves none after an
    // extraction.
    void profileDialogCancel() {
        WorkingState state = fourProfiles();
        hydrovet::platform::RecordingUi ui;
        RecordedBuilds builds;
        state.naturalProfile = 1;
        state.floodwayProfile = 4;
        state.profileSelectionDone = true;
        state.workStage = 2;
        {
            ProfileDialogWindow dialog(state, ui, selection::ProfileDialogOrigin::SelectProfileCommand,
                                       builds.builders());
            dialog.choiceButton(selection::kNaturalChoice)->click();
            dialog.profileList()->setCurrentRow(2);
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        selection::profileDialogClosed(state);
        QCOMPARE(state.naturalProfile, std::int16_t(1));
        QCOMPARE(state.floodwayProfile, std::int16_t(4));
        QVERIFY(state.profileSelectionDone);
        QCOMPARE(state.workStage, std::int16_t(2));

        state.workStage = 1;
        {
            ProfileDialogWindow dialog(state, ui, selection::ProfileDialogOrigin::AfterExtraction, builds.builders());
            dialog.reject();
        }
        selection::profileDialogClosed(state);
        QCOMPARE(state.naturalProfile, std::int16_t(0));
        QCOMPARE(state.floodwayProfile, std::int16_t(0));
        QVERIFY(!state.profileSelectionDone);
        QCOMPARE(state.workStage, std::int16_t(1));
        QVERIFY(builds.built.isEmpty());
        QVERIFY(ui.messages.empty());
    }

    void surchargeDialog_data() {
        QTest::addColumn<float>("before");
        QTest::addColumn<QString>("typed");  // empty: Escape instead of "OK"
        QTest::addColumn<float>("after");
        QTest::addColumn<QString>("panel");  // "<none>": the panel is not changed
        QTest::newRow("ok, a number") << 0.0f << "0.25" << 0.25f << "Surcharge: 0.25";
        QTest::newRow("ok, text becomes 1") << 0.5f << "abc" << 1.0f << "<none>";
        QTest::newRow("ok, zero becomes 1") << 0.5f << "0" << 1.0f << "<none>";
        QTest::newRow("ok, negative becomes 1") << 0.5f << "-0.5" << 1.0f << "<none>";
        QTest::newRow("cancel keeps the earlier value") << 0.2f << "" << 0.2f << "<none>";
        QTest::newRow("cancel without a value leaves 1") << 0.0f << "" << 1.0f << "<none>";
    }
    void surchargeDialog() {
        QFETCH(float, before);
        QFETCH(QString, typed);
        QFETCH(float, after);
        QFETCH(QString, panel);
        WorkingState state;
        state.allowableSurcharge = before;
        hydrovet::platform::RecordingUi ui;
        SurchargeDialogWindow dialog(state, ui);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Allowable Surcharge"));
        QCOMPARE(dialog.box()->text(), before == 0.0f ? QStringLiteral("1") : QString::number(double(before)));
        QCOMPARE(dialog.surchargeList()->count(), 10);
        if (typed.isEmpty()) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        } else {
            dialog.box()->setText(typed);
            dialog.okButton()->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(state.allowableSurcharge, after);
        QCOMPARE(dialog.panelText() ? QString::fromStdString(*dialog.panelText()) : QStringLiteral("<none>"), panel);
        QVERIFY(ui.messages.empty());
    }

    void surchargeList() {
        WorkingState state;
        hydrovet::platform::RecordingUi ui;
        SurchargeDialogWindow dialog(state, ui);
        QStringList values;
        for (int k = 0; k < dialog.surchargeList()->count(); ++k) {
            emit dialog.surchargeList()->itemClicked(dialog.surchargeList()->item(k));
            values << dialog.box()->text();
        }
        QCOMPARE(values, (QStringList{"0.5", "0.5", "1.0", "0.2", "0.1", "0.1", "0.1", "0.1", "0.5", "1.0"}));
        QVERIFY(dialog.surchargeList()->item(4)->text().startsWith("Michigan"));
    }

    // "OK" with both values good saves them; one bad value shows its message, empties its field,
    // keeps the dialog open and leaves the stored values as they were; the close box saves nothing.
    void setupDialog() {
        hydrovet::test::TempDir dir;
        const std::string program = (dir / "ras.exe").string();
        hydrovet::test::writeFile(program, "");
        const std::string projects = dir.path().string();
        hydrovet::platform::RecordingUi ui;
        hydrovet::platform::ScriptedFileChooser chooser;

        {
            WorkingState state;
            auto settings = storedSetup("no", "NO");
            SetupDialog dialog(state, settings, ui, chooser, [](QDialog& d) { d.reject(); });
            QCOMPARE(dialog.windowTitle(), QStringLiteral("HEC-RAS Program Setup"));
            QCOMPARE(dialog.hecRasField()->text(), QString());  // "no" in any case is not shown
            QCOMPARE(dialog.defaultDirField()->text(), QString());
            QVERIFY(dialog.hecRasField()->isReadOnly());

            chooser.answers.push_back(program);
            dialog.hecRasBrowser()->click();
            QCOMPARE(chooser.requests.back().filter, std::string("HEC-RAS Program |ras.exe|"));
            QCOMPARE(dialog.hecRasField()->text(), QString::fromStdString(program));
            // The directory dialog, answered with an existing directory.
            SetupDialog withDirectory(state, settings, ui, chooser, [&projects](QDialog& d) {
                auto* select = qobject_cast<SelectDirDialog*>(&d);
                QVERIFY(select);
                QCOMPARE(select->windowTitle(), QStringLiteral("Setup Default Directory"));
                select->selectedDirectory()->setText(QString::fromStdString(projects));
                select->okButton()->click();
            });
            withDirectory.defaultDirBrowser()->click();
            QCOMPARE(withDirectory.defaultDirField()->text(), QString::fromStdString(projects));

            dialog.okButton()->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(stored(settings, "HECRAS"), QString::fromStdString(program));
            QCOMPARE(stored(settings, "DefaultDir"), QStringLiteral("No"));
            QCOMPARE(state.hecRasPath, program);
            QVERIFY(ui.messages.empty());
        }
        {
            WorkingState state;
            auto settings = storedSetup(program, projects);
            SetupDialog dialog(state, settings, ui, chooser);
            QCOMPARE(dialog.hecRasField()->text(), QString::fromStdString(program));
            QCOMPARE(dialog.defaultDirField()->text(), QString::fromStdString(projects));
            fs::remove_all(dir / "gone");
            // A directory that no longer exists, beside a good program path.
            auto bad = storedSetup(program, (dir / "gone").string());
            SetupDialog refused(state, bad, ui, chooser);
            refused.okButton()->click();
            QCOMPARE(texts(ui), QStringList{"Can not find DEFAULT Directory you specified."});
            QCOMPARE(ui.messages.back().icon, Icon::Critical);
            QCOMPARE(refused.result(), int(QDialog::Rejected));
            QCOMPARE(refused.defaultDirField()->text(), QString());
            QCOMPARE(refused.hecRasField()->text(), QString::fromStdString(program));
            QCOMPARE(stored(bad, "HECRAS"), QString::fromStdString(program));
            QCOMPARE(stored(bad, "DefaultDir"), QString::fromStdString((dir / "gone").string()));

            // Cancel: nothing saved.
            chooser.answers.push_back("");
            dialog.hecRasBrowser()->click();  // a cancelled file dialog empties the field
            QCOMPARE(dialog.hecRasField()->text(), QString());
            dialog.reject();
            QCOMPARE(stored(settings, "HECRAS"), QString::fromStdString(program));
            QCOMPARE(stored(settings, "DefaultDir"), QString::fromStdString(projects));
        }
    }

    void selectDirDialog() {
        hydrovet::test::TempDir dir;
        WorkingState state;
        state.defaultDir = dir.path().string();
        hydrovet::app::SetupFields fields;
        fields.defaultDir = "before";
        {
            SelectDirDialog dialog(state, fields);
            QCOMPARE(dialog.selectedDirectory()->text(), QString::fromStdString(dir.path().string()));
            dialog.selectedDirectory()->setText(QString::fromStdString((dir / "missing").string()));
            dialog.okButton()->click();  // not a directory: the field keeps its value
            QCOMPARE(fields.defaultDir, std::string("before"));
        }
        {
            SelectDirDialog dialog(state, fields);
            dialog.reject();
            QCOMPARE(fields.defaultDir, std::string("before"));
        }
        {
            SelectDirDialog dialog(state, fields);
            dialog.okButton()->click();
            QCOMPARE(fields.defaultDir, dir.path().string());
        }
    }

    void aboutDialog() {
        hydrovet::test::TempDir dir;
        hydrovet::platform::RecordingUi ui;
        hydrovet::platform::RecordingLauncher launcher;
        hydrovet::app::MemoryMachineRegistry registry;
        AboutDialog dialog(registry, launcher, ui);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About HYDROVET program"));
        QCOMPARE(AboutDialog::versionLine(), QStringLiteral(" Version 1.4,  March 2005"));
        QCOMPARE(dialog.systemInfoButton()->text(), QStringLiteral("&System Info..."));

        dialog.systemInfoButton()->click();
        QCOMPARE(texts(ui), QStringList{"System Information Is Unavailable At This Time"});
        QCOMPARE(ui.messages.back().icon, Icon::Information);
        QVERIFY(launcher.calls.empty());

        const std::string viewer = (dir / "msinfo32").string();
        registry.values["SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH"] = viewer;
        dialog.systemInfoButton()->click();
        QCOMPARE(launcher.calls, std::vector<std::string>{"start " + viewer});
        QCOMPARE(ui.messages.size(), std::size_t(1));

        QVERIFY(dialog.okButton()->isDefault());
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        AboutDialog escaped(registry, launcher, ui);
        QTest::keyClick(&escaped, Qt::Key_Escape);
        QCOMPARE(escaped.result(), int(QDialog::Rejected));
    }

    void projectInfoDialog() {
        hydrovet::app::ProjectInformation info{"/s/creek.prj", "/s/creek.p01", "/s/creek.g01", "/s/creek.f01"};
        ProjectInfoDialog dialog(info);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("HECRAS Project Information: "));
        QStringList fields;
        for (int k = 0; k < 4; ++k) {
            fields << dialog.field(k)->text();
            QVERIFY(dialog.field(k)->isReadOnly());
        }
        QCOMPARE(fields, (QStringList{"/s/creek.prj", "/s/creek.p01", "/s/creek.g01", "/s/creek.f01"}));
        QCOMPARE(dialog.exitButton()->text(), QStringLiteral("&Exit"));
        dialog.exitButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The progress window runs the extraction when it shows: each step's value and label as it
    // starts, messages passed on, Escape ignored meanwhile, closed at the end.
    void progressWindow() {
        WorkingState state;
        hydrovet::platform::RecordingUi ui;
        QStringList seen;
        bool escapeIgnored = false;
        ProgressWindow* window = nullptr;
        ProgressWindow progress(state, ui, [&](WorkingState& s, hydrovet::platform::Ui& u) {
            u.progress(5, "Get Report Data");
            seen << QString::number(window->barValue()) + " " + window->stepLabel();
            QTest::keyClick(window, Qt::Key_Escape);
            escapeIgnored = window->isVisible();
            u.progress(110, "Create Structure Order");
            seen << QString::number(window->barValue()) + " " + window->stepLabel();
            u.message("ERROR: createStrucOrder()", Icon::Critical);
            s.extractionFailed = true;
        });
        window = &progress;
        QCOMPARE(progress.windowTitle(), QStringLiteral("Data Extraction"));
        QCOMPARE(progress.stepLabel(), QString());
        QCOMPARE(progress.exec(), int(QDialog::Accepted));
        QCOMPARE(seen, (QStringList{"5 Get Report Data", "110 Create Structure Order"}));
        QVERIFY(escapeIgnored);
        QCOMPARE(texts(ui), QStringList{"ERROR: createStrucOrder()"});
        QCOMPARE(ui.messages.back().icon, Icon::Critical);
        QVERIFY(progress.barVisible());  // a failed run leaves the bar where it stopped
        QVERIFY(ui.eventPumps >= 2);
    }

    // Message boxes show their text as plain text, whatever it looks like, with CR LF as line
    // breaks; the busy pointer is a state, not a count.
    void qtUiMessagesAndPointer() {
        QWidget parent;
        QtUi ui(&parent);
        QString shownText;
        int shownFormat = -1;
        QString shownTitle;
        auto answer = [&](QMessageBox::StandardButton button) {
            QTimer::singleShot(0, [&, button] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                shownText = box->text();
                shownFormat = int(box->textFormat());
                shownTitle = box->windowTitle();
                box->button(button)->click();
            });
        };
        answer(QMessageBox::Ok);
        ui.message("The file - C:\\<b>Study</b>\\creek.nt is missing...\r\nsecond line", Icon::Exclamation);
        QCOMPARE(shownText, QStringLiteral("The file - C:\\<b>Study</b>\\creek.nt is missing...\nsecond line"));
        QCOMPARE(shownFormat, int(Qt::PlainText));
        QCOMPARE(shownTitle, QStringLiteral("HYDROVET"));
        answer(QMessageBox::Yes);
        QVERIFY(ui.askYesNo("<i>Use</i> the default?", Icon::None));
        QCOMPARE(shownFormat, int(Qt::PlainText));
        answer(QMessageBox::No);
        QVERIFY(!ui.askYesNo("Again?", Icon::None, "Title"));
        QCOMPARE(shownTitle, QStringLiteral("Title"));

        ui.setBusy(true);
        ui.setBusy(true);
        QVERIFY(QApplication::overrideCursor() != nullptr);
        ui.setBusy(false);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void splashWindow() {
        SplashWindow splash;
        splash.setProductLabel(QStringLiteral("HYDROVET"));
        QCOMPARE(splash.productLabel(), QStringLiteral("HYDROVET"));
        QCOMPARE(splash.timer().interval(), 3000);
        QSignalSpy finished(&splash, &SplashWindow::finished);
        splash.start();
        QVERIFY(splash.timer().isActive());
        QTest::keyClick(&splash, Qt::Key_Space);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.timer().isActive());
        QTest::mouseClick(&splash, Qt::LeftButton);
        QCOMPARE(finished.count(), 1);

        SplashWindow clicked;
        QSignalSpy clickedFinished(&clicked, &SplashWindow::finished);
        clicked.start();
        QTest::mouseClick(&clicked, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(clickedFinished.count(), 1);
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
