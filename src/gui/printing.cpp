/*
 * Chooses the fixed-pitch fonts for reports and help text, shows the print dialog, and prints
 * plain text page by page. printPlainText lays the text out once in a QTextDocument sized to the
 * printer's page, then walks every laid-out line, starting a new printer page whenever a line's
 * top falls on a later page.
 */
#include "gui/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace hydrovet::gui {

namespace {

// The first of `families` that is installed and whose every character has one width, else the
// system's fixed-pitch font. (The system's own choice is not always fixed-pitch in fact: some
// fontconfig setups answer "monospace" with a font whose glyphs Qt measures as proportional.)
QFont fixedFont(QStringList families, qreal pointSize) {
    // The caller's families are tried first, then the system's fixed-pitch family, then common
    // monospace families. A family counts only if it is installed and QFontInfo confirms it
    // resolves to a fixed pitch.
    families << QFontDatabase::systemFont(QFontDatabase::FixedFont).family() << QStringLiteral("DejaVu Sans Mono")
             << QStringLiteral("Liberation Mono") << QStringLiteral("Consolas") << QStringLiteral("Noto Mono")
             << QStringLiteral("Courier");
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (!installed.contains(family)) continue;
        QFont font(family);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        font.setPointSizeF(pointSize);
        if (QFontInfo(font).fixedPitch()) return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace

QFont reportFont() { return fixedFont({}, 9); }

QFont helpFont() { return fixedFont({QStringLiteral("Courier New")}, 8.25); }

bool printPlainText(QPrinter& printer, const QString& text, const QFont& font) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;

    QTextDocument document;
    // Laying out against the printer's own paint device makes the line breaks and heights match
    // printer pixels, not screen pixels.
    document.documentLayout()->setPaintDevice(&printer);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A tab stop every eight spaces. This works as eight columns because the font is fixed-pitch.
    option.setTabStopDistance(QFontMetricsF(font, &printer).horizontalAdvance(QLatin1Char(' ')) * 8);
    document.setDefaultTextOption(option);
    document.setPlainText(text);

    // The layout breaks pages between lines; each line is drawn on the page it starts on.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const qreal pageHeight = page.height();
    document.setPageSize(QSizeF(page.width(), pageHeight));
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    painter.setPen(Qt::black);
    int currentPage = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // The extra half pixel puts a line laid out a fraction below a page boundary onto the
            // following page. With 1000 px pages, a line at y 999.7 gives floor(1000.2/1000) = 1,
            // the second page.
            const int onPage = static_cast<int>(std::floor((origin.y() + line.y() + 0.5) / pageHeight));
            // Several page breaks in a row are possible, so newPage is called once for each page
            // skipped. If it fails, the painter is ended and false is returned.
            for (; currentPage < onPage; ++currentPage) {
                if (!printer.newPage()) {
                    painter.end();
                    return false;
                }
            }
            // Lines keep their document position, so shifting the origin up by the pages already
            // printed places each line within its page.
            line.draw(&painter, QPointF(origin.x(), origin.y() - currentPage * pageHeight));
        }
    }
    return painter.end();
}

bool askPrinter(QPrinter& printer, QWidget* parent, bool hasSelection) {
    QPrintDialog dialog(&printer, parent);
    // PrintPageRange is not among the options, so the dialog offers no page numbers to choose.
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (hasSelection) options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    dialog.setPrintRange(hasSelection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace hydrovet::gui
