// The help window FrmInfo: the explanations of picked message codes, read from hydrovet.txt.
//
// Caption "HYDROVET Help Message - " and the code it explains, "Help Menu - " and the code once
// it shows a text picked inside it; one read-only text box in "Courier New" 8.25 pt whose lines
// wrap at its edge; a menu "&File" with "&Print", a separator and "E&xit". The window is sized to
// the text it shows (at least 450 x 171, at most nine tenths of the screen's width and four
// fifths of its height) and opens centred on the screen.
//
// A code picked in a report replaces the text with that code's entry (ReportPane calls
// lookupFromReport and then shows the window modally). A code picked inside the window (see
// PickTextEdit) puts its entry in front of what is shown, separated by two blanks. "E&xit"
// closes the window and forgets its text; closing it otherwise keeps the text for next time.
#pragma once

#include <QDialog>

#include <filesystem>

#include "viewer/message_lookup.h"

class QAction;
class QPrinter;

namespace hydrovet::platform {
class Ui;
}

namespace hydrovet::gui {

class FindBar;
class PickTextEdit;

class FrmInfo : public QDialog {
    Q_OBJECT
public:
    // `messageFile` is hydrovet.txt in the application directory; `ui` shows the messages.
    FrmInfo(std::filesystem::path messageFile, platform::Ui& ui, QWidget* parent = nullptr);

    // The lookup of a code picked in a report: the text becomes the code's entry (empty when the
    // code has no number). False, after "No Message found." (information), when the message
    // file has no complete entry of the code: the window is then not to be shown.
    bool lookupFromReport(const viewer::PickedCode& code);
    // The lookup of a text picked inside the window: when its code is accepted by the help
    // window's table and found, the entry is put in front of the text and the caption becomes
    // "Help Menu". A code not in the message file gives "No Message found." and leaves the text.
    void lookupInHelp(const QString& picked);

    QString text() const;
    void setText(const QString& text);
    PickTextEdit* textBox() const { return textBox_; }
    FindBar* findBar() const { return findBar_; }
    QAction* printAction() const { return printAction_; }
    QAction* exitAction() const { return exitAction_; }

    // "&Print": the print dialog, then printHelpTo.
    void print();
    // printHelp with the busy pointer; "ERROR: printing..." (exclamation) when it fails.
    bool printHelpTo(QPrinter& printer);
    // Prints an empty line, "Date: " date "  Time: " time, and the whole help text.
    bool printHelp(QPrinter& printer);
    // "E&xit": forgets the text and closes the window.
    void exitWindow();

    static constexpr int kLeastWidth = 450;
    static constexpr int kLeastHeight = 171;
    // The size the text box needs to show the text without wrapping or scrolling.
    QSize textSize() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The text grows past what the window holds: warn and put `previous` back.
    bool refuseOverflow(const QString& text, const QString& previous);
    void sizeToText();

    std::filesystem::path messageFile_;
    platform::Ui& ui_;
    PickTextEdit* textBox_;
    FindBar* findBar_;
    QAction* printAction_;
    QAction* exitAction_;
};

}  // namespace hydrovet::gui
