// A serial port on a pseudo-terminal pair: raw bytes both ways, the count
// of bytes waiting, and the failures of a closed, missing or vanished device.

#include "platform/core/error.h"
#include "platform/os/serialport.h"
#include "platform/settings/registry.h"
#include "support/pty.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

using kp::os::SerialPort;

namespace {

int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const kp::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(SerialPort, BytesPassBothWaysUnchanged) {
    kp::test::TestEnv env;
    kp::test::Pty printer;
    printer.mapAs(QStringLiteral("COM2"));
    SerialPort port(QStringLiteral("COM2"));
    port.setPortOpen(true);
    port.setPortOpen(true);  // an open port stays as it is
    ASSERT_TRUE(port.PortOpen());

    // Line ends, escapes and flow-control characters are data on a raw line.
    const QByteArray out = QByteArray::fromHex("1B610041420D0A0A11131BFF00");
    port.Output(out);
    EXPECT_EQ(printer.drain(out.size()), out);

    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.Input(), QByteArray());
    const QByteArray in = QByteArray::fromHex("14000D0A1113038000");
    printer.reply(in);
    EXPECT_EQ(port.InBufferCount(), in.size());
    EXPECT_EQ(port.Input(), in);
    EXPECT_EQ(port.InBufferCount(), 0);

    port.setPortOpen(false);
    port.setPortOpen(false);  // a closed port closes without error
    EXPECT_FALSE(port.PortOpen());
}

TEST(SerialPort, ClosedMissingAndVanishedDevicesRaise) {
    kp::test::TestEnv env;
    SerialPort closed(QStringLiteral("COM1"));
    EXPECT_EQ(errorNumberOf([&] { closed.Output("x"); }), SerialPort::kPortClosed);
    EXPECT_EQ(errorNumberOf([&] { static_cast<void>(closed.InBufferCount()); }), SerialPort::kPortClosed);
    EXPECT_EQ(errorNumberOf([&] { closed.Input(); }), SerialPort::kPortClosed);

    kp::settings::SaveSetting(QStringLiteral("kitchenprint"), QStringLiteral("Ports"), QStringLiteral("COM3"),
                              env.path(QStringLiteral("no-such-device")));
    SerialPort missing(QStringLiteral("COM3"));
    EXPECT_EQ(errorNumberOf([&] { missing.setPortOpen(true); }), SerialPort::kInvalidPort);
    EXPECT_FALSE(missing.PortOpen());

    // A plain file opens but is no serial line.
    kp::test::writeBytes(env.path(QStringLiteral("plain")), "x");
    kp::settings::SaveSetting(QStringLiteral("kitchenprint"), QStringLiteral("Ports"), QStringLiteral("COM4"),
                              env.path(QStringLiteral("plain")));
    SerialPort plain(QStringLiteral("COM4"));
    EXPECT_EQ(errorNumberOf([&] { plain.setPortOpen(true); }), SerialPort::kInvalidPort);
    EXPECT_FALSE(plain.PortOpen());

    kp::test::Pty printer;
    printer.mapAs(QStringLiteral("COM1"));
    SerialPort port(QStringLiteral("COM1"));
    port.setPortOpen(true);
    printer.hangUp();
    EXPECT_EQ(errorNumberOf([&] { port.Output("x"); }), SerialPort::kWriteFailed);
}

}  // namespace
