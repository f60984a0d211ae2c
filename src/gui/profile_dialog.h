// The profile dialog ("Select Profile(s)"): the list of the report's profiles, the choices
// "100-year Profile" and "Floodway Profile", the group "Multiple Profiles" with four choices, a
// read-only box beside each choice, and "OK". Every click goes to the dialog's rules
// (selection::ProfileDialog), and the widgets then show what the rules hold.
#pragma once

#include <QDialog>

#include <array>

#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "state/working_state.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace hydrovet::gui {

class ProfileDialogWindow : public QDialog {
    Q_OBJECT
public:
    ProfileDialogWindow(app::WorkingState& state, platform::Ui& ui, selection::ProfileDialogOrigin origin,
                        selection::ProfileTableBuilders builders = selection::ProfileTableBuilders::checkTables(),
                        QWidget* parent = nullptr);

    QRadioButton* choiceButton(int choice) const { return choices_.at(static_cast<std::size_t>(choice)); }
    QLineEdit* box(int choice) const { return boxes_.at(static_cast<std::size_t>(choice)); }
    QListWidget* profileList() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QString instructionText() const;
    const selection::ProfileDialog& rules() const { return rules_; }

    // The close box (and Escape): no choice confirmed.
    void reject() override;

private:
    void clickChoice(int choice);
    void clickEntry(int entry);
    void confirm();
    void refresh();

    app::WorkingState& state_;
    platform::Ui& ui_;
    selection::ProfileTableBuilders builders_;
    selection::ProfileDialog rules_;
    QLabel* instruction_;
    QListWidget* list_;
    std::array<QRadioButton*, selection::kChoiceCount> choices_{};
    std::array<QLineEdit*, selection::kChoiceCount> boxes_{};
    QPushButton* ok_;
    bool refreshing_ = false;
};

}  // namespace hydrovet::gui
