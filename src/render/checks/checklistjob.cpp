/*
 * Prints one check list as a fixed series of steps. print() calls run() and turns any exception
 * into a log record or a box and a False result. run() selects the printer, lets readOrder fill
 * the header, note, staff and rows that the later steps use, and opens the document only once
 * there are rows to print. marker_ moves on along the way, so the catch can tell how far the job
 * came.
 */
#include "render/checks/checklistjob.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "foundation/orderaddno.h"
#include "foundation/params.h"
#include "foundation/textlog.h"
#include "platform/core/notifier.h"
#include "platform/os/program.h"
#include "platform/settings/registry.h"
#include "platform/text/numbers.h"
#include "render/checks/checklistquery.h"
#include "render/checks/listtimes.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"

namespace kp::render {
namespace {

const QString kY = QStringLiteral("Y");

}  // namespace

// The renderer, its control, its settings and the box list are held by reference and must outlive
// the job; the profile and the arguments are the job's own.
CheckListJob::CheckListJob(TicketRenderer& renderer, DeferredBoxes& boxes, CheckListProfile profile, CheckListArgs args)
    : w_(renderer),
      vsp_(renderer.vsp()),
      s_(renderer.settings()),
      boxes_(boxes),
      p_(std::move(profile)),
      a_(std::move(args)) {}

bool CheckListJob::print() {
    try {
        return run();
    } catch (...) {
        // Taken before the clean-up, so that what is reported is the failure that led here.
        const ErrorValue error = currentError();
        // A document left open would refuse every later ticket of the renderer.
        abandonDocument(vsp_);
        // With markerInErrors, a standard list that fails in the remark step of drawClosing is
        // filed as "Print_KList33.".
        const QString name = p_.procName + (p_.markerInErrors ? marker_ : QString());
        if (p_.silentErrors)
            WriteErrLog(name, error);
        else
            boxes_.error(name, error);
        return false;
    }
}

bool CheckListJob::run() {
    marker(QStringLiteral("00"));
    vsp_.setDevice(a_.printer);
    // Assigned anew for each list, so a value left by an earlier ticket cannot decide about this
    // list's bell; drawClosing hands it to ringBell.
    w_.job().KPortBellDone =
        settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkNoBell")) == kY ||
        a_.printer == QStringLiteral("CPrinter");

    // Both refusals return before startDocument, so no document is left open. A missing header
    // shows a box; missing rows are at most logged.
    switch (readOrder()) {
    case Read::NoHeader:
        boxes_.message(QStringLiteral("無法讀取點單資料"), mb::OKOnly | mb::Critical);
        return false;
    case Read::NoRows:
        if (p_.textLog) WriteLog(QStringLiteral("沒有K部門點單:") + a_.orderPID + u'/' + a_.orderTime);
        return false;
    case Read::Rows:
        break;
    }

    startDocument();
    numberList();
    const QString title = titleText();
    marker(QStringLiteral("02."));
    if (p_.head == CheckListProfile::Head::Melvo) {
        drawMelvoTitle(title);
    } else {
        drawTitle(title);
    }
    drawOrderNote();
    drawHeaderLines();
    drawColumnHeading();
    drawRows();
    drawClosing();

    marker(QStringLiteral("35."));
    // The document has ended by now: no row of this list gets this border, but the renderer's
    // shared control keeps it.
    vsp_.setTableBorder(4);
    if (p_.textLog) WriteLog(QStringLiteral("列印菜口單:") + a_.orderPID + u'/' + a_.orderTime);
    return true;
}

CheckListJob::Read CheckListJob::readOrder() {
    OrderRoundReader reader(requireCN(), gSQLLen);
    const std::optional<OrderHeader> header = reader.header(a_.orderPID);
    if (!header) return Read::NoHeader;
    header_ = *header;
    orderNote_ = header_.Remark;
    // A note "桌數:3" with the partner tables A1 and A2 becomes "桌數:3/A1/A2"; a note that begins
    // otherwise stays as it is.
    if (orderNote_.left(3) == QStringLiteral("桌數:"))
        for (const QString& table : reader.partnerTables(header_.TblName, false)) orderNote_ += u'/' + table;
    // An area number that is empty or not a number names no area.
    if (text::isNumeric(header_.AreaNoText)) areaRemark_ = reader.areaRemark(text::toNumber(header_.AreaNoText));

    const BoundQuery q = checkListItemQuery({s_.KPSortByType, p_.groupedModes, p_.itemCodeInII, p_.deptPrefix},
                                            a_.orderPID, a_.orderTime);
    if (p_.textLog && s_.KPSortByType == QStringLiteral("II")) WriteLog(statementWithValues(q));
    db::Recordset items = reader.query(q);
    if (items.recordCount() == 0 || items.eof()) return Read::NoRows;
    // One staff entry stands for the whole list, that of the first row in the mode's sort order,
    // so it is read while the set is still on that row.
    staff_ = items.field(QStringLiteral("OrderUserID")).text();
    rows_ = readItemRows(items);
    return Read::Rows;
}

void CheckListJob::startDocument() {
    marker(QStringLiteral("01.Start"));
    vsp_.setDocName(p_.docTag + QStringLiteral("[出單機_") + a_.printer + QStringLiteral("][桌次_") + header_.OrderPID +
                    QStringLiteral("] 時間: ") + a_.orderTime);
    vsp_.StartDoc();
    vsp_.setFontName(QStringLiteral("Arial"));
}

void CheckListJob::numberList() {
    // A whole order is not a round: it takes no number of the series.
    if (a_.orderTime.isEmpty()) {
        number_ = QStringLiteral("0000");
        return;
    }
    qint64 n = 0;
    // A series value of 7 gives "0007". If the series fails, the list still prints, numbered
    // "9999", and the failure goes to the log.
    if (getXXNo(p_.seriesCode, gOPDateYMD, n, &gTemp)) {
        number_ = text::zeroPad(static_cast<double>(n), 4);
        return;
    }
    gMsg = QStringLiteral("菜口單自動跳號錯誤:") + gOPDateYMD;
    WriteAPLog(os::programName(), QStringLiteral("GetNextXXNo"), gMsg);
    number_ = QStringLiteral("9999");
}

// The first rule that applies wins: the time plus the last character of the order number, the
// table name, the later-round title, the plain order number. Order A12 with the ordinal 2 reads
// "加點:A12 +2"; an empty ordinal falls through to "A12".
QString CheckListJob::titleText() {
    if (HideCheckNo == kY) {
        const QString& time = header_.BillTime.isEmpty() ? a_.orderTime : header_.BillTime;
        return hhmm(time) + a_.orderPID.right(1);
    }
    if (s_.chkNoSeqNo == kY) return header_.TblName;
    if (p_.addOnRoundTitle && s_.PrintOrderAddNo == kY) {
        const QString ordinal = getOrderAddNo(a_.orderPID, a_.orderTime);
        if (!ordinal.isEmpty()) return QStringLiteral("加點:") + a_.orderPID + QStringLiteral(" +") + ordinal;
    }
    return a_.orderPID;
}

void CheckListJob::drawClosing() {
    marker(QStringLiteral("31."));
    // Only a short list is stretched: with a minimum of 2500, a position of 1800 moves down to
    // 2500 and one of 3100 stays.
    if (p_.minLength && vsp_.CurrentY() < s_.KPListMinLen) vsp_.setCurrentY(qRound(s_.KPListMinLen));
    ruleAcross();
    vsp_.setFontSize(12);
    if (p_.countNotBold) vsp_.setFontBold(false);
    vsp_.setCurrentY(vsp_.CurrentY() + 50);
    vsp_.Paragraph(p_.countText.arg(itemCount_));
    vsp_.setCurrentX(qRound(s_.TMXLT) + 50);
    vsp_.setCurrentY(vsp_.CurrentY() + 100);

    marker(QStringLiteral("32."));
    if (s_.KPAddTblName == kY) {
        vsp_.setFontSize(14);
        vsp_.setFontBold(true);
        vsp_.Paragraph(QString());
        vsp_.Paragraph(a_.orderPID);
    }
    vsp_.setFontName(QStringLiteral("Arial"));
    vsp_.setFontSize(12);
    vsp_.setTextAlign(6);
    vsp_.Text(gOPDate + QStringLiteral("\r\n"));

    marker(QStringLiteral("33."));
    // Prints only if the profile names a footer font and the setting holds a text.
    if (p_.footerFont && !s_.KListRemark.isEmpty()) {
        vsp_.setFontName(*p_.footerFont);
        vsp_.setFontSize(12);
        vsp_.setFontBold(false);
        vsp_.setTextAlign(6);
        vsp_.Paragraph(s_.KListRemark);
    }

    marker(QStringLiteral("34."));
    vsp_.setFontBold(false);
    // Must stay ahead of EndDoc, while the document is still open.
    ringBell(vsp_, w_.job().KPortBellDone);
    vsp_.EndDoc();
}

// Starts at the rounded left margin: with TMXLT 99.6 and a line width of 3700 the rule runs from
// 100 to 3800.
void CheckListJob::ruleAcross() {
    const int x = qRound(s_.TMXLT);
    vsp_.DrawLine(x, vsp_.CurrentY(), x + s_.KPortLineWidth, vsp_.CurrentY());
}

// Either source is enough, so the setting cannot bring amounts back into a layout that excludes
// them.
bool CheckListJob::noAmounts() const { return p_.noAmounts || s_.chkKListNoAmt == kY; }

double CheckListJob::rowFontSize() const {
    // A size of 0 or less would draw invisible rows and still report them
    // printed: such rows take the size a missing setting gives.
    if (s_.KPListFontSize > 0) return s_.KPListFontSize;
    return noAmounts() ? 13 : 12;
}

// A layout without customerBranches gets False for every code, even when CustApp matches.
bool CheckListJob::customer(const char* code) const {
    return p_.customerBranches && CustApp == QLatin1String(code);
}

}  // namespace kp::render
