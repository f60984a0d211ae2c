// A read-only text box in which the reviewer picks message codes with the mouse.
//
// A pick happens when the left mouse button is released over a selection, never while a
// selection is being dragged: a drag that ends on "XS SC 01" picks it once, on release. A
// double-click arms the word pick: the double-click selects a word, and on its release the
// selection is widened to exactly 8 characters from its start, so that a double-click anywhere
// on the "XS" of "XS SC 01" picks the whole code. A single click disarms it again.
//
// The box is read-only and never saves: what it shows can only be replaced through setPlainText.
#pragma once

#include <QPlainTextEdit>

namespace hydrovet::gui {

class PickTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PickTextEdit(QWidget* parent = nullptr);

    // The selected text with paragraph breaks as '\n'; empty when nothing is selected.
    QString selectionText() const;
    // The trimmed selection taken at the last release of the mouse button; empty when nothing
    // was picked.
    QString pickedText() const { return picked_; }
    bool wordPickArmed() const { return wordPickArmed_; }

signals:
    // A release of the left button left a non-empty selection: `text` is that selection,
    // trimmed of blanks.
    void picked(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString picked_;
    bool wordPickArmed_ = false;
};

}  // namespace hydrovet::gui
