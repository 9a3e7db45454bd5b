#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace update {

// One program file of a package, at its path relative to the program's folder.
struct PackageEntry {
    QString path; // '/' separated, no "..", not absolute
    QByteArray contents;
    bool executable = false;
};

// The package: the program's files in one blob. A header line, then for every file a line
// "dosya <size> <x|-> <path>" followed by exactly <size> bytes: the file compressed with zlib
// (qCompress), "x" marking a program to be made executable.
namespace package {

QByteArray write(const QList<PackageEntry>& entries);
// Empty for a malformed package or one with a path that would leave the program's folder.
std::optional<QList<PackageEntry>> read(const QByteArray& blob);
// True for a relative path that stays inside the folder it is taken from.
bool isSafePath(const QString& path);

} // namespace package

} // namespace update
