#pragma once
// A stand-in for the ticket renderer in the dispatcher's tests: it records
// every call and answers as the test scripted it, printing nothing.

#include "render/kportrenderer.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace kp::render {

class RecordingKPortRenderer final : public KPortRenderer {
public:
    struct Call {
        QString pvOrderPID, pvOrderTime, pvKPort, pvPrinter, pvPrintList, pvPrintItem;
        bool pvPreview = false;
        std::optional<QString> pvNoSort;
    };
    // What one call does: its result and the numbers it leaves behind.
    struct Answer {
        bool result = true;
        qint64 slipNo = 0;
        RowsRead rows;
    };

    bool PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                    const QString& pvPrinter, const QString& pvPrintList, const QString& pvPrintItem, bool pvPreview,
                    const std::optional<QString>& pvNoSort = std::nullopt) override;
    bool IsPrinterInstalled(const QString& pvPrinter) override;

    QString KPortFORM() override { return form_; }
    void setKPortFORM(const QString& form) override { form_ = form; }
    qint64 KPortSlipNo() const override { return slipNo_; }
    void setKPortSlipNo(qint64 no) override { slipNo_ = no; }
    const RowsRead& KPortRNos() const override { return rows_; }
    void setKPortRNos(RowsRead rows) override { rows_ = std::move(rows); }

    // Printers IsPrinterInstalled knows (exact names).
    QStringList installed;
    // Answers consumed front to back; when they run out, `byDefault` answers
    // (a test may also decide per call with `decide`).
    std::vector<Answer> answers;
    Answer byDefault;
    std::function<Answer(const Call&)> decide;

    std::vector<Call> calls;
    QStringList installedChecks;

private:
    QString form_;
    qint64 slipNo_ = 0;
    RowsRead rows_;
};

}  // namespace kp::render
