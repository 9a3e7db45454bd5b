/*
 * Checks a requested password change and writes it. The three inputs are first checked against
 * each other without the database. Then the old password's digest is compared with the one stored
 * on the customer card or the salesman card, and the new digest is written only on a match. Every
 * refusal returns kind 1 with a field to focus, except an out-of-range terminal, which returns
 * kind 2 with no focus.
 */
#include "passwordchange.h"

#include "core/db/call.h"
#include "core/utilities.h"

namespace login {

using core::db::Call;

PasswordChange::PasswordChange(QSqlDatabase db, const TProgramUser& user)
    : m_db(std::move(db))
    , m_user(user) {}

PasswordChange::Outcome PasswordChange::apply(const QString& oldPassword, const QString& newPassword,
                                              const QString& confirmation) const {
    const QString empty = QStringLiteral("Şifre Boş Bırakılamaz");
    // The checks run in this order, so when both the old and the new password are empty, only the
    // old field is reported.
    if (oldPassword.isEmpty())
        return {false, empty, 1, Field::Old};
    if (newPassword.isEmpty())
        return {false, empty, 1, Field::New};
    if (confirmation.isEmpty())
        return {false, empty, 1, Field::Confirm};
    if (confirmation != newPassword)
        return {false, QStringLiteral("Şifreler Uyuşmuyor...."), 1, Field::Confirm};
    if (newPassword == oldPassword)
        return {false, QStringLiteral("Aynı Şifreyi koyamazsınız. Farklı şifre yazınız..."), 1, Field::New};

    const Outcome wrongOld{false, QStringLiteral("Eski şifreniz doğru değil. Tekrar deneyiniz..."), 1,
                           Field::Old};
    if (keptOnCustomerCard(m_user.KullaniciTipi)) {
        // One password per terminal: the column is chosen from the terminal number, never from text.
        const int terminal = m_user.TerninalNo;
        // Bounding the terminal to 1..12 keeps the built column among sifre1 to sifre12, the
        // columns the query below selects.
        if (terminal < 1 || terminal > 12)
            return {false,
                    QStringLiteral("Terminal numarası (%1) 1 ile 12 arasında olmalı; şifre değiştirilemedi.")
                        .arg(terminal),
                    2, Field::None};
        // Terminal 5, for example, gives column sifre5, which is both compared and updated.
        const QString column = QStringLiteral("sifre%1").arg(terminal);
        Call current(m_db,
                     QStringLiteral("select sifre1,sifre2,sifre3,sifre4,sifre5,sifre6,sifre7,sifre8,sifre9,"
                                    "sifre10,sifre11,sifre12 from tb_carisabit where cari_kod=:cari_kod"));
        current.bind(QStringLiteral("cari_kod"), m_user.CariKodu).open();
        // A missing card and a wrong old password give the same answer.
        if (current.recordCount() <= 0 || current.field(column).asString() != core::Md5Hex(oldPassword))
            return wrongOld;
        Call(m_db, QStringLiteral("update tb_carisabit set %1=:sifre where cari_kod=:cari_kod").arg(column))
            .bind(QStringLiteral("sifre"), core::Md5Hex(newPassword))
            .bind(QStringLiteral("cari_kod"), m_user.CariKodu)
            .execute();
    } else {
        Call current(m_db, QStringLiteral("select sifre from tb_plasiyer where plasiyer_giris_kodu=:kodu"));
        current.bind(QStringLiteral("kodu"), m_user.KullaniciKodu).open();
        // The salesman card is found by the user's login code, not by a customer code.
        if (current.recordCount() <= 0 ||
            current.field(QStringLiteral("sifre")).asString() != core::Md5Hex(oldPassword))
            return wrongOld;
        Call(m_db, QStringLiteral("update tb_plasiyer set sifre=:sifre where plasiyer_giris_kodu=:kodu"))
            .bind(QStringLiteral("sifre"), core::Md5Hex(newPassword))
            .bind(QStringLiteral("kodu"), m_user.KullaniciKodu)
            .execute();
    }
    return {true, QStringLiteral("Şifreniz başarıyla değiştirildi...."), 0, Field::None};
}

} // namespace login
