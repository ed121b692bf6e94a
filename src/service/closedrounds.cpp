/*
 * Checks saved marks, strip or label numbers, and round papers against ORDERI, and erases those
 * whose round has no matching row left. The three passes ask through one shared lookup, so a round
 * found in several lists costs one query. Cut jobs and unanswered creates in the same records are
 * not touched.
 */
#include "service/closedrounds.h"

#include "foundation/sqlbind.h"
#include "foundation/textlog.h"
#include "platform/db/connection.h"

#include <QStringList>
#include <map>
#include <tuple>

namespace kp::service {

void dropClosedRounds(db::Connection& cn, RoundRecords& records) {
    // An answer holds for the whole call, also the default given when the query failed, so the
    // three lists treat a round alike.
    std::map<std::tuple<QString, QString, QString>, bool> open;
    const auto isOpen = [&](const QueueGroup& g) {
        const auto key = std::make_tuple(g.OrderPID, g.OrderTime, g.KPort);
        if (const auto it = open.find(key); it != open.end()) return it->second;
        bool rows = true;
        if (!cn.lost()) {
            try {
                rows = cn.query(QStringLiteral("SELECT Count(*) FROM ORDERI WHERE") + roundKeyTerms(),
                                {SQLParam(g.OrderPID), SQLParam(g.OrderTime), SQLParam(g.KPort)})
                           .field(0)
                           .value()
                           .toLongLong() > 0;
            } catch (...) {
                WriteErrLog(QStringLiteral("dropClosedRounds"));
            }
        }
        return open[key] = rows;
    };
    // True makes erase_if remove the record; `what` adds the printed numbers to the log line, the
    // last trace of them once the record is gone.
    const auto dropped = [&](const QueueGroup& g, const QString& what) {
        if (isOpen(g)) return false;
        WriteLog(QStringLiteral("上次結束時保存的送廚記錄所屬點單已無未結明細, 已略過:") + roundName(g) + what);
        return true;
    };
    std::erase_if(records.marks, [&](const MarkWriter::PendingMark& m) {
        return dropped(m.round, QStringLiteral(" 送廚單號:") + m.mark);
    });
    std::erase_if(records.numbers, [&](const MarkWriter::PendingNumbers& n) {
        QStringList numbers;
        for (const render::UnstoredNumber& number : n.numbers) numbers << number.number;
        return dropped(n.round, QStringLiteral(" 菜條/標籤號:") + numbers.join(u','));
    });
    std::erase_if(records.rounds, [&](const RoundPaper& p) {
        const QString mark = p.markOnPaper();
        return dropped(p.round, mark.isEmpty() ? QString() : QStringLiteral(" 送廚單號:") + mark);
    });
}

}  // namespace kp::service
