#pragma once
// The SQL dialect of the POS database, chosen from the connection's
// provider name and connection string.

#include "platform/db/connection.h"

#include <QString>
#include <optional>

namespace kp {

struct Dialect {
    QString dbType;       // gDBType
    QString sqlNow;       // gSQLNow
    QString dateQuote;    // gDateQuote
    QString identitySQL;  // gIdentitySQL
    QString likeWild;     // gLikeWild
    QString sqlLen;       // gSQLLen
};

// The dialect for a provider name and a connection string: "PostgreSQL" or
// else "SQLite3" in the string from its second character on (letter case
// ignored), else the first seven letters of the provider name.
Dialect dialectFor(const QString& provider, const QString& connString);

// Sets the dialect values from `pCN` (gCN when null); `pvConnStr`, when not
// empty, is tested in place of the connection's own string. A failure shows
// the warning box "basADODB_SetDBType" and leaves the values as they were.
void SetDBType(db::Connection* pCN = nullptr, const std::optional<QString>& pvConnStr = std::nullopt);

}  // namespace kp
