/*
 * Checks how the dialect functions translate SQL Server statement text. toSqlite turns a statement
 * into SQLite text or into a procedure invocation. toOdbc swaps named placeholders for positional
 * markers, and odbcProcedureCall builds a {CALL} text from the server's parameter list. Each slot
 * ending in _data fills QTest rows with an input and its expected output, and the slot of the same
 * name fetches the columns and compares. Failures are expected as DbError exceptions, and the test
 * checks their kind and the statement they carry.
 */
#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/sqltokens.h"

#include <QTest>

using namespace core::db;

// Q_OBJECT is needed so moc exposes the private slots to QTest, which runs each _data slot before
// its matching test slot.
class tst_Dialect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rewritesForSqlite_data();
    void rewritesForSqlite();
    void recognisesProcedureCalls_data();
    void recognisesProcedureCalls();
    void refusesWhatItCannotTurn_data();
    void refusesWhatItCannotTurn();
    void leavesQuotedTextAlone();
    void odbcMarkersReplaceNames_data();
    void odbcMarkersReplaceNames();
    void odbcProcedureCallFollowsServerOrder();
    void odbcProcedureCallRejectsUnknownName();
    void dialectTextPicksBackend();
};

// Each row pairs a statement as sent to SQL Server with the text toSqlite must give. Rows whose
// two columns are equal pin constructs that must pass through untouched.
void tst_Dialect::rewritesForSqlite_data() {
    QTest::addColumn<QString>("sqlServer");
    QTest::addColumn<QString>("sqlite");

    // Statements as the program sends them to SQL Server.
    QTest::newRow("ISNULL in WHERE, GROUP BY (x)") << "SELECT PLASIYER_KODU,PLASIYER_KODU AS PLS1 FROM "
                                                      "TB_CARISABIT WHERE ISNULL(PLASIYER_KODU,'') <> '' "
                                                      "GROUP BY (PLASIYER_KODU) ORDER BY (PLASIYER_KODU)"
                                                   << "SELECT PLASIYER_KODU,PLASIYER_KODU AS PLS1 FROM "
                                                      "TB_CARISABIT WHERE IFNULL(PLASIYER_KODU,'') <> '' "
                                                      "GROUP BY (PLASIYER_KODU) ORDER BY (PLASIYER_KODU)";
    QTest::newRow("dbo. scalar function")
        << "SELECT CARI_KOD,dbo.af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME from "
           "VW_CARIBAKIYE WHERE 1=1"
        << "SELECT CARI_KOD,af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME from VW_CARIBAKIYE "
           "WHERE 1=1";
    QTest::newRow("ISNULL with spaces, table-qualified")
        << "SELECT MAX(STHAR_TARIH) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0) AND ( "
           "ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU GROUP BY STOK_KODU"
        << "SELECT MAX(STHAR_TARIH) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0) AND ( "
           "IFNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU GROUP BY STOK_KODU";
    QTest::newRow("lookup filter through af_EngChange")
        << "SELECT * FROM VW_CARI WHERE 1=1 and dbo.af_EngChange(CARI_ISIM,'') LIKE "
           "dbo.af_EngChange('%ŞİŞLİ%','')"
        << "SELECT * FROM VW_CARI WHERE 1=1 and af_EngChange(CARI_ISIM,'') LIKE af_EngChange('%ŞİŞLİ%','')";
    // RIGHT(x, n) becomes substr(x, -(n), n), so with n = 3 it takes the last three characters.
    // The parentheses keep the start negative when n is an expression.
    QTest::newRow("RIGHT inside UPPER")
        << "SELECT UPPER(RIGHT(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD"
        << "SELECT UPPER(substr(DOSYAADI, -(3), 3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD";
    // LEFT(x, n) becomes substr(x, 1, n) with the length copied whole, so 2 + 1 stays an
    // expression, and the nested ISNULL is rewritten too.
    QTest::newRow("LEFT with an expression") << "SELECT LEFT(ISNULL(AD,''), 2 + 1) FROM T"
                                             << "SELECT substr(IFNULL(AD,''), 1, 2 + 1) FROM T";
    // RIGHT and LEFT are only rewritten as function calls; as join keywords they stay.
    QTest::newRow("RIGHT JOIN is not RIGHT()")
        << "SELECT * FROM A RIGHT JOIN B ON A.X = B.X LEFT OUTER JOIN C ON C.Y = B.Y"
        << "SELECT * FROM A RIGHT JOIN B ON A.X = B.X LEFT OUTER JOIN C ON C.Y = B.Y";
    QTest::newRow("CAST(… AS BIT) stays") << "SELECT CAST((CASE WHEN ISNULL(TB_CARISABIT.KOSUL_KODU,'') = '' "
                                             "THEN 0 ELSE 1 END) AS BIT) AS ISKOSUL,CARI_KOD "
                                             "FROM TB_CARISABIT WHERE CARI_KOD =:CARI_KOD"
                                          << "SELECT CAST((CASE WHEN IFNULL(TB_CARISABIT.KOSUL_KODU,'') = '' "
                                             "THEN 0 ELSE 1 END) AS BIT) AS ISKOSUL,CARI_KOD "
                                             "FROM TB_CARISABIT WHERE CARI_KOD =:CARI_KOD";
    QTest::newRow("GETDATE stays")
        << "update tb_siparis set onaylanmis='S',ONAYLAYAN =:ONAYLAYAN,ONAY_TARIH =GETDATE() "
           "where siparis_no=:siparis_no"
        << "update tb_siparis set onaylanmis='S',ONAYLAYAN =:ONAYLAYAN,ONAY_TARIH =GETDATE() "
           "where siparis_no=:siparis_no";
    QTest::newRow("dbo.-qualified columns")
        << "SELECT     dbo.TBLFATUIRS.FATIRS_NO, dbo.TBLFATUIRS.CARI_KODU, dbo.TBLFATUIRS.GENELTOPLAM - "
           "dbo.TBLFATUIRS.KDV "
           "AS ARATOPLAM FROM dbo.TBLFATUIRS"
        << "SELECT     TBLFATUIRS.FATIRS_NO, TBLFATUIRS.CARI_KODU, TBLFATUIRS.GENELTOPLAM - TBLFATUIRS.KDV "
           "AS ARATOPLAM FROM TBLFATUIRS";
    // The hint is removed but the blanks around it stay, which is why two spaces come before
    // WHERE.
    QTest::newRow("WITH(NOLOCK) without a blank")
        << "SELECT STHAR_SIPNUM FROM TBLSTHAR WITH(NOLOCK) WHERE STHAR_FTIRSIP='3'  AND  FISNO=:FISNO"
        << "SELECT STHAR_SIPNUM FROM TBLSTHAR  WHERE STHAR_FTIRSIP='3'  AND  FISNO=:FISNO";
    QTest::newRow("WITH (NOLOCK) then a comma join")
        << "SELECT * FROM TB_STOKSABIT,TBLSTHAR WITH (NOLOCK) WHERE 1=1"
        << "SELECT * FROM TB_STOKSABIT,TBLSTHAR  WHERE 1=1";
    // A bare (NOLOCK) after a table and a WITH list of several hints are both dropped, each
    // leaving its surrounding blanks.
    QTest::newRow("bare (NOLOCK) and a hint list")
        << "SELECT * FROM A (NOLOCK) JOIN B WITH (ROWLOCK, READPAST) ON 1=1"
        << "SELECT * FROM A  JOIN B  ON 1=1";
    // WITH followed by a name and AS opens a common table expression, so it must not be taken for
    // a table hint.
    QTest::newRow("a common table expression is not a hint") << "WITH X AS (SELECT 1 AS N) SELECT N FROM X"
                                                             << "WITH X AS (SELECT 1 AS N) SELECT N FROM X";
    // The unit argument of DATEADD and DATEDIFF becomes a quoted string, so dd turns into 'dd'
    // while the function names are kept.
    QTest::newRow("midnight of today")
        << "SELECT Count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <=GETDATE() AND "
           "BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())) AND KONUM =:KONUM"
        << "SELECT Count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <=GETDATE() AND "
           "BITIS_ZAMANI>=DATEADD('dd', 0, DATEDIFF('dd', 0, GETDATE())) AND KONUM =:KONUM";
    QTest::newRow("DATEPART unit") << "SELECT DATEPART(month, TARIH) FROM T"
                                   << "SELECT DATEPART('month', TARIH) FROM T";
    // TOP n is cut from the select list, leaving its blank, and the count moves to a LIMIT at the
    // end of the same SELECT.
    QTest::newRow("TOP n") << "SELECT TOP 10 CARI_KOD FROM TB_CARISABIT ORDER BY CARI_KOD"
                           << "SELECT  CARI_KOD FROM TB_CARISABIT ORDER BY CARI_KOD LIMIT 10";
    // LIMIT is placed before the ';' and the trailing comment; appended after them it would end up
    // inside the comment. A parenthesised count keeps its parentheses.
    QTest::newRow("TOP (:n) DISTINCT, before ';' and a comment")
        << "SELECT DISTINCT TOP (:N) MARKA FROM T; -- son"
        << "SELECT DISTINCT  MARKA FROM T LIMIT (:N); -- son";
    // In a subquery the LIMIT goes before the parenthesis that closes that subquery, not at the
    // end of the whole statement.
    QTest::newRow("TOP in a subquery")
        << "SELECT A FROM T WHERE B = (SELECT TOP 1 B FROM U ORDER BY C DESC)"
        << "SELECT A FROM T WHERE B = (SELECT  B FROM U ORDER BY C DESC LIMIT 1)";
    // Bracketed names become double-quoted with ]] unescaped to ], and the dbo schema is dropped
    // in bracket form too. A national string loses its N prefix but keeps its doubled quote.
    QTest::newRow("[names] and a national string")
        << "SELECT [Cari Kod], [a]]b] FROM [dbo].[TB_CARISABIT] WHERE CARI_ISIM = N'Şişli''nin'"
        << "SELECT \"Cari Kod\", \"a]b\" FROM \"TB_CARISABIT\" WHERE CARI_ISIM = 'Şişli''nin'";
    // DATETIME as a CAST target becomes TEXT, while other targets such as FLOAT are kept.
    QTest::newRow("CAST to a date type keeps the text")
        << "SELECT CAST(TARIH AS DATETIME), CAST(TUTAR AS FLOAT) FROM T"
        << "SELECT CAST(TARIH AS TEXT), CAST(TUTAR AS FLOAT) FROM T";
    // SCOPE_IDENTITY() and @@IDENTITY both map to last_insert_rowid(), and @@ROWCOUNT maps to
    // changes().
    QTest::newRow("identity functions") << "SELECT SCOPE_IDENTITY(), @@IDENTITY, @@ROWCOUNT"
                                        << "SELECT last_insert_rowid(), last_insert_rowid(), changes()";
    // Keywords match in any case, but the replacement is written as IFNULL in upper case; the
    // dropped hint leaves its leading blank at the end.
    QTest::newRow("case of keywords does not matter") << "select isnull(a, 0) from dbo.t with (nolock)"
                                                      << "select IFNULL(a, 0) from t ";
    // A + between text columns is kept as it is; the caller supplies a separate SQLite text where
    // needed, as DialectText does in dialectTextPicksBackend.
    QTest::newRow("text + text is left to the caller") << "SELECT CARI_KOD + CARI_ISIM FROM T"
                                                       << "SELECT CARI_KOD + CARI_ISIM FROM T";
}

// Every row here must come back as plain SQL, never as a procedure invocation, and it must match
// exactly, blanks included.
void tst_Dialect::rewritesForSqlite() {
    QFETCH(QString, sqlServer);
    QFETCH(QString, sqlite);
    const dialect::SqliteStatement statement = dialect::toSqlite(sqlServer);
    QVERIFY(!statement.isProcedure);
    QCOMPARE(statement.sql, sqlite);
}

// Each row gives a call text, the procedure name toSqlite must find, and its arguments in the
// shown form.
void tst_Dialect::recognisesProcedureCalls_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("procedure");
    // Each argument as "placeholder" ":X", a named one as "@P=:X", a literal as its value.
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("EXEC with two placeholders")
        << "EXEC ap_CariYetkiGetir :CARIKOD,:TERMINALNO"
        << "ap_CariYetkiGetir" << QStringList{":CARIKOD", ":TERMINALNO"};
    QTest::newRow("lower-case exec, one argument") << "exec ap_Logout :ID"
                                                   << "ap_Logout" << QStringList{":ID"};
    QTest::newRow("no arguments, trailing ';'") << "EXEC ap_Marka;"
                                                << "ap_Marka" << QStringList{};
    QTest::newRow("without EXEC") << "ap_AramaSorgulama :PLAKODU,:BASTARIH,:BITTARIH"
                                  << "ap_AramaSorgulama" << QStringList{":PLAKODU", ":BASTARIH", ":BITTARIH"};
    // The dbo prefix and brackets are stripped from the name, and literal arguments keep their
    // values. NULL becomes an invalid QVariant, shown as <null>, and the N prefix is dropped from
    // the string.
    QTest::newRow("EXECUTE dbo.[name] with literals")
        << "EXECUTE dbo.[ap_GetStokHareket] 'TBLSTHAR', 0, -2, 1.5, NULL, N'Şube'"
        << "ap_GetStokHareket" << QStringList{"TBLSTHAR", "0", "-2", "1.5", "<null>", "Şube"};
    // A named argument keeps its parameter name without the @, and OUTPUT is consumed without
    // adding an argument.
    QTest::newRow("named arguments and OUTPUT") << "EXEC ap_X @A = :A, @MESAJ = :M OUTPUT"
                                                << "ap_X" << QStringList{"@A=:A", "@MESAJ=:M"};
    // Block comments, line comments and line breaks between the name and the arguments are
    // skipped.
    QTest::newRow("comments and line breaks") << "/* giriş */ EXEC ap_Liste\n  :A, -- ilk\n  :B"
                                              << "ap_Liste" << QStringList{":A", ":B"};
}

// Each argument is rendered as ':' plus its placeholder, or else as its literal's text, or <null>
// when the literal is invalid. A parameter name is put in front as '@NAME=', so @A = :A shows as
// '@A=:A'.
void tst_Dialect::recognisesProcedureCalls() {
    QFETCH(QString, text);
    QFETCH(QString, procedure);
    QFETCH(QStringList, arguments);
    const dialect::SqliteStatement statement = dialect::toSqlite(text);
    QVERIFY(statement.isProcedure);
    QCOMPARE(statement.invocation.procedure, procedure);
    QStringList seen;
    for (const dialect::ProcedureArgument& a : statement.invocation.arguments) {
        QString shown = a.placeholder.isEmpty()
                            ? (a.literal.isValid() ? a.literal.toString() : QStringLiteral("<null>"))
                            : u':' + a.placeholder;
        if (!a.parameter.isEmpty())
            shown = u'@' + a.parameter + u'=' + shown;
        seen << shown;
    }
    QCOMPARE(seen, arguments);
}

// These texts have no SQLite translation that toSqlite produces, so it must throw instead of
// returning partly rewritten text.
void tst_Dialect::refusesWhatItCannotTurn_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("TOP PERCENT") << "SELECT TOP 10 PERCENT A FROM T";
    QTest::newRow("TOP WITH TIES") << "SELECT TOP 3 WITH TIES A FROM T ORDER BY A";
    QTest::newRow("TOP in a UNION") << "SELECT TOP 1 A FROM T UNION SELECT B FROM U";
    QTest::newRow("RIGHT with one argument") << "SELECT RIGHT(A) FROM T";
    QTest::newRow("EXEC with a T-SQL variable") << "EXEC ap_X @degisken";
    // A procedure call must be the only command in the text, so a second command after ';' is
    // refused.
    QTest::newRow("EXEC followed by another command") << "EXEC ap_X :A; DELETE FROM T";
}

// The error must be of kind Statement and must carry the input text unchanged, so the failing
// statement can be reported.
void tst_Dialect::refusesWhatItCannotTurn() {
    QFETCH(QString, text);
    try {
        dialect::toSqlite(text);
        QFAIL("no error");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Statement);
        QCOMPARE(e.statement(), text);
    }
}

// Both translations must return the text unchanged and toOdbc must find no parameters, because
// every look-alike sits inside a string, a quoted name or a comment.
void tst_Dialect::leavesQuotedTextAlone() {
    // What looks like SQL Server syntax inside strings, quoted names and comments is data.
    const QString text = QStringLiteral("SELECT 'ISNULL(x) dbo.y WITH (NOLOCK) :P', \"RIGHT(a,1)\" "
                                        "/* TOP 5 ISNULL( */ FROM T -- dbo.z :Q\n");
    QCOMPARE(dialect::toSqlite(text).sql, text);
    const dialect::OdbcStatement odbc = dialect::toOdbc(text);
    QCOMPARE(odbc.sql, text);
    QVERIFY(odbc.parameters.isEmpty());

    // A string that never closes runs to the end instead of being cut.
    const auto tokens = sql::tokenize(u"SELECT 'açık");
    QCOMPARE(tokens.back().kind, sql::TokenKind::String);
    QCOMPARE(tokens.back().length, 5);
}

void tst_Dialect::odbcMarkersReplaceNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("parameters");
    // Each :NAME becomes ?, and the names are listed in marker order so values can be bound by
    // position.
    QTest::newRow("EXEC text") << "EXEC ap_CariYetkiGetir :CARIKOD,:TERMINALNO"
                               << "EXEC ap_CariYetkiGetir ?,?" << QStringList{"CARIKOD", "TERMINALNO"};
    // Names are stored upper-cased and each occurrence gets its own marker, even when repeated;
    // :yok inside quotes is text.
    QTest::newRow("same name twice, case folded")
        << "SELECT * FROM T WHERE A = :kod OR B = :KOD AND C LIKE ':yok'"
        << "SELECT * FROM T WHERE A = ? OR B = ? AND C LIKE ':yok'" << QStringList{"KOD", "KOD"};
    // @X is a server variable and :: is not a placeholder start, so only :P becomes a marker.
    QTest::newRow("T-SQL variables and :: stay") << "DECLARE @X INT; SELECT @X, a::b, :P"
                                                 << "DECLARE @X INT; SELECT @X, a::b, ?" << QStringList{"P"};
}

void tst_Dialect::odbcMarkersReplaceNames() {
    QFETCH(QString, text);
    QFETCH(QString, sql);
    QFETCH(QStringList, parameters);
    const dialect::OdbcStatement statement = dialect::toOdbc(text);
    QCOMPARE(statement.sql, sql);
    QCOMPARE(statement.parameters, parameters);
}

// Markers follow the server's parameter order, not the caller's. Three markers appear although the
// caller named two, names match after dropping @ or : and ignoring case, and the third marker
// keeps the output flag from the server list.
void tst_Dialect::odbcProcedureCallFollowsServerOrder() {
    const std::vector<dialect::OdbcParameter> server{
        {"CARIKOD", false, "varchar", 20}, {"SEPETTIPI", false, "int", 4}, {"TOPLAM", true, "float", 8}};
    // The caller names them in another order and leaves one out; the call follows the server.
    dialect::OdbcProcedureCall call =
        dialect::odbcProcedureCall("ap_Sepet", server, {"@TOPLAM", ":carikod"}, false);
    QCOMPARE(call.sql, QStringLiteral("{CALL ap_Sepet(?,?,?)}"));
    QCOMPARE(call.markers.size(), size_t(3));
    QCOMPARE(call.markers[0].name, QStringLiteral("CARIKOD"));
    QCOMPARE(call.markers[2].name, QStringLiteral("TOPLAM"));
    QVERIFY(call.markers[2].output);

    // Passing true asks for the return value: the text gets a leading '? =' and the first marker
    // is named kReturnValue. With zero arguments odbcCallText leaves out the parentheses.
    call = dialect::odbcProcedureCall("ap_Logout", {{"ID", false, "int", 4}}, {"ID"}, true);
    QCOMPARE(call.sql, QStringLiteral("{? = CALL ap_Logout(?)}"));
    QCOMPARE(call.markers.front().name, dialect::kReturnValue);
    QCOMPARE(dialect::odbcCallText("ap_Marka", 0, false), QStringLiteral("{CALL ap_Marka}"));
}

// A caller name absent from the server list must raise UnknownName, with a message naming both the
// parameter and the procedure.
void tst_Dialect::odbcProcedureCallRejectsUnknownName() {
    try {
        dialect::odbcProcedureCall("ap_Sepet", {{"CARIKOD", false, "varchar", 20}}, {"CARIKODU"}, false);
        QFAIL("no error");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::UnknownName);
        QVERIFY2(e.message().contains("CARIKODU") && e.message().contains("ap_Sepet"),
                 qPrintable(e.message()));
    }
}

// DialectText holds one text for SQL Server and one for the embedded backend, and forBackend
// returns the one for the backend asked for.
void tst_Dialect::dialectTextPicksBackend() {
    const DialectText text{"SELECT A + B FROM T", "SELECT A || B FROM T"};
    QCOMPARE(text.forBackend(Backend::SqlServer), QStringLiteral("SELECT A + B FROM T"));
    QCOMPARE(text.forBackend(Backend::Embedded), QStringLiteral("SELECT A || B FROM T"));
}

QTEST_GUILESS_MAIN(tst_Dialect)
#include "tst_Dialect.moc"
