/*
 * Shows the explanation of a picked message code, read from the message file. lookupFromReport
 * replaces the text with one entry, and lookupInHelp puts a new entry in front of the text already
 * shown. Both pass the new text through refuseOverflow, which puts the previous text back when the
 * result is longer than kHelpTextLimit. Both then call sizeToText, which fits the window to
 * textSize within bounds set by the screen. Printing adds a date and time line before the text,
 * exitWindow clears the window before closing it, and showEvent centres the window each time it
 * opens.
 */
#include "gui/help_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "checks/report_writer.h"
#include "gui/find_bar.h"
#include "gui/pick_text_edit.h"
#include "gui/printing.h"
#include "gui/window_places.h"
#include "platform/ui.h"
#include "viewer/report_view.h"

namespace hydrovet::gui {

namespace {

const char* const kCaption = "HYDROVET Help Message";
const char* const kPickedCaption = "Help Menu";

// Turns the picked text into Latin-1 bytes, because pickCode takes a std::string.
std::string latin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString shownText(const std::vector<std::string>& lines) {
    return viewer::decodeReportText(viewer::entryText(lines));
}

// The code is trimmed before it goes into the caption.
QString codeText(const viewer::PickedCode& code) { return QString::fromLatin1(code.code.c_str()).trimmed(); }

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
    // Long lines wrap at the window's edge; the window is sized to the entry it shows.
    textBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textBox_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(textBox_, &PickTextEdit::picked, this, &FrmInfo::lookupInHelp);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(textBox_);
    findBar_ = new FindBar(textBox_, this, this);
    layout->addWidget(findBar_);
    resize(kLeastWidth, kLeastHeight);
}

QString FrmInfo::text() const { return textBox_->toPlainText(); }

void FrmInfo::setText(const QString& text) { textBox_->setPlainText(text); }

// The length is counted in QString characters against the limit. A true return means the text was
// refused and `previous` is shown again.
bool FrmInfo::refuseOverflow(const QString& text, const QString& previous) {
    if (static_cast<std::size_t>(text.size()) <= viewer::kHelpTextLimit) return false;
    ui_.message(viewer::kTooManyMessages, platform::Icon::Exclamation);
    setText(previous);
    return true;
}

bool FrmInfo::lookupFromReport(const viewer::PickedCode& code) {
    // The old text is kept before the clear, so an overflow can put it back.
    const QString previous = text();
    // The box is cleared before the lookup, so NotFound leaves it empty; the false return tells
    // the caller not to show the window.
    textBox_->clear();
    if (code.number.empty()) {
        // No number: an empty window that explains no code.
        setWindowTitle(QString::fromLatin1(kCaption));
        resize(kLeastWidth, kLeastHeight);
        return true;
    }

    const viewer::MessageEntry entry = viewer::lookupMessage(messageFile_, code.code);
    if (entry.status == viewer::LookupStatus::NotFound) {
        ui_.message(viewer::kNoMessageFound, platform::Icon::Information);
        return false;
    }
    const QString entryText = shownText(entry.lines);
    // A partial entry is still shown, but the call returns false just as for NotFound.
    if (entry.status == viewer::LookupStatus::Unterminated) {
        setText(entryText);
        ui_.message(viewer::kNoMessageFound, platform::Icon::Information);
        return false;
    }
    if (!refuseOverflow(entryText, previous)) {
        setText(entryText);
        setWindowTitle(QString::fromLatin1(kCaption) + QStringLiteral(" - ") + codeText(code));
        sizeToText();
    }
    return true;
}

void FrmInfo::lookupInHelp(const QString& picked) {
    const viewer::PickedCode code = viewer::pickCode(latin1(picked));
    if (!viewer::isAccepted(viewer::PickWindow::Help, code)) return;

    const QString previous = text();
    QString entryText;
    // A code with no number skips the lookup. entryText stays empty, so the text becomes two
    // blanks plus the previous text and the window is resized.
    if (!code.number.empty()) {
        const viewer::MessageEntry entry = viewer::lookupMessage(messageFile_, code.code);
        if (entry.status == viewer::LookupStatus::NotFound) {
            // Nothing was found: what the reviewer was reading stays.
            ui_.message(viewer::kNoMessageFound, platform::Icon::Information);
            return;
        }
        // The caption changes before the Unterminated check, so a partial entry also gets the
        // "Help Menu" caption.
        setWindowTitle(QString::fromLatin1(kPickedCaption) + QStringLiteral(" - ") + codeText(code));
        entryText = shownText(entry.lines);
        if (entry.status == viewer::LookupStatus::Unterminated) {
            // A partial entry is still stacked in front of the old text, but the window is not
            // resized.
            const QString stacked = entryText + QStringLiteral("  ") + previous;
            if (!refuseOverflow(stacked, previous)) setText(stacked);
            ui_.message(viewer::kNoMessageFound, platform::Icon::Information);
            return;
        }
    }
    const QString stacked = entryText + QStringLiteral("  ") + previous;
    if (!refuseOverflow(stacked, previous)) {
        setText(stacked);
        sizeToText();
    }
}

QSize FrmInfo::textSize() const {
    const QFontMetrics fm(textBox_->font());
    int widest = 0;
    // The width is that of the widest line, and the height is the line count times lineSpacing.
    // With 3 lines and a lineSpacing of 13, the height is 39 plus chrome. The chrome (frames,
    // document margins and 8 pixels) is added to both sides, and the width also makes room for the
    // vertical scroll bar.
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
    const int chrome = 2 * textBox_->frameWidth() + 2 * static_cast<int>(textBox_->document()->documentMargin()) + 8;
    return QSize(widest + chrome + textBox_->verticalScrollBar()->sizeHint().width(),
                 static_cast<int>(lines.size()) * fm.lineSpacing() + chrome);
}

void FrmInfo::sizeToText() {
    const QSize wanted = textSize();
    const QRect area = availableArea(*this);
    const int menu = layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0;
    const QMargins margins = layout()->contentsMargins();
    // The window is never narrower than kLeastWidth, nor wider than nine tenths of the available
    // area. On an area 1920 wide, the widest it can be is 1728.
    const int width = std::clamp(wanted.width() + margins.left() + margins.right(), kLeastWidth, area.width() * 9 / 10);
    const int height = std::clamp(wanted.height() + menu + margins.top() + margins.bottom(), kLeastHeight,
                                  area.height() * 4 / 5);
    resize(width, height);
    // The window is moved back onto the screen only when it is already showing; a hidden window is
    // placed by showEvent.
    if (isVisible()) WindowPlaces::fit(*this);
}

bool FrmInfo::printHelp(QPrinter& printer) {
    // systemClock() returns a clock, which is called right away to read the current date and time.
    const checks::ReportTime now = checks::systemClock()();
    const QString text = QStringLiteral("\n") +
                         QString::fromLatin1(viewer::helpPrintDateLine(now.date, now.time)) +
                         QStringLiteral("\n") + this->text();
    return printPlainText(printer, text, helpFont());
}

void FrmInfo::print() {
    QPrinter printer;
    // The window prints only when the printer dialog is accepted.
    if (askPrinter(printer, this, false)) printHelpTo(printer);
}

bool FrmInfo::printHelpTo(QPrinter& printer) {
    // The busy state is turned on before printing and off after it, whether or not printing
    // succeeds.
    ui_.setBusy(true);
    const bool printed = printHelp(printer);
    ui_.setBusy(false);
    if (!printed) ui_.message("ERROR: printing...", platform::Icon::Exclamation);
    return printed;
}

void FrmInfo::exitWindow() {
    // Unlike an ordinary close, Exit clears the text and resets the caption and size, so the next
    // opening starts empty.
    textBox_->clear();
    setWindowTitle(QString::fromLatin1(kCaption));
    resize(kLeastWidth, kLeastHeight);
    close();
}

void FrmInfo::showEvent(QShowEvent* event) {
    // Centred on the screen each time it opens, at the size of what it shows.
    move(availableArea(*this).center() - rect().center());
    QDialog::showEvent(event);
}

}  // namespace hydrovet::gui
