#include "demologins.h"
#include "generator.h"
#include "sqlwriter.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace server::demodata {

namespace {

double kurus(double value) {
    return std::round(value * 100) / 100;
}

// The carried-over balances the six months of documents open with, by customer.
std::map<QString, double> openingBalances(sqlite3* db) {
    std::map<QString, double> result;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT CARI_KOD, BORC FROM erp.TBLCAHAR WHERE BELGE_NO = 'DEVİR' AND HAREKET_TURU = 'A'", -1,
        &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        result[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))] +=
            sqlite3_column_double(statement, 1);
    sqlite3_finalize(statement);
    return result;
}

} // namespace

// The account history before the six months of orders: eighteen more months of invoices and payments
// for every ordering customer, so the finance page has this year and the last to show. The history
// ends where the carried-over balance of the six months began: its invoices left open add up to that
// balance, which then stands as those invoices instead of one carried-over row. Payers who leave debts
// open keep old invoices open (long overdue). Some customers, the demo dealer among them, hold a
// cheque or note that falls due today.
void Generator::accountHistory() {
    beginStep(QStringLiteral("Cari hesap geçmişi yazılıyor"), 2);
    Random random = Random::stream(m_options.seed, "carigecmis");
    const std::map<QString, double> openings = openingBalances(m_db);
    const QDate historyStart = QDate(m_today.year(), m_today.month(), 1).addMonths(-24);
    Transaction tx(m_db);
    Insert cahar(m_db, "erp.TBLCAHAR",
                 {"CARI_KOD", "TARIH", "VADE_TARIHI", "BELGE_NO", "ACIKLAMA", "HAREKET_TURU", "BORC",
                  "ALACAK", "PLASIYER_KODU", "SUBE_KODU", "KAYITTARIHI"});
    Insert cek(m_db, "erp.TBLCEKSENET",
               {"EVRAK_TIPI", "EVRAK_NO", "SERI_NO", "CARI_KOD", "GIRIS_TARIHI", "VADE_TARIHI", "TUTAR",
                "ASIL_BORCLU", "BANKA", "DURUM", "SUBE_KODU"});
    int invoiceNumber = 0;
    int receipt = 0;
    int paper = 0;
    for (size_t c = 0; c < m_customers.size(); ++c) {
        const Customer& customer = m_customers[c];
        if (customer.activity < 0)
            continue;
        const auto found = openings.find(customer.code);
        const double opening = found == openings.end() ? 0 : kurus(found->second);

        // the invoices, month by month
        std::vector<Debt> invoices;
        const int perMonth[] = {1, 2, 3};
        for (QDate month = historyStart; month < m_periodStart; month = month.addMonths(1)) {
            const int count = random.between(customer.activity == 0 ? 0 : 1, perMonth[customer.activity]);
            for (int i = 0; i < count; ++i) {
                const QDate date = month.addDays(random.between(0, month.daysInMonth() - 1));
                const double amount = kurus(random.between(400.0, 9000.0) * (customer.activity + 1));
                const QString number =
                    QStringLiteral("VEH%1%2").arg(date.year()).arg(++invoiceNumber, 8, 10, QLatin1Char('0'));
                invoices.push_back({date, date.addDays(customer.vadeDays), amount, number});
            }
        }
        std::sort(invoices.begin(), invoices.end(),
                  [](const Debt& a, const Debt& b) { return a.date < b.date; });
        double total = 0;
        for (const Debt& invoice : invoices)
            total += invoice.amount;
        if (total < opening) { // the history must leave at least the carried-over balance open
            const QDate date = m_periodStart.addDays(-random.between(20, 60));
            invoices.push_back(
                {date, date.addDays(customer.vadeDays), kurus(opening - total + 500),
                 QStringLiteral("VEH%1%2").arg(date.year()).arg(++invoiceNumber, 8, 10, QLatin1Char('0'))});
            total += invoices.back().amount;
        }
        for (const Debt& invoice : invoices)
            cahar.row(customer.code, day(invoice.date), day(invoice.due), invoice.document,
                      QStringLiteral("Satış Faturası"), "B", invoice.amount, 0.0, customer.salesman,
                      customer.branch, stamp(invoice.date, 17 * 3600));

        // the payments: the oldest invoices first, until what stays open is the carried-over balance
        double toPay = kurus(total - opening);
        for (const Debt& invoice : invoices) {
            if (toPay <= 0.004)
                break;
            const double amount = kurus(std::min(invoice.amount, toPay));
            toPay = kurus(toPay - amount);
            const int delay = customer.payer == 0 ? random.between(-5, 5) : random.between(5, 50);
            QDate paid = std::max(invoice.date, invoice.due.addDays(delay));
            if (paid >= m_periodStart)
                paid = m_periodStart.addDays(-1);
            const bool transfer = random.chance(0.7);
            cahar.row(customer.code, day(paid), day(paid),
                      QStringLiteral("TG%1").arg(++receipt, 8, 10, QLatin1Char('0')),
                      (transfer ? QStringLiteral("Havale / EFT - ") : QStringLiteral("Nakit Tahsilat - ")) +
                          invoice.document,
                      transfer ? "E" : "D", 0.0, amount, customer.salesman, customer.branch,
                      stamp(paid, random.between(9 * 3600, 17 * 3600)));
        }

        // cheques and notes falling due today
        if (customer.code == logins::kDealer || random.chance(0.12)) {
            const bool cheque = random.chance(0.6);
            const QDate received = m_today.addDays(-random.between(45, 90));
            const double amount = kurus(random.between(1500.0, 12000.0));
            const QString number = QStringLiteral("%1B%2")
                                       .arg(QChar(cheque ? u'C' : u'S'))
                                       .arg(++paper, 6, 10, QLatin1Char('0'));
            cek.row(cheque ? "C" : "S", number, QStringLiteral("G%1").arg(random.between(100, 999)),
                    customer.code, day(received), day(m_today), amount, customer.name,
                    cheque ? QStringLiteral("Ziraat Bankası") : customer.city, "P", customer.branch);
            cahar.row(customer.code, day(received), day(m_today), number,
                      cheque ? QStringLiteral("Çek Girişi") : QStringLiteral("Senet Girişi"),
                      cheque ? "G" : "H", 0.0, amount, customer.salesman, customer.branch,
                      stamp(received, 11 * 3600));
        }
    }
    // The carried-over rows now stand as open invoices of the history.
    execute(m_db, QStringLiteral("DELETE FROM erp.TBLCAHAR WHERE BELGE_NO = 'DEVİR' AND HAREKET_TURU = 'A'"));
    execute(m_db, QStringLiteral(
                      "UPDATE erp.TBLCAHAR SET ACIKLAMA = replace(ACIKLAMA, ' - DEVİR', ' - Eski bakiye')"
                      " WHERE ACIKLAMA LIKE '% - DEVİR'"));
    // Dealers give the account password (their login password on terminal 1) to see their movements.
    execute(m_db, QStringLiteral("UPDATE tb_ayarlar SET HDOKUM_ISPASSWORD = 1"));
    tx.commit();
}

} // namespace server::demodata
