#pragma once
// One serial port by its Windows name ("COM1"), as the serial-port control
// of a window offers it: open and close, bytes out, the count of bytes
// waiting, everything waiting in, and a free text mark. The line is fixed at
// 9600 baud, 8 data bits, no parity, 1 stop bit, raw, no flow control.
// Failures raise kp::Error.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace kp::os {

class SerialPort {
public:
    // Numbers of the failures, as the serial-port control reported them.
    static constexpr std::int32_t kInvalidPort = 8002;  // no device, or it cannot be opened
    static constexpr std::int32_t kPortClosed = 8018;   // an operation that needs an open port
    static constexpr std::int32_t kWriteFailed = 8020;  // the device refused or stalled the output

    // A write may take this long plus 2 ms a byte (about twice what 9600
    // baud needs) before it counts as stalled.
    static constexpr int kWriteAllowanceMs = 2000;

    // `portName` is mapped to its device by portDevice when the port opens.
    explicit SerialPort(QString portName);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    const QString& portName() const { return portName_; }

    bool PortOpen() const { return fd_ >= 0; }
    // True opens the mapped device (without becoming its controlling terminal
    // or waiting for a carrier) and sets the line; an open port stays as it
    // is. False closes it; a closed port closes without error.
    void setPortOpen(bool open);

    // Sends every byte, or raises when the device refuses them or stalls.
    // Bytes already sent stay sent.
    void Output(QByteArrayView bytes);
    // Bytes received and not yet read.
    int InBufferCount() const;
    // Everything received and not yet read (may be empty).
    QByteArray Input();

    // The port's state mark.
    QString Tag;

private:
    void requireOpen(const char* operation) const;

    QString portName_;
    int fd_ = -1;
};

}  // namespace kp::os
