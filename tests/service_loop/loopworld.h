#pragma once
// A POS database of either kind opened as gCN, with logs in a temp folder,
// and small writers for the rows the service loop reads.

#include "platform/db/support/testdatabase.h"
#include "render/kportrenderer.h"
#include "render/recordingkportrenderer.h"
#include "service/orderround.h"
#include "service/renderers.h"
#include "support/testenv.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace kp::ui {
class GridModel;
}

namespace kp::test {

// An empty queue grid: five columns below the heading row.
void setUpQueueGrid(ui::GridModel& grid);

// A ticket renderer for tests that script PrintKPort themselves: the
// numbers are plain values, no printer is installed.
class ScriptedTicket : public render::KPortRenderer {
public:
    bool IsPrinterInstalled(const QString&) override { return false; }
    QString KPortFORM() override { return {}; }
    void setKPortFORM(const QString&) override {}
    qint64 KPortSlipNo() const override { return slip; }
    void setKPortSlipNo(qint64 no) override { slip = no; }
    const render::RowsRead& KPortRNos() const override { return rows; }
    void setKPortRNos(render::RowsRead r) override { rows = std::move(r); }

    qint64 slip = 0;
    render::RowsRead rows;
};

// A kitchen-port row: code, type, printer, remark, PrintList, PrintItem.
inline service::KitchenPort port(const char* code, const char* type, const char* printer, const char* remark = "",
                                 const char* list = "Y", const char* item = "Y") {
    return {code, type, printer, list, item, remark};
}

// A ticket call as "printer|list|item|sort", sort "-" when left out.
inline QString callText(const render::RecordingKPortRenderer::Call& c) {
    return QStringList{c.pvPrinter, c.pvPrintList, c.pvPrintItem, c.pvNoSort ? *c.pvNoSort : QStringLiteral("-")}.join(
        u'|');
}

// The label run for tests: records its calls ("printer|mark|type") and,
// when `result` is true, numbers the run with the mark it is given, or 31
// when given none.
class FakeLabels final : public labels::LabelRun {
public:
    bool PrintKPort(const QString&, const QString&, const QString&, const QString& printer, QString& mark,
                    const QString& type) override {
        calls << QStringList{printer, mark, type}.join(u'|');
        if (result) slip_ = mark.isEmpty() ? 31 : mark.toLongLong();
        return result;
    }
    qint64 KPortSlipNo() const override { return slip_; }
    void setKPortSlipNo(qint64 no) override { slip_ = no; }
    const render::RowsRead& KPortRNos() const override { return rows_; }
    void setKPortRNos(render::RowsRead r) override { rows_ = std::move(r); }
    QStringList calls;
    bool result = true;

private:
    qint64 slip_ = 0;
    render::RowsRead rows_;
};

class LoopWorld {
public:
    explicit LoopWorld(DbKind kind);
    ~LoopWorld();

    TestEnv env;
    std::unique_ptr<TestDatabase> db;
    QString programFolder;

    void exec(const QString& sql, const QVariantList& params = {});
    QString value(const QString& sql, const QVariantList& params = {});

    // An open order item; returns its RNo. `rno` above 0 inserts under that
    // number (a row whose insert committed late). A null mark stays NULL.
    qint64 item(const QString& orderPID, const QString& orderTime, const QString& kPort,
                const QString& name = QStringLiteral("炒飯"), const QVariant& mark = {}, qint64 rno = 0);
    void closeOrder(const QString& orderPID);
    // The open order header the ticket renderer needs.
    void header(const QString& orderPID);
    void kitchenPort(const QString& port, const QString& type, const QString& printer,
                     const QString& printList = QStringLiteral("Y"), const QString& printItem = QStringLiteral("N"),
                     const QString& remark = {});
    void param(const QString& id, const QString& value);
    // KPMark of one row ("<NULL>" for NULL).
    QString markOf(qint64 rno);

    QString textLog() const;
    QString errorLog() const;
};

}  // namespace kp::test
