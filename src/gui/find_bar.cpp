/*
 * A find bar for a text view, with a field, Previous, Next and Close buttons and a status label,
 * hidden until start() shows it. A search works on the view given at construction when that view
 * is a QPlainTextEdit or a QTextEdit. It moves that view's selection to the match and wraps around
 * once at either end. Ctrl+F, Ctrl+G and Shift+Ctrl+G are bound to a scope widget and Escape to
 * the field, and closing hands focus back to the view.
 */
#include "gui/find_bar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>

namespace hydrovet::gui {

FindBar::FindBar(QWidget* view, QWidget* shortcutScope, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("findBar"));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("findField"));
    field_->setPlaceholderText(QStringLiteral("Find"));
    field_->setClearButtonEnabled(true);
    auto* previous = new QToolButton(this);
    previous->setText(QStringLiteral("Previous"));
    previous->setToolTip(QStringLiteral("Find the match before (Shift+Ctrl+G)"));
    auto* next = new QToolButton(this);
    next->setText(QStringLiteral("Next"));
    next->setToolTip(QStringLiteral("Find the next match (Ctrl+G)"));
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Hide the find bar (Esc)"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("findStatus"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Find:"), this));
    layout->addWidget(field_, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(status_);
    layout->addWidget(close);

    connect(field_, &QLineEdit::returnPressed, this, [this] {
        // Return searches forward and Shift+Return backward, judged from the keyboard state at the
        // moment of the press.
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            findPrevious();
        else
            findNext();
    });
    // textEdited fires only on the user's edits, so a stale "Not found." goes as soon as the
    // search text changes.
    connect(field_, &QLineEdit::textEdited, this, [this] { status_->clear(); });
    connect(next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        view_->setFocus();
    });

    // Without a scope widget there are no Ctrl+F or Ctrl+G shortcuts; with one, they fire while
    // focus is anywhere inside it.
    if (QWidget* scope = shortcutScope) {
        auto shortcut = [scope](const QKeySequence& keys, auto slot) {
            auto* s = new QShortcut(keys, scope);
            s->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(s, &QShortcut::activated, scope, slot);
        };
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { start(); });
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { findNext(); });
        shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), [this] { findPrevious(); });
    }
    // Escape is tied to the field alone, so it closes the bar only while the field has focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), field_);
    escape->setContext(Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        hide();
        view_->setFocus();
    });
    hide();
}

void FindBar::start() {
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

bool FindBar::findNext() { return find(false); }
bool FindBar::findPrevious() { return find(true); }

QString FindBar::status() const { return status_->text(); }

bool FindBar::find(bool backward) {
    const QString text = field_->text();
    // An empty field opens the bar for typing instead of searching, and counts as not found.
    if (text.isEmpty()) {
        start();
        return false;
    }
    // Without FindCaseSensitively the search ignores case.
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    auto findIn = [&](auto* edit) {
        if (edit->find(text, flags)) return true;
        // Past the end (or the start): round to the other end and look once more.
        const QTextCursor kept = edit->textCursor();
        QTextCursor cursor = kept;
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        edit->setTextCursor(cursor);
        if (edit->find(text, flags)) return true;
        edit->setTextCursor(kept);
        return false;
    };
    bool found = false;
    // A view of any other type finds nothing and shows "Not found.".
    if (auto* plain = qobject_cast<QPlainTextEdit*>(view_))
        found = findIn(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(view_))
        found = findIn(rich);
    status_->setText(found ? QString() : QStringLiteral("Not found."));
    return found;
}

}  // namespace hydrovet::gui
