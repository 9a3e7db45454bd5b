/*
 * Writes two steps of the demo fill for Generator: a closed previous year of stock movements into
 * the ERP archive, and extra picture documents for items that already have some in erp.TBLEVRAK.
 * Each step opens its own Transaction and commits only at its end, so leaving early rolls the step
 * back. Each draws from its own Random stream made from the options' seed and a step name.
 * stockHistory reads the customers, items and suppliers already held by the Generator and the
 * previous codes already written to TB_STOKSABIT. pictureSets extends the document rows an earlier
 * step wrote.
 */
#include "demologins.h"
#include "generator.h"
#include "pictures.h"
#include "sqlwriter.h"

#include "core/db/turkishtext.h"

#include <QHash>
#include <cmath>
#include <sqlite3.h>

namespace server::demodata {

namespace {

// The items that have a code from before a renaming, with that code.
QHash<QString, QString> previousCodes(sqlite3* db) {
    // Only items whose ONCEKI_KOD is not empty are returned; for any other code, value() gives an
    // empty QString, which stockHistory reads as "not renamed".
    QHash<QString, QString> codes;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT STOK_KODU, ONCEKI_KOD FROM TB_STOKSABIT WHERE ONCEKI_KOD <> ''", -1,
                       &statement, nullptr);
    // Stepping stops at the first result that is not SQLITE_ROW; both columns are read as UTF-8
    // text.
    while (sqlite3_step(statement) == SQLITE_ROW)
        codes.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
    sqlite3_finalize(statement);
    return codes;
}

} // namespace

void Generator::stockHistory() {
    beginStep(QStringLiteral("Geçmiş yıl stok hareketleri yazılıyor"), 2);
    Random random = Random::stream(m_options.seed, "gecmisyil");
    Transaction tx(m_db);
    // The year before the live movements is a closed one: its movements stay in the archive under
    // the year's own value, listed in TB_STOKTABLO beside the live years.
    const int year = m_periodStart.year() - 1;
    // With a period starting in 2024, year is 2023 and the archive's company value is
    // "TBLSTHAR2023"; the same value goes into the single TB_STOKTABLO row and into every archive
    // row, which is how the test joins the two.
    const QString company = QStringLiteral("TBLSTHAR%1").arg(year);
    Insert tablo(m_db, "TB_STOKTABLO", {"YIL", "SIRKET"});
    tablo.row(year, company);

    Insert arsiv(m_db, "erp.TBLSTHAR_ARSIV",
                 {"SIRKET",        "STOK_KODU",     "FISNO",          "STHAR_TARIH",   "STHAR_GCMIK",
                  "STHAR_GCKOD",   "STHAR_HTUR",    "STHAR_BGTIP",    "STHAR_FTIRSIP", "STHAR_NF",
                  "STHAR_BF",      "STHAR_KDV",     "STHAR_SATISK",   "STHAR_SATISK2", "STHAR_DOVTIP",
                  "STHAR_DOVFIAT", "STHAR_ODEGUN",  "STHAR_ACIKLAMA", "STHAR_CARIKOD", "SUBE_KODU",
                  "DEPO_KODU",     "PLASIYER_KODU", "IRSALIYE_NO",    "IRSALIYE_TARIH"});
    // buyers holds the indexes of customers with activity >= 0; dealer stays -1 when no customer
    // has the demo dealer's code, and then no sale is steered to the dealer.
    std::vector<int> buyers;
    int dealer = -1;
    for (size_t c = 0; c < m_customers.size(); ++c) {
        if (m_customers[c].activity >= 0)
            buyers.push_back(int(c));
        if (m_customers[c].code == logins::kDealer)
            dealer = int(c);
    }
    // Looked up once before the item loop, so the per-item check is a hash look-up rather than a
    // query.
    const QHash<QString, QString> earlier = previousCodes(m_db);
    const QDate first(year, 1, 1);
    // Adds from to 360 days to 1 January; the largest offset, 360, lands on 27 December (26
    // December in a leap year), so every dated row stays inside the closed year.
    const auto dayOfYear = [&](int from) { return first.addDays(random.between(from, 360)); };
    // One counter feeds both the ALF purchase and the SFT sale numbers, so no two invoices of the
    // year share a number.
    int invoice = 0;
    for (size_t r = 0; r < m_realItems.size(); ++r) {
        const Item& item = m_items[size_t(m_realItems[r])];
        // A renamed item's last year was booked under its previous code.
        const QString before = earlier.value(item.code);
        // Renamed items are always written; any other item only by chance(0.2). Because of the
        // short-circuit, chance is drawn only for items that were not renamed, which fixes the
        // stream's sequence for a given seed.
        if (before.isEmpty() && !random.chance(0.2))
            continue;
        const QString code = before.isEmpty() ? item.code : before;
        // For example, minimum 5 and a draw of 4 give an opening stock of 20.
        const double opening = double(item.minimum * random.between(2, 12));
        // The 24 values follow the 24 columns of arsiv one to one; row passes only their count to
        // checkCount, so a value moved to the wrong place is not caught there.
        arsiv.row(company, code, QStringLiteral("DEVIR%1").arg(year), day(first), opening, "G", "A", "", "",
                  item.cost, item.cost, kVat, 0.0, 0.0, 0, 0.0, 0, "", "", 0, 1, "", "", Null{});
        // The supplier is chosen by the item's brand, so all purchases of one brand come from the
        // same account.
        const QString supplier = m_suppliers[size_t(item.brand)];
        for (int p = random.between(1, 2); p > 0; --p) {
            const QDate date = dayOfYear(10);
            // With year 2023 and the seventh invoice, the number is "ALF2023000000007": the
            // counter is padded to nine digits with zeros.
            arsiv.row(company, code,
                      QStringLiteral("ALF%1%2").arg(year).arg(++invoice, 9, 10, QLatin1Char('0')), day(date),
                      double(item.minimum * random.between(5, 20)), "G", "H", "F", "2", item.cost, item.cost,
                      kVat, 0.0, 0.0, 0, 0.0, 60, supplier, supplier, 0, 1, "", "", Null{});
        }
        for (int s = random.between(2, 6); s > 0; --s) {
            // When there is a dealer, chance(0.15) is drawn and may pick the dealer; otherwise, or
            // when that draw fails, a buyer is taken by index below buyers.size(), which needs at
            // least one buyer.
            const Customer& customer = m_customers[size_t(
                dealer >= 0 && random.chance(0.15) ? dealer
                                                   : buyers[size_t(random.below(int(buyers.size())))])];
            const QDate date = dayOfYear(5);
            // below(3) adds 0, 5 or 10 points on top of the customer's own discount.
            const double discount = customer.discount + double(random.below(3)) * 5;
            // The gross price is rounded to cents, then the net: priceTl 123.456 gives gross
            // 123.46, and with discount 15, 123.46 × 85 = 10494.1 rounds to 10494, giving a net of
            // 104.94.
            const double gross = std::round(item.priceTl * 100) / 100;
            const double net = std::round(gross * (100 - discount)) / 100;
            // About three in ten sales get a dispatch note, numbered "IRS" plus the invoice
            // counter padded to six digits and dated one day before the invoice; the rest get an
            // empty number and a NULL date.
            const bool dispatched = random.chance(0.3);
            const QString number =
                QStringLiteral("SFT%1%2").arg(year).arg(++invoice, 9, 10, QLatin1Char('0'));
            arsiv.row(company, code, number, day(date), double(item.minimum * random.between(1, 3)), "C", "H",
                      "F", "1", net, gross, kVat, discount / 100000, 0.0, item.currency,
                      item.currency == 0 ? 0.0 : item.price, customer.vadeDays, customer.invoiceTo,
                      customer.code, customer.branch, customer.branch + 1, customer.salesman,
                      dispatched ? QStringLiteral("IRS%1").arg(invoice, 6, 10, QLatin1Char('0')) : QString(),
                      dispatched ? std::optional<QString>(day(date.addDays(-1))) : std::nullopt);
        }
        // Progress is reported at r = 0 and then every 5000 items.
        if (r % 5000 == 0)
            reportWithin(double(r) / double(m_realItems.size()));
    }
    counted(QStringLiteral("TB_STOKTABLO"), 0);
    counted(QStringLiteral("erp.TBLSTHAR_ARSIV"), 0);
    tx.commit();
}

void Generator::pictureSets() {
    beginStep(QStringLiteral("Ürün resimleri tamamlanıyor"), 1);
    Random random = Random::stream(m_options.seed, "resimler");
    Transaction tx(m_db);
    // Some pictured items also have a turning view (animated GIF) and a drawing (PNG or BMP).
    std::vector<std::pair<QString, int>> pictured;
    // Each item code that already has documents, with its highest SIRA; ORDER BY KOD fixes the
    // loop order and so the order of the random draws.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT KOD, MAX(SIRA) FROM erp.TBLEVRAK GROUP BY KOD ORDER BY KOD", -1,
                       &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        pictured.emplace_back(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
            sqlite3_column_int(statement, 1));
    sqlite3_finalize(statement);
    Insert evrak(m_db, "erp.TBLEVRAK", {"KOD", "DOSYAADI", "BILGI", "SIRA", "KAYITTARIHI"});
    // 10 * 3600 = 36000 is passed to stamp as the time part for every new document.
    const QString added = stamp(m_periodStart, 10 * 3600);
    // The first few pictured items have every format, whatever the size of the catalogue.
    int drawings = 0;
    for (size_t i = 0; i < pictured.size(); ++i) {
        const auto& [code, last] = pictured[i];
        // New documents number on from the item's last SIRA, so they follow the existing ones.
        int sira = last;
        const QString file = core::db::turkish::searchKey(code);
        const bool sample = i < 10; // the first ten: a turning view, then drawings of both kinds
        // Among the first ten items, i = 0 and i = 5 always get a turning view; every other item
        // gets one by chance(0.15). For those two, the short-circuit skips the draw.
        if ((sample && i % 5 == 0) || random.chance(0.15))
            evrak.row(code, file + QStringLiteral("_360.gif"), turningPicture(random), ++sira, added);
        // Among the first ten, i = 0, 1, 2, 5, 6 and 7 always get a drawing; the others get one by
        // chance(0.08).
        if ((sample && i % 5 <= 2) || random.chance(0.08)) {
            // The format alternates over all drawings written: the first (drawings = 1) is BMP,
            // the second PNG and so on, so the always-drawn sample items hold both kinds.
            const bool bitmap = ++drawings % 2 == 1;
            evrak.row(code, file + (bitmap ? QStringLiteral("_cizim.bmp") : QStringLiteral("_cizim.png")),
                      drawingPicture(random, bitmap ? "bmp" : "png"), ++sira, added);
        }
    }
    tx.commit();
}

} // namespace server::demodata
