#include "labels/labelsettings.h"

#include "foundation/textlog.h"
#include "platform/text/numbers.h"

namespace kp::labels {
namespace {

// A parameter upper-cased when it is stored and not empty.
void upper(const render::SettingSources& src, const char* id, QString& field) {
    if (auto v = src.param(QLatin1String(id))) field = v->toUpper();
}

}  // namespace

LabelSettings loadLabelSettings(const render::SettingSources& src, const std::function<void(double TMXLT)>& printDefaults) {
    LabelSettings s;
    try {
        s.TMXLT = render::readTMXLT(src.registry(QStringLiteral("TM"), QStringLiteral("TMXLT")));
        if (printDefaults) printDefaults(s.TMXLT);
        upper(src, "KPLabelNoPrice", s.KPLabelNoPrice);
        upper(src, "PrintLabelTakeOut", s.PrintLabelTakeOut);
        if (auto v = src.param(QStringLiteral("SlipRemark1"))) s.SlipRemark1 = v->trimmed();
        // A row stored empty reads as missing: the labels always get a size.
        if (auto v = src.param(QStringLiteral("KPLabelFontSize"))) {
            const double size = text::toNumber(*v);
            s.KPLabelFontSize = size < 5 ? 12 : size;
        }
    } catch (...) {
        ShowErrMsg(QStringLiteral("Form_Load"));
    }
    return s;
}

}  // namespace kp::labels
