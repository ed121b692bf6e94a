// The item rows of a check list: group marks, hidden and rule rows, item
// types, red rows, free items, remarks and the add-on line under an item;
// then the closing count.

#include "foundation/globals.h"
#include "foundation/params.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/text/numbers.h"
#include "render/checks/checklistjob.h"
#include "render/strips/striprow.h"
#include "render/ticketsettings.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

// The row types that drawAddOnLine gathers into one line under the item before them.
bool isAddOn(const QString& t) {
    return t == QStringLiteral("A1") || t == QStringLiteral("T1") || t == QStringLiteral("AN") ||
           t == QStringLiteral("TN");
}
QString num(double v) { return text::shortestDecimal(v); }

}  // namespace

void CheckListJob::drawRows() {
    vsp_.setTextAlign(6);
    vsp_.setFontBold(p_.boldFromSetting && s_.KPListFontBold == kY);
    marker(QStringLiteral("16.") + num(s_.KPListFontSize));
    vsp_.setFontSize(rowFontSize());
    marker(QStringLiteral("16_0.") + s_.chkKListNoAmt);
    marker(QStringLiteral("16_1."));
    red_ = false;
    marker(QStringLiteral("16_2."));
    if (customer("ZR")) {
        // Read once before the rows and upper-cased, so "y" also matches the kY test in
        // drawItemCells.
        QString value;
        freeRemark_ = getParamValue(QStringLiteral("KPNoFreeRemark"), value) ? value.toUpper() : QString();
    }
    marker(QStringLiteral("17."));
    itemCount_ = 0;

    QString previousStore;
    int visited = 0;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const ItemRow& r = rows_[i];
        // Counts passes of the loop, hidden, rule and uncounted rows included, but not add-ons
        // gathered by drawAddOnLine. It can therefore run ahead of itemCount_.
        ++visited;
        const bool groupMarks = p_.group == CheckListProfile::Group::RuleAlways ||
                                s_.KPSortByType == QStringLiteral("S") || s_.KPSortByType == QStringLiteral("Y");
        // Compares with the last marked store only, so rows must come sorted by store for one mark
        // each: A, B, A gives three marks. An empty StoreID on the first row gives none.
        if (groupMarks && r.StoreID != previousStore) {
            drawGroupMark(r.StoreID);
            previousStore = r.StoreID;
        }
        marker(QStringLiteral("21."));
        QString name = r.ItemName;
        // A hidden row prints nothing and is not counted.
        if (name.endsWith(QStringLiteral("-."))) continue;
        marker(QStringLiteral("22."));
        // Each later way out of this pass switches red off again, so the colour does not run into
        // the next row.
        if (r.Qty < 0 || name.endsWith(QStringLiteral("!R"))) setRed(true);
        marker(QStringLiteral("23."));
        if (name == QStringLiteral("------")) {
            vsp_.setCurrentY(vsp_.CurrentY() + 100);
            vsp_.DrawLine(vsp_.MarginLeft() + 100, vsp_.CurrentY(), 3000, vsp_.CurrentY());
            vsp_.setCurrentY(vsp_.CurrentY() + 200);
            if (red_) setRed(false);
            continue;
        }
        // The number comes from visited, so it can skip: an item, a hidden row and another item
        // are numbered 1 and 3.
        if (customer("FALMO")) name = text::zeroPad(visited, 2) + u'.' + name;
        marker(QStringLiteral("24."));
        ++itemCount_;
        const QString& type = r.ItemType;
        if (type == QStringLiteral("S2") || type == QStringLiteral("SX")) name = p_.setPartMark + name;
        if (type == QStringLiteral("S3")) {
            // Counted, never printed.
            if (red_) setRed(false);
            continue;
        }
        // An add-on gets here only when no printed item directly before it took it in, for
        // instance as the first row or after a rule row; it then prints as a row of its own.
        if (isAddOn(type)) name = QStringLiteral(" (") + name + u')';
        marker(QStringLiteral("25."));
        drawItemCells(r, name);
        marker(QStringLiteral("26."));
        if (isSetHead(type)) vsp_.setCurrentY(vsp_.CurrentY() + 50);
        // Returns the index of the last row it used, so the loop's ++i goes on behind the gathered
        // add-ons.
        i = drawAddOnLine(i);
        marker(QStringLiteral("27."));
        // Tests red_ and not the quantity, because a remark row or the add-on line may have turned
        // red on as well.
        if (red_) setRed(false);
        marker(QStringLiteral("28."));
    }
}

void CheckListJob::drawGroupMark(const QString& storeID) {
    vsp_.setCurrentY(vsp_.CurrentY() + 100);
    // Prints the store as text, with "LV" replaced: "LV2" shows as "C2". The other group kinds get
    // a plain rule.
    if (p_.group == CheckListProfile::Group::StoreLine) {
        QString store = storeID;
        vsp_.Paragraph(QStringLiteral("  ****** ") + store.replace(QStringLiteral("LV"), QStringLiteral("C")) +
                       QStringLiteral(" ******"));
        return;
    }
    vsp_.DrawLine(vsp_.MarginLeft(), vsp_.CurrentY(), 3000, vsp_.CurrentY());
    vsp_.setCurrentY(vsp_.CurrentY() + 200);
}

void CheckListJob::drawItemCells(const ItemRow& r, const QString& name) {
    QString caption = r.PriceCap;
    // Looks at the stored ItemName, not at name, which may end in ")" just because drawRows put an
    // add-on in parentheses.
    if (r.ItemName.endsWith(u')') && (caption == QStringLiteral("例") || caption == QStringLiteral("小"))) caption.clear();
    // Free means a zero amount on an item that has a price; an item priced 0 is not marked.
    const bool isFree = r.Amt == 0 && r.Price > 0;
    const bool customerFree = p_.customerBranches ? CustApp != QStringLiteral("ZR") : true;
    QString remark = r.Remark;
    // Keeps the remark from its first asterisk on: "no ice*gift" becomes "*gift". Without an
    // asterisk it stays whole.
    if (customer("ZR") && freeRemark_ == kY && isFree && remark.contains(u'*')) remark = remark.mid(remark.indexOf(u'*'));
    const bool remarkInName = p_.remark == CheckListProfile::Remark::InName && !remark.isEmpty();

    QString cell = name;
    if (!caption.isEmpty()) cell += u'-' + caption;
    if (noAmounts()) {
        if (remarkInName) cell += QStringLiteral(" [") + remark + u']';
        if (isFree && customerFree) cell += p_.freeMark;
        vsp_.AddTableRows(QStringLiteral("2650|>900"), {}, {{cell, num(r.Qty)}});
    } else {
        if (remarkInName) cell += u'[' + remark + u']';
        QString third;
        // The free test comes before the return test, so a negative quantity with amount 0 and a
        // price shows as free, not as returned.
        if (isFree)
            third = customerFree ? QStringLiteral("招待") : QString();
        else
            third = r.Qty < 0 ? QStringLiteral("退單") : num(r.Amt);
        vsp_.AddTableRows(QStringLiteral("2120|^580|>880"), {}, {{cell, num(r.Qty), third}});
    }
    if (p_.remark != CheckListProfile::Remark::InName && !remark.isEmpty()) drawRemarkRow(remark);
}

void CheckListJob::drawRemarkRow(const QString& remark) {
    // This form sends the switch even when the row is already red; the other one switches only
    // from black. Both leave red_ set, so the add-on line after the remark is red too, until
    // drawRows resets it.
    if (p_.remark == CheckListProfile::Remark::EnglishRow) {
        switchRows(p_.remarkRedOn);
        vsp_.AddTableRows(QStringLiteral("3550"), {}, {{QStringLiteral(" [") + remark + u']'}});
        red_ = true;
        return;
    }
    if (!red_) {
        switchRows(p_.remarkRedOn);
        red_ = true;
    }
    vsp_.AddTableRows(QStringLiteral("200|>3300;"), {}, {{QString(), remark}});
}

// Example: at item i, followed by add-ons Egg (quantity 2) and Cheese (remark "thin"), the line
// reads "-Egg*2 Cheese-thin " and i + 2 is returned. With no add-on behind it, list stays "-",
// nothing is printed and i comes back unchanged.
int CheckListJob::drawAddOnLine(int i) {
    const int n = static_cast<int>(rows_.size());
    QString list = QStringLiteral("-");
    while (i + 1 < n && isAddOn(rows_[i + 1].ItemType)) {
        const ItemRow& a = rows_[++i];
        list += a.ItemName;
        if (a.Qty > 1) list += u'*' + num(a.Qty);
        if (!a.Remark.isEmpty()) list += u'-' + a.Remark;
        list += u' ';
    }
    if (list != QStringLiteral("-")) {
        if (p_.addOnLineRed && !red_) {
            switchRows(p_.remarkRedOn);
            red_ = true;
        }
        vsp_.AddTableRows(p_.addOnFormat, {}, {{QString(), list}});
    }
    return i;
}

// Sends the switch whatever the current state, which is why callers test red_ before switching
// off.
void CheckListJob::setRed(bool on) {
    switchRows(on ? p_.redOn : p_.redOff);
    red_ = on;
}

void CheckListJob::switchRows(const RowColorSwitch& s) {
    // The primer goes first, so the font name and size set after it are the ones the next row
    // prints with.
    colorSwitch(vsp_, s.primer);
    vsp_.setFontName(s.font);
    vsp_.setFontSize(rowFontSize());
}

}  // namespace kp::render
