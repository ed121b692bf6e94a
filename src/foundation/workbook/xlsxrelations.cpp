/*
 * Turns the XML of a .rels part into a list of relationships that can be searched by id or type.
 * Internal targets are resolved against the source part's folder while reading, so a caller gets
 * part names and not relative paths.
 */
#include "foundation/workbook/xlsxrelations.h"

#include "foundation/workbook/xlsxerror.h"
#include "foundation/workbook/xlsxnamespaces.h"
#include "foundation/workbook/xlsxxmlscan.h"

#include <QStringList>

namespace kp::xlsx {
namespace {

// Without a slash lastIndexOf gives -1, so a part at the package root has the folder "".
QString folderOf(const QString& part) { return part.left(part.lastIndexOf(u'/') + 1); }

}  // namespace

QString relationshipsPartOf(const QString& part) {
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(part.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
}

QString resolveTarget(const QString& sourcePart, const QString& target) {
    // From "xl/worksheets/sheet1.xml" the target "../tables/table1.xml" first becomes
    // "xl/worksheets/../tables/table1.xml"; the ".." then drops "worksheets", which leaves
    // "xl/tables/table1.xml".
    const QString path = target.startsWith(u'/') ? target.mid(1) : folderOf(sourcePart) + target;
    QStringList kept;
    for (const QString& segment : path.split(u'/')) {
        if (segment.isEmpty() || segment == u".") continue;
        if (segment != u"..") {
            kept << segment;
        } else if (kept.isEmpty()) {
            return {};
        } else {
            kept.removeLast();
        }
    }
    return kept.join(u'/');
}

std::vector<Relationship> readRelationships(const QByteArray& relsXml, const QString& source) {
    const QString part = relationshipsPartOf(source);
    XmlScan scan(relsXml, part);
    std::vector<Relationship> rels;
    bool root = true;
    while (scan.next()) {
        if (!scan.reader().isStartElement()) continue;
        if (root && !scan.isStart(kPackageRelationshipsNs, u"Relationships"))
            throw UnreadableWorkbook(QStringLiteral("The part %1 holds no relationships").arg(part));
        root = false;
        if (scan.depth() != 2 || !scan.isStart(kPackageRelationshipsNs, u"Relationship")) continue;
        const bool external = scan.attribute(u"TargetMode").compare(u"External", Qt::CaseInsensitive) == 0;
        // An external target is no part name, so it is kept with an empty part: a search still
        // finds the relationship, and the caller has to check the part before reading it.
        rels.push_back({scan.attribute(u"Id"), scan.attribute(u"Type"), external ? QString() : resolveTarget(source, scan.attribute(u"Target"))});
    }
    return rels;
}

std::optional<Relationship> findById(const std::vector<Relationship>& rels, QStringView id) {
    for (const Relationship& r : rels)
        if (r.id == id) return r;
    return std::nullopt;
}

// Where several relationships have the type, the first in the order of the .rels part wins.
std::optional<Relationship> findByType(const std::vector<Relationship>& rels, QStringView type) {
    for (const Relationship& r : rels)
        if (r.type == type) return r;
    return std::nullopt;
}

}  // namespace kp::xlsx
