/*
 * Serves the quick order screen: matches typed part numbers against the stock for the current
 * customer, and adds the chosen quantities to that customer's basket. match sends every readable
 * line to ap_HizliSiparisEslestir as one JSON list and groups the returned candidates by the line
 * they answer. addToBasket reads the customer's basket lines inside a transaction, adds each
 * request to its item's quantity, writes every touched item once through yeniSatir and commits.
 * Stock codes are keyed in Turkish upper case throughout, so differently cased codes merge.
 */
#include "quickorder.h"

#include "core/db/call.h"
#include "core/db/transaction.h"
#include "core/db/turkishtext.h"
#include "orders/basket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace orders {

using core::db::Call;

namespace {

// Stock codes compare without regard to Turkish case, as the server's key does.
QString itemKey(const QString& stokKodu) {
    return core::db::turkish::toUpper(stokKodu);
}

} // namespace

QuickOrder::QuickOrder(QSqlDatabase db, const login::TProgramUser& user)
    : m_db(std::move(db))
    , m_user(user) {}

QHash<int, QList<QuickOrderItem>> QuickOrder::match(const QList<QuickOrderLine>& lines) const {
    QJsonArray list;
    for (const QuickOrderLine& line : lines)
        if (line.readable)
            list.append(QJsonArray{line.lineNo, line.partNo});
    QHash<int, QList<QuickOrderItem>> found;
    // With nothing readable the server is not called and the map is empty.
    if (list.isEmpty())
        return found;
    Call call(m_db, QStringLiteral("EXEC ap_HizliSiparisEslestir :CARIKOD,:SATIRLAR"));
    call.setTimeout(90);
    call.bind(QStringLiteral("CARIKOD"), m_user.CariKodu)
        .bind(QStringLiteral("SATIRLAR"),
              QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)))
        .open();
    // Column positions are looked up once by name, so the procedure's column order does not
    // matter.
    const auto column = [&call](const char* name) { return call.columnIndex(QLatin1String(name)); };
    const int sira = column("SIRA"), eslesme = column("ESLESME"), yerine = column("YERINE"),
              kodu = column("STOK_KODU"), adi = column("STOK_ADI"), marka = column("MARKA"),
              birim = column("OLCU_BR1"), minimum = column("MIN_SIPARIS"), koli = column("KOLI_ADEDI"),
              uyari = column("UYARI"), aktif = column("AKTIF"), liste = column("LISTE_FIAT"),
              net = column("NETMALIYET"), kdvNet = column("KDVNETMALIYET"), durum = column("STOK_DURUM"),
              bakiye = column("STOK_BAKIYE"), sepet = column("SEPET_MIKTAR");
    for (; !call.isEof(); call.next()) {
        QuickOrderItem item;
        item.eslesme = call.value(eslesme).toString();
        item.yerine = call.value(yerine).toString();
        item.stokKodu = call.value(kodu).toString();
        item.stokAdi = call.value(adi).toString();
        item.marka = call.value(marka).toString();
        item.birim = call.value(birim).toString();
        item.minSiparis = call.value(minimum).toInt();
        item.koliAdedi = call.value(koli).toInt();
        item.uyari = call.value(uyari).toString();
        item.aktif = call.value(aktif).toInt() != 0;
        item.listeFiyat = call.value(liste).toDouble();
        item.netFiyat = call.value(net).toDouble();
        item.kdvNetFiyat = call.value(kdvNet).toDouble();
        item.stokDurum = call.value(durum).toString();
        item.bakiye = call.value(bakiye).toDouble();
        item.sepetMiktar = call.value(sepet).toDouble();
        // Rows are grouped by SIRA, the line number sent above; one line can collect several
        // candidates and a line with no match has no key.
        found[call.value(sira).toInt()].append(item);
    }
    return found;
}

QList<QuickOrderWritten> QuickOrder::addToBasket(const QList<QuickOrderRequest>& requests) const {
    QList<QuickOrderWritten> written;
    // No requests: no transaction is opened and nothing is written.
    if (requests.isEmpty())
        return written;
    core::db::Transaction transaction(m_db);
    // The customer's lines as they are now, under the write lock: what the requests add to.
    QHash<QString, BasketLine> lines;
    Call current(m_db, QStringLiteral("SELECT stok_kodu, miktar, cep_isk, sp_not, OZELFIYAT FROM tb_sepet "
                                      "WHERE cari_kodu = :cari_kodu"));
    for (current.bind(QStringLiteral("cari_kodu"), m_user.CariKodu).open(); !current.isEof();
         current.next()) {
        BasketLine line;
        line.cariKodu = m_user.CariKodu;
        line.stokKodu = current.value(0).toString();
        line.miktar = current.value(1).toDouble();
        line.cepIsk = current.value(2).toDouble();
        line.spNot = current.value(3).toString();
        line.ozelFiyat = current.value(4).toDouble();
        // Keyed by the upper-cased code, so basket lines "abc" and "ABC" land on one key.
        lines.insert(itemKey(line.stokKodu), line);
    }
    QStringList order; // each item once, in the order the requests name them
    QSet<QString> ordered;
    for (const QuickOrderRequest& request : requests) {
        const QString key = itemKey(request.stokKodu);
        auto it = lines.find(key);
        if (it == lines.end()) {
            BasketLine line;
            line.cariKodu = m_user.CariKodu;
            line.stokKodu = request.stokKodu;
            // An item not yet in the basket starts from quantity 0 with the remaining fields left
            // at their defaults.
            it = lines.insert(key, line);
        }
        if (!ordered.contains(key)) {
            ordered.insert(key);
            order << key;
        }
        QuickOrderWritten done;
        done.lineNo = request.lineNo;
        done.stokKodu = it->stokKodu;
        // Requests for the same item add up, and each record shows the running quantity: requests
        // of 2 and 3 give 0→2 and then 2→5.
        done.before = it->miktar;
        it->miktar += request.miktar;
        done.after = it->miktar;
        written << done;
    }
    const WriterValues writer = WriterValues::of(m_user);
    // Each touched item is written once with its final quantity; basket lines that no request
    // names are not written.
    for (const QString& key : std::as_const(order))
        yeniSatir(m_db, lines.value(key), writer);
    // The commit comes only after every item is written.
    transaction.commit();
    return written;
}

} // namespace orders
