#include "generator.h"
#include "random.h"
#include "sqlwriter.h"

#include <cmath>

namespace server::demodata {
namespace {

// What dealers type into the search: item codes and names the catalogue holds, and now and then a
// part the distributor does not list (the lost demand), some typed twice in different ways.
const char* const kUnlisted[] = {"turbo hortumu",    "TURBO  HORTUMU",   "far beyni", "FAR BEYNİ",
                                 "egr valfi",        "klima kompresörü", "cam kriko", "CAM KRİKO",
                                 "debriyaj merkezi", "yağ soğutucusu"};

} // namespace

// The search log of the last weeks (the salesman page's "Arama Sorgulama" and its lost demand),
// goods that arrived yesterday from a supplier (the stock page's arrivals) and list prices changed in
// the last days (the price-change list).
void Generator::activityData() {
    beginStep(QStringLiteral("Arama kayıtları ve stok hareketleri yazılıyor"), 1);
    Random random = Random::stream(m_options.seed, "analiz");
    Transaction tx(m_db);

    Insert arama(m_db, "TB_ARAMA",
                 {"KULLID", "TERMINALNO", "KISIT1", "SONUC", "AKTIFSURE", "LOGINID", "ZAMANI"});
    const int searches = std::min<int>(600, int(m_customers.size()) * 4);
    for (int i = 0; i < searches && !m_customers.empty() && !m_offeredItems.empty(); ++i) {
        const Customer& customer = m_customers[size_t(random.below(int(m_customers.size())))];
        const QDate date = m_today.addDays(-random.between(1, 40));
        const int second = random.between(8 * 3600, 18 * 3600);
        const bool byCode = random.chance(0.5);
        const bool unlisted = random.chance(0.12);
        QString text;
        int found = 0;
        if (unlisted) {
            text = QString::fromUtf8(kUnlisted[random.below(int(std::size(kUnlisted)))]);
        } else {
            const Item& item =
                m_items[size_t(m_offeredItems[size_t(random.below(int(m_offeredItems.size())))])];
            text = byCode ? item.code : item.code.left(4);
            found = random.between(1, 40);
        }
        arama.row(random.chance(0.3) ? customer.salesman : customer.code, 1, text, found,
                  double(random.between(30, 3600)), 0, stamp(date, second));
    }

    // the latest arrivals: one purchase invoice of a supplier into the main warehouse, booked yesterday
    // (nothing of the demo lies on the day it is made), so that the arrivals list has rows
    if (!m_suppliers.empty() && !m_realItems.empty()) {
        const QDate date = m_today.addDays(-1);
        const QString supplier = m_suppliers[size_t(random.below(int(m_suppliers.size())))];
        const QString number = QStringLiteral("ALG%1%2").arg(date.year()).arg(1, 9, 10, QLatin1Char('0'));
        Insert sthar(m_db, "erp.TBLSTHAR",
                     {"STOK_KODU", "FISNO", "SIRA", "STHAR_TARIH", "STHAR_GCMIK", "STHAR_GCKOD", "STHAR_HTUR",
                      "STHAR_BGTIP", "STHAR_FTIRSIP", "STHAR_NF", "STHAR_BF", "STHAR_KDV", "STHAR_ACIKLAMA",
                      "STHAR_CARIKOD", "SUBE_KODU", "DEPO_KODU", "KAYITTARIHI"});
        const int lines = std::min<int>(18, int(m_realItems.size()));
        double total = 0;
        for (int l = 0; l < lines; ++l) {
            const Item& item = m_items[size_t(m_realItems[size_t(random.below(int(m_realItems.size())))])];
            const double quantity = double(random.between(2, 20) * item.minimum);
            total += quantity * item.cost;
            sthar.row(item.code, number, l + 1, day(date), quantity, "G", "H", "F", "2", item.cost, item.cost,
                      kVat, supplier, supplier, 0, 1, stamp(date, 9 * 3600));
        }
        const double withVat = std::round(total * (1 + kVat / 100) * 100) / 100;
        Insert fatuirs(m_db, "erp.TBLFATUIRS",
                       {"SUBE_KODU", "FTIRSIP", "FATIRS_NO", "CARI_KODU", "TARIH", "TIPI", "ACIKLAMA",
                        "FATKALEM_ADEDI", "BRUTTUTAR", "KDV", "GENELTOPLAM", "ODEMEGUNU", "ODEMETARIHI",
                        "KAYITYAPANKUL", "KAYITTARIHI"});
        fatuirs.row(0, "2", number, supplier, day(date), 2, QStringLiteral("Alış Faturası"), lines,
                    std::round(total * 100) / 100, std::round(total * kVat) / 100, withVat, 60,
                    day(date.addDays(60)), "MUHASEBE", stamp(date, 9 * 3600));
        Insert cahar(m_db, "erp.TBLCAHAR",
                     {"CARI_KOD", "TARIH", "VADE_TARIHI", "BELGE_NO", "ACIKLAMA", "HAREKET_TURU", "BORC",
                      "ALACAK", "SUBE_KODU", "KAYITTARIHI"});
        cahar.row(supplier, day(date), day(date.addDays(60)), number, QStringLiteral("Alış Faturası"), "B",
                  0.0, withVat, 0, stamp(date, 9 * 3600));
        counted(QStringLiteral("erp.TBLSTHAR"), 0);
    }

    // price changes of the last ten days, as the price history records them
    Insert fiyat(m_db, "TB_STOKFIYATGECMIS",
                 {"STOK_KODU", "TARIH", "ESKI_FIAT", "ESKI_DOVIZ_ID", "YENI_FIAT", "YENI_DOVIZ_ID"});
    for (int i = 0; i < 40 && !m_offeredItems.empty(); ++i) {
        const Item& item = m_items[size_t(m_offeredItems[size_t(random.below(int(m_offeredItems.size())))])];
        const double before = item.price / (1 + random.between(3, 15) / 100.0);
        fiyat.row(item.code, stamp(m_today.addDays(-random.between(1, 9)), 8 * 3600),
                  std::round(before * 100) / 100, item.currency, item.price, item.currency);
    }
    counted(QStringLiteral("TB_ARAMA"), 0);
    counted(QStringLiteral("TB_STOKFIYATGECMIS"), 0);
    tx.commit();
}

} // namespace server::demodata
