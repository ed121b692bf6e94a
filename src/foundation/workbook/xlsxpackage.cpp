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
#include <quazip/unzip.h>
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

// The current entry's directory record as the zip stores it. Its name and
// comment stay bytes: without the UTF-8 flag they are in the code page of
// the program that made the zip (950 on a Traditional Chinese system), and
// no decoding gives those bytes back.
struct StoredRecord {
    unz_file_info64 info{};
    QByteArray name;
    QByteArray extra;
    QByteArray comment;
};

bool readStoredRecord(unzFile zip, StoredRecord& record) {
    if (unzGetCurrentFileInfo64(zip, &record.info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    record.name.resize(static_cast<qsizetype>(record.info.size_filename));
    record.extra.resize(static_cast<qsizetype>(record.info.size_file_extra));
    record.comment.resize(static_cast<qsizetype>(record.info.size_file_comment));
    return unzGetCurrentFileInfo64(zip, &record.info, record.name.data(), static_cast<uLong>(record.name.size()), record.extra.data(),
                                   static_cast<uLong>(record.extra.size()), record.comment.data(), static_cast<uLong>(record.comment.size())) == UNZ_OK;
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

    // The entry as the template stores it, its compressed bytes as they
    // are, once they are known to unpack to data of the length and CRC the
    // directory states: a raw copy checks nothing, and a damaged entry would
    // make the copy unreadable.
    void addRaw(const StoredRecord& stored, const QString& name, QuaZipFile& from, const QString& source) {
        const auto unreadable = [&] { return UnreadableWorkbook(QStringLiteral("The entry %1 of %2 cannot be read").arg(name, source)); };
        checkUnpacked(stored.info, name, from, source);

        int method = 0;
        int level = 0;
        if (!from.open(QIODevice::ReadOnly, &method, &level, true)) throw unreadable();
        openRaw(stored, name, method, level);
        for (qint64 n; (n = from.read(buffer_, sizeof buffer_)) != 0;) {
            if (n < 0) throw unreadable();
            if (const int error = zipWriteInFileInZip(zip_.getZipFile(), buffer_, static_cast<unsigned>(n)); error != ZIP_OK) cannotWrite(out_, name, error);
        }
        from.close();
        if (const int error = zipCloseFileInZipRaw64(zip_.getZipFile(), stored.info.uncompressed_size, stored.info.crc); error != ZIP_OK)
            cannotWrite(out_, name, error);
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

    // Starts the copy of a stored entry under its own name and comment
    // bytes, with its own flags. The zip library adds to them the flags of
    // the whole zip, which must say nothing here, and the compression bits
    // of `level`, which the library read from those same flags.
    void openRaw(const StoredRecord& stored, const QString& name, int method, int level) {
        zipClearFlags(zip_.getZipFile(), ZIP_ENCODING_UTF8 | ZIP_WRITE_DATA_DESCRIPTOR);
        zip_fileinfo when{};
        const tm_unz& t = stored.info.tmu_date;
        when.tmz_date = {t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year};
        when.dosDate = stored.info.dosDate;
        when.internal_fa = stored.info.internal_fa;
        when.external_fa = stored.info.external_fa;
        const QByteArray extra = withoutZip64Record(stored.extra);
        const auto extraSize = static_cast<uInt>(extra.size());
        const int error = zipOpenNewFileInZip4_64(zip_.getZipFile(), stored.name.constData(), &when, extra.constData(), extraSize, extra.constData(), extraSize,
                                                  stored.comment.constData(), method, level, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                                  stored.info.version, stored.info.flag, zip_.isZip64Enabled() ? 1 : 0);
        if (error != ZIP_OK) cannotWrite(out_, name, error);
    }

    // Reads the entry to its end and compares its length and CRC with the
    // directory's. The zip library compares the CRC only when the data
    // reaches the stated length, and damaged data often ends the deflate
    // stream before it does.
    void checkUnpacked(const unz_file_info64& info, const QString& name, QuaZipFile& from, const QString& source) {
        if (!from.open(QIODevice::ReadOnly)) throw UnreadableWorkbook(QStringLiteral("The entry %1 of %2 cannot be read").arg(name, source));
        QuaCrc32 crc;
        quint64 length = 0;
        qint64 n = 0;
        while ((n = from.read(buffer_, sizeof buffer_)) > 0) {
            crc.update(QByteArray::fromRawData(buffer_, n));
            length += static_cast<quint64>(n);
        }
        from.close();
        if (n < 0 || from.getZipError() != UNZ_OK || length != info.uncompressed_size || crc.value() != info.crc)
            throw UnreadableWorkbook(QStringLiteral("The entry %1 of %2 is damaged").arg(name, source));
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
            StoredRecord stored;
            if (!readStoredRecord(zip_->getUnzFile(), stored)) throw UnreadableWorkbook(QStringLiteral("%1 is damaged").arg(path_));
            QuaZipFile from(zip_.get());
            target.addRaw(stored, info.name, from, path_);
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
