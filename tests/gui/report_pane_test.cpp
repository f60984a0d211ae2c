// The report pane: showing a report, picking codes with the mouse, the missing report, the pane
// never writing the file, and printing the report to PDF.
#include <QtTest/QtTest>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>

#include "gui/help_window.h"
#include "gui/pick_text_edit.h"
#include "gui/report_pane.h"
#include "platform/ui.h"
#include "viewer/message_lookup.h"
#include "viewer/report_view.h"
#include "viewer_test_support.h"

using hydrovet::gui::FrmInfo;
using hydrovet::gui::PickTextEdit;
using hydrovet::gui::ReportPane;
using hydrovet::platform::Icon;
using hydrovet::platform::RecordingUi;
using namespace viewer_test;
namespace fs = std::filesystem;

namespace {

// A check report as the checks write it: CR LF, a tab, an 8-bit character.
const QByteArray kReport =
    "                           HYDROVET Program: NT Check\r\n"
    "\r\n"
    "RS:      1234.5 \r\n"
    "NT RC 01 Overbank n value less than 0.035\r\n"
    "BR PF 07  Pressure flow; see XS SC 01 for the flags\r\n"
    "LW GD 01  Lateral weir\tflow\r\n"
    "MO GS 01  Multiple opening\r\n"
    "ST IF 03  Ineffective flow, 5 ft\xb3/s\r\n"
    "---END---\r\n";

// Records what `runPick` saw. `shown` stays false when the help window was not visible at the
// moment the timer fired.
struct HelpShown {
    bool shown = false;
    QString text;
    QString caption;
};

}  // namespace

// `init` builds a fresh report, message file and pane before each slot, and `cleanup` destroys the
// pane after it.
class ReportPaneTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The path of the NT report written into the temporary folder. Tests compare the status text
    // and signals against this path.
    QString reportPath_;
    // Collects the message boxes the pane raises instead of showing them, so tests can assert on
    // their text and icon.
    RecordingUi ui_;
    std::unique_ptr<ReportPane> pane_;

    // The temporary folder serves as the pane's application folder, so help entries are read from
    // the `hydrovet.txt` that `init` writes there.
    std::filesystem::path appDir() const { return dir_.path().toStdString(); }

    // Runs `action`; when it opens the help window modally, records what the window shows and
    // closes it.
    HelpShown runPick(const std::function<void()>& action) {
        // A zero-interval single-shot timer only fires once an event loop runs. When `action`
        // opens the help window modally, the timer fires inside that window's loop, records its
        // text and caption, and rejects it so `action` can return.
        HelpShown seen;
        FrmInfo* help = pane_->helpWindow();
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, help, [&seen, help] {
            // If the timer fires while no help window is up, nothing is recorded and `shown` stays
            // false.
            if (!help->isVisible()) return;
            seen.shown = true;
            seen.text = help->text();
            seen.caption = help->windowTitle();
            help->reject();
        });
        timer.start(0);
        action();
        // Stopping the timer after `action` keeps an unfired timeout from running later, once the
        // pick being tested is over.
        timer.stop();
        return seen;
    }

    // Position of `needle` in the pane's text.
    int positionOf(const QString& needle) const {
        // Uses the first occurrence of `needle`. A missing needle aborts the run with `qFatal`
        // instead of passing -1 on as a text position.
        const int at = pane_->textView()->toPlainText().indexOf(needle);
        if (at < 0) qFatal("not in the report: %s", qPrintable(needle));
        return at;
    }

    void doubleClickAt(int position) {
        PickTextEdit* view = pane_->textView();
        // `pointAt` turns a document position into a viewport point, so the click lands on that
        // character.
        const QPoint point = pointAt(view, position);
        // QTest sends press, release and the double-click; the release that ends it comes last.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        // The pane looks a code up on a mouse release, so this final release is what starts the
        // pick.
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }

    // Sets a selection from `from` to `from + length` through the cursor, without any mouse event.
    // This stands in for a drag or a keyboard selection that has not been released yet.
    void select(int from, int length) {
        PickTextEdit* view = pane_->textView();
        QTextCursor cursor(view->document());
        cursor.setPosition(from);
        cursor.setPosition(from + length, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
    }

    // A lone release at a character ends a selection made with `select`, as the end of a drag
    // would.
    void releaseAt(int position) {
        PickTextEdit* view = pane_->textView();
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(view, position));
    }

private slots:
    // Writes the message file and the report, with CR LF line ends, before creating the pane,
    // which is built with the folder and the recording UI. Resetting `ui_` clears the previous
    // slot's messages.
    void init() {
        QVERIFY(dir_.isValid());
        writeBytes(dir_.filePath("hydrovet.txt"), kMessageFile);
        reportPath_ = dir_.filePath("creek.nt");
        writeBytes(reportPath_, kReport);
        ui_ = RecordingUi();
        pane_ = std::make_unique<ReportPane>(appDir(), ui_);
        pane_->resize(900, 400);
    }
    // The pane is destroyed before the next `init` rewrites the files and builds a new one.
    void cleanup() { pane_.reset(); }

    void showsTheReportAsPlainTextInAFixedPitchFont() {
        QSignalSpy shown(pane_.get(), &ReportPane::reportShown);
        QVERIFY(pane_->isHidden());
        QVERIFY(pane_->statusText().isEmpty());

        // Loading turns CR LF into LF and keeps the tab. The 8-bit byte comes out as the character
        // with the same Latin-1 code.
        QVERIFY(pane_->viewTextFile("/p/creek.prj", reportPath_.toStdString()));
        QVERIFY(!pane_->isHidden());
        QCOMPARE(pane_->textView()->toPlainText(),
                 QString::fromUtf8("                           HYDROVET Program: NT Check\n\nRS:      1234.5 \n"
                                   "NT RC 01 Overbank n value less than 0.035\n"
                                   "BR PF 07  Pressure flow; see XS SC 01 for the flags\n"
                                   "LW GD 01  Lateral weir\tflow\nMO GS 01  Multiple opening\n"
                                   "ST IF 03  Ineffective flow, 5 ft\u00b3/s\n---END---\n"));
        QVERIFY(pane_->textView()->isReadOnly());
        QVERIFY(QFontInfo(pane_->textView()->font()).fixedPitch());
        QCOMPARE(pane_->statusText(), QStringLiteral("Report File: ") + reportPath_);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), reportPath_);
        QVERIFY(ui_.messages.empty());
    }

    // An empty project or an empty report path returns false with no signal and no message, and
    // the pane stays hidden.
    void withoutProjectOrPathNothingHappens() {
        QSignalSpy shown(pane_.get(), &ReportPane::reportShown);
        QVERIFY(!pane_->viewTextFile("", reportPath_.toStdString()));
        QVERIFY(!pane_->viewTextFile("/p/creek.prj", ""));
        QVERIFY(pane_->isHidden());
        QCOMPARE(shown.count(), 0);
        QVERIFY(ui_.messages.empty());
    }

    // A missing report raises one exclamation message naming the path. The pane keeps the previous
    // text, file and visibility, and `reportShown` is not emitted.
    void aMissingReportWarnsAndThePreviousReportStays() {
        QVERIFY(pane_->viewTextFile("/p/creek.prj", reportPath_.toStdString()));
        const QString before = pane_->textView()->toPlainText();
        QSignalSpy shown(pane_.get(), &ReportPane::reportShown);

        const std::string missing = dir_.filePath("creek.xs").toStdString();
        QVERIFY(!pane_->viewTextFile("/p/creek.prj", missing));
        QCOMPARE(ui_.messages.size(), std::size_t(1));
        QCOMPARE(ui_.messages[0].text, "The file - " + missing + " is missing...");
        QCOMPARE(ui_.messages[0].icon, Icon::Exclamation);
        QCOMPARE(pane_->textView()->toPlainText(), before);
        QCOMPARE(pane_->reportFile(), reportPath_);
        QVERIFY(!pane_->isHidden());
        QCOMPARE(shown.count(), 0);
    }

    // `reportCleared` is emitted only when a report was showing, so a second `clear` emits
    // nothing.
    void clearEmptiesAndHides() {
        QVERIFY(pane_->viewTextFile("/p/creek.prj", reportPath_.toStdString()));
        QSignalSpy cleared(pane_.get(), &ReportPane::reportCleared);
        pane_->clear();
        QVERIFY(pane_->isHidden());
        QVERIFY(pane_->textView()->toPlainText().isEmpty());
        QVERIFY(pane_->statusText().isEmpty());
        QVERIFY(!pane_->isShowingReport());
        QCOMPARE(cleared.count(), 1);
        pane_->clear();  // nothing shown: no second signal
        QCOMPARE(cleared.count(), 1);
    }

    // Each case double-clicks the first character of `at`. The picked text is the eight characters
    // starting there, as "RC 01 Ov" shows. A help window opens only for picks the pane accepts,
    // and no message box appears in any case.
    void doubleClickPicksTheCodeAndShowsItsEntry() {
        pane_->show();
        QVERIFY(pane_->viewTextFile("/p/creek.prj", reportPath_.toStdString()));
        QVERIFY(QTest::qWaitForWindowExposed(pane_.get()));

        struct Case {
            const char* name;
            QString at;  // the double-click lands on the first character of this text
            bool shown;
            QString picked;
            QString text;
        };
        const Case cases[] = {
            {"first word of a line", QStringLiteral("NT RC 01"), true, QStringLiteral("NT RC 01"),
             QStringLiteral(" Overbank n value less than 0.035\n \n Compare with the land cover.\n")},
            {"a code in the middle of a line", QStringLiteral("XS SC 01 for"), true, QStringLiteral("XS SC 01"),
             QStringLiteral(" Flags of the section listing\n See also NT RC 01 and ST IF 03.\n")},
            {"structure family", QStringLiteral("ST IF 03"), true, QStringLiteral("ST IF 03"),
             QStringLiteral(" Ineffective flow at a structure\n")},
            {"second word of a code", QStringLiteral("RC 01 Over"), false, QStringLiteral("RC 01 Ov"), QString()},
            {"family without help", QStringLiteral("LW GD 01"), false, QStringLiteral("LW GD 01"), QString()},
            {"code no check writes", QStringLiteral("MO GS 01"), false, QStringLiteral("MO GS 01"), QString()},
        };
        // Messages are cleared for each case, so the final check catches a message box raised by
        // that case alone.
        for (const auto& c : cases) {
            ui_.messages.clear();
            const HelpShown seen = runPick([&] { doubleClickAt(positionOf(c.at)); });
            QVERIFY2(seen.shown == c.shown, c.name);
            QVERIFY2(pane_->textView()->pickedText() == c.picked, c.name);
            // On failure, the help text seen is printed beside the case name.
            QVERIFY2(seen.text == c.text, qPrintable(QString::fromLatin1(c.name) + ": " + seen.text));
            if (c.shown) QCOMPARE(seen.caption, QStringLiteral("HYDROVET Help Message - ") + c.picked);
            QVERIFY2(ui_.messages.empty(), c.name);
        }
    }

    // "BR PF 07" has no entry in the message file, so instead of a help window the pane raises one
    // information message.
    void aCodeMissingFromTheMessageFileSaysSo() {
        pane_->show();
        QVERIFY(pane_->viewTextFile("/p/creek.prj", reportPath_.toStdString()));
        const HelpShown seen = runPick([&] { doubleClickAt(positionOf(QStringLiteral("BR PF 07"))); });
        QVERIFY(!seen.shown);
        QCOMPARE(ui_.messages.size(), std::size_t(1));
        QCOMPARE(ui_.messages[0].text, std::string("No Message found."));
        QCOMPARE(ui_.messages[0].icon, Icon::Information);
    }

    // Selection changes alone never look anything up. The release at the end of a drag picks the
    // selection once, and a selection without a number opens an empty help window.
    void aSelectionIsPickedOnReleaseNeverWhileItChanges() {
        pane_->show();
        QVERIFY(pane_->viewTextFile("/p/creek.prj", reportPath_.toStdString()));
        const int code = positionOf(QStringLiteral("NT RC 01"));

        // Changing the selection (a drag in progress, the keyboard) looks nothing up.
        HelpShown seen = runPick([&] {
            // Three selection changes are made, then events are processed, so any queued handling
            // of the changes would run while the timer is still armed.
            select(code, 8);
            select(code, 3);
            select(code, 8);
            QCoreApplication::processEvents();
        });
        QVERIFY(!seen.shown);
        QVERIFY(ui_.messages.empty());

        // The release at the end of the drag picks the selection once.
        seen = runPick([&] { releaseAt(code + 7); });
        QVERIFY(seen.shown);
        QCOMPARE(pane_->textView()->pickedText(), QStringLiteral("NT RC 01"));
        QCOMPARE(seen.text, QStringLiteral(" Overbank n value less than 0.035\n \n Compare with the land cover.\n"));

        // With the code picked, later selection changes still look nothing up.
        seen = runPick([&] {
            select(positionOf(QStringLiteral("XS SC 01")), 8);
            QCoreApplication::processEvents();
        });
        QVERIFY(!seen.shown);

        // A drag over "XS SC" alone picks a code without a number: an empty help window.
        seen = runPick([&] {
            select(positionOf(QStringLiteral("XS SC 01")), 5);
            releaseAt(positionOf(QStringLiteral("XS SC 01")) + 4);
        });
        QVERIFY(seen.shown);
        QCOMPARE(pane_->textView()->pickedText(), QStringLiteral("XS SC"));
        QCOMPARE(seen.text, QString());
        QVERIFY(ui_.messages.empty());
    }

    void theFileIsNeverWritten() {
        // HEC-RAS's own report when the shared projects are there, else a report of our own;
        // either copied into a writable folder so that a write would succeed and show.
        QByteArray bytes = kReport + QByteArray("no final line end \x96 \t\r\r\n\xa0");
        // The shared HEC-RAS report is used instead when it exists, copied like the fallback into
        // the writable temporary folder.
        const QString shared = QStringLiteral(HYDROVET_SHARED_DIR "/hecras/G103-00-00LH/G103-00-00LH.rep");
        if (QFileInfo::exists(shared)) bytes = readBytes(shared);
        QVERIFY(!bytes.isEmpty());
        const QString path = dir_.filePath("G103.rep");
        writeBytes(path, bytes);
        // Both the bytes and the modification time are checked at the end, so any write, even one
        // that restores the same bytes, would be caught.
        const QDateTime modified = QFileInfo(path).lastModified();

        pane_->show();
        QVERIFY(pane_->viewTextFile("/p/G103.prj", path.toStdString()));
        // A release pick, a double-click pick, select-all with Delete, typing, reloading another
        // report and then this one, clear, close and destruction: none of these may change the
        // file.
        select(0, 40);
        runPick([&] { releaseAt(20); });
        runPick([&] { doubleClickAt(3); });
        pane_->textView()->selectAll();
        QTest::keyClick(pane_->textView(), Qt::Key_Delete);
        QTest::keyClicks(pane_->textView(), QStringLiteral("typed"));
        QVERIFY(pane_->viewTextFile("/p/creek.prj", reportPath_.toStdString()));
        QVERIFY(pane_->viewTextFile("/p/G103.prj", path.toStdString()));
        pane_->clear();
        pane_->close();
        pane_.reset();

        // The report written by `init` must also be byte-identical after being loaded and shown.
        QCOMPARE(readBytes(path), bytes);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QCOMPARE(readBytes(reportPath_), kReport);
    }

    // A 200-line report prints over several pages, each headed by the project and report name and
    // footed by "Page n of N". A selection prints alone, and the All range prints everything
    // despite a selection.
    void printsTheReportOrItsSelectionToPdf() {
        // A report longer than one page: every line must come out, in order.
        QByteArray longReport = "                           HYDROVET Program: NT Check\r\n";
        // Two hundred numbered lines give a report longer than one page, so line order across page
        // breaks can be checked.
        for (int i = 1; i <= 200; ++i) longReport += "NT RC 01 Line " + QByteArray::number(i) + "\r\n";
        writeBytes(reportPath_, longReport);
        QVERIFY(pane_->viewTextFile("/p/creek.prj", reportPath_.toStdString()));

        const QString whole = dir_.filePath("whole.pdf");
        QVERIFY(pane_->printTo(*pdfPrinter(whole)));
        // Every page is headed by the project and the report's name and numbered at its foot.
        const int pages = pdfPages(whole);
        // The page count is only bounded, from 2 to 6, so font or page-size differences do not
        // break the test.
        QVERIFY2(pages >= 2 && pages <= 6, qPrintable(QString::number(pages)));
        const QString reportName = QFileInfo(reportPath_).fileName();
        // The extracted PDF text separates pages with form feeds. Pages with no non-empty lines
        // are skipped and not counted.
        const QStringList pageTexts = pdfText(whole).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QStringList lines;
        int page = 0;
        for (const QString& text : pageTexts) {
            QStringList onPage = nonEmptyLines(text);
            if (onPage.isEmpty()) continue;
            ++page;
            QVERIFY2(QRegularExpression(QStringLiteral("^Project: /p/creek\\.prj\\s+Report: ") +
                                        QRegularExpression::escape(reportName) + QStringLiteral("$"))
                         .match(onPage.front())
                         .hasMatch(),
                     qPrintable(onPage.front()));
            QCOMPARE(onPage.back(), QStringLiteral("Page %1 of %2").arg(page).arg(pages));
            // The body lines are everything between the header, the first line, and the footer,
            // the last line.
            lines << onPage.mid(1, onPage.size() - 2);
        }
        QCOMPARE(page, pages);
        // The title comes back without its leading blanks, so the expected list starts from the
        // line as read.
        QCOMPARE(lines.value(0), QStringLiteral("HYDROVET Program: NT Check"));
        QStringList expected{lines.value(0)};
        for (int i = 1; i <= 200; ++i) expected << QStringLiteral("NT RC 01 Line %1").arg(i);
        QCOMPARE(lines, expected);
        // The print dialog proposes the report's name beside it as the PDF's name.
        QCOMPARE(pane_->pdfName(), reportPath_ + QStringLiteral(".pdf"));

        // The selection alone when the dialog's range is "selection".
        select(positionOf(QStringLiteral("NT RC 01 Line 7\n")), 32);
        const QString part = dir_.filePath("selection.pdf");
        auto printer = pdfPrinter(part);
        printer->setPrintRange(QPrinter::Selection);
        QVERIFY(pane_->printTo(*printer));
        const QStringList partLines = nonEmptyLines(pdfText(part));
        QCOMPARE(partLines.mid(1, partLines.size() - 2), (QStringList{"NT RC 01 Line 7", "NT RC 01 Line 8"}));
        QCOMPARE(partLines.back(), QStringLiteral("Page 1 of 1"));
        QCOMPARE(pdfPages(part), 1);

        // "All" prints the whole report even while text is selected.
        const QString all = dir_.filePath("all.pdf");
        auto allPrinter = pdfPrinter(all);
        // With the All range the whole report prints. Header and footer lines are filtered out
        // before comparing with `expected`.
        allPrinter->setPrintRange(QPrinter::AllPages);
        QVERIFY(pane_->printTo(*allPrinter));
        QStringList allLines;
        for (const QString& line : nonEmptyLines(pdfText(all)))
            if (!line.startsWith(QStringLiteral("Project: ")) && !line.startsWith(QStringLiteral("Page "))) allLines << line;
        QCOMPARE(allLines, expected);
    }

    // Runs `hydrovet-cli` on a copy of the example, then opens each report it wrote. Every
    // distinct code is double-clicked, help must open exactly for the codes the viewer accepts,
    // and no report file may change.
    void everyReportOfTheExampleOpensAndEveryCodeInItOpensItsHelp() {
        // The bundled example, reviewed by hydrovet-cli with the delivered support files.
        const fs::path app = appDir() / "app";
        const fs::path project = appDir() / "creek";
        fs::create_directories(app);
        fs::create_directories(project);
        // The application folder receives the support files from the build folder, and the project
        // folder receives the example's files.
        for (const char* name : {"check.mdb", "hydrovet.txt", "hydrovet.hlp", "hydrovet.cnt"})
            fs::copy_file(fs::path(HYDROVET_BIN_DIR) / name, app / name);
        for (const auto& entry : fs::directory_iterator(fs::path(HYDROVET_SOURCE_DIR) / "examples" / "creek"))
            fs::copy_file(entry.path(), project / entry.path().filename());
        QProcess cli;
        // The CLI is run with natural profile 1 and floodway profile 4, with both settings files
        // located in the temporary folder.
        cli.start(QStringLiteral(HYDROVET_BIN_DIR "/hydrovet-cli"),
                  {"--app-dir", QString::fromStdString(app.string()), "--natural", "1", "--floodway", "4",
                   "--settings", dir_.filePath("settings.ini"), "--hecras-settings", dir_.filePath("hecras.ini"),
                   QString::fromStdString((project / "creek.prj").string())});
        // The run is given up to 120 seconds. A non-zero exit code fails the test with the CLI's
        // error output.
        QVERIFY(cli.waitForFinished(120000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());

        // "creek.rep" is always checked, and each of the check reports is added when it exists. At
        // least one of those must exist.
        std::vector<fs::path> reports{project / "creek.rep"};
        for (const char* suffix : {"nt", "xs", "fw", "br", "mp"})
            if (fs::exists(project / (std::string("creek.") + suffix))) reports.push_back(project / (std::string("creek.") + suffix));
        QVERIFY(reports.size() >= 2);

        RecordingUi ui;
        ReportPane pane(app, ui);
        pane.resize(900, 400);
        pane.show();
        const std::string projectFile = (project / "creek.prj").string();
        // A code is two capital letters, two capitals or digits, and two digits at the start of a
        // line.
        const QRegularExpression codeLine(QStringLiteral("^[A-Z]{2} [A-Z0-9]{2} [0-9]{2}"),
                                          QRegularExpression::MultilineOption);
        int codesPicked = 0;
        for (const fs::path& report : reports) {
            const QByteArray before = readBytes(QString::fromStdString(report.string()));
            QVERIFY2(pane.viewTextFile(projectFile, report.string()), report.c_str());
            QCOMPARE(pane.statusText(), QString::fromStdString("Report File: " + report.string()));

            // Each distinct code is picked once per report, at its first occurrence.
            QSet<QString> seen;
            auto it = codeLine.globalMatch(pane.textView()->toPlainText());
            while (it.hasNext()) {
                const auto match = it.next();
                const QString code = match.captured(0);
                if (seen.contains(code)) continue;
                seen.insert(code);
                const std::string latin = code.toStdString();
                // The viewer library predicts the result independently. A code the report window
                // accepts must have a found entry in the message file.
                const auto picked = hydrovet::viewer::pickCode(latin);
                const auto entry = hydrovet::viewer::lookupMessage(app / "hydrovet.txt", latin);
                const bool accepted = hydrovet::viewer::isAccepted(hydrovet::viewer::PickWindow::Report, picked);
                if (accepted) {
                    QVERIFY2(entry.status == hydrovet::viewer::LookupStatus::Found,
                             qPrintable(QStringLiteral("no help entry for ") + code));
                }

                ui.messages.clear();
                // This inlines `runPick` because the pane here is a local object, not `pane_`.
                HelpShown shown;
                FrmInfo* help = pane.helpWindow();
                QTimer timer;
                timer.setSingleShot(true);
                connect(&timer, &QTimer::timeout, help, [&shown, help] {
                    if (!help->isVisible()) return;
                    shown.shown = true;
                    shown.text = help->text();
                    help->reject();
                });
                timer.start(0);
                QTextCursor at(pane.textView()->document());
                // The cursor is moved to the code and scrolled into view before `pointAt`, so the
                // double-click lands on a visible character in a long report.
                at.setPosition(static_cast<int>(match.capturedStart()));
                pane.textView()->setTextCursor(at);
                pane.textView()->ensureCursorVisible();
                const QPoint point = pointAt(pane.textView(), static_cast<int>(match.capturedStart()));
                QTest::mouseDClick(pane.textView()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
                QTest::mouseRelease(pane.textView()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
                timer.stop();

                QCOMPARE(pane.textView()->pickedText(), code);
                QVERIFY2(shown.shown == accepted, qPrintable(code));
                if (accepted) {
                    // The help text must equal the entry's lines joined and decoded as report
                    // text.
                    QCOMPARE(shown.text, hydrovet::viewer::decodeReportText(hydrovet::viewer::entryText(entry.lines)));
                    ++codesPicked;
                }
                QVERIFY2(ui.messages.empty(), qPrintable(code));
            }
            // After `clear`, the report's bytes must equal those read before it was shown.
            pane.clear();
            QCOMPARE(readBytes(QString::fromStdString(report.string())), before);
        }
        // At least one code across all the reports must have opened its help.
        QVERIFY(codesPicked > 0);
    }
};

// The `.moc` include is needed because the `Q_OBJECT` test class is declared in this .cpp file.
QTEST_MAIN(ReportPaneTest)
#include "report_pane_test.moc"
