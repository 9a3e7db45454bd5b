/*
 * Checks and runs the stock search. It tests whether any criterion is set, turns the criteria into
 * the search procedure's parameters, runs the procedure and writes one search-log row.
 * collectParameters feeds runStockSearch. searchLogDescription and activeMinutes give text and
 * minutes of the kind that SearchLogEntry's kisit and aktifSure fields carry for writeSearchLog.
 * The file also holds the empty-result message, a fixed 21-slot history of past searches, and the
 * trimming of stock codes at "_K".
 */
#include "stocksearch.h"

#include "core/db/call.h"
#include "core/db/turkishtext.h"

namespace catalog {

bool quickSearchMatchesNothing(const QString& metin) {
    // A blank or whitespace-only text gives false, because it is absent rather than unmatched. For
    // example, "%" gives true, while "  " and "ab" give false.
    return !metin.trimmed().isEmpty() && core::db::turkish::searchKey(metin).isEmpty();
}

bool vrtkontrol(const SearchCriteria& c) {
    // The quick search counts by its search key: "%" or "*" alone would find nothing.
    if (!core::db::turkish::searchKey(c.metin).isEmpty())
        return true;
    // A box counts as set as soon as it is non-empty, even when it holds only spaces. grupKodu and
    // orjinalKodu are tested too, although this layout leaves them empty.
    for (const QString* text : {&c.anaText, &c.altText1, &c.altText2, &c.marka, &c.aracModel, &c.grupKodu,
                                &c.orjinalKodu, &c.aracMarka, &c.muadil, &c.tamamlayici})
        if (!text->isEmpty())
            return true;
    // durumIndex 0 is the blank entry and still counts, since only -1 (nothing selected) fails
    // this test.
    return c.durumIndex >= 0 || c.kampanya || c.yeni || c.ldYedek;
}

SearchParameters collectParameters(const SearchCriteria& c) {
    SearchParameters p;
    // Index 0 is the blank entry, so only a real choice gets the trailing "%". For example,
    // anaGrup "12" becomes "12%". With no choice, p.anaGrup stays empty.
    if (c.anaIndex >= 1)
        p.anaGrup = c.anaGrup + QLatin1Char('%');
    p.altGrup1 = c.altGrup1;
    p.altGrup2 = c.altGrup2;
    p.stokDurum = c.stokDurum;
    return p;
}

core::db::ResultSet runStockSearch(const QSqlDatabase& db, const QString& procedure, const SearchCriteria& c,
                                   const QString& cariKod, bool salesman) {
    const SearchParameters p = collectParameters(c);
    // The placeholders are listed in the procedure's parameter order and are filled by name below,
    // so an added parameter needs both a placeholder here and a bind.
    core::db::Call call(
        db, QStringLiteral("EXEC ") + procedure +
                QStringLiteral(" :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,"
                               ":ARACMODEL,:MUADIL,:TAMAMLAYICI,:STOKDURUM,:KMP,:YENI,:ISPLASIYER"));
    call.bind(QStringLiteral("METIN"), c.metin)
        .bind(QStringLiteral("MARKA"), c.marka)
        .bind(QStringLiteral("CARIKOD"), cariKod)
        .bind(QStringLiteral("ANAGRUP"), p.anaGrup)
        .bind(QStringLiteral("ALTGRUP1"), p.altGrup1)
        .bind(QStringLiteral("ALTGRUP2"), p.altGrup2)
        .bind(QStringLiteral("ARACMARKA"), c.aracMarka)
        .bind(QStringLiteral("ARACMODEL"), c.aracModel)
        .bind(QStringLiteral("MUADIL"), c.muadil)
        .bind(QStringLiteral("TAMAMLAYICI"), c.tamamlayici)
        .bind(QStringLiteral("STOKDURUM"), p.stokDurum)
        .bind(QStringLiteral("KMP"), c.kampanya)
        .bind(QStringLiteral("YENI"), c.yeni)
        .bind(QStringLiteral("ISPLASIYER"), salesman)
        .open();
    return call.takeResult();
}

QString noResultMessage(const SearchCriteria& c) {
    QString text;
    // Each piece carries its own spaces, so pieces join with doubled spaces. For example, marka
    // "ABC" with kampanya gives "ABC Markalı  Kampanyalı  ürün bulunamadı.. ".
    if (!c.marka.isEmpty())
        text += c.marka + QStringLiteral(" Markalı ");
    if (c.kampanya)
        text += QStringLiteral(" Kampanyalı ");
    if (c.yeni)
        text += QStringLiteral(" Yeni ");
    if (!c.metin.isEmpty())
        text += QStringLiteral(" ") + c.metin + QStringLiteral(" aramalı ");
    // Criteria with no part in the message, such as stock state, vehicle or category, leave the
    // text empty, and the caller gets an empty string.
    if (text.isEmpty())
        return {};
    return text + QStringLiteral(" ürün bulunamadı.. ");
}

QString searchLogDescription(const SearchCriteria& c) {
    QString text;
    // Each non-empty value is written as "[label]->{value} ". Empty values are skipped, so the
    // order of the add calls below is the order in the log.
    const auto add = [&text](const char* label, const QString& value) {
        if (!value.isEmpty())
            text += QStringLiteral("[%1]->{%2} ").arg(QString::fromUtf8(label), value);
    };
    add("Hızlı Arama", c.metin);
    // The note follows the quick-search text, so the log shows why a "%"-only search listed
    // nothing.
    if (quickSearchMatchesNothing(c.metin))
        add("Arama Anahtarı", QStringLiteral("boş: harf ya da rakam yok, hiçbir ürünle eşleşmez"));
    add("Araç Marka", c.aracMarka);
    add("Araç Model", c.aracModel);
    // The bound is > 0 here, unlike vrtkontrol's >= 0, so the blank entry counts as a criterion
    // but is never logged.
    if (c.durumIndex > 0)
        add("Stok Durumu", c.durumText);
    add("Tedarikçi", c.marka);
    add("Ana Ürün Grubu", c.anaText);
    add("Alt Ürün Grubu 1", c.altText1);
    add("Alt Ürün Grubu 2", c.altText2);
    if (c.kampanya)
        add("Kampanya", QStringLiteral("x"));
    if (c.yeni)
        add("Yeni", QStringLiteral("x"));
    add("Muadil", c.muadil);
    add("Orjinal Kodu", c.orjinalKodu);
    add("Grup Kodu", c.grupKodu);
    return text;
}

void writeSearchLog(const QSqlDatabase& db, const SearchLogEntry& entry) {
    core::db::Call(db, QStringLiteral("INSERT INTO TB_ARAMA(KULLID,TERMINALNO,KISIT1,SONUC,AKTIFSURE,LOGINID)"
                                      "VALUES(:KULLID,:TERMINALNO,:KISIT1,:SONUC,:AKTIFSURE,:LOGINID)"))
        .bind(QStringLiteral("KULLID"), entry.kullId)
        .bind(QStringLiteral("TERMINALNO"), entry.terminalNo)
        .bind(QStringLiteral("KISIT1"), entry.kisit)
        .bind(QStringLiteral("SONUC"), entry.sonuc)
        .bind(QStringLiteral("AKTIFSURE"), entry.aktifSure)
        .bind(QStringLiteral("LOGINID"), entry.loginId)
        .execute();
}

double activeMinutes(qint64 activeSeconds) {
    // Integer division drops leftover seconds. For example, 3725 s gives 3725/3600*60 = 60 plus
    // 3725/60%60 = 2, which is 62.0 minutes.
    return double(activeSeconds / 3600 * 60 + activeSeconds / 60 % 60);
}

void SearchHistory::push(const Entry& entry) {
    // Shifts every entry one slot toward the front, which drops the oldest at index 0. The new
    // entry takes the last slot. m_position is left as it was.
    std::move(m_entries.begin() + 1, m_entries.end(), m_entries.begin());
    m_entries.back() = entry;
}

const SearchHistory::Entry& SearchHistory::previous() {
    // From position 0, the first call goes to kSize-1 = 20, the newest entry, and later calls go
    // to 19, 18, and so on. Stepping back from 0 wraps to 20 again. resetPosition starts the walk
    // over.
    m_position = m_position == 0 ? kSize - 1 : m_position - 1;
    return m_entries[size_t(m_position)];
}

SearchHistory::Entry historyEntry(const SearchCriteria& c) {
    // The brace order must follow Entry's field order (metin, kampanya, yeni, durumIndex, marka,
    // aracMarka, aracModel, grupKodu, orjinalKodu), or values land in the wrong fields.
    return {c.metin,     c.kampanya,  c.yeni,     c.durumIndex, c.marka,
            c.aracMarka, c.aracModel, c.grupKodu, c.orjinalKodu};
}

QString ReelCode(const QString& code) {
    // Only the first "_K" counts. For example, "AB12_K3_K4" gives "AB12", and a code that starts
    // with "_K" gives an empty string.
    const qsizetype at = code.indexOf(QStringLiteral("_K"));
    return at < 0 ? code : code.left(at);
}

} // namespace catalog
