#pragma once
// The check that every printout fits its paper: no text or rule outside the
// printable area, no two lines of text over each other. It reads a laid-out
// document as the back ends receive it, so it holds for PDF and printer
// bytes alike.

#include "platform/printdoc/backend.h"
#include "platform/printdoc/document.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

namespace kp::test {

// Two runs of text that a layout puts over each other on purpose: a run
// whose text, blanks around it left out, begins with `first` may overlap one
// that begins with `second` (either way round).
struct AllowedOverlap {
    QString first;
    QString second;
};

// What is wrong with the layout of `doc`, one line per fault naming the
// page and the text; empty when everything fits.
// - A run of text, a rule or a picture that passes an edge of its page (a
//   text's box is the top em of its line, where the glyphs stand, and may
//   pass by kEdgeTolerance).
// - A run that lies wholly outside its page: drawn, but missing from the paper.
// - Two runs of text whose boxes overlap by more than kOverlapTolerance both
//   ways, unless `allowed` names them.
// Blank runs, the buzzer's "control" text and runs without ink are left out.
QStringList layoutProblems(const printdoc::Document& doc, const QList<AllowedOverlap>& allowed = {});

inline constexpr int kEdgeTolerance = 20;
inline constexpr int kOverlapTolerance = 30;

// Hands every document on to `inner` after checking its layout; the faults
// of all documents gather in problems(), each line starting with the title.
class LayoutCheckingBackend final : public printdoc::Backend {
public:
    explicit LayoutCheckingBackend(std::shared_ptr<const printdoc::Backend> inner, QList<AllowedOverlap> allowed = {});
    QByteArray render(const printdoc::Document& doc) const override;

    QStringList problems() const { return *problems_; }
    int documents() const { return *documents_; }
    void allow(const AllowedOverlap& a) { allowed_ << a; }
    // A checker around another back end whose faults gather with these.
    std::shared_ptr<LayoutCheckingBackend> around(std::shared_ptr<const printdoc::Backend> inner) const;

private:
    std::shared_ptr<const printdoc::Backend> inner_;
    QList<AllowedOverlap> allowed_;
    std::shared_ptr<QStringList> problems_ = std::make_shared<QStringList>();
    std::shared_ptr<int> documents_ = std::make_shared<int>(0);
};

}  // namespace kp::test
