/*
 * Shows a modal dialog in which the reviewer assigns profiles from a list to the choice buttons: a
 * natural and a floodway profile, or a set of multiple profiles. All selection state and its
 * checks live in rules_. Each click on a button or a list row goes to rules_ first, and refresh()
 * then copies the rules' state back into the buttons, boxes and list, so the widgets never hold
 * state of their own. OK closes the dialog only when rules_.ok accepts, and Cancel calls
 * rules_.cancel on the working state before closing. RememberedChoice captures the profile names
 * chosen last time so that preselect can replay them as clicks.
 */
#include "gui/profile_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/qt_ui.h"

namespace hydrovet::gui {

RememberedChoice RememberedChoice::of(const app::WorkingState& state) {
    RememberedChoice choice;
    // Profile numbers are 1-based indices into profileNames, and any number outside 1..size gives
    // an empty name.
    auto name = [&state](int profile) {
        return profile >= 1 && static_cast<std::size_t>(profile) <= state.profileNames.size()
                   ? state.profileNames[static_cast<std::size_t>(profile - 1)]
                   : std::string();
    };
    // With no selection made yet, nothing is remembered and all three parts stay empty.
    if (!state.profileSelectionDone) return choice;
    if (state.multipleProfileMode) {
        for (std::size_t k = 1; k <= state.selectedProfiles.size(); ++k)
            if (state.selectedProfiles[k] != 0) choice.multiple.push_back(name(state.selectedProfiles[k]));
    } else {
        choice.natural = name(state.naturalProfile);
        choice.floodway = name(state.floodwayProfile);
    }
    return choice;
}

ProfileDialogWindow::ProfileDialogWindow(app::WorkingState& state, platform::Ui& ui,
                                         selection::ProfileDialogOrigin origin,
                                         selection::ProfileTableBuilders builders, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state),
      ui_(ui),
      builders_(std::move(builders)) {
    setWindowTitle(QString::fromLatin1(selection::kProfileDialogCaption));
    setObjectName(QStringLiteral("profileDialog"));
    setModal(true);
    rules_.load(state_, origin);

    instruction_ = new QLabel(displayText(selection::profileInstructionText()), this);
    instruction_->setTextFormat(Qt::PlainText);
    QPalette palette = instruction_->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    instruction_->setPalette(palette);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("profileList"));
    for (const std::string& name : rules_.list()) list_->addItem(displayText(name));
    list_->setMinimumWidth(180);

    const auto& captions = selection::choiceCaptions();
    for (int k = 0; k < selection::kChoiceCount; ++k) {
        auto* button = new QRadioButton(QString::fromStdString(captions[static_cast<std::size_t>(k)]), this);
        // The rules decide which choices are selected; the buttons only show it.
        button->setAutoExclusive(false);
        button->setEnabled(rules_.choiceEnabled(k));
        connect(button, &QRadioButton::clicked, this, [this, k] { clickChoice(k); });
        // The filter routes the arrow keys between choices through the rules (see eventFilter) and
        // not through the button's own handling.
        button->installEventFilter(this);
        choices_[static_cast<std::size_t>(k)] = button;
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setMinimumWidth(140);
        boxes_[static_cast<std::size_t>(k)] = edit;
    }

    auto* single = new QGridLayout;
    // Single choices are placed at their own choice index as grid row, and the multiple choices
    // are renumbered from row 0 inside the group box.
    for (int k = selection::kNaturalChoice; k <= selection::kFloodwayChoice; ++k) {
        single->addWidget(choices_[static_cast<std::size_t>(k)], k, 0);
        single->addWidget(boxes_[static_cast<std::size_t>(k)], k, 1);
    }
    auto* group = new QGroupBox(QStringLiteral("Multiple Profiles"), this);
    auto* multiple = new QGridLayout(group);
    for (int k = selection::kTenYearChoice; k < selection::kChoiceCount; ++k) {
        multiple->addWidget(choices_[static_cast<std::size_t>(k)], k - selection::kTenYearChoice, 0);
        multiple->addWidget(boxes_[static_cast<std::size_t>(k)], k - selection::kTenYearChoice, 1);
    }

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &ProfileDialogWindow::confirm);
    clear_ = new QPushButton(QStringLiteral("C&lear"), this);
    clear_->setAutoDefault(false);
    clear_->setToolTip(QStringLiteral("Empty every choice and box"));
    connect(clear_, &QPushButton::clicked, this, [this] {
        rules_.clear();
        refresh();
    });
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProfileDialogWindow::reject);

    auto* right = new QVBoxLayout;
    right->addLayout(single);
    right->addWidget(group);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(clear_);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    right->addLayout(buttons);

    auto* row = new QHBoxLayout;
    row->addWidget(list_);
    row->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction_);
    layout->addLayout(row, 1);
    // With a fixed size constraint, the dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { clickEntry(list_->row(item)); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Keyboard moves in the list reach the rules here. refreshing_ keeps a row set by
        // refresh() from counting as a click.
        if (!refreshing_ && row >= 0) clickEntry(row);
    });
    refresh();
}

QString ProfileDialogWindow::instructionText() const { return instruction_->text(); }

bool ProfileDialogWindow::preselect(const RememberedChoice& choice) {
    const std::vector<std::string>& list = rules_.list();
    auto entry = [&list](const std::string& name) {
        const auto at = std::find(list.begin(), list.end(), name);
        return at == list.end() ? -1 : static_cast<int>(at - list.begin());
    };
    std::vector<std::pair<int, int>> clicks;  // (choice, entry)
    // The multiple choice takes priority, then floodway, then natural. Only the first four names
    // of a multiple choice are replayed, onto the consecutive choices starting at kTenYearChoice.
    if (!choice.multiple.empty()) {
        for (std::size_t k = 0; k < choice.multiple.size() && k < 4; ++k)
            clicks.emplace_back(selection::kTenYearChoice + static_cast<int>(k), entry(choice.multiple[k]));
    } else if (!choice.floodway.empty()) {
        clicks.emplace_back(selection::kFloodwayChoice, entry(choice.floodway));
    } else if (!choice.natural.empty()) {
        clicks.emplace_back(selection::kNaturalChoice, entry(choice.natural));
    }
    if (clicks.empty()) return false;
    // All or nothing: if any name is missing from the list or its choice is disabled, false is
    // returned before the rules are touched.
    for (const auto& [k, e] : clicks)
        if (e < 0 || !rules_.choiceEnabled(k)) return false;
    rules_.clear();
    for (const auto& [k, e] : clicks) {
        // Each remembered pair is replayed as the reviewer would do it, choice first and then list
        // entry, so the rules apply their usual checks.
        rules_.clickChoice(k);
        rules_.clickEntry(e);
    }
    refresh();
    return true;
}

bool ProfileDialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1 : key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 0;
    if (step == 0) return QDialog::eventFilter(watched, event);
    const auto at = std::find(choices_.begin(), choices_.end(), watched);
    if (at == choices_.end()) return QDialog::eventFilter(watched, event);
    // The next enabled choice in that direction, round the ends.
    int k = static_cast<int>(at - choices_.begin());
    // Moving steps through the choices, wrapping at both ends and skipping disabled buttons. At
    // most kChoiceCount tries are made, so with every other button disabled it comes back to the
    // starting one.
    for (int tried = 0; tried < selection::kChoiceCount; ++tried) {
        k = (k + step + selection::kChoiceCount) % selection::kChoiceCount;
        if (choices_[static_cast<std::size_t>(k)]->isEnabled()) break;
    }
    QRadioButton* next = choices_[static_cast<std::size_t>(k)];
    next->setFocus(Qt::TabFocusReason);
    // Moving onto a choice also clicks it, and returning true keeps the radio button's own arrow
    // handling from running as well.
    clickChoice(k);
    return true;
}

void ProfileDialogWindow::clickChoice(int choice) {
    rules_.clickChoice(choice);
    refresh();
}

void ProfileDialogWindow::clickEntry(int entry) {
    rules_.clickEntry(entry);
    refresh();
}

void ProfileDialogWindow::confirm() {
    // If the rules refuse, the dialog stays open with its choices as they are.
    if (rules_.ok(state_, ui_, builders_)) accept();
}

void ProfileDialogWindow::reject() {
    // QDialog routes Escape and the close button through reject(), so the rules cancel on every
    // way out except OK.
    rules_.cancel(state_);
    QDialog::reject();
}

void ProfileDialogWindow::refresh() {
    refreshing_ = true;
    for (int k = 0; k < selection::kChoiceCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        choices_[index]->setChecked(rules_.choiceSelected(k));
        boxes_[index]->setText(displayText(rules_.box(k)));
    }
    // Blocking the list's signals keeps setCurrentRow from feeding back into clickEntry while the
    // view is synced.
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(rules_.selectedEntry());
    refreshing_ = false;
}

}  // namespace hydrovet::gui
