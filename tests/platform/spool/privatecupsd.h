#pragma once
// A print server of the test's own (scripts/private-cupsd in a temp folder),
// for tests that stop it and start it again: the shared server of
// scripts/test serves test programs running in parallel and must stay up.
// While the object lives this thread's libcups asks it; afterwards the
// server of the environment again.

#include "platform/spool/cupsspooler.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <sys/types.h>

namespace kp::test::cups {

class PrivateCupsd {
public:
    PrivateCupsd() { cupsSetServer(socket().toUtf8().constData()); }
    ~PrivateCupsd() {
        stop();
        cupsSetServer(nullptr);
    }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    QString socket() const { return dir_.path() + QStringLiteral("/cups.sock"); }
    QString output(const QString& queue) const { return dir_.path() + QStringLiteral("/out/") + queue + QStringLiteral(".out"); }

    // Starts the server (again, with the queues it had); true once it answers.
    bool start() {
        server_.setProcessChannelMode(QProcess::ForwardedChannels);
        server_.start(QStringLiteral(KP_PRIVATE_CUPSD), {dir_.path()});
        if (!server_.waitForStarted()) return false;
        spool::CupsSpooler probe;
        QDeadlineTimer deadline(10000);
        while (!probe.serverAnswers()) {
            if (deadline.hasExpired() || server_.state() == QProcess::NotRunning) return false;
            QThread::msleep(20);
        }
        return true;
    }
    // Stops the server (the script became cupsd: its process is the server).
    void stop() {
        if (server_.state() == QProcess::NotRunning) return;
        signal(SIGCONT);  // a paused server takes no other signal
        server_.terminate();
        server_.waitForFinished(10000);
    }
    // Sends `sig` to the server: SIGSTOP pauses it (it still takes
    // connections and answers nothing), SIGCONT resumes it.
    void signal(int sig) const {
        if (server_.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(server_.processId()), sig);
    }
    // Kills the server as a crash would: no chance to finish anything.
    void kill() {
        if (server_.state() == QProcess::NotRunning) return;
        signal(SIGKILL);
        server_.waitForFinished(10000);
    }
    // A raw queue printing into output(name).
    bool addQueue(const QString& name) {
        return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                               QStringLiteral("testfile:") + output(name)});
    }
    // How long the server may keep a change before it writes it to its
    // state files (0, its start value, writes at once); from the next
    // start on. A server stopped with SIGKILL comes back with the state it
    // last wrote.
    bool setDirtyCleanInterval(int seconds) {
        QFile conf(dir_.path() + QStringLiteral("/cupsd.conf"));
        if (!conf.open(QIODevice::ReadOnly)) return false;
        QString text = QString::fromUtf8(conf.readAll());
        conf.close();
        text.replace(QRegularExpression(QStringLiteral("DirtyCleanInterval \\d+")),
                     QStringLiteral("DirtyCleanInterval %1").arg(seconds));
        return conf.open(QIODevice::WriteOnly | QIODevice::Truncate) && conf.write(text.toUtf8()) > 0;
    }
    // A job's control file ("c00007") or document ("d00007-001") in the
    // server's spool folder.
    QString spoolFile(const char* kind, int job) const {
        QString name = QString::asprintf("%s%05d", kind, job);
        if (kind[0] == 'd') name += QStringLiteral("-001");
        return dir_.path() + QStringLiteral("/spool/") + name;
    }
    // The group the server's spool folder belongs to: a file planted there
    // must be readable by it.
    gid_t spoolGroup() const { return static_cast<gid_t>(QFileInfo(dir_.path() + QStringLiteral("/spool")).groupId()); }
    // Waits until `path` exists; false at the limit.
    static bool waitFor(const QString& path, int limitMs = 15000) {
        QDeadlineTimer deadline(limitMs);
        while (!QFile::exists(path)) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(20);
        }
        return true;
    }
    // The server's page log: one line per job it finished printing,
    // "<queue> <user> <job> [<time>] total <n> - <host> <title> - -".
    QStringList pageLog() const {
        QFile f(dir_.path() + QStringLiteral("/log/page_log"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Runs a CUPS command-line tool on this server; true when it succeeded.
    bool run(const QString& tool, const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket());
        p.setProcessEnvironment(env);
        p.start(tool, args);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
};

// Resumes a paused server once the test's own limit is reached, so that a
// spooler that would wait for ever fails the test instead of hanging it.
class Watchdog {
public:
    Watchdog(PrivateCupsd& server, int limitMs)
        : thread_([this, &server, limitMs] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return finished_; })) {
                  fired_ = true;
                  server.signal(SIGCONT);
              }
          }) {}
    ~Watchdog() { finish(); }
    // True when the limit was reached.
    bool finish() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> fired_ = false;
    std::thread thread_;
};

}  // namespace kp::test::cups
