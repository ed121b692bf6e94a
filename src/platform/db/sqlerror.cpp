#include "platform/db/sqlerror.h"

#include "platform/text/mask.h"

namespace kp::db {

Error toError(const QSqlError& e) {
    QString description = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (description.isEmpty()) description = driver;
    else if (!driver.isEmpty() && !description.contains(driver)) description = driver + QStringLiteral(": ") + description;
    description = text::maskPasswords(description);
    const QString code = e.nativeErrorCode().trimmed();
    bool numeric = false;
    const int number = code.toInt(&numeric);
    if (numeric && number != 0) return Error(number, description);
    if (!code.isEmpty()) description = u'[' + code + QStringLiteral("] ") + description;
    return Error(err::ProviderFailure, description);
}

}  // namespace kp::db
