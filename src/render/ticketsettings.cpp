/*
 * Builds one settings value from two stores, a parameter lookup and a registry lookup, both passed
 * in as functions so the load runs on whatever source the caller supplies. Reads go through a
 * small loader that writes straight into the fields, so a field whose parameter is missing, or
 * whose read throws, keeps the default it was constructed with. The order of the load matters:
 * some defaults and overrides depend on values read earlier, and the print-control callback runs
 * partway through.
 */
#include "render/ticketsettings.h"

#include "foundation/params.h"
#include "foundation/textlog.h"
#include "platform/settings/registry.h"
#include "platform/text/numbers.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

// One step of the load: a failure is shown and the load goes on.
template <typename F>
void step(F&& f) {
    // Catching here keeps one failed read from ending the load; whatever the step had not yet
    // assigned stays as it was.
    try {
        f();
    } catch (...) {
        ShowErrMsg(QStringLiteral("Form_Load"));
    }
}

// Holds only a reference to the sources, so it must not outlive them; the load uses it as a local.
class Loader {
public:
    explicit Loader(const SettingSources& src) : src_(src) {}

    // A parameter: the default when missing, else the transformed value.
    void upper(QString& field, const char* id) {
        step([&] {
            if (auto v = src_.param(QLatin1String(id))) field = v->toUpper();
        });
    }
    void plain(QString& field, const char* id) {
        step([&] {
            if (auto v = src_.param(QLatin1String(id))) field = *v;
        });
    }
    // A stored value replaces the default even when its text is no number, so callers that need a
    // range check it afterwards.
    void number(double& field, const char* id) {
        step([&] {
            if (auto v = src_.param(QLatin1String(id))) field = text::toNumber(*v);
        });
    }
    // A registry switch: "Y" only when stored exactly so.
    void yesNo(QString& field, const char* key) {
        // No upper-casing here, unlike the parameters: a stored "y" gives "N".
        step([&] { field = reg("KP", key) == kY ? kY : QStringLiteral("N"); });
    }
    void regNumber(double& field, const char* key) {
        step([&] { field = text::toNumber(reg("KP", key)); });
    }
    QString reg(const char* section, const char* key) {
        return src_.registry(QLatin1String(section), QLatin1String(key));
    }

private:
    const SettingSources& src_;
};

}  // namespace

SettingSources processSettingSources() {
    SettingSources src;
    src.param = [](const QString& id) -> std::optional<QString> {
        // A false return becomes nullopt, which is what lets the field's default survive.
        QString v;
        if (getParamValue(id, v)) return v;
        return std::nullopt;
    };
    src.registry = [](const QString& section, const QString& key) {
        return settings::GetSetting(QStringLiteral("DO3"), section, key);
    };
    return src;
}

double readTMXLT(const QString& stored) {
    const double v = text::toNumber(stored.isEmpty() ? QStringLiteral("90") : stored);
    // Out-of-range values fall back rather than clamp: "350" gives 90, not 300, while "0" stays 0.
    return v < 0 || v > 300 ? 90 : v;
}

LoadedSettings loadTicketSettings(const SettingSources& src) {
    LoadedSettings out;
    TicketSettings& s = out.settings;
    Loader l(src);

    l.upper(s.PrintOrderAddNo, "PrintOrderAddNo");
    l.upper(s.KPItemNoSeqIN, "KPItemNoSeqIN");
    l.upper(s.KP_A1PS, "KP_A1PS");
    // Placed after the parameter read so that this customer gets "Y" whatever is stored.
    if (src.CustApp == QStringLiteral("KP_VD")) s.KP_A1PS = kY;
    l.upper(s.KPPrintMenuRemark, "KPPrintMenuRemark");
    step([&] {
        if (auto v = src.param(QStringLiteral("PrintKListENG"))) s.PrintKListENG = v->trimmed().toUpper();
    });
    l.plain(s.QVSlipRemark, "QVSlipRemark");
    l.plain(s.KListRemark, "KListRemark");
    l.upper(s.KPESC_CUT, "KPESC_CUT");

    l.yesNo(s.chkNoSeqNo, "chkNoSeqNo");
    l.yesNo(s.chkPrintKPortCust, "chkPrintKPortCust");
    l.yesNo(s.chkKPortItemTime, "chkKPortItemTime");
    l.yesNo(s.chkPrintKPItemRED, "chkPrintKPItemRED");
    l.yesNo(s.chkKListNoAmt, "chkKListNoAmt");

    l.upper(s.KPPrintESC, "KPPrintESC");
    l.upper(s.KPPriceCapTail, "KPPriceCapTail");
    l.upper(s.LogMode, "LogMode");
    l.upper(s.KPSlipA1Line, "KPSlipA1Line");
    l.upper(s.KPReturnNoSlip, "KPReturnNoSlip");
    l.upper(s.KPNoTakeOut, "KPNoTakeOut");
    l.upper(s.TakeOutNoSlip, "TakeOutNoSlip");
    l.upper(s.KPTakeOutSplit, "KPTakeOutSplit");
    l.upper(s.KPListFontBold, "KPListFontBold");
    // Needs chkKListNoAmt already loaded. The 13 or 12 is only a default, which a stored
    // KPListFontSize then replaces.
    s.KPListFontSize = s.chkKListNoAmt == kY ? 13 : 12;
    l.number(s.KPListFontSize, "KPListFontSize");
    l.number(s.KPItemFontSize, "KPItemFontSize");
    // A stored 8 becomes 18 and 9 stays; written as a negation, the test also replaces a NaN.
    if (!(s.KPItemFontSize >= 9)) s.KPItemFontSize = 18;

    step([&] { s.chkPrintKPremark = l.reg("KP", "chkPrintKPremark"); });
    step([&] {
        s.KPortLP = text::toNumber(l.reg("KP", "KPortLP"));
        // Falls back like the margin: 250 becomes 110, not 200.
        if (s.KPortLP < 100 || s.KPortLP > 200) s.KPortLP = 110;
    });
    step([&] { s.TMXLT = readTMXLT(l.reg("TM", "TMXLT")); });
    // An empty callback is skipped; one that throws is reported like a failed read.
    if (src.applyPrintDefaults) step(src.applyPrintDefaults);
    step([&] {
        if (l.reg("KP", "KPortFORM") == kY) out.KPortFORM = QStringLiteral("ORDER");
    });

    l.upper(s.KPAddTblName, "KPAddTblName");
    l.upper(s.KPNoNo, "KPNoNo");
    l.upper(s.KPSortByType, "KPSortByType");
    l.upper(s.KPAlertQty, "KPAlertQty");
    // Must follow the registry read of KPortFORM: when both are "Y", this form replaces "ORDER".
    if (s.KPAlertQty == kY) out.KPortFORM = QStringLiteral("KPAlertQty");
    l.upper(s.KPLongSize, "KPLongSize");
    l.number(s.KPSlipMinLen, "KPSlipMinLen");
    l.number(s.KPListMinLen, "KPListMinLen");
    l.upper(s.PrintCheckSkip, "PrintCheckSkip");
    s.KPortTableLabel = src.CustName == QStringLiteral("碧波湖畔") ? QStringLiteral("桌號") : QString();
    l.upper(s.KPItemRed2, "KPItemRed2");
    l.upper(s.KPChangeItemRed, "KPChangeItemRed");
    l.upper(s.KPTakeOutRED, "KPTakeOutRED");
    l.regNumber(s.lblKPortTopMargin, "lblKPortTopMargin");
    l.regNumber(s.lblSlipTopMargin, "lblSlipTopMargin");
    l.regNumber(s.lblTopMarginKP2, "lblTopMarginKP2");
    l.upper(s.KPCustStyle, "KPCustStyle");
    l.upper(s.KPFire, "KPFire");
    // Makes a stored "N" or "n" the same as a missing parameter, so later code sees one empty
    // value for both.
    if (s.KPFire == QStringLiteral("N")) s.KPFire.clear();
    l.upper(s.KPBELL_ALL, "KPBELL_ALL");
    return out;
}

}  // namespace kp::render
