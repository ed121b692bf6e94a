#pragma once
// One strip's print document: started with its title and line settings,
// drawn step by step, ended with the buzzer and the job log line. A strip
// whose document could not be started skips its drawing (one error record,
// not one per step) but still does its database work.

#include "platform/printdoc/printcontrol.h"
#include "render/printstep.h"

#include <QString>
#include <optional>

namespace kp::render {

class StripDocument {
public:
    StripDocument(printdoc::PrintControl& vsp, QString procName) : vsp_(vsp), proc_(std::move(procName)) {}
    ~StripDocument();
    StripDocument(const StripDocument&) = delete;
    StripDocument& operator=(const StripDocument&) = delete;

    // The job title names printer, department, table and strip number.
    static QString docName(const QString& device, const QString& kpName, const QString& orderPID,
                           const QString& printSNo);

    // Preview off, the title, StartDoc, then the Integer setting
    // `integerSetting` and line spacing 110 (neither when nullopt: the red
    // strip sets them only before its item table). False when the document
    // could not be started.
    bool start(const QString& docName, std::optional<int> integerSetting = 30);

    // Runs one drawing step on the open document; a failure is recorded and
    // the strip goes on.
    template <typename F>
    void draw(F&& f) {
        if (started_) printStep(proc_, std::forward<F>(f));
    }

    // The buzzer (once per job, events pumped once after it), EndDoc and the
    // job log line; the title goes back to the program's name. True when the
    // strip reached the printer; otherwise nothing stays open.
    bool finish(bool& bellDone, const QString& logMode);

    printdoc::PrintControl& vsp() { return vsp_; }

private:
    printdoc::PrintControl& vsp_;
    QString proc_;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace kp::render
