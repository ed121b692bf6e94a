// What a check list does when it cannot print: no printer, no order, no
// rows, a failed number draw, an error inside the document, a call while
// another job holds the renderer; and the bad inputs it prints through.

#include "checklistlines.h"
#include "titlerefusingspooler.h"

#include "foundation/globals.h"
#include "platform/core/notifier.h"
#include "platform/os/program.h"
#include "platform/printdoc/recording.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::bodyOf;
using kp::test::checkItem;
using kp::test::TitleRefusingSpooler;
using Globals = kp::test::CheckListGlobals;
using kp::test::styledLines;
using kp::test::TicketWorld;

namespace {

void useRefusingPrinters(TicketWorld& t, TitleRefusingSpooler& refusing) {
    t.w = std::make_unique<render::TicketRenderer>(refusing, printdoc::PrinterProfiles(t.env.path("profiles.ini")));
    const auto recording = t.layout->around(std::make_shared<printdoc::RecordingBackend>());
    t.w->vsp().setBackend(printdoc::OutputKind::Pdf, recording);
    t.w->vsp().setBackend(printdoc::OutputKind::EscPos, recording);
}

}  // namespace

// A missing or unknown printer: its box, False, nothing drawn.
TEST(CheckListFailures, NoPrinter) {
    struct Case {
        const char* what;
        std::function<bool(TicketWorld&)> print;
        QString box;
    };
    const Case cases[] = {
        {"OPrinter2 unset", [](TicketWorld& t) { return t.w->Print_KList(t.orderPID, t.orderTime); },
         "沒有安裝印表機:"},
        {"older, unknown", [](TicketWorld& t) { return t.w->Print_KList_WK(t.orderPID, t.orderTime, QStringLiteral("k1")); },
         "沒有安裝印表機:k1"},
        {"English, empty", [](TicketWorld& t) { return t.w->Print_KListENG(t.orderPID, t.orderTime, ""); },
         "沒有安裝印表機:"},
        {"second station", [](TicketWorld& t) { return t.w->Print_KList2(t.orderPID, t.orderTime, "X9", "K"); },
         "沒有安裝副菜口印表機:X9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals g;
        TicketWorld t;
        t.header();
        checkItem(t, "牛肉麵", 1, 120);
        EXPECT_FALSE(c.print(t));
        ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
        EXPECT_EQ(t.env.notifier.boxes[0].prompt, c.box);
        EXPECT_EQ(t.env.notifier.boxes[0].buttons, mb::OKOnly | mb::Exclamation);
        EXPECT_EQ(t.env.notifier.boxes[0].title, os::programTitle());
        EXPECT_EQ(t.w->vsp().document(), nullptr);
        EXPECT_EQ(t.value("SELECT count(*) FROM xxNO"), "0");
    }
    // The registry's printer is read at each call.
    Globals g;
    TicketWorld t;
    t.header();
    checkItem(t, "牛肉麵", 1, 120);
    t.registry("OPrinter2", "K2");
    EXPECT_TRUE(t.w->Print_KList(t.orderPID, t.orderTime));
    EXPECT_EQ(t.jobCount("K2"), 1);
    EXPECT_TRUE(t.textLog().contains("菜口單列印:A5-0031/12:00:00/K2"));
}

// No open header: the error box, nothing printed. No rows: the standard
// list's log line only.
TEST(CheckListFailures, NoOrderOrNoRows) {
    Globals g;
    TicketWorld t;
    checkItem(t, "牛肉麵", 1, 120);
    EXPECT_FALSE(t.w->Print_KList(t.orderPID, t.orderTime, QStringLiteral("K1")));
    ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
    EXPECT_EQ(t.env.notifier.boxes[0].prompt, "無法讀取點單資料");
    EXPECT_EQ(t.env.notifier.boxes[0].buttons, mb::OKOnly | mb::Critical);
    EXPECT_EQ(t.jobCount(), 0);

    t.env.notifier.boxes.clear();
    t.header();
    checkItem(t, "啤酒", 1, 80, {{"RefKPType", "BAR"}, {"OrderTime", "12:10:00"}});
    EXPECT_FALSE(t.w->Print_KList(t.orderPID, "12:10:00", QStringLiteral("K1")));
    EXPECT_TRUE(t.textLog().contains("沒有K部門點單:A5-0031/12:10:00"));
    const QString logged = t.textLog();
    EXPECT_FALSE(t.w->Print_KList_WK(t.orderPID, "12:10:00", QStringLiteral("K1")));
    EXPECT_FALSE(t.w->Print_KListENG(t.orderPID, "12:10:00", "K1"));
    EXPECT_FALSE(t.w->Print_KList2(t.orderPID, "12:00:00", "K1", "K2"));
    EXPECT_EQ(t.textLog(), logged);
    EXPECT_TRUE(t.env.notifier.boxes.empty());
    EXPECT_EQ(t.jobCount(), 0);
    EXPECT_EQ(t.value("SELECT count(*) FROM xxNO"), "0");
    EXPECT_EQ(t.errorLog(), "");
}

// A number that cannot be drawn prints as "9999" with an activity row.
TEST(CheckListFailures, FailedDraw) {
    Globals g;
    TicketWorld t;
    t.header();
    checkItem(t, "牛肉麵", 1, 120);
    t.exec("DROP TABLE xxNO");
    ASSERT_TRUE(t.w->Print_KList(t.orderPID, t.orderTime, QStringLiteral("K1")));
    EXPECT_EQ(styledLines(t.dump()).value(1), "black Arial 10  單 號: 9999     POS: P01");
    EXPECT_EQ(t.value("SELECT count(*) FROM xxAPLOG WHERE ActionID = 'GetNextXXNo' AND LogMsg = ? AND ProgID = ?",
                      {QStringLiteral("菜口單自動跳號錯誤:20240315"), os::programName()}),
              "1");
    EXPECT_TRUE(t.env.notifier.boxes.empty());
}

// An error inside the document: the document is abandoned, the error is
// recorded under the layout's name (the step marker where it keeps one),
// boxes show once the renderer is free, and the next kitchen ticket prints.
TEST(CheckListFailures, ErrorInsideTheDocument) {
    struct Case {
        const char* what;
        QString custApp, english;
        std::function<bool(TicketWorld&)> print;
        QString procName;
        bool box;
    };
    const auto kList = [](TicketWorld& t) { return t.w->Print_KList(t.orderPID, t.orderTime, QStringLiteral("K1")); };
    const Case cases[] = {
        {"standard", "", "N", kList, "Print_KList34.", false},
        {"MELVO", "MELVO", "N", kList, "Print_KList_2018" "34.", true},
        {"English through the standard list", "", "Y", kList, "frmTMSlip_Print_KListENG", true},
        {"older", "", "N",
         [](TicketWorld& t) { return t.w->Print_KList_WK(t.orderPID, t.orderTime, QStringLiteral("K1")); },
         "Print_KList_WK", true},
        {"second station", "", "N", [](TicketWorld& t) { return t.w->Print_KList2(t.orderPID, t.orderTime, "K1", "K"); },
         "Print_KList2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals g;
        TicketWorld t;
        CustApp = c.custApp;
        TitleRefusingSpooler refusing(*t.spooler, "[菜口單");
        useRefusingPrinters(t, refusing);
        t.param("PrintKListENG", c.english);
        t.header();
        checkItem(t, "牛肉麵", 1, 120, {{"KPort", "K1"}});
        // While the box is open the renderer is free: a kitchen ticket prints.
        bool ticketDuringBox = false;
        t.env.notifier.display = true;
        t.env.notifier.whileOpen = [&](const RecordingNotifier::Box&) { ticketDuringBox = t.print(); };
        EXPECT_FALSE(c.print(t));
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
        EXPECT_TRUE(t.errorLog().contains("處理程序: (" + c.procName + ")")) << t.errorLog().toStdString();
        EXPECT_EQ(t.env.notifier.boxes.size(), c.box ? 1u : 0u);
        EXPECT_EQ(ticketDuringBox, c.box);
        t.env.notifier.whileOpen = nullptr;
        if (!c.box) {
            EXPECT_TRUE(t.print());
        }
        EXPECT_EQ(t.jobCount(), 1);  // the kitchen ticket alone
    }
}

// A check list asked for while a kitchen ticket holds the renderer is refused;
// a ticket that arrives while a check list pumps events prints first.
TEST(CheckListFailures, NestedCalls) {
    Globals g;
    TicketWorld t;
    t.header();
    checkItem(t, "牛肉麵", 1, 120, {{"KPort", "K1"}});
    bool inner = true;
    t.env.clock.onDoEvents = [&] {
        t.env.clock.onDoEvents = nullptr;
        inner = t.w->Print_KList(t.orderPID, t.orderTime, QStringLiteral("K2"));
    };
    ASSERT_TRUE(t.print());
    EXPECT_FALSE(inner);
    EXPECT_EQ(t.jobCount("K1"), 1);
    EXPECT_EQ(t.jobCount("K2"), 0);
    EXPECT_TRUE(t.errorLog().contains("處理程序: (Print_KList)"));

    bool ticket = false;
    t.env.clock.onDoEvents = [&] {
        t.env.clock.onDoEvents = nullptr;
        ticket = t.w->PrintKPort(t.orderPID, t.orderTime, t.kPort, "K1", "Y", "N", false);
    };
    ASSERT_TRUE(t.w->Print_KList(t.orderPID, t.orderTime, QStringLiteral("K2")));
    EXPECT_TRUE(ticket);
    EXPECT_EQ(t.jobCount("K1"), 2);
    EXPECT_EQ(t.jobCount("K2"), 1);
}

// An English list prints without amounts for its own job only.
TEST(CheckListFailures, EnglishListLeavesTheAmountSetting) {
    Globals g;
    TicketWorld t;
    t.header();
    checkItem(t, "牛肉麵", 1, 120);
    ASSERT_TRUE(t.w->Print_KListENG(t.orderPID, t.orderTime, "K1"));
    EXPECT_EQ(bodyOf(styledLines(t.dump())).value(0), "row black Arial 12 牛肉麵|1");
    EXPECT_EQ(t.w->settings().chkKListNoAmt, "N");
    ASSERT_TRUE(t.w->Print_KList_WK(t.orderPID, t.orderTime, QStringLiteral("K1")));
    EXPECT_EQ(bodyOf(styledLines(t.dump())).value(0), "row black Arial 12 牛肉麵|1|120");
}

// Inputs the lists print through: an area number that is empty or not a
// number names no area; a font size that is not a number takes the size a
// missing setting gives; quantities and amounts that are not numbers count 0.
TEST(CheckListFailures, BadInput) {
    for (const QVariant& area : {QVariant(), QVariant(""), QVariant("x1")}) {
        SCOPED_TRACE(area.toString().toStdString());
        Globals g;
        TicketWorld t;
        t.insert("TBLAREA", {{"AreaNo", 0}, {"AreaName", "zero"}, {"Remark", "RED"}});
        t.header({{"AreaNo", area}});
        checkItem(t, "牛肉麵", 1, 120);
        ASSERT_TRUE(t.w->Print_KList(t.orderPID, t.orderTime, QStringLiteral("K1")));
        EXPECT_EQ(styledLines(t.dump()).value(0), "black Arial 17 (菜口單) A5-0031");
        EXPECT_EQ(t.errorLog(), "");
    }
    Globals g;
    TicketWorld t;
    t.param("KPListFontSize", "abc");
    t.header({{"CustTotal", QVariant()}});
    checkItem(t, "牛肉麵", 1, 120, {{"Remark", QVariant()}});
    checkItem(t, "紅茶", 1, 30, {{"Qty", "x"}, {"Amt", "y"}, {"Price", "z"}});
    ASSERT_TRUE(t.w->Print_KList(t.orderPID, t.orderTime, QStringLiteral("K1")));
    const QStringList all = styledLines(t.dump());
    EXPECT_TRUE(all.contains("black Arial 10  客 數: "));
    EXPECT_EQ(bodyOf(all), (QStringList{"row black Arial 12 牛肉麵|1|120", "row black Arial 12 紅茶|0|0"}));
}
