/*
 * A modal dialog over the selection::SurchargeDialog rules. The rules are loaded from the working
 * state and fill both the edit box and a fixed-pitch list. Every list click and the OK button
 * first push the box's current text into the rules, let the rules act, and then write the rules'
 * box value back. OK also stores the result of rules_.ok(state) in panelText_, which the caller
 * reads after the dialog is accepted.
 */
#include "gui/surcharge_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/qt_ui.h"

namespace hydrovet::gui {

SurchargeDialogWindow::SurchargeDialogWindow(app::WorkingState& state, platform::Ui& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setWindowTitle(QString::fromLatin1(selection::kSurchargeDialogCaption));
    setObjectName(QStringLiteral("surchargeDialog"));
    setModal(true);
    // The rules must be loaded before the box is created, because the box starts with
    // rules_.box().
    rules_.load(state_, ui);

    auto* label = new QLabel(QString::fromLatin1(selection::kSurchargeLabel), this);
    box_ = new QLineEdit(displayText(rules_.box()), this);
    box_->setObjectName(QStringLiteral("surchargeBox"));
    label->setBuddy(box_);

    list_ = new QListWidget(this);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (const std::string& entry : selection::surchargeList()) {
        // The entries are padded for a fixed-pitch list; the tab after Michigan is shown as blanks.
        QString shown = displayText(entry);
        shown.replace('\t', QStringLiteral("    "));
        list_->addItem(shown);
    }
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Text typed into the box reaches the rules before the click is applied, so it is not
        // lost. The row number matches the entry's index in surchargeList because items are added
        // in that order.
        rules_.setBox(box_->text().toStdString());
        rules_.clickEntry(static_cast<std::size_t>(list_->row(item)));
        box_->setText(displayText(rules_.box()));
    });

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &SurchargeDialogWindow::confirm);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(box_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    resize(300, 320);
}

void SurchargeDialogWindow::confirm() {
    rules_.setBox(box_->text().toStdString());
    // The box is written back after ok(), so it shows whatever the rules left in it.
    panelText_ = rules_.ok(state_);
    box_->setText(displayText(rules_.box()));
    accept();
}

}  // namespace hydrovet::gui
