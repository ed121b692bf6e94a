#pragma once
// Workbooks for the export tests: zipped from parts written in the test,
// their entries and parts read back, and a sheet read back the way a
// spreadsheet program gives it (xlsx2csv, with the "_xHHHH_" escapes
// decoded as spreadsheet programs do).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace kp::test {

using Parts = std::vector<std::pair<QString, QByteArray>>;

// Zips the parts, in their order, into `path`; with `utf8Names` their names
// are UTF-8 and every entry's flags say so (bit 11).
void zipParts(const QString& path, const Parts& parts, bool utf8Names = false);

// Entry name → CRC, entry name → general purpose flags (as the central
// directory states them), and the entry names in their order.
std::map<QString, quint32> entryCrcs(const QString& path);
std::map<QString, quint16> entryFlags(const QString& path);
QStringList entryNames(const QString& path);
QByteArray readPart(const QString& path, const QString& part);
// Entry name → its compressed bytes as stored.
std::map<QString, QByteArray> rawEntries(const QString& path);

// A zip of stored entries written byte by byte: each under the name bytes
// and flags given (with bit 3 its CRC and sizes follow its data, not in its
// local header), as zips from other programs come.
struct HandZipEntry {
    QByteArray name;
    quint16 flags = 0;
    QByteArray data;
};
QByteArray handZip(const std::vector<HandZipEntry>& entries);

// An entry as the zip's own headers state it, read from its bytes without
// the zip library: name bytes and flags in the central directory and in
// the local header, and where its headers and data lie.
struct ZipRecord {
    QByteArray name;
    quint16 flags = 0;
    QByteArray localName;
    quint16 localFlags = 0;
    qsizetype central = -1;  // its central directory header
    qsizetype local = -1;    // its local header
    qsizetype data = -1;     // its compressed data
    qsizetype size = 0;      // compressed
};
// The entries in the central directory's order; a test failure where the
// headers do not hold together.
std::vector<ZipRecord> zipRecords(const QByteArray& zip);

// Damages the entry `name` of the zip bytes in place: one byte in the
// middle of its compressed data flipped, or its stored CRC (in the local
// and the central header alike) made wrong.
void flipDataByte(QByteArray& zip, const QString& name);
void wrongCrc(QByteArray& zip, const QString& name);
// Where the zip's central directory begins and where its end record
// begins, as the end record states and finds them.
struct ZipTail {
    qsizetype centralDirectory = -1;
    qsizetype endRecord = -1;
};
ZipTail zipTail(const QByteArray& zip);

// Makes the entry's stated uncompressed size (in both headers) one byte
// more than its data unpacks to, as when damage ends the deflate stream
// early: its data and CRC stay valid.
void longerStatedSize(QByteArray& zip, const QString& name);

// The cells of the sheet's rows as xlsx2csv reads them, escapes decoded.
std::vector<QStringList> readSheet(const QString& path, const QString& sheet);

// "_x000D_" → CR and so on; "_x005F_" gives a plain underscore.
QString decodeEscapes(const QString& text);

// The decoded texts of the inline-string cells of a sheet part, by
// reference ("B7").
std::map<QString, QString> inlineCells(const QByteArray& sheetXml);

// A workbook of the given sheets (name, worksheet XML), all in the
// default namespace, sheet i in xl/worksheets/sheet<i>.xml.
Parts workbookParts(const std::vector<std::pair<QString, QByteArray>>& sheets);

}  // namespace kp::test
