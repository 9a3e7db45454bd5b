/*
 * Runs one Call against the embedded SQLite backend or an ODBC connection. run resets every
 * result, checks that the connection is open and dispatches by backend. The embedded path rewrites
 * the text to SQLite through a process-wide cache. It then either runs a single prepared statement
 * or maps an EXEC text or procedure onto the embedded procedure table. The ODBC path rewrites the
 * text to positional markers and binds each value by position with its direction. Both paths raise
 * DbError when a placeholder has no value or a bound value is never used.
 */
#include "call.h"

#include "connection.h"
#include "dberror.h"
#include "odbcsupport.h"
#include "sqlitebackend.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace core::db {

namespace {

// Statement texts are few and repeat, so each is rewritten once per process.
dialect::SqliteStatement translated(const QString& text) {
    // Static and shared by every thread; the mutex guards both the lookup and the insert.
    static QMutex mutex;
    static QHash<QString, dialect::SqliteStatement> cache;
    {
        QMutexLocker lock(&mutex);
        auto hit = cache.constFind(text);
        if (hit != cache.constEnd())
            return *hit;
    }
    // Rewritten outside the lock, so two threads may rewrite the same text at once; the later
    // insert replaces the earlier.
    dialect::SqliteStatement statement = dialect::toSqlite(text);
    QMutexLocker lock(&mutex);
    // The whole cache is dropped rather than single entries evicted.
    if (cache.size() > 4000) // texts built from values would grow it without end
        cache.clear();
    cache.insert(text, statement);
    return statement;
}

// A value bound under a name the statement never mentions is an error rather than being ignored.
void requireAllUsed(const NamedValues& parameters, const QSet<QString>& used, const QString& text) {
    for (const auto& [name, value] : parameters)
        if (!used.contains(name))
            throw DbError(DbError::Kind::UnknownName,
                          QStringLiteral("Sorguda ':%1' adlı bir parametre yok.").arg(name), text);
}

ProcedureSignature resolve(const QString& name) {
    EmbeddedProcedures* procedures = embeddedProcedures();
    if (!procedures)
        throw DbError(
            DbError::Kind::UnknownName,
            QStringLiteral("Gömülü sunucunun yordamları yüklenmedi; '%1' çalıştırılamadı.").arg(name));
    std::optional<ProcedureSignature> signature = procedures->signature(name);
    if (!signature)
        throw DbError(DbError::Kind::UnknownName,
                      QStringLiteral("Sunucuda '%1' adlı bir yordam yok.").arg(name));
    return *signature;
}

// A typed empty value for an output parameter, so that the driver binds a buffer of the right kind.
QVariant outputPlaceholder(const dialect::OdbcParameter& p) {
    // Maps the declared type name to a QVariant of the matching kind; any type not listed gets a
    // text buffer.
    const QString& t = p.typeName;
    if (t == u"int" || t == u"smallint" || t == u"tinyint")
        return QVariant(0);
    if (t == u"bigint")
        return QVariant(qint64(0));
    if (t == u"bit")
        return QVariant(false);
    if (t == u"float" || t == u"real" || t == u"money" || t == u"smallmoney" || t == u"decimal" ||
        t == u"numeric")
        return QVariant(0.0);
    if (t.contains(u"date") || t == u"time")
        return QVariant(QDateTime());
    // Qt's ODBC driver sizes a text output's buffer by the value bound, so bind one of full length.
    const bool wide = t.startsWith(u'n');
    // A maxLength below zero gets 4000 characters; a type starting with n has its maxLength
    // halved, so 200 gives 100 characters, and at least one character is bound.
    const int chars = p.maxLength < 0 ? 4000 : qMax(1, wide ? p.maxLength / 2 : p.maxLength);
    return QVariant(QString(chars, u' '));
}

void readRows(QSqlQuery& query, ResultSet& rows) {
    const QSqlRecord record = query.record();
    QStringList names;
    for (int c = 0; c < record.count(); ++c)
        names << record.fieldName(c);
    // Columns are set even when no row follows, so names and columnCount() are known for an empty
    // result.
    rows.setColumns(names);
    const int columns = int(names.size());
    while (query.next())
        for (int c = 0; c < columns; ++c)
            rows.append(query.value(c));
}

} // namespace

Call::Call(QSqlDatabase db, QString text)
    : m_db(std::move(db))
    , m_text(std::move(text)) {}

Call::Call(QSqlDatabase db, const DialectText& text)
    : Call(db, text.forBackend(backendOf(db))) {}

Call Call::procedure(QSqlDatabase db, QString name) {
    Call call(std::move(db), std::move(name));
    call.m_isProcedure = true;
    return call;
}

Call& Call::bind(const QString& name, const QVariant& value) {
    setValue(m_parameters, dialect::parameterName(name), value);
    return *this;
}

Call& Call::setTimeout(int seconds) {
    m_timeout = seconds;
    return *this;
}

Call& Call::withReturnValue() {
    m_returnValue = true;
    return *this;
}

Call& Call::open() {
    m_wantRows = true;
    run();
    return *this;
}

int Call::execute() {
    m_wantRows = false;
    // m_wantRows false makes the embedded paths skip collecting rows; any rows read anyway are
    // dropped, so isEof() holds afterwards.
    run();
    m_rows = ResultSet();
    m_rowCount = 0;
    return m_rowsAffected;
}

bool Call::next() {
    // Stops at the end: the cursor never passes m_rowCount.
    if (!isEof())
        ++m_cursor;
    return !isEof();
}

void Call::noRow(const QString& column) const {
    throw DbError(DbError::Kind::Statement,
                  QStringLiteral("Okunacak kayıt yok ('%1' okunamadı).").arg(column), m_text);
}

void Call::badRead(const QString& column, int index) const {
    // A negative index means there is no such column; otherwise the column exists but no row
    // stands.
    if (index < 0)
        throw DbError(DbError::Kind::UnknownName,
                      QStringLiteral("Sonuçta '%1' adlı bir sütun yok.").arg(column), m_text);
    noRow(column);
}

Field Call::field(int index) const {
    // The index is checked before the row, so a bad column is reported even on an empty result.
    if (index < 0 || index >= m_rows.columnCount())
        throw DbError(
            DbError::Kind::UnknownName,
            QStringLiteral("Sonuçta %1. sütun yok (%2 sütun var).").arg(index + 1).arg(m_rows.columnCount()),
            m_text);
    if (isEof())
        noRow(QString::number(index + 1));
    return Field(m_rows, m_cursor, index);
}

Field Call::output(const QString& name) const {
    const QString key = dialect::parameterName(name);
    const QVariant* value = findValue(m_outputs, key);
    if (!value)
        throw DbError(
            DbError::Kind::UnknownName,
            QStringLiteral("'%1' çağrısının '@%2' adlı bir çıktı parametresi yok.").arg(m_text, key), m_text);
    return Field(*value);
}

ResultSet Call::takeResult() {
    // The call is left with no rows, so isEof() holds and field reads fail.
    m_cursor = 0;
    m_rowCount = 0;
    return std::exchange(m_rows, ResultSet());
}

void Call::run() {
    // Everything is cleared first, so a call that throws keeps no rows or outputs from a previous
    // run.
    m_rows = ResultSet();
    m_outputs.clear();
    m_rowsAffected = 0;
    m_cursor = 0;
    m_rowCount = 0;
    if (!m_db.isValid() || !m_db.isOpen())
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Veritabanı bağlantısı açık değil. Bağlantı başarısız oldu."), m_text);
    if (backendOf(m_db) == Backend::Embedded)
        runEmbedded();
    else
        runOdbc();
    m_rowCount = m_rows.rowCount();
}

void Call::runEmbedded() {
    sqlite3* handle = sqlite::handle(m_db);
    // The deadline object lives to the end of runEmbedded, so it covers the procedure paths too.
    sqlite::Deadline deadline(handle, m_timeout);
    if (m_isProcedure)
        return runEmbeddedProcedure(resolve(m_text), m_parameters);

    const dialect::SqliteStatement statement = translated(m_text);
    // In an EXEC text, each argument takes its named parameter, or the signature's k-th parameter
    // when unnamed. Its value comes from the bound placeholder, or else from the literal. Example:
    // "EXEC ap_X 5, :K" gives the first parameter the literal 5 and the second the value bound to
    // K.
    if (statement.isProcedure) {
        const ProcedureSignature signature = resolve(statement.invocation.procedure);
        NamedValues arguments;
        QSet<QString> used;
        const auto& args = statement.invocation.arguments;
        for (size_t k = 0; k < args.size(); ++k) {
            QString parameter = args[k].parameter;
            if (parameter.isEmpty()) {
                // More unnamed arguments than the procedure has parameters.
                if (k >= size_t(signature.parameters.size()))
                    throw DbError(DbError::Kind::UnknownName,
                                  QStringLiteral("'%1' yordamı en çok %2 parametre alır.")
                                      .arg(signature.name)
                                      .arg(signature.parameters.size()),
                                  m_text);
                parameter = signature.parameters[qsizetype(k)];
            }
            QVariant value = args[k].literal;
            if (!args[k].placeholder.isEmpty()) {
                const QVariant* bound = findValue(m_parameters, args[k].placeholder);
                if (!bound)
                    throw DbError(
                        DbError::Kind::UnknownName,
                        QStringLiteral("':%1' parametresine değer verilmedi.").arg(args[k].placeholder),
                        m_text);
                value = *bound;
                used.insert(args[k].placeholder);
            }
            setValue(arguments, parameter, value);
        }
        requireAllUsed(m_parameters, used, m_text);
        return runEmbeddedProcedure(signature, arguments);
    }

    const QByteArray utf8 = statement.sql.toUtf8();
    int offset = 0;
    sqlite::Statement prepared(handle, utf8, offset);
    // Text that prepares to nothing runs nothing and leaves the counts at zero.
    if (prepared.isNull())
        return;
    {
        // A second statement preparing after the first means the text held more than one command.
        sqlite::Statement rest(handle, utf8, offset);
        if (!rest.isNull())
            throw DbError(DbError::Kind::Statement, QStringLiteral("Bir çağrıda tek komut çalıştırılabilir."),
                          m_text);
    }
    QSet<QString> used;
    prepared.bindByName(m_parameters, false, &used);
    requireAllUsed(m_parameters, used, m_text);
    // Rows are collected only when open() asked for them.
    prepared.run(m_wantRows ? &m_rows : nullptr);
    m_rowsAffected = prepared.changes();
}

void Call::runEmbeddedProcedure(const ProcedureSignature& signature, const NamedValues& arguments) {
    // Every argument name must be a parameter of the procedure before anything runs.
    for (const auto& [name, value] : arguments)
        if (!signature.parameters.contains(name))
            throw DbError(
                DbError::Kind::UnknownName,
                QStringLiteral("'%1' yordamının '@%2' adlı bir parametresi yok.").arg(signature.name, name),
                m_text);
    // embeddedProcedures() is not null here, because resolve has already checked it on both paths
    // that reach this call.
    ProcedureOutcome outcome = embeddedProcedures()->run(m_db, signature, arguments);
    if (m_wantRows)
        m_rows = std::move(outcome.rows);
    // Outputs and the affected count are kept even when rows are dropped.
    m_outputs = std::move(outcome.outputs);
    m_rowsAffected = outcome.rowsAffected;
}

void Call::runOdbc() {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    struct Marker {
        QString name;
        QSql::ParamType direction;
        QVariant value;
    };
    std::vector<Marker> markers;
    QString sql;
    if (m_isProcedure) {
        QStringList bound;
        // The names already bound go to odbcProcedureCall together with the parameter list from
        // odbc::procedureParameters.
        for (const auto& [name, value] : m_parameters)
            bound << name;
        const auto call =
            dialect::odbcProcedureCall(m_text, odbc::procedureParameters(m_db, m_text), bound, m_returnValue);
        sql = call.sql;
        for (const dialect::OdbcParameter& p : call.markers) {
            const QVariant* value = findValue(m_parameters, p.name);
            // An input marker binds its value or a null. An output with a value is bound InOut; an
            // output without one is bound Out with a typed placeholder buffer.
            if (!p.output)
                markers.push_back({p.name, QSql::In, value ? *value : QVariant()});
            else if (value)
                markers.push_back({p.name, QSql::InOut, *value});
            else
                markers.push_back({p.name, QSql::Out, outputPlaceholder(p)});
        }
    } else {
        const dialect::OdbcStatement statement = dialect::toOdbc(m_text);
        sql = statement.sql;
        QSet<QString> used;
        // Markers follow the order of statement.parameters, which the positional binding below
        // relies on.
        for (const QString& name : statement.parameters) {
            const QVariant* value = findValue(m_parameters, name);
            if (!value)
                throw DbError(DbError::Kind::UnknownName,
                              QStringLiteral("':%1' parametresine değer verilmedi.").arg(name), m_text);
            markers.push_back({name, QSql::In, *value});
            used.insert(name);
        }
        requireAllUsed(m_parameters, used, m_text);
    }

    if (!query.prepare(sql))
        odbc::raise(query.lastError(), sql, m_db);
    odbc::setQueryTimeout(query, m_timeout);
    for (int i = 0; i < int(markers.size()); ++i)
        query.bindValue(i, markers[size_t(i)].value, markers[size_t(i)].direction);
    if (!query.exec())
        odbc::raise(query.lastError(), sql, m_db);

    // A result with rows is read only when wanted; otherwise the statement's affected count is
    // kept.
    if (query.isSelect()) {
        if (m_wantRows)
            readRows(query, m_rows);
    } else {
        m_rowsAffected = query.numRowsAffected();
    }
    if (m_isProcedure) {
        // SQL Server sends output parameters after the last result: read every result first.
        while (query.nextResult())
            if (m_wantRows && query.isSelect() && m_rows.columnCount() == 0)
                readRows(query, m_rows);
        // Values of the InOut and Out markers become the outputs, read only after every result is
        // drained.
        for (int i = 0; i < int(markers.size()); ++i)
            if (markers[size_t(i)].direction != QSql::In)
                setValue(m_outputs, markers[size_t(i)].name, query.boundValue(i));
    }
}

} // namespace core::db
