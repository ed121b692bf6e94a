/*
 * Finds a sheet in the workbook part and switches on full calculation there, in both cases by
 * walking the XML with XmlScan. The scan only tells where things are: an edit cuts text into the
 * original bytes at the offsets it gives, and the rest is passed on as it was. The two functions
 * are independent of each other, keep nothing between calls, and use the part name for error
 * texts.
 */
#include "foundation/workbook/xlsxworkbookpart.h"

#include "foundation/workbook/xlsxerror.h"
#include "foundation/workbook/xlsxnamespaces.h"
#include "foundation/workbook/xlsxxmlscan.h"

#include <QStringList>

namespace kp::xlsx {
namespace {

// The workbook's children that may come last before <calcPr> (<sheets> is
// never missing, and everything else before <calcPr> precedes it).
const QStringList kBeforeCalcPr = {QStringLiteral("sheets"), QStringLiteral("functionGroups"), QStringLiteral("externalReferences"),
                                   QStringLiteral("definedNames")};

// Replaces the bytes from `begin` up to, but not including, `end`. With both equal it is a plain
// insertion, as for a new attribute or element.
QByteArray spliced(const QByteArray& bytes, qsizetype begin, qsizetype end, const QByteArray& text) {
    return bytes.left(begin) + text + bytes.mid(end);
}

}  // namespace

std::optional<QString> sheetRelationshipId(const QByteArray& workbookXml, const QString& part, const QString& name) {
    XmlScan scan(workbookXml, part);
    while (scan.next()) {
        if (!scan.reader().isStartElement()) continue;
        // The root element decides at once: under another namespace no sheet below it would match.
        if (scan.depth() == 1 && !scan.isStart(kMainNs, u"workbook")) return std::nullopt;
        // Depth 3 is workbook, sheets, sheet. The id is looked up by its namespace, so its prefix
        // need not be "r"; a sheet without the attribute gives an empty string, not nullopt.
        if (scan.depth() == 3 && scan.isStart(kMainNs, u"sheet") && scan.attribute(u"name").compare(name, Qt::CaseInsensitive) == 0)
            return scan.reader().attributes().value(kRelationshipsNs, QLatin1StringView("id")).toString();
    }
    return std::nullopt;
}

QByteArray withFullCalcOnLoad(const QByteArray& workbookXml, const QString& part) {
    XmlScan scan(workbookXml, part);
    QString prefix;
    qsizetype insertAt = -1;  // after the last child that comes before <calcPr>
    while (scan.next()) {
        const auto& r = scan.reader();
        // A new element must carry the root's prefix to be in the same namespace: under
        // <x:workbook> it is written as <x:calcPr>.
        if (scan.depth() == 1 && r.isStartElement()) prefix = r.prefix().toString();
        if (scan.depth() != 2) continue;
        if (scan.isStart(kMainNs, u"calcPr")) {
            // Whatever stood between the quotes is replaced, so "0" becomes "1" and the attribute
            // is not written twice.
            if (const auto value = scan.attributeValue(u"fullCalcOnLoad")) return spliced(workbookXml, value->begin, value->end, "1");
            const qsizetype at = scan.attributeInsertPoint();
            return spliced(workbookXml, at, at, " fullCalcOnLoad=\"1\"");
        }
        // Each later match overwrites the place, so it ends up behind the last of these children.
        // An empty element such as <definedNames/> reports an end as well.
        if (r.isEndElement() && r.namespaceUri() == kMainNs && kBeforeCalcPr.contains(r.name())) insertAt = scan.tokenEnd();
    }
    if (insertAt < 0) throw UnreadableWorkbook(QStringLiteral("The workbook part %1 has no sheets").arg(part));
    const QString tag = prefix.isEmpty() ? QStringLiteral("calcPr") : prefix + QStringLiteral(":calcPr");
    return spliced(workbookXml, insertAt, insertAt, ('<' + tag + QStringLiteral(" fullCalcOnLoad=\"1\"/>")).toUtf8());
}

}  // namespace kp::xlsx
