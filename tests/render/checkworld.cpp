/*
 * Sets up the records behind one customer check, prints it and reads the result back. The
 * constructor writes just the order header; a test adds bill, row and room records, which are tied
 * together by check number C1, then calls check and looks at the recorded document through cells,
 * items or textAt. The globals are shared by the whole process, so two of these fixtures should
 * not overlap: the end of one resets the values under the other.
 */
#include "checkworld.h"

#include "foundation/globals.h"

#include <QRegularExpression>

namespace kp::test {
namespace {

void resetGlobals() {
    PrintCheckSort = QStringLiteral("N");
    AmtFmt = QStringLiteral("#,##0");
    SlipRemark.clear();
    CustName.clear();
}

// The base is taken by value and changed in place. An override replaces a default of the same key,
// and a key the base lacks is added.
QVariantMap merged(QVariantMap base, const QVariantMap& overrides) {
    for (auto it = overrides.begin(); it != overrides.end(); ++it) base[it.key()] = it.value();
    return base;
}

}  // namespace

CheckWorld::CheckWorld(DbKind kind) : TicketWorld(kind) {
    resetGlobals();
    order(orderPID);
}

CheckWorld::~CheckWorld() { resetGlobals(); }

// A second call with another pid puts a further order on the same check. It leaves orderPID alone,
// so set that before adding the new order's rows.
void CheckWorld::order(const QString& pid) {
    header({{"OrderPID", pid}, {"OrderDate", "2024-03-15"}, {"CheckNo", "C1"}});
}

void CheckWorld::bill(const QVariantMap& overrides) {
    // The defaults agree with each other: 1000 ordered plus 100 service is 1100. Overrides are not
    // recalculated, so a changed Discount leaves CheckAmt at 1100.
    insert(QStringLiteral("OCHECK"),
           merged({{"CheckNo", "C1"},      {"CheckAmt", 1100},  {"CashAmt", 0},      {"BillTime", "2024-03-15 13:00:00"},
                   {"Service", 100},       {"OrderAmt", 1000},  {"Discount", 0},     {"CustTotal", 4},
                   {"ServID", "W01"},      {"UserID", "U01"},   {"Remark", ""},      {"VIPNo", ""},
                   {"PayType", ""},        {"RoomAmt", 0},      {"RoomDiscount", 0}, {"RoomService", 0},
                   {"DeductAmt", 0},       {"MiscAmt", 0}},
                  overrides));
}

void CheckWorld::row(const QString& name, double qty, double amt, const QVariantMap& overrides) {
    item(name, qty, amt, merged({{"RefCheckNo", "C1"}, {"OrderDate", "2024-03-15"}, {"DelMark", ""}}, overrides));
}

void CheckWorld::room(const QVariantMap& overrides) {
    // The RoomAmt of 600 is stored here alone; the bill keeps its own RoomAmt of 0 unless
    // overridden.
    insert(QStringLiteral("ROOMTIME"),
           merged({{"CheckNo", "C1"}, {"OrderPID", orderPID}, {"TblName", "V1"}, {"TimeB", "12:00"}, {"TimeE", "14:00"},
                   {"RoomAmt", 600}, {"RoomDiscount", 100}},
                  overrides));
}

bool CheckWorld::check(const QString& printer, bool preview) {
    return w->PrintCheck(printer, QStringLiteral("C1"), preview);
}

QStringList CheckWorld::cells() const {
    QStringList out;
    for (const QString& l : lines())
        if (l.startsWith(QStringLiteral("cell "))) out << l.mid(5);
    return out;
}

QStringList CheckWorld::items() const {
    const QStringList all = cells();
    QStringList out;
    bool in = false;
    for (const QString& c : all) {
        // The order of the three tests matters: the total ends the loop before it is collected,
        // and the flag is set last so that the heading is left out. Without a heading the result
        // is empty.
        if (c.startsWith(QStringLiteral("餐飲費用:"))) break;
        if (in) out << c;
        if (c.contains(QStringLiteral("餐 飲 消 費"))) in = true;
    }
    return out;
}

std::optional<QPoint> CheckWorld::textAt(const QString& needle) const {
    // The greedy ".*" runs past the quoted font name, so the last quoted part is captured as the
    // text. Indented cell texts do not match.
    static const QRegularExpression run(QStringLiteral("^text (-?\\d+),(-?\\d+) .* \"(.*)\"$"));
    for (const QString& l : dump().split(u'\n')) {
        const auto m = run.match(l);
        if (m.hasMatch() && m.captured(3).contains(needle)) return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return std::nullopt;
}

QStringList CheckWorld::boxTexts() const {
    QStringList out;
    for (const auto& b : env.notifier.boxes) out << b.prompt;
    return out;
}

}  // namespace kp::test
