// Submits jobs to a folder printer and prints each job's number on a line
// ("fail" for a job refused): kp_submit_jobs <printers folder> <printer> <count> <title>

#include "platform/spool/folderspooler.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) return 2;
    kp::spool::FolderSpooler spooler(QString::fromLocal8Bit(argv[1]));
    const QString printer = QString::fromUtf8(argv[2]);
    const int count = QString::fromUtf8(argv[3]).toInt();
    const QString title = QString::fromUtf8(argv[4]);
    for (int i = 0; i < count; ++i) {
        try {
            std::printf("%d\n", spooler.submitRaw(printer, title, (title + u' ' + QString::number(i)).toUtf8()));
        } catch (const std::exception&) {
            std::printf("fail\n");
        }
    }
    std::fflush(stdout);
    return 0;
}
