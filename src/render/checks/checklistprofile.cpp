/*
 * Builds the profile of each check-list layout. Each function starts from the defaults of
 * CheckListProfile and sets what its layout needs, so a changed default reaches every layout that
 * does not set that field. CheckListJob takes the finished profile and branches on its fields, not
 * on the layout's name.
 */
#include "render/checks/checklistprofile.h"

#include "platform/printdoc/fontface.h"

namespace kp::render {
namespace {

const QString kArial = QStringLiteral("Arial");
const QString kMingLiU = QStringLiteral("細明體");

// The colour also picks the control font: 255 takes the red one, 0 the plain one. `font` is
// separate and applies to the rows after the switch.
RowColorSwitch rowSwitch(int color, int blanks, int moveUp, const QString& font) {
    return {{color, color ? printdoc::kFont8cpiRed : printdoc::kFont8cpi, 8, QString(blanks, u' '), moveUp}, font};
}

}  // namespace

CheckListProfile kListProfile() {
    CheckListProfile p;
    p.procName = QStringLiteral("Print_KList");
    p.markerInErrors = true;
    p.silentErrors = true;
    p.textLog = true;
    p.customerBranches = true;
    p.addOnRoundTitle = true;
    p.boldFromSetting = true;
    p.redOn = rowSwitch(255, 10, 300, kMingLiU);
    p.redOff = rowSwitch(0, 10, 300, kMingLiU);
    p.minLength = true;
    return p;
}

CheckListProfile kListEngProfile() {
    CheckListProfile p;
    p.procName = QStringLiteral("frmTMSlip_Print_KListENG");
    p.titleWord = QStringLiteral("Table: ");
    // Replaces the default title word; the document tag and the number series keep their defaults.
    p.groupedModes = false;
    p.head = CheckListProfile::Head::English;
    p.noAmounts = true;
    p.redOn = rowSwitch(255, 10, 300, kArial);
    p.redOff = rowSwitch(0, 10, 200, kArial);
    p.remark = CheckListProfile::Remark::EnglishRow;
    p.remarkRedOn = rowSwitch(255, 10, 250, kArial);
    p.freeMark = QStringLiteral("[Free]");
    p.group = CheckListProfile::Group::StoreLine;
    p.countText = QStringLiteral(" <Items :%1>");
    p.countNotBold = true;
    p.footerFont = kArial;
    return p;
}

CheckListProfile kList2018Profile() {
    CheckListProfile p;
    p.procName = QStringLiteral("Print_KList_2018");
    p.markerInErrors = true;
    p.boldFromSetting = true;
    // Mode "II" then groups without the item code, so two codes that share a name can fall into
    // one row.
    p.itemCodeInII = false;
    p.head = CheckListProfile::Head::Melvo;
    p.redOn = rowSwitch(255, 10, 300, kMingLiU);
    p.redOff = rowSwitch(0, 2, 200, kArial);
    p.setPartMark = QStringLiteral("～");
    p.remark = CheckListProfile::Remark::MelvoRow;
    p.remarkRedOn = rowSwitch(255, 2, 200, kArial);
    p.addOnLineRed = true;
    p.addOnFormat = QStringLiteral("<200|<3300;");
    return p;
}

CheckListProfile kListWKProfile() {
    CheckListProfile p;
    p.procName = QStringLiteral("Print_KList_WK");
    // Modes "II" and "NAME" count as unknown here and get the plain list-order query.
    p.groupedModes = false;
    p.redOn = rowSwitch(255, 10, 300, kArial);
    p.redOff = rowSwitch(0, 10, 300, kArial);
    p.countNotBold = true;
    p.footerFont = kArial;
    return p;
}

// The prefix is used three times: "B" gives the tag "[菜口單-B]", the title word "[菜口-B] " and the
// department filter of the query. The series "KL2" keeps these numbers apart from those of the
// other lists.
CheckListProfile kList2Profile(const QString& deptPrefix) {
    CheckListProfile p;
    p.procName = QStringLiteral("Print_KList2");
    p.noPrinterText = QStringLiteral("沒有安裝副菜口印表機:");
    p.seriesCode = QStringLiteral("KL2");
    p.docTag = QStringLiteral("[菜口單-") + deptPrefix + u']';
    p.titleWord = QStringLiteral("[菜口-") + deptPrefix + QStringLiteral("] ");
    p.groupedModes = false;
    p.deptPrefix = deptPrefix;
    p.redOn = rowSwitch(255, 10, 300, kMingLiU);
    p.redOff = rowSwitch(0, 10, 300, kMingLiU);
    p.group = CheckListProfile::Group::RuleAlways;
    // Has to be a reset, because drawClosing tests whether a font is present; an empty name would
    // still print the remark.
    p.footerFont.reset();
    return p;
}

}  // namespace kp::render
