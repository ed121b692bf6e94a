#pragma once
// One document of a ticket variant on the renderer's print control: started
// in "Arial" (a previous job may have left "細明體"), drawn, submitted. A
// document that cannot be started or submitted is abandoned and gives
// false, with the failing step recorded under the procedure's name.

#include "platform/os/program.h"
#include "platform/printdoc/printcontrol.h"
#include "render/printstep.h"

#include <QString>

namespace kp::render {

template <typename Draw>
bool printOneDocument(printdoc::PrintControl& vsp, const QString& procName, const QString& docName, Draw&& draw) {
    const bool started = printStep(procName, [&] {
        vsp.setDocName(docName);
        vsp.setFontName(QStringLiteral("Arial"));
        vsp.StartDoc();
    });
    if (!started) {
        vsp.KillDoc();
        return false;
    }
    draw();
    const bool submitted = printStep(procName, [&] { vsp.EndDoc(); });
    if (!submitted) vsp.KillDoc();
    vsp.setDocName(os::programName());
    return submitted;
}

}  // namespace kp::render
