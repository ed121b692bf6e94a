// A broadcast reaches every station, a round committed around a poll prints
// once, and a stop while the database is away keeps what is on paper for the
// next start: through the dispatcher with the real renderers.

#include "roundworld.h"

#include "foundation/globals.h"
#include "platform/db/connection.h"
#include "platform/os/fakeclock.h"
#include "platform/text/mask.h"
#include "service/roundrecords.h"
#include "support/otheruser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kp::service {
namespace {

using test::column;
using test::countWith;
using test::DbKind;
using test::jobsOn;
using test::kPid;
using test::kTime;
using test::LoopWindow;
using test::PrintingHook;
using test::reprintRecords;
using test::restart;

class RecoveryTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

const QStringList kStations{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")};

// Three broadcast stations, each on its own printer.
void broadcastStations(LoopWindow& t) {
    for (const QString& k : kStations) {
        QDir().mkpath(t.printers->root() + u'/' + k);
        t.world.kitchenPort(k, QStringLiteral("EPSONTM"), k);
    }
}

QString recordsFile(const LoopWindow& t) { return roundRecordsPath(t.world.programFolder); }

int textLogCount(const LoopWindow& t, const QString& part) { return static_cast<int>(t.world.textLog().count(part)); }

// A crash between the first and the last station's ticket leaves the
// broadcast unmarked, so the next start prints it on every station: a
// duplicate where it had printed, never a station without it.
TEST_P(RecoveryTest, ACrashDuringABroadcastLeavesItForEveryStation) {
    LoopWindow t(GetParam());
    broadcastStations(t);
    t.world.header(kPid);
    const qint64 rice = t.world.item(kPid, kTime, QStringLiteral("XKA"));
    QString markAtCrash = QStringLiteral("-");
    {
        PrintingHook hook(*t.printers);
        hook.onlyWith = QStringLiteral("出單機_K2");
        hook.whilePrinting = [&] { markAtCrash = t.world.markOf(rice); };
        t.open(true);
        t.start();
    }
    // Each station has its ticket, all under the first one's number.
    for (const QString& k : kStations) EXPECT_EQ(jobsOn(t, k).size(), 1) << k.toStdString();
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
    ASSERT_EQ(markAtCrash, QStringLiteral("<NULL>"));

    // The database as the crash left it, and a fresh start on it.
    t.w.reset();
    t.world.exec(QStringLiteral("UPDATE ORDERI SET KPMark = NULL"));
    restart(t);
    for (const QString& k : kStations) EXPECT_EQ(jobsOn(t, k).size(), 2) << k.toStdString();
    EXPECT_FALSE(t.world.markOf(rice).startsWith(u'<'));
}

// A broadcast without its order header fails at every station: it stays
// pending and tells why once, however often it is tried; once the header
// comes it prints on every station.
TEST_P(RecoveryTest, ABroadcastThatKeepsFailingTellsWhyOnceAndPrintsOnceItCan) {
    LoopWindow t(GetParam());
    broadcastStations(t);
    const qint64 rice = t.world.item(kPid, kTime, QStringLiteral("XKA"));
    t.open(true);
    t.start();
    t.runTicks(12);  // three polls and their scans
    EXPECT_EQ(textLogCount(t, QStringLiteral("無法讀取點單主檔")), 1) << qPrintable(t.world.textLog());
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("<NULL>"));
    for (const QString& k : kStations) EXPECT_TRUE(jobsOn(t, k).isEmpty());

    t.world.header(kPid);
    t.runTicks(8);
    for (const QString& k : kStations) EXPECT_EQ(jobsOn(t, k).size(), 1) << k.toStdString();
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
}

// What the last stop saved is written only into rows that still lack it:
// open rows of that round whose column is still empty.
TEST_P(RecoveryTest, SavedNumbersAndMarksGoOnlyIntoTheRowsThatStillLackThem) {
    LoopWindow t(GetParam());
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    t.world.header(kPid);
    const qint64 open = t.world.item(kPid, kTime, QStringLiteral("K1"));
    const qint64 taken = t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("湯"), QStringLiteral("0007"));
    t.world.exec(QStringLiteral("UPDATE ORDERI SET KSMark = '0009' WHERE RNo = ?"), {taken});
    const qint64 closed = t.world.item(QStringLiteral("A3"), kTime, QStringLiteral("K1"), QStringLiteral("麵"));
    t.world.closeOrder(QStringLiteral("A3"));
    const qint64 other = t.world.item(QStringLiteral("A2"), kTime, QStringLiteral("K1"), QStringLiteral("飯"), QStringLiteral("0002"));

    const QueueGroup round{kTime, kPid, QStringLiteral("K1"), QString()};
    const QueueGroup closedRound{kTime, QStringLiteral("A3"), QStringLiteral("K1"), QString()};
    const std::vector<qint64> all{open, taken, closed, other};
    RoundRecords records;
    records.marks.push_back({round, QStringLiteral("0003"), render::RowsRead::of(all), false});
    records.marks.push_back({closedRound, QStringLiteral("0004"), render::RowsRead::of(all), false});
    records.numbers.push_back({round, {{QStringLiteral("0005"), all, {}}}, false});
    saveRoundRecords(recordsFile(t), text::maskPasswords(gCN->connectionString()), records);

    t.open(true);
    EXPECT_FALSE(QFileInfo::exists(recordsFile(t)));
    const auto state = [&](qint64 rno) { return t.world.markOf(rno) + u'|' + column(t, "KSMark", rno); };
    EXPECT_EQ(state(open), QStringLiteral("0003|0005"));
    EXPECT_EQ(state(taken), QStringLiteral("0007|0009"));
    EXPECT_EQ(state(closed), QStringLiteral("<NULL>|"));
    EXPECT_EQ(state(other), QStringLiteral("0002|"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecoveryTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

// The rest of a round commits after the poll queued its first rows but
// before its ticket read them, and the database goes away before the marks
// are written: the next poll queues those rows as a second group of the same
// round. The round prints once: no "補" copy, no reprint record.
TEST(Recovery, ARoundQueuedInTwoPartsAroundAnOutagePrintsOnce) {
    KP_REQUIRE_DB_KIND(DbKind::PostgreSQL);
    for (const bool lateRow : {false, true}) {
        SCOPED_TRACE(lateRow ? "a row committed after the ticket read the round" : "the round in two parts");
        LoopWindow t(DbKind::PostgreSQL);
        t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"), QStringLiteral("Y"),
                            QStringLiteral("Y"));
        t.world.header(kPid);
        std::vector<qint64> rows{t.world.item(kPid, kTime, QStringLiteral("K1")),
                                 t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("湯"))};
        qint64 late = 0;
        bool committed = false;
        {
            PrintingHook hook(*t.printers);
            test::DatabaseOutage outage(t.world.db->connString());
            const qint64 service = t.world.value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            hook.onlyWith = QStringLiteral("總單號:");
            hook.whilePrinting = [&] {
                if (lateRow) late = t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("茶"));
                outage.begin(service);
            };
            t.open(true);  // its first poll queues the first two rows
            // The rest commits as the scan begins, before the ticket reads
            // the round.
            t.world.env.clock.onSleep = [&] {
                if (t.world.env.clock.sleeps.back() != 100 || std::exchange(committed, true)) return;
                rows.push_back(t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("麵")));
                rows.push_back(t.world.item(kPid, kTime, QStringLiteral("K1"), QStringLiteral("飯")));
            };
            t.start();
            t.world.env.clock.onSleep = nullptr;
            ASSERT_TRUE(committed);
            ASSERT_TRUE(gCN->lost());
            outage.end();
            t.runTicks(12);
            ASSERT_FALSE(gCN->lost());
        }
        const QStringList jobs = jobsOn(t, QStringLiteral("K1"));
        const QStringList strips = jobsOn(t, QStringLiteral("K1"), QStringLiteral("*菜條號*"));
        for (const qint64 rno : rows) EXPECT_EQ(t.world.markOf(rno), QStringLiteral("0001")) << rno;
        if (!lateRow) {
            EXPECT_EQ(jobs.size() - strips.size(), 1) << jobs.join(u' ').toStdString();
            EXPECT_EQ(strips.size(), 4) << strips.join(u' ').toStdString();
            EXPECT_EQ(countWith(jobs, QStringLiteral("補")), 0);
            EXPECT_EQ(reprintRecords(t), QStringLiteral("0"));
        } else {
            // The round really grew after its ticket: the late row prints,
            // with the round's "補" copies, and nothing stays unmarked.
            EXPECT_EQ(t.world.markOf(late), QStringLiteral("0001"));
            EXPECT_FALSE(column(t, "KSMark", late).isEmpty());
            EXPECT_EQ(t.world.value(QStringLiteral("SELECT Count(*) FROM ORDERI WHERE KPMark Is Null")),
                      QStringLiteral("0"));
        }
    }
}

enum class File {
    Kept,
    OtherDatabase,
    Damaged,
    UnknownColumn,
    CrLf,
    Fifo,
    DeviceLink,
    OtherOwner,
    TenMegabytes,
    ManyRecords
};

// A line a value of the file could forge if its line ends reached the log.
const QString kForged = QStringLiteral("1999-01-01 00:00:00 => 列印伺服器連線恢復");

// Puts something in place of the file a stop left that the program never
// writes there.
void spoil(File kind, const QString& path) {
    if (kind == File::Fifo || kind == File::DeviceLink) {
        ASSERT_TRUE(QFile::remove(path));
        if (kind == File::Fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        return;
    }
    if (kind == File::OtherOwner) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), test::kOtherUser, test::kOtherUser), 0);
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    QJsonObject root = QJsonDocument::fromJson(bytes).object();
    const QString database = root.value(QStringLiteral("database")).toString();
    switch (kind) {
        case File::OtherDatabase:
            root.insert(QStringLiteral("database"), QStringLiteral("Driver=SQLite3;Database=other.db"));
            break;
        case File::CrLf:
            // A long one: the line quotes its start only.
            root.insert(QStringLiteral("database"), QStringLiteral("x\r\n") + kForged + QString(1000, u'y'));
            break;
        case File::TenMegabytes:
            root.insert(QStringLiteral("database"), database + QString(10 * 1024 * 1024, u'x'));
            break;
        case File::UnknownColumn: {
            // Its name would take every row of the round if it reached the
            // statement.
            QJsonArray numbers = root.value(QStringLiteral("numbers")).toArray();
            ASSERT_FALSE(numbers.isEmpty());
            QJsonObject round = numbers[0].toObject();
            QJsonArray list = round.value(QStringLiteral("numbers")).toArray();
            QJsonObject number = list[0].toObject();
            number.insert(QStringLiteral("group"),
                          QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("1 = 1 OR KSMark")},
                                                 {QStringLiteral("kind"), QStringLiteral("null")}}});
            list[0] = number;
            round.insert(QStringLiteral("numbers"), list);
            numbers[0] = round;
            root.insert(QStringLiteral("numbers"), numbers);
            break;
        }
        case File::ManyRecords: {
            // Marks of the round as a stop writes them, 90,000 of them.
            QJsonArray rounds = root.value(QStringLiteral("rounds")).toArray();
            ASSERT_FALSE(rounds.isEmpty());
            const QJsonObject mark{{QStringLiteral("round"), rounds[0].toObject().value(QStringLiteral("round"))},
                                   {QStringLiteral("mark"), QStringLiteral("0001")},
                                   {QStringLiteral("rows"), QJsonObject{{QStringLiteral("queried"), false},
                                                                        {QStringLiteral("rnos"), QJsonArray()}}}};
            QJsonArray marks;
            for (int i = 0; i < 90000; ++i) marks.append(mark);
            root.insert(QStringLiteral("marks"), marks);
            break;
        }
        default:
            break;
    }
    bytes = kind == File::Damaged ? bytes.left(bytes.size() / 2) : QJsonDocument(root).toJson();
    f.resize(0);
    f.write(bytes);
}

// Whether the file would be used, read in a child process under a time
// limit: a read that waits on a pipe or a device, or reads one without end,
// fails the test instead of holding it. nullopt when the read did not end
// by itself within `seconds`.
std::optional<bool> usedWithin(const QString& path, const QString& database, int seconds) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Room for the read, not for a device's endless bytes.
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t room = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (rlim_t{1} << 30);
        const rlimit memory{room, room};
        ::setrlimit(RLIMIT_AS, &memory);
        // Never back into the test: the child ends here, whatever happens.
        try {
            QString why;
            ::_exit(loadRoundRecords(path, database, why) ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    QDeadlineTimer deadline(seconds * 1000);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        QThread::msleep(10);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

// The text-log line holding `part`; "" when none does.
QString logLineWith(const LoopWindow& t, const QString& part) {
    for (const QString& line : t.world.textLog().split(u'\n'))
        if (line.contains(part)) return line;
    return {};
}

// The program is stopped while the database is away, after part of a round
// is on paper; the next start has the database back. Nothing prints twice:
// the ticket on paper is kept, a two-copy port prints its second copy only,
// the strip numbers on paper are written. A saved file that names another
// database, that is damaged, or that holds what the program never writes
// there (a column of no grouped strip, a line end, a pipe, a link to a
// device, another user's file, more than a stop ever saves) is set aside with one short line
// saying why, without waiting on it, and nothing of it is written: the
// round prints as it would without it.
TEST(Recovery, AStopDuringAnOutageKeepsWhatIsOnPaperForTheNextStart) {
    KP_REQUIRE_DB_KIND(DbKind::PostgreSQL);
    const struct {
        const char* name;
        const char* type;
        const char* printItem;
        const char* lostAfter;
        File file;
        int tickets;
        int strips;
        const char* stripMarks;
        const char* why;
    } cases[] = {
        {"after the second strip", "EPSONTM", "Y", "菜條號: 0002", File::Kept, 1, 4, "0001 0002 0003 0004", ""},
        {"between two copies", "EPSON2C", "N", "總單號:", File::Kept, 2, 0, "", ""},
        {"after a label port's ticket", "WINP35", "N", "總單號:", File::Kept, 1, 0, "0001 0002 0003 0004", ""},
        {"a broadcast after its first station", "XKA", "N", "出單機_K1", File::Kept, 1, 0, "", ""},
        {"a file of another database", "EPSONTM", "Y", "菜條號: 0002", File::OtherDatabase, 2, 5,
         "0001 0003 0004 0005", "another database: Driver=SQLite3;Database=other.db"},
        {"a damaged file", "EPSONTM", "Y", "菜條號: 0002", File::Damaged, 2, 5, "0001 0003 0004 0005", ""},
        {"an unknown column", "EPSONTM", "Y", "菜條號: 0002", File::UnknownColumn, 2, 5, "0001 0003 0004 0005",
         "damaged field: group \"1 = 1 OR KSMark\""},
        {"a value with CR LF", "EPSONTM", "Y", "菜條號: 0002", File::CrLf, 2, 5, "0001 0003 0004 0005",
         "another database: x1999-01-01 00:00:00 => 列印伺服器連線恢復"},
        {"a FIFO", "EPSONTM", "Y", "菜條號: 0002", File::Fifo, 2, 5, "0001 0003 0004 0005", "not a regular file"},
        {"a link to a device", "EPSONTM", "Y", "菜條號: 0002", File::DeviceLink, 2, 5, "0001 0003 0004 0005",
         "Too many levels of symbolic links"},
        {"a file of another user", "EPSONTM", "Y", "菜條號: 0002", File::OtherOwner, 2, 5, "0001 0003 0004 0005",
         "owned by user 65534"},
        {"a file of 10 MB", "EPSONTM", "Y", "菜條號: 0002", File::TenMegabytes, 2, 5, "0001 0003 0004 0005",
         "larger than 1 MB"},
        {"90,000 records", "EPSONTM", "Y", "菜條號: 0002", File::ManyRecords, 2, 5, "0001 0003 0004 0005",
         "larger than 1 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopWindow t(DbKind::PostgreSQL);
        const bool broadcast = QLatin1String(c.type) == QLatin1String("XKA");
        test::RoundPort r{QStringLiteral("K1"), QStringLiteral("K1")};
        if (broadcast) {
            t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
            t.world.kitchenPort(QStringLiteral("K2"), QStringLiteral("EPSONTM"), QStringLiteral("K2"));
            t.world.header(kPid);
            r.port = QStringLiteral("XKA");
        } else {
            r = test::roundPort(t, c.type, c.printItem);
        }
        std::vector<qint64> rows;
        for (const char* name : {"炒飯", "湯", "麵", "飯"})
            rows.push_back(t.world.item(kPid, kTime, r.port, QString::fromUtf8(name)));
        {
            PrintingHook hook(*t.printers);
            test::DatabaseOutage outage(t.world.db->connString());
            const qint64 service = t.world.value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            hook.onlyWith = QString::fromUtf8(c.lostAfter);
            hook.whilePrinting = [&] { outage.begin(service); };
            t.open(true);
            t.start();
            ASSERT_TRUE(gCN->lost());
            t.w.reset();  // the stop
            outage.end();
        }
        ASSERT_TRUE(QFileInfo::exists(recordsFile(t)));
        // The exit line names the ticket on paper, a lone first copy too.
        const QString exitLine = QStringLiteral("程式結束, 已印出但未寫入資料庫的編號:") + r.port + kPid;
        EXPECT_TRUE(t.world.textLog().contains(exitLine)) << qPrintable(t.world.textLog());
        EXPECT_TRUE(t.world.textLog().contains(QStringLiteral("送廚單號:0001"))) << qPrintable(t.world.textLog());
        ASSERT_NO_FATAL_FAILURE(spoil(c.file, recordsFile(t)));

        gCN->reopen();  // the next start connects anew
        const std::optional<bool> used =
            usedWithin(recordsFile(t), text::maskPasswords(gCN->connectionString()), 10);
        ASSERT_TRUE(used.has_value()) << "the read of the saved records did not end by itself within 10 s";
        ASSERT_EQ(*used, c.file == File::Kept);
        restart(t);
        t.runTicks(4);
        const QStringList jobs = jobsOn(t, r.ticketPrinter);
        EXPECT_EQ(jobs.size() - countWith(jobs, QStringLiteral("菜條號")), c.tickets) << jobs.join(u' ').toStdString();
        EXPECT_EQ(countWith(jobs, QStringLiteral("菜條號")), c.strips) << jobs.join(u' ').toStdString();
        EXPECT_EQ(countWith(jobs, QStringLiteral("補")), 0);
        QStringList marks, strips;
        for (const qint64 rno : rows) {
            marks << t.world.markOf(rno);
            strips << column(t, "KSMark", rno);
        }
        EXPECT_FALSE(marks.join(u' ').contains(u'<')) << marks.join(u' ').toStdString();
        if (*c.stripMarks) {
            EXPECT_EQ(strips.join(u' '), QLatin1String(c.stripMarks));
        }
        if (broadcast) {
            EXPECT_EQ(jobsOn(t, QStringLiteral("K2")).size(), 1);
        }
        if (r.port == QStringLiteral("L1")) {
            EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*標籤*")).size(), 1);
            EXPECT_EQ(jobsOn(t, QStringLiteral("L1"), QStringLiteral("*.prn")).size(), 1);  // one bell
        }
        EXPECT_EQ(reprintRecords(t), QStringLiteral("0"));
        EXPECT_FALSE(QFileInfo::exists(recordsFile(t)));
        const QStringList aside = QDir(QFileInfo(recordsFile(t)).absolutePath())
                                      .entryList({QStringLiteral("*.bad")}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), c.file == File::Kept ? 0 : 1);
        const QString setAside = QStringLiteral("上次結束時保存的送廚記錄無法使用");
        EXPECT_EQ(textLogCount(t, setAside), c.file == File::Kept ? 0 : 1);
        if (c.file != File::Kept) {
            const QString line = logLineWith(t, setAside);
            EXPECT_TRUE(line.contains(QString::fromUtf8(c.why))) << qPrintable(line);
            EXPECT_LT(line.size(), 400) << qPrintable(line.left(400));
            EXPECT_FALSE(t.world.textLog().contains(u'\n' + kForged)) << qPrintable(line);
        }
    }
}

}  // namespace
}  // namespace kp::service
