/*
 * Packs a ResultSet column by column into compact storage and reads cells back as the ResultSet
 * would read them. encode looks at each column's cell types. A column of one type, NULLs aside,
 * becomes fixed-width integers, whole hundredths, raw doubles, a string dictionary, or UTF-8 or
 * byte runs with offsets, with a bitmap for NULLs; a column of all NULLs keeps nothing, and any
 * other column keeps its QVariants as Generic. buildIndex fills an open-addressing table of
 * case-folded column names that columnIndex probes, and bytes estimates the memory held.
 */
#include "compactresult.h"

#include <QHash>
#include <QLocale>
#include <QMetaType>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace core::db {

namespace {

// Text of a double as the ResultSet writes it.
QString numberText(double value) {
    // Shortest text that reads back to the same double: 3.0 gives "3" and 0.1 gives "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Compared by bits, -0.0 differs from 0.0, so a column holding -0.0 is never packed as whole
// numbers that would read back as 0.0.
bool sameBits(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Smallest signed width holding the whole range: low -5 and high 300 give 2 bytes.
quint8 widthFor(qint64 low, qint64 high) {
    if (low >= std::numeric_limits<qint8>::min() && high <= std::numeric_limits<qint8>::max())
        return 1;
    if (low >= std::numeric_limits<qint16>::min() && high <= std::numeric_limits<qint16>::max())
        return 2;
    if (low >= std::numeric_limits<qint32>::min() && high <= std::numeric_limits<qint32>::max())
        return 4;
    return 8;
}

void storeFixed(std::vector<char>& out, quint8 width, const std::vector<qint64>& values) {
    // Every slot starts zeroed. The narrowing casts below keep each value because the width came
    // from widthFor over these same values, and NULL rows hold 0, which fits any width.
    out.assign(values.size() * width, 0);
    char* at = out.data();
    for (qint64 v : values) {
        switch (width) {
        case 1: {
            const qint8 n = qint8(v);
            std::memcpy(at, &n, 1);
            break;
        }
        case 2: {
            const qint16 n = qint16(v);
            std::memcpy(at, &n, 2);
            break;
        }
        case 4: {
            const qint32 n = qint32(v);
            std::memcpy(at, &n, 4);
            break;
        }
        default:
            std::memcpy(at, &v, 8);
        }
        at += width;
    }
}

// Counted by capacity, not size: an empty string with capacity 0 counts nothing, and capacity 10
// gives 11 * 2 + 16 = 38 bytes.
size_t stringBytes(const QString& s) {
    // The characters, the closing zero and the shared header.
    return s.capacity() ? size_t(s.capacity() + 1) * sizeof(QChar) + 16 : 0;
}

size_t variantBytes(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::QString:
        return stringBytes(v.toString());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return bytes.capacity() ? size_t(bytes.capacity()) + 1 + 16 : 0;
    }
    default: {
        // Values larger than the variant's own room live on the heap behind a small header.
        const qsizetype size = v.metaType().sizeOf();
        // A value of at most three pointers' size is counted as held inside the QVariant itself.
        return size > qsizetype(3 * sizeof(void*)) ? size_t(size) + 16 : 0;
    }
    }
}

// Generic cells read as the ResultSet reads the cell they came from.
double variantNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0.0;
    case QMetaType::QString:
        // Text is trimmed and parsed; text that is not a number reads as 0.
        return v.toString().trimmed().toDouble();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray()).trimmed().toDouble();
    default:
        return Field(v).asFloat();
    }
}

QString variantText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return Field(v).asString();
    }
}

inline char16_t fold(QChar c) {
    // ASCII letters are folded directly; other characters go through QChar::toUpper, one UTF-16
    // unit at a time.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= 'a' && u <= 'z' ? char16_t(u - ('a' - 'A')) : u;
    return c.toUpper().unicode();
}

size_t foldedHash(QStringView name) {
    // The 64-bit FNV-1a offset basis and prime; the final shift mixes high bits into the low bits
    // that the table mask keeps.
    quint64 h = 1469598103934665603ull;
    for (QChar c : name) {
        h ^= fold(c);
        h *= 1099511628211ull;
    }
    return size_t(h ^ (h >> 29));
}

bool foldedEqual(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

bool isAscii(QStringView name) {
    for (QChar c : name)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace

CompactResult::CompactResult(const ResultSet& rows)
    : m_rowCount(rows.rowCount())
    , m_columns(rows.columns()) {
    m_data.reserve(size_t(m_columns.size()));
    for (int c = 0; c < int(m_columns.size()); ++c)
        m_data.push_back(encode(rows, c));
    buildIndex();
}

CompactResult::Column CompactResult::encode(const ResultSet& rows, int column) {
    const int rowCount = rows.rowCount();
    std::vector<QVariant> values(static_cast<size_t>(rowCount));
    int typeId = QMetaType::UnknownType;
    bool mixed = false;
    bool anyNull = false;
    for (int r = 0; r < rowCount; ++r) {
        QVariant v = rows.at(r, column);
        // A null QVariant that still has a type marks the column mixed, so it stays Generic and
        // keeps that typed null; only untyped NULLs go into a bitmap.
        if (v.isNull()) {
            // NULL cells read as QVariant() whatever they held.
            if (v.isValid())
                mixed = true;
            anyNull = true;
        } else if (typeId == QMetaType::UnknownType) {
            typeId = v.typeId();
        } else if (v.typeId() != typeId) {
            mixed = true;
        }
        values[size_t(r)] = std::move(v);
    }

    Column out;
    // No typed value and no typed null means every cell is an untyped NULL, or there are no rows,
    // and the default Column is returned.
    if (typeId == QMetaType::UnknownType && !mixed)
        return out; // every cell NULL
    if (!mixed) {
        if (anyNull) {
            // Bit r & 7 of byte r >> 3 marks row r: row 10 is bit 2 of byte 1.
            out.nulls.assign((size_t(rowCount) + 7) / 8, 0);
            for (size_t r = 0; r < values.size(); ++r)
                if (!values[r].isValid())
                    out.nulls[r >> 3] |= quint8(1u << (r & 7));
        }
        bool done = false;
        switch (typeId) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double:
            done = encodeNumbers(out, values, typeId);
            break;
        case QMetaType::QString:
            done = encodeText(out, values);
            break;
        case QMetaType::QByteArray:
            done = encodeBytes(out, values, Encoding::Blob);
            break;
        default:
            break;
        }
        // Types not listed, such as dates, and text or bytes past the 32-bit offset range fall
        // through to Generic.
        if (done)
            return out;
    }
    // The column is reset so no partial encoding or null bitmap survives next to the cells.
    out = Column();
    out.encoding = Encoding::Generic;
    out.cells = std::move(values);
    return out;
}

bool CompactResult::encodeNumbers(Column& out, const std::vector<QVariant>& values, int typeId) {
    out.typeId = typeId;
    std::vector<qint64> whole(values.size(), 0);
    qint64 low = 0;
    qint64 high = 0;
    bool first = true;
    auto note = [&](qint64 k) {
        low = first ? k : qMin(low, k);
        high = first ? k : qMax(high, k);
        first = false;
    };

    // Int and LongLong columns pack exactly; NULL rows hold 0 and are left out of low and high.
    if (typeId != QMetaType::Double) {
        for (size_t r = 0; r < values.size(); ++r) {
            if (!values[r].isValid())
                continue;
            whole[r] = values[r].toLongLong();
            note(whole[r]);
        }
        out.encoding = Encoding::Integer;
        out.width = widthFor(low, high);
        storeFixed(out.fixed, out.width, whole);
        return true;
    }

    // Doubles: as whole numbers, else as whole hundredths, when every value reads back bit for bit.
    for (const Encoding encoding : {Encoding::Integer, Encoding::Hundredths}) {
        const double scale = encoding == Encoding::Integer ? 1.0 : 100.0;
        // The limits keep the conversions to qint64 in range; hundredths are also held to the
        // 32-bit range.
        const double limit = encoding == Encoding::Integer ? 9.2e18 : 2147483647.0;
        bool fits = true;
        // Each pass starts its own range.
        first = true;
        for (size_t r = 0; r < values.size() && fits; ++r) {
            if (!values[r].isValid())
                continue;
            const double v = values[r].toDouble();
            const double scaled = v * scale;
            if (!std::isfinite(scaled) || std::fabs(scaled) > limit) {
                fits = false;
                break;
            }
            // Example 12.34: the whole-number pass gives 12, which reads back as 12.0 and fails.
            // The hundredths pass rounds 12.34 * 100 to 1234, which reads back as 12.34, and the
            // column gets 2-byte slots.
            const qint64 k = encoding == Encoding::Integer ? qint64(v) : std::llround(scaled);
            const double back = encoding == Encoding::Integer ? double(k) : double(k) / 100.0;
            fits = sameBits(back, v);
            whole[r] = k;
            note(k);
        }
        if (fits) {
            out.encoding = encoding;
            out.width = widthFor(low, high);
            storeFixed(out.fixed, out.width, whole);
            return true;
        }
    }
    // Values that fit neither pass keep their eight raw bytes; NULL rows stay zero.
    out.encoding = Encoding::Double;
    out.width = 8;
    out.fixed.assign(values.size() * 8, 0);
    for (size_t r = 0; r < values.size(); ++r) {
        if (!values[r].isValid())
            continue;
        const double v = values[r].toDouble();
        std::memcpy(out.fixed.data() + r * 8, &v, 8);
    }
    return true;
}

bool CompactResult::encodeText(Column& out, const std::vector<QVariant>& values) {
    // A dictionary pays when few values repeat often: compare its size with that of the plain text.
    const size_t rows = values.size();
    QHash<QString, int> index;
    std::vector<qint64> indices(rows, 0);
    // The plain form costs 4 bytes per offset, with one offset more than the rows, plus one per
    // character; characters are counted, not UTF-8 bytes.
    size_t textBytes = (rows + 1) * sizeof(quint32);
    size_t entryBytes = 0;
    bool dictionary = true;
    for (size_t r = 0; r < rows; ++r) {
        if (!values[r].isValid())
            continue;
        const QString s = values[r].toString();
        textBytes += size_t(s.size());
        if (!dictionary)
            continue;
        auto hit = index.constFind(s);
        if (hit == index.constEnd()) {
            // The dictionary is given up at 65535 distinct values, or once distinct values would
            // pass half the rows: with 10 rows, the sixth new value ends it.
            if (index.size() >= 65535 || size_t(index.size() + 1) * 2 > rows) {
                dictionary = false;
                index = {};
                out.dictionary = std::vector<QString>(); // gives its storage back, unlike clear()
                continue;
            }
            hit = index.insert(s, int(out.dictionary.size()));
            out.dictionary.push_back(s);
            // Squeezed so that stringBytes counts only what the entry holds.
            out.dictionary.back().squeeze();
            // Each entry costs its QString, its cached number and its characters.
            entryBytes += sizeof(QString) + sizeof(double) + stringBytes(out.dictionary.back());
        }
        indices[r] = *hit;
    }
    if (dictionary) {
        // Up to 256 entries fit one-byte indices; up to 65535 fit two-byte ones.
        const quint8 width = out.dictionary.size() <= 256 ? 1 : 2;
        if (entryBytes + rows * width < textBytes) {
            out.encoding = Encoding::Dictionary;
            out.width = width;
            out.dictionary.shrink_to_fit();
            out.dictionaryNumbers.reserve(out.dictionary.size());
            // Each entry's number is parsed once here, so number() needs no parse per read.
            for (const QString& s : out.dictionary)
                out.dictionaryNumbers.push_back(s.trimmed().toDouble());
            // Indices are unsigned: store them through the same narrow signed slots and read them back
            // masked.
            storeFixed(out.fixed, width, indices);
            return true;
        }
    }
    out.dictionary = std::vector<QString>();
    // Also reached when the dictionary was given up or would not be smaller.
    return encodeBytes(out, values, Encoding::Text);
}

bool CompactResult::encodeBytes(Column& out, const std::vector<QVariant>& values, Encoding encoding) {
    // offsets has one entry more than the rows. Cell r is the bytes from offsets[r] to offsets[r +
    // 1], and NULL cells are empty runs told apart by the null bitmap.
    out.offsets.reserve(values.size() + 1);
    out.offsets.push_back(0);
    for (const QVariant& v : values) {
        if (v.isValid()) {
            const QByteArray bytes = encoding == Encoding::Text ? v.toString().toUtf8() : v.toByteArray();
            // The offsets are 32-bit; data past that fails the encoding, and the column falls back
            // to Generic.
            if (out.data.size() + size_t(bytes.size()) > std::numeric_limits<quint32>::max())
                return false;
            out.data.insert(out.data.end(), bytes.constData(), bytes.constData() + bytes.size());
        }
        out.offsets.push_back(quint32(out.data.size()));
    }
    out.data.shrink_to_fit();
    out.encoding = encoding;
    return true;
}

qint64 CompactResult::fixedAt(const Column& c, int row) const {
    // Read with the width's signed type, so values written by storeFixed come back sign-extended.
    const char* at = c.fixed.data() + size_t(row) * c.width;
    switch (c.width) {
    case 1: {
        qint8 n;
        std::memcpy(&n, at, 1);
        return n;
    }
    case 2: {
        qint16 n;
        std::memcpy(&n, at, 2);
        return n;
    }
    case 4: {
        qint32 n;
        std::memcpy(&n, at, 4);
        return n;
    }
    default: {
        qint64 n;
        std::memcpy(&n, at, 8);
        return n;
    }
    }
}

double CompactResult::numberAt(const Column& c, int row) const {
    switch (c.encoding) {
    case Encoding::Integer:
        return double(fixedAt(c, row));
    case Encoding::Hundredths:
        return double(fixedAt(c, row)) / 100.0;
    default: {
        // Only Double columns reach here, and their slots are always 8 bytes.
        double v;
        std::memcpy(&v, c.fixed.data() + size_t(row) * 8, 8);
        return v;
    }
    }
}

namespace {
inline bool nullBit(const std::vector<quint8>& nulls, int row) {
    // An empty bitmap means the column held no NULL.
    return !nulls.empty() && (nulls[size_t(row) >> 3] >> (row & 7)) & 1;
}
} // namespace

bool CompactResult::isNull(int row, int column) const {
    Q_ASSERT(row >= 0 && row < m_rowCount && column >= 0 && column < columnCount());
    const Column& c = m_data[size_t(column)];
    switch (c.encoding) {
    case Encoding::Null:
        return true;
    case Encoding::Generic:
        // Generic cells are tested with isNull, so typed nulls count as NULL too.
        return c.cells[size_t(row)].isNull();
    default:
        return nullBit(c.nulls, row);
    }
}

QVariant CompactResult::at(int row, int column) const {
    Q_ASSERT(row >= 0 && row < m_rowCount && column >= 0 && column < columnCount());
    const Column& c = m_data[size_t(column)];
    if (c.encoding == Encoding::Generic)
        return c.cells[size_t(row)];
    if (c.encoding == Encoding::Null || nullBit(c.nulls, row))
        return QVariant();
    switch (c.encoding) {
    case Encoding::Integer:
        // Integer slots come back as the column's type: LongLong, Int, or a double for a Double
        // column of whole numbers.
        if (c.typeId == QMetaType::LongLong)
            return QVariant(fixedAt(c, row));
        if (c.typeId == QMetaType::Int)
            return QVariant(int(fixedAt(c, row)));
        return QVariant(double(fixedAt(c, row)));
    case Encoding::Hundredths:
    case Encoding::Double:
        return QVariant(numberAt(c, row));
    case Encoding::Dictionary:
        // Indices pass through the signed slots and are masked back: index 200 is stored as -56 in
        // a one-byte slot, and -56 & 0xFF gives 200.
        return QVariant(c.dictionary[size_t(quint64(fixedAt(c, row)) & (c.width == 1 ? 0xFF : 0xFFFF))]);
    case Encoding::Text: {
        const quint32 begin = c.offsets[size_t(row)];
        return QVariant(QString::fromUtf8(c.data.data() + begin, c.offsets[size_t(row) + 1] - begin));
    }
    case Encoding::Blob: {
        const quint32 begin = c.offsets[size_t(row)];
        return QVariant(QByteArray(c.data.data() + begin, c.offsets[size_t(row) + 1] - begin));
    }
    default:
        return QVariant();
    }
}

double CompactResult::number(int row, int column) const {
    Q_ASSERT(row >= 0 && row < m_rowCount && column >= 0 && column < columnCount());
    const Column& c = m_data[size_t(column)];
    if (c.encoding == Encoding::Generic)
        return variantNumber(c.cells[size_t(row)]);
    if (c.encoding == Encoding::Null || nullBit(c.nulls, row))
        return 0.0;
    switch (c.encoding) {
    case Encoding::Integer:
    case Encoding::Hundredths:
    case Encoding::Double:
        return numberAt(c, row);
    case Encoding::Dictionary:
        return c.dictionaryNumbers[size_t(quint64(fixedAt(c, row)) & (c.width == 1 ? 0xFF : 0xFFFF))];
    case Encoding::Text:
    case Encoding::Blob: {
        const quint32 begin = c.offsets[size_t(row)];
        // Text and blob cells are parsed on every read, trimmed as variantNumber does.
        return QString::fromUtf8(c.data.data() + begin, c.offsets[size_t(row) + 1] - begin)
            .trimmed()
            .toDouble();
    }
    default:
        return 0.0;
    }
}

bool CompactResult::isDate(int row, int column) const {
    Q_ASSERT(row >= 0 && row < m_rowCount && column >= 0 && column < columnCount());
    const Column& c = m_data[size_t(column)];
    if (c.encoding != Encoding::Generic)
        return false; // dates are never packed: only a column of mixed kinds holds them
    const int type = c.cells[size_t(row)].typeId();
    return type == QMetaType::QDateTime || type == QMetaType::QDate;
}

QString CompactResult::text(int row, int column) const {
    Q_ASSERT(row >= 0 && row < m_rowCount && column >= 0 && column < columnCount());
    const Column& c = m_data[size_t(column)];
    if (c.encoding == Encoding::Generic)
        return variantText(c.cells[size_t(row)]);
    if (c.encoding == Encoding::Null || nullBit(c.nulls, row))
        return QString();
    switch (c.encoding) {
    case Encoding::Integer:
        // A whole-number Double column is written as ResultSet writes doubles, not as an integer
        // string.
        if (c.typeId == QMetaType::Double)
            return numberText(double(fixedAt(c, row)));
        return QString::number(fixedAt(c, row));
    case Encoding::Hundredths:
    case Encoding::Double:
        return numberText(numberAt(c, row));
    case Encoding::Dictionary:
        return c.dictionary[size_t(quint64(fixedAt(c, row)) & (c.width == 1 ? 0xFF : 0xFFFF))];
    case Encoding::Text:
    case Encoding::Blob: {
        const quint32 begin = c.offsets[size_t(row)];
        return QString::fromUtf8(c.data.data() + begin, c.offsets[size_t(row) + 1] - begin);
    }
    default:
        return QString();
    }
}

size_t CompactResult::bytes() const {
    // An estimate of heap memory from capacities, with 16 bytes for each shared header.
    size_t total = m_data.capacity() * sizeof(Column) + m_slots.capacity() * sizeof(int);
    if (!m_columns.isEmpty())
        total += size_t(m_columns.capacity()) * sizeof(QString) + 16;
    total += m_upper.capacity() * sizeof(QString);
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        total += stringBytes(m_columns[i]) + stringBytes(m_upper[size_t(i)]);
    for (const Column& c : m_data) {
        total += c.nulls.capacity() + c.fixed.capacity() + c.offsets.capacity() * sizeof(quint32) +
                 c.data.capacity() + c.dictionary.capacity() * sizeof(QString) +
                 c.dictionaryNumbers.capacity() * sizeof(double) + c.cells.capacity() * sizeof(QVariant);
        for (const QString& s : c.dictionary)
            total += stringBytes(s);
        for (const QVariant& v : c.cells)
            total += variantBytes(v);
    }
    return total;
}

void CompactResult::buildIndex() {
    const size_t count = size_t(m_columns.size());
    if (count == 0)
        return;
    m_upper.reserve(count);
    for (const QString& name : m_columns) {
        m_upper.push_back(name.toUpper());
        // Cleared as soon as a name is not ASCII.
        m_plainNames = m_plainNames && isAscii(name);
    }
    // The table is a power of two at least twice the column count, with a minimum of 8. It is
    // never more than half full, so every probe reaches an empty slot; 5 columns give 16 slots.
    size_t size = 8;
    while (size < count * 2)
        size *= 2;
    m_slots.assign(size, -1);
    // In column order, so that of equal names the first comes first along its probe chain.
    for (size_t i = 0; i < count; ++i) {
        size_t at = foldedHash(m_columns[qsizetype(i)]) & (size - 1);
        // Linear probing on a collision.
        while (m_slots[at] >= 0)
            at = (at + 1) & (size - 1);
        m_slots[at] = int(i);
    }
}

int CompactResult::columnIndex(const QString& name) const {
    if (m_slots.empty())
        return -1;
    // As ResultSet: a name written as the column is (or as its upper case) first, then any spelling;
    // of equal names the first.
    const size_t mask = m_slots.size() - 1;
    int spelled = -1;
    int folded = -1;
    // Names that fold equal hash alike, so all of them lie on this one chain, which ends at the
    // first empty slot.
    for (size_t at = foldedHash(name) & mask; m_slots[at] >= 0; at = (at + 1) & mask) {
        const int i = m_slots[at];
        if (!foldedEqual(m_columns[i], name))
            continue;
        // Example: a column "Kod" is found as written by "Kod" and, through m_upper, by "KOD";
        // "kod" matches only by folding.
        if (spelled < 0 && (m_columns[i] == name || m_upper[size_t(i)] == name))
            spelled = i;
        if (folded < 0)
            folded = i;
    }
    if (spelled >= 0)
        return spelled;
    // When every name and the query are ASCII, folding is complete and no other spelling can
    // match.
    if (folded >= 0 || (m_plainNames && isAscii(name)))
        return folded;
    // Letters whose upper case is more than one character (ß) match only as whole words.
    const QString upper = name.toUpper();
    // The first column, in column order, whose upper case equals the query's wins.
    for (size_t i = 0; i < m_upper.size(); ++i)
        if (m_upper[i] == upper)
            return int(i);
    return -1;
}

} // namespace core::db
