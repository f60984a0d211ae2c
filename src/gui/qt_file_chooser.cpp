/*
 * Turns the core's pipe-separated filter strings into Qt name filters and runs modal QFileDialogs
 * for opening a file, saving a file and picking a directory. Each dialog method returns the chosen
 * path with native separators, or an empty string when the dialog is cancelled, so callers test
 * for empty rather than for an error. The save dialog also appends the selected filter's extension
 * to a name typed without one.
 */
#include "gui/qt_file_chooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace hydrovet::gui {

// Parts are taken in pairs; the empty last part left by a trailing "|" and any unpaired
// description fail the i + 1 < size test. For "Text (*.txt)|*.txt|" the parts are "Text (*.txt)",
// "*.txt" and "", and the single line is "Text (*.txt)" because the description already shows
// "(*.txt)"; "Text|*.txt|" gives "Text (*.txt)".
QStringList qtFileFilters(std::string_view filter) {
    const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        // A pair with an empty pattern yields no line, so filterIndex then counts only the lines
        // kept.
        if (pattern.isEmpty()) continue;
        const QString shown = "(" + pattern + ")";
        filters << (description.contains(shown) ? description : (description + " " + shown).trimmed());
    }
    return filters;
}

std::string QtFileChooser::chooseFile(std::string_view filter, int filterIndex, std::string_view startDir) {
    QFileDialog dialog(parent_);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = qtFileFilters(filter);
    dialog.setNameFilters(filters);
    // filterIndex is 1-based; 0 or an index past the last line leaves the dialog's own default
    // selection.
    if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
    if (!startDir.empty()) dialog.setDirectory(QString::fromStdString(std::string(startDir)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

std::string QtFileChooser::chooseSaveFile(std::string_view filter, int filterIndex, std::string_view startPath) {
    QFileDialog dialog(parent_);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = qtFileFilters(filter);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
    if (!startPath.empty()) dialog.selectFile(QString::fromStdString(std::string(startPath)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString chosen = dialog.selectedFiles().front();
    // A name typed without an extension takes the chosen filter's.
    if (QFileInfo(chosen).suffix().isEmpty()) {
        const QString selected = dialog.selectedNameFilter();
        // For "SVG drawing (*.svg)", star is the index of "*.", end that of the next space or ")",
        // and mid(star + 1, end - star - 1) is ".svg", so "plot" becomes "plot.svg". A filter
        // without "*." adds nothing; with no space or ")" after it, the rest of the line is taken.
        const qsizetype star = selected.indexOf(QStringLiteral("*."));
        if (star >= 0) {
            const qsizetype end = selected.indexOf(QRegularExpression(QStringLiteral("[ )]")), star);
            chosen += selected.mid(star + 1, end < 0 ? -1 : end - star - 1);
        }
    }
    return QDir::toNativeSeparators(chosen).toStdString();
}

std::string QtFileChooser::chooseDirectory(std::string_view startDir) {
    // getExistingDirectory gives an empty string on cancel, which maps to an empty std::string
    // like the other choosers.
    const QString dir = QFileDialog::getExistingDirectory(parent_, QString(), QString::fromStdString(std::string(startDir)));
    return dir.isEmpty() ? std::string() : QDir::toNativeSeparators(dir).toStdString();
}

}  // namespace hydrovet::gui
