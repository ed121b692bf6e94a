#pragma once
// Number series: every ticket, strip and label number is drawn here.

#include <QString>

namespace kp {

// Draws the next number of the series (`pvNoCode`, `pvNoBy`) through the
// path the dialect calls for: the "getNoNext" procedure unless gSQLNow is
// "now()", the number table when gDateQuote is not "'" (Access), else the
// PostgreSQL function getnonext. True with the number in `pvNoNext` and its
// text in `pvNoStr` (when given); False after recording the failure in
// xxAPLOG, and the outputs must not be used.
bool getXXNo(const QString& pvNoCode, const QString& pvNoBy, qint64& pvNoNext, QString* pvNoStr = nullptr);

// The number-table path, in one transaction. Errors: silent record
// "getNoMDB", False.
bool getNoMDB(const QString& pvNoCode, const QString& pvNoBy, qint64& pvNoNext, QString* pvNoStr = nullptr);

// The stored-procedure path (note the order of the outputs: text first).
// Errors: silent record "getNoNext", False.
bool getNoNext(const QString& pvNoCode, const QString& pvNoBy, QString& pvNoStr, qint64* pvNoNext = nullptr);

}  // namespace kp
