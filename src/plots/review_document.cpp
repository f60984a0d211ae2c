/*
 * Builds the review document as one HTML string and writes it to a file. reviewDocument joins
 * every finding of the check results into `all`, whose indices match the export's findings, then
 * groups them into sites at their plotted locations and orders those worst first. The sections
 * follow in a fixed order: project facts, counts and location index, map, channel profiles, one
 * article per location, and the findings with no station. They are tied together by the ids
 * "site-N" and "finding-N". Text from the data is escaped with esc before it enters the markup,
 * and stored bytes are decoded from Windows-1252 first. writeReviewDocument gathers the levels,
 * the export and the database, turns their errors into PlotError, and writes the file in one step.
 */
#include "plots/review_document.h"

#include <QByteArray>

#include <algorithm>
#include <map>
#include <set>

#include "common/numbers.h"
#include "common/text.h"
#include "plots/canvas.h"
#include "plots/channel_profile.h"
#include "plots/finding_sites.h"
#include "plots/map_painter.h"
#include "plots/map_plot.h"
#include "plots/plot_painter.h"
#include "plots/profile_painter.h"
#include "viewer/message_lookup.h"

namespace hydrovet::plots {

namespace {

using findings::ExportedFinding;
using findings::Level;

std::string esc(const std::string& text) { return xmlEscaped(text); }
std::string decoded(const std::string& bytes) { return common::fromCp1252(bytes).toStdString(); }

// The unsigned char cast keeps bytes above 127 from reaching toupper as negative values.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// For print, these rules show the hidden running line and start each location article and each
// "page" section on a new page. They also repeat table headings and keep a row, finding or figure
// on one page. Below 640 px the fonts and the facts column shrink.
const char* kStyle = R"(
:root { --attention: #cd1e1e; --check: #eb8c00; --information: #286ee1; --none: #8c8c8c; }
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; font-size: 15px; line-height: 1.45; color: #111;
       margin: 0 auto; max-width: 1060px; padding: 0 16px 40px; }
header.doc { border-bottom: 1px solid #bbb; padding: 10px 0 6px; color: #555; font-size: 13px; }
h1 { font-size: 26px; margin: 18px 0 10px; }
h2 { font-size: 21px; margin: 30px 0 10px; border-bottom: 2px solid #ddd; padding-bottom: 4px; }
h3 { font-size: 17px; margin: 20px 0 8px; }
table { border-collapse: collapse; margin: 6px 0 12px; }
th, td { border: 1px solid #ccc; padding: 4px 8px; text-align: left; vertical-align: top; overflow-wrap: anywhere; }
th { background: #f2f2f2; overflow-wrap: normal; }  /* headings break between words only */
td.n, th.n { text-align: right; }
table.facts th { width: 11em; }
table.counts td { overflow-wrap: normal; }  /* check names break between words; the table scrolls */
.scroll { overflow-x: auto; }
.level { display: inline-block; padding: 0 7px; border-radius: 9px; color: #fff; font-size: 12px; font-weight: bold;
         white-space: nowrap; overflow-wrap: normal; }
.level.attention { background: var(--attention); }
.level.check { background: var(--check); }
.level.information { background: var(--information); }
.level.none { background: var(--none); }
svg { max-width: 100%; height: auto; display: block; }
figure { margin: 10px 0; }
figcaption { font-size: 13px; color: #555; }
article.location { border-top: 1px solid #ddd; padding-top: 6px; }
p.running { display: none; }
div.finding { margin: 10px 0 14px; }
div.finding p.head { margin: 0 0 4px; }
span.code { font-family: "DejaVu Sans Mono", "Courier New", monospace; font-weight: bold; }
span.help { color: #333; }
span.where { color: #666; font-size: 13px; }
pre { font-family: "DejaVu Sans Mono", "Courier New", monospace; font-size: 13px; background: #f7f7f7;
      border: 1px solid #e2e2e2; padding: 6px 8px; margin: 0; overflow-x: auto; }
ul.notes { color: #555; font-size: 13px; }
a { color: #1a4fa0; }
@media (max-width: 640px) {
  body { font-size: 14px; padding: 0 8px 30px; }
  h1 { font-size: 21px; }
  pre { font-size: 11px; }
  table.facts th { width: auto; }
}
@page { margin: 14mm 12mm; }
@media print {
  body { max-width: none; padding: 0 3px; font-size: 11pt; }
  p.running { display: block; color: #555; font-size: 9pt; border-bottom: 1px solid #bbb; margin: 0 0 8px; padding-bottom: 3px; }
  article.location { page-break-before: always; break-before: page; border-top: none; padding-top: 0; }
  section.page { page-break-before: always; break-before: page; }
  thead { display: table-header-group; }
  tr, div.finding, figure { page-break-inside: avoid; break-inside: avoid; }
  pre { white-space: pre-wrap; overflow: visible; }
  a { color: inherit; text-decoration: none; }
}
)";

// The level name doubles as the CSS class, so a badge takes a colour only when its name is one of
// the classes the style sheet defines. An empty level shows as the grey "no level" badge.
std::string levelBadge(const std::string& level) {
    const std::string name = level.empty() ? "none" : level;
    return "<span class=\"level " + name + "\">" + (level.empty() ? "no level" : esc(level)) + "</span>";
}

// An absent level maps to the empty string, so both overloads render the same "no level" badge.
std::string levelBadge(const std::optional<Level>& level) {
    return levelBadge(level ? std::string(findings::levelName(*level)) : std::string());
}

// An unknown check key falls back to the key upper-cased; for example "ws" gives "WS".
std::string checkTitle(const std::string& check) {
    if (check == "nt") return "NT (Manning's n and transition losses)";
    if (check == "xs") return "XS (cross sections)";
    if (check == "fw") return "Floodway";
    if (check == "br") return "Structures";
    if (check == "mp") return "Multiple profiles";
    return upper(check);
}

std::string chosenText(const std::optional<findings::ChosenProfile>& p) {
    if (!p) return "none";
    // The name as the reports and the profile dialog show it: HEC-RAS's leading "#" set aside.
    const std::string name = !p->name.empty() && p->name[0] == '#' ? p->name.substr(1) : p->name;
    // A profile named "#Q100" with number 3 gives "Q100 (profile 3)".
    return esc(name) + " (profile " + std::to_string(p->number) + ")";
}

std::string findingPlace(const ExportedFinding& f) {
    std::vector<std::string> parts;
    if (!f.river.empty()) parts.push_back(f.river);
    if (!f.reach.empty()) parts.push_back(f.reach);
    if (f.stationText) parts.push_back("RS " + *f.stationText);
    if (!f.structure.empty()) parts.push_back(f.structure);
    if (f.section) parts.push_back("section " + std::to_string(*f.section));
    std::string text;
    // Only the parts the finding carries are joined with ", ". A river "Main" with station text
    // "1200" and section 2, but no reach or structure, gives "Main, RS 1200, section 2".
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : ", ") + parts[i];
    return text.empty() ? "(no location)" : text;
}

// Caches the first help line per code, so the message file is searched once per code. A code with
// no entry is cached too, as an empty line.
class HelpLines {
public:
    explicit HelpLines(std::filesystem::path file) : file_(std::move(file)) {}
    std::string of(const std::string& code) {
        const auto known = lines_.find(code);
        if (known != lines_.end()) return known->second;
        const viewer::MessageEntry entry = viewer::lookupMessage(file_, code);
        std::string line;
        // Any status except NotFound that has lines yields the first line, trimmed and then
        // decoded.
        if (entry.status != viewer::LookupStatus::NotFound && !entry.lines.empty()) line = decoded(common::trim(entry.lines.front()));
        return lines_[code] = line;
    }

private:
    std::filesystem::path file_;
    std::map<std::string, std::string> lines_;
};

}  // namespace

// `all` must list the findings in the export's order. findingBlock uses one index into both
// exported.findings (for the text) and `all` (for the help code).
std::string reviewDocument(checkdb::Database& db, const app::WorkingState& state,
                           const std::vector<checks::CheckResult>& results, const findings::FindingsExport& exported,
                           const findings::LevelTable& levels) {
    std::vector<checks::Finding> all;
    for (const auto& r : results) all.insert(all.end(), r.findings.begin(), r.findings.end());
    const findings::ExportHeader& h = exported.header;
    HelpLines help(state.appDir / std::string(viewer::kMessageFileName));

    std::vector<FindingSite> sites = findingSites(all, levels);
    // Sites are moved to the location their ground lines show before ordering, so captions, the
    // map and the section plots name the same plain section or structure.
    for (FindingSite& site : sites) site.location = plottedLocation(db, site.location);
    // `order` holds indices into `sites`; the index table and the articles both follow it, so
    // their numbering matches.
    const std::vector<int> order = worstFirst(sites);
    // siteOf gives each finding's site, or a negative value for a finding with no station. The
    // unlocated count and the last section depend on that sign.
    const std::vector<int> siteOf = siteOfFinding(sites, all.size());
    auto siteId = [](int site) { return "site-" + std::to_string(site); };
    auto findingId = [](int finding) { return "finding-" + std::to_string(finding); };

    std::string out;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>HYDROVET review: " + esc(h.projectName()) + "</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    out += "<header class=\"doc\">HYDROVET review of " + esc(h.projectName()) + " &middot; " + esc(h.created) + "</header>\n<main>\n";
    out += "<h1>Review of " + esc(h.projectName()) + "</h1>\n";

    // The project.
    out += "<section id=\"project\">\n<h2>Project</h2>\n<div class=\"scroll\"><table class=\"facts\">\n";
    // The name goes in as written and the value is taken as ready markup, so each caller escapes
    // what it passes.
    auto fact = [&out](const std::string& name, const std::string& valueHtml) {
        out += "<tr><th>" + name + "</th><td>" + valueHtml + "</td></tr>\n";
    };
    fact("Project", esc(h.project));
    fact("Plan", esc(h.plan));
    fact("Geometry", esc(h.geometry));
    fact("Steady flow", esc(h.flow));
    // The file the extracted data came from, as each check report's header names it.
    if (state.dataSource == app::DataSource::Results && !state.dataSourceFile.empty())
        fact("Data source", "HEC-RAS steady results file " + esc(state.dataSourceFile));
    else
        fact("Data source", "HEC-RAS detailed report " +
                                esc(state.dataSourceFile.empty() ? h.hecRasReport : state.dataSourceFile) +
                                (h.hecRasVersion.empty() ? std::string() : " (HEC-RAS " + esc(h.hecRasVersion) + ")"));
    fact("Date", esc(h.created));
    if (!h.multipleProfiles.empty()) {
        std::string list;
        for (std::size_t i = 0; i < h.multipleProfiles.size(); ++i)
            list += (i == 0 ? "" : ", ") + chosenText(h.multipleProfiles[i]);
        fact("Profiles", list);
    } else {
        fact("Natural profile", chosenText(h.naturalProfile));
        fact("Floodway profile", chosenText(h.floodwayProfile));
    }
    // The surcharge is printed at single precision. Unit system 1 adds " ft", 2 adds " m", and any
    // other value adds no unit.
    fact("Allowable surcharge", h.surcharge ? esc(common::singleText(static_cast<float>(*h.surcharge))) +
                                                  (state.unitSystem == 1 ? " ft" : state.unitSystem == 2 ? " m" : "")
                                            : std::string("not chosen"));
    // Each check gets its own div with its title and report name, and an unfinished run is marked.
    // With no checks the cell reads "none".
    std::string checksRun;
    for (const findings::ExportedCheck& c : exported.checks)
        checksRun += "<div>" + esc(checkTitle(c.check)) + ": " + esc(c.report) +
                     (c.completed ? std::string() : " <strong>(not completed)</strong>") + "</div>";
    fact("Check reports", checksRun.empty() ? std::string("none") : checksRun);
    fact("Written by", esc(h.program) + " " + esc(h.programVersion));
    out += "</table></div>\n</section>\n";

    // Counts by check and level.
    const std::vector<Level>& levelOrder = findings::levelsWorstFirst();
    bool anyUnleveled = false;
    // The column for findings without a level appears only when some finding lacks one. The
    // header, every check row and the totals row are all guarded by this flag, so the columns line
    // up.
    for (const ExportedFinding& f : exported.findings) anyUnleveled = anyUnleveled || f.level.empty();
    out += "<section id=\"counts\">\n<h2>Findings by check and level</h2>\n<div class=\"scroll\"><table class=\"counts\">\n<thead><tr><th>Check</th>";
    for (const Level level : levelOrder) out += "<th class=\"n\">" + levelBadge(std::optional<Level>(level)) + "</th>";
    if (anyUnleveled) out += "<th class=\"n\">" + levelBadge(std::string()) + "</th>";
    out += "<th class=\"n\">Total</th></tr></thead>\n<tbody>\n";
    std::map<std::string, int> totals;
    for (const findings::ExportedCheck& c : exported.checks) {
        // Counts are keyed by level name, with "" for no level. operator[] creates zero entries
        // for the levels a check lacks, and those zeros are what the cells print.
        std::map<std::string, int> counts;
        int total = 0;
        // Each check scans all findings. A finding whose check is missing from exported.checks is
        // counted only in the grand total, which is the export's size.
        for (const ExportedFinding& f : exported.findings)
            if (f.check == c.check) {
                ++counts[f.level];
                ++totals[f.level];
                ++total;
            }
        out += "<tr data-check=\"" + esc(c.check) + "\"><td>" + esc(checkTitle(c.check)) + "</td>";
        for (const Level level : levelOrder) out += "<td class=\"n\">" + std::to_string(counts[findings::levelName(level)]) + "</td>";
        if (anyUnleveled) out += "<td class=\"n\">" + std::to_string(counts[""]) + "</td>";
        out += "<td class=\"n\">" + std::to_string(total) + "</td></tr>\n";
    }
    out += "<tr><th>All checks</th>";
    for (const Level level : levelOrder) out += "<th class=\"n\">" + std::to_string(totals[findings::levelName(level)]) + "</th>";
    if (anyUnleveled) out += "<th class=\"n\">" + std::to_string(totals[""]) + "</th>";
    out += "<th class=\"n\">" + std::to_string(exported.findings.size()) + "</th></tr>\n</tbody></table></div>\n";

    out += "<h3>Locations with findings, worst first</h3>\n";
    if (sites.empty()) {
        out += "<p>No finding names a river station.</p>\n";
    } else {
        out += "<div class=\"scroll\"><table class=\"index\">\n<thead><tr><th>Location</th><th>Worst</th><th class=\"n\">Findings</th><th>Codes</th></tr></thead>\n<tbody>\n";
        for (const int s : order) {
            const FindingSite& site = sites[static_cast<std::size_t>(s)];
            std::string codes;
            for (std::size_t i = 0; i < site.location.codes.size(); ++i)
                codes += (i == 0 ? "" : ", ") + esc(decoded(site.location.codes[i]));
            out += "<tr><td><a href=\"#" + siteId(s) + "\">" + esc(siteCaption(site.location)) + "</a></td><td>" +
                   levelBadge(site.worst) + "</td><td class=\"n\">" + std::to_string(site.count()) + "</td><td>" + codes +
                   "</td></tr>\n";
        }
        out += "</tbody></table></div>\n";
    }
    int unlocated = 0;
    for (std::size_t i = 0; i < all.size(); ++i) unlocated += siteOf[i] < 0 ? 1 : 0;
    if (unlocated > 0)
        out += "<p><a href=\"#elsewhere\">" + std::to_string(unlocated) +
               (unlocated == 1 ? " finding names" : " findings name") + " no river station</a>.</p>\n";
    out += "</section>\n";

    // The map.
    const MapData map = readMap(db, state, sites);
    // Each map section links to its site's article. Sites that readMap could not place are listed
    // after the figure so they can still be reached.
    out += "<section id=\"map\" class=\"page\">\n<h2>Map</h2>\n<figure>" +
           mapSvg(map, all, "map", 1000, [&siteId](int site) { return "#" + siteId(site); }) +
           "<figcaption>Each cross section is coloured by the worst level of its findings and carries their number; "
           "a section links to its findings below.</figcaption></figure>\n";
    if (!map.unplacedSites.empty()) {
        out += "<ul class=\"notes\">";
        for (const int s : map.unplacedSites)
            out += "<li>Not on the map: <a href=\"#" + siteId(s) + "\">" +
                   esc(siteCaption(sites[static_cast<std::size_t>(s)].location)) + "</a></li>";
        out += "</ul>\n";
    }
    out += "</section>\n";

    // The channel profiles.
    const std::vector<ChannelProfile> profiles = readChannelProfiles(db, state, all, levels);
    out += "<section id=\"profiles\" class=\"page\">\n<h2>Channel profiles</h2>\n";
    if (profiles.empty()) out += "<p>The check database holds no cross sections.</p>\n";
    // Each profile gets its own id prefix (profile0, profile1, ...) so the ids inside the inline
    // SVGs stay distinct in one page. Each tick links to its finding's block.
    for (std::size_t i = 0; i < profiles.size(); ++i)
        out += "<figure>" +
               profileSvg(profiles[i], "profile" + std::to_string(i), 1000, 520,
                          [&findingId](int finding) { return "#" + findingId(finding); }) +
               "<figcaption>Each tick under the profile is one finding at its station; it links to the finding.</figcaption></figure>\n";
    out += "</section>\n";

    // Every location, worst first.
    auto findingBlock = [&](int index) {
        // The data attributes carry the export index, check, code and level of the finding.
        const ExportedFinding& f = exported.findings[static_cast<std::size_t>(index)];
        std::string block = "<div class=\"finding\" id=\"" + findingId(index) + "\" data-index=\"" + std::to_string(index) +
                            "\" data-check=\"" + esc(f.check) + "\" data-code=\"" + esc(f.code) + "\" data-level=\"" +
                            esc(f.level) + "\">\n<p class=\"head\"><span class=\"code\">" + esc(f.code) + "</span> " +
                            levelBadge(f.level);
        // The help line is looked up with the code of the check finding in `all`, at the same
        // index.
        const std::string helpLine = help.of(all[static_cast<std::size_t>(index)].code);
        if (!helpLine.empty()) block += " <span class=\"help\">" + esc(helpLine) + "</span>";
        block += "<br><span class=\"where\">" + esc(findingPlace(f)) + " &middot; " + esc(upper(f.check)) +
                 " report, line " + std::to_string(f.reportLine) + "</span></p>\n<pre>";
        // Report lines are joined with newlines inside pre, so their columns stay aligned.
        for (std::size_t k = 0; k < f.lines.size(); ++k) block += (k == 0 ? "" : "\n") + esc(f.lines[k]);
        return block + "</pre>\n</div>\n";
    };
    out += "<section id=\"locations\">\n<h2>Locations with findings</h2>\n";
    // n numbers the articles 1, 2, ... in worst-first order, matching "location n of total" in the
    // running line.
    int n = 0;
    for (const int s : order) {
        const FindingSite& site = sites[static_cast<std::size_t>(s)];
        // Each location begins a printed page under a line naming the review.
        ++n;
        out += "<article class=\"location\" id=\"" + siteId(s) + "\">\n<p class=\"running\">HYDROVET review of " +
               esc(h.projectName()) + " &middot; " + esc(h.created) + " &middot; location " + std::to_string(n) +
               " of " + std::to_string(order.size()) + "</p>\n<h3>" + std::to_string(n) + ". " +
               esc(siteCaption(site.location)) + " " + levelBadge(site.worst) + "</h3>\n";
        for (const int f : site.findings) out += findingBlock(f);
        // The section plot uses the profiles chosen in the state. A location whose database holds
        // no ground lines gets a note instead.
        const LocationPlot plot = locationPlot(db, state, site.location);
        if (plot.sides.empty())
            out += "<p>No section plot: the check database holds no ground line for this location.</p>\n";
        else
            out += "<figure>" + locationPlotSvg(plot, siteId(s), 1000, 440) + "</figure>\n";
        out += "<p><a href=\"#counts\">Back to the tables</a> &middot; <a href=\"#map\">Map</a></p>\n</article>\n";
    }
    out += "</section>\n";
    // This section exists exactly when the index printed its "#elsewhere" link, so the link always
    // has a target. Its findings keep the order of `all`.
    if (unlocated > 0) {
        out += "<section id=\"elsewhere\" class=\"page\">\n<h2>Findings without a river station</h2>\n";
        for (std::size_t i = 0; i < all.size(); ++i)
            if (siteOf[i] < 0) out += findingBlock(static_cast<int>(i));
        out += "</section>\n";
    }
    out += "</main>\n</body>\n</html>\n";
    return out;
}

// The whole document is built before anything is written, so a read error leaves any file already
// at `path` untouched.
void writeReviewDocument(const app::WorkingState& state, const std::vector<checks::CheckResult>& results,
                         const findings::RunInfo& info, const std::filesystem::path& path) {
    std::string document;
    try {
        const findings::LevelTable levels = findings::LevelTable::forApplication(state.appDir);
        const findings::FindingsExport exported = findings::buildExport(state, results, info, levels);
        auto db = checkdb::Database::open(state.checkDatabasePath());
        document = reviewDocument(db, state, results, exported, levels);
    } catch (const findings::FindingsError& e) {
        // The export's message is passed on unchanged.
        throw PlotError(e.what());
    } catch (const checkdb::DbError& e) {
        // Database errors get a prefix that says what was being read.
        throw PlotError(std::string("Cannot read the review document's data from the check database: ") + e.what());
    }
    try {
        // The write replaces the file whole or not at all.
        findings::writeFileAtomically(path, QByteArray::fromStdString(document), "the review document");
    } catch (const findings::FindingsError& e) {
        throw PlotError(e.what());
    }
}

}  // namespace hydrovet::plots
