/*
 * Fills the demo database with shopping and content rows. baskets() writes basket lines, stock
 * watch lists, requests on open order balances and salesman visits. content() writes banners,
 * footers, announcements, scrolling texts, catalogues, salesman notices, search corrections and
 * bonus rates. Both read state the generator already holds (customers, items, offered items, open
 * order lines, salesmen, today) and write all their tables inside one transaction committed at
 * their end. Random choices in baskets() come from one stream built from the option seed, so the
 * rows depend on the seed and on the order of draws.
 */
#include "demologins.h"
#include "generator.h"
#include "pictures.h"
#include "sqlwriter.h"
#include "vocabulary.h"

#include <QDateTime>
#include <algorithm>
#include <set>

namespace server::demodata {

namespace {

// Converts a UTF-8 C string literal to QString; used where entries are plain char pointers, such
// as visit notes and brand names with Turkish letters.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Customers with negative activity get no baskets, watch lists or visits; open order lines are
// sampled regardless of their customer's activity.
void Generator::baskets() {
    beginStep(QStringLiteral("Sepetler, takip listeleri ve ziyaretler yazılıyor"), 1);
    // Every draw below comes from this one stream, so adding, removing or moving a draw changes
    // every value that follows it.
    Random random = Random::stream(m_options.seed, "sepet");
    // pick() returns a position into m_offeredItems, not an item index, which is why the loop
    // below maps it through that vector.
    const Popularity popularity(int(m_offeredItems.size()), random);
    std::vector<int> missing; // offered items with nothing in stock
    for (int index : m_offeredItems) {
        // Only these three stock classes count as missing; those items feed the watch lists.
        const StockClass c = m_items[size_t(index)].stockClass;
        if (c == StockClass::Yok || c == StockClass::Yolda || c == StockClass::Tedarikci)
            missing.push_back(index);
    }

    // All four tables of this method are written in this one transaction, committed at the end.
    Transaction tx(m_db);
    Insert sepet(m_db, "tb_sepet",
                 {"cari_kodu", "stok_kodu", "miktar", "plasiyermi", "plasiyer_kodu", "terminal_no", "cep_isk",
                  "kayit_id", "sp_not", "OZELFIYAT", "sp_onay", "kayit_zamani"});
    Insert takip(m_db, "tb_stoktakiplistesi", {"CARI_KODU", "STOK_KODU", "MIKTAR", "onay", "KAYIT_ZAMANI"});
    for (size_t c = 0; c < m_customers.size(); ++c) {
        const Customer& customer = m_customers[c];
        if (customer.activity < 0)
            continue;
        int lines = 0;
        // Drawn before the special cases so the stream advances the same way for every customer,
        // even when a named login overrides it.
        int bySalesman = random.chance(0.5) ? 1 : 0;
        if (customer.code == logins::kDealer) {
            lines = 5;
            bySalesman = 0;
        } else if (customer.code == logins::kSiblingMain) {
            lines = 4;
            bySalesman = 1;
        } else if (customer.code == logins::kSibling2) {
            lines = 2;
            bySalesman = 0;
        } else if (c >= 7 && random.chance(0.12)) {
            lines = random.between(1, 12);
        }
        std::set<int> chosen;
        // Attempts are capped at four per wanted line, so popular items drawn again can leave
        // fewer lines, e.g. 12 wanted lines get at most 48 draws.
        for (int attempt = 0; int(chosen.size()) < lines && attempt < lines * 4; ++attempt) {
            const int index = m_offeredItems[size_t(popularity.pick(random))];
            if (!chosen.insert(index).second)
                continue;
            const Item& item = m_items[size_t(index)];
            // Up to five days back: 7200 minutes at most. With 90 minutes the line is stamped
            // 22:30 on the previous day, so baskets always predate today's midnight.
            const int minutesAgo = random.between(5, 60 * 24 * 5);
            const QDateTime written = m_today.startOfDay().addSecs(-60 * minutesAgo);
            // A 2–5 pocket discount only on salesman baskets, in about one line in five.
            const double pocket = bySalesman && random.chance(0.2) ? double(random.between(2, 5)) : 0.0;
            const double special =
                bySalesman && random.chance(0.05) ? std::round(item.priceTl * 60) / 100 : 0.0;
            const int ticked = random.chance(0.9) ? 1 : 0;
            const QString note = random.chance(0.05) ? QStringLiteral("Müşteri teyit edecek") : QString();
            // Quantity is the item minimum times 1–3, e.g. minimum 4 gives 4, 8 or 12. The record
            // id is the salesman code for salesman baskets and the customer code otherwise.
            sepet.row(customer.code, item.code, double(item.minimum * random.between(1, 3)),
                      bySalesman ? "E" : "H", bySalesman ? customer.salesman : QString(), 1, pocket,
                      bySalesman ? customer.salesman : customer.code, note, special, ticked,
                      written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        // random.pick needs a non-empty vector, hence the emptiness check; the demo dealer always
        // gets a watch list, others about one in twenty.
        if (!missing.empty() && (customer.code == logins::kDealer || random.chance(0.05))) {
            std::set<int> followed;
            // One to four draws with repeats skipped, so a customer follows between one and four
            // distinct items.
            for (int n = random.between(1, 4); n > 0; --n) {
                const int index = random.pick(missing);
                if (!followed.insert(index).second)
                    continue;
                const Item& item = m_items[size_t(index)];
                const QDate since = m_today.addDays(-random.between(1, 40));
                // Watch rows are written unapproved (0) and stamped 14:00 on a day 1–40 days back.
                takip.row(customer.code, item.code, double(item.minimum * random.between(1, 5)), 0,
                          stamp(since, 14 * 3600));
            }
        }
    }
    counted(QStringLiteral("tb_sepet"), 0);
    counted(QStringLiteral("tb_stoktakiplistesi"), 0);

    // requests to cancel or ship what is left of open ERP order lines
    Insert bakiye(m_db, "tb_siparisbakiyeislem",
                  {"cari_kod", "islem_tarih", "stok_kodu", "siparis_no", "kalan_miktar", "islem", "durum",
                   "ACIKLAMA", "KAYITID", "TERMINALNO", "kapatan_kullanici", "kapatma_tarihi",
                   "KAYIT_ZAMANI"});
    const QDate lastDay = m_today.addDays(-1); // demo documents lie before the day the data is made
    for (const OpenLine& line : m_openLines) {
        if (!random.chance(0.05))
            continue;
        // Only about one open line in twenty gets a request.
        const Customer& customer = m_customers[size_t(line.customer)];
        const bool cancel = random.chance(0.6);
        const bool closed = random.chance(0.4);
        // The request falls 1–10 days after the order but is clamped to lastDay, so it never lands
        // on or after today.
        const QDate asked = std::min(line.date.addDays(random.between(1, 10)), lastDay);
        // Closed requests ("K") carry the staff login and a closing stamp at 15:00 the next day,
        // again clamped to lastDay. Open ones ("A") leave both empty and the closing time null.
        bakiye.row(customer.code, day(asked), line.stockCode, line.order, line.remaining,
                   cancel ? "IPTAL" : "SEVK", closed ? "K" : "A",
                   cancel ? QStringLiteral("Müşteri kalan miktarı istemiyor")
                          : QStringLiteral("Kalan miktar sevk edilsin"),
                   customer.salesman, 1, closed ? logins::kStaff : QString(),
                   closed ? std::optional<QString>(stamp(std::min(asked.addDays(1), lastDay), 15 * 3600))
                          : std::nullopt,
                   stamp(asked, 11 * 3600));
    }
    counted(QStringLiteral("tb_siparisbakiyeislem"), 0);

    // salesmen's visits of the last two working weeks
    Insert ziyaret(m_db, "TB_ZIYARET",
                   {"cari_kod", "tarih", "giristarih", "cikistarih", "notlar", "plasiyer_kodu"});
    // random.below(5) indexes all five entries, the last giving an empty note, so the array size
    // and that bound must change together.
    static const char* const notes[] = {"Sipariş alındı.", "Tahsilat yapıldı.", "Yeni kampanya anlatıldı.",
                                        "Stok durumu konuşuldu.", ""};
    for (const QString& salesman : m_salesmen) {
        std::vector<int> own;
        for (size_t c = 0; c < m_customers.size(); ++c)
            if (m_customers[c].salesman == salesman && m_customers[c].activity >= 0)
                own.push_back(int(c));
        // A salesman with no active customers is skipped, since random.pick cannot draw from an
        // empty list.
        if (own.empty())
            continue;
        for (int back = 14; back >= 1; --back) {
            const QDate date = m_today.addDays(-back);
            // Days 6 and 7 (Saturday, Sunday) are skipped, leaving ten working days in the
            // fourteen looked back.
            if (date.dayOfWeek() > 5)
                continue;
            std::set<int> seen;
            // The first visit starts between 09:00 and 10:00. E.g. 570 minutes is 09:30; a
            // 40-minute stay ends at 10:10, and the next starts 20–90 minutes later.
            int minute = 9 * 60 + random.between(0, 60);
            for (int n = random.between(3, 5); n > 0; --n) {
                const int c = random.pick(own);
                // A customer drawn twice on one day is skipped without moving the clock, so a day
                // has up to three to five visits.
                if (!seen.insert(c).second)
                    continue;
                const int stay = random.between(20, 60);
                ziyaret.row(m_customers[size_t(c)].code, day(date), stamp(date, minute * 60),
                            stamp(date, (minute + stay) * 60), text(notes[random.below(5)]), salesman);
                minute += stay + random.between(20, 90);
            }
        }
    }
    counted(QStringLiteral("TB_ZIYARET"), 0);
    tx.commit();
}

void Generator::content() {
    beginStep(QStringLiteral("Duyurular, afişler ve kataloglar yazılıyor"), 1.5);
    Transaction tx(m_db);
    // Active windows run from ten days ago to 30 days ahead; 86399 seconds puts the end at
    // 23:59:59.
    const QString from = day(m_today.addDays(-10));
    const QString until = stamp(m_today.addDays(30), 86399);

    Insert banner(
        m_db, "TB_BANNER",
        {"RESIM", "ARAMATEXT", "MARKA", "LINK", "ISLINK", "BASLAMA_ZAMANI", "BITIS_ZAMANI", "KONUM"});
    // Banners are 345x150; the second argument selects the picture. Rows with search text or brand
    // carry "A" and the link row "W"; KONUM places each on "L" or "R".
    banner.row(bannerPicture(QSize(345, 150), 0), "BALATA", "ARVENTA", "", "A", from, until, "L");
    banner.row(bannerPicture(QSize(345, 150), 1), "FİLTRE", "", "", "A", from, until, "L");
    banner.row(bannerPicture(QSize(345, 150), 2), "", "", "https://www.velmar.com.tr/kampanyalar", "W", from,
               until, "R");
    banner.row(bannerPicture(QSize(345, 150), 3), "AMORTİSÖR", "DORMEX", "", "A", from, until, "R");
    // Expired window, 60 to 30 days ago, so the data holds a banner outside its dates.
    banner.row(bannerPicture(QSize(345, 150), 4), "", "", "", "", day(m_today.addDays(-60)),
               stamp(m_today.addDays(-30), 86399), "L");
    // Window starting five days ahead, a banner not yet due.
    banner.row(bannerPicture(QSize(345, 150), 5), "", "", "", "", day(m_today.addDays(5)),
               stamp(m_today.addDays(40), 86399), "R");
    counted(QStringLiteral("TB_BANNER"), 0);

    Insert footer(m_db, "TB_FOOTER",
                  {"RESIM", "ARAMATEXT", "MARKA", "LINK", "ISLINK", "BASLAMA_ZAMANI", "BITIS_ZAMANI"});
    footer.row(bannerPicture(QSize(1280, 60), 1), "", "CELTRA", "", "A", from, until);
    footer.row(bannerPicture(QSize(1280, 60), 3), "", "", "https://www.velmar.com.tr/", "W", from, until);
    counted(QStringLiteral("TB_FOOTER"), 0);

    Insert reklam(m_db, "TB_REKLAM",
                  {"TIP", "ACIKLAMA", "RESIM", "YERI", "KULLANICI_TURU", "CARI_KOD", "PLASIYER_KODU",
                   "TEKRAR_DAKIKA", "BASLAMA_ZAMANI", "BITIS_ZAMANI", "AKTIF"});
    const QString shown = day(m_today.addDays(-5));
    // Message rows ("M") carry an empty picture and only the "R" row a 400x250 one. TEKRAR_DAKIKA
    // ranges 0–240.
    reklam.row("M", "Fren ürünlerinde kampanya başladı! Seçili ürünlerde %20'ye varan indirim.", QByteArray(),
               "A", "C", "", "", 0, shown, until, 1);
    reklam.row("M", "Yeni ürünler listemize göz atmayı unutmayın.", QByteArray(), "P", "", "", "", 120, shown,
               until, 1);
    reklam.row("R", "Filtre Net Fiyat Fırsatı", bannerPicture(QSize(400, 250), 2), "P", "C", "", "", 240,
               shown, until, 1);
    reklam.row("M", "Aylık bölge toplantısı Cuma günü saat 10:00'da merkez ofiste yapılacaktır.",
               QByteArray(), "P", "P", "", "", 0, shown, until, 1);
    // Targeted by CARI_KOD at the demo dealer alone.
    reklam.row("M", "Vadesi geçen faturalarınız için muhasebe servisimizle görüşünüz.", QByteArray(), "A",
               "C", logins::kDealer, "", 0, shown, until, 1);
    reklam.row("M", "Kargo kesim saati 16:00'dır; sonraki siparişler ertesi gün çıkar.", QByteArray(), "2",
               "", "", "", 60, shown, until, 1);
    // Ended 20 days ago, although AKTIF is still 1.
    reklam.row("M", "Süresi dolmuş duyuru.", QByteArray(), "P", "", "", "", 0, day(m_today.addDays(-40)),
               stamp(m_today.addDays(-20), 86399), 1);
    counted(QStringLiteral("TB_REKLAM"), 0);

    Insert yazi(m_db, "TB_YURUYENYAZI",
                {"YAZI", "SURE", "KULLANICI_TURU", "CARI_KOD", "PLASIYER_KODU", "SIRA", "BASLAMA_ZAMANI",
                 "BITIS_ZAMANI", "AKTIF"});
    // SIRA gives the order 1 to 4; SURE differs per text.
    yazi.row("Velmar Otomotiv bayi sipariş sistemine hoş geldiniz.", 10, "", "", "", 1, shown, until, 1);
    yazi.row("Saat 16:00'ya kadar verilen siparişler aynı gün kargoya verilir.", 15, "C", "", "", 2, shown,
             until, 1);
    yazi.row("Ay sonu kapanışı nedeniyle ayın son günü sevkiyat yapılmayacaktır.", 12, "", "", "", 3, shown,
             until, 1);
    yazi.row("Plasiyerlerimizin dikkatine: ziyaret raporlarınızı cuma günü tamamlayınız.", 10, "P", "", "", 4,
             shown, until, 1);
    counted(QStringLiteral("TB_YURUYENYAZI"), 0);

    Insert katalog(m_db, "TB_KATALOG", {"katalogisim", "katalogadres", "SIRA", "AKTIF"});
    // The catalogues are pages shipped with the program, so a machine without the Internet shows them.
    katalog.row("Fren Sistemleri Kataloğu", "qrc:/content/pages/katalog-fren.html", 1, 1);
    katalog.row("Filtre Uygulama Listesi", "qrc:/content/pages/katalog-filtre.html", 2, 1);
    katalog.row("Süspansiyon ve Direksiyon", "qrc:/content/pages/katalog-suspansiyon.html", 3, 1);
    // AKTIF 0 and an external address, unlike the three bundled pages above.
    katalog.row("Eski Fiyat Listesi", "https://www.velmar.com.tr/katalog/eski.pdf", 4, 0);
    counted(QStringLiteral("TB_KATALOG"), 0);

    Insert bildirim(m_db, "TB_PLSBILDIRIM",
                    {"BASLIK", "ACIKLAMA", "PLASIYER_KODU", "KAYIT_ZAMANI", "BITIS_ZAMANI"});
    // One notice per salesman, posted two days ago at 09:00 and ending 20 days ahead at 23:59:59.
    for (const QString& salesman : m_salesmen)
        bildirim.row(
            "Hedef Hatırlatma",
            QStringLiteral("%1 için aylık satış hedefinizin kalan kısmını gözden geçiriniz.").arg(salesman),
            salesman, stamp(m_today.addDays(-2), 9 * 3600), stamp(m_today.addDays(20), 86399));
    counted(QStringLiteral("TB_PLSBILDIRIM"), 0);

    Insert robot(m_db, "tb_robot", {"d_kelime", "y_kelime"});
    // Each pair is a word and a comma-separated list of misspellings, written as one row.
    static const char* const corrections[][2] = {
        {"BALATA", "BALATE,BLATA,BALATAA"},
        {"AMORTISOR", "AMORTIZOR,AMORTSOR,AMORTISR"},
        {"FILTRE", "FILITRE,FLTRE,FILTER"},
        {"RADYATOR", "RADIATOR,RADYATR,RADITOR"},
        {"DEBRIYAJ", "DEBRIAJ,DEBRIYAC,DEBRYAJ"},
        {"TRIGER", "TRIGGER,TIRIGER"},
        {"BUJI", "BUJ,BUJII"},
        {"ROTIL", "ROTEL,ROTILL"},
        {"SALINCAK", "SALINCK,SALINCAKK"},
        {"ALTERNATOR", "ALTERNETOR,ALTRNATOR"},
        {"TERMOSTAT", "TERMUSTAT,TERMOSTAD"},
        {"SILECEK", "SILECEKK,SLECEK"},
    };
    for (const auto& correction : corrections)
        robot.row(correction[0], correction[1]);
    counted(QStringLiteral("tb_robot"), 0);

    Insert prim(m_db, "TB_PRIMORAN", {"TIPI", "PLASIYER_KODU", "MARKA", "ORAN"});
    prim.row("Satis Prim", "", "", 1.0);
    prim.row("Tahsilat Prim", "", "", 0.5);
    // Brand rows override the general 1.0 sales rate with 1.5.
    for (const char* brand : {"ARVENTA", "CELTRA", "DORMEX", "İZPAR", "MERPAR"})
        prim.row("Satis Prim", "", text(brand), 1.5);
    // front() on an empty vector is undefined, hence the guard; the first salesman gets a personal
    // 1.2 rate.
    if (!m_salesmen.empty())
        prim.row("Satis Prim", m_salesmen.front(), "", 1.2);
    counted(QStringLiteral("TB_PRIMORAN"), 0);
    tx.commit();
}

} // namespace server::demodata
