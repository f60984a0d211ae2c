/*
 * Turns the rows of the `xs` table into XsRow values and derives facts from one row alone.
 * forEachXsRow reads a profile's rows ordered by seq, then rowid, and marks each row that repeats
 * the previous seq as a copy before passing it to the visitor. flowCode and stationLabel then
 * check one row against the report facts or the interpolated sections. Text is trimmed before it
 * is compared.
 */
#include "checks/xs_rows.h"

#include "checks/section_code.h"
#include "common/numbers.h"
#include "common/text.h"

namespace hydrovet::checks {

namespace {

using checkdb::Row;

// The rowid comes from the alias "rowid_" that forEachXsRow's query selects alongside xs.*.
XsRow readRow(const Row& row) {
    XsRow r;
    r.rowid = row.integer("rowid_");
    r.seq = row.getInt("seq");
    r.river = row.text("river_id");
    r.reach = row.text("reach_id");
    r.rs = row.getSingle("Rs");
    r.struc = row.text("Struc");
    r.secno1 = row.getSmallInt("Secno_1");
    r.secno2 = row.getSmallInt("Secno_2");
    r.effStaL = row.getSingle("effStaL");
    r.effStaR = row.getSingle("effStaR");
    r.topWidAct = row.getSingle("topWidAct");
    r.wSel = row.getSingle("wSel");
    r.critWs = row.getSingle("critWs");
    r.firstPointElevation = row.getSingle("staElv_lst");
    r.lastPointElevation = row.getSingle("staElv_last");
    r.optBlock = row.text("opt_block");
    r.rlenLob = row.getSingle("rlenLob");
    r.rlenChl = row.getSingle("rlenChl");
    r.rlenRob = row.getSingle("rlenRob");
    r.qTotal = row.getSingle("qTotal");
    r.qLob = row.getSingle("qLob");
    r.qChl = row.getSingle("qChl");
    r.qRob = row.getSingle("qRob");
    r.convRatio = row.getSingle("convRatio");
    r.velHead = row.getSingle("velHead");
    r.maxChlDepth = row.getSingle("maxChlDepth");
    return r;
}

bool sameText(const std::string& a, const std::string& b) {
    return checkdb::compareText(common::trim(a), common::trim(b)) == 0;
}

// a > b, false when either is empty.
bool greater(const std::optional<float>& a, const std::optional<float>& b) { return a && b && *a > *b; }

}  // namespace

bool XsRow::isStructure() const { return !common::trim(struc).empty(); }

int XsRow::sectionCode() const {
    return checks::sectionCode(secno1, secno2, struc, SectionCodeForm::CrossSection);
}

bool sameReach(const XsRow& a, const XsRow& b) { return sameText(a.river, b.river) && sameText(a.reach, b.reach); }

void forEachXsRow(checkdb::Database& db, int profile, const std::function<void(const XsRow&, bool copy)>& visit) {
    checkdb::Statement rows =
        db.prepare("SELECT xs.rowid AS rowid_, xs.* FROM xs WHERE [profno] = ? ORDER BY [seq], rowid");
    rows.bindAll({profile});
    std::optional<std::int64_t> previousSeq;
    bool first = true;
    while (rows.step()) {
        const XsRow row = readRow(rows.row());
        // A row with an empty seq is never a copy, and neither is the row after it, because
        // previousSeq is then empty. For example, seqs 4, 4, 5 give copy false, true, false.
        const bool copy = !first && row.seq && previousSeq && *row.seq == *previousSeq;
        first = false;
        previousSeq = row.seq;
        visit(row, copy);
    }
}

std::string flowCode(const XsRow& row, const app::ReportFacts& facts, const std::string& naturalProfileName) {
    std::vector<const char*> flags;

    // For example, effStaL 10, effStaR 60 and topWidAct 49.8 give 50 - 49.8 = 0.2, which is over
    // 0.1, so D is added.
    if (row.effStaL && row.effStaR && row.topWidAct && (*row.effStaR - *row.effStaL) - *row.topWidAct > 0.1f)
        flags.push_back("D");
    if (greater(row.wSel, row.firstPointElevation) || greater(row.wSel, row.lastPointElevation)) flags.push_back("E");
    // Exact float equality, with empty fields read as 0, so a row with neither critWs nor wSel
    // still gets C.
    if (valueOf(row.critWs) == valueOf(row.wSel)) flags.push_back("C");

    if (row.rs) {
        // The key joins the trimmed river, the trimmed reach and the station text with "=". K is
        // added once, at the first change whose key matches and whose trimmed profile is the
        // natural profile.
        const std::string key =
            common::trim(row.river) + "=" + common::trim(row.reach) + "=" + common::singleText(*row.rs);
        const std::string profile = common::trim(naturalProfileName);
        for (const app::WsEgChange& change : facts.wsEgChanges)
            if (change.key == key && common::trim(change.profile) == profile) {
                flags.push_back("K");
                break;
            }
    }
    if (!common::trim(row.optBlock).empty()) flags.push_back("B");

    // For example, D and C holding gives "D,C", and no flags give an empty code.
    std::string code;
    for (const char* flag : flags) {
        if (!code.empty()) code += ",";
        code += flag;
    }
    return code;
}

std::string stationLabel(const std::string& river, const std::string& reach, float station,
                         const std::vector<app::SectionLocation>& interpolatedSections) {
    std::string label = common::trim(common::singleText(station));
    // The station is compared by exact float equality, and only the first matching section adds
    // the "*".
    for (const app::SectionLocation& section : interpolatedSections)
        if (section.station == station && sameText(section.river, river) && sameText(section.reach, reach)) {
            label += "*";
            break;
        }
    return label;
}

}  // namespace hydrovet::checks
