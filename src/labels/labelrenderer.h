#pragma once
// The label renderer: never shown, created once for the process. It owns the
// print control every label is drawn on (not the ticket renderer's), the
// label settings it reads once when it loads, and the state of the label
// job in progress.

#include "labels/labelsettings.h"
#include "labels/labelports.h"
#include "labels/labelrun.h"
#include "platform/db/recordset.h"
#include "platform/printdoc/printcontrol.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace kp::spool {
class Spooler;
}

namespace kp::labels {

class LabelDrawer;

class LabelRenderer final : public LabelRun {
public:
    // On the process spooler.
    LabelRenderer();
    // On the given spooler and printer profiles (tests).
    LabelRenderer(spool::Spooler& spooler, printdoc::PrinterProfiles profiles);
    ~LabelRenderer() override;
    LabelRenderer(const LabelRenderer&) = delete;
    LabelRenderer& operator=(const LabelRenderer&) = delete;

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
    // The add-on rows the last label listed ("L90P35" and "WINP40"): the
    // label job gives them the item's number once its labels are accepted.
    const std::vector<qint64>& listedAddOns() const { return listed_; }

    // --- Label designs, price sticker, item-out label and the older label
    // job. Nothing in the service calls them. The designs and the sticker
    // draw into the document their caller began on `vsp` and take no busy
    // guard (see labeldesign.h); the item-out label and the older job are
    // whole jobs under the renderer's guard: a nested call is refused (False,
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
    qint64 KPortSlipNo() const override { return slipNo_; }
    void setKPortSlipNo(qint64 no) override { slipNo_ = no; }
    // The current job's bell has sounded or is suppressed.
    bool KPortBellDone() const { return bellDone_; }
    void setKPortBellDone(bool done) { bellDone_ = done; }
    void setKPortResume(const render::RoundResume& resume) override { resume_ = resume; }
    std::vector<render::UnstoredNumber> takeUnstoredNumbers() override { return std::exchange(unstored_, {}); }
    std::vector<render::UnstoredNumber> takeCutNumbers() override { return std::exchange(cut_, {}); }
    // For the label job: how its round continues, a label number on paper
    // the database did not take.
    const render::RoundResume& resume() const { return resume_; }
    void keepUnstored(render::UnstoredNumber n) { unstored_.push_back(std::move(n)); }
    void keepCut(render::UnstoredNumber n) { cut_.push_back(std::move(n)); }
    // The order header's remark of the job being printed.
    QString KPortOrderNote() const { return orderNote_; }
    void setKPortOrderNote(const QString& note) { orderNote_ = note; }

    // The print control `vsp` and the settings.
    printdoc::PrintControl& vsp() { return vsp_; }
    const LabelSettings& settings() const { return settings_; }
    // Label designs and port writers read the shop remark afresh and keep
    // it here for every later label.
    void setSlipRemark1(const QString& remark) { settings_.SlipRemark1 = remark; }

private:
    void applyPrintDefaults(double marginLeft);
    // Runs `job` under the renderer's busy guard; a call that arrives while
    // another job runs is refused (false, an error record under `procName`).
    template <typename Job>
    bool exclusive(const QString& procName, const QString& subject, Job&& job);
    bool busy_ = false;
    std::vector<qint64> listed_;
    render::RoundResume resume_;
    std::vector<render::UnstoredNumber> unstored_;
    std::vector<render::UnstoredNumber> cut_;

    printdoc::PrintControl vsp_;
    LabelSettings settings_;
    bool loaded_ = false;
    qint64 slipNo_ = 0;
    bool bellDone_ = false;
    QString orderNote_;

    // --- The label job
public:
    // The labels of one order round on `pvPrinter` in the design of
    // `pvKPortType`: one label per item, or per unit of an item ordered more
    // than once, numbered into KSMark; the run number goes to KPortSlipNo.
    // A call that arrives while a job runs (through event pumping) is
    // refused with False and an error record, the running job untouched.
    bool PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                    const QString& pvPrinter, QString& pvKPMark, const QString& pvKPortType) override;
    // The same job with its labels drawn by `drawer` (tests).
    bool PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                    const QString& pvPrinter, const QString& pvKPMark, const QString& pvKPortType,
                    LabelDrawer& drawer);
    const render::RowsRead& KPortRNos() const override { return rows_; }
    void setKPortRNos(render::RowsRead rows) override { rows_ = std::move(rows); }
    // The drawer pulse that sounds the label printer's bell.
    void pulse(const QString& printer);

private:
    spool::Spooler* spooler_ = nullptr;  // nullptr: the process spooler
    render::RowsRead rows_;

    // ---- Label printers on parallel and serial ports, written to directly.
public:
    // Opens the port ("LPTn" or "COMn", any letter case, mapped as the os
    // layer maps ports) for writing and gives its number in `piFNo`. A port
    // that is no such name or cannot be used gets the box "連接埠無法使用:"
    // and False, `piFNo` unchanged; a failing open the box "frmL90_OpenPort".
    bool openport(const QString& pvLPTport, qint16& piFNo);
    // Closes the port under the number; the caller's duty after openport.
    void closeport(qint16 piFNo);
    // The ESC/POS partial cut (1B 69); errors: box "frmL90_CutLabel".
    void CutLabel(qint16 piFNo);
    // Opens no drawer: does nothing.
    void OpenDrawer(const QVariant& pvControlCode);

    // The label writers. Texts are data: their control characters are
    // dropped before anything is measured or sent. True when every copy was
    // sent (none below one copy); False after a box with the writer's name
    // ("frmL90_" and the member's name). The text labels write to the
    // caller's open port and reread the shop remark "SlipRemark1" first.
    bool L90P35(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvPriceCap,
                const QString& pvRemark, qint16 piFNo, const QString& pvCheckNo, int pvTotalCount, int pvPrintCount,
                const QString& pvTblName);
    bool ARGP35(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvPriceCap,
                const QString& pvRemark, qint16 piFNo, const QString& pvCheckNo, int pvTotalCount, int pvPrintCount,
                const QString& pvTblName);
    // The bar-code labels open their port themselves and close it on every
    // path; an unusable port gets the box "連接埠無法使用:" and no bytes.
    bool BL_50X55(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvItemCode,
                  const QString& pvLine1, const QString& pvLine2, const QString& pvLine3, const QString& pvProdDate,
                  const QString& pvEndDate, const QString& pvLPTport);
    bool BL_40x25(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvItemCode,
                  const QString& pvPrinter);
    bool BL_35X25(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvItemCode,
                  const QString& pvLPTport);

private:
    LabelPorts ports_;
};

}  // namespace kp::labels
