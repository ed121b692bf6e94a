#pragma once
// The renderer of the kitchen tickets: never shown, created once for
// the process. It owns the print control every ticket and strip is drawn on,
// the settings it reads once when it loads, and the state of the job being
// printed.

#include "platform/db/recordset.h"
#include "platform/printdoc/printcontrol.h"
#include "render/checks/checkhead.h"
#include "render/kportrenderer.h"
#include "render/strips/striprow.h"
#include "render/ticketjob.h"
#include "render/ticketsettings.h"
#include "render/varianttickets.h"

#include <optional>
#include <utility>
#include <vector>

namespace kp::spool {
class Spooler;
}

namespace kp::render {

class TicketRenderer final : public KPortRenderer {
public:
    // On the process spooler.
    TicketRenderer();
    // On the given spooler and printer profiles (tests, benchmarks).
    TicketRenderer(spool::Spooler& spooler, printdoc::PrinterProfiles profiles);
    ~TicketRenderer() override;

    // Reads the settings and prepares the print control, once; a second call
    // does nothing.
    void Load();

    bool PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                    const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem, bool pvPreview,
                    const std::optional<QString>& pvNoSort = std::nullopt) override;
    bool IsPrinterInstalled(const QString& pvPrinter) override;

    // The ESC/POS ticket of a "PRINTESC" port, and of every job the order
    // ticket hands over while KPPrintESC is "Y" (that job runs inside the
    // order ticket's hold): the ticket as one raw job, then one ESC/POS
    // strip per base row. Sets KPortSlipNo and KPortRNos like the order
    // ticket; False when the printer, the header or the rows cannot be had,
    // or a job could not be started or submitted. `pvPreview` is not used:
    // the ESC/POS jobs always go to the printer.
    bool ESCKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                  const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem, bool pvPreview);
    // One ESC/POS strip for `row`, a raw job of its own on the printer the
    // ticket selected; its title ends with " 菜條號: " + `pvPrintSNo`.
    // `dishReturned`: the item row before an add-on row is a return.
    // `pvSplitCount` and `pvCustTotal` are not used. False when the strip
    // could not be started or submitted.
    bool ESCKPortItem(const StripRow& row, bool dishReturned, const QString& pvPrintSNo, int pvSplitCount,
                      const QString& pvCustTotal, const QString& pvKPName);
    // The item-list ticket of a "PLISTITEM" port: every open row of the
    // round, "^" names too, then the counts and the buzzer. Sets
    // KPortSlipNo, the job's KPortTitle and KPortRNos; with `pvPrintList`
    // not "Y" it settles the number and prints nothing. False when the
    // printer, the header or the rows cannot be had, or the document could
    // not be started or submitted. `pvPrintItem` is not used.
    bool PrintListItem(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                       const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem,
                       bool pvPreview);
    // The 58 mm order ticket of a "PLIST58" port, always printed, never
    // followed by strips (`pvPrintList` and `pvPrintItem` are not used).
    // Sets KPortSlipNo (0 when nothing was to print), the job's KPortTitle,
    // KPortOrderNote and KPortBellDone, and KPortRNos. False when the
    // printer, the header or the rows cannot be had, or the ticket could not
    // be started or submitted.
    bool PrintList58(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                     const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem,
                     bool pvPreview);
    // The KDS strip of one item name at one port: the open, unmarked,
    // unchanged rows with a positive quantity and RNo from `pvBeginRNo` to
    // `pvEndRNo` (numbers, or text read as a number), summed per variant,
    // then marked with the strip's number, which `pvKSMark` receives. True
    // also when there was nothing to print; False when the printer or the
    // renderer cannot be had, the strip could not be printed or its rows could
    // not be marked. It leaves KPortSlipNo, KPortTitle and KPortRNos alone.
    // `pvPrintList` and `pvPrintItem` are not used; nothing in the service
    // calls it.
    bool PrintKDSitem(const QString& pvItemName, const QVariant& pvBeginRNo, const QVariant& pvEndRNo,
                      const QString& pvKPort, const QString& pvPrinter, const QString& pvPrintList,
                      const QString& pvPrintItem, QString& pvKSMark);
    // Fixed samples for checking a printer by hand, each one document on
    // `pvKPortDevice`; nothing in the service calls them. A failure shows the
    // error box and answers False with no document left open; a call while
    // a job runs is refused. `pvQty` (101 when not given) numbers the
    // receipt samples and fills their quantity cell.
    bool TestPrintWin7(const QString& pvKPortDevice, std::optional<int> pvQty = std::nullopt);
    bool TestPrint(const QString& pvKPortDevice, std::optional<int> pvQty = std::nullopt);
    // The label sample; a printer not installed under exactly that name gets
    // the box "<name>未安裝" and False, nothing printed.
    bool Test_L90P35(const QString& pvKPortDevice);
    // The ticket variants this renderer offers the dispatcher.
    VariantTickets variantTickets();

    // The check lists ("菜口單") of an order round, or of every open row of
    // the order when the round time is empty; nothing in the service calls
    // them. Each pumps pending events once and then holds the renderer (a call
    // while a job runs is refused); its boxes show once the renderer is free.
    // True when the list printed; False when the printer is not installed,
    // the order or its rows are missing, or the list failed. Without a
    // printer, the registry value OPrinter2.
    bool Print_KList(const QString& pvOrderPID, const QString& pvOrderTime,
                     const std::optional<QString>& pvKPortPrinter = std::nullopt);
    bool Print_KListENG(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPortPrinter);
    bool Print_KList_WK(const QString& pvOrderPID, const QString& pvOrderTime,
                        const std::optional<QString>& pvKPortPrinter = std::nullopt);
    // The second station's list: the departments beginning with
    // `pvListKPType`, numbered in a series of its own.
    bool Print_KList2(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPortPrinter,
                      const QString& pvListKPType);

    // The customer check, the table-change notice and the portion tags;
    // nothing in the service calls them. Each holds the renderer while its
    // document is drawn (a call while a job runs is refused) and pumps
    // events, shows its boxes or its preview only once the renderer is free.
    //
    // The customer check ("結帳單") of `pvCheckNo` on `pvCPrinter`, or, with
    // `pvPreview`, shown in the preview window until the operator closes it.
    // True when drawn to the end; False when the printer is not installed,
    // the check, its items and its room record are missing, or it failed.
    // `Preview` is as it was afterwards; the printer chosen before comes back
    // once the check is drawn.
    bool PrintCheck(const QString& pvCPrinter, const QString& pvCheckNo, bool pvPreview);
    // The notice that an order moved from `pvTblName` to `pvNewTblName`,
    // with the note and the time, then the buzzer unless suppressed. True
    // once the document has ended; False (an error record) otherwise.
    bool PrintChgNote(const QString& pvPrinter, const QString& pvTblName, const QString& pvNewTblName,
                      const QString& pvChgNote);
    // One table tag per portion of the round's kitchen departments, each a
    // job of its own. True also when no tag was due; False (an error record)
    // when an error stopped it.
    bool PrintKListKorvel(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPortPrinter);
    // What the last customer check put into its head.
    const CheckHeadContext& checkHead() const { return checkHead_; }

private:
    friend class CustomerCheck;
    // The check's head at the top of its first page and its foot at
    // `bottomY`; each reports its own error (the record at once, the box
    // with the check's boxes) and returns, and the check goes on.
    void Check_Head(DeferredBoxes& boxes);
    void Check_Tail(DeferredBoxes& boxes, int bottomY);
    int checkHeadRight(int x, const QString& s);
    CheckHeadContext checkHead_;

public:
    // One item strip for the item row `pRST` is on (the customer layouts
    // first, the add-on listing strip under KP_A1PS "Y", the QV strip, else
    // the standard strip): `pvPrintSNo` the number as
    // printed, `pvSplitCount` 0 for the whole quantity or the unit 1, 2, ...
    // The strip marks nothing: the job's `foldedRows` and `foldedRNos` tell
    // the driving which add-on rows it carries. False when the strip did not
    // reach the printer.
    bool PrintKPortShortSize(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                             const QString& pvCustTotal, const QString& pvKPName);
    // The strip that lists the item's add-ons and returns on the item row.
    bool PrintKPortItem_A1PS(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                             const QString& pvCustTotal, const QString& pvKPName);
    // The strip of the QV department's items for the customer "QV": two
    // boxes with QVSlipRemark at the end.
    bool PrintKPortQVSlip(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                          const QString& pvCustTotal, const QString& pvKPName);
    // The customer layouts the standard strip hands over to: "MELVO" (the
    // table name at the top, remark and add-ons on red rows of their own,
    // back on the item row), "WK" (table name and department red at the
    // top, a red remark row) and the strip style "RXT" (no footer, the
    // remark at the end in large type).
    bool PrintKPortItem_2018(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                             const QString& pvCustTotal, const QString& pvKPName);
    bool PrintKPortItem_WK(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                           const QString& pvCustTotal, const QString& pvKPName);
    bool PrintKPortItem_RXT(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                            const QString& pvCustTotal, const QString& pvKPName);
    // The red strip: the whole strip in the red device font; returns, rush
    // calls and unit strips fold no add-ons.
    bool PrintKPortRed(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                       const QString& pvCustTotal, const QString& pvKPName);
    // The long strip (KPLongSize "Y"): `pvSplitCount` is the strip's running
    // number in the job, `pvCustTotal` the round's item count, `pvKPName`
    // the waiter. A set head lists its add-ons and leaves the rows on the
    // last of them.
    bool PrintKPortItem(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                        const QString& pvCustTotal, const QString& pvKPName);
    // The older simple strip: the long strip by table name, at a fixed
    // size, without add-on lines or job log. Nothing selects it.
    bool PrintSortItem(db::Recordset& pRST, const QString& pvPrintSNo, int pvSplitCount,
                       const QString& pvCustTotal, const QString& pvKPName);

    // The label before the table on strips; one customer's strips clear it
    // for the rest of the process.
    QString KPortTableLabel() const { return tableLabel_; }
    void setKPortTableLabel(const QString& label) { tableLabel_ = label; }

    QString KPortFORM() override;
    void setKPortFORM(const QString& form) override;
    qint64 KPortSlipNo() const override { return slipNo_; }
    void setKPortSlipNo(qint64 no) override { slipNo_ = no; }
    const RowsRead& KPortRNos() const override { return rows_; }
    void setKPortRNos(RowsRead rows) override { rows_ = std::move(rows); }
    void setKPortResume(const RoundResume& resume) override { resume_ = resume; }
    bool KPortTicketOnPaper() const override { return ticketOnPaper_; }
    std::vector<qint64> KPortEscStripsOnPaper() const override { return escStripsOnPaper_; }
    std::optional<qint64> KPortEscStripCut() const override { return escStripCut_; }
    std::vector<UnstoredNumber> takeUnstoredNumbers() override { return std::exchange(unstored_, {}); }
    std::vector<UnstoredNumber> takeCutNumbers() override { return std::exchange(cut_, {}); }

    // For the round's jobs: how it continues, its ticket accepted, a strip
    // number on paper the database did not take.
    const RoundResume& resume() const { return resume_; }
    void setTicketOnPaper() { ticketOnPaper_ = true; }
    void setEscStripOnPaper(qint64 rno) { escStripsOnPaper_.push_back(rno); }
    void setEscStripCut(qint64 rno) { escStripCut_ = rno; }
    void keepUnstored(UnstoredNumber n) { unstored_.push_back(std::move(n)); }
    void keepCut(UnstoredNumber n) { cut_.push_back(std::move(n)); }

    // The print control `vsp`, the settings and the running job.
    printdoc::PrintControl& vsp() { return vsp_; }
    const TicketSettings& settings() const { return settings_; }
    TicketJob& job() { return job_; }

private:
    void applyPrintDefaults();
    // Runs `job` under the renderer's hold; a call that arrives while another
    // job runs is refused (false, an error record under `procName`).
    template <typename Job>
    bool exclusive(const QString& procName, const QString& subject, Job&& job);
    // A check list: events pumped, then `job` under the renderer's hold; its
    // boxes after the hold.
    template <typename Job>
    bool checkList(const QString& procName, const QString& subject, Job&& job);

    printdoc::PrintControl vsp_;
    TicketSettings settings_;
    TicketJob job_;
    bool loaded_ = false;
    bool busy_ = false;
    // Set while the order ticket may hand its job to the ESC/POS ticket.
    bool escHandOff_ = false;
    QString form_;
    QString tableLabel_;
    qint64 slipNo_ = 0;
    RowsRead rows_;
    RoundResume resume_;
    bool ticketOnPaper_ = false;
    std::vector<qint64> escStripsOnPaper_;
    std::optional<qint64> escStripCut_;
    std::vector<UnstoredNumber> unstored_;
    std::vector<UnstoredNumber> cut_;

    // One round call from its start to its end: the ticket counts as on
    // paper from the start only when the resume says so, and the resume is
    // used once.
    class RoundCall {
    public:
        explicit RoundCall(TicketRenderer& w) : w_(w) {
            w_.ticketOnPaper_ = w_.resume_.ticketOnPaper.has_value();
            w_.escStripsOnPaper_ = w_.resume_.escStripsOnPaper;
            w_.escStripCut_.reset();
        }
        ~RoundCall() { w_.resume_ = {}; }
        RoundCall(const RoundCall&) = delete;
        RoundCall& operator=(const RoundCall&) = delete;

    private:
        TicketRenderer& w_;
    };
};

}  // namespace kp::render
