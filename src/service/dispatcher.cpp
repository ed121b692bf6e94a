#include "service/dispatcher.h"

#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/os/clock.h"
#include "platform/os/stopsignals.h"
#include "foundation/sqlbind.h"
#include "platform/spool/processspooler.h"
#include "service/closedrounds.h"
#include "service/kpmark.h"
#include "service/roundrecords.h"
#include "service/variantcall.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <utility>

namespace kp::service {
namespace {

const QString kProc = QStringLiteral("ScanKPortOrder");
const QString kY = QStringLiteral("Y");

// A failure of one step is recorded and the scan goes on with the next
// step of the same group; a renderer call that fails so counts as False.
template <typename F>
bool guarded(F&& call) {
    try {
        return call();
    } catch (...) {
        WriteErrLog(kProc);
        return false;
    }
}

QString sendType(const QString& port) { return port + QStringLiteral("送廚"); }

QString roundKey(const QueueGroup& g) { return g.OrderPID + u'\x1f' + g.OrderTime + u'\x1f' + g.KPort; }

// What a renderer call prints, named for the text log should the print
// server lose a job of it; for the call's life.
class PieceName {
public:
    explicit PieceName(const QString& name) { spool::spooler().setPiece(name); }
    ~PieceName() { spool::spooler().setPiece({}); }
    PieceName(const PieceName&) = delete;
    PieceName& operator=(const PieceName&) = delete;
};

QString jobKey(const spool::CutJob& job) { return job.printer + u'#' + QString::number(job.id); }

// The service prints the round by itself.
render::RoundResume continuing() {
    render::RoundResume r;
    r.continues = true;
    return r;
}

}  // namespace

Dispatcher::Dispatcher(db::Connection& cn, Renderers renderers, InstalledCheck isInstalled, LogSink writeFGLog,
                       os::Clock& clock)
    : cn_(&cn),
      marks_(cn),
      renderers_(renderers),
      isInstalled_(std::move(isInstalled)),
      writeFGLog_(std::move(writeFGLog)),
      clock_(&clock) {}

Dispatcher::~Dispatcher() {
    guarded([&] {
        QStringList unwritten;
        if (const QString numbers = marks_.unwrittenText(); !numbers.isEmpty()) unwritten << numbers;
        for (const auto& [key, paper] : papers_)
            if (const QString mark = paper.markOnPaper(); !mark.isEmpty())
                unwritten << roundName(paper.round) + QStringLiteral(" 送廚單號:") + mark;
        if (!unwritten.isEmpty())
            WriteLog(QStringLiteral("程式結束, 已印出但未寫入資料庫的編號:") + unwritten.join(QStringLiteral("; ")));
        return true;
    });
    guarded([&] {
        saveRecords();
        return true;
    });
}

void Dispatcher::setRecordFile(QString path, QString database) {
    recordPath_ = std::move(path);
    recordDatabase_ = std::move(database);
}

void Dispatcher::saveRecords() {
    if (recordPath_.isEmpty()) return;
    RoundRecords records{marks_.pendingMarks(), marks_.pendingNumbers(), {}, {}};
    for (const auto& [key, paper] : papers_) records.rounds.push_back(paper);
    // The cut jobs not yet asked about, with the pieces they cut.
    for (const spool::CutJob& job : spool::spooler().cutJobs()) {
        const auto piece = cutPieces_.find(jobKey(job));
        records.cutJobs.push_back({job, piece == cutPieces_.end() ? std::nullopt : std::optional(piece->second)});
    }
    // Their jobs would wait without a document in the server until cleaned
    // up at the next start.
    for (const spool::UnansweredCreate& job : spool::spooler().unansweredCreates())
        records.unansweredCreates.push_back(job);
    if (records.empty()) return;
    saveRoundRecords(recordPath_, recordDatabase_, records);
}

void Dispatcher::restoreRecords() {
    if (recordPath_.isEmpty() || !QFileInfo::exists(recordPath_)) return;
    QString why;
    std::optional<RoundRecords> records = loadRoundRecords(recordPath_, recordDatabase_, why);
    if (!records) {
        // Never used in part: its rounds print as they would without it.
        const QString aside = setAsideRoundRecords(recordPath_, clock_->now());
        WriteLog(QStringLiteral("上次結束時保存的送廚記錄無法使用, 已改名為:") +
                 (aside.isEmpty() ? QStringLiteral("(無法改名)") : aside) + QStringLiteral(", 原因:") + why);
        return;
    }
    dropClosedRounds(*cn_, *records);
    marks_.restore(std::move(records->marks), std::move(records->numbers));
    // Asked about before the first round prints.
    QList<spool::CutJob> cut;
    for (CutJobRecord& r : records->cutJobs) {
        cut << r.job;
        if (r.piece) cutPieces_[jobKey(r.job)] = std::move(*r.piece);
    }
    spool::spooler().keepCutJobs(cut);
    spool::spooler().keepUnansweredCreates(
        QList<spool::UnansweredCreate>(records->unansweredCreates.begin(), records->unansweredCreates.end()));
    for (RoundPaper& paper : records->rounds) {
        const QueueGroup round = paper.round;
        keepPaper(round, std::move(paper));
    }
    // Everything is written or kept in memory now: a later stop saves what
    // is still kept.
    QFile::remove(recordPath_);
    writeUnwrittenMarks();
}

bool Dispatcher::ScanKPortOrder(OrderQueue& queue, const std::vector<KitchenPort>& ports,
                                const DispatchSettings& settings, const std::function<bool()>& stopBeforeNext) {
    if (!writeUnwrittenMarks()) return false;
    if (!printServerAnswers()) return false;
    if (!settleUnansweredCreates()) return false;
    if (!settleCutJobs()) return false;
    if (!settleWatchedJobs()) return false;
    // Numbers of strips the server held were kept: written before anything
    // prints.
    if (!writeUnwrittenMarks()) return false;
    const int start = queue.firstPending();
    if (start < 1) return false;
    queue_ = &queue;
    ports_ = &ports;
    settings_ = &settings;
    clock_->sleepMs(100);
    clock_->doEvents();
    for (int row = start; row <= queue.lastRow(); ++row) {
        // A stop signal lets the round in flight finish, then no other round
        // starts.
        if ((stopBeforeNext && stopBeforeNext()) || os::stopRequested() || marks_.pending() || outage()) break;
        if (queue.result(row).isEmpty()) {
            try {
                dispatch(row);
            } catch (...) {
                WriteErrLog(kProc);
            }
            notePrintServerLost();
        }
        clock_->doEvents();
    }
    queue_ = nullptr;
    ports_ = nullptr;
    settings_ = nullptr;
    return true;
}

void Dispatcher::dispatch(int row) {
    const QueueGroup g = queue_->group(row);
    if (g.KPort.isEmpty()) {
        queue_->setResult(row, kNoPortMark);
        return;
    }
    if (const std::optional<QString> mark = markedByEarlierGroup(g)) {
        queue_->setResult(row, *mark);
        return;
    }
    if (cn_->lost()) return;
    if (isBroadcastPort(g.KPort)) {
        broadcast(row, g);
        return;
    }
    const KitchenPort* p = findKitchenPort(*ports_, g.KPort);
    if (!p) {
        queue_->setResult(row, kUnknownPortMark);
        notePortOnce(g.KPort, QStringLiteral("送廚出口不在廚房印表機設定(KPORT), 新增的出口於下次啟動時載入:") + g.KPort, g);
        return;
    }
    const KitchenPort port = *p;  // the grid may be reloaded while events are pumped
    switch (const PortKind kind = portKindOf(port.KPortType)) {
        case PortKind::Ticket:
        case PortKind::TicketTwice:
        case PortKind::PList:
            ticketPort(row, g, port, kind);
            break;
        case PortKind::PList58:
        case PortKind::PrintEsc:
        case PortKind::PListItem:
            variantPort(row, g, port, kind);
            break;
        case PortKind::Label:
            labelPort(row, g, port);
            break;
        case PortKind::Other:
            // Stays pending, looked at again at every scan.
            notePortOnce(port.KPort,
                         QStringLiteral("送廚出口的印表機型無法列印, 保留待印:") + port.KPort + u'(' + port.KPortType + u')', g);
            break;
    }
}

void Dispatcher::broadcast(int row, const QueueGroup& g) {
    // The later targets print under the first printed ticket's number, and
    // the round is marked only once every target has been tried: a crash in
    // between prints the broadcast again everywhere rather than leave a
    // station without it. An outage keeps the targets done for after it.
    const QString key = roundKey(g);
    RoundPaper paper = takePaper(g);
    const std::vector<KitchenPort> targets = *ports_;
    for (const KitchenPort& target : targets) {
        if (!takesBroadcast(target) || paper.targetsDone.count(target.KPortName)) continue;
        render::RoundResume resume;
        resume.copyOf = paper.mark;
        bool ok = false;
        {
            // A broadcast that keeps failing tells why once, not at every
            // target and scan.
            std::optional<TextLogQuiet> quiet;
            if (quietBroadcasts_.count(key)) quiet.emplace();
            ok = printRound(
                g, resume,
                [&] {
                    return renderers_.tmSlip->PrintKPort(g.OrderPID, g.OrderTime, g.KPort, target.KPortName, kY,
                                                         QString(), false);
                },
                TicketRole::Target, target.KPortName);
        }
        if (!ok) {
            if (outage()) {
                keepPaper(g, std::move(paper));
                return;
            }
            quietBroadcasts_.insert(key);
            continue;
        }
        paper.targetsDone.insert(target.KPortName);
        if (paper.mark.isEmpty()) {
            paper.mark = formatMark(renderers_.tmSlip->KPortSlipNo());
            paper.rows = renderers_.tmSlip->KPortRNos();
        }
    }
    // No target printed: tried again at the next scan.
    if (paper.mark.isEmpty()) return;
    quietBroadcasts_.erase(key);
    markGroup(row, g, paper.mark, paper.rows);
}

void Dispatcher::ticketPort(int row, const QueueGroup& g, const KitchenPort& p, PortKind kind) {
    const Route r = chooseTicketPrinter(p);
    std::optional<QString> noSort;
    if (kind == PortKind::Ticket) noSort = QString();
    if (kind == PortKind::PList) noSort = kY;

    RoundPaper paper = takePaper(g);
    // The backup printer could not be asked for: the round waits for the
    // print server rather than go to the port's own printer.
    if (spool::spooler().serverLost()) {
        keepPaper(g, std::move(paper));
        return;
    }
    if (!paper.firstDone) {
        render::RoundResume resume = continuing();
        if (paper.ticketOnPaper) resume.ticketOnPaper = paper.ticketNo;
        resume.escStripsOnPaper = paper.escStrips;
        const bool ok = printRound(g, resume, [&] {
            return renderers_.tmSlip->PrintKPort(g.OrderPID, g.OrderTime, g.KPort, r.printer, r.printList,
                                                 r.printItem, false, noSort);
        });
        if (!ok && waitsAfter(g, paper)) return;
        paper.firstDone = true;
        // A failed round is marked whole, for a reprint.
        paper.mark = ok ? formatMark(renderers_.tmSlip->KPortSlipNo()) : kFailedMark;
        paper.rows = ok ? renderers_.tmSlip->KPortRNos() : render::RowsRead{};
        if (!ok) log(sendType(g.KPort), QStringLiteral("送廚失敗, 印表機:") + r.printer);
    }

    if (kind == PortKind::TicketTwice && !copiesOnPaper_.erase(roundKey(g))) {
        // The second copy goes whatever the first call returned, under its
        // mark, and the round is marked only once it is out: no stop
        // separates the copies, and after an outage between them the second
        // one prints after the reconnect.
        render::RoundResume resume = continuing();
        resume.copyOf = paper.mark;
        const bool ok = printRound(
            g, resume,
            [&] {
                return renderers_.tmSlip->PrintKPort(g.OrderPID, g.OrderTime, g.KPort, r.printer, r.printList,
                                                     QStringLiteral("N"), false);
            },
            TicketRole::Copy);
        if (!ok && outage()) {
            keepPaper(g, paper);
            return;
        }
    }
    markGroup(row, g, paper.mark, paper.rows);
}

void Dispatcher::variantPort(int row, const QueueGroup& g, const KitchenPort& p, PortKind kind) {
    const render::VariantTicketCall& call = variantCall(renderers_.variants, kind);
    if (!call) {
        noteUnserved(row, p);
        return;
    }
    const RoundPaper paper = takePaper(g);
    render::RoundResume resume = continuing();
    if (paper.ticketOnPaper) resume.ticketOnPaper = paper.ticketNo;
    resume.escStripsOnPaper = paper.escStrips;
    const bool ok = printRound(g, resume, [&] {
        return call(g.OrderPID, g.OrderTime, g.KPort, p.KPortName, p.PrintList, p.PrintItem, false);
    });
    if (!ok && waitsAfter(g, paper)) return;
    QString mark = kFailedMark;
    render::RowsRead rows;  // a failed round is marked whole, for a reprint
    if (ok) {
        mark = formatMark(renderers_.tmSlip->KPortSlipNo());
        rows = renderers_.tmSlip->KPortRNos();
        if (kind == PortKind::PListItem)
            log(sendType(g.KPort),
                p.KPortName + QStringLiteral("列印OK:") + g.OrderPID + QStringLiteral("-") + g.OrderTime);
    } else {
        log(sendType(g.KPort), QStringLiteral("送廚失敗, 印表機:") + p.KPortName);
    }
    markGroup(row, g, mark, rows);
}

void Dispatcher::labelPort(int row, const QueueGroup& g, const KitchenPort& p) {
    RoundPaper paper = takePaper(g);
    LabelPortTicket ticket;
    render::RowsRead rows;
    if (p.PrintList == kY && !p.Remark.isEmpty()) {
        ticket.called = true;
        if (paper.ticketOnPaper) {
            // On paper before the outage: the labels follow it.
            ticket.printed = true;
            ticket.slipNo = paper.ticketNo;
            ticket.maxRNo = paper.ticketRows.maxRNo();
            rows = paper.ticketRows;
        } else {
            ticket.printed = printRound(g, continuing(), [&] {
                return renderers_.tmSlip->PrintKPort(g.OrderPID, g.OrderTime, g.KPort, p.Remark, p.PrintList,
                                                     QStringLiteral("N"), false);
            });
            if (ticket.printed) {
                ticket.slipNo = renderers_.tmSlip->KPortSlipNo();
                ticket.maxRNo = renderers_.tmSlip->KPortMaxRNo();
                rows = renderers_.tmSlip->KPortRNos();
            } else {
                if (waitsAfter(g, paper)) return;
                log(sendType(g.KPort), QStringLiteral("送廚失敗, 出單機:") + p.Remark);
            }
        }
    }
    QString passed = labelRunMark(ticket);
    labels::LabelRun* run = nullptr;
    const QList<spool::CutJob> cutBefore = spool::spooler().cutJobs();
    const bool ok = guarded([&] {
        run = &labelRun();
        run->takeCutNumbers();  // none of an earlier job
        run->setKPortSlipNo(0);
        run->setKPortRNos({});
        render::RoundResume resume = continuing();
        resume.bellDone = paper.bellDone;
        run->setKPortResume(resume);
        const PieceName named(roundName(g) + QStringLiteral(" 標籤"));
        const bool printed = run->PrintKPort(g.OrderPID, g.OrderTime, g.KPort, p.KPortName, passed, p.KPortType);
        run->setKPortResume({});  // also when the job was refused: the reprint sets none
        return printed;
    });
    if (run) {
        marks_.keepNumbers(g, run->takeUnstoredNumbers());
        CutPiece labels;
        labels.numbers = run->takeCutNumbers();
        if (!labels.numbers.empty()) labels.kind = CutPiece::Kind::Numbers;
        if (!ok) noteCutPiece(g, cutBefore, std::move(labels));
    }
    if (!ok && outage()) {
        // The ticket on paper and the bell wait with the labels.
        paper.ticketOnPaper = ticket.called && ticket.printed;
        paper.ticketNo = ticket.slipNo;
        paper.ticketRows = rows;
        paper.bellDone = true;
        keepPaper(g, std::move(paper));
        return;
    }
    if (!ok && os::stopOverdue()) return;
    const QString mark = labelGroupMark(passed, ok, ok ? run->KPortSlipNo() : 0);
    if (ok) {
        // Marked are only rows that both the ticket and the labels read.
        rows = render::RowsRead::common(rows, run->KPortRNos());
    } else {
        log(sendType(g.KPort), QStringLiteral("送廚失敗, 標籤機:") + p.KPortName);
        rows = {};
    }
    markGroup(row, g, mark, rows);
}

labels::LabelRun& Dispatcher::labelRun() {
    if (!renderers_.labels) throw Error(err::ObjectRequired, QStringLiteral("Object required: frmL90"));
    return renderers_.labels();
}

Dispatcher::Route Dispatcher::chooseTicketPrinter(const KitchenPort& p) {
    Route r{p.KPortName, p.PrintList, p.PrintItem};
    const QString& mode = settings_->StandByMode;
    if (mode == QLatin1String("1") || mode == kY) {
        r = {settings_->StandByPrinter, kY, QString()};  // ticket only, on the stand-by printer
    } else if (mode == QLatin1String("2")) {
        r.printer = settings_->StandByPrinter;
    }
    if (!p.Remark.isEmpty() && installed(p.Remark)) {
        r.printer = p.Remark;
        log(sendType(p.KPort), QStringLiteral("改用備援印表機:") + p.Remark);
    }
    return r;
}

// A check that fails counts as not installed: the port keeps its own
// printer rather than moving its work to an unknown one.
bool Dispatcher::installed(const QString& printer) {
    return guarded([&] { return isInstalled_(printer); });
}

void Dispatcher::noteUnserved(int row, const KitchenPort& p) {
    if (!notedUnserved_.insert(row).second) return;
    log(sendType(p.KPort), QStringLiteral("此印表機型尚未提供列印, 保留待印:") + p.KPortType);
}

// Whoever set the port up reads in the text log why its rounds do not
// print: one line per port and run, naming the first round waiting for it.
void Dispatcher::notePortOnce(const QString& kPort, const QString& why, const QueueGroup& g) {
    if (!notedPorts_.insert(kPort).second) return;
    guarded([&] {
        WriteLog(why + QStringLiteral(", 第一筆待印:") + g.OrderPID + u'-' + g.OrderTime);
        return true;
    });
}

bool Dispatcher::writeUnwrittenMarks() { return marks_.retry(kProc); }

void Dispatcher::markGroup(int row, const QueueGroup& g, const QString& mark, const render::RowsRead& rows) {
    guarded([&] {
        queue_->setResult(row, mark);
        return true;
    });
    const std::optional<qint64> changed = marks_.write(g, mark, rows, kProc);
    if (!changed || *changed < 1)
        log(QStringLiteral("UpdateKPMark"),
            QStringLiteral("更新KPMark失敗:") + g.KPort + g.OrderPID + QStringLiteral("-") + g.OrderTime);
}

bool Dispatcher::printRound(const QueueGroup& g, const render::RoundResume& resume,
                            const std::function<bool()>& call, TicketRole role, const QString& target) {
    resetTicketNumbers();
    renderers_.tmSlip->takeCutNumbers();  // none of an earlier call
    const QList<spool::CutJob> cutBefore = spool::spooler().cutJobs();
    renderers_.tmSlip->setKPortResume(resume);
    const PieceName named(pieceName(g, role, target));
    const bool ok = guarded(call);
    renderers_.tmSlip->setKPortResume({});
    marks_.keepNumbers(g, renderers_.tmSlip->takeUnstoredNumbers());
    CutPiece piece;
    piece.numbers = renderers_.tmSlip->takeCutNumbers();
    if (!piece.numbers.empty()) {
        piece.kind = CutPiece::Kind::Numbers;
    } else if (!resume.ticketOnPaper && !renderers_.tmSlip->KPortTicketOnPaper()) {
        // The call stopped at its ticket.
        piece.kind = role == TicketRole::Copy     ? CutPiece::Kind::Copy
                     : role == TicketRole::Target ? CutPiece::Kind::Target
                                                  : CutPiece::Kind::Ticket;
        piece.ticketNo = renderers_.tmSlip->KPortSlipNo();
        piece.rows = renderers_.tmSlip->KPortRNos();
        piece.target = target;
    } else if (const std::optional<qint64> rno = renderers_.tmSlip->KPortEscStripCut()) {
        piece.kind = CutPiece::Kind::EscStrip;
        piece.rows = render::RowsRead::of({*rno});
    }
    if (!ok) noteCutPiece(g, cutBefore, std::move(piece));
    return ok;
}

QString Dispatcher::pieceName(const QueueGroup& g, TicketRole role, const QString& target) {
    switch (role) {
    case TicketRole::Copy: return roundName(g) + QStringLiteral(" 第二聯");
    case TicketRole::Target: return roundName(g) + QStringLiteral(" 廣播:") + target;
    case TicketRole::Round: break;
    }
    return roundName(g);
}

void Dispatcher::noteCutPiece(const QueueGroup& g, const QList<spool::CutJob>& before, CutPiece piece) {
    for (const spool::CutJob& job : spool::spooler().cutJobs()) {
        if (before.contains(job)) continue;
        piece.round = g;
        cutPieces_[jobKey(job)] = piece;
    }
}

bool Dispatcher::settleCutJobs() {
    spool::Spooler& spooler = spool::spooler();
    // Nothing to ask while no job is cut.
    for (const spool::CutJob& job : spooler.cutJobs()) {
        QString seen;
        const spool::CutJobFate fate = spooler.settleCutJob(job, seen);
        if (fate == spool::CutJobFate::Unanswered) {
            notePrintServerLost();
            return false;
        }
        std::optional<CutPiece> piece;
        if (const auto it = cutPieces_.find(jobKey(job)); it != cutPieces_.end()) {
            piece = std::move(it->second);
            cutPieces_.erase(it);
        }
        const QString name = job.printer + u'-' + QString::number(job.id) + u'(' + seen + u')';
        const QString round = piece ? u':' + roundName(piece->round) : QString();
        if (fate == spool::CutJobFate::OnPaper) {
            WriteLog(QStringLiteral("列印伺服器中斷的列印工作已在伺服器上, 不再重印:") + name + round);
            if (piece) takeOnPaper(std::move(*piece));
        } else if (fate == spool::CutJobFate::NotOurs) {
            // Only the service's own jobs are touched; its piece prints again
            // as for a job the server does not know.
            WriteLog(QStringLiteral("列印伺服器上的此列印工作不屬於本服務, 保留不動並重新列印:") + name + round);
        } else {
            WriteLog(QStringLiteral("列印伺服器中斷的列印工作未印出, 已取消並重新列印:") + name + round);
        }
    }
    return true;
}

bool Dispatcher::settleWatchedJobs() {
    QStringList lines;
    const bool answered = spool::spooler().settleWatchedJobs(lines);
    for (const QString& line : lines) WriteLog(line);
    if (!answered) notePrintServerLost();
    return answered;
}

void Dispatcher::setWatchFile(const QString& path) {
    QStringList lines;
    spool::spooler().setWatchFile(path, lines);
    for (const QString& line : lines) WriteLog(line);
}

bool Dispatcher::settleUnansweredCreates() {
    spool::Spooler& spooler = spool::spooler();
    // Nothing to ask while every Create-Job was answered.
    for (const spool::UnansweredCreate& job : spooler.unansweredCreates()) {
        QStringList left;
        const spool::CreateFate fate = spooler.settleUnansweredCreate(job, left);
        if (fate == spool::CreateFate::Unanswered) {
            notePrintServerLost();
            return false;
        }
        for (const QString& other : left)
            WriteLog(QStringLiteral("列印伺服器上的列印工作不屬於本服務, 未處理:") + other);
        const QString name = job.printer + u'(' + job.title + u')';
        if (fate == spool::CreateFate::Cancelled)
            WriteLog(QStringLiteral("列印伺服器中斷時建立的空白列印工作已取消:") + name);
        else
            WriteLog(QStringLiteral("列印伺服器中斷時建立的列印工作不在伺服器上, 記錄已移除:") + name);
    }
    return true;
}

void Dispatcher::takeOnPaper(CutPiece piece) {
    const QueueGroup g = piece.round;
    if (piece.kind == CutPiece::Kind::Numbers) {
        marks_.keepNumbers(g, std::move(piece.numbers));
        return;
    }
    // Only a round still waiting continues from its paper.
    if (!papers_.count(roundKey(g))) return;
    RoundPaper paper = takePaper(g);
    switch (piece.kind) {
    case CutPiece::Kind::Ticket:
        paper.ticketOnPaper = true;
        paper.ticketNo = piece.ticketNo;
        paper.ticketRows = piece.rows;
        break;
    case CutPiece::Kind::Copy: copiesOnPaper_.insert(roundKey(g)); break;
    case CutPiece::Kind::Target:
        paper.targetsDone.insert(piece.target);
        if (paper.mark.isEmpty()) {
            paper.mark = formatMark(piece.ticketNo);
            paper.rows = piece.rows;
        }
        break;
    case CutPiece::Kind::EscStrip:
        paper.escStrips.insert(paper.escStrips.end(), piece.rows.rnos.begin(), piece.rows.rnos.end());
        break;
    case CutPiece::Kind::Numbers:
    case CutPiece::Kind::Other: break;
    }
    keepPaper(g, std::move(paper));
}

bool Dispatcher::waitsAfter(const QueueGroup& g, RoundPaper paper) {
    if (outage()) {
        if (!paper.ticketOnPaper && renderers_.tmSlip->KPortTicketOnPaper()) {
            paper.ticketOnPaper = true;
            paper.ticketNo = renderers_.tmSlip->KPortSlipNo();
        }
        // The call began with the strips on paper before it.
        paper.escStrips = renderers_.tmSlip->KPortEscStripsOnPaper();
        keepPaper(g, std::move(paper));
        return true;
    }
    return os::stopOverdue();
}

bool Dispatcher::outage() const { return cn_->lost() || spool::spooler().serverLost(); }

bool Dispatcher::printServerAnswers() {
    spool::Spooler& spooler = spool::spooler();
    if (!printServerLostNoted_ && !spooler.serverLost()) return true;
    if (!spooler.serverAnswers()) {
        notePrintServerLost();
        return false;
    }
    if (std::exchange(printServerLostNoted_, false)) WriteLog(QStringLiteral("列印伺服器連線恢復"));
    return true;
}

void Dispatcher::notePrintServerLost() {
    const spool::Spooler& spooler = spool::spooler();
    if (printServerLostNoted_ || !spooler.serverLost()) return;
    printServerLostNoted_ = true;
    WriteLog(QStringLiteral("列印伺服器無法連線, 送廚單保留待印:") + spooler.serverLostMessage());
}

std::optional<QString> Dispatcher::markedByEarlierGroup(const QueueGroup& g) {
    std::optional<QString> mark;
    guarded([&] {
        // The rows the round's ticket reads, in list order.
        db::Recordset rs =
            cn_->query(QStringLiteral("SELECT KPMark FROM ORDERI WHERE") + roundKeyTerms() +
                           QStringLiteral("   AND Left(ItemName, 1) <> '^' ORDER BY ListNo"),
                       {SQLParam(g.OrderPID), SQLParam(g.OrderTime), SQLParam(g.KPort)});
        QString first;
        for (int i = 0, n = rs.recordCount(); i < n; ++i) {
            if (i > 0) rs.moveNext();
            const QString m = rs.field(QStringLiteral("KPMark")).text().trimmed();
            if (m.isEmpty()) return false;  // a row still unmarked: the group prints
            if (first.isEmpty()) first = m;
        }
        if (!first.isEmpty()) mark = first;
        return true;
    });
    return mark;
}

RoundPaper Dispatcher::takePaper(const QueueGroup& g) {
    const auto it = papers_.find(roundKey(g));
    if (it == papers_.end()) return {};
    RoundPaper paper = std::move(it->second);
    papers_.erase(it);
    return paper;
}

void Dispatcher::keepPaper(const QueueGroup& g, RoundPaper paper) {
    paper.round = g;
    papers_[roundKey(g)] = std::move(paper);
}

void Dispatcher::log(const QString& type, const QString& message) {
    guarded([&] {
        writeFGLog_(type, message);
        return true;
    });
}

// A call that returns True without printing leaves 0 behind ("0000"), never
// the number of another round.
void Dispatcher::resetTicketNumbers() {
    renderers_.tmSlip->setKPortSlipNo(0);
    renderers_.tmSlip->setKPortRNos({});
}

}  // namespace kp::service
