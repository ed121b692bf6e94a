#pragma once
// The body of the order ticket as plain data: which table rows, colour
// switches, page breaks and rule rows the round's item rows become, and the
// counts the footer and the strips need. Drawing them is a separate step.

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace kp::render {

// One item row as the row loop reads it (null fields read as "").
struct ItemRow {
    QString ItemName;
    QString Remark;
    QString ItemType;
    QString PriceCap;
    std::optional<QString> TypeNo;  // absent in the grouped modes "II" and "NAME"
    QString StoreID;
    double Qty = 0;
    double Amt = 0;
    double Price = 0;
};

// A table row: the format and its cells (data is never parsed as mark-up).
struct TableRowOp {
    QString format;
    QStringList cells;
    bool operator==(const TableRowOp&) const = default;
};
// A colour switch: text colour, device font, a primer line, a move back up.
struct ColorSwitchOp {
    int color = 0;
    QString deviceFont;
    QString primer;
    int moveUp = 0;
    bool operator==(const ColorSwitchOp&) const = default;
};
// "---": the ticket goes on on a new page under `continuation`.
struct PageBreakOp {
    QString continuation;
    bool operator==(const PageBreakOp&) const = default;
};
// "------": a short rule between rows.
struct RuleRowOp {
    bool operator==(const RuleRowOp&) const = default;
};
using TicketOp = std::variant<TableRowOp, ColorSwitchOp, PageBreakOp, RuleRowOp>;

struct TicketBody {
    std::vector<TicketOp> ops;
    int itemCount = 0;     // KPortItemCount
    double qtyTotal = 0;   // KPortQtyTotal
};

// What the menu table says of an item.
struct MenuItemInfo {
    QString Remark;
    QString ItemCode;
};
class MenuLookup {
public:
    virtual ~MenuLookup() = default;
    // The first menu item of that name in type-number order.
    virtual std::optional<MenuItemInfo> byName(const QString& itemName) = 0;
    // The menu item of that type number and name.
    virtual std::optional<MenuItemInfo> byType(double typeNo, const QString& itemName) = 0;
};

// What the paper width decides of the rows; the rest of the row rules is the
// same on every ticket.
struct TicketRowProfile {
    QString plainFormat;  // item, quantity
    QString orderFormat;  // ORDER layout: item, quantity, amount
    QString alertFormat;  // KPAlertQty layout: quantity, item
    QString addOnFormat;  // the add-on line under an item
    int blackMoveUp = 0;  // how far the switch back to black after a red row moves up

    // The table format of the item rows in `layout` (KPortFORM).
    QString bodyFormat(const QString& layout) const;
};
// The 80 mm order ticket's rows and the 58 mm ticket's.
TicketRowProfile orderTicketRowProfile();
TicketRowProfile list58RowProfile();

struct TicketRowOptions {
    TicketRowProfile profile = orderTicketRowProfile();
    QString layout;    // KPortFORM
    QString sortMode;  // KPortSortMode
    QString KPFire;
    QString KPPrintMenuRemark;
    QString KPPrintItemCode;
    QString KPChangeItemRed;
    QString KPItemRed2;
    QString KPSlipA1Line;
    QString CustApp;
    QString freeRemark;  // KPNoFreeRemark, read for CustApp "ZR" only
    QString title;       // KPortTitle, for the continuation line
    QString orderPID;
    // The round's rows in list order when a sort mode sorted or grouped the
    // rows: each row's dish is read there. None: the rows are in list order.
    std::optional<std::vector<ItemRow>> listOrder;
};

// Walks the rows in order and builds the ticket body.
TicketBody buildTicketRows(const std::vector<ItemRow>& rows, const TicketRowOptions& opt, MenuLookup* menu);

}  // namespace kp::render
