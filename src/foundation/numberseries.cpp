/*
 * Draws the next number of a series by one of three database paths. getXXNo chooses from the
 * globals gSQLNow and gDateQuote, then calls getNoNext, getNoMDB or drawFromFunction. When a path
 * reports that it got no number, recordFailure leaves the message in gMsg and writes it to the
 * activity log.
 */
#include "foundation/numberseries.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "foundation/sqlbind.h"
#include "foundation/textlog.h"
#include "platform/db/numbertable.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/text/numbers.h"

namespace kp {
namespace {

// With code A and by B the message ends in "NoCode:A/NoBy:B". WriteAPLog catches its own errors,
// so recording a failure does not throw a second one.
void recordFailure(const QString& prefix, const QString& actionID, const QString& code, const QString& by) {
    gMsg = prefix + QStringLiteral("NoCode:") + code + QStringLiteral("/NoBy:") + by;
    WriteAPLog(os::programName(), actionID, gMsg);
}

// The parameter `text` does not hide the namespace `text`, because a name before `::` is looked up
// among namespaces and types only.
qint64 wholeNumber(const QString& text) { return text::wholeNumber(text::Val(text)); }

// Has no try of its own: exceptions pass to getXXNo, which records them. The result goes into the
// shared gRS, replacing what it held.
bool drawFromFunction(const QString& code, const QString& by, qint64& pvNoNext, QString* pvNoStr) {
    gSQL = QStringLiteral("Select * From getnonext( ?, ? )");
    gRS = requireCN().queryPrepared(gSQL, {SQLParam(code), SQLParam(by)});
    if (gRS.eof()) {
        recordFailure(QStringLiteral("編號程序錯誤-"), QStringLiteral("getNo_PGSQL"), code, by);
        return false;
    }
    pvNoNext = wholeNumber(gRS.field(QStringLiteral("pnonext")).text());
    if (pvNoStr) *pvNoStr = gRS.field(QStringLiteral("pnonextstr")).text();
    return true;
}

}  // namespace

bool getXXNo(const QString& pvNoCode, const QString& pvNoBy, qint64& pvNoNext, QString* pvNoStr) {
    try {
        if (gSQLNow != QStringLiteral("now()")) {
            // getNoNext needs somewhere to put the text, but `pvNoStr` may be null, so a local
            // takes it first.
            QString text;
            if (!getNoNext(pvNoCode, pvNoBy, text, &pvNoNext)) {
                recordFailure(QStringLiteral("SQL編號程序錯誤-"), QStringLiteral("getNoNext"), pvNoCode, pvNoBy);
                return false;
            }
            if (pvNoStr) *pvNoStr = text;
            return true;
        }
        if (gDateQuote != QStringLiteral("'")) {
            if (!getNoMDB(pvNoCode, pvNoBy, pvNoNext, pvNoStr)) {
                recordFailure(QStringLiteral("編號程序錯誤-"), QStringLiteral("getNoMDB"), pvNoCode, pvNoBy);
                return false;
            }
            return true;
        }
        return drawFromFunction(pvNoCode, pvNoBy, pvNoNext, pvNoStr);
    } catch (...) {
        WriteErrLog(QStringLiteral("basADODB_getXXNo"));
        return false;
    }
}

bool getNoMDB(const QString& pvNoCode, const QString& pvNoBy, qint64& pvNoNext, QString* pvNoStr) {
    try {
        gSQL = QStringLiteral("Select * From xxNO Where NoCode = ? And NoBy = ?");
        // The outputs are assigned after the draw returns, so if the draw throws both keep their
        // earlier values.
        const qint64 drawn =
            db::drawFromNumberTable(requireCN(), SQLParam(pvNoCode), SQLParam(pvNoBy), os::clock().now());
        pvNoNext = drawn;
        if (pvNoStr) *pvNoStr = db::numberText(pvNoBy, drawn);
        return true;
    } catch (...) {
        WriteErrLog(QStringLiteral("getNoMDB"));
        return false;
    }
}

bool getNoNext(const QString& pvNoCode, const QString& pvNoBy, QString& pvNoStr, qint64* pvNoNext) {
    try {
        const QVariantMap out = requireCN().callProcedure(QStringLiteral("getNoNext"), {pvNoCode, pvNoBy});
        pvNoStr = out.value(QStringLiteral("@pNoStr")).toString();
        if (pvNoNext) *pvNoNext = wholeNumber(out.value(QStringLiteral("@pNoNext")).toString());
        return true;
    } catch (...) {
        WriteErrLog(QStringLiteral("getNoNext"));
        return false;
    }
}

}  // namespace kp
