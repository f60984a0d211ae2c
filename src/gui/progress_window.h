// The progress window of the extraction ("Data Extraction"): a bold "Processing..." title, the
// label of the step that runs (dark red) and a bar from 0 to 250. It runs the extraction as soon
// as it is shown and closes when the extraction ends. It is the Ui the extraction reports to:
// progress goes to its label and bar, every message and question to the main window's Ui.
#pragma once

#include <QDialog>

#include <functional>

#include "platform/ui.h"
#include "state/working_state.h"

class QLabel;
class QProgressBar;

namespace hydrovet::gui {

class ProgressWindow : public QDialog, public platform::Ui {
    Q_OBJECT
public:
    static constexpr int kBarMinimum = 0;
    static constexpr int kBarMaximum = 250;

    using Extraction = std::function<void(app::WorkingState&, platform::Ui&)>;

    // `extraction` runs with this window as its Ui; by default the extraction pipeline (dataExtract).
    ProgressWindow(app::WorkingState& state, platform::Ui& ui, Extraction extraction = {}, QWidget* parent = nullptr);

    QString stepLabel() const;
    int barValue() const;
    bool barVisible() const;

    // Runs the extraction with the window repainting between its steps, then closes the window.
    // Called once when the window is first shown.
    void run();

    void message(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    bool askYesNo(std::string_view text, platform::Icon icon, std::string_view title = {}) override;
    void setBusy(bool busy) override;
    // Sets the bar to `value` and the step label to `label`, then lets window events run.
    void progress(int value, std::string_view label) override;
    void processEvents() override;

signals:
    void stepShown(int value, const QString& label);

protected:
    void showEvent(QShowEvent* event) override;
    // The window has no control box: Escape does not close it while the extraction runs.
    void reject() override;

private:
    app::WorkingState& state_;
    platform::Ui& ui_;
    Extraction extraction_;
    QLabel* step_;
    QProgressBar* bar_;
    bool started_ = false;
    bool running_ = false;
};

}  // namespace hydrovet::gui
