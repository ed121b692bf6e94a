#pragma once
// The order queue over the cells of the queue grid fg1: one row per queue
// group below the heading row, columns running number, OrderTime, OrderPID,
// KPort and the result. The dispatcher decides from the result cell alone.

#include "service/orderround.h"

namespace kp::ui {
class GridModel;
}

namespace kp::service {

class OrderQueue {
public:
    explicit OrderQueue(ui::GridModel& grid) : grid_(&grid) {}

    // Queue rows are numbered from 1, as the grid's data rows are.
    int lastRow() const;
    bool empty() const { return lastRow() < 1; }
    QueueGroup group(int row) const;
    QString result(int row) const;
    void setResult(int row, const QString& mark);
    // The first row whose result is empty; 0 when none.
    int firstPending() const;
    // Appends a group with its running number (its row in the queue).
    void append(const QueueGroup& g);

    ui::GridModel& grid() { return *grid_; }

private:
    ui::GridModel* grid_;
};

}  // namespace kp::service
