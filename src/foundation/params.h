#pragma once
// Parameters, codes and the activity log of the POS database (on gCN).

#include <QString>
#include <optional>

namespace kp {

// The xxPARAM value of `pvParamID` into `pvParamValue` (NULL as ""); True
// only when the row exists and its value is not empty. No row leaves
// `pvParamValue` as given. On "PG_SQL" the id is compared upper-cased.
// Errors: silent record "getParamValue", False.
bool getParamValue(const QString& pvParamID, QString& pvParamValue);

// Updates the row of `pvParamID` (ParamValue, UpdDate), or inserts one
// (ParamID, ParamValue, FileDate) when no row changed; True when a row was
// written. On "PG_SQL" the update matches the id upper-cased; the insert
// keeps it as given. Errors: warning box "SetParamValue", False.
bool SetParamValue(const QString& pvParamID, const QString& pvParamValue);

// The xxCODE row of `pvCodeType` and `pvCode`: True when it exists, with
// Dscp into `pvDscp` and, when asked for, Remark into `pvRemark` (NULL as
// ""). On "PG_SQL" the code type is compared upper-cased. Errors: warning
// box "getCodeDscp", False.
bool getCodeDscp(const QString& pvCodeType, const QString& pvCode, QString& pvDscp, QString* pvRemark = nullptr);

// Appends an xxAPLOG row: gUserID, gPCName, the three texts, the remark when
// given, and the database's current time. Errors: silent record
// "WriteAPLog".
void WriteAPLog(const QString& pvProgID, const QString& pvActionID, const QString& pvLogMsg,
                const std::optional<QString>& pvRemark = std::nullopt);

}  // namespace kp
