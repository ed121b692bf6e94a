// The label renderer's direct port output: the port numbers, the cut and the
// label writers' frames (texts made safe, the shop remark reread, the port
// of the bar-code labels held for the call, errors reported in a box).

#include "labels/escposlabels.h"
#include "labels/labelrenderer.h"
#include "labels/pplalabel.h"

#include "foundation/filehelpers.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "foundation/textlog.h"
#include "labels/labelcommands.h"
#include "platform/core/notifier.h"
#include "platform/os/ports.h"
#include "platform/os/program.h"
#include "platform/text/rawsafe.h"

#include <optional>

namespace kp::labels {
namespace {

QString safe(const QString& s) { return text::rawSafe(s); }

// Only the port names the device table maps are ports: a file path or a
// device name chosen from outside never gets opened, let alone created.
bool portUsable(const QString& port) { return os::portDevice(port).has_value() && PortReady(port); }

void reportUnusable(const QString& port) {
    MsgBox(QStringLiteral("連接埠無法使用:") + port, mb::OKOnly, os::programTitle());
}

// A parameter that is not found gives an empty text, so the remark read earlier is replaced and
// not kept.
QString reloadSlipRemark1() {
    QString value;
    return getParamValue(QStringLiteral("SlipRemark1"), value) ? value.trimmed() : QString();
}

// Passes every text through rawSafe in one place, so a writer gets no raw argument; the numbers
// need no cleaning. The values are matched by position.
TextLabelCall safeCall(int count, const QString& itemName, const QString& price, const QString& priceCap,
                       const QString& remark, const QString& checkNo, int totalCount, int printCount,
                       const QString& tblName) {
    return {count,      safe(itemName), safe(price), safe(priceCap), safe(remark), safe(checkNo),
            totalCount, printCount,     safe(tblName)};
}

BarcodeLabel safeLabel(int count, const QString& itemName, const QString& price, const QString& itemCode) {
    return {count, safe(itemName), safe(price), safe(itemCode)};
}

// Opens the port under the next free number, runs `write` on it and closes
// it on every path; an error is reported under `procName` once the port
// is closed.
bool onOwnPort(LabelPorts& ports, const QString& port, const QString& procName,
               const std::function<void(const PortOut&)>& write) {
    // Checked before a number is taken, so an unusable port leaves the table as it was and gets a
    // message that names it.
    if (!portUsable(port)) {
        reportUnusable(port);
        return false;
    }
    // Set after the open has succeeded. If nextFree or open throws, it stays empty and nothing is
    // closed below, so a number this call did not open is left alone.
    std::optional<qint16> fno;
    std::optional<ErrorValue> failure;
    try {
        const qint16 n = ports.nextFree();
        ports.open(n, port);
        fno = n;
        // The writer sees a function that takes bytes, not the number. The function is of use
        // during this call alone, since the number is closed right after.
        write([&ports, n](const QByteArray& bytes) { ports.write(n, bytes); });
    } catch (...) {
        // The error is stored instead of shown here, so that the close below comes first and the
        // port is already free while the box is up.
        failure = currentError();
    }
    if (fno) ports.close(*fno);
    if (failure) ShowErrMsg(procName, *failure);
    return !failure;
}

using TextLabelWriter = void (*)(const PortOut&, const TextLabelCall&, const QString&);

// A text label run on the caller's open port, with the shop remark read
// afresh into the renderer first.
bool textLabels(LabelRenderer& w, LabelPorts& ports, qint16 fno, const QString& procName, const TextLabelCall& call,
                TextLabelWriter writer) {
    try {
        // Has to precede setSlipRemark1: the first Load assigns the whole of settings_ and would
        // overwrite the remark just stored.
        w.Load();
        w.setSlipRemark1(reloadSlipRemark1());
        // The remark is cleaned on its way to the port, while settings_ keeps it as read. A number
        // with no open port makes ports.write throw, which ends in the box and False; the caller's
        // port is left open either way.
        writer([&ports, fno](const QByteArray& bytes) { ports.write(fno, bytes); }, call,
               safe(w.settings().SlipRemark1));
        return true;
    } catch (...) {
        ShowErrMsg(procName);
        return false;
    }
}

}  // namespace

bool LabelRenderer::openport(const QString& pvLPTport, qint16& piFNo) {
    if (!portUsable(pvLPTport)) {
        reportUnusable(pvLPTport);
        return false;
    }
    try {
        // Assigned before the open, so after a failing open piFNo names a number with no port. The
        // result, not the number, tells the caller whether a port is open.
        piFNo = ports_.nextFree();
        ports_.open(piFNo, pvLPTport);
        return true;
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmL90_OpenPort"));
        return false;
    }
}

// A closed number is given out again: with 1 and 2 open, closing 1 makes the next openport return
// 1. A caller must therefore drop the number after closing, or it may write to someone else's
// port.
void LabelRenderer::closeport(qint16 piFNo) { ports_.close(piFNo); }

void LabelRenderer::CutLabel(qint16 piFNo) {
    try {
        // Nothing is returned, so the box is the one sign of a number that is not open or a device
        // that fails.
        ports_.write(piFNo, labelcmd::partialCut());
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmL90_CutLabel"));
    }
}

void LabelRenderer::OpenDrawer(const QVariant& pvControlCode) { (void)pvControlCode; }

// Writes bytes to a port opened with openport. The label job's port type "L90P35" does not come
// here; it is drawn by PrintItem_P35.
bool LabelRenderer::L90P35(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvPriceCap,
                           const QString& pvRemark, qint16 piFNo, const QString& pvCheckNo, int pvTotalCount,
                           int pvPrintCount, const QString& pvTblName) {
    return textLabels(*this, ports_, piFNo, QStringLiteral("frmL90_L90P35"),
                      safeCall(pvCount, pvItemName, pvPrice, pvPriceCap, pvRemark, pvCheckNo, pvTotalCount,
                               pvPrintCount, pvTblName),
                      writeL90P35);
}

// Differs from L90P35 in the writer passed and in the name shown on errors; both share the path
// through textLabels.
bool LabelRenderer::ARGP35(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvPriceCap,
                           const QString& pvRemark, qint16 piFNo, const QString& pvCheckNo, int pvTotalCount,
                           int pvPrintCount, const QString& pvTblName) {
    return textLabels(*this, ports_, piFNo, QStringLiteral("frmL90_ARGP35"),
                      safeCall(pvCount, pvItemName, pvPrice, pvPriceCap, pvRemark, pvCheckNo, pvTotalCount,
                               pvPrintCount, pvTblName),
                      writeARGP35);
}

bool LabelRenderer::BL_50X55(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvItemCode,
                             const QString& pvLine1, const QString& pvLine2, const QString& pvLine3,
                             const QString& pvProdDate, const QString& pvEndDate, const QString& pvLPTport) {
    // The texts are cleaned before the port is opened, so the port is held just for the writing.
    const BarcodeLabel label = safeLabel(pvCount, pvItemName, pvPrice, pvItemCode);
    // CustName is not an argument but is cleaned like the rest, as it goes to the same port.
    const Bl50x55Texts texts{safe(pvLine1),   safe(pvLine2),  safe(pvLine3),
                             safe(pvProdDate), safe(pvEndDate), safe(CustName)};
    // Capturing by reference is enough because onOwnPort runs the function before it returns.
    return onOwnPort(ports_, pvLPTport, QStringLiteral("frmL90_BL_50X55"),
                     [&](const PortOut& out) { writeBL_50X55(out, label, texts); });
}

bool LabelRenderer::BL_40x25(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvItemCode,
                             const QString& pvPrinter) {
    const BarcodeLabel label = safeLabel(pvCount, pvItemName, pvPrice, pvItemCode);
    // pvPrinter is used as a port name here: an installed printer's name that the device table
    // does not map is reported as unusable.
    return onOwnPort(ports_, pvPrinter, QStringLiteral("frmL90_BL_40x25"),
                     [&](const PortOut& out) { writeBL_40x25(out, label); });
}

bool LabelRenderer::BL_35X25(int pvCount, const QString& pvItemName, const QString& pvPrice, const QString& pvItemCode,
                             const QString& pvLPTport) {
    const BarcodeLabel label = safeLabel(pvCount, pvItemName, pvPrice, pvItemCode);
    // The same path as BL_40x25, with its own writer and error name.
    return onOwnPort(ports_, pvLPTport, QStringLiteral("frmL90_BL_35X25"),
                     [&](const PortOut& out) { writeBL_35X25(out, label); });
}

}  // namespace kp::labels
