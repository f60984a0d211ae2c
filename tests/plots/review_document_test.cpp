// The review document of the bundled example: its findings must be the findings export's, one
// for one; it must stand alone (no script, nothing fetched, every link to a place inside it); it is
// written whole or not at all, and so are the map and profile files of hydrovet-cli --plots.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "findings/findings_export.h"
#include "findings/levels.h"
#include "plots/example_run.h"
#include "plots/finding_sites.h"
#include "plots/overview_plots.h"
#include "plots/plot_painter.h"
#include "plots/review_document.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace hydrovet::plots {
namespace {

namespace fs = std::filesystem;
using test::ExampleReview;

// Reverses the five entities. &amp; is replaced last, so an escaped "&amp;lt;" becomes "&lt;" and
// not "<". After each replacement the search resumes one character past it.
std::string unescaped(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

// Each finding block in the page is matched by its data-index to the same entry of the export's
// JSON "findings" array, and every field is compared.
TEST_F(ExampleReview, DocumentHoldsTheExportsFindingsOneForOne) {
    auto db = checkdb::Database::open(state.checkDatabasePath());
    const findings::FindingsExport exported = findings::buildExport(state, results, info, levels);
    const std::string html = reviewDocument(db, state, results, exported, levels);
    const QJsonArray json = QJsonDocument::fromJson(findings::toJsonBytes(exported)).object().value("findings").toArray();
    ASSERT_EQ(json.size(), 28);  // NT 4, XS 8, floodway 3, structures 13

    // The captures are: 1 the number in the id, 2 data-index, 3 check, 4 code, 5 level, 6 the
    // "where" text, and 7 the pre body. [^]*? matches any character, newlines included, lazily, so
    // each match stops at the first "where" span and the first closing pre after it.
    const std::regex block(
        "<div class=\"finding\" id=\"finding-([0-9]+)\" data-index=\"([0-9]+)\" data-check=\"([^\"]*)\" "
        "data-code=\"([^\"]*)\" data-level=\"([^\"]*)\">[^]*?<span class=\"where\">([^<]*)</span></p>\n<pre>([^]*?)</pre>");
    // Counts how often each index is matched. Together with the size check and the count-of-one
    // check after the loop, this makes every export index appear exactly once, with no gap and no
    // repeat.
    std::map<int, int> seen;
    for (std::sregex_iterator m(html.begin(), html.end(), block), end; m != end; ++m) {
        const int index = std::stoi((*m)[2].str());
        // The number in the element id must equal its data-index, so the ids and the indexes
        // cannot drift apart.
        ASSERT_EQ(std::stoi((*m)[1].str()), index);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, json.size());
        ++seen[index];
        const QJsonObject f = json[index].toObject();
        EXPECT_EQ((*m)[3].str(), f.value("check").toString().toStdString()) << index;
        EXPECT_EQ(unescaped((*m)[4].str()), f.value("code").toString().toStdString()) << index;
        // A JSON null level is expected as an empty data-level attribute.
        EXPECT_EQ(unescaped((*m)[5].str()), f.value("level").isNull() ? "" : f.value("level").toString().toStdString()) << index;
        std::string lines;
        const QJsonArray printed = f.value("lines").toArray();
        // The export's printed lines are joined with single newlines and no trailing one, matching
        // the pre body once it is unescaped.
        for (qsizetype k = 0; k < printed.size(); ++k) lines += (k == 0 ? "" : "\n") + printed[k].toString().toStdString();
        EXPECT_EQ(unescaped((*m)[7].str()), lines) << index;
        // The place names the river, reach and printed station of the export.
        const std::string where = unescaped((*m)[6].str());
        // The station is checked only when the export prints one as a string. The report line is
        // checked for every finding.
        if (f.value("stationText").isString()) {
            EXPECT_NE(where.find("RS " + f.value("stationText").toString().toStdString()), std::string::npos) << where;
        }
        EXPECT_NE(where.find(" report, line " + std::to_string(f.value("reportLine").toInt())), std::string::npos) << where;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(json.size()));
    for (const auto& [index, count] : seen) EXPECT_EQ(count, 1) << index;

    // The counts table: one row per check, its level columns adding up to the export's.
    for (const char* check : {"nt", "xs", "fw", "br"}) {
        // operator[] yields 0 for a level that no finding of this check has, so the expected row
        // holds zeros for it.
        std::map<std::string, int> counts;
        int total = 0;
        for (qsizetype i = 0; i < json.size(); ++i)
            if (json[i].toObject().value("check").toString() == check) {
                ++counts[json[i].toObject().value("level").toString().toStdString()];
                ++total;
            }
        const std::string row = "<tr data-check=\"" + std::string(check) + "\"><td>";
        const std::size_t at = html.find(row);
        ASSERT_NE(at, std::string::npos) << check;
        // The cells run from the row's start up to its next </tr>.
        const std::string cells = html.substr(at, html.find("</tr>", at) - at);
        // The expected cell order is attention, check, information, then the total of all the
        // check's findings.
        const std::string expected = "<td class=\"n\">" + std::to_string(counts["attention"]) + "</td><td class=\"n\">" +
                                     std::to_string(counts["check"]) + "</td><td class=\"n\">" +
                                     std::to_string(counts["information"]) + "</td><td class=\"n\">" +
                                     std::to_string(total) + "</td>";
        EXPECT_NE(cells.find(expected), std::string::npos) << cells;
    }
}

TEST_F(ExampleReview, DocumentStandsAloneAndLinksOnlyInsideItself) {
    auto db = checkdb::Database::open(state.checkDatabasePath());
    const findings::FindingsExport exported = findings::buildExport(state, results, info, levels);
    const std::string html = reviewDocument(db, state, results, exported, levels);
    // rfind with position 0 tests only whether the text starts with the prefix.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
    for (const char* absent : {"<script", " src=", "<link", "@import", "<iframe", "<img", "javascript:", "url(http"})
        EXPECT_EQ(html.find(absent), std::string::npos) << absent;
    // The only absolute URL is the SVG namespace.
    for (std::size_t at = html.find("http"); at != std::string::npos; at = html.find("http", at + 1))
        EXPECT_EQ(html.compare(at, 26, "http://www.w3.org/2000/svg"), 0) << html.substr(at, 40);
    // Ids are gathered in document order, and insert's second is false for a repeated id. Links
    // are checked only after all ids are in, so a link may point forward.
    std::set<std::string> ids;
    const std::regex id(" id=\"([^\"]+)\"");
    for (std::sregex_iterator m(html.begin(), html.end(), id), end; m != end; ++m)
        EXPECT_TRUE(ids.insert((*m)[1].str()).second) << "two elements are " << (*m)[1].str();
    const std::regex href("href=\"([^\"]*)\"");
    int links = 0;
    for (std::sregex_iterator m(html.begin(), html.end(), href), end; m != end; ++m) {
        const std::string target = (*m)[1].str();
        // An empty target would make target[0] below undefined, so it stops the test first.
        ASSERT_FALSE(target.empty());
        EXPECT_EQ(target[0], '#') << target;
        EXPECT_EQ(ids.count(target.substr(1)), 1u) << target << " leads nowhere";
        ++links;
    }
    // Fills and clips written as url(#...) must also name an id in the page.
    const std::regex url("url\\(#([^)]+)\\)");
    for (std::sregex_iterator m(html.begin(), html.end(), url), end; m != end; ++m)
        EXPECT_EQ(ids.count((*m)[1].str()), 1u) << (*m)[1].str();
    EXPECT_GT(links, 28);  // the index, the map's sections and the profiles' ticks
    // The print rules: a page break before each location, which begins with a line naming the review.
    EXPECT_NE(html.find("article.location { page-break-before: always;"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"running\">HYDROVET review of creek.prj &middot; 2026-12-13T02:00:00Z &middot; location 1 of "),
              std::string::npos);
    EXPECT_NE(html.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
    // The locations worst first.
    const std::regex article(
        "<article class=\"location\" id=\"site-[0-9]+\">\n<p class=\"running\">[^<]*</p>\n<h3>[^<]*<span class=\"level "
        "([a-z]+)\">");
    // rank is the level's enum value, or -1 for a name levelFromName rejects. Each article's rank
    // may not exceed the one before, so ranks never rise down the page.
    int previous = 3;
    int articles = 0;
    for (std::sregex_iterator m(html.begin(), html.end(), article), end; m != end; ++m) {
        const auto level = findings::levelFromName((*m)[1].str());
        const int rank = level ? static_cast<int>(*level) : -1;
        EXPECT_LE(rank, previous);
        previous = rank;
        ++articles;
    }
    // There is one article per finding site of all findings.
    EXPECT_EQ(articles, static_cast<int>(findingSites(all, levels).size()));
    // The project facts and a help entry's first line.
    EXPECT_NE(html.find("<tr><th>Allowable surcharge</th><td>1 ft</td></tr>"), std::string::npos);
    EXPECT_NE(html.find("<tr><th>Floodway profile</th><td>FW (profile 4)</td></tr>"), std::string::npos);
    EXPECT_NE(html.find("<span class=\"help\">Transition loss coefficients at a structure</span>"), std::string::npos);
}

TEST_F(ExampleReview, DocumentAndOverviewFilesAreWrittenWholeOrNotAtAll) {
    hydrovet::test::TempDir out;
    writeReviewDocument(state, results, info, out / "review.html");
    const std::string html = hydrovet::test::readFile(out / "review.html");
    // The ending "</html>\n" shows the whole document reached the file.
    EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");
    try {
        // The folder does not exist, so the write must throw a PlotError whose message starts with
        // the path and a colon. Reaching the next line without a throw is a failure.
        writeReviewDocument(state, results, info, out / "missing" / "review.html");
        ADD_FAILURE() << "written into a missing folder";
    } catch (const PlotError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot write the review document " + (out / "missing" / "review.html").string() + ": ", 0), 0u)
            << e.what();
    }
    // The returned paths are compared in order: the map first, then each reach's profile, with SVG
    // before PNG.
    const auto files = writeOverviewPlots(state, results, out / "plots");
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"map.svg", "map.png", "profile-Alder_Creek-Upper.svg",
                                               "profile-Alder_Creek-Upper.png", "profile-Alder_Creek-Lower.svg",
                                               "profile-Alder_Creek-Lower.png"}));
    // Over 1000 bytes shows each file holds a drawing and not just a header.
    for (const auto& f : files) EXPECT_GT(fs::file_size(f), 1000u) << f;
    // Without the levels file nothing is written.
    fs::remove(app / findings::kLevelsFileName);
    EXPECT_THROW(writeReviewDocument(state, results, info, out / "second.html"), PlotError);
    EXPECT_FALSE(fs::exists(out / "second.html"));
}

}  // namespace

// The facts table names the file the data came from, as the check reports' headers do, and the
// chosen profiles by the names the reports print.
TEST_F(ExampleReview, FactsNameTheDataSourceAndTheProfiles) {
    auto db = checkdb::Database::open(state.checkDatabasePath());
    const findings::FindingsExport exported = findings::buildExport(state, results, info, levels);
    // Returns the cell text up to the next </td>, or "(none)" when the row is absent, so a missing
    // row fails with a readable value.
    auto factOf = [](const std::string& html, const std::string& name) {
        const std::string start = "<tr><th>" + name + "</th><td>";
        const std::size_t at = html.find(start);
        if (at == std::string::npos) return std::string("(none)");
        const std::size_t from = at + start.size();
        return html.substr(from, html.find("</td>", from) - from);
    };
    const std::string html = reviewDocument(db, state, results, exported, levels);
    ASSERT_FALSE(state.dataSourceFile.empty());
    // This is a prefix check, so text may follow the file name in the cell.
    EXPECT_EQ(factOf(html, "Data source").rfind("HEC-RAS detailed report " + state.dataSourceFile, 0), 0u)
        << factOf(html, "Data source");
    EXPECT_EQ(factOf(html, "Natural profile"), "100yr (profile 1)");
    EXPECT_EQ(factOf(html, "Floodway profile"), "FW (profile 4)");

    // A copy of the state set to the results source shows that the cell's wording follows
    // dataSource and dataSourceFile alone; the same results and export are reused.
    app::WorkingState fromResults = state;
    fromResults.dataSource = app::DataSource::Results;
    fromResults.dataSourceFile = "/s/creek.p01.hdf";
    EXPECT_EQ(factOf(reviewDocument(db, fromResults, results, exported, levels), "Data source"),
              "HEC-RAS steady results file /s/creek.p01.hdf");
}

}  // namespace hydrovet::plots
