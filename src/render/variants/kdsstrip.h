#pragma once
// One call of PrintKDSitem: one strip for one item name at one kitchen port,
// one table row per variant of the item in the window's ticket layout, then
// its rows marked with the strip's number. It leaves the window's ticket
// number, title and rows alone.

#include "render/variants/kdsvariants.h"
#include "render/variants/kdswindow.h"

#include <QString>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

class TicketRenderer;

class KdsStrip {
public:
    KdsStrip(TicketRenderer& renderer, KdsWindowKeys keys, QString printer);
    // The result of PrintKDSitem; `ksMark` receives the strip number once
    // the strip printed.
    bool print(QString& ksMark);

private:
    enum class Outcome { Print, Done, Refused };
    Outcome readWindow();
    bool strip();
    void head();
    void rows();
    bool mark(QString& ksMark);

    TicketRenderer& w_;
    printdoc::PrintControl& vsp_;
    KdsWindowKeys k_;
    QString printer_;
    std::vector<KdsRow> rows_;
    QString number_;  // "0000"
    QString layout_;
};

}  // namespace kp::render
