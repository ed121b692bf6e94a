/*
 * Carries one print job on the shared control from its title to its job log line. start() sets
 * started_, which gates draw(), so a strip whose document failed to open still runs through its
 * caller's steps without printing. finish() ends or kills the document, and the destructor kills
 * one that finish() did not get to.
 */
#include "render/strips/stripdocument.h"

#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "render/printconventions.h"

namespace kp::render {

StripDocument::~StripDocument() {
    // A strip left before its end must not leave the control with an open
    // document that the next job would draw into.
    if (started_ && !finished_ && vsp_.IsDocOpen()) printStep(proc_, [&] { vsp_.KillDoc(); });
}

QString StripDocument::docName(const QString& device, const QString& kpName, const QString& orderPID,
                               const QString& printSNo) {
    return QStringLiteral("[出單機_") + device + QStringLiteral("][部門_") + kpName + QStringLiteral("][桌次_") +
           orderPID + QStringLiteral("] 菜條號: ") + printSNo;
}

bool StripDocument::start(const QString& docName, std::optional<int> integerSetting) {
    printStep(proc_, [&] {
        vsp_.setPreview(false);
        vsp_.setDocName(docName);
    });
    // StartDoc has a step of its own, so its result alone decides started_; a failure in the title
    // step or in the settings below does not change the return value.
    started_ = printStep(proc_, [&] { vsp_.StartDoc(); });
    if (!integerSetting) return started_;
    draw([&] {
        setIntegerSetting(vsp_, *integerSetting);
        vsp_.setLineSpacing(110);
    });
    return started_;
}

bool StripDocument::finish(bool& bellDone, const QString& logMode) {
    finished_ = true;
    if (!started_) {
        printStep(proc_, [&] { vsp_.setDocName(os::programName()); });
        return false;
    }
    draw([&] {
        // Read before ringBell(), which updates bellDone: afterwards a bell rung now could not be
        // told from an earlier one.
        const bool rings = !bellDone;
        ringBell(vsp_, bellDone);
        if (rings) os::clock().doEvents();
    });
    const bool ended = printStep(proc_, [&] { vsp_.EndDoc(); });
    if (!ended && vsp_.IsDocOpen()) printStep(proc_, [&] { vsp_.KillDoc(); });
    printStep(proc_, [&] {
        if (ended) jobLogLine(vsp_, logMode, vsp_.Device());
        else vsp_.setDocName(os::programName());
    });
    return ended;
}

}  // namespace kp::render
