// Printing of plain text (a report, a selection of it, the help text) through Qt Print Support.
#pragma once

#include <QFont>
#include <QString>

class QPrinter;
class QWidget;

namespace hydrovet::gui {

// The fixed-pitch font of the report pane and of printed reports.
QFont reportFont();
// The help window's font: "Courier New" 8.25 pt, or another fixed-pitch font where that family
// is not installed.
QFont helpFont();

// What every printed page of a report carries: a heading line with the project and the report's
// name ("Project: C:/Study/creek.prj" at the left, "Report: creek.nt" at the right) and, at the
// foot, "Page 2 of 5". Empty: plain pages.
struct PageHeading {
    QString project;
    QString report;
    bool empty() const { return project.isEmpty() && report.isEmpty(); }
};

// The heading line's two texts and the foot of page `page` (from 1) of `pages`.
QString headingLeft(const PageHeading& heading);
QString headingRight(const PageHeading& heading);
QString pageFoot(int page, int pages);

// Prints `text` as one document on `printer` in `font`: line by line as shown, tabs every eight
// characters, a line wider than the page continued on the next line, a line never split across
// pages; with a heading, each page carries it. Returns false when the printer could not be
// started or finished (no file, no device).
bool printPlainText(QPrinter& printer, const QString& text, const QFont& font, const PageHeading& heading = {});

// Shows the print dialog for `printer` without page numbers to choose; when `hasSelection`, the
// "selection" range is offered and preset. False when the reviewer cancels.
bool askPrinter(QPrinter& printer, QWidget* parent, bool hasSelection);

}  // namespace hydrovet::gui
