#pragma once
// A page of a recorded document as lines a test can read: one line per
// element, in drawing order.
//   text:  "x,y size[b] text"   ("1000,30 14b A12-2/7"; b: bold)
//   rule:  "rule x1,y1-x2,y2"
//   table: "table format", then "cell row,column text" per cell

#include "platform/printdoc/document.h"
#include "platform/printdoc/printcontrol.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace kp::test {

inline QStringList pageView(const printdoc::Page& page) {
    QStringList out;
    for (const printdoc::Element& e : page.elements) {
        if (const auto* t = std::get_if<printdoc::TextRun>(&e)) {
            out << QStringLiteral("%1,%2 %3%4 %5")
                       .arg(t->x)
                       .arg(t->y)
                       .arg(t->font.size)
                       .arg(t->font.bold ? QStringLiteral("b") : QString(), t->text);
        } else if (const auto* r = std::get_if<printdoc::Rule>(&e)) {
            out << QStringLiteral("rule %1,%2-%3,%4").arg(r->x1).arg(r->y1).arg(r->x2).arg(r->y2);
        } else if (const auto* s = std::get_if<printdoc::TableStart>(&e)) {
            out << QStringLiteral("table ") + s->format;
        } else if (const auto* c = std::get_if<printdoc::TableCell>(&e)) {
            out << QStringLiteral("cell %1,%2 %3").arg(c->row).arg(c->column).arg(c->text);
        }
    }
    return out;
}

// Every page of the control's open (or last) document.
inline QList<QStringList> documentView(const printdoc::PrintControl& vsp) {
    QList<QStringList> pages;
    if (const printdoc::Document* doc = vsp.document())
        for (const printdoc::Page& p : doc->pages) pages << pageView(p);
    return pages;
}

// The pages one after the other, for failure messages.
inline std::string dumpPages(const QList<QStringList>& pages) {
    QString out;
    for (qsizetype i = 0; i < pages.size(); ++i)
        out += QStringLiteral("-- page %1\n").arg(i) + pages[i].join(u'\n') + u'\n';
    return out.toStdString();
}

// Whether the page shows the line; with a leading "~" the line is a pattern
// a whole line of the page matches.
inline bool showsLine(const QStringList& page, const QString& expected) {
    if (!expected.startsWith(u'~')) return page.contains(expected);
    const QRegularExpression re(QRegularExpression::anchoredPattern(expected.mid(1)));
    for (const QString& line : page)
        if (re.match(line).hasMatch()) return true;
    return false;
}

// As many pages as expected, each showing its expected lines; no page
// showing a line of `absent`.
inline void expectPages(const QList<QStringList>& pages, const QList<QStringList>& expected, const QStringList& absent) {
    ASSERT_EQ(pages.size(), expected.size()) << dumpPages(pages);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        for (const QString& line : expected[p])
            EXPECT_TRUE(showsLine(pages[p], line)) << "page " << p << " lacks " << line.toStdString() << "\n"
                                                   << dumpPages(pages);
        for (const QString& line : absent)
            EXPECT_FALSE(showsLine(pages[p], line)) << "page " << p << " shows " << line.toStdString();
    }
}

}  // namespace kp::test
