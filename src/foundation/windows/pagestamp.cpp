/*
 * Stamps heading, footing and logo onto the pages of a finished report. drawPageStamps opens each
 * page as an overlay, stampPage draws on it, and logoTwips turns the logo's pixels into the twips
 * used for placing. The document must be complete first, since the page total is printed on each
 * page.
 */
#include "foundation/windows/pagestamp.h"

#include "platform/os/clock.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/text/dates.h"

#include <cmath>

namespace kp {
namespace {

const QString kFont = QStringLiteral("標楷體");
constexpr int kLeft = 0;
constexpr int kCentre = 1;
constexpr int kRight = printdoc::Attributes::kAlignRight;
constexpr double kTwipsPerInch = 1440;
constexpr double kInchesPerMetre = 39.37;
constexpr double kScreenDpi = 96;

void stampPage(printdoc::PrintControl& vsp, const PageStampTexts& t, int page, int pages) {
    vsp.setFontName(kFont);
    vsp.setFontSize(12);
    // Set anew for each page, because the title below switches bold on.
    vsp.setFontBold(false);
    vsp.setCurrentY(400);
    vsp.setTextAlign(kCentre);
    vsp.Text(t.shopName);

    vsp.setFontSize(15);
    vsp.setFontBold(true);
    vsp.setCurrentX(vsp.MarginLeft());
    vsp.setCurrentY(700);
    // Still centred: the alignment set for the shop name has not been changed.
    vsp.Text(t.title);

    vsp.setFontSize(8);
    vsp.setCurrentY(vsp.MarginTop() - 300);
    vsp.setTextAlign(kRight);
    vsp.Text(QStringLiteral("列印時間: ") + text::ymdHmsSlash(os::clock().now()));

    // The footing starts 150 twips below the bottom margin's edge; its three texts differ in
    // alignment.
    vsp.setCurrentY(vsp.PageHeight() - vsp.MarginBottom() + 150);
    vsp.setCurrentX(vsp.MarginLeft());
    vsp.setTextAlign(kLeft);
    vsp.Text(QStringLiteral("程式編號:") + t.programId);
    vsp.setTextAlign(kCentre);
    vsp.Text(t.shopName);
    vsp.setTextAlign(kRight);
    vsp.Text(QStringLiteral("頁次:%1/%2").arg(page).arg(pages));

    if (!t.logo.isNull()) {
        const QSize size = logoTwips(t.logo);
        vsp.DrawPicture(t.logo, 800, 500, 800 + size.width(), 500 + size.height());
    }
}

}  // namespace

QSize logoTwips(const QImage& logo) {
    // Each axis uses its own resolution: 600 pixels at 11811 dots per metre are 300 dpi, hence
    // 2880 twips. A resolution of 0 would otherwise divide by zero.
    auto dpi = [](int dotsPerMeter) { return dotsPerMeter > 0 ? dotsPerMeter / kInchesPerMetre : kScreenDpi; };
    return {static_cast<int>(std::lround(logo.width() * kTwipsPerInch / dpi(logo.dotsPerMeterX()))),
            static_cast<int>(std::lround(logo.height() * kTwipsPerInch / dpi(logo.dotsPerMeterY())))};
}

void drawPageStamps(printdoc::PrintControl& vsp, const PageStampTexts& texts) {
    const int pages = vsp.PageCount();
    for (int i = 1; i <= pages; ++i) {
        vsp.StartOverlay(i);
        stampPage(vsp, texts, i, pages);
        vsp.EndOverlay();
    }
}

}  // namespace kp
