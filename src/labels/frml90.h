#pragma once
// The label window: never shown, created once for the process. It owns the
// print control every label is drawn on (not the ticket renderer's), the
// label settings it reads once when it loads, and the state of the label
// job in progress.

#include "labels/l90settings.h"
#include "platform/db/recordset.h"
#include "platform/printdoc/printcontrol.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kp::spool {
class Spooler;
}

namespace kp::labels {

class frmL90 {
public:
    // On the process spooler.
    frmL90();
    // On the given spooler and printer profiles (tests).
    frmL90(spool::Spooler& spooler, printdoc::PrinterProfiles profiles);
    ~frmL90();
    frmL90(const frmL90&) = delete;
    frmL90& operator=(const frmL90&) = delete;

    // Reads the settings and prepares the print control, once; a second call
    // does nothing.
    void Load();

    // Whether a printer of exactly this name (case and blanks included) is
    // installed. A failure shows the box "IsPrinterInstalled" and gives False.
    bool IsPrinterInstalled(const QString& pvPrinter);

    // The label renderers: each draws one label on the current page of the
    // document its caller began, for the item row `pRST` stands on, and
    // leaves `pRST` where it is. True when drawn; False after the first
    // error, recorded without a box under the operation's name.
    // "WINP35" ports; `pvA1T1` and `pvA1Amt` are the item's add-on text and
    // amount as the label job gathered them.
    bool PrintItem_WINP35(const db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount, double pvCustTotal,
                          const QString& pvKPName, int pvTotalQty, int pvPrintQty, const QString& pvKPortType,
                          const std::optional<QString>& pvA1T1 = std::nullopt,
                          std::optional<double> pvA1Amt = std::nullopt);
    // "L90P35" ports.
    bool PrintItem_P35(const db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount, double pvCustTotal,
                       const QString& pvKPName, int pvTotalQty, int pvPrintQty, const QString& pvKPortType);
    // "WINP40" ports.
    bool PrintItem_P40(const db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount, double pvCustTotal,
                       const QString& pvKPName, int pvTotalQty, int pvPrintQty, const QString& pvKPortType);

    // --- Label designs, price sticker, item-out label and the older label
    // job. Nothing in the service calls them. The designs and the sticker
    // draw into the document their caller began on `vsp` and take no busy
    // guard (see labeldesign.h); the item-out label and the older job are
    // whole jobs under the window's guard: a nested call is refused (False,
    // an error record).
    // Driver label designs with shop header and note table; the running
    // number is `pvPrintCount` + the copy. Errors: box "frmL90_" + name.
    bool TMCOP40(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                 const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                 const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName,
                 const QString& pvItemRemark);
    bool WINP50A(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                 const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                 const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName,
                 const QString& pvItemRemark);
    bool WINP35A(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                 const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                 const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName);
    bool XBTP40(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName);
    bool WINP40(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName);
    // Compact designs (an empty `pvPrintCount` counts 0; WINP35_NSP draws one
    // label and prints `pvCount` as passed).
    bool WINP35(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName);
    bool WINP35_NSP(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                    const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                    const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName);
    bool WINP25D(const QVariant& pvCount, const QString& pvItemName, const QVariant& pvPrice,
                 const QString& pvPriceCap, const QString& pvItemNote, const QString& pvCheckNo,
                 const QVariant& pvTotalCount, const QVariant& pvPrintCount, const QString& pvTblName);
    // Price stickers. Errors: box "frmL90_WIN_30S".
    bool WIN_30S(const QVariant& pvCount, const QString& pvItemCode, const QVariant& pvPrice);
    // The item-out label of the row `pRST` stands on, as one document on the
    // printer `vsp` has selected. Errors: record "KDSItemOut_P35".
    bool KDSItemOut_P35(const db::Recordset& pRST);
    // The older label job; it prints and marks nothing (olderlabeljob.h).
    bool PrintP35(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                  const QString& pvPrinter);
    QString GetA1items(db::Recordset& pRST, const QString& pvPrintSNo);

    // The run number of the last label job; 0 before the first.
    qint64 KPortSlipNo() const { return slipNo_; }
    void setKPortSlipNo(qint64 no) { slipNo_ = no; }
    // The current job's bell has sounded or is suppressed.
    bool KPortBellDone() const { return bellDone_; }
    void setKPortBellDone(bool done) { bellDone_ = done; }
    // The order header's remark of the job being printed.
    QString KPortOrderNote() const { return orderNote_; }
    void setKPortOrderNote(const QString& note) { orderNote_ = note; }

    // The print control `vsp` and the settings.
    printdoc::PrintControl& vsp() { return vsp_; }
    const L90Settings& settings() const { return settings_; }
    // Label designs and port writers read the shop remark afresh and keep
    // it here for every later label.
    void setSlipRemark1(const QString& remark) { settings_.SlipRemark1 = remark; }

private:
    void applyPrintDefaults(double marginLeft);
    // Runs `job` under the window's busy guard; a call that arrives while
    // another job runs is refused (false, an error record under `procName`).
    template <typename Job>
    bool exclusive(const QString& procName, const QString& subject, Job&& job);
    bool busy_ = false;

    printdoc::PrintControl vsp_;
    L90Settings settings_;
    bool loaded_ = false;
    qint64 slipNo_ = 0;
    bool bellDone_ = false;
    QString orderNote_;
};

}  // namespace kp::labels
