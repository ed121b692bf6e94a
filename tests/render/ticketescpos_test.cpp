// The typical ticket as the ESC/POS bytes a receipt printer on a raw queue
// receives (black and red planes, buzzer, cut), against golden bytes whose
// page image was checked by eye. KP_KEEP_TICKET_ESCPOS=<file> keeps them.

#include "ticketworld.h"

#include "platform/printdoc/escposbackend.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using kp::test::TicketWorld;

TEST(TicketEscPos, TypicalTicketMatchesItsGoldenBytes) {
    TicketWorld t;
    // A receipt printer whose buzzer is the BEL byte.
    kp::test::writeBytes(t.env.path("printers/K1/profile"), "kind=receipt\nbuzzer=07\n");
    t.useBackend(kp::printdoc::OutputKind::Pdf, std::make_shared<kp::printdoc::EscPosBackend>());
    t.registry("chkPrintKPortRED", "Y");
    t.param("KPItemRed2", "Y");
    t.header();
    t.typicalItems();
    ASSERT_TRUE(t.print());

    const QString folder = t.env.path("printers/K1");
    const QStringList files = QDir(folder).entryList({"0*"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QByteArray bytes = kp::test::readBytes(folder + u'/' + files.first());
    if (qEnvironmentVariableIsSet("KP_KEEP_TICKET_ESCPOS"))
        kp::test::writeBytes(qEnvironmentVariable("KP_KEEP_TICKET_ESCPOS"), bytes);
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("1b40")));   // ESC @
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("1d564200")));  // GS V: the cut
    EXPECT_EQ(bytes, kp::test::readBytes(KP_FIXTURES_DIR "/render/typical_ticket.escpos"));
}
