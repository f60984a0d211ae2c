// The findings panel beside the report pane: a table of the shown report's findings (Code,
// Location, Profile and the message's most telling line), sortable by any column and filtered by family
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
// in this session; it draws the water surfaces of the profiles the report's header names, not
// those chosen now. Otherwise the plot's place says why there is none, and while the data is not
// extracted it offers "Extract Data".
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
#include "gui/desktop_memory.h"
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
class PlotTools;
class ReportPane;
class SectionPlotView;

class FindingsPanel : public QWidget {
    Q_OBJECT
public:
    enum class Source { None, Run, ReportText };
    // The Profile column is shown only for a report whose findings name profiles.
    enum Column { CodeColumn = 0, LocationColumn = 1, ProfileColumn = 2, MessageColumn = 3 };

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

    // Whether the check database holds the open project's data (a successful extraction since
    // the project was opened): only then are plots read from it.
    void setDataExtracted(bool extracted);
    bool dataExtracted() const { return dataExtracted_; }

    // The sort, the filters and the splitters as the reviewer left them; given back at the next
    // start, they are applied to every report shown (a filter the report has no finding for
    // shows all) and the splitters take their places when the panel first shows.
    PanelMemory memory() const;
    void setMemory(const PanelMemory& memory);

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
    QPushButton* extractButton() const { return extract_; }
    PlotTools* plotTools() const { return tools_; }
    // The tabs under the table: the section plot, the map and the channel profile (map_view.h).
    QTabWidget* views() const { return views_; }
    FindingsOverview* overview() const { return overview_; }

signals:
    // "Extract Data" in the plot's place.
    void extractRequested();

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
    void applyMemory();

    const app::WorkingState& state_;
    ReportPane& pane_;
    std::map<std::string, RememberedRun> runs_;  // by report path
    Source source_ = Source::None;
    std::vector<checks::Finding> findings_;
    std::vector<findings::FindingRow> rows_;
    std::vector<plots::FindingLocation> locations_;
    std::vector<int> locationOf_;  // per finding: its index in locations_, or -1
    std::optional<int> chosen_;
    std::string reportHeader_;  // the first lines of the report: its profile line
    bool dataExtracted_ = false;
    PanelMemory memory_;
    bool applying_ = false;
    bool sized_ = false;

    QComboBox* family_ = nullptr;
    QComboBox* code_ = nullptr;
    QLabel* count_ = nullptr;
    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    FindingsProxy* proxy_ = nullptr;
    QPushButton* help_ = nullptr;
    SectionPlotView* plot_ = nullptr;
    QPushButton* extract_ = nullptr;
    PlotTools* tools_ = nullptr;
    QTabWidget* views_ = nullptr;
    FindingsOverview* overview_ = nullptr;
};

}  // namespace hydrovet::gui
