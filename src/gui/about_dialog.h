// The About dialog ("About HYDROVET program") with its system information window ("System
// Information"), and the project information window ("HECRAS Project Information: ").
#pragma once

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "app/project.h"
#include "app/setup.h"
#include "platform/launcher.h"
#include "platform/ui.h"

class QLineEdit;
class QPushButton;

namespace hydrovet::gui {

// What the system information window lists, label and value: "Program:", "Qt:", "Platform:",
// "Application directory:", "Check database:" (its path and size, or that it is missing).
std::vector<std::pair<QString, QString>> systemInfoLines(const std::filesystem::path& appDir);

// "System Information": the lines of systemInfoLines, "&Copy" (all lines to the clipboard) and
// "OK"; where the platform has a system information viewer (found as "&System Info..." looks for
// it), also "System Information &Viewer..." to start it.
class SystemInfoDialog : public QDialog {
    Q_OBJECT
public:
    SystemInfoDialog(const std::filesystem::path& appDir, app::MachineRegistry& registry, platform::Launcher& launcher,
                     platform::Ui& ui, QWidget* parent = nullptr);

    // The lines as shown and copied: "label value".
    QString text() const { return text_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* viewerButton() const { return viewer_; }
    QPushButton* okButton() const { return ok_; }

private:
    QString text_;
    QPushButton* copy_;
    QPushButton* viewer_;
    QPushButton* ok_;
};

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // `showModal` shows the system information window (by default with exec()).
    AboutDialog(app::MachineRegistry& registry, platform::Launcher& launcher, platform::Ui& ui,
                std::filesystem::path appDir, std::function<void(QDialog&)> showModal = {},
                QWidget* parent = nullptr);

    // "Version 2.0.0, built 2025-05-14".
    static QString versionLine();
    // "Running on Debian GNU/Linux 12 (bookworm), x86_64, with Qt 6.4.2".
    static QString platformLine();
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
    std::array<QLineEdit*, 5> fields_{};
    QPushButton* exit_;
};

}  // namespace hydrovet::gui
