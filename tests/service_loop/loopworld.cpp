/*
 * Gives service tests a private program folder and database, and points the program's global
 * settings at them. The constructor fills the globals and opens the shared connection; the helpers
 * then insert orders, ports and parameters through it and read marks and logs back. As that state
 * is global, two worlds must not be alive at once.
 */
#include "loopworld.h"

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "platform/os/program.h"
#include "platform/text/cp950.h"
#include "platform/ui/gridmodel.h"

#include <QDir>

namespace kp::test {

// Leaves just the fixed heading in row 0, so the first queued order lands in row 1.
void setUpQueueGrid(ui::GridModel& grid) {
    grid.setCols(5);
    grid.setRows(1);
    grid.setFixedRows(1);
}

// The order counts: the folder exists before paths into it are used, and the connection is open
// before the database type is determined and the first statement runs.
LoopWorld::LoopWorld(DbKind kind) {
    programFolder = env.path(QStringLiteral("exe"));
    QDir().mkpath(programFolder + QStringLiteral("/LOG"));
    os::setProgramPathForTesting(programFolder + QStringLiteral("/kitchenprint"));
    gIniFile = programFolder + QStringLiteral("/kitchenprint.ini");
    gLogFile = programFolder + QStringLiteral("/kitchenprint.LOG");
    gErrFile = programFolder + QStringLiteral("/kitchenprint.ERR");
    gOPDate = QStringLiteral("2024/03/15");
    gOPDateYMD = QStringLiteral("20240315");
    gUserID = QStringLiteral("kp");
    gPCName = QStringLiteral("TEST");
    HideTimeMark = QStringLiteral("N");
    db = std::make_unique<TestDatabase>(kind, env.dir());
    EXPECT_TRUE(ConnectADO(db->connString(), gCN));
    SetDBType();
    // SQLite then skips waiting for the disk, which is enough for a throwaway database and speeds
    // up the many small inserts.
    if (kind == DbKind::SQLite) exec(QStringLiteral("PRAGMA synchronous = OFF"));
}

// This body runs before the members are destroyed, so the connection is closed before `db` goes
// away.
LoopWorld::~LoopWorld() {
    gCN.reset();
    gRS = {};
    os::setProgramPathForTesting({});
}

void LoopWorld::exec(const QString& sql, const QVariantList& params) { requireCN().execute(sql, params); }

// Returns an empty string when there is no row, so a caller can't tell that from an empty value;
// `markOf` keeps such cases apart.
QString LoopWorld::value(const QString& sql, const QVariantList& params) {
    db::Recordset rs = requireCN().query(sql, params);
    return rs.eof() ? QString() : rs.field(0).text();
}

qint64 LoopWorld::item(const QString& orderPID, const QString& orderTime, const QString& kPort, const QString& name,
                       const QVariant& mark, qint64 rno) {
    const QString columns = QStringLiteral("OrderPID, OrderTime, KPort, ItemName, KPMark, ItemType, Qty, Amt, Price, "
                                           "TypeNo, ListNo, RefKPType, StoreID, ServType");
    // A null port is stored as SQL NULL, while an empty but non-null string stays an empty string.
    const QVariantList values{orderPID, orderTime, kPort.isNull() ? QVariant() : QVariant(kPort), name, mark,
                              QStringLiteral("IT"), 1, 100, 100, 3, 1, QStringLiteral("HOT"), QStringLiteral("01"),
                              QStringLiteral("1")};
    // A positive `rno` fixes the row's key; otherwise the database assigns it.
    if (rno > 0) {
        exec(QStringLiteral("INSERT INTO ORDERI (RNo, %1) VALUES (?, ?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(columns),
             QVariantList{rno} + values);
        return rno;
    }
    exec(QStringLiteral("INSERT INTO ORDERI (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(columns), values);
    // Finds the new key as the highest one, which holds as long as keys grow and nothing else
    // inserts in between.
    return value(QStringLiteral("SELECT Max(RNo) FROM ORDERI")).toLongLong();
}

void LoopWorld::closeOrder(const QString& orderPID) {
    // Uses the same day as `gOPDate`, so the order closes on the current business date.
    exec(QStringLiteral("UPDATE ORDERI SET OPDate = ? WHERE OrderPID = ?"), {QDate(2024, 3, 15), orderPID});
}

void LoopWorld::header(const QString& orderPID) {
    exec(QStringLiteral("INSERT INTO ORDERH (OrderPID, TblName, AreaNo, CustTotal, CustCount01, CustCount02, Remark, "
                        "ServID, CheckNo) VALUES (?, 'A5', 1, 4, 4, 0, '', 'W01', 'C1')"),
         {orderPID});
}

void LoopWorld::kitchenPort(const QString& port, const QString& type, const QString& printer, const QString& printList,
                            const QString& printItem, const QString& remark) {
    exec(QStringLiteral("INSERT INTO KPORT (KPort, KPortType, KPortName, PrintList, PrintItem, Remark) "
                        "VALUES (?, ?, ?, ?, ?, ?)"),
         {port, type, printer, printList, printItem, remark});
}

void LoopWorld::param(const QString& id, const QString& v) {
    // A plain insert, meant for setting an id once per world.
    exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES (?, ?)"), {id, v});
}

// Gives a missing row and a NULL mark their own texts, so a test can tell "not yet marked" from an
// empty mark or a wrong key.
QString LoopWorld::markOf(qint64 rno) {
    db::Recordset rs = requireCN().query(QStringLiteral("SELECT KPMark FROM ORDERI WHERE RNo = ?"), {rno});
    if (rs.eof()) return QStringLiteral("<no row>");
    return rs.field(0).isNull() ? QStringLiteral("<NULL>") : rs.field(0).text();
}

// The logs are decoded from the ANSI code page, so expected Chinese text can be compared directly.
QString LoopWorld::textLog() const { return text::fromAnsi(readBytes(gLogFile)); }
QString LoopWorld::errorLog() const { return text::fromAnsi(readBytes(gErrFile)); }

}  // namespace kp::test
