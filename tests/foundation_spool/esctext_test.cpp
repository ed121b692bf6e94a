/*
 * Checks how EscText and EscTextLF add text to a PrintControl's open document as code page bytes,
 * and how a call that cannot do so is reported. Tests look at the bytes gathered in the document
 * while it is open, or at the job files after EndDoc. Refused calls show as boxes, whose count
 * grows through a test, and as error log records naming the function.
 */
#include "foundation/esctext.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/text/cp950.h"
#include "spoolenv.h"

using namespace kp;

namespace {

class Passthrough : public ::testing::Test {
protected:
    Passthrough() {
        vsp.setDevice("K1");
        vsp.setDocName("ESC");
    }
    QByteArray sent() const { return vsp.document()->passthrough; }
    QString errors() const { return text::fromAnsi(test::readBytes(gErrFile)); }

    // Must stay above vsp: members are built in the order of declaration, and vsp takes its
    // folders and a path from env.
    test::SpoolEnv env;
    printdoc::PrintControl vsp{env.folders, printdoc::PrinterProfiles(env.path("none.ini"))};
};

TEST_F(Passthrough, ThePrinterGetsTheTextsCodePageBytesAndNothingElse) {
    // The case with a NUL gives its length of 4, as a plain literal would end at the NUL.
    const struct {
        bool lineFeed;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {false, "", ""},
        {true, "", "\n"},
        {true, "AB", "AB\n"},
        {false, QStringLiteral("出菜"), QByteArray::fromHex("a558b5e6")},
        {false, QString::fromLatin1("\x1b@\0\x1d", 4), QByteArray("\x1b@\0\x1d", 4)},
        {false, QString(256, u'x'), QByteArray(256, 'x')},
    };
    for (const auto& c : cases) {
        vsp.StartDoc();
        if (c.lineFeed) EscTextLF(vsp, c.text);
        else EscText(vsp, c.text);
        EXPECT_EQ(sent().toHex(), c.bytes.toHex()) << c.text.left(8).toStdString();
        // Drops this case's document so that the next case does not begin with its bytes.
        vsp.KillDoc();
    }
    EXPECT_TRUE(env.notifier.boxes.empty());
}

TEST_F(Passthrough, TheDocumentIsOneRawJobOfTheChunksInOrderEvenWhenEmpty) {
    vsp.StartDoc();
    EscText(vsp, QString::fromLatin1("\x1b@"));
    EscTextLF(vsp, QStringLiteral("桌 A01"));
    vsp.EndDoc();
    vsp.StartDoc();
    EscText(vsp, "");
    vsp.EndDoc();
    EXPECT_EQ(env.jobFiles("K1"), QStringList({"000001_ESC.prn", "000002_ESC.prn"}));
    EXPECT_EQ(test::readBytes(env.path("printers/K1/000001_ESC.prn")), QByteArray("\x1b@") + text::toAnsi(u"桌 A01") + "\n");
    EXPECT_EQ(test::readBytes(env.path("printers/K1/000002_ESC.prn")), "") << "empty chunks still make a raw job, not a receipt page";
}

TEST_F(Passthrough, AChunkOver32767BytesIsRefusedAndReported) {
    vsp.StartDoc();
    // The limit itself is still accepted.
    EscText(vsp, QString(32767, u'a'));
    EXPECT_EQ(sent().size(), 32767);
    EXPECT_TRUE(env.notifier.boxes.empty());

    // The line feed counts too. The size stays the same, so a chunk that is too long is refused
    // whole and not cut.
    EscTextLF(vsp, QString(32767, u'a'));
    EXPECT_EQ(sent().size(), 32767) << "32,768 bytes with the line feed";
    EXPECT_EQ(env.notifier.boxes.size(), 1u);
    EXPECT_TRUE(errors().contains(QStringLiteral("處理程序: (frmTMSlip_EscTextLF)")));

    // Half as many characters as the limit allows, but two bytes each: the length is measured
    // after conversion.
    EscText(vsp, QString(16384, QChar(0x51FA)));  // 出: 32,768 bytes
    EXPECT_EQ(env.notifier.boxes.size(), 2u);
    EXPECT_TRUE(errors().contains(QStringLiteral("處理程序: (frmTMSlip_EscText)")));
}

TEST_F(Passthrough, WithoutAnOpenDocumentOrIntoADrawnOneItIsReported) {
    EscText(vsp, "x");
    EXPECT_EQ(env.notifier.boxes.size(), 1u);
    vsp.StartDoc();
    // Drawing makes this a page document, which then takes no raw bytes.
    vsp.Paragraph("drawn");
    EscTextLF(vsp, "x");
    EXPECT_EQ(env.notifier.boxes.size(), 2u);
    EXPECT_TRUE(errors().contains(QStringLiteral("處理程序: (frmTMSlip_EscTextLF)")));
}

}  // namespace
