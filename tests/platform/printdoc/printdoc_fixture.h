#pragma once
// A print control on folder printers in a temp folder: "K1" is an 80 mm
// receipt printer (the default profile), "L1" a 50 x 30 mm label printer.
// Layout in the device font "8 cpi" is exact: 180 twips a byte, and at size
// 10 and single spacing a line of 240 twips.

#include "platform/printdoc/printcontrol.h"
#include "platform/printdoc/recording.h"
#include "platform/spool/folderspooler.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kp::printdoc::test {

inline constexpr int kLine = 240;  // "8 cpi" at 10 points, single spacing

class PrintDocTest : public ::testing::Test {
protected:
    PrintDocTest() {
        QDir().mkpath(env.path(QStringLiteral("printers/K1")));
        QDir().mkpath(env.path(QStringLiteral("printers/L1")));
        kp::test::writeBytes(env.path(QStringLiteral("printers/L1/profile")), "kind=label\nwidth=2835\nheight=1701\n");
    }

    void start(const QString& printer = QStringLiteral("K1")) {
        vsp.setDevice(printer);
        vsp.StartDoc();
    }
    // Device font at 10 points, single spacing.
    void useDeviceFont() {
        vsp.setFontName(kFont8cpi);
        vsp.setFontSize(10);
        vsp.setLineSpacing(100);
    }
    const Page& page(std::size_t i = 0) const { return vsp.document()->pages.at(i); }

    // The elements of type T on a page, in drawing order.
    template <typename T>
    std::vector<T> all(std::size_t pageIndex = 0) const {
        std::vector<T> out;
        for (const Element& e : page(pageIndex).elements)
            if (const T* x = std::get_if<T>(&e)) out.push_back(*x);
        return out;
    }
    // The dump lines of the current page that begin with `kind`.
    QStringList dumpLines(const QString& kind) const {
        QStringList out;
        for (const QString& line : dumpDocument(*vsp.document()).split(u'\n'))
            if (line.startsWith(kind)) out << line;
        return out;
    }
    QStringList jobFiles(const QString& printer = QStringLiteral("K1")) const {
        return QDir(env.path(QStringLiteral("printers/") + printer)).entryList({QStringLiteral("0*")}, QDir::Files, QDir::Name);
    }

    kp::test::TestEnv env;
    spool::FolderSpooler spooler{env.path(QStringLiteral("printers"))};
    PrintControl vsp{spooler, PrinterProfiles(env.path(QStringLiteral("printer-profiles.ini")))};
};

}  // namespace kp::printdoc::test
