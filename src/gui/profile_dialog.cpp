#include "gui/profile_dialog.h"

#include <QGridLayout>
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

ProfileDialogWindow::ProfileDialogWindow(app::WorkingState& state, platform::Ui& ui,
                                         selection::ProfileDialogOrigin origin,
                                         selection::ProfileTableBuilders builders, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state),
      ui_(ui),
      builders_(std::move(builders)) {
    setWindowTitle(QString::fromLatin1(selection::kProfileDialogCaption));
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
        choices_[static_cast<std::size_t>(k)] = button;
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setMinimumWidth(140);
        boxes_[static_cast<std::size_t>(k)] = edit;
    }

    auto* single = new QGridLayout;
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

    auto* right = new QVBoxLayout;
    right->addLayout(single);
    right->addWidget(group);
    right->addStretch(1);
    right->addWidget(ok_, 0, Qt::AlignRight);

    auto* row = new QHBoxLayout;
    row->addWidget(list_);
    row->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction_);
    layout->addLayout(row, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { clickEntry(list_->row(item)); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_ && row >= 0) clickEntry(row);
    });
    refresh();
}

QString ProfileDialogWindow::instructionText() const { return instruction_->text(); }

void ProfileDialogWindow::clickChoice(int choice) {
    rules_.clickChoice(choice);
    refresh();
}

void ProfileDialogWindow::clickEntry(int entry) {
    rules_.clickEntry(entry);
    refresh();
}

void ProfileDialogWindow::confirm() {
    if (rules_.ok(state_, ui_, builders_)) accept();
}

void ProfileDialogWindow::reject() {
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
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(rules_.selectedEntry());
    refreshing_ = false;
}

}  // namespace hydrovet::gui
