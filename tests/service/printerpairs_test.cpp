/*
 * Checks how a port's name yields its department, how ports are folded into department and printer
 * pairs, and where the list of server printers is written. The pair test feeds departmentOfPort
 * into buildPrinterPairs, with a map standing in for the code table. The list test depends on its
 * order: the RU35 folder is made only after the first write has gone to the program folder.
 */
#include "service/printerpairs.h"
#include "service/serverprinterlist.h"

#include "platform/text/cp950.h"
#include "support/testenv.h"

#include <QDir>
#include <map>

namespace kp::service {
namespace {

// A lookup over a fixed map, which also fails the test when another code type than KPType is asked
// for. For an unknown code dscp is left as it was.
CodeLookup codes(std::map<QString, QString> kptype) {
    return [kptype](const QString& type, const QString& code, QString& dscp) {
        EXPECT_EQ(type, QStringLiteral("KPType"));
        auto it = kptype.find(code);
        if (it == kptype.end()) return false;
        dscp = it->second;
        return true;
    };
}

TEST(PrinterPairs, DepartmentOfPort) {
    const CodeLookup lookup = codes({{QStringLiteral("A"), QStringLiteral("熱炒")}, {QStringLiteral(""), QStringLiteral("冷盤")}});
    // K12A and K1A both leave A once the letter and digits in front are gone, and the table names
    // it. K123B leaves 3B, which the table lacks, so the code itself comes back.
    EXPECT_EQ(departmentOfPort(QStringLiteral("K12A"), lookup), QStringLiteral("熱炒"));
    EXPECT_EQ(departmentOfPort(QStringLiteral("K1A"), lookup), QStringLiteral("熱炒"));
    EXPECT_EQ(departmentOfPort(QStringLiteral("K123B"), lookup), QStringLiteral("3B"));  // two digits at most
    EXPECT_EQ(departmentOfPort(QStringLiteral("P1"), lookup), QStringLiteral("冷盤"));  // the empty code exists
    EXPECT_EQ(departmentOfPort(QStringLiteral("P1"), codes({})), QString());
}

TEST(PrinterPairs, OnePairPerDepartmentAndPrinter) {
    const std::vector<KitchenPortPrinter> ports = {
        {QStringLiteral("K1A"), QStringLiteral("EPSON A")},
        {QStringLiteral("K2A"), QStringLiteral("EPSON A")},       // same department, same printer
        {QStringLiteral("K1B"), QStringLiteral("EPSON A")},       // another department on it
        {QStringLiteral("K3A"), QStringLiteral("\\\\srv\\q1")},  // network printer
        {QStringLiteral("K4A"), QString()},                      // no printer
        {QStringLiteral("P1"), QStringLiteral("EPSON B")},       // port without department
    };
    const auto pairs = buildPrinterPairs(ports, [](const QString& port) {
        return departmentOfPort(port, codes({{QStringLiteral("A"), QStringLiteral("熱炒")}}));
    });
    // Six ports give three pairs: K2A repeats K1A's, K3A is on a network printer and K4A has none.
    // The lookup knows only A, so B stands for itself, and P1's empty department leaves a key that
    // starts with the dash.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].key, QStringLiteral("熱炒-EPSON A"));
    EXPECT_EQ(pairs[0].printer, QStringLiteral("EPSON A"));
    EXPECT_EQ(pairs[0].department, QStringLiteral("熱炒"));
    EXPECT_EQ(pairs[1].key, QStringLiteral("B-EPSON A"));
    EXPECT_EQ(pairs[2].key, QStringLiteral("-EPSON B"));
    EXPECT_EQ(pairs[2].department, QString());
}

TEST(ServerPrinterList, LeavesOutAutoAndCuteAndWritesWhereRu35Is) {
    test::TestEnv env;
    const QStringList printers = {QStringLiteral("EPSON A"), QStringLiteral("自動列印"), QStringLiteral("Cute PDF"),
                                  QStringLiteral("\\\\srv\\q1")};
    // Unlike in the pairs, a network printer stays in this list.
    EXPECT_EQ(serverPrinterLine(printers), QStringLiteral("EPSON A,\\\\srv\\q1"));

    const QString program = env.path(QStringLiteral("exe"));
    QDir().mkpath(program);
    const QString inProgram = writeServerPrinterList(printers, program);
    EXPECT_EQ(inProgram, program + QStringLiteral("/ServerPrinter.txt"));
    EXPECT_EQ(test::readBytes(inProgram), text::toAnsi(QStringLiteral("EPSON A,\\\\srv\\q1\r\n")));

    QDir().mkpath(env.path(QStringLiteral("drive_c/RU35")));
    // The same program folder is passed as before; the RU35 folder wins as soon as it exists.
    const QString inRu35 = writeServerPrinterList({QStringLiteral("廚房一")}, program);
    EXPECT_EQ(inRu35, env.path(QStringLiteral("drive_c/RU35/ServerPrinter.txt")));
    EXPECT_EQ(test::readBytes(inRu35), text::toAnsi(QStringLiteral("廚房一\r\n")));
}

}  // namespace
}  // namespace kp::service
