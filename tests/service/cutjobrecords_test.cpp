// The print jobs an outage cut, in the saved records: a queue name and a job
// id each, with the piece each cut, read back as written; a file without
// them reads as before; an entry the program never writes makes the file
// damaged.

#include "service/roundrecords.h"
#include "support/testenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

// Each save and load here passes this same string, so a refused file is refused for its entries
// and not for belonging to another database.
const QString kDatabase = QStringLiteral("Driver=SQLite3;Database=x.db");

// A piece as the program writes it, with `key` set to `value`.
QJsonObject piece(const char* key, const QJsonValue& value) {
    // The ticket number and row numbers are held as text, not as JSON numbers. This base has to
    // stay a piece that loads, or the damage cases would fail for the wrong reason; the end of the
    // damage test checks that it does.
    QJsonObject p{{"round", QJsonObject{{"OrderPID", "A1"}, {"OrderTime", "12:00:00"}, {"KPort", "K1"}}},
                  {"kind", "ticket"},
                  {"ticketNo", "3"},
                  {"rows", QJsonObject{{"queried", true}, {"rnos", QJsonArray{"7"}}}},
                  {"target", ""},
                  {"numbers", QJsonArray{}}};
    // An existing key is replaced and a new one added, so the same helper makes both a wrong value
    // ("kind") and an unknown field ("sql").
    p.insert(QLatin1String(key), value);
    return p;
}

// Three records cover a job without a piece, a piece of numbers and a piece for a target station,
// each with a different cut stage.
TEST(CutJobRecords, AreReadBackAsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ONPAPER.json"));
    RoundRecords records;
    CutPiece strip;
    // The fields are filled by position, with the order time ahead of the order number.
    strip.round = {QStringLiteral("12:00:00"), QStringLiteral("A1"), QStringLiteral("K1"), QString()};
    strip.kind = CutPiece::Kind::Numbers;
    // One number that stands for two rows, 7 and 8, so the list of rows within a number is tested
    // as well.
    strip.numbers = {{QStringLiteral("0002"), {7, 8}, {}}};
    CutPiece target;
    target.round = strip.round;
    target.kind = CutPiece::Kind::Target;
    // Ten digits, the longest ticket number accepted, since the other test refuses eleven. It does
    // not fit in 32 bits.
    target.ticketNo = 9999999999;
    target.rows = render::RowsRead::of({7});
    target.target = QStringLiteral("廚房 2");
    // The last record sits on the limits: 2147483647 is the largest 32-bit signed id, and 85
    // characters of three UTF-8 bytes make a title of 255 bytes. The first record has no title.
    // Its empty title must not be saved as empty text, because the loader treats that as damage.
    records.cutJobs = {{{QStringLiteral("HotKitchen"), 17, QString(), spool::CutStage::Unknown}, std::nullopt},
                       {{QStringLiteral("K1"), 18, QStringLiteral("菜條號: 0002"), spool::CutStage::BeforeDocument}, strip},
                       {{QStringLiteral("廚房 2"), 2147483647, QString(85, u'單'), spool::CutStage::DocumentSent}, target}};
    saveRoundRecords(path, kDatabase, records);
    QString why;
    const std::optional<RoundRecords> read = loadRoundRecords(path, kDatabase, why);
    // Stops the test here, since the lines below would otherwise read from an empty optional.
    ASSERT_TRUE(read) << why.toStdString();
    ASSERT_EQ(read->cutJobs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const CutJobRecord& r = read->cutJobs[i];
        const CutJobRecord& w = records.cutJobs[i];
        EXPECT_EQ(r.job, w.job);
        // Presence is compared before either piece is opened. The first record has none and is
        // finished after the next line.
        ASSERT_EQ(r.piece.has_value(), w.piece.has_value());
        if (!w.piece) continue;
        // The three parts that name a round are compared as one joined string.
        EXPECT_EQ(r.piece->round.OrderPID + r.piece->round.OrderTime + r.piece->round.KPort,
                  w.piece->round.OrderPID + w.piece->round.OrderTime + w.piece->round.KPort);
        EXPECT_EQ(r.piece->kind, w.piece->kind);
        EXPECT_EQ(r.piece->ticketNo, w.piece->ticketNo);
        EXPECT_EQ(r.piece->rows.rnos, w.piece->rows.rnos);
        EXPECT_EQ(r.piece->target, w.piece->target);
        // The sizes have to match before the loop indexes both lists.
        ASSERT_EQ(r.piece->numbers.size(), w.piece->numbers.size());
        for (std::size_t n = 0; n < w.piece->numbers.size(); ++n) {
            EXPECT_EQ(r.piece->numbers[n].number, w.piece->numbers[n].number);
            EXPECT_EQ(r.piece->numbers[n].rnos, w.piece->numbers[n].rnos);
        }
    }

    // Without cut jobs the file is as it was before they were kept.
    saveRoundRecords(path, kDatabase, RoundRecords{{}, {}, {}, {}});
    // The raw bytes are searched because a loaded file could not tell a missing key from an empty
    // list. The load below then shows that the missing key reads as no cut jobs.
    EXPECT_FALSE(test::readBytes(path).contains("cutJobs"));
    const std::optional<RoundRecords> none = loadRoundRecords(path, kDatabase, why);
    ASSERT_TRUE(none) << why.toStdString();
    EXPECT_TRUE(none->cutJobs.empty());
}

// Each entry differs from a readable one in a single respect, so the loader has to refuse the
// whole file for that alone and not just drop the entry.
TEST(CutJobRecords, AnEntryTheProgramNeverWritesMakesTheFileDamaged) {
    // Several cases lie one step past a limit: 2147483648 is one more than a 32-bit signed id can
    // hold, and 85 characters of three bytes plus one letter make a title of 256 bytes. The id has
    // to be text, so the number 17 is refused while "17" is read.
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
        {"a title of 256 bytes", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"title", QString(85, u'單') + u'x'}}},
        {"a title with CR LF", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"title", "總單號\r\nforged"}}},
        {"an empty title", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"title", ""}}},
        {"a title that is no text", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"title", 5}}},
        {"a stage the program never writes", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"stage", "printed"}}},
        {"an empty stage", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"stage", ""}}},
        {"a missing id", QJsonObject{{"queue", "K1"}}},
        {"no object", QJsonValue(QStringLiteral("K1#17"))},
        {"a piece of an unknown kind", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"piece", piece("kind", "label")}}},
        {"a piece with a ticket number of 11 digits",
         QJsonObject{{"queue", "K1"}, {"id", "17"}, {"piece", piece("ticketNo", "10000000000")}}},
        {"a piece for a station with CR LF",
         QJsonObject{{"queue", "K1"}, {"id", "17"}, {"piece", piece("target", "K2\r\nforged")}}},
        {"a piece with an unknown field", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"piece", piece("sql", "x")}}},
        {"a piece that is no object", QJsonObject{{"queue", "K1"}, {"id", "17"}, {"piece", "ticket"}}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ONPAPER.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundRecords records;
        // A sound file is saved again for each case, so the damage of the case before is gone and
        // the other fields of the file are as the program writes them.
        records.cutJobs = {{{QStringLiteral("K1"), 17, QString(), spool::CutStage::Unknown}, std::nullopt}};
        saveRoundRecords(path, kDatabase, records);
        QJsonObject root = QJsonDocument::fromJson(test::readBytes(path)).object();
        // Inserting replaces the whole list, leaving the bad entry as the only one.
        root.insert(QStringLiteral("cutJobs"), QJsonArray{c.entry});
        test::writeBytes(path, QJsonDocument(root).toJson());
        QString why;
        EXPECT_FALSE(loadRoundRecords(path, kDatabase, why));
        // A refusal has to come with a reason for the caller to report.
        EXPECT_FALSE(why.isEmpty());
    }
    // The piece as the program writes it reads.
    {
        // The file still holds the last bad entry, but it is well-formed JSON. Replacing the list
        // is therefore enough to make it load again, which also shows that the rest of the file
        // was not the cause of the refusals.
        QJsonObject root = QJsonDocument::fromJson(test::readBytes(path)).object();
        root.insert(QStringLiteral("cutJobs"),
                    QJsonArray{QJsonObject{{"queue", "K1"}, {"id", "17"}, {"piece", piece("kind", "ticket")}}});
        test::writeBytes(path, QJsonDocument(root).toJson());
        QString why;
        const std::optional<RoundRecords> read = loadRoundRecords(path, kDatabase, why);
        ASSERT_TRUE(read) << why.toStdString();
        ASSERT_EQ(read->cutJobs.size(), 1u);
        ASSERT_TRUE(read->cutJobs.front().piece);
        EXPECT_EQ(read->cutJobs.front().piece->kind, CutPiece::Kind::Ticket);
        // Saved before titles and stages were kept.
        EXPECT_EQ(read->cutJobs.front().job.title, QString());
        // A missing stage reads as Unknown and a missing title as empty, though either key with
        // empty text is refused above.
        EXPECT_EQ(read->cutJobs.front().job.stage, spool::CutStage::Unknown);
    }
    // A list that is not one.
    QJsonObject root = QJsonDocument::fromJson(test::readBytes(path)).object();
    // Text in place of the list counts as damage, not as a list without entries.
    root.insert(QStringLiteral("cutJobs"), QStringLiteral("K1"));
    test::writeBytes(path, QJsonDocument(root).toJson());
    QString why;
    EXPECT_FALSE(loadRoundRecords(path, kDatabase, why));
}

}  // namespace
}  // namespace kp::service
