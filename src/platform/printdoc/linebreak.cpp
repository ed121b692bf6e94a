#include "platform/printdoc/linebreak.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <vector>

namespace kp::printdoc {
namespace {

// An amount: a sign before or after an optional currency sign ("$",
// "NT$", "¥"; a blank may follow it, as in "NT$ 1,280"), digits with
// separators and a point, and an optional unit or percent sign (a blank may
// come before it, as in "1,280 元").
const QString kCurrency = QStringLiteral(R"((?:[A-Z]{0,3}\$|[¥￥€£]))");
const QString kDigits = QStringLiteral(R"((?:\d[\d,]*(?:\.\d*)?|\.\d+))");
const QString kUnit = QStringLiteral(R"([%元圓円])");
const QString kAmount = QStringLiteral("[-+]?(?:") + kCurrency + QStringLiteral(" ?[-+]?)?") + kDigits +
                        QStringLiteral("(?: ?") + kUnit + QStringLiteral(")?");

// A number inside running text: an amount, or a count written against its
// word ("*4", "×2", "x2" but not the x of a word).
const QRegularExpression& numberInText() {
    static const QRegularExpression re(QStringLiteral(R"((?:[*×]|(?<![A-Za-z])[xX])?)") + kAmount);
    return re;
}

bool hasCurrencySign(QStringView number) {
    for (QChar c : number) {
        if (c.isDigit()) return false;
        if (QStringView(u"$¥￥€£").contains(c)) return true;
    }
    return false;
}

std::vector<bool> boundaries(const QString& text, QTextBoundaryFinder::BoundaryType type) {
    std::vector<bool> out(text.size() + 1, false);
    QTextBoundaryFinder finder(type, text);
    out[0] = true;
    while (finder.toNextBoundary() != -1) out[finder.position()] = true;
    out[text.size()] = true;
    return out;
}

QString trimmedRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// Where a text may break, and where it may still break when a piece of it is
// wider than a whole line. A number is never broken, and it stays joined to
// the character it is written against: a count to its word ("加奶蓋*4"), a
// unit to its number ("退12份"), an amount with a currency sign to the
// character before the blanks in front of it ("…] $103"), so no line starts
// with a count or an amount that belongs to the line above.
class Breaks {
public:
    explicit Breaks(const QString& text)
        : text_(text),
          graphemes_(boundaries(text, QTextBoundaryFinder::Grapheme)),
          lineBreaks_(boundaries(text, QTextBoundaryFinder::Line)),
          held_(text.size() + 1, false),
          numberEdge_(text.size() + 1, false) {
        auto it = numberInText().globalMatch(text);
        while (it.hasNext()) hold(it.next());
    }

    // Where a line may end: the line breaker's opportunities that no number
    // holds together.
    bool lineBreak(qsizetype p) const { return lineBreaks_[p] && !held_[p]; }
    // Inside a piece wider than a line: between characters, never inside or
    // against a number, never before a blank.
    bool forcedBreak(qsizetype p) const {
        return graphemes_[p] && !held_[p] && (p == text_.size() || !text_.at(p).isSpace());
    }
    // Where a text may be cut short: between characters, never inside or
    // against a number.
    bool cut(qsizetype p) const { return graphemes_[p] && !held_[p]; }
    // The last resort, when a number with the character it is joined to is
    // wider than a line: the number stands alone and prints smaller.
    bool numberEdge(qsizetype p) const { return numberEdge_[p]; }

private:
    // A count joins whatever it is written against, a number the word it
    // ends ("退12份"), an amount after blanks the text before them; a number
    // after a colon or a dash is a value of its own.
    void hold(const QRegularExpressionMatch& m) {
        const qsizetype start = m.capturedStart();
        const qsizetype end = m.capturedEnd();
        const QStringView number = m.capturedView();
        qsizetype from = start;
        if (start > 0 && text_.at(start - 1).isSpace()) {
            qsizetype before = start;
            while (before > 0 && text_.at(before - 1).isSpace()) --before;
            if (before > 0 && hasCurrencySign(number)) from = previousGrapheme(before);
        } else if (start > 0) {
            const bool count = QStringView(u"*×xX").contains(number.front());
            if (count || QChar::isLetter(codePointBefore(start))) from = previousGrapheme(start);
        }
        qsizetype to = end;
        if (end < text_.size() && QChar::isLetter(codePointAt(end))) to = nextGrapheme(end);
        for (qsizetype p = from + 1; p < to; ++p) held_[p] = true;
        numberEdge_[start] = numberEdge_[end] = true;
    }
    char32_t codePointAt(qsizetype p) const {
        const QChar c = text_.at(p);
        if (c.isHighSurrogate() && p + 1 < text_.size()) return QChar::surrogateToUcs4(c, text_.at(p + 1));
        return c.unicode();
    }
    char32_t codePointBefore(qsizetype p) const {
        const QChar c = text_.at(p - 1);
        if (c.isLowSurrogate() && p >= 2) return QChar::surrogateToUcs4(text_.at(p - 2), c);
        return c.unicode();
    }
    qsizetype previousGrapheme(qsizetype p) const {
        do --p;
        while (p > 0 && !graphemes_[p]);
        return p;
    }
    qsizetype nextGrapheme(qsizetype p) const {
        do ++p;
        while (p < text_.size() && !graphemes_[p]);
        return p;
    }

    const QString& text_;
    std::vector<bool> graphemes_;
    std::vector<bool> lineBreaks_;
    std::vector<bool> held_;
    std::vector<bool> numberEdge_;
};

// Greedy filling. Each piece is measured once and a line's width is the sum
// of its pieces, so wrapping stays linear in the length of the text.
class Wrapper {
public:
    Wrapper(const QString& text, int firstWidth, int width, const Measure& measure)
        : text_(text), breaks_(text), firstWidth_(firstWidth), width_(width), measure_(measure) {}

    QStringList wrap() {
        qsizetype from = 0;
        for (qsizetype p = 1; p <= text_.size(); ++p) {
            if (!breaks_.lineBreak(p)) continue;
            add(from, p);
            from = p;
        }
        lines_ << line_;
        return lines_;
    }

private:
    void add(qsizetype from, qsizetype to) {
        const QString segment = text_.mid(from, to - from);
        const QString visible = trimmedRight(segment);
        const int full = measure_(segment);
        const int shown = visible.size() == segment.size() ? full : measure_(visible);
        if (lineWidth_ + shown <= available()) return append(segment, full);
        if (!line_.isEmpty() || (lines_.isEmpty() && firstWidth_ < width_ && shown <= width_)) endLine();
        if (shown <= available() || isNumber(visible)) return append(segment, full);
        // A piece wider than the whole line: break it between characters,
        // where no number holds it together.
        split(from, to, [this](qsizetype p) { return breaks_.forcedBreak(p); }, [this](qsizetype a, qsizetype b) {
            const QString atom = text_.mid(a, b - a);
            const int w = measure_(trimmedRight(atom));
            if (w <= available() || isNumber(atom)) return place(atom);
            split(a, b, [this](qsizetype p) { return breaks_.numberEdge(p); }, [this](qsizetype c, qsizetype d) {
                place(text_.mid(c, d - c));
            });
        });
    }

    template <typename At, typename Each>
    void split(qsizetype from, qsizetype to, At at, Each each) {
        qsizetype start = from;
        for (qsizetype p = from + 1; p <= to; ++p) {
            if (p < to && !at(p)) continue;
            each(start, p);
            start = p;
        }
    }

    // Onto the current line when it fits there, else onto the next.
    void place(const QString& s) {
        const int w = measure_(s);
        if (!line_.isEmpty() && lineWidth_ + measure_(trimmedRight(s)) > available()) endLine();
        append(s, w);
    }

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

    const QString& text_;
    Breaks breaks_;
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
    // before it ("$", "NT$", "-$", "¥") and an optional unit after it ("元").
    static const QRegularExpression number(QStringLiteral(R"(^\s*(?:[*xX×]\s*)?)") + kAmount + QStringLiteral(R"(\s*$)"));
    return number.match(text.toString()).hasMatch();
}

qsizetype numberBreak(QStringView text) {
    // The amount pattern with its two blanks captured.
    static const QRegularExpression amount(QStringLiteral(R"(^\s*[-+]?(?:)") + kCurrency +
                                           QStringLiteral("(?<prefix> )?[-+]?)?") + kDigits +
                                           QStringLiteral("(?:(?<suffix> )?") + kUnit + QStringLiteral(R"()?\s*$)"));
    const QRegularExpressionMatch m = amount.match(text.toString());
    if (!m.hasMatch()) return -1;
    const qsizetype prefix = m.capturedStart(QStringLiteral("prefix"));
    return prefix >= 0 ? prefix : m.capturedStart(QStringLiteral("suffix"));
}

QStringList wrapText(const QString& text, int firstWidth, int width, const Measure& measure) {
    return Wrapper(text, firstWidth, width, measure).wrap();
}

QString endedWith(const QString& text, const QString& mark, int width, const Measure& measure, qsizetype* kept) {
    const Breaks breaks(text);
    qsizetype end = text.size();
    QString out = trimmedRight(text) + mark;
    while (end > 0 && measure(out) > width) {
        do --end;
        while (end > 0 && !breaks.cut(end));
        out = trimmedRight(text.left(end)) + mark;
    }
    if (kept) *kept = end;
    return out;
}

}  // namespace kp::printdoc
