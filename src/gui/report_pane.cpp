/*
 * Builds the report pane: a text view in a fixed-pitch font with a find bar under it, filled from
 * a file by viewer::loadReportText. reportFile_ is the pane's only record of whether a report is
 * shown; showReport sets it and emits reportShown, and clear empties it and emits reportCleared
 * only when a report was shown. Printing, the PDF name and the status text all read that path. A
 * code picked in the text passes viewer's pick rules before reaching the help window, which is
 * made on first use.
 */
#include "gui/report_pane.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include "gui/find_bar.h"
#include "gui/help_window.h"
#include "gui/pick_text_edit.h"
#include "gui/printing.h"
#include "platform/ui.h"
#include "viewer/message_lookup.h"
#include "viewer/report_view.h"

namespace hydrovet::gui {

ReportPane::ReportPane(std::filesystem::path appDir, platform::Ui& ui, QWidget* parent)
    : QWidget(parent), appDir_(std::move(appDir)), ui_(ui) {
    setObjectName(QStringLiteral("RichTextBox1"));
    view_ = new PickTextEdit(this);
    const QFont font = reportFont();
    view_->setFont(font);
    // Tab stops fall every eight space widths, so tab-aligned columns in the report line up in the
    // fixed-pitch font.
    view_->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 8);
    connect(view_, &PickTextEdit::picked, this, &ReportPane::lookupPicked);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    findBar_ = new FindBar(view_, nullptr, this);
    layout->addWidget(findBar_);
    // Hidden until the first report is shown.
    hide();
}

bool ReportPane::viewTextFile(const std::string& projectFile, const std::string& reportFile) {
    if (projectFile.empty() || reportFile.empty()) return false;
    // projectFile_ is used only in the printed page heading.
    projectFile_ = QString::fromStdString(projectFile);
    return showReport(reportFile);
}

bool ReportPane::showReport(const std::string& reportFile) {
    const auto text = viewer::loadReportText(std::filesystem::path(reportFile));
    // When loadReportText gives nothing, the old text, path and visibility stay as they were.
    if (!text) {
        ui_.message(viewer::reportMissingText(reportFile), platform::Icon::Exclamation);
        return false;
    }
    view_->setPlainText(*text);
    reportFile_ = QString::fromStdString(reportFile);
    show();
    emit reportShown(reportFile_);
    return true;
}

void ReportPane::clear() {
    view_->clear();
    // Read before reportFile_ is cleared, so reportCleared fires only on a change from shown to
    // not shown; clearing an empty pane emits nothing.
    const bool wasShowing = isShowingReport();
    reportFile_.clear();
    hide();
    if (wasShowing) emit reportCleared();
}

QString ReportPane::statusText() const {
    if (!isShowingReport()) return {};
    return QString::fromStdString(viewer::reportStatusText(reportFile_.toStdString()));
}

bool ReportPane::hasSelection() const { return view_->textCursor().hasSelection(); }

void ReportPane::print() {
    if (!isShowingReport()) return;
    QPrinter printer;
    // The document is named after the report; printed to a file, it goes beside the report
    // ("creek.nt.pdf" beside creek.nt) unless the reviewer names another.
    printer.setDocName(QFileInfo(reportFile_).fileName());
    // With no printer installed, the dialog is preset to write a PDF beside the report.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) printer.setOutputFileName(pdfName());
    if (!askPrinter(printer, this, hasSelection())) return;
    // The busy pointer brackets only the printing itself, after the dialog has closed.
    ui_.setBusy(true);
    printTo(printer);
    ui_.setBusy(false);
}

bool ReportPane::printTo(QPrinter& printer) {
    // A "selection" range with nothing selected falls back to the whole report.
    const bool selectionOnly = printer.printRange() == QPrinter::Selection && hasSelection();
    const QString text = selectionOnly ? view_->selectionText() : view_->toPlainText();
    return printPlainText(printer, text, reportFont(), PageHeading{projectFile_, QFileInfo(reportFile_).fileName()});
}

QString ReportPane::pdfName() const { return reportFile_.isEmpty() ? QString() : reportFile_ + QStringLiteral(".pdf"); }

FrmInfo* ReportPane::helpWindow() {
    // Parented to the pane, so one window lives as long as the pane and is reused for every
    // lookup.
    if (!help_) help_ = new FrmInfo(appDir_ / std::string(viewer::kMessageFileName), ui_, this);
    return help_;
}

void ReportPane::lookupPicked(const QString& picked) {
    // The picked QString is narrowed to Latin-1 bytes to give viewer::pickCode its
    // std::string_view.
    const QByteArray bytes = picked.toLatin1();
    const viewer::PickedCode code =
        viewer::pickCode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Codes the report window has no help for open nothing.
    if (!viewer::isAccepted(viewer::PickWindow::Report, code)) return;
    FrmInfo* help = helpWindow();
    // The help window opens modally only when lookupFromReport finds an entry.
    if (help->lookupFromReport(code)) help->exec();
}

}  // namespace hydrovet::gui
