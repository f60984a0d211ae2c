// The About dialog ("About HYDROVET program") and the project information window ("HECRAS
// Project Information: ").
#pragma once

#include <QDialog>

#include <array>

#include "app/project.h"
#include "app/setup.h"
#include "platform/launcher.h"
#include "platform/ui.h"

class QLineEdit;
class QPushButton;

namespace hydrovet::gui {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(app::MachineRegistry& registry, platform::Launcher& launcher, platform::Ui& ui,
                QWidget* parent = nullptr);

    static QString versionLine();
    static QString description();

    QPushButton* okButton() const { return ok_; }
    QPushButton* systemInfoButton() const { return systemInfo_; }

private:
    QPushButton* ok_;
    QPushButton* systemInfo_;
};

class ProjectInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProjectInfoDialog(const app::ProjectInformation& info, QWidget* parent = nullptr);

    // The four read-only fields: project, plan, geometry, flow.
    QLineEdit* field(int k) const { return fields_.at(static_cast<std::size_t>(k)); }
    QPushButton* exitButton() const { return exit_; }

private:
    std::array<QLineEdit*, 4> fields_{};
    QPushButton* exit_;
};

}  // namespace hydrovet::gui
