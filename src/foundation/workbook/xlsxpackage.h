#pragma once
// A workbook file as the zip package it is: its parts read by name
// (compared without regard to case, as part names are); a copy of the
// package in which some parts are written anew while every other entry is
// copied raw, its name and comment bytes (in whatever code page they are),
// compressed bytes, CRC, sizes and flags unchanged (a part written anew
// keeps the name encoding of the entry it replaces); and a new package
// written from its parts.

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class QuaZip;

namespace kp::xlsx {

// Writes the content of one part to the device it is given.
using PartWriter = std::function<void(QIODevice& entry)>;

class Package {
public:
    // Raises UnreadableWorkbook when the file cannot be read or is no zip.
    explicit Package(const QString& path);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool contains(const QString& part) const;
    // The part's bytes; raises UnreadableWorkbook when it is missing or
    // damaged.
    QByteArray read(const QString& part);

    // Writes the package as a zip to `out` (left open), the entries in
    // their order, the parts named in `replaced` (keys in lower case)
    // through their writers. Raises UnreadableWorkbook when an entry cannot
    // be read, kp::Error when writing fails.
    void copyTo(QIODevice& out, const std::map<QString, PartWriter>& replaced);

private:
    QString path_;
    std::unique_ptr<QuaZip> zip_;
    // Lower-case part name → the entry's own name.
    std::map<QString, QString> entries_;
};

// Writes `bytes` to an entry a PartWriter was given. Raises kp::Error when
// it fails, naming the system's reason where the zip's file gives one.
void writeToEntry(QIODevice& entry, const QByteArray& bytes);

// Writes a new package of the parts, in their order, to `out` (left open).
// Raises kp::Error when writing fails.
void writePackage(QIODevice& out, const std::vector<std::pair<QString, PartWriter>>& parts);

}  // namespace kp::xlsx
