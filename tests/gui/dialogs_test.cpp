// The dialogs of the desktop program, each through its "OK" and its cancel, with the messages
// checked through the recording Ui: profile, surcharge, setup with its directory dialog, About,
// project information; the progress window and the splash window.
#include <QtTest/QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QSysInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <atomic>
#include <filesystem>

#include "common/version.h"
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
    // The encroached flag on the fourth entry is what lets only "#FW" pass as the floodway
    // profile; the tests pick it as list row 3, and the state stores it as profile 4 because
    // profile numbers count from 1.
    WorkingState state;
    state.workStage = 1;
    state.profileCount = 4;
    state.profileNames = {"#PF 1", "#PF 2", "#PF 3", "#FW"};
    state.profileEncroached = {false, false, false, true};
    return state;
}

// Table builders that record what "OK" built instead of writing the check database.
struct RecordedBuilds {
    // Names of the builders that ran, in call order; an empty list shows that "OK" stopped at a
    // check before any table was built.
    QStringList built;
    // The first callback records "nt" and the second "multiprofile"; the lambdas capture this, so
    // the RecordedBuilds must outlive every dialog that got them.
    selection::ProfileTableBuilders builders() {
        return {[this](WorkingState&, hydrovet::platform::Ui&) { built << "nt"; },
                [this](WorkingState&, hydrovet::platform::Ui&) { built << "multiprofile"; }};
    }
};

// Keeps the recorded messages in the order they were shown, so one QCOMPARE checks both their
// wording and their count.
QStringList texts(const hydrovet::platform::RecordingUi& ui) {
    QStringList result;
    for (const auto& m : ui.messages) result << QString::fromStdString(m.text);
    return result;
}

// Writes the two setup keys into section "HYDROVET", subsection "HYDROVET", where the setup dialog
// reads and saves them; the tests pass "no" to stand for an unset value.
hydrovet::platform::MemorySettingsStore storedSetup(const std::string& hecRas, const std::string& dir) {
    hydrovet::platform::MemorySettingsStore settings;
    settings.set("HYDROVET", "HYDROVET", "HECRAS", hecRas);
    settings.set("HYDROVET", "HYDROVET", "DefaultDir", dir);
    return settings;
}

// Gives "<absent>" for a missing key, so a comparison can tell a key that was never written from
// one saved empty.
QString stored(const hydrovet::platform::MemorySettingsStore& settings, const char* key) {
    return QString::fromStdString(settings.value("HYDROVET", "HYDROVET", key).value_or("<absent>"));
}

}  // namespace

// Each private slot is one QtTest test. Most dialogs are built without being shown and are driven
// by clicking their buttons directly; only the progress window is run with exec().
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
        // The captions are compared exactly, including the trailing space on the last two, which
        // tells them apart from the first "100-year Profile".
        QStringList captions;
        for (int k = 0; k < selection::kChoiceCount; ++k) {
            captions << dialog.choiceButton(k)->text();
            QVERIFY(dialog.choiceButton(k)->isEnabled());
            QVERIFY(dialog.box(k)->isReadOnly());
        }
        QCOMPARE(captions, (QStringList{"100-year Profile", "Floodway Profile", "10-year Profile", "50-year Profile",
                                        "100-year Profile ", "500-year Profile "}));
        // The list has one row per profileCount entry.
        QCOMPARE(dialog.profileList()->count(), 4);

        // One profile: only the natural choice.
        WorkingState one = fourProfiles();
        // Only profileCount changes, while the four names stay, so the list length follows
        // profileCount and not the size of the names vector.
        one.profileCount = 1;
        ProfileDialogWindow single(one, ui, selection::ProfileDialogOrigin::AfterExtraction, builds.builders());
        QCOMPARE(single.profileList()->count(), 1);
        QVERIFY(single.choiceButton(selection::kNaturalChoice)->isEnabled());
        // With a single profile every choice after the natural one, index 0, is disabled.
        for (int k = 1; k < selection::kChoiceCount; ++k) QVERIFY(!single.choiceButton(k)->isEnabled());
    }

    // "Clear" empties the choices and boxes, "Cancel" closes without a choice, the arrow keys move
    // between the enabled choices and click them; a remembered choice is offered filled in.
    void profileDialogClearCancelArrowsAndRememberedChoice() {
        WorkingState state = fourProfiles();
        hydrovet::platform::RecordingUi ui;
        RecordedBuilds builds;
        ProfileDialogWindow dialog(state, ui, selection::ProfileDialogOrigin::AfterExtraction, builds.builders());
        QCOMPARE(dialog.clearButton()->text(), QStringLiteral("C&lear"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));

        // The checked choice decides which box a list selection fills: with floodway checked, row
        // 3 puts "#FW" into the floodway box.
        dialog.choiceButton(selection::kFloodwayChoice)->click();
        dialog.profileList()->setCurrentRow(3);
        QCOMPARE(dialog.box(selection::kFloodwayChoice)->text(), QStringLiteral("#FW"));
        // Clear has to uncheck every choice, empty every box and drop the list selection, so
        // currentRow becomes -1.
        dialog.clearButton()->click();
        for (int k = 0; k < selection::kChoiceCount; ++k) {
            QVERIFY(!dialog.choiceButton(k)->isChecked());
            QCOMPARE(dialog.box(k)->text(), QString());
        }
        QCOMPARE(dialog.profileList()->currentRow(), -1);

        // Down from "100-year Profile" selects "Floodway Profile" (which fills the natural box),
        // Up from the first choice goes round to the last.
        dialog.choiceButton(selection::kNaturalChoice)->click();
        // Down moves to the next enabled choice and clicks it. Clicking floodway also fills the
        // natural box with the first profile, which is why "#PF 1" shows although no row was
        // picked.
        QTest::keyClick(dialog.choiceButton(selection::kNaturalChoice), Qt::Key_Down);
        QVERIFY(dialog.choiceButton(selection::kFloodwayChoice)->isChecked());
        QCOMPARE(dialog.box(selection::kNaturalChoice)->text(), QStringLiteral("#PF 1"));
        QTest::keyClick(dialog.choiceButton(selection::kFloodwayChoice), Qt::Key_Down);
        QVERIFY(dialog.choiceButton(selection::kTenYearChoice)->isChecked());
        QVERIFY(!dialog.choiceButton(selection::kFloodwayChoice)->isChecked());
        // Up from index 0 wraps round to the last choice, kChoiceCount - 1.
        QTest::keyClick(dialog.choiceButton(selection::kNaturalChoice), Qt::Key_Up);
        QVERIFY(dialog.choiceButton(selection::kChoiceCount - 1)->isChecked());

        // Cancel rejects the dialog without touching the state or running a builder, so
        // profileSelectionDone stays false.
        dialog.cancelButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!state.profileSelectionDone);
        QVERIFY(builds.built.isEmpty());

        // A remembered choice fills the dialog as the clicks would; "OK" confirms it at once.
        RememberedChoice floodway;
        // Only the floodway name is set. preselect returns true because the name is in the report,
        // and it fills the natural box with the first profile, as a click on floodway would.
        floodway.floodway = "#FW";
        ProfileDialogWindow again(state, ui, selection::ProfileDialogOrigin::AfterExtraction, builds.builders());
        QVERIFY(again.preselect(floodway));
        QVERIFY(again.choiceButton(selection::kFloodwayChoice)->isChecked());
        QCOMPARE(again.box(selection::kNaturalChoice)->text(), QStringLiteral("#PF 1"));
        QCOMPARE(again.box(selection::kFloodwayChoice)->text(), QStringLiteral("#FW"));
        again.okButton()->click();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        // On "OK" the names become 1-based positions: "#PF 1" is row 0 and becomes 1, "#FW" is row
        // 3 and becomes 4. RememberedChoice::of reads the names back from those numbers.
        QCOMPARE(state.naturalProfile, std::int16_t(1));
        QCOMPARE(state.floodwayProfile, std::int16_t(4));
        QCOMPARE(RememberedChoice::of(state).floodway, std::string("#FW"));
        QCOMPARE(RememberedChoice::of(state).natural, std::string("#PF 1"));

        RememberedChoice multiple;
        // The remembered names fill the boxes from the ten-year choice onward in order: "#PF 1"
        // goes to kTenYearChoice and "#PF 3" to the one after it.
        multiple.multiple = {"#PF 1", "#PF 3"};
        // The same state is reused, now opened as the Select Profile command and not after an
        // extraction.
        ProfileDialogWindow third(state, ui, selection::ProfileDialogOrigin::SelectProfileCommand, builds.builders());
        QVERIFY(third.preselect(multiple));
        QCOMPARE(third.box(selection::kTenYearChoice)->text(), QStringLiteral("#PF 1"));
        QCOMPARE(third.box(selection::kTenYearChoice + 1)->text(), QStringLiteral("#PF 3"));
        third.okButton()->click();
        QVERIFY(state.multipleProfileMode);
        QCOMPARE(RememberedChoice::of(state).multiple, (std::vector<std::string>{"#PF 1", "#PF 3"}));

        // A remembered profile the report no longer has is not offered.
        RememberedChoice gone;
        // "#PF 9" is not among profileNames, so preselect returns false, leaves every box empty
        // and shows no message.
        gone.natural = "#PF 9";
        ProfileDialogWindow fourth(state, ui, selection::ProfileDialogOrigin::SelectProfileCommand, builds.builders());
        QVERIFY(!fourth.preselect(gone));
        QCOMPARE(fourth.box(selection::kNaturalChoice)->text(), QString());
        QVERIFY(ui.messages.empty());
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
        // Row 1 is "#PF 2", whose profileEncroached entry is false, so the next "OK" has to refuse
        // it.
        dialog.profileList()->setCurrentRow(1);
        QCOMPARE(dialog.box(selection::kFloodwayChoice)->text(), QStringLiteral("#PF 2"));
        dialog.okButton()->click();
        QCOMPARE(texts(ui), QStringList{"The Floodway Profile must have Encroachment."});
        QCOMPARE(ui.messages.back().icon, Icon::Information);
        // result() still holds QDialog's initial value, which equals Rejected, so the dialog was
        // neither accepted nor closed. No profile is stored and no builder runs.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(state.floodwayProfile, std::int16_t(0));
        QVERIFY(builds.built.isEmpty());

        // The encroached profile is taken.
        dialog.profileList()->setCurrentRow(3);
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(state.naturalProfile, std::int16_t(1));
        QCOMPARE(state.floodwayProfile, std::int16_t(4));
        // The stored floodway name is "FW", without the leading '#' of the list entry "#FW".
        QCOMPARE(state.floodwayProfileName, std::string("FW"));
        QVERIFY(state.profileSelectionDone);
        QVERIFY(!state.multipleProfileMode);
        QCOMPARE(builds.built, QStringList{"nt"});
        // The count is still one: the accepted "OK" adds no message of its own.
        QCOMPARE(ui.messages.size(), std::size_t(1));

        // Multiple profiles: a box of the group clears the natural and floodway choices; the same
        // profile twice is refused.
        ProfileDialogWindow again(state, ui, selection::ProfileDialogOrigin::SelectProfileCommand, builds.builders());
        // Checking a choice of the multiple-profile group clears the natural and floodway choices
        // from the earlier selection.
        again.choiceButton(selection::kTenYearChoice)->click();
        // The signal is emitted directly because a list click fills the box of the checked choice.
        // Row 0 goes into both the ten-year and the fifty-year box, which sets up the duplicate.
        emit again.profileList()->itemClicked(again.profileList()->item(0));
        again.choiceButton(selection::kFiftyYearChoice)->click();
        emit again.profileList()->itemClicked(again.profileList()->item(0));
        QCOMPARE(again.box(selection::kTenYearChoice)->text(), QStringLiteral("#PF 1"));
        QCOMPARE(again.box(selection::kFiftyYearChoice)->text(), QStringLiteral("#PF 1"));
        QVERIFY(!again.choiceButton(selection::kTenYearChoice)->isChecked());
        // The choices are exclusive: checking fifty-year unchecked ten-year, while its box kept
        // its text.
        QVERIFY(again.choiceButton(selection::kFiftyYearChoice)->isChecked());
        again.okButton()->click();
        QCOMPARE(texts(ui).last(), QStringLiteral("You must not select same profile twice."));
        QCOMPARE(again.result(), int(QDialog::Rejected));
        // A click while fifty-year is still checked replaces its "#PF 1" with "#PF 3", which
        // removes the duplicate.
        emit again.profileList()->itemClicked(again.profileList()->item(2));
        again.okButton()->click();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QVERIFY(state.multipleProfileMode);
        // selectedProfiles holds 1-based numbers from index 1 on: row 0 gives 1 and row 2 gives 3.
        QCOMPARE(state.selectedProfiles[1], std::int16_t(1));
        QCOMPARE(state.selectedProfiles[2], std::int16_t(3));
        // Only "multiprofile" is added by this "OK"; the "nt" before it comes from the first
        // dialog.
        QCOMPARE(builds.built, (QStringList{"nt", "multiprofile"}));
    }

    // The close box keeps an earlier confirmed choice (Select Profile) and leaves none after an
    // extraction.
    void profileDialogCancel() {
        WorkingState state = fourProfiles();
        hydrovet::platform::RecordingUi ui;
        RecordedBuilds builds;
        // An earlier confirmed selection at work stage 2, which the Select Profile path has to
        // keep.
        state.naturalProfile = 1;
        state.floodwayProfile = 4;
        state.profileSelectionDone = true;
        state.workStage = 2;
        {
            // The dialog lives in its own block, so it is gone before profileDialogClosed runs.
            // Its clicks and the Escape change nothing, since only an accepted "OK" writes the
            // state.
            ProfileDialogWindow dialog(state, ui, selection::ProfileDialogOrigin::SelectProfileCommand,
                                       builds.builders());
            dialog.choiceButton(selection::kNaturalChoice)->click();
            dialog.profileList()->setCurrentRow(2);
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // profileDialogClosed takes only the state, so keeping the choice here and dropping it
        // below comes from workStage 2 versus 1.
        selection::profileDialogClosed(state);
        QCOMPARE(state.naturalProfile, std::int16_t(1));
        QCOMPARE(state.floodwayProfile, std::int16_t(4));
        QVERIFY(state.profileSelectionDone);
        QCOMPARE(state.workStage, std::int16_t(2));

        // Stage 1 is the state just after an extraction. Closing there resets the profile numbers
        // left from above to 0 and marks the selection as not done.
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
        // Each row gives the value already in the state, the text typed, the value expected
        // afterwards and the panel text expected afterwards.
        QTest::addColumn<float>("before");
        QTest::addColumn<QString>("typed");  // empty: Escape instead of "OK"
        QTest::addColumn<float>("after");
        QTest::addColumn<QString>("panel");  // "<none>": the panel is not changed
        QTest::newRow("ok, a number") << 0.0f << "0.25" << 0.25f << "Surcharge: 0.25";
        // Text that is not a number, zero and negative numbers all fall back to 1 without setting
        // the panel; only a positive number is taken as typed.
        QTest::newRow("ok, text becomes 1") << 0.5f << "abc" << 1.0f << "<none>";
        QTest::newRow("ok, zero becomes 1") << 0.5f << "0" << 1.0f << "<none>";
        QTest::newRow("ok, negative becomes 1") << 0.5f << "-0.5" << 1.0f << "<none>";
        QTest::newRow("cancel keeps the earlier value") << 0.2f << "" << 0.2f << "<none>";
        // Cancelling from 0 still leaves 1, the value the box shows when the state holds 0.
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
        // The box shows "1" for an unset value, or the value through QString::number: 0.2f becomes
        // the double 0.20000000298..., printed as "0.2" at the default six significant digits.
        QCOMPARE(dialog.box()->text(), before == 0.0f ? QStringLiteral("1") : QString::number(double(before)));
        QCOMPARE(dialog.surchargeList()->count(), 10);
        // An empty typed text selects the Escape path of the row.
        if (typed.isEmpty()) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        } else {
            dialog.box()->setText(typed);
            dialog.okButton()->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(state.allowableSurcharge, after);
        // panelText is empty unless a valid "OK" set it, as "Surcharge: 0.25" for the typed
        // "0.25".
        QCOMPARE(dialog.panelText() ? QString::fromStdString(*dialog.panelText()) : QStringLiteral("<none>"), panel);
        QVERIFY(ui.messages.empty());
    }

    void surchargeList() {
        WorkingState state;
        hydrovet::platform::RecordingUi ui;
        SurchargeDialogWindow dialog(state, ui);
        QStringList values;
        for (int k = 0; k < dialog.surchargeList()->count(); ++k) {
            // Each click copies that item's value into the box. The expected list shows that
            // several items share a value, so the box text alone cannot tell which item was
            // clicked.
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
        // The program file only has to exist, so it is written empty.
        const std::string program = (dir / "ras.exe").string();
        hydrovet::test::writeFile(program, "");
        const std::string projects = dir.path().string();
        hydrovet::platform::RecordingUi ui;
        hydrovet::platform::ScriptedFileChooser chooser;

        {
            WorkingState state;
            // "no" and "NO" are stored, and the dialog shows both fields empty.
            auto settings = storedSetup("no", "NO");
            // The last argument runs any sub-dialog the setup dialog opens; this one rejects it at
            // once.
            SetupDialog dialog(state, settings, ui, chooser, [](QDialog& d) { d.reject(); });
            QCOMPARE(dialog.windowTitle(), QStringLiteral("HEC-RAS Program Setup"));
            QCOMPARE(dialog.hecRasField()->text(), QString());  // "no" in any case is not shown
            QCOMPARE(dialog.defaultDirField()->text(), QString());
            QVERIFY(dialog.hecRasField()->isReadOnly());

            // The scripted chooser returns its queued answer to the next browse click and records
            // the request, which is how the file filter gets checked.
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

            // This "OK" is on the first dialog, whose directory field stayed empty: the empty
            // field is saved as "No", and the program path goes both into the store and into
            // state.hecRasPath.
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
            // Makes sure "gone" does not exist before it is stored as the directory.
            fs::remove_all(dir / "gone");
            // A directory that no longer exists, beside a good program path.
            auto bad = storedSetup(program, (dir / "gone").string());
            SetupDialog refused(state, bad, ui, chooser);
            // The bad directory gives a Critical message, empties only its own field, keeps the
            // dialog open and leaves both stored keys as they were, although the program path was
            // good.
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
            // Rejecting saves nothing, so the store still holds the program path that the field no
            // longer shows.
            dialog.reject();
            QCOMPARE(stored(settings, "HECRAS"), QString::fromStdString(program));
            QCOMPARE(stored(settings, "DefaultDir"), QString::fromStdString(projects));
        }
    }

    void selectDirDialog() {
        hydrovet::test::TempDir dir;
        WorkingState state;
        // The directory dialog starts from state.defaultDir and writes its result only into the
        // SetupFields it was given.
        state.defaultDir = dir.path().string();
        hydrovet::app::SetupFields fields;
        fields.defaultDir = "before";
        {
            SelectDirDialog dialog(state, fields);
            QCOMPARE(dialog.selectedDirectory()->text(), QString::fromStdString(dir.path().string()));
            dialog.selectedDirectory()->setText(QString::fromStdString((dir / "missing").string()));
            // A path that is not a directory leaves fields.defaultDir at "before".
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
            // With the initial existing directory untouched, "OK" copies it into the fields.
            dialog.okButton()->click();
            QCOMPARE(fields.defaultDir, dir.path().string());
        }
    }

    // The About dialog shows the build's own version and the platform it runs on; "System
    // Info..." shows what the program runs with, and starts the platform's viewer where there is one.
    void aboutDialog() {
        hydrovet::test::TempDir dir;
        // The support files include check.mdb, which the System Info text reports with its size
        // and which a later step removes.
        hydrovet::test::copySupportFiles(dir.path());
        hydrovet::platform::RecordingUi ui;
        hydrovet::platform::RecordingLauncher launcher;
        // The registry starts empty, so no viewer is offered until a value is set below.
        hydrovet::app::MemoryMachineRegistry registry;
        QStringList infoTexts;
        bool viewerOffered = false;
        // An optional action run on the information window before its "OK" is pressed; each step
        // below sets it to what it needs.
        std::function<void(SystemInfoDialog&)> onInfo;
        // Replaces showing the dialog modally: it checks that a SystemInfoDialog was opened,
        // records its text and whether the viewer button is shown, then closes it.
        auto showModal = [&](QDialog& dialog) {
            auto* info = qobject_cast<SystemInfoDialog*>(&dialog);
            QVERIFY(info);
            QCOMPARE(info->windowTitle(), QStringLiteral("System Information"));
            infoTexts << info->text();
            viewerOffered = !info->viewerButton()->isHidden();
            if (onInfo) onInfo(*info);
            info->okButton()->click();
        };
        AboutDialog dialog(registry, launcher, ui, dir.path(), showModal);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About HYDROVET program"));
        const QString version = QString::fromStdString(std::string(hydrovet::common::programVersion()));
        const QString date = QString::fromStdString(std::string(hydrovet::common::buildDate()));
        // versionLine is static, and the two patterns tie the version to three dot-separated
        // numbers and the date to YYYY-MM-DD.
        QCOMPARE(AboutDialog::versionLine(), "Version " + version + ", built " + date);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(date).hasMatch());
        // The labels are found by their object names, so renaming either object breaks these
        // lookups.
        QCOMPARE(dialog.findChild<QLabel*>("versionLine")->text(), AboutDialog::versionLine());
        QCOMPARE(dialog.findChild<QLabel*>("platformLine")->text(),
                 "Running on " + QSysInfo::prettyProductName() + ", " + QSysInfo::currentCpuArchitecture() + ", with Qt " +
                     QString::fromLatin1(qVersion()));
        QCOMPARE(dialog.systemInfoButton()->text(), QStringLiteral("&System Info..."));

        // No system information viewer here: the window lists what the program runs with.
        dialog.systemInfoButton()->click();
        const QString database = QString::fromStdString((dir.path() / "check.mdb").string());
        // The size is formatted with the C locale, so the expected text does not depend on the
        // locale of the test machine.
        const QString size = QLocale::c().toString(static_cast<qulonglong>(QFileInfo(database).size()));
        QCOMPARE(infoTexts, QStringList{
            "Program: HYDROVET " + version + ", built " + date + "\n"
            "Qt: " + QString::fromLatin1(qVersion()) + " (built with " QT_VERSION_STR ")\n"
            "Platform: " + QSysInfo::prettyProductName() + ", " + QSysInfo::currentCpuArchitecture() +
            ", window system " + QGuiApplication::platformName() + "\n"
            "Application directory: " + QString::fromStdString(dir.path().string()) + "\n"
            "Check database: " + database + ", " + size + " bytes"});
        QVERIFY(!viewerOffered);
        QVERIFY(ui.messages.empty());

        // "&Copy" puts the lines on the clipboard.
        onInfo = [](SystemInfoDialog& info) { info.copyButton()->click(); };
        dialog.systemInfoButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), infoTexts.back());

        // Without a check database the window says it is missing.
        std::filesystem::remove(dir.path() / "check.mdb");
        onInfo = {};
        dialog.systemInfoButton()->click();
        QVERIFY(infoTexts.back().endsWith("Check database: " + database + " (missing)"));

        // Where the registry names the system information viewer, the window offers it.
        const std::string viewer = (dir / "msinfo32").string();
        // Setting this registry value makes the viewer button visible. Its click asks the launcher
        // to start that path, recorded as "start " followed by the path.
        registry.values["SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH"] = viewer;
        onInfo = [](SystemInfoDialog& info) { info.viewerButton()->click(); };
        dialog.systemInfoButton()->click();
        QVERIFY(viewerOffered);
        QCOMPARE(launcher.calls, std::vector<std::string>{"start " + viewer});
        QVERIFY(ui.messages.empty());
        // A viewer that does not start: the message of old.
        launcher.startSucceeds = false;
        dialog.systemInfoButton()->click();
        QCOMPARE(texts(ui), QStringList{"System Information Is Unavailable At This Time"});
        QCOMPARE(ui.messages.back().icon, Icon::Information);

        // "OK" is the default button and accepts; Escape on a fresh dialog rejects it.
        QVERIFY(dialog.okButton()->isDefault());
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        AboutDialog escaped(registry, launcher, ui, dir.path(), showModal);
        QTest::keyClick(&escaped, Qt::Key_Escape);
        QCOMPARE(escaped.result(), int(QDialog::Rejected));
    }

    void projectInfoDialog() {
        hydrovet::app::ProjectInformation info{"/s/creek.prj", "/s/creek.p01", "/s/creek.g01", "/s/creek.f01",
                                               "/s/creek.p01.hdf"};
        // The five fields are shown in the order of the ProjectInformation members and are all
        // read-only.
        ProjectInfoDialog dialog(info);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("HECRAS Project Information: "));
        QStringList fields;
        for (int k = 0; k < 5; ++k) {
            fields << dialog.field(k)->text();
            QVERIFY(dialog.field(k)->isReadOnly());
        }
        QCOMPARE(fields, (QStringList{"/s/creek.prj", "/s/creek.p01", "/s/creek.g01", "/s/creek.f01", "/s/creek.p01.hdf"}));
        QCOMPARE(dialog.exitButton()->text(), QStringLiteral("&Exit"));
        dialog.exitButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // The dialog is as wide as its longest text needs, so that nothing is cut off.
        info.source = "Not extracted yet: Extract reads /s/study/creek.rep or /s/study/creek.p01.hdf, the newer of the two";
        ProjectInfoDialog wide(info);
        // The window is shown and exposed so that the layout gives the field its real width; the
        // failure message prints that width.
        wide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wide));
        QLineEdit* source = wide.field(4);
        QVERIFY2(source->contentsRect().width() >= source->fontMetrics().horizontalAdvance(source->text()),
                 qPrintable(QString::number(source->contentsRect().width())));
    }

    // The progress window runs the extraction on a worker thread when it shows: each step's value
    // and label shown on the window's thread as it starts, messages passed on, closed at the end.
    void progressWindow() {
        WorkingState state;
        hydrovet::platform::RecordingUi ui;
        QStringList seen;
        bool offTheWindowThread = false;
        // The work runs on a worker thread: it reports two steps, passes on a Critical message and
        // marks the extraction as failed. The value 110 shows that a value above 100 reaches the
        // bar unchanged.
        ProgressWindow progress(state, ui, [&](WorkingState& s, hydrovet::platform::Ui& u) {
            offTheWindowThread = QThread::currentThread() != QCoreApplication::instance()->thread();
            u.progress(5, "Get Report Data");
            u.progress(110, "Create Structure Order");
            u.message("ERROR: createStrucOrder()", Icon::Critical);
            s.extractionFailed = true;
        });
        // stepShown has to arrive on the window's thread, which shows that steps reported on the
        // worker are passed across threads.
        QObject::connect(&progress, &ProgressWindow::stepShown, [&](int value, const QString& label) {
            QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
            seen << QString::number(value) + " " + label;
        });
        QCOMPARE(progress.windowTitle(), QStringLiteral("Data Extraction"));
        QCOMPARE(progress.stepLabel(), QString());
        QCOMPARE(progress.cancelButton()->text(), QStringLiteral("Cancel"));
        // exec() returns Accepted once the work returns, even after a failed run.
        QCOMPARE(progress.exec(), int(QDialog::Accepted));
        QVERIFY(offTheWindowThread);
        QCOMPARE(seen, (QStringList{"5 Get Report Data", "110 Create Structure Order"}));
        QCOMPARE(progress.barValue(), 110);
        QCOMPARE(texts(ui), QStringList{"ERROR: createStrucOrder()"});
        QCOMPARE(ui.messages.back().icon, Icon::Critical);
        QVERIFY(progress.barVisible());  // a failed run leaves the bar where it stopped
        QVERIFY(!progress.running());
    }

    // Cancel, Escape and the close button ask the running extraction to stop; the window answers
    // events meanwhile, says "Cancelling..." and closes once the extraction has stopped.
    void progressWindowCancels() {
        struct Way {
            // A label for the failure message and the way this run asks the extraction to stop.
            const char* name;
            std::function<void(ProgressWindow&)> ask;
        };
        const Way ways[] = {
            {"Cancel", [](ProgressWindow& w) { w.cancelButton()->click(); }},
            {"Escape", [](ProgressWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
            {"close button", [](ProgressWindow& w) { QVERIFY(!w.close()); }},
        };
        for (const Way& way : ways) {
            WorkingState state;
            hydrovet::platform::RecordingUi ui;
            // Atomic because it is written on the worker thread and read here after exec()
            // returns.
            std::atomic<bool> stopped{false};
            ProgressWindow progress(state, ui, [&](WorkingState&, hydrovet::platform::Ui& u) {
                u.progress(5, "Get Report Data");
                QElapsedTimer guard;
                // The 20-second guard ends the loop if no stop request ever arrives, so a broken
                // cancel fails the test and does not hang it.
                guard.start();
                // The reader asks between its batches of rows whether to stop.
                while (!u.cancelRequested() && guard.elapsed() < 20000) {
                    // 40 of 100 with 1234 lines is reported again and again, which the window
                    // turns into "40 % of the report read, 1,234 lines, " followed by the time.
                    u.stepProgress(40, 100, 1234);
                    QThread::msleep(5);
                }
                stopped = u.cancelRequested();
            });
            int ticks = 0;
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
            // A 1 ms timer that counts turns of the window's event loop.
            ticker.start(1);
            // Runs when the first step is shown. The QTRY waits spin the event loop, which shows
            // that the window keeps answering events while the extraction runs.
            QObject::connect(&progress, &ProgressWindow::stepShown, [&](int, const QString&) {
                // The reader's progress comes while the window's thread is free to show it.
                QTRY_VERIFY(progress.readerText().startsWith(QStringLiteral("40 % of the report read, 1,234 lines, ")));
                const int before = ticks;
                QTRY_VERIFY(ticks > before + 2);  // events keep running
                // After the request the label reads "Cancelling..." and Cancel is disabled, but
                // exec() returns only once the worker sees cancelRequested and stops.
                way.ask(progress);
                QCOMPARE(progress.stepLabel(), QStringLiteral("Cancelling..."));
                QVERIFY(!progress.cancelButton()->isEnabled());
            });
            QCOMPARE(progress.exec(), int(QDialog::Accepted));
            QVERIFY2(stopped, way.name);
            QVERIFY2(progress.cancelRequestedByReviewer(), way.name);
            QVERIFY2(ui.messages.empty(), way.name);
        }
        // 1 of 3 gives 33 %, with the fraction cut and not rounded; 48213 lines get a group
        // separator; 45000 ms is 45 s, shown as "0:45".
        QCOMPARE(hydrovet::gui::readerProgressText(1, 3, 48213, 45000), QStringLiteral("33 % of the report read, 48,213 lines, 0:45"));
        // 3727000 ms is 3727 s, which is 1 h 2 min 7 s and gives "1:02:07"; 723000 ms is 723 s, 12
        // min 3 s, shown as "12:03" with no hour part.
        QCOMPARE(hydrovet::gui::elapsedText(3727000), QStringLiteral("1:02:07"));
        QCOMPARE(hydrovet::gui::elapsedText(723000), QStringLiteral("12:03"));
    }

    // Message boxes show their text as plain text, whatever it looks like, with CR LF as line
    // breaks; the busy pointer is a state, not a count.
    void qtUiMessagesAndPointer() {
        QWidget parent;
        QtUi ui(&parent);
        QString shownText;
        int shownFormat = -1;
        QString shownTitle;
        // The blocking call opens a modal box, so the answer has to be scheduled before it. The
        // zero-delay timer fires inside the box's own event loop, records its text, format and
        // title, and presses the button.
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
        // CR LF becomes LF, and the tags stay literal text because the box uses PlainText. The
        // title falls back to "HYDROVET".
        ui.message("The file - C:\\<b>Study</b>\\creek.nt is missing...\r\nsecond line", Icon::Exclamation);
        QCOMPARE(shownText, QStringLiteral("The file - C:\\<b>Study</b>\\creek.nt is missing...\nsecond line"));
        QCOMPARE(shownFormat, int(Qt::PlainText));
        QCOMPARE(shownTitle, QStringLiteral("HYDROVET"));
        answer(QMessageBox::Yes);
        // askYesNo returns true for Yes, and markup in the question is also shown as plain text.
        QVERIFY(ui.askYesNo("<i>Use</i> the default?", Icon::None));
        QCOMPARE(shownFormat, int(Qt::PlainText));
        answer(QMessageBox::No);
        // A third argument replaces the default title.
        QVERIFY(!ui.askYesNo("Again?", Icon::None, "Title"));
        QCOMPARE(shownTitle, QStringLiteral("Title"));

        // Qt stacks override cursors, so setting busy twice must not push two. A single
        // setBusy(false) then leaves no override cursor at all.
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
        // The platform it runs on and the build's own version and date.
        QCOMPARE(splash.platformLine(), QSysInfo::prettyProductName() + ", " + QSysInfo::currentCpuArchitecture());
        QCOMPARE(splash.versionLine(), "Version: " + QString::fromStdString(std::string(hydrovet::common::programVersion())) +
                                           ", built " + QString::fromStdString(std::string(hydrovet::common::buildDate())));
        QVERIFY(!splash.platformLine().contains(QStringLiteral("Windows 98")));
        // The splash closes by itself after 3000 ms once started, unless a key or click ends it
        // earlier.
        QCOMPARE(splash.timer().interval(), 3000);
        QSignalSpy finished(&splash, &SplashWindow::finished);
        splash.start();
        QVERIFY(splash.timer().isActive());
        // A key press emits finished once, hides the window and stops the timer.
        QTest::keyClick(&splash, Qt::Key_Space);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.timer().isActive());
        // A click after finishing emits nothing more, so finished stays at one.
        QTest::mouseClick(&splash, Qt::LeftButton);
        QCOMPARE(finished.count(), 1);

        SplashWindow clicked;
        QSignalSpy clickedFinished(&clicked, &SplashWindow::finished);
        clicked.start();
        // A left click on a fresh splash ends it just as a key press does.
        QTest::mouseClick(&clicked, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(clickedFinished.count(), 1);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The .moc include below
// supplies the meta-object code for DialogsTest, which is declared in this .cpp file.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
