/*
 * Finds the dish an add-on row belongs to and decides whether the row prints in the listed form.
 * `RoundReading` goes through a round once in list order and then answers by index; `roundReading`
 * keeps two such readings per thread, and `addOnDish` turns the recordset's position into an
 * index. `printsAsListed` weighs the dish against the quantity's sign, while `listedUnder` needs
 * only types and quantities.
 */
#include "render/strips/aloneaddon.h"

#include "platform/text/numbers.h"

#include <array>

namespace kp::render {

RoundReading::RoundReading(const db::Recordset& rs) {
    db::Recordset cursor = rs;
    for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext()) {
        const StripRow r = readStripRow(cursor);
        add(r.ItemType, r.ItemName, r.Qty);
    }
}

void RoundReading::add(const QString& itemType, const QString& itemName, double qty) {
    const int index = static_cast<int>(dishes_.size());
    const bool rule = isRuleRow(itemName);
    if (!isAddOnType(itemType) && !rule) {
        last_ = index;
        ruleSinceDish_ = false;
    }
    ruleSinceDish_ = ruleSinceDish_ || rule;
    // An add-on or rule row points to the last dish, or -1 before the first; a dish points to
    // itself. Dish, add-on, rule, add-on give 0, 0, 0, 0 here, with `behindRule_` false, false,
    // true, true.
    dishes_.push_back(isAddOnType(itemType) || rule ? last_ : index);
    returned_.push_back(qty < 0);
    behindRule_.push_back(ruleSinceDish_);
}

bool RoundReading::behindRule(int index) const {
    return index >= 0 && index < static_cast<int>(behindRule_.size()) && behindRule_[index];
}

std::optional<int> RoundReading::dishIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(dishes_.size()) || dishes_[index] < 0) return std::nullopt;
    return dishes_[index];
}

AddOnDish RoundReading::dish(int index) const {
    const std::optional<int> at = dishIndex(index);
    if (!at) return AddOnDish::OpensRound;
    return returned_[*at] ? AddOnDish::Returned : AddOnDish::Ordered;
}

const RoundReading& roundReading(const db::Recordset& rs) {
    // The last two recordsets asked about: the grouped pass asks about the
    // round's rows and each group's row in turn, so a new one takes the
    // place of the one asked about less recently.
    struct Kept {
        db::Recordset rows;
        RoundReading reading;
    };
    thread_local std::array<Kept, 2> kept;
    thread_local std::size_t recent = 0;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].rows.sharesRowsWith(rs)) {
            recent = i;
            return kept[i].reading;
        }
    recent = 1 - recent;
    Kept& k = kept[recent];
    // Read before `rows` is replaced: if reading throws, the slot still pairs its old rows with
    // their old reading.
    k.reading = RoundReading(rs);
    k.rows = rs;
    // The reference points into a slot that later calls about other rows overwrite, so it should
    // not be held across them.
    return k.reading;
}

AddOnDish addOnDish(const db::Recordset& rs) { return roundReading(rs).dish(rs.absolutePosition() - 1); }

bool printsAsListed(const StripRow& row, AddOnDish dish) {
    if (!isAddOnType(row.ItemType) || row.Qty > 0) return false;
    // Only 0 or a negative quantity gets here: 0 is listed whatever the dish, -1 only under an
    // ordered one.
    return row.Qty == 0 || dish == AddOnDish::Ordered;
}

bool printsAsListed(const StripRow& row, const db::Recordset& rs) {
    if (!isAddOnType(row.ItemType) || row.Qty > 0) return false;
    // For a quantity of 0 the dish does not matter, so `Ordered` merely fills the argument and the
    // round is not read.
    return printsAsListed(row, row.Qty < 0 ? addOnDish(rs) : AddOnDish::Ordered);
}

bool listedUnder(const QString& headType, double headQty, const QString& nextType, double nextQty) {
    if (!isAddOnType(nextType)) return false;
    if (!isAddOnType(headType)) return true;
    // After an add-on head of -1, a row of 0 is listed but a row of 1 is not; after a head of 1
    // both are, and a row of -1 is not.
    return nextQty == 0 || (nextQty > 0 && !(headQty < 0));
}

QString listedQty(const StripRow& row) { return row.Qty < 0 ? text::shortestDecimal(row.Qty) : QString(); }

QString listedName(const StripRow& row) {
    return row.Remark.isEmpty() ? row.ItemName : row.ItemName + u'-' + row.Remark;
}

}  // namespace kp::render
