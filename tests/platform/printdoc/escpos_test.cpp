// The ESC/POS back end: the command table, the writer of each command
// family on tiny hand-made planes (golden bytes), the rasteriser, and a
// document printed on a raw queue of the test print server.

#include "printdoc_fixture.h"

#include "platform/core/error.h"
#include "platform/printdoc/dotplane.h"
#include "platform/printdoc/escposbackend.h"
#include "platform/printdoc/escposcommands.h"
#include "platform/printdoc/escposwriter.h"
#include "platform/spool/cupsspooler.h"
#include "platform/spool/cupstest.h"

using namespace kp::printdoc;
using namespace kp::printdoc::test;
namespace escpos = kp::printdoc::escpos;

namespace {

// Puts a space between bytes, so a failed comparison shows the byte where the two commands part.
QString hex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')); }
// QByteArray::fromHex skips characters that are not hex digits and joins the rest in pairs, so an
// expected value may be split into adjacent literals wherever a field ends.
QByteArray bytes(const char* hexText) { return QByteArray::fromHex(hexText); }

// Takes the planes by value and moves them into place. Without a second argument the page has no
// red plane at all, which is a different case from a red plane that is blank.
PagePlanes planesOf(DotPlane black, std::optional<DotPlane> red = std::nullopt, std::vector<int> buzzers = {}) {
    return PagePlanes{std::move(black), std::move(red), std::move(buzzers)};
}

DotPlane plane(int w, int h, std::initializer_list<std::pair<int, int>> dots) {
    DotPlane p(w, h);
    for (auto [x, y] : dots) p.set(x, y);
    return p;
}

// The two store cases show how the length field is made: ten bytes of function code and header,
// plus the data. One data byte gives 0b00 (11) and two give 0c00 (12), low byte first. Their width
// field counts dots (0800 for one byte a row), while the width of GS v 0 counts bytes (0100).
TEST(EscPosCommands, EachCommandHasItsDocumentedBytes) {
    const struct {
        const char* name;
        QByteArray got;
        const char* want;
    } cases[] = {
        {"ESC @", escpos::initialize(), "1b40"},
        {"GS v 0", escpos::rasterImage(1, 2, bytes("ff00")), "1d76300001000200ff00"},
        {"GS ( L store red", escpos::storeGraphics(escpos::Colour::Red, 1, 1, bytes("80")), "1d284c0b00307030010132080001008" "0"},
        {"GS ( L store black", escpos::storeGraphics(escpos::Colour::Black, 2, 1, bytes("0102")), "1d284c0c0030703001013110000100" "0102"},
        {"GS ( L print", escpos::printGraphics(), "1d284c02003032"},
        {"ESC 3", escpos::lineSpacing(16), "1b3310"},
        {"ESC *", escpos::bitImage(bytes("8001")), "1b2a0102008001"},
        {"ESC r red", escpos::selectColour(escpos::Colour::Red), "1b7201"},
        {"ESC r black", escpos::selectColour(escpos::Colour::Black), "1b7200"},
        {"CR", escpos::carriageReturn(), "0d"},
        {"LF", escpos::lineFeed(), "0a"},
        {"GS V", escpos::cut(), "1d564200"},
        {"ESC p", escpos::drawerPulse(), "1b703032fa"},
        {"FS ( L label feed", escpos::kLabelFeed, "1c284c02004230"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(c.got), hex(bytes(c.want))) << c.name;
}

// Each call breaks one limit, and where the limit is a size the data still matches it, so nothing
// else can cause the refusal.
TEST(EscPosCommands, SizesACommandCannotCarryAreRefused) {
    EXPECT_THROW(escpos::rasterImage(2, 1, bytes("00")), kp::Error) << "data shorter than its header says";
    // One byte for each of kMaxRasterRows + 1 rows: the data is as long as the header would say,
    // so only the row limit is left to object.
    EXPECT_THROW(escpos::rasterImage(1, escpos::kMaxRasterRows + 1, QByteArray(escpos::kMaxRasterRows + 1, '\0')), kp::Error);
    // 300 x 300 is 90000 bytes, as announced, but with the ten header bytes that is 90010, more
    // than the 65535 a two-byte length field can hold.
    EXPECT_THROW(escpos::storeGraphics(escpos::Colour::Red, 300, 300, QByteArray(90000, '\0')), kp::Error);
    EXPECT_THROW(escpos::bitImage({}), kp::Error);
    // The spacing travels as a single byte, so 255 is the largest value and 256 the first that
    // does not fit.
    EXPECT_THROW(escpos::lineSpacing(256), kp::Error);
}

// The leftmost dot is the high bit of a byte. Dot (0,0) becomes 80 in the first byte and dot (9,1)
// becomes 40 in the second, because 9 - 8 leaves bit position 1. Trailing empty bytes are trimmed
// to one width for the whole band, not row by row, and a blank band keeps one byte a row.
TEST(EscPosWriter, RasterBandsAreCutAfterTheirLastDotAndEachPageEndsWithACut) {
    const PrinterProfile profile;  // 80 mm thermal: raster, cut, no buzzer
    const EscPosWriter writer(profile);
    EXPECT_EQ(hex(writer.start()), "1b 40");
    // 16 dots wide; dots at (0,0) and (9,1); the third row blank.
    EXPECT_EQ(hex(writer.page(planesOf(plane(16, 3, {{0, 0}, {9, 1}})))),
              hex(bytes("1d763000" "0200" "0300" "8000" "0040" "0000" "1d564200")));
    // Only the first byte of each row holds dots: one byte a row.
    EXPECT_EQ(hex(writer.page(planesOf(plane(16, 2, {{7, 1}})))), hex(bytes("1d763000" "0100" "0200" "00" "01" "1d564200")));
    // A blank page still moves the paper on by its height.
    EXPECT_EQ(hex(writer.page(planesOf(DotPlane(16, 2)))), hex(bytes("1d763000" "0100" "0200" "0000" "1d564200")));
}

// The label feed takes the place of the cut at the end of a label page. With cut=Y both are sent,
// and the feed must come first.
TEST(EscPosWriter, ALabelPageEndsWithTheLabelFeedAndIsCutOnlyWhenItsProfileSays) {
    const struct {
        const char* profile;
        const char* end;
    } cases[] = {{"kind=label", "1c284c02004230"}, {"kind=label\ncut=Y", "1c284c02004230" "1d564200"}};
    for (const auto& c : cases) {
        // The kind in the profile changes the default as well: a default profile cuts, yet
        // kind=label alone does not, until cut=Y asks for it.
        const PrinterProfile profile = parseProfile(QString::fromLatin1(c.profile));
        // One label: 16 dots wide, a dot at (0,0), the second row blank.
        EXPECT_EQ(hex(EscPosWriter(profile).page(planesOf(plane(16, 2, {{0, 0}})))),
                  hex(bytes("1d763000" "0100" "0200" "80" "00") + bytes(c.end)))
            << c.profile;
    }
}

// Two things have to hold for ESC/POS: the queue is raw and the printer kind is receipt or label.
// The third case fails on the kind and the last on the queue, and both fall back to PDF.
TEST(EscPosBackend, RawQueuesOfReceiptAndLabelPrintersTakeEscPosOthersThePdf) {
    kp::spool::PrinterInfo raw;
    raw.rawQueue = true;
    const kp::spool::PrinterInfo driver;
    EXPECT_EQ(outputFor(raw, parseProfile(u"kind=receipt")), OutputKind::EscPos);
    EXPECT_EQ(outputFor(raw, parseProfile(u"kind=label")), OutputKind::EscPos);
    EXPECT_EQ(outputFor(raw, parseProfile(u"kind=paper")), OutputKind::Pdf);
    EXPECT_EQ(outputFor(driver, parseProfile(u"kind=label")), OutputKind::Pdf);
}

// Both planes of a band are stored with the same width, or they would not lie over each other.
// Black needs only its first byte here, but red has a dot at column 15, so both go out 16 dots
// wide. The length is 10 + 2 x 2 = 14, written 0e00. Nothing reaches the paper until the final
// print command.
TEST(EscPosWriter, ARedBandStoresBothPlanesAndPrintsThemOverEachOther) {
    PrinterProfile profile;
    // With the cut off, the expected bytes hold the band commands alone.
    profile.cut = false;
    const EscPosWriter writer(profile);
    EXPECT_EQ(hex(writer.page(planesOf(plane(16, 2, {{0, 0}}), plane(16, 2, {{15, 1}})))),
              hex(bytes("1d284c" "0e00" "30703001" "01" "31" "1000" "0200" "8000" "0000"  // black, 2 bytes x 2 rows
                        "1d284c" "0e00" "30703001" "01" "32" "1000" "0200" "0000" "0001"  // red
                        "1d284c020030" "32")));
    // A red plane with nothing in a band leaves that band to GS v 0.
    EXPECT_EQ(hex(writer.page(planesOf(plane(8, 1, {{0, 0}}), DotPlane(8, 1)))), hex(bytes("1d763000" "0100" "0100" "80")));
}

// A buzzer row belongs to the band that contains it. Row 0 falls in the first band (rows 0 to 127)
// and row 129 in the second (rows 128 and 129), so each band is preceded by one buzzer sequence.
TEST(EscPosWriter, TheBuzzerSoundsBeforeTheBandThatReachesIt) {
    PrinterProfile profile;
    profile.cut = false;
    profile.buzzer = bytes("07");
    const EscPosWriter writer(profile);
    // 130 rows: bands of 128 and 2; buzzers at rows 0 and 129.
    const QByteArray got = writer.page(planesOf(DotPlane(8, 130), std::nullopt, {0, 129}));
    // The expected bands come from escpos::rasterImage, whose own bytes the command table test
    // pins down.
    const QByteArray want = bytes("07") + escpos::rasterImage(1, 128, QByteArray(128, '\0')) + bytes("07") +
                            escpos::rasterImage(1, 2, QByteArray(2, '\0'));
    EXPECT_EQ(hex(got), hex(want));
    profile.buzzer.clear();
    // The plane is blank and one row high, so neither the raster command nor its data contains a
    // 07 that could be mistaken for the buzzer.
    EXPECT_FALSE(EscPosWriter(profile).page(planesOf(DotPlane(8, 1), std::nullopt, {0})).contains('\x07')) << "no buzzer bytes: silence";
}

// In a bit image each byte is a column of eight dots with the top dot in the high bit: red (2,7)
// is the lowest dot of the third column, 000001, and black (0,0) is 80. The red pass ends in a
// carriage return so that black prints on the same line, and only the black pass feeds. The second
// line has no red, so it needs neither a red pass nor another colour command.
TEST(EscPosWriter, BitImagesPrintTheRedPassThenTheBlackAndFeedOneLine) {
    PrinterProfile profile = parseProfile(u"graphics=bitimage\ncut=N\ndpi=160\nvdpi=72\nmotion=144");
    const EscPosWriter writer(profile);
    // The spacing is 8 x 144 / 72 = 16, or 10 in hex. It has to match the height of a pass, or the
    // lines would overlap or leave gaps.
    EXPECT_EQ(hex(writer.start()), hex(bytes("1b40" "1b3310"))) << "8 dot rows at 72 dpi are 16 units of 1/144 inch";
    // 3 columns, 9 rows: two 8-dot lines; the second only has a black dot.
    const QByteArray got = writer.page(planesOf(plane(3, 9, {{0, 0}, {0, 8}}), plane(3, 9, {{2, 7}})));
    EXPECT_EQ(hex(got), hex(bytes("1b7201" "1b2a01" "0300" "000001" "0d" "1b7200"  // red pass, no feed
                                  "1b2a01" "0100" "80" "0a"                          // black, feed
                                  "1b2a01" "0100" "80" "0a")));
    EXPECT_EQ(hex(EscPosWriter(parseProfile(u"graphics=bitimage")).start()), hex(bytes("1b40" "1b3308")))
        << "motion units default to dot rows";
}

// A page built by hand: `height` twips, 80 mm wide.
Page pageOf(int height, std::vector<Element> elements) {
    Page p;
    // 576 dots at 203 dpi are 576 x 1440 / 203 = 4086 twips, the printable width of the default
    // profile.
    p.width = 4086;
    p.height = height;
    p.elements = std::move(elements);
    return p;
}

// Twips become dots by 203 / 1440, so the page height of 1440 gives 203 rows and the rule's end at
// 1440 gives 203 columns. Dots 201 and 205 are tested on either side of that end, which leaves
// room for rounding.
TEST(EscPosRaster, APageIsDrawnAtThePrintersDensity) {
    const PrinterProfile profile;  // 203 dpi, 576 dots
    // One inch high; a rule across the first inch, half an inch down.
    const PagePlanes planes = rasterisePage(pageOf(1440, {Rule{0, 720, 1440, 720}}), profile);
    EXPECT_EQ(planes.black.width(), 576);
    EXPECT_EQ(planes.black.height(), 203);
    EXPECT_FALSE(planes.red);
    // The rule is 15 twips (2 dots) thick around row 101.5, 203 dots long.
    EXPECT_TRUE(planes.black.dot(0, 101));
    EXPECT_TRUE(planes.black.dot(201, 101));
    EXPECT_FALSE(planes.black.dot(205, 101));
    // usedBytes takes a first row and a number of rows. This call and the next cover rows 0 to 98
    // and 104 to 202, so the rule may only touch the five rows between them.
    EXPECT_EQ(planes.black.usedBytes(0, 99), 0);
    EXPECT_EQ(planes.black.usedBytes(104, 99), 0);
    EXPECT_EQ(planes.black.usedBytes(99, 5), 26) << "203 dots end in the 26th byte";
}

// The three runs split the page at 300 twips: red above, black below, and a control character with
// no ink over the red line. The check that black is empty in the upper rows therefore also shows
// that the control character draws nothing.
TEST(EscPosRaster, RedTextGetsItsOwnPlaneOnlyWhenThePrinterHasRed) {
    FontFace font{QStringLiteral("Arial"), 12, true};
    const Page page = pageOf(600, {TextRun{0, 0, 1000, 300, QStringLiteral("紅燒魚"), font, Ink::Red},
                                   TextRun{0, 300, 1000, 300, QStringLiteral("黑"), font, Ink::Black},
                                   TextRun{0, 0, 500, 300, QStringLiteral("C"), FontFace{kFontControl, 10, false}, Ink::None}});
    const PagePlanes two = rasterisePage(page, PrinterProfile{});
    ASSERT_TRUE(two.red);
    // 300 x 203 / 1440 is 42.3, cut to 42. The boundary falls inside row 42, so the black plane
    // checks stop before it and the lower checks begin after it.
    const int redRows = 300 * 203 / 1440;
    EXPECT_GT(two.red->usedBytes(0, redRows), 0);
    EXPECT_EQ(two.red->usedBytes(redRows + 1, 1000), 0) << "the black line is not on the red plane";
    EXPECT_EQ(two.black.usedBytes(0, redRows - 1), 0) << "the red line is not on the black plane";
    EXPECT_GT(two.black.usedBytes(redRows + 1, 1000), 0);

    PrinterProfile mono;
    mono.red = false;
    const PagePlanes one = rasterisePage(page, mono);
    EXPECT_FALSE(one.red);
    EXPECT_GT(one.black.usedBytes(0, redRows - 1), 0) << "red prints black on a printer without red";

    const PagePlanes blackOnly = rasterisePage(pageOf(600, {TextRun{0, 300, 1000, 300, QStringLiteral("黑"), font, Ink::Black}}), PrinterProfile{});
    EXPECT_FALSE(blackOnly.red) << "no red plane for a page without red";
}

TEST(EscPosRaster, BuzzerRowsFollowThePage) {
    // The buzzers are given out of order, and the rows must still come back ascending: 0, then
    // 1440 x 203 / 1440 = 203.
    const PagePlanes planes = rasterisePage(pageOf(2880, {Buzzer{0, 1440}, Buzzer{100, 0}}), PrinterProfile{});
    EXPECT_EQ(planes.buzzerRows, (std::vector<int>{0, 203}));
}

// The whole road: a document drawn on the print control, on a raw queue of
// the test print server, reaches the device as the back end's bytes.
class EscPosPrinting : public PrintDocTest {};

// A red line, a black rule and a control character are enough to bring out a colour band, black
// dots and the buzzer in one job.
TEST_F(EscPosPrinting, ADocumentOnARawQueueReachesTheDeviceAsEscPos) {
    KP_REQUIRE_CUPS();
    kp::test::cups::TempQueue queue;
    // The section is named after the temporary queue, so the buzzer bytes apply to this printer
    // alone.
    kp::test::writeBytes(env.path("profiles.ini"), QStringLiteral("[%1]\nbuzzer=07\n").arg(queue.name()).toUtf8());
    kp::spool::CupsSpooler cups;
    PrintControl control(cups, PrinterProfiles(env.path("profiles.ini")));
    control.setDevice(queue.name());
    control.setDocName(QStringLiteral("[出單機_K1] 總單號:0001"));
    control.StartDoc();
    control.setFontName("Arial");
    control.setFontSize(14);
    control.setTextColor(255);
    control.Text(QStringLiteral("紅燒魚 1\r\n"));
    control.setTextColor(0);
    control.DrawLine(0, control.CurrentY(), 3680, control.CurrentY());
    control.setFontName(kFontControl);
    control.Text("C");
    control.EndDoc();

    // The job is printed by the server in its own time, so the output is read only once the job is
    // reported complete.
    ASSERT_EQ(kp::test::cups::waitForJob(cups, queue.name(), control.lastJobId()), kp::spool::JobState::Completed);
    const QByteArray printed = kp::test::readBytes(queue.output());
    // The document stays available after EndDoc, so it can be rendered again here. Equal bytes
    // mean that the queue passed the job through unchanged.
    EXPECT_EQ(printed, EscPosBackend().render(*control.document()));
    EXPECT_TRUE(printed.startsWith(escpos::initialize()));
    EXPECT_TRUE(printed.contains(bytes("1d284c"))) << "the red line is stored as a colour band";
    EXPECT_TRUE(printed.contains('\x07')) << "the buzzer";
    EXPECT_TRUE(printed.endsWith(escpos::cut()));
    EXPECT_EQ(cups.jobs(queue.name(), kp::spool::WhichJobs::All).value(0).title, QStringLiteral("[出單機_K1] 總單號:0001"));
}

// Here only the start of the output is checked: a PostScript header shows that the driver
// converted the job, where a raw queue would have delivered ESC/POS.
TEST_F(EscPosPrinting, ADocumentOnAQueueWithADriverGoesThroughTheDriver) {
    KP_REQUIRE_CUPS();
    kp::spool::CupsSpooler cups;
    PrintControl control(cups, PrinterProfiles(env.path("profiles.ini")));
    control.setDevice(QStringLiteral("kp_ps"));
    control.setDocName(QStringLiteral("test slip"));
    control.StartDoc();
    control.Paragraph(QStringLiteral("出菜單 test"));
    control.EndDoc();
    ASSERT_EQ(kp::test::cups::waitForJob(cups, QStringLiteral("kp_ps"), control.lastJobId()), kp::spool::JobState::Completed);
    EXPECT_TRUE(kp::test::readBytes(kp::test::cups::outFile(QStringLiteral("kp_ps"))).startsWith("%!PS-Adobe"));
}

}  // namespace
