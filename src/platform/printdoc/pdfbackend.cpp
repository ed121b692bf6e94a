/*
 * Builds a document's PDF in memory. One painter stays open on one writer for the whole document,
 * and a device unit equals a twip, so paintPage gets its coordinates unscaled. The writer takes a
 * page's size when that page starts, so each size is set just before.
 */
#include "platform/printdoc/pdfbackend.h"

#include "platform/core/error.h"
#include "platform/os/program.h"
#include "platform/printdoc/pagepainter.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

namespace kp::printdoc {
namespace {

constexpr int kTwipsPerInch = 1440;

QPageSize pageSizeOf(const Page& page) {
    // A point is 20 twips; PDF page sizes are whole points.
    const QSizeF points(std::max(page.width, 20) / 20.0, std::max(page.height, 20) / 20.0);
    // ExactMatch keeps an odd size as it is, rather than snapping it to a nearby standard paper.
    return QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

}  // namespace

QByteArray PdfBackend::render(const Document& doc) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kTwipsPerInch);  // one device unit is one twip
    writer.setTitle(doc.title);
    writer.setCreator(os::programTitle());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!doc.pages.empty()) writer.setPageSize(pageSizeOf(doc.pages.front()));

    QPainter painter;
    if (!painter.begin(&writer)) throw Error(err::PrinterError, QStringLiteral("Cannot start the PDF of \"%1\"").arg(doc.title));
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(pageSizeOf(doc.pages[i]));
            writer.newPage();
        }
        paintPage(painter, doc.pages[i]);
    }
    // Ending the painter finishes the PDF; before that, bytes is incomplete.
    painter.end();
    return bytes;
}

}  // namespace kp::printdoc
