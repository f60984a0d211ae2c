// The user-interface seam on Qt widgets: message boxes, questions, busy pointer, progress.
#pragma once

#include <QPointer>
#include <QProgressDialog>

#include "platform/ui.h"

class QWidget;

namespace hydrovet::gui {

class QtUi : public platform::Ui {
public:
    explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
    void message(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    bool askYesNo(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    void setBusy(bool busy) override;
    void progress(int value, std::string_view label) override;
    void processEvents() override;

private:
    QWidget* parent_;
    QPointer<QProgressDialog> progress_;
};

}  // namespace hydrovet::gui
