// The findings panel beside the report pane: a table of the shown report's findings (Code,
// Location and the first line of the message), sortable by any column and filtered by family
// and code, over the plot of the section the chosen finding names.
//
// The findings of a report written by a check run of this session are that run's own records
// (rememberRun); a report opened otherwise, or changed on disk since the run, has its findings
// read back from its text (findings/report_findings.h). HEC-RAS's own report and other files that
// are not check reports show no panel.
//
// Choosing a row moves the report pane's cursor to the first line of the finding (its location
// line, or its code line when it has none), scrolls it into view and marks the finding's lines
// with a background colour; the report's text and its selection stay as they are, so printing
// still prints what the reviewer selected. "Help on XX YY NN" (a button under the table and the
// rows' context menu) opens the help window for that code as a pick in the report would; a code
// the report window has no help for is offered none. The plot is read from the check database
// when the finding names its river, reach and station and the open project's data was extracted
// and its profiles chosen; otherwise the plot's place says why there is none.
#pragma once

#include <QString>
#include <QWidget>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "checks/report_writer.h"
#include "findings/report_findings.h"
#include "plots/section_plot.h"
#include "state/working_state.h"

class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace hydrovet::gui {

class FindingsOverview;
class FindingsProxy;
class ReportPane;
class SectionPlotView;

class FindingsPanel : public QWidget {
    Q_OBJECT
public:
    enum class Source { None, Run, ReportText };
    enum Column { CodeColumn = 0, LocationColumn = 1, MessageColumn = 2 };

    // `state` gives the check database and the profile choice of the plots; `pane` is the report
    // pane whose report the panel lists.
    FindingsPanel(const app::WorkingState& state, ReportPane& pane, QWidget* parent = nullptr);
    ~FindingsPanel() override;

    // Keeps the findings of a check run for its report, while the file stays as the run wrote it.
    void rememberRun(const checks::CheckResult& result);

    // Lists the findings of the report the pane now shows, or hides the panel when it is not a
    // check report.
    void showReport(const QString& reportFile);
    // Empties and hides the panel.
    void clearReport();

    Source source() const { return source_; }
    // Every finding of the report, in report order, and its row.
    const std::vector<checks::Finding>& findings() const { return findings_; }
    const std::vector<findings::FindingRow>& rows() const { return rows_; }

    // The rows shown under the filters, top to bottom: the index of each in rows().
    std::vector<int> visibleRows() const;
    // Chooses the finding shown in table row `row`, as a click on it does.
    void chooseRow(int row);
    // The index in rows() of the chosen finding.
    std::optional<int> chosenFinding() const { return chosen_; }
    // "Help on XX YY NN" for the chosen finding; nothing when its code has no help.
    void offerHelp();

    QTableView* table() const { return table_; }
    QComboBox* familyFilter() const { return family_; }
    QComboBox* codeFilter() const { return code_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* helpButton() const { return help_; }
    SectionPlotView* plotView() const { return plot_; }
    // The tabs under the table: the section plot, the map and the channel profile (map_view.h).
    QTabWidget* views() const { return views_; }
    FindingsOverview* overview() const { return overview_; }

protected:
    // The first time the panel shows beside the report, the report keeps the width of its lines.
    void showEvent(QShowEvent* event) override;

private:
    struct RememberedRun {
        checks::CheckResult result;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
    };

    void fill();
    void fillCodes();
    void filterChanged();
    void currentChanged(const QModelIndex& current);
    void choose(int index);
    void markInReport(const findings::FindingRow& row);
    void showPlot(int index);
    void showContextMenu(const QPoint& at);
    void updateCount();

    const app::WorkingState& state_;
    ReportPane& pane_;
    std::map<std::string, RememberedRun> runs_;  // by report path
    Source source_ = Source::None;
    std::vector<checks::Finding> findings_;
    std::vector<findings::FindingRow> rows_;
    std::vector<plots::FindingLocation> locations_;
    std::vector<int> locationOf_;  // per finding: its index in locations_, or -1
    std::optional<int> chosen_;
    bool sized_ = false;

    QComboBox* family_ = nullptr;
    QComboBox* code_ = nullptr;
    QLabel* count_ = nullptr;
    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    FindingsProxy* proxy_ = nullptr;
    QPushButton* help_ = nullptr;
    SectionPlotView* plot_ = nullptr;
    QTabWidget* views_ = nullptr;
    FindingsOverview* overview_ = nullptr;
};

}  // namespace hydrovet::gui
