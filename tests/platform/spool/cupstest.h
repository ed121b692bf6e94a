#pragma once
// The private print server that scripts/test starts ($CUPS_SERVER): its two
// queues "kp_raw" (no driver) and "kp_ps" (the generic PostScript driver)
// print into files of $KITCHENPRINT_TEST_CUPS_OUT. Tests that need a queue
// of their own (to stop it, or to print without racing another test) make a
// temporary one.
//
// Without the server a test fails when CI=true and is skipped otherwise.

#include "platform/spool/cupsspooler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace kp::test::cups {

inline QString outFolder() { return qEnvironmentVariable("KITCHENPRINT_TEST_CUPS_OUT"); }
inline QString outFile(const QString& queue) { return outFolder() + u'/' + queue + QStringLiteral(".out"); }

// Use at the start of a test: GTEST_SKIP or FAIL when there is no server.
#define KP_REQUIRE_CUPS()                                                                        \
    do {                                                                                         \
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || kp::test::cups::outFolder().isEmpty()) { \
            if (qEnvironmentVariable("CI") == QStringLiteral("true"))                            \
                FAIL() << "CUPS_SERVER is not set: scripts/test starts the test print server";   \
            GTEST_SKIP() << "CUPS_SERVER is not set (scripts/test starts the test print server)"; \
        }                                                                                        \
    } while (false)

// Runs a CUPS command-line tool; true when it succeeded.
inline bool runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A queue that lives as long as the object: raw (printing into its own file
// through the server's test backend) or with the generic PostScript driver.
class TempQueue {
public:
    enum Kind { Raw, PostScript };
    explicit TempQueue(Kind kind = Raw) {
        static int serial = 0;
        name_ = QStringLiteral("kp_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        QStringList args{QStringLiteral("-p"), name_, QStringLiteral("-E"), QStringLiteral("-v")};
        if (kind == Raw) {
            args << QStringLiteral("testfile:") + outFile(name_);
        } else {
            args << QStringLiteral("file://") + outFile(name_) << QStringLiteral("-m") << QStringLiteral("drv:///sample.drv/generic.ppd");
        }
        created_ = runTool(QStringLiteral("lpadmin"), args);
        EXPECT_TRUE(created_) << "lpadmin could not create " << name_.toStdString();
    }
    ~TempQueue() {
        if (created_) runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name_});
    }
    TempQueue(const TempQueue&) = delete;
    TempQueue& operator=(const TempQueue&) = delete;

    const QString& name() const { return name_; }
    QString output() const { return outFile(name_); }
    // Stops the queue as an operator would: jobs wait, state "paused".
    bool disable() const { return runTool(QStringLiteral("cupsdisable"), {name_}); }

private:
    QString name_;
    bool created_ = false;
};

// The IPP operations the server logged for `queue`'s own resource
// ("/printers/<queue>") from byte `from` of its access log on, in order;
// `from` moves to the log's end.
inline QStringList operationsOn(const QString& queue, qint64& from) {
    QFile log(QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath() + QStringLiteral("/log/access_log"));
    QStringList ops;
    if (!log.open(QIODevice::ReadOnly)) return ops;
    log.seek(from);
    const QString resource = QStringLiteral(" /printers/") + queue + u' ';
    for (const QByteArray& raw : log.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // ... "POST /printers/q HTTP/1.1" 200 123 Create-Job successful-ok
        if (!line.contains(resource)) continue;
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() >= 2) ops << words[words.size() - 2];
    }
    from = log.pos();
    return ops;
}

// Waits until job `id` has finished; its final state, or nullopt on time-out.
inline std::optional<spool::JobState> waitForJob(const spool::Spooler& sp, const QString& printer, int id, int timeoutMs = 30000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        for (const spool::JobInfo& job : sp.jobs(printer, spool::WhichJobs::All))
            if (job.id == id && !spool::isActive(job.state)) return job.state;
        QThread::msleep(50);
    }
    return std::nullopt;
}

}  // namespace kp::test::cups
