/*
 * Reads and writes parameters, looks up code descriptions and appends activity log rows. The
 * lookups build their key condition with keyMatch and bind the key with keyValue, which have to
 * agree on upper-casing. Except for WriteAPLog, the functions leave their statement in the shared
 * gSQL.
 */
#include "foundation/params.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/sqlbind.h"
#include "foundation/textlog.h"

namespace kp {
namespace {

bool isPostgres() { return gDBType == QStringLiteral("PG_SQL"); }

// The key condition: on PostgreSQL, where text comparison is case-sensitive,
// the key is matched upper-cased.
QString keyMatch(const QString& column) {
    return isPostgres() ? QStringLiteral("upper(%1) = ?").arg(column) : column + QStringLiteral(" = ?");
}

// Must be used together with keyMatch: on PostgreSQL the id TaxRate is bound as TAXRATE against
// upper(ParamID), and upper-casing just one side would miss rows stored in mixed case.
QString keyValue(const QString& key) {
    const QString v = SQLParam(key);
    return isPostgres() ? v.toUpper() : v;
}

}  // namespace

bool getParamValue(const QString& pvParamID, QString& pvParamValue) {
    try {
        db::Connection& cn = requireCN();
        gSQL = QStringLiteral("Select * From xxPARAM Where ") + keyMatch(QStringLiteral("ParamID"));
        const db::Recordset rs = cn.query(gSQL, {keyValue(pvParamID)});
        if (rs.eof()) return false;
        pvParamValue = rs.field(QStringLiteral("ParamValue")).text();
        return !pvParamValue.isEmpty();
    } catch (...) {
        WriteErrLog(QStringLiteral("getParamValue"));
        return false;
    }
}

bool SetParamValue(const QString& pvParamID, const QString& pvParamValue) {
    try {
        db::Connection& cn = requireCN();
        // gSQLNow is joined into the statement because it is an SQL expression; bound as a
        // parameter it would arrive as plain text.
        gSQL = QStringLiteral("Update xxPARAM Set ParamValue = ?, UpdDate = ") + gSQLNow + QStringLiteral(" Where ") +
               keyMatch(QStringLiteral("ParamID"));
        gRecordsAffected = cn.execute(gSQL, {SQLParam(pvParamValue), keyValue(pvParamID)});
        // No row changed means the parameter does not exist yet, so it is inserted. The count is
        // kept in the global gRecordsAffected, which ends up holding that of the last statement
        // run.
        if (gRecordsAffected < 1) {
            gSQL = QStringLiteral("Insert Into xxPARAM (ParamID, ParamValue, FileDate) Values (?, ?, ") + gSQLNow +
                   QStringLiteral(")");
            gRecordsAffected = cn.execute(gSQL, {SQLParam(pvParamID), SQLParam(pvParamValue)});
            if (gRecordsAffected < 1) return false;
        }
        return true;
    } catch (...) {
        ShowErrMsg(QStringLiteral("SetParamValue"));
        return false;
    }
}

bool getCodeDscp(const QString& pvCodeType, const QString& pvCode, QString& pvDscp, QString* pvRemark) {
    try {
        db::Connection& cn = requireCN();
        gSQL = QStringLiteral("Select * From xxCODE Where ") + keyMatch(QStringLiteral("CodeType")) +
               QStringLiteral(" And Code = ?");
        // Only the code type follows the upper-casing rule; `pvCode` is matched as given, so on
        // PostgreSQL its case matters.
        const db::Recordset rs = cn.query(gSQL, {keyValue(pvCodeType), SQLParam(pvCode)});
        if (rs.eof()) return false;
        pvDscp = rs.field(QStringLiteral("Dscp")).text();
        if (pvRemark) *pvRemark = rs.field(QStringLiteral("Remark")).text();
        return true;
    } catch (...) {
        ShowErrMsg(QStringLiteral("getCodeDscp"));
        return false;
    }
}

void WriteAPLog(const QString& pvProgID, const QString& pvActionID, const QString& pvLogMsg,
                const std::optional<QString>& pvRemark) {
    try {
        db::Connection& cn = requireCN();
        QString columns = QStringLiteral("UserID, LoginWS, ProgID, ActionID, LogMsg");
        QString marks = QStringLiteral("?, ?, ?, ?, ?");
        QVariantList values{SQLParam(gUserID), SQLParam(gPCName), SQLParam(pvProgID), SQLParam(pvActionID),
                            SQLParam(pvLogMsg)};
        // Columns, marks and values must grow together: five of each without a remark, six with
        // one. FileDate comes after them and has no mark, since its value is gSQLNow itself.
        if (pvRemark) {
            columns += QStringLiteral(", Remark");
            marks += QStringLiteral(", ?");
            values << SQLParam(*pvRemark);
        }
        // A local string instead of gSQL, so logging does not overwrite the statement a caller has
        // left there.
        const QString sql = QStringLiteral("Insert Into xxAPLOG (") + columns + QStringLiteral(", FileDate) Values (") +
                            marks + QStringLiteral(", ") + gSQLNow + QStringLiteral(")");
        cn.execute(sql, values);
    } catch (...) {
        // The error stops here, so a failed log entry does not interrupt the work being logged.
        WriteErrLog(QStringLiteral("WriteAPLog"));
    }
}

}  // namespace kp
