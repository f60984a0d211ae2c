// The user-interface seam on Qt widgets: message boxes, questions, busy pointer, progress.
#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include "platform/ui.h"

class QWidget;

namespace hydrovet::gui {

// Texts from the core (8-bit, Windows-1252, lines joined by CR LF) as Qt shows them.
QString displayText(std::string_view text);

class QtUi : public platform::Ui {
public:
    explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
    // Message boxes show their text as plain text: a file name or a line of a HEC-RAS file that
    // looks like markup is shown as it is.
    void message(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    bool askYesNo(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    // The busy pointer is a state, not a count: showing it twice and restoring it once leaves the
    // normal pointer.
    void setBusy(bool busy) override;
    void progress(int value, std::string_view label) override;
    void processEvents() override;

private:
    QWidget* parent_;
    QPointer<QProgressDialog> progress_;
};

}  // namespace hydrovet::gui
