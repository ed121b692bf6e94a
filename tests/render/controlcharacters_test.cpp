// Control characters typed into names and remarks at a terminal print
// nowhere: a tab or a line end is a blank, any other C0, DEL or C1 character
// is gone, on the drawn ticket and its strips as in the raw ESC/POS ones.

#include "ticketworld.h"

#include "platform/text/cp950.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kp::test {
namespace {

// A C0 character other than the dump's own line end, DEL or C1.
bool controlIn(const QString& s, QChar allowed) {
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (c != allowed && (u < 0x20 || (u >= 0x7F && u <= 0x9F))) return true;
    }
    return false;
}

// The round's one item, its name, size caption, remark and table each
// carrying control characters, and an add-on whose name does.
void roundWithControls(TicketWorld& t) {
    t.param(QStringLiteral("KPAddTblName"), QStringLiteral("Y"));
    t.header();
    t.item(QStringLiteral("豬\t排\u0085"), 1, 80,
           {{"Remark", QStringLiteral("少辣\r\n去冰\x01\x7f")}, {"PriceCap", QStringLiteral("大\u009b")}, {"TblName", "A\n12"}});
    t.item(QStringLiteral("加\x1b@蛋"), 1, 10, {{"ItemType", "A1"}});
}

TEST(ControlCharacters, PrintAsBlanksOrNotAtAllOnDrawnAndRawTickets) {
    const QStringList shown = {QStringLiteral("豬 排"), QStringLiteral("少辣 去冰"), QStringLiteral("加@蛋")};
    {
        SCOPED_TRACE("drawn ticket and strips");
        TicketWorld t;
        roundWithControls(t);
        ASSERT_TRUE(t.print(QStringLiteral("K1"), QStringLiteral("Y"), QStringLiteral("Y")));
        const QStringList dumps = t.jobDumps();
        ASSERT_EQ(dumps.size(), 2);  // the ticket and the item's strip
        for (const QString& dump : dumps) {
            // A recording holds one element a line: a line end inside a
            // text would begin a line of no element.
            EXPECT_FALSE(controlIn(dump, u'\n')) << dump.toStdString();
            EXPECT_FALSE(dump.contains(QStringLiteral("\\r\\n"))) << dump.toStdString();
            for (const QString& line : dump.split(u'\n', Qt::SkipEmptyParts))
                EXPECT_TRUE(line.trimmed().front().isLower()) << line.toStdString();
            const QString texts = TicketWorld::linesOf(dump).join(u'|');
            for (const QString& s : shown) EXPECT_TRUE(texts.contains(s)) << s.toStdString() << " in " << texts.toStdString();
        }
        EXPECT_TRUE(TicketWorld::linesOf(dumps[1]).join(u'|').contains(QStringLiteral("A 12")));
    }
    {
        SCOPED_TRACE("raw ESC/POS ticket and strips");
        TicketWorld t;
        roundWithControls(t);
        ASSERT_TRUE(t.w->ESCKPort(t.orderPID, t.orderTime, t.kPort, QStringLiteral("K1"), QStringLiteral("Y"),
                                  QStringLiteral("Y"), false));
        const QDir folder(t.env.path(QStringLiteral("printers/K1")));
        const QStringList files = folder.entryList({QStringLiteral("0*")}, QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), 3);  // the ticket, the item's strip and the add-on's
        QString all;
        for (const QString& f : files) {
            const QByteArray bytes = readBytes(folder.filePath(f));
            // Only the printer's commands are control bytes: ESC @ and ESC
            // or FS with a letter and one parameter byte.
            QByteArray text = bytes;
            text.replace("\x1b@", "");
            for (const char* command : {"\x1b" "a", "\x1b!", "\x1c!", "\x1b" "3", "\x1b" "d", "\x1bi"})
                for (qsizetype at = text.indexOf(command); at >= 0; at = text.indexOf(command, at)) text.remove(at, 3);
            EXPECT_FALSE(controlIn(text::fromAnsi(text), u'\n')) << text::fromAnsi(bytes).toStdString();
            all += text::fromAnsi(bytes);
        }
        // A C1 character would print as "?" after the name or the caption.
        for (const QString& s : shown + QStringList{QStringLiteral("豬 排-大 x1"), QStringLiteral("桌: A 12\n")})
            EXPECT_TRUE(all.contains(s)) << s.toStdString() << " in " << all.toStdString();
    }
}

}  // namespace
}  // namespace kp::test
