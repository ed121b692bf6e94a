#pragma once
// The settings the main window reads once when it loads and keeps for its
// life: workstation keys of the INI file and the polling period.

#include <QString>
#include <functional>

namespace kp::service {

// Reads one product parameter: true only for a found, non-empty value, which
// it stores in `value`; leaves `value` alone otherwise (getParamValue).
using ParamReader = std::function<bool(const QString& id, QString& value)>;

struct WindowSettings {
    QString NoCheckPrinter;
    QString StandByMode;     // upper-cased
    QString StandByPrinter;  // trimmed; never empty
    QString CanRePrint;
    QString TrayMode;
    double KPCycleTime = 4;  // ticks between polls, 1 to 15
    double TestSlipMinLen = 2550;

    // "1", "Y" and "2" send the receipt ports' work to the stand-by printer.
    bool standBy() const;
};

// Reads section "PARAM" of `iniFile` and the parameter "KPCycleTime".
WindowSettings readWindowSettings(const QString& iniFile, const ParamReader& param);

// The polling period from the stored parameter text: missing or empty gives
// 4, otherwise its leading number limited to 1..15.
double cycleTimeFrom(bool found, const QString& stored);

// "KPAlertQty": upper-cased when found, else empty.
QString readAlertQty(const ParamReader& param);

}  // namespace kp::service
