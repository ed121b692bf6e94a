#pragma once
// A POS database of either kind opened as gCN, with logs in a temp folder,
// and small writers for the rows the service loop reads.

#include "platform/db/support/testdatabase.h"
#include "support/testenv.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace kp::test {

class LoopWorld {
public:
    explicit LoopWorld(DbKind kind);
    ~LoopWorld();

    TestEnv env;
    std::unique_ptr<TestDatabase> db;
    QString programFolder;

    void exec(const QString& sql, const QVariantList& params = {});
    QString value(const QString& sql, const QVariantList& params = {});

    // An open order item; returns its RNo. `rno` above 0 inserts under that
    // number (a row whose insert committed late). A null mark stays NULL.
    qint64 item(const QString& orderPID, const QString& orderTime, const QString& kPort,
                const QString& name = QStringLiteral("炒飯"), const QVariant& mark = {}, qint64 rno = 0);
    void closeOrder(const QString& orderPID);
    // The open order header the ticket renderer needs.
    void header(const QString& orderPID);
    void kitchenPort(const QString& port, const QString& type, const QString& printer,
                     const QString& printList = QStringLiteral("Y"), const QString& printItem = QStringLiteral("N"),
                     const QString& remark = {});
    void param(const QString& id, const QString& value);
    // KPMark of one row ("<NULL>" for NULL).
    QString markOf(qint64 rno);

    QString textLog() const;
    QString errorLog() const;
};

}  // namespace kp::test
