#pragma once
// The report window's page stamp: the heading and footing every page of a
// report gets when its document ends (shop name, title, print time, program
// number, page i of N, logo).

#include <QImage>
#include <QString>

namespace kp::printdoc {
class PrintControl;
}

namespace kp {

struct PageStampTexts {
    QString shopName;
    QString title;
    QString programId;
    QImage logo;  // null: no logo
};

// Draws the stamp as overlays on every page of the document ending on
// `vsp` (call it from the end-of-document event). The print time is read
// anew for each page.
void drawPageStamps(printdoc::PrintControl& vsp, const PageStampTexts& texts);

// The logo's size in twips: its pixels at its own resolution, 96 dpi when
// it has none.
QSize logoTwips(const QImage& logo);

}  // namespace kp
