// The ESC/POS ticket and its strips on folder printers: the exact bytes of a
// typical round, numbering and titles, refusals, the rows each mode lists,
// and what happens when a job cannot be printed. KP_KEEP_ESC_TICKET=<file>
// keeps the typical round's bytes (ticket, then each strip) for a look.

#include "ticketworld.h"

#include "foundation/globals.h"
#include "foundation/texthelpers.h"
#include "platform/text/cp950.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace kp::test {
namespace {

// A raw command (hex) and a text line, as the printer receives them.
QString cmd(const char* hex) { return QString::fromLatin1(QByteArray::fromHex(hex)); }
// Ends a printed line with a bare line feed and no carriage return, so the expected text shows
// exactly where the printer advances. Commands from cmd() carry no newline and join the line that
// follows them.
QString lf(const QString& s) { return s + u'\n'; }
const QString kRule = QString(42, u'-');

// One file from a printer folder. The raw bytes are kept for exact comparison; text() decodes them
// from the ANSI code page, so a test can search a job with ordinary strings and cmd() sequences.
struct Job {
    QString file;
    QByteArray bytes;
    QString text() const { return text::fromAnsi(bytes); }
};

// Reads back what a folder printer received, in print order. A printer whose folder is missing
// gives an empty list, the same as one that got no jobs.
std::vector<Job> jobsOn(const TicketWorld& t, const QString& printer = QStringLiteral("K1")) {
    const QDir folder(t.env.path(QStringLiteral("printers/")) + printer);
    std::vector<Job> jobs;
    // File names start with a zero-padded sequence number such as 000001, so sorting by name puts
    // the ticket before its strips and the strips in the order they were sent.
    for (const QString& f : folder.entryList({QStringLiteral("0*")}, QDir::Files, QDir::Name))
        jobs.push_back({f, readBytes(folder.filePath(f))});
    return jobs;
}

// Calls ESCKPort directly with the order, time and port held by the world. list switches the
// ticket and item switches the strips, both on by default.
bool esc(TicketWorld& t, const QString& printer = QStringLiteral("K1"), const QString& list = QStringLiteral("Y"),
         const QString& item = QStringLiteral("Y")) {
    return t.w->ESCKPort(t.orderPID, t.orderTime, t.kPort, printer, list, item, false);
}

// An item of 2 with a remark, a set part with a caption, an add-on.
void typicalRound(TicketWorld& t) {
    t.header();
    t.item("牛肉麵", 2, 240, {{"Remark", "小辣"}});
    // An ItemType of S2 gives the leading dash and PriceCap the "-大" in " -青菜-大 x1"; below, A1
    // puts the add-on in brackets, as in " (加蛋)  x1".
    t.item("青菜", 1, 0, {{"ItemType", "S2"}, {"PriceCap", "大"}});
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
}

// Commands and text can share one QString because every command byte used here is below 0x80, so
// toAnsi passes it through unchanged while the Chinese becomes two bytes a character. The item
// count has no line feed of its own: the spacing command and the date follow it, so both print on
// one line. The count of 3 is the number of rows, not the quantities, which add up to 4.
QString expectedTicket(const QString& cut) {
    return cmd("1b40") + cmd("1b6100") + cmd("1b2120") + cmd("1c2104") + cmd("1b3346") +
           lf(" <<熱炒出菜單-0001>>") + cmd("1b2130") + cmd("1c210c") + lf("桌次: [A5-0031]  ") + cmd("1b2100") +
           cmd("1c2100") + cmd("1b3346") + lf(" ") + lf("點單人員: W01") + lf("點單時間: 12:00     印單:14:05") +
           cmd("1b3314") + lf("               品名 x數量 ") + lf(kRule) + cmd("1b3350") + cmd("1b2120") +
           cmd("1c2104") + lf("牛肉麵 x2") + lf("  ->小辣") + lf(" -青菜-大 x1") + lf(" (加蛋)  x1") +
           cmd("1b2100") + cmd("1c2100") + lf(kRule) + cmd("1b3314") + "  <本次點單共3項>" + cmd("1b3346") +
           lf("  <2024/03/15>") + cmd("1b6401") + cut;
}

// A strip shows the printing time with seconds (14:05:09) where the ticket stops at the minute.
// The item line is padded to 40 bytes; remark must bring its own line feed, or be empty, in which
// case no blank line is left.
QString expectedStrip(const QString& itemLine, const QString& remark, const QString& cut) {
    return cmd("1b40") + cmd("1b6100") + cmd("1b2130") + cmd("1c210c") + lf("     [A5-0031]") + cmd("1b2100") +
           cmd("1c2100") + lf("") + cmd("1b3346") + lf(" 點單時間:12:00          印單時間:14:05:09") +
           lf(" 出菜單號:熱炒出菜單-0001") + lf(kRule) + cmd("1b2130") + cmd("1c210c") + lf(AlignLeftB(itemLine, 40)) +
           remark + cmd("1b2100") + cmd("1c2100") + lf(kRule) + lf("  <2024/03/15>") + cmd("1b6401") + cut;
}

TEST(EscTicket, TypicalRoundMatchesItsGoldenBytes) {
    // The two passes differ in the cut setting alone, so the same golden text serves both, with
    // and without the final cut bytes.
    for (const QString cutSetting : {"", "Y"}) {
        SCOPED_TRACE(cutSetting.toStdString());
        TicketWorld t;
        // In the first pass the setting is not written at all, which checks the behaviour without
        // it rather than with an empty value.
        if (!cutSetting.isEmpty()) t.param("KPESC_CUT", cutSetting);
        typicalRound(t);
        ASSERT_TRUE(esc(t));

        const std::vector<Job> jobs = jobsOn(t);
        // One ticket plus three strips. The assertion stops the test here on a wrong count, since
        // the lines below index the jobs directly.
        ASSERT_EQ(jobs.size(), 4u);
        // Keeps the pass with cuts, so the saved file also has the cut command after the ticket
        // and after each strip.
        if (qEnvironmentVariableIsSet("KP_KEEP_ESC_TICKET") && !cutSetting.isEmpty()) {
            QByteArray all;
            for (const Job& j : jobs) all += j.bytes;
            writeBytes(qEnvironmentVariable("KP_KEEP_ESC_TICKET"), all);
        }
        const QString cut = cutSetting.isEmpty() ? QString() : cmd("1b6901");
        // Compares bytes, not decoded text, so a difference hidden by decoding, such as a
        // character replaced on the way, still fails.
        EXPECT_EQ(jobs[0].bytes, text::toAnsi(expectedTicket(cut)));
        EXPECT_EQ(jobs[1].bytes, text::toAnsi(expectedStrip("牛肉麵 x2", lf(" <小辣>"), cut)));
        EXPECT_EQ(jobs[2].bytes, text::toAnsi(expectedStrip(" -青菜-大 x1", QString(), cut)));
        EXPECT_EQ(jobs[3].bytes, text::toAnsi(expectedStrip(" (加蛋)  x1", QString(), cut)));
        EXPECT_EQ(jobs[0].file.toStdString(), "000001_[出單機_K1][部門_熱炒][桌次_A5-0031] 總單號_0001.prn");
        // The strip's title has a colon after 菜條號, which becomes an underscore in the file name;
        // the space after it stays.
        EXPECT_EQ(jobs[1].file.toStdString(), "000002_[出單機_K1][部門_熱炒][桌次_A5-0031] 菜條號_ 熱炒出菜單-0001.prn");
        EXPECT_EQ(t.w->KPortSlipNo(), 1);
        // The highest RNo in the table is reported, so the round covered the last row added.
        EXPECT_EQ(t.w->KPortMaxRNo(), t.value("SELECT MAX(RNo) FROM ORDERI").toLongLong());
        EXPECT_EQ(t.errorLog(), QString());
    }
}

// The number comes from one of two places: a row without a KPMark draws the next one from a series
// in xxNO, while a stored mark is reused and draws nothing. The title then depends on the add-on
// state, the department and HideTimeMark.
TEST(EscTicket, NumberAndTitle) {
    struct Case {
        const char* what;
        QString kPort;
        QString storedMark;
        QString hideTimeMark;
        QString dept;
        bool addOnRound;
        bool failedDraw;
        QString title;
        qint64 number;
        QString series;  // the series drawn from, "" when none
    };
    // Port K1 draws from series K1 with the full day 20240315, whereas K1234 is keyed as 1234 with
    // KP240315. A stored 0007 is number 7 in all four of its cases, but is titled 補印單-0007,
    // AK出菜單-0007, 出菜單-C07 or no number at all.
    const Case cases[] = {
        {"first print", "K1", "", "N", "HOT", false, false, "熱炒出菜單-0001", 1, "K1/20240315"},
        {"long port", "K1234", "", "N", "HOT", false, false, "熱炒出菜單-0001", 1, "1234/KP240315"},
        {"add-on round", "K1", "", "N", "HOT", true, false, "熱炒加點單-0001", 1, "K1/20240315"},
        {"hidden time mark", "K1", "", "Y", "HOT", false, false, "熱炒出菜單", 1, "K1/20240315"},
        {"failed draw", "K1", "", "N", "HOT", false, true, "熱炒出菜單-0000", 0, ""},
        {"stored mark", "K1", "0007", "N", "HOT", false, false, "熱炒補印單-0007", 7, ""},
        {"stored mark, broadcast", "K1", "0007", "N", "AK", false, false, "AK出菜單-0007", 7, ""},
        {"stored mark, P", "K1", "0007", "P", "HOT", false, false, "熱炒出菜單-C07", 7, ""},
        {"stored mark, Y", "K1", "0007", "Y", "HOT", false, false, "熱炒出菜單", 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        // This is a global, not part of the world, so it is assigned for every case and set to N
        // after the loop for the tests that follow.
        HideTimeMark = c.hideTimeMark;
        t.kPort = c.kPort;
        // An UpdDate in the header is the one difference between the first print and the add-on
        // case, and turns 出菜單 into 加點單.
        t.header(c.addOnRound ? QVariantMap{{"UpdDate", "2024-03-15 12:30:00"}} : QVariantMap{});
        QVariantMap row{{"RefKPType", c.dept}};
        if (!c.storedMark.isEmpty()) row["KPMark"] = c.storedMark;
        t.item("牛肉麵", 1, 120, row);
        // Dropping the series table makes the draw fail without stopping the print: the call still
        // returns true, and ticket and strip carry 0000.
        if (c.failedDraw) t.exec("DROP TABLE xxNO");
        ASSERT_TRUE(esc(t));
        EXPECT_EQ(t.w->KPortSlipNo(), c.number);
        const std::vector<Job> jobs = jobsOn(t);
        ASSERT_EQ(jobs.size(), 2u);
        EXPECT_TRUE(jobs[0].text().contains(lf(" <<" + c.title + ">>")));
        EXPECT_TRUE(jobs[1].text().contains(lf(" 出菜單號:" + c.title)));
        if (c.failedDraw) {
            EXPECT_TRUE(t.textLog().contains("編號程序錯誤-KPort:K1/NoBy:20240315"));
        } else {
            // With a stored mark xxNO has no row, so the query gives an empty string. After a
            // failed draw the table is gone, which is why that case checks the log instead.
            EXPECT_EQ(t.value("SELECT NoCode || '/' || NoBy FROM xxNO"), c.series);
        }
    }
    HideTimeMark = QStringLiteral("N");
}

// A refusal returns false before anything is drawn or printed, and leaves one explanatory line at
// the end of the text log.
TEST(EscTicket, RefusalsLogTheirLineAndDrawNothing) {
    struct Case {
        const char* what;
        QString printer;
        bool header;
        QString logLine;
    };
    const Case cases[] = {
        {"no printer", "", true, "廚房印表機設定錯誤(pvPrinter), 無法列印:\r\n"},
        {"unknown printer", "K9", true, "廚房印表機尚未安裝(pvPrinter), 無法列印:K9\r\n"},
        {"no open header", "K1", false, "無法讀取點單主檔:A5-0031\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        if (c.header) t.header();
        t.item("牛肉麵", 1, 120);
        // A leftover number from an earlier ticket; the check for 0 below shows that a refused
        // call clears it rather than leaving the old one in place.
        t.w->setKPortSlipNo(5);
        EXPECT_FALSE(esc(t, c.printer));
        // Only the end of the log is compared, as the part before the arrow is not under test
        // here.
        EXPECT_TRUE(t.textLog().endsWith(" => " + c.logLine)) << t.textLog().toStdString();
        EXPECT_EQ(t.value("SELECT COUNT(*) FROM xxNO"), "0");
        EXPECT_TRUE(jobsOn(t).empty());
        EXPECT_EQ(t.w->KPortSlipNo(), 0);
    }
}

// Having nothing to print is a success, unlike the refusals above: the call returns true, yet
// draws no number and sends no job.
TEST(EscTicket, RoundsThatPrintNothing) {
    struct Case {
        const char* what;
        QString orderPID;
        QString noTakeOut;
        QString name;
        bool queried;  // the rows were read (and so are the ones marked)
    };
    // A skipped take-out order ends before its rows are read, so queried stays false. A name
    // starting with ^ is held: its row is read, but does not print.
    const Case cases[] = {
        {"take-out skipped", "外帶-0001", "Y", "牛肉麵", false},
        {"held rows only", "A5-0031", "N", "^牛肉麵", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.param("KPNoTakeOut", c.noTakeOut);
        t.orderPID = c.orderPID;
        t.header();
        t.item(c.name, 1, 120);
        t.w->setKPortSlipNo(5);
        EXPECT_TRUE(esc(t));
        EXPECT_EQ(t.w->KPortSlipNo(), 0);
        EXPECT_EQ(t.w->KPortRNos().queried, c.queried);
        // The held row was read, but its RNo is not reported, so the maximum stays 0.
        EXPECT_EQ(t.w->KPortMaxRNo(), 0);
        EXPECT_TRUE(jobsOn(t).empty());
        EXPECT_EQ(t.value("SELECT COUNT(*) FROM xxNO"), "0");
    }
}

TEST(EscTicket, WhatTicketAndStripSwitchesPrint) {
    struct Case {
        const char* what;
        QString list, item, takeOutNoSlip;
        QString orderPID;
        int jobs;
    };
    // With two items, strips alone make 2 jobs and ticket plus strips make 3. TakeOutNoSlip set to
    // Y removes the strips from the take-out order and leaves the ticket, 1 job.
    const Case cases[] = {
        {"strips only: a number is drawn and every strip carries it", "N", "Y", "N", "A5-0031", 2},
        {"nothing wanted: the number is still drawn", "N", "N", "N", "A5-0031", 0},
        {"take-out without strips", "Y", "Y", "Y", "外送-0001", 1},
        {"take-out with strips", "Y", "Y", "N", "外送-0001", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.param("TakeOutNoSlip", c.takeOutNoSlip);
        t.orderPID = c.orderPID;
        t.header();
        t.item("牛肉麵", 1, 120);
        t.item("滷肉飯", 1, 50);
        EXPECT_TRUE(esc(t, "K1", c.list, c.item));
        // The number is drawn whatever the switches say, even in the case that sends no job.
        EXPECT_EQ(t.w->KPortSlipNo(), 1);
        const std::vector<Job> jobs = jobsOn(t);
        ASSERT_EQ(static_cast<int>(jobs.size()), c.jobs);
        for (const Job& j : jobs) {
            const bool strip = j.file.contains("菜條號");
            // Every job must be a strip except the first one when the ticket is wanted. The
            // address comparison works because j is a reference into jobs.
            EXPECT_EQ(strip, c.list != "Y" || &j != &jobs.front());
            if (strip) {
                EXPECT_TRUE(j.text().contains(lf(" 出菜單號:熱炒出菜單-0001")));
            }
        }
    }
}

TEST(EscTicket, BodyRowsBySortMode) {
    struct Case {
        const char* mode;
        QStringList body;
    };
    // Blank keeps the order of entry; G merges the two 牛肉麵 rows into 1 + 2 = 3; T sorts by TypeNo,
    // 1 and 3 before the soup's 5. NAME gives the same lines as blank for these rows.
    const Case cases[] = {
        {"", {"湯 x1", "牛肉麵 x1", "牛肉麵 x2"}},
        {"G", {"湯 x1", "牛肉麵 x3"}},
        {"T", {"牛肉麵 x1", "牛肉麵 x2", "湯 x1"}},
        {"NAME", {"湯 x1", "牛肉麵 x1", "牛肉麵 x2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TicketWorld t;
        t.param("KPSortByType", c.mode);
        t.header();
        t.item("湯", 1, 30, {{"TypeNo", 5}});
        t.item("牛肉麵", 1, 120, {{"TypeNo", 1}});
        t.item("牛肉麵", 2, 240, {{"TypeNo", 3}});
        ASSERT_TRUE(esc(t));
        const std::vector<Job> jobs = jobsOn(t);
        ASSERT_EQ(jobs.size(), 4u);  // the strips: one per base row, in ListNo order
        QString body;
        for (const QString& l : c.body) body += lf(l);
        // The commands on both sides pin the whole body, so an extra, missing or misplaced row
        // fails too.
        EXPECT_TRUE(jobs[0].text().contains(cmd("1c2104") + body + cmd("1b2100"))) << jobs[0].text().toStdString();
        // Counts the lines listed, so mode G says 2 although three rows were ordered.
        EXPECT_TRUE(jobs[0].text().contains(QStringLiteral("本次點單共%1項").arg(c.body.size())));
        // The strips ignore the mode: the soup comes first even under T, where the ticket lists it
        // last.
        EXPECT_TRUE(jobs[1].text().contains(lf(AlignLeftB("湯 x1", 40))));
        EXPECT_TRUE(jobs[3].text().contains(lf(AlignLeftB("牛肉麵 x2", 40))));
    }
}

// The item line of a strip: its name, caption and quantity in at most 40
// characters, the first 20 of them padded to 40 bytes. An add-on on its
// own strip is a return only under a returned dish.
TEST(EscTicket, StripItemLines) {
    struct Case {
        const char* what;
        QString name, type, caption;
        // The sign picks the wording: 1 prints as "x1", 0 as "x0", and -2 as "[退] ... -2份!". A
        // taste keeps the plain form, "x-3", when the dish before it is an order.
        double qty;
        QString lines;                      // the item lines as printed
        std::optional<double> dish = {};    // the quantity of a dish before it
    };
    // Twenty characters but only 20 bytes, so a first line made of them is padded with 20 spaces.
    const QString twenty = "12345678901234567890";
    // Twenty characters that take 40 bytes, so they fill the first line with no padding.
    const QString twentyChinese = "一二三四五六七八九十一二三四五六七八九十";
    // The name gets what the prefix and tail leave of 40. For 42 characters and " x1" that is 37,
    // printed as 20 + 17. In the return of -12, "[退] " takes 4 and " -12份!" takes 6, leaving 30:
    // 16 on the first line, then 4 + 10. A size adds 2 more while -3 saves 1, leaving 29. Where
    // position 37 falls inside a surrogate pair, the name stops at 36.
    const Case cases[] = {
        {"exactly 20 characters", twenty.left(17), "", "", 1, lf(AlignLeftB(twenty.left(17) + " x1", 40))},
        {"21 characters", twenty.left(18), "", "", 1, lf(AlignLeftB(twenty.left(18) + " x", 40)) + lf("1")},
        // Only 40 characters print: a longer name gives way to the quantity.
        {"45 characters: the name is shortened", twenty + twenty + "AB", "", "", 1,
         lf(AlignLeftB(twenty, 40)) + lf(twenty.left(17) + " x1")},
        {"a long name keeps x100", twenty + twenty.left(17), "", "", 100,
         lf(AlignLeftB(twenty, 40)) + lf(twenty.left(15) + " x100")},
        {"a long return keeps its quantity", twentyChinese + twentyChinese, "", "", -12,
         lf(AlignLeftB("[退] " + twentyChinese.left(16), 40)) +
             lf(twentyChinese.mid(16) + twentyChinese.left(10) + " -12份!")},
        // The size belongs to the tail: the bare name gives way, so two long
        // names that differ only in their size print differently.
        {"a long return keeps its size 大", twentyChinese + twentyChinese, "", "大", -3,
         lf(AlignLeftB("[退] " + twentyChinese.left(16), 40)) + lf(twentyChinese.mid(16) + twentyChinese.left(9) + "-大 -3份!")},
        {"a long return keeps its size 小", twentyChinese + twentyChinese, "", "小", -3,
         lf(AlignLeftB("[退] " + twentyChinese.left(16), 40)) + lf(twentyChinese.mid(16) + twentyChinese.left(9) + "-小 -3份!")},
        {"never inside a surrogate pair", twenty + twenty.left(16) + "𠮷ZZ", "", "", 1,
         lf(AlignLeftB(twenty, 40)) + lf(twenty.left(16) + " x1")},
        // A character outside code page 950 prints as "??", one "?" for each
        // half of its pair.
        {"a pair at the end of the first line", twenty.left(19) + "𠮷AB", "", "", 1,
         lf(AlignLeftB(twenty.left(19), 40)) + lf("??AB x1")},
        {"20 Chinese characters fill 40 bytes", twentyChinese, "", "", 1, lf(twentyChinese) + lf(" x1")},
        {"return", "排骨", "", "", -2, lf(AlignLeftB("[退] 排骨 -2份!", 40))},
        {"zero", "排骨", "", "", 0, lf(AlignLeftB("排骨 x0", 40))},
        {"caption kept after a name with a size", "湯(大)", "", "例外", 1, lf(AlignLeftB("湯(大)-例外 x1", 40))},
        {"caption dropped after a name with a size", "湯(大)", "", "小", 1, lf(AlignLeftB("湯(大) x1", 40))},
        {"add-on on a strip of its own", "加蛋", "TN", "", 1, lf(AlignLeftB(" (加蛋)  x1", 40))},
        {"a taste of 0 after a rush call", "加蒜", "T1", "", 0, lf(AlignLeftB(" (加蒜)  x0", 40)), 0},
        {"a taste of -3 under an order", "去醬", "T1", "", -3, lf(AlignLeftB(" (去醬)  x-3", 40)), 3},
        {"an add-on of -1 under a return", "加蛋", "A1", "", -1, lf(AlignLeftB("[退]  (加蛋)  -1份!", 40)), -1},
        {"control characters and an unmappable character", "炒\x1b@飯\t한", "", "\r大", 1,
         lf(AlignLeftB("炒@飯 ?- 大 x1", 40))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.header();
        // Tests whether a dish is given, not its value: a dish of 0, the rush call, still has to
        // be added.
        if (c.dish) t.item("排骨飯", *c.dish, 0);
        t.item(c.name, c.qty, 0, {{"ItemType", c.type}, {"PriceCap", c.caption}});
        // The ticket is off, so the jobs are strips alone and the last one belongs to the item
        // under test.
        ASSERT_TRUE(esc(t, "K1", "N", "Y"));
        const std::vector<Job> jobs = jobsOn(t);
        ASSERT_EQ(jobs.size(), c.dish ? 2u : 1u);
        EXPECT_TRUE(jobs.back().text().contains(cmd("1c210c") + c.lines + cmd("1b2100"))) << jobs.back().text().toStdString();
    }
}

TEST(EscTicket, TableLineOnStripsAndCleanHeadingData) {
    TicketWorld t;
    t.param("KPAddTblName", "Y");
    t.registry("chkPrintKPortCust", "Y");
    // Without its ESC the p is an ordinary letter, so the table prints as A5p-1.
    t.orderPID = "A5\x1b" "p-1";
    // The literal is split because a hex escape takes every hex digit after it; joined, the 01
    // would become part of the \x07 escape.
    t.header({{"ServID", "W\x07" "01"}, {"CustTotal", 4}});
    // The line break in the remark prints as a space, keeping it on one line of both ticket and
    // strip. The empty TblName still gets its table line, with nothing after the colon.
    t.item("牛肉麵", 1, 120, {{"TblName", ""}, {"Remark", "少\n鹽"}});
    ASSERT_TRUE(esc(t));
    const std::vector<Job> jobs = jobsOn(t);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(jobs[0].text().contains(lf("桌次: [A5p-1]  4位")));
    EXPECT_TRUE(jobs[0].text().contains(lf("點單人員: W01")));
    EXPECT_TRUE(jobs[0].text().contains(lf("  ->少 鹽")));
    EXPECT_TRUE(jobs[1].text().contains(lf(" <少 鹽>")));
    EXPECT_TRUE(jobs[1].text().contains(lf("  <2024/03/15>") + lf("   桌: ") + cmd("1b6401")));
    for (const Job& j : jobs) {
        EXPECT_FALSE(j.bytes.contains(QByteArray::fromHex("1b70")));  // the drawer kick never gets through
        EXPECT_FALSE(j.bytes.contains('\x07'));
    }
    ASSERT_NE(t.w->vsp().document(), nullptr);
    // The last document started stays available after the call, here the strip. Its title still
    // has the colon that file names replace.
    EXPECT_EQ(t.w->vsp().document()->title, "[出單機_K1][部門_熱炒][桌次_A5p-1] 菜條號: 熱炒出菜單-0001");
}

TEST(EscTicket, FailuresReturnFalseAndSendNothingHalf) {
    struct Case {
        const char* what;
        // Run after the rows are in place. The submission cases leave it empty and remove the
        // printer through the pump instead.
        std::function<void(TicketWorld&)> breakIt;
        int failAtPump;    // the event pump at which the printer disappears (0: never)
        int jobs;          // jobs that reached the printer
        // The procedure named in the error log: a failure among the strips is recorded under
        // ESCKPortItem, while the ticket already sent stays printed.
        QString recordedAs;
    };
    const Case cases[] = {
        {"base rows cannot be read", [](TicketWorld& t) { t.exec("DROP TABLE ORDERI"); }, 0, 0, "ESCKPort"},
        {"sort mode query fails", [](TicketWorld& t) { t.param("KPSortByType", "Y"); t.exec("DROP TABLE MENUITEM"); },
         0, 0, "ESCKPort"},
        // Pumps: 1 after selecting the printer, 2 after the ticket starts,
        // 3 after its initialise chunk, 4 after the first strip starts.
        {"ticket cannot be submitted", nullptr, 2, 0, "ESCKPort"},
        {"strips cannot be submitted", nullptr, 4, 1, "ESCKPortItem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        typicalRound(t);
        if (c.breakIt) c.breakIt(t);
        int pumps = 0;
        const QString k1 = t.env.path("printers/K1");
        QByteArray kept;
        // Renaming the folder makes the printer vanish at a chosen moment inside the call, between
        // two steps of the job.
        t.env.clock.onDoEvents = [&] {
            if (++pumps == c.failAtPump) QDir().rename(k1, k1 + "-gone");
        };
        EXPECT_FALSE(esc(t));
        // The hook refers to locals declared after t, which are destroyed before it, so it is
        // removed while they still exist.
        t.env.clock.onDoEvents = nullptr;
        // Puts the folder back under its own name so that jobsOn can count what arrived before the
        // failure.
        if (c.failAtPump) QDir().rename(k1 + "-gone", k1);
        EXPECT_EQ(static_cast<int>(jobsOn(t).size()), c.jobs);
        EXPECT_TRUE(t.errorLog().contains("處理程序: (" + c.recordedAs + ")")) << t.errorLog().toStdString();
        // A failed job must not leave its document open.
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
    }
}

TEST(EscTicket, HandOffFromTheOrderTicketAndNestedCalls) {
    TicketWorld t;
    // Makes the ordinary order ticket, called through print(), hand the round over to the ESC/POS
    // ticket.
    t.param("KPPrintESC", "Y");
    t.param("KPSortByType", "T");
    typicalRound(t);
    t.item("湯", 1, 30, {{"TypeNo", 1}});
    // Starts as true so that the check below also fails if the nested call never runs.
    bool inner = true;
    int pumps = 0;
    t.env.clock.onDoEvents = [&] {
        // Starts a second ticket while the first is still running. The exact comparison lets this
        // happen once, so the nested call cannot nest again, and the later direct call is
        // undisturbed.
        if (++pumps == 2) inner = t.w->ESCKPort(t.orderPID, t.orderTime, t.kPort, "K1", "Y", "Y", false);
    };
    // A "PLIST" port: the order ticket would not sort, the ESC/POS ticket does.
    ASSERT_TRUE(t.print("K1", "Y", "Y", QStringLiteral("Y")));
    EXPECT_FALSE(inner);
    EXPECT_TRUE(t.errorLog().contains("處理程序: (ESCKPort)"));
    // The rejected inner call leaves the outer ticket's number alone.
    EXPECT_EQ(t.w->KPortSlipNo(), 1);
    EXPECT_EQ(t.value("SELECT NoNext FROM xxNO"), "2");  // one number drawn
    const std::vector<Job> jobs = jobsOn(t);
    // One ticket and four strips: the typical round's three rows and the soup.
    ASSERT_EQ(jobs.size(), 5u);
    // The soup was added last but leads the ticket, which shows that the T sort was applied; its
    // strip is still the last job.
    EXPECT_TRUE(jobs[0].text().contains(cmd("1c2104") + lf("湯 x1") + lf("牛肉麵 x2")));
    EXPECT_TRUE(jobs[4].text().contains(lf(AlignLeftB("湯 x1", 40))));

    // Outside a job a direct call takes the hold itself; a preview left on
    // does not keep its jobs from the printer.
    t.w->vsp().setPreview(true);
    EXPECT_TRUE(esc(t));
    EXPECT_EQ(jobsOn(t).size(), 10u);
    // Jobs 0 to 4 belong to the first print, so index 5 is the second ticket, which has drawn the
    // next number.
    EXPECT_TRUE(jobsOn(t)[5].text().contains(lf(" <<熱炒出菜單-0002>>")));
}

}  // namespace
}  // namespace kp::test
