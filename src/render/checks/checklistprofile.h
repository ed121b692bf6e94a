#pragma once
// What sets one check-list layout apart from the others. One engine prints
// every check list; each operation of the ticket renderer names its layout
// here: the standard list, the English list, the MELVO list, the older list
// and the second station's list.

#include "render/printconventions.h"

#include <QString>
#include <optional>

namespace kp::render {

// A colour switch of the rows and the font the rows go on in after it.
struct RowColorSwitch {
    ColorSwitch primer;
    QString font;
};

struct CheckListProfile {
    // Error records: the procedure name, followed by the step marker where
    // the layout keeps one; the standard list records silently, every other
    // layout shows the error box.
    QString procName;
    bool markerInErrors = false;
    bool silentErrors = false;
    // The standard list's text-log lines (status, no rows, the "II"
    // statement, done).
    bool textLog = false;
    // The customer branches: FALMO guest line and row numbers, ZENTO times,
    // ZR free items.
    bool customerBranches = false;

    QString noPrinterText = QStringLiteral("沒有安裝印表機:");
    QString seriesCode = QStringLiteral("KL");
    QString docTag = QStringLiteral("[菜口單]");
    QString titleWord = QStringLiteral("(菜口單) ");
    bool addOnRoundTitle = false;  // "加點:" for later rounds
    bool boldFromSetting = false;  // KPListFontBold for the title and rows

    // The item query.
    bool groupedModes = true;
    bool itemCodeInII = true;
    std::optional<QString> deptPrefix;

    enum class Head { Standard, English, Melvo };
    Head head = Head::Standard;
    bool noAmounts = false;  // without amounts whatever the renderer's setting

    RowColorSwitch redOn;
    RowColorSwitch redOff;
    QString setPartMark = QStringLiteral("-");
    // Where an item's remark goes: into the name cell, or onto a red row of
    // its own (English: below, in brackets; MELVO: right-aligned).
    enum class Remark { InName, EnglishRow, MelvoRow };
    Remark remark = Remark::InName;
    RowColorSwitch remarkRedOn;  // before a remark row (and the MELVO add-on line)
    QString freeMark = QStringLiteral("[招待]");  // after the name, without amounts
    bool addOnLineRed = false;                    // MELVO: the add-on line on a red row
    QString addOnFormat = QStringLiteral("<200|<3450;");
    // Between the rows of two StoreIDs: a rule (modes "S" and "Y", or every
    // mode) or the English store line.
    enum class Group { RuleSY, RuleAlways, StoreLine };
    Group group = Group::RuleSY;

    bool minLength = false;  // KPListMinLen lowers the closing rule
    QString countText = QStringLiteral(" <共%1項>");
    bool countNotBold = false;
    std::optional<QString> footerFont = QStringLiteral("細明體");  // none: no KListRemark
};

CheckListProfile kListProfile();
CheckListProfile kListEngProfile();
CheckListProfile kList2018Profile();
CheckListProfile kListWKProfile();
CheckListProfile kList2Profile(const QString& deptPrefix);

}  // namespace kp::render
