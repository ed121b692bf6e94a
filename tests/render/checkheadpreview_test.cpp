// The customer check's head and foot, and its preview window: where the
// head puts its lines, the cuts and forms of its fields, a head that fails,
// the foot on receipt and paper printers, and the preview shown while
// kitchen tickets keep printing.

#include "checklistlines.h"
#include "checkworld.h"

#include "foundation/globals.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/printdoc/measurer.h"
#include "platform/printdoc/previewwidget.h"
#include "platform/printdoc/recording.h"
#include "platform/settings/registry.h"
#include "platform/ui/display.h"
#include "platform/ui/statuspanel.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::CheckWorld;

namespace {

// The process clock with its next reading of the time failing once.
class FailingTimeOnce final : public os::Clock {
public:
    explicit FailingTimeOnce(os::Clock& inner) : inner_(inner) { os::setClock(this); }
    ~FailingTimeOnce() override { os::setClock(&inner_); }
    QDateTime now() const override {
        if (armed_) {
            armed_ = false;
            throw Error(err::InvalidCall, QStringLiteral("the time cannot be read"));
        }
        return inner_.now();
    }
    void sleepMs(qint64 ms) override { inner_.sleepMs(ms); }
    void doEvents() override { inner_.doEvents(); }
    std::unique_ptr<os::Timer> createTimer() override { return inner_.createTimer(); }

private:
    os::Clock& inner_;
    mutable bool armed_ = true;
};

struct DisplayForTest {
    explicit DisplayForTest(bool on) { ui::setDisplayAvailableForTesting(on); }
    ~DisplayForTest() { ui::setDisplayAvailableForTesting(std::nullopt); }
};

}  // namespace

// The head's lines at Y 500, 900, 1200 and 1500 from the check's own left
// offset, whatever the renderer's TMXLT.
TEST(CheckHead, PlacesItsLinesFromTheTopOfTheCheck) {
    CheckWorld t;
    settings::SaveSetting("DO3", "TM", "TMXLT", "200");
    CustName = "好吃餐廳";
    t.bill();
    t.row("牛肉麵", 1, 120);
    ASSERT_TRUE(t.check());
    EXPECT_EQ(t.textAt("時間:"), QPoint(100, 500));
    EXPECT_EQ(t.textAt("2024-03-07 14:05"), QPoint(600, 500));
    EXPECT_EQ(t.textAt("收款:"), QPoint(2500, 500));
    EXPECT_EQ(t.textAt("帳單號:"), QPoint(100, 900));
    EXPECT_EQ(t.textAt("包廂:"), QPoint(100, 1200));
    EXPECT_EQ(t.textAt("頁次:1")->y(), 1200);
    EXPECT_TRUE(t.dump().contains(QRegularExpression("table 0,1500 \"<2200\\|\\^600\\|>900 \"")));
    EXPECT_TRUE(t.dump().contains(QRegularExpression("line 0,\\d+ 3800,\\d+")));
    EXPECT_TRUE(t.dump().contains(QRegularExpression("text 100,500 .* \"時間:\"\\n(?:.*\\n){2}line 0,713 3800,713\\n")))
        << t.dump().toStdString();
    const QStringList styled = kp::test::styledLines(t.dump());
    EXPECT_EQ(styled.first(), "black 細明體 14 好吃餐廳");
    EXPECT_EQ(t.w->settings().TMXLT, 200) << "the window's offset stays as loaded";
}

// A shop name that wraps moves the head's lines down by its extra lines; a
// text at X 2500 that does not fit before the right edge goes to a line of
// its own at X 100 directly below, and the lines after it move down too.
TEST(CheckHead, AWrappedNameOrATextOnItsOwnLineMovesTheLinesBelow) {
    const QString company = QStringLiteral("好吃餐飲股份有限公司台北市信義區松仁路第一分公司");
    const QRegularExpression ruleAt(QStringLiteral("^line 0,(\\d+) \\d+,\\d+$"), QRegularExpression::MultilineOption);
    printdoc::TextMeasurer measure;
    const int line10 = measure.lineHeight({QStringLiteral("細明體"), 10, false});
    const int line11 = measure.lineHeight({QStringLiteral("細明體"), 11, false});
    struct Case {
        const char* what;
        QByteArray profile;
        QString name;
        int nameLines;
        bool ownLines;  // "收款:" and "頁次:" on lines of their own
    } cases[] = {
        {"80 mm, a name of 24", "", company, 2, false},
        {"58 mm, a name of one line", "kind=receipt\ndots=384\n", QStringLiteral("好吃餐廳"), 1, true},
        {"58 mm, a name of 24", "kind=receipt\ndots=384\n", company, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckWorld t;
        if (!c.profile.isEmpty()) test::writeBytes(t.env.path("printers/K1/profile"), c.profile);
        CustName = c.name;
        t.bill();
        t.row("牛肉麵", 1, 120);
        ASSERT_TRUE(t.check());
        QList<int> nameTops;
        for (const QString& l : t.dump().split(u'\n'))
            if (l.startsWith("text ") && l.contains("\"細明體\" 14 ")) nameTops << l.section(u' ', 1, 1).section(u',', 1).toInt();
        ASSERT_EQ(nameTops.size(), c.nameLines) << t.dump().toStdString();
        const int y = 500 + nameTops.last() - nameTops.first();
        const int own = c.ownLines ? line10 : 0;
        EXPECT_EQ(t.textAt("時間:"), QPoint(100, y));
        EXPECT_EQ(t.textAt("收款:U01"), c.ownLines ? QPoint(100, y + line10) : QPoint(2500, y));
        EXPECT_EQ(ruleAt.match(t.dump()).captured(1).toInt(), y + line10 + own) << "the rule under the time line";
        EXPECT_EQ(t.textAt("帳單號:"), QPoint(100, y + 400 + own));
        EXPECT_EQ(t.textAt("包廂:"), QPoint(100, y + 700 + own));
        EXPECT_EQ(t.textAt("頁次:1"), c.ownLines ? QPoint(100, y + 700 + own + line11) : QPoint(2500, y + 700));
        const int table = y + 1000 + own + (c.ownLines ? line11 : 0);
        EXPECT_TRUE(t.dump().contains(QStringLiteral("table 0,%1 ").arg(table))) << t.dump().toStdString();
    }
}

TEST(CheckHead, FieldsOfBilledAndUnbilledChecks) {
    struct Case {
        QVariant billTime;
        double guests;
        QString order;
        QStringList expected;
    } cases[] = {
        {"2024-03-15 13:00:00", 4, "A1-2", {"收款:CASHI", "帳單號:C1 (現收)", "包廂:A1", " 客數:4"}},
        {QVariant(), 0, "-2", {"人員:WAITE", "帳單號:C1", "包廂:", " 客數:"}},
        {"", 2.5, "A1", {"人員:WAITE", "帳單號:C1", "包廂:A1", " 客數:2.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.toStdString());
        CheckWorld t;
        t.bill({{"BillTime", c.billTime}, {"CustTotal", c.guests}, {"ServID", "WAITER99"}, {"UserID", "CASHIER1"}});
        t.order(c.order);
        t.row("牛肉麵", 1, 120, {{"OrderPID", c.order}});
        ASSERT_TRUE(t.check());
        QStringList found;
        for (const QString& l : t.lines()) {
            const QString text = l.mid(6);
            if (text.startsWith("收款:") || text.startsWith("人員:") || text.startsWith("帳單號:") ||
                text.startsWith("包廂:") || text.startsWith(" 客數:"))
                found << text;
        }
        EXPECT_EQ(found, c.expected);
    }
}

// A head that fails leaves its later lines out, is reported once, and the
// check is completed; its box shows once the renderer is free.
TEST(CheckHead, AFailureIsReportedOnceAndTheCheckGoesOn) {
    CheckWorld t;
    // The head stops at its failing time line; the items go on where it stopped.
    t.layout->allow({QStringLiteral("時間:"), QStringLiteral("牛肉麵")});
    t.bill();
    t.row("牛肉麵", 1, 120);
    bool ticketDuringBox = false;
    t.env.notifier.display = true;
    t.env.notifier.whileOpen = [&](const RecordingNotifier::Box&) { ticketDuringBox = t.print(); };
    {
        FailingTimeOnce failing(t.env.clock);
        ASSERT_TRUE(t.check());
    }
    t.env.notifier.whileOpen = nullptr;
    ASSERT_EQ(t.jobCount("K1"), 2) << "the check, then the ticket printed while the box was open";
    const QStringList lines = CheckWorld::linesOf(t.jobDumps().first());
    EXPECT_TRUE(lines.contains("black 時間:"));
    EXPECT_FALSE(lines.join('\n').contains("帳單號"));
    EXPECT_TRUE(lines.contains("cell 牛肉麵|1|120"));
    EXPECT_TRUE(lines.contains("cell 應收金額:|1,100元"));
    EXPECT_EQ(t.errorLog().count("(Check_Head)"), 1);
    ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(t.env.notifier.boxes[0].prompt.contains("Check_Head"));
    EXPECT_TRUE(ticketDuringBox);
}

// The foot: at the page height less 200 on paper, at 8000 on a receipt;
// an empty text prints nothing there.
TEST(CheckTail, AtTheBottomOfThePrintersPage) {
    struct Case {
        QString printer, remark;
        std::optional<QPoint> at;
    } cases[] = {
        {"K1", "謝謝光臨", QPoint(50, 8000)},
        {"P1", "謝謝光臨", QPoint(50, 16638)},
        {"K1", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer.toStdString());
        CheckWorld t;
        QDir().mkpath(t.env.path("printers/P1"));
        test::writeBytes(t.env.path("printers/P1/profile"), "kind=paper\nwidth=11906\nheight=16838\n");
        SlipRemark = c.remark;
        t.bill();
        t.row("牛肉麵", 1, 120);
        ASSERT_TRUE(t.check(c.printer));
        if (c.at) {
            EXPECT_EQ(t.textAt(c.remark), c.at);
        } else {
            EXPECT_FALSE(t.dump().contains(",8000 ")) << t.dump().toStdString();
        }
        EXPECT_EQ(t.w->settings().KPortBottomY, 8000);
    }
}

// The preview shows the ended check while the renderer is free: a kitchen
// ticket prints meanwhile; afterwards Preview is off, the layout and the
// offset are as loaded and the printer chosen before is back.
TEST(CheckPreview, ShowsTheCheckWhileKitchenTicketsPrint) {
    CheckWorld t;
    DisplayForTest display(true);
    t.bill();
    t.row("牛肉麵", 1, 120);
    t.w->setKPortFORM("ORDER");
    t.w->vsp().setDevice("K2");
    QString title, caption, shown;
    bool ticket = false;
    QTimer::singleShot(0, [&] {
        QWidget* win = QApplication::activeModalWidget();
        if (!win) {
            ADD_FAILURE() << "no preview window";
            return;
        }
        title = win->windowTitle();
        caption = win->findChild<ui::StatusPanel*>("elaMsg")->Caption();
        if (const printdoc::Document* doc = win->findChild<printdoc::PreviewWidget*>()->document())
            shown = printdoc::dumpDocument(*doc);
        ticket = t.print();
        win->close();
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        ADD_FAILURE() << "the preview did not close";
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    safety.start(10000);

    ASSERT_TRUE(t.check("K1", true));
    EXPECT_EQ(title, "TM印表機預覽視窗");
    EXPECT_EQ(caption, "結帳單印表完成..");
    EXPECT_TRUE(shown.contains("帳單號:C1")) << shown.toStdString();
    EXPECT_TRUE(ticket);
    EXPECT_EQ(t.env.notifier.beeps, 2);
    EXPECT_EQ(t.jobCount("K1"), 1) << "the ticket; the check was only shown";
    EXPECT_FALSE(t.w->vsp().Preview());
    EXPECT_EQ(t.w->KPortFORM(), "ORDER");
    EXPECT_EQ(t.w->vsp().Device(), "K2");
    EXPECT_EQ(t.w->settings().TMXLT, 90);
    EXPECT_TRUE(t.print());
    EXPECT_EQ(t.jobCount("K1"), 2);
}

TEST(CheckPreview, WithoutADisplayTheCheckGoesOnAsAfterAClose) {
    CheckWorld t;
    DisplayForTest display(false);
    t.bill();
    t.row("牛肉麵", 1, 120);
    ASSERT_TRUE(t.check("K1", true));
    EXPECT_TRUE(t.textLog().contains("結帳單預覽無法顯示"));
    EXPECT_EQ(t.jobCount("K1"), 0);
    EXPECT_FALSE(t.w->vsp().Preview());
    EXPECT_TRUE(t.print());
    EXPECT_EQ(t.jobCount("K1"), 1);
}
