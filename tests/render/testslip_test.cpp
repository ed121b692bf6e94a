// The renderer's printer samples: what each prints, how it numbers itself, and
// that a failure or a running job leaves the control fit for the next ticket.

#include "ticketworld.h"

#include "platform/os/program.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::TicketWorld;

namespace {

// The dump's first line is the title line, quotes included, so callers compare it with the full
// text, such as title ".測試單號: 0007".
QString title(const TicketWorld& t) { return t.dump().section(u'\n', 0, 0); }

// Cuts the five characters of the "cell " prefix and keeps the order printed, leaving entries like
// "口味/備註|", where the part after the bar is empty.
QStringList cells(const TicketWorld& t) {
    QStringList out;
    for (const QString& l : t.lines())
        if (l.startsWith(QStringLiteral("cell "))) out << l.mid(5);
    return out;
}

// "<font> <ink>" of the first text run `text` begins with: a cell wraps its
// text over several runs.
QString fontAndInk(const TicketWorld& t, const QString& text) {
    // Captures the font, the ink and the run's text; size and bold are matched but dropped. The
    // leading blanks are optional because runs inside a table cell are indented.
    static const QRegularExpression run(QStringLiteral("^\\s*text \\S+ \\S+ \"([^\"]*)\" \\S+(?: bold)? (\\w+) \"(.*)\"$"));
    // The test is whether the wanted text starts with the run, not the reverse, so the first piece
    // of a wrapped cell is enough. Empty runs are skipped, since every string starts with an empty
    // one and the first of them would win.
    for (const QString& l : t.dump().split(u'\n'))
        if (auto m = run.match(l); m.hasMatch() && !m.captured(3).isEmpty() && text.startsWith(m.captured(3))) return m.captured(1) + u' ' + m.captured(2);
    // With no matching run the result is empty, which no expected "font ink" pair equals, so the
    // caller's check fails.
    return {};
}

// The two-colour sample prints its colour primer "." and steps back over
// it: the staff line below stands on the primer by design.
const test::AllowedOverlap kPrimerOverStaff{QStringLiteral("."), QStringLiteral("[服務員")};

}  // namespace

// The quantity serves twice: padded to four digits in the title and plain in the item cell, so 7
// gives 0007 and 7. A longer number such as 12345 is not cut, and no quantity gives 0101 and 101.
TEST(TestSlips, ReceiptSamplesNumberThemselvesByTheQuantity) {
    struct Case {
        const char* what;
        bool win7;
        std::optional<int> qty;
        QString title;
        QStringList cells;
    };
    const std::vector<Case> cases = {
        {"two-colour, no quantity", false, std::nullopt, ".測試單號: 0101", {"一二三四五六七八九_品項-價別|101", "口味/備註|"}},
        {"two-colour, 7", false, 7, ".測試單號: 0007", {"一二三四五六七八九_品項-價別|7", "口味/備註|"}},
        {"text colour, no quantity", true, std::nullopt, ".測試單號: 0101", {"一二三四五_品項-口味備註(WIN7)|101"}},
        {"text colour, 12345", true, 12345, ".測試單號: 12345", {"一二三四五_品項-口味備註(WIN7)|12345"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case keeps the job count at one and the message boxes empty.
        TicketWorld t;
        t.layout->allow(kPrimerOverStaff);
        ASSERT_TRUE(c.win7 ? t.w->TestPrintWin7("K1", c.qty) : t.w->TestPrint("K1", c.qty));
        EXPECT_EQ(t.jobCount("K1"), 1);
        EXPECT_EQ(title(t), QStringLiteral("title \"%1\"").arg(c.title));
        EXPECT_EQ(cells(t), c.cells);
        // The sample's title stays in the recorded document, while the control's own document name
        // is back to the program's name once the job ends.
        EXPECT_EQ(t.w->vsp().DocName(), os::programName());
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
        EXPECT_TRUE(t.env.notifier.boxes.empty());
    }
}

TEST(TestSlips, TwoColourSampleLines) {
    TicketWorld t;
    t.layout->allow(kPrimerOverStaff);
    // The seconds are set as well because the order time prints as 09:05 but the print time as
    // 09:05:07.
    t.env.clock.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)));
    ASSERT_TRUE(t.w->TestPrint("K1", 3));
    QStringList lines = t.lines();
    lines.removeAll(QStringLiteral("line"));  // the table's borders
    const QStringList expected = {
        "page",
        "black 測試出單機: K1",
        "black  點單時間:09:05      印單時間:09:05:07",
        "none C",
        "buzzer",
        "black  服務員代號: Pellunt.",
        "cell 一二三四五六七八九_品項-價別|3",
        "cell 口味/備註|",
        "black .",
        "black               [服務員: UserID]",
    };
    EXPECT_EQ(lines, expected);
    // Cell lines carry neither font nor ink, so the styles are looked up in the text runs. Here
    // the red note uses a font of its own, while the item name stays in black Arial.
    EXPECT_EQ(fontAndInk(t, "口味/備註"), QStringLiteral("8 cpi (RED) red"));
    EXPECT_EQ(fontAndInk(t, "一二三四五六七八九_品項-價別"), QStringLiteral("Arial black"));
}

// Unlike the two-colour sample, this one prints the item in red with the same Arial font, and its
// waiter line is red too.
TEST(TestSlips, TextColourSampleMarksTheWaiterAndItemRed) {
    TicketWorld t;
    ASSERT_TRUE(t.w->TestPrintWin7("K1"));
    const QStringList lines = t.lines();
    ASSERT_TRUE(lines.contains(QStringLiteral("red  服務員代號: Pellunt."))) << lines.join(u'\n').toStdString();
    EXPECT_EQ(fontAndInk(t, "一二三四五_品項-口味備註(WIN7)"), QStringLiteral("Arial red"));
    EXPECT_EQ(lines.last(), QStringLiteral("black               [服務員: UserID]"));
    EXPECT_EQ(lines.count(QStringLiteral("buzzer")), 1);
}

TEST(TestSlips, LabelSampleHasThreePagesWithTheMarginsInOrder) {
    TicketWorld t;
    t.env.clock.setNow(QDateTime(QDate(2024, 3, 15), QTime(18, 40, 2)));
    t.w->Load();
    // Four different values, so that a swapped pair of margins would show in the lines of the
    // second page.
    t.w->vsp().setMarginTop(11);
    t.w->vsp().setMarginBottom(22);
    t.w->vsp().setMarginLeft(33);
    t.w->vsp().setMarginRight(44);
    ASSERT_TRUE(t.w->Test_L90P35("K1"));
    EXPECT_EQ(title(t), QStringLiteral("title \".出菜條號: 9999\""));
    EXPECT_EQ(t.w->vsp().document()->pages.size(), 3u);
    const QStringList expected = {
        "page", "black 0001桌號:測試桌-1", "black 印表機名: K1", "black 印單時間: 18:40",
        "black 一二三四五六七八九十12345678",
        "page", "black 0002:測試桌-1", "black MarginTop:11", "black MarginBottom:22", "black MarginLeft:33",
        "black MarginRight:44",
        "page", "black 0003:測試桌-1", "black Font(11): 一二三四五", "black Font(12): 六七八九十",
    };
    EXPECT_EQ(t.lines(), expected);
}

// The name must match in case and in trailing blanks. A refusal shows one box and comes before any
// document is started, hence the null document.
TEST(TestSlips, LabelSampleWantsTheExactPrinterName) {
    for (const char* name : {"k1", "K1 ", "K9"}) {
        SCOPED_TRACE(name);
        TicketWorld t;
        EXPECT_FALSE(t.w->Test_L90P35(name));
        // This has to be an ASSERT: the lines below index the first box, which must exist.
        ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
        EXPECT_EQ(t.env.notifier.boxes[0].prompt, QString::fromUtf8(name) + QStringLiteral("未安裝"));
        EXPECT_EQ(t.env.notifier.boxes[0].title, os::programTitle());
        EXPECT_EQ(t.jobCount("K1"), 0);
        EXPECT_EQ(t.w->vsp().document(), nullptr);
    }
}

TEST(TestSlips, AFailureIsShownAndLeavesNothingOpen) {
    struct Case {
        const char* what;
        const char* proc;
        std::function<bool(render::TicketRenderer&)> call;
    };
    // Each case pairs a call with the procedure name that the message must carry in parentheses,
    // such as "(TestPrint)".
    const std::vector<Case> cases = {
        {"unknown printer", "TestPrint", [](render::TicketRenderer& w) { return w.TestPrint("NoSuchPrinter"); }},
        {"unknown printer, text colour", "TestPrintWin7",
         [](render::TicketRenderer& w) { return w.TestPrintWin7("NoSuchPrinter"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        EXPECT_FALSE(c.call(*t.w));
        ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
        EXPECT_TRUE(t.env.notifier.boxes[0].prompt.contains(QStringLiteral("(%1)").arg(c.proc)));
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
        EXPECT_EQ(t.w->vsp().DocName(), os::programName());
        // The next ticket prints.
        t.header();
        // An ordinary ticket on the same renderer shows that the failed sample left no state that
        // blocks printing.
        t.item(QStringLiteral("牛肉麵"), 1, 120);
        EXPECT_TRUE(t.print());
    }
}
