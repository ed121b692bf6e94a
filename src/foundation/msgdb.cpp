/*
 * Opens the message database and hands the connection to gMsgCN. InitMsgDB finds the file name
 * through the INI settings, so gIniFile must be set first. It then checks that the file exists and
 * is SQLite before it connects.
 */
#include "foundation/msgdb.h"

#include "foundation/filehelpers.h"
#include "foundation/globals.h"
#include "foundation/inifile.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/core/notifier.h"
#include "platform/db/connstring.h"
#include "platform/os/paths.h"
#include "platform/os/program.h"

#include <QFile>

namespace kp {
namespace {

bool isSqliteFile(const QString& path) {
    QFile f(path);
    // The signature is 15 characters plus a NUL, so the length 16 is given explicitly; otherwise
    // the array would stop at the NUL and never equal the 16 bytes read. A shorter file simply
    // compares unequal.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

}  // namespace

bool InitMsgDB() {
    try {
        QString name = ReadINI(gIniFile, QStringLiteral("PARAM"), QStringLiteral("VXMSG"));
        if (name.isEmpty()) name = QStringLiteral("VXMSG.MDB");
        const QString path = os::joinPath(os::programFolder(), name);
        if (!FileExists(path)) {
            gMsg = QStringLiteral("Error Open MSGDB") + u':' + path;
            MsgBox(gMsg, mb::OKOnly | mb::Information, os::programTitle());
            return false;
        }
        if (!isSqliteFile(path)) {
            WriteErrLog(QStringLiteral("InitMsgDB"),
                        {err::ProviderFailure,
                         QStringLiteral("No driver for Access (Jet) databases is available on this system: ") + path});
            return false;
        }
        auto cn = std::make_unique<db::Connection>();
        db::OpenOptions options;
        options.readOnly = true;
        cn->open(QStringLiteral("Driver={SQLite3 ODBC Driver};Database=") + db::bracedValue(path), options);
        // Handed over only after the open succeeded, so a failed open leaves gMsgCN as it was.
        gMsgCN = std::move(cn);
        return true;
    } catch (...) {
        ShowErrMsg(QStringLiteral("InitMsgDB"));
        return false;
    }
}

}  // namespace kp
