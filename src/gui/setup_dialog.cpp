/*
 * Builds two modal dialogs: a directory picker with a file-system tree and a drive list, and a
 * setup form that shows the program path and default directory read-only with a browse button for
 * each. The setup dialog owns a SetupFields value filled by app::loadSetup and lends it by
 * reference to the directory dialog, whose OK writes into it through app::selectDirOk. After each
 * browse the setup dialog redraws its two fields from that value. Settings are written only in
 * SetupDialog::confirm, through app::setupOk.
 */
#include "gui/setup_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

namespace hydrovet::gui {

namespace {

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// Puts the centre of the window's client rectangle on the centre of the primary screen's available
// area; with no primary screen the window is left where it is. Example: an available area of
// 1920x1040 at (0,0) has centre (959,519), and a 420x150 window has centre (209,74), so the window
// moves to (750,445).
void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace

// ---- directory dialog ----

SelectDirDialog::SelectDirDialog(const app::WorkingState& state, app::SetupFields& fields, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      fields_(fields) {
    setWindowTitle(QStringLiteral("Setup Default Directory"));
    setObjectName(QStringLiteral("selectDirDialog"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("Selected Directory:"), this);
    text_ = new QLineEdit(this);
    label->setBuddy(text_);

    model_ = new QFileSystemModel(this);
    // Only directories and drive roots are listed, without the "." and ".." entries.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path makes the model list from the top level, so every drive can be reached.
    model_->setRootPath(QString());
    dirs_ = new QTreeView(this);
    dirs_->setModel(model_);
    // Only column 0, the name, stays visible; the other columns the model reports are hidden.
    for (int column = 1; column < model_->columnCount(); ++column) dirs_->hideColumn(column);
    dirs_->header()->hide();

    drives_ = new QComboBox(this);
    // Drive texts use native separators so that showDirectory can find a root again with findText.
    for (const QFileInfo& drive : QDir::drives()) drives_->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &SelectDirDialog::confirm);

    // A directory chosen in the list becomes the selected directory.
    connect(dirs_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index, as when the current item is cleared, leaves the text as it
                // was.
                if (current.isValid()) text_->setText(QDir::toNativeSeparators(model_->filePath(current)));
            });
    // A drive chosen shows its directories; a drive that cannot be read is ignored.
    connect(drives_, &QComboBox::currentTextChanged, this, [this](const QString& drive) {
        // When the directory cannot be read, the tree keeps its previous root while the combo box
        // shows the new drive.
        if (QDir(drive).isReadable()) dirs_->setRootIndex(model_->index(drive));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(text_);
    layout->addWidget(dirs_, 1);
    layout->addWidget(drives_);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    setFixedSize(300, 360);

    // Start in the default directory when it exists, else in the current one.
    const std::string start = app::selectDirStart(state);
    // An empty start means there is no usable default, so the process's current directory is shown
    // instead.
    showDirectory(start.empty() ? QDir::currentPath() : fromStd(start));
}

// A relative path is resolved against the current directory. The tree is then rooted at that
// path's drive or filesystem root, and the path is selected and expanded. The text box always
// receives the absolute path, even when the model has no index for it.
void SelectDirDialog::showDirectory(const QString& path) {
    const QString absolute = QDir(path).absolutePath();
    const QString root = QDir(absolute).rootPath();
    const int drive = drives_->findText(QDir::toNativeSeparators(root));
    if (drive >= 0) {
        // Blocking the combo box's signals keeps the drive handler from also resetting the root,
        // which the next lines do themselves. If the root is not listed (findText gives -1), the
        // combo box keeps its previous drive.
        const QSignalBlocker blocker(drives_);
        drives_->setCurrentIndex(drive);
    }
    dirs_->setRootIndex(model_->index(root));
    const QModelIndex index = model_->index(absolute);
    dirs_->setCurrentIndex(index);
    dirs_->scrollTo(index);
    dirs_->expand(index);
    // The text is set last, so it holds the absolute path even when the index above is invalid and
    // the selection handler does nothing.
    text_->setText(QDir::toNativeSeparators(absolute));
}

// The dialog closes whether or not app::selectDirOk took the text into the fields.
void SelectDirDialog::confirm() {
    app::selectDirOk(text_->text().toStdString(), fields_);
    accept();
}

// ---- setup dialog ----

SetupDialog::SetupDialog(app::WorkingState& state, platform::SettingsStore& settings, platform::Ui& ui,
                         platform::FileChooser& chooser, ShowModal showModal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state),
      settings_(settings),
      ui_(ui),
      chooser_(chooser),
      showModal_(showModal ? std::move(showModal) : ShowModal([](QDialog& d) { d.exec(); })) {
    setWindowTitle(QStringLiteral("HEC-RAS Program Setup"));
    setObjectName(QStringLiteral("setupDialog"));
    setModal(true);

    hecRas_ = new QLineEdit(this);
    hecRas_->setReadOnly(true);
    hecRas_->setObjectName(QStringLiteral("Text1"));
    defaultDir_ = new QLineEdit(this);
    defaultDir_->setReadOnly(true);
    defaultDir_->setObjectName(QStringLiteral("Text2"));
    browseHecRas_ = new QPushButton(QStringLiteral("Browser"), this);
    browseDir_ = new QPushButton(QStringLiteral("Browser"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("HECRAS:"), this), 0, 0);
    grid->addWidget(hecRas_, 0, 1);
    grid->addWidget(browseHecRas_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Default Dir:"), this), 1, 0);
    grid->addWidget(defaultDir_, 1, 1);
    grid->addWidget(browseDir_, 1, 2);
    grid->addWidget(ok_, 2, 2);
    grid->setColumnMinimumWidth(1, 360);
    grid->setColumnStretch(1, 1);

    connect(browseHecRas_, &QPushButton::clicked, this, [this] {
        // The line edits are read-only copies of fields_, so they are redrawn after every change
        // the core makes.
        app::browseHecRasProgram(fields_, chooser_);
        showFields();
    });
    connect(browseDir_, &QPushButton::clicked, this, [this] {
        // The dialog lives on the stack and is destroyed when this handler returns. Its OK writes
        // into fields_ before showFields runs.
        SelectDirDialog dialog(state_, fields_, this);
        showModal_(dialog);
        showFields();
    });
    connect(ok_, &QPushButton::clicked, this, &SetupDialog::confirm);

    // The fields are loaded before the first redraw and before the size is fixed, so the size hint
    // already covers the loaded paths.
    fields_ = app::loadSetup(state_, settings_);
    showFields();
    // The width is at least 420 and the height is the size hint's. Example: a hint of 380x120
    // gives 420x120, and a hint of 500x120 stays 500x120.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
    centreOnScreen(*this);
}

void SetupDialog::showFields() {
    hecRas_->setText(fromStd(fields_.hecRasPath));
    defaultDir_->setText(fromStd(fields_.defaultDir));
}

void SetupDialog::confirm() {
    // The fields are shown again whether or not saving succeeded, so any change setupOk made is
    // visible. When nothing was saved, the dialog stays open for another try.
    const bool saved = app::setupOk(state_, settings_, ui_, fields_);
    showFields();
    if (saved) accept();
}

}  // namespace hydrovet::gui
