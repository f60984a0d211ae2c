// The help window FrmInfo: picks inside it put their entry in front, its acceptance table, the
// limit of its text, "E&xit", and printing the help text to PDF.
#include <QtTest/QtTest>

#include <QLineEdit>
#include <QScreen>

#include <QMenuBar>
#include <QTemporaryDir>

#include <filesystem>

#include "gui/help_window.h"
#include "gui/find_bar.h"
#include "gui/pick_text_edit.h"
#include "platform/ui.h"
#include "viewer/message_lookup.h"
#include "viewer_test_support.h"

using hydrovet::gui::FrmInfo;
using hydrovet::gui::PickTextEdit;
using hydrovet::platform::Icon;
using hydrovet::platform::RecordingUi;
using hydrovet::viewer::pickCode;
using namespace viewer_test;

namespace {

const QString kXsEntry = QStringLiteral(" Flags of the section listing\n See also NT RC 01 and ST IF 03.\n");
const QString kStEntry = QStringLiteral(" Ineffective flow at a structure\n");

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    RecordingUi ui_;
    std::unique_ptr<FrmInfo> help_;

    void selectAndRelease(const QString& needle, int length) {
        PickTextEdit* box = help_->textBox();
        const int at = box->toPlainText().indexOf(needle);
        QVERIFY2(at >= 0, qPrintable(needle));
        QTextCursor cursor(box->document());
        cursor.setPosition(at);
        cursor.setPosition(at + length, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(box, at + length - 1));
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        writeBytes(dir_.filePath("hydrovet.txt"), kMessageFile);
        ui_ = RecordingUi();
        help_ = std::make_unique<FrmInfo>(std::filesystem::path(dir_.filePath("hydrovet.txt").toStdString()), ui_);
    }
    void cleanup() { help_.reset(); }

    void captionMenuAndFont() {
        QCOMPARE(help_->windowTitle(), QStringLiteral("HYDROVET Help Message"));
        const auto menus = help_->findChild<QMenuBar*>()->actions();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
        QStringList items;
        for (QAction* a : menus[0]->menu()->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"&Print", "-", "E&xit"}));
        QVERIFY(help_->textBox()->isReadOnly());
        QVERIFY(QFontInfo(help_->textBox()->font()).fixedPitch());
    }

    void aPickFromTheReportReplacesTheText() {
        help_->setText(QStringLiteral("older text"));
        QVERIFY(help_->lookupFromReport(pickCode("XS SC 01")));
        QCOMPARE(help_->text(), kXsEntry);
        // The caption names the code it explains.
        QCOMPARE(help_->windowTitle(), QStringLiteral("HYDROVET Help Message - XS SC 01"));

        // A code without a number opens the window empty, explaining no code.
        QVERIFY(help_->lookupFromReport(pickCode("XS SC")));
        QCOMPARE(help_->text(), QString());
        QCOMPARE(help_->windowTitle(), QStringLiteral("HYDROVET Help Message"));
        QVERIFY(ui_.messages.empty());
    }

    void aReportPickWhoseEntryIsCutShortShowsWhatWasRead() {
        QVERIFY(!help_->lookupFromReport(pickCode("CV TF 01")));
        QCOMPARE(help_->text(), QStringLiteral(" Culvert type of flow, cut short\n"));
        QCOMPARE(ui_.messages.size(), std::size_t(1));
        QCOMPARE(ui_.messages[0].text, std::string("No Message found."));
        QCOMPARE(ui_.messages[0].icon, Icon::Information);
    }

    void picksInsideTheWindowPutTheirEntryInFront() {
        help_->show();
        QVERIFY(help_->lookupFromReport(pickCode("XS SC 01")));

        // "ST IF 03" is picked by selecting it in the text: its entry comes first.
        selectAndRelease(QStringLiteral("ST IF 03"), 8);
        QCOMPARE(help_->textBox()->pickedText(), QStringLiteral("ST IF 03"));
        QCOMPARE(help_->text(), kStEntry + QStringLiteral("  ") + kXsEntry);
        QCOMPARE(help_->windowTitle(), QStringLiteral("Help Menu - ST IF 03"));

        // A double-click on the first word of a code in the help text picks the whole code.
        PickTextEdit* box = help_->textBox();
        const int at = box->toPlainText().indexOf(QStringLiteral("NT RC 01"));
        const QPoint point = pointAt(box, at);
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(box->pickedText(), QStringLiteral("NT RC 01"));
        QCOMPARE(help_->windowTitle(), QStringLiteral("Help Menu - NT RC 01"));
        QCOMPARE(help_->text(), QStringLiteral(" Overbank n value less than 0.035\n \n Compare with the land cover.\n  ") +
                                    kStEntry + QStringLiteral("  ") + kXsEntry);
        QVERIFY(ui_.messages.empty());
    }

    void picksThatFindNothingLeaveTheText() {
        help_->setText(QStringLiteral("NT RC 01 LW GD 01 BR PF 07 PF SW 01 ST IF"));
        const QString before = help_->text();

        // Not accepted in the help window: silently nothing.
        help_->lookupInHelp(QStringLiteral("LW GD 01"));
        help_->lookupInHelp(QStringLiteral("GD 01 BR"));
        QCOMPARE(help_->text(), before);
        QVERIFY(ui_.messages.empty());

        // Accepted but not in the message file: the message, and what was shown stays.
        for (const QString& code : {QStringLiteral("BR PF 07"), QStringLiteral("PF SW 01")}) {
            ui_.messages.clear();
            help_->lookupInHelp(code);
            QCOMPARE(help_->text(), before);
            QCOMPARE(ui_.messages.size(), std::size_t(1));
            QCOMPARE(ui_.messages[0].text, std::string("No Message found."));
        }
        QCOMPARE(help_->windowTitle(), QStringLiteral("HYDROVET Help Message"));

        // A code without a number: two blanks go in front, nothing is looked up.
        ui_.messages.clear();
        help_->lookupInHelp(QStringLiteral("ST IF"));
        QCOMPARE(help_->text(), QStringLiteral("  ") + before);
        QVERIFY(ui_.messages.empty());
    }

    void theTextNeverGrowsPastTheLimit() {
        const QString full(static_cast<qsizetype>(hydrovet::viewer::kHelpTextLimit - kStEntry.size() - 2),
                           QLatin1Char('x'));
        help_->setText(full);
        help_->lookupInHelp(QStringLiteral("ST IF 03"));  // exactly at the limit: accepted
        QCOMPARE(help_->text(), kStEntry + QStringLiteral("  ") + full);
        QVERIFY(ui_.messages.empty());

        const QString before = help_->text();
        help_->lookupInHelp(QStringLiteral("ST IF 03"));
        QCOMPARE(help_->text(), before);
        QCOMPARE(ui_.messages.size(), std::size_t(1));
        QCOMPARE(ui_.messages[0].text,
                 std::string("Too many messages in the message box.\r\nPlease exit from message box and restart it."));
        QCOMPARE(ui_.messages[0].icon, Icon::Exclamation);
    }

    // The window is sized to its entry, within the screen, and its lines wrap at its edge.
    void sizedToItsEntryAndWrapped() {
        QCOMPARE(help_->size(), QSize(FrmInfo::kLeastWidth, FrmInfo::kLeastHeight));
        QCOMPARE(help_->textBox()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(help_->textBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(help_->lookupFromReport(pickCode("XS SC 01")));
        // A short entry keeps the least size.
        QCOMPARE(help_->width(), FrmInfo::kLeastWidth);

        // A long entry: a window as wide as its longest line and as high as its lines, up to nine
        // tenths of the screen's width and four fifths of its height.
        QString longLines;
        for (int i = 0; i < 12; ++i) longLines += QStringLiteral(" Line %1 of a long entry, ").arg(i) + QString(60, QLatin1Char('w')) + QLatin1Char('\n');
        help_->setText(longLines);
        help_->lookupInHelp(QStringLiteral("ST IF 03"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize wanted = help_->textSize();
        QVERIFY2(help_->width() >= std::min(area.width() * 9 / 10, wanted.width()),
                 qPrintable(QStringLiteral("%1 for %2").arg(help_->width()).arg(wanted.width())));
        QVERIFY(help_->width() > FrmInfo::kLeastWidth);
        QVERIFY(help_->width() <= area.width() * 9 / 10);
        QVERIFY(help_->height() > FrmInfo::kLeastHeight);
        QVERIFY(help_->height() <= area.height() * 4 / 5);

        // Shown, it stands inside the screen, centred.
        help_->show();
        QVERIFY(QTest::qWaitForWindowExposed(help_.get()));
        QVERIFY(area.contains(help_->frameGeometry()));
        QVERIFY(std::abs(help_->frameGeometry().center().x() - area.center().x()) <= 2);

        // Exit brings it back to its least size.
        help_->exitAction()->trigger();
        QCOMPARE(help_->size(), QSize(FrmInfo::kLeastWidth, FrmInfo::kLeastHeight));
    }

    // Ctrl+F finds in the help text, Ctrl+G finds the next match, from the top again after the last.
    void findInTheHelp() {
        help_->show();
        QVERIFY(QTest::qWaitForWindowExposed(help_.get()));
        help_->setText(QStringLiteral("alpha beta\nAlpha gamma\ndelta"));
        QVERIFY(help_->findBar()->isHidden());
        QTest::keyClick(help_->textBox(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!help_->findBar()->isHidden());
        QTest::keyClicks(help_->findBar()->field(), QStringLiteral("alpha"));
        QTest::keyClick(help_->findBar()->field(), Qt::Key_Return);
        QCOMPARE(help_->textBox()->textCursor().selectionStart(), 0);
        QTest::keyClick(help_->findBar()->field(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(help_->textBox()->textCursor().selectionStart(), 11);  // "Alpha": case does not matter
        QVERIFY(help_->findBar()->findNext());                          // round to the top
        QCOMPARE(help_->textBox()->textCursor().selectionStart(), 0);
        QCOMPARE(help_->findBar()->status(), QString());
        help_->findBar()->field()->setText(QStringLiteral("omega"));
        QVERIFY(!help_->findBar()->findNext());
        QCOMPARE(help_->findBar()->status(), QStringLiteral("Not found."));
        QCOMPARE(help_->textBox()->textCursor().selectionStart(), 0);  // the cursor stays
        QTest::keyClick(help_->findBar()->field(), Qt::Key_Escape);
        QVERIFY(help_->findBar()->isHidden());
    }

    void exitForgetsTheText() {
        help_->show();
        QVERIFY(help_->lookupFromReport(pickCode("XS SC 01")));
        help_->lookupInHelp(QStringLiteral("ST IF 03"));
        QCOMPARE(help_->windowTitle(), QStringLiteral("Help Menu - ST IF 03"));
        help_->exitAction()->trigger();
        QVERIFY(!help_->isVisible());
        QCOMPARE(help_->text(), QString());
        QCOMPARE(help_->windowTitle(), QStringLiteral("HYDROVET Help Message"));
    }

    void printsDateTimeAndTheWholeText() {
        QVERIFY(help_->lookupFromReport(pickCode("XS SC 01")));
        help_->lookupInHelp(QStringLiteral("ST IF 03"));
        const QString pdf = dir_.filePath("help.pdf");
        QVERIFY(help_->printHelpTo(*pdfPrinter(pdf)));
        QCOMPARE(ui_.busyChanges, (std::vector<bool>{true, false}));
        QVERIFY(ui_.messages.empty());

        const QStringList lines = nonEmptyLines(pdfText(pdf));
        QCOMPARE(lines.size(), 4);
        // pdftotext joins runs of blanks; the exact two blanks are the core's helpPrintDateLine.
        QVERIFY2(QRegularExpression(QStringLiteral("^Date: \\S.*\\S\\s+Time: \\S.*$")).match(lines[0]).hasMatch(),
                 qPrintable(lines[0]));
        QCOMPARE(lines.mid(1), (QStringList{"Ineffective flow at a structure", "Flags of the section listing",
                                            "See also NT RC 01 and ST IF 03."}));
        QCOMPARE(pdfPages(pdf), 1);
    }

    void aPrinterThatCannotStartGivesTheError() {
        help_->setText(QStringLiteral("text"));
        QVERIFY(!help_->printHelpTo(*pdfPrinter(dir_.filePath("no/such/folder/help.pdf"))));
        QCOMPARE(ui_.messages.size(), std::size_t(1));
        QCOMPARE(ui_.messages[0].text, std::string("ERROR: printing..."));
        QCOMPARE(ui_.messages[0].icon, Icon::Exclamation);
        QCOMPARE(ui_.busyChanges, (std::vector<bool>{true, false}));
    }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
