/*
 * Answers a stored-procedure call by name, in the way each database kind allows. `call` checks the
 * name, then picks by connection kind: SQL Server executes its own procedure, SQLite gets its
 * number from drawFromNumberTable. Both branches pack their results through `outputs`, so callers
 * read the same two keys either way.
 */
#include "platform/db/procedures.h"

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/numbertable.h"
#include "platform/os/clock.h"

namespace kp::db::procedures {
namespace {

const QString kGetNoNext = QStringLiteral("getNoNext");

[[noreturn]] void missing(const QString& name) {
    throw Error(err::ProviderFailure, QStringLiteral("Could not find stored procedure '%1'.").arg(name));
}

QVariantMap outputs(const QVariant& noStr, const QVariant& noNext) {
    return {{QStringLiteral("@pNoStr"), noStr}, {QStringLiteral("@pNoNext"), noNext}};
}

QVariantMap sqliteGetNoNext(Connection& c, const QVariantList& inputs) {
    // QVariantList::value gives an invalid variant for a missing position, so a short input list
    // reads as empty text.
    const QString code = inputs.value(0).toString();
    const QString by = inputs.value(1).toString();
    const qint64 n = drawFromNumberTable(c, code, by, os::clock().now());
    return outputs(numberText(by, n), n);
}

// The procedure's outputs come back through a batch: FreeTDS's ODBC driver
// returns output parameters of a plain EXEC only as a final select.
QVariantMap sqlServerGetNoNext(Connection& c, const QVariantList& inputs) {
    const Recordset rs = c.query(QStringLiteral("SET NOCOUNT ON; DECLARE @s varchar(40), @n int; "
                                                "EXEC getNoNext ?, ?, @pNoStr=@s OUTPUT, @pNoNext=@n OUTPUT; "
                                                "SELECT @s, @n"),
                                 {inputs.value(0), inputs.value(1)});
    // A batch that returned no row still yields both keys, with invalid variants as their values.
    if (rs.eof()) return outputs({}, {});
    return outputs(rs.field(0).value(), rs.field(1).value());
}

}  // namespace

QVariantMap call(Connection& c, const QString& name, const QVariantList& inputs) {
    if (name.compare(kGetNoNext, Qt::CaseInsensitive) != 0) missing(name);
    switch (c.kind()) {
    case Kind::SQLite: return sqliteGetNoNext(c, inputs);
    case Kind::SQLServer: return sqlServerGetNoNext(c, inputs);
    // `missing` does not return, which is why no value follows the switch.
    default: missing(name);
    }
}

}  // namespace kp::db::procedures
