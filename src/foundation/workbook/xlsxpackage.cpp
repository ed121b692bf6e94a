#include "foundation/workbook/xlsxpackage.h"

#include "foundation/workbook/xlsxerror.h"
#include "platform/os/clock.h"

#include <QDateTime>
#include <cerrno>
#include <cstring>
#include <QIODevice>
#include <quazip/quacrc32.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/zip.h>

namespace kp::xlsx {
namespace {

// The zip's file as QuaZip writes it, keeping why its first failed write
// failed, as the system said it ("No space left on device"): by the time the
// zip reports its own error the file may have forgotten the reason.
class ReasonKeepingDevice final : public QIODevice {
public:
    explicit ReasonKeepingDevice(QIODevice& target) : target_(target) { QIODevice::open(QIODevice::WriteOnly); }
    bool isSequential() const override { return target_.isSequential(); }
    qint64 size() const override { return target_.size(); }
    // The zip seeks back to complete each entry's header: a seek that fails
    // is as much a failed write as a short write.
    bool seek(qint64 pos) override {
        errno = 0;
        if (QIODevice::seek(pos) && target_.seek(pos)) return true;
        noteFailure();
        return false;
    }
    const QString& failure() const { return failure_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        errno = 0;
        const qint64 n = target_.write(data, len);
        if (n != len) noteFailure();
        return n;
    }

private:
    // The first failure's reason: the system's where it gave one (a file
    // cut short at its size limit is no error to the file), else the file's.
    void noteFailure() {
        if (!failure_.isEmpty()) return;
        failure_ = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : target_.errorString();
    }

    QIODevice& target_;
    QString failure_;
};

[[noreturn]] void cannotWrite(const ReasonKeepingDevice& device, const QString& what, int code) {
    const QString& reason = device.failure();
    throw Error(err::PathFileAccess, QStringLiteral("Cannot write the workbook: %1 (%2)").arg(what, reason.isEmpty() ? QStringLiteral("zip error %1").arg(code) : reason));
}

// The extra field without its Zip64 record: the copy writes its own sizes.
QByteArray withoutZip64Record(const QByteArray& extra) {
    QByteArray kept;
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
    explicit ZipOut(QIODevice& out) : out_(out), zip_(&out_) {
        zip_.setAutoClose(false);
        if (!zip_.open(QuaZip::mdCreate)) cannotWrite(out_, QStringLiteral("cannot start"), zip_.getZipError());
    }

    // `flags`: those of the entry it takes the place of (0 for a new one).
    void add(const QString& name, const QDateTime& time, quint16 flags, const PartWriter& write) {
        QuaZipNewInfo info(name);
        info.dateTime = time;
        keepFlags(flags);
        QuaZipFile entry(&zip_);
        if (!entry.open(QIODevice::WriteOnly, info)) cannotWrite(out_, name, entry.getZipError());
        write(entry);
        close(entry, name);
    }

    // The entry's compressed bytes as they are, once they are known to
    // unpack to data of the length and CRC the directory states: a raw copy
    // checks nothing, and a damaged entry would make the copy unreadable.
    void addRaw(const QuaZipFileInfo64& info, QuaZipFile& from, const QString& source) {
        const auto unreadable = [&] { return UnreadableWorkbook(QStringLiteral("The entry %1 of %2 cannot be read").arg(info.name, source)); };
        checkUnpacked(info, from, source);

        int method = 0;
        int level = 0;
        if (!from.open(QIODevice::ReadOnly, &method, &level, true)) throw unreadable();
        QuaZipNewInfo same(info);
        same.extraLocal = same.extraGlobal = withoutZip64Record(info.extra);
        same.uncompressedSize = static_cast<ulong>(info.uncompressedSize);
        keepFlags(info.flags);
        QuaZipFile entry(&zip_);
        if (!entry.open(QIODevice::WriteOnly, same, nullptr, info.crc, method, level, true)) cannotWrite(out_, info.name, entry.getZipError());
        for (qint64 n; (n = from.read(buffer_, sizeof buffer_)) != 0;) {
            if (n < 0) throw unreadable();
            if (entry.write(buffer_, n) != n) cannotWrite(out_, info.name, entry.getZipError());
        }
        from.close();
        close(entry, info.name);
    }

    void finish() {
        zip_.close();
        if (zip_.getZipError() != ZIP_OK) cannotWrite(out_, QStringLiteral("cannot finish"), zip_.getZipError());
    }

private:
    // The next entry's name is written in UTF-8 and says so (bit 11), and
    // its sizes follow its data (bit 3), as in `flags`: a reader takes a
    // name without the UTF-8 flag for code page 437 and so loses a part
    // named in Chinese. The compression bits (1, 2) follow from the level.
    void keepFlags(quint16 flags) {
        const bool utf8 = (flags & ZIP_ENCODING_UTF8) != 0;
        zip_.setUtf8Enabled(utf8);
        if (utf8)
            zipSetFlags(zip_.getZipFile(), ZIP_ENCODING_UTF8);
        else
            zipClearFlags(zip_.getZipFile(), ZIP_ENCODING_UTF8);
        zip_.setDataDescriptorWritingEnabled((flags & ZIP_WRITE_DATA_DESCRIPTOR) != 0);
    }

    // Reads the entry to its end and compares its length and CRC with the
    // directory's. The zip library compares the CRC only when the data
    // reaches the stated length, and damaged data often ends the deflate
    // stream before it does.
    void checkUnpacked(const QuaZipFileInfo64& info, QuaZipFile& from, const QString& source) {
        if (!from.open(QIODevice::ReadOnly)) throw UnreadableWorkbook(QStringLiteral("The entry %1 of %2 cannot be read").arg(info.name, source));
        QuaCrc32 crc;
        quint64 length = 0;
        qint64 n = 0;
        while ((n = from.read(buffer_, sizeof buffer_)) > 0) {
            crc.update(QByteArray::fromRawData(buffer_, n));
            length += static_cast<quint64>(n);
        }
        from.close();
        if (n < 0 || from.getZipError() != UNZ_OK || length != info.uncompressedSize || crc.value() != info.crc)
            throw UnreadableWorkbook(QStringLiteral("The entry %1 of %2 is damaged").arg(info.name, source));
    }

    void close(QuaZipFile& entry, const QString& name) {
        entry.close();
        if (entry.getZipError() != ZIP_OK) cannotWrite(out_, name, entry.getZipError());
    }

    ReasonKeepingDevice out_;
    QuaZip zip_;
    char buffer_[1 << 16];
};

}  // namespace

Package::Package(const QString& path) : path_(path), zip_(std::make_unique<QuaZip>(path)) {
    if (!zip_->open(QuaZip::mdUnzip)) throw UnreadableWorkbook(QStringLiteral("%1 is not a workbook (zip error %2)").arg(path).arg(zip_->getZipError()));
    for (bool more = zip_->goToFirstFile(); more; more = zip_->goToNextFile()) {
        const QString name = zip_->getCurrentFileName();
        entries_.emplace(name.toLower(), name);
    }
    if (zip_->getZipError() != UNZ_OK) throw UnreadableWorkbook(QStringLiteral("%1 is damaged (zip error %2)").arg(path).arg(zip_->getZipError()));
}

Package::~Package() = default;

bool Package::contains(const QString& part) const { return entries_.count(part.toLower()) != 0; }

QByteArray Package::read(const QString& part) {
    const auto it = entries_.find(part.toLower());
    if (it == entries_.end()) throw UnreadableWorkbook(QStringLiteral("%1 has no part %2").arg(path_, part));
    QuaZipFile f(zip_.get());
    if (!zip_->setCurrentFile(it->second, QuaZip::csSensitive) || !f.open(QIODevice::ReadOnly))
        throw UnreadableWorkbook(QStringLiteral("The part %1 of %2 cannot be read").arg(part, path_));
    QByteArray bytes = f.readAll();
    f.close();
    // Closing checks the CRC of what was read.
    if (f.getZipError() != UNZ_OK) throw UnreadableWorkbook(QStringLiteral("The part %1 of %2 is damaged").arg(part, path_));
    return bytes;
}

void Package::copyTo(QIODevice& out, const std::map<QString, PartWriter>& replaced) {
    ZipOut target(out);
    for (bool more = zip_->goToFirstFile(); more; more = zip_->goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip_->getCurrentFileInfo(&info)) throw UnreadableWorkbook(QStringLiteral("%1 is damaged").arg(path_));
        const auto writer = replaced.find(info.name.toLower());
        if (writer != replaced.end()) {
            target.add(info.name, info.dateTime, info.flags, writer->second);
        } else {
            QuaZipFile from(zip_.get());
            target.addRaw(info, from, path_);
        }
    }
    if (zip_->getZipError() != UNZ_OK) throw UnreadableWorkbook(QStringLiteral("%1 is damaged").arg(path_));
    target.finish();
}

void writeToEntry(QIODevice& entry, const QByteArray& bytes) {
    if (entry.write(bytes) == bytes.size()) return;
    const auto* file = qobject_cast<QuaZipFile*>(&entry);
    const auto* device = file && file->getZip() ? dynamic_cast<const ReasonKeepingDevice*>(file->getZip()->getIoDevice()) : nullptr;
    const QString reason = device ? device->failure() : QString();
    throw Error(err::PathFileAccess, QStringLiteral("Cannot write the workbook (%1)").arg(reason.isEmpty() ? entry.errorString() : reason));
}

void writePackage(QIODevice& out, const std::vector<std::pair<QString, PartWriter>>& parts) {
    ZipOut target(out);
    const QDateTime now = os::clock().now();
    for (const auto& [name, write] : parts) target.add(name, now, 0, write);
    target.finish();
}

}  // namespace kp::xlsx
