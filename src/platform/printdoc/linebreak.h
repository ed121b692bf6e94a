#pragma once
// Line breaking of paragraphs and table cells: breaks where Unicode allows a
// line break (between words, and between any two Chinese characters), and
// inside a word only when the word alone is wider than the line. A number is
// never broken: a cook would read "10" where "100" was ordered. Nor is it
// parted from what it belongs to: a count from the word it is written
// against ("加奶蓋*4"), a closing amount from the text before its blank
// ("…] $103"), a number from the word it ends and its unit ("退12份").

#include <QString>
#include <QStringList>
#include <functional>

namespace kp::printdoc {

using Measure = std::function<int(QStringView)>;

// The lines of `text` (which holds no line ends): the first fits in
// `firstWidth`, the others in `width`. Blanks at a break hang off the end of
// the line and are dropped. An empty first line means that nothing fitted in
// the rest of the line the text began on. Always at least one line; every
// line but an empty first one holds at least one character.
// A number wider than its line stands alone on it, whole (the caller
// prints it smaller).
QStringList wrapText(const QString& text, int firstWidth, int width, const Measure& measure);

// `text` ending in `mark` within `width`: when the two do not fit, the
// text's last characters give way, a number (a count, an amount) only whole
// and with the character it is joined to. `kept` gets how many characters
// of `text` are left.
QString endedWith(const QString& text, const QString& mark, int width, const Measure& measure,
                  qsizetype* kept = nullptr);

// True for a number as the documents print one: digits with a sign, a
// decimal point and thousands separators, or a count such as "*2" or "x12",
// or an amount with a currency sign or unit around it ("$1,280",
// "NT$1,280", "NT$ 1,280.00", "-$12,800元", "1,280 元"); blanks around it
// do not count.
bool isNumber(QStringView text);

// Where an amount too wide for its cell even at its smallest size may break
// after all: the blank inside its format's currency prefix ("NT$ 1,280",
// "-NT$ 1,280") or before its unit ("1,280 元"), the prefix's when it has
// both. The digits, and a sign with what follows it, stay together. -1 for
// an amount without such a blank and for anything else.
qsizetype numberBreak(QStringView text);

}  // namespace kp::printdoc
