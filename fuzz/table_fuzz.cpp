// Tables and paragraphs of the print control. The input is six fields cut
// at byte 0x1F: TableSep, format, header, body, paragraph text, options
// (font, size, border, and whether the cells go in as mark-up or as lists),
// all text in UTF-8. Properties: every cell lies within the table's reach
// with a width of at least 0, and each table leaves Y no higher than before.

#include "fuzzsupport.h"
#include "platform/core/error.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/printdoc/tableformat.h"

#include <cstdlib>

using namespace kp;
using namespace kp::printdoc;

namespace {

void checkCells(const PrintControl& vsp) {
    for (const Page& p : vsp.document()->pages)
        for (const Element& e : p.elements)
            if (const auto* c = std::get_if<TableCell>(&e)) {
                KP_FUZZ_CHECK(c->width >= 0);
                KP_FUZZ_CHECK(std::abs(c->x) <= kTableReach && c->x + c->width <= kTableReach);
            }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietReports();
    fuzz::printControl();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> f = fuzz::fields(fuzz::bytes(data, size), '\x1f', 6);
    const QString format = QString::fromUtf8(f[1]), header = QString::fromUtf8(f[2]), body = QString::fromUtf8(f[3]);
    const QByteArray options = f[5] + QByteArray(4, '\0');
    static const double kSizes[] = {10, 6, 13, 24};

    PrintControl& vsp = fuzz::printControl();
    vsp.setTableSep(QString::fromUtf8(f[0]));
    vsp.setFontName(options[0] & 1 ? QStringLiteral("Arial") : QStringLiteral("8 cpi"));
    vsp.setFontSize(kSizes[(options[1] & 0xff) % 4]);
    vsp.setTableBorder((options[2] & 0xff) % 12);
    vsp.setMarginLeft((options[3] & 0xff) * 20);
    vsp.StartDoc();
    try {
        const int top = vsp.CurrentY();
        if (options[0] & 2) {
            const TableSeparators sep = separatorsOf(vsp.TableSep());
            QList<QStringList> rows;
            for (const QString& row : body.split(sep.row)) rows << row.split(sep.cell);
            vsp.AddTableRows(format, header.isEmpty() ? QStringList() : header.split(sep.cell), rows);
        } else {
            vsp.AddTable(format, header, body);
        }
        KP_FUZZ_CHECK(vsp.CurrentY() >= top);
        vsp.Paragraph(QString::fromUtf8(f[4]));
        checkCells(vsp);
    } catch (const Error&) {
        // a failure the print layer reports is an answer, not a fault
    }
    vsp.KillDoc();
    return 0;
}
