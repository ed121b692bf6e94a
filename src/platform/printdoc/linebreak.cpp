#include "platform/printdoc/linebreak.h"

#include <QTextBoundaryFinder>

namespace kp::printdoc {
namespace {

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

QString trimmedRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

class Wrapper {
public:
    Wrapper(int firstWidth, int width, const Measure& measure) : firstWidth_(firstWidth), width_(width), measure_(measure) {}

    void add(const QString& segment) {
        if (fits(line_ + segment)) {
            line_ += segment;
            return;
        }
        if (!line_.isEmpty() || (lines_.isEmpty() && firstWidth_ < width_ && fitsWidth(segment, width_))) endLine();
        if (fits(segment)) {
            line_ = segment;
            return;
        }
        // A word wider than the whole line: break it between characters.
        for (const QString& g : pieces(segment, QTextBoundaryFinder::Grapheme)) {
            if (!line_.isEmpty() && !fits(line_ + g)) endLine();
            line_ += g;
        }
    }

    QStringList finish() {
        lines_ << line_;
        return lines_;
    }

private:
    int available() const { return lines_.isEmpty() ? firstWidth_ : width_; }
    bool fitsWidth(const QString& s, int w) const { return measure_(trimmedRight(s)) <= w; }
    bool fits(const QString& s) const { return fitsWidth(s, available()); }
    void endLine() {
        lines_ << trimmedRight(line_);
        line_.clear();
    }

    int firstWidth_;
    int width_;
    const Measure& measure_;
    QString line_;
    QStringList lines_;
};

}  // namespace

QStringList wrapText(const QString& text, int firstWidth, int width, const Measure& measure) {
    Wrapper w(firstWidth, width, measure);
    for (const QString& segment : pieces(text, QTextBoundaryFinder::Line)) w.add(segment);
    return w.finish();
}

}  // namespace kp::printdoc
