#pragma once
// The byte layouts of the direct serial path, in one table: the per-item
// slip (`item`) and the sample slip (`sample`) for impact receipt printers
// of the Epson TM-U210 kind, and the status request after each of them.
// Texts go out in code page 950; CR LF is 0D 0A. Each entry is one write to
// the port.
//
// | entry | item slip                               | sample slip                             | effect                         |
// |-------|-----------------------------------------|-----------------------------------------|--------------------------------|
// |  1    | 1B 61 00                                 | 1B 61 00                                | ESC a 0: left justification    |
// |  2    | 1C 21 0C                                 | 1C 21 08                                | FS !: Chinese double width and |
// |       |                                          |                                         | height (item), height (sample) |
// |  3    | 1B 21 30                                 | 1B 21 30                                | ESC !: double height and width |
// |  4    | "   [" code "]"                          | "     [" code "]"                       | order line                     |
// |  5, 6 | 1B 21 00, 1C 21 00                       | the same                                | normal size                    |
// |  7    | "點單時間:" time "   印單時間: " mm:ss    | "點單時間: " time "     印單時間: " mm:ss | time line                      |
// |  8    | "檢查流水號: " serial                    | the same                                | serial line                    |
// |  9,10 | 1B 21 00, 1C 21 00                       | the same                                | normal size                    |
// | 11    | "  "                                     | the same                                | a line of two blanks           |
// | 12,13 | 1C 21 0C, 1B 21 30                       | 1C 21 08, 1B 21 30                      | double size as entries 2, 3    |
// | 14    | "  項次-" item number                    | "       項次 - " item number            | item number line               |
// | 15,16 | 1B 21 00, 1C 21 00                       | the same                                | normal size                    |
// | 17    | 32 × "-"                                 | the same                                | rule                           |
// | 18,19 | 1C 21 0C, 1B 21 30                       | 1C 21 08, 1B 21 30                      | double size as entries 2, 3    |
// | 20    | name fitted to 20 bytes                  | name as it is                           | name line                      |
// | 21    | remark: "      " remark " x" quantity    | remark: the same                        | quantity line, double size     |
// |       | none: "     " " X" quantity              | none: not written                       |                                |
// | 22,23 | 1B 21 00, 1C 21 00                       | the same                                | normal size                    |
// | 24    | 32 × "-"                                 | the same                                | rule                           |
// | 25    | 1B 64 0A                                 | the same                                | ESC d 10: print, feed 10 lines |
// | 26    | 1B 69 01                                 | the same                                | ESC i: partial cut (and 01)    |
// | then  | statusBackAll(): 1D 61 FF                | the same                                | GS a 255: automatic status     |
// |       |                                          |                                         | back; four status bytes reply  |
//
// Every text line ends in CR LF. The data texts (order code, times, serial
// and item numbers, name, remark) lose their control characters before they
// are cut or encoded, so data never reaches the printer as a command; a
// character code page 950 lacks goes out as "?". The name is the item name,
// then "-" and the caption when there is one.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTime>

namespace kp::service {

// One order item as the slips print it; the numbers as their texts.
struct SerialSlipItem {
    QString serialNo;
    QString orderCode;
    QString orderTime;
    QString itemNo;
    QString itemName;
    QString caption;
    double quantity = 0;
    QString remark;

    // The same item with every text safe for the printer's byte stream.
    SerialSlipItem rawSafe() const;
    // The item name, then "-" and the caption when there is one.
    QString nameText() const;
    // The quantity as a plain decimal number (2, not 2.0).
    QString quantityText() const;
};

enum class SerialSlipLayout { Item, Sample };

// The entries 1 to 26 (the sample without entry 21 when it has no remark)
// of `item` made safe; `printedAt` is shown as minutes and seconds.
QList<QByteArray> serialSlip(SerialSlipLayout layout, const SerialSlipItem& item, const QTime& printedAt);

// GS a 255: the printer sends its four status bytes back.
QByteArray statusBackAll();

}  // namespace kp::service
