// A typical and a MELVO check list as the PDF a folder printer receives: one
// page whose text layer holds the list. KP_KEEP_CHECKLIST_PDF=<folder> keeps
// both PDFs for a look.

#include "checklistlines.h"

#include "foundation/globals.h"
#include "platform/printdoc/pdfbackend.h"
#include "support/tools.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::checkItem;
using kp::test::TicketWorld;

// Each pass builds a new TicketWorld, prints through PdfBackend and reads the file back with
// pdfinfo and pdftotext, so both tools must be installed. Both layouts have to hold the same
// expected strings.
TEST(CheckListPdf, TypicalAndMelvoLists) {
    for (const QString& custApp : {QStringLiteral(""), QStringLiteral("MELVO")}) {
        SCOPED_TRACE(custApp.toStdString());
        TicketWorld t;
        CustApp = custApp;
        t.useBackend(printdoc::OutputKind::Pdf, std::make_shared<printdoc::PdfBackend>());
        t.param("KListRemark", "謝謝光臨");
        t.header({{"Remark", "不要太辣"}});
        checkItem(t, "牛肉麵", 2, 240, {{"Remark", "小辣"}});
        checkItem(t, "加蛋", 1, 10, {{"ItemType", "A1"}});
        checkItem(t, "套餐", 1, 300, {{"ItemType", "S1"}});
        checkItem(t, "雞排", 1, 0, {{"ItemType", "S2"}});
        checkItem(t, "排骨", -1, -120, {{"Remark", "不要洋蔥"}});
        checkItem(t, "紅茶", 1, 0, {{"Price", 30}});
        ASSERT_TRUE(t.w->Print_KList(t.orderPID, t.orderTime, QStringLiteral("K1")));
        // CustApp is process-wide, so it is emptied before the ASSERT_EQ below, which can leave
        // the test early.
        CustApp.clear();

        const QString folder = t.env.path("printers/K1");
        const QStringList files = QDir(folder).entryList({"*.pdf"});
        ASSERT_EQ(files.size(), 1);
        const QString pdf = folder + u'/' + files.first();
        // The line breaks on both sides keep a count such as 10 from passing as 1.
        EXPECT_TRUE(test::runTool("pdfinfo", {pdf}).contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n"))));
        // Form KC folds compatibility characters from the text layer, such as full-width brackets,
        // into plain ones. The expected strings must be in that form too.
        const QString text = test::runTool("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
        // Six rows go in but "<共5項>" is expected, so that number is not a plain count of rows.
        for (const QString& expected : {QStringLiteral("(菜口單)"), QStringLiteral("不要太辣"), QStringLiteral("排骨"),
                                        QStringLiteral("<共5項>"), QStringLiteral("2024/03/15"),
                                        QStringLiteral("謝謝光臨")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        // QFile::copy does not overwrite: a PDF already in the folder under the same name stays as
        // it is.
        if (qEnvironmentVariableIsSet("KP_KEEP_CHECKLIST_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KP_KEEP_CHECKLIST_PDF") + u'/' +
                                 (custApp.isEmpty() ? QStringLiteral("typical") : custApp) + QStringLiteral(".pdf"));
    }
}
