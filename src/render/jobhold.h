#pragma once
// A renderer's hold on its print control and job values for one job.
// A job that arrives while another runs (through event pumping) must touch
// neither: it is refused and recorded, and the running job goes on.

#include <QString>

namespace kp::render {

class JobHold {
public:
    // Takes the hold when `busy` is free; otherwise records under
    // `procName` that the nested `kind` job ("ticket", "label") for
    // `subject` was refused.
    JobHold(bool& busy, const QString& procName, const QString& kind, const QString& subject);
    ~JobHold();
    JobHold(const JobHold&) = delete;
    JobHold& operator=(const JobHold&) = delete;

    // True when this job holds the renderer.
    bool held() const { return held_; }

private:
    bool& busy_;
    bool held_ = false;
};

}  // namespace kp::render
