/*
 * Shows an HTML help document in a text browser beside a tree of its topics, with a find bar
 * underneath. The constructor builds a splitter holding the tree and the browser, wires link
 * clicks and tree clicks to anchor scrolling, then calls load. load reads the document from the
 * application directory and rebuilds the tree from the contents file, nesting items by each
 * topic's level and storing each topic's anchor on its item. open reuses a help window that is a
 * direct child of the parent, reloading it, or creates one.
 */
#include "gui/help_browser.h"

#include <algorithm>

#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <vector>

#include "gui/find_bar.h"
#include "platform/ui.h"
#include "viewer/help_contents.h"

namespace hydrovet::gui {

namespace {

// Each tree item keeps its topic's anchor under this role; the click handlers and showTopic read
// it back from column 0.
constexpr int kAnchorRole = Qt::UserRole;

QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

HelpBrowser::HelpBrowser(std::filesystem::path appDir, QWidget* parent)
    : QWidget(parent, Qt::Window), appDir_(std::move(appDir)) {
    setObjectName(QStringLiteral("HelpBrowser"));
    setWindowTitle(QStringLiteral("HYDROVET Help"));

    contents_ = new QTreeWidget;
    contents_->setHeaderHidden(true);
    contents_->setColumnCount(1);
    browser_ = new QTextBrowser;
    // The document is our own; links move within it and never open anything outside.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
    // Activation and a plain click both scroll to the item's anchor; an item with an empty anchor
    // does nothing.
    connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString anchor = item->data(0, kAnchorRole).toString();
        if (!anchor.isEmpty()) browser_->scrollToAnchor(anchor);
    });
    connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString anchor = item->data(0, kAnchorRole).toString();
        if (!anchor.isEmpty()) browser_->scrollToAnchor(anchor);
    });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    // The topic list keeps its width when the window grows, and the document takes all the extra
    // space.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    findBar_ = new FindBar(browser_, this, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);
    layout->addWidget(findBar_);
    resize(900, 620);
    // load runs last because it finds the splitter through contents_->parentWidget(), so the tree
    // must already sit in the splitter.
    load();
}

HelpBrowser* HelpBrowser::open(const std::filesystem::path& appDir, platform::Ui& ui, QWidget* parent) {
    std::error_code ec;
    // The error_code overload makes a filesystem error count as a missing file instead of
    // throwing.
    if (!std::filesystem::exists(appDir / viewer::kHelpFileName, ec)) {
        ui.message(viewer::kHelpFileMissing, platform::Icon::Information);
        return nullptr;
    }
    // Only direct children are searched, so each parent has at most one help window, which is
    // reused.
    HelpBrowser* browser = parent ? parent->findChild<HelpBrowser*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!browser) browser = new HelpBrowser(appDir, parent);
    else browser->load();
    // A window without a parent has no owner, so it is deleted when it is closed.
    if (!parent) browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->show();
    browser->raise();
    browser->activateWindow();
    return browser;
}

bool HelpBrowser::load() {
    QFile file(qpath(appDir_ / viewer::kHelpFileName));
    if (!file.open(QIODevice::ReadOnly)) {
        browser_->clear();
        return false;
    }
    browser_->setHtml(QString::fromUtf8(file.readAll()));
    file.close();

    contents_->clear();
    const auto contents = viewer::readHelpContents(appDir_ / viewer::kHelpContentsFileName);
    if (!contents) return true;
    if (!contents->title.empty()) setWindowTitle(QString::fromStdString(contents->title));
    std::vector<QTreeWidgetItem*> parents;
    int titleWidth = 0;  // the widest title with its indentation
    for (const auto& topic : contents->topics) {
        // The stack of open parents is cut to the topic's depth, so back() is the item one level
        // up. For levels 1, 2, 2, 1: A goes at the root; B goes under A; the second 2 cuts the
        // stack to [A] and goes under A; the final 1 empties the stack and goes at the root.
        const auto depth = static_cast<std::size_t>(topic.level - 1);
        if (parents.size() > depth) parents.resize(depth);
        QTreeWidgetItem* item = parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromStdString(topic.title));
        // Each title's width counts one indentation step per level. At depth 1 with an indentation
        // of 20, 40 pixels are added to the text width.
        titleWidth = std::max(titleWidth, contents_->fontMetrics().horizontalAdvance(item->text(0)) +
                                              static_cast<int>(depth + 1) * contents_->indentation());
        item->setData(0, kAnchorRole, QString::fromStdString(topic.anchor));
        parents.push_back(item);
    }
    contents_->expandAll();
    // The contents list is as wide as its longest title, so no title is cut short.
    const int listWidth = titleWidth + contents_->indentation() + 2 * contents_->frameWidth() +
                          contents_->verticalScrollBar()->sizeHint().width();
    contents_->setMinimumWidth(listWidth);
    if (auto* splitter = qobject_cast<QSplitter*>(contents_->parentWidget()))
        splitter->setSizes({listWidth, std::max(width() - listWidth, listWidth)});
    return true;
}

void HelpBrowser::showTopic(const QString& anchor) {
    browser_->scrollToAnchor(anchor);
    // Only the first item with a matching anchor is selected. If no item matches, the selection
    // stays as it was.
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        if ((*it)->data(0, kAnchorRole).toString() == anchor) {
            contents_->setCurrentItem(*it);
            break;
        }
    }
}

void HelpBrowser::followLink(const QUrl& url) {
    // Only links within the document: "#anchor".
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) showTopic(url.fragment());
}

}  // namespace hydrovet::gui
