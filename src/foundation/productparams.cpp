/*
 * Fills the process-wide option values from the parameter table and this computer's settings.
 * InitDO3 first sets defaults through resetProductParams, then loadSteps walks lists of Param
 * entries and hand-written steps in a fixed order, and upgradeSchema runs last, only after a
 * complete load. The lists serve both passes: setDefault and load work on the same entries, which
 * point straight at the values to fill. Order matters because some steps test or overwrite what an
 * earlier one read, as eInvoiceSettings does with UseInvE and InvELog.
 */
#include "foundation/productparams.h"

#include "foundation/dbconnect.h"
#include "foundation/params.h"
#include "foundation/filehelpers.h"
#include "foundation/windows/questionbox.h"
#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/notifier.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/program.h"
#include "platform/settings/registry.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"

#include <vector>

namespace kp {
namespace {

// What load does to a found text. Number only marks the entry: load picks the numeric path by the
// `number` pointer, and formed would return such a text unchanged.
enum class Form { Upper, Trimmed, Number, AsStored };

// One value of the table: where it comes from, its default, what a found
// value becomes. Registry values name their application and section.
struct Param {
    QString id;
    // Exactly one of `text` and `number` is set. setDefault and load use whichever it is without a
    // further check, so an entry with neither would dereference null.
    QString* text = nullptr;
    double* number = nullptr;
    QString textDefault;
    double numberDefault = 0;
    Form form = Form::AsStored;
    // Empty for a value of the parameter table; load tells the two sources apart by this field
    // alone.
    QString regApp;
    QString regSection;
};

// The entry keeps the address of `v` but a copy of `def`, so a default taken from another global
// is fixed at the moment the list is built.
Param text(const char* id, QString& v, Form f, const QString& def = {}) {
    return {QString::fromLatin1(id), &v, nullptr, def, 0, f, {}, {}};
}
Param number(const char* id, double& v, double def) {
    return {QString::fromLatin1(id), nullptr, &v, {}, def, Form::Number, {}, {}};
}
Param registry(const char* app, const char* section, const char* key, QString& v, Form f) {
    return {QString::fromLatin1(key), &v, nullptr, {}, 0, f, QString::fromLatin1(app), QString::fromLatin1(section)};
}

const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

// The plain loads of each step, in the order they are read: a value read
// later may depend on one read before it.
std::vector<Param> step1() {
    return {text("ICType", ICType, Form::Upper),          text("PrintPackALL", PrintPackALL, Form::Upper),
            number("FreeDrinkSet", FreeDrinkSet, 0),       text("CalAmtMode", CalAmtMode, Form::AsStored, QStringLiteral("1")),
            text("PrintOrderIN", PrintOrderIN, Form::Upper), text("InvE_Type", InvE_Type, Form::Upper),
            text("InvELog", InvELog, Form::Upper)};
}
// Apart from step1, but still ahead of eInvoiceSettings, which compares UseInvE with "Y" and may
// replace it.
std::vector<Param> step1UseInvE() { return {text("UseInvE", UseInvE, Form::Upper)}; }

std::vector<Param> step3() {
    return {text("InvE_D", InvE_D, Form::Upper),
            text("HideCheckNo", HideCheckNo, Form::Upper),
            registry("SYS", "VX", "VXMENUTITLE", VXMENUTITLE, Form::AsStored),
            number("VIPPointRate", VIPPointRate, 0),
            number("ICPointRate", ICPointRate, 0),
            text("KPPrintPrice", KPPrintPrice, Form::Upper),
            text("ReturnPassword", ReturnPassword, Form::Trimmed),
            text("CheckLOITEM", CheckLOITEM, Form::Upper, N),
            text("InvAdjustIA", InvAdjustIA, Form::Upper, N),
            text("SetOrderItemCode", SetOrderItemCode, Form::Upper, N),
            text("PrintCheckSort", PrintCheckSort, Form::Upper, N),
            text("OpenTableFirst", OpenTableFirst, Form::Upper, N),
            text("HideTimeMark", HideTimeMark, Form::Upper, N),
            text("CasherNeedCard", CasherNeedCard, Form::Upper, N),
            number("CalcCashDrawerAmt", CalcCashDrawerAmt, 0)};
}

// The defaults of StoreID and SlipRemark are CustName and CorpName as they stand when this list is
// built, so both must be set before InitDO3 runs.
std::vector<Param> step7() {
    return {text("StoreID", StoreID, Form::AsStored, CustName), text("InputCustCount", InputCustCount, Form::AsStored, N),
            text("ShowTableTime", ShowTableTime, Form::AsStored, N), text("SlipRemark", SlipRemark, Form::AsStored, CorpName)};
}

std::vector<Param> step9Head() { return {text("ImgFilePath", ImgFilePath, Form::AsStored, QStringLiteral(".\\ImgFile"))}; }
std::vector<Param> step9() {
    return {text("PrintRptSum", PrintRptSum, Form::Upper, N),
            text("ProdAPP", ProdAPP, Form::Upper, N),
            text("HolidayCheck", HolidayCheck, Form::Upper, N),
            text("KPSplitS1item", KPSplitS1item, Form::Upper, N),
            text("KPSplitS2item", KPSplitS2item, Form::Upper, N)};
}

std::vector<Param> step12() {
    return {text("CheckTblTime", CheckTblTime, Form::Upper),
            text("InputServID", InputServID, Form::Upper, N),
            number("S2ItemDeductAmt", S2ItemDeductAmt, 0),
            text("InputCardType", InputCardType, Form::Upper, N),
            text("InputCardNo", InputCardNo, Form::Upper, N),
            text("PrintOrderNoAmt", PrintOrderNoAmt, Form::Upper, N),
            text("KPPrintItemCode", KPPrintItemCode, Form::Upper, N),
            text("CashDrawerPassword", CashDrawerPassword, Form::AsStored),
            text("InputSignID", InputSignID, Form::Upper, N),
            text("InputCustCheck", InputCustCheck, Form::Upper, N),
            number("KPFontSize", KPFontSize, 14)};
}
std::vector<Param> step12Rest() {
    return {text("BatchKey", BatchKey, Form::AsStored),
            text("TakeOutNS", TakeOutNS, Form::Upper, N),
            text("TakeOutND", TakeOutND, Form::Upper, N),
            text("UseXPay", UseXPay, Form::Upper, N),
            text("InvNoPrintS2", InvNoPrintS2, Form::Upper, N),
            text("CheckSetS2", CheckSetS2, Form::Upper, N),
            number("CheckLastOrderTime", CheckLastOrderTime, 0),
            text("UseItemReturn", UseItemReturn, Form::Upper, N),
            text("CalcWeekDayNS", CalcWeekDayNS, Form::Upper, N),
            text("CustApp", CustApp, Form::Upper),
            text("AutoAddS2item", AutoAddS2item, Form::Upper),
            text("AutoSet", AutoSet, Form::Upper),
            text("BakPath", BakPath, Form::AsStored, QStringLiteral("C:\\RU35_SD"))};
}

void setDefault(const Param& p) {
    if (p.text) *p.text = p.textDefault;
    else *p.number = p.numberDefault;
}

// Upper changes case only and keeps surrounding blanks; Trimmed keeps the case.
QString formed(const QString& v, Form f) {
    switch (f) {
    case Form::Upper: return v.toUpper();
    case Form::Trimmed: return v.trimmed();
    default: return v;
    }
}

void load(const Param& p) {
    // Such an entry takes whatever GetSetting returns; its default plays no part here and serves
    // only setDefault.
    if (!p.regApp.isEmpty()) {
        *p.text = formed(settings::GetSetting(p.regApp, p.regSection, p.id), p.form);
        return;
    }
    QString v;
    // The default applies only when getParamValue returns false. A text that is found but empty is
    // stored as empty: CheckLOITEM then becomes "" and not "N".
    if (!getParamValue(p.id, v)) {
        setDefault(p);
        return;
    }
    if (p.number) *p.number = text::Val(v);
    else *p.text = formed(v, p.form);
}

void loadAll(const std::vector<Param>& params) {
    for (const Param& p : params) load(p);
}

QString dateText(const QDate& d) { return text::ymdSlash(d); }

// The notices are shown with OK alone and their answer is not used.
void showConfirmNotice(const QString& message, const QString& caption) {
    questionBox().SHOWMSG(message, caption, QStringLiteral("N"), nullptr, QStringLiteral("確定"), QStringLiteral("取消"),
                          false, QString());
}

// Settles InvE by successive overrides, so the order of the tests decides. With InvE stored as "n"
// and InvPrintType "ML01", InvE goes "N", then "", then "ML", and UseInvE is forced to "Y". It
// needs step1 and step1UseInvE done before it, since it clears InvELog and compares UseInvE.
void eInvoiceSettings(const ParamNotice& notice) {
    InvE = settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("SYS"), QStringLiteral("InvE")).toUpper();
    InvReceiverPath = QStringLiteral("C:\\551vuv\\green_inv_tran\\InvoiceData\\Receiver");
    if (InvE == N) InvE.clear();
    const QString printType = settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("IP"), QStringLiteral("InvPrintType"));
    if (printType == QStringLiteral("ML01")) {
        InvE = QStringLiteral("ML");
        // A missing folder only raises the notice; InvE stays "ML" and the load goes on.
        if (!DirExists(InvReceiverPath))
            notice(QStringLiteral("盟立電子發票資料夾") + InvReceiverPath + QStringLiteral("找不到!"), QStringLiteral("訊息視窗"));
    }
    if (printType == QStringLiteral("CHT01")) InvE = QStringLiteral("CHT01");
    if (InvE == Y || InvE == QStringLiteral("ML")) {
        InvELog.clear();
        // The table is written only when the value differs, and the global is set with it so that
        // both agree for the rest of this run.
        if (UseInvE != Y) {
            SetParamValue(QStringLiteral("UseInvE"), Y);
            UseInvE = Y;
        }
    }
    // The opposite of the case above: UseInvE is emptied in memory and in the table, here without
    // comparing first.
    if (InvE == QStringLiteral("CHT01")) {
        InvELog.clear();
        UseInvE.clear();
        SetParamValue(QStringLiteral("UseInvE"), QString());
    }
}

void helpDeskCode() {
    // Stands when the query finds no row. With a row, the first four characters of Remark replace
    // it, even when Remark is empty.
    HelpDeskCode = QStringLiteral("R25");
    gRS = requireCN().query(QStringLiteral("SELECT * FROM xxPARAM WHERE ParamID = ?"), {QStringLiteral(".HelpDesk0800")});
    if (!gRS.eof()) HelpDeskCode = gRS.field(QStringLiteral("Remark")).text().left(4);
}

// After the checks, CDtype and CDport are either both set or both empty. A type without a port
// loses the type, and a port without a type loses the port, so "COM3" alone ends as "" and no port
// is touched.
void customerDisplay() {
    CDtype = settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("CD"), QStringLiteral("CDtype")).trimmed();
    CDport = settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("CD"), QStringLiteral("CDport")).trimmed();
    // Has to come before the emptiness checks: a screen display needs no stored port, and without
    // this its type would be cleared.
    if (CDtype == QStringLiteral("SCREEN")) CDport = QStringLiteral("SCREEN");
    if (CDport.isEmpty()) CDtype.clear();
    if (CDtype.isEmpty()) CDport.clear();
    if (CDport.left(3) != QStringLiteral("COM")) return;
    if (PortReady(CDport)) {
        // Only LED8N passes a value of its own; other types pass an empty QVariant.
        ResetComPort(CDport, CDtype == QStringLiteral("LED8N") ? QVariant(2400) : QVariant());
    } else {
        // A port that cannot be opened is logged and nothing more: CDtype and CDport keep their
        // values and the start continues.
        gMsg = QStringLiteral("CD連接埠:") + CDport + QStringLiteral("無法開啟");
        WriteLog(gMsg);
    }
}

// A stored date in any form the date reader accepts is kept (and only
// reformatted here); anything else is repaired to today, because tickets
// are numbered by this date.
void businessDate() {
    QString stored;
    // A missing parameter is treated as an empty text, so it goes through the same reader and
    // repair as a stored one.
    if (!getParamValue(QStringLiteral("OPDATE"), stored)) stored.clear();
    QDate date;
    if (const auto d = text::readDate(stored)) {
        date = d->date();
        // The reformatted text stays in memory; the table is written only in the repair branch.
        gOPDate = dateText(date);
    } else {
        date = os::clock().now().date();
        gOPDate = dateText(date);
        SetParamValue(QStringLiteral("OPDATE"), gOPDate);
        gMsg = QStringLiteral("營業日期設定錯誤\r\n重設為: ") + gOPDate;
        MsgBox(gMsg, mb::Exclamation | mb::OKOnly, os::programTitle());
        WriteLog(gMsg);
    }
    // Made from the same QDate as gOPDate, so the two cannot disagree: 5 March 2024 gives
    // "20240305".
    gOPDateYMD = date.toString(QStringLiteral("yyyyMMdd"));
}

void posId() {
    POSID = settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("SYS"), QStringLiteral("POSID"));
    if (!POSID.isEmpty()) return;
    // The fallback is also saved, so the setting exists for later starts.
    POSID = QStringLiteral("WS01");
    settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("SYS"), QStringLiteral("POSID"), POSID);
}

void logoFile() {
    QString logo;
    // The stored name is taken relative to a DAT folder beside the program folder, not inside it.
    if (getParamValue(QStringLiteral("LogoFile"), logo))
        LogoFile = os::joinPath(os::programFolder(), QStringLiteral("../DAT/") + logo);
}

void storedValuePayType(const ParamNotice& notice) {
    // PostgreSQL compares text by exact case, so there the column is upper-cased and matched with
    // an upper-case value; other databases get the mixed-case spelling.
    const bool pg = gDBType == QStringLiteral("PG_SQL");
    gRS = requireCN().query(pg ? QStringLiteral("SELECT * FROM xxCode WHERE upper(CodeType) = ? AND Dscp = ?")
                        : QStringLiteral("SELECT * FROM xxCode WHERE CodeType = ? AND Dscp = ?"),
                     {pg ? QStringLiteral("PAYTYPE") : QStringLiteral("PayType"), QStringLiteral("悠遊卡")});
    StoredValuePayType = gRS.eof() ? QString() : gRS.field(QStringLiteral("Code")).text();
    // The empty text is valid, so having no matching row raises no notice. A code such as "5" does
    // raise it, but stays in StoredValuePayType.
    static const QStringList valid = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                      QString()};
    if (!valid.contains(StoredValuePayType))
        notice(QStringLiteral("悠遊卡付款別設定錯誤!\r\n需設為1/2/3/4(主要付款別)"), QString());
}

// CardDeductLabel is decided twice, and the later choice wins. With UseNatecCard "FLM" the first
// label is set, and CustCheckType "2" then replaces it; a CustCheckType not listed below leaves
// the first result, label or empty, in place.
void cardOptions(const ParamNotice& notice) {
    load(text("UseNatecCard", UseNatecCard, Form::Upper, N));
    if (UseNatecCard == QStringLiteral("FLM")) {
        notice(QStringLiteral("UseNatecCard參數已不再支援!"), QString());
        CardDeductLabel = QStringLiteral("Ｖ卡抵扣");
    } else {
        CardDeductLabel.clear();
    }
    load(text("CustCheckType", CustCheckType, Form::AsStored));
    if (CustCheckType == QStringLiteral("2")) CardDeductLabel = QStringLiteral("紅利抵扣");
    else if (CustCheckType == QStringLiteral("3")) CardDeductLabel = QStringLiteral("寄款抵扣");
    else if (CustCheckType == QStringLiteral("4")) CardDeductLabel = QStringLiteral("會員抵扣");
    else if (CustCheckType == QStringLiteral("8") || CustCheckType == QStringLiteral("9"))
        CardDeductLabel = QStringLiteral("IC卡抵扣");
    else if (CustCheckType == QStringLiteral("HGO")) CardDeductLabel = QStringLiteral("點數抵扣");
}

void takeOutPriceType() {
    QString v;
    const bool found = getParamValue(QStringLiteral("TakeOutPriceType"), v);
    // Accepts exactly "2" and "3". A missing value, an empty one or one such as "4" gives "1".
    TakeOutPriceType = found && (v == QStringLiteral("2") || v == QStringLiteral("3")) ? v : QStringLiteral("1");
}

// Brings three tables of the wider product up to date. Each statement may
// fail (a table this database does not have, a change already made): that
// leaves its table as it was and the next one runs.
void upgradeSchema() {
    const bool pg = gDBType == QStringLiteral("PG_SQL");
    // Returns whether the statement succeeded and swallows every exception, which lets a failed
    // query serve as a test further down.
    auto run = [](const QString& sql) {
        try {
            requireCN().execute(sql);
            return true;
        } catch (...) {
            return false;
        }
    };
    run(pg ? QStringLiteral("ALTER TABLE MATLIST ALTER COLUMN MatType TYPE varchar(20)")
           : QStringLiteral("ALTER TABLE MATLIST ALTER COLUMN MatType NVarchar(20) NULL"));
    // Both probes use a condition that is never true, so they fetch no rows and only show whether
    // the names exist. The column is added when the table answers and the column does not; with
    // the column present, the second probe succeeds and nothing is altered.
    if (run(QStringLiteral("SELECT * FROM vippointi WHERE 1 <> 1")) &&
        !run(QStringLiteral("SELECT oldvipno FROM vippointi WHERE 1 <> 1")))
        run(pg ? QStringLiteral("ALTER TABLE vippointi ADD oldvipno varchar(15)")
               : QStringLiteral("ALTER TABLE VIPPointI ADD OldVIPNo nvarChar(15)"));
    run(pg ? QStringLiteral("ALTER TABLE vcardlog ALTER COLUMN cardno TYPE varchar(30)")
           : QStringLiteral("ALTER TABLE vcardlog ALTER COLUMN cardno nvarchar(30) NULL"));
}

// An exception in one step skips all later ones: values already read stay, and the rest keep the
// defaults set by resetProductParams. When moving a step, check which globals it reads or
// overwrites.
void loadSteps(const ParamNotice& notice) {
    loadAll(step1());
    InvE_D.clear();
    loadAll(step1UseInvE());
    eInvoiceSettings(notice);
    loadAll(step3());
    helpDeskCode();
    customerDisplay();
    businessDate();
    loadAll(step7());
    posId();
    loadAll(step9Head());
    logoFile();
    loadAll(step9());
    storedValuePayType(notice);
    cardOptions(notice);
    loadAll(step12());
    takeOutPriceType();
    loadAll(step12Rest());
}

}  // namespace

void resetProductParams() {
    // Uses the same lists as loadSteps, so an entry added to one of them gets its default here
    // without further work. A new step function must be added to both places.
    for (const auto& step : {step1(), step1UseInvE(), step3(), step7(), step9Head(), step9(), step12(), step12Rest()})
        for (const Param& p : step) setDefault(p);
    // The values below are set by hand-written steps and appear in no list, so each needs its
    // default here.
    InvE.clear();
    InvReceiverPath.clear();
    HelpDeskCode = QStringLiteral("R25");
    CDtype.clear();
    CDport.clear();
    // Set in memory only; posId is what saves this fallback to the settings.
    POSID = QStringLiteral("WS01");
    StoredValuePayType.clear();
    UseNatecCard = N;
    CustCheckType.clear();
    CardDeductLabel.clear();
    TakeOutPriceType = QStringLiteral("1");
    // Today is a provisional business date. It is not written to the table, and businessDate
    // replaces it once the stored date has been read.
    const QDate today = os::clock().now().date();
    gOPDate = dateText(today);
    gOPDateYMD = today.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace kp

namespace kp {

void InitDO3(const ParamNotice& notice) {
    // An empty std::function would throw when called, so a caller that passes none gets the
    // dialog.
    const ParamNotice show = notice ? notice : ParamNotice(showConfirmNotice);
    resetProductParams();
    try {
        loadSteps(show);
    } catch (...) {
        // The failure is reported here and not passed on: the caller sees a normal return, and the
        // schema statements are skipped.
        ShowErrMsg(QStringLiteral("fdDO3_InitDO3"));
        return;
    }
    upgradeSchema();
}

}  // namespace kp
