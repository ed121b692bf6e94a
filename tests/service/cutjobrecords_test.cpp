// The print jobs an outage cut, in the saved records: a queue name and a job
// id each, read back as written; a file without them reads as before; an
// entry the program never writes makes the file damaged.

#include "service/roundrecords.h"
#include "support/testenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

const QString kDatabase = QStringLiteral("Driver=SQLite3;Database=x.db");

TEST(CutJobRecords, AreReadBackAsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ONPAPER.json"));
    RoundRecords records;
    records.cutJobs = {{QStringLiteral("HotKitchen"), 17}, {QStringLiteral("廚房 2"), 2147483647}};
    saveRoundRecords(path, kDatabase, records);
    QString why;
    const std::optional<RoundRecords> read = loadRoundRecords(path, kDatabase, why);
    ASSERT_TRUE(read) << why.toStdString();
    EXPECT_EQ(read->cutJobs, records.cutJobs);

    // Without cut jobs the file is as it was before they were kept.
    saveRoundRecords(path, kDatabase, RoundRecords{{}, {}, {}, {}});
    EXPECT_FALSE(test::readBytes(path).contains("cutJobs"));
    const std::optional<RoundRecords> none = loadRoundRecords(path, kDatabase, why);
    ASSERT_TRUE(none) << why.toStdString();
    EXPECT_TRUE(none->cutJobs.isEmpty());
}

TEST(CutJobRecords, AnEntryTheProgramNeverWritesMakesTheFileDamaged) {
    const struct {
        const char* name;
        QJsonValue entry;
    } cases[] = {
        {"a number for the id", QJsonObject{{"queue", "K1"}, {"id", 17}}},
        {"id zero", QJsonObject{{"queue", "K1"}, {"id", "0"}}},
        {"a negative id", QJsonObject{{"queue", "K1"}, {"id", "-3"}}},
        {"an id of 2^31", QJsonObject{{"queue", "K1"}, {"id", "2147483648"}}},
        {"an id with letters", QJsonObject{{"queue", "K1"}, {"id", "17x"}}},
        {"an empty queue", QJsonObject{{"queue", ""}, {"id", "17"}}},
        {"a queue of 128 characters", QJsonObject{{"queue", QString(128, u'K')}, {"id", "17"}}},
        {"a queue with CR LF", QJsonObject{{"queue", "K1\r\nforged"}, {"id", "17"}}},
        {"a queue that is no text", QJsonObject{{"queue", 5}, {"id", "17"}}},
        {"an unknown field", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"state", "held"}}},
        {"a missing id", QJsonObject{{"queue", "K1"}}},
        {"no object", QJsonValue(QStringLiteral("K1#17"))},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ONPAPER.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundRecords records;
        records.cutJobs = {{QStringLiteral("K1"), 17}};
        saveRoundRecords(path, kDatabase, records);
        QJsonObject root = QJsonDocument::fromJson(test::readBytes(path)).object();
        root.insert(QStringLiteral("cutJobs"), QJsonArray{c.entry});
        test::writeBytes(path, QJsonDocument(root).toJson());
        QString why;
        EXPECT_FALSE(loadRoundRecords(path, kDatabase, why));
        EXPECT_FALSE(why.isEmpty());
    }
    // A list that is not one.
    QJsonObject root = QJsonDocument::fromJson(test::readBytes(path)).object();
    root.insert(QStringLiteral("cutJobs"), QStringLiteral("K1"));
    test::writeBytes(path, QJsonDocument(root).toJson());
    QString why;
    EXPECT_FALSE(loadRoundRecords(path, kDatabase, why));
}

}  // namespace
}  // namespace kp::service
