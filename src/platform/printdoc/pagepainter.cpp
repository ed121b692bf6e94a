#include "platform/printdoc/pagepainter.h"

#include <QFontMetricsF>
#include <algorithm>

namespace kp::printdoc {
namespace {

constexpr qreal kDeviceBaseline = 0.88;  // of the em, below the top of the line

// Text of blanks leaves no ink, but drawing it would still make a PDF embed
// its face (the device font's primer line of a colour switch is such text).
bool blank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace() && c != QChar(0x1680); });
}

class PagePainter {
public:
    PagePainter(QPainter& p, const PaintOptions& o) : p_(p), o_(o) {}

    void operator()(const TextRun& t) {
        if (t.ink == Ink::None || blank(t.text) || !wanted(t.ink)) return;
        const ScaledFont f = qtFont(t.font);
        const QFontMetricsF fm(f.font);
        p_.save();
        p_.setFont(f.font);
        p_.setPen(colour(t.ink));
        p_.translate(t.x, t.y);
        // Device fonts print at the printer's fixed pitch, whatever the face.
        qreal stretch = 1;
        qreal baseline = fm.ascent();
        if (isDeviceFont(t.font.name)) {
            if (const qreal natural = fm.horizontalAdvance(t.text) * f.scale; natural > 0) stretch = t.width / natural;
            // The face standing in for the printer's font keeps room above
            // its glyphs (its ascent is more than an em), which would set
            // them down onto the line below. Its ideographs fill the em from
            // 0.88 above the baseline to 0.12 below: on that baseline they
            // stand in the run's em, as a drawn font's do.
            baseline = std::min(baseline, kDeviceBaseline * f.font.pixelSize());
        }
        p_.scale(f.scale * stretch, f.scale);
        p_.drawText(QPointF(0, baseline), t.text);
        p_.restore();
    }
    void operator()(const Rule& r) {
        if (!wanted(Ink::Black)) return;
        p_.setPen(QPen(colour(Ink::Black), kLineTwips, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(QPoint(r.x1, r.y1), QPoint(r.x2, r.y2));
    }
    void operator()(const TableCell& c) {
        for (const TextRun& line : c.lines) (*this)(line);
    }
    void operator()(const Picture& pic) {
        // Pictures have no ink of their own: they print with the black plane.
        if (pic.image.isNull() || !wanted(Ink::Black)) return;
        p_.drawImage(QRect(pic.x, pic.y, pic.width, pic.height), pic.image);
    }
    void operator()(const Buzzer&) {}
    void operator()(const TableStart&) {}

private:
    bool wanted(Ink ink) const { return !o_.onlyInk || *o_.onlyInk == ink; }
    QColor colour(Ink ink) const { return ink == Ink::Red && !o_.inkAsBlack ? QColor(255, 0, 0) : QColor(0, 0, 0); }

    QPainter& p_;
    const PaintOptions& o_;
};

}  // namespace

void paintPage(QPainter& painter, const Page& page, const PaintOptions& options) {
    PagePainter draw(painter, options);
    for (const Element& e : page.elements) std::visit(draw, e);
}

}  // namespace kp::printdoc
