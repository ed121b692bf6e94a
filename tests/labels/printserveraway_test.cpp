// Label jobs on a print server that does not answer, or goes away inside
// the job: the folder label printer behind a server that goes down.

#include "labelworld.h"

#include "foundation/globals.h"
#include "support/downserverspooler.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace kp::test {
namespace {

class AwayLabels : public LabelWorld {
public:
    AwayLabels() : server(*spooler) {
        exec(QStringLiteral("INSERT INTO ORDERH (OrderPID, TblName, AreaNo, CustTotal, Remark) VALUES ('A5-0031', 'A12', 1, 4, '')"));
        item(QStringLiteral("炒飯"), 1, 100);
        item(QStringLiteral("紅茶"), 1, 30);
        w = std::make_unique<labels::LabelRenderer>(server, printdoc::PrinterProfiles(env.path(QStringLiteral("profiles.ini"))));
        w->vsp().setBackend(printdoc::OutputKind::Pdf, layout);
    }

    bool labelJob(const QString& printer) {
        QString kpMark;
        return w->PrintKPort(QStringLiteral("A5-0031"), QStringLiteral("12:00:00"), QStringLiteral("L1"), printer, kpMark,
                             QStringLiteral("WINP35"));
    }
    bool olderJob(const QString& printer) {
        return w->PrintP35(QStringLiteral("A5-0031"), QStringLiteral("12:00:00"), QStringLiteral("L1"), printer);
    }
    // Label documents on paper (the bell's pulse is a job of its own).
    int labelDocuments() const {
        return static_cast<int>(QDir(env.path(QStringLiteral("printers/L1"))).entryList({QStringLiteral("*標籤*")}).size());
    }
    QString marks() { return mark(QStringLiteral("炒飯")) + u' ' + mark(QStringLiteral("紅茶")); }

    DownServerSpooler server;
};

// While the server does not answer, a label job is refused without the
// missing-printer line; a printer the answering server does not have keeps
// it.
TEST(PrintServerAway, ALabelJobOnAServerThatDoesNotAnswerIsRefusedWithoutTheMissingPrinterLine) {
    const struct {
        const char* name;
        std::function<bool(AwayLabels&, const QString&)> call;
        QString notInstalled;
        bool message;  // the line is also the message (gMsg)
    } jobs[] = {
        {"label job", &AwayLabels::labelJob, QStringLiteral("標籤印表機未安裝, 無法列印:"), false},
        {"older label job", &AwayLabels::olderJob, QStringLiteral("標籤印表機尚未安裝, 無法列印:"), true},
    };
    for (const auto& job : jobs) {
        for (const bool down : {true, false}) {
            SCOPED_TRACE(std::string(job.name) + (down ? ", server down" : ", printer missing"));
            AwayLabels t;
            t.server.down = down;
            gMsg.clear();
            const QString printer = down ? QStringLiteral("L1") : QStringLiteral("L9");
            EXPECT_FALSE(job.call(t, printer));
            EXPECT_EQ(t.textLog().contains(job.notInstalled + printer), !down) << t.textLog().toStdString();
            EXPECT_EQ(gMsg, job.message && !down ? job.notInstalled + printer : QString());
            EXPECT_TRUE(t.env.notifier.boxes.empty());
            EXPECT_EQ(t.labelDocuments(), 0);
            EXPECT_EQ(t.marks(), QStringLiteral(" "));
        }
    }
}

// The server goes away at the bell's pulse or at the labels' document: no
// label reaches the paper, no number is stored, the job returns False and
// asks the server nothing more.
TEST(PrintServerAway, AServerGoneInsideALabelJobStopsItWithoutLabels) {
    for (const char* at : {"BEEP", "標籤"}) {
        SCOPED_TRACE(at);
        AwayLabels t;
        t.server.goDownAt = QString::fromUtf8(at);
        EXPECT_FALSE(t.labelJob(QStringLiteral("L1")));
        ASSERT_TRUE(t.server.down) << "the server went away";
        EXPECT_EQ(t.server.unanswered, 1) << "asked nothing after it went away";
        EXPECT_EQ(t.labelDocuments(), 0);
        EXPECT_EQ(t.marks(), QStringLiteral(" "));
        EXPECT_EQ(t.w->KPortSlipNo(), 1);
        EXPECT_EQ(t.w->KPortRNos().maxRNo(), t.value(QStringLiteral("SELECT max(RNo) FROM ORDERI")).toLongLong());
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
        EXPECT_TRUE(t.env.notifier.boxes.empty());
        EXPECT_FALSE(t.textLog().contains(QStringLiteral("未安裝")));
    }
}

}  // namespace
}  // namespace kp::test
