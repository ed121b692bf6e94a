// The ticket renderer itself: the installed-printer check, the layout it
// loads, and the order-round number its heading uses.

#include "ticketworld.h"

#include "foundation/orderaddno.h"
#include "platform/core/error.h"
#include "support/brokenspooler.h"

#include <gtest/gtest.h>

using namespace kp;
using kp::test::TicketWorld;

// Matching takes the whole name as it stands: "k1" fails on case, "K1 " on the trailing blank and
// "K" as a mere prefix. An unknown or empty name is an ordinary false, so no message box may
// appear.
TEST(TicketRenderer, IsPrinterInstalledComparesWholeNamesExactly) {
    TicketWorld t;
    const struct {
        QString name;
        bool installed;
    } cases[] = {{"K1", true}, {"CPrinter", true}, {"k1", false}, {"K1 ", false}, {"", false}, {"K", false}};
    for (const auto& c : cases) EXPECT_EQ(t.w->IsPrinterInstalled(c.name), c.installed) << c.name.toStdString();
    EXPECT_TRUE(t.env.notifier.boxes.empty());
}

TEST(TicketRenderer, AFailingPrinterListIsShownAndAnswersFalse) {
    TicketWorld t;
    kp::test::BrokenSpooler broken;
    // A second renderer is built over the broken spooler, while t stays alive because its
    // environment's notifier collects the box.
    render::TicketRenderer w(broken, printdoc::PrinterProfiles(t.env.path("none.ini")));
    EXPECT_FALSE(w.IsPrinterInstalled("K1"));
    ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(t.env.notifier.boxes[0].prompt.contains(QStringLiteral("(IsPrinterInstalled)")));
}

// The layout decides which columns exist and in what order, so the printed cells of one item
// (quantity 2, amount 240) reveal which one was in force.
TEST(TicketRenderer, LayoutFromTheSettingsAndFromTheCaller) {
    struct Case {
        const char* what;
        QString registryForm;
        QString alertQty;
        QString setAfterLoad;
        QStringList cells;
    };
    const std::vector<Case> cases = {
        {"name and quantity", "", "", "", {"        品名|數量", "牛肉麵|2"}},
        {"order layout", "Y", "", "", {"      品名|數量|金額", "牛肉麵|2|240"}},
        {"quantity first wins", "Y", "Y", "", {"數量|        品名", "2|牛肉麵"}},
        {"set by Start", "", "", "ORDER", {"      品名|數量|金額", "牛肉麵|2|240"}},
        {"letter case matters", "", "", "order", {"        品名|數量", "牛肉麵|2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        t.registry("KPortFORM", c.registryForm);
        t.param("KPAlertQty", c.alertQty);
        t.header();
        t.item("牛肉麵", 2, 240);
        // Set after the item is added but before print, so it replaces the loaded layout. An empty
        // value skips the call and leaves the settings' choice standing; "order" matches no layout
        // and gives the two default columns.
        if (!c.setAfterLoad.isEmpty()) t.w->setKPortFORM(c.setAfterLoad);
        ASSERT_TRUE(t.print());
        QStringList cells;
        for (const QString& l : t.lines())
            if (l.startsWith(QStringLiteral("cell "))) cells << l.mid(5);
        EXPECT_EQ(cells, c.cells);
    }
}

// A round's number is its place among the distinct times of its order, counted from 0, with the
// first left empty. 12:00, 12:10 (twice) and 12:30 give "", "1" and "2", whatever the order of
// insertion. The 11:00 row takes no place, or 12:00 would become "1"; 13:00 has no row and gives
// an empty answer.
TEST(TicketRenderer, OrderRoundNumber) {
    TicketWorld t;
    for (const char* time : {"12:30:00", "12:00:00", "12:10:00", "12:10:00"})
        t.item("牛肉麵", 1, 120, {{"OrderTime", time}, {"KPort", "K2"}});
    t.item("飯", 1, 10, {{"OrderTime", "11:00:00"}, {"OPDate", "2024-03-15"}});  // a closed round
    // B1 counts on its own, and by clock time within the day: 00:10 comes before 23:50.
    t.item("湯", 1, 10, {{"OrderPID", "B1"}, {"OrderTime", "00:10:00"}});
    t.item("湯", 1, 10, {{"OrderPID", "B1"}, {"OrderTime", "23:50:00"}});
    const struct {
        QString order;
        QString time;
        QString number;
    } cases[] = {{"A5-0031", "12:00:00", ""}, {"A5-0031", "12:10:00", "1"}, {"A5-0031", "12:30:00", "2"},
                 {"A5-0031", "11:00:00", ""}, {"A5-0031", "13:00:00", ""},  {"B1", "00:10:00", ""},
                 {"B1", "23:50:00", "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(getOrderAddNo(c.order, c.time), c.number) << c.order.toStdString() << " " << c.time.toStdString();
    // This comes last because the table is gone afterwards. A failed query answers empty just like
    // a first round, so the box is what tells them apart.
    t.exec("DROP TABLE ORDERI");
    EXPECT_EQ(getOrderAddNo("A5-0031", "12:10:00"), "");
    ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(t.env.notifier.boxes[0].prompt.contains(QStringLiteral("(fdDO3_getOrderAddNo)")));
}
