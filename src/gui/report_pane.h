// The report pane of the main window: shows one check report (or HEC-RAS's own report) as
// plain text in a fixed-pitch font, opens the help window for a picked message code, and prints.
//
// The pane only ever reads the file it shows. It holds no copy to save and has no way to write:
// opening another project, closing the window or choosing profiles never touches the report.
//
// For the main window:
//   - viewTextFile(projectFile, reportFile): the Report menu items and the Report toolbar button
//     call this. Nothing happens without an open project or a path; a missing file gives the
//     warning "The file - <path> is missing..." and the previous report stays shown.
//   - clear(): empties and hides the pane (opening a project, the checks, Run HECRAS).
//   - statusText(): "Report File: <path>" for the status bar's second panel while a report is
//     shown (empty otherwise); reportShown() and reportCleared() tell when it changes, and tell
//     when to enable and disable "&Print".
//   - print(): the "&Print" command: the print dialog (with "selection" preset when text is
//     selected), then the selection or the whole report as one document.
//   - helpWindow(): the help window FrmInfo, created on first use.
// The pane starts hidden.
#pragma once

#include <QString>
#include <QWidget>

#include <filesystem>
#include <string>

class QPrinter;

namespace hydrovet::platform {
class Ui;
}

namespace hydrovet::gui {

class FindBar;
class FrmInfo;
class PickTextEdit;

class ReportPane : public QWidget {
    Q_OBJECT
public:
    // `appDir` holds the message file hydrovet.txt; `ui` shows the pane's messages.
    ReportPane(std::filesystem::path appDir, platform::Ui& ui, QWidget* parent = nullptr);

    // Shows `reportFile` when a project is open (`projectFile` not empty) and the path is not
    // empty. True when the report is shown.
    bool viewTextFile(const std::string& projectFile, const std::string& reportFile);
    // Shows `reportFile`, or warns that it is missing. True when the report is shown.
    bool showReport(const std::string& reportFile);
    // Empties and hides the pane; emits reportCleared.
    void clear();

    bool isShowingReport() const { return !reportFile_.isEmpty(); }
    QString reportFile() const { return reportFile_; }
    QString statusText() const;
    bool hasSelection() const;

    // The "&Print" command. Does nothing while no report is shown or when the dialog is cancelled.
    void print();
    // Prints the selection when `printer`'s range is "selection" and text is selected, else the
    // whole report, each page headed by the project and the report's name and numbered. False
    // when the printer failed.
    bool printTo(QPrinter& printer);
    // The PDF file the print dialog proposes: the report's path and ".pdf".
    QString pdfName() const;

    PickTextEdit* textView() const { return view_; }
    // Ctrl+F, Ctrl+G: find in the report.
    FindBar* findBar() const { return findBar_; }
    FrmInfo* helpWindow();
    // The lookup of `code` as if it had been picked in the report: the help window, modal, with
    // its entry; nothing for a code the report window has no help for.
    void lookupCode(const QString& code) { lookupPicked(code); }

signals:
    void reportShown(const QString& reportFile);
    void reportCleared();

private:
    // The lookup of a code picked in the report: the help window, modal, with its entry.
    void lookupPicked(const QString& picked);

    std::filesystem::path appDir_;
    platform::Ui& ui_;
    PickTextEdit* view_;
    FindBar* findBar_;
    FrmInfo* help_ = nullptr;
    QString reportFile_;
    QString projectFile_;
};

}  // namespace hydrovet::gui
