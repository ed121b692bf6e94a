#pragma once
// A preview of an ended document: one page at a time, at a zoom percent or
// fitted whole into the view. It holds a shared snapshot of the document, so
// the control may start the next document while the preview still shows
// this one.

#include "platform/printdoc/document.h"

#include <QScrollArea>
#include <memory>

namespace kp::printdoc {

class PreviewWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget* parent = nullptr);

    // Shows page 1 of `doc` (nullptr: nothing).
    void setDocument(std::shared_ptr<const Document> doc);
    const Document* document() const { return doc_.get(); }
    int pageCount() const;

    // The page shown, from 1; 0 when there is none. Setting it keeps it
    // within the document's pages.
    int page() const { return page_; }
    void setPage(int page);

    // Percent of the page's real size, used when not in whole-page mode.
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    // Whole-page mode: the page shown fits the view.
    bool wholePage() const { return wholePage_; }
    void setWholePage(bool on);

    // The page's size on screen, pixels.
    QSize pageSize() const;

signals:
    // A mouse click on the preview.
    void clicked();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    class Canvas;
    void relayout();
    // Pixels per twip at the current zoom.
    double scale() const;

    std::shared_ptr<const Document> doc_;
    Canvas* canvas_;
    int page_ = 0;
    int zoom_ = 100;
    bool wholePage_ = false;
};

}  // namespace kp::printdoc
