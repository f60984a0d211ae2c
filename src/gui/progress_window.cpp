#include "gui/progress_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "extract/pipeline.h"
#include "gui/qt_ui.h"

namespace hydrovet::gui {

ProgressWindow::ProgressWindow(app::WorkingState& state, platform::Ui& ui, Extraction extraction, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state),
      ui_(ui),
      extraction_(extraction ? std::move(extraction) : Extraction(extract::dataExtract)) {
    setWindowTitle(QStringLiteral("Data Extraction"));
    setObjectName(QStringLiteral("progressWindow"));
    setModal(true);

    auto* title = new QLabel(QStringLiteral("Processing..."), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    step_ = new QLabel(this);
    step_->setObjectName(QStringLiteral("stepLabel"));
    step_->setTextFormat(Qt::PlainText);
    step_->setAlignment(Qt::AlignCenter);
    QPalette palette = step_->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    step_->setPalette(palette);

    bar_ = new QProgressBar(this);
    bar_->setRange(kBarMinimum, kBarMaximum);
    bar_->setValue(kBarMinimum);
    bar_->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 10);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(step_);
    layout->addStretch(1);
    layout->addWidget(bar_);
    setFixedSize(360, 130);
}

QString ProgressWindow::stepLabel() const { return step_->text(); }
int ProgressWindow::barValue() const { return bar_->value(); }
bool ProgressWindow::barVisible() const { return !bar_->isHidden(); }

void ProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // The run starts once the window is on the screen.
    QTimer::singleShot(0, this, &ProgressWindow::run);
}

void ProgressWindow::run() {
    running_ = true;
    repaint();
    QApplication::processEvents();
    extraction_(state_, *this);
    if (!state_.extractionFailed) bar_->hide();
    QApplication::processEvents();
    running_ = false;
    accept();
}

void ProgressWindow::reject() {
    if (!running_) QDialog::reject();
}

void ProgressWindow::message(std::string_view text, platform::Icon icon, std::string_view title) {
    ui_.message(text, icon, title);
}

bool ProgressWindow::askYesNo(std::string_view text, platform::Icon icon, std::string_view title) {
    return ui_.askYesNo(text, icon, title);
}

void ProgressWindow::setBusy(bool busy) { ui_.setBusy(busy); }

void ProgressWindow::progress(int value, std::string_view label) {
    bar_->setValue(value);
    step_->setText(displayText(label));
    emit stepShown(value, step_->text());
    processEvents();
}

void ProgressWindow::processEvents() {
    ui_.processEvents();
    QApplication::processEvents();
}

}  // namespace hydrovet::gui
