#pragma once
// Reading ADO and ODBC connection strings: "key=value" items separated by
// ";", a value optionally quoted ("…", '…') or braced ({…}).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kp::db {

struct ConnItem {
    QString key;    // trimmed, as written
    QString value;  // trimmed, quotes or braces removed
    QString raw;    // the item as written, without its ";"
};

class ConnString {
public:
    explicit ConnString(const QString& text);

    const std::vector<ConnItem>& items() const { return items_; }
    // Value of the first item whose key is one of `keys` (letter case
    // ignored).
    std::optional<QString> value(const QStringList& keys) const;
    QString valueOr(const QStringList& keys, const QString& fallback = {}) const;
    bool has(const QStringList& keys) const { return value(keys).has_value(); }
    // The items as written, those with one of `keys` left out, joined by ";".
    QString textWithout(const QStringList& keys) const;

private:
    std::vector<ConnItem> items_;
};

// A value written so that a connection-string reader takes it whole:
// braced, with "}" doubled (the ODBC form, which ADO reads too).
QString bracedValue(const QString& value);

}  // namespace kp::db
