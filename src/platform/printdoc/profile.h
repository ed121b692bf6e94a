#pragma once
// Printer profiles: what the control and the back ends need to know of a
// printer that its queue does not tell.
//
// A profile is a few "key=value" lines ("#" starts a comment):
//   kind=receipt|label|paper  receipt: pages as long as their content;
//                             label: fixed-size pages; paper: driver paper
//   width=<twips>             printable width (default: dots at dpi)
//   height=<twips>            page height of label and paper pages
//   dpi=203  dots=576         density and width in dots of a raw printer
//   vdpi=<dots per inch>      vertical density when it differs from dpi
//                             (impact printers' bit images)
//   motion=<units per inch>   the printer's vertical motion unit (ESC 3),
//                             when it is not one dot row
//   red=Y|N                   the printer has red ink
//   graphics=raster|bitimage  graphics commands: GS v 0, or ESC * bit images
//   buzzer=<hex bytes>        bytes that sound the buzzer ("" none)
//   cut=Y|N                   cut the paper at each page end (labels: N)
// Profiles are looked up by the exact printer name: the printer's own profile
// (a folder printer's "profile" file), else its section "[name]" of the
// profiles file, else the default, an 80 mm receipt printer.

#include <QByteArray>
#include <QString>

namespace kp::spool {
class Spooler;
}

namespace kp::printdoc {

enum class PageKind { Receipt, Label, Paper };
enum class GraphicsFamily { Raster, BitImage };

struct PrinterProfile {
    PageKind kind = PageKind::Receipt;
    int width = 4086;  // 576 dots at 203 dpi
    int height = 0;    // 0 on receipts: each page as long as its content
    int dpi = 203;
    int dots = 576;
    bool red = true;
    GraphicsFamily graphics = GraphicsFamily::Raster;
    QByteArray buzzer;
    bool cut = true;
    int vdpi = 0;    // 0: as dpi
    int motion = 0;  // 0: one unit per dot row

    bool contentLength() const { return kind == PageKind::Receipt; }
    int verticalDpi() const { return vdpi > 0 ? vdpi : dpi; }
    int motionUnits() const { return motion > 0 ? motion : verticalDpi(); }
};

// The profile `text` describes, over the defaults; unknown keys and values
// that cannot be read keep the default.
PrinterProfile parseProfile(QStringView text);

// The label defaults: fixed-size pages of a 35 mm label.
PrinterProfile labelProfile();

class PrinterProfiles {
public:
    // `file`: the profiles file, sections named by exact printer names.
    explicit PrinterProfiles(QString file);
    // `unwritten`: the profile of a printer that has none written.
    PrinterProfile profileFor(const QString& printer, const spool::Spooler& spooler,
                              const PrinterProfile& unwritten = {}) const;

private:
    QString file_;
};

// "printer-profiles.ini" beside the executable.
QString defaultProfilesFile();

}  // namespace kp::printdoc
