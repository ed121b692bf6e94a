#pragma once
// The settings file and the global settings read from it at start-up.

#include <QString>
#include <optional>

namespace kp {

// Value of a key of an INI file; "" when anything is missing. Never fails.
QString ReadINI(const QString& psFile, const QString& psSection, const QString& psKey);

// Places the settings file and the logs, trims the logs, reads the global
// settings of section "PARAM". Start-up passes both arguments.
void InitGlobal(const std::optional<QString>& pvIniName = std::nullopt,
                const std::optional<QString>& pvFolder = std::nullopt);

QString GetWinUserName();
QString GetPCName();

}  // namespace kp
