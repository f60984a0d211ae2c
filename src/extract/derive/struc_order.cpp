#include "extract/derive/struc_order.h"

#include <cstdint>
#include <deque>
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
    Value riverValue, reachValue, rsValue;  // as stored in bankstatb, written to tmp unchanged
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

struct Location {
    std::optional<std::string> river, reach;
    std::optional<float> rs;
};

bool sameLocation(const Location& a, const OrderRow& b) {
    return a.river == b.river && a.reach == b.reach && a.rs == b.rs;
}

// tmp: one row per location of bankstatb (of a structure's two sides the upstream one, read
// first), each structure's bounding sections labelled, and the first and last ground point of
// each row's own cross section (of a structure row: its own side).
//
// The rows are streamed from bankstatb. A row is labelled at most by the structures one and two
// rows below it and by the structure just above it, so it is final, and written, once the second
// row after it has been seen. Each row keeps the row number it would have had as a copy of all
// bankstatb rows with the repeated locations deleted afterwards.
class StructureOrder {
public:
    explicit StructureOrder(Database& db)
        : ground_(db.prepare("SELECT [station], [elevation] FROM [gr] WHERE [river_id] = ? AND [reach_id] = ? AND "
                             "[rs] = ? AND [struc] = ? ORDER BY [ID], rowid")),
          insert_(db.prepare("INSERT INTO [tmp] (rowid, [River_id], [Reach_id], [RS], [Struc], [Secno_1], [Secno_2], "
                             "[Struc_1], [struc_2], [secnostruc1], [secnostruc2], [oddEven], [staL], [staElvL], "
                             "[staR], [staElvR]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) {}

    void add(OrderRow row) {
        if (last_ && sameLocation(*last_, row)) return;
        last_ = Location{row.river, row.reach, row.rs};
        window_.push_back(std::move(row));
        const std::size_t i = window_.size() - 1;
        OrderRow& current = window_[i];
        // A label the structure two rows up left for this row (its Section 1).
        if (forward_) {
            label(current, forward_->set, 1, forward_->letter);
            forward_.reset();
        }
        if (current.structure) {
            const char letter = firstLetter(current.strucRead);
            structure_ = StructureContext{current.river, current.reach, current.rs.value_or(0.0f)};
            current.secnoStruc[0] = current.secnoStruc[1] = current.rs;
            current.struc = kindName(common::trim(current.strucRead));
            // Every structure is counted; its number is its oddEven and chooses its field set.
            ++counter_;
            current.oddEven = counter_;
            const int set = structureFieldSet(counter_) - 1;
            if (i >= 1) label(window_[i - 1], set, 3, letter);
            if (i >= 2) label(window_[i - 2], set, 4, letter);
        } else if (previousWasStructure_) {
            // The first plain row below a structure is its Section 2, the next one Section 1.
            const char letter = firstLetter(previousStruc_);
            const int set = structureFieldSet(counter_) - 1;
            label(current, set, 2, letter);
            forward_ = Forward{set, letter};
        }
        previousWasStructure_ = current.structure;
        previousStruc_ = current.struc;
        while (window_.size() > 2) {
            write(window_.front());
            window_.pop_front();
        }
    }

    void finish() {
        for (auto& row : window_) write(row);
        window_.clear();
    }

private:
    struct StructureContext {
        std::optional<std::string> river, reach;
        float rs = 0.0f;
    };
    struct Forward {
        int set;
        char letter;
    };

    // Labels a row for the current structure with section number `secno` in field set `set`
    // (0 or 1), unless it is a structure or lies in another river or reach.
    void label(OrderRow& row, int set, int secno, char letter) {
        if (row.structure || !structure_ || row.river != structure_->river || row.reach != structure_->reach)
            return;
        row.secno[set] = secno;
        row.letters[set] = std::string(1, letter) + row.letters[set].value_or("");
        row.secnoStruc[set] = structure_->rs;
    }

    void write(OrderRow& row) {
        ground_.bindAll({Value(row.river), Value(row.reach), Value(row.rs), row.strucRead.empty() ? " " : row.strucRead});
        bool first = true;
        while (ground_.step()) {
            const auto r = ground_.row();
            if (first) {
                row.staL = r.getSingle(0);
                row.staElvL = r.getSingle(1);
                first = false;
            }
            row.staR = r.getSingle(0);
            row.staElvR = r.getSingle(1);
        }
        ground_.reset();
        insert_.bindAll({row.rowid, row.riverValue, row.reachValue, row.rsValue, row.struc, Value(row.secno[0]),
                         Value(row.secno[1]), Value(row.letters[0]), Value(row.letters[1]), Value(row.secnoStruc[0]),
                         Value(row.secnoStruc[1]), Value(row.oddEven), Value(row.staL), Value(row.staElvL),
                         Value(row.staR), Value(row.staElvR)});
        insert_.run();
    }

    checkdb::Statement ground_, insert_;
    std::deque<OrderRow> window_;
    std::optional<Location> last_;
    std::optional<StructureContext> structure_;
    std::optional<Forward> forward_;
    bool previousWasStructure_ = false;
    std::string previousStruc_;
    int counter_ = 0;
};

void buildStructureOrder(Database& db) {
    db.exec("DELETE FROM [tmp]");
    StructureOrder order(db);
    auto st = db.prepare("SELECT [river_id], [reach_id], [rs], [struc] FROM [bankstatb] ORDER BY rowid");
    std::int64_t rowid = 0;
    while (st.step()) {
        const auto r = st.row();
        OrderRow row;
        row.rowid = ++rowid;
        row.riverValue = r.get(0);
        row.reachValue = r.get(1);
        row.rsValue = r.get(2);
        row.river = r.getText(0);
        row.reach = r.getText(1);
        row.rs = r.getSingle(2);
        row.strucRead = r.getText(3).value_or("");
        row.structure = !common::trim(row.strucRead).empty();
        row.struc = row.structure ? row.strucRead : std::string(" ");
        order.add(std::move(row));
    }
    order.finish();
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
