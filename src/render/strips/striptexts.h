#pragma once
// The texts of an item strip, built from its item row and settings; the
// strip prints them.

#include "render/strips/striprow.h"
#include "render/ticket/ticketrows.h"

#include <QString>
#include <optional>

namespace kp::render {

// A size already in the name ("炒飯(大)") makes the captions "例" and "小"
// redundant: the caption is dropped.
QString stripCaption(const QString& itemName, const QString& priceCap);

// What picks the word after the strip number.
struct HeaderKeyRules {
    QString HideTimeMark;
    QString chkNoSeqNo;
    QString KPItemNoSeqIN;  // "" where the strip ignores it
    bool zento = false;     // the customer code "ZENTO" labels table and order
};
QString headerKey(const StripRow& r, const HeaderKeyRules& rules);

// The header line: department, number (and unit), table label, key.
// `joiner` goes between department and number (" " or "-").
QString headerLine(const QString& kpName, const QString& printSNo, int splitCount, const QString& tableLabel,
                   const QString& key, const QString& joiner);

// The serving time, a quarter of an hour after the order ("hh:mm:ss", past
// midnight wraps); nullopt when the order time is not a time.
std::optional<QString> servingTime(const QString& orderTime);

// The time line when the staff time is shown: "點單: hh:mm" and the guests.
QString orderTimeLine(const QString& orderTime, const QString& custTotal);
// Otherwise: the order user in 20 bytes, `label` and the time of printing.
QString printTimeLine(const QString& orderUser, const QString& now, const QString& label = QStringLiteral("印單時間:"));

// The item cell's text (steps in this order: caption, market price, menu
// remark, free item) and the caption that goes after the quantity instead.
struct ItemTextOptions {
    QString KPPriceCapTail;
    QString KPPrintPrice;
};
struct ItemText {
    QString text;
    QString captionTail;
};
ItemText itemText(const StripRow& r, const QString& base, const QString& caption, const QString& menuRemark,
                  const ItemTextOptions& opt);

// " <" + remark + ">", or "" for no remark.
QString wrappedRemark(const QString& remark);

// How a layout forms its item row.
struct ItemRowForm {
    QString remark;               // as it stands in the row
    bool remarkOnOrders = true;   // false: only returns and rush calls carry it
    bool qtyFirst = false;        // KPAlertQty "Y": the quantity cell first
    bool tailOnReturns = true;    // the caption tail after a return's quantity
    QString format = QStringLiteral("<2750|^900;");
    // An add-on printed alone as the ticket lists it (aloneaddon.h): its
    // listed name, and a negative add-on's signed quantity.
    bool listed = false;
};

// The item table row: a return, a rush call, an order or a listed add-on;
// a unit strip shows "1".
TableRowOp itemRow(const StripRow& r, const ItemText& t, int splitCount, const ItemRowForm& form);

// The footer: business date and staff (with the staff time) or guests.
QString footerText(const QString& opDate, const QString& chkKPortItemTime, const QString& orderUser,
                   const QString& custTotal);

}  // namespace kp::render
