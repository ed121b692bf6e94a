/*
 * Builds a printing set-up in a test folder and turns what was printed into text that tests can
 * compare. A slip draws through the print control, which hands the job to the spooler, and the job
 * ends as a file in its printer's folder, where the job queries look for it. Documents are
 * recorded instead of rendered, so their text can be searched. Each new world points the global
 * log, error file and date at itself, so two worlds should not be used side by side.
 */
#include "slipworld.h"

#include "foundation/globals.h"
#include "platform/core/error.h"
#include "platform/printdoc/recording.h"
#include "platform/text/cp950.h"
#include "platform/text/numbers.h"

#include <QDir>

namespace kp::test {

// The refusal comes before the inner spooler is called, so a refused job leaves nothing behind in
// the printer's folder.
int RefusingSpooler::submitDocument(const QString& p, const QString& title, const QByteArray& pdf) {
    refuse(p);
    return inner_.submitDocument(p, title, pdf);
}

int RefusingSpooler::submitRaw(const QString& p, const QString& title, const QByteArray& bytes) {
    refuse(p);
    return inner_.submitRaw(p, title, bytes);
}

void RefusingSpooler::refuse(const QString& p) const {
    if (p == refused_) throw Error(err::PrinterError, QStringLiteral("printer refused the job"));
}

// The order matters: the folders are the installed printers, the print control needs the spooler,
// and the slip needs the print control with its backends set.
SlipWorld::SlipWorld(const QStringList& printers) {
    gLogFile = env.path(QStringLiteral("kitchenprint.LOG"));
    gErrFile = env.path(QStringLiteral("kitchenprint.ERR"));
    gOPDate = QStringLiteral("2024/03/15");
    const QString root = env.path(QStringLiteral("printers"));
    for (const QString& p : printers) QDir().mkpath(root + u'/' + p);
    spooler = std::make_unique<spool::FolderSpooler>(root);
    vsp = std::make_unique<printdoc::PrintControl>(*spooler,
                                                   printdoc::PrinterProfiles(env.path(QStringLiteral("profiles.ini"))));
    // The slip's colour primers "." step back over themselves: the line
    // after each stands on its primer by design.
    layout = std::make_shared<LayoutCheckingBackend>(
        std::make_shared<printdoc::RecordingBackend>(),
        QList<AllowedOverlap>{{QStringLiteral("."), QStringLiteral("廚房印表機")}, {QStringLiteral("."), QStringLiteral("->營業日")}});
    // Both kinds of output share one recorder, so a slip is recorded and its layout checked
    // whichever kind its printer takes.
    vsp->setBackend(printdoc::OutputKind::Pdf, layout);
    vsp->setBackend(printdoc::OutputKind::EscPos, layout);
    vsp->setFontName(QStringLiteral("Arial"));
    slip = std::make_unique<service::TestSlip>(
        *vsp, [this](const QString& type, const QString& msg) { log << type + u'|' + msg; }, 2550);
}

// The check runs while the members still exist, and a problem found here fails the test that owned
// the world.
SlipWorld::~SlipWorld() {
    EXPECT_TRUE(layout->problems().isEmpty()) << layout->problems().join(u'\n').toStdString();
}

QStringList documentContent(const printdoc::Document* doc) {
    QStringList out;
    if (!doc) return out;
    const auto ink = [](printdoc::Ink i) {
        return i == printdoc::Ink::Red ? QStringLiteral("red") : i == printdoc::Ink::None ? QStringLiteral("none")
                                                                                          : QStringLiteral("black");
    };
    // Cells wait here until their row is complete: columns 0 and 1 with a and b, then column 0
    // with c, give "cell a|b" and "cell c". The list is kept across pages.
    QStringList row;
    const auto flush = [&] {
        if (!row.isEmpty()) out << QStringLiteral("cell ") + row.join(u'|');
        row.clear();
    };
    for (const printdoc::Page& page : doc->pages) {
        for (const printdoc::Element& e : page.elements) {
            if (const auto* c = std::get_if<printdoc::TableCell>(&e)) {
                if (c->column == 0) flush();
                row << c->text;
                continue;
            }
            // Another element ends the open row first, which keeps the entries in drawing order.
            flush();
            if (const auto* t = std::get_if<printdoc::TextRun>(&e))
                out << QStringLiteral("%1 %2 %3%4 %5")
                           .arg(ink(t->ink), t->font.name, text::shortestDecimal(t->font.size),
                                t->font.bold ? QStringLiteral(" bold") : QString(), t->text);
            else if (std::holds_alternative<printdoc::Buzzer>(e))
                out << QStringLiteral("buzzer");
        }
    }
    // A table at the very end has nothing after it to close its last row.
    flush();
    return out;
}

int SlipWorld::jobCount(const QString& printer) const {
    return static_cast<int>(spooler->jobs(printer, spool::WhichJobs::All).size());
}

QString SlipWorld::jobText(const QString& printer) const {
    const QDir folder(spooler->root() + u'/' + printer);
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    // First means first by file name. The recording is plain UTF-8 text despite its ending;
    // without such a file the result is empty.
    for (const QString& f : files)
        if (f.endsWith(QStringLiteral(".pdf"))) return QString::fromUtf8(readBytes(folder.filePath(f)));
    return {};
}

QString SlipWorld::errorLog() const { return text::fromAnsi(readBytes(gErrFile)); }

}  // namespace kp::test
