/*
 * Makes a PostgreSQL client lose its connection at a chosen moment. DatabaseOutage does it from
 * outside, over an admin connection of its own that stays open between begin and end. The two free
 * functions only build statements, which plant a one-time trap inside the test database: a
 * sequence counts the hits and the first one ends the calling backend.
 */
#include "platform/db/support/outage.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace kp::test {

DatabaseOutage::DatabaseOutage(const QString& connString) {
    database_ = QRegularExpression(QStringLiteral("Database=([^;]+)")).match(connString).captured(1);
    admin_.open(qEnvironmentVariable("KITCHENPRINT_TEST_PG"));
}

void DatabaseOutage::begin(qint64 backendPid) {
    // New connections are refused before the backend is ended; the other way round, the client
    // could reconnect in between. PostgreSQL rejects this for a session's own database, so admin_
    // must be connected to another one.
    admin_.execute(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS false").arg(database_));
    admin_.query(QStringLiteral("SELECT pg_terminate_backend(?)"), {backendPid});
}

void DatabaseOutage::end() {
    admin_.execute(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS true").arg(database_));
}

QStringList connectionLostAtFirstDraw(const QString& noCode) {
    QString code = noCode;
    // The code lands inside a quoted SQL literal, so O'B has to become O''B.
    code.replace(u'\'', QStringLiteral("''"));
    // The real function moves aside first to free its name for the wrapper. A sequence is not
    // rolled back with the transaction that dies, so the next draw gets 2 and passes through.
    return {QStringLiteral("ALTER FUNCTION getnonext(VARCHAR, VARCHAR) RENAME TO getnonext_kept"),
            QStringLiteral("CREATE SEQUENCE kp_lost_draw"),
            QStringLiteral("CREATE FUNCTION getnonext(pnocode VARCHAR, pnoby VARCHAR) "
                           "RETURNS TABLE (pnonext INTEGER, pnonextstr VARCHAR) LANGUAGE plpgsql AS $$ BEGIN "
                           "IF pnocode = '%1' AND nextval('kp_lost_draw') = 1 THEN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
                           "RETURN QUERY SELECT * FROM getnonext_kept(pnocode, pnoby); END $$")
                .arg(code)};
}

QStringList connectionLostAtFirstRead(const QString& table, const QString& row) {
    // The view takes over the freed table name. IS TRUE makes a condition that comes out null
    // count as a miss.
    return {QStringLiteral("ALTER TABLE %1 RENAME TO kp_lost_read_rows").arg(table),
            QStringLiteral("CREATE SEQUENCE kp_lost_read"),
            // Costly on purpose: a read's own conditions are tested first, so
            // only a read that reaches such a row calls it.
            QStringLiteral("CREATE FUNCTION kp_lost_read(hit BOOLEAN) RETURNS BOOLEAN LANGUAGE plpgsql VOLATILE "
                           "COST 1000000 AS $$ BEGIN "
                           "IF hit THEN IF nextval('kp_lost_read') = 1 THEN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); END IF; END IF; "
                           "RETURN TRUE; END $$"),
            QStringLiteral("CREATE VIEW %1 AS SELECT * FROM kp_lost_read_rows WHERE kp_lost_read((%2) IS TRUE)")
                .arg(table, row)};
}

}  // namespace kp::test
