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

#include <algorithm>
#include <cmath>
#include <vector>

namespace hydrovet::gui {

namespace {

// The first of `families` that is installed and whose every character has one width, else the
// system's fixed-pitch font. (The system's own choice is not always fixed-pitch in fact: some
// fontconfig setups answer "monospace" with a font whose glyphs Qt measures as proportional.)
QFont fixedFont(QStringList families, qreal pointSize) {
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

QString headingLeft(const PageHeading& heading) {
    return heading.project.isEmpty() ? QString() : QStringLiteral("Project: ") + heading.project;
}

QString headingRight(const PageHeading& heading) {
    return heading.report.isEmpty() ? QString() : QStringLiteral("Report: ") + heading.report;
}

QString pageFoot(int page, int pages) { return QStringLiteral("Page %1 of %2").arg(page).arg(pages); }

bool printPlainText(QPrinter& printer, const QString& text, const QFont& font, const PageHeading& heading) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&printer);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(QFontMetricsF(font, &printer).horizontalAdvance(QLatin1Char(' ')) * 8);
    document.setDefaultTextOption(option);
    document.setPlainText(text);

    // The heading and the foot take two lines each of the page; the text the rest.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QFontMetricsF metrics(font, &printer);
    const qreal band = heading.empty() ? 0.0 : 2 * metrics.lineSpacing();
    const qreal pageHeight = std::max(metrics.lineSpacing(), page.height() - 2 * band);
    document.setPageSize(QSizeF(page.width(), pageHeight));
    QAbstractTextDocumentLayout* layout = document.documentLayout();

    // The layout breaks pages between lines; each line is drawn on the page it starts on.
    struct Placed {
        QTextLine line;
        QPointF origin;
        int page;
    };
    std::vector<Placed> placed;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            placed.push_back({line, origin, static_cast<int>(std::floor((origin.y() + line.y() + 0.5) / pageHeight))});
        }
    }
    const int pages = placed.empty() ? 1 : placed.back().page + 1;

    painter.setPen(Qt::black);
    painter.setFont(font);
    auto decorate = [&](int pageIndex) {
        if (heading.empty()) return;
        const QRectF top(0, 0, page.width(), metrics.lineSpacing());
        painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, headingLeft(heading));
        painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, headingRight(heading));
        painter.drawLine(QPointF(0, metrics.lineSpacing() * 1.3), QPointF(page.width(), metrics.lineSpacing() * 1.3));
        const QRectF foot(0, page.height() - metrics.lineSpacing(), page.width(), metrics.lineSpacing());
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter, pageFoot(pageIndex + 1, pages));
    };
    int currentPage = 0;
    decorate(0);
    for (const Placed& p : placed) {
        for (; currentPage < p.page;) {
            if (!printer.newPage()) {
                painter.end();
                return false;
            }
            decorate(++currentPage);
        }
        p.line.draw(&painter, QPointF(p.origin.x(), band + p.origin.y() - currentPage * pageHeight));
    }
    return painter.end();
}

bool askPrinter(QPrinter& printer, QWidget* parent, bool hasSelection) {
    QPrintDialog dialog(&printer, parent);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (hasSelection) options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    dialog.setPrintRange(hasSelection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace hydrovet::gui
