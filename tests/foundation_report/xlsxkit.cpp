/*
 * Builds zip files and workbooks for tests and reads them back along two separate routes. One goes
 * through QuaZip; the other works on the bytes alone, where zipTail finds the end record,
 * zipRecords walks from it through the central and local headers, and the damaging functions
 * change bytes at the offsets it reports. Sheet text comes back either from xlsx2csv through
 * parseCsv or straight from the worksheet XML, and both ways end in decodeEscapes. Offsets hold
 * only for the bytes they were read from, so they are looked up again for each change.
 */
#include "xlsxkit.h"

#include "support/tools.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

namespace kp::test {
namespace {

// Elements are matched by this namespace and not by prefix, so a sheet that writes x:c is read
// like one that writes c.
const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

// RFC 4180 fields of xlsx2csv's output.
std::vector<QStringList> parseCsv(const QString& csv) {
    // One pass with a single state, inside or outside quotes. Commas and line breaks inside quotes
    // belong to the field. A row is stored when its line break is reached, so each row is expected
    // to end with one.
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            // A doubled quote inside quotes is one literal quote: "a""b" gives a"b. This test must
            // come before the closing-quote test, which would otherwise end the field at the first
            // of the two.
            if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n' || c == u'\r') {
            // CR LF is one break. Without the skip, the LF would add a second row holding one
            // empty field.
            if (c == u'\r' && i + 1 < csv.size() && csv[i + 1] == u'\n') ++i;
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

quint32 le32(const QByteArray& b, qsizetype at) {
    // Each byte passes through uchar because char may be signed, and 0xFF would then spread ones
    // over the higher bytes. The top byte is widened before its shift so that it does not land in
    // the sign bit of an int. The caller makes sure that four bytes exist at this offset.
    return static_cast<quint32>(static_cast<uchar>(b[at]) | static_cast<uchar>(b[at + 1]) << 8 | static_cast<uchar>(b[at + 2]) << 16 |
                                static_cast<quint32>(static_cast<uchar>(b[at + 3])) << 24);
}

quint16 le16(const QByteArray& b, qsizetype at) { return static_cast<quint16>(static_cast<uchar>(b[at]) | static_cast<uchar>(b[at + 1]) << 8); }

void putLe(QByteArray& b, quint32 value, int bytes) {
    // Low byte first: the value 20 in two bytes is 14 00. At most four bytes may be asked for,
    // since a shift by 32 is undefined for this type.
    for (int i = 0; i < bytes; ++i) b += static_cast<char>(value >> (8 * i));
}

// Names are compared as UTF-8 bytes with the central directory, and the first match wins. A miss
// fails the test and gives a default record, whose data offset of -1 tells the callers to leave
// the zip alone.
ZipRecord placeOf(const QByteArray& zip, const QString& name) {
    for (const ZipRecord& record : zipRecords(zip))
        if (record.name == name.toUtf8()) return record;
    ADD_FAILURE() << "no entry " << name.toStdString();
    return {};
}

}  // namespace

// The directory grows in its own buffer while the entries are written, because it follows all of
// them in the file but needs the offset of each one's local header.
QByteArray handZip(const std::vector<HandZipEntry>& entries) {
    // 2026-01-02 03:04:06 in DOS form.
    const quint32 time = 3 << 11 | 4 << 5 | 3;
    // Years count from 1980, so this is 46 << 9 | 1 << 5 | 2 = 0x5C22. Seconds in the time above
    // are stored halved: 3 stands for 6.
    const quint32 date = (2026 - 1980) << 9 | 1 << 5 | 2;
    QByteArray zip;
    QByteArray directory;
    for (const HandZipEntry& e : entries) {
        const auto crc = static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), static_cast<uInt>(e.data.size())));
        const auto size = static_cast<quint32>(e.data.size());
        const bool descriptor = (e.flags & 0x0008) != 0;
        // Taken before anything of the entry is written, so it points at the local header's
        // signature.
        const auto offset = static_cast<quint32>(zip.size());
        // version needed, flags, method (stored), time, date, CRC, sizes, name length, extra length
        const auto fields = [&](QByteArray& b, bool local) {
            // Both headers share this run of 26 bytes. With what is written around it, the fixed
            // part is 30 bytes in a local header and 46 in a central one, the lengths zipRecords
            // steps by.
            putLe(b, 20, 2);
            putLe(b, e.flags, 2);
            putLe(b, 0, 2);
            putLe(b, time, 2);
            putLe(b, date, 2);
            // With bit 3 the local header holds zeros and the real values follow the data, but the
            // central header states them in either case.
            putLe(b, local && descriptor ? 0 : crc, 4);
            putLe(b, local && descriptor ? 0 : size, 4);
            putLe(b, local && descriptor ? 0 : size, 4);
            putLe(b, static_cast<quint32>(e.name.size()), 2);
            putLe(b, 0, 2);
        };
        putLe(zip, 0x04034b50, 4);
        fields(zip, true);
        zip += e.name + e.data;
        if (descriptor) {
            putLe(zip, 0x08074b50, 4);
            // The data is stored, so compressed and uncompressed size are the same number.
            for (const quint32 v : {crc, size, size}) putLe(zip, v, 4);
        }
        putLe(directory, 0x02014b50, 4);
        putLe(directory, 20, 2);  // made by
        fields(directory, false);
        directory += QByteArray(10, '\0');  // comment length, disk, internal and external attributes
        putLe(directory, offset, 4);
        directory += e.name;
    }
    // Read before the directory is appended; afterwards the size would give the directory's end.
    const auto directoryAt = static_cast<quint32>(zip.size());
    zip += directory;
    putLe(zip, 0x06054b50, 4);
    putLe(zip, 0, 4);  // disks
    // The count is written twice: entries on this disk and entries in all, equal in a zip of one
    // disk.
    putLe(zip, static_cast<quint32>(entries.size()), 2);
    putLe(zip, static_cast<quint32>(entries.size()), 2);
    putLe(zip, static_cast<quint32>(directory.size()), 4);
    putLe(zip, directoryAt, 4);
    putLe(zip, 0, 2);  // comment length
    return zip;
}

std::vector<ZipRecord> zipRecords(const QByteArray& zip) {
    std::vector<ZipRecord> records;
    // Reading starts at the back: the end record gives the directory's offset and the entry count.
    // On a broken header the test fails and the records read so far are returned.
    const qsizetype end = zipTail(zip).endRecord;
    if (end < 0 || end + 22 > zip.size()) {
        ADD_FAILURE() << "no end record";
        return records;
    }
    qsizetype at = le32(zip, end + 16);
    for (int i = 0, count = le16(zip, end + 10); i < count; ++i) {
        // The fixed 46 bytes must end before the end record, which is checked first so that the
        // reads below stay inside the array.
        if (at < 0 || at + 46 > end || le32(zip, at) != 0x02014b50) {
            ADD_FAILURE() << "no central directory header " << i << " at " << at;
            return records;
        }
        ZipRecord r;
        r.central = at;
        r.flags = le16(zip, at + 8);
        // The central header's size is used because a local header with bit 3 may state 0.
        r.size = le32(zip, at + 20);
        const int nameLength = le16(zip, at + 28);
        r.name = zip.mid(at + 46, nameLength);
        r.local = le32(zip, at + 42);
        if (r.local + 30 > zip.size() || le32(zip, r.local) != 0x04034b50) {
            ADD_FAILURE() << "no local header for " << r.name.toHex().toStdString();
            return records;
        }
        r.localFlags = le16(zip, r.local + 6);
        r.localName = zip.mid(r.local + 30, le16(zip, r.local + 26));
        // The data offset uses the local header's own name and extra lengths, as these can differ
        // from the central ones.
        r.data = r.local + 30 + le16(zip, r.local + 26) + le16(zip, r.local + 28);
        records.push_back(r);
        // A central header is followed by its name, extra field and comment. With a name of 5
        // bytes and neither of the others, the next header is 51 bytes on.
        at += 46 + nameLength + le16(zip, at + 30) + le16(zip, at + 32);
    }
    return records;
}

ZipTail zipTail(const QByteArray& zip) {
    ZipTail tail;
    // Searched from the back, since the data of an entry may hold the same four bytes.
    tail.endRecord = zip.lastIndexOf(QByteArray("PK\x05\x06"));
    // A record cut short of its 22 fixed bytes keeps its position, but the directory offset stays
    // -1.
    if (tail.endRecord >= 0 && tail.endRecord + 22 <= zip.size()) tail.centralDirectory = le32(zip, tail.endRecord + 16);
    return tail;
}

void flipDataByte(QByteArray& zip, const QString& name) {
    const ZipRecord place = placeOf(zip, name);
    if (place.data < 0) return;
    // An XOR with a value other than zero is sure to change the byte. For 5 bytes of data it is
    // the one at index 2; the entry must have data.
    zip[place.data + place.size / 2] = static_cast<char>(zip[place.data + place.size / 2] ^ 0x5A);
}

void wrongCrc(QByteArray& zip, const QString& name) {
    const ZipRecord place = placeOf(zip, name);
    if (place.data < 0) return;
    // The CRC lies 14 bytes into the local header and 16 into the central one. The same bit is
    // flipped in both, so copies that agreed still agree.
    for (const qsizetype crc : {place.local + 14, place.central + 16}) zip[crc] = static_cast<char>(zip[crc] ^ 0x01);
}

void longerStatedSize(QByteArray& zip, const QString& name) {
    const ZipRecord place = placeOf(zip, name);
    if (place.data < 0) return;
    for (const qsizetype size : {place.local + 22, place.central + 24}) {
        // The sum is written back over all four bytes so that a carry is kept: 255, FF 00 00 00,
        // becomes 00 01 00 00.
        const quint32 longer = le32(zip, size) + 1;
        for (int i = 0; i < 4; ++i) zip[size + i] = static_cast<char>(longer >> (8 * i));
    }
}

void zipParts(const QString& path, const Parts& parts, bool utf8Names) {
    QuaZip zip(path);
    zip.setUtf8Enabled(utf8Names);
    // A failed ASSERT leaves only this function; the calling test runs on unless it checks for the
    // failure.
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto& [name, bytes] : parts) {
        QuaZipFile f(&zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        f.write(bytes);
        f.close();
    }
    zip.close();
    // Closing writes the central directory, so an error there shows only now.
    ASSERT_EQ(zip.getZipError(), 0);
}

namespace {

// Entry name → what `field` takes from its directory record.
template <typename Field>
auto byEntry(const QString& path, Field field) {
    // The map's value type is whatever the given function returns; the call inside decltype is
    // never run. A zip that does not open gives an empty map.
    std::map<QString, decltype(field(QuaZipFileInfo64()))> values;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return values;
    for (const QuaZipFileInfo64& info : zip.getFileInfoList64()) values[info.name] = field(info);
    return values;
}

}  // namespace

std::map<QString, quint32> entryCrcs(const QString& path) {
    return byEntry(path, [](const QuaZipFileInfo64& info) { return info.crc; });
}

std::map<QString, quint16> entryFlags(const QString& path) {
    return byEntry(path, [](const QuaZipFileInfo64& info) { return info.flags; });
}

QStringList entryNames(const QString& path) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return {};
    return zip.getFileNameList();
}

QByteArray readPart(const QString& path, const QString& part) {
    QuaZipFile f(path, part);
    // A part that cannot be opened and a part without content both come back empty.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

std::map<QString, QByteArray> rawEntries(const QString& path) {
    QuaZip zip(path);
    std::map<QString, QByteArray> entries;
    if (!zip.open(QuaZip::mdUnzip)) return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        int method = 0;
        int level = 0;
        // The last argument asks for raw reading, so the bytes are not inflated. This form of open
        // also reports method and level, which are not used here. An entry that does not open is
        // left out of the map.
        if (!f.open(QIODevice::ReadOnly, &method, &level, true)) continue;
        entries[zip.getCurrentFileName()] = f.readAll();
        f.close();
    }
    return entries;
}

std::vector<QStringList> readSheet(const QString& path, const QString& sheet) {
    std::vector<QStringList> rows = parseCsv(runTool(QStringLiteral("xlsx2csv"), {QStringLiteral("-n"), sheet, path}));
    // Escapes are decoded only after the CSV is split, so a decoded comma, quote or CR cannot be
    // taken for a separator.
    for (QStringList& row : rows)
        for (QString& cell : row) cell = decodeEscapes(cell);
    return rows;
}

QString decodeEscapes(const QString& text) {
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype pos = 0;
    // Matches are taken left to right and the output is not scanned again. In "_x005F_x000D_" the
    // first seven characters become "_" and the rest no longer matches, which leaves the literal
    // text "_x000D_".
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Each escape gives one UTF-16 unit, so a character beyond the basic plane takes two.
        out += text.mid(pos, m.capturedStart() - pos) + QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        pos = m.capturedEnd();
    }
    return out + text.mid(pos);
}

std::map<QString, QString> inlineCells(const QByteArray& sheetXml) {
    std::map<QString, QString> cells;
    QXmlStreamReader r(sheetXml);
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.namespaceUri() == kMain && r.name() == u"c") ref = r.attributes().value(QLatin1StringView("r")).toString();
        // The text goes under the reference of the latest c element; a second t in the same cell
        // replaces the first. Malformed XML ends the loop, and the cells read until then are
        // returned.
        if (r.isStartElement() && r.namespaceUri() == kMain && r.name() == u"t") cells[ref] = decodeEscapes(r.readElementText());
    }
    return cells;
}

Parts workbookParts(const std::vector<std::pair<QString, QByteArray>>& sheets) {
    QByteArray types = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)";
    QByteArray list;
    QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    Parts parts;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // One number ties the three lists together: the first sheet is sheet1.xml, sheetId 1 and
        // rId1.
        const QByteArray n = QByteArray::number(static_cast<int>(i + 1));
        types += R"(<Override PartName="/xl/worksheets/sheet)" + n + R"(.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)";
        // The name goes into the attribute as it is, so it must not need XML escaping.
        list += "<sheet name=\"" + sheets[i].first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += R"(<Relationship Id="rId)" + n +
                R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" + n + R"(.xml"/>)";
        parts.emplace_back(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), sheets[i].second);
    }
    // Added last because the types, sheet list and relationships are complete only after the loop.
    // The four fixed parts go in front, which puts the first sheet at index 4.
    parts.insert(parts.begin(),
                 {{QStringLiteral("[Content_Types].xml"), types + "</Types>"},
                  {QStringLiteral("_rels/.rels"), R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
                  {QStringLiteral("xl/workbook.xml"), R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><bookViews><workbookView/></bookViews><sheets>)" +
                                                          list + "</sheets></workbook>"},
                  {QStringLiteral("xl/_rels/workbook.xml.rels"), rels + "</Relationships>"}});
    return parts;
}

}  // namespace kp::test
