/*
 * Builds the derived check tables fw, xs, nt and multiprofile in the check database from the
 * extracted tables hydrovet, cs, bankstatb, manntb, gr, tmp, encr and ineff. Each public entry
 * opens the database and registers the hv_single SQL function when its queries need it. It then
 * opens a Transaction and runs one builder inside a try block, turning any exception into an error
 * message, and createFWtable and CreatXSTable also return -1. Each builder empties its target
 * table, fills it with an INSERT … SELECT over left joins, then patches rows through prepared
 * statements that are bound, stepped and reset for each lookup. The n table relies on splitByBanks
 * to spread each section's Manning breakpoints over left overbank, channel and right overbank
 * columns.
 */
#include "extract/derive/check_tables.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "checkdb/database.h"

namespace hydrovet::extract {

using checkdb::Database;
using checkdb::Statement;
using checkdb::Transaction;
using checkdb::Value;
using platform::Icon;

// ---- helpers shared by the derivations ----

namespace {

// Implements hv_single: rounds a number to single precision and returns it as a double, so SQL
// comparisons and stored values line up with fields held as float. NULL passes through as NULL;
// for example 0.1 comes back as 0.100000001490116.
void singleFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const float value = static_cast<float>(sqlite3_value_double(argv[0]));
    sqlite3_result_double(context, static_cast<double>(value));
}

}  // namespace

// SQLite functions are registered per connection, so this must run on each new Database before any
// statement that calls hv_single. A failure throws DbError, which the entry points catch.
void registerSingleFunction(Database& db) {
    if (sqlite3_create_function_v2(db.handle(), "hv_single", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   singleFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw checkdb::DbError(std::string("cannot register hv_single: ") + sqlite3_errmsg(db.handle()));
}

// ---- the n split ----

NSplit splitByBanks(const std::vector<Breakpoint>& breakpoints, float leftBank, float rightBank) {
    // Takes the breakpoints in their given order, which the n walk supplies sorted by station.
    // Each n goes to a list by its station: below leftBank to the left overbank, from leftBank up
    // to but not including rightBank to the channel, and rightBank or beyond to the right
    // overbank.
    NSplit out;
    for (const auto& bp : breakpoints) {
        if (bp.station < leftBank) {
            out.leftOverbank.push_back(bp.n);
        } else if (bp.station < rightBank) {
            // When the first channel breakpoint lies past the left bank, the last left-overbank n
            // still covers the stretch from the bank to it, so that n opens the channel list. A
            // breakpoint exactly on the left bank starts the channel by itself.
            if (out.channel.empty() && bp.station != leftBank && !out.leftOverbank.empty())
                out.channel.push_back(out.leftOverbank.back());
            out.channel.push_back(bp.n);
        } else {
            // A channel without a breakpoint of its own has the n that reaches across it from
            // the left overbank; without it the channel and right overbank values were lost.
            if (out.channel.empty() && !out.leftOverbank.empty()) out.channel.push_back(out.leftOverbank.back());
            // With no left or channel n yet, this right-side breakpoint is dropped instead of
            // being placed in the right overbank.
            if (out.channel.empty()) continue;
            // The same carry happens on the right. Example: banks 100 and 200 with breakpoints (0,
            // 0.06), (120, 0.035) and (250, 0.05) give left [0.06], channel [0.06, 0.035] and
            // right [0.035, 0.05].
            if (out.rightOverbank.empty() && bp.station > rightBank) out.rightOverbank.push_back(out.channel.back());
            out.rightOverbank.push_back(bp.n);
        }
    }
    // Every breakpoint left of the left bank: its last n covers the channel and the right overbank.
    if (out.channel.empty() && !out.leftOverbank.empty()) {
        // Example: banks 100 and 200 with breakpoints (0, 0.06) and (50, 0.05) give left [0.06,
        // 0.05], channel [0.05] and right [0.05].
        out.channel.push_back(out.leftOverbank.back());
        out.rightOverbank.push_back(out.leftOverbank.back());
    }
    return out;
}

namespace {

// The join conditions on the location key; `a` is the table on the left of the join.
std::string sameLocation(std::string_view a, std::string_view b) {
    // The returned text leaves its opening parenthesis unclosed so callers can append more
    // conditions. Every caller adds its own closing parenthesis, and a new caller must do the same
    // or the SQL will not parse.
    const std::string x(a), y(b);
    return "(" + x + ".[rs] = " + y + ".[rs] AND " + x + ".[river_id] = " + y + ".[river_id] AND " + x +
           ".[reach_id] = " + y + ".[reach_id]";
}

// ---- createFWtable ----

void buildFloodwayTable(Database& db) {
    // The table is rebuilt from scratch on each run, inside the caller's transaction.
    db.exec("DELETE FROM [fw]");

    // One row per row of the profile output table, in its order. The channel length is the
    // channel reach length of the bank station table, `rlen chl` (the table has no field named
    // "Chl Length"); the bank stations are held in double there and rounded to the single
    // fields of `fw`.
    db.exec("INSERT INTO [fw] ([river_id], [reach_id], [Rs], [Struc], [profno], [Surcharge], [Topwidth], "
            "[encStaL], [encStaR], [effStaL], [effStaR], [method], [Value1], [Value2], [stalob], [starob], "
            "[chl Length], [slopeL], [slopeR], [Secno_1], [Secno_2], [wsel], [QTotal], [convTotal], [seq]) "
            "SELECT hydrovet.[river_id], hydrovet.[reach_id], hydrovet.[rs], hydrovet.[struc], hydrovet.[profNo], "
            "hydrovet.[ProfDeltaWs], hydrovet.[topwdthAct], hydrovet.[encStaL], hydrovet.[encStaR], "
            "hydrovet.[LeftStaEff], hydrovet.[RghtStaEff], encr.[method], encr.[value1], encr.[value2], "
            "hv_single(bankstatb.[sta lob]), hv_single(bankstatb.[sta rob]), bankstatb.[rlen chl], "
            "bankstatb.[slopeL], bankstatb.[slopeR], tmp.[Secno_1], tmp.[Secno_2], cs.[wSel], cs.[q Total], "
            "cs.[Conv total], cs.[seq] "
            "FROM hydrovet "
            "LEFT JOIN encr ON " + sameLocation("hydrovet", "encr") + " AND hydrovet.[profNo] = encr.[profNo]) "
            "LEFT JOIN bankstatb ON " + sameLocation("hydrovet", "bankstatb") +
            " AND hydrovet.[struc] = bankstatb.[struc]) "
            "LEFT JOIN cs ON " + sameLocation("hydrovet", "cs") +
            " AND hydrovet.[struc] = cs.[struc] AND hydrovet.[profNo] = cs.[profNo]) "
            "LEFT JOIN tmp ON " + sameLocation("hydrovet", "tmp") + ") "
            "ORDER BY hydrovet.rowid, encr.rowid, bankstatb.rowid, cs.rowid, tmp.rowid");

    // Bank data of the structure sides: every row of that side of the structure's station.
    {
        // Picks the bankstatb rows whose struc is not a single space, the struc the n walk gives
        // to sections without a structure.
        auto st = db.prepare(
            "SELECT [river_id], [reach_id], [rs], [sta lob], [sta rob], [rlen chl], [slopeL], [slopeR], [struc] "
            "FROM [bankstatb] WHERE [struc] <> ' ' ORDER BY rowid");
        // The match is on location plus a LIKE on the side suffix, so one bankstatb row updates
        // the fw rows of every profile on that side. A later bankstatb row for the same side
        // overwrites an earlier one.
        auto setBanks = db.prepare(
            "UPDATE [fw] SET [staLob] = ?, [staRob] = ?, [chl Length] = ?, [slopeL] = ?, [slopeR] = ? "
            "WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND [struc] LIKE ?");
        while (st.step()) {
            const auto row = st.row();
            auto single = [&](const char* name) { return Value(row.getSingle(name)); };
            // A struc containing "-Up" updates the fw rows ending in "-Up". Any other struc,
            // whatever its suffix, updates those ending in "-Dn".
            const bool upstream = row.text("struc").find("-Up") != std::string::npos;
            // Values read through getSingle are bound at single precision, the same rounding
            // hv_single applied in the insert above.
            setBanks.bindAll({single("sta lob"), single("sta rob"), single("rlen chl"), row.get("slopeL"),
                              row.get("slopeR"), row.get("river_id"), row.get("reach_id"), single("rs"),
                              upstream ? "%-Up" : "%-Dn"});
            setBanks.run();
        }
    }

    // Ground elevations at the bank stations, profile 1 rows only.
    auto ground = db.prepare(
        "SELECT [elevation] FROM [gr] WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND [struc] = ? "
        "AND [station] = ? ORDER BY rowid LIMIT 1");
    auto setElevations = db.prepare("UPDATE [fw] SET [staLob_elv] = ?, [staRob_elv] = ? WHERE rowid = ?");
    struct BankRow {
        Value river, reach, rs, struc;
    };
    // Looks up the ground elevation at exactly the given station, an equality on floats, so only a
    // gr point equal to the station in single precision is found. A missing station or no such
    // point gives NULL. The statement is reset after each use so it can be rebound for the next
    // bank.
    auto elevationAt = [&](const BankRow& r, std::optional<float> station) -> Value {
        if (!station) return Value();
        ground.bindAll({r.river, r.reach, r.rs, r.struc, Value(*station)});
        Value found;
        if (ground.step()) found = Value(ground.row().getSingle(0));
        ground.reset();
        return found;
    };
    {
        // Streamed: each update touches only the row just read, in fields the query does not filter.
        auto st = db.prepare(
            "SELECT rowid, [river_id], [reach_id], [rs], [struc], [staLob], [staRob] FROM [fw] WHERE [profno] = 1 "
            "ORDER BY rowid");
        while (st.step()) {
            const auto row = st.row();
            const BankRow r{row.get("river_id"), row.get("reach_id"), Value(row.getSingle("rs")), row.get("struc")};
            const Value left = elevationAt(r, row.getSingle("staLob"));
            const Value right = elevationAt(r, row.getSingle("staRob"));
            // When neither bank has a ground point the row is left untouched. Otherwise both
            // fields are written, with NULL for the side that has none.
            if (left.isNull() && right.isNull()) continue;
            setElevations.bindAll({left, right, *row.getInt(0)});
            setElevations.run();
        }
    }

    // Widths. An inline structure's channel width is its channel length.
    db.exec("UPDATE [fw] SET [diff_eff] = hv_single([effStaR] - [effStaL]), [fwidth] = hv_single([encStaR] - [encStaL]), "
            "[chwid] = hv_single([staRob] - [staLob]) WHERE [struc] NOT LIKE 'Inline%'");
    // Example: staLob 100 and staRob 160 give chwid 60 for a plain section, while an inline
    // structure with chl Length 45 gets chwid 45 whatever its banks. A row with NULL struc matches
    // neither update, because NULL LIKE and NOT LIKE are both NULL.
    db.exec("UPDATE [fw] SET [diff_eff] = hv_single([effStaR] - [effStaL]), [fwidth] = hv_single([encStaR] - [encStaL]), "
            "[chwid] = [chl length] WHERE [struc] LIKE 'Inline%'");
}

// ---- CreatXSTable ----

void buildCrossSectionTable(Database& db) {
    db.exec("DELETE FROM [xs]");
    // Writes one xs row per cs row and per combination of matching tmp, hydrovet and ineff rows.
    // Since ineff is joined on location only, a section with several ineffective-flow rows appears
    // once per row. A cs row with no match keeps NULL in those fields. No hv_single is used here,
    // so CreatXSTable does not register it.
    db.exec("INSERT INTO [xs] ([river_id], [reach_id], [Rs], [Struc], [rlenLob], [rlenChl], [rlenRob], [velHead], "
            "[maxChlDepth], [critWs], [qTotal], [profno], [Secno_1], [Secno_2], [convRatio], [topWidAct], [effStaL], "
            "[effStaR], [wSel], [effElevation], [effNum], [sta_lst], [sta_last], [staElv_lst], [staElv_last], [qLob], "
            "[qRob], [qChl], [order], [seq], [elev_levee_L], [elev_levee_R], [opt_levee_L], [opt_levee_R], "
            "[opt_block]) "
            "SELECT cs.[river_id], cs.[reach_id], cs.[rs], cs.[struc], cs.[rlen lob], cs.[rlen chl], cs.[rlen rob], "
            "cs.[vel head], cs.[max chl dpth], cs.[crit ws], cs.[q total], cs.[profno], tmp.[secno_1], tmp.[secno_2], "
            "hydrovet.[convratio], hydrovet.[topwdthact], hydrovet.[leftstaeff], hydrovet.[rghtstaeff], cs.[wsel], "
            "ineff.[elevation], ineff.[number], tmp.[staL], tmp.[staR], tmp.[staElvL], tmp.[staElvR], cs.[q lob], "
            "cs.[q rob], cs.[q chl], cs.[order], cs.[seq], cs.[elev_levee_L], cs.[elev_levee_R], cs.[opt_levee_L], "
            "cs.[opt_levee_R], cs.[opt_block] "
            "FROM cs "
            "LEFT JOIN tmp ON " + sameLocation("cs", "tmp") + ") "
            "LEFT JOIN hydrovet ON " + sameLocation("cs", "hydrovet") +
            " AND cs.[struc] = hydrovet.[struc] AND cs.[profno] = hydrovet.[profno]) "
            "LEFT JOIN ineff ON " + sameLocation("cs", "ineff") + ") "
            "ORDER BY cs.rowid, tmp.rowid, hydrovet.rowid, ineff.rowid");
}

// ---- createNTtable ----

bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // A missing text counts as empty, so NULL and an empty string compare equal when sections are
    // grouped.
    return checkdb::compareText(a.value_or(""), b.value_or("")) == 0;
}

void buildNTable(Database& db, int naturalProfile) {
    db.exec("DELETE FROM [nt]");
    db.exec("DELETE FROM [nt1]");

    // Bank rows: the sections, with the breakpoints that lie exactly on a bank station (compared
    // in single precision); only the sections without such a breakpoint keep their row.
    db.exec("INSERT INTO [nt1] ([river_id], [reach_id], [Rs], [struc], [mann], [station], [stalob], [starob], [exp], "
            "[cntr]) "
            "SELECT bankstatb.[river_id], bankstatb.[reach_id], bankstatb.[rs], bankstatb.[struc], manntb.[Manning], "
            "manntb.[station], hv_single(bankstatb.[sta lob]), hv_single(bankstatb.[sta rob]), bankstatb.[exp], "
            "bankstatb.[cntr] "
            "FROM bankstatb LEFT JOIN manntb ON " + sameLocation("bankstatb", "manntb") +
            " AND bankstatb.[struc] = manntb.[struc] AND (manntb.[station] = hv_single(bankstatb.[sta lob]) OR "
            "manntb.[station] = hv_single(bankstatb.[sta rob]))) "
            "ORDER BY bankstatb.rowid, manntb.rowid");
    db.exec("DELETE FROM [nt1] WHERE [mann] IS NOT NULL");
    // Each kept bank row takes the Order of the first cs row at its location. A location absent
    // from cs leaves [order] NULL, which sorts first in the walk below.
    db.exec("UPDATE [nt1] SET [order] = (SELECT cs.[Order] FROM cs WHERE cs.[river_id] = nt1.[river_id] AND "
            "cs.[reach_id] = nt1.[reach_id] AND cs.[rs] = nt1.[Rs] ORDER BY cs.rowid LIMIT 1)");

    // Breakpoint rows.
    db.exec("INSERT INTO [nt1] ([river_id], [reach_id], [Rs], [struc], [mann], [station], [stalob], [starob], [exp], "
            "[cntr], [order]) "
            "SELECT manntb.[river_id], manntb.[reach_id], manntb.[rs], manntb.[struc], manntb.[Manning], "
            "manntb.[station], hv_single(bankstatb.[sta lob]), hv_single(bankstatb.[sta rob]), bankstatb.[exp], "
            "bankstatb.[cntr], manntb.[Order] "
            "FROM manntb LEFT JOIN bankstatb ON " + sameLocation("manntb", "bankstatb") +
            " AND manntb.[struc] = bankstatb.[struc]) "
            "ORDER BY manntb.rowid, bankstatb.rowid");

    // Split the n values of each section by its bank stations and write the section.
    struct Section {
        std::optional<std::string> river, reach, struc;
        std::optional<float> rs;
        std::vector<Breakpoint> breakpoints;
    };
    checkdb::Inserter insertNt(db, "nt",
                               {"river_id", "reach_id", "rs", "struc", "nLob", "nChl", "nRob", "cntr", "exp",
                                "secno_1", "secno_2", "secnostruc1", "secnostruc2"});
    // The lookup uses location only, not struc, so every side of a structure gets the section
    // numbers of the first tmp row.
    auto structureOrder = db.prepare(
        "SELECT [Secno_1], [Secno_2], [secnostruc1], [secnostruc2] FROM [tmp] WHERE [River_id] = ? AND "
        "[Reach_id] = ? AND [RS] = ? ORDER BY rowid LIMIT 1");
    // Bank stations and coefficients stay in force from one section to the next when a section
    // has none of its own.
    float leftBank = 0.0f, rightBank = 0.0f;
    // The carried cntr and exp are written to each nt row, together with the carried banks.
    Value cntr, exp;

    // Writes one nt row per list position and pads shorter lists with NULL. With the splitByBanks
    // example that gives (0.06, 0.06, 0.035) and then (NULL, 0.035, 0.05). It reads the carried
    // leftBank and rightBank, so finish must set them before calling it.
    auto writeSection = [&](const Section& s) {
        const NSplit split = splitByBanks(s.breakpoints, leftBank, rightBank);
        const std::size_t rows =
            std::max({split.leftOverbank.size(), split.channel.size(), split.rightOverbank.size()});
        // A section with no breakpoints, such as one made only of a bank row, writes nothing.
        if (rows == 0) return;
        Value secno1, secno2, secnoStruc1, secnoStruc2;
        structureOrder.bindAll({Value(s.river), Value(s.reach), Value(s.rs)});
        if (structureOrder.step()) {
            const auto row = structureOrder.row();
            secno1 = row.get(0);
            secno2 = row.get(1);
            secnoStruc1 = Value(row.getSingle(2));
            secnoStruc2 = Value(row.getSingle(3));
        }
        structureOrder.reset();
        // An empty struc is stored as a single space, the value the walk also uses for sections
        // without a structure.
        const std::string struc = s.struc && !s.struc->empty() ? *s.struc : std::string(" ");
        auto nth = [](const std::vector<float>& list, std::size_t k) { return k < list.size() ? Value(list[k]) : Value(); };
        for (std::size_t k = 0; k < rows; ++k)
            insertNt.insert({Value(s.river), Value(s.reach), Value(s.rs), struc, nth(split.leftOverbank, k),
                             nth(split.channel, k), nth(split.rightOverbank, k), cntr, exp, secno1, secno2,
                             secnoStruc1, secnoStruc2});
    };

    {
        // A section is a run of consecutive rows with equal river, reach, rs and struc. This order
        // must therefore keep each section's rows together and in station order for splitByBanks.
        // A bank row has a NULL station and sorts ahead of its section's breakpoints.
        auto walk = db.prepare("SELECT nt1.* FROM [nt1] ORDER BY [order], [struc] DESC, [station], rowid");
        std::optional<Section> current;
        // Banks found in the current section (its last row with a left bank station wins).
        std::optional<float> sectionLeft, sectionRight;
        Value sectionCntr, sectionExp;
        // Closes the current section. If any of its rows carried banks, they replace the carried
        // ones together with its cntr and exp, and a missing right bank becomes 0. Otherwise the
        // previous section's banks and coefficients apply.
        auto finish = [&]() {
            if (!current) return;
            if (sectionLeft) {
                leftBank = *sectionLeft;
                rightBank = sectionRight.value_or(0.0f);
                cntr = sectionCntr;
                exp = sectionExp;
            }
            writeSection(*current);
        };
        while (walk.step()) {
            const auto row = walk.row();
            std::optional<std::string> struc = row.getText("struc");
            // NULL and space-equal struc values both become a single space, so sameText treats
            // them as the same section.
            if (!struc || checkdb::compareText(*struc, " ") == 0) struc = std::string(" ");
            const auto river = row.getText("river_id");
            const auto reach = row.getText("reach_id");
            const auto rs = row.getSingle("Rs");
            // rs is compared as an optional float: two NULLs are equal, while a NULL and a value
            // are not.
            if (!current || !sameText(current->river, river) || !sameText(current->reach, reach) ||
                current->rs != rs || !sameText(current->struc, struc)) {
                finish();
                current = Section{river, reach, struc, rs, {}};
                sectionLeft.reset();
                sectionRight.reset();
            }
            const auto station = row.getSingle("station");
            // Only rows with a station add a breakpoint. The bank rows kept in nt1 have none and
            // contribute only banks.
            if (station) current->breakpoints.push_back({*station, row.single("mann")});
            // A breakpoint row whose location has no bankstatb row has a NULL stalob and leaves
            // the section's banks unchanged.
            if (const auto stalob = row.getSingle("stalob")) {
                sectionLeft = stalob;
                sectionRight = row.getSingle("starob");
                sectionCntr = Value(row.getSingle("cntr"));
                sectionExp = Value(row.getSingle("exp"));
            }
        }
        // Writes the last section, which no following row closes.
        finish();
    }

    // Coefficients computed at structures (natural profile).
    struct Coefficients {
        Value river, reach, rs, cc, ce, dobDc, fc2Fc1;
    };
    // All rows are gathered before any update. A row is skipped unless cc or ce holds a non-zero
    // value, since NULL <> 0 is not true.
    std::vector<Coefficients> coefficients;
    {
        auto st = db.prepare(
            "SELECT [river_id], [reach_id], [rs], [cc], [ce], [dob_dc], [fc2_fc1] FROM [cs] "
            "WHERE ([cc] <> 0 OR [ce] <> 0) AND [profno] = ? ORDER BY rowid");
        st.bindAll({naturalProfile});
        while (st.step()) {
            const auto row = st.row();
            coefficients.push_back({row.get("river_id"), row.get("reach_id"), Value(row.getSingle("rs")),
                                    Value(row.getSingle("cc")), Value(row.getSingle("ce")),
                                    Value(row.getSingle("dob_dc")), Value(row.getSingle("fc2_fc1"))});
        }
    }
    // nt is matched by location only, so every struc at that location gets the values. When
    // several qualifying cs rows share a location, the last one in rowid order remains.
    auto setCoefficients = db.prepare(
        "UPDATE [nt] SET [newCC] = ?, [newCE] = ?, [dob_dc] = ?, [fc2_fc1] = ? "
        "WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ?");
    for (const auto& c : coefficients) {
        setCoefficients.bindAll({c.cc, c.ce, c.dobDc, c.fc2Fc1, c.river, c.reach, c.rs});
        setCoefficients.run();
    }
}

// ---- createMultiProfile ----

void buildMultiProfileTable(Database& db, const std::vector<int>& profiles) {
    // Builds an OR filter with one placeholder per profile, so profiles {2, 5} give " WHERE
    // [profno] = ? OR [profno] = ?" bound to 2 and 5. An empty list would add no filter and copy
    // every profile, which createMultiProfile avoids by returning early.
    std::string filter;
    std::vector<Value> params;
    for (int p : profiles) {
        filter += filter.empty() ? " WHERE [profno] = ?" : " OR [profno] = ?";
        params.emplace_back(p);
    }
    db.exec("DELETE FROM [multiprofile]");
    db.exec("INSERT INTO [multiprofile] ([river_id], [reach_id], [Rs], [Struc], [wsel], [qtotal], [velHead], "
            "[profno], [order]) "
            "SELECT cs.[river_id], cs.[reach_id], cs.[Rs], cs.[struc], cs.[wsel], cs.[q total], cs.[vel head], "
            "cs.[profno], cs.[order] FROM cs" + filter + " ORDER BY rowid",
            params);

    struct Row {
        std::int64_t rowid;
        Value river, reach, rs, struc, profno;
    };
    // Every row is collected first, then each one is updated by rowid from the lookups.
    std::vector<Row> rows;
    {
        auto st = db.prepare("SELECT rowid, [river_id], [reach_id], [Rs], [Struc], [profno] FROM [multiprofile] "
                             "ORDER BY rowid");
        while (st.step()) {
            const auto row = st.row();
            rows.push_back({*row.getInt(0), row.get("river_id"), row.get("reach_id"), Value(row.getSingle("Rs")),
                            row.get("Struc"), row.get("profno")});
        }
    }
    auto topWidth = db.prepare(
        "SELECT [topwdthact] FROM [hydrovet] WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND [struc] = ? "
        "AND [profno] = ? ORDER BY rowid LIMIT 1");
    auto sections = db.prepare(
        "SELECT [secno_1], [secno_2] FROM [tmp] WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND "
        "[struc] = ? ORDER BY rowid LIMIT 1");
    auto update = db.prepare(
        "UPDATE [multiprofile] SET [topwdthAct] = ?, [secno_1] = ?, [secno_2] = ? WHERE rowid = ?");
    for (const auto& r : rows) {
        // -9999 marks a row with no matching hydrovet row.
        Value width(-9999.0f);
        topWidth.bindAll({r.river, r.reach, r.rs, r.struc, r.profno});
        if (topWidth.step()) width = Value(topWidth.row().getSingle(0));
        topWidth.reset();
        sections.bindAll({r.river, r.reach, r.rs, r.struc});
        // Only rows with a tmp match are updated. Without one, the row stays as inserted, even
        // when a top width was found.
        if (sections.step()) {
            const auto row = sections.row();
            const Value secno1 = row.get(0), secno2 = row.get(1);
            sections.reset();
            update.bindAll({width, secno1, secno2, r.rowid});
            update.run();
        } else {
            sections.reset();
        }
    }

    // newprofno is the profile's 1-based position in the selection, so profiles {5, 2} give profno
    // 5 the value 1 and profno 2 the value 2. A profile listed twice ends with its later position.
    auto rank = db.prepare("UPDATE [multiprofile] SET [newprofno] = ? WHERE [profno] = ?");
    int n = 0;
    for (int p : profiles) {
        rank.bindAll({++n, p});
        rank.run();
    }
}

}  // namespace

int createFWtable(app::WorkingState& state, platform::Ui& ui) {
    try {
        // Any failure from opening, registering or building lands in the catch below. The catch
        // drops the exception and reports only the function name.
        Database db = Database::open(state.checkDatabasePath());
        // Registered before the builder because its INSERT and UPDATE statements call hv_single.
        registerSingleFunction(db);
        Transaction tx(db);
        buildFloodwayTable(db);
        return 0;
    } catch (...) {
    }
    ui.message("ERROR: createFWtable()", Icon::Critical);
    return -1;
}

int CreatXSTable(app::WorkingState& state, platform::Ui& ui) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction tx(db);
        buildCrossSectionTable(db);
        return 0;
    } catch (...) {
    }
    ui.message("ERROR: CreatXSTable()", Icon::Critical);
    return -1;
}

// Reports failure with an exclamation icon and returns nothing, unlike the floodway and
// cross-section builders.
void createNTtable(app::WorkingState& state, platform::Ui& ui) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        registerSingleFunction(db);
        Transaction tx(db);
        buildNTable(db, state.naturalProfile);
        return;
    } catch (...) {
    }
    ui.message("ERROR: createNTtable()", Icon::Exclamation);
}

void createMultiProfile(app::WorkingState& state, platform::Ui& ui) {
    std::vector<int> profiles;
    // A profile number of 0 in the selection is skipped. When none remain, no database is opened
    // and no message is shown.
    for (std::int16_t p : state.selectedProfiles)
        if (p != 0) profiles.push_back(p);
    if (profiles.empty()) return;
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction tx(db);
        buildMultiProfileTable(db, profiles);
        return;
    } catch (...) {
    }
    ui.message("ERROR: createMultiProfile()", Icon::Critical);
}

}  // namespace hydrovet::extract
