// The setup dialog ("HEC-RAS Program Setup") and its directory dialog ("Setup Default
// Directory"). They gather the HEC-RAS program path and the default project directory; the
// checks and the saving are the core's (app/setup.h).
#pragma once

#include <QDialog>

#include "app/setup.h"
#include "platform/file_chooser.h"
#include "platform/settings_store.h"
#include "platform/ui.h"
#include "state/working_state.h"

#include <functional>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hydrovet::gui {

// "Setup Default Directory": the selected directory, a directory list, a drive list and "OK".
// "OK" puts an existing directory into the setup fields; nothing is saved here.
class SelectDirDialog : public QDialog {
    Q_OBJECT
public:
    SelectDirDialog(const app::WorkingState& state, app::SetupFields& fields, QWidget* parent = nullptr);

    QLineEdit* selectedDirectory() const { return text_; }
    QComboBox* driveList() const { return drives_; }
    QTreeView* directoryList() const { return dirs_; }
    QPushButton* okButton() const { return ok_; }

    // Shows `path` in the directory list and selects it.
    void showDirectory(const QString& path);

private:
    void confirm();

    app::SetupFields& fields_;
    QLineEdit* text_;
    QComboBox* drives_;
    QTreeView* dirs_;
    QFileSystemModel* model_;
    QPushButton* ok_;
};

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    // How the setup dialog shows its directory dialog (modally, by default).
    using ShowModal = std::function<void(QDialog&)>;

    SetupDialog(app::WorkingState& state, platform::SettingsStore& settings, platform::Ui& ui,
                platform::FileChooser& chooser, ShowModal showModal = {}, QWidget* parent = nullptr);

    QLineEdit* hecRasField() const { return hecRas_; }
    QLineEdit* defaultDirField() const { return defaultDir_; }
    QPushButton* hecRasBrowser() const { return browseHecRas_; }
    QPushButton* defaultDirBrowser() const { return browseDir_; }
    QPushButton* okButton() const { return ok_; }

private:
    void confirm();
    void showFields();

    app::WorkingState& state_;
    platform::SettingsStore& settings_;
    platform::Ui& ui_;
    platform::FileChooser& chooser_;
    ShowModal showModal_;
    app::SetupFields fields_;
    QLineEdit* hecRas_;
    QLineEdit* defaultDir_;
    QPushButton* browseHecRas_;
    QPushButton* browseDir_;
    QPushButton* ok_;
};

}  // namespace hydrovet::gui
