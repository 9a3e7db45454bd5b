/*
 * Builds and runs the customer panel query in two dialects at once. DialectText carries a SQL
 * Server text and an embedded text built from the same head. Each filter appends its clause to
 * both, and the two differ only where the syntax differs. RefreshCustomerPanel always binds :VADE,
 * binds :ARA only for the search filter, and binds :DBFILTER only for the online filter on SQL
 * Server, matching the placeholders each text holds.
 */
#include "customerpanel.h"

#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/utilities.h"

namespace login {

core::db::DialectText customerPanelStatement(PanelFilter filter, const QStringList& restrictions) {
    const QString head =
        QStringLiteral("SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,dbo.af_YaslandirmaToplami(CARI_KOD,"
                       "BAKIYE,:VADE,720) as GECIKME from VW_CARIBAKIYE WHERE 1=1\n");
    core::db::DialectText text{head, head};
    switch (filter) {
    case PanelFilter::Tumu:
        break;
    case PanelFilter::Sepet:
        text.sqlServer += QStringLiteral("AND CARI_KOD IN (SELECT CARI_KODU FROM TB_SEPET)\n");
        text.embedded += QStringLiteral("AND CARI_KOD IN (SELECT CARI_KODU FROM TB_SEPET)\n");
        break;
    case PanelFilter::Ara:
        // Code and name are joined so one LIKE covers both: + on SQL Server, || on the embedded
        // server.
        text.sqlServer += QStringLiteral("AND CARI_KOD + CARI_ISIM LIKE :ARA\n");
        text.embedded += QStringLiteral("AND CARI_KOD || CARI_ISIM LIKE :ARA\n");
        break;
    case PanelFilter::Online:
        // A connection counts when its program name contains ".t". The text before the first ".t"
        // must equal a customer code, and only connections to the database bound as :DBFILTER
        // count.
        text.sqlServer += QStringLiteral(
            "AND CARI_KOD IN (SELECT CARI_KOD\tfrom master.sys.dm_exec_connections\n"
            "inner join master.sys.sysprocesses on (spid = session_id)\n"
            "INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) = "
            "TB_CARISABIT.CARI_KOD)\n"
            "AND DB_NAME(dbid)=:DBFILTER AND\tdbid>0  AND program_name <> '' AND program_name LIKE "
            "'%.t%')\n");
        // The embedded server has no connection list. A customer session counts when it has no
        // exit time, PLASIYERMI is 'H' and its last action falls within the past 12 hours.
        text.embedded += QStringLiteral("AND CARI_KOD IN (SELECT CARI_KOD FROM TB_OTURUM WHERE CIKIS_ZAMANI "
                                        "IS NULL AND PLASIYERMI = 'H'\n"
                                        "AND SON_ISLEM_ZAMANI >= datetime(GETDATE(), '-12 hours'))\n");
        break;
    }
    // Restriction lines go unchanged into both texts, each on its own line, after the filter and
    // before ORDER BY.
    for (const QString& line : restrictions) {
        text.sqlServer += line + u'\n';
        text.embedded += line + u'\n';
    }
    text.sqlServer += QStringLiteral("ORDER BY CARI_KOD");
    text.embedded += QStringLiteral("ORDER BY CARI_KOD");
    return text;
}

core::db::ResultSet RefreshCustomerPanel(const QSqlDatabase& db, PanelFilter filter,
                                         const QString& searchText, const QStringList& restrictions,
                                         int vadeDays, const QString& database) {
    core::db::Call call(db, customerPanelStatement(filter, restrictions));
    call.bind(QStringLiteral("VADE"), vadeDays);
    if (filter == PanelFilter::Ara)
        call.bind(QStringLiteral("ARA"), QString(u'%' + core::ToLatin1Lookalike(searchText) + u'%'));
    // :DBFILTER appears only in the SQL Server text, so binding it on the embedded server would
    // name a missing placeholder.
    if (filter == PanelFilter::Online && core::db::backendOf(db) == core::db::Backend::SqlServer)
        call.bind(QStringLiteral("DBFILTER"), database);
    call.open();
    return call.takeResult();
}

} // namespace login
