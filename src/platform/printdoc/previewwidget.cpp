/*
 * Shows one page of a shared document inside a scroll area, on a child canvas as large as the page
 * in pixels. The setters change their piece of state and then call relayout, which resizes and
 * repaints the canvas. Sizing and painting both go through scale(), so the drawing fills the
 * canvas exactly.
 */
#include "platform/printdoc/previewwidget.h"

#include "platform/printdoc/pagepainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace kp::printdoc {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;
// Grey around the page in whole-page mode, pixels.
constexpr int kFrame = 8;

}  // namespace

class PreviewWidget::Canvas final : public QWidget {
public:
    explicit Canvas(PreviewWidget& owner) : QWidget(&owner), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Document* doc = owner_.document();
        if (!doc || owner_.page() < 1) return;
        const Page& page = doc->pages.at(static_cast<std::size_t>(owner_.page() - 1));
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.scale(owner_.scale(), owner_.scale());
        paintPage(p, page);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) emit owner_.clicked();
    }

private:
    PreviewWidget& owner_;
};

PreviewWidget::PreviewWidget(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(*this)) {
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setWidget(canvas_);
    // The scroll area must leave the canvas at the size relayout gives it; scroll bars then appear
    // when the page exceeds the view.
    setWidgetResizable(false);
}

void PreviewWidget::setDocument(std::shared_ptr<const Document> doc) {
    doc_ = std::move(doc);
    page_ = pageCount() > 0 ? 1 : 0;
    relayout();
}

int PreviewWidget::pageCount() const { return doc_ ? static_cast<int>(doc_->pages.size()) : 0; }

void PreviewWidget::setPage(int page) {
    const int n = pageCount();
    page_ = n == 0 ? 0 : std::clamp(page, 1, n);
    relayout();
}

void PreviewWidget::setZoom(int percent) {
    zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
    relayout();
}

void PreviewWidget::setWholePage(bool on) {
    wholePage_ = on;
    relayout();
}

// At 96 dpi a twip is 96/1440 = 1/15 pixel, so at 100 percent a page 12000 twips wide takes 800
// pixels.
double PreviewWidget::scale() const {
    const double pixelsPerTwip = logicalDpiX() / kTwipsPerInch;
    if (!wholePage_ || page_ < 1) return pixelsPerTwip * zoom_ / 100.0;
    const Page& p = doc_->pages.at(static_cast<std::size_t>(page_ - 1));
    const QSize room = viewport()->size() - QSize(2 * kFrame, 2 * kFrame);
    if (p.width <= 0 || p.height <= 0 || room.isEmpty()) return pixelsPerTwip * zoom_ / 100.0;
    // The smaller ratio lets both sides fit: room of 600 by 800 pixels and a page 12000 twips
    // square give 0.05, not 0.067.
    return std::min(room.width() / double(p.width), room.height() / double(p.height));
}

QSize PreviewWidget::pageSize() const {
    if (page_ < 1) return {};
    const Page& p = doc_->pages.at(static_cast<std::size_t>(page_ - 1));
    const double s = scale();
    return {std::max(1, static_cast<int>(p.width * s)), std::max(1, static_cast<int>(p.height * s))};
}

void PreviewWidget::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // Only the whole-page scale depends on the view's size; a zoom percent does not.
    if (wholePage_) relayout();
}

void PreviewWidget::relayout() {
    canvas_->resize(page_ < 1 ? QSize(1, 1) : pageSize());
    // Resizing to an unchanged size repaints nothing, so a turn to another page of equal size
    // needs this.
    canvas_->update();
}

}  // namespace kp::printdoc
