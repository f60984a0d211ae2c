// The help of the program (F1): the document with its contents list, moving between topics,
// links kept inside the document, and the message when the help file is missing.
#include <QtTest/QtTest>

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>

#include <filesystem>

#include "gui/help_browser.h"
#include "platform/ui.h"

using hydrovet::gui::HelpBrowser;
using hydrovet::platform::Icon;
using hydrovet::platform::RecordingUi;

namespace fs = std::filesystem;

// Tests the program's help browser, each test working on its own copy of the delivered help files
// in a temporary directory. Before every test, init copies the help file and its contents file
// from the build's binary directory into that directory. Each test then calls HelpBrowser::open
// with that directory, a RecordingUi that collects messages, and a plain QWidget standing in for
// the main window. The tests check the result through the browser's contents tree, its text
// browser and scroll bar, and the recorded messages.
class HelpBrowserTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The temporary directory belongs to the test object, so every test uses the same directory.
    fs::path appDir() const { return dir_.path().toStdString(); }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        for (const char* name : {"hydrovet.hlp", "hydrovet.cnt"})
            fs::copy_file(fs::path(HYDROVET_BIN_DIR) / name, appDir() / name, fs::copy_options::overwrite_existing);
    }

    void f1ShowsTheDeliveredHelpWithItsContents() {
        RecordingUi ui;
        QWidget mainWindow;
        HelpBrowser* help = HelpBrowser::open(appDir(), ui, &mainWindow);
        QVERIFY(help);
        QVERIFY(ui.messages.empty());
        QVERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("HYDROVET Help"));

        // The contents list: the top-level topics in order, the checks with their sub-topics.
        QTreeWidget* contents = help->contents();
        QStringList top;
        for (int i = 0; i < contents->topLevelItemCount(); ++i) top << contents->topLevelItem(i)->text(0);
        QCOMPARE(top, (QStringList{"HYDROVET Help", "Getting started", "The checks", "The command line",
                                   "Where the findings go", "Reference"}));
        QTreeWidgetItem* checks = contents->topLevelItem(2);
        QStringList checkTopics;
        for (int i = 0; i < checks->childCount(); ++i) checkTopics << checks->child(i)->text(0);
        QCOMPARE(checkTopics, (QStringList{"NT check: Manning's n and transition losses", "XS check: cross sections",
                                           "Floodway check", "Structure check", "Multiple profile check",
                                           "Message codes"}));
        // The fourth check topic, "Structure check", carries three sub-topics of its own.
        QCOMPARE(checks->child(3)->childCount(), 3);

        // The document is the real help, rendered, not the file's markup.
        const QString text = help->browser()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Preparing the HEC-RAS report")));
        QVERIFY(text.contains(QStringLiteral("hydrovet-cli --natural 1 --floodway 4 --surcharge 0.5 --check fw,br creek.prj")));
        QVERIFY(!text.contains(QStringLiteral("<h2>")));

        // A second F1 raises the same window.
        QCOMPARE(HelpBrowser::open(appDir(), ui, &mainWindow), help);
        QCOMPARE(mainWindow.findChildren<HelpBrowser*>().size(), 1);
    }

    void choosingATopicScrollsToIt() {
        RecordingUi ui;
        QWidget mainWindow;
        HelpBrowser* help = HelpBrowser::open(appDir(), ui, &mainWindow);
        QVERIFY(help);
        help->resize(700, 400);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QScrollBar* bar = help->browser()->verticalScrollBar();
        // The document starts scrolled to the top, so any later move to a topic shows as a larger
        // value.
        QCOMPARE(bar->value(), 0);

        QTreeWidgetItem* findings = help->contents()->topLevelItem(4);
        QCOMPARE(findings->text(0), QStringLiteral("Where the findings go"));
        const QRect rect = help->contents()->visualItemRect(findings);
        QTest::mouseClick(help->contents()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        // This position is kept so that moving to the earlier "start" topic must give a smaller
        // value.
        const int atFindings = bar->value();
        QVERIFY(atFindings > 0);

        help->showTopic(QStringLiteral("start"));
        QVERIFY(bar->value() < atFindings);
        // Showing a topic by its anchor also selects the matching entry in the contents list.
        QCOMPARE(help->contents()->currentItem()->text(0), QStringLiteral("Getting started"));

        // A link inside the document moves within it; a link outside is not followed.
        emit help->browser()->anchorClicked(QUrl(QStringLiteral("#cli")));
        QCOMPARE(help->contents()->currentItem()->text(0), QStringLiteral("The command line"));
        const int atCli = bar->value();
        QVERIFY(atCli > 0);
        // The source is kept so the two outside links can be shown to change neither the document
        // nor the scroll position.
        const QUrl before = help->browser()->source();
        emit help->browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/#start")));
        emit help->browser()->anchorClicked(QUrl(QStringLiteral("other.html#start")));
        QCOMPARE(bar->value(), atCli);
        QCOMPARE(help->browser()->source(), before);
    }

    void aMissingHelpFileSaysSo() {
        // Only the help file is removed; the contents file stays in place.
        fs::remove(appDir() / "hydrovet.hlp");
        RecordingUi ui;
        QWidget mainWindow;
        // With the help file gone, open returns null and reports the missing file once, as
        // information.
        QVERIFY(!HelpBrowser::open(appDir(), ui, &mainWindow));
        QCOMPARE(ui.messages.size(), std::size_t(1));
        QCOMPARE(ui.messages[0].text, std::string("Oneline Help file for this program is missing."));
        QCOMPARE(ui.messages[0].icon, Icon::Information);
        // No half-built browser is left parented to the main window.
        QVERIFY(mainWindow.findChildren<HelpBrowser*>().isEmpty());
    }
};

// QTEST_MAIN creates the application and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(HelpBrowserTest)
#include "help_browser_test.moc"
