#pragma once
// A laid-out print document: pages of positioned elements in twips (1440 per
// inch), origin at the top left of the printable area. The control builds
// it; the back ends (recording, PDF, printer bytes) only read it.

#include "platform/printdoc/fontface.h"
#include "platform/printdoc/profile.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>
#include <variant>
#include <vector>

namespace kp::printdoc {

// One line of text. (x, y) is the top left of its line box; the box is as
// high as the line advance, so text lines stack without gaps.
struct TextRun {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QString text;
    FontFace font;
    Ink ink = Ink::Black;  // Ink::None: takes its place, draws nothing
};

// A straight line: rules drawn by the caller and table borders.
struct Rule {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// The printer's buzzer sounds here.
struct Buzzer {
    int x = 0;
    int y = 0;
};

// Where a table starts, with the arguments it was made from.
struct TableStart {
    int x = 0;
    int y = 0;
    QString format;
    int rows = 0;          // header row included
    QVariant fourthArg;  // stored as given; it has no visible effect
};

enum class Align { Left, Center, Right };

// One cell of a table: its box, its text and its laid-out lines.
struct TableCell {
    int row = 0;
    int column = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Align align = Align::Left;
    QString text;
    std::vector<TextRun> lines;
};

// An image drawn into its box, scaled to fill it.
struct Picture {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QImage image;
};

using Element = std::variant<TextRun, Rule, Buzzer, TableStart, TableCell, Picture>;

struct Page {
    int width = 0;   // twips
    int height = 0;  // twips; content-length pages get theirs when they end
    int extent = 0;  // lowest point the content and the current point reached
    // The right edge of the widest table as its format laid it out, when it
    // was narrowed to the paper; 0 when none was.
    int designWidth = 0;
    std::vector<Element> elements;
};

struct Document {
    QString title;    // the spool job title
    QString printer;  // the printer it was started on
    PrinterProfile profile;
    std::vector<Page> pages;
    // Raw bytes handed to the printer as they are (the device context's
    // passthrough escape); a document holding them draws nothing.
    QByteArray passthrough;
    // The document took the passthrough, even if only empty chunks: it is
    // sent as exactly those bytes.
    bool raw = false;
};

}  // namespace kp::printdoc
