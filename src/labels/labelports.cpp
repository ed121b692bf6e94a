/*
 * Keeps each open port's writer in a map under its number: an entry means the number is taken, and
 * erasing the entry destroys the writer.
 */
#include "labels/labelports.h"

#include "platform/core/error.h"

namespace kp::labels {

qint16 LabelPorts::nextFree() const {
    for (qint16 n = 1; n <= kMaxNumber; ++n)
        if (!open_.contains(n)) return n;
    throw Error(kTooMany, QStringLiteral("Too many files"));
}

void LabelPorts::open(qint16 fno, const QString& portName) {
    if (fno < 1 || fno > kMaxNumber || open_.contains(fno))
        throw Error(kBadNumber, QStringLiteral("Bad file name or number"));
    // The writer is built before the subscript adds the entry, so an open that throws leaves the
    // number free.
    open_[fno] = std::make_unique<os::PortWriter>(portName);
}

void LabelPorts::write(qint16 fno, QByteArrayView bytes) {
    const auto it = open_.find(fno);
    if (it == open_.end()) throw Error(kBadNumber, QStringLiteral("Bad file name or number"));
    it->second->write(bytes);
}

void LabelPorts::close(qint16 fno) { open_.erase(fno); }

}  // namespace kp::labels
