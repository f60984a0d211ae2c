/*
 * Shows a check report's findings as a table that can be sorted and filtered, with the section
 * plot, map and profile tabs under it. showReport reads the findings either from a remembered run,
 * when the report file still has the size and write time recorded by rememberRun, or from the
 * report's text. fill then builds rows_ and the station places in locations_, and loads the
 * QStandardItemModel behind FindingsProxy. The proxy's sort and filter keys are found through the
 * finding index stored under kFindingRole. Choosing a row marks the finding's lines in the report
 * pane, moves the overview to it, updates the help button and redraws the plot from the check
 * database. The reviewer's sort, filters and splitter sizes are kept in memory_ and applied after
 * each fill; while applying_ is set, changes made by the code itself are not recorded.
 */
#include "gui/findings_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <tuple>

#include "checkdb/database.h"
#include "common/text.h"
#include "gui/map_view.h"
#include "gui/profile_view.h"
#include "gui/pick_text_edit.h"
#include "gui/report_pane.h"
#include "gui/section_plot_view.h"
#include "plots/report_profiles.h"
#include "viewer/message_lookup.h"

namespace hydrovet::gui {

namespace fs = std::filesystem;

namespace {

// Every item of a table row carries the index of its finding in rows_ and findings_; the proxy's
// keys_, visibleRows and currentChanged all read it back from column 0.
constexpr int kFindingRole = Qt::UserRole + 1;

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// The path as the runs are kept by: absolute and without "." or "..".
std::string pathKey(const std::string& path) {
    // When absolute() fails, the path is used as given. Either way it is then normalised without
    // touching the disk, so "dir/../r.txt" and "r.txt" give the same key in runs_.
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

// Reads the whole file as binary. It returns nullopt only when the file cannot be opened; an empty
// file gives an empty string.
std::optional<std::string> readBytes(const std::string& path) {
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A place as the check database compares names: without regard to ASCII case, and without the
// blanks at the end (the structure label without those at either end).
using PlaceKey = std::tuple<std::string, std::string, float, std::string>;

// Only ASCII a-z are upper-cased and stations are compared exactly, so "Main  " and "MAIN" at
// 1200.5 share a key, but 1200.5 and 1200.50001 do not.
PlaceKey placeKey(const std::string& river, const std::string& reach, float station, const std::string& structure) {
    auto name = [](std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    };
    return PlaceKey{name(river), name(reach), station, name(common::trim(structure))};
}

// The button, the context menu and offerHelp all use this one test, so they agree on which codes
// have help.
bool codeHasHelp(const std::string& code) {
    return viewer::isAccepted(viewer::PickWindow::Report, viewer::pickCode(code));
}

}  // namespace

// Sorts the Location column by river, reach and the station as a number, the others as text
// (the code, then report order); filters by family and code. Its keys are made once per report.
class FindingsProxy : public QSortFilterProxyModel {
public:
    explicit FindingsProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

    // Entry i of keys_ belongs to rows[i], the same index that fill stores under kFindingRole.
    // Profile and message are case-folded once here, so sorting by them ignores case.
    void setRows(const std::vector<findings::FindingRow>& rows) {
        keys_.clear();
        for (const findings::FindingRow& row : rows)
            keys_.push_back(Keys{fromStd(row.family), fromStd(row.code), findings::locationKey(row),
                                 fromStd(row.profile).toCaseFolded(), fromStd(row.message).toCaseFolded()});
    }

    // An empty family or code means no filter on that field; invalidateFilter runs
    // filterAcceptsRow again for every source row.
    void setFilter(const QString& family, const QString& code) {
        family_ = family;
        code_ = code;
        invalidateFilter();
    }

protected:
    // A row whose keys cannot be found is hidden. Family and code must match exactly.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& parent) const override {
        const Keys* row = keysAt(sourceModel()->index(sourceRow, 0, parent));
        if (!row) return false;
        if (!family_.isEmpty() && row->family != family_) return false;
        if (!code_.isEmpty() && row->code != code_) return false;
        return true;
    }

    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const Keys* a = keysAt(left);
        const Keys* b = keysAt(right);
        // Without keys, the base class compares the items' display data.
        if (!a || !b) return QSortFilterProxyModel::lessThan(left, right);
        const int lineA = a->location.reportLine, lineB = b->location.reportLine;
        switch (left.column()) {
        case FindingsPanel::LocationColumn:
            return a->location < b->location;
        case FindingsPanel::ProfileColumn: {
            const int c = a->profile.compare(b->profile);
            return c != 0 ? c < 0 : lineA < lineB;
        }
        case FindingsPanel::MessageColumn: {
            const int c = a->message.compare(b->message);
            return c != 0 ? c < 0 : lineA < lineB;
        }
        default:
            return a->code != b->code ? a->code < b->code : lineA < lineB;
        }
    }

private:
    struct Keys {
        QString family;
        QString code;
        findings::LocationKey location;
        QString profile;
        QString message;
    };

    // Reads the role from column 0 of the source row whatever column `index` is in. An index that
    // is missing or outside keys_ gives nullptr, and the callers treat that as "no keys".
    const Keys* keysAt(const QModelIndex& index) const {
        const QVariant value = sourceModel()->index(index.row(), 0, index.parent()).data(kFindingRole);
        if (!value.isValid()) return nullptr;
        const int i = value.toInt();
        if (i < 0 || i >= static_cast<int>(keys_.size())) return nullptr;
        return &keys_[static_cast<std::size_t>(i)];
    }

    std::vector<Keys> keys_;
    QString family_;
    QString code_;
};

// Builds the widgets and wires their signals; the panel stays hidden until showReport finds a
// check report.
FindingsPanel::FindingsPanel(const app::WorkingState& state, ReportPane& pane, QWidget* parent)
    : QWidget(parent), state_(state), pane_(pane) {
    setObjectName(QStringLiteral("findingsPanel"));

    family_ = new QComboBox(this);
    family_->setObjectName(QStringLiteral("familyFilter"));
    family_->setToolTip(QStringLiteral("Show the findings of one family"));
    family_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    family_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // never cut "All families"
    code_ = new QComboBox(this);
    code_->setObjectName(QStringLiteral("codeFilter"));
    code_->setToolTip(QStringLiteral("Show the findings of one code"));
    code_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    code_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("findingsCount"));

    // The four columns are in the order of the Column enum, which the rest of the file uses as
    // column numbers.
    model_ = new QStandardItemModel(0, 4, this);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Code"), QStringLiteral("Location"), QStringLiteral("Profile"), QStringLiteral("Message")});
    proxy_ = new FindingsProxy(this);
    proxy_->setSourceModel(model_);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("findingsTable"));
    table_->setModel(proxy_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    // Row height is the font's line height plus 6 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setHighlightSections(false);
    // With no sort section, enabling sorting leaves the rows in the model's order, which is report
    // order, until a header is clicked.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->setSortingEnabled(true);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);

    help_ = new QPushButton(QStringLiteral("Help on code"), this);
    help_->setObjectName(QStringLiteral("findingHelp"));
    // Stays disabled until choose finds a code with help.
    help_->setEnabled(false);

    plot_ = new SectionPlotView(this);
    extract_ = new QPushButton(QStringLiteral("Extract Data"), this);
    extract_->setObjectName(QStringLiteral("plotExtract"));
    extract_->setToolTip(QStringLiteral("Read the project's data again, so that the findings can be plotted"));
    // Shown by showPlot only while the project's data is not extracted.
    extract_->hide();

    auto* filters = new QHBoxLayout;
    filters->setContentsMargins(0, 0, 0, 0);
    filters->addWidget(new QLabel(QStringLiteral("Family:"), this));
    filters->addWidget(family_);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("Code:"), this));
    filters->addWidget(code_);
    filters->addStretch(1);
    filters->addWidget(count_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(help_);
    buttons->addStretch(1);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addLayout(filters);
    topLayout->addWidget(table_, 1);
    topLayout->addLayout(buttons);

    // Under the table, the section plot and, in tabs beside it, the map and the channel profile.
    // The section plot's tab: the plot, "Extract Data" when the plot needs the project's data, and
    // the plot's buttons.
    auto* plotArea = new QWidget(this);
    auto* plotLayout = new QVBoxLayout(plotArea);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    tools_ = new PlotTools(plot_, nullptr, nullptr, this);
    // A structure's two sides need more height than a small window leaves: the plot then scrolls.
    auto* plotScroll = new QScrollArea(plotArea);
    plotScroll->setObjectName(QStringLiteral("plotScroll"));
    plotScroll->setWidgetResizable(true);
    plotScroll->setFrameShape(QFrame::NoFrame);
    plotScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plotScroll->setWidget(plot_);
    plotLayout->addWidget(plotScroll, 1);
    plotLayout->addWidget(extract_, 0, Qt::AlignHCenter);
    plotLayout->addWidget(tools_);
    // The overview owns the map and profile views; this panel only places them in the tabs.
    overview_ = new FindingsOverview(state_, this);
    views_ = new QTabWidget(this);
    views_->setObjectName(QStringLiteral("findingsViews"));
    views_->addTab(plotArea, QStringLiteral("Section"));
    views_->addTab(overview_->mapView(), QStringLiteral("Map"));
    views_->addTab(overview_->profileView(), QStringLiteral("Profile"));
    // A finding chosen on the map or profile is looked up among the visible rows. If the filters
    // hide it, both combos are set back to "All". Their signals refilter the table, and also
    // record the cleared filters in memory_, so rowOf is computed again. If it is still not found,
    // chooseRow ignores -1.
    connect(overview_, &FindingsOverview::findingChosen, this, [this](int finding) {
        auto rowOf = [this, finding] {
            const std::vector<int> shown = visibleRows();
            const auto at = std::find(shown.begin(), shown.end(), finding);
            return at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
        };
        if (rowOf() < 0) {  // hidden by the filters: show every finding
            family_->setCurrentIndex(0);
            code_->setCurrentIndex(0);
        }
        chooseRow(rowOf());
    });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("findingsSplitter"));
    // Neither part can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(top);
    splitter->addWidget(views_);
    // Extra height is shared 2:3 between the table and the tabs.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // fillCodes must run first: it resets the code combo to "All codes" with its signals blocked,
    // so the refilter sees the new code list. A family the reviewer picks replaces the remembered
    // one and clears the remembered code.
    connect(family_, &QComboBox::currentIndexChanged, this, [this] {
        fillCodes();
        filterChanged();
        if (!applying_) {
            memory_.family = family_->currentData().toString();
            memory_.code.clear();
        }
    });
    // The code filter is remembered only when the reviewer changes it, not when fill or
    // applyMemory does.
    connect(code_, &QComboBox::currentIndexChanged, this, [this] {
        filterChanged();
        if (!applying_) memory_.code = code_->currentData().toString();
    });
    // fill sets the indicator to -1 while applying_ is set, so that reset does not overwrite the
    // remembered sort.
    connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        if (applying_) return;
        memory_.sortColumn = column;
        memory_.descending = order == Qt::DescendingOrder;
    });
    // Fires for mouse clicks, keyboard moves and setCurrentIndex alike; each one leads to choose.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentChanged(current); });
    connect(help_, &QPushButton::clicked, this, &FindingsPanel::offerHelp);
    connect(table_, &QWidget::customContextMenuRequested, this, &FindingsPanel::showContextMenu);
    connect(extract_, &QPushButton::clicked, this, &FindingsPanel::extractRequested);

    hide();
}

FindingsPanel::~FindingsPanel() = default;

// Runs its sizing only once, and only when the parent is a two-part splitter with a width. sized_
// is set before either path, so a later showing keeps whatever sizes the reviewer dragged.
void FindingsPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (sized_ || !splitter || splitter->count() != 2 || splitter->width() <= 0) return;
    sized_ = true;
    auto* innerSplitter = findChild<QSplitter*>(QStringLiteral("findingsSplitter"));
    // Saved states are used only when the outer one restores; otherwise both splitters are
    // computed below.
    if (!memory_.reportSplitter.isEmpty() && splitter->restoreState(memory_.reportSplitter)) {
        if (innerSplitter && !memory_.findingsSplitter.isEmpty()) innerSplitter->restoreState(memory_.findingsSplitter);
        return;
    }
    // 90 columns of the report's font and the scroll bar, but never more than three fifths.
    const PickTextEdit* view = pane_.textView();
    // The width of 90 '0' characters in the report's font, plus its scroll bar, both frames and 8
    // pixels. With a 1200-pixel splitter the cap is 720. A 700-pixel line width gives the report
    // 700 and the panel 500.
    const int lines = view->fontMetrics().horizontalAdvance(QString(90, QLatin1Char('0'))) +
                      view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth() + 8;
    const int total = splitter->width() - splitter->handleWidth();
    const int report = std::min(lines, total * 3 / 5);
    splitter->setSizes({report, total - report});
    // The table takes two fifths of the panel's height at first, the plot the rest.
    if (auto* inner = findChild<QSplitter*>(QStringLiteral("findingsSplitter")); inner && inner->height() > 0) {
        const int height = inner->height() - inner->handleWidth();
        // For an inner height of 500 the table gets 200 and the tabs 300.
        inner->setSizes({height * 2 / 5, height - height * 2 / 5});
    }
}

// Records the size and write time of the report as it is now. If either cannot be read, any
// earlier run for that path is dropped rather than kept with stale values. A result without a
// report path is ignored.
void FindingsPanel::rememberRun(const checks::CheckResult& result) {
    if (result.reportPath.empty()) return;
    std::error_code sizeError, timeError;
    const fs::path path(result.reportPath);
    RememberedRun run{result, fs::file_size(path, sizeError), fs::last_write_time(path, timeError)};
    if (sizeError || timeError) {
        runs_.erase(pathKey(result.reportPath));
        return;
    }
    runs_[pathKey(result.reportPath)] = std::move(run);
}

// A file that cannot be read or is not a check report empties and hides the panel.
void FindingsPanel::showReport(const QString& reportFile) {
    const std::string path = reportFile.toStdString();
    const auto bytes = readBytes(path);
    if (!bytes || !findings::isCheckReport(*bytes)) {
        clearReport();
        return;
    }
    // Removes the previous report's finding mark before the new findings are listed.
    pane_.textView()->setExtraSelections({});
    source_ = Source::ReportText;
    const auto run = runs_.find(pathKey(path));
    if (run != runs_.end()) {
        std::error_code sizeError, timeError;
        const auto size = fs::file_size(fs::path(path), sizeError);
        const auto written = fs::last_write_time(fs::path(path), timeError);
        // Any change in size or write time means the file is no longer as the run wrote it. The
        // entry is erased so that later showings read the text.
        if (!sizeError && !timeError && size == run->second.size && written == run->second.written)
            source_ = Source::Run;
        else
            runs_.erase(run);
    }
    // When source_ is Run the entry was just found and not erased, so at() finds it.
    findings_ = source_ == Source::Run ? runs_.at(pathKey(path)).result.findings : findings::readReportFindings(*bytes);
    // reportProfiles later reads the profile names from this header; a shorter report is kept
    // whole.
    reportHeader_ = bytes->substr(0, 8192);
    // The plot tools are pointed at the report's folder.
    tools_->setDirectory(QString::fromStdString(fs::path(path).parent_path().string()));
    // fill resets the sort and filters; applyMemory must come after it to put back the remembered
    // ones. show may then trigger the first sizing in showEvent.
    fill();
    applyMemory();
    show();
}

void FindingsPanel::clearReport() {
    // source_ is set to None before fill, so the overview shows its "choose a report" message
    // instead of loading nothing.
    source_ = Source::None;
    findings_.clear();
    reportHeader_.clear();
    fill();
    hide();
}

void FindingsPanel::fill() {
    // Filling resets the sort and the filters: that is no choice of the reviewer's to keep.
    const bool wasApplying = applying_;
    applying_ = true;
    // A chosen index would point into the old list.
    chosen_.reset();
    rows_.clear();
    for (const checks::Finding& finding : findings_) rows_.push_back(findings::findingRow(finding, &overview_->levels()));

    // The places of the findings with a station, in the order first found, each with every code
    // found there (sorted): the plots' titles name them all.
    locations_.clear();
    // Findings with a station that share a place key share one location. For codes E2, E1, E2 at
    // one place, there is one entry with codes E1, E2, and locationOf_ is the same for all three.
    // A finding without a station keeps -1. The stored names are the first finding's spelling,
    // with only the structure trimmed.
    locationOf_.assign(findings_.size(), -1);
    std::map<PlaceKey, int> byPlace;
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        const checks::Finding& f = findings_[i];
        if (!f.station) continue;
        const auto [at, added] =
            byPlace.emplace(placeKey(f.river, f.reach, *f.station, f.structure), static_cast<int>(locations_.size()));
        if (added)
            locations_.push_back(plots::FindingLocation{f.river, f.reach, *f.station, common::trim(f.structure), {}});
        plots::FindingLocation& location = locations_[static_cast<std::size_t>(at->second)];
        if (std::find(location.codes.begin(), location.codes.end(), f.code) == location.codes.end())
            location.codes.push_back(f.code);
        locationOf_[i] = at->second;
    }
    for (plots::FindingLocation& location : locations_) std::sort(location.codes.begin(), location.codes.end());

    // The model is filled apart from the table: the proxy sorts and filters once at the end.
    table_->setSortingEnabled(false);
    // With the source detached, removing and appending rows does not make the proxy sort or filter
    // once per row. setRows is called first, so keys_ already matches the new indices when the
    // model is attached again.
    proxy_->setSourceModel(nullptr);
    proxy_->setRows(rows_);
    model_->removeRows(0, model_->rowCount());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const findings::FindingRow& row = rows_[i];
        QList<QStandardItem*> items{new QStandardItem(fromStd(row.code)), new QStandardItem(fromStd(row.location)),
                                    new QStandardItem(fromStd(row.profile)), new QStandardItem(fromStd(row.message))};
        // The same index is stored on all four items of the row.
        for (QStandardItem* item : items) item->setData(static_cast<int>(i), kFindingRole);
        if (!row.level.empty()) {  // the code's level: a coloured mark and its name
            items[CodeColumn]->setIcon(levelIcon(row.level));
            items[CodeColumn]->setToolTip(QStringLiteral("Level: ") + fromStd(row.level));
        }
        items[LocationColumn]->setToolTip(fromStd(row.location));
        items[MessageColumn]->setToolTip(fromStd(row.message));
        model_->appendRow(items);
    }
    proxy_->setSourceModel(model_);
    // As in the constructor, the indicator is cleared before sorting is enabled, so the new rows
    // appear in report order.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->setSortingEnabled(true);
    table_->resizeColumnToContents(CodeColumn);
    table_->resizeColumnToContents(LocationColumn);
    // The Profile column is hidden when no row names a profile; applyMemory then skips a
    // remembered sort on it.
    const bool profiles = std::any_of(rows_.begin(), rows_.end(), [](const auto& row) { return !row.profile.empty(); });
    table_->setColumnHidden(ProfileColumn, !profiles);
    if (profiles) table_->resizeColumnToContents(ProfileColumn);

    // Families and codes in alphabetical order, each with its count.
    std::map<std::string, int> families;
    // std::map keeps the families in byte order of their names, with one count each.
    for (const findings::FindingRow& row : rows_) ++families[row.family];
    {
        // Blocked so that clearing and refilling the combo does not run its handler, which would
        // record the change in memory_.
        const QSignalBlocker block(family_);
        family_->clear();
        // The empty data of "All" is what setFilter takes as no filter.
        family_->addItem(QStringLiteral("All families"), QString());
        for (const auto& entry : families)
            family_->addItem(QStringLiteral("%1 (%2)").arg(fromStd(entry.first)).arg(entry.second), fromStd(entry.first));
    }
    // The family combo now stands at "All families", so every code is listed. The filter is
    // cleared directly because the combos' signals were blocked.
    fillCodes();
    proxy_->setFilter(QString(), QString());
    updateCount();

    help_->setText(QStringLiteral("Help on code"));
    help_->setEnabled(false);
    plot_->clearPlot(rows_.empty() ? QStringLiteral("The report holds no findings.")
                                   : QStringLiteral("Choose a finding to see the section it names."));
    extract_->hide();
    if (source_ == Source::None)
        overview_->clear(QStringLiteral("Choose a check report to see its findings on the map."));
    else
        overview_->load(findings_);
    applying_ = wasApplying;
}

// Splitter states are taken from the widgets only after showEvent has sized them. Before that, the
// states given by setMemory are handed back unchanged.
PanelMemory FindingsPanel::memory() const {
    PanelMemory m = memory_;
    if (sized_) {
        if (auto* outer = qobject_cast<QSplitter*>(parentWidget())) m.reportSplitter = outer->saveState();
        if (auto* inner = findChild<QSplitter*>(QStringLiteral("findingsSplitter"))) m.findingsSplitter = inner->saveState();
    }
    return m;
}

void FindingsPanel::setMemory(const PanelMemory& memory) { memory_ = memory; }

// The family is applied before the code, because changing the family refills the code list in its
// handler. A remembered family or code this report lacks is not found, so "All" stays. A sort
// column is used only when it lies between 0 and MessageColumn and is visible.
void FindingsPanel::applyMemory() {
    applying_ = true;
    if (memory_.sortColumn >= 0 && memory_.sortColumn <= MessageColumn && !table_->isColumnHidden(memory_.sortColumn))
        table_->sortByColumn(memory_.sortColumn, memory_.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (!memory_.family.isEmpty()) {
        const int family = family_->findData(memory_.family);
        if (family >= 0) family_->setCurrentIndex(family);
    }
    if (!memory_.code.isEmpty()) {
        const int code = code_->findData(memory_.code);
        if (code >= 0) code_->setCurrentIndex(code);
    }
    applying_ = false;
}

// Only an actual change redraws, and only when a finding is chosen, so the plot or its reason
// follows the new state.
void FindingsPanel::setDataExtracted(bool extracted) {
    if (dataExtracted_ == extracted) return;
    dataExtracted_ = extracted;
    if (chosen_) showPlot(*chosen_);
}

// Lists only the codes of the current family, each with its count. After clear() the combo stands
// at "All codes". Its signals are blocked, so callers must refilter themselves.
void FindingsPanel::fillCodes() {
    const QString family = family_->currentData().toString();
    std::map<std::string, int> codes;
    for (const findings::FindingRow& row : rows_)
        if (family.isEmpty() || fromStd(row.family) == family) ++codes[row.code];
    const QSignalBlocker block(code_);
    code_->clear();
    code_->addItem(QStringLiteral("All codes"), QString());
    for (const auto& entry : codes)
        code_->addItem(QStringLiteral("%1 (%2)").arg(fromStd(entry.first)).arg(entry.second), fromStd(entry.first));
}

void FindingsPanel::filterChanged() {
    proxy_->setFilter(family_->currentData().toString(), code_->currentData().toString());
    updateCount();
}

// For example "3 of 10 findings": rows passing the filters out of all rows.
void FindingsPanel::updateCount() {
    count_->setText(QStringLiteral("%1 of %2 findings").arg(proxy_->rowCount()).arg(rows_.size()));
}

std::vector<int> FindingsPanel::visibleRows() const {
    std::vector<int> shown;
    // Proxy order is display order, so entry 0 is the top row; each value indexes rows_.
    for (int r = 0; r < proxy_->rowCount(); ++r) shown.push_back(proxy_->index(r, 0).data(kFindingRole).toInt());
    return shown;
}

// setCurrentIndex usually chooses the finding already, through currentRowChanged. The check runs
// choose only when that did not happen, for example when the row was already current, so the plot
// is not drawn twice.
void FindingsPanel::chooseRow(int row) {
    if (row < 0 || row >= proxy_->rowCount()) return;
    const QModelIndex index = proxy_->index(row, 0);
    table_->setCurrentIndex(index);
    const int finding = index.data(kFindingRole).toInt();
    if (chosen_ != finding) choose(finding);
}

void FindingsPanel::currentChanged(const QModelIndex& current) {
    // An invalid current index, as after the model is emptied, leaves the chosen finding as it
    // was.
    if (!current.isValid()) return;
    const QVariant value = current.sibling(current.row(), 0).data(kFindingRole);
    if (value.isValid()) choose(value.toInt());
}

void FindingsPanel::choose(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    chosen_ = index;
    const findings::FindingRow& row = rows_[static_cast<std::size_t>(index)];
    markInReport(row);
    overview_->showFinding(index);
    if (codeHasHelp(row.code)) {
        help_->setText(QStringLiteral("Help on ") + fromStd(row.code));
        help_->setEnabled(true);
    } else {
        help_->setText(QStringLiteral("No help for ") + fromStd(row.code));
        help_->setEnabled(false);
    }
    showPlot(index);
}

// reportLine counts from 1 and blocks from 0. A lineCount below 1 counts as one line. With
// reportLine 12 and lineCount 3, blocks 11 to 13 are marked; past the document's end, the last
// block ends the mark.
void FindingsPanel::markInReport(const findings::FindingRow& row) {
    PickTextEdit* view = pane_.textView();
    QTextDocument* document = view->document();
    const QTextBlock first = document->findBlockByNumber(row.reportLine - 1);
    if (!first.isValid()) return;
    QTextBlock last = document->findBlockByNumber(row.reportLine - 1 + std::max(1, row.lineCount) - 1);
    if (!last.isValid()) last = document->lastBlock();

    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(first);
    // length() includes the block separator, so the selection stops at the last character of the
    // final line.
    mark.cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    mark.format.setBackground(QColor(255, 236, 150));
    // The colour spans the view's whole width, not just the text.
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    view->setExtraSelections({mark});

    // The end of the finding first, then its first line, so that as much of it as fits is seen.
    QTextCursor cursor(last);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
    cursor = QTextCursor(first);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
}

void FindingsPanel::showPlot(int index) {
    const checks::Finding& finding = findings_[static_cast<std::size_t>(index)];
    const findings::FindingRow& row = rows_[static_cast<std::size_t>(index)];
    // Extract Data is shown whenever the data is not extracted, whichever reason the plot's place
    // then gives.
    extract_->setVisible(!dataExtracted_);
    if (!finding.station) {
        plot_->clearPlot(QStringLiteral("No plot: this finding names no river station."));
        return;
    }
    if (common::trim(finding.river).empty() || common::trim(finding.reach).empty()) {
        plot_->clearPlot(QStringLiteral("No plot: the report does not name the river and reach of this finding."));
        return;
    }
    // The check database holds the sections of the open project only once its data was
    // extracted; before that it may hold another project's, or nothing.
    if (!dataExtracted_) {
        plot_->clearPlot(QStringLiteral("No plot: the project's data has not been extracted since it was opened."));
        return;
    }
    const int at = locationOf_[static_cast<std::size_t>(index)];
    // Every finding with a station got a location in fill; this covers an index without one.
    if (at < 0) {
        plot_->clearPlot(QStringLiteral("No plot: this finding names no river station."));
        return;
    }
    try {
        // The database is opened anew for each plot; any DbError raised in this block becomes the
        // plot's message.
        auto db = checkdb::Database::open(state_.checkDatabasePath());
        // The water surfaces of the profiles the report was written with.
        const plots::ReportProfiles profiles = plots::reportProfiles(reportHeader_, state_);
        plots::LocationPlot plot =
            plots::locationPlot(db, state_, locations_[static_cast<std::size_t>(at)], profiles.profiles);
        if (!profiles.missing.empty()) {
            std::string names;
            // The missing profile names are joined with ", " and converted from CP1252 before
            // being added to the title.
            for (const std::string& name : profiles.missing) names += (names.empty() ? "" : ", ") + name;
            plot.title += " (not in the extracted data: " + common::fromCp1252(names).toStdString() + ")";
        }
        // A location without sides means the database had no ground line for it.
        if (plot.sides.empty()) {
            plot_->clearPlot(QStringLiteral("No plot: the check database holds no ground line for ") +
                             fromStd(row.location) + QStringLiteral("."));
            return;
        }
        plot_->setPlot(std::move(plot));
    } catch (const checkdb::DbError& e) {
        plot_->clearPlot(QStringLiteral("No plot: the check database cannot be read (") + fromStd(e.what()) +
                         QStringLiteral(")."));
    }
}

// Does nothing without a chosen finding or when its code has no help; otherwise the report pane
// looks the code up.
void FindingsPanel::offerHelp() {
    if (!chosen_) return;
    const std::string& code = rows_[static_cast<std::size_t>(*chosen_)].code;
    if (!codeHasHelp(code)) return;
    pane_.lookupCode(fromStd(code));
}

// The index is a proxy row, as chooseRow expects. The row under the cursor is chosen first, so the
// menu names its code. A click outside the rows shows no menu.
void FindingsPanel::showContextMenu(const QPoint& at) {
    const QModelIndex index = table_->indexAt(at);
    if (!index.isValid()) return;
    chooseRow(index.row());
    if (!chosen_) return;
    const std::string& code = rows_[static_cast<std::size_t>(*chosen_)].code;
    QMenu menu(this);
    QAction* help = menu.addAction(QStringLiteral("Help on ") + fromStd(code));
    help->setEnabled(codeHasHelp(code));
    // exec blocks until the menu closes; only the help action leads to offerHelp, and it is
    // disabled when the code has no help.
    if (menu.exec(table_->viewport()->mapToGlobal(at)) == help) offerHelp();
}

}  // namespace hydrovet::gui
