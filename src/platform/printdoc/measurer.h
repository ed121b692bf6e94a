#pragma once
// Text measurement in twips. Device fonts are measured the way the receipt
// printer lays them out (180 twips per code-page-950 byte, line height from
// the point size); every other font by its metrics.

#include "platform/printdoc/fontface.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringView>
#include <memory>

namespace kp::printdoc {

class TextMeasurer {
public:
    // Advance width of `text`, twips.
    int width(const FontFace& font, QStringView text);
    // Height of one line at single spacing, twips.
    int lineHeight(const FontFace& font);
    // Height of one line at `lineSpacing` percent (0 or less counts as 100).
    int lineHeight(const FontFace& font, double lineSpacing);

private:
    struct Metrics {
        QFontMetricsF metrics;
        double scale;
        // Shaping is the expensive part and wrapping measures the same
        // words and characters again and again.
        QHash<QString, int> widths;
    };
    Metrics& metrics(const FontFace& font);
    QHash<QString, std::shared_ptr<Metrics>> cache_;
    // Most calls in a row measure one font.
    FontFace lastFont_;
    Metrics* last_ = nullptr;
};

}  // namespace kp::printdoc
