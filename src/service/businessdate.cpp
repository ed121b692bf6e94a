/*
 * Reads the OPDATE parameter through the caller's function and sets both global date texts,
 * leaving them untouched when the lookup fails or the text is no date.
 */
#include "service/businessdate.h"

#include "foundation/globals.h"
#include "platform/text/dates.h"

namespace kp::service {

bool reloadBusinessDate(const std::function<bool(const QString& id, QString& value)>& param) {
    QString stored;
    if (!param(QStringLiteral("OPDATE"), stored)) return false;
    const auto date = text::readDate(stored);
    if (!date) return false;
    gOPDate = text::ymdSlash(date->date());
    gOPDateYMD = date->date().toString(QStringLiteral("yyyyMMdd"));
    return true;
}

}  // namespace kp::service
