#pragma once
// What the label renderers read from the item row and the texts they build
// from it.

#include "labels/addonlisting.h"
#include "platform/db/recordset.h"
#include "render/strips/addonfolding.h"
#include "render/strips/striprow.h"

#include <QString>
#include <optional>

namespace kp::labels {

// A number as the labels print it: plain decimal, no grouping, at most 15
// significant digits, so a sum such as 80.1 + 20.2 prints 100.3.
QString labelNumber(double v);

// Length in characters (a character outside the basic plane counts once).
qsizetype charCount(const QString& s);
// The first `n` characters of `s`.
QString leftChars(const QString& s, int n);

// A note without the take-out word "外帶" wherever it stands, then without
// one leading "/".
QString withoutTakeOut(QString note);

// The current time of the process clock in a Qt date-time format.
QString labelClock(const QString& format);

// The item row's TblSeq as a number (NULL or text that is no number: 0).
// Raises when the rows have no such column.
double readTblSeq(const db::Recordset& rs);

// Where the item lines of the "L90P35" and "WINP40" labels end: returns,
// unit labels, single labels and add-on rows printed as listed go on with
// the add-on listing (a unit label lists one unit's share), rush calls end
// with their item line.
enum class ItemKind { Return, Rush, Unit, Single, Listed };

// The item texts of the "L90P35" and "WINP40" labels.
struct ItemTexts {
    // The item name, "-" and the price caption, "(" price ")" after a market
    // price ("時價"); "[招待]" before it when the item is on the house.
    QString name;
    QString remark;     // "[" remark "]", or ""
    QString unitPrice;  // "$" and the price, or "" without prices
    QString amount;     // "$" and the amount, or "" without prices
    double qty = 0;
    // An add-on row printed as listed: its name and remark as a dish lists
    // them, and "$" and the amount of the add-ons listed after it when that
    // is not 0 and prices are shown.
    QString listed;
    QString listedAmount;

    // The one-paragraph item lines.
    QString returnLine() const;  // [退]name 2份[remark]
    QString rushLine() const;    // [快]name[remark]
    QString unitLine() const;    // name[remark] $80
    QString singleLine() const;  // namex2[remark] $160
    QString listedLine() const;  // 去冰-少一點 $10
};

// What the "L90P35" and "WINP40" labels print of the row `rows` stands on.
// An add-on or taste row the walk stands on has no dish before it in the
// round: it prints as its dish would list it (never as a rush call), a
// negative one with no dish or under a return as a return, a positive one
// as an item; the add-ons after it are listed, and their amount adds to its
// own.
struct ItemBlock {
    ItemKind kind = ItemKind::Single;
    ItemTexts texts;
    AddOnListing listing;
};
ItemBlock itemBlock(const db::Recordset& rows, int splitCount, bool showPrices, const QString& procName);

}  // namespace kp::labels
