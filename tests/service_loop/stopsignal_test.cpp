// SIGTERM while a round prints: the round is finished and marked, the exit
// files are written and the program ends with status 0, without a question.

#include "loopwindow.h"
#include "printinghook.h"

#include "platform/os/stopsignals.h"
#include "platform/ui/flexgrid.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::LoopWindow;
using test::PrintingHook;
using Call = render::RecordingKPortRenderer::Call;
using Answer = render::RecordingKPortRenderer::Answer;

TEST(StopSignal, SigtermDuringAPrintEndsOnceTheRoundIsMarked) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        LoopWindow t;
        t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
        const qint64 first = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
        const qint64 second = t.world.item(QStringLiteral("A2"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
        MainWindow& w = t.open();
        os::onStopSignal([&w] { w.endOnStopSignal(); });
        // A slow print: the signal comes while it runs, and the renderer
        // pumps events before it is done.
        t.tm.decide = [&](const Call& c) {
            if (c.pvOrderPID == QStringLiteral("A1")) {
                std::raise(signal);
                QCoreApplication::processEvents();
            }
            return Answer{true, 7, render::RowsRead::of({c.pvOrderPID == QStringLiteral("A1") ? first : second})};
        };
        t.start();
        t.processQtEvents();
        os::onStopSignal({});

        EXPECT_EQ(t.quits, std::vector<int>{0});
        EXPECT_TRUE(t.timedMessages.empty());  // nobody was asked
        ASSERT_EQ(t.tm.calls.size(), 1U);
        EXPECT_EQ(t.world.markOf(first), QStringLiteral("0007"));
        EXPECT_EQ(t.world.markOf(second), QStringLiteral("<NULL>"));  // prints at the next start
        const QDir logs(t.world.programFolder + QStringLiteral("/LOG"));
        EXPECT_EQ(logs.entryList({QStringLiteral("GDL*.TXT")}, QDir::Files).size(), 1);
        EXPECT_EQ(logs.entryList({QStringLiteral("L*.TXT")}, QDir::Files).size(), 1);
        EXPECT_FALSE(w.Timer1->isActive());
    }
}

// SIGTERM while a round's unit strips print: the round finishes, every
// unit and its number, it is marked, and the program ends.
TEST(StopSignal, SigtermBetweenTwoStripsLetsTheRoundFinish) {
    LoopWindow t;
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"), QStringLiteral("Y"),
                        QStringLiteral("Y"));
    t.world.header(QStringLiteral("A1"));
    const qint64 rice = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    t.world.exec(QStringLiteral("UPDATE ORDERI SET ItemType = 'PS', Qty = 3 WHERE RNo = ?"), {rice});
    PrintingHook hook(*t.printers);
    hook.onlyWith = QStringLiteral("菜條號");
    hook.whilePrinting = [] { std::raise(SIGTERM); };
    MainWindow& w = t.open(true);
    os::onStopSignal([&w] { w.endOnStopSignal(); });
    t.start();
    t.processQtEvents();
    os::onStopSignal({});

    EXPECT_EQ(t.quits, std::vector<int>{0});
    const QStringList strips =
        QDir(t.printers->root() + QStringLiteral("/K1")).entryList({QStringLiteral("*菜條號*")}, QDir::Files);
    EXPECT_EQ(strips.size(), 3) << strips.join(u' ').toStdString();
    EXPECT_EQ(t.world.markOf(rice), QStringLiteral("0001"));
    EXPECT_EQ(t.world.value(QStringLiteral("SELECT KSMark FROM ORDERI WHERE RNo = ?"), {rice}), QStringLiteral("0001"));
}

}  // namespace
}  // namespace kp::service
