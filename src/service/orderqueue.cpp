/*
 * Reads and writes the dispatch queue straight in the cells of the queue grid, so the grid is the
 * only copy and an empty result cell marks a group as still pending.
 */
#include "service/orderqueue.h"

#include "platform/ui/gridmodel.h"

namespace kp::service {

namespace {
constexpr int kTimeCol = 1;
constexpr int kOrderCol = 2;
constexpr int kPortCol = 3;
constexpr int kResultCol = 4;
}  // namespace

int OrderQueue::lastRow() const { return grid_->rows() - 1; }

QueueGroup OrderQueue::group(int row) const {
    return {grid_->text(row, kTimeCol), grid_->text(row, kOrderCol), grid_->text(row, kPortCol),
            grid_->text(row, kResultCol)};
}

QString OrderQueue::result(int row) const { return grid_->text(row, kResultCol); }

void OrderQueue::setResult(int row, const QString& mark) { grid_->setText(row, kResultCol, mark); }

int OrderQueue::firstPending() const {
    for (int r = 1; r <= lastRow(); ++r)
        if (result(r).isEmpty()) return r;
    return 0;
}

void OrderQueue::append(const QueueGroup& g) {
    // The count is read before the row is added: with a heading and two groups it is 3, which is
    // also the new row's index.
    grid_->appendRow({QString::number(grid_->rows()), g.OrderTime, g.OrderPID, g.KPort, g.KPMark});
}

}  // namespace kp::service
