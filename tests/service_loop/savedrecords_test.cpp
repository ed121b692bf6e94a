// What the last stop saved never holds a round: a record in a form the
// program never writes sets the file aside, one the database refuses is
// given up, one of a closed round is dropped, each with one line, and every
// round prints. A save cut short by the system leaves the last file as it
// was.

#include "roundworld.h"

#include "foundation/globals.h"
#include "foundation_report/filesizelimit.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/text/mask.h"
#include "service/roundrecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::DbKind;
using test::jobsOn;
using test::kPid;
using test::kTime;
using test::LoopWindow;

class SavedRecordsTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

int textLogCount(const LoopWindow& t, const QString& part) { return static_cast<int>(t.world.textLog().count(part)); }

QueueGroup roundOf(const QString& orderPID) { return {kTime, orderPID, QStringLiteral("K1"), QString()}; }

// Rounds of A1 and A2 wait on port K1; A3's order is closed. The file holds
// one round's record as a case puts it; on SQLite nothing but the program
// keeps a value out of KPMark, on PostgreSQL its VARCHAR(10) refuses a
// longer one.
TEST_P(SavedRecordsTest, ASavedRecordNeverHoldsARound) {
    enum class Line { SetAside, Refused, Closed };
    const struct {
        const char* name;
        const char* order;
        const char* mark;
        qint64 ticketOnPaper;  // 0: no round on paper
        Line line;
        const char* says;
        int lines;
    } cases[] = {
        {"a mark of 11 characters", "A1", "00000000001", 0, Line::SetAside, "damaged field: mark \"00000000001\"", 1},
        {"a mark no number draws", "A1", "1'--", 0, Line::SetAside, "damaged field: mark \"1'--\"", 1},
        {"a ticket number past 2^53", "A1", "", 9007199254740993, Line::SetAside,
         "damaged field: ticketNo \"9007199254740993\"", 1},
        {"a mark the database refuses", "A1", "0777", 0, Line::Refused, "K1A1-12:00:00 送廚單號:0777", 1},
        {"a closed round's mark and ticket on paper", "A3", "0005", 5, Line::Closed, "K1A3-12:00:00 送廚單號:0005", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopWindow t(GetParam());
        t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
        std::vector<qint64> rows;
        for (const QString& order : {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}) {
            t.world.header(order);
            rows.push_back(t.world.item(order, kTime, QStringLiteral("K1")));
        }
        t.world.closeOrder(QStringLiteral("A3"));
        // Refused on a live connection for a reason of the site's own.
        if (GetParam() == DbKind::SQLite)
            t.world.exec(QStringLiteral("CREATE TRIGGER refused BEFORE UPDATE OF KPMark ON ORDERI"
                                        " WHEN NEW.KPMark = '0777' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        else
            t.world.exec(QStringLiteral("ALTER TABLE ORDERI ADD CONSTRAINT refused CHECK (KPMark <> '0777')"));

        const QueueGroup round = roundOf(QLatin1String(c.order));
        RoundRecords records;
        if (*c.mark) records.marks.push_back({round, QLatin1String(c.mark), render::RowsRead::of(rows), false});
        if (c.ticketOnPaper) {
            RoundPaper paper;
            paper.round = round;
            paper.ticketOnPaper = true;
            paper.ticketNo = c.ticketOnPaper;
            records.rounds.push_back(paper);
        }
        const QString file = roundRecordsPath(t.world.programFolder);
        saveRoundRecords(file, text::maskPasswords(gCN->connectionString()), records);

        test::restart(t);
        EXPECT_FALSE(QFileInfo::exists(file));
        const QString says = QString::fromUtf8(c.says);
        const QString setAside = QStringLiteral("上次結束時保存的送廚記錄無法使用");
        const QString refused = QStringLiteral("上次結束時保存的送廚記錄資料庫不接受, 已略過:");
        const QString closed = QStringLiteral("上次結束時保存的送廚記錄所屬點單已無未結明細, 已略過:");
        EXPECT_EQ(textLogCount(t, setAside), c.line == Line::SetAside ? 1 : 0) << qPrintable(t.world.textLog());
        EXPECT_EQ(textLogCount(t, refused), c.line == Line::Refused ? 1 : 0) << qPrintable(t.world.textLog());
        EXPECT_EQ(textLogCount(t, closed), c.line == Line::Closed ? c.lines : 0) << qPrintable(t.world.textLog());
        EXPECT_EQ(textLogCount(t, says), c.lines) << qPrintable(t.world.textLog());

        // Both open rounds print, each its own ticket, under numbers drawn
        // now; the closed one stays as it was.
        EXPECT_EQ(jobsOn(t, QStringLiteral("K1")).size(), 2) << jobsOn(t, QStringLiteral("K1")).join(u' ').toStdString();
        EXPECT_EQ((t.world.markOf(rows[0]) + u' ' + t.world.markOf(rows[1])).toStdString(), "0001 0002");
        EXPECT_EQ(t.world.markOf(rows[2]).toStdString(), "<NULL>");

        // Nothing is left for a stop to save again.
        t.w.reset();
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SavedRecordsTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

// A save the system cuts short at its last byte (a file-size limit; a full
// disk alike) fails with the system's reason and leaves the file of the
// last save as it was, no temporary file beside it.
TEST(SavedRecords, ASaveCutShortLeavesTheLastFileAsItWas) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = roundRecordsPath(folder.path());
    const QString database = QStringLiteral("Driver=SQLite3;Database=pos.db");
    RoundRecords records;
    records.marks.push_back({roundOf(kPid), QStringLiteral("0001"), render::RowsRead::of({1, 2}), false});
    saveRoundRecords(file, database, records);
    QFile last(file);
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    const QByteArray before = last.readAll();
    last.close();

    records.marks.push_back({roundOf(QStringLiteral("A2")), QStringLiteral("0002"), render::RowsRead::of({3}), false});
    const QString measured = folder.filePath(QStringLiteral("measured.json"));
    saveRoundRecords(measured, database, records);
    const qint64 size = QFileInfo(measured).size();
    ASSERT_TRUE(QFile::remove(measured));
    ASSERT_GT(size, before.size());

    QString why;
    {
        test::FileSizeLimit limit(static_cast<rlim_t>(size - 1));
        try {
            saveRoundRecords(file, database, records);
        } catch (const Error& e) {
            why = e.value().description;
        }
    }
    EXPECT_TRUE(why.contains(QStringLiteral("File too large"))) << qPrintable(why);
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_EQ(last.readAll(), before);
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ONPAPER.json")});
}

}  // namespace
}  // namespace kp::service
