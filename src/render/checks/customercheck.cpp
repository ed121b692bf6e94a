#include "render/checks/customercheck.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "foundation/sqlbind.h"
#include "platform/core/error.h"
#include "platform/core/notifier.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/text/amountformat.h"
#include "platform/text/numbers.h"
#include "render/checks/deferredboxes.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/testslips.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");
const QString kItemFormat = QStringLiteral("2000|>650|>950");
constexpr int kCheckLeft = 0;
constexpr int kTotalsTop = 5200;
// One line of the tail's 10-point text.
constexpr int kTailGap = 240;

// The rows of one order joined with its header, by the check number. A row
// without a free mark (NULL included) is an item; "f" or "F" marks a free one.
const QString kGroupedItems = QStringLiteral(
    "SELECT h.CheckNo, h.OrderPID, h.CustTotal"
    "   , i.TypeNo, i.ItemName"
    "   , ItemType, PriceType, PriceCap "
    "   , Avg(Price) as Price, Sum(Qty) as Qty, Sum(Amt) as Amt "
    " FROM ORDERH h INNER JOIN ORDERI i"
    "   ON (h.OrderDate = I.OrderDate)"
    "   AND (h.OrderPID = I.OrderPID)"
    " WHERE h.CheckNo = ?"
    "   AND (i.DelMark IS NULL OR (i.DelMark <> 'f' AND i.DelMark <> 'F')) "
    " GROUP BY h.CheckNo, h.OrderPID, h.CustTotal"
    "   , i.TypeNo, i.ItemName"
    "   , ItemType, PriceType, PriceCap"
    " ORDER BY h.CheckNo, h.OrderPID, i.TypeNo, i.ItemName");

const QString kFreeItems = QStringLiteral(
    "SELECT h.CheckNo, h.OrderPID "
    "   , i.ItemName"
    "   , PriceType, PriceCap "
    "   , Sum(Qty) as Qty, Sum(Amt) as Amt "
    " FROM ORDERH h INNER JOIN ORDERI i"
    "   ON (h.OrderDate = I.OrderDate)"
    "   AND (h.OrderPID = I.OrderPID)"
    " WHERE h.CheckNo = ?"
    "   AND ( i.DelMark = 'f' OR i.DelMark = 'F' ) "
    " GROUP BY h.CheckNo, h.OrderPID"
    "   , i.ItemName"
    "   , PriceType, PriceCap"
    " ORDER BY h.CheckNo, h.OrderPID, i.ItemName");

QString text(const db::Recordset& rs, const char* column) { return rs.field(QLatin1String(column)).text(); }
double number(const db::Recordset& rs, const char* column) { return text::toNumber(text(rs, column)); }
QString plain(double v) { return text::shortestDecimal(v); }
QString amount(double v) { return text::formatAmount(v, AmtFmt); }
// A total reads in "元": a shop whose amount format already ends in it
// must not get it twice ("1,280元元" is no amount a guest can read, nor one
// the layout keeps whole).
QString inYuan(const QString& formatted) {
    return formatted.endsWith(u'元') ? formatted : formatted + u'元';
}

db::Recordset query(const QString& sql, const QVariantList& values) { return requireCN().query(sql, values); }

// The name cell with its price caption, as the item and free rows print it.
QString withCaption(const QString& name, const QString& priceCap) {
    return priceCap.isEmpty() ? name : name + u'-' + priceCap;
}

bool oneOf(const QString& type, std::initializer_list<const char*> types) {
    for (const char* t : types)
        if (type == QLatin1String(t)) return true;
    return false;
}

}  // namespace

struct CustomerCheck::Bill {
    double CheckAmt = 0, CashAmt = 0, Service = 0, OrderAmt = 0, Discount = 0;
    double RoomAmt = 0, RoomDiscount = 0, RoomService = 0, DeductAmt = 0, MiscAmt = 0;
    QString Remark, VIPNo, PayType;
};

CustomerCheck::CustomerCheck(TicketRenderer& renderer, DeferredBoxes& boxes, CustomerCheckArgs args)
    : w_(renderer),
      vsp_(renderer.vsp()),
      s_(renderer.settings()),
      head_(renderer.checkHead_),
      boxes_(boxes),
      a_(std::move(args)) {}

bool CustomerCheck::print() {
    // Left on, later documents of the renderer would be kept for display and
    // reported printed.
    struct PreviewBack {
        printdoc::PrintControl& vsp;
        bool was;
        ~PreviewBack() { vsp.setPreview(was); }
    } previewBack{vsp_, vsp_.Preview()};
    try {
        return run();
    } catch (...) {
        const ErrorValue error = currentError();
        // A document left open would refuse every later ticket of the renderer.
        abandonDocument(vsp_);
        boxes_.error(QStringLiteral("frmTMSlip_PrintCheck"), error);
        return false;
    }
}

bool CustomerCheck::run() {
    if (!installedExactly(vsp_, a_.printer)) {
        gMsg = QStringLiteral("沒有安裝結帳單印表機:") + a_.printer;
        boxes_.message(gMsg, mb::OKOnly | mb::Exclamation);
        return false;
    }
    vsp_.setDevice(a_.printer);
    vsp_.setOption(QStringLiteral("LoadSwitch1"), false);
    vsp_.setPreview(a_.preview);
    // Pages as long as their content have no bottom: the foot goes where
    // the renderer's layout puts it.
    const int pageHeight = vsp_.PageHeight();
    bottomY_ = pageHeight > 0 ? pageHeight - 200 : s_.KPortBottomY;
    vsp_.setFontName(QStringLiteral("細明體"));

    Bill bill;
    if (!readBill(bill)) return false;
    head_.CheckHeadPayText = payText(bill);
    db::Recordset items = itemQuery();
    if (!firstOrder(items)) return false;

    vsp_.StartDoc();
    w_.Check_Head(boxes_);
    drawItems(items);
    vsp_.DrawLine(kCheckLeft, vsp_.CurrentY(), kCheckLeft + 3700, vsp_.CurrentY());
    if (grouped()) drawFreeItems();
    drawCardAndRemark(bill);
    drawRoomCharges();
    drawTotals(bill, pageHeight);
    w_.Check_Tail(boxes_, tailY(pageHeight));
    vsp_.EndDoc();
    return true;
}

// On pages as long as their content the tail has a fixed place; totals that
// reach it push it down to one line below the last total, so it never prints
// over them. Paper pages break by themselves.
int CustomerCheck::tailY(int pageHeight) const {
    if (pageHeight > 0 || vsp_.CurrentY() + kTailGap <= bottomY_) return bottomY_;
    return vsp_.CurrentY() + kTailGap;
}

bool CustomerCheck::readBill(Bill& b) {
    db::Recordset rs = query(QStringLiteral("SELECT * From OCHECK WHERE CheckNo = ? ORDER BY CheckNo"),
                             {SQLParam(a_.checkNo)});
    if (rs.eof()) return false;
    head_.CheckHeadNo = text(rs, "CheckNo");
    head_.CheckHeadAmt = b.CheckAmt = number(rs, "CheckAmt");
    head_.CheckHeadBillTime = text(rs, "BillTime");
    head_.CheckHeadCustTotal = number(rs, "CustTotal");
    head_.CheckHeadServID = text(rs, "ServID");
    head_.CheckHeadUserID = text(rs, "UserID");
    b.CashAmt = number(rs, "CashAmt");
    b.Service = number(rs, "Service");
    b.OrderAmt = number(rs, "OrderAmt");
    b.Discount = number(rs, "Discount");
    b.Remark = text(rs, "Remark");
    b.VIPNo = text(rs, "VIPNo");
    b.PayType = text(rs, "PayType");
    b.RoomAmt = number(rs, "RoomAmt");
    b.RoomDiscount = number(rs, "RoomDiscount");
    b.RoomService = number(rs, "RoomService");
    b.DeductAmt = number(rs, "DeductAmt");
    b.MiscAmt = number(rs, "MiscAmt");
    return true;
}

QString CustomerCheck::payText(const Bill& b) {
    if (b.PayType.isEmpty()) return QStringLiteral("(現收)");
    QString description;
    // The look-up's own error box must not wait while the renderer is held.
    holdBoxes();
    const bool found = getCodeDscp(QStringLiteral("PayType"), b.PayType, description);
    releaseBoxes();
    if (!found) return QStringLiteral("(收)");
    if (b.CashAmt == 0) return u'(' + description + u')';
    return u'(' + description + QStringLiteral("+現收") + plain(b.CashAmt) + u')';
}

db::Recordset CustomerCheck::itemQuery() {
    if (grouped()) return query(kGroupedItems, {SQLParam(a_.checkNo)});
    return query(QStringLiteral("SELECT * From ORDERI WHERE RefCheckNo = ? order by OrderPID, OrderTime, ListNo"),
                 {SQLParam(a_.checkNo)});
}

// The check's first order: of its first item, else of its room record
// (open or not). Neither: the box, and nothing printed.
bool CustomerCheck::firstOrder(db::Recordset& items) {
    if (!items.eof()) {
        head_.CheckHeadOrderPID = text(items, "OrderPID");
        return true;
    }
    db::Recordset room = query(QStringLiteral("SELECT * FROM ROOMTIME WHERE CheckNo = ?"), {SQLParam(a_.checkNo)});
    if (!room.eof()) {
        head_.CheckHeadOrderPID = text(room, "OrderPID");
        return true;
    }
    gMsg = QStringLiteral("無法找到包廂計費檔");
    boxes_.message(gMsg, mb::OKOnly | mb::Question);
    return false;
}

void CustomerCheck::drawItems(db::Recordset& items) {
    vsp_.setFontSize(10);
    vsp_.setFontBold(false);
    vsp_.setTableBorder(0);
    for (; !items.eof(); items.moveNext()) drawItem(items);
}

void CustomerCheck::drawItem(db::Recordset& items) {
    const QString name = text(items, "ItemName");
    const QString type = text(items, "ItemType");
    const QString priceCap = text(items, "PriceCap");
    const QString orderPID = text(items, "OrderPID");
    const double price = number(items, "Price");
    const double qty = number(items, "Qty");
    const double amt = number(items, "Amt");

    // Each further order of the check begins with its marker row.
    if (orderPID != head_.CheckHeadOrderPID) {
        head_.CheckHeadOrderPID = orderPID;
        vsp_.AddTableRows(kItemFormat, {}, {{QStringLiteral(" .併單桌:") + orderPID + u'.', QString(), QString()}});
    }
    vsp_.setTableBorder(0);
    vsp_.setTextAlign(6);

    if (skipping() && qty == 0) return;
    QString cell = name;
    const bool setPart = oneOf(type, {"S2", "S3", "SX"});
    const bool addOn = oneOf(type, {"A1", "T1", "AN", "TN"});
    const bool noAmount = oneOf(type, {"DO", "NS"});
    if (oneOf(type, {"DC", "VH"})) return;
    if ((setPart || addOn) && skipping() && amt == 0) return;
    if (setPart) cell = QStringLiteral(" -") + name;
    if (addOn) cell = QStringLiteral(" (") + name + QStringLiteral(") ");

    if (price < 0) cell += u'[' + remarks(orderPID, name) + u']';
    vsp_.AddTableRows(kItemFormat, {}, {{withCaption(cell, priceCap), plain(qty), noAmount ? QString() : amount(amt)}});
}

// The remarks of an item's rows on the check, joined in order time. The
// row's own name is compared: the name cell carries the set-part and
// add-on decorations, which no stored name has.
QString CustomerCheck::remarks(const QString& orderPID, const QString& itemName) {
    db::Recordset rs = query(QStringLiteral("Select Remark, Amt From ORDERI"
                                            " WHERE RefCheckNo = ? AND OrderPID = ? AND ItemName = ?"
                                            " order by OrderTime"),
                             {SQLParam(a_.checkNo), SQLParam(orderPID), SQLParam(itemName)});
    QString joined;
    for (; !rs.eof(); rs.moveNext()) joined += text(rs, "Remark");
    return joined;
}

void CustomerCheck::drawFreeItems() {
    db::Recordset rs = query(kFreeItems, {SQLParam(a_.checkNo)});
    for (; !rs.eof(); rs.moveNext()) {
        vsp_.AddTableRows(kItemFormat, {},
                          {{withCaption(text(rs, "ItemName"), text(rs, "PriceCap")), plain(number(rs, "Qty")),
                            QStringLiteral("招待")}});
    }
}

void CustomerCheck::drawCardAndRemark(const Bill& b) {
    vsp_.setFontSize(12);
    vsp_.setCurrentY(vsp_.CurrentY() + 100);
    vsp_.setTextAlign(6);
    if (!b.VIPNo.isEmpty()) {
        const QChar first = b.VIPNo.front();
        const QString label = first >= u'0' && first <= u'9' ? QStringLiteral("  會員卡:") : QStringLiteral("  學生卡:");
        vsp_.Text(label + b.VIPNo + QStringLiteral("\r\n"));
    }
    if (b.Remark.startsWith(u'*')) vsp_.Text(b.Remark + QStringLiteral("\r\n"));
}

void CustomerCheck::drawRoomCharges() {
    vsp_.setLineSpacing(100);
    setIntegerSetting(vsp_, 50);
    const QString format = QStringLiteral(">450|<1400|>600|>700;");
    vsp_.setFontSize(9);
    vsp_.setFontBold(false);
    vsp_.setTextAlign(6);
    vsp_.setTableBorder(0);
    db::Recordset rs = query(QStringLiteral("Select * FROM ROOMTIME WHERE CheckNo = ? AND OPDate is NULL"),
                             {SQLParam(a_.checkNo)});
    for (; !rs.eof(); rs.moveNext()) {
        const double gross = number(rs, "RoomAmt");
        vsp_.AddTableRows(format, {},
                          {{text(rs, "TblName"),
                            QStringLiteral("->") + text(rs, "TimeB") + u'-' + text(rs, "TimeE") + u'=',
                            plain(gross - number(rs, "RoomDiscount")), u'[' + plain(gross) + u']'}},
                          true);
    }
}

// The totals stand at a fixed place. Rows that pass it send them onto a new
// page on paper cut to a length; on a roll, whose page is as long as its
// content, they follow the rows, one tail line below: a page of their own
// there is a separate slip with no shop, check number or page number on it.
void CustomerCheck::drawTotals(const Bill& b, int pageHeight) {
    int top = kTotalsTop;
    if (vsp_.CurrentY() > kTotalsTop) {
        if (pageHeight > 0) vsp_.NewPage();
        else top = vsp_.CurrentY() + kTailGap;
    }
    vsp_.setCurrentY(top);
    vsp_.setLineSpacing(120);
    setIntegerSetting(vsp_, 70);
    vsp_.setFontSize(12);
    vsp_.setFontBold(false);
    vsp_.setTableBorder(4);
    vsp_.setTextAlign(1);
    const QString format = QStringLiteral(">1600|>1200;");
    const auto row = [&](const QString& label, double value, const QString& sign = {}) {
        vsp_.AddTableRows(format, {}, {{label, sign + inYuan(amount(value))}}, true);
    };
    // Deductions print only when there is something to deduct.
    const auto deduction = [&](const QString& label, double value) {
        if (value > 0) row(label, value, QStringLiteral("-"));
    };
    row(QStringLiteral("餐飲費用:"), b.OrderAmt);
    row(QStringLiteral("服務費:"), b.Service);
    deduction(QStringLiteral("餐飲券扣抵:"), b.Discount);
    row(QStringLiteral("包廂費:"), b.RoomAmt);
    row(QStringLiteral("清潔費:"), b.MiscAmt);
    row(QStringLiteral("包廂服務費:"), b.RoomService);
    deduction(QStringLiteral("包廂優惠:"), b.RoomDiscount);
    deduction(QStringLiteral("禮券扣抵:"), b.DeductAmt);
    vsp_.setFontBold(true);
    row(QStringLiteral("應收金額:"), b.CheckAmt);
}

bool CustomerCheck::grouped() const { return PrintCheckSort == kY; }
bool CustomerCheck::skipping() const { return s_.PrintCheckSkip == kY; }

}  // namespace kp::render
