#include "platform/spool/jobwatchlist.h"
#include "support/testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kp::spool;

namespace {

WatchedJob accepted(int id, const QByteArray& document) {
    WatchedJob j;
    j.printer = QStringLiteral("K1");
    j.id = id;
    j.title = QStringLiteral("總單號 %1").arg(id);
    j.digest = QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex();
    j.size = document.size();
    j.piece = QStringLiteral("A1-12:00:00 K1");
    j.sinceMs = 1000;
    return j;
}

class WatchList : public ::testing::Test {
protected:
    QString path() const { return env.path("LOG/WATCHED.json"); }
    QStringList documents() const { return QDir(env.path("LOG/WATCHED")).entryList({"*.job"}, QDir::Files); }
    kp::test::TestEnv env;
};

// What one run watched, a run after a crash reads back whole: the accepted
// jobs with their documents, the lost ones, the cut jobs and the Create-Jobs
// without an answer.
TEST_F(WatchList, WhatARunWatchedTheNextRunReadsBack) {
    JobWatchList list;
    list.setPath(path());
    list.accepted(accepted(7, "ticket"), "ticket");
    list.accepted(accepted(8, "strip"), "strip");
    list.markLost(QStringLiteral("K1"), 8);
    list.cancelled(QStringLiteral("K1"), 9, QStringLiteral("empty"), 2000);
    list.setCutJobs({CutJob{QStringLiteral("K2"), 3, QStringLiteral("t"), CutStage::DocumentSent, 5000}});
    list.setCreates({UnansweredCreate{QStringLiteral("K2"), QStringLiteral("u")}});

    JobWatchList next;
    next.setPath(path());
    QString why;
    ASSERT_TRUE(next.load(why)) << why.toStdString();
    ASSERT_EQ(next.jobs().size(), 2);
    EXPECT_EQ(next.jobs()[0].title, QStringLiteral("總單號 7"));
    EXPECT_EQ(next.jobs()[0].piece, QStringLiteral("A1-12:00:00 K1"));
    EXPECT_TRUE(next.jobs()[1].cancelled);
    ASSERT_EQ(next.lost().size(), 1);
    EXPECT_EQ(next.document(next.lost()[0]), QByteArray("strip"));
    EXPECT_EQ(next.document(next.jobs()[0]), QByteArray("ticket"));
    ASSERT_EQ(next.cutJobs().size(), 1);
    EXPECT_EQ(next.cutJobs()[0].size, 5000);
    EXPECT_EQ(next.creates().size(), 1);
}

// A document goes with the last entry that needs it, and the list file with
// its last entry.
TEST_F(WatchList, DocumentsAndTheFileGoWithTheirLastEntry) {
    JobWatchList list;
    list.setPath(path());
    list.accepted(accepted(7, "same"), "same");
    list.accepted(accepted(8, "same"), "same");
    EXPECT_EQ(documents().size(), 1);
    list.drop(QStringLiteral("K1"), 7);
    EXPECT_EQ(documents().size(), 1);
    list.markLost(QStringLiteral("K1"), 8);
    EXPECT_EQ(documents().size(), 1);
    list.forgetLost(list.lost()[0]);
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

// A file that is not a list the program wrote (torn, edited, hostile) is
// set aside whole: nothing of it is used, and no path it names is read.
TEST_F(WatchList, AFileThatIsNoListIsSetAsideUnused) {
    const QByteArray cases[] = {
        "{",
        "[]",
        R"({"version":2,"jobs":[]})",
        R"({"version":1,"jobs":[{"queue":"K1","id":0,"title":"t","user":"","digest":"","size":1,"piece":"","since":1}]})",
        R"({"version":1,"jobs":[{"queue":"K1","id":7,"title":"t","user":"","digest":"../../etc/passwd","size":1,"piece":"","since":1}]})",
        R"({"version":1,"jobs":[{"queue":"","id":7,"title":"t","user":"","digest":"","size":1,"piece":"","since":1,"cancelled":true}]})",
        R"({"version":1,"cutJobs":[{"queue":"K1","id":3,"title":"t","stage":9,"size":1}]})",
    };
    for (const QByteArray& text : cases) {
        kp::test::writeBytes(path(), text);
        JobWatchList list;
        list.setPath(path());
        QString why;
        EXPECT_FALSE(list.load(why)) << text.toStdString();
        EXPECT_TRUE(list.empty()) << text.toStdString();
        EXPECT_FALSE(QFile::exists(path())) << text.toStdString();
        for (const QString& f : QDir(env.path("LOG")).entryList({"WATCHED.json.*.bad"}, QDir::Files))
            QFile::remove(env.path("LOG/") + f);
    }
    // A link, even to a list the program wrote, is no list of its own.
    JobWatchList written;
    written.setPath(env.path("elsewhere.json"));
    written.accepted(accepted(7, "ticket"), "ticket");
    ASSERT_TRUE(QFile::link(env.path("elsewhere.json"), path()));
    JobWatchList list;
    list.setPath(path());
    QString why;
    EXPECT_FALSE(list.load(why));
    EXPECT_TRUE(list.empty());
}

// A document that is not the one sent (changed on the disk) never prints
// again in its place.
TEST_F(WatchList, ADocumentChangedOnTheDiskIsNoDocument) {
    JobWatchList list;
    list.setPath(path());
    const WatchedJob job = accepted(7, "ticket");
    list.accepted(job, "ticket");
    ASSERT_EQ(list.document(job), QByteArray("ticket"));
    kp::test::writeBytes(env.path("LOG/WATCHED/") + QString::fromLatin1(job.digest) + ".job", "other");
    EXPECT_TRUE(list.document(job).isEmpty());
}

}  // namespace
