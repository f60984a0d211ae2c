// Helpers of the viewer's widget tests: files as bytes, a message file of known entries,
// PDF output read back with poppler's pdftotext and pdfinfo, and mouse positions in a text box.
#pragma once

#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCursor>

#include <memory>

namespace viewer_test {

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Entries for XS SC 01, NT RC 01 and ST IF 03; the file ends inside an entry of CV TF 01.
inline const QByteArray kMessageFile =
    "NT RC 01\r\n"
    "Overbank n value less than 0.035\r\n"
    "\r\n"
    "Compare with the land cover.\r\n"
    ".TOPIC NT RC 01\r\n"
    "XS SC 01\r\n"
    "Flags of the section listing\r\n"
    "See also NT RC 01 and ST IF 03.\r\n"
    ".TOPIC XS SC 01\r\n"
    "ST IF 03\r\n"
    "Ineffective flow at a structure\r\n"
    ".TOPIC ST IF 03\r\n"
    "XS SC 01\r\n"
    "A later entry of the same code is never shown\r\n"
    ".TOPIC XS SC 01\r\n"
    "CV TF 01\r\n"
    "Culvert type of flow, cut short";

inline std::unique_ptr<QPrinter> pdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

// The text of a PDF, page by page as pdftotext lays it out (pages separated by form feeds).
inline QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return -1;
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The non-empty lines of a text, trimmed (pdftotext only approximates leading blanks).
inline QStringList nonEmptyLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\n\\f]")))) {
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    }
    return lines;
}

// A point on the character at `position` of a text box, in viewport coordinates.
inline QPoint pointAt(QPlainTextEdit* edit, int position) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(position);
    const QRect rect = edit->cursorRect(cursor);
    const int half = edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) / 2;
    return QPoint(rect.left() + std::max(1, half), rect.center().y());
}

}  // namespace viewer_test
