/*
 * A read-only, unwrapped plain-text box that reports the text picked with the left mouse button,
 * trimmed of spaces, through the picked signal. A double-click arms a pick of eight characters
 * from the start of the word, and the next press disarms it.
 */
#include "gui/pick_text_edit.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace hydrovet::gui {

namespace {

// Blanks only, as the codes are written; tabs and line breaks stay.
QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

}  // namespace

PickTextEdit::PickTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QString PickTextEdit::selectionText() const {
    QString text = textCursor().selectedText();
    // QTextCursor::selectedText marks paragraph and line breaks with Unicode separators rather
    // than '\n', so these are turned back into newlines.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void PickTextEdit::mousePressEvent(QMouseEvent* event) {
    wordPickArmed_ = false;
    QPlainTextEdit::mousePressEvent(event);
}

void PickTextEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class runs first so that its word selection is in place when the release widens it.
    QPlainTextEdit::mouseDoubleClickEvent(event);
    wordPickArmed_ = true;
}

void PickTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    picked_.clear();
    if (wordPickArmed_) {
        QTextCursor cursor = textCursor();
        const int start = cursor.selectionStart();
        // The document's character count includes a closing paragraph separator, so the widened
        // selection is capped one position short of it. A double-click in "XS SC 01" at position 0
        // selects positions 0 to 8.
        const int last = std::max(0, document()->characterCount() - 1);
        cursor.setPosition(start);
        cursor.setPosition(std::min(start + 8, last), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    picked_ = trimBlanks(selectionText());
    if (!picked_.isEmpty()) emit picked(picked_);
}

}  // namespace hydrovet::gui
