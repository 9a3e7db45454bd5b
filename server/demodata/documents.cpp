/*
 * Generates the demo trading documents: customer orders with their ERP orders, dispatch notes,
 * invoices and returns, then payments with cheques, notes and card transactions, supplier orders
 * and purchases, opening stock and document series counters. Each Generator step draws from its
 * own Random stream seeded from m_options.seed and writes its rows through Insert objects inside
 * one Transaction. orders() fills member state that later steps read: m_debts feeds payments(),
 * m_moves feeds supplierDocuments() and stockOpenings(), and the per-branch series counters feed
 * documentSeries(). So orders() has to run first, and stockOpenings() has to run after both steps
 * that move stock. Opening stock is worked back from those movements so that each warehouse ends
 * at the item's target quantity.
 */
#include "core/db/turkishtext.h"
#include "demologins.h"
#include "generator.h"
#include "sqlwriter.h"
#include "vocabulary.h"

#include <algorithm>
#include <tuple>

namespace server::demodata {

namespace {

// Turns the UTF-8 literals of this file, which hold Turkish letters, into QString.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Rounds to cents the way std::round does, with halves going away from zero; 3.14159 becomes 3.14.
double round2(double value) {
    return std::round(value * 100) / 100;
}

// Rounds to four decimals, the precision kept for net unit prices.
double round4(double value) {
    return std::round(value * 10000) / 10000;
}

// A document number: the series letters followed by the number, zero-padded to `width` characters.
QString serial(const QString& series, std::int64_t number, int width = 15) {
    // The number fills the width the series leaves, so series "SP" with number 42 gives SP
    // followed by the 13 digits 0000000000042; a longer number is not cut.
    return series + QStringLiteral("%1").arg(number, width - int(series.size()), 10, QLatin1Char('0'));
}

// One order line, carrying the price fields read from VW_CARIFIYAT together with the drawn
// quantity and delivery.
struct PricedLine {
    int item = 0;
    double quantity = 0;
    double listPrice = 0;
    int currency = 0;
    double currencyPrice = 0;
    double vat = 0;
    // Indices 0 to 2 feed the document's general discounts, and only the first line's values count
    // for those; indices 3 to 6 multiply into the line factor of totalsOf().
    double rates[7] = {}; // ORAN1..ORAN7
    // Extra percent given on salesman-entered orders only; it is already taken out of net.
    double pocket = 0;
    int campaign = 0;
    double gross = 0; // BRUTFIYAT
    double net = 0;   // after every discount, before VAT
    // Quantity shipped so far; it stays 0 unless the ERP delivery draw sets it, and it never
    // exceeds quantity.
    double delivered = 0;
    // Set for old, partly delivered lines whose remainder is written off; closed lines are kept
    // out of m_openLines.
    bool closed = false;
};

// Document totals in money, each rounded to cents; general holds the three general discount
// amounts in the order they are applied.
struct Totals {
    double gross = 0;
    double lineDiscount = 0;
    double general[3] = {};
    double net = 0;
    double vat = 0;
    // Net after every discount, plus VAT: net 1000 with vat 200 gives 1200. A transport charge is
    // added outside this.
    double total() const { return round2(net + vat); }
};

// Totals of lines over the given quantity of each (the ordered or the delivered one).
template <typename Quantity> Totals totalsOf(const std::vector<PricedLine>& lines, Quantity quantity) {
    // gross and lineDiscount come from the gross price and the line factors, while net and vat are
    // summed from each line's stored net price rather than from those factors.
    Totals t;
    double afterLine = 0;
    for (const PricedLine& line : lines) {
        const double q = quantity(line);
        // A line with ORAN4 at 10 and pocket at 5 has a factor of 0.9 × 0.95 = 0.855; at gross 100
        // and quantity 2 it adds 200 to gross and 171 to afterLine.
        const double lineFactor = (1 - line.rates[3] / 100) * (1 - line.rates[4] / 100) *
                                  (1 - line.rates[5] / 100) * (1 - line.rates[6] / 100) *
                                  (1 - line.pocket / 100);
        t.gross += line.gross * q;
        afterLine += line.gross * q * lineFactor;
        t.net += line.net * q;
        t.vat += line.net * q * line.vat / 100;
    }
    // The general discounts apply one after another to what remains, using the first line's rates
    // for the whole document: afterLine 1000 with rates 10 and 5 gives 100, then 45 on the
    // remaining 900. The check keeps front() off an empty vector.
    if (!lines.empty()) {
        double base = afterLine;
        for (int g = 0; g < 3; ++g) {
            t.general[g] = round2(base * lines.front().rates[g] / 100);
            base -= t.general[g];
        }
    }
    t.gross = round2(t.gross);
    // Taken from the rounded gross and the unrounded afterLine, and rounded itself afterwards.
    t.lineDiscount = round2(t.gross - afterLine);
    t.net = round2(t.net);
    t.vat = round2(t.vat);
    return t;
}

// Bank names for cheques and card transactions; random.below(6) can reach all six.
const char* const kBanks[] = {"Marmara Ticaret Bankası", "Ege Yatırım Bankası",     "Toros Kalkınma Bankası",
                              "Anadolu Birlik Bankası",  "Karadeniz Esnaf Bankası", "Trakya Tarım Bankası"};

} // namespace

// Plans each active customer's orders over the period and writes them to the portal tables. Orders
// that are taken into the ERP also get the ERP order, their deliveries as an invoice or a dispatch
// note, stock and account movements, e-documents, loyalty points and now and then a return.
void Generator::orders() {
    beginStep(QStringLiteral("Siparişler, irsaliyeler ve faturalar yazılıyor"), 14);
    Random random = Random::stream(m_options.seed, "siparis");
    // Weights the picks among m_offeredItems; a pick is a position in that list, not an item
    // index.
    const Popularity popularity(int(m_offeredItems.size()), random);
    // One debt list per customer index; only invoices add to it, under the index of the invoiced
    // account.
    m_debts.assign(m_customers.size(), {});
    // Movement totals per warehouse index and item index, cleared so that only this run's
    // movements count.
    for (int w = 0; w < kWarehouses; ++w) {
        m_moves.out[w].assign(m_items.size(), 0);
        m_moves.in[w].assign(m_items.size(), 0);
    }
    const int periodDays = int(m_periodStart.daysTo(m_today));

    struct Planned {
        QDate date;
        int second;
        int customer;
        char state; // 0 decided by age
        bool locked;
    };
    std::vector<Planned> plan;
    for (size_t c = 0; c < m_customers.size(); ++c) {
        const Customer& customer = m_customers[c];
        if (customer.activity < 0)
            continue;
        // Expected orders per month for activity levels 0 to 2; a negative activity means the
        // customer places no orders.
        static const double perMonth[] = {0.6, 1.6, 4.0};
        // Activity 2 over 365 days gives 4.0 × 365 / 30.4 ≈ 48 orders before the random spread
        // factor and the rounding.
        const int count =
            int(std::round(perMonth[customer.activity] * periodDays / 30.4 * random.spread(0.3)));
        for (int k = 0; k < count; ++k) {
            QDate date = m_periodStart.addDays(random.between(0, periodDays - 1));
            // Day 7 is Sunday in Qt. It moves to Monday, or to Saturday when Monday would not lie
            // before today, so no order falls on a Sunday or on today.
            if (date.dayOfWeek() == 7)
                date = date.addDays(date < m_today.addDays(-1) ? 1 : -1);
            // Order time in seconds after midnight, between 08:30 and 18:30.
            const int second = random.between(8 * 3600 + 1800, 18 * 3600 + 1800);
            // State 0 means the age rule below decides it; drawn orders are never locked.
            plan.push_back({date, second, int(c), 0, false});
        }
    }
    // Orders the demo logins find waiting for approval: one of them held by the office. Every demo
    // document lies before the day the data is made, so that an order placed on it, at any hour, is
    // the newest one.
    const QDate yesterday = m_today.addDays(-1);
    // These go to customer indices 0, 2 and 3, and only the second one is locked; their preset
    // state skips the age draw.
    plan.push_back({yesterday, 9 * 3600 + 15 * 60, 0, 'H', false});
    plan.push_back({yesterday, 10 * 3600 + 40 * 60, 2, 'H', true});
    plan.push_back({yesterday.addDays(-1), 16 * 3600 + 5 * 60, 3, 'H', false});
    // Sorting makes the order ids, the series numbers and the random draws follow date and time;
    // the customer breaks ties.
    std::sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) {
        return std::tie(a.date, a.second, a.customer) < std::tie(b.date, b.second, b.customer);
    });
    // Orders from today or yesterday always wait ('H'), and two-day-old ones wait one time in ten.
    // Older ones become 'E' 95 times in a hundred, 'S' 3 times and 'X' 2 times. A two-day-old
    // order that doesn't wait has u of at least 0.1, so it is always 'E'.
    for (Planned& p : plan) {
        if (p.state)
            continue;
        const int age = int(p.date.daysTo(m_today));
        const double u = random.uniform();
        if (age <= 1 || (age == 2 && u < 0.1))
            p.state = 'H';
        else
            p.state = u < 0.03 ? 'S' : (u < 0.05 ? 'X' : 'E');
    }
    // every order state appears, whatever the size
    for (char wanted : {'X', 'S'}) {
        if (std::any_of(plan.begin(), plan.end(), [&](const Planned& p) { return p.state == wanted; }))
            continue;
        for (Planned& p : plan)
            if (p.state == 'E' && p.date.daysTo(m_today) > 20) {
                p.state = wanted;
                break;
            }
    }

    // Columns 0 to 13 are read by position below: list price, currency, currency price, VAT, ORAN1
    // to ORAN7, campaign, gross price and net cost.
    Lookup price(
        m_db, QStringLiteral("SELECT LISTE_FIAT, DOVIZ_ID, DOV_FIAT, KDV_ORANI, ORAN1, ORAN2, ORAN3, ORAN4, "
                             "ORAN5, ORAN6, ORAN7, KAMPANYA, BRUTFIYAT, NETMALIYET "
                             "FROM VW_CARIFIYAT WHERE CARI_KOD = ? AND STOK_KODU = ?"));
    // Every insert of this step shares this transaction, which is committed once after the last
    // order.
    Transaction tx(m_db);
    Insert siparis(m_db, "tb_siparis", {"tarih",          "cari_kodu",
                                        "kayit_carikodu", "plasiyermi",
                                        "plasiyer_kodu",  "kosul_kodu",
                                        "gonderen_id",    "terminal_no",
                                        "siparis_not",    "SEVKTIPI",
                                        "SEVKFIRMA",      "ISNAKLIYE",
                                        "NAKLIYE_TUTAR",  "SUBE_KODU",
                                        "DEPO_KODU",      "brut_toplam",
                                        "iskonto",        "kdv",
                                        "genel_toplam",   "genel_isk1o",
                                        "genel_isk2o",    "genel_isk3o",
                                        "genel_isk1t",    "genel_isk2t",
                                        "genel_isk3t",    "vade",
                                        "CARICARPAN",     "muhasebe_onay",
                                        "onaylayan",      "onaylanmis",
                                        "onay_tarih",     "aktaran",
                                        "entegre",        "entegre_no",
                                        "siparis_yanit",  "kilitli",
                                        "kilit_aciklama", "kilit_kullanici",
                                        "HATAACK"});
    Insert detay(m_db, "tb_siparisdetay",
                 {"siparis_no",  "sira",        "kayit_tarih", "stok_kodu",  "miktar",     "brutfiyat",
                  "netfiyat",    "kdv_orani",   "isk1",        "isk2",       "isk3",       "isk4",
                  "isk5",        "isk6",        "genel_isk1",  "genel_isk2", "genel_isk3", "liste_fiat",
                  "doviz_tipi",  "dov_fiat",    "kampanya",    "cari_kodu",  "kosul_kodu", "kayit_id",
                  "gonderen_id", "terminal_no", "sp_not"});
    Insert sipamas(m_db, "erp.TBLSIPAMAS",
                   {"SUBE_KODU",   "FTIRSIP",        "FATIRS_NO", "CARI_KODU",    "TARIH",
                    "TIPI",        "ACIKLAMA",       "PLA_KODU",  "SIPARIS_TEST", "KOSULKODU",
                    "KDV_DAHILMI", "BRUTTUTAR",      "SAT_ISKT",  "GEN_ISK1T",    "GEN_ISK2T",
                    "GEN_ISK3T",   "GEN_ISK1O",      "GEN_ISK2O", "GEN_ISK3O",    "KDV",
                    "GENELTOPLAM", "FATKALEM_ADEDI", "ODEMEGUNU", "ODEMETARIHI",  "KAYITYAPANKUL",
                    "KAYITTARIHI"});
    Insert sipatra(m_db, "erp.TBLSIPATRA",
                   {"SUBE_KODU",     "FISNO",          "STHAR_FTIRSIP", "STRA_SIPKONT", "STOK_KODU",
                    "STHAR_TARIH",   "STHAR_TESTAR",   "STHAR_GCKOD",   "STHAR_HTUR",   "STHAR_GCMIK",
                    "FIRMA_DOVTUT",  "STHAR_NF",       "STHAR_BF",      "STHAR_KDV",    "STHAR_SATISK",
                    "STHAR_SATISK2", "STRA_SATISK3",   "STRA_SATISK4",  "STRA_SATISK5", "STHAR_DOVTIP",
                    "STHAR_DOVFIAT", "STHAR_ACIKLAMA", "STHAR_CARIKOD", "DEPO_KODU",    "KOSULKODU",
                    "VADE_TARIHI",   "STHAR_ODEGUN",   "PLASIYER_KODU", "YEDEK17"});
    Insert fatuek(m_db, "erp.TBLFATUEK",
                  {"SUBE_KODU", "FKOD", "FATIRSNO", "CKOD", "ACIK1", "ACIK2", "ACIK3", "ACIK8"});
    Insert fatuirs(m_db, "erp.TBLFATUIRS",
                   {"SUBE_KODU",      "FTIRSIP",     "FATIRS_NO",   "CARI_KODU",     "TARIH",
                    "TIPI",           "KDV_DAHILMI", "ACIKLAMA",    "KOSULKODU",     "PLA_KODU",
                    "FATKALEM_ADEDI", "BRUTTUTAR",   "SAT_ISKT",    "GEN_ISK1T",     "GEN_ISK2T",
                    "GEN_ISK3T",      "GEN_ISK1O",   "GEN_ISK2O",   "GEN_ISK3O",     "KDV",
                    "GENELTOPLAM",    "ODEMEGUNU",   "ODEMETARIHI", "KAYITYAPANKUL", "KAYITTARIHI"});
    Insert sthar(m_db, "erp.TBLSTHAR",
                 {"STOK_KODU",    "FISNO",          "SIRA",          "STHAR_TARIH",   "STHAR_GCMIK",
                  "STHAR_GCKOD",  "STHAR_HTUR",     "STHAR_BGTIP",   "STHAR_FTIRSIP", "STHAR_NF",
                  "STHAR_BF",     "STHAR_KDV",      "STHAR_SATISK",  "STHAR_SATISK2", "STRA_SATISK3",
                  "STRA_SATISK4", "STRA_SATISK5",   "STHAR_DOVTIP",  "STHAR_DOVFIAT", "STHAR_ODEGUN",
                  "VADE_TARIHI",  "STHAR_ACIKLAMA", "STHAR_CARIKOD", "STHAR_SIPNUM",  "STRA_SIPKONT",
                  "SUBE_KODU",    "DEPO_KODU",      "PLASIYER_KODU", "KAYITTARIHI"});
    Insert cahar(m_db, "erp.TBLCAHAR",
                 {"CARI_KOD", "TARIH", "VADE_TARIHI", "BELGE_NO", "ACIKLAMA", "HAREKET_TURU", "BORC",
                  "ALACAK", "PLASIYER_KODU", "SUBE_KODU", "KAYITTARIHI"});
    Insert ebelge(m_db, "TB_EBELGE", {"BELGE_NO", "CARI_KOD", "TIP", "UUID", "TARIH", "KARGO", "KARGOHTML"});
    Insert puan(m_db, "TB_CARIPUAN", {"CARI_KOD", "TARIH", "BELGE_NO", "ACIKLAMA", "PUAN"});

    static const char* const notes[] = {"Acil gönderilsin.", "Kargo ile gönderiniz.",
                                        "Faturayı e-posta ile atınız.", "Öğleden sonra teslim edilsin.",
                                        "Eksik ürün varsa bekletmeyin."};
    static const char* const shipments[] = {"KARGO", "SERVIS", "GELAL", "AMBAR"};
    static const char* const shipmentNames[] = {"Anlaşmalı Kargo", "Firma Aracı ile",
                                                "Gel Al (Depodan Teslim)", "Ambar ile"};
    // Drawn once per customer, so a customer earns points either on every qualifying invoice or on
    // none.
    std::vector<bool> earnsPoints(m_customers.size());
    for (size_t c = 0; c < m_customers.size(); ++c)
        earnsPoints[c] = random.chance(0.3);
    // Invoice and return counters run across the whole step, not per branch, even though the year
    // is part of each number.
    int invoiceNumber = 0;
    int returnNumber = 0;

    for (size_t p = 0; p < plan.size(); ++p) {
        const Planned& planned = plan[p];
        const Customer& customer = m_customers[size_t(planned.customer)];
        const int branch = customer.branch;
        // Warehouse codes are the branch index plus one, while m_moves is indexed by the branch
        // itself.
        const int warehouse = branch + 1;
        const QString when = stamp(planned.date, planned.second);
        // Four orders in ten are entered by the salesman; only those can carry a pocket discount,
        // drawn on one line in ten.
        const bool bySalesman = random.chance(0.4);
        const QString writer = bySalesman ? customer.salesman : customer.code;
        const double pocketShare = bySalesman ? 0.1 : 0.0;

        // lines, priced by the server's one pricing view
        std::vector<PricedLine> lines;
        // Between 1 and 12 lines, weighted towards few.
        const int lineCount = 1 + random.weighted({18, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 2});
        // Gives up after three attempts per wanted line, so an order can end up with fewer lines,
        // or with none when no pick has a price.
        for (int attempt = 0; int(lines.size()) < lineCount && attempt < lineCount * 3; ++attempt) {
            const int index = m_offeredItems[size_t(popularity.pick(random))];
            // A repeated item is skipped, and it still uses up an attempt.
            if (std::any_of(lines.begin(), lines.end(), [&](const PricedLine& l) { return l.item == index; }))
                continue;
            const Item& item = m_items[size_t(index)];
            // Items with no price row for this customer are skipped.
            if (!price.run(customer.code, item.code))
                continue;
            PricedLine line;
            line.item = index;
            // One to four times the item's minimum, and one line in ten is also multiplied by the
            // box size: minimum 6, 3 units and box 12 give 216.
            line.quantity = item.minimum * random.between(1, 4) * (random.chance(0.1) ? item.box : 1);
            line.listPrice = price.number(0);
            line.currency = int(price.number(1));
            line.currencyPrice = price.number(2);
            line.vat = price.number(3);
            for (int r = 0; r < 7; ++r)
                line.rates[r] = price.number(4 + r);
            line.campaign = int(price.number(11));
            line.gross = price.number(12);
            line.pocket = random.chance(pocketShare) ? double(random.between(2, 5)) : 0.0;
            // The pocket discount comes off the view's net cost: 50 with pocket 4 gives 48.
            line.net = round4(price.number(13) * (1 - line.pocket / 100));
            lines.push_back(line);
        }
        // An order that ends up with no lines is not written at all.
        if (lines.empty())
            continue;
        const Totals ordered = totalsOf(lines, [](const PricedLine& l) { return l.quantity; });
        const int shipment = random.weighted({50, 30, 15, 5});
        // Transport is charged only to customers with a cargo limit, on shipment type 0, when the
        // order total is under 2500. The 150 goes into NAKLIYE_TUTAR and genel_toplam only.
        const bool transport = customer.cargoLimit && shipment == 0 && ordered.total() < 2500;
        // Eight orders in ten leave this empty; the rest split evenly between the two codes.
        const QString balanceChoice =
            random.chance(0.8) ? QString()
                               : (random.chance(0.5) ? QStringLiteral("BVAR") : QStringLiteral("BYOK"));
        const QString note = random.chance(0.2) ? text(notes[random.below(5)]) : QString();
        const char state = planned.state;
        QString erpNumber;
        // Only 'E' orders draw a number from their branch's counter; documentSeries() later stores
        // the last number used.
        if (state == 'E')
            erpNumber = serial(QString::fromLatin1(kSeries), ++m_orderSeries[size_t(branch)]);
        // Approval comes 15 minutes to 2 hours after the order, capped at 23:59:59 of the same
        // day.
        const QString approvedAt =
            stamp(planned.date, std::min(planned.second + random.between(900, 7200), 86399));
        // Every order that isn't left waiting names kStaff as its approver and gets an approval
        // time.
        const bool processed = state != 'H';

        // The general rates come from the first line. Transfer fields are filled only for 'E',
        // lock fields only for the locked order, and HATAACK only for 'X'.
        siparis.row(when, customer.code, customer.invoiceTo, bySalesman ? "E" : "H",
                    bySalesman ? customer.salesman : QString(), customer.condition, writer, 1, note,
                    balanceChoice, text(shipments[shipment]), transport ? 1 : 0, transport ? 150.0 : 0.0,
                    QString::number(branch), warehouse, ordered.gross, round2(ordered.gross - ordered.net),
                    ordered.vat, round2(ordered.total() + (transport ? 150.0 : 0.0)), lines.front().rates[0],
                    lines.front().rates[1], lines.front().rates[2], ordered.general[0], ordered.general[1],
                    ordered.general[2], customer.vadeDays, customer.priceFactor, state == 'E' ? "E" : "H",
                    processed ? logins::kStaff : QString(), QString(QLatin1Char(state)),
                    processed ? std::optional<QString>(approvedAt) : std::nullopt,
                    state == 'E' ? logins::kStaff : QString(), state == 'E' ? "E" : "H", erpNumber,
                    state == 'E' ? QStringLiteral("Siparişiniz işleme alındı.") : QString(),
                    planned.locked ? "E" : "H",
                    planned.locked ? QStringLiteral("Fiyat kontrolü yapılıyor") : QString(),
                    planned.locked ? logins::kStaff : QString(),
                    state == 'X' ? QStringLiteral("Aktarım yapılamadı: cari hesap ERP'de işleme kapalı.")
                                 : QString());
        // The key of the row just written becomes siparis_no of the detail lines and ACIKLAMA of
        // the ERP order.
        const std::int64_t orderNo = siparis.lastId();
        for (size_t l = 0; l < lines.size(); ++l) {
            const PricedLine& line = lines[l];
            // The discount columns isk1 to isk6 take rates[3], rates[4], rates[5], pocket,
            // rates[6] and 0, in that order.
            detay.row(orderNo, int(l + 1), when, m_items[size_t(line.item)].code, line.quantity, line.gross,
                      line.net, line.vat, line.rates[3], line.rates[4], line.rates[5], line.pocket,
                      line.rates[6], 0.0, line.rates[0], line.rates[1], line.rates[2], line.listPrice,
                      line.currency, line.currencyPrice, line.campaign, customer.code, customer.condition,
                      writer, writer, 1, QString());
        }
        // Orders that are not transferred stop here, with portal rows only.
        if (state != 'E')
            continue;

        // the ERP customer order and what has been delivered of it
        const int age = int(planned.date.daysTo(m_today));
        // Delivery odds depend on age: over 20 days, 85 percent full and 10 partial; 5 to 20 days,
        // 50 and 20; younger, 10 and none.
        for (PricedLine& line : lines) {
            const double u = random.uniform();
            const double full = age > 20 ? 0.85 : (age >= 5 ? 0.5 : 0.1);
            const double partial = age > 20 ? 0.10 : (age >= 5 ? 0.2 : 0.0);
            const double minimum = m_items[size_t(line.item)].minimum;
            // A partial delivery needs at least two minimum units and stays below the amount
            // ordered: quantity 12 with minimum 3 delivers 3, 6 or 9.
            const int units = int(line.quantity / minimum);
            if (u < full)
                line.delivered = line.quantity;
            else if (u < full + partial && units >= 2)
                line.delivered = minimum * random.between(1, units - 1);
            // Only lines older than 20 days with something undelivered can be closed, and then at
            // even odds.
            line.closed = age > 20 && line.delivered < line.quantity && random.chance(0.5);
        }
        // ERP headers, account movements and debts go to the invoice account, which may differ
        // from the ordering customer.
        const QString account = customer.invoiceTo;
        // Due date is the order date plus the customer's payment days.
        const QDate due = planned.date.addDays(customer.vadeDays);
        sipamas.row(branch, "6", erpNumber, account, day(planned.date), 2, QString::number(orderNo),
                    customer.salesman, day(planned.date.addDays(2)), customer.condition, "H", ordered.gross,
                    ordered.lineDiscount, ordered.general[0], ordered.general[1], ordered.general[2],
                    lines.front().rates[0], lines.front().rates[1], lines.front().rates[2], ordered.vat,
                    ordered.total(), int(lines.size()), customer.vadeDays, day(due), logins::kStaff,
                    approvedAt);
        // ACIK1 is 1 plus a quarter of the line count, rounded down: 9 lines give 3.
        fatuek.row(branch, "6", erpNumber, account, QString::number(1 + int(lines.size()) / 4),
                   text(shipmentNames[shipment]), balanceChoice, note);
        for (size_t l = 0; l < lines.size(); ++l) {
            const PricedLine& line = lines[l];
            const Item& item = m_items[size_t(line.item)];
            // ERP lines and stock movements use the code of the item's real counterpart,
            // item.real, rather than the offered item's own code.
            const QString code = m_items[size_t(item.real)].code;
            // FIRMA_DOVTUT carries the delivered quantity; a closed line gets YEDEK17 stamped ten
            // days after the order, at 17:00.
            sipatra.row(branch, erpNumber, "6", int(l + 1), code, day(planned.date),
                        day(planned.date.addDays(2)), "C", line.closed ? "K" : "H", line.quantity,
                        line.delivered, line.net, line.gross, line.vat, line.rates[3], line.rates[4],
                        line.rates[5], line.pocket, line.rates[6], line.currency, line.currencyPrice, account,
                        customer.code, warehouse, customer.condition, day(due), customer.vadeDays,
                        customer.salesman,
                        line.closed ? std::optional<QString>(stamp(planned.date.addDays(10), 17 * 3600))
                                    : std::nullopt);
            // The undelivered remainder of a line that is still open is kept in m_openLines:
            // ordered 10 and delivered 4 leaves 6.
            if (!line.closed && line.delivered < line.quantity)
                m_openLines.push_back(
                    {planned.customer, erpNumber, code, line.quantity - line.delivered, planned.date});
        }

        // Only lines with some delivery go into the shipment document, each at its delivered
        // quantity.
        std::vector<PricedLine> delivered;
        for (const PricedLine& line : lines)
            if (line.delivered > 0)
                delivered.push_back(line);
        if (delivered.empty())
            continue;
        // Shipped 0 to 3 days after the order, but never later than yesterday.
        const QDate shipped = std::min(planned.date.addDays(random.between(0, 3)), m_today.addDays(-1));
        // Shipments at least five days old are invoiced ('1'); younger ones get a dispatch note
        // ('3') numbered from the branch's dispatch series.
        const bool invoiced = shipped.daysTo(m_today) >= 5;
        const Totals sent = totalsOf(delivered, [](const PricedLine& l) { return l.delivered; });
        const QDate invoiceDue = shipped.addDays(customer.vadeDays);
        QString document;
        if (invoiced) {
            // VEL, then the four-digit shipment year, then the counter padded to nine digits, such
            // as 000000007 for the seventh invoice.
            document =
                QStringLiteral("VEL%1%2").arg(shipped.year()).arg(++invoiceNumber, 9, 10, QLatin1Char('0'));
            // TIPI is 1 for customers on the PESIN condition and 2 for all others.
            fatuirs.row(branch, "1", document, account, day(shipped),
                        customer.condition == QLatin1String("PESIN") ? 1 : 2, "H",
                        QStringLiteral("Sipariş %1").arg(erpNumber), customer.condition, customer.salesman,
                        int(delivered.size()), sent.gross, sent.lineDiscount, sent.general[0],
                        sent.general[1], sent.general[2], delivered.front().rates[0],
                        delivered.front().rates[1], delivered.front().rates[2], sent.vat, sent.total(),
                        customer.vadeDays, day(invoiceDue), "MUHASEBE", stamp(shipped, 17 * 3600));
            // The invoice debits the account with its total, VAT included.
            cahar.row(account, day(shipped), day(invoiceDue), document, QStringLiteral("Satış Faturası"), "B",
                      sent.total(), 0.0, customer.salesman, branch, stamp(shipped, 17 * 3600));
            // Finds the invoice account among the customers so that payments() settles the debt
            // under it; if no customer has that code, the ordering customer carries the debt.
            const int accountIndex = [&] {
                for (size_t c = 0; c < m_customers.size(); ++c)
                    if (m_customers[c].code == account)
                        return int(c);
                return planned.customer;
            }();
            m_debts[size_t(accountIndex)].push_back({shipped, invoiceDue, sent.total(), document});
            const bool cargo = shipment == 0;
            // The tracking number joins six random digits and four more into ten.
            const int trackingHigh = random.between(100000, 999999);
            const QString tracking =
                QString::number(trackingHigh) + QString::number(random.between(1000, 9999));
            // Shaped like a version 4 UUID: 8-4-4-4-12 hex digits, with 4 as the version digit and
            // a as the first variant digit.
            const QString uuid = QStringLiteral("%1-%2-4%3-a%4-%5")
                                     .arg(random.next() & 0xffffffffu, 8, 16, QLatin1Char('0'))
                                     .arg(random.below(0x10000), 4, 16, QLatin1Char('0'))
                                     .arg(random.below(0x1000), 3, 16, QLatin1Char('0'))
                                     .arg(random.below(0x1000), 3, 16, QLatin1Char('0'))
                                     .arg(random.next() & 0xffffffffffffull, 12, 16, QLatin1Char('0'));
            // Eight invoices in ten are e-invoices and the rest e-archive; only shipment type 0
            // gets cargo tracking text.
            ebelge.row(document, account, random.chance(0.8) ? "EFATURA" : "EARSIV", uuid, day(shipped),
                       cargo ? QStringLiteral("Anlaşmalı Kargo - %1").arg(tracking) : QString(),
                       cargo ? QStringLiteral("https://kargotakip.example/sorgu?no=%1").arg(tracking)
                             : QString());
            // One point per full 1000 of the total, for customers drawn to earn points: 2750 gives
            // 2.
            if (earnsPoints[size_t(planned.customer)] && sent.total() >= 1000)
                puan.row(customer.code, day(shipped), document, QStringLiteral("Fatura puanı"),
                         double(int(sent.total() / 1000)));
        } else {
            // Dispatch notes use the branch's own series counter, which documentSeries() later
            // stores.
            document = serial(QString::fromLatin1(kDispatchSeries), ++m_dispatchSeries[size_t(branch)]);
            fatuirs.row(branch, "3", document, account, day(shipped), 2, "H",
                        QStringLiteral("Sipariş %1").arg(erpNumber), customer.condition, customer.salesman,
                        int(delivered.size()), sent.gross, sent.lineDiscount, sent.general[0],
                        sent.general[1], sent.general[2], delivered.front().rates[0],
                        delivered.front().rates[1], delivered.front().rates[2], sent.vat, sent.total(),
                        customer.vadeDays, day(invoiceDue), logins::kStaff, stamp(shipped, 16 * 3600));
        }
        for (size_t l = 0; l < delivered.size(); ++l) {
            const PricedLine& line = delivered[l];
            const Item& item = m_items[size_t(line.item)];
            // This line's 1-based position in the order, written as STRA_SIPKONT to tie the
            // movement to its order line; SIRA numbers only the delivered lines.
            const int lineNo = int(std::find_if(lines.begin(), lines.end(),
                                                [&](const PricedLine& x) { return x.item == line.item; }) -
                                   lines.begin()) +
                               1;
            sthar.row(m_items[size_t(item.real)].code, document, int(l + 1), day(shipped), line.delivered,
                      "C", "H", invoiced ? "F" : "I", invoiced ? "1" : "3", line.net, line.gross, line.vat,
                      line.rates[3] / 100000, line.rates[4], line.rates[5], line.pocket, line.rates[6],
                      line.currency, line.currencyPrice, customer.vadeDays, day(invoiceDue), account,
                      customer.code, erpNumber, lineNo, branch, warehouse, customer.salesman,
                      stamp(shipped, 16 * 3600));
            // Outgoing quantity per branch and real item; stockOpenings() adds it back when it
            // works out opening stock.
            m_moves.out[branch][size_t(item.real)] += float(line.delivered);
        }

        // now and then a line comes back
        if (invoiced && shipped.daysTo(m_today) > 20 && random.chance(0.03)) {
            const PricedLine& line = delivered.front();
            const Item& item = m_items[size_t(line.item)];
            // At most one minimum unit comes back: delivered 12 with minimum 3 returns 3.
            const double quantity = std::min(line.delivered, double(item.minimum));
            const QDate back = shipped.addDays(random.between(5, 15));
            // Return amount with VAT: net 40, quantity 5 and VAT 20 give 240.
            const double amount = round2(line.net * quantity * (1 + line.vat / 100));
            const QString number =
                QStringLiteral("IAD%1%2").arg(back.year()).arg(++returnNumber, 9, 10, QLatin1Char('0'));
            fatuirs.row(branch, "2", number, account, day(back), 4, "H",
                        QStringLiteral("İade: %1").arg(document), customer.condition, customer.salesman, 1,
                        round2(line.gross * quantity), round2((line.gross - line.net) * quantity), 0.0, 0.0,
                        0.0, 0.0, 0.0, 0.0, round2(line.net * quantity * line.vat / 100), amount, 0,
                        day(back), "MUHASEBE", stamp(back, 15 * 3600));
            sthar.row(m_items[size_t(item.real)].code, number, 1, day(back), quantity, "G", "H", "F", "2",
                      line.net, line.gross, line.vat, 0.0, 0.0, 0.0, 0.0, 0.0, line.currency,
                      line.currencyPrice, 0, day(back), account, customer.code, QString(), 0, branch,
                      warehouse, customer.salesman, stamp(back, 15 * 3600));
            // The return credits the account with that same amount.
            cahar.row(account, day(back), day(back), number, QStringLiteral("İade Faturası"), "C", 0.0,
                      amount, customer.salesman, branch, stamp(back, 15 * 3600));
            // Returned goods count as incoming to the branch's warehouse.
            m_moves.in[branch][size_t(item.real)] += float(quantity);
        }
        // Progress is reported once every 200 planned orders, starting with the first.
        if (p % 200 == 0)
            reportWithin(double(p) / double(plan.size()));
    }
    for (const char* table :
         {"tb_siparis", "tb_siparisdetay", "erp.TBLSIPAMAS", "erp.TBLSIPATRA", "erp.TBLFATUEK",
          "erp.TBLFATUIRS", "erp.TBLSTHAR", "erp.TBLCAHAR", "TB_EBELGE", "TB_CARIPUAN"})
        counted(QString::fromLatin1(table), 0);
    tx.commit();
}

// Settles the opening balances and the invoices in m_debts with dated payments, cheques, notes,
// card transactions and collection list entries, so orders() has to have run first.
void Generator::payments() {
    beginStep(QStringLiteral("Tahsilatlar, çek ve senetler yazılıyor"), 3);
    Random random = Random::stream(m_options.seed, "tahsilat");
    Transaction tx(m_db);
    Insert cahar(m_db, "erp.TBLCAHAR",
                 {"CARI_KOD", "TARIH", "VADE_TARIHI", "BELGE_NO", "ACIKLAMA", "HAREKET_TURU", "BORC",
                  "ALACAK", "PLASIYER_KODU", "SUBE_KODU", "KAYITTARIHI"});
    Insert cek(m_db, "erp.TBLCEKSENET",
               {"EVRAK_TIPI", "EVRAK_NO", "SERI_NO", "CARI_KOD", "GIRIS_TARIHI", "VADE_TARIHI", "TUTAR",
                "ASIL_BORCLU", "BANKA", "CIRO_TARIHI", "CIRO_KOD", "CIRO_ISIM", "DURUM", "SUBE_KODU"});
    Insert pos(m_db, "TB_SANALPOSISLEM",
               {"CARI_KOD", "ISLEMTARIHI", "ISLEMNO", "ONAYKODU", "BANKAADI", "TAKSITSAYISI",
                "KARTUZERINDEKIISIM", "KARTNO", "CEPTELEFONU", "IPADRES", "IS3D", "TUTAR", "KOMISYONLUTUTAR",
                "BASARILI", "BILDIRILDI"});
    Insert tahsilat(m_db, "TB_TAHSILATLISTESI",
                    {"TL_CARIKOD", "TL_TARIH", "TL_TAHSILATSEKLI", "TL_VADE", "TL_MIKTAR", "TL_NOT",
                     "TL_KAYDEDEN", "TL_KAYITZAMANI"});
    int receipt = 0;
    int paper = 0;
    for (size_t c = 0; c < m_customers.size(); ++c) {
        const Customer& customer = m_customers[c];
        if (customer.activity < 0)
            continue;
        std::vector<Debt> debts;
        // Seven active customers in ten start with an opening balance due 15 days after the period
        // start, which is then settled like any invoice.
        if (random.chance(0.7)) {
            const double opening = round2(random.between(500.0, 60000.0));
            cahar.row(customer.code, day(m_periodStart), day(m_periodStart.addDays(15)),
                      QStringLiteral("DEVİR"), QStringLiteral("Devir Bakiyesi"), "A", opening, 0.0,
                      customer.salesman, customer.branch, stamp(m_periodStart, 8 * 3600));
            debts.push_back({m_periodStart, m_periodStart.addDays(15), opening, QStringLiteral("DEVİR")});
        }
        // The opening balance comes first, followed by the account's invoices from orders().
        debts.insert(debts.end(), m_debts[c].begin(), m_debts[c].end());
        for (const Debt& debt : debts) {
            int delay = 0;
            // Payer 0 pays from 10 days early to 5 days late, and payer 1 from 5 to 45 days late.
            // Any other payer never pays in three cases of ten, and otherwise pays 10 to 60 days
            // late; 100000 marks never.
            switch (customer.payer) {
            case 0:
                delay = random.between(-10, 5);
                break;
            case 1:
                delay = random.between(5, 45);
                break;
            default:
                delay = random.chance(0.3) ? 100000 : random.between(10, 60);
                break;
            }
            QDate paid = debt.due.addDays(std::min(delay, 3650));
            // A payment is never dated before its debt.
            if (paid < debt.date)
                paid = debt.date;
            // Debts that are never paid, or paid on or after today, stay open with no credit.
            if (delay >= 100000 || paid >= m_today)
                continue; // still open
            // Methods 0 to 4 are weighted 40, 15, 15, 22 and 8: transfer, cash, card, cheque and
            // note.
            const int method = random.weighted({40, 15, 15, 22, 8});
            static const char* const kinds[] = {"E", "D", "F", "G", "H"};
            static const char* const names[] = {"Havale / EFT", "Nakit Tahsilat", "Kredi Kartı Tahsilatı",
                                                "Çek Girişi", "Senet Girişi"};
            const QString at = stamp(paid, random.between(9 * 3600, 17 * 3600));
            // Receipt numbers are TH plus eight digits; cheques and notes replace this below.
            QString document = QStringLiteral("TH%1").arg(++receipt, 8, 10, QLatin1Char('0'));
            QDate due = paid;
            // Cheques and notes fall due 30 to 120 days after payment and are numbered C or S plus
            // a shared seven-digit counter.
            if (method >= 3) {
                const bool cheque = method == 3;
                due = paid.addDays(random.between(30, 120));
                document = QStringLiteral("%1%2")
                               .arg(QChar(cheque ? u'C' : u'S'))
                               .arg(++paper, 7, 10, QLatin1Char('0'));
                QString state;
                std::optional<QString> endorsedAt;
                QString endorsedTo, endorsedName;
                // Papers not yet due are held ('P'), or, three in ten, endorsed ('C') to a random
                // supplier within 20 days of receipt but not after today. Papers already due are
                // 'T', or 'I' six times in a hundred.
                if (due > m_today) {
                    state = random.chance(0.3) ? QStringLiteral("C") : QStringLiteral("P");
                    if (state == QLatin1String("C")) {
                        const int supplier = random.below(int(m_suppliers.size()));
                        endorsedAt = day(std::min(paid.addDays(random.between(3, 20)), m_today));
                        endorsedTo = m_suppliers[size_t(supplier)];
                        endorsedName = text(vocabulary::brands()[size_t(supplier)].description) +
                                       QStringLiteral(" Dış Tic. A.Ş.");
                    }
                } else {
                    state = random.chance(0.06) ? QStringLiteral("I") : QStringLiteral("T");
                }
                const QString series =
                    QStringLiteral("%1%2").arg(QChar(u'A' + random.below(20))).arg(random.between(100, 999));
                // A note records the customer's city where a cheque records a bank.
                const QString bank = cheque ? text(kBanks[random.below(6)]) : customer.city;
                cek.row(cheque ? "C" : "S", document, series, customer.code, day(paid), day(due), debt.amount,
                        customer.name, bank, endorsedAt, endorsedTo, endorsedName, state, customer.branch);
                // An 'I' paper whose due date plus two days lies before today debits the customer
                // again on that day.
                if (state == QLatin1String("I") && due.addDays(2) < m_today)
                    cahar.row(customer.code, day(due.addDays(2)), day(due.addDays(2)), document,
                              QStringLiteral("Karşılıksız Çek/Senet İadesi"), "I", debt.amount, 0.0,
                              customer.salesman, customer.branch, stamp(due.addDays(2), 11 * 3600));
            }
            // Every settled debt is credited in full, with the method name and the debt's document
            // in the description.
            cahar.row(customer.code, day(paid), day(due), document,
                      text(names[method]) + QStringLiteral(" - ") + debt.document, text(kinds[method]), 0.0,
                      debt.amount, customer.salesman, customer.branch, at);
            // Card payments from the last 60 days also appear as virtual POS transactions; each
            // instalment adds 1.2 percent, so 1000 in 3 instalments charges 1036.
            if (method == 2 && paid.daysTo(m_today) <= 60) {
                const int instalments = random.chance(0.7) ? 1 : (random.chance(0.5) ? 3 : 6);
                // The card holder is the first two words of the customer name.
                const QString holder = customer.name.section(u' ', 0, 1);
                const QString transaction =
                    QString::number(random.between(100000, 999999)) + QString::number(receipt);
                const QString approval =
                    QStringLiteral("%1").arg(random.between(0, 999999), 6, 10, QLatin1Char('0'));
                const QString bank = text(kBanks[random.below(6)]);
                const QString card = QStringLiteral("4543 60** **** %1").arg(random.between(1000, 9999));
                const QString address =
                    QStringLiteral("85.105.%1.%2").arg(random.between(1, 254)).arg(random.between(1, 254));
                const double charged =
                    round2(debt.amount * (instalments == 1 ? 1.0 : 1.0 + 0.012 * instalments));
                // BILDIRILDI stays 0 for payments made yesterday.
                pos.row(customer.code, at, transaction, approval, bank, instalments, holder, card,
                        QStringLiteral("0 (532) 000 00 00"), address, 1, debt.amount, charged, 1,
                        paid.daysTo(m_today) <= 1 ? 0 : 1);
            }
            // Half of the cash, cheque and note payments from the last 14 days go into the
            // collection list; cash entries have no due date.
            if ((method == 1 || method == 3 || method == 4) && paid.daysTo(m_today) <= 14 &&
                random.chance(0.5)) {
                static const char* const ways[] = {"", "Nakit", "", "Çek", "Senet"};
                tahsilat.row(customer.code, day(paid), text(ways[method]),
                             method == 1 ? std::optional<QString>() : std::optional<QString>(day(due)),
                             debt.amount, QString(), customer.salesman, at);
            }
        }
    }
    for (const char* table : {"erp.TBLCEKSENET", "TB_SANALPOSISLEM", "TB_TAHSILATLISTESI"})
        counted(QString::fromLatin1(table), 0);
    tx.commit();
}

// Writes open supplier orders for items flagged for reordering, and monthly purchase invoices into
// warehouse index 0. The purchases are added to m_moves.in before stockOpenings() reads it.
void Generator::supplierDocuments() {
    beginStep(QStringLiteral("Tedarikçi siparişleri ve alışlar yazılıyor"), 4);
    Random random = Random::stream(m_options.seed, "tedarik");
    Transaction tx(m_db);
    Insert sipamas(m_db, "erp.TBLSIPAMAS",
                   {"SUBE_KODU", "FTIRSIP", "FATIRS_NO", "CARI_KODU", "TARIH", "TIPI", "ACIKLAMA",
                    "SIPARIS_TEST", "BRUTTUTAR", "KDV", "GENELTOPLAM", "FATKALEM_ADEDI", "KAYITYAPANKUL",
                    "KAYITTARIHI"});
    Insert sipatra(m_db, "erp.TBLSIPATRA",
                   {"SUBE_KODU", "FISNO", "STHAR_FTIRSIP", "STRA_SIPKONT", "STOK_KODU", "STHAR_TARIH",
                    "STHAR_TESTAR", "STHAR_GCKOD", "STHAR_HTUR", "STHAR_GCMIK", "FIRMA_DOVTUT", "STHAR_NF",
                    "STHAR_BF", "STHAR_KDV", "STHAR_ACIKLAMA", "STHAR_CARIKOD", "DEPO_KODU"});
    Insert fatuirs(m_db, "erp.TBLFATUIRS",
                   {"SUBE_KODU", "FTIRSIP", "FATIRS_NO", "CARI_KODU", "TARIH", "TIPI", "ACIKLAMA",
                    "FATKALEM_ADEDI", "BRUTTUTAR", "KDV", "GENELTOPLAM", "ODEMEGUNU", "ODEMETARIHI",
                    "KAYITYAPANKUL", "KAYITTARIHI"});
    Insert sthar(m_db, "erp.TBLSTHAR",
                 {"STOK_KODU", "FISNO", "SIRA", "STHAR_TARIH", "STHAR_GCMIK", "STHAR_GCKOD", "STHAR_HTUR",
                  "STHAR_BGTIP", "STHAR_FTIRSIP", "STHAR_NF", "STHAR_BF", "STHAR_KDV", "STHAR_ACIKLAMA",
                  "STHAR_CARIKOD", "SUBE_KODU", "DEPO_KODU", "KAYITTARIHI"});
    Insert cahar(m_db, "erp.TBLCAHAR",
                 {"CARI_KOD", "TARIH", "VADE_TARIHI", "BELGE_NO", "ACIKLAMA", "HAREKET_TURU", "BORC",
                  "ALACAK", "SUBE_KODU", "KAYITTARIHI"});

    // open supplier orders: what the "on the way" state waits for
    std::map<int, std::vector<int>> waiting; // brand → items
    // Groups the flagged items by brand; std::map keeps brands in ascending order, and the order
    // numbers follow it.
    for (int index : m_realItems)
        if (m_items[size_t(index)].supplierOrder)
            waiting[m_items[size_t(index)].brand].push_back(index);
    int orderNumber = 0;
    for (const auto& [brand, items] : waiting) {
        // Each brand's items go into orders of at most 60 lines: 130 items give orders of 60, 60
        // and 10.
        for (size_t start = 0; start < items.size(); start += 60) {
            const size_t end = std::min(items.size(), start + 60);
            const QDate date = m_today.addDays(-random.between(2, 25));
            const QString number = serial(QStringLiteral("T"), ++orderNumber);
            const QString supplier = m_suppliers[size_t(brand)];
            double total = 0;
            std::vector<double> quantities;
            for (size_t i = start; i < end; ++i) {
                const Item& item = m_items[size_t(items[i])];
                // The larger of three times the minimum stock and two boxes: minimum stock 4 and
                // box 20 give 40.
                quantities.push_back(std::max(double(item.minimumStock) * 3, double(item.box) * 2));
                total += quantities.back() * item.cost;
            }
            // Supplier orders belong to branch 0, dated 2 to 25 days ago, and their lines carry 0
            // as the delivered quantity.
            sipamas.row(0, "7", number, supplier, day(date), 2, QStringLiteral("Stok tamamlama siparişi"),
                        day(date.addDays(15)), round2(total), round2(total * kVat / 100), round2(total * 1.2),
                        int(end - start), logins::kStaff, stamp(date, 11 * 3600));
            for (size_t i = start; i < end; ++i) {
                const Item& item = m_items[size_t(items[i])];
                sipatra.row(0, number, "7", int(i - start + 1), item.code, day(date),
                            day(date.addDays(random.between(10, 20))), "G", "H", quantities[i - start], 0.0,
                            item.cost, item.cost, kVat, supplier, supplier, 1);
            }
        }
    }

    // purchases into the main warehouse, one invoice per brand and month
    std::map<std::pair<int, int>, std::vector<std::pair<int, double>>>
        bought; // (month, brand) → (item, quantity)
    // Month slots are counted as 31-day blocks plus one, so a 365-day period gives 12.
    const int months = int(m_periodStart.daysTo(m_today) / 31) + 1;
    for (int index : m_realItems) {
        const Item& item = m_items[size_t(index)];
        // Room is what warehouse 0 can receive while its opening stock stays at zero or above:
        // target 50, out 30 and in 10 give 70. The quantity drawn never exceeds it.
        const double room = item.target[0] + m_moves.out[0][size_t(index)] - m_moves.in[0][size_t(index)];
        if (room < 1 || !random.chance(0.1))
            continue;
        const double quantity = random.between(1, int(room));
        // Purchases are grouped by a random month slot and by brand, one invoice per group.
        bought[{random.below(months), item.brand}].push_back({index, quantity});
        m_moves.in[0][size_t(index)] += float(quantity);
    }
    int invoiceNumber = 0;
    for (const auto& [key, lines] : bought) {
        // Dated within the first 28 days of its month; a date that is not before today becomes
        // yesterday.
        QDate date = m_periodStart.addMonths(key.first).addDays(random.between(0, 27));
        if (date >= m_today)
            date = m_today.addDays(-1);
        const QString supplier = m_suppliers[size_t(key.second)];
        const QString number =
            QStringLiteral("ALF%1%2").arg(date.year()).arg(++invoiceNumber, 9, 10, QLatin1Char('0'));
        double total = 0;
        for (const auto& [index, quantity] : lines)
            total += quantity * m_items[size_t(index)].cost;
        // Total with VAT at kVat percent; the supplier is credited with it, due in 60 days.
        const double withVat = round2(total * (1 + kVat / 100));
        fatuirs.row(0, "2", number, supplier, day(date), 2, QStringLiteral("Alış Faturası"),
                    int(lines.size()), round2(total), round2(total * kVat / 100), withVat, 60,
                    day(date.addDays(60)), "MUHASEBE", stamp(date, 14 * 3600));
        for (size_t l = 0; l < lines.size(); ++l) {
            const Item& item = m_items[size_t(lines[l].first)];
            sthar.row(item.code, number, int(l + 1), day(date), lines[l].second, "G", "H", "F", "2",
                      item.cost, item.cost, kVat, supplier, supplier, 0, 1, stamp(date, 14 * 3600));
        }
        cahar.row(supplier, day(date), day(date.addDays(60)), number, QStringLiteral("Alış Faturası"), "B",
                  0.0, withVat, 0, stamp(date, 14 * 3600));
    }
    tx.commit();
}

// Writes one opening movement per real item and warehouse at the period start, so that opening
// plus incoming minus outgoing ends at the item's target.
void Generator::stockOpenings() {
    beginStep(QStringLiteral("Stok devir hareketleri ve bakiyeler yazılıyor"), 18);
    Transaction tx(m_db);
    Insert sthar(m_db, "erp.TBLSTHAR",
                 {"STOK_KODU", "FISNO", "SIRA", "STHAR_TARIH", "STHAR_GCMIK", "STHAR_GCKOD", "STHAR_HTUR",
                  "STHAR_NF", "STHAR_BF", "SUBE_KODU", "DEPO_KODU", "KAYITTARIHI"});
    const QString date = day(m_periodStart);
    const QString recorded = stamp(m_periodStart, 8 * 3600);
    const QString document = QStringLiteral("DEVIR%1").arg(m_periodStart.year());
    // In the order of the balance table's key, so that its rows are appended rather than sought.
    std::vector<int> order = m_realItems;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return core::db::turkish::compare(m_items[size_t(a)].code, m_items[size_t(b)].code) < 0;
    });
    int line = 0;
    for (size_t r = 0; r < order.size(); ++r) {
        const int index = order[r];
        const Item& item = m_items[size_t(index)];
        for (int w = 0; w < kWarehouses; ++w) {
            // Target 50, out 30 and in 10 give an opening of 70, and 70 + 10 − 30 is 50.
            const double quantity =
                double(item.target[size_t(w)]) + m_moves.out[w][size_t(index)] - m_moves.in[w][size_t(index)];
            // A result of zero or less writes no opening for that warehouse.
            if (quantity <= 0)
                continue;
            // SIRA runs across the whole document; SUBE_KODU is the warehouse index and DEPO_KODU
            // that index plus one.
            sthar.row(item.code, document, ++line, date, quantity, "G", "A", item.cost, item.cost, w, w + 1,
                      recorded);
        }
        // Progress is reported every 5000 items.
        if (r % 5000 == 0)
            reportWithin(double(r) / double(m_realItems.size()));
    }
    tx.commit();
}

// Stores, for each of the three branches, the last order and dispatch numbers its counters
// reached, so it has to run after orders().
void Generator::documentSeries() {
    Transaction tx(m_db);
    Insert seri(m_db, "erp.TBLSERINO", {"SUBE_KODU", "BELGE_TIPI", "SERI", "SON_NO"});
    for (int branch = 0; branch < 3; ++branch) {
        seri.row(branch, 7, kSeries, m_orderSeries[size_t(branch)]);
        seri.row(branch, 2, kDispatchSeries, m_dispatchSeries[size_t(branch)]);
    }
    counted(QStringLiteral("erp.TBLSERINO"), 0);
    tx.commit();
}

} // namespace server::demodata
