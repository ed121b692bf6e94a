#include "platform/db/support/outage.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace kp::test {

DatabaseOutage::DatabaseOutage(const QString& connString) {
    database_ = QRegularExpression(QStringLiteral("Database=([^;]+)")).match(connString).captured(1);
    admin_.open(qEnvironmentVariable("KITCHENPRINT_TEST_PG"));
}

void DatabaseOutage::begin(qint64 backendPid) {
    admin_.execute(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS false").arg(database_));
    admin_.query(QStringLiteral("SELECT pg_terminate_backend(?)"), {backendPid});
}

void DatabaseOutage::end() {
    admin_.execute(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS true").arg(database_));
}

}  // namespace kp::test
