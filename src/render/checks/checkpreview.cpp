/*
 * Builds the preview window around a finished document and runs it modally, or only logs when
 * there is no display.
 */
#include "render/checks/checkpreview.h"

#include "foundation/globals.h"
#include "foundation/gridload.h"
#include "foundation/textlog.h"
#include "platform/os/clock.h"
#include "platform/printdoc/previewwidget.h"
#include "platform/ui/display.h"
#include "platform/ui/modal.h"
#include "platform/ui/statuspanel.h"

#include <QVBoxLayout>

namespace kp::render {

CheckPreviewWindow::CheckPreviewWindow(std::shared_ptr<const printdoc::Document> doc, QWidget* parent)
    : QWidget(parent, Qt::Window),
      preview_(new printdoc::PreviewWidget(this)),
      elaMsg_(new ui::StatusPanel(this)) {
    setObjectName(QStringLiteral("frmTMSlip"));
    setWindowTitle(QStringLiteral("TM印表機預覽視窗"));
    preview_->setObjectName(QStringLiteral("vsp"));
    elaMsg_->setObjectName(QStringLiteral("elaMsg"));
    elaMsg_->setMinimumHeight(24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the preview all spare height, while the status panel keeps its own.
    layout->addWidget(preview_, 1);
    layout->addWidget(elaMsg_);
    preview_->setDocument(std::move(doc));
    resize(520, 720);
}

void showCheckPreview(std::shared_ptr<const printdoc::Document> doc, const QString& checkNo) {
    // Set before the display test, so gMsg holds this text even when no window appears.
    gMsg = QStringLiteral("結帳單印表完成..");
    if (!ui::displayAvailable()) {
        WriteLog(QStringLiteral("結帳單預覽無法顯示(沒有螢幕):") + checkNo);
        return;
    }
    // Lives on the stack: the window and its hold on the document end when runModal returns.
    CheckPreviewWindow window(std::move(doc));
    DispElaMsg(window.elaMsg(), gMsg, 2);
    os::clock().doEvents();
    ui::runModal(&window);
}

}  // namespace kp::render
