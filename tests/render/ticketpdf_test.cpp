// The typical ticket as the PDF a driver queue or folder printer receives,
// against its golden text (pdftotext -layout of a PDF whose page image was
// checked by eye). KP_KEEP_TICKET_PDF=<file> keeps the PDF for a look.

#include "ticketworld.h"

#include "platform/printdoc/pdfbackend.h"

#include <QDir>
#include "support/tools.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using kp::test::TicketWorld;

namespace {

QString run(const QString& program, const QStringList& args) { return kp::test::runTool(program, args); }

}  // namespace

TEST(TicketPdf, TypicalTicketMatchesItsGoldenText) {
    TicketWorld t;
    t.useBackend(kp::printdoc::OutputKind::Pdf, std::make_shared<kp::printdoc::PdfBackend>());
    t.registry("chkPrintKPortCust", "Y");
    t.param("KPItemRed2", "Y");
    t.header({{"Remark", "不要太辣"}});
    t.registry("chkPrintKPremark", "Y");
    t.typicalItems();
    ASSERT_TRUE(t.print());

    const QString folder = t.env.path("printers/K1");
    const QStringList files = QDir(folder).entryList({"*.pdf"});
    ASSERT_EQ(files.size(), 1);
    const QString pdf = folder + u'/' + files.first();
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n"))));
    // The sans Chinese face draws a character and its Kangxi radical (牛 and
    // ⽜) with one glyph, and the PDF's text layer names the radical: read
    // compatibility forms as the characters they print as.
    const auto readable = [](const QString& s) { return s.normalized(QString::NormalizationForm_KC); };
    const QString text = readable(run("pdftotext", {"-layout", pdf, "-"}));
    QFile golden(QStringLiteral(KP_FIXTURES_DIR "/render/typical_ticket.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(text, readable(QString::fromUtf8(golden.readAll()))) << text.toStdString();
    if (qEnvironmentVariableIsSet("KP_KEEP_TICKET_PDF")) QFile::copy(pdf, qEnvironmentVariable("KP_KEEP_TICKET_PDF"));
}
