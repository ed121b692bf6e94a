/*
 * Prints the item list of one order round and port. print() selects the printer, reads header and
 * rows, settles the slip number and title, and draws the document only when the list is wanted;
 * the later steps use what the earlier ones left in the members. The recordset is kept after its
 * rows are copied out, because the stored mark and the row numbers are read from it later. Number,
 * title and row numbers are also handed to the renderer.
 */
#include "render/variants/listitemticket.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/os/clock.h"
#include "platform/printdoc/fontface.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/papernumber.h"
#include "render/printstep.h"
#include "render/ticket/portslipseries.h"
#include "render/ticket/ticketbodydrawing.h"
#include "render/ticket/tickettexts.h"
#include "render/variants/listitemrows.h"
#include "render/variants/onedocument.h"
#include "render/variants/printerchoice.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintListItem");
const QString kArial = QStringLiteral("Arial");
const QString kCrLf = QStringLiteral("\r\n");
const QString kRowFormat = QStringLiteral("<2850|^800");
constexpr double kRowSize = 14;

// The notice line that turns the printer red before a return or rush row,
// and the blank line that turns it black again and gives its room back.
const ColorSwitch kNotice{255, printdoc::kFont8cpiRed, kRowSize, QStringLiteral("  ..<<通知>>.. "), 0};
const ColorSwitch kBackToBlack{0, printdoc::kFont8cpi, kRowSize, QString(10, u' '), 250};

// The notice constants carry a printer font of their own, so the row font is put back after each
// colour switch.
void rowFont(printdoc::PrintControl& vsp) {
    vsp.setFontName(kArial);
    vsp.setFontSize(kRowSize);
}

}  // namespace

ListItemTicket::ListItemTicket(TicketRenderer& renderer, ListItemArgs args)
    : w_(renderer), vsp_(renderer.vsp()), a_(std::move(args)) {}

bool ListItemTicket::print() {
    printStep(kProc, [&] { vsp_.setPreview(a_.pvPreview); });
    if (!selectVariantPrinter(w_, a_.pvPrinter, kProc) || !readRound() || !numberAndTitle()) return false;
    // Number, title and row numbers are settled by now, so a call without the list still leaves
    // them in the renderer and reports success.
    if (a_.pvPrintList != QStringLiteral("Y")) return true;
    return ticket();
}

bool ListItemTicket::readRound() {
    std::optional<OrderRoundReader> reader;
    std::optional<OrderHeader> header;
    // A failure in either line leaves header empty, which the check below turns into false.
    printStep(kProc, [&] {
        reader.emplace(requireCN(), gSQLLen);
        header = reader->header(a_.pvOrderPID);
    });
    if (!header) {
        // A lost connection is an outage, not a missing order.
        if (!connectionLost()) WriteLog(QStringLiteral("無法讀取點單主檔:") + a_.pvOrderPID);
        return false;
    }
    header_ = *header;
    printStep(kProc, [&] {
        const RoundKeys keys{a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort};
        const bool byType = w_.settings().KPSortByType == QStringLiteral("Y");
        items_ = reader->query(allRoundRowsQuery(keys, byType));
        rows_ = readItemRows(items_);
        // Rows sorted by type have lost their neighbours, so the round is read again in list order
        // for matching add-ons to their dishes.
        if (byType) {
            db::Recordset listed = reader->query(allRoundRowsQuery(keys, false));
            listOrder_ = readItemRows(listed);
        }
    });
    if (rows_.empty()) {
        WriteLog(QStringLiteral("無法讀取點單明細檔:") + a_.pvOrderPID + u'/' + a_.pvOrderTime);
        return false;
    }
    return true;
}

bool ListItemTicket::numberAndTitle() {
    QString mark;
    printStep(kProc, [&] { mark = storedMark(items_); });
    // A mark already stored makes this a reprint: 0012 gives number 12 and a title ending in
    // 補印單-0012, and no new number is drawn. Without a mark, a drawn 7 gives 出菜單-0007.
    if (!mark.isEmpty()) {
        printStep(kProc, [&] { number_ = text::wholeNumber(text::toNumber(mark)); });
        title_ = a_.pvKPort + QStringLiteral("補印單-") + mark;
    } else {
        const NumberSeries series = ListItemSeries(a_.pvKPort, gOPDateYMD);
        const std::optional<qint64> drawn = drawPortNumber(series.NoCode, series.NoBy, a_.pvKPort);
        // Returns before the renderer is given a number or a title.
        if (!drawn) return false;
        number_ = *drawn;
        title_ = a_.pvKPort + QStringLiteral("出菜單-") + text::zeroPad(static_cast<double>(number_), 4);
    }
    w_.setKPortSlipNo(number_);
    w_.job().KPortTitle = title_;
    printStep(kProc, [&] { w_.setKPortRNos(readRNos(items_)); });
    return true;
}

bool ListItemTicket::ticket() {
    // rows() runs first and its counts feed the footer. The callback is not called when the
    // document cannot be started.
    return printOneDocument(vsp_, kProc, title_ + QStringLiteral(" ->") + a_.pvOrderPID, [&] {
        heading();
        footer(rows());
    });
}

void ListItemTicket::heading() {
    printStep(kProc, [&] {
        vsp_.setLineSpacing(110);
        setIntegerSetting(vsp_, 50);
        vsp_.setTextAlign(6);
    });
    os::clock().doEvents();
    printStep(kProc, [&] {
        vsp_.setFontSize(10);
        vsp_.setFontBold(false);
        vsp_.Text(a_.pvKPort + u'-' + text::zeroPad(static_cast<double>(number_), 4) +
                  QStringLiteral("                 點單時間: ") + hoursMinutes(a_.pvOrderTime) + kCrLf);
    });
    printStep(kProc, [&] {
        vsp_.setCurrentY(vsp_.CurrentY() + 50);
        ruleLine(vsp_, w_.settings().KPortLineWidth);
        vsp_.setTableBorder(0);
        vsp_.setCurrentY(vsp_.CurrentY() + 50);
    });
    // The rows get wider settings than the heading: 150 and 70 after 110 and 50.
    printStep(kProc, [&] {
        vsp_.setLineSpacing(150);
        setIntegerSetting(vsp_, 70);
        vsp_.setTableBorder(0);
        vsp_.setTextAlign(6);
        vsp_.setFontSize(kRowSize);
        vsp_.setFontBold(false);
    });
}

ListItemBody ListItemTicket::rows() {
    const ListItemBody body =
        buildListItemRows(rows_, text::rawSafe(header_.TblName), listOrder_ ? &*listOrder_ : nullptr);
    for (const ListItemLine& line : body.lines) {
        // Such a line has no cells, so it must not reach AddTableRows.
        if (line.rule) {
            printStep(kProc, [&] { drawRuleRow(vsp_, w_.settings().KPortLineWidth); });
            continue;
        }
        if (line.red) printStep(kProc, [&] {
                colorSwitch(vsp_, kNotice);
                rowFont(vsp_);
            });
        printStep(kProc, [&] { vsp_.AddTableRows(kRowFormat, {}, {line.cells}); });
        // Without this step the rows after a red line would print red too.
        if (line.red) printStep(kProc, [&] {
                colorSwitch(vsp_, kBackToBlack);
                rowFont(vsp_);
            });
    }
    return body;
}

// Both figures count rows, not quantities. A dish with quantity 3, one set part and one add-on
// with quantity 1 each give 1 and 3.
void ListItemTicket::footer(const ListItemBody& body) {
    printStep(kProc, [&] {
        ruleLine(vsp_, w_.settings().KPortLineWidth);
        vsp_.setFontSize(12);
        vsp_.setTextAlign(6);
        vsp_.Text(QStringLiteral("總項次: ") + QString::number(body.itemCount) + QStringLiteral(" 總數: ") +
                  QString::number(body.positiveCount) + kCrLf);
        vsp_.setCurrentY(vsp_.CurrentY() + 100);
    });
    // Every item-list ticket calls the kitchen, whatever the buzzer switch.
    printStep(kProc, [&] {
        // A local flag that starts false, where the 58 mm ticket passes the job's own, so a bell
        // recorded in the job has no effect here.
        bool bellDone = false;
        ringBell(vsp_, bellDone);
        vsp_.setFontName(kArial);
    });
}

}  // namespace kp::render
