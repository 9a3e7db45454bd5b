/*
 * Reads an INI file into a list of Line records, one per physical line, each keeping its original
 * text plus the section name or key when it has one. load() picks the encoding from the leading
 * bytes and the line ending from the first break, then parse() fills m_lines. value, setValue,
 * removeKey, sections and keys then work by index on that list, where a section is the lines
 * between its header and the next header. save() joins every line's text with the remembered
 * ending, encodes it as the file was read, and replaces the file in one commit.
 */
#include "inifile.h"

#include "windows1254.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace core {
namespace {

// Section and key names compare without case, so [Main] and [MAIN] name the same section.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Only the first character counts, because callers pass the row already trimmed.
bool isComment(const QString& trimmed) {
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Both ends must carry the same kind of quote and at least two characters are needed: "'x'" gives
// x, while a lone quote stays as it is.
QString stripQuotes(const QString& value) {
    // GetPrivateProfileString drops one pair of enclosing quotes.
    if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                              (value.startsWith(u'\'') && value.endsWith(u'\''))))
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path)) {}

bool IniFile::load() {
    // Reset first, so a failed or missing read never leaves the previous contents or encoding
    // behind.
    m_lines.clear();
    m_encoding = Encoding::Utf8;
    QFileInfo info(m_path);
    // A missing file loads as empty UTF-8, and m_lineEnding keeps whatever it holds, which is CRLF
    // for a fresh object.
    if (!info.exists())
        return true;
    QFile file(m_path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open still counts as unreadable, so a half-read file is
    // never parsed.
    if (file.error() != QFileDevice::NoError)
        return false;

    QString text;
    // The byte order mark is cut from the text and remembered in m_encoding, so save() writes it
    // back.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16Le;
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        text = decoder(bytes.mid(2));
    } else {
        // Without a mark the bytes are tried as UTF-8; any invalid sequence makes the whole file
        // Windows-1254, decoded again from the raw bytes.
        QStringDecoder decoder(QStringDecoder::Utf8);
        text = decoder(bytes);
        if (decoder.hasError()) {
            m_encoding = Encoding::Windows1254;
            text = decodeWindows1254(bytes);
        }
    }
    // The first line break decides the ending for the whole file: "a\r\nb\n" gives CRLF. A file
    // with no break at all keeps the current m_lineEnding.
    const qsizetype firstBreak = text.indexOf(u'\n');
    if (firstBreak >= 0)
        m_lineEnding = (firstBreak > 0 && text.at(firstBreak - 1) == u'\r') ? QStringLiteral("\r\n")
                                                                            : QStringLiteral("\n");
    parse(text);
    return true;
}

void IniFile::parse(const QString& text) {
    // Splitting "a\nb\n" gives "a", "b" and ""; the empty last piece only marks the final break,
    // so dropping it keeps each save from adding a blank line.
    QStringList rows = text.split(u'\n');
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    for (QString row : rows) {
        // The CR of a CRLF ending stays on each piece after the split on LF, so it is chopped
        // here.
        if (row.endsWith(u'\r'))
            row.chop(1);
        Line line;
        line.text = row;
        const QString trimmed = row.trimmed();
        // A header without ']' still counts and takes the rest of the line as its name: "[Main"
        // names Main. Anything after ']' is ignored.
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            line.isSection = true;
            line.section = (close > 0 ? trimmed.mid(1, close - 1) : trimmed.mid(1)).trimmed();
        } else if (!trimmed.isEmpty() && !isComment(trimmed)) {
            const qsizetype eq = trimmed.indexOf(u'=');
            // eq > 0 leaves lines that start with '=' or lack '=' without a key, so lookups skip
            // them while save() still writes them back.
            if (eq > 0)
                line.key = trimmed.left(eq).trimmed();
        }
        m_lines.push_back(std::move(line));
    }
}

// Returns the first matching header, so a later duplicate section is never read or written.
int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        if (m_lines[i].isSection && sameName(m_lines[i].section, section))
            return i;
    }
    return -1;
}

// Returns the index of the next header, or m_lines.size() for the last section: one past the
// section's last line.
int IniFile::sectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    while (i < static_cast<int>(m_lines.size()) && !m_lines[i].isSection)
        ++i;
    return i;
}

// Searches only inside the section and returns the first match, so duplicate keys resolve to the
// earliest one.
int IniFile::findKey(int sectionLine, const QString& key) const {
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        if (!m_lines[i].key.isEmpty() && sameName(m_lines[i].key, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    const QString& text = m_lines[k].text;
    // The value is everything after the first '=': "a = b=c" gives "b=c". Surrounding blanks go
    // first, then one pair of quotes.
    return stripQuotes(text.mid(text.indexOf(u'=') + 1).trimmed());
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const auto hasBreak = [](const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); };
    if (hasBreak(section) || hasBreak(key) || hasBreak(value))
        return false;
    Line line;
    line.key = key;
    line.text = key + u'=' + value;
    int s = findSection(section);
    // A new section is appended at the end of the file, its header followed by the key.
    if (s < 0) {
        Line header;
        header.isSection = true;
        header.section = section;
        header.text = u'[' + section + u']';
        m_lines.push_back(header);
        m_lines.push_back(std::move(line));
        return true;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        // The key keeps the spelling already in the file, so writing NAME over "Name=x" leaves
        // "Name=" in place, and the old line's spacing becomes plain key=value.
        line.key = m_lines[k].key;
        line.text = m_lines[k].key + u'=' + value;
        m_lines[k] = std::move(line);
        return true;
    }
    // After the last non-blank line of the section, so a blank separator line stays a separator.
    int insertAt = sectionEnd(s);
    // Example: header at 3, keys at 4 and 5, a blank at 6, next header at 7. sectionEnd gives 7,
    // the loop backs up to 6, so the new key lands at 6 and the blank stays before the next
    // header.
    while (insertAt > s + 1 && m_lines[insertAt - 1].text.trimmed().isEmpty())
        --insertAt;
    m_lines.insert(m_lines.begin() + insertAt, std::move(line));
    return true;
}

bool IniFile::removeKey(const QString& section, const QString& key) {
    const int s = findSection(section);
    // Only the first match is erased; a duplicate of the key further down the section then becomes
    // the one value() finds.
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return false;
    m_lines.erase(m_lines.begin() + k);
    return true;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& line : m_lines) {
        // Duplicate headers are each listed, in file order.
        if (line.isSection)
            out << line.section;
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    const int s = findSection(section);
    if (s < 0)
        return out;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        // Duplicate keys are listed each time they occur, though value() reads only the first.
        if (!m_lines[i].key.isEmpty())
            out << m_lines[i].key;
    }
    return out;
}

bool IniFile::save() const {
    QString text;
    // Every line, the last included, gets the ending, so a file read without a final break gains
    // one on save.
    for (const Line& line : m_lines)
        text += line.text + m_lineEnding;

    QByteArray bytes;
    switch (m_encoding) {
    case Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    case Encoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF" + text.toUtf8());
        break;
    case Encoding::Utf16Le: {
        QStringEncoder encoder(QStringEncoder::Utf16LE);
        bytes = QByteArray("\xFF\xFE" + QByteArray(encoder(text)));
        break;
    }
    case Encoding::Windows1254:
        // Text the code page cannot hold goes out as UTF-8 with a mark, which load() recognises on
        // the next read; m_encoding itself stays Windows1254 because save() is const.
        bytes = isRepresentableInWindows1254(text) ? encodeWindows1254(text)
                                                   : QByteArray("\xEF\xBB\xBF" + text.toUtf8());
        break;
    }

    // Unbuffered, so a write that stops part way (a full disk) shows in write()'s count instead of
    // going unnoticed in commit()'s flush.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A short write returns without commit(), so QSaveFile discards its temporary file and the old
    // file stays as it was.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace core
