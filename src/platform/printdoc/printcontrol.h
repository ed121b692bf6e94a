#pragma once
// The print-document control: one long-lived object per printing window. Its
// members keep the names of the control the printing code was written for,
// so that code maps onto it one to one. Positions and sizes are in twips
// (1440 per inch).
//
// Attributes (font, colour, alignment, spacing, table border, margins, the
// current point) belong to the control and carry over from one document to
// the next. At StartDoc a receipt device font ("8 cpi", "8 cpi (RED)",
// "control") becomes "Arial" and the text colour black; every other
// attribute stays as it was set.
//
// A document is laid out as it is drawn (see Layout) and, at EndDoc, drawn
// by the back end the printer takes (a PDF, or printer bytes on a raw queue)
// and handed to the spooler. Failures raise kp::Error.

#include "platform/printdoc/attributes.h"
#include "platform/printdoc/backend.h"
#include "platform/printdoc/document.h"
#include "platform/printdoc/layout.h"
#include "platform/printdoc/measurer.h"
#include "platform/printdoc/profile.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace kp::spool {
class Spooler;
}

namespace kp::printdoc {

class PrintControl {
public:
    // On the process spooler, with the profiles file beside the executable.
    PrintControl();
    PrintControl(spool::Spooler& spooler, PrinterProfiles profiles);
    ~PrintControl();
    PrintControl(const PrintControl&) = delete;
    PrintControl& operator=(const PrintControl&) = delete;

    // --- Printers
    QString Device() const { return device_; }
    // Selects an installed printer by its exact name; any other name raises
    // an error and leaves Device as it was.
    void setDevice(const QString& name);
    // The installed printers, read afresh by NDevices; Devices(i) for i from
    // 0 to NDevices() - 1.
    int NDevices();
    QString Devices(int index);

    // --- Documents
    QString DocName() const { return docName_; }
    void setDocName(const QString& name) { docName_ = name; }
    // On: EndDoc keeps the document for display instead of printing it.
    bool Preview() const { return preview_; }
    void setPreview(bool on) { preview_ = on; }
    // 0 portrait, 1 landscape (fixed-size and paper pages).
    int Orientation() const { return orientation_; }
    void setOrientation(int o) { orientation_ = o; }
    // On: a control that prints labels. A printer without a profile prints
    // fixed-size label pages (the label defaults); a printer's own profile
    // is used as written, and a receipt profile, whose pages follow their
    // content, is named in the text log at each StartDoc.
    bool LabelPages() const { return labelPages_; }
    void setLabelPages(bool on) { labelPages_ = on; }
    // On: documents go on paper pages whatever the printer: its profile when
    // that is paper, else A4. Takes effect at the next StartDoc.
    void setPaperPages(bool on) { paperPages_ = on; }

    // Raises when no installed printer is selected or a document is open.
    void StartDoc();
    void NewPage();
    // Ends the document and submits it (unless Preview); raises when the job
    // could not be submitted. The document is closed either way.
    void EndDoc();
    // Abandons the open document; nothing is submitted.
    void KillDoc();
    bool IsDocOpen() const { return open_.has_value(); }

    // Fixed-size pages: the page height. Content-length pages: the height
    // the current page has reached so far. With no document open: the page
    // height the selected printer's next document gets, 0 for pages as long
    // as their content.
    int PageHeight() const;
    int PageCount() const;

    // --- Margins
    int MarginLeft() const { return attr_.marginLeft; }
    void setMarginLeft(int v) { attr_.marginLeft = v; }
    int MarginRight() const { return attr_.marginRight; }
    void setMarginRight(int v) { attr_.marginRight = v; }
    int MarginTop() const { return attr_.marginTop; }
    void setMarginTop(int v) { attr_.marginTop = v; }
    int MarginBottom() const { return attr_.marginBottom; }
    void setMarginBottom(int v) { attr_.marginBottom = v; }

    // --- Text attributes
    QString FontName() const { return attr_.fontName; }
    void setFontName(const QString& v) { attr_.fontName = v; }
    double FontSize() const { return attr_.fontSize; }
    void setFontSize(double v) { attr_.fontSize = v; }
    bool FontBold() const { return attr_.fontBold; }
    void setFontBold(bool v) { attr_.fontBold = v; }
    // 0 black, 255 red.
    int TextColor() const { return attr_.textColor; }
    void setTextColor(int v) { attr_.textColor = v; }
    // 1 centres, Attributes::kAlignRight (100, a value of this control's
    // own) aligns right; 0, 6 and any other value align left. Paragraphs
    // align within the margins from the current X; Text puts each of its
    // lines between the margins when centred or right-aligned.
    int TextAlign() const { return attr_.textAlign; }
    void setTextAlign(int v) { attr_.textAlign = v; }
    // Percent of single line spacing.
    double LineSpacing() const { return attr_.lineSpacing; }
    void setLineSpacing(double v) { attr_.lineSpacing = v; }
    // See Layout for the values; 0 draws nothing, 7 a box with lines between cells.
    int TableBorder() const { return attr_.tableBorder; }
    void setTableBorder(int v) { attr_.tableBorder = v; }
    // The cell and row separators of table mark-up, "|;" unless set.
    QString TableSep() const { return attr_.tableSep; }
    void setTableSep(const QString& v) { attr_.tableSep = v; }
    // On: Text wraps at the printable width minus MarginRight (the first
    // line from the current X, further lines from the left margin) and still
    // ends no line unless the text holds CR LF. Off unless set; on receipt
    // paper, whose right edge cuts, Text wraps whatever this says.
    bool WrapText() const { return attr_.wrapsText; }
    void setWrapText(bool on) { attr_.wrapsText = on; }

    // --- Current point: any move, up or down, is taken as it is.
    int CurrentX() const { return cursor_.x; }
    void setCurrentX(int x) { cursor_.x = x; }
    int CurrentY() const { return cursor_.y; }
    void setCurrentY(int y);

    // --- Drawing (raise when no document is open)
    void Text(const QString& s);
    void Paragraph(const QString& s);
    // A table from mark-up: `format` column formats, `header` one row ("" for
    // none), `body` rows. The fourth argument is kept with the table.
    void AddTable(const QString& format, const QString& header, const QString& body, const QVariant& fourthArg = {});
    // The same with the cells given as lists, so data is never read as mark-up.
    void AddTableRows(const QString& format, const QStringList& header, const QList<QStringList>& rows, const QVariant& fourthArg = {});
    void DrawLine(int x1, int y1, int x2, int y2);
    // An image drawn into the rectangle (x1, y1)-(x2, y2); the current point
    // does not move.
    void DrawPicture(const QImage& image, int x1, int y1, int x2, int y2);

    // --- Trials: a layout tried before it is kept
    // Where the drawing stands: what is drawn after it can be measured and
    // taken back.
    struct DrawMark {
        std::size_t pages = 0;
        std::size_t elements = 0;  // on the mark's page
        Cursor cursor;
        int extent = 0;
    };
    DrawMark Mark();
    // Takes back everything drawn since `m`, the current point included.
    void UndoTo(const DrawMark& m);
    // Takes back the lines of text drawn since `m`, on the mark's page, whose
    // box passes `bottom`. When any were, the last line kept ends with
    // `endMark` (when given), its last characters giving way so it stays
    // inside the right margin (never part of a number). Returns how many
    // characters, blanks not counted, are not printed: 0 when all fitted.
    int DropTextBelow(const DrawMark& m, int bottom, const QString& endMark = {});

    // --- End of document
    // Raised by EndDoc after the last page has ended and before the document
    // is kept or submitted; the handler may draw overlays onto any page. A
    // handler that raises closes the document and EndDoc raises in turn.
    void setEndDocHandler(std::function<void()> handler) { endDocHandler_ = std::move(handler); }
    // In the handler: drawing goes onto page `page` (from 1) until
    // EndOverlay. An overlay never breaks its page.
    void StartOverlay(int page);
    void EndOverlay();

    // Prints the last document ended again, as it was laid out, on the
    // current Device: pages fromPage to toPage (from 1; 0 or beyond the
    // last page: to the end). The end-of-document event is not raised again.
    void PrintDoc(int fromPage = 1, int toPage = 0);

    // The device context's passthrough: bytes for the printer as they are.
    // A document that receives them is sent as one raw job of exactly those
    // bytes and may not be drawn into.
    void PassThrough(const QByteArray& bytes);

    // Settings of the original control that have no visible effect here,
    // kept by name so the code that sets them reads the same.
    void setOption(const QString& name, const QVariant& value) { options_.insert(name, value); }
    QVariant option(const QString& name) const { return options_.value(name); }

    // --- For back ends, previews and tests
    // The open document, else the last one ended; nullptr before the first.
    const Document* document() const;
    // The last document ended, shared as it is (a preview holds on to it
    // while the control starts the next); nullptr before the first.
    std::shared_ptr<const Document> snapshot() const { return last_; }
    // The spooler's id of the last job submitted; 0 before the first.
    int lastJobId() const { return lastJobId_; }
    void setBackend(OutputKind kind, std::shared_ptr<const Backend> backend) { backends_[kind] = std::move(backend); }

private:
    spool::Spooler& spooler() const;
    Page& page();
    PrinterProfile deviceProfile() const;
    Document& requireOpen(const char* operation);
    Layout layout(const char* operation);
    void beginPage();
    void endPage();
    void noteTooWide(const Document& doc);
    void noteReceiptLabels(const Document& doc);
    void submit(const Document& doc);
    void raiseEndDoc();

    spool::Spooler* spooler_ = nullptr;  // nullptr: the process spooler
    PrinterProfiles profiles_;
    BackendSet backends_;
    TextMeasurer measurer_;

    QString device_;
    QStringList devices_;
    QString docName_;
    bool preview_ = false;
    int orientation_ = 0;
    bool labelPages_ = false;
    bool paperPages_ = false;
    std::function<void()> endDocHandler_;
    std::optional<std::size_t> overlay_;  // index of the page an overlay draws on
    Attributes attr_;
    Cursor cursor_;
    QVariantMap options_;

    std::optional<Document> open_;
    std::shared_ptr<const Document> last_;
    int lastJobId_ = 0;
};

}  // namespace kp::printdoc
