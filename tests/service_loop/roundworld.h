#pragma once
// The order round of the recovery tests (order A1 at 12:00:00) and what
// they look at: the jobs in the printer folders, the rows' numbers and
// reprint records, a stop, a restart and a database outage.

#include "loopwindow.h"
#include "printinghook.h"

#include "foundation/globals.h"
#include "platform/db/connection.h"
#include "platform/os/stopsignals.h"
#include "platform/db/support/outage.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace kp::test {

inline const QString kPid = QStringLiteral("A1");
inline const QString kTime = QStringLiteral("12:00:00");

// The jobs of order rounds that reached one printer folder, in order (not
// Start's test slip).
inline QStringList jobsOn(const LoopWindow& t, const QString& printer, const QString& pattern = QStringLiteral("*")) {
    QStringList jobs;
    for (const QString& f : QDir(t.printers->root() + u'/' + printer).entryList({pattern}, QDir::Files, QDir::Name))
        if ((f.endsWith(QStringLiteral(".pdf")) || f.endsWith(QStringLiteral(".prn"))) &&
            !f.contains(QStringLiteral("測試")))
            jobs << f;
    return jobs;
}

inline int countWith(const QStringList& jobs, const QString& part) {
    return static_cast<int>(std::count_if(jobs.begin(), jobs.end(), [&](const QString& j) { return j.contains(part); }));
}

inline QString column(LoopWindow& t, const char* name, qint64 rno) {
    return t.world.value(QStringLiteral("SELECT %1 FROM ORDERI WHERE RNo = ?").arg(QLatin1String(name)), {rno});
}

inline QString reprintRecords(LoopWindow& t) {
    return t.world.value(QStringLiteral("SELECT Count(*) FROM xxAPLOG WHERE ActionID = ?"), {QStringLiteral("補印菜條")});
}

// A label printer "L1" of 50 × 35 mm stock.
inline void labelPrinter(LoopWindow& t) {
    test::writeBytes(t.printers->root() + QStringLiteral("/L1/profile"), "kind=label\nwidth=2835\nheight=1701\n");
}

// The port of a round of order A1 and its ticket printer: a label port
// "L1" prints its ticket on "K2", any other port is "K1" on its own printer.
struct RoundPort {
    QString port;
    QString ticketPrinter;
};

inline RoundPort roundPort(LoopWindow& t, const char* type, const char* printItem) {
    const bool label = QLatin1String(type) == QLatin1String("WINP35");
    const RoundPort r{label ? QStringLiteral("L1") : QStringLiteral("K1"), label ? QStringLiteral("K2") : QStringLiteral("K1")};
    if (label) labelPrinter(t);
    t.world.kitchenPort(r.port, QLatin1String(type), r.port, QStringLiteral("Y"), QLatin1String(printItem),
                        label ? r.ticketPrinter : QString());
    t.world.header(kPid);
    return r;
}

// The program ends on SIGTERM as the service manager's stop ends it, and a
// new window starts as the next start does.
inline void runUntilStopped(LoopWindow& t) {
    service::MainWindow& w = t.open(true);
    os::onStopSignal([&w] { w.endOnStopSignal(); });
    t.start();
    t.processQtEvents();
    os::onStopSignal({});
}

inline void restart(LoopWindow& t) {
    t.open(true);
    t.start();
    t.runTicks(4);
}

// Starts the service (PostgreSQL) with its database going away right after
// the paper whose title holds `after`, then ends the outage and lets the
// service reconnect and print what waited.
inline void printThroughAnOutage(LoopWindow& t, const QString& after) {
    PrintingHook hook(*t.printers);
    test::DatabaseOutage outage(t.world.db->connString());
    const qint64 service = t.world.value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    hook.onlyWith = after;
    hook.whilePrinting = [&] { outage.begin(service); };
    t.open(true);
    t.start();
    const bool lost = gCN->lost();
    outage.end();
    ASSERT_TRUE(lost);
    t.runTicks(8);
    ASSERT_FALSE(gCN->lost());
}

}  // namespace kp::test
