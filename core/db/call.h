#pragma once

#include "dialect.h"
#include "procedures.h"
#include "resultset.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace core::db {

inline constexpr int kDefaultCommandTimeout = 30; // seconds; some reports ask for 60 or 90

// One server call: a statement, an EXEC text or a procedure, with parameters bound by name. Values
// are always bound, never written into the text. The rows are read to the end when the call runs;
// afterwards the call stands on the first row.
//
//     Call call(db, "SELECT CARI_KOD, CARI_ISIM FROM TB_CARISABIT WHERE CARI_KOD = :CARI_KOD");
//     call.bind(":CARI_KOD", code).open();
//     for (; !call.isEof(); call.next())
//         names << call.field("CARI_ISIM").asString();
//
//     Call::procedure(db, "ap_Sepet").bind("@CARIKOD", code).open();   // then call.output("@TOPLAM")
//
// Every failure is a DbError: a missing procedure, a parameter the text or procedure does not have,
// a parameter without a value and a column the result does not have each name the culprit.
class Call {
public:
    Call(QSqlDatabase db, QString text);
    // The text of the connection's server kind.
    Call(QSqlDatabase db, const DialectText& text);
    // A procedure by name with '@' parameters and output parameters (SQL Server: {CALL …}).
    static Call procedure(QSqlDatabase db, QString name);

    // ":NAME", "@NAME" and "NAME" are the same parameter; binding it again replaces the value.
    Call& bind(const QString& name, const QVariant& value);
    Call& setTimeout(int seconds);
    // SQL Server: ask for the procedure's return value ({? = CALL …}); read it as output("RETURN_VALUE").
    Call& withReturnValue();

    // Runs the call and reads its rows.
    Call& open();
    // Runs a change; rows, if any, are dropped. Returns the number of rows changed.
    int execute();

    // Reading. No rows means recordCount() == 0 and isEof() at once.
    int recordCount() const { return m_rowCount; }
    bool isEof() const { return m_cursor >= m_rowCount; }
    bool next();
    void first() { m_cursor = 0; }
    void last() { m_cursor = qMax(0, m_rowCount - 1); }
    int recNo() const { return m_cursor; }
    int columnCount() const { return m_rows.columnCount(); }
    QString columnName(int index) const { return m_rows.columns().value(index); }
    Field field(const QString& column) const {
        const int index = m_rows.columnIndex(column);
        if (index < 0 || isEof())
            badRead(column, index);
        return Field(m_rows, m_cursor, index);
    }
    Field field(int index) const;
    QVariant value(const QString& column) const { return field(column).value(); }
    QVariant value(int index) const { return field(index).value(); }
    // The column's position for fast reading in loops; -1 when the result has none.
    int columnIndex(const QString& column) const { return m_rows.columnIndex(column); }

    Field output(const QString& name) const;
    const NamedValues& outputs() const { return m_outputs; }
    int rowsAffected() const { return m_rowsAffected; }

    const ResultSet& result() const { return m_rows; }
    ResultSet takeResult();
    const QString& text() const { return m_text; }
    const QSqlDatabase& database() const { return m_db; }

private:
    void run();
    void runEmbedded();
    void runOdbc();
    void runEmbeddedProcedure(const ProcedureSignature& signature, const NamedValues& arguments);
    [[noreturn]] void noRow(const QString& column) const;
    [[noreturn]] void badRead(const QString& column, int index) const;

    QSqlDatabase m_db;
    QString m_text;
    bool m_isProcedure = false;
    bool m_returnValue = false;
    bool m_wantRows = true;
    int m_timeout = kDefaultCommandTimeout;
    NamedValues m_parameters;
    ResultSet m_rows;
    NamedValues m_outputs;
    int m_rowsAffected = 0;
    int m_cursor = 0;
    int m_rowCount = 0; // of m_rows, kept: reading asks for it on every field
};

} // namespace core::db
