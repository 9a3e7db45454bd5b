/*
 * Reads customer data for the logged-in user and the status bar: the customer card from VW_CARI,
 * the status texts, sibling accounts of a group, salesman codes, lock messages and the
 * representative card. Each function runs its own parameterised query on the given connection and
 * returns plain values, so nothing is kept between calls. loadCustomerCard is the only one that
 * writes into the user.
 */
#include "customer.h"

#include "core/db/call.h"

namespace login {

using core::db::Call;

void loadCustomerCard(const QSqlDatabase& db, TProgramUser& user, const QString& code) {
    Call card(db, QStringLiteral("select * from VW_CARI where cari_kod=:cari_kod"));
    card.bind(QStringLiteral("cari_kod"), code).open();
    // With no card, every text field becomes empty and KargoLimitAktif false, yet CariKodu still
    // takes the code, so the user switches customer either way.
    const bool found = card.recordCount() > 0;
    // Every column read is guarded by found, so no field is read from an empty result.
    auto text = [&](const char* column) {
        return found ? card.field(QLatin1String(column)).asString() : QString();
    };
    user.CariKodu = code;
    user.Cariisim = text("cari_isim");
    user.CariAdres = text("adres1");
    user.CariIl = text("il");
    user.CariIlce = text("ilce");
    user.CariTel = text("tel1");
    user.Durumu = text("cari_durumu");
    user.AyniCari = text("AYNICARI");
    user.KargoLimitAktif = found && card.field(QStringLiteral("IS_KARGOLIMIT")).asBoolean();
    user.KosulKodu = text("KOSUL_KODU");
}

QStringList customerStatusTexts(const TProgramUser& user) {
    return {QStringLiteral("Kodu : ") + user.CariKodu, QStringLiteral("Ünvanı : ") + user.Cariisim,
            QStringLiteral("Terminal No: %1").arg(user.TerninalNo), QStringLiteral("K1 : ") + user.KosulKodu,
            QStringLiteral("Tel: ") + user.CariTel};
}

bool HasSiblingAccounts(const QSqlDatabase& db, const QString& groupCode) {
    Call count(db,
               QStringLiteral("select count(*) from VW_CARI where AYNICARI <> '' AND AYNICARI =:AYNIKOD"));
    count.bind(QStringLiteral("AYNIKOD"), groupCode).open();
    // Counts more than one account, because a single match is the customer itself. The AYNICARI <>
    // '' test keeps an empty group code from matching every account that has no group.
    return count.recordCount() > 0 && count.field(0).asInteger() > 1;
}

QStringList LoadSalesmanList(const QSqlDatabase& db) {
    // GROUP BY gives each salesman code once and ORDER BY sorts them; blank and NULL codes are
    // left out by the ISNULL test.
    Call rows(db, QStringLiteral(
                      "SELECT PLASIYER_KODU,PLASIYER_KODU AS PLS1 FROM TB_CARISABIT WHERE "
                      "ISNULL(PLASIYER_KODU,'') <> '' GROUP BY (PLASIYER_KODU) ORDER BY (PLASIYER_KODU)"));
    rows.open();
    QStringList codes;
    // Walks from the first row until Eof, keeping only the first column by name.
    for (; !rows.isEof(); rows.next())
        codes << rows.field(QStringLiteral("PLASIYER_KODU")).asString();
    return codes;
}

// Only B and C lock a customer; any other value, empty included, returns an empty string.
QString lockMessage(const QString& durumu) {
    if (durumu == QStringLiteral("B"))
        return QStringLiteral("Müşteri Fatura işlemlerine kilitli");
    if (durumu == QStringLiteral("C"))
        return QStringLiteral("Müşteri Tüm işlemlere Kilitli");
    return {};
}

Representative LoadRepresentative(const QSqlDatabase& db, const QString& salesmanCode) {
    Call card(db, QStringLiteral("SELECT * FROM TB_PLSKAYIT WHERE KOD=:KOD"));
    card.bind(QStringLiteral("KOD"), salesmanCode).open();
    // With no card, a default Representative with three empty strings is returned.
    if (card.recordCount() <= 0)
        return {};
    return {card.field(QStringLiteral("ACIKLAMA")).asString(),
            card.field(QStringLiteral("CEPTEL")).asString(), card.field(QStringLiteral("EMAIL")).asString()};
}

} // namespace login
