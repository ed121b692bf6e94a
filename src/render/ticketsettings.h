#pragma once
// The ticket-printing settings of the ticket renderer, read once when it
// loads: parameters of xxPARAM and per-user registry values of application
// "DO3" (sections "KP" and "TM"), with their defaults and transforms.

#include <QString>
#include <functional>
#include <optional>

namespace kp::render {

struct TicketSettings {
    // Fixed layout values.
    int KPortTopY = 100;
    int KPortLineWidth = 3680;
    int KPortBottomY = 8000;

    // Parameters (xxPARAM).
    QString PrintOrderAddNo;
    QString KPItemNoSeqIN = QStringLiteral("N");
    QString KP_A1PS = QStringLiteral("N");
    QString KPPrintMenuRemark = QStringLiteral("N");
    QString PrintKListENG = QStringLiteral("N");
    QString QVSlipRemark;
    QString KListRemark;
    QString KPESC_CUT;
    QString KPPrintESC = QStringLiteral("N");
    QString KPPriceCapTail = QStringLiteral("N");
    QString LogMode = QStringLiteral("N");
    QString KPSlipA1Line = QStringLiteral("N");
    QString KPReturnNoSlip = QStringLiteral("N");
    QString KPNoTakeOut = QStringLiteral("N");
    QString TakeOutNoSlip = QStringLiteral("N");
    QString KPTakeOutSplit = QStringLiteral("N");
    QString KPListFontBold = QStringLiteral("N");
    double KPListFontSize = 12;
    double KPItemFontSize = 18;
    QString KPAddTblName;
    QString KPNoNo;
    QString KPSortByType;
    QString KPAlertQty;
    QString KPLongSize = QStringLiteral("N");
    double KPSlipMinLen = 0;
    double KPListMinLen = 0;
    QString PrintCheckSkip = QStringLiteral("N");
    QString KPItemRed2 = QStringLiteral("N");
    QString KPChangeItemRed = QStringLiteral("N");
    QString KPTakeOutRED = QStringLiteral("N");
    QString KPCustStyle;
    QString KPFire;
    QString KPBELL_ALL;

    // Registry switches ("Y" only when stored exactly so, else "N").
    QString chkNoSeqNo = QStringLiteral("N");
    QString chkPrintKPortCust = QStringLiteral("N");
    QString chkKPortItemTime = QStringLiteral("N");
    QString chkPrintKPItemRED = QStringLiteral("N");
    QString chkKListNoAmt = QStringLiteral("N");
    // Registry values.
    QString chkPrintKPremark;  // as stored
    double KPortLP = 110;      // percent, 100 to 200
    double TMXLT = 90;         // twips, 0 to 300
    double lblKPortTopMargin = 0;
    double lblSlipTopMargin = 0;
    double lblTopMarginKP2 = 0;

    // "桌號" for one shop, else empty.
    QString KPortTableLabel;
};

// Where the settings come from. `param` answers like getParamValue: a value
// when the row exists with a non-empty value, nullopt for "missing".
// `registry` reads application "DO3" (a key that is not there reads as "").
struct SettingSources {
    std::function<std::optional<QString>(const QString& paramId)> param;
    std::function<QString(const QString& section, const QString& key)> registry;
    QString CustApp;
    QString CustName;
    // The print-control defaults, applied between "TMXLT" and "KPortFORM".
    std::function<void()> applyPrintDefaults;
};

// Sources on the process's parameter table (getParamValue) and registry
// application "DO3"; the caller adds the rest.
SettingSources processSettingSources();

// The left margin "TMXLT" from its stored text: empty counts as 90, text
// that is no number as 0, a value below 0 or above 300 becomes 90.
double readTMXLT(const QString& stored);

struct LoadedSettings {
    TicketSettings settings;
    QString KPortFORM;  // "ORDER", "KPAlertQty" or ""
};

// Reads every setting in the renderer's load order. A step that fails is
// reported with a box under "Form_Load" and the load goes on.
LoadedSettings loadTicketSettings(const SettingSources& src);

}  // namespace kp::render
