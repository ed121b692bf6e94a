#include "platform/printdoc/linebreak.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace kp::printdoc {
namespace {

// The units an amount may carry after its digits.
const QString kUnits = QStringLiteral("元圓円");

bool isUnit(QChar c) { return kUnits.contains(c); }

QStringList pieces(const QString& text, QTextBoundaryFinder::BoundaryType type) {
    QStringList out;
    QTextBoundaryFinder finder(type, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start) out << text.mid(start, end - start);
        start = end;
    }
    if (start < text.size()) out << text.mid(start);
    return out;
}

// A cheap test before the pattern: `piece` may go on the number that `before`
// ends with (a digit or a separator meets a digit or a separator, or a unit
// follows a digit).
bool continuesNumber(const QString& before, const QString& piece) {
    auto numeric = [](QChar c) { return c.isDigit() || c == u',' || c == u'.'; };
    const QChar last = before.back();
    if (last.isDigit() && isUnit(piece.front())) return true;
    return numeric(piece.front()) && (numeric(last) || last == u'-' || last == u'+' || last == u'*' || last == u'x' ||
                                      last == u'X' || last == u'×' || last == u'$');
}

QString trimmedRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// Greedy filling. Each piece is measured once and a line's width is the sum
// of its pieces, so wrapping stays linear in the length of the text.
class Wrapper {
public:
    Wrapper(int firstWidth, int width, const Measure& measure) : firstWidth_(firstWidth), width_(width), measure_(measure) {}

    void add(const QString& segment) {
        const QString visible = trimmedRight(segment);
        const int full = measure_(segment);
        const int shown = visible.size() == segment.size() ? full : measure_(visible);
        if (lineWidth_ + shown <= available()) return append(segment, full);
        if (!line_.isEmpty() || (lines_.isEmpty() && firstWidth_ < width_ && shown <= width_)) endLine();
        if (shown <= available() || isNumber(visible)) return append(segment, full);
        // A word wider than the whole line: break it between characters.
        for (const QString& g : pieces(segment, QTextBoundaryFinder::Grapheme)) {
            const int w = measure_(g);
            if (!line_.isEmpty() && lineWidth_ + w > available()) endLine();
            append(g, w);
        }
    }

    QStringList finish() {
        lines_ << line_;
        return lines_;
    }

private:
    int available() const { return lines_.isEmpty() ? firstWidth_ : width_; }
    void append(const QString& s, int w) {
        line_ += s;
        lineWidth_ += w;
    }
    void endLine() {
        lines_ << trimmedRight(line_);
        line_.clear();
        lineWidth_ = 0;
    }

    int firstWidth_;
    int width_;
    const Measure& measure_;
    QString line_;
    int lineWidth_ = 0;
    QStringList lines_;
};

}  // namespace

bool isNumber(QStringView text) {
    // A count ("*2", "x12"), or an amount with an optional currency sign
    // before it ("$", "NT$", "¥") and an optional unit after it ("元").
    static const QRegularExpression number(QStringLiteral(
        R"(^\s*(?:[*xX×]\s*)?(?:[A-Z]{0,3}\$|[¥￥€£])?[-+]?(?:\d[\d,]*(?:\.\d*)?|\.\d+)(?:%|[元圓円])?\s*$)"));
    return number.match(text.toString()).hasMatch();
}

QStringList wrapText(const QString& text, int firstWidth, int width, const Measure& measure) {
    // The line breaker allows a break after a comma or a point between
    // digits: a number is put together again before it is placed.
    QStringList segments;
    for (const QString& piece : pieces(text, QTextBoundaryFinder::Line)) {
        if (!segments.isEmpty() && continuesNumber(segments.last(), piece) && isNumber(segments.last() + piece))
            segments.last() += piece;
        else
            segments << piece;
    }
    Wrapper w(firstWidth, width, measure);
    for (const QString& segment : segments) w.add(segment);
    return w.finish();
}

}  // namespace kp::printdoc
