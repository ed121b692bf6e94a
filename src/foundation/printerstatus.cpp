#include "foundation/printerstatus.h"

#include "foundation/printerstatusbits.h"
#include "platform/spool/processspooler.h"
#include "platform/spool/spooler.h"

#include <array>

namespace kp {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Printer-status bits in the order both builders test them, with the text
// of each ("" where the builder has none). The blanks are part of the texts.
struct StatusText {
    quint32 bit;
    const char16_t* problem;  // PrnStatusText
    const char16_t* report;   // PrnStatusLine
};
constexpr std::array<StatusText, 23> kStatusTexts{{
    {prn::BUSY, u"忙碌中  ", u"忙碌中  "},
    {prn::DOOR_OPEN, u"印表機蓋被打開  ", u"印表機蓋被打開  "},
    {prn::ERROR, u"印表機錯誤  ", u"印表機錯誤  "},
    {prn::INITIALIZING, u"初始化中  ", u"初始化中  "},
    {prn::IO_ACTIVE, u"I/O Active  ", u"I/O Active  "},
    {prn::MANUAL_FEED, u"手動送紙 ", u"手動送紙 "},
    {prn::NO_TONER, u"無碳粉  ", u"無碳粉  "},
    {prn::NOT_AVAILABLE, u"無法使用 (未正確連接或電源關閉)  ", u"無法使用 (未正確連接或電源關閉)  "},
    {prn::OFFLINE, u"離線  ", u"離線  "},
    {prn::OUT_OF_MEMORY, u"記憶體不足  ", u"記憶體不足  "},
    {prn::OUTPUT_BIN_FULL, u"Output Bin Full  ", u"Output Bin Full  "},
    {prn::PAGE_PUNT, u"Page Punt  ", u"Page Punt  "},
    {prn::PAPER_JAM, u"卡紙  ", u"卡紙  "},
    {prn::PAPER_OUT, u"缺紙  ", u"Paper Out  "},
    {prn::PAPER_PROBLEM, u"Page Problem  ", u"Page Problem  "},
    {prn::PAUSED, u"暫停  ", u"Paused  "},
    {prn::PENDING_DELETION, u"Pending Deletion  ", u"Pending Deletion  "},
    {prn::PRINTING, u"", u"Printing  "},
    {prn::PROCESSING, u"", u"Processing  "},
    {prn::TONER_LOW, u"", u"Toner Low  "},
    {prn::USER_INTERVENTION, u"User Intervention  ", u"User Intervention  "},
    {prn::WAITING, u"等待中  ", u"等待中  "},
    {prn::WARMING_UP, u"熱機中  ", u"熱機中  "},
}};

// Job-status bits of the report, in its order.
struct JobText {
    quint32 bit;
    const char* text;
};
constexpr std::array<JobText, 7> kJobTexts{{
    {jobst::SPOOLING, "Spooling  "},
    {jobst::OFFLINE, "Off line  "},
    {jobst::PAUSED, "Paused  "},
    {jobst::ERROR, "Error  "},
    {jobst::PAPEROUT, "Paper Out  "},
    {jobst::PRINTING, "Printing  "},
    {jobst::USER_INTERVENTION, "User Intervention Needed  "},
}};

// Status numbers are shown as the signed 32-bit values they were.
QString signedText(quint32 n) { return QString::number(static_cast<qint32>(n)); }

// What stops the head of the queue, as QueryPrinterState names it.
QString headJobText(quint32 status) {
    if (status & jobst::OFFLINE) return QStringLiteral("Off Line");
    if (status & jobst::PAUSED) return QStringLiteral("Paused");
    if (status & jobst::ERROR) return QStringLiteral("Error");
    if (status & jobst::PAPEROUT) return QStringLiteral("Paper Out");
    return {};
}

QString jobStatusText(quint32 status) {
    if (status == 0) return QStringLiteral("Ready!  ") + kCrLf;
    QString text;
    for (const JobText& t : kJobTexts)
        if (status & t.bit) text += QLatin1String(t.text);
    return text.isEmpty() ? QStringLiteral("Unknown Status of ") + signedText(status) : text;
}

QString printerPart(const spool::PrinterInfo& p) {
    return PrnStatusLine(printerStatusBits(p)) +                          //
           QStringLiteral("印表機名稱 = ") + PtrToString(p.name) + kCrLf +       //
           QStringLiteral("印表機驅動名稱 = ") + PtrToString(p.makeAndModel) + kCrLf +
           QStringLiteral("印表機端口 = ") + PtrToString(p.deviceUri) + kCrLf +  //
           QStringLiteral("pLocation = ") + PtrToString(p.location) + kCrLf +  //
           QStringLiteral("pComment = ") + PtrToString(p.info) + kCrLf +       //
           // The print server keeps no security descriptor with a queue.
           QStringLiteral("pSecurityDescriptor = ") + PtrToString({}) + kCrLf;
}

// One block of the job part. The server's message on the job, which a
// Windows driver would have put in place of the status, follows it.
QString jobBlock(const spool::JobInfo& job) {
    QString block = QStringLiteral("Job ID = ") + QString::number(job.id) + kCrLf +  //
                    QStringLiteral("Total Pages = ") + QString::number(job.pages) + kCrLf +
                    jobStatusText(jobStatusBits(job.state)) + kCrLf;
    if (!job.message.isEmpty()) block += job.message + kCrLf;
    return block;
}

}  // namespace

QString PrnStatusText(quint32 status) {
    QString text;
    for (const StatusText& t : kStatusTexts)
        if (status & t.bit) text += QString::fromUtf16(t.problem);
    return text;
}

QString PrnStatusLine(quint32 status) {
    if (status == 0) return QStringLiteral("印表機狀態 = 備妥") + kCrLf;
    QString text;
    for (const StatusText& t : kStatusTexts)
        if (status & t.bit) text += QString::fromUtf16(t.report);
    if (text.isEmpty()) text = QStringLiteral("Unknown Status of ") + signedText(status);
    return QStringLiteral("印表機狀態 = ") + text + kCrLf;
}

QString CutAtNull(QString& text) {
    const qsizetype at = text.indexOf(QChar(u'\0'));
    if (at >= 0) text.truncate(at);
    return text;
}

QString PtrToString(const QString& value) {
    QString text = value;
    return text.isEmpty() ? QStringLiteral(" ") : CutAtNull(text);
}

QString QueryPrinterState(const QString& psPrinter) { return QueryPrinterState(psPrinter, spool::spooler()); }

QString QueryPrinterState(const QString& psPrinter, const spool::Spooler& spooler) {
    const auto printer = spooler.printerInfo(psPrinter);
    // A print server that does not answer holds up every printer's work.
    if (!printer) return spooler.serverLost() ? QStringLiteral("列印伺服器無法連線") : QString();
    QList<spool::JobInfo> queued = spooler.jobs(psPrinter);
    // A job held without a document (a Create-Job whose document never
    // came, whoever made it) holds nothing up: the server prints the jobs
    // behind it, and it goes once cleaned up.
    queued.removeIf([](const spool::JobInfo& j) { return j.state == spool::JobState::Held && j.documents == 0; });
    // A printer with a problem but nothing waiting holds nothing up.
    if (queued.isEmpty()) return {};
    if (const QString text = PrnStatusText(printerStatusBits(*printer)); !text.isEmpty()) return text;
    // The server's message on a job never stands in for the job's status
    // here, so a printer that is down is never hidden behind it.
    return headJobText(jobStatusBits(queued.front().state));
}

QString PrinterReport(const QString& psPrinter, QString& psInfo, QString& psJobs) {
    return PrinterReport(psPrinter, psInfo, psJobs, spool::spooler());
}

QString PrinterReport(const QString& psPrinter, QString& psInfo, QString& psJobs, const spool::Spooler& spooler) {
    const auto printer = spooler.printerInfo(psPrinter);
    if (!printer) {
        // A spooler that keeps no status failed by not finding the printer.
        const int code = spooler.lastErrorCode() ? spooler.lastErrorCode() : spool::kIppNotFound;
        return QStringLiteral("無法開啟印表機 ") + psPrinter + QStringLiteral(", 錯誤代碼: ") + QString::number(code);
    }
    psInfo = printerPart(*printer);
    const QList<spool::JobInfo> queued = spooler.jobs(psPrinter);
    if (spooler.lastErrorCode() >= spool::kIppFirstError)
        return QStringLiteral(" > EnumJobs Failed on second call! <  Error = ") + QString::number(spooler.lastErrorCode());
    if (queued.isEmpty()) {
        psJobs = QStringLiteral("No Print Jobs!");
        return {};
    }
    for (const spool::JobInfo& job : queued) psJobs += jobBlock(job);
    return {};
}

}  // namespace kp
