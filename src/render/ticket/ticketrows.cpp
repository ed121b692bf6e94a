#include "render/ticket/ticketrows.h"

#include "platform/text/numbers.h"
#include "render/strips/aloneaddon.h"
#include "render/ticket/ticketreading.h"

namespace kp::render {
namespace {

const QString kRedFont = QStringLiteral("8 cpi (RED)");

bool isSetPart(const QString& t) {
    return t == QStringLiteral("S2") || t == QStringLiteral("S3") || t == QStringLiteral("SX");
}
bool isAddOn(const QString& t) {
    return t == QStringLiteral("A1") || t == QStringLiteral("T1") || t == QStringLiteral("AN") ||
           t == QStringLiteral("TN");
}
QString num(double v) { return text::shortestDecimal(v); }
// The quantity of a return, written without its sign (0 stays "0").
QString negated(double v) { return text::shortestDecimal(0.0 - v); }

const ColorSwitchOp kChangeNotice{255, kRedFont, QStringLiteral("  ..<<換菜>>.. "), 0};
const ColorSwitchOp kReturnNotice{255, kRedFont, QStringLiteral("  ..<<通知>>.. "), 0};
const ColorSwitchOp kBangRed{255, kRedFont, QString(10, u' '), 250};
const ColorSwitchOp kQtyRed{255, kRedFont, QString(8, u' '), 300};

class RowBuilder {
public:
    RowBuilder(const TicketRowOptions& opt, MenuLookup* menu) : opt_(opt), menu_(menu) {}

    TicketBody run(const std::vector<ItemRow>& rows) {
        readings_ = readTicketRows(rows, opt_.listOrder ? &*opt_.listOrder : nullptr);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (heldWithItsDish(rows[i], readings_[i])) continue;
            if (!printRow(rows[i], readings_[i].dish)) continue;
            foldAddOns(rows, i);
        }
        return std::move(body_);
    }

private:
    bool heldBack(const ItemRow& r) const { return !opt_.KPFire.isEmpty() && r.Remark.startsWith(u'^'); }

    // An add-on or taste of a held-back dish waits with it.
    bool heldWithItsDish(const ItemRow& r, const TicketRowReading& reading) const {
        return isAddOn(r.ItemType) && reading.dishRow && heldBack(*reading.dishRow);
    }

    // In sorted rows an add-on folds only under its own dish.
    bool foldsUnder(const ItemRow& head, std::size_t next) const {
        const TicketRowReading& r = readings_[next];
        if (!opt_.listOrder || isAddOn(head.ItemType) || !r.known) return true;
        return r.dishRow && sameLine(*r.dishRow, head);
    }

    // One row of the loop; false when it was a page break, a rule row, held
    // back or an add-on of 0 on its own (no add-on look-ahead follows
    // those). `dish`: an add-on's dish.
    bool printRow(const ItemRow& r, AddOnDish dish) {
        QString name = r.ItemName;
        if (name == QStringLiteral("---")) {
            push(PageBreakOp{opt_.title + QStringLiteral("  ") + opt_.orderPID + QStringLiteral(" (續)")});
            return false;
        }
        if (heldBack(r)) return false;
        if (name == QStringLiteral("------")) {
            push(RuleRowOp{});
            return false;
        }
        // A taste or add-on of 0 (NULL, "" and text read as 0) that no row
        // took (its dish went in an earlier round, or stands above a rule or
        // a held-back row) is no rush call: it reads as it would under its
        // dish, and counts as a row of 0 does. It takes no add-on after it,
        // as no strip does: each of those prints as its strip says.
        if (isAddOn(r.ItemType) && r.Qty == 0) {
            --body_.itemCount;
            pushAddOnLine(QStringLiteral("-") + addOnText(r));
            return false;
        }
        if (opt_.CustApp == QStringLiteral("FALMO")) name = text::zeroPad(++runningNo_, 2) + u'.' + name;

        NameCell cell = nameCell(r, name);
        cell.negativeAddOn = isAddOn(r.ItemType) && r.Qty < 0 && dish == AddOnDish::Ordered;
        const QStringList cells = rowCells(r, name, cell);
        push(TableRowOp{opt_.profile.bodyFormat(opt_.layout), cells});
        if (cell.red) push(ColorSwitchOp{0, QStringLiteral("8 cpi"), QString(10, u' '), opt_.profile.blackMoveUp});
        return true;
    }

    // The name cell with its marks (set part, add-on, caption, market price,
    // free item), and what the rest of the row needs of them.
    struct NameCell {
        QString text;
        QString cap;     // the price caption, "" once it is part of a size in the name
        QString remark;  // cut for free items of one customer
        bool red = false;
        // A negative add-on away from its ordered dish: its signed quantity,
        // no notice, no red.
        bool negativeAddOn = false;
    };
    NameCell nameCell(const ItemRow& r, const QString& name) {
        NameCell c{{}, r.PriceCap, r.Remark};
        const std::optional<QString> typeNo = opt_.sortMode == QStringLiteral("G") ? QStringLiteral("0") : r.TypeNo;
        if (name.endsWith(u')') && (c.cap == QStringLiteral("例") || c.cap == QStringLiteral("小"))) c.cap.clear();

        c.text = menuName(name, r.ItemType, typeNo);
        if (isSetPart(r.ItemType)) c.text = QStringLiteral(" -") + c.text;
        if (isAddOn(r.ItemType)) {
            c.text = QStringLiteral(" -(") + c.text + u')';
        } else {
            ++body_.itemCount;
            body_.qtyTotal += r.Qty;
        }
        if (!c.cap.isEmpty())
            c.text = opt_.layout == QStringLiteral("KPAlertQty") ? c.cap + u'*' + c.text : c.text + u'-' + c.cap;
        if (c.cap == QStringLiteral("時價")) {
            c.text += u'(' + num(r.Price) + u')';
        } else if (c.cap == QStringLiteral("[換]") && opt_.KPChangeItemRed == QStringLiteral("Y")) {
            push(kChangeNotice);
            c.red = true;
        }
        if (opt_.CustApp != QStringLiteral("ZR")) {
            if (r.Amt == 0 && r.Price != 0) c.text += QStringLiteral("[招]");
        } else if (opt_.freeRemark == QStringLiteral("Y") && r.Amt == 0 && r.Price > 0 && c.remark.contains(u'*')) {
            c.remark = c.remark.mid(c.remark.indexOf(u'*'));
        }
        return c;
    }

    // The row's cells: an order, a return (red notice) or a rush call, in the
    // column order of the layout; red rows get their primer first.
    QStringList rowCells(const ItemRow& r, const QString& name, NameCell& c) {
        const double qty = r.Qty;
        QStringList cells;
        if (c.negativeAddOn) {
            --body_.itemCount;
            cells = {c.text + (c.remark.isEmpty() ? QString() : QStringLiteral(" -[") + c.remark + u']'), num(qty)};
        } else if (qty <= 0) {
            --body_.itemCount;
            push(kReturnNotice);
            c.red = true;
            const QString note = c.remark.isEmpty() ? QString() : u'<' + c.remark + u'>';
            cells = {c.text + note + QStringLiteral(" 退") + negated(qty) + (c.cap.isEmpty() ? QStringLiteral("份") : c.cap),
                     QStringLiteral("退")};
        } else {
            if (name.endsWith(QStringLiteral("!R"))) {
                push(kBangRed);
                c.red = true;
            } else if (qty > 1 && opt_.KPItemRed2 == QStringLiteral("Y")) {
                push(kQtyRed);
                c.red = true;
            }
            cells = {c.text + (c.remark.isEmpty() ? QString() : QStringLiteral(" -[") + c.remark + u']'), num(qty)};
        }
        const bool rush = qty == 0 && r.Amt == 0;
        if (rush) cells = {c.text + u' ' + num(qty) + QStringLiteral("份"), QStringLiteral("快")};

        if (opt_.layout == QStringLiteral("ORDER")) cells << num(r.Amt);
        else if (opt_.layout == QStringLiteral("KPAlertQty")) cells = quantityFirst(name, c, qty, rush);
        return cells;
    }

    static QStringList quantityFirst(const QString& name, const NameCell& c, double qty, bool rush) {
        if (rush) return {QStringLiteral("快!"), name + u' ' + num(qty) + QStringLiteral("份")};
        if (qty > 0 || c.negativeAddOn)
            return {num(qty) + (c.cap == QStringLiteral("SET") ? QStringLiteral(" *") : QString()),
                    c.text + (c.remark.isEmpty() ? QString() : QStringLiteral(" <") + c.remark + u'>')};
        return {QStringLiteral("退!"), c.text + (c.remark.isEmpty() ? QString() : u'<' + c.remark + u'>') +
                                           QStringLiteral(" 退") + negated(qty) + QStringLiteral("份")};
    }

    // The menu look-ups; each replaces the whole name cell, a later one wins.
    QString menuName(const QString& name, const QString& type, const std::optional<QString>& typeNo) {
        QString cell = name;
        if (!menu_) return cell;
        const bool byType = typeNo && text::isNumeric(*typeNo);
        const double no = byType ? text::toNumber(*typeNo) : 0;
        if (opt_.KPPrintMenuRemark == QStringLiteral("Y")) {
            std::optional<MenuItemInfo> m;
            if (isSetPart(type)) m = menu_->byName(name);
            else if (byType) m = menu_->byType(no, name);
            if (m && !m->Remark.isEmpty() && !text::isNumeric(m->Remark)) cell = m->Remark;
        }
        if (opt_.KPPrintItemCode == QStringLiteral("Y") && byType) {
            const auto m = menu_->byType(no, name);
            if (m && !m->ItemCode.isEmpty()) cell = m->ItemCode;
        }
        return cell;
    }

    // The add-on rows right after a printed row go onto one extra line (or
    // one line each with KPSlipA1Line "Y"); `i` ends on the last one. After
    // an add-on printed on its own only the rows its label lists are folded
    // (see listedUnder): a cancelled extra, and a new one after it, print on
    // their own.
    void foldAddOns(const std::vector<ItemRow>& rows, std::size_t& i) {
        QString text = QStringLiteral("-");
        const ItemRow& head = rows[i];
        while (i + 1 < rows.size() && listedUnder(head.ItemType, head.Qty, rows[i + 1].ItemType, rows[i + 1].Qty) &&
               foldsUnder(head, i + 1)) {
            text += addOnText(rows[++i]);
            if (oneLineEach()) {
                pushAddOnLine(text);
                text = QStringLiteral("-");
            }
        }
        if (text.size() > 1) pushAddOnLine(text);
    }

    bool oneLineEach() const { return opt_.KPSlipA1Line == QStringLiteral("Y"); }

    // An add-on as the add-on line lists it: name, "*" and a quantity above
    // 1, "-" and its remark, a blank.
    static QString addOnText(const ItemRow& a) {
        return a.ItemName + (a.Qty > 1 ? u'*' + num(a.Qty) : QString()) +
               (a.Remark.isEmpty() ? QString() : u'-' + a.Remark) + u' ';
    }

    void pushAddOnLine(const QString& text) {
        const QString format = oneLineEach() ? QStringLiteral("<200|<3100|350") : opt_.profile.addOnFormat;
        push(TableRowOp{format, {QString(), text, QString()}});
    }

    void push(TicketOp op) { body_.ops.push_back(std::move(op)); }

    const TicketRowOptions& opt_;
    MenuLookup* menu_;
    std::vector<TicketRowReading> readings_;
    TicketBody body_;
    int runningNo_ = 0;
};

}  // namespace

QString TicketRowProfile::bodyFormat(const QString& layout) const {
    if (layout == QStringLiteral("ORDER")) return orderFormat;
    if (layout == QStringLiteral("KPAlertQty")) return alertFormat;
    return plainFormat;
}

TicketRowProfile orderTicketRowProfile() {
    return {QStringLiteral("<3000|<650"), QStringLiteral("2170|^570|^910"), QStringLiteral("<650|<3000"),
            QStringLiteral("<150|<3400|100"), 300};
}

TicketRowProfile list58RowProfile() {
    return {QStringLiteral("<2000|<650"), QStringLiteral("<1500|^550|>650"), QStringLiteral("<650|<2000"),
            QStringLiteral("<200|<3100|350"), 250};
}

TicketBody buildTicketRows(const std::vector<ItemRow>& rows, const TicketRowOptions& opt, MenuLookup* menu) {
    return RowBuilder(opt, menu).run(rows);
}

}  // namespace kp::render
