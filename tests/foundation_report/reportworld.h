#pragma once
// The report window on folder printers: "A4" an office printer (its pages
// are A4 because its profile is not paper), "P3" a POS printer's name. Logs
// and the drive root in the test's temp folder, boxes recorded, no display
// unless a test says so.

#include "foundation/windows/reportwindow.h"
#include "foundation/globals.h"
#include "platform/printdoc/recording.h"
#include "platform/spool/folderspooler.h"
#include "platform/spool/processspooler.h"
#include "platform/ui/display.h"
#include "support/testenv.h"
#include "support/tools.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kp::test {

class ReportWorld : public ::testing::Test {
protected:
    ReportWorld() {
        gLogFile = env.path(QStringLiteral("kitchenprint.LOG"));
        gErrFile = env.path(QStringLiteral("kitchenprint.ERR"));
        for (const char* p : {"A4", "P3"}) QDir().mkpath(env.path(QStringLiteral("printers/") + QLatin1String(p)));
        QDir().mkpath(env.path(QStringLiteral("drive_c")));
        spool::setSpooler(&folders);
        ui::setDisplayAvailableForTesting(false);
        CustName = QStringLiteral("好味餐廳");
        LogoFile.clear();
        env.clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7)));
    }
    ~ReportWorld() override {
        form.reset();
        spool::setSpooler(nullptr);
        ui::setDisplayAvailableForTesting(std::nullopt);
    }
    ReportWindow& w() {
        if (!form) form = std::make_unique<ReportWindow>();
        return *form;
    }
    // The report order: title, column count, rows drawn and mirrored.
    void report(int rows, const QString& printer = QStringLiteral("A4")) {
        w().fvHeader = QStringLiteral("月營業報表");
        w().fvProgID = QStringLiteral("RPT01");
        w().ResetPage(3);
        w().vsp().setDevice(printer);
        w().vsp().StartDoc();
        QString body;
        for (int i = 1; i <= rows; ++i) {
            const QString line = QStringLiteral("%1#品項%1#%2;").arg(i).arg(i * 10);
            body += line;
            w().AddFGLine(line);
        }
        w().vsp().AddTable(QStringLiteral("<1500#<4000#>2000"), QString(), body);
        w().vsp().EndDoc();
    }
    QStringList jobFiles(const QString& printer) const {
        return QDir(env.path(QStringLiteral("printers/") + printer)).entryList({QStringLiteral("0*")}, QDir::Files, QDir::Name);
    }
    QString lastJob(const QString& printer) const { return env.path(QStringLiteral("printers/%1/%2").arg(printer, jobFiles(printer).constLast())); }
    int pdfPages(const QString& file) const {
        for (const QString& line : runTool(QStringLiteral("pdfinfo"), {file}).split(u'\n'))
            if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
        return -1;
    }

    TestEnv env;
    spool::FolderSpooler folders{env.path(QStringLiteral("printers"))};
    std::unique_ptr<ReportWindow> form;
};

}  // namespace kp::test
