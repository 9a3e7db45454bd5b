/*
 * Stores result cells compactly and lets a Field read them in the type a caller asks for. Cells
 * are appended as tagged records, with text and blobs in one growing byte buffer. A Field either
 * wraps its own QVariant or points at a row and column of a result and converts the cell on each
 * read. A destroyed result hands its cell vector and buffer to a per-thread spare, which the next
 * empty result takes in setColumns. Column names are found through a hash plus a small cache keyed
 * by the address of the name's characters.
 */
#include "resultset.h"

#include <QLocale>

namespace core::db {

namespace {

bool textIsTrue(QStringView text) {
    // Only "true" in any case, or text that parses as a nonzero number, counts as true: " 2.5 " is
    // true, while "yes", "0" and unparsable text are false.
    text = text.trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double n = text.toDouble(&ok);
    return ok && n != 0;
}

qint64 textToInteger(QStringView text) {
    text = text.trimmed();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // Text that is not a whole number falls back to the double, truncated toward zero: "12.9"
    // gives 12, and text that is neither gives 0.
    return ok ? n : qint64(text.toDouble());
}

QDateTime textToDateTime(QStringView text) {
    const QString trimmed = text.trimmed().toString();
    // The formats are tried from most to least precise, and the first valid parse wins. Text
    // matching none of them gives an invalid QDateTime.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                               "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(trimmed, QLatin1String(format));
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

int digits(const char* p, int n) {
    int value = 0;
    for (int i = 0; i < n; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

// A cell in the stored date form (ResultSet::isStoredDateTime): a QDate for a day alone, else a local
// QDateTime; the text itself when it names no real day or time.
QVariant storedDateTime(const char* p, quint32 size) {
    // The offsets follow the fixed shape: the year at 0, the month at 5 and the day at 8, then
    // hours, minutes and seconds at 11, 14 and 17, and milliseconds at 20 in the 23-byte form. A
    // month of 13 passes the shape check but not QDate, so such a cell comes back as its text.
    const QDate day(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    const QTime time = size == 10 ? QTime(0, 0)
                                  : QTime(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2),
                                          size == 23 ? digits(p + 20, 3) : 0);
    if (!day.isValid() || !time.isValid())
        return QVariant(QString::fromUtf8(p, size));
    if (size == 10)
        return QVariant(day);
    return QVariant(QDateTime(day, time));
}

QString numberText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// Field ----------------------------------------------------------------------------------------------

Field::Field(QVariant value)
    : m_value(std::in_place, std::move(value)) {}

Field::Field(const ResultSet& rows, int row, int column)
    : m_rows(&rows)
    , m_row(row)
    , m_column(column) {}

QVariant Field::value() const {
    // A field with its own value returns it unchanged, while a field of a result decodes its cell
    // on every call.
    if (!m_rows)
        return *m_value;
    const ResultSet::Cell& c = m_rows->cell(m_row, m_column);
    switch (c.kind) {
    case ResultSet::Kind::Null:
        return QVariant();
    case ResultSet::Kind::Integer:
        return QVariant(c.integer);
    case ResultSet::Kind::Float:
        return QVariant(c.number);
    case ResultSet::Kind::Text:
        return QVariant(QString::fromUtf8(m_rows->bytes(c), c.size));
    case ResultSet::Kind::Blob:
        return QVariant(QByteArray(m_rows->bytes(c), c.size));
    case ResultSet::Kind::DateTime:
        return storedDateTime(m_rows->bytes(c), c.size);
    case ResultSet::Kind::Other:
        return m_rows->m_others[c.offset];
    }
    return QVariant();
}

bool Field::isNull() const {
    if (!m_rows)
        return !m_value->isValid() || m_value->isNull();
    const ResultSet::Cell& c = m_rows->cell(m_row, m_column);
    if (c.kind == ResultSet::Kind::Other)
        return m_rows->m_others[c.offset].isNull();
    return c.kind == ResultSet::Kind::Null;
}

QString Field::asString() const {
    if (m_rows) {
        const ResultSet::Cell& c = m_rows->cell(m_row, m_column);
        switch (c.kind) {
        case ResultSet::Kind::Null:
            return QString();
        case ResultSet::Kind::Integer:
            return QString::number(c.integer);
        case ResultSet::Kind::Float:
            return numberText(c.number);
        case ResultSet::Kind::Text:
        case ResultSet::Kind::Blob:
        case ResultSet::Kind::DateTime:
            // Date-time cells give their stored text as it is, not a reformatted value. Blob bytes
            // are read as UTF-8.
            return QString::fromUtf8(m_rows->bytes(c), c.size);
        case ResultSet::Kind::Other:
            // Other cells reuse the own-value path by wrapping the stored QVariant in a temporary
            // Field.
            return Field(m_rows->m_others[c.offset]).asString();
        }
    }
    if (isNull())
        return QString();
    // Doubles go through numberText, so a field with its own value prints the same way as a Float
    // cell.
    if (m_value->typeId() == QMetaType::Double)
        return numberText(m_value->toDouble());
    return m_value->toString();
}

int Field::asInteger() const {
    return int(asLargeInt());
}

qint64 Field::asLargeInt() const {
    if (m_rows) {
        const ResultSet::Cell& c = m_rows->cell(m_row, m_column);
        switch (c.kind) {
        case ResultSet::Kind::Null:
            return 0;
        case ResultSet::Kind::Integer:
            return c.integer;
        case ResultSet::Kind::Float:
            // The conversion truncates toward zero: 2.9 gives 2, and -2.9 gives -2.
            return qint64(c.number);
        case ResultSet::Kind::Text:
        case ResultSet::Kind::Blob:
        case ResultSet::Kind::DateTime:
            return textToInteger(QString::fromUtf8(m_rows->bytes(c), c.size));
        case ResultSet::Kind::Other:
            return Field(m_rows->m_others[c.offset]).asLargeInt();
        }
    }
    if (isNull())
        return 0;
    switch (m_value->typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return qint64(m_value->toDouble());
    case QMetaType::QString:
        // Strings go through textToInteger, so "3.7" gives 3 rather than the 0 that
        // QVariant::toLongLong gives for such text.
        return textToInteger(m_value->toString());
    default:
        return m_value->toLongLong();
    }
}

double Field::asFloat() const {
    if (m_rows) {
        const ResultSet::Cell& c = m_rows->cell(m_row, m_column);
        switch (c.kind) {
        case ResultSet::Kind::Null:
            return 0.0;
        case ResultSet::Kind::Integer:
            return double(c.integer);
        case ResultSet::Kind::Float:
            return c.number;
        case ResultSet::Kind::Text:
        case ResultSet::Kind::Blob:
        case ResultSet::Kind::DateTime:
            return QString::fromUtf8(m_rows->bytes(c), c.size).trimmed().toDouble();
        case ResultSet::Kind::Other:
            return Field(m_rows->m_others[c.offset]).asFloat();
        }
    }
    return isNull() ? 0.0 : m_value->toDouble();
}

bool Field::asBoolean() const {
    if (m_rows) {
        const ResultSet::Cell& c = m_rows->cell(m_row, m_column);
        switch (c.kind) {
        case ResultSet::Kind::Null:
            return false;
        case ResultSet::Kind::Integer:
            return c.integer != 0;
        case ResultSet::Kind::Float:
            return c.number != 0;
        case ResultSet::Kind::Text:
        case ResultSet::Kind::Blob:
        case ResultSet::Kind::DateTime:
            return textIsTrue(QString::fromUtf8(m_rows->bytes(c), c.size));
        case ResultSet::Kind::Other:
            return Field(m_rows->m_others[c.offset]).asBoolean();
        }
    }
    if (isNull())
        return false;
    switch (m_value->typeId()) {
    case QMetaType::QString:
        return textIsTrue(m_value->toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return m_value->toDouble() != 0;
    default:
        return m_value->toLongLong() != 0;
    }
}

QDateTime Field::asDateTime() const {
    if (m_rows) {
        const ResultSet::Cell& c = m_rows->cell(m_row, m_column);
        if (c.kind == ResultSet::Kind::Other)
            return Field(m_rows->m_others[c.offset]).asDateTime();
        // The stored text is first turned into a QDate or QDateTime and then converted by the
        // own-value path, so a day alone becomes the start of that day. Integer, Float, Blob and
        // Null cells give an invalid date-time.
        if (c.kind == ResultSet::Kind::DateTime)
            return Field(storedDateTime(m_rows->bytes(c), c.size)).asDateTime();
        return c.kind == ResultSet::Kind::Text ? textToDateTime(QString::fromUtf8(m_rows->bytes(c), c.size))
                                               : QDateTime();
    }
    if (isNull())
        return {};
    if (m_value->typeId() == QMetaType::QDateTime)
        return m_value->toDateTime();
    // A bare date becomes the start of that day in local time.
    if (m_value->typeId() == QMetaType::QDate)
        return m_value->toDate().startOfDay();
    return textToDateTime(m_value->toString());
}

QDate Field::asDate() const {
    return asDateTime().date();
}

// ResultSet ------------------------------------------------------------------------------------------

struct ResultSet::Spare {
    std::vector<Cell> cells;
    Buffer buffer;
    bool full = false;
    ~Spare();
};

namespace {
// Trivially destructible, so still readable while the thread's other objects go.
thread_local bool spareGone = false;
// Storage bigger than this (cell capacity plus buffer capacity, 8 MiB) is freed rather than kept,
// so one large result does not hold memory for the rest of the thread's life.
constexpr size_t kLargestSpare = size_t(8) << 20;
} // namespace

ResultSet::Spare::~Spare() {
    // Once the thread's spare has been destroyed, spare() returns null, so results destroyed later
    // during thread exit never touch the dead object.
    spareGone = true;
}

ResultSet::Spare* ResultSet::spare() {
    if (spareGone)
        return nullptr;
    thread_local Spare kept;
    return &kept;
}

void ResultSet::takeSpare() {
    Spare* s = spare();
    if (s && s->full) {
        m_cells.swap(s->cells);
        m_buffer.swap(s->buffer);
        s->full = false;
    }
}

void ResultSet::recycle() {
    Spare* s = spare();
    const size_t bytes = m_cells.capacity() * sizeof(Cell) + m_buffer.capacity;
    // Nothing is kept when there is no spare, when the spare is already full, when this result
    // owns no memory, or when its storage exceeds kLargestSpare. The memory is then freed along
    // with the result.
    if (!s || s->full || bytes == 0 || bytes > kLargestSpare)
        return;
    // The contents are dropped but the capacity stays, and that capacity is what the next result
    // reuses.
    m_cells.clear();
    m_buffer.size = 0;
    s->cells.swap(m_cells);
    s->buffer.swap(m_buffer);
    s->full = true;
}

ResultSet::~ResultSet() {
    recycle();
}

// The recent-name cache is not copied: the copy starts empty and fills its own on its first
// look-ups.
ResultSet::ResultSet(const ResultSet& other)
    : m_columns(other.m_columns)
    , m_cells(other.m_cells)
    , m_buffer(other.m_buffer)
    , m_others(other.m_others)
    , m_index(other.m_index) {}

ResultSet& ResultSet::operator=(const ResultSet& other) {
    if (this != &other) {
        // Copying and then moving sends the old storage through recycle in the move assignment.
        ResultSet copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ResultSet& ResultSet::operator=(ResultSet&& other) noexcept {
    if (this != &other) {
        // Recycling first lets this result's old storage go to the spare; assigning over it
        // directly would free it.
        recycle();
        m_columns = std::move(other.m_columns);
        m_cells = std::move(other.m_cells);
        m_buffer = std::move(other.m_buffer);
        m_others = std::move(other.m_others);
        m_index = std::move(other.m_index);
        for (size_t i = 0; i < std::size(m_recent); ++i)
            m_recent[i] = std::move(other.m_recent[i]);
    }
    return *this;
}

ResultSet::Buffer::Buffer(const Buffer& other)
    : data(other.size ? static_cast<char*>(std::malloc(other.size)) : nullptr)
    , size(other.size)
    , capacity(other.size) {
    if (size)
        std::memcpy(data, other.data, size);
}

void ResultSet::Buffer::grow(size_t needed) {
    // The buffer doubles at least once, with 16 KiB as the floor, and keeps doubling until the
    // needed size fits. For example, capacity 0 and needed 40000 give 16384, then 32768, then
    // 65536.
    size_t next = qMax<size_t>(capacity * 2, 16 * 1024);
    while (next < needed)
        next *= 2;
    char* grown = static_cast<char*>(std::realloc(data, next));
    // realloc leaves the old block untouched when it fails, so throwing keeps data and capacity as
    // they were.
    if (!grown)
        throw std::bad_alloc();
    data = grown;
    capacity = next;
}

void ResultSet::setColumns(QStringList names) {
    m_columns = std::move(names);
    m_cells.clear();
    m_buffer.size = 0;
    // Only a result with no storage of its own takes the thread's spare; a reused result keeps the
    // capacity it already has.
    if (m_cells.capacity() == 0 && m_buffer.capacity == 0)
        takeSpare();
    m_others.clear();
    m_index.clear();
    for (Recent& recent : m_recent)
        recent = Recent();
    // From the back, so that the first of equal names overwrites the later ones.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i) {
        m_index.insert(m_columns[i], i);
        // Each name is indexed both as given and in upper case. Since lookUp tries the exact name
        // and then its upper-case form, a column "Id" is found by "id" through "ID".
        m_index.insert(m_columns[i].toUpper(), i);
    }
}

void ResultSet::append(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return appendNull();
    switch (value.typeId()) {
    // Signed and unsigned integers up to 64 bits share the Integer kind. ULongLong is not listed,
    // so it is stored as an Other value.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return appendInteger(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return appendFloat(value.toDouble());
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        return appendText(utf8.constData(), utf8.size());
    }
    default: {
        // Any other type, such as QDate or QByteArray, is kept whole in m_others, and the cell
        // holds its index there.
        Cell& c = m_cells.emplace_back();
        c.kind = Kind::Other;
        c.offset = m_others.size();
        m_others.push_back(value);
    }
    }
}

void ResultSet::appendRow(std::initializer_list<QVariant> cells) {
    for (const QVariant& cell : cells)
        append(cell);
}

int ResultSet::lookUp(const QString& name) const {
    auto hit = m_index.constFind(name);
    // The exact name is tried first, then its upper-case form, which are the two keys setColumns
    // inserts.
    const int index = hit != m_index.constEnd() ? *hit : m_index.value(name.toUpper(), -1);
    if (index >= 0) {
        // Only hits are cached, so a name that does not exist goes to the hash on every call.
        const quint64 hash = addressHash(name);
        // The first place unless another name holds it, then the second.
        Recent& first = m_recent[firstSlot(hash)];
        (first.index < 0 ? first : m_recent[secondSlot(hash)]) = Recent{name, index};
    }
    return index;
}

} // namespace core::db
