/*
 * Holds the fixed description of each lookup kind, then builds, adjusts and runs the search
 * statements for those kinds. makeDescriptions fills one entry per TRehberListType value, and
 * rehberDescription hands them out. BuildRehberStatement turns a description, the texts typed in
 * its filter boxes and a caller's restriction into SQL with bound values. RunRehberSearch binds
 * those values, passed through RehberFilterValue for the connection's server, and returns the
 * rows, while JoinRehberRestriction prepares the restriction text from a caller's lines.
 */
#include "lookup.h"

#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/utilities.h"

#include <array>

namespace catalog {

namespace {

// These display formats are shared by the money and count columns of several kinds.
const QString kMoney = QStringLiteral(",0.00;-,0.00");
const QString kCount = QStringLiteral(",0.;-,0.");

// Shared by the stock lookup and, with one extra column appended, by the equivalence lookup.
QList<RehberField> stockFields() {
    return {{QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 80},
            {QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 200},
            {QStringLiteral("grup_kodu"), QStringLiteral("Grup Kodu"), 80},
            {QStringLiteral("kod_1"), QStringLiteral("Kod 1"), 80},
            {QStringLiteral("kod_2"), QStringLiteral("Kod 2"), 80}};
}

// The two salesman basket kinds show the same seven fields and differ only in these widths, given
// in field order.
QList<RehberField> salesmanBasketFields(const std::array<int, 7>& widths) {
    return {{QStringLiteral("cari_kodu"), QStringLiteral("Cari Kod"), widths[0]},
            {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), widths[1]},
            {QStringLiteral("ilce"), QStringLiteral("ilçe"), widths[2]},
            {QStringLiteral("il"), QStringLiteral("İl"), widths[3]},
            {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Pls Kodu"), widths[4]},
            {QStringLiteral("KALEMADET"), QStringLiteral("Adedi"), widths[5], kCount},
            {QStringLiteral("TUTAR"), QStringLiteral("Tutarı"), widths[6], kMoney}};
}

// Each initializer gives title, source, return field, fields, sort, focus box and window width in
// the struct's member order. All eleven kinds get an entry; a kind left out would keep a
// default-constructed description.
std::array<RehberDescription, kRehberKindCount> makeDescriptions() {
    std::array<RehberDescription, kRehberKindCount> d;
    d[rbCari] = {QStringLiteral("Cari Rehber"),
                 QStringLiteral("VW_CARIBAKIYE where 1=1"),
                 QStringLiteral("cari_kod"),
                 {{QStringLiteral("cari_kod"), QStringLiteral("Cari Kodu"), 120},
                  {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 200},
                  {QStringLiteral("tel1"), QStringLiteral("Telefon"), 80},
                  {QStringLiteral("il"), QStringLiteral("İl"), 80},
                  {QStringLiteral("ilce"), QStringLiteral("İlçe"), 80},
                  {QStringLiteral("BAKIYE_R"), QStringLiteral("Bakiye"), 100, kMoney},
                  {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Pls Kodu"), 60},
                  {QStringLiteral("Kosul_Kodu"), QStringLiteral("Koşul Kodu"), 60},
                  {QStringLiteral("GRUBU"), QStringLiteral("Grup Kodu"), 60}},
                 QStringLiteral("cari_kod"),
                 QStringLiteral("cari_isim"),
                 1080};
    d[rbStok] = {QStringLiteral("Stok Rehber"),
                 QStringLiteral("vw_liste where 1=1"),
                 QStringLiteral("stok_kodu"),
                 stockFields(),
                 QStringLiteral("stok_kodu"),
                 QString(),
                 800};
    // Same view and fields as the next kind, with only the widths differing, so which baskets each
    // one shows depends on the restriction its caller passes.
    d[rbPlsAcikSepet] = {QStringLiteral("Plasiyer Açık Sepet Rehberi"),
                         QStringLiteral("vw_pls_aciksepet where 1=1"),
                         QStringLiteral("cari_kodu"),
                         salesmanBasketFields({100, 400, 100, 100, 40, 40, 60}),
                         QStringLiteral("cari_kodu"),
                         QString(),
                         1100};
    d[rbTumAcikSepet] = {QStringLiteral("Tüm Plasiyer Açık Sepet Rehberi"),
                         QStringLiteral("vw_pls_aciksepet where 1=1"),
                         QStringLiteral("cari_kodu"),
                         salesmanBasketFields({80, 300, 100, 100, 40, 40, 60}),
                         QStringLiteral("cari_kodu"),
                         QString(),
                         950};
    d[rbMusteriAcikSepet] = {QStringLiteral("Tüm Açık Sepet Rehberi"),
                             QStringLiteral("vw_musteri_aciksepet where 1=1"),
                             QStringLiteral("cari_kodu"),
                             {{QStringLiteral("cari_kodu"), QStringLiteral("Cari Kod"), 80},
                              {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 300},
                              {QStringLiteral("ilce"), QStringLiteral("ilçe"), 100},
                              {QStringLiteral("il"), QStringLiteral("İl"), 100},
                              {QStringLiteral("PLASIYER_KODU"), QStringLiteral("Pls Kodu"), 60},
                              {QStringLiteral("GRUBU"), QStringLiteral("Grup Kodu"), 60},
                              {QStringLiteral("KAYITTARIH"), QStringLiteral("Son Ekleme"), 80},
                              {QStringLiteral("KALEMADET"), QStringLiteral("Adedi"), 40, kCount},
                              {QStringLiteral("TUTAR"), QStringLiteral("Tutarı"), 70, kMoney}},
                             QStringLiteral("cari_kodu"),
                             QString(),
                             1120};
    // Sorted newest first by TARIH DESC; the chosen row hands back sipno.
    d[rbBekleyenSip] = {QStringLiteral("Bekleyen Sipariş Rehberi"),
                        QStringLiteral("VW_SIPARIS_TESLIM where 1=1"),
                        QStringLiteral("sipno"),
                        {{QStringLiteral("sipno"), QStringLiteral("Sipariş No"), 120},
                         {QStringLiteral("cari_kod"), QStringLiteral("Cari Kodu"), 100},
                         {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 220},
                         {QStringLiteral("Tarih"), QStringLiteral("Tarih"), 100}},
                        QStringLiteral("TARIH DESC"),
                        // Matches no box: the names are compared exactly, so this lookup opens without a
                        // focused filter box.
                        QStringLiteral("tarih"),
                        700};
    d[rbMusteriSiparis] = {QStringLiteral("Müşteri Sipariş Rehberi"),
                           QStringLiteral("VW_MUSTERI_SIPARIS where 1=1"),
                           QStringLiteral("FATIRS_NO"),
                           {{QStringLiteral("FATIRS_NO"), QStringLiteral("Sipariş No"), 120},
                            {QStringLiteral("CARI_KOD"), QStringLiteral("Cari Kodu"), 100},
                            {QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 220},
                            {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 100}},
                           QStringLiteral("TARIH DESC"),
                           QStringLiteral("TARIH"),
                           700};
    // A copy, so appending MUADIL_GRUP leaves the stock lookup's five fields unchanged.
    QList<RehberField> equivalents = stockFields();
    equivalents.append({QStringLiteral("MUADIL_GRUP"), QStringLiteral("Muadil Grup"), 80});
    d[rbMuadil] = {QStringLiteral("Muadil Rehberi"),
                   QStringLiteral("vw_liste where 1=1"),
                   QStringLiteral("MUADIL_GRUP"),
                   equivalents,
                   QStringLiteral("MUADIL_GRUP"),
                   QStringLiteral("stok_adi"),
                   800};
    // Reads the groups table itself, and the chosen row hands back the group id.
    d[rbTamamlayici] = {QStringLiteral("Tamamlayıcı Rehberi"),
                        QStringLiteral("TB_TAMAMLAYICI_URUN WHERE 1=1"),
                        QStringLiteral("TAMAMLAYICI_ID"),
                        {{QStringLiteral("TAMAMLAYICI_ID"), QStringLiteral("Tamamlayıcı ID"), 100},
                         {QStringLiteral("ACIKLAMA"), QStringLiteral("Tamamlayıcı Grubu"), 300}},
                        QStringLiteral("TAMAMLAYICI_ID"),
                        QStringLiteral("ACIKLAMA"),
                        500};
    d[rbMusteri] = {QStringLiteral("Cari Rehber"),
                    QStringLiteral("VW_CARI where 1=1"),
                    QStringLiteral("cari_kod"),
                    {{QStringLiteral("cari_kod"), QStringLiteral("Cari Kodu"), 80},
                     {QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 200},
                     {QStringLiteral("KOSUL_KODU"), QStringLiteral("Koşul Kodu"), 80}},
                    QStringLiteral("cari_kod"),
                    QStringLiteral("cari_isim"),
                    580};
    // With no sort field the brand search has no ORDER BY, and its single MARKA box gets the
    // focus.
    d[rbMarka] = {QStringLiteral("Marka Rehberi"),
                  QStringLiteral("VW_MARKA where 1=1"),
                  QStringLiteral("MARKA"),
                  {{QStringLiteral("MARKA"), QStringLiteral("MARKA"), 300}},
                  QString(),
                  QStringLiteral("MARKA"),
                  700};
    return d;
}

} // namespace

const RehberDescription& rehberDescription(TRehberListType kind) {
    // Built once on the first call and kept for the rest of the program; C++ makes this
    // initialization thread-safe.
    static const std::array<RehberDescription, kRehberKindCount> descriptions = makeDescriptions();
    // Callers must pass a kind from 0 to kRehberKindCount - 1, and this check runs only in debug
    // builds.
    Q_ASSERT(kind >= 0 && kind < kRehberKindCount);
    return descriptions[kind];
}

// Take fields stok_kodu and stok_adi of "vw_liste where 1=1", texts {"", "vida"}, no restriction
// and sort stok_kodu. The text becomes "select stok_kodu,stok_adi from vw_liste where 1=1", then a
// line " and dbo.af_EngChange(stok_adi,'') LIKE dbo.af_EngChange(:F1,'')", then " ORDER BY
// stok_kodu". F1 is bound to "%" + ToLatin1Lookalike("vida") + "%".
RehberStatement BuildRehberStatement(const QString& tableName, const QList<RehberField>& fields,
                                     const QStringList& filterTexts, const QString& restriction,
                                     const QString& sortField) {
    RehberStatement statement;
    QStringList names;
    for (const RehberField& field : fields)
        names << field.name;
    statement.text = QStringLiteral("select ") + names.join(u',') + QStringLiteral(" from ") + tableName;
    // Field names and the source come from the fixed descriptions only; what the user typed is bound.
    // "%" and "_" in the text are left as they are, so they work as LIKE wildcards on purpose.
    for (int i = 0; i < fields.size(); ++i) {
        // QStringList::value gives an empty string past the end, so a text list shorter than the
        // fields leaves the later fields without a condition.
        const QString text = filterTexts.value(i);
        if (text.isEmpty())
            continue;
        // Numbered by the field's position, not by the count of conditions, so F1 may appear
        // without F0; RunRehberSearch binds by these names.
        const QString parameter = QStringLiteral("F%1").arg(i);
        // The same dbo.af_EngChange call wraps both the column and the bound pattern, so both
        // sides pass through the same conversion before LIKE compares them.
        statement.text += QStringLiteral("\n and dbo.af_EngChange(") + fields.at(i).name +
                          QStringLiteral(",'') LIKE dbo.af_EngChange(:") + parameter + QStringLiteral(",'')");
        // The surrounding "%" signs make this a contains match rather than an exact or prefix
        // match.
        statement.values.insert(parameter, QString(u'%' + core::ToLatin1Lookalike(text) + u'%'));
    }
    // The restriction is written into the statement as it is. That is safe: its lines come from the
    // distributor's own server configuration (a salesman's PLSKISIT customer restriction) or are made
    // by the program itself from codes it read from the server (the quoted linked-account code or the
    // salesman code), never from anything typed in this window. It comes after the user's conditions,
    // and every condition is joined by "and", so no filter can widen it.
    if (!restriction.isEmpty())
        statement.text += u'\n' + restriction;
    // The sort text goes in as written, so a trailing DESC as in "TARIH DESC" stays, and an empty
    // sort field leaves the rows in whatever order the server returns.
    if (!sortField.isEmpty())
        statement.text += QStringLiteral("\n ORDER BY ") + sortField;
    return statement;
}

RehberStatement BuildRehberStatement(const RehberDescription& description, const QStringList& filterTexts,
                                     const QString& restriction) {
    // Source, fields and sort come from the description; only the texts and the restriction come
    // from the caller.
    return BuildRehberStatement(description.tableName, description.fields, filterTexts, restriction,
                                description.sortField);
}

// Lines that are empty or only whitespace are dropped and the rest are kept untrimmed. For
// example, {"AND a=1", "  ", "AND b=2"} gives "AND a=1\nAND b=2". Input of only blank lines gives
// an empty text, which BuildRehberStatement leaves out.
QString JoinRehberRestriction(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            kept << line;
    }
    return kept.join(u'\n');
}

QString RehberFilterValue(const QString& pattern, core::db::Backend backend) {
    if (backend != core::db::Backend::SqlServer)
        return pattern;
    QString written = pattern;
    // Only "[" is rewritten: "%[A]%" becomes "%[[]A]%", which SQL Server's LIKE reads as a literal
    // "[A]" between the wildcards. The replace works on a copy because pattern is const.
    return written.replace(u'[', QStringLiteral("[[]"));
}

core::db::ResultSet RunRehberSearch(const QSqlDatabase& db, const RehberStatement& statement) {
    core::db::Call call(db, statement.text);
    // Escaping happens here, at run time, so a built statement carries plain patterns and serves
    // either server.
    const core::db::Backend backend = core::db::backendOf(db);
    // Values are bound by name, so the map's key order does not matter.
    for (auto it = statement.values.cbegin(); it != statement.values.cend(); ++it)
        call.bind(it.key(), RehberFilterValue(it.value().toString(), backend));
    call.open();
    return call.takeResult();
}

} // namespace catalog
