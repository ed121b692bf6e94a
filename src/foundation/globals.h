#pragma once
// The process-wide values of the service: set at start-up, read everywhere.
// They live in this one place so every module names them the same way.

#include <QString>

namespace kp {

// Settings file and logs (InitGlobal).
inline QString gIniFile;
inline QString gLogFile;
inline QString gErrFile;

// Global settings of section "PARAM" (InitGlobal).
inline QString CustName;
inline QString CorpName;
inline QString Calendar = QStringLiteral("YYYY/MM/DD");
inline QString DateSep = QStringLiteral("/");
inline QString LogoFile;
inline QString PrintCheckLogo;
inline QString gUserID;
inline QString gPCName;
inline QString AmtFmt = QStringLiteral("#,##0");
inline QString CaptionFile;

// SQL dialect (InitGlobal sets the quote; SetDBType the rest).
inline QString gDateQuote = QStringLiteral("'");
inline QString gDBType;
inline QString gSQLNow;

// Scratch texts shared by the helpers, as the callers expect them.
inline QString gSQL;
inline QString gMsg;
inline QString gTemp;

// Business date, "YYYY/MM/DD" and "YYYYMMDD".
inline QString gOPDate;
inline QString gOPDateYMD;

}  // namespace kp

// ---------------------------------------------------------------------------
// Start-up (Main).
class QWidget;
namespace kp {

// The POS database's connection string as used (with a typed password).
inline QString gConnStr;
// The text typed into the start-up password prompt; used for nothing else.
inline QString gDBPassword;
// The main window, once start-up has shown it.
inline QWidget* gMainForm = nullptr;

// Product parameters (InitDO3): product-wide options of xxPARAM and per-user
// settings, named after their keys. InitDO3 gives each its default before it
// loads, so none is ever read empty where a default exists.
inline QString ICType;
inline QString PrintPackALL;
inline double FreeDrinkSet = 0;
inline QString CalAmtMode;
inline QString PrintOrderIN;
inline QString InvE_Type;
inline QString InvELog;
inline QString UseInvE;
inline QString InvE;
inline QString InvReceiverPath;
inline QString InvE_D;
inline QString HideCheckNo;
inline QString VXMENUTITLE;
inline double VIPPointRate = 0;
inline double ICPointRate = 0;
inline QString KPPrintPrice;
inline QString ReturnPassword;  // never shown, logged or used
inline QString CheckLOITEM;
inline QString InvAdjustIA;
inline QString SetOrderItemCode;
inline QString PrintCheckSort;
inline QString OpenTableFirst;
inline QString HideTimeMark;
inline QString CasherNeedCard;
inline double CalcCashDrawerAmt = 0;
inline QString HelpDeskCode;
inline QString CDtype;
inline QString CDport;
inline QString StoreID;
inline QString InputCustCount;
inline QString ShowTableTime;
inline QString SlipRemark;
inline QString POSID;
inline QString ImgFilePath;
inline QString PrintRptSum;
inline QString ProdAPP;
inline QString HolidayCheck;
inline QString KPSplitS1item;
inline QString KPSplitS2item;
inline QString StoredValuePayType;
inline QString UseNatecCard;
inline QString CustCheckType;
inline QString CardDeductLabel;
inline QString CheckTblTime;
inline QString InputServID;
inline double S2ItemDeductAmt = 0;
inline QString InputCardType;
inline QString InputCardNo;
inline QString PrintOrderNoAmt;
inline QString KPPrintItemCode;
inline QString CashDrawerPassword;  // never shown, logged or used
inline QString InputSignID;
inline QString InputCustCheck;
inline double KPFontSize = 0;
inline QString TakeOutPriceType;
inline QString BatchKey;
inline QString TakeOutNS;
inline QString TakeOutND;
inline QString UseXPay;
inline QString InvNoPrintS2;
inline QString CheckSetS2;
inline double CheckLastOrderTime = 0;
inline QString UseItemReturn;
inline QString CalcWeekDayNS;
inline QString CustApp;
inline QString AutoAddS2item;
inline QString AutoSet;
inline QString BakPath;

}  // namespace kp

// The POS database and its SQL dialect (ConnectADO, SetDBType, InitMsgDB),
// and what the SQL helpers share.
#include "platform/db/connection.h"

#include <memory>

namespace kp {

// The one connection to the POS database, opened at start-up.
inline std::unique_ptr<db::Connection> gCN;
// The message database, opened and held for the life of the process.
inline std::unique_ptr<db::Connection> gMsgCN;
// The recordset the number series and the parameter loader leave behind.
inline db::Recordset gRS;
// Rows changed by the last update run on gCN.
inline qint64 gRecordsAffected = 0;
// Dialect values beside gDBType, gSQLNow and gDateQuote.
inline QString gLikeWild;
inline QString gIdentitySQL;
// The name of the text-length function on this database kind ("len" or
// "length").
inline QString gSQLLen = QStringLiteral("len");

}  // namespace kp
