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
#include <vector>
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
// page, the texts and their boxes; empty when everything fits. A text's box
// runs from its x to x + width and from its top down one em (where the
// glyphs stand).
// - A run of text, a rule or a picture that passes an edge of its page (a
//   rule or picture by any amount).
// - A run that lies wholly outside its page: drawn, but missing from the paper.
// - Two runs of text whose boxes overlap both ways, unless `allowed` names
//   them.
// - A rule or a picture that reaches into a run's box; a rule has no width
//   or no height, and one standing inside the box counts.
// - A line of a table cell that passes an edge of its cell.
// Each by more than kTolerance, one printer dot at 203 dpi. Blank runs, the
// buzzer's "control" text and runs without ink are left out.
QStringList layoutProblems(const printdoc::Document& doc, const QList<AllowedOverlap>& allowed = {});

inline constexpr int kTolerance = 7;

// Hands every document on to `inner` after checking its layout; the faults
// of all documents gather in problems(), each line starting with the title.
class LayoutCheckingBackend final : public printdoc::Backend {
public:
    explicit LayoutCheckingBackend(std::shared_ptr<const printdoc::Backend> inner, QList<AllowedOverlap> allowed = {});
    QByteArray render(const printdoc::Document& doc) const override;

    QStringList problems() const { return *problems_; }
    int documents() const { return *documents_; }
    // Every document checked, in order.
    const std::vector<printdoc::Document>& seen() const { return *seen_; }
    // Holds for every checker made by around(), before or after.
    void allow(const AllowedOverlap& a) { *allowed_ << a; }
    QList<AllowedOverlap> allowed() const { return *allowed_; }
    // A checker around another back end whose faults and allowances are
    // shared with these.
    std::shared_ptr<LayoutCheckingBackend> around(std::shared_ptr<const printdoc::Backend> inner) const;

private:
    std::shared_ptr<const printdoc::Backend> inner_;
    std::shared_ptr<QList<AllowedOverlap>> allowed_;
    std::shared_ptr<QStringList> problems_ = std::make_shared<QStringList>();
    std::shared_ptr<int> documents_ = std::make_shared<int>(0);
    std::shared_ptr<std::vector<printdoc::Document>> seen_ = std::make_shared<std::vector<printdoc::Document>>();
};

}  // namespace kp::test
