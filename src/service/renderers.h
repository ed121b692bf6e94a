#pragma once
// The renderer windows as the dispatcher reaches them. The ticket renderer
// is always there; each ticket variant and the label run join when they are
// built. Until then (an empty entry, nullptr) the dispatcher leaves the
// groups of their ports pending.

#include "render/kportrenderer.h"
#include "render/varianttickets.h"

#include <QString>
#include <QtGlobal>

namespace kp::service {

// The label window's run: one label per item unit, numbered with the mark
// the caller has for the round's ticket (passed by reference).
class LabelRun {
public:
    virtual ~LabelRun() = default;
    virtual bool PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                            const QString& pvPrinter, QString& pvKPMark, const QString& pvKPortType) = 0;
    virtual qint64 KPortSlipNo() const = 0;
    virtual void setKPortSlipNo(qint64 no) = 0;
    // The rows the run's item query returned.
    virtual const render::RowsRead& KPortRNos() const = 0;
    virtual void setKPortRNos(render::RowsRead rows) = 0;
    qint64 KPortMaxRNo() const { return KPortRNos().maxRNo(); }
};

struct Renderers {
    render::KPortRenderer* tmSlip = nullptr;
    render::VariantTickets variants;
    LabelRun* labels = nullptr;
};

}  // namespace kp::service
