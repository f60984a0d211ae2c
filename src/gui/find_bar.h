// A find bar under a text view (the report pane, the help windows): Ctrl+F shows it with its field
// selected, Enter and Ctrl+G find the next match after the cursor (from the top again after the
// last one), Shift+Enter and Shift+Ctrl+G the one before, Escape hides it. Matches are found
// without regard to case. When the text holds no match the bar says "Not found.".
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QToolButton;

namespace hydrovet::gui {

class FindBar : public QWidget {
    Q_OBJECT
public:
    // `view` is the text searched: a QPlainTextEdit or a QTextEdit (QTextBrowser). The shortcuts
    // work anywhere inside `shortcutScope`; without one the window's own commands call start(),
    // findNext() and findPrevious().
    FindBar(QWidget* view, QWidget* shortcutScope = nullptr, QWidget* parent = nullptr);

    // Ctrl+F: shows the bar, the field selected and focused.
    void start();
    // Ctrl+G (or Enter): the next match; Shift+Ctrl+G: the one before. False when there is none.
    bool findNext();
    bool findPrevious();

    QLineEdit* field() const { return field_; }
    QString status() const;

private:
    bool find(bool backward);

    QWidget* view_;
    QLineEdit* field_;
    QLabel* status_;
};

}  // namespace hydrovet::gui
