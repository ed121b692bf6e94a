/*
 * Checks how a printer's profile comes from text and which text wins. The first test parses texts
 * directly and compares the fields with the expected ones. The second writes profiles into a temp
 * folder and looks them up by printer name through a folder spooler. Both lean on the same
 * defaults, which fill whatever a text leaves out.
 */
#include "platform/printdoc/profile.h"
#include "platform/spool/folderspooler.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kp::printdoc;

namespace {

// A key that is absent or has an unusable value keeps its default without spoiling the others;
// names and values may vary in case and carry blanks or CRLF endings.
TEST(PrinterProfile, TextOverridesTheDefaultsKeyByKey) {
    struct Case {
        const char* text;
        PageKind kind;
        // Without a width key, a receipt's width in twips follows from its dots: 576 * 1440 / 203
        // rounds to 4086, 512 * 1440 / 180 gives 4096. Its height stays 0, even with height=900.
        int width, height, dpi, dots;
        // The default for cut depends on the kind: off for a label unless cut=Y.
        bool red, cut;
        GraphicsFamily graphics;
        QByteArray buzzer;
    } cases[] = {
        {"", PageKind::Receipt, 4086, 0, 203, 576, true, true, GraphicsFamily::Raster, {}},
        {"dpi=180\ndots=512", PageKind::Receipt, 4096, 0, 180, 512, true, true, GraphicsFamily::Raster, {}},
        {"kind=label\nwidth=2835\nheight=1701", PageKind::Label, 2835, 1701, 203, 576, true, false, GraphicsFamily::Raster, {}},
        {"kind=label\ncut=Y", PageKind::Label, 4086, 1984, 203, 576, true, true, GraphicsFamily::Raster, {}},
        {"kind=paper", PageKind::Paper, 11906, 16838, 203, 576, true, true, GraphicsFamily::Raster, {}},
        {" RED = n \r\ngraphics=BitImage\r\nbuzzer=1B 42 03 02\r\ncut=N\r\n# note", PageKind::Receipt, 4086, 0, 203, 576, false, false,
         GraphicsFamily::BitImage, QByteArray("\x1b\x42\x03\x02")},
        {"dpi=abc\nwidth=-5\nheight=900\nbuzzer=1G\nkind=round", PageKind::Receipt, 4086, 0, 203, 576, true, true, GraphicsFamily::Raster, {}},
    };
    for (const Case& c : cases) {
        const PrinterProfile p = parseProfile(QString::fromUtf8(c.text));
        EXPECT_EQ(p.kind, c.kind) << c.text;
        EXPECT_EQ(p.width, c.width) << c.text;
        EXPECT_EQ(p.height, c.height) << c.text;
        EXPECT_EQ(p.dpi, c.dpi) << c.text;
        EXPECT_EQ(p.dots, c.dots) << c.text;
        EXPECT_EQ(p.red, c.red) << c.text;
        EXPECT_EQ(p.cut, c.cut) << c.text;
        EXPECT_EQ(p.graphics, c.graphics) << c.text;
        EXPECT_EQ(p.buzzer, c.buzzer) << c.text;
    }
}

TEST(PrinterProfile, LookedUpByExactNameTheFolderProfileFirst) {
    kp::test::TestEnv env;
    for (const char* p : {"K1", "k1", "Own"}) QDir().mkpath(env.path("printers/") + p);
    kp::test::writeBytes(env.path("printers/Own/profile"), "kind=label\n");
    kp::test::writeBytes(env.path("profiles.ini"), "[k1]\ndots=384\n[K1]\ndots=512\n[Own]\nkind=paper\n");
    kp::spool::FolderSpooler spooler(env.path("printers"));
    const PrinterProfiles profiles(env.path("profiles.ini"));
    EXPECT_EQ(profiles.profileFor("K1", spooler).dots, 512);
    EXPECT_EQ(profiles.profileFor("k1", spooler).dots, 384);
    // The folder's label beats the ini's paper.
    EXPECT_EQ(profiles.profileFor("Own", spooler).kind, PageKind::Label);
    EXPECT_EQ(profiles.profileFor("Missing", spooler).width, PrinterProfile{}.width);
    EXPECT_EQ(PrinterProfiles(env.path("none.ini")).profileFor("K1", spooler).dots, 576);

    // A printer with no profile written takes the one its caller gives.
    EXPECT_EQ(profiles.profileFor("Missing", spooler, labelProfile()).kind, PageKind::Label);
    EXPECT_EQ(PrinterProfiles(env.path("none.ini")).profileFor("K1", spooler, labelProfile()).height, labelProfile().height);
    // K1's section sets only dots, yet the kind is Receipt: a written profile builds on the
    // standard defaults, not on the caller's.
    EXPECT_EQ(profiles.profileFor("K1", spooler, labelProfile()).kind, PageKind::Receipt);
}

}  // namespace
