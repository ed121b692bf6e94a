#pragma once
// The label settings of the label renderer, read once when it loads: the left
// margin from the registry, the rest from xxPARAM. Every value has its
// default before the load begins.

#include "render/ticketsettings.h"

#include <QString>
#include <functional>

namespace kp::labels {

struct LabelSettings {
    double TMXLT = 90;  // left margin, twips, 0 to 300
    QString KPLabelNoPrice = QStringLiteral("N");
    QString PrintLabelTakeOut = QStringLiteral("N");
    QString SlipRemark1;
    double KPLabelFontSize = 12;  // points, 5 or more
};

// Reads the settings in the renderer's load order, with `printDefaults`
// (given the left margin) between the margin and the parameters. The first
// step that fails ends the load with one box under "Form_Load"; what it did
// not reach keeps its default.
LabelSettings loadLabelSettings(const render::SettingSources& src, const std::function<void(double TMXLT)>& printDefaults);

}  // namespace kp::labels
