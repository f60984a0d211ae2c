/*
 * Implements the platform::Ui interface with modal Qt message boxes, an override wait cursor and a
 * progress dialog made on demand. Every text from the core passes through displayText first,
 * turning Windows-1252 bytes with CR LF line ends into a QString.
 */
#include "gui/qt_ui.h"

#include <QApplication>
#include <QMessageBox>

#include "common/text.h"

namespace hydrovet::gui {

namespace {

// Icon::None and any value outside the listed cases fall through to NoIcon.
QMessageBox::Icon toQt(platform::Icon icon) {
    switch (icon) {
    case platform::Icon::Critical: return QMessageBox::Critical;
    case platform::Icon::Exclamation: return QMessageBox::Warning;
    case platform::Icon::Information: return QMessageBox::Information;
    case platform::Icon::Question: return QMessageBox::Question;
    case platform::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// An empty title falls back to the program's name, so no box appears untitled.
QString caption(std::string_view title) { return title.empty() ? QStringLiteral("HYDROVET") : displayText(title); }

}  // namespace

QString displayText(std::string_view text) {
    QString s = common::fromCp1252(text);
    // Each CR LF becomes a single "\n", giving one line break per core line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

void QtUi::message(std::string_view text, platform::Icon icon, std::string_view title) {
    QMessageBox box(toQt(icon), caption(title), displayText(text), QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtUi::askYesNo(std::string_view text, platform::Icon icon, std::string_view title) {
    QMessageBox box(toQt(icon), caption(title), displayText(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

void QtUi::setBusy(bool busy) {
    if (busy) {
        // Only set when no override is active, so repeated setBusy(true) calls stack no cursors.
        if (QApplication::overrideCursor() == nullptr) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    }
}

void QtUi::progress(int value, std::string_view label) {
    // progress_ is a QPointer: with WA_DeleteOnClose the dialog deletes itself when closed,
    // progress_ becomes null, and the next call builds a fresh one.
    if (!progress_) {
        progress_ = new QProgressDialog(parent_);
        progress_->setWindowModality(Qt::ApplicationModal);
        // With no cancel button and application modality, the work cannot be stopped from the
        // dialog and other windows take no input meanwhile.
        progress_->setCancelButton(nullptr);
        progress_->setMinimumDuration(0);
        progress_->setAttribute(Qt::WA_DeleteOnClose);
    }
    progress_->setLabelText(displayText(label));
    progress_->setValue(value);
    // Pumping events here lets the dialog repaint while the caller keeps the thread busy.
    QApplication::processEvents();
}

void QtUi::processEvents() { QApplication::processEvents(); }

}  // namespace hydrovet::gui
