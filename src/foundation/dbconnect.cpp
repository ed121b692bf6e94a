/*
 * Opens database connections into a caller's pointer and guards access to the shared gCN. The
 * first attempt to connect also registers a clean-up that drops gCN and gMsgCN along with the
 * application object. A failed opening comes back as false, while requireCN throws, so its callers
 * must be ready to catch.
 */
#include "foundation/dbconnect.h"

#include "foundation/globals.h"
#include "foundation/textlog.h"
#include "platform/core/error.h"
#include "platform/text/mask.h"

#include <QCoreApplication>

namespace kp {
namespace {

// The process-wide connections end with the application object, while the
// SQL drivers still exist; left to static destruction they would outlive
// them.
void releaseConnections() {
    gCN.reset();
    gMsgCN.reset();
}

void releaseAtExit() {
    // The initializer of a function static runs once, so repeated connects register the routine a
    // single time.
    static const bool once = [] {
        qAddPostRoutine(releaseConnections);
        return true;
    }();
    (void)once;
}

}  // namespace

bool ConnectADO(const QString& pvConnStr, std::unique_ptr<db::Connection>& pCN, std::optional<int> pvCmdTimeout,
                QString* why) {
    releaseAtExit();
    try {
        // The old connection is destroyed here, before the new one is tried, so a failed reconnect
        // does not bring it back.
        pCN = std::make_unique<db::Connection>();
        db::OpenOptions options;
        options.connectTimeoutSec = 9;
        options.commandTimeoutSec = pvCmdTimeout.value_or(0);
        pCN->open(pvConnStr, options);
        return true;
    } catch (...) {
        const ErrorValue e = currentError();
        WriteErrLog(QStringLiteral("ConnectADO:") + text::maskPasswords(pvConnStr), e);
        if (why) *why = text::maskPasswords(e.description);
        return false;
    }
}

db::Connection& requireCN() {
    if (!gCN || !gCN->isOpen()) throw Error(err::ObjectRequired, QStringLiteral("Object required"));
    return *gCN;
}

bool connectionLost() { return gCN && gCN->lost(); }

}  // namespace kp
