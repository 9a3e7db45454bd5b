/*
 * Writes the people of the sample data: payment conditions, salesmen and staff logins, customer
 * cards in both the program's tables and the ERP's tables, and one supplier card per brand,
 * followed by the discount rules that refer to them. people() fills m_salesmen, m_customers and
 * m_suppliers, which later steps read. discounts() needs both m_customers and the catalogue's
 * m_offeredItems, so it runs after people() and catalogue(). Each function draws from its own
 * Random stream, built from the seed in the options and a fixed name, inside one Transaction that
 * is committed at its end. The fixed demo accounts come first in the customer list, at indexes 0
 * to 6.
 */
#include "core/utilities.h"
#include "demologins.h"
#include "generator.h"
#include "sqlwriter.h"
#include "vocabulary.h"

#include <algorithm>
#include <set>

namespace server::demodata {

namespace {

using namespace vocabulary;

// Converts the UTF-8 literals used here and in the vocabulary, which carry Turkish letters.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// One payment condition: three general discounts in percent, applied one after another, and the
// payment term in days.
struct Condition {
    const char* code;
    const char* name;
    double isk1, isk2, isk3;
    int vade;
    double lineDiscount; // the condition's own line discount on every item
};

// people() assigns only codes from this table, chosen by customer group, and discounts() writes a
// base rule for each of them.
const Condition kConditions[] = {
    {"PESIN", "Peşin Ödeme", 10, 0, 0, 0, 0},  {"V30", "30 Gün Vade", 5, 0, 0, 30, 0},
    {"V60", "60 Gün Vade", 3, 0, 0, 60, 0},    {"V90", "90 Gün Vade", 0, 0, 0, 90, 0},
    {"BAYI", "Yetkili Bayi", 10, 5, 0, 45, 5}, {"TOPTAN", "Toptancı", 12, 3, 2, 60, 8},
};

// An unknown code falls back to the second entry, the 30-day term, rather than failing.
const Condition& condition(const QString& code) {
    for (const Condition& c : kConditions)
        if (code == QLatin1String(c.code))
            return c;
    return kConditions[1];
}

// The region's area code is followed by three random groups, the first of them between 200 and
// 699.
QString phone(const char* area, Random& random) {
    return QStringLiteral("0 (%1) %2 %3 %4")
        .arg(text(area))
        .arg(random.between(200, 699))
        .arg(random.between(10, 99))
        .arg(random.between(10, 99));
}

// The operator part runs from 530 to 559.
QString mobile(Random& random) {
    return QStringLiteral("0 (5%1) %2 %3 %4")
        .arg(random.between(30, 59))
        .arg(random.between(200, 999))
        .arg(random.between(10, 99))
        .arg(random.between(10, 99));
}

// "Yıldırım Oto" → "yildirim.oto"
QString mailName(const QString& name) {
    QString out;
    // Lowercasing comes first; then the Turkish letters listed below are folded to ASCII and
    // spaces turn into dots.
    for (const QChar c : name.toLower()) {
        switch (c.unicode()) {
        case u'ı':
            out += u'i';
            break;
        case u'ş':
            out += u's';
            break;
        case u'ğ':
            out += u'g';
            break;
        case u'ç':
            out += u'c';
            break;
        case u'ö':
            out += u'o';
            break;
        case u'ü':
            out += u'u';
            break;
        case u' ':
            out += u'.';
            break;
        default:
            // Any other character is kept only if it is an ASCII letter or digit, so dots, hyphens
            // and non-ASCII letters not listed above are dropped.
            if (c.isLetterOrNumber() && c.unicode() < 128)
                out += c;
        }
    }
    return out;
}

} // namespace

void Generator::people() {
    beginStep(QStringLiteral("Müşteriler, plasiyerler ve kullanıcılar yazılıyor"), 3);
    Random random = Random::stream(m_options.seed, "kisiler");
    const auto& regionList = regions();
    // One customer per 60 items, kept between 40 and 2000, and one salesman per 40 customers, kept
    // between 3 and 12. For example, 6000 items give 100 customers and 3 salesmen, while 1200
    // items still give 40 customers.
    const int customerCount = std::clamp(m_options.itemCount / 60, 40, 2000);
    const int salesmanCount = std::clamp(customerCount / 40, 3, 12);
    // Every login that has a password stores the MD5 hex of this same demo password.
    const QString password = core::Md5Hex(logins::kPassword);

    Transaction tx(m_db);
    Insert kosul(m_db, "TB_KOSUL",
                 {"KOSUL_KODU", "ACIKLAMA", "GENEL_ISK1", "GENEL_ISK2", "GENEL_ISK3", "VADE_GUNU"});
    for (const Condition& c : kConditions)
        kosul.row(c.code, text(c.name), c.isk1, c.isk2, c.isk3, c.vade);
    counted(QStringLiteral("TB_KOSUL"), 0);

    // salesmen and staff
    Insert kayit(m_db, "TB_PLSKAYIT", {"KOD", "ACIKLAMA", "CEPTEL", "EMAIL"});
    Insert kullanici(m_db, "TB_PLASIYER",
                     {"plasiyer_giris_kodu", "sifre", "ACIKLAMA", "PLASIYER_KODU", "KULLANICITIPI",
                      "CARI_KOD", "AKTIF", "ISK_ISACTIVE", "ISKKISIT_ISACTIVE", "SIPARIS_MESSAGE",
                      "POS_MESSAGE", "ISOZELFIYAT", "IADEYETKI", "NETSISADI", "NETSISFIFRE", "PLSKISIT",
                      "CEPTEL", "EMAIL"});
    // Codes run PLS01, PLS02 and on. Only salesman 1 gets the flags set by s == 1, and only
    // salesman 2 carries a restriction that keeps the PERAKENDE group out of its customers.
    for (int s = 1; s <= salesmanCount; ++s) {
        const QString code = QStringLiteral("PLS%1").arg(s, 2, 10, QLatin1Char('0'));
        const QString first = text(random.pick(firstNames()));
        const QString person = first + u' ' + text(random.pick(surnames()));
        const QString cell = mobile(random);
        const QString mail = code.toLower() + QStringLiteral("@velmar.com.tr");
        kayit.row(code, person, cell, mail);
        const QString restriction = s == 2 ? QStringLiteral(" AND GRUBU <> 'PERAKENDE'") : QString();
        kullanici.row(code, password, person, code, 1, Null{}, "E", s == 1 ? 1 : 0, 1, 0, 0, s == 1 ? 1 : 0,
                      "", "", "", restriction, cell, mail);
        m_salesmen.push_back(code);
    }
    // The staff cards store the ERP login word in base64, while the ERP login table below keeps
    // the same word as plain text.
    const QString erpPassword = core::Encode64(QStringLiteral("netsis"));
    kullanici.row(logins::kStaff, password, "Merkez Sipariş Onay", "", 2, Null{}, "E", 1, 0, 1, 1, 1, "E",
                  logins::kStaff, erpPassword, "", mobile(random), "siparis@velmar.com.tr");
    kullanici.row("MUHASEBE", password, "Muhasebe Servisi", "", 2, Null{}, "E", 0, 1, 0, 1, 0, "", "MUHASEBE",
                  erpPassword, "", mobile(random), "muhasebe@velmar.com.tr");
    // The type 3 and type 4 logins have an empty password and are tied to the two internal
    // customer cards made at the end of the customer loop.
    kullanici.row(logins::kType3, "", "Depo Sevkiyat Sorumlusu", "", 3, logins::kType3Card, "E", 0, 1, 0, 0,
                  0, "", "", "", "", mobile(random), "depo@velmar.com.tr");
    kullanici.row(logins::kType4, "", "Bölge Müdürlüğü", "", 4, logins::kType4Card, "E", 0, 1, 0, 0, 0, "",
                  "", "", "", mobile(random), "bolge@velmar.com.tr");
    // This card is inactive ("H") and uses salesman code PLS99, which is never pushed to
    // m_salesmen, so no customer is assigned to it.
    kullanici.row("ESKIPLS", password, "Ayrılan Plasiyer", "PLS99", 1, Null{}, "H", 0, 1, 0, 0, 0, "", "", "",
                  "", "", "");
    counted(QStringLiteral("TB_PLSKAYIT"), 0);
    counted(QStringLiteral("TB_PLASIYER"), 0);
    // The ERP logins named on the staff cards, with the password their cards carry.
    Insert erpKullanici(m_db, "erp.TBLNETSISKULLANICI", {"KULLANICI", "SIFRE", "ADI"});
    erpKullanici.row(logins::kStaff, "netsis", "Merkez Sipariş Onay");
    erpKullanici.row("MUHASEBE", "netsis", "Muhasebe Servisi");
    counted(QStringLiteral("erp.TBLNETSISKULLANICI"), 0);

    // customers: the fixed demo accounts first, then the rest of the region lists
    struct Fixed {
        QString code;
        const char* name;
        int region;
        QString siblingOf;
        char state;
        QString password;
    };
    // Order matters: index 0 is the dealer account, the only fixed account that gets the cargo
    // limit, and the sibling entries refer to kSiblingMain by code.
    const Fixed fixed[] = {
        {logins::kDealer, "Yıldırım Oto Yedek Parça Ltd. Şti.", 0, {}, ' ', logins::kPassword},
        {logins::kDealerInitial, "Aslan Kardeşler Otomotiv", 0, {}, ' ', logins::kInitialPassword},
        {logins::kSiblingMain, "Anadolu Otomotiv San. ve Tic. A.Ş.", 1, logins::kSiblingMain, ' ',
         logins::kPassword},
        {logins::kSibling2, "Anadolu Otomotiv - Kartal Şubesi", 1, logins::kSiblingMain, ' ',
         logins::kPassword},
        {logins::kSibling3, "Anadolu Otomotiv - Pendik Şubesi", 1, logins::kSiblingMain, ' ',
         logins::kPassword},
        {logins::kLockedInvoice, "Başkent Oto Elektrik", 2, {}, 'B', logins::kPassword},
        {logins::kLockedAll, "Kurt Motorlu Araçlar Tic. Ltd. Şti.", 2, {}, 'C', logins::kPassword},
    };
    // Per-region counters for generated codes. Regions 0, 1 and 2 start at 2, 3 and 2, the number
    // of fixed accounts placed in each, so the first generated code in region 1 ends in 004.
    std::vector<int> sequence(regionList.size(), 0);
    sequence[0] = 2;
    sequence[1] = 3;
    sequence[2] = 2;

    static const char* const groups[] = {"BAYİ", "SERVİS", "TOPTAN", "PERAKENDE"};
    // These weights pick a region index for generated customers; a larger weight gives that region
    // more customers.
    const std::vector<double> regionWeights = {14, 12, 10, 9, 7, 6, 6, 5, 4, 4, 3, 3, 4, 3};
    // State carried across iterations: while siblingsLeft is above 0, the next generated customers
    // join the group of siblingMain in siblingRegion.
    QString siblingMain;
    QString siblingMainName;
    int siblingsLeft = 0;
    int siblingRegion = 0;

    Insert cari(m_db, "TB_CARISABIT",
                {"cari_kod",    "cari_isim",     "ADRES1",        "ADRES2",          "IL",
                 "ILCE",        "TEL1",          "TEL2",          "EMAIL",           "VERGI_DAIRESI",
                 "VERGI_NO",    "PLASIYER_KODU", "KOSUL_KODU",    "GRUBU",           "KOD1",
                 "AYNICARI",    "cari_durumu",   "IS_KARGOLIMIT", "FATURA_CARIKODU", "GENEL_ISK1",
                 "GENEL_ISK2",  "GENEL_ISK3",    "VADE_GUNU",     "FIYAT_CARPANI",   "NAKLIYE_UCRETI",
                 "PESIN_ODEME", "AKTIF",         "sifre1",        "sifre2",          "sifre3",
                 "kl_baslik",   "kl_carpan",     "kl_iskcarpan",  "KAYIT_TARIHI"});
    Insert erpCari(m_db, "erp.TBLCASABIT",
                   {"CARI_KOD", "CARI_ISIM", "CARI_TIP", "CARI_ADRES", "CARI_IL", "CARI_ILCE", "CARI_TEL",
                    "EMAIL", "VERGI_DAIRESI", "VERGI_NUMARASI", "PLASIYER_KODU", "GRUP_KODU", "RAPOR_KODU1",
                    "KOSULKODU", "VADE_GUNU", "SUBE_KODU", "KAYITTARIHI"});
    Insert yetki(m_db, "TB_CARIYETKI",
                 {"CARI_KOD", "TERMINAL_NO", "SIPARIS_GECME", "ARAMA_YAPSIN", "HAREKET_GORME",
                  "YASLANDIRMA_GORME", "POS_KULLANIM", "BEKLEMEVRAK_GORME", "ENCOKSATAN_GORME",
                  "REPXPERT_GORME", "RESIM_GOSTER", "MUADIL_GOSTER", "MIKTAR_GOSTERME"});

    // There are two more cards than customerCount, and the last two indexes are the internal cards
    // for the type 3 and type 4 logins. Because customerCount is at least 40, the seven fixed
    // accounts always fit before them.
    const int total = customerCount + 2;
    for (int i = 0; i < total; ++i) {
        Customer c;
        QString plainPassword;
        QString siblingOf;
        const bool internal = i >= customerCount;
        const Fixed* f = i < int(std::size(fixed)) ? &fixed[i] : nullptr;
        if (f) {
            c.code = f->code;
            c.name = text(f->name);
            c.region = f->region;
            siblingOf = f->siblingOf;
            c.state = f->state;
            plainPassword = f->password;
        } else if (internal) {
            c.code = i == customerCount ? logins::kType3Card : logins::kType4Card;
            c.name = i == customerCount ? QStringLiteral("Velmar Depo Sevkiyat")
                                        : QStringLiteral("Velmar Bölge Müdürlüğü");
            c.region = 2;
            plainPassword = logins::kPassword;
        } else {
            // A sibling keeps the main card's region and draws no region of its own.
            if (siblingsLeft > 0) {
                c.region = siblingRegion;
                siblingOf = siblingMain;
                --siblingsLeft;
            } else {
                c.region = random.weighted(regionWeights);
            }
            // The code is "120.", the region code, a dot and the counter padded to three digits.
            c.code = QStringLiteral("120.%1.%2")
                         .arg(text(regionList[size_t(c.region)].code))
                         .arg(++sequence[size_t(c.region)], 3, 10, QLatin1Char('0'));
            // Only a customer that is not already a sibling can start a group. It becomes its own
            // main, with siblingOf equal to its code, and the next 1 or 2 generated customers join
            // it.
            if (siblingOf.isEmpty() && random.chance(0.05)) {
                siblingMain = c.code;
                siblingOf = c.code;
                siblingsLeft = random.between(1, 2);
                siblingRegion = c.region;
            }
            const QString surname = text(random.pick(surnames()));
            const QString first = text(random.pick(firstNames()));
            const QString word = text(random.pick(tradeWords()));
            // Picks one of eight name patterns; below(8) returns 0 to 7, and 7 takes the default.
            switch (random.below(8)) {
            case 0:
                c.name = surname + QStringLiteral(" Oto Yedek Parça Ltd. Şti.");
                break;
            case 1:
                c.name = word + QStringLiteral(" Otomotiv San. ve Tic. A.Ş.");
                break;
            case 2:
                c.name = first + u' ' + surname + QStringLiteral(" Oto Elektrik");
                break;
            case 3:
                c.name = surname + QStringLiteral(" Kardeşler Otomotiv");
                break;
            case 4:
                c.name = word + QStringLiteral(" Oto Servis Ltd. Şti.");
                break;
            case 5:
                c.name = first + u' ' + surname + QStringLiteral(" Oto Yedek Parça");
                break;
            case 6:
                c.name = word + QStringLiteral(" Rulman ve Yedek Parça");
                break;
            default:
                c.name = surname + QStringLiteral(" Motorlu Araçlar Tic. Ltd. Şti.");
                break;
            }
            const double u = random.uniform();
            // About 3% come out as 'B' and another 2% as 'C', since u from 0.03 up to 0.05 gives
            // 'C'.
            c.state = u < 0.03 ? 'B' : (u < 0.05 ? 'C' : ' ');
            plainPassword = QString::number(random.between(1000, 9999));
        }
        const Region& region = regionList[size_t(c.region)];
        const QStringList districts = text(region.districts).split(u'|');
        c.city = text(region.city);
        c.district = districts[random.below(int(districts.size()))];
        // The main card records its name. A later sibling replaces its own name with the first two
        // words of that name, a dash, its district and "Şubesi", so "X Kardeşler Otomotiv" gives
        // "X Kardeşler - <district> Şubesi".
        if (!f && !internal && siblingOf == c.code)
            siblingMainName = c.name;
        else if (!f && !internal && !siblingOf.isEmpty())
            c.name = siblingMainName.section(u' ', 0, 1) + QStringLiteral(" - ") + c.district +
                     QStringLiteral(" Şubesi");
        c.branch = region.branch;
        // Fixed and internal cards go to the first salesman; the others go to the salesman at
        // their region index modulo the salesman count.
        c.salesman = f || internal ? m_salesmen.front() : m_salesmen[size_t(c.region % salesmanCount)];
        // Fixed accounts are always BAYİ; the rest are weighted 40, 25, 10 and 25 over the four
        // groups.
        c.group = text(groups[f ? 0 : random.weighted({40, 25, 10, 25})]);
        // The group decides the condition code: TOPTAN always gets its own condition, and each
        // other group splits between two codes.
        if (c.group == QLatin1String("TOPTAN"))
            c.condition = QStringLiteral("TOPTAN");
        else if (c.group == QLatin1String("BAYİ"))
            c.condition = random.chance(0.6) ? QStringLiteral("BAYI") : QStringLiteral("V60");
        else if (c.group == QLatin1String("SERVİS"))
            c.condition = random.chance(0.5) ? QStringLiteral("V30") : QStringLiteral("V60");
        else
            c.condition = random.chance(0.4) ? QStringLiteral("PESIN") : QStringLiteral("V30");
        const Condition& cond = condition(c.condition);
        // About 10% of generated cards override all three general discounts. A card left empty
        // holds no values of its own, and c.discount uses the condition's values.
        std::optional<double> isk1, isk2, isk3;
        if (!f && random.chance(0.1)) {
            isk1 = double(random.between(0, 4) * 5);
            isk2 = double(random.between(0, 2) * 2.5);
            isk3 = 0.0;
        }
        // Term overrides are multiples of 15, from 15 to 120 days.
        std::optional<double> vadeOverride;
        if (!f && random.chance(0.1))
            vadeOverride = double(15 * random.between(1, 8));
        c.vadeDays = vadeOverride ? int(*vadeOverride) : cond.vade;
        const double g1 = isk1.value_or(cond.isk1), g2 = isk2.value_or(cond.isk2),
                     g3 = isk3.value_or(cond.isk3);
        // The discounts compound rather than add: BAYI's 10 and 5 give 100 * (1 - 0.9 * 0.95) =
        // 14.5.
        c.discount = 100 * (1 - (1 - g1 / 100) * (1 - g2 / 100) * (1 - g3 / 100));
        // Internal cards are marked -1, which discounts() skips; fixed accounts are always the
        // busy kind (2).
        c.activity = internal ? -1 : (f ? 2 : random.weighted({30, 50, 20}));
        c.payer = f ? 1 : random.weighted({60, 30, 10});
        // Among the fixed accounts only index 0, the dealer, gets the cargo limit.
        c.cargoLimit = f ? i == 0 : random.chance(0.3);
        c.priceFactor = !f && random.chance(0.03) ? 1.05 : 1.0;
        // Half of the non-main siblings book their invoices to the main card, and kSibling2 always
        // does; every other card books to itself.
        c.invoiceTo =
            (!siblingOf.isEmpty() && siblingOf != c.code && random.chance(0.5)) || c.code == logins::kSibling2
                ? siblingOf
                : c.code;
        if (c.invoiceTo.isEmpty())
            c.invoiceTo = c.code;

        const QString address =
            QStringLiteral("%1 No: %2").arg(text(random.pick(streets()))).arg(random.between(1, 180));
        const QString address2 = random.chance(0.3) ? QStringLiteral("Blok %1 Dükkan %2")
                                                          .arg(QChar(u'A' + random.below(6)))
                                                          .arg(random.between(1, 60))
                                                    : QString();
        const QString tel1 = phone(region.phone, random);
        const QString tel2 = random.chance(0.4) ? mobile(random) : QString();
        // The mail name comes from the first two words of the card name.
        const QString mail = mailName(c.name.section(u' ', 0, 1)) + QStringLiteral("@ornek-bayi.example");
        const QString taxOffice = c.district + QStringLiteral(" V.D.");
        const QString taxNumber =
            QStringLiteral("%1%2").arg(random.between(10000, 99999)).arg(random.between(10000, 99999));
        const QString sifre1 = core::Md5Hex(plainPassword);
        std::optional<QString> sifre2, sifre3;
        // The dealer's second password equals its first. About 20% of generated cards get a second
        // random four-digit code, and about 5% a third.
        if (c.code == logins::kDealer)
            sifre2 = sifre1;
        else if (!f && !internal && random.chance(0.2))
            sifre2 = core::Md5Hex(QString::number(random.between(1000, 9999)));
        if (!f && !internal && random.chance(0.05))
            sifre3 = core::Md5Hex(QString::number(random.between(1000, 9999)));
        // About 5% of generated cards show a sales price column multiplied by 1.35 instead of the
        // customer's own price.
        const bool ownPrice = !f && random.chance(0.05);
        const QDate registered = m_today.addDays(-random.between(200, 4000));
        const QString aktif =
            !f && !internal && random.chance(0.01) ? QStringLiteral("H") : QStringLiteral("E");

        // FATURA_CARIKODU stays empty when a card books to itself. The blank state ' ' is trimmed
        // to an empty string, and a cargo limit brings a 150.0 shipping fee.
        cari.row(c.code, c.name, address, address2, c.city, c.district, tel1, tel2, mail, taxOffice,
                 taxNumber, c.salesman, c.condition, c.group, text(region.code), siblingOf,
                 QString(QLatin1Char(c.state)).trimmed(), c.cargoLimit ? 1 : 0,
                 c.invoiceTo == c.code ? QString() : c.invoiceTo, isk1, isk2, isk3, vadeOverride,
                 c.priceFactor, c.cargoLimit ? 150.0 : 0.0, !f && random.chance(0.03) ? 1 : 0, aktif, sifre1,
                 sifre2, sifre3,
                 ownPrice ? QStringLiteral("Satış Fiyatı") : QStringLiteral("Sizin Fiyatınız"),
                 ownPrice ? 1.35 : 1.0, 0.0, stamp(registered, 10 * 3600));
        // The ERP copy is an "A" type card whose VADE_GUNU is either the condition's term or the
        // override, and whose branch is the region's.
        erpCari.row(c.code, c.name, "A", address, c.city, c.district, tel1, mail, taxOffice, taxNumber,
                    c.salesman, c.group, text(region.code), c.condition, c.vadeDays, c.branch,
                    stamp(registered, 10 * 3600));

        // The dealer gets two permission rows, for terminals 0 and 2. About 15% of generated cards
        // get one row with one or two flags from index 2 onward cleared, so SIPARIS_GECME and
        // ARAMA_YAPSIN stay 1. Two draws can hit the same flag, which leaves only one cleared.
        if (c.code == logins::kDealer) {
            yetki.row(c.code, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0);
            yetki.row(c.code, 2, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0);
        } else if (!f && !internal && random.chance(0.15)) {
            int flags[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
            for (int off = random.between(1, 2); off > 0; --off)
                flags[random.between(2, 9)] = 0;
            const int hideQuantities = random.chance(0.2) ? 1 : 0;
            yetki.row(c.code, 0, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6],
                      flags[7], flags[8], flags[9], hideQuantities);
        }
        m_customers.push_back(c);
    }
    counted(QStringLiteral("TB_CARISABIT"), 0);
    counted(QStringLiteral("TB_CARIYETKI"), 0);

    // suppliers: one ERP card per brand
    const auto& brandList = brands();
    // Supplier codes are 320.01 followed by the brand's 1-based number in three digits, so
    // m_suppliers[b] belongs to brand b. These are "S" type ERP cards only, with no program card.
    for (size_t b = 0; b < brandList.size(); ++b) {
        const QString code = QStringLiteral("320.01.%1").arg(int(b + 1), 3, 10, QLatin1Char('0'));
        erpCari.row(code, text(brandList[b].description) + QStringLiteral(" Dış Tic. A.Ş."), "S",
                    QStringLiteral("Organize Sanayi Bölgesi %1. Cad. No: %2").arg(b % 9 + 1).arg(b + 3),
                    "KOCAELİ", "Gebze", QStringLiteral("0 (262) 6%1 00 00").arg(int(b + 10)), "",
                    "Gebze V.D.", QStringLiteral("47%1").arg(int(b + 10000000)), "", "TEDARİKÇİ", "", "", 60,
                    0, day(m_periodStart.addYears(-3)));
        m_suppliers.push_back(code);
    }
    counted(QStringLiteral("erp.TBLCASABIT"), 0);
    tx.commit();
}

// Writes every rule into TB_ISKONTO, with target type "K" for a condition code and "C" for a
// customer code.
void Generator::discounts() {
    beginStep(QStringLiteral("İskonto kuralları yazılıyor"), 1);
    Random random = Random::stream(m_options.seed, "iskonto");
    const auto& brandList = brands();
    Transaction tx(m_db);
    Insert iskonto(m_db, "TB_ISKONTO",
                   {"HEDEF_TIPI", "HEDEF_KODU", "MARKA", "STOK_KODU", "ORAN4", "ORAN5", "ORAN6", "ORAN7"});
    // Allows one item rule per target and stock code, so a repeated draw of the same pair is
    // skipped rather than written twice.
    std::set<std::pair<QString, QString>> itemRules; // (target, stock code)
    for (const Condition& c : kConditions) {
        // Each condition gets a base row with its own line discount, then a brand row for about
        // 60% of brands, with ORAN4 from 5 to 30 in steps of 5.
        iskonto.row("K", c.code, "", "", c.lineDiscount, 0.0, 0.0, 0.0);
        for (const Brand& brand : brandList) {
            if (!random.chance(0.6))
                continue;
            const double oran4 = 5.0 * random.between(1, 6);
            const double oran5 = random.chance(0.3) ? 5.0 : 0.0;
            const double oran7 = random.chance(0.1) ? 2.0 : 0.0;
            iskonto.row("K", c.code, text(brand.name), "", oran4, oran5, 0.0, oran7);
        }
    }
    // About one offered item in 500 gets a rule of 20 to 35% under a random condition.
    for (int index : m_offeredItems) {
        if (!random.chance(0.002))
            continue;
        const Condition& c = kConditions[random.below(int(std::size(kConditions)))];
        if (itemRules.insert({QString::fromLatin1(c.code), m_items[size_t(index)].code}).second)
            iskonto.row("K", c.code, "", m_items[size_t(index)].code, double(random.between(20, 35)), 0.0,
                        0.0, 0.0);
    }
    // Internal cards are skipped; the two demo accounts always get rules, and other customers get
    // them about 15% of the time.
    for (const Customer& customer : m_customers) {
        if (customer.activity < 0)
            continue;
        const bool demo = customer.code == logins::kDealer || customer.code == logins::kSiblingMain;
        if (!demo && !random.chance(0.15))
            continue;
        iskonto.row("C", customer.code, "", "", double(random.between(2, 8)), 0.0, 0.0, 0.0);
        std::set<int> chosenBrands;
        // Two to five draws go into a set, so repeated brands collapse and fewer brand rules may
        // come out.
        for (int n = random.between(2, 5); n > 0; --n)
            chosenBrands.insert(random.below(int(brandList.size())));
        for (int b : chosenBrands) {
            const double oran4 = 5.0 * random.between(2, 7);
            const double oran7 = random.chance(0.2) ? 3.0 : 0.0;
            iskonto.row("C", customer.code, text(brandList[size_t(b)].name), "", oran4, 0.0, 0.0, oran7);
        }
        // Adds zero to three item rules of 25 to 40%, each for a random offered item.
        for (int n = random.between(0, 3); n > 0; --n) {
            const Item& item = m_items[size_t(random.pick(m_offeredItems))];
            if (itemRules.insert({customer.code, item.code}).second)
                iskonto.row("C", customer.code, "", item.code, double(random.between(25, 40)), 0.0, 0.0, 0.0);
        }
    }
    counted(QStringLiteral("TB_ISKONTO"), 0);
    tx.commit();
}

} // namespace server::demodata
