#pragma once
// A serial or parallel port by its Windows name ("LPT1", "COM2"), opened for
// writing only, as a label printer without a driver is written to: the bytes
// reach the device unchanged. The device is never created or truncated, and
// a serial line keeps the settings its device has. Failures raise kp::Error.

#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace kp::os {

class PortWriter {
public:
    // Numbers of the failures, as the classic file statements reported them.
    static constexpr std::int32_t kOpenFailed = 75;   // "Path/File access error"
    static constexpr std::int32_t kWriteFailed = 57;  // "Device I/O error"

    // A write may take this long plus 2 ms a byte before it counts as
    // stalled: a label printer may hold the line while it prints.
    static constexpr int kWriteAllowanceMs = 10000;

    // Opens the device portDevice maps the name to, without becoming its
    // controlling terminal and without waiting for a carrier.
    explicit PortWriter(QString portName);
    ~PortWriter();
    PortWriter(const PortWriter&) = delete;
    PortWriter& operator=(const PortWriter&) = delete;

    const QString& portName() const { return portName_; }

    // Sends every byte, or raises when the device refuses them or stalls.
    // Bytes already sent stay sent.
    void write(QByteArrayView bytes);

private:
    QString portName_;
    int fd_ = -1;
};

}  // namespace kp::os
