#include "gui/help_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

#include "checks/report_writer.h"
#include "gui/pick_text_edit.h"
#include "gui/printing.h"
#include "platform/ui.h"
#include "viewer/report_view.h"

namespace hydrovet::gui {

namespace {

const char* const kCaption = "HYDROVET Help Message";
const char* const kPickedCaption = "Help Menu";

std::string latin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString shownText(const std::vector<std::string>& lines) {
    return viewer::decodeReportText(viewer::entryText(lines));
}

}  // namespace

FrmInfo::FrmInfo(std::filesystem::path messageFile, platform::Ui& ui, QWidget* parent)
    : QDialog(parent), messageFile_(std::move(messageFile)), ui_(ui) {
    setWindowTitle(QString::fromLatin1(kCaption));
    setObjectName(QStringLiteral("FrmInfo"));

    auto* menuBar = new QMenuBar(this);
    QMenu* fileMenu = menuBar->addMenu(QStringLiteral("&File"));
    printAction_ = fileMenu->addAction(QStringLiteral("&Print"));
    fileMenu->addSeparator();
    exitAction_ = fileMenu->addAction(QStringLiteral("E&xit"));
    connect(printAction_, &QAction::triggered, this, &FrmInfo::print);
    connect(exitAction_, &QAction::triggered, this, &FrmInfo::exitWindow);

    textBox_ = new PickTextEdit(this);
    textBox_->setObjectName(QStringLiteral("txtMSG"));
    textBox_->setFont(helpFont());
    textBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(textBox_, &PickTextEdit::picked, this, &FrmInfo::lookupInHelp);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(textBox_);
    resize(450, 171);
}

QString FrmInfo::text() const { return textBox_->toPlainText(); }

void FrmInfo::setText(const QString& text) { textBox_->setPlainText(text); }

bool FrmInfo::refuseOverflow(const QString& text, const QString& previous) {
    if (static_cast<std::size_t>(text.size()) <= viewer::kHelpTextLimit) return false;
    ui_.message(viewer::kTooManyMessages, platform::Icon::Exclamation);
    setText(previous);
    return true;
}

bool FrmInfo::lookupFromReport(const viewer::PickedCode& code) {
    const QString previous = text();
    textBox_->clear();
    if (code.number.empty()) return true;

    const viewer::MessageEntry entry = viewer::lookupMessage(messageFile_, code.code);
    if (entry.status == viewer::LookupStatus::NotFound) {
        ui_.message(viewer::kNoMessageFound, platform::Icon::Information);
        return false;
    }
    const QString entryText = shownText(entry.lines);
    if (entry.status == viewer::LookupStatus::Unterminated) {
        setText(entryText);
        ui_.message(viewer::kNoMessageFound, platform::Icon::Information);
        return false;
    }
    if (!refuseOverflow(entryText, previous)) setText(entryText);
    return true;
}

void FrmInfo::lookupInHelp(const QString& picked) {
    const viewer::PickedCode code = viewer::pickCode(latin1(picked));
    if (!viewer::isAccepted(viewer::PickWindow::Help, code)) return;

    const QString previous = text();
    QString entryText;
    if (!code.number.empty()) {
        const viewer::MessageEntry entry = viewer::lookupMessage(messageFile_, code.code);
        if (entry.status == viewer::LookupStatus::NotFound) {
            // Nothing was found: what the reviewer was reading stays.
            ui_.message(viewer::kNoMessageFound, platform::Icon::Information);
            return;
        }
        setWindowTitle(QString::fromLatin1(kPickedCaption));
        entryText = shownText(entry.lines);
        if (entry.status == viewer::LookupStatus::Unterminated) {
            const QString stacked = entryText + QStringLiteral("  ") + previous;
            if (!refuseOverflow(stacked, previous)) setText(stacked);
            ui_.message(viewer::kNoMessageFound, platform::Icon::Information);
            return;
        }
    }
    const QString stacked = entryText + QStringLiteral("  ") + previous;
    if (!refuseOverflow(stacked, previous)) setText(stacked);
}

bool FrmInfo::printHelp(QPrinter& printer) {
    const checks::ReportTime now = checks::systemClock()();
    const QString text = QStringLiteral("\n") +
                         QString::fromLatin1(viewer::helpPrintDateLine(now.date, now.time)) +
                         QStringLiteral("\n") + this->text();
    return printPlainText(printer, text, helpFont());
}

void FrmInfo::print() {
    QPrinter printer;
    if (askPrinter(printer, this, false)) printHelpTo(printer);
}

bool FrmInfo::printHelpTo(QPrinter& printer) {
    ui_.setBusy(true);
    const bool printed = printHelp(printer);
    ui_.setBusy(false);
    if (!printed) ui_.message("ERROR: printing...", platform::Icon::Exclamation);
    return printed;
}

void FrmInfo::exitWindow() {
    textBox_->clear();
    setWindowTitle(QString::fromLatin1(kCaption));
    close();
}

void FrmInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (centred_) return;
    centred_ = true;
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

}  // namespace hydrovet::gui
