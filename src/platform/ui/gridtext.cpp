/*
 * Turns rows of cells into the bytes of a tab- or comma-separated file and writes them.
 * gridFileBytes builds each row with line, which blanks breaking characters for tab text or quotes
 * cells for comma text, then converts the whole.
 */
#include "platform/ui/gridtext.h"

#include "platform/core/error.h"
#include "platform/text/cp950.h"

#include <QFile>

#include <algorithm>

namespace kp::ui {
namespace {

QString csvCell(const QString& cell) {
    static const QString special = QStringLiteral(",\"\r\n");
    const bool quote = std::any_of(cell.begin(), cell.end(), [](QChar c) { return special.contains(c); });
    if (!quote) return cell;
    QString doubled = cell;
    doubled.replace(u'"', QStringLiteral("\"\""));
    // The cell a"b comes out as "a""b".
    return u'"' + doubled + u'"';
}

QString line(const QStringList& cells, GridFileFormat format) {
    QStringList out;
    out.reserve(cells.size());
    for (const QString& c : cells) out << (format == GridFileFormat::TabText ? cellText(c) : csvCell(c));
    return out.join(format == GridFileFormat::TabText ? u'\t' : u',');
}

}  // namespace

QString cellText(QString value) {
    // Replaced one for one, so the length stays and CR LF becomes two blanks.
    for (QChar& c : value)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return value;
}

QString tabRow(const QStringList& values) {
    QStringList cells;
    cells.reserve(values.size());
    for (const QString& v : values) cells << cellText(v);
    return cells.join(u'\t');
}

QByteArray gridFileBytes(const std::vector<QStringList>& rows, GridFileFormat format) {
    QString text;
    // The last row is ended too; no rows give an empty file.
    for (const QStringList& r : rows) text += line(r, format) + QStringLiteral("\r\n");
    return text::toAnsi(text);
}

void writeGridFile(const QString& path, const std::vector<QStringList>& rows, GridFileFormat format) {
    // The bytes are ready before the file is opened and emptied, so an error in making them leaves
    // the old file as it was.
    const QByteArray bytes = gridFileBytes(rows, format);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(path, f.errorString()));
    if (f.write(bytes) != bytes.size())
        throw Error(err::DiskFull, QStringLiteral("Cannot write %1 (%2)").arg(path, f.errorString()));
}

}  // namespace kp::ui
