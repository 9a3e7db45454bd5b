#pragma once

#include "orders/basket.h"

#include "core/db/resultset.h"
#include "login/programuser.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QTimer>
#include <functional>

// The follow list: items a customer waits for, with the quantity wanted (one row per customer and
// item), and the check that offers them once they are in stock.
namespace orders {

namespace msg {
inline const char* const kTakipteVar = "Daha önce Takip listesine eklemişsiniz.";
inline const char* const kOnaylamalisiniz = "Sepete ekleme istediğiniz satırları Onaylamalısınız...";
inline const char* const kTakipSepeteEklendi = "Takip listesindeki ürünler sepete eklendi...";
} // namespace msg

// The name the add window shows for an item; empty when there is none.
QString followedItemName(QSqlDatabase db, const QString& stokKodu);

// "Takibe Ekle": Added, or why not (the item is followed already; no quantity: the box takes the focus).
enum class FollowAdd { Added, AlreadyFollowed, NoQuantity };
FollowAdd addToFollowList(QSqlDatabase db, const QString& cariKodu, const QString& stokKodu, double miktar);

// The customer's followed items that are in stock or critical now, with their tick.
core::db::ResultSet arrivals(QSqlDatabase db, const QString& cariKodu);
// Writes a row's tick.
void setTicked(QSqlDatabase db, int inckeyno, bool ticked);

// "Sepete Ekle": the ticked arrivals (their INCKEYNO) go into the customer's basket and off the follow
// list, in one transaction. Each goes through the basket's rules: the quantity is raised to a multiple
// of the item's minimum, and an item already in the basket adds to its line. Returns how many moved.
int moveArrivalsToBasket(QSqlDatabase db, const QString& cariKodu, const QList<int>& keys,
                         const WriterValues& writer);

// "Takip Edilecek Stok Listesi": the customer's follow list (ap_TakipListesi).
core::db::ResultSet customerFollowList(QSqlDatabase db, const QString& cariKodu);
// "Takip Listesi Kontrol": the follow lists of the customers in the user's salesman scope
// (ap_TakipListesiTum); a salesman without a code reads none.
core::db::ResultSet salesmanFollowList(QSqlDatabase db, const login::TProgramUser& user);

// The hourly arrival check. A run stops the timer, does the check and starts the timer again, also
// when the check fails: the failure goes to the log and the next hour checks again.
class ArrivalCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kInterval = 3600000;

    ArrivalCheck(std::function<void()> check, std::function<void(const QString&)> log,
                 QObject* parent = nullptr);

    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    // The timer's tick and "Takip Listesi Denetle".
    void run();
    const QTimer& timer() const { return m_timer; }

private:
    std::function<void()> m_check;
    std::function<void(const QString&)> m_log;
    QTimer m_timer;
};

} // namespace orders
