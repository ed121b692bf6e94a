// The label renderer's label job: the renderer's hold around one job, and the
// renderers the job draws its labels with.

#include "foundation/cashdrawer.h"
#include "foundation/textlog.h"
#include "labels/labelrenderer.h"
#include "labels/labeljob.h"
#include "platform/os/clock.h"
#include "render/jobhold.h"

#include <utility>

namespace kp::labels {
namespace {

// The renderer of the port's type; any other type draws nothing.
class WindowDrawer final : public LabelDrawer {
public:
    // Keeps a reference, so the drawer must not outlive the renderer; PrintKPort makes it as a
    // local for one job.
    explicit WindowDrawer(LabelRenderer& w) : w_(w) {}
    // Must name the same types as the branches of draw: a type accepted here without a branch
    // there would give no label. The comparison is case-sensitive, so "winp35" is not accepted.
    bool draws(const QString& t) const override {
        return t == QStringLiteral("WINP35") || t == QStringLiteral("L90P35") || t == QStringLiteral("WINP40");
    }
    std::vector<qint64> draw(const LabelDraw& l) override {
        const LabelCall& c = l.call;
        // This type gets its add-on text and amount from the job, so there are no listed rows to
        // hand back.
        if (c.pvKPortType == QStringLiteral("WINP35")) {
            w_.PrintItem_WINP35(l.pRST, c.pvPrintSNo, c.pvSplitCount, c.pvCustTotal, c.pvKPName, c.pvTotalQty,
                                c.pvPrintQty, c.pvKPortType, l.addOnText, l.addOnAmount);
            return {};
        }
        if (c.pvKPortType == QStringLiteral("L90P35"))
            w_.PrintItem_P35(l.pRST, c.pvPrintSNo, c.pvSplitCount, c.pvCustTotal, c.pvKPName, c.pvTotalQty,
                             c.pvPrintQty, c.pvKPortType);
        else if (c.pvKPortType == QStringLiteral("WINP40"))
            w_.PrintItem_P40(l.pRST, c.pvPrintSNo, c.pvSplitCount, c.pvCustTotal, c.pvKPName, c.pvTotalQty,
                             c.pvPrintQty, c.pvKPortType);
        else
            return {};
        // Returned by value, so the caller's list is a copy that the clear before the next label
        // cannot empty.
        return w_.listedAddOns();
    }

private:
    LabelRenderer& w_;
};

}  // namespace

bool LabelRenderer::PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                               const QString& pvPrinter, QString& pvKPMark, const QString& pvKPortType) {
    WindowDrawer drawer(*this);
    return PrintKPort(pvOrderPID, pvOrderTime, pvKPort, pvPrinter, std::as_const(pvKPMark), pvKPortType, drawer);
}

bool LabelRenderer::PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                               const QString& pvPrinter, const QString& pvKPMark, const QString& pvKPortType,
                               LabelDrawer& drawer) {
    // Taken before anything is reset: a refused call returns while resume_ and rows_ still belong
    // to the running job.
    const render::JobHold hold(busy_, QStringLiteral("PrintKPort"), QStringLiteral("label"),
                               QStringLiteral("order %1 port %2").arg(pvOrderPID, pvKPort));
    if (!hold.held()) return false;
    // The resume holds for this job only.
    struct Forget {
        render::RoundResume& resume;
        // Runs on every way out, a throw included, and before `hold` is released because locals
        // are destroyed in reverse order.
        ~Forget() { resume = {}; }
    } forget{resume_};

    // Drops the previous job's rows, so a job that stops early does not appear to have read them.
    rows_ = {};
    try {
        Load();
        // Pending events are handled with the hold already taken, so a print call they bring in is
        // refused. An error here or in Load is logged, and the job still runs.
        os::clock().doEvents();
    } catch (...) {
        WriteErrLog(QStringLiteral("PrintKPort"));
    }
    return LabelJob(*this, drawer, {pvOrderPID, pvOrderTime, pvKPort, pvPrinter, pvKPMark, pvKPortType}).run();
}

void LabelRenderer::pulse(const QString& printer) {
    // A renderer built without a spooler has a null pointer here and uses the overload that takes
    // none.
    if (spooler_) OPENCASHDRAWER_WINDRV(printer, *spooler_);
    else OPENCASHDRAWER_WINDRV(printer);
}

}  // namespace kp::labels
