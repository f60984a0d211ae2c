// The surcharge dialog ("Select Allowable Surcharge"): the label "Allowable Surcharge:", an edit
// box, the list of ten state values and "OK". The rules are selection::SurchargeDialog.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

#include "platform/ui.h"
#include "selection/surcharge_rules.h"
#include "state/working_state.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace hydrovet::gui {

class SurchargeDialogWindow : public QDialog {
    Q_OBJECT
public:
    SurchargeDialogWindow(app::WorkingState& state, platform::Ui& ui, QWidget* parent = nullptr);

    QLineEdit* box() const { return box_; }
    QListWidget* surchargeList() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    // After "OK": the text for the main window's surcharge panel, when the box held a surcharge.
    const std::optional<std::string>& panelText() const { return panelText_; }

private:
    void confirm();

    app::WorkingState& state_;
    selection::SurchargeDialog rules_;
    QLineEdit* box_;
    QListWidget* list_;
    QPushButton* ok_;
    std::optional<std::string> panelText_;
};

}  // namespace hydrovet::gui
