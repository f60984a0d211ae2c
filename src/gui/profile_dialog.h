// The profile dialog ("Select Profile(s)"): the list of the report's profiles, the choices
// "100-year Profile" and "Floodway Profile", the group "Multiple Profiles" with four choices, a
// read-only box beside each choice, and "OK", "Clear" and "Cancel". Every click goes to the
// dialog's rules (selection::ProfileDialog), and the widgets then show what the rules hold. The
// arrow keys move from a choice to the next (or previous) enabled one and click it, as option
// buttons do; in the list they move between the profiles.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "selection/profile_rules.h"
#include "state/working_state.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace hydrovet::gui {

// A profile choice as the reviewer made it, by the profiles' list entries ("#PF 1"): to be offered
// again when the project's data is extracted anew.
struct RememberedChoice {
    std::string natural;
    std::string floodway;
    std::vector<std::string> multiple;

    bool empty() const { return natural.empty() && floodway.empty() && multiple.empty(); }
    // The choice the working state holds after a confirmed dialog.
    static RememberedChoice of(const app::WorkingState& state);
};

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
    QPushButton* clearButton() const { return clear_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Fills the choices and boxes as `choice` says, as the reviewer's clicks would; nothing when
    // one of its profiles is not in the list. True when it was applied.
    bool preselect(const RememberedChoice& choice);
    QString instructionText() const;
    const selection::ProfileDialog& rules() const { return rules_; }

    // The close box (and Escape): no choice confirmed.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    QPushButton* clear_;
    QPushButton* cancel_;
    bool refreshing_ = false;
};

}  // namespace hydrovet::gui
