/*
 * Connects the embedded SQLite server to the data access layer. It prepares a raw handle taken
 * from Qt's SQLite driver, registers SQL Server–style functions and a Turkish collation on it, and
 * runs statements with its own prepare and step loop. Each handle gets a heap Context, found
 * through a mutex-guarded registry keyed by handle and deleted by SQLite when the handle closes.
 * The Context carries the deadline read by the progress handler, the HATA message that raise()
 * turns into a Raised error, the APP_NAME answer and the cache of kept statements. prepareHandle
 * must run on a handle before Statement, Deadline or raise can use its context, and every SQLite
 * failure ends in raise(), which always throws a DbError.
 */
#include "sqlitebackend.h"

#include "dberror.h"
#include "dialect.h"
#include "networkfolder.h"
#include "turkishtext.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimeZone>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace core::db::sqlite {

namespace {

// A monotonic clock, so a change of the wall clock can neither shorten nor stretch a running
// deadline.
qint64 steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A statement the connection keeps prepared for its text (Statement's Kept form).
struct KeptStatement {
    sqlite3_stmt* statement = nullptr;
    // Set while a Statement holds the prepared statement and cleared by that Statement's
    // destructor once it has reset the statement.
    bool busy = false; // taken by a Statement now; a nested use of the same text prepares its own
};

// What the data access layer keeps per embedded connection. It lives as long as the handle: SQLite
// destroys it with the handle through the destructor of a function registered for that purpose.
struct Context {
    // Stored by Deadline and read by the progress handler on every check; atomic because the
    // handler reads it without the registry lock.
    std::atomic<qint64> deadline{0}; // steady milliseconds; 0: no deadline
    // Kept only for the timeout message that raise() builds.
    int timeoutSeconds = 0;
    // Set by the progress handler when it interrupts a statement, so raise() can tell a timeout
    // from any other interrupt.
    bool timedOut = false;
    // Filled by hataFunction and taken (left empty) by raise(); the Statement constructors and
    // run() clear it first, so a stale message cannot relabel a later, unrelated error.
    QString raised;             // the message of HATA() while its statement unwinds
    QByteArray applicationName; // what APP_NAME() answers, as on SQL Server
    // Keyed by the exact SQL bytes, so two texts that differ only in spacing are cached as two
    // entries.
    QHash<QByteArray, KeptStatement> kept;
};

// One lock guards the whole map, because handles of different threads register and look up their
// contexts through it.
QMutex registryMutex;
// A function-local static, so the map is built on first use.
QHash<sqlite3*, Context*>& registry() {
    static QHash<sqlite3*, Context*> map;
    return map;
}

// Answers nullptr for a handle that prepareHandle never saw; every caller then skips the timeout,
// HATA and kept-statement features.
Context* contextOf(sqlite3* db) {
    QMutexLocker lock(&registryMutex);
    return registry().value(db, nullptr);
}

// SQLite calls this every 1000 virtual machine steps (see prepareHandle). A non-zero return
// interrupts the statement with SQLITE_INTERRUPT, and timedOut lets raise() report that as a
// timeout.
int progress(void* data) {
    auto* context = static_cast<Context*>(data);
    const qint64 deadline = context->deadline.load(std::memory_order_relaxed);
    if (deadline != 0 && steadyNow() > deadline) {
        context->timedOut = true;
        return 1;
    }
    return 0;
}

// Decodes a value as UTF-8 text, taking its length in bytes from SQLite rather than from a
// terminating zero.
QString textArgument(sqlite3_value* value) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which it must, since utf8 is destroyed when this
// function returns.
void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Any NULL argument makes the callers that use this return NULL, as SQL's NULL rules require.
bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// SQLite passes the byte lengths of both strings; the order is left to turkish::compareUtf8.
// Registered as the TURKCE collation.
int collateTurkish(void*, int aBytes, const void* a, int bBytes, const void* b) {
    return turkish::compareUtf8(static_cast<const char*>(a), aBytes, static_cast<const char*>(b), bBytes);
}

// like(pattern, text [, escape]) is what "text LIKE pattern [ESCAPE escape]" calls.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // NULL pattern, text or escape gives NULL, not false.
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // 0 means no escape character.
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = textArgument(argv[2]);
        const auto codePoints = e.toUcs4();
        // The escape is counted in code points, so a letter that takes two UTF-8 bytes still
        // counts as one character.
        if (codePoints.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = codePoints.front();
    }
    // SQLite passes the pattern first and the text second; likeUtf8 takes them the other way
    // round.
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int textBytes = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, turkish::likeUtf8(text, textBytes, pattern, patternBytes, escape) ? 1 : 0);
}

// Replaces SQLite's built-in upper(), so case changes follow turkish::toUpper instead of SQLite's
// ASCII-only rule.
void upperFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, turkish::toUpper(textArgument(argv[0])));
}

// Replaces the built-in lower() in the same way, through turkish::toLower.
void lowerFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, turkish::toLower(textArgument(argv[0])));
}

// Milliseconds are written only when there are any: 12:00:00.250 becomes "… 12:00:00.250",
// 12:00:00 becomes "… 12:00:00".
QString dateTimeText(const QDateTime& value) {
    return value.toString(value.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                              : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Local time in whole seconds; registered without SQLITE_DETERMINISTIC, because each call may
// answer differently.
void getdateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// SQL Server's date arithmetic works on naive date-times; UTC keeps clock changes out of it.
QDateTime naive(QDate date, QTime time = QTime(0, 0)) {
    return QDateTime(date, time, Qt::UTC);
}

// SQL Server's widest date range: arguments and results are held inside it, so that no arithmetic on
// an extreme argument overflows.
QDateTime clampDate(const QDateTime& value) {
    // Built once; values outside this range are moved to its nearest end.
    static const QDateTime earliest = naive(QDate(1, 1, 1));
    static const QDateTime latest = naive(QDate(9999, 12, 31), QTime(23, 59, 59, 999));
    return qBound(earliest, value, latest);
}

// SQL Server's reading of a number as a date: days since 1900-01-01, the fraction a part of a day.
std::optional<QDateTime> fromDays(double days) {
    // NaN has no date, so the caller returns NULL.
    if (std::isnan(days))
        return std::nullopt;
    // A little wider than the date range on both sides; the result is clamped to it.
    constexpr double kDayLimit = 4'000'000;
    // Clamping before floor keeps the conversion to qint64 in range. Example: 1.5 becomes whole 1
    // and fraction 0.5, that is 1900-01-02 12:00:00.
    days = std::clamp(days, -kDayLimit, kDayLimit);
    const double whole = std::floor(days);
    return clampDate(naive(QDate(1900, 1, 1))
                         .addDays(qint64(whole))
                         .addMSecs(qint64(std::llround((days - whole) * 86400000.0))));
}

// A date argument: text in the stored forms, or a number of days since 1900-01-01 (used by the
// DATEADD(dd, 0, DATEDIFF(dd, 0, x)) idiom).
std::optional<QDateTime> dateArgument(sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    // Numbers are read as days: 0 is 1900-01-01 00:00, and -1 is 1899-12-31.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return fromDays(sqlite3_value_double(value));
    // A blob or any other non-text value is no date, so the caller returns NULL.
    if (type != SQLITE_TEXT)
        return std::nullopt;
    const QString text = textArgument(value).trimmed();
    // Tried in this order and the first valid parse wins; the date-only form comes last and gives
    // midnight.
    static const QString formats[] = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),        QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"),     QStringLiteral("yyyy-MM-dd")};
    for (const QString& format : formats) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return naive(parsed.date(), parsed.time());
    }
    // Text that is only a number, such as '45000', is read as days like a numeric argument.
    bool ok = false;
    const double days = text.toDouble(&ok);
    if (ok)
        return fromDays(days);
    return std::nullopt;
}

enum class Unit {
    Year,
    Quarter,
    Month,
    Day,
    Week,
    Hour,
    Minute,
    Second,
    Millisecond,
    DayOfYear,
    Weekday,
    Unknown
};

// Case and surrounding blanks do not matter ("  dd " finds Day). A name not in the map gives
// Unknown, which DATEADD, DATEDIFF and DATEPART turn into an error.
Unit unitOf(const QString& name) {
    static const QHash<QString, Unit> units{
        {QStringLiteral("YEAR"), Unit::Year},       {QStringLiteral("YY"), Unit::Year},
        {QStringLiteral("YYYY"), Unit::Year},       {QStringLiteral("QUARTER"), Unit::Quarter},
        {QStringLiteral("QQ"), Unit::Quarter},      {QStringLiteral("Q"), Unit::Quarter},
        {QStringLiteral("MONTH"), Unit::Month},     {QStringLiteral("MM"), Unit::Month},
        {QStringLiteral("M"), Unit::Month},         {QStringLiteral("DAYOFYEAR"), Unit::DayOfYear},
        {QStringLiteral("DY"), Unit::DayOfYear},    {QStringLiteral("Y"), Unit::DayOfYear},
        {QStringLiteral("DAY"), Unit::Day},         {QStringLiteral("DD"), Unit::Day},
        {QStringLiteral("D"), Unit::Day},           {QStringLiteral("WEEK"), Unit::Week},
        {QStringLiteral("WK"), Unit::Week},         {QStringLiteral("WW"), Unit::Week},
        {QStringLiteral("WEEKDAY"), Unit::Weekday}, {QStringLiteral("DW"), Unit::Weekday},
        {QStringLiteral("W"), Unit::Weekday},       {QStringLiteral("HOUR"), Unit::Hour},
        {QStringLiteral("HH"), Unit::Hour},         {QStringLiteral("MINUTE"), Unit::Minute},
        {QStringLiteral("MI"), Unit::Minute},       {QStringLiteral("N"), Unit::Minute},
        {QStringLiteral("SECOND"), Unit::Second},   {QStringLiteral("SS"), Unit::Second},
        {QStringLiteral("S"), Unit::Second},        {QStringLiteral("MILLISECOND"), Unit::Millisecond},
        {QStringLiteral("MS"), Unit::Millisecond},
    };
    return units.value(name.trimmed().toUpper(), Unit::Unknown);
}

// How many of the unit make a day, roughly (a fraction for the longer ones).
double unitsPerDay(Unit unit) {
    switch (unit) {
    case Unit::Year:
        return 1.0 / 365;
    case Unit::Quarter:
        return 4.0 / 365;
    case Unit::Month:
        return 12.0 / 365;
    case Unit::Week:
        return 1.0 / 7;
    case Unit::Hour:
        return 24;
    case Unit::Minute:
        return 24 * 60;
    case Unit::Second:
        return 24 * 3600;
    case Unit::Millisecond:
        return 24 * 3600 * 1000.0;
    default:
        return 1;
    }
}

// Arguments are the unit, the amount and the date; a NULL amount or date, or a date that cannot be
// read, gives NULL.
void dateaddFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const Unit unit = unitOf(textArgument(argv[0]));
    const auto date = dateArgument(argv[2]);
    if (!date)
        return sqlite3_result_null(ctx);
    // Read as a double, so a text or real amount works too; the cast below truncates it toward
    // zero.
    const double amount = sqlite3_value_double(argv[1]);
    if (std::isnan(amount))
        return sqlite3_result_null(ctx);
    // A step wider than the whole date range lands at its end anyway: clamping it there keeps the
    // arithmetic below (and Qt's) from overflowing. The fraction is dropped, as SQL Server does.
    const double limit = 4'000'000 * unitsPerDay(unit);
    const qint64 n = qint64(std::clamp(amount, -limit, limit));
    QDateTime result;
    switch (unit) {
    case Unit::Year:
        // int(n) cannot overflow here: the year limit is about 10,959.
        result = date->addYears(int(n));
        break;
    case Unit::Quarter:
        result = date->addMonths(int(n * 3));
        break;
    case Unit::Month:
        result = date->addMonths(int(n));
        break;
    case Unit::Day:
    // Day-of-year and weekday steps add days.
    case Unit::DayOfYear:
    case Unit::Weekday:
        result = date->addDays(n);
        break;
    case Unit::Week:
        result = date->addDays(n * 7);
        break;
    case Unit::Hour:
        result = date->addSecs(n * 3600);
        break;
    case Unit::Minute:
        result = date->addSecs(n * 60);
        break;
    case Unit::Second:
        result = date->addSecs(n);
        break;
    case Unit::Millisecond:
        result = date->addMSecs(n);
        break;
    case Unit::Unknown:
        return sqlite3_result_error(ctx, "DATEADD: unknown date part", -1);
    }
    // The result goes back as text in the stored form, clamped once more, so that a step to the
    // range's end stays inside it.
    resultText(ctx, dateTimeText(clampDate(result)));
}

// SQL Server counts the unit boundaries crossed between the two dates, not whole units elapsed.
void datediffFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const Unit unit = unitOf(textArgument(argv[0]));
    const auto a = dateArgument(argv[1]);
    const auto b = dateArgument(argv[2]);
    if (!a || !b)
        return sqlite3_result_null(ctx);
    // Hours and minutes are built on whole days, so crossing midnight counts. Example: 23:59 to
    // 00:01 the next day gives days 1, hours 24 + 0 − 23 = 1, minutes 60 + 1 − 59 = 2.
    const QDate da = a->date(), db = b->date();
    const qint64 days = da.daysTo(db);
    const qint64 hours = days * 24 + b->time().hour() - a->time().hour();
    const qint64 minutes = hours * 60 + b->time().minute() - a->time().minute();
    qint64 result = 0;
    switch (unit) {
    case Unit::Year:
        // Only the year numbers count: 2023-12-31 to 2024-01-01 is 1.
        result = db.year() - da.year();
        break;
    case Unit::Quarter:
        // Each date becomes a running quarter index; the difference of the indexes is the number
        // of boundaries crossed.
        result = (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
        break;
    case Unit::Month:
        result = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
        break;
    case Unit::Day:
    case Unit::DayOfYear:
    case Unit::Weekday:
        result = days;
        break;
    case Unit::Week: {
        // Weeks start on Sunday; 1899-12-31 was one.
        const QDate sunday(1899, 12, 31);
        // floor rather than truncation, so a date before 1899-12-31 lands in a negative week
        // instead of week 0.
        auto week = [&](QDate d) { return qint64(std::floor(double(sunday.daysTo(d)) / 7.0)); };
        result = week(db) - week(da);
        break;
    }
    case Unit::Hour:
        result = hours;
        break;
    case Unit::Minute:
        result = minutes;
        break;
    case Unit::Second:
        // Whole seconds only; the milliseconds of both times are ignored.
        result = minutes * 60 + b->time().second() - a->time().second();
        break;
    case Unit::Millisecond:
        // The only unit that takes the full millisecond difference.
        result = a->msecsTo(*b);
        break;
    case Unit::Unknown:
        return sqlite3_result_error(ctx, "DATEDIFF: unknown date part", -1);
    }
    sqlite3_result_int64(ctx, result);
}

// Takes the unit and a date; a NULL or unreadable date gives NULL.
void datepartFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto d = dateArgument(argv[1]);
    if (!d)
        return sqlite3_result_null(ctx);
    const QDate date = d->date();
    const QTime time = d->time();
    qint64 result = 0;
    switch (unitOf(textArgument(argv[0]))) {
    case Unit::Year:
        result = date.year();
        break;
    case Unit::Quarter:
        result = (date.month() - 1) / 3 + 1;
        break;
    case Unit::Month:
        result = date.month();
        break;
    case Unit::DayOfYear:
        result = date.dayOfYear();
        break;
    case Unit::Day:
        result = date.day();
        break;
    case Unit::Weekday:
        // Qt numbers Monday 1 to Sunday 7, so % 7 + 1 makes Sunday 1, Monday 2 and Saturday 7.
        result = date.dayOfWeek() % 7 + 1;
        break; // Sunday is 1
    case Unit::Week:
        // Week 1 holds 1 January and weeks begin on Sunday. Example: when 1 January is a Saturday
        // (dayOfWeek 6), 1 January gives (1 + 6 − 1) / 7 + 1 = 1 and Sunday 2 January gives (2 + 6
        // − 1) / 7 + 1 = 2.
        result = (date.dayOfYear() + QDate(date.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1;
        break;
    case Unit::Hour:
        result = time.hour();
        break;
    case Unit::Minute:
        result = time.minute();
        break;
    case Unit::Second:
        result = time.second();
        break;
    case Unit::Millisecond:
        result = time.msec();
        break;
    case Unit::Unknown:
        return sqlite3_result_error(ctx, "DATEPART: unknown date part", -1);
    }
    sqlite3_result_int64(ctx, result);
}

// LEN leaves trailing blanks out, as SQL Server does.
void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Only spaces are dropped, not tabs or line breaks; the rest is counted in code points, so 'ab
    // ' gives 2.
    QString text = textArgument(argv[0]);
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    sqlite3_result_int64(ctx, text.left(n).toUcs4().size());
}

// CHARINDEX(what, text [, start]): 1-based position, 0 when absent; case does not matter.
void charindexFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Both strings are upper-cased with the Turkish rules, which is what makes the search ignore
    // case.
    const QString what = turkish::toUpper(textArgument(argv[0]));
    const QString text = turkish::toUpper(textArgument(argv[1]));
    // A start of 1 or less searches from the beginning; otherwise the search begins at start − 1.
    const qsizetype start = argc == 3 ? qMax<qsizetype>(0, sqlite3_value_int64(argv[2]) - 1) : 0;
    // An empty search string counts as not found.
    if (what.isEmpty())
        return sqlite3_result_int64(ctx, 0);
    // indexOf answers -1 when absent, so the result is 0; otherwise a 1-based position in UTF-16
    // units of the upper-cased text.
    sqlite3_result_int64(ctx, text.indexOf(what, start) + 1);
}

// Registered for one and for two arguments; only the first is read.
void engChangeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, turkish::plainLatinKey(textArgument(argv[0])));
}

// HATA('mesaj'): a procedure's refusal. The statement fails and the caller gets the message as is.
void hataFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The user data is the Context given when HATA was registered in registerFunctions.
    auto* context = static_cast<Context*>(sqlite3_user_data(ctx));
    // A NULL message is replaced by a fixed message.
    const QString message = sqlite3_value_type(argv[0]) == SQLITE_NULL ? QStringLiteral("İşlem yapılamadı.")
                                                                       : textArgument(argv[0]);
    // Kept so that raise() reports the text as a Raised error with the message as written, instead
    // of a generic statement failure.
    context->raised = message;
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// Answers the name stored in prepareHandle; SQLITE_TRANSIENT makes SQLite take its own copy.
void appNameFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* context = static_cast<const Context*>(sqlite3_user_data(ctx));
    sqlite3_result_text(ctx, context->applicationName.constData(), int(context->applicationName.size()),
                        SQLITE_TRANSIENT);
}

// Exists for its destructor callback, which ties the Context's life to the handle; called from SQL
// it answers NULL.
void contextAnchor(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_null(ctx);
}

// The driver closes the handle with sqlite3_close, which refuses while statements are left: the kept
// ones are finalised when the close begins.
int finaliseKeptOnClose(unsigned type, void* data, void*, void*) {
    // The trace callback was registered for close events only; anything else is ignored.
    if (type != SQLITE_TRACE_CLOSE)
        return 0;
    auto* context = static_cast<Context*>(data);
    for (auto it = context->kept.begin(); it != context->kept.end();) {
        // A busy entry belongs to a Statement that is still alive, so it is left to that
        // Statement.
        if (it->busy) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->statement);
        it = context->kept.erase(it);
    }
    return 0;
}

// Called with the context alone, so the registry is searched by value. Also called directly when
// the anchor function cannot be registered.
void destroyContext(void* data) {
    auto* context = static_cast<Context*>(data);
    {
        QMutexLocker lock(&registryMutex);
        for (auto it = registry().begin(); it != registry().end(); ++it) {
            if (it.value() == context) {
                registry().erase(it);
                break;
            }
        }
    }
    delete context;
}

// Any result but SQLITE_OK becomes a DbError named after what was being done.
void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK)
        raise(db, rc, QString::fromLatin1(what));
}

void registerFunctions(sqlite3* db, Context* context) {
    // Deterministic functions may be evaluated once for constant arguments and used in indexes and
    // generated columns; GETDATE, HATA and APP_NAME lack the flag because their answers vary.
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Function {
        const char* name;
        int arguments;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
        int flags;
    };
    // A name may appear once for each argument count: the two- and three-argument like() carry
    // LIKE with and without ESCAPE.
    const Function functions[] = {
        {"like", 2, likeFunction, pure},
        {"like", 3, likeFunction, pure},
        {"upper", 1, upperFunction, pure},
        {"lower", 1, lowerFunction, pure},
        {"GETDATE", 0, getdateFunction, SQLITE_UTF8},
        {"DATEADD", 3, dateaddFunction, pure},
        {"DATEDIFF", 3, datediffFunction, pure},
        {"DATEPART", 2, datepartFunction, pure},
        {"LEN", 1, lenFunction, pure},
        {"CHARINDEX", 2, charindexFunction, pure},
        {"CHARINDEX", 3, charindexFunction, pure},
        {"af_EngChange", 2, engChangeFunction, pure},
        {"af_EngChange", 1, engChangeFunction, pure},
    };
    for (const Function& f : functions)
        createFunction(db, f.name, f.arguments, f.flags, f.call);
    // HATA and APP_NAME get the Context as user data.
    createFunction(db, "HATA", 1, SQLITE_UTF8, hataFunction, context);
    createFunction(db, "APP_NAME", 0, SQLITE_UTF8, appNameFunction, context);
    // No user data, so the collation needs no destructor.
    check(db, sqlite3_create_collation_v2(db, "TURKCE", SQLITE_UTF8, nullptr, collateTurkish, nullptr),
          "TURKCE");
}

// Whether the statement starts with INSERT, UPDATE, DELETE, REPLACE or WITH; read on every call, so
// it looks at the bytes without building text.
bool firstWordIsDml(const char* sql) {
    // Skips blanks and both kinds of comment before the first word; an unclosed block comment
    // stops at the terminating zero. Example: "  -- note\n update t" yields UPDATE, so true.
    const char* p = sql;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            p += 2;
            while (*p && !(p[0] == '*' && p[1] == '/'))
                ++p;
            if (*p)
                p += 2;
        } else {
            break;
        }
    }
    const char* start = p;
    // The word ends at the first non-letter, so "INSERT(" still reads as INSERT.
    while (std::isalpha(static_cast<unsigned char>(*p)))
        ++p;
    const QLatin1StringView word(start, p - start);
    // WITH counts because a common table expression can lead an INSERT, UPDATE or DELETE; run()
    // asks this only of statements that are not read-only.
    for (const char* dml : {"INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"})
        if (word.compare(QLatin1StringView(dml), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// The version and source id of the SQLite library this file is linked with.
SqliteLibrary linkedLibrary() {
    return {QString::fromLatin1(sqlite3_libversion()), QString::fromLatin1(sqlite3_sourceid())};
}

// The same two values, asked through Qt's driver, so they come from whichever SQLite library the
// driver uses.
SqliteLibrary driverLibrary(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT sqlite_version(), sqlite_source_id()")) || !query.next())
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Qt'nin SQLite sürücüsünün SQLite sürümü okunamadı."),
                      query.lastQuery());
    return {query.value(0).toString(), query.value(1).toString()};
}

// The handle taken from the driver is passed to this file's sqlite3 calls, so both must be one
// library: equal version and equal source id.
void requireOneLibrary(const SqliteLibrary& linked, const SqliteLibrary& driver) {
    if (linked.version == driver.version && linked.sourceId == driver.sourceId)
        return;
    // With equal versions the message adds both source ids, since those are then what differs.
    const bool sameVersion = linked.version == driver.version;
    throw DbError(
        DbError::Kind::Connection,
        QStringLiteral("Gömülü sunucu açılmadı: Qt'nin SQLite sürücüsü SQLite %1 ile, program SQLite "
                       "%2 ile çalışıyor%3. İkisi aynı SQLite kitaplığını kullanmalıdır; Qt'nin "
                       "SQLite sürücüsünü programın SQLite kitaplığıyla derleyiniz.")
            .arg(driver.version, linked.version,
                 sameVersion ? QStringLiteral(" (aynı sürümün iki ayrı kopyası: %1 / %2)")
                                   .arg(driver.sourceId, linked.sourceId)
                             : QString()));
}

sqlite3* handle(const QSqlDatabase& db) {
    // Only an open QSQLITE connection has an SQLite handle to give.
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Gömülü sunucu bağlantısı açık değil. Bağlantı başarısız oldu."));
    const QVariant v = db.driver()->handle();
    // The driver hands the handle in a QVariant; its type name is checked before the cast below
    // reads it.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Gömülü sunucunun bağlantı tutamacı alınamadı."));
    sqlite3* h = *static_cast<sqlite3* const*>(v.constData());
    if (!h)
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Gömülü sunucu bağlantısı açık değil. Bağlantı başarısız oldu."));
    return h;
}

// Must run once per newly opened handle, before any statement uses it. The context is registered
// before the anchor function so that destroyContext can find and remove it on every path.
void prepareHandle(sqlite3* db, int busyTimeoutMs, const QString& applicationName) {
    // Extended codes let raise() report the exact code while its switch masks to the primary one.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    auto* context = new Context;
    context->applicationName = applicationName.toUtf8();
    {
        QMutexLocker lock(&registryMutex);
        registry().insert(db, context);
    }
    // Owns the context: SQLite calls destroyContext when the handle closes.
    const int rc = sqlite3_create_function_v2(db, "siparis_baglam", 0, SQLITE_UTF8, context, contextAnchor,
                                              nullptr, nullptr, destroyContext);
    if (rc != SQLITE_OK) {
        // Removes and deletes the context, since SQLite did not take ownership; raise() then
        // throws.
        destroyContext(context);
        raise(db, rc, QStringLiteral("siparis_baglam"));
    }
    // Every 1000 virtual machine steps SQLite calls progress, which compares the clock with the
    // context's deadline.
    sqlite3_progress_handler(db, 1000, progress, context);
    // Lets finaliseKeptOnClose run at the start of each close.
    sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, finaliseKeptOnClose, context);
    registerFunctions(db, context);
    // SQLite leaves foreign keys off on each new connection unless told otherwise.
    execute(db, QStringLiteral("PRAGMA foreign_keys = ON;"));
    // Temporary tables and what a statement builds for itself (materialised subqueries, sorts) stay
    // in memory: on disk each is a file made and removed per statement, which costs a short search
    // half a millisecond. Set before anything temporary exists; changing it later drops them.
    execute(db, QStringLiteral("PRAGMA temp_store = MEMORY;"));
    // Runs after temp_store, as the comment above requires.
    chooseJournal(db, QStringLiteral("main"));
}

// Chooses WAL for a local file and DELETE for one in a network folder. The schema name lets the
// same rule serve an attached file. A schema with no file (empty path) is treated as local.
void chooseJournal(sqlite3* db, const QString& schema) {
    const QByteArray schemaName = schema.toUtf8();
    const char* file = sqlite3_db_filename(db, schemaName.constData());
    const QString path = file ? QString::fromUtf8(file) : QString();
    const bool network = !path.isEmpty() && networkFileSystemCheck()(path);
    const QByteArray sql =
        QStringLiteral("PRAGMA %1.journal_mode = %2").arg(schema, network ? "DELETE" : "WAL").toUtf8();
    int offset = 0;
    Statement statement(db, sql, offset);
    ResultSet answer;
    try {
        statement.run(&answer);
    } catch (const DbError& e) {
        // On a network folder a Busy answer is tolerated, because the check below then reads which
        // mode the file is in; any other error, or Busy on a local file, is thrown on.
        if (!network || e.kind() != DbError::Kind::Busy)
            throw;
    }
    if (!network)
        return;
    // SQLite answers with the mode the file is in when it could not change it.
    if (answer.rowCount() == 0 ||
        answer.at(0, 0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw DbError(
            DbError::Kind::Connection,
            QStringLiteral(
                "%1 bir ağ klasöründe ve WAL kipinde açık (dosyayı tutan bilgisayardaki bir program "
                "onu yerel yolundan açmış). Ağ klasöründeki bir veritabanı WAL kipinde bozulabilir; "
                "dosyayı bütün iş istasyonları ağ yolundan açmalıdır. Bağlantı başarısız oldu.")
                .arg(QDir::toNativeSeparators(path)),
            QString::fromUtf8(sql));
    // Logged once per process, however many handles or schemas choose DELETE.
    static std::atomic_bool noted{false};
    if (!noted.exchange(true))
        qInfo().noquote() << QStringLiteral("Gömülü sunucu dosyası bir ağ klasöründe (%1): WAL yerine geri "
                                            "alma günlüğü (DELETE) kullanılıyor.")
                                 .arg(QDir::toNativeSeparators(path));
}

// Always throws. A message left by HATA wins over the SQLite code, and is taken from the context
// so that it reports only once.
void raise(sqlite3* db, int code, const QString& statement) {
    const QString driverText = QString::fromUtf8(sqlite3_errmsg(db));
    const int extended = sqlite3_extended_errcode(db);
    // The extended code is preferred: a foreign key failure reports its own code rather than the
    // plain constraint code.
    const QString nativeCode = QString::number(extended ? extended : code);
    Context* context = contextOf(db);
    if (context && !context->raised.isEmpty()) {
        const QString message = std::exchange(context->raised, QString());
        throw DbError(DbError::Kind::Raised, message, statement, driverText, nativeCode);
    }
    using K = DbError::Kind;
    // The low byte is the primary result code, so every extended variant of BUSY, IOERR and the
    // rest falls into its group.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw DbError(
            K::Busy,
            QStringLiteral("Veritabanı başka bir işlem tarafından kullanılıyor; işlem yapılamadı. Lütfen "
                           "biraz sonra tekrar deneyiniz."),
            statement, driverText, nativeCode);
    case SQLITE_INTERRUPT:
        // An interrupt caused by the progress handler is a timeout; any other interrupt is a plain
        // statement failure.
        if (context && context->timedOut)
            throw DbError(
                K::Timeout,
                QStringLiteral("Sorgu %1 saniyede tamamlanamadı (zaman aşımı).").arg(context->timeoutSeconds),
                statement, driverText, nativeCode);
        throw DbError(K::Statement, QStringLiteral("Sorgu kesildi."), statement, driverText, nativeCode);
    case SQLITE_CONSTRAINT:
        throw DbError(K::Constraint,
                      QStringLiteral("Kayıt veritabanının kurallarına uymuyor: %1").arg(driverText),
                      statement, driverText, nativeCode);
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        throw DbError(K::Connection,
                      QStringLiteral("Veritabanı dosyasına erişilemiyor. Bağlantı başarısız oldu."),
                      statement, driverText, nativeCode);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw DbError(K::Schema, QStringLiteral("Veritabanı dosyası bozuk ya da bu programa ait değil."),
                      statement, driverText, nativeCode);
    default:
        throw DbError(K::Statement, QStringLiteral("Veritabanı komutu çalıştırılamadı: %1").arg(driverText),
                      statement, driverText, nativeCode);
    }
}

// Registers a scalar function with optional user data; failure becomes a DbError named after the
// function.
void createFunction(sqlite3* db, const char* name, int arguments, int flags, ScalarFunction call,
                    void* data) {
    check(db, sqlite3_create_function_v2(db, name, arguments, flags, data, call, nullptr, nullptr, nullptr),
          name);
}

// Runs each statement of a script in turn and discards any rows; the constructor advances offset
// past each one.
void execute(sqlite3* db, const QString& script) {
    const QByteArray utf8 = script.toUtf8();
    int offset = 0;
    while (offset < utf8.size()) {
        Statement statement(db, utf8, offset);
        // A null statement means only blanks or comments were left, so the script is finished.
        if (statement.isNull())
            break;
        statement.run(nullptr);
    }
}

void bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // An invalid or null QVariant binds SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            // Booleans are stored as 0 and 1.
            rc = sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            // Every integer type is bound through toLongLong as a 64-bit integer.
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            // A day is midnight of that day, as SQL Server turns a date into a date-time.
            const QDate date = value.toDate();
            // Example: 2024-03-05 is bound as "2024-03-05 00:00:00"; an invalid date binds NULL.
            const QByteArray text = (date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")).toUtf8();
            rc = date.isValid() ? sqlite3_bind_text(statement, index, text.constData(), int(text.size()),
                                                    SQLITE_TRANSIENT)
                                : sqlite3_bind_null(statement, index);
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // Whole seconds only: any milliseconds of the value are dropped; an invalid date-time
            // binds NULL.
            const QByteArray text = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            rc = dt.isValid() ? sqlite3_bind_text(statement, index, text.constData(), int(text.size()),
                                                  SQLITE_TRANSIENT)
                              : sqlite3_bind_null(statement, index);
            break;
        }
        case QMetaType::QTime: {
            const QByteArray text = value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
            rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Any other type is bound as its text form.
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    // A failed bind reports the statement's SQL through raise().
    if (rc != SQLITE_OK)
        raise(sqlite3_db_handle(statement), rc, QString::fromUtf8(sqlite3_sql(statement)));
}

// Appends one cell to the result set, choosing the append by SQLite's storage type; NULL and any
// other type append a null.
void appendColumn(ResultSet& rows, sqlite3_stmt* statement, int column) {
    // One column call per cell and cheap value calls after it: measurably faster than asking the
    // column for its type and then its value. The value is read on the connection's own thread
    // only, which is what makes it safe.
    sqlite3_value* value = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return rows.appendInteger(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return rows.appendFloat(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int bytes = sqlite3_value_bytes(value);
        // SQLite has no date type: the server stores dates as text in one fixed form, and a result
        // hands them on as dates, as SQL Server does.
        if (ResultSet::isStoredDateTime(text, bytes))
            return rows.appendDateTime(text, bytes);
        return rows.appendText(text, bytes);
    }
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_value_blob(value));
        return rows.appendBlob(blob, sqlite3_value_bytes(value));
    }
    default:
        return rows.appendNull();
    }
}

// Reads a cell into a QVariant by storage type; unlike appendColumn it does not turn stored dates
// into dates.
QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                              sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(statement, column);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, column)));
    }
    default:
        return QVariant();
    }
}

// offset is read and written: it starts the statement and moves to just after it. Example: for "A;
// B" with offset 0, offset ends just after "A;". The statement is null when only blanks or
// comments remain.
Statement::Statement(sqlite3* db, const QByteArray& sql, int& offset)
    : m_db(db) {
    if (Context* context = contextOf(db))
        context->raised.clear();
    const char* tail = nullptr;
    prepare(sql.constData() + offset, int(sql.size()) - offset, 0, &tail);
    offset = tail ? int(tail - sql.constData()) : int(sql.size());
}

// On failure the statement stays null and raise() throws, reporting at most 2000 bytes of the
// text.
void Statement::prepare(const char* start, int bytes, unsigned flags, const char** tail) {
    const int rc = sqlite3_prepare_v3(m_db, start, bytes, flags, &m_statement, tail);
    if (rc != SQLITE_OK) {
        m_statement = nullptr;
        raise(m_db, rc, QString::fromUtf8(start, qMin(bytes, 2000)));
    }
    if (m_statement)
        m_dml = !sqlite3_stmt_readonly(m_statement) && firstWordIsDml(sqlite3_sql(m_statement));
}

// Reuses the kept statement for this text when it is free. When it is taken by an outer use, a
// fresh one is prepared; it is cached only if the text has no entry, so a nested copy is finalised
// by its destructor.
Statement::Statement(sqlite3* db, const QByteArray& sql, Kept)
    : m_db(db)
    , m_keptText(sql) {
    Context* context = contextOf(db);
    if (context) {
        context->raised.clear();
        const auto found = context->kept.find(sql);
        if (found != context->kept.end() && !found->busy) {
            found->busy = true;
            m_statement = found->statement;
            m_dml = !sqlite3_stmt_readonly(m_statement) && firstWordIsDml(sqlite3_sql(m_statement));
            return;
        }
    }
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused.
    prepare(sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, nullptr);
    if (context && m_statement && !context->kept.contains(sql))
        context->kept.insert(sql, {m_statement, true});
}

// A kept statement goes back to the cache reset and unbound, ready for its next use; a plain or
// nested statement is finalised.
Statement::~Statement() {
    if (Context* context = m_keptText.isNull() || !m_statement ? nullptr : contextOf(m_db)) {
        const auto found = context->kept.find(m_keptText);
        // The pointer test tells the cached statement from a nested copy with the same text, which
        // must be finalised instead.
        if (found != context->kept.end() && found->statement == m_statement) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
            found->busy = false;
            return;
        }
    }
    sqlite3_finalize(m_statement);
}

QString Statement::text() const {
    return m_statement ? QString::fromUtf8(sqlite3_sql(m_statement)) : QString();
}

bool Statement::yieldsColumns() const {
    return m_statement && sqlite3_column_count(m_statement) > 0;
}

// Parameters are numbered from 1. A missing value binds NULL or throws UnknownName, as
// nullForMissing chooses; used collects the names that were bound.
void Statement::bindByName(const NamedValues& values, bool nullForMissing, QSet<QString>* used) {
    const int count = sqlite3_bind_parameter_count(m_statement);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(m_statement, i);
        // An unnamed parameter has no name to look up, so it is refused.
        if (!raw)
            throw DbError(DbError::Kind::Statement,
                          QStringLiteral("Sorgudaki parametreler adla verilir (:AD); '?' kullanılamaz."),
                          text());
        // The raw name keeps its prefix character; dialect::parameterName gives the name looked up
        // in values.
        const QString name = dialect::parameterName(QString::fromUtf8(raw));
        const QVariant* value = findValue(values, name);
        if (value) {
            bindValue(m_statement, i, *value);
            if (used)
                used->insert(name);
        } else if (nullForMissing) {
            sqlite3_bind_null(m_statement, i);
        } else {
            throw DbError(DbError::Kind::UnknownName,
                          QStringLiteral("':%1' parametresine değer verilmedi.").arg(name), text());
        }
    }
}

void Statement::run(ResultSet* rows) {
    // Column names are set even when no row comes, so an empty result still has its columns.
    const int columns = sqlite3_column_count(m_statement);
    const bool collect = rows && columns > 0;
    if (collect) {
        QStringList names;
        names.reserve(columns);
        for (int c = 0; c < columns; ++c)
            names << QString::fromUtf8(sqlite3_column_name(m_statement, c));
        rows->setColumns(std::move(names));
    }
    Context* context = contextOf(m_db);
    if (context)
        context->raised.clear();
    for (;;) {
        // Steps until DONE; any other code throws through raise().
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW) {
            if (collect)
                for (int c = 0; c < columns; ++c)
                    appendColumn(*rows, m_statement, c);
            continue;
        }
        if (rc == SQLITE_DONE)
            break;
        raise(m_db, rc, text());
    }
    // sqlite3_changes keeps the count of the last completed write, so without m_dml a SELECT would
    // report the previous statement's changes.
    m_changes = m_dml ? sqlite3_changes(m_db) : 0;
}

// Only the outermost Deadline arms the clock: a nested one finds a deadline already set and leaves
// it alone, and seconds of 0 or less set none. Example: 30 seconds sets now + 30000 ms.
Deadline::Deadline(sqlite3* db, int seconds)
    : m_db(db) {
    Context* context = contextOf(db);
    if (context && seconds > 0 && context->deadline.load() == 0) {
        context->timeoutSeconds = seconds;
        context->timedOut = false;
        context->deadline.store(steadyNow() + qint64(seconds) * 1000);
        m_owner = true;
    }
}

Deadline::~Deadline() {
    // Only the Deadline that set the deadline clears it, so a nested one cannot end the outer
    // limit early.
    if (!m_owner)
        return;
    if (Context* context = contextOf(m_db))
        context->deadline.store(0);
}

} // namespace core::db::sqlite
