// The label renderer's direct port output: port numbers and refused ports,
// the cut, and the byte streams of the ESC/POS and PPLA label writers.
// Ports are mapped to plain files standing in for the devices.

#include "labelworld.h"

#include "foundation/globals.h"
#include "platform/os/program.h"
#include "platform/settings/registry.h"
#include "platform/text/cp950.h"

#include <QFile>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

using namespace kp;
using kp::test::LabelWorld;

namespace {

// Golden bytes: hex byte groups, and texts in single quotes (written as
// their code-page-950 bytes).
QByteArray golden(std::initializer_list<std::string_view> parts) {
    // Each part is read from left to right, so groups and quoted texts may be mixed freely in one
    // part or spread over several: {"1B69", "'A'"} and {"1B69 'A'"} give the same three bytes.
    QByteArray out;
    for (std::string_view p : parts) {
        // The loop has no step of its own; each branch moves i past what it consumed.
        for (size_t i = 0; i < p.size();) {
            if (p[i] == ' ') {
                ++i;
            } else if (p[i] == '\'') {
                // Quotes must come in pairs, as the closing one sets where reading resumes. A
                // quoted text has no escape, so it cannot hold a single quote itself.
                const size_t end = p.find('\'', i + 1);
                out += text::toAnsi(QString::fromUtf8(p.substr(i + 1, end - i - 1)));
                i = end + 1;
            } else {
                // Hex is taken two digits at a time, so a group needs an even number of digits:
                // "1B69" takes two passes, giving 1B and then 69.
                out += QByteArray::fromHex(QByteArray(p.data() + i, 2));
                i += 2;
            }
        }
    }
    return out;
}

QByteArray repeat(const QByteArray& b, int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i) out += b;
    return out;
}

// Ends every label that L90P35 writes, so the pause test counts its occurrences to learn how many
// labels had gone out.
const QByteArray kFeed = QByteArray::fromHex("1C284C02004230");
// Exactly what CutLabel sends to an open port.
const QByteArray kCut = QByteArray::fromHex("1B69");

// Fixture for all port tests. A port name is looked up in the "Ports" settings, so a test first
// maps the name to a file, lets the renderer write, then compares the file's bytes. Each test has
// its own LabelWorld, so port numbers start at 1 again.
class PortLabels : public ::testing::Test {
protected:
    // Maps `port` to an empty file standing in for its device.
    QString device(const QString& port) {
        // The file is named after the port. sent() and clearSent() build the same path, so they
        // work only for ports mapped through device(), not for those that mapTo() sends elsewhere.
        const QString path = t.env.path(port + QStringLiteral(".dev"));
        test::writeBytes(path, {});
        mapTo(port, path);
        return path;
    }
    void mapTo(const QString& port, const QString& path) {
        settings::SaveSetting(QStringLiteral("kitchenprint"), QStringLiteral("Ports"), port, path);
    }
    QByteArray sent(const QString& port) { return test::readBytes(t.env.path(port + QStringLiteral(".dev"))); }
    void clearSent(const QString& port) { test::writeBytes(t.env.path(port + QStringLiteral(".dev")), {}); }
    // The number the next port would get: 1 when every port is closed.
    qint16 nextNumber() {
        // Opens and closes a spare port as a probe. A writer that forgot to close its port would
        // still hold number 1, and the probe would get a higher one.
        qint16 fno = 0;
        EXPECT_TRUE(t.w->openport(QStringLiteral("COM9"), fno));
        t.w->closeport(fno);
        return fno;
    }
    // COM9 is reserved for nextNumber(), which needs a mapped port that can be opened. A derived
    // fixture that overrides SetUp has to call this one.
    void SetUp() override { device(QStringLiteral("COM9")); }

    LabelWorld t;
};

// ---------------------------------------------------------------- ports

TEST_F(PortLabels, OnlyMappedPortNamesOpenAndARefusedNameWritesNothing) {
    // LPT9 is mapped, but its file does not exist. This separates a device that cannot be opened
    // from a name without a mapping, and the check further down shows that opening does not create
    // the file.
    mapTo(QStringLiteral("LPT9"), t.env.path(QStringLiteral("no-such-device")));
    const QString path = t.env.path(QStringLiteral("out.prn"));
    for (const QString& name : {path, QStringLiteral("PRN"), QStringLiteral("LPT0"), QStringLiteral("LPT9")}) {
        SCOPED_TRACE(name.toStdString());
        const size_t before = t.env.notifier.boxes.size();
        // 77 is a number no open would give here; finding it unchanged shows that a refused open
        // leaves the caller's variable alone.
        qint16 fno = 77;
        EXPECT_FALSE(t.w->openport(name, fno));
        EXPECT_EQ(fno, 77);
        ASSERT_EQ(t.env.notifier.boxes.size(), before + 1);
        EXPECT_EQ(t.env.notifier.boxes.back().prompt, QStringLiteral("連接埠無法使用:") + name);
        EXPECT_EQ(t.env.notifier.boxes.back().buttons, mb::OKOnly);
        EXPECT_EQ(t.env.notifier.boxes.back().title, os::programTitle());
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(t.env.path(QStringLiteral("no-such-device"))));
    // The bar-code writers take a port name and open it themselves, so a refused name makes the
    // whole call return false. This adds the fifth message box counted below: four names in the
    // loop, then this one.
    EXPECT_FALSE(t.w->BL_35X25(1, QStringLiteral("Tea"), QStringLiteral("30"), QStringLiteral("1"), path));
    EXPECT_FALSE(QFile::exists(path));
    // A refused port is reported in a box only and does not count as a logged error.
    EXPECT_TRUE(t.errorLog().isEmpty());

    // A good port afterwards works, in any letter case, numbered from 1.
    device(QStringLiteral("LPT1"));
    // The mapping was stored as LPT1 and is opened as lpt1. The numbers 1 and 2 also show that the
    // five refusals before used up none.
    qint16 first = 0, second = 0;
    ASSERT_TRUE(t.w->openport(QStringLiteral("lpt1"), first));
    ASSERT_TRUE(t.w->openport(QStringLiteral("COM9"), second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    t.w->CutLabel(first);
    // OpenDrawer must send nothing to either open port: LPT1 ends up with just the cut and COM9
    // stays empty.
    t.w->OpenDrawer(QStringLiteral("anything"));
    t.w->closeport(first);
    t.w->closeport(second);
    EXPECT_EQ(sent(QStringLiteral("LPT1")).toHex(' '), "1b 69");
    EXPECT_EQ(sent(QStringLiteral("COM9")), QByteArray());
    EXPECT_EQ(t.env.notifier.boxes.size(), 5u);
    EXPECT_TRUE(t.errorLog().isEmpty());
    EXPECT_EQ(nextNumber(), 1);
}

TEST_F(PortLabels, AFailingWriteIsTheWritersErrorAndTheBarCodePortIsClosed) {
    // On Linux /dev/full opens normally but fails each write with "no space left", so the error
    // arises in the writer and not in openport.
    mapTo(QStringLiteral("COM2"), QStringLiteral("/dev/full"));
    qint16 fno = 0;
    ASSERT_TRUE(t.w->openport(QStringLiteral("COM2"), fno));
    t.w->CutLabel(fno);
    EXPECT_FALSE(t.w->L90P35(1, "Tea", "30", "", "", fno, "", 1, 0, ""));
    EXPECT_FALSE(t.w->ARGP35(1, "Tea", "30", "", "", fno, "", 1, 0, ""));
    t.w->closeport(fno);
    // Writing to a closed number is an error too, which is why CutLabel is expected twice in the
    // log.
    t.w->CutLabel(fno);  // no longer open

    // These three open COM2 by name and must close it even when the write fails; the nextNumber()
    // check at the end would otherwise give more than 1.
    EXPECT_FALSE(t.w->BL_50X55(1, "Tea", "30", "1", "", "", "", "", "", "COM2"));
    EXPECT_FALSE(t.w->BL_40x25(1, "Tea", "30", "1", "COM2"));
    EXPECT_FALSE(t.w->BL_35X25(1, "Tea", "30", "1", "COM2"));
    const QString errors = t.errorLog();
    for (const char* name : {"frmL90_CutLabel", "frmL90_L90P35", "frmL90_ARGP35", "frmL90_BL_50X55",
                             "frmL90_BL_40x25", "frmL90_BL_35X25"})
        EXPECT_TRUE(errors.contains(QStringLiteral("(%1)").arg(QLatin1String(name)))) << name;
    EXPECT_EQ(errors.count(QStringLiteral("(frmL90_CutLabel)")), 2);
    // One box per failed call: CutLabel twice, L90P35, ARGP35 and the three BL writers make seven.
    EXPECT_EQ(t.env.notifier.boxes.size(), 7u);
    EXPECT_EQ(nextNumber(), 1);
}

// ---------------------------------------------------------------- bar-code labels

// One BL_50X55 label of "Pizza" at 80 in the shop "Deli".
QByteArray pizzaLabel(std::string_view barcode) {
    // Only the bar code varies between cases. The price is padded so that its line is 15 bytes
    // long: 12 spaces and "$80". The empty second ingredient still takes a line, and "egg" is
    // indented by 6 spaces, the byte width of "成份: ".
    return golden({"' _< Deli >_'", "0D0A", "1B2130 1C210C", "'Pizza'", "0D0A", "'            $80'", "0D0A",
                   "1B2100 1C2100 1B4501", "'成份: flour'", "0D0A", "0D0A", "'      egg'", "0D0A",
                   "'2024/12/15~2024/12/18'", "0D0A", "1D6863 1D7702 1D4802 1D6631", barcode, "00 0D0A", "1B4500",
                   "1C284C02004230"});
}

TEST_F(PortLabels, BL_50X55CutsEveryTenLabelsAndChoosesItsBarCode) {
    // CustName is a global that supplies the shop name in the label's heading, so its old value is
    // put back at the end for the tests that follow.
    const QString oldShop = CustName;
    CustName = QStringLiteral("Deli");
    device(QStringLiteral("LPT2"));
    struct Case {
        const char* what;
        int count;
        QString name, code;
        QByteArray label;
        // Copy numbers, counted from 1, that a cut follows.
        std::vector<int> cutsAfter;
    };
    const QByteArray code39 = pizzaLabel("1D6B04 '12345678901'");
    // A cut follows every tenth copy and the last one, but 20 copies get no extra third cut. In
    // the Chinese name 7 characters fill the first line; the next 4 take 8 bytes, so 4 spaces
    // bring the price line to 15 bytes again, and the twelfth character is dropped.
    const std::vector<Case> cases = {
        {"25 copies: three cuts", 25, "Pizza", "12345678901", code39, {10, 20, 25}},
        {"20 copies: two cuts", 20, "Pizza", "12345678901", code39, {10, 20}},
        {"no copy", 0, "Pizza", "12345678901", code39, {}},
        {"12-character code: CODABAR", 1, "Pizza", "123456789012", pizzaLabel("1D6B06 '123456789012'"), {1}},
        {"12 Chinese characters: cut to 11, split after 7",
         1,
         "牛肉麵排骨飯滷豬腳雞湯麵",
         "A1",
         golden({"' _< Deli >_'", "0D0A", "1B2130 1C210C", "A4FB A6D7 C4D1 B1C6 B0A9 B6BA BAB1", "0D0A",
                 "BDDE B87D C2FB B4F6", "'    $80'", "0D0A", "1B2100 1C2100 1B4501", "'成份: flour'", "0D0A", "0D0A",
                 "'      egg'", "0D0A", "'2024/12/15~2024/12/18'", "0D0A", "1D6863 1D7702 1D4802 1D6631",
                 "1D6B04 'A1' 00 0D0A", "1B4500", "1C284C02004230"}),
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSent(QStringLiteral("LPT2"));
        t.env.clock.sleeps.clear();
        ASSERT_TRUE(t.w->BL_50X55(c.count, c.name, "80", c.code, "flour", "", "egg", "2024/12/15", "2024/12/18",
                                  QStringLiteral("LPT2")));
        // 1B40 opens the job once, not each label, so with no copies it is all that is sent.
        QByteArray expected = golden({"1B40"});
        for (int i = 1; i <= c.count; ++i) {
            expected += c.label;
            if (std::find(c.cutsAfter.begin(), c.cutsAfter.end(), i) != c.cutsAfter.end()) expected += kCut;
        }
        EXPECT_EQ(sent(QStringLiteral("LPT2")).toHex(' '), expected.toHex(' '));
        // One sleep of 100 ms per job, whatever the count, even for no copies.
        EXPECT_EQ(t.env.clock.sleeps, std::vector<qint64>{100});
    }
    EXPECT_EQ(nextNumber(), 1);
    EXPECT_TRUE(t.env.notifier.boxes.empty());
    CustName = oldShop;
}

TEST_F(PortLabels, BL_40x25SplitsANameOver24BytesAndCutsOnceAtTheEnd) {
    device(QStringLiteral("COM3"));
    // The end of each label, the same whether or not the name was split.
    const QByteArray barcode = golden({"1D685A 1D7702 1D4800 1D6B04 'X9' 00", "1C284C02004230"});
    const QByteArray oneLine = golden({"A4FB A6D7 C4D1 B1C6 B0A9 B6BA BAB1 BDDE B87D C2FB B4F6 C4D1", "0D0A",
                                       "'                 $35'", "0D0A"}) +
                               barcode;
    struct Case {
        const char* what;
        int count;
        QString name;
        QByteArray expected;
    };
    // The limit is in bytes but the split is in characters: 12 Chinese characters are 24 bytes and
    // stay whole, one more letter makes 25 and moves to the price line. 1B4501 and 1B4500 enclose
    // the whole job here, not each label as in BL_50X55, and a job without copies is not cut.
    const std::vector<Case> cases = {
        {"24 bytes: one line", 1, "牛肉麵排骨飯滷豬腳雞湯麵", golden({"1B40 1B4501"}) + oneLine + golden({"1B4500 1B69"})},
        {"25 bytes: split after 12 characters",
         1,
         "牛肉麵排骨飯滷豬腳雞湯麵A",
         golden({"1B40 1B4501 A4FB A6D7 C4D1 B1C6 B0A9 B6BA BAB1 BDDE B87D C2FB B4F6 C4D1", "0D0A", "'A $35'",
                 "0D0A"}) +
             barcode + golden({"1B4500 1B69"})},
        {"25 copies: one cut", 25, "牛肉麵排骨飯滷豬腳雞湯麵",
         golden({"1B40 1B4501"}) + repeat(oneLine, 25) + golden({"1B4500 1B69"})},
        {"no copy", 0, "牛肉麵排骨飯滷豬腳雞湯麵", golden({"1B40 1B4501 1B4500"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSent(QStringLiteral("COM3"));
        ASSERT_TRUE(t.w->BL_40x25(c.count, c.name, "35", "X9", QStringLiteral("COM3")));
        EXPECT_EQ(sent(QStringLiteral("COM3")).toHex(' '), c.expected.toHex(' '));
    }
    EXPECT_EQ(nextNumber(), 1);
}

TEST_F(PortLabels, BL_35X25WrapsTheNameInBracketsOverTwoLines) {
    device(QStringLiteral("COM4"));
    struct Case {
        const char* what;
        QString name;
        QByteArray lines;
    };
    // Nine characters still fit with both brackets on the first line. Of twelve, nine follow "<"
    // and three move down; their 6 bytes are padded to 10 before ">" and the price.
    const std::vector<Case> cases = {
        {"9 characters", "ABCDEFGHI", golden({"'<ABCDEFGHI>'", "0D0A", "'          $50'", "0D0A"})},
        {"12 characters",
         "牛肉麵排骨飯滷豬腳雞湯麵",
         golden({"'<' A4FB A6D7 C4D1 B1C6 B0A9 B6BA BAB1 BDDE B87D", "0D0A", "C2FB B4F6 C4D1", "'    > $50'", "0D0A"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSent(QStringLiteral("COM4"));
        t.env.clock.sleeps.clear();
        // The clock's counter keeps running across cases, so the difference is what this call
        // added.
        const int pumps = t.env.clock.doEventsCalls;
        ASSERT_TRUE(t.w->BL_35X25(1, c.name, "50", "777", QStringLiteral("COM4")));
        const QByteArray expected = golden({"1B40 1B3300 1B40"}) + c.lines +
                                    golden({"1D685A 1D7702 1D4802 1D6B04 '777' 00", "1C284C02004230", "1B69"});
        EXPECT_EQ(sent(QStringLiteral("COM4")).toHex(' '), expected.toHex(' '));
        EXPECT_EQ(t.env.clock.sleeps, std::vector<qint64>{500});
        EXPECT_EQ(t.env.clock.doEventsCalls - pumps, 2);
    }
}

// ---------------------------------------------------------------- text labels

class TextLabels : public PortLabels {
protected:
    // The text writers take the number of a port that is already open, unlike the bar-code
    // writers, so COM1 is opened here and stays open through the test.
    void SetUp() override {
        PortLabels::SetUp();
        device(QStringLiteral("COM1"));
        ASSERT_TRUE(t.w->openport(QStringLiteral("COM1"), fno));
    }
    qint16 fno = 0;
};

TEST_F(TextLabels, L90P35WritesHeadNameRemarkPriceAndFoot) {
    struct Case {
        const char* what;
        QString name, cap, remark, checkNo, tblName, slipRemark1;
        int printCount, total;
        QByteArray label;
    };
    const QByteArray dashes = golden({"'--------------------'", "0D0A"});
    // With 4 labels already printed, the first of this call is 5 of 12. The name breaks at byte
    // 18: after 17 letters the next character would be halved, so "?" ends the first line and the
    // whole character starts the second. A 40-byte name is over 36 and is cut to 14 characters,
    // set as 9 and 5. The foot is the shop remark, or the table in brackets when there is none.
    const std::vector<Case> cases = {
        {"no table, no check number", "Tea", "", "", "", "", "", 0, 1,
         golden({"' 單號.'", "0D0A"}) + dashes +
             golden({"'  Tea'", "0D0A", "'  '", "0D0A", "'  '", "0D0A", "'                $30'", "0D0A",
                     "'                  []'", "0D0A"})},
        {"table, check number, caption, shop remark", "Tea", "大", "少冰", "123", "A5", "謝謝光臨", 4, 12,
         golden({"'A5-123  數.5/12'", "0D0A"}) + dashes +
             golden({"'  Tea-大'", "0D0A", "'  '", "0D0A", "'  少冰'", "0D0A", "'                $30'", "0D0A",
                     "'            謝謝光臨'", "0D0A"})},
        {"a double-byte character across byte 18", "ABCDEFGHIJKLMNOPQ牛肉", "", "", "", "A5", "", 0, 1,
         golden({"'A5-'", "0D0A"}) + dashes +
             golden({"'  ABCDEFGHIJKLMNOPQ?'", "0D0A", "'  ' A4FB A6D7", "0D0A", "'  '", "0D0A",
                     "'                $30'", "0D0A", "'                [A5]'", "0D0A"})},
        {"over 36 bytes: 14 characters", "牛肉麵排骨飯滷豬腳雞湯麵牛肉麵排骨飯滷豬", "", "", "", "", "", 0, 1,
         golden({"' 單號.'", "0D0A"}) + dashes +
             golden({"'  ' A4FB A6D7 C4D1 B1C6 B0A9 B6BA BAB1 BDDE B87D", "0D0A", "'  ' C2FB B4F6 C4D1 A4FB A6D7",
                     "0D0A", "'  '", "0D0A", "'                $30'", "0D0A", "'                  []'", "0D0A"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.exec("DELETE FROM xxPARAM");
        // Stored with a space on either side to show that the remark is trimmed when read; the
        // settings check below expects it bare.
        if (!c.slipRemark1.isEmpty()) t.param("SlipRemark1", " " + c.slipRemark1 + " ");
        clearSent(QStringLiteral("COM1"));
        t.env.clock.sleeps.clear();
        ASSERT_TRUE(t.w->L90P35(1, c.name, "30", c.cap, c.remark, fno, c.checkNo, c.total, c.printCount, c.tblName));
        const QByteArray expected = golden({"1B40 1B3300"}) + c.label + kFeed;
        EXPECT_EQ(sent(QStringLiteral("COM1")).toHex(' '), expected.toHex(' '));
        EXPECT_EQ(t.w->settings().SlipRemark1, c.slipRemark1);
        EXPECT_EQ(t.env.clock.sleeps, std::vector<qint64>{500});
    }
    EXPECT_TRUE(t.env.notifier.boxes.empty());
}

TEST_F(TextLabels, L90P35PausesTenSecondsAfterLabelThirtyOnly) {
    std::vector<qsizetype> labelsAtSleep;
    // Runs at each sleep and notes how many complete labels the port had received by then, which
    // fixes where in the stream the pause falls.
    t.env.clock.onSleep = [&] { labelsAtSleep.push_back(sent(QStringLiteral("COM1")).count(kFeed)); };
    // 28 labels came before, so these five are numbers 29 to 33. The 500 ms sleep comes before any
    // label, and the ten of 1000 ms come once two are out, that is after number 30.
    ASSERT_TRUE(t.w->L90P35(5, "Tea", "30", "", "", fno, "9", 40, 28, ""));
    std::vector<qint64> expectedSleeps{500};
    expectedSleeps.insert(expectedSleeps.end(), 10, 1000);
    EXPECT_EQ(t.env.clock.sleeps, expectedSleeps);
    std::vector<qsizetype> expectedLabels{0};
    expectedLabels.insert(expectedLabels.end(), 10, 2);
    EXPECT_EQ(labelsAtSleep, expectedLabels);
    const QString stream = text::fromAnsi(sent(QStringLiteral("COM1")));
    for (int n = 29; n <= 33; ++n) EXPECT_TRUE(stream.contains(QStringLiteral(" 單號.9  數.%1/40").arg(n))) << n;
    EXPECT_EQ(gMsg, QStringLiteral("處理標籤數太多, 需暫停送單"));

    t.env.clock.sleeps.clear();
    ASSERT_TRUE(t.w->L90P35(1, "Tea", "30", "", "", fno, "9", 200, 119, ""));  // label 120: no pause
    EXPECT_EQ(t.env.clock.sleeps, std::vector<qint64>{500});
}

// Records of the PPLA stream, CR removed, decoded.
QStringList records(const QByteArray& stream) {
    QStringList out = text::fromAnsi(stream).split(u'\r');
    // Each record ends in CR, so the split leaves an empty string at the end. Dropping it makes
    // the size the number of records, and 0 for an empty stream.
    if (!out.isEmpty() && out.back().isEmpty()) out.pop_back();
    return out;
}

TEST_F(TextLabels, ARGP35WritesOneLabelFormatPerCopy) {
    t.param("SlipRemark1", "謝謝光臨");
    ASSERT_TRUE(t.w->ARGP35(1, "Tea", "30", "", "少冰", fno, "123", 1, 0, "A5"));
    // Each text record is a 15-character prefix followed by its text, so the check number's record
    // ends in "123" after a prefix that itself ends in 0.
    const QByteArray expected =
        golden({"02 'KI<0' 0D 02 'L' 0D 'D11' 0D", "'1200000008501151/1' 0D", "'120000000850010[18:05]' 0D",
                "'1;0005000850070123' 0D", "'120000000780010----------------------' 0D", "'1;0005000680010Tea' 0D",
                "'1;0005000530010' 0D", "'1;0005000380010口味:少冰  ' 0D", "'1;0005000250010       ' 0D",
                "'12220000040009530' 0D", "'1;0005000100010謝謝光臨' 0D", "'PE' 0D 'H15' 0D 'E' 0D"});
    EXPECT_EQ(sent(QStringLiteral("COM1")).toHex(' '), expected.toHex(' '));
    EXPECT_TRUE(t.env.clock.sleeps.empty());
}

TEST_F(TextLabels, ARGP35RecordsFollowTheArguments) {
    struct Case {
        const char* what;
        int count;
        QString name, remark, checkNo, slipRemark1;
        int printCount, total;
        std::vector<std::pair<int, QString>> expected;  // record index (from 0) and text, per copy
        int recordsPerCopy;
    };
    // Without a check number its record is left out, so later ones move up by one. In the two-copy
    // case index 19 is record 3 of the second copy, 16 + 3. The remark is padded to 13 bytes, then
    // split after 4 characters: four Chinese characters take 8 bytes and leave 5 spaces for the
    // second record, an empty remark leaves 9.
    const std::vector<Case> cases = {
        {"no check number: 15 records", 1, "Tea", "", "", "x", 0, 1, {{5, "120000000780010----------------------"}}, 15},
        {"running count 5/9 then 6/9", 2, "Tea", "", "1", "x", 4, 9,
         {{3, "1200000008501155/9"}, {19, "1200000008501156/9"}}, 16},
        {"20 ASCII characters", 1, "ABCDEFGHIJKLMNOPQRST", "", "1", "x", 0, 1,
         {{7, "1;0005000680010ABCDEFGHI"}, {8, "1;0005000530010JKLMNOPQRST"}}, 16},
        {"20 Chinese characters: 14", 1, "牛肉麵排骨飯滷豬腳雞湯麵牛肉麵排骨飯滷豬", "", "1", "x", 0, 1,
         {{7, "1;0005000680010牛肉麵排骨飯滷豬腳"}, {8, "1;0005000530010雞湯麵牛肉"}}, 16},
        {"4-character remark", 1, "Tea", "去冰少糖", "1", "x", 0, 1,
         {{9, "1;0005000380010口味:去冰少糖"}, {10, "1;0005000250010     "}}, 16},
        {"empty remark", 1, "Tea", "", "1", "x", 0, 1,
         {{9, "1;0005000380010口味:    "}, {10, "1;0005000250010         "}}, 16},
        {"empty shop remark", 1, "Tea", "", "1", "", 0, 1, {{12, "1;0005000100010"}}, 16},
        {"no copy", 0, "Tea", "", "1", "x", 0, 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.exec("DELETE FROM xxPARAM");
        t.param("SlipRemark1", c.slipRemark1);
        clearSent(QStringLiteral("COM1"));
        ASSERT_TRUE(t.w->ARGP35(c.count, c.name, "30", "", c.remark, fno, c.checkNo, c.total, c.printCount, "A5"));
        const QStringList r = records(sent(QStringLiteral("COM1")));
        // Must stop the test on a mismatch, since the indexes below would run past the end of a
        // shorter list.
        ASSERT_EQ(r.size(), c.count * c.recordsPerCopy);
        for (const auto& [index, textWanted] : c.expected) EXPECT_EQ(r[index], textWanted) << index;
    }
}

TEST_F(TextLabels, ControlCharactersInTheDataNeverReachThePort) {
    // CR ends a PPLA record, so one inside the data would break the label apart. It becomes a
    // space and the other control characters are dropped, leaving "a bcde".
    const QString remark = QStringLiteral("a\rb") + QChar(2) + u'c' + QChar(0x1B) + u'd' + QChar(0) + u'e';
    ASSERT_TRUE(t.w->ARGP35(1, "Tea", "30", "", remark, fno, "", 1, 0, ""));
    const QStringList r = records(sent(QStringLiteral("COM1")));
    // 15 because the check number is empty, which puts the remark at indexes 8 and 9.
    ASSERT_EQ(r.size(), 15);
    EXPECT_EQ(r[8], QStringLiteral("1;0005000380010口味:a bc"));
    EXPECT_EQ(r[9], QStringLiteral("1;0005000250010de       "));

    clearSent(QStringLiteral("COM1"));
    ASSERT_TRUE(t.w->L90P35(1, "Tea", "30", "", remark, fno, "", 1, 0, ""));
    EXPECT_TRUE(sent(QStringLiteral("COM1")).contains(golden({"'  a bcde'", "0D0A"})));

    device(QStringLiteral("COM5"));
    // The bar code's data ends at a 00 byte, so a null inside the code would cut it short; it is
    // dropped, and the CR becomes a space.
    ASSERT_TRUE(t.w->BL_35X25(1, "Tea", "30", QStringLiteral("12") + QChar(0) + QStringLiteral("3\r"),
                              QStringLiteral("COM5")));
    EXPECT_TRUE(sent(QStringLiteral("COM5")).contains(golden({"1D6B04 '123 ' 00 1C284C02004230"})));
}

}  // namespace
