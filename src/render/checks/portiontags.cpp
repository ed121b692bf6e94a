/*
 * Sums the quantity of a round's kitchen rows and prints that many identical tags, each as a
 * document of its own. The count is read before the first tag starts, so a query that raises
 * leaves no tag open.
 */
#include "render/checks/portiontags.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/sqlbind.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/text/numbers.h"
#include "render/printconventions.h"

namespace kp::render {
namespace {

// Returns (negative quantities) count against the portions; the "補單" port
// and "^" names are no portions.
double portionCount(const QString& orderPID, const QString& orderTime) {
    // The statement goes into the shared gSQL, replacing what was there. Its parameters are bound
    // by position: order, department pattern, order time.
    gSQL = QStringLiteral(
        " SELECT Sum(Qty) as SumQty "
        " From ORDERI"
        " Where OPDate Is Null"
        "   AND OrderPID = ?"
        "   AND RefKPType like ?"
        "   AND KPort <> '補單' "
        "   AND Left(ItemName, 1) <> '^' "
        "   AND OrderTime = ?");
    db::Recordset rs =
        requireCN().query(gSQL, {SQLParam(orderPID), SQLParam(QStringLiteral("K%")), SQLParam(orderTime)});
    if (rs.eof()) return 0;
    return text::Val(rs.field(QStringLiteral("SumQty")).text());
}

void printTag(printdoc::PrintControl& vsp, const QString& tableCode) {
    vsp.StartDoc();
    setIntegerSetting(vsp, 10);
    vsp.setLineSpacing(80);
    vsp.setTextAlign(6);
    vsp.setCurrentY(vsp.CurrentY() + 50);
    vsp.DrawLine(vsp.CurrentX(), vsp.CurrentY(), 3600, vsp.CurrentY());
    vsp.setCurrentY(vsp.CurrentY() + 200);
    vsp.setFontSize(15);
    vsp.setFontBold(true);
    vsp.Text(QStringLiteral("    ") + tableCode + QStringLiteral("\r\n"));
    vsp.EndDoc();
}

}  // namespace

QString tableCodeOf(const QString& orderPID) {
    const qsizetype dash = orderPID.indexOf(u'-');
    return dash >= 1 ? orderPID.left(dash) : orderPID;
}

void printPortionTags(printdoc::PrintControl& vsp, const QString& orderPID, const QString& orderTime,
                      const QString& printer) {
    vsp.setDevice(printer);
    const QString code = tableCodeOf(orderPID);
    const double count = portionCount(orderPID, orderTime);
    // The count may be fractional or negative. Rows of 3 and -1 give two tags, a sum of 2.5 also
    // gives two, and zero or less gives none.
    for (double i = 1; i <= count; i += 1) printTag(vsp, code);
}

}  // namespace kp::render
