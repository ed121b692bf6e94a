#pragma once
// Serial and parallel ports by their Windows names.

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace kp::os {

// Device path of a port name: "COMn" -> /dev/ttyS(n-1), "LPTn" -> /dev/lp(n-1)
// (letter case ignored), unless the settings store has a path under
// application "kitchenprint", section "Ports", key = the port name. Any other
// name has no device.
std::optional<QString> portDevice(const QString& portName);

// Opens the device for reading and writing without becoming its controlling
// terminal and without waiting for a carrier, then closes it at once.
bool probeDevice(const QString& device);

// Sets a serial line to `baud`, 8 data bits, no parity, 1 stop bit. False when
// the device cannot be opened or the rate is not one termios can set.
bool setSerialLine(const QString& device, long baud);

// Sets the open serial line `fd` to `baud`, 8 data bits, no parity, 1 stop
// bit, receiver on and modem lines ignored; with `raw` also no line
// editing, echo, signal keys, translation or flow control, so bytes pass
// both ways unchanged. False when termios refuses or the rate is unknown.
bool configureSerialLine(int fd, long baud, bool raw);

// Writes every byte to the non-blocking `fd`, waiting while the device is
// busy, for at most `allowanceMs` plus 2 ms a byte in all, so a printer that
// is off line or stalls the line never holds the caller for good. Raises
// kp::Error(`failNumber`) naming `portName` when the device refuses the
// bytes, stalls or is gone; bytes already sent stay sent.
void writeBounded(int fd, QByteArrayView bytes, int allowanceMs, const QString& portName, std::int32_t failNumber);

}  // namespace kp::os
