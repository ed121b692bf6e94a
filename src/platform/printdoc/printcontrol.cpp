/*
 * Runs a document from opening to the spooler. StartDoc opens it with a first page, and drawing
 * calls pass through layout(), which binds the control's attributes, cursor and current page
 * together. EndDoc settles the last page, runs the handler, freezes the document as a shared
 * constant snapshot and, unless previewing, submits it. The snapshot stays in last_, where
 * previews read it and PrintDoc sends it again. The open document lives in open_, and most calls
 * check that first.
 */
#include "platform/printdoc/printcontrol.h"

#include "platform/core/error.h"
#include "platform/core/textlogsink.h"
#include "platform/os/stopsignals.h"
#include "platform/printdoc/linebreak.h"
#include "platform/printdoc/pageextent.h"
#include "platform/spool/processspooler.h"
#include "platform/text/rawsafe.h"

#include <algorithm>
#include <cstdlib>

namespace kp::printdoc {
namespace {

// The smallest page a content-length document gets: one point.
constexpr int kMinPageTwips = 20;

[[noreturn]] void invalidCall(const QString& what) { throw Error(err::InvalidCall, what); }
[[noreturn]] void printerError(const QString& what) { throw Error(err::PrinterError, what); }

}  // namespace

PrintControl::PrintControl() : profiles_(defaultProfilesFile()), backends_(defaultBackends()) {}

PrintControl::PrintControl(spool::Spooler& spooler, PrinterProfiles profiles)
    : spooler_(&spooler), profiles_(std::move(profiles)), backends_(defaultBackends()) {}

PrintControl::~PrintControl() = default;

spool::Spooler& PrintControl::spooler() const { return spooler_ ? *spooler_ : spool::spooler(); }

// --- Printers

void PrintControl::setDevice(const QString& name) {
    // The check comes before the assignment, so a refused name leaves device_ unchanged.
    if (!spooler().isInstalled(name)) printerError(QStringLiteral("Printer \"%1\" is not installed").arg(name));
    device_ = name;
}

int PrintControl::NDevices() {
    devices_ = spooler().printers();
    return static_cast<int>(devices_.size());
}

QString PrintControl::Devices(int index) {
    // The list is filled on first use and then kept, so indexes stay steady between calls to
    // NDevices.
    if (devices_.isEmpty()) devices_ = spooler().printers();
    if (index < 0 || index >= devices_.size()) throw Error(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return devices_.at(index);
}

// --- Documents

void PrintControl::StartDoc() {
    if (open_) invalidCall(QStringLiteral("StartDoc: a document is already open"));
    if (!spooler().isInstalled(device_)) printerError(QStringLiteral("StartDoc: printer \"%1\" is not installed").arg(device_));
    // The receipt driver's device fonts do not survive into a new document.
    if (isDeviceFont(attr_.fontName)) attr_.fontName = QStringLiteral("Arial");
    attr_.textColor = 0;

    // The document is built aside and moved into open_ only once its profile is known; if the
    // profile lookup throws, no document is left open. beginPage reads open_, so it has to come
    // after the move.
    Document doc;
    // The title carries order data to the spooler: a control character (a
    // NUL would cut a CUPS job name short) is dropped as from raw bytes.
    doc.title = text::rawSafe(docName_);
    doc.printer = device_;
    doc.profile = deviceProfile();
    if (labelPages_) noteReceiptLabels(doc);
    open_ = std::move(doc);
    beginPage();
}

// The label defaults are only the fallback handed to the profile lookup. The paper setting is
// applied afterwards and so wins over both a non-paper profile and the label defaults.
PrinterProfile PrintControl::deviceProfile() const {
    PrinterProfile profile = profiles_.profileFor(device_, spooler(), labelPages_ ? labelProfile() : PrinterProfile{});
    if (paperPages_ && profile.kind != PageKind::Paper) profile = parseProfile(u"kind=paper");
    return profile;
}

void PrintControl::beginPage() {
    const PrinterProfile& profile = open_->profile;
    Page p;
    p.width = profile.width;
    p.height = profile.height;
    // Landscape swaps the sides of pages with a fixed height. A content-length page has no height
    // to swap yet, and its width is that of the roll.
    if (orientation_ == 1 && !profile.contentLength()) std::swap(p.width, p.height);
    open_->pages.push_back(std::move(p));
    cursor_ = Cursor{attr_.marginLeft, attr_.marginTop, 0};
}

// Settles a content-length page's height, which stays open while drawing goes on. An extent of
// 3000 twips with a bottom margin of 200 gives 3200; an empty page without margins still gets
// kMinPageTwips. Pages of fixed height are left alone.
void PrintControl::endPage() {
    Page& p = page();
    if (!open_->profile.contentLength()) return;
    // A receipt page starts at its topmost ink: a line drawn above the top
    // (a title stepped back over the line before it) would lose its top.
    if (const auto top = topmost(p); top && *top < 0) moveDown(p, -*top);
    p.height = std::max(kMinPageTwips, p.extent + attr_.marginBottom);
}

// A layout made for wider paper is narrowed to the printer's: the text log
// says so once per document, as the operator may have the wrong printer.
void PrintControl::noteTooWide(const Document& doc) {
    for (const Page& p : doc.pages) {
        // The wider of the width the layout was designed for and the ink actually drawn counts, so
        // either one alone can trigger the note.
        const int wide = std::max(p.designWidth, rightmost(p));
        if (wide <= p.width) continue;
        toTextLog(QStringLiteral("列印內容寬於紙張, 已縮至紙寬: 印表機:%1 文件:%2 內容寬:%3 紙寬:%4 (twips)")
                      .arg(doc.printer, doc.title)
                      .arg(wide)
                      .arg(p.width));
        return;
    }
}

// Labels place their feet from the page's bottom edge; on a page as long as
// its content the feet follow the content instead.
void PrintControl::noteReceiptLabels(const Document& doc) {
    if (!doc.profile.contentLength()) return;
    toTextLog(QStringLiteral("標籤印表機的設定檔為收據紙, 標籤底部隨內容長度: 印表機:%1 文件:%2").arg(doc.printer, doc.title));
}

void PrintControl::NewPage() {
    requireOpen("NewPage");
    endPage();
    beginPage();
}

// The order matters: endPage fixes the last page's height before the handler draws its overlays,
// and the document is frozen only after them.
void PrintControl::EndDoc() {
    requireOpen("EndDoc");
    endPage();
    raiseEndDoc();
    auto doc = std::make_shared<const Document>(std::move(*open_));
    // Moving out of the optional leaves it engaged, so it must be reset. Closing and setting last_
    // before submit means that a failed submission still leaves no document open, and PrintDoc can
    // try the same one again.
    open_.reset();
    last_ = doc;
    if (preview_) return;
    if (!doc->raw) noteTooWide(*doc);
    submit(*doc);
}

void PrintControl::submit(const Document& doc) {
    // A stop's grace counts from the signal, but the signal handler cannot
    // read a clock: looking at the request here takes its time at the first
    // paper after it, even inside a long per-unit row that no cut looks at.
    os::stopRequested();
    spool::Spooler& sp = spooler();
    // Passthrough bytes skip the back ends and go out exactly as collected.
    if (doc.raw) {
        lastJobId_ = sp.submitRaw(doc.printer, doc.title, doc.passthrough);
        return;
    }
    // The printer may have been removed since StartDoc checked it, so it is looked up again.
    const auto info = sp.printerInfo(doc.printer);
    if (!info) printerError(QStringLiteral("EndDoc: printer \"%1\" is not installed").arg(doc.printer));
    const OutputKind kind = outputFor(*info, doc.profile);
    const auto backend = backends_.find(kind);
    // setBackend can store a null pointer, which counts here as having no back end.
    if (backend == backends_.end() || !backend->second)
        printerError(QStringLiteral("EndDoc: no output for the raw queue of printer \"%1\"").arg(doc.printer));
    const QByteArray bytes = backend->second->render(doc);
    // A PDF goes to the spooler as a document; output of another kind is already in printer bytes
    // and goes raw.
    lastJobId_ = kind == OutputKind::Pdf ? sp.submitDocument(doc.printer, doc.title, bytes) : sp.submitRaw(doc.printer, doc.title, bytes);
}

void PrintControl::KillDoc() { open_.reset(); }

int PrintControl::PageHeight() const {
    if (!open_) {
        // What the next document's pages will be on the selected printer.
        if (device_.isEmpty() || !spooler().isInstalled(device_)) return 0;
        const PrinterProfile profile = deviceProfile();
        if (profile.contentLength()) return 0;
        return orientation_ == 1 ? profile.width : profile.height;
    }
    // This reads the last page rather than page(), so an overlay on an earlier page does not
    // change the answer.
    const Page& p = open_->pages.back();
    return open_->profile.contentLength() ? p.extent : p.height;
}

int PrintControl::PageCount() const {
    const Document* doc = document();
    return doc ? static_cast<int>(doc->pages.size()) : 0;
}

// While a document is open the pointer leads into open_, so it must not be kept past EndDoc or
// KillDoc; snapshot() is the one to hold on to.
const Document* PrintControl::document() const { return open_ ? &*open_ : last_.get(); }

// Drawing goes to the overlay's page when one is set, otherwise to the last page.
Page& PrintControl::page() { return overlay_ ? open_->pages.at(*overlay_) : open_->pages.back(); }

Document& PrintControl::requireOpen(const char* operation) {
    if (!open_) invalidCall(QStringLiteral("%1: no document is open").arg(QLatin1String(operation)));
    return *open_;
}

// Every drawing call gets a fresh Layout from here, so attribute changes between calls take effect
// at the next one. Raw documents are refused, the counterpart of the check in PassThrough.
Layout PrintControl::layout(const char* operation) {
    if (requireOpen(operation).raw)
        invalidCall(QStringLiteral("%1: the document holds printer bytes and cannot be drawn into").arg(QLatin1String(operation)));
    // Only paper pages outside an overlay get a callback to break the page. For receipts, labels
    // and overlays it stays empty, which tells Layout there is no next page.
    NextPage next;
    if (open_->profile.kind == PageKind::Paper && !overlay_)
        next = [this]() -> Page& {
            endPage();
            beginPage();
            return page();
        };
    // Receipt paper is cut at its right edge: Text wraps there as on labels.
    return Layout(attr_, cursor_, page(), measurer_, std::move(next), open_->profile.contentLength());
}

// --- Current point

void PrintControl::setCurrentY(int y) {
    cursor_.y = y;
    cursor_.openLine = 0;
    // The extent grows but does not shrink: moving to 3000 and back to 1000 leaves it at 3000.
    // Space skipped by a move thus counts towards a content-length page's height.
    if (open_) page().extent = std::max(page().extent, y);
}

// --- Drawing

void PrintControl::Text(const QString& s) { layout("Text").text(s); }

void PrintControl::Paragraph(const QString& s) { layout("Paragraph").paragraph(s); }

void PrintControl::AddTable(const QString& format, const QString& header, const QString& body, const QVariant& fourthArg) {
    const TableSeparators sep = separatorsOf(attr_.tableSep);
    const auto columns = parseTableFormat(format, sep);
    QList<QStringList> rows;
    // Only the first row of the header mark-up is used; value(0) gives an empty row if parsing
    // yields none.
    if (!header.isEmpty()) rows << parseTableBody(header, static_cast<qsizetype>(columns.size()), sep).value(0);
    const bool hasHeader = !rows.isEmpty();
    rows << parseTableBody(body, static_cast<qsizetype>(columns.size()), sep);
    layout("AddTable").table(TableInput{columns, rows, hasHeader, format, fourthArg});
}

void PrintControl::AddTableRows(const QString& format, const QStringList& header, const QList<QStringList>& rows, const QVariant& fourthArg) {
    const auto columns = parseTableFormat(format, separatorsOf(attr_.tableSep));
    const auto n = static_cast<qsizetype>(columns.size());
    QList<QStringList> fitted;
    // Cells are only fitted to the column count and never split, so a separator inside the data
    // stays text.
    if (!header.isEmpty()) fitted << fitRow(header, n);
    for (const QStringList& row : rows) fitted << fitRow(row, n);
    layout("AddTableRows").table(TableInput{columns, fitted, !header.isEmpty(), format, fourthArg});
}

void PrintControl::DrawLine(int x1, int y1, int x2, int y2) { layout("DrawLine").line(x1, y1, x2, y2); }

void PrintControl::DrawPicture(const QImage& image, int x1, int y1, int x2, int y2) {
    // The corners may come in any order: (500, 900) and (100, 300) become a rectangle at (100,
    // 300), 400 wide and 600 high.
    layout("DrawPicture").picture(image, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

void PrintControl::PassThrough(const QByteArray& bytes) {
    Document& doc = requireOpen("PassThrough");
    for (const Page& p : doc.pages)
        if (!p.elements.empty()) invalidCall(QStringLiteral("PassThrough: the document has been drawn into"));
    doc.passthrough += bytes;
    // Set even for empty bytes; from here on layout() refuses to draw into the document.
    doc.raw = true;
}

// --- Trials

PrintControl::DrawMark PrintControl::Mark() {
    Document& doc = requireOpen("Mark");
    return {doc.pages.size(), page().elements.size(), cursor_, page().extent};
}

// Pages begun since the mark are dropped, then the mark's page is cut back to its earlier element
// count and extent. Fonts, margins and other attributes changed meanwhile are not restored.
void PrintControl::UndoTo(const DrawMark& m) {
    Document& doc = requireOpen("UndoTo");
    // A default-made mark has 0 pages and is refused here, as is one with more pages than the
    // document has.
    if (m.pages == 0 || m.pages > doc.pages.size()) invalidCall(QStringLiteral("UndoTo: the mark is not of this document"));
    doc.pages.resize(m.pages);
    Page& p = doc.pages.back();
    if (m.elements < p.elements.size()) p.elements.resize(m.elements);
    p.extent = m.extent;
    cursor_ = m.cursor;
}

// Works in two passes: it removes the text runs that pass the limit, then shortens the last
// remaining run to make room for the end mark. Lines and pictures stay, and neither the cursor nor
// the page's extent is changed.
int PrintControl::DropTextBelow(const DrawMark& m, int bottom, const QString& endMark) {
    Document& doc = requireOpen("DropTextBelow");
    if (m.pages == 0 || m.pages > doc.pages.size()) invalidCall(QStringLiteral("DropTextBelow: the mark is not of this document"));
    Page& p = doc.pages[m.pages - 1];
    const auto from = p.elements.begin() + static_cast<std::ptrdiff_t>(std::min(m.elements, p.elements.size()));
    const auto passes = [bottom](const Element& e) {
        const auto* t = std::get_if<TextRun>(&e);
        // With a bottom of 1000, a run at 900 that is 120 high ends at 1020 and goes; one 100 high
        // ends on the limit and stays.
        return t && t->y + t->height > bottom;
    };
    const auto nonBlank = [](QStringView s) {
        return static_cast<int>(std::count_if(s.begin(), s.end(), [](QChar c) { return !c.isSpace(); }));
    };
    int lost = 0;
    // Counting comes before the removal, because remove_if leaves the tail elements in an
    // unspecified state.
    for (auto it = from; it != p.elements.end(); ++it)
        if (passes(*it)) lost += nonBlank(std::get<TextRun>(*it).text);
    p.elements.erase(std::remove_if(from, p.elements.end(), passes), p.elements.end());
    if (lost == 0 || endMark.isEmpty()) return lost;
    const std::size_t first = std::min(m.elements, p.elements.size());
    // The search runs backwards and stops at the mark, so text drawn before it is not altered. If
    // no run since the mark is left, no end mark is written.
    for (std::size_t i = p.elements.size(); i > first; --i) {
        auto* last = std::get_if<TextRun>(&p.elements[i - 1]);
        if (!last) continue;
        const Measure measure = [&](QStringView t) { return measurer_.width(last->font, t); };
        qsizetype kept = 0;
        const QString ended = endedWith(last->text, endMark, p.width - attr_.marginRight - last->x, measure, &kept);
        // Characters that gave way to the end mark are lost as well: if 10 of 12 non-blank
        // characters are kept, 2 are added.
        lost += nonBlank(QStringView(last->text).sliced(kept));
        last->text = ended;
        last->width = measure(ended);
        break;
    }
    return lost;
}

// --- End of document

void PrintControl::raiseEndDoc() {
    // A raw document has no drawn pages to overlay, so the handler is not called.
    if (!endDocHandler_ || open_->raw) return;
    try {
        endDocHandler_();
    } catch (...) {
        overlay_.reset();
        open_.reset();
        throw;
    }
    // The handler may have left its overlay open; a leftover index would send the next document's
    // drawing to the wrong page.
    overlay_.reset();
}

void PrintControl::StartOverlay(int pageNumber) {
    const Document& doc = requireOpen("StartOverlay");
    if (pageNumber < 1 || pageNumber > static_cast<int>(doc.pages.size()))
        throw Error(err::SubscriptOutOfRange, QStringLiteral("StartOverlay: no page %1").arg(pageNumber));
    overlay_ = static_cast<std::size_t>(pageNumber - 1);
}

void PrintControl::EndOverlay() { overlay_.reset(); }

void PrintControl::PrintDoc(int fromPage, int toPage) {
    if (open_) invalidCall(QStringLiteral("PrintDoc: a document is open"));
    if (!last_ || last_->pages.empty()) invalidCall(QStringLiteral("PrintDoc: there is no document to print"));
    if (!spooler().isInstalled(device_)) printerError(QStringLiteral("PrintDoc: printer \"%1\" is not installed").arg(device_));
    const int count = static_cast<int>(last_->pages.size());
    const int from = std::max(1, fromPage);
    // With 5 pages, a call with (2, 0) or (2, 9) prints 2 to 5. A start of 6 exceeds the end and
    // raises an error.
    const int to = toPage <= 0 || toPage > count ? count : toPage;
    if (from > to) invalidCall(QStringLiteral("PrintDoc: no pages from %1 to %2").arg(from).arg(to));
    // The snapshot is constant and may be shared with a preview, so the printer and page range are
    // changed in a copy. The profile stays the one the pages were laid out for.
    Document copy = *last_;
    copy.printer = device_;
    // The end of the range is exclusive: pages 2 to 5 are taken from index 1 up to, but not
    // including, index 5.
    copy.pages.assign(last_->pages.begin() + (from - 1), last_->pages.begin() + to);
    submit(copy);
}

}  // namespace kp::printdoc
