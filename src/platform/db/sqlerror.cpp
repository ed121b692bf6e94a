/*
 * Turns a driver's QSqlError into the system's Error. The text is sought in the error itself, then
 * in the fallback, then built from the error's kind and the statement. Once masked, it is paired
 * with the native code, which becomes either the error number or a prefix of the text.
 */
#include "platform/db/sqlerror.h"

#include "platform/text/mask.h"

namespace kp::db {

namespace {

// Enough of a statement to tell which one it was.
constexpr qsizetype kShownStatement = 120;

QString textOf(const QSqlError& e) {
    QString description = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (description.isEmpty()) return driver;
    // The driver's text goes in front only when the database's text does not already contain it.
    if (!driver.isEmpty() && !description.contains(driver)) return driver + QStringLiteral(": ") + description;
    return description;
}

QString kindOf(QSqlError::ErrorType type) {
    switch (type) {
    case QSqlError::ConnectionError: return QStringLiteral("connection error");
    case QSqlError::StatementError: return QStringLiteral("statement error");
    case QSqlError::TransactionError: return QStringLiteral("transaction error");
    default: return QStringLiteral("unknown error");
    }
}

}  // namespace

Error toError(const QSqlError& e, const QSqlError& fallback, const QString& statement) {
    QString description = textOf(e);
    if (description.isEmpty()) description = textOf(fallback);
    if (description.isEmpty()) {
        description = QStringLiteral("The database driver reported a %1 without a message.").arg(kindOf(e.type()));
        const QString shown = statement.simplified();
        if (!shown.isEmpty())
            description += QStringLiteral(" It was running: ") +
                           (shown.size() > kShownStatement ? shown.left(kShownStatement) + QStringLiteral("...") : shown);
    }
    // Masking waits until the text is settled, so the statement excerpt passes through it as well.
    description = text::maskPasswords(description);
    const QString code = e.nativeErrorCode().trimmed();
    bool numeric = false;
    const int number = code.toInt(&numeric);
    // Code "1205" becomes the error number; "HY000" or "0" goes to the front of the text in
    // brackets.
    if (numeric && number != 0) return Error(number, description);
    if (!code.isEmpty()) description = u'[' + code + QStringLiteral("] ") + description;
    return Error(err::ProviderFailure, description);
}

}  // namespace kp::db
