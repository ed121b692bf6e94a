// A customer check as the PDF a folder printer receives: its text layer
// holds the head, the items, the room row, the totals and the foot.
// KP_KEEP_CHECK_PDF=<folder> keeps the PDF for a look.

#include "checkworld.h"

#include "foundation/globals.h"
#include "platform/printdoc/pdfbackend.h"
#include "support/tools.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::CheckWorld;

// Prints one bill through the PDF back end, then reads the file back with pdftotext and looks for
// each expected text.
TEST(CustomerCheckPdf, TheTextLayerHoldsTheCheck) {
    CheckWorld t;
    t.useBackend(printdoc::OutputKind::Pdf, std::make_shared<printdoc::PdfBackend>());
    CustName = "好吃餐廳";
    SlipRemark = "謝謝光臨";
    // A discount above 0 prints a deduction row, here "-100元"; 0 would print none.
    t.bill({{"VIPNo", "0912"}, {"Remark", "*統編 12345678"}, {"RoomAmt", 500}, {"Discount", 100}});
    t.row("牛肉麵", 2, 240, {{"PriceCap", "大"}});
    t.row("加蛋", 1, 10, {{"ItemType", "A1"}});
    // The price below 0 is what brings the remark into the name cell, as "退湯[太鹹]".
    t.row("退湯", -1, -40, {{"Remark", "太鹹"}, {"Price", -40}});
    // A second order on the bill puts the "併單桌:A6-0001" marker row before its first item.
    t.order("A6-0001");
    t.row("紅茶", 1, 30, {{"OrderPID", "A6-0001"}});
    t.room();
    ASSERT_TRUE(t.check("K1"));

    const QString folder = t.env.path("printers/K1");
    const QStringList files = QDir(folder).entryList({"*.pdf"});
    ASSERT_EQ(files.size(), 1);
    const QString pdf = folder + u'/' + files.first();
    // Text extraction can return compatibility forms of CJK characters, so both sides are folded
    // to NFKC before they are compared.
    const QString text = test::runTool("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
    for (const char* expected : {"好吃餐廳", "帳單號:C1", "餐 飲 消 費", "牛肉麵-大", "退湯[太鹹]", "併單桌:A6-0001",
                                 "會員卡:0912", "*統編 12345678", "V1", "餐飲券扣抵:", "-100元", "應收金額:",
                                 "1,100元", "謝謝光臨"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected).normalized(QString::NormalizationForm_KC)))
            << expected << "\n" << text.toStdString();
    // QFile::copy never overwrites, so a check.pdf already in the folder stays as it was.
    if (qEnvironmentVariableIsSet("KP_KEEP_CHECK_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KP_KEEP_CHECK_PDF") + QStringLiteral("/check.pdf"));
}
