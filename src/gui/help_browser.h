// The help of the program ("HYDROVET &Help", F1): the help document hydrovet.hlp (HTML) shown
// in a text browser beside the topic list of its contents file hydrovet.cnt.
//
// For the main window: HelpBrowser::open(appDir, ui, parent) is the F1 command. It shows
// "Oneline Help file for this program is missing." (information) and returns nullptr when
// hydrovet.hlp is not in the application directory; otherwise it raises the one help window of
// `parent`, creating it on first use.
#pragma once

#include <QWidget>

#include <filesystem>

class QSplitter;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace hydrovet::platform {
class Ui;
}

namespace hydrovet::gui {

class FindBar;

class HelpBrowser : public QWidget {
    Q_OBJECT
public:
    explicit HelpBrowser(std::filesystem::path appDir, QWidget* parent = nullptr);

    static HelpBrowser* open(const std::filesystem::path& appDir, platform::Ui& ui, QWidget* parent);

    // Reads the help document and its contents again. False when the document cannot be read.
    bool load();
    // Scrolls the document to the topic with `anchor` and marks it in the list.
    void showTopic(const QString& anchor);

    QTreeWidget* contents() const { return contents_; }
    QTextBrowser* browser() const { return browser_; }
    // Ctrl+F, Ctrl+G: find in the help.
    FindBar* findBar() const { return findBar_; }

private:
    void followLink(const QUrl& url);

    std::filesystem::path appDir_;
    QTreeWidget* contents_;
    QTextBrowser* browser_;
    FindBar* findBar_;
};

}  // namespace hydrovet::gui
