#include "render/ticket/ticketrows.h"

#include "platform/text/numbers.h"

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
const ColorSwitchOp kBackToBlack{0, QStringLiteral("8 cpi"), QString(10, u' '), 300};

class RowBuilder {
public:
    RowBuilder(const TicketRowOptions& opt, MenuLookup* menu) : opt_(opt), menu_(menu) {}

    TicketBody run(const std::vector<ItemRow>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!printRow(rows[i])) continue;
            foldAddOns(rows, i);
        }
        return std::move(body_);
    }

private:
    // One row of the loop; false when it was a page break, a rule row or held
    // back (no add-on look-ahead follows those).
    bool printRow(const ItemRow& r) {
        QString name = r.ItemName;
        if (name == QStringLiteral("---")) {
            push(PageBreakOp{opt_.title + QStringLiteral("  ") + opt_.orderPID + QStringLiteral(" (續)")});
            return false;
        }
        QString remark = r.Remark;
        if (!opt_.KPFire.isEmpty() && remark.startsWith(u'^')) return false;
        if (name == QStringLiteral("------")) {
            push(RuleRowOp{});
            return false;
        }
        if (opt_.CustApp == QStringLiteral("FALMO")) name = text::zeroPad(++runningNo_, 2) + u'.' + name;

        const double qty = r.Qty, amt = r.Amt, price = r.Price;
        QString cap = r.PriceCap;
        const std::optional<QString> typeNo = opt_.sortMode == QStringLiteral("G") ? QStringLiteral("0") : r.TypeNo;
        if (name.endsWith(u')') && (cap == QStringLiteral("例") || cap == QStringLiteral("小"))) cap.clear();

        QString cell = menuName(name, r.ItemType, typeNo);
        if (isSetPart(r.ItemType)) cell = QStringLiteral(" -") + cell;
        if (isAddOn(r.ItemType)) {
            cell = QStringLiteral(" -(") + cell + u')';
        } else {
            ++body_.itemCount;
            body_.qtyTotal += qty;
        }

        bool red = false;
        if (!cap.isEmpty())
            cell = opt_.layout == QStringLiteral("KPAlertQty") ? cap + u'*' + cell : cell + u'-' + cap;
        if (cap == QStringLiteral("時價")) {
            cell += u'(' + num(price) + u')';
        } else if (cap == QStringLiteral("[換]") && opt_.KPChangeItemRed == QStringLiteral("Y")) {
            push(kChangeNotice);
            red = true;
        }
        if (opt_.CustApp != QStringLiteral("ZR")) {
            if (amt == 0 && price != 0) cell += QStringLiteral("[招]");
        } else if (opt_.freeRemark == QStringLiteral("Y") && amt == 0 && price > 0 && remark.contains(u'*')) {
            remark = remark.mid(remark.indexOf(u'*'));
        }

        QStringList cells;
        if (qty <= 0) {
            --body_.itemCount;
            push(kReturnNotice);
            red = true;
            const QString note = remark.isEmpty() ? QString() : u'<' + remark + u'>';
            cells = {cell + note + QStringLiteral(" 退") + negated(qty) + (cap.isEmpty() ? QStringLiteral("份") : cap),
                     QStringLiteral("退")};
        } else {
            if (name.endsWith(QStringLiteral("!R"))) {
                push(kBangRed);
                red = true;
            } else if (qty > 1 && opt_.KPItemRed2 == QStringLiteral("Y")) {
                push(kQtyRed);
                red = true;
            }
            cells = {cell + (remark.isEmpty() ? QString() : QStringLiteral(" -[") + remark + u']'), num(qty)};
        }
        const bool rush = qty == 0 && amt == 0;
        if (rush) cells = {cell + u' ' + num(qty) + QStringLiteral("份"), QStringLiteral("快")};

        if (opt_.layout == QStringLiteral("ORDER")) {
            cells << num(amt);
        } else if (opt_.layout == QStringLiteral("KPAlertQty")) {
            cells = quantityFirst(name, cell, remark, cap, qty, rush);
        }
        push(TableRowOp{rowFormat(opt_.layout), cells});
        if (red) push(kBackToBlack);
        return true;
    }

    static QStringList quantityFirst(const QString& name, const QString& cell, const QString& remark,
                                     const QString& cap, double qty, bool rush) {
        if (rush) return {QStringLiteral("快!"), name + u' ' + num(qty) + QStringLiteral("份")};
        if (qty > 0)
            return {num(qty) + (cap == QStringLiteral("SET") ? QStringLiteral(" *") : QString()),
                    cell + (remark.isEmpty() ? QString() : QStringLiteral(" <") + remark + u'>')};
        return {QStringLiteral("退!"), cell + (remark.isEmpty() ? QString() : u'<' + remark + u'>') +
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
    // one line each with KPSlipA1Line "Y"); `i` ends on the last one.
    void foldAddOns(const std::vector<ItemRow>& rows, std::size_t& i) {
        const bool oneLineEach = opt_.KPSlipA1Line == QStringLiteral("Y");
        QString text = QStringLiteral("-");
        while (i + 1 < rows.size() && isAddOn(rows[i + 1].ItemType)) {
            const ItemRow& a = rows[++i];
            text += a.ItemName + (a.Qty > 1 ? u'*' + num(a.Qty) : QString()) +
                    (a.Remark.isEmpty() ? QString() : u'-' + a.Remark) + u' ';
            if (oneLineEach) {
                push(TableRowOp{QStringLiteral("<200|<3100|350"), {QString(), text, QString()}});
                text = QStringLiteral("-");
            }
        }
        if (text.size() > 1) push(TableRowOp{QStringLiteral("<150|<3400|100"), {QString(), text, QString()}});
    }

    void push(TicketOp op) { body_.ops.push_back(std::move(op)); }

    const TicketRowOptions& opt_;
    MenuLookup* menu_;
    TicketBody body_;
    int runningNo_ = 0;
};

}  // namespace

QString rowFormat(const QString& layout) {
    if (layout == QStringLiteral("ORDER")) return QStringLiteral("2170|^570|^910");
    if (layout == QStringLiteral("KPAlertQty")) return QStringLiteral("<650|<3000");
    return QStringLiteral("<3000|<650");
}

TicketBody buildTicketRows(const std::vector<ItemRow>& rows, const TicketRowOptions& opt, MenuLookup* menu) {
    return RowBuilder(opt, menu).run(rows);
}

}  // namespace kp::render
