#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace core {

// An INI file read and written the way Windows programs do: sections and keys are matched without
// regard to case, the first of duplicate sections or keys wins, a value is everything after the
// first '=' (so it keeps further '=' and ',' characters), lines starting with ';' or '#' are comments,
// CRLF and LF both work. The layout of the file (comments, order, line endings) survives a write.
//
// Encoding: a file with a UTF-8 or UTF-16 byte order mark, or whose bytes are valid UTF-8, is read as
// such; anything else is Windows-1254, the Turkish ANSI code page. A write keeps the encoding the file
// had, except that text the code page cannot hold turns the file into UTF-8 with a byte order mark.
// New files are UTF-8 without a byte order mark, with CRLF line endings.
class IniFile {
public:
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Windows1254 };

    explicit IniFile(QString path);

    // False when the file exists but cannot be read. A missing file is an empty, readable file.
    bool load();

    std::optional<QString> value(const QString& section, const QString& key) const;
    // False, and nothing changed, when the section, key or value holds a line break: the file has one
    // line per key, so a break would turn the rest of the value into lines of their own on the next read.
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);

    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Atomic: the old file stays whole when the write fails.
    bool save() const;

    const QString& path() const { return m_path; }
    Encoding encoding() const { return m_encoding; }

private:
    struct Line {
        QString text;
        QString section; // for section headers: the name; empty otherwise
        QString key;     // for key lines: the trimmed key; empty otherwise
        bool isSection = false;
    };

    void parse(const QString& text);
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    int sectionEnd(int sectionLine) const;

    QString m_path;
    std::vector<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    QString m_lineEnding = QStringLiteral("\r\n");
};

} // namespace core
