// Ticket jobs on a print server that does not answer, or goes away inside
// the job: the folder printers behind a server that goes down.

#include "ticketworld.h"

#include "foundation/globals.h"
#include "platform/printdoc/recording.h"
#include "support/downserverspooler.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace kp::test {
namespace {

const QString kNotInstalled = QStringLiteral("廚房印表機尚未安裝(pvPrinter), 無法列印:");

class AwayWorld : public TicketWorld {
public:
    AwayWorld() : server(*spooler) {
        header();
        w = std::make_unique<render::TicketRenderer>(server, printdoc::PrinterProfiles(env.path("profiles.ini")));
        w->vsp().setBackend(printdoc::OutputKind::Pdf, layout->around(std::make_shared<printdoc::RecordingBackend>()));
    }
    ~AwayWorld() { w.reset(); }

    // The strips on paper (their titles name the job files).
    int strips() const {
        return static_cast<int>(QDir(env.path(QStringLiteral("printers/K1"))).entryList({QStringLiteral("*菜條號*")}).size());
    }
    int marked() { return value(QStringLiteral("SELECT count(*) FROM ORDERI WHERE KSMark <> ''")).toInt(); }

    DownServerSpooler server;
    QString printList = QStringLiteral("Y");
};

using TicketCall = std::function<bool(AwayWorld&, const QString& printer)>;

bool orderTicket(AwayWorld& t, const QString& printer) {
    return t.w->PrintKPort(t.orderPID, t.orderTime, t.kPort, printer, t.printList, "Y", false);
}

bool escTicket(AwayWorld& t, const QString& printer) {
    return t.w->ESCKPort(t.orderPID, t.orderTime, t.kPort, printer, t.printList, "Y", false);
}

// A printer the server does not list: while it does not answer, the job is
// refused without the missing-printer line (the service reports the outage
// once); a printer the answering server does not have keeps its line.
TEST(PrintServerAway, AJobOnAServerThatDoesNotAnswerIsRefusedWithoutTheMissingPrinterLine) {
    const auto variant = [](auto call) {
        return [call](AwayWorld& t, const QString& printer) {
            return (t.w.get()->*call)(t.orderPID, t.orderTime, t.kPort, printer, "Y", "Y", false);
        };
    };
    const struct {
        const char* name;
        TicketCall call;
    } jobs[] = {
        {"order ticket", orderTicket},
        {"58 mm ticket", variant(&render::TicketRenderer::PrintList58)},
        {"ESC/POS ticket", escTicket},
        {"item-list ticket", variant(&render::TicketRenderer::PrintListItem)},
    };
    for (const auto& job : jobs) {
        for (const bool down : {true, false}) {
            SCOPED_TRACE(std::string(job.name) + (down ? ", server down" : ", printer missing"));
            AwayWorld t;
            t.item("炒飯", 1, 80);
            t.server.down = down;
            const QString printer = down ? QStringLiteral("K1") : QStringLiteral("K9");
            EXPECT_FALSE(job.call(t, printer));
            EXPECT_EQ(t.textLog().contains(kNotInstalled + printer), !down) << t.textLog().toStdString();
            EXPECT_EQ(t.jobCount(), 0);
            EXPECT_EQ(t.marked(), 0);
            EXPECT_FALSE(t.w->vsp().IsDocOpen());
        }
    }
}

// The server goes away at one document of a round (or right after the
// server accepted it): every document after it stays off paper, and the
// round returns False and asks the server nothing more. Numbers are stored
// for the paper that was accepted whole (every unit of a row; a strip whose
// customer copy was cut off); the ticket counts as on paper once the server
// accepted it.
TEST(PrintServerAway, AServerGoneInsideARoundEndsItsPaperThere) {
    const auto rows = [](AwayWorld& t) {
        t.item("炒飯", 1, 80);
        t.item("牛肉麵", 1, 120);
        t.item("紅茶", 1, 30);
    };
    const struct {
        const char* name;
        std::function<void(AwayWorld&)> arrange;
        QString printList;
        QString goDownAt;
        bool afterAccepted;
        TicketCall call;
        bool ticket;  // on paper, and KPortTicketOnPaper()
        int strips;
        int marked;
    } cases[] = {
        {"per row", rows, "N", "菜條號: 0002", false, orderTicket, false, 1, 1},
        {"per unit, the first accepted",
         [](AwayWorld& t) {
             t.item("牛肉麵", 3, 360, {{"ItemType", "PS"}});
             t.item("紅茶", 1, 30);
         },
         "N", "菜條號: 0001", true, orderTicket, false, 1, 0},
        {"long",
         [&](AwayWorld& t) {
             t.param("KPLongSize", "Y");
             rows(t);
         },
         "N", "菜條號: 0002", false, orderTicket, false, 1, 1},
        {"grouped",
         [&](AwayWorld& t) {
             t.param("KPSortByType", "ITEM");
             rows(t);
         },
         "Y", "菜條號: 0002", false, orderTicket, true, 1, 1},
        {"customer copy cut off, its strip accepted",
         [&](AwayWorld& t) {
             CustApp = QStringLiteral("ZR");
             t.item("炒飯", 1, 80, {{"RefKPType", "KHOT"}});
             t.item("紅茶", 1, 30, {{"RefKPType", "KHOT"}});
         },
         "N", "菜條號: 0001", true, orderTicket, false, 1, 1},
        {"ticket accepted, then gone", rows, "Y", "總單號", true, orderTicket, true, 0, 0},
        {"ticket cut off", rows, "Y", "總單號", false, orderTicket, false, 0, 0},
        {"ESC/POS strips", rows, "Y", "菜條號", false, escTicket, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AwayWorld t;
        c.arrange(t);
        t.server.goDownAt = c.goDownAt;
        t.server.afterAccepted = c.afterAccepted;
        t.printList = c.printList;
        EXPECT_FALSE(c.call(t, QStringLiteral("K1")));
        ASSERT_TRUE(t.server.down) << "the server went away";
        EXPECT_EQ(t.server.unanswered, 1) << "asked nothing after it went away";
        EXPECT_EQ(t.jobCount() - t.strips(), c.ticket ? 1 : 0);
        EXPECT_EQ(t.w->KPortTicketOnPaper(), c.ticket);
        EXPECT_EQ(t.strips(), c.strips);
        EXPECT_EQ(t.marked(), c.marked);
        EXPECT_GE(t.w->KPortSlipNo(), 1);
        EXPECT_EQ(t.w->KPortRNos().maxRNo(), t.value("SELECT max(RNo) FROM ORDERI").toLongLong());
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
        EXPECT_FALSE(t.textLog().contains(kNotInstalled));
        CustApp.clear();
    }
}

}  // namespace
}  // namespace kp::test
