#pragma once
// The label renderer's open ports by number, as the classic file numbers
// served the label writers: a port opened under a number stays open until
// that number is closed, and a writer is handed only the number.

#include "platform/os/portwriter.h"

#include <QByteArrayView>
#include <QString>
#include <map>
#include <memory>

namespace kp::labels {

class LabelPorts {
public:
    static constexpr qint16 kMaxNumber = 255;
    static constexpr std::int32_t kBadNumber = 52;   // "Bad file name or number"
    static constexpr std::int32_t kTooMany = 67;     // "Too many files"

    // The lowest number that holds no open port; raises when all are taken.
    qint16 nextFree() const;
    // Opens the port ("LPTn", "COMn") under `fno`, a free number; raises
    // when the device cannot be opened.
    void open(qint16 fno, const QString& portName);
    // Sends the bytes unchanged to the port under `fno`; raises when no port
    // is open under it or the device fails.
    void write(qint16 fno, QByteArrayView bytes);
    // Closes the port under `fno`; a number without a port is left alone.
    void close(qint16 fno);

private:
    std::map<qint16, std::unique_ptr<os::PortWriter>> open_;
};

}  // namespace kp::labels
