#pragma once
// The relationships of a workbook's parts (the ".rels" parts): which part a
// relationship id or type leads to. Part names are written without the
// leading "/", as the zip entries are named.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace kp::xlsx {

struct Relationship {
    QString id;
    QString type;
    // The part it leads to; "" for an external target or one outside the
    // package.
    QString part;
};

// "xl/workbook.xml" → "xl/_rels/workbook.xml.rels"; the package's own
// relationships ("" as the source) are "_rels/.rels".
QString relationshipsPartOf(const QString& part);

// A target relative to the source part's folder, or absolute from the
// package root, as a part name; "" when it leaves the package.
QString resolveTarget(const QString& sourcePart, const QString& target);

// The relationships of `source` held in its .rels part `relsXml`. Raises
// UnreadableWorkbook for a part that is not relationships.
std::vector<Relationship> readRelationships(const QByteArray& relsXml, const QString& source);

std::optional<Relationship> findById(const std::vector<Relationship>& rels, QStringView id);
std::optional<Relationship> findByType(const std::vector<Relationship>& rels, QStringView type);

}  // namespace kp::xlsx
