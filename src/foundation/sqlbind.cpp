#include "foundation/sqlbind.h"

#include "foundation/texthelpers.h"

namespace kp {

QString SQLParam(const QVariant& pvValue) {
    // Taken from SQLStr itself, so the two never differ on what is trimmed.
    const QString literal = SQLStr(pvValue);
    return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

QString roundKeyTerms(const QString& alias) {
    return QStringLiteral(" RTRIM(%1OrderPID) = ?"
                          "   AND %1OPDate Is Null"
                          "   AND COALESCE(RTRIM(%1OrderTime), '') = ?"
                          "   AND RTRIM(%1KPort) = ? ")
        .arg(alias);
}

}  // namespace kp
