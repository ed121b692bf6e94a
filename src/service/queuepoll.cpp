#include "service/queuepoll.h"

#include "foundation/textlog.h"
#include "platform/db/connection.h"

#include <QHash>
#include <algorithm>

namespace kp::service {
namespace {

// The grouping of the queue: one round of one port under one stored mark
// (NULL and "" are the same: not yet dispatched).
QString groupKey(const QueueGroup& g) {
    return g.OrderTime + QChar(0x1f) + g.OrderPID + QChar(0x1f) + g.KPort + QChar(0x1f) + g.KPMark;
}

// A round key as the POS's SQL Server compares text: trailing blanks do not
// count (a NULL reads as "").
QString roundKey(const db::Field& f) {
    QString key = f.text();
    qsizetype end = key.size();
    while (end > 0 && key.at(end - 1) == u' ') --end;
    key.truncate(end);
    return key;
}

QueuePoll::Row rowOf(const db::Recordset& rs, bool withMark) {
    QueuePoll::Row r;
    r.RNo = rs.field(0).value().toLongLong();
    r.keys.OrderTime = roundKey(rs.field(1));
    r.keys.OrderPID = roundKey(rs.field(2));
    r.keys.KPort = roundKey(rs.field(3));
    if (withMark) r.keys.KPMark = rs.field(4).text();
    return r;
}

}  // namespace

std::vector<QueueGroup> groupRows(const std::vector<QueuePoll::Row>& rows) {
    std::vector<QueueGroup> groups;
    QHash<QString, qsizetype> seen;
    for (const QueuePoll::Row& r : rows) {
        const QString key = groupKey(r.keys);
        if (seen.contains(key)) continue;
        seen.insert(key, static_cast<qsizetype>(groups.size()));
        groups.push_back(r.keys);
    }
    return groups;
}

bool QueuePoll::AddFG1(OrderQueue& queue) {
    try {
        const Read r = read();
        for (const QueueGroup& g : groupRows(r.rows)) queue.append(g);
        take(r);
        return true;
    } catch (...) {
        ShowErrMsg(QStringLiteral("fmGaldrum_AddFG1"));
        return false;
    }
}

qint64 QueuePoll::scalar(const QString& sql) {
    const db::Recordset rs = cn_->queryPrepared(sql);
    return rs.eof() ? 0 : rs.field(0).value().toLongLong();
}

QueuePoll::Read QueuePoll::read() {
    qint64 start = highWater_;
    bool noOpenRow = false;
    if (start < 1) {
        // The first poll begins just below the lowest open row, so every open
        // round is queued again with its stored mark.
        const db::Recordset rs =
            cn_->queryPrepared(QStringLiteral("SELECT Min(RNo) as MinRNo From ORDERI WHERE OPDate is NULL"));
        if (rs.eof() || rs.field(0).isNull()) noOpenRow = true;
        else start = rs.field(0).value().toLongLong() - 1;
    }
    const qint64 end = scalar(QStringLiteral(" SELECT Max(RNo) as MaxRNo  From ORDERI"));

    Read r;
    r.highWater = end > start ? std::max(end, highWater_) : highWater_;
    if (noOpenRow && end > 0) start = end;

    // Open unmarked rows below the window that the queue never took: their
    // insert was committed after a later row had been polled.
    r.lowestUnmarked = r.highWater + 1;
    if (highWater_ > 0) {
        for (const Row& row : caughtUpRows(start)) {
            r.lowestUnmarked = std::min(r.lowestUnmarked, row.RNo);
            if (!taken_.contains(row.RNo)) r.rows.push_back(row);
        }
    }
    if (end > start) {
        for (const Row& row : openRows(start, end)) {
            if (row.keys.KPMark.isEmpty()) r.lowestUnmarked = std::min(r.lowestUnmarked, row.RNo);
            r.rows.push_back(row);
        }
    }
    return r;
}

std::vector<QueuePoll::Row> QueuePoll::openRows(qint64 above, qint64 upTo) {
    db::Recordset rs =
        cn_->queryPrepared(QStringLiteral(" SELECT RNo, OrderTime, OrderPID, KPort, COALESCE(KPMark, '') AS KPMark "
                                          " From ORDERI"
                                          " WHERE RNo > ?"
                                          "   and RNo <= ?"
                                          "   and OPDate Is Null "
                                          " order By RNo "),
                           {above, upTo});
    std::vector<Row> rows;
    rows.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) rows.push_back(rowOf(rs, true));
    return rows;
}

std::vector<QueuePoll::Row> QueuePoll::caughtUpRows(qint64 upTo) {
    // Written so the index on the open rows and their marks serves it: its
    // cost follows the open unmarked rows, never the closed ones.
    db::Recordset rs = cn_->queryPrepared(QStringLiteral(" SELECT RNo, OrderTime, OrderPID, KPort "
                                                         " From ORDERI"
                                                         " WHERE OPDate Is Null "
                                                         "   and (KPMark Is Null or KPMark = '') "
                                                         "   and RNo <= ?"
                                                         " order By RNo "),
                                          {upTo});
    std::vector<Row> rows;
    rows.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) rows.push_back(rowOf(rs, false));
    return rows;
}

void QueuePoll::take(const Read& r) {
    highWater_ = r.highWater;
    for (const Row& row : r.rows) taken_.insert(row.RNo);
    taken_.erase(taken_.begin(), taken_.lower_bound(r.lowestUnmarked));
}

}  // namespace kp::service
