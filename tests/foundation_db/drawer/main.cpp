// Draws numbers from one series and prints each on a line ("fail" for a
// failed draw): kp_draw_numbers <connection string> <count> <code> <qualifier>

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) return 2;
    if (!kp::ConnectADO(QString::fromUtf8(argv[1]), kp::gCN)) return 3;
    kp::SetDBType();
    const int count = QString::fromUtf8(argv[2]).toInt();
    for (int i = 0; i < count; ++i) {
        qint64 n = 0;
        if (kp::getXXNo(QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]), n)) std::printf("%lld\n", n);
        else std::printf("fail\n");
    }
    std::fflush(stdout);
    kp::gCN.reset();
    return 0;
}
