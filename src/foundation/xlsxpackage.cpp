/*
 * Reads parts out of a workbook's zip and writes such zips, either from a list of parts or as a
 * copy with some parts replaced. Package holds the source zip open with an index of its entry
 * names; read and copyTo both move that zip's single current entry. In a copy, untouched entries
 * pass through ZipOut as compressed bytes, while replaced ones are compressed from what their
 * writer supplies. ZipOut::finish comes last and raises what goes wrong in closing the target.
 */
#include "foundation/xlsxpackage.h"

#include "foundation/xlsxerror.h"
#include "platform/os/clock.h"

#include <QDateTime>
#include <QIODevice>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace kp::xlsx {
namespace {

// Failures of the target end here as a file access error, failures of the source as
// UnreadableWorkbook, so a caller can tell which side broke.
[[noreturn]] void cannotWrite(const QString& what, int code) {
    throw Error(err::PathFileAccess, QStringLiteral("Cannot write the workbook: %1 (zip error %2)").arg(what).arg(code));
}

// The extra field without its Zip64 record: the copy writes its own sizes.
QByteArray withoutZip64Record(const QByteArray& extra) {
    QByteArray kept;
    // A record is a two-byte id and a two-byte size, low byte first, then that many bytes. The hex
    // bytes 55 54 05 00 give id 0x5455 and size 5, so the next record begins 9 bytes on. A rest of
    // fewer than four bytes holds no record and is dropped.
    for (qsizetype i = 0; i + 4 <= extra.size();) {
        const auto id = static_cast<quint16>(static_cast<uchar>(extra[i]) | static_cast<uchar>(extra[i + 1]) << 8);
        const auto size = static_cast<qsizetype>(static_cast<uchar>(extra[i + 2]) | static_cast<uchar>(extra[i + 3]) << 8);
        if (id != 0x0001) kept += extra.mid(i, 4 + size);
        i += 4 + size;
    }
    return kept;
}

// The zip being written to a device the caller owns and keeps open.
class ZipOut {
public:
    explicit ZipOut(QIODevice& out) : zip_(&out) {
        // Without this, closing the zip would close the caller's device as well.
        zip_.setAutoClose(false);
        // Sizes and CRC then stand in each entry's local header, not in a record behind its data.
        zip_.setDataDescriptorWritingEnabled(false);
        if (!zip_.open(QuaZip::mdCreate)) cannotWrite(QStringLiteral("cannot start"), zip_.getZipError());
    }

    // The writer receives the open entry and may write in as many pieces as it likes. The time
    // comes from the caller: a copy passes the old entry's, a new package one time for all.
    void add(const QString& name, const QDateTime& time, const PartWriter& write) {
        QuaZipNewInfo info(name);
        info.dateTime = time;
        QuaZipFile entry(&zip_);
        if (!entry.open(QIODevice::WriteOnly, info)) cannotWrite(name, entry.getZipError());
        write(entry);
        close(entry, name);
    }

    // The entry's compressed bytes as they are.
    void addRaw(const QuaZipFileInfo64& info, QuaZipFile& from, const QString& source) {
        int method = 0;
        int level = 0;
        // Opened raw, the source yields its compressed bytes along with the method and level,
        // which the target entry must be told because it does not compress them itself.
        if (!from.open(QIODevice::ReadOnly, &method, &level, true))
            throw UnreadableWorkbook(QStringLiteral("The entry %1 of %2 cannot be read").arg(info.name, source));
        QuaZipNewInfo same(info);
        same.extraLocal = same.extraGlobal = withoutZip64Record(info.extra);
        // Size and CRC of the unpacked data cannot be worked out from compressed bytes, so both
        // are taken over from the source's entry.
        same.uncompressedSize = static_cast<ulong>(info.uncompressedSize);
        QuaZipFile entry(&zip_);
        if (!entry.open(QIODevice::WriteOnly, same, nullptr, info.crc, method, level, true)) cannotWrite(info.name, entry.getZipError());
        char buffer[1 << 16];
        // Copied in pieces of 64 KB, so a large entry is not held in memory whole. A read of 0
        // ends the entry; a negative count is an error of the source.
        for (qint64 n; (n = from.read(buffer, sizeof buffer)) != 0;) {
            if (n < 0) throw UnreadableWorkbook(QStringLiteral("The entry %1 of %2 cannot be read").arg(info.name, source));
            if (entry.write(buffer, n) != n) cannotWrite(info.name, entry.getZipError());
        }
        from.close();
        close(entry, info.name);
    }

    void finish() {
        zip_.close();
        // Closing returns no result, so the error code has to be asked for afterwards.
        if (zip_.getZipError() != ZIP_OK) cannotWrite(QStringLiteral("cannot finish"), zip_.getZipError());
    }

private:
    static void close(QuaZipFile& entry, const QString& name) {
        // The last compressed data is written on closing, so this can fail even after every write
        // succeeded.
        entry.close();
        if (entry.getZipError() != ZIP_OK) cannotWrite(name, entry.getZipError());
    }

    QuaZip zip_;
};

}  // namespace

Package::Package(const QString& path) : path_(path), zip_(std::make_unique<QuaZip>(path)) {
    if (!zip_->open(QuaZip::mdUnzip)) throw UnreadableWorkbook(QStringLiteral("%1 is not a workbook (zip error %2)").arg(path).arg(zip_->getZipError()));
    // Part names are compared without regard to case, so the key is in lower case and the value
    // keeps the name as stored. Of two names that differ only in case the first one stays.
    for (bool more = zip_->goToFirstFile(); more; more = zip_->goToNextFile()) {
        const QString name = zip_->getCurrentFileName();
        entries_.emplace(name.toLower(), name);
    }
    // The loop stops both at the end and on an error; only the error code tells the two apart.
    if (zip_->getZipError() != UNZ_OK) throw UnreadableWorkbook(QStringLiteral("%1 is damaged (zip error %2)").arg(path).arg(zip_->getZipError()));
}

// Deleting the zip needs the complete QuaZip type, which is included here.
Package::~Package() = default;

bool Package::contains(const QString& part) const { return entries_.count(part.toLower()) != 0; }

QByteArray Package::read(const QString& part) {
    const auto it = entries_.find(part.toLower());
    if (it == entries_.end()) throw UnreadableWorkbook(QStringLiteral("%1 has no part %2").arg(path_, part));
    QuaZipFile f(zip_.get());
    // The index supplies the name exactly as stored, so the search in the zip can be exact. This
    // moves the zip's current entry.
    if (!zip_->setCurrentFile(it->second, QuaZip::csSensitive) || !f.open(QIODevice::ReadOnly))
        throw UnreadableWorkbook(QStringLiteral("The part %1 of %2 cannot be read").arg(part, path_));
    QByteArray bytes = f.readAll();
    f.close();
    // Closing checks the CRC of what was read.
    if (f.getZipError() != UNZ_OK) throw UnreadableWorkbook(QStringLiteral("The part %1 of %2 is damaged").arg(part, path_));
    return bytes;
}

// Entries keep their order, names and times. The keys of `replaced` must be in lower case, since
// only the entry's name is lowered for the lookup; a key that matches no entry adds nothing. A
// writer must not read from this package: that would move the current entry, and the loop would go
// on from there. When an exception is raised, `out` may already hold part of the zip.
void Package::copyTo(QIODevice& out, const std::map<QString, PartWriter>& replaced) {
    ZipOut target(out);
    for (bool more = zip_->goToFirstFile(); more; more = zip_->goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip_->getCurrentFileInfo(&info)) throw UnreadableWorkbook(QStringLiteral("%1 is damaged").arg(path_));
        const auto writer = replaced.find(info.name.toLower());
        if (writer != replaced.end()) {
            target.add(info.name, info.dateTime, writer->second);
        } else {
            // Takes the entry the source zip stands on, so nothing may move it before the copying
            // is done.
            QuaZipFile from(zip_.get());
            target.addRaw(info, from, path_);
        }
    }
    if (zip_->getZipError() != UNZ_OK) throw UnreadableWorkbook(QStringLiteral("%1 is damaged").arg(path_));
    target.finish();
}

void writePackage(QIODevice& out, const std::vector<std::pair<QString, PartWriter>>& parts) {
    ZipOut target(out);
    // Asked once, so all entries bear the same time.
    const QDateTime now = os::clock().now();
    for (const auto& [name, write] : parts) target.add(name, now, write);
    target.finish();
}

}  // namespace kp::xlsx
