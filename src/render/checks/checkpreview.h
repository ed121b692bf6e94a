#pragma once
// The ticket renderer's window as the customer check shows it: the ended
// check in the report window's preview, and the status panel `elaMsg` under
// it. It holds its own snapshot of the document, so kitchen tickets print on
// the renderer's control while the operator looks at the check.

#include "platform/printdoc/document.h"

#include <QWidget>
#include <memory>

namespace kp::printdoc {
class PreviewWidget;
}
namespace kp::ui {
class StatusPanel;
}

namespace kp::render {

class CheckPreviewWindow : public QWidget {
public:
    explicit CheckPreviewWindow(std::shared_ptr<const printdoc::Document> doc, QWidget* parent = nullptr);

    printdoc::PreviewWidget& preview() { return *preview_; }
    ui::StatusPanel& elaMsg() { return *elaMsg_; }

private:
    printdoc::PreviewWidget* preview_;
    ui::StatusPanel* elaMsg_;
};

// Flashes "結帳單印表完成.." on the window's panel with two beeps, pumps
// events once and shows the window modally until the operator closes it.
// Without a display nothing is shown: one text-log line, and the call
// returns as after a close.
void showCheckPreview(std::shared_ptr<const printdoc::Document> doc, const QString& checkNo);

}  // namespace kp::render
