#include "service/kpmark.h"

#include "foundation/sqlbind.h"
#include "foundation/textlog.h"
#include "platform/db/connection.h"
#include "render/ticket/stripqueries.h"

#include <QStringList>
#include <algorithm>

namespace kp::service {
namespace {

// Placeholders per statement: well below every kind's limit on bound values.
constexpr size_t kRNosPerStatement = 500;

QString placeholders(size_t n) {
    QString s;
    s.reserve(static_cast<qsizetype>(n * 2));
    for (size_t i = 0; i < n; ++i) s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s;
}

}  // namespace

qint64 writeKPMark(db::Connection& cn, const QueueGroup& round, const QString& mark, const render::RowsRead& rows,
                   bool onlyUnmarked) {
    QString base = QStringLiteral("UPDATE ORDERI SET KPMark = ? WHERE") + roundKeyTerms();
    if (onlyUnmarked) base += QStringLiteral(" AND (KPMark Is Null OR KPMark = '')");
    const QVariantList keys{SQLParam(mark), SQLParam(round.OrderPID), SQLParam(round.OrderTime),
                            SQLParam(round.KPort)};
    if (!rows.queried) return cn.execute(base, keys);

    // The ticket's row query leaves out exactly the unprintable rows; they
    // go with the first statement. A round of many rows takes several.
    const QString unprintable = QStringLiteral("ItemName Is Null OR Left(ItemName, 1) = '^'");
    qint64 changed = 0;
    size_t at = 0;
    do {
        const size_t n = std::min(kRNosPerStatement, rows.rnos.size() - at);
        QStringList terms;
        if (at == 0) terms << unprintable;
        if (n > 0) terms << QStringLiteral("RNo IN (") + placeholders(n) + u')';
        QVariantList params = keys;
        for (size_t i = at; i < at + n; ++i) params << rows.rnos[i];
        changed += cn.execute(base + QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + u')', params);
        at += n;
    } while (at < rows.rnos.size());
    return changed;
}

QString labelRunMark(const LabelPortTicket& ticket) {
    if (!ticket.called) return {};
    if (!ticket.printed) return kFailedMark;
    if (ticket.maxRNo == 0) return {};
    return formatMark(ticket.slipNo);
}

QString labelGroupMark(const QString& passed, bool labelsPrinted, qint64 runNo) {
    if (!labelsPrinted) return kFailedMark;
    if (runNo > 0) return formatMark(runNo);
    return passed.isEmpty() ? formatMark(0) : passed;
}

std::optional<qint64> MarkWriter::write(const QueueGroup& round, const QString& mark, const render::RowsRead& rows,
                                        const QString& proc) {
    try {
        return writeKPMark(cn_, round, mark, rows);
    } catch (...) {
        WriteErrLog(proc);
        unwritten_.push_back({round, mark, rows, false});
        return std::nullopt;
    }
}

void MarkWriter::keepNumbers(const QueueGroup& round, std::vector<render::UnstoredNumber> numbers) {
    if (!numbers.empty()) numbers_.push_back({round, std::move(numbers), false});
}

void MarkWriter::restore(std::vector<PendingMark> marks, std::vector<PendingNumbers> numbers) {
    for (PendingMark& m : marks) {
        m.restored = true;
        unwritten_.push_back(std::move(m));
    }
    for (PendingNumbers& n : numbers) {
        n.restored = true;
        if (!n.numbers.empty()) numbers_.push_back(std::move(n));
    }
}

// A number or mark a stop saved that the database refuses on a live
// connection would refuse again at every scan and hold every later round:
// it is given up with one line, and its round goes on as though it had
// never been saved (its ticket may print once more). Anything else waits.
bool MarkWriter::givenUp(bool restored, const QueueGroup& round, const QString& what) const {
    if (!restored || cn_.lost() || !cn_.isOpen()) return false;
    WriteLog(QStringLiteral("上次結束時保存的送廚記錄資料庫不接受, 已略過:") + roundName(round) + what);
    return true;
}

// The numbers go first: a round that prints again after the reconnect must
// find its strips and labels stored.
bool MarkWriter::retryNumbers(const QString& proc) {
    while (!numbers_.empty()) {
        PendingNumbers& round = numbers_.front();
        const render::RoundKeys keys{round.round.OrderPID, round.round.OrderTime, round.round.KPort};
        std::vector<render::UnstoredNumber>& numbers = round.numbers;
        while (!numbers.empty()) {
            try {
                if (const auto q = render::numberUpdate(keys, numbers.front(), round.restored))
                    cn_.execute(q->sql, q->params);
            } catch (...) {
                WriteErrLog(proc);
                if (!givenUp(round.restored, round.round, QStringLiteral(" 菜條/標籤號:") + numbers.front().number))
                    return false;
            }
            numbers.erase(numbers.begin());
        }
        numbers_.erase(numbers_.begin());
    }
    return true;
}

QString MarkWriter::unwrittenText() const {
    QStringList parts;
    for (const PendingNumbers& u : numbers_) {
        QStringList numbers;
        for (const render::UnstoredNumber& n : u.numbers) numbers << n.number;
        parts << roundName(u.round) + QStringLiteral(" 菜條/標籤號:") + numbers.join(u',');
    }
    for (const PendingMark& u : unwritten_) parts << roundName(u.round) + QStringLiteral(" 送廚單號:") + u.mark;
    return parts.join(QStringLiteral("; "));
}

bool MarkWriter::retry(const QString& proc) {
    if (!retryNumbers(proc)) return false;
    while (!unwritten_.empty()) {
        const PendingMark& u = unwritten_.front();
        try {
            writeKPMark(cn_, u.round, u.mark, u.rows, u.restored);
        } catch (...) {
            WriteErrLog(proc);
            if (!givenUp(u.restored, u.round, QStringLiteral(" 送廚單號:") + u.mark)) return false;
        }
        unwritten_.erase(unwritten_.begin());
    }
    return true;
}

}  // namespace kp::service
