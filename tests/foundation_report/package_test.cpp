// The zip writer both workbook exports share: a write that fails names the
// system's reason wherever the zip library meets the failure.

#include "filesizelimit.h"

#include "foundation/workbook/xlsxpackage.h"
#include "platform/core/error.h"
#include "support/testenv.h"

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace kp::test {
namespace {

// A buffered file keeps the entry's bytes until the zip seeks back to
// complete the entry's header: the write fails in that seek, which the zip
// library reports without a reason of its own ("zip error -1").
TEST(WorkbookPackage, AWriteThatFailsAtTheZipsSeekNamesTheSystemsReason) {
    TestEnv env;
    QByteArray data;
    for (int i = 0; i < 100; ++i) data += QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha256);
    QFile file(env.path(QStringLiteral("w.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QString said;
    {
        FileSizeLimit limit(1024);
        try {
            xlsx::writePackage(file, {{QStringLiteral("a.bin"), [&](QIODevice& entry) { xlsx::writeToEntry(entry, data); }}});
        } catch (const Error& e) {
            said = e.description();
        }
    }
    EXPECT_TRUE(said.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("zip error"))) << said.toStdString();
}

}  // namespace
}  // namespace kp::test
