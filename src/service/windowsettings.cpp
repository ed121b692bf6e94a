/*
 * Builds the window's settings from INI keys and product parameters, normalising case, blanks and
 * range while reading, so later users can compare the values directly.
 */
#include "service/windowsettings.h"

#include "foundation/inifile.h"
#include "platform/text/numbers.h"

#include <algorithm>

namespace kp::service {

bool WindowSettings::standBy() const {
    return StandByMode == QStringLiteral("1") || StandByMode == QStringLiteral("Y") ||
           StandByMode == QStringLiteral("2");
}

double cycleTimeFrom(bool found, const QString& stored) {
    if (!found) return 4;
    // "2.5" stays 2.5, "20" becomes 15 and "0.5" becomes 1.
    return std::clamp(text::Val(stored), 1.0, 15.0);
}

WindowSettings readWindowSettings(const QString& iniFile, const ParamReader& param) {
    const QString section = QStringLiteral("PARAM");
    auto key = [&](const char* k) { return ReadINI(iniFile, section, QString::fromLatin1(k)); };
    WindowSettings s;
    s.NoCheckPrinter = key("NoCheckPrinter");
    // standBy compares with a capital "Y", so a stored "y" counts because of this conversion.
    s.StandByMode = key("StandByMode").toUpper();
    s.StandByPrinter = key("StandByPrinter").trimmed();
    // Trimming comes first, so a name made of blanks also falls back to CPrinter.
    if (s.StandByPrinter.isEmpty()) s.StandByPrinter = QStringLiteral("CPrinter");
    s.CanRePrint = key("CanRePrint");
    s.TrayMode = key("TrayMode");
    QString cycle;
    const bool found = param(QStringLiteral("KPCycleTime"), cycle);
    s.KPCycleTime = cycleTimeFrom(found, cycle);
    return s;
}

QString readAlertQty(const ParamReader& param) {
    QString v;
    return param(QStringLiteral("KPAlertQty"), v) ? v.toUpper() : QString();
}

}  // namespace kp::service
