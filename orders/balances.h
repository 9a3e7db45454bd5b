#pragma once

#include "core/db/resultset.h"
#include "login/programuser.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <optional>

// Open order balances: what of the customers' ERP orders is still undelivered, and the requests to
// cancel or ship such remainders (balance transactions, tb_siparisbakiyeislem).
namespace orders {

namespace msg {
inline const char* const kIslemSecin = "En az bir sipariş için işlem seçmelisiniz...";
inline const char* const kAciklamaDoldur = "Açıklama kısmını doldurmalısınız...";
inline const char* const kIslemKaydedilecek = "Sipariş Bakiye İşlemleri kaydedilecek eminmisiniz?.";
inline const char* const kIslemKapatilacak = "Sipariş Bakiye İşlemleri Kapatılacak Eminmisiniz..";
inline const char* const kIslemTamam = "İşlemler tamamlandı..";
inline const char* const kSecilenTutar = "Seçilenlerin Tutarı : ";
} // namespace msg

// The default period of the order page's list: 1 January of last year to 31 December of this one.
QDate balancePeriodStart(const QDate& today);
QDate balancePeriodEnd(const QDate& today);

// The customer's open balances of orders dated within the period (ap_MSiparisBak).
core::db::ResultSet customerBalances(QSqlDatabase db, const QString& cariKodu, const QDate& ilk,
                                     const QDate& son);
// The open balances of the customers in the user's salesman scope (ap_PlsSiparisBakiye): a salesman his
// own customers, staff every customer, a salesman without a code none (nothing is read).
core::db::ResultSet salesmanBalances(QSqlDatabase db, const login::TProgramUser& user);
// The open balances of one item across customers (ap_StokMusteriSiparis).
core::db::ResultSet itemBalances(QSqlDatabase db, const QString& stokKodu);
// The open balance transactions (ap_SiparisBakiyeIslemleri).
core::db::ResultSet openBalanceTransactions(QSqlDatabase db);

// What a balance transaction asks for.
enum class BalanceAction { None, Cancel, Ship };
QString actionCode(BalanceAction action);        // "IPTAL", "SEVK", ""
BalanceAction actionOfCode(const QString& code); // the reverse; anything else is None
QString actionCaption(BalanceAction action);     // "İptal Et", "Sevk Et", ""

// One row of the balance transaction dialog.
struct BalanceTransactionRow {
    QDate tarih;
    QString siparisNo, stokKodu, stokAdi, ureticiKodu, marka, stokDurum;
    double bakiye = 0, kalan = 0, netTutar = 0;
    BalanceAction islem = BalanceAction::None;
    QString aciklama;
};
// The dialog's rows from the order page's balance list, with no action chosen.
QList<BalanceTransactionRow> transactionRows(const core::db::ResultSet& balances);
// "Seçilenlerin Tutarı : " and the net amount of the rows to ship, two decimals in Turkish form.
QString selectedAmountText(const QList<BalanceTransactionRow>& rows);
// Why "Kaydet" refuses, in the order it checks; nothing when it may save.
std::optional<QString> transactionRefusal(const QList<BalanceTransactionRow>& rows);
// Records one open transaction per row with an action, all in one transaction. Returns how many.
int saveTransactions(QSqlDatabase db, const login::TProgramUser& user,
                     const QList<BalanceTransactionRow>& rows, const QDate& today = QDate::currentDate());

// The statement that closes one balance transaction (binds kapatan_kullanici and inc_key_no); it
// leaves a transaction that is closed already as it was.
QString closeTransactionStatement();
// Closes the transactions, all in one transaction; returns how many were still open.
int closeTransactions(QSqlDatabase db, const QList<int>& keys, const QString& kapatan);

} // namespace orders
