/*
 * Exercises the helpers between the program and the system: file names made from printer names,
 * Windows paths and port names turned into local ones, program details, the fake clock's timers
 * and the single-instance lock. The path and port tests create a TestEnv first, since the drive
 * root and the saved port names come from it. The lock tests change environment variables of the
 * whole process and put them back.
 */
#include "platform/os/fakeclock.h"
#include "platform/os/instance.h"
#include "platform/os/paths.h"
#include "platform/os/ports.h"
#include "platform/os/program.h"
#include "platform/settings/registry.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kp::os;

TEST(Paths, PrinterNamesStayOneFileInsideTheFolder) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"EPSON TM-T88", "EPSON TM-T88"},
        {"廚房一", "廚房一"},
        {"\\\\server\\p", "__server_p"},
        {"../../etc/passwd", "_/_/etc/passwd"},
        {"a/b", "a_b"},
        {"LPT1:", "LPT1_"},
        {"..", "_"},
        {"", "_"},
        {"x\ny", "x_y"},
    };
    for (const auto& c : cases) {
        const QString got = safeFileName(QString::fromUtf8(c.name));
        EXPECT_FALSE(got.contains(u'/')) << c.name;
        EXPECT_FALSE(got.contains(QStringLiteral(".."))) << c.name;
        if (QString::fromUtf8(c.file).contains(u'/')) continue;  // only the safety checks above apply
        EXPECT_EQ(got, QString::fromUtf8(c.file)) << c.name;
    }
}

TEST(Paths, WindowsPathsMapUnderTheDriveRoot) {
    kp::test::TestEnv env;
    // A path with a drive letter goes under the folder of that drive. A relative one just gets its
    // separators turned, and a leading backslash in the second part of joinPath does not make it
    // absolute.
    EXPECT_EQ(mapWindowsPath("C:\\RU35\\EXE\\KP_ERR_20240307.TXT"), env.path("drive_c/RU35/EXE/KP_ERR_20240307.TXT"));
    EXPECT_EQ(mapWindowsPath("LOG\\GDL20240307.TXT"), QStringLiteral("LOG/GDL20240307.TXT"));
    EXPECT_EQ(joinPath("/opt/kp", "\\LOG\\L1.TXT"), QStringLiteral("/opt/kp/LOG/L1.TXT"));
}

TEST(Ports, WindowsNamesMapToDevices) {
    kp::test::TestEnv env;
    // Windows counts ports from 1 and Linux from 0, so COM1 is ttyS0 and lpt2 is lp1. COM0 has no
    // counterpart.
    EXPECT_EQ(portDevice("COM1").value_or(""), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(portDevice("lpt2").value_or(""), QStringLiteral("/dev/lp1"));
    EXPECT_FALSE(portDevice("COM").has_value());
    EXPECT_FALSE(portDevice("COM0").has_value());
    EXPECT_FALSE(portDevice("Kitchen1").has_value());
    // A saved name wins over the counting rule, which would give ttyS2 for COM3.
    kp::settings::SaveSetting("kitchenprint", "Ports", "COM3", "/dev/ttyUSB0");
    EXPECT_EQ(portDevice("COM3").value_or(""), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_FALSE(probeDevice(env.path("no-such-device")));
}

TEST(Program, ComputerNameIsShortAndVersionComesFromTheBuild) {
    EXPECT_LE(computerName().size(), 15);
    EXPECT_FALSE(computerName().contains(u'.'));
    EXPECT_GE(versionMajor(), 1);
    EXPECT_EQ(programTitle(), QStringLiteral("kitchenprint"));
}

TEST(FakeClockTimers, IntervalZeroIsStoppedAndTimersFireInOrder) {
    FakeClock clock;
    auto a = clock.createTimer();
    auto b = clock.createTimer();
    QStringList fired;
    a->onTimeout = [&] { fired << "a"; };
    b->onTimeout = [&] { fired << "b"; };
    a->setInterval(1000);
    b->setInterval(0);  // stopped, not "fire on every pump"
    clock.advance(2500);
    EXPECT_EQ(fired, QStringList({"a", "a"}));
    // The clock stands at 2500, so b is due at 2800 and a at 3000: b fires first. The advance ends
    // at 3500, before a is due again, and b, being single-shot, has stopped by then.
    b->setInterval(300);
    b->setSingleShot(true);
    clock.advance(1000);
    EXPECT_EQ(fired, QStringList({"a", "a", "b", "a"}));
    EXPECT_FALSE(b->isActive());
}

TEST(SingleInstance, SecondLockIsRefusedWhateverItsTempFolder) {
    // The process number in the name keeps test runs that go on at the same time from refusing
    // each other, as this lock lies in the default folder.
    const QString name = QStringLiteral("kp-test-%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir tmpA, tmpB;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmpA.path().toLocal8Bit());
    SingleInstance first(name);
    ASSERT_TRUE(first.acquired());
    // A service manager's private temp folder does not hide the first one.
    qputenv("TMPDIR", tmpB.path().toLocal8Bit());
    SingleInstance second(name);
    EXPECT_FALSE(second.acquired());
    // A null result means the variable was not set at all, which differs from set but empty, so it
    // is unset again rather than written back as an empty text.
    if (oldTmp.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", oldTmp);
    QFile::remove(first.path());  // the lock never removes its file itself
}

TEST(SingleInstance, TestsMayMoveTheLock) {
    const QString name = QStringLiteral("kp-moved-%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir dir;
    qputenv("KITCHENPRINT_LOCK_DIR", dir.path().toLocal8Bit());
    {
        SingleInstance first(name);
        EXPECT_TRUE(first.acquired());
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name + QStringLiteral(".lock"))));
    }
    qunsetenv("KITCHENPRINT_LOCK_DIR");
}
