#include "extract/derive/struc_order.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checkdb/database.h"
#include "common/text.h"
#include "extract/derive/check_tables.h"

namespace hydrovet::extract {

using checkdb::Database;
using checkdb::Transaction;
using checkdb::Value;

namespace {

struct OrderRow {
    std::int64_t rowid = 0;
    std::optional<std::string> river, reach;
    std::optional<float> rs;
    std::string strucRead;  // the bankstatb text ("Bridge-Up", " ")
    std::string struc;      // what is written: " " or the kind name
    bool structure = false;
    // Index 0: the `_1` fields; index 1: the `_2` fields.
    std::optional<int> secno[2];
    std::optional<std::string> letters[2];
    std::optional<float> secnoStruc[2];
    std::optional<int> oddEven;
    std::optional<float> staL, staElvL, staR, staElvR;
};

std::string kindName(const std::string& trimmedStruc) {
    const std::string two = trimmedStruc.substr(0, 2);
    if (two == "Br") return "Bridge";
    if (two == "Cu") return "Culvert";
    if (two == "In") return "Inline";
    if (two == "Mu") return "MultiOpen";
    return "Culvert";
}

char firstLetter(const std::string& text) {
    const std::string t = common::trim(text);
    return t.empty() ? ' ' : t.front();
}

bool sameLocation(const OrderRow& a, const OrderRow& b) {
    return a.river == b.river && a.reach == b.reach && a.rs == b.rs;
}

bool sameReach(const OrderRow& a, const OrderRow& b) { return a.river == b.river && a.reach == b.reach; }

// Step 4: the bounding sections of every structure.
void labelSections(std::vector<OrderRow>& rows) {
    const std::size_t n = rows.size();
    int counter = 0;
    float structureRs = 0.0f;
    std::size_t structureRow = 0;

    // Labels row j for the current structure with section number `secno` in field set `set`
    // (0 or 1), unless it is a structure or lies in another river or reach.
    auto label = [&](std::size_t j, int set, int secno, char letter) {
        OrderRow& row = rows[j];
        if (row.structure || !sameReach(row, rows[structureRow])) return;
        row.secno[set] = secno;
        row.letters[set] = std::string(1, letter) + row.letters[set].value_or("");
        row.secnoStruc[set] = structureRs;
    };

    for (std::size_t i = 0; i < n; ++i) {
        OrderRow& row = rows[i];
        if (row.structure) {
            const char letter = firstLetter(row.strucRead);
            structureRs = row.rs.value_or(0.0f);
            structureRow = i;
            row.secnoStruc[0] = row.secnoStruc[1] = row.rs;
            row.struc = kindName(common::trim(row.strucRead));
            // Every structure is counted; its number is its oddEven and chooses its field set.
            ++counter;
            row.oddEven = counter;
            const int set = structureFieldSet(counter) - 1;
            if (i >= 2) {
                label(i - 1, set, 3, letter);
                label(i - 2, set, 4, letter);
            } else if (i == 1) {
                label(0, set, 3, letter);
            }
        } else if (i > 0 && rows[i - 1].structure) {
            // The first plain row below a structure is its Section 2, the next one Section 1.
            const char letter = firstLetter(rows[i - 1].struc);
            const int set = structureFieldSet(counter) - 1;
            label(i, set, 2, letter);
            if (i + 1 < n) label(i + 1, set, 1, letter);
        }
    }
}

void buildStructureOrder(Database& db) {
    db.exec("DELETE FROM [tmp]");
    db.exec("INSERT INTO [tmp] ([River_id], [Reach_id], [RS], [Struc]) "
            "SELECT [river_id], [reach_id], [rs], [struc] FROM [bankstatb] ORDER BY rowid");

    std::vector<OrderRow> rows;
    {
        auto st = db.prepare("SELECT rowid, [River_id], [Reach_id], [RS], [Struc] FROM [tmp] ORDER BY rowid");
        while (st.step()) {
            const auto r = st.row();
            OrderRow row;
            row.rowid = *r.getInt(0);
            row.river = r.getText(1);
            row.reach = r.getText(2);
            row.rs = r.getSingle(3);
            row.strucRead = r.getText(4).value_or("");
            row.structure = !common::trim(row.strucRead).empty();
            row.struc = row.structure ? row.strucRead : std::string(" ");
            rows.push_back(std::move(row));
        }
    }

    // Step 3: one row per location; of a structure's two sides the upstream one, read first, stays.
    {
        std::vector<OrderRow> kept;
        for (auto& row : rows) {
            if (!kept.empty() && sameLocation(kept.back(), row)) {
                db.deleteRow("tmp", row.rowid);
                continue;
            }
            kept.push_back(std::move(row));
        }
        rows = std::move(kept);
    }

    labelSections(rows);

    // Step 6: the first and last ground point of each row's own cross section (of a structure
    // row: its own side).
    auto ground = db.prepare(
        "SELECT [station], [elevation] FROM [gr] WHERE [river_id] = ? AND [reach_id] = ? AND [rs] = ? AND "
        "[struc] = ? ORDER BY [ID], rowid");
    for (auto& row : rows) {
        ground.bindAll({Value(row.river), Value(row.reach), Value(row.rs), row.strucRead.empty() ? " " : row.strucRead});
        bool first = true;
        while (ground.step()) {
            const auto r = ground.row();
            if (first) {
                row.staL = r.getSingle(0);
                row.staElvL = r.getSingle(1);
                first = false;
            }
            row.staR = r.getSingle(0);
            row.staElvR = r.getSingle(1);
        }
        ground.reset();
    }

    auto update = db.prepare(
        "UPDATE [tmp] SET [Struc] = ?, [Secno_1] = ?, [Secno_2] = ?, [Struc_1] = ?, [struc_2] = ?, "
        "[secnostruc1] = ?, [secnostruc2] = ?, [oddEven] = ?, [staL] = ?, [staElvL] = ?, [staR] = ?, "
        "[staElvR] = ? WHERE rowid = ?");
    for (const auto& row : rows) {
        update.bindAll({row.struc, Value(row.secno[0]), Value(row.secno[1]), Value(row.letters[0]),
                        Value(row.letters[1]), Value(row.secnoStruc[0]), Value(row.secnoStruc[1]),
                        Value(row.oddEven), Value(row.staL), Value(row.staElvL), Value(row.staR),
                        Value(row.staElvR), row.rowid});
        update.run();
    }
}

}  // namespace

int createStrucOrder(app::WorkingState& state, platform::Ui& ui) {
    try {
        Database db = Database::open(state.checkDatabasePath());
        Transaction tx(db);
        buildStructureOrder(db);
        return 0;
    } catch (...) {
    }
    ui.message("ERROR: createStrucOrder()", platform::Icon::Critical);
    return -1;
}

}  // namespace hydrovet::extract
