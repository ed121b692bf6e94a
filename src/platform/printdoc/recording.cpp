/*
 * Writes a laid-out document as text, page by page in document order. dumpDocument passes each
 * element to dumpElement, which picks the dump overload for the type the variant holds; a table
 * cell in turn uses the overload for text runs on its lines. Small helpers give points, sizes and
 * strings the same form in each kind of line.
 */
#include "platform/printdoc/recording.h"

#include "platform/text/numbers.h"

namespace kp::printdoc {
namespace {

QString quoted(const QString& s) {
    QString q = s;
    // Backslashes go first; later, the ones added before quotes would be doubled too. A CR LF pair
    // becomes visible marks so that it does not split the element's line.
    q.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"));
    return u'"' + q + u'"';
}

QString point(int x, int y) { return QStringLiteral("%1,%2").arg(x).arg(y); }
QString size(int w, int h) { return QStringLiteral("%1x%2").arg(w).arg(h); }

QString inkName(Ink ink) {
    switch (ink) {
        case Ink::Black: return QStringLiteral("black");
        case Ink::Red: return QStringLiteral("red");
        case Ink::None: return QStringLiteral("none");
    }
    return {};
}

QString alignMark(Align a) {
    switch (a) {
        case Align::Left: return QStringLiteral("<");
        case Align::Center: return QStringLiteral("^");
        case Align::Right: return QStringLiteral(">");
    }
    return {};
}

QString dump(const TextRun& t) {
    // The strings go into one arg() call, which fills all places in a single pass. Chained calls
    // would take a "%1" inside the printed text for a place to fill.
    return QStringLiteral("text %1 %2 %3 %4%5 %6 %7")
        .arg(point(t.x, t.y), size(t.width, t.height), quoted(t.font.name), text::shortestDecimal(t.font.size),
             t.font.bold ? QStringLiteral(" bold") : QString(), inkName(t.ink), quoted(t.text));
}

QString dump(const Rule& r) { return QStringLiteral("line %1 %2").arg(point(r.x1, r.y1), point(r.x2, r.y2)); }

QString dump(const Buzzer& b) { return QStringLiteral("buzzer ") + point(b.x, b.y); }

QString dump(const TableStart& t) {
    QString s = QStringLiteral("table %1 %2 rows=%3").arg(point(t.x, t.y), quoted(t.format)).arg(t.rows);
    // Without a valid fourth argument the arg4 part is left out, not written as empty.
    if (t.fourthArg.isValid()) s += QStringLiteral(" arg4=") + quoted(t.fourthArg.toString());
    return s;
}

QString dump(const TableCell& c) {
    // The two numbers are filled in first and the cell's text last, so a "%" in the text is left
    // as it is.
    QString s = QStringLiteral("cell %1.%2 %3 %4 %5 %6")
                    .arg(c.row)
                    .arg(c.column)
                    .arg(point(c.x, c.y), size(c.width, c.height), alignMark(c.align), quoted(c.text));
    // The line break comes before each run, so the cell ends without one and dumpDocument adds it
    // as for other elements.
    for (const TextRun& line : c.lines) s += QStringLiteral("\n  ") + dump(line);
    return s;
}

QString dump(const Picture& p) {
    return QStringLiteral("picture %1 %2 image %3").arg(point(p.x, p.y), size(p.width, p.height), size(p.image.width(), p.image.height()));
}

}  // namespace

QString dumpElement(const Element& e) {
    // An element type without a dump overload does not compile here.
    return std::visit([](const auto& x) { return dump(x); }, e);
}

QString dumpDocument(const Document& doc) {
    QString out = QStringLiteral("title ") + quoted(doc.title) + u'\n';
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        const Page& page = doc.pages[i];
        out += QStringLiteral("page %1 %2\n").arg(i + 1).arg(size(page.width, page.height));
        for (const Element& e : page.elements) out += dumpElement(e) + u'\n';
    }
    if (doc.raw) out += QStringLiteral("passthrough %1 bytes\n").arg(doc.passthrough.size());
    return out;
}

}  // namespace kp::printdoc
