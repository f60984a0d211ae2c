// Printing of plain text (a report, a selection of it, the help text) through Qt Print Support.
#pragma once

#include <QFont>
#include <QString>

class QPrinter;
class QWidget;

namespace hydrovet::gui {

// The fixed-pitch font of the report pane and of printed reports.
QFont reportFont();
// The help window's font: "Courier New" 8.25 pt, or the system's fixed-pitch font where that
// family is not installed.
QFont helpFont();

// Prints `text` as one document on `printer` in `font`: line by line as shown, tabs every eight
// characters, a line wider than the page continued on the next line, a line never split across
// pages. Returns false when the printer could not be started or finished (no file, no device).
bool printPlainText(QPrinter& printer, const QString& text, const QFont& font);

// Shows the print dialog for `printer` without page numbers to choose; when `hasSelection`, the
// "selection" range is offered and preset. False when the reviewer cancels.
bool askPrinter(QPrinter& printer, QWidget* parent, bool hasSelection);

}  // namespace hydrovet::gui
