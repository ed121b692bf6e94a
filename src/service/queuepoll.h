#pragma once
// The queue poll (AddFG1): reads the open order items that are new since
// the last poll, groups them into queue groups and appends them to the
// queue. Rows that become visible late (committed under a number below one
// already polled) are caught up by a later poll, so no round is lost.

#include "service/orderqueue.h"

#include <QtGlobal>
#include <set>
#include <vector>

namespace kp::db {
class Connection;
}

namespace kp::service {

class QueuePoll {
public:
    explicit QueuePoll(db::Connection& cn) : cn_(&cn) {}

    // One poll: reads everything first, then appends the groups in the order
    // of their lowest RNo and advances the high-water mark; on an error
    // neither changes. True when the poll completed (also with nothing new);
    // an error is reported with a box as "fmGaldrum_AddFG1" and gives False.
    bool AddFG1(OrderQueue& queue);

    // The highest RNo the queue has taken into account; 0 until a poll finds
    // ORDERI holding rows.
    qint64 highWaterMark() const { return highWater_; }

    struct Row {
        qint64 RNo = 0;
        QueueGroup keys;  // KPMark: "" for NULL
    };

private:
    struct Read {
        qint64 highWater = 0;
        std::vector<Row> rows;  // the rows to queue, in RNo order
        // The lowest open unmarked RNo up to the high-water mark (above it
        // when there is none): taken numbers below it can never come back.
        qint64 lowestUnmarked = 0;
    };
    // Reads what one poll queues; throws on a database error.
    Read read();
    qint64 scalar(const QString& sql);
    std::vector<Row> openRows(qint64 above, qint64 upTo);
    std::vector<Row> caughtUpRows(qint64 upTo);
    void take(const Read& r);

    db::Connection* cn_;
    qint64 highWater_ = 0;
    // Every RNo the queue has taken, kept from the lowest open unmarked row
    // up: only open unmarked rows can come back through the catch-up.
    std::set<qint64> taken_;
};

// Queue groups of rows in RNo order: one per OrderTime, OrderPID, KPort and
// stored mark, in the order of each group's lowest RNo.
std::vector<QueueGroup> groupRows(const std::vector<QueuePoll::Row>& rows);

}  // namespace kp::service
