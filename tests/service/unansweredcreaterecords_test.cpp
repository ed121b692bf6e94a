// The Create-Jobs a stop leaves unanswered, in the saved records: a queue
// name and the job's name each, read back as written; a file without them
// reads as before; an entry the program never writes makes the file damaged.

#include "service/roundrecords.h"
#include "support/testenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

// The same text goes to save and load, so a failed read cannot come from two different databases.
const QString kDatabase = QStringLiteral("Driver=SQLite3;Database=x.db");

// The longest name a job gets: 85 characters of 3 bytes.
const QString kLongest = QString(85, u'菜');

TEST(UnansweredCreateRecords, AreReadBackAsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ONPAPER.json"));
    RoundRecords records;
    // K1 comes twice and the last title is empty: neither a repeated queue nor an empty job name
    // may be dropped or refused. The second title is at the limit, 85 * 3 = 255 bytes.
    records.unansweredCreates = {{QStringLiteral("K1"), QStringLiteral("二聯出菜單-0028")},
                                 {QStringLiteral("廚房 2"), kLongest},
                                 {QStringLiteral("K1"), QString()}};
    saveRoundRecords(path, kDatabase, records);
    QString why;
    const std::optional<RoundRecords> read = loadRoundRecords(path, kDatabase, why);
    ASSERT_TRUE(read) << why.toStdString();
    EXPECT_EQ(read->unansweredCreates, records.unansweredCreates);
    // Nothing else is set in these records, so the unanswered creates alone must make them count
    // as not empty.
    EXPECT_FALSE(read->empty());

    // Without them the file is as it was before they were kept.
    records.unansweredCreates.clear();
    // With another kind of record to save, a missing key below is due to the empty list and not to
    // an empty file.
    records.cutJobs = {{{QStringLiteral("K1"), 17, QStringLiteral("K1出菜單"), spool::CutStage::DocumentSent}, std::nullopt}};
    saveRoundRecords(path, kDatabase, records);
    // An empty list is left out altogether, not written as an empty array, and loading such a file
    // gives an empty list again.
    EXPECT_FALSE(test::readBytes(path).contains("unansweredCreates"));
    const std::optional<RoundRecords> none = loadRoundRecords(path, kDatabase, why);
    ASSERT_TRUE(none) << why.toStdString();
    EXPECT_TRUE(none->unansweredCreates.empty());
}

// Each case starts from a file the program itself saved and swaps one bad value in for the list,
// so nothing but that value can make the load fail.
TEST(UnansweredCreateRecords, AnEntryTheProgramNeverWritesMakesTheFileDamaged) {
    const struct {
        const char* name;
        // A QJsonValue and not an array, because the last case puts plain text where the list
        // belongs. The first case is one byte over the limit, 85 * 3 + 1 = 256, and 0xD800 is half
        // of a surrogate pair, which has no UTF-8 form.
        QJsonValue entries;
    } cases[] = {
        {"a title of 256 bytes", QJsonArray{QJsonObject{{"queue", "K1"}, {"title", kLongest + u'x'}}}},
        {"a title with CR LF", QJsonArray{QJsonObject{{"queue", "K1"}, {"title", "A\r\nforged"}}}},
        {"a title with a bell", QJsonArray{QJsonObject{{"queue", "K1"}, {"title", "A\x07"}}}},
        {"a title with a C1 control", QJsonArray{QJsonObject{{"queue", "K1"}, {"title", QStringLiteral("A\u0085")}}}},
        {"a title that is no UTF-8", QJsonArray{QJsonObject{{"queue", "K1"}, {"title", QString(QChar(0xD800))}}}},
        {"a title that is no text", QJsonArray{QJsonObject{{"queue", "K1"}, {"title", 28}}}},
        {"a missing title", QJsonArray{QJsonObject{{"queue", "K1"}}}},
        {"an empty queue", QJsonArray{QJsonObject{{"queue", ""}, {"title", "A"}}}},
        {"a queue of 128 characters", QJsonArray{QJsonObject{{"queue", QString(128, u'K')}, {"title", "A"}}}},
        {"a queue with CR LF", QJsonArray{QJsonObject{{"queue", "K1\r\nforged"}, {"title", "A"}}}},
        {"an unknown field", QJsonArray{QJsonObject{{"queue", "K1"}, {"title", "A"}, {"id", "17"}}}},
        {"no object", QJsonArray{QStringLiteral("K1")}},
        {"a list that is not one", QJsonValue(QStringLiteral("K1"))},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ONPAPER.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundRecords records;
        records.unansweredCreates = {{QStringLiteral("K1"), QStringLiteral("A")}};
        saveRoundRecords(path, kDatabase, records);
        QJsonObject root = QJsonDocument::fromJson(test::readBytes(path)).object();
        // insert replaces the value of an existing key, so the good entry is gone while the rest
        // of the file stays as saved.
        root.insert(QStringLiteral("unansweredCreates"), c.entries);
        test::writeBytes(path, QJsonDocument(root).toJson());
        // New for each case, so a reason found below was set by this load.
        QString why;
        EXPECT_FALSE(loadRoundRecords(path, kDatabase, why));
        EXPECT_FALSE(why.isEmpty());
        // The reason has to stay on one line even when the bad entry itself holds CR LF.
        EXPECT_FALSE(why.contains(u'\r') || why.contains(u'\n')) << why.toStdString();
    }
}

}  // namespace
}  // namespace kp::service
