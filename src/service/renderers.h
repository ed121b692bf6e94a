#pragma once
// The renderer windows as the dispatcher reaches them. The ticket renderer
// is always there; the ticket variants and the label run join when their
// windows are built. Until then (nullptr) the dispatcher leaves the groups of
// their ports pending.

#include "render/kportrenderer.h"

#include <QString>
#include <QtGlobal>

namespace kp::service {

// The 58 mm ticket, the ESC/POS ticket and the item-list ticket of the
// ticket renderer window. They number their jobs in the ticket renderer's
// KPortSlipNo and report the rows they read in its KPortRNos.
class VariantTickets {
public:
    virtual ~VariantTickets() = default;
    virtual bool PrintList58(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                             const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem,
                             bool pvPreview) = 0;
    virtual bool ESCKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                          const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem,
                          bool pvPreview) = 0;
    virtual bool PrintListItem(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                               const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem,
                               bool pvPreview) = 0;
};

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
    VariantTickets* variants = nullptr;
    LabelRun* labels = nullptr;
};

}  // namespace kp::service
