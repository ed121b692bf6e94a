/*
 * Brings column types and values from different drivers to one set of ADO type classes. A column's
 * class comes from its declared SQL type or from Qt's meta type. normalizeValue relies on that
 * class to turn text into dates and times where a driver delivers strings.
 */
#include "platform/db/typeclass.h"

#include "platform/db/recordset.h"
#include "platform/text/dates.h"

#include <QDateTime>

namespace kp::db {

int typeFromDeclared(const QString& declared) {
    const QString d = declared.toUpper();
    // 0 equals adType::Empty and stands for a column without a declared type.
    if (d.isEmpty()) return 0;
    // Longer names are tested before those they contain: "DATETIME" also contains "DATE" and
    // "TIME", and "BIGINT" contains "INT", so another order would pick the wrong class.
    if (d.contains(QStringLiteral("DATETIME")) || d.contains(QStringLiteral("TIMESTAMP"))) return adType::DBTimeStamp;
    if (d.contains(QStringLiteral("DATE"))) return adType::DBDate;
    if (d.contains(QStringLiteral("TIME"))) return adType::DBTime;
    if (d.contains(QStringLiteral("BIGINT"))) return adType::BigInt;
    if (d.contains(QStringLiteral("SMALLINT"))) return adType::SmallInt;
    if (d.contains(QStringLiteral("INT"))) return adType::Integer;
    if (d.contains(QStringLiteral("CHAR")) || d.contains(QStringLiteral("TEXT")) || d.contains(QStringLiteral("CLOB")))
        return adType::VarWChar;
    if (d.contains(QStringLiteral("BLOB"))) return adType::LongVarBinary;
    if (d.contains(QStringLiteral("REAL")) || d.contains(QStringLiteral("FLOA")) || d.contains(QStringLiteral("DOUB")))
        return adType::Double;
    if (d.contains(QStringLiteral("BOOL"))) return adType::Boolean;
    // A name that matches none of the tests, such as "DECIMAL(10,2)", counts as numeric.
    return adType::Numeric;
}

int typeFromMeta(QMetaType type) {
    switch (type.id()) {
    case QMetaType::QDate: return adType::DBDate;
    case QMetaType::QTime: return adType::DBTime;
    case QMetaType::QDateTime: return adType::DBTimeStamp;
    case QMetaType::Short:
    case QMetaType::UShort: return adType::SmallInt;
    case QMetaType::Int:
    case QMetaType::UInt: return adType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return adType::BigInt;
    case QMetaType::Double:
    case QMetaType::Float: return adType::Double;
    case QMetaType::Bool: return adType::Boolean;
    case QMetaType::QByteArray: return adType::LongVarBinary;
    default: return adType::VarWChar;
    }
}

QVariant normalizeValue(int type, const QVariant& value, bool isNull) {
    if (isNull || !value.isValid()) return {};
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // A date-time in UTC or with an offset becomes the same instant in local time.
        return dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
    }
    if (value.typeId() != QMetaType::QString) return value;
    const QString s = value.toString();
    switch (type) {
    case adType::DBTimeStamp:
        // ISO text such as "2024-03-05T10:20:30" gets a space for its "T" before it is parsed.
        if (auto dt = text::readDate(QString(s).replace(u'T', u' '))) return *dt;
        break;
    case adType::DBDate:
        if (auto dt = text::readDate(s)) return dt->date();
        break;
    case adType::DBTime:
        if (const QTime t = QTime::fromString(s, QStringLiteral("H:mm:ss")); t.isValid()) return t;
        break;
    default: break;
    }
    // Text that did not parse is returned as it came, so the value is kept rather than turned into
    // a null.
    return value;
}

}  // namespace kp::db
