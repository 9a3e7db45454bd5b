/*
 * Writes the catalogue part of the demo data: the category tree, brands, vehicles and stock cards,
 * then complementary kits and campaigns built from those cards. Generator::catalogue fills
 * m_vehicles, m_items, m_realItems, m_offeredItems, m_itemsByVehicleSub and m_universalBySub.
 * complementaryGroups and campaigns only read those members, so catalogue has to run before either
 * of them. Each step draws from its own named Random stream seeded from m_options.seed, so adding
 * draws in one step does not shift the numbers of another. Rows go through Insert objects inside a
 * Transaction that the step commits at its end.
 */
#include "core/db/turkishtext.h"
#include "generator.h"
#include "pictures.h"
#include "sqlwriter.h"
#include "vocabulary.h"

#include <algorithm>
#include <set>
#include <utility>

namespace server::demodata {

namespace {

using namespace vocabulary;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Splits a '|'-separated list and drops empty pieces, so "A||B" gives two entries and an empty
// string gives an empty list.
QStringList parts(const char* utf8) {
    return text(utf8).split(u'|', Qt::SkipEmptyParts);
}

// "ÖN SAĞ" → "Ön Sağ"
QString titleCase(const QString& upper) {
    // Runs of blanks collapse to one. The first character of each word is kept as written and only
    // the rest goes through core::db::turkish::toLower, not QString::toLower.
    QStringList words = upper.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        word = word.left(1) + core::db::turkish::toLower(QStringView(word).mid(1));
    return words.join(u' ');
}

// Euclid's algorithm on non-negative values. gcd(a, 0) returns a, and runningNumber uses the
// result to test whether its step is coprime with the capacity.
std::int64_t gcd(std::int64_t a, std::int64_t b) {
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
}

// The k-th running number of a brand: numbers of `width` digits first, then one digit more, and so
// on; within each width a permutation of the brand's own (from its prefix) so that neighbouring items
// and different brands do not get look-alike codes. Different k always give different numbers.
QString runningNumber(std::int64_t k, int width, const QString& prefix) {
    // FNV-1a over the prefix's UTF-16 units, so every brand prefix gets its own fixed salt.
    std::uint64_t salt = 1469598103934665603ull;
    for (const QChar c : prefix) {
        salt ^= c.unicode();
        salt *= 1099511628211ull;
    }
    // low becomes 10^(width-1), the smallest number with `width` digits, and capacity counts them
    // all. For width 4, low is 1000 and capacity is 9000 (1000..9999). With k = 9000 the loop
    // moves on to width 5, where k = 0, low = 10000 and capacity = 90000.
    std::int64_t low = 1;
    for (int i = 1; i < width; ++i)
        low *= 10;
    std::int64_t capacity = 9 * low;
    while (k >= capacity) {
        k -= capacity;
        low *= 10;
        capacity = 9 * low;
    }
    // The step is raised until it is non-zero and coprime with capacity, which makes k → k·step +
    // offset (mod capacity) a one-to-one map inside the width. capacity−1 is always coprime, so
    // the step stays below capacity.
    std::int64_t step = std::int64_t(7919 + salt % 100003) % capacity;
    while (step == 0 || gcd(step, capacity) != 1)
        ++step;
    const std::int64_t offset = std::int64_t((salt >> 20) % std::uint64_t(capacity));
    // Adding low keeps every result at exactly the current width of digits, and the salt-derived
    // offset moves where the sequence starts.
    return QString::number(low + (k % capacity * step + offset) % capacity);
}

// Lays the digits out in the brand's shape. With digits "12345" and prefix P, Slash gives
// "P1234/5", Dashed gives "P-12-345", Dotted gives "P123.45", Spaced gives "P 123 45" and Suffix
// gives "12345P".
QString renderCode(const Brand& brand, const QString& digits) {
    const QString prefix = text(brand.prefix);
    const qsizetype n = digits.size();
    switch (brand.shape) {
    case CodeShape::Slash:
        return prefix + digits.left(n - 1) + u'/' + digits.right(1);
    case CodeShape::Dashed:
        return prefix + u'-' + digits.left(n - 3) + u'-' + digits.right(3);
    case CodeShape::Letters:
        return prefix + digits;
    case CodeShape::Dotted:
        return prefix + digits.left(n - 2) + u'.' + digits.right(2);
    case CodeShape::Spaced:
        return prefix + u' ' + digits.left(n - 2) + u' ' + digits.right(2);
    case CodeShape::Suffix:
        return digits + prefix;
    }
    // Reached only for a shape value outside the cases above, and falls back to prefix followed by
    // digits.
    return prefix + digits;
}

// A maker's part number in the maker's own shape: 9 a digit, A a letter, anything else as written.
QString partNumber(const char* shape, Random& random) {
    // Holds 21 letters, matching random.below(21) below.
    static const char letters[] = "ABCDEFGHJKLMNPRSTUVYZ";
    QString number;
    // Each '9' draws a fresh digit and each 'A' a fresh letter, so the shape "99A-999" could give
    // "41K-207".
    for (const char* c = shape; *c; ++c) {
        if (*c == '9')
            number += QChar(u'0' + random.below(10));
        else if (*c == 'A')
            number += QChar(QLatin1Char(letters[random.below(21)]));
        else
            number += QChar(QLatin1Char(*c));
    }
    return number;
}

// Rounds to two decimals with std::round, so a half moves away from zero: 2.345 → 2.35 when the
// product is exact.
double round2(double value) {
    return std::round(value * 100) / 100;
}

// The order matches the weights drawn at the stock-class choice. The first eight real items take
// these entries one by one, so every class appears at least once whenever there are eight or more
// real items.
const StockClass kEveryClass[] = {StockClass::Var,       StockClass::Kritik,  StockClass::Yolda,
                                  StockClass::Tedarikci, StockClass::Yok,     StockClass::SiparisIle,
                                  StockClass::Arayiniz,  StockClass::MalKabul};

} // namespace

void Generator::catalogue() {
    beginStep(QStringLiteral("Kategoriler, markalar ve araçlar yazılıyor"), 1);
    const auto& brandList = brands();
    const auto& mains = mainCategories();
    const auto& subs = subCategories();
    Random random = Random::stream(m_options.seed, "katalog");

    {
        Transaction tx(m_db);
        Insert kategori(m_db, "TB_KATEGORI", {"KATEGORI_KODU", "ACIKLAMA", "SEVIYE", "UST_KODU", "SIRA"});
        // Main categories are level 1 with an empty parent. Sub codes take the first two
        // characters of their code as the parent code.
        for (size_t i = 0; i < mains.size(); ++i)
            kategori.row(text(mains[i].code), text(mains[i].name), 1, "", int(i + 1));
        for (size_t i = 0; i < subs.size(); ++i) {
            const QString code = text(subs[i].code);
            kategori.row(code, text(subs[i].name), 2, code.left(2), int(i + 1));
            const QStringList positions = parts(subs[i].positions);
            // A first position starting with '*' marks a universal sub-category, which gets no
            // level-3 rows.
            if (positions.isEmpty() || positions.first().startsWith(u'*'))
                continue;
            // Level-3 codes append a two-digit position number, so sub "0101" with positions
            // "ÖN|ARKA" yields "010101 … - Ön" and "010102 … - Arka".
            for (int j = 0; j < positions.size(); ++j)
                kategori.row(code + QStringLiteral("%1").arg(j + 1, 2, 10, QLatin1Char('0')),
                             text(subs[i].name) + QStringLiteral(" - ") + titleCase(positions[j]), 3, code,
                             j + 1);
        }
        counted(QStringLiteral("TB_KATEGORI"), kategori.rows());

        Insert marka(m_db, "TB_MARKA", {"MARKA", "ACIKLAMA", "CEPISK_KISIT", "SIRA", "AKTIF"});
        for (size_t i = 0; i < brandList.size(); ++i)
            marka.row(text(brandList[i].name), text(brandList[i].description), brandList[i].pocketLimit,
                      int(i + 1), 1);
        counted(QStringLiteral("TB_MARKA"), marka.rows());

        Insert arac(m_db, "TB_ARAC", {"ARAC_MARKA", "ARAC_MODEL", "SIRA"});
        const auto& engineList = engines();
        for (size_t m = 0; m < makes().size(); ++m) {
            const QString make = text(makes()[m].name);
            // Each make gets a header row with an empty model and order 0 ahead of its models.
            arac.row(make, "", 0);
            int order = 0;
            for (const QString& model : parts(makes()[m].models)) {
                const int first = random.below(int(engineList.size()));
                // Adding 1 + below(n−1) modulo n never lands back on `first` when there are at
                // least two engines, so each model gets two different engines, written in index
                // order.
                const int second =
                    (first + 1 + random.below(int(engineList.size()) - 1)) % int(engineList.size());
                for (int engine : {std::min(first, second), std::max(first, second)}) {
                    // Production starts between 2006 and three years before today and lasts 5 to 9
                    // years. A range ending this year or later is shown open: today in 2025, from
                    // 2018 and to 2026 gives "(2018-)", while to 2024 gives "(2018-2024)".
                    const int from = random.between(2006, m_today.year() - 3);
                    const int to = from + random.between(5, 9);
                    const QString years = to >= m_today.year() ? QStringLiteral("(%1-)").arg(from)
                                                               : QStringLiteral("(%1-%2)").arg(from).arg(to);
                    const QString engineText = text(engineList[size_t(engine)]);
                    arac.row(make, model + u' ' + engineText + u' ' + years, ++order);
                    Vehicle vehicle;
                    // The database row id is what TB_STOKARAC later refers to, and make is an
                    // index into makes(). shortName keeps only the engine's first word.
                    vehicle.id = int(arac.lastId());
                    vehicle.make = int(m);
                    vehicle.model = model + u' ' + engineText + u' ' + years;
                    vehicle.shortName = make + u' ' + model + u' ' + engineText.section(u' ', 0, 0);
                    m_vehicles.push_back(vehicle);
                }
            }
        }
        counted(QStringLiteral("TB_ARAC"), arac.rows());
        tx.commit();
    }

    beginStep(QStringLiteral("Stok kartları yazılıyor"), 41);
    const int count = m_options.itemCount;
    m_items.reserve(size_t(count));
    // Picture quota is count/50 held between 8 and 4000. The default 20000 items allow 400
    // pictured cards.
    const int pictureCap = std::max(8, std::min(count / 50, 4000));
    int pictures = 0;

    std::map<QString, std::vector<int>> brandsByMain;
    // Indexes brands by each main code listed in their space-separated mains, so a brand can serve
    // several main categories.
    for (size_t b = 0; b < brandList.size(); ++b)
        for (const QString& main : text(brandList[b].mains).split(u' ', Qt::SkipEmptyParts))
            brandsByMain[main].push_back(int(b));
    std::vector<double> subWeights;
    for (const SubCategory& sub : subs)
        subWeights.push_back(text(sub.positions).startsWith(u'*') ? 0.4 : 1.0);
    // One running counter per brand feeds runningNumber, so codes stay distinct within a brand.
    std::vector<std::int64_t> brandCounter(brandList.size(), 0);

    Transaction tx(m_db);
    Insert stok(m_db, "TB_STOKSABIT",
                {"STOK_KODU",
                 "STOK_ADI",
                 "URETICI_KODU",
                 "ONCEKI_KOD",
                 "ARAMA_KODU",
                 "ARAMA_URETICI",
                 "ARAMA_ONCEKI",
                 "ARAMA_ADI",
                 "MARKA",
                 "GRUP_KODU",
                 "KOD_1",
                 "KOD_2",
                 "ANA_KATEGORI",
                 "ALT_KATEGORI",
                 "ALT_KATEGORI2",
                 "MUADILID",
                 "OLCU_BR1",
                 "BR1_PAYDA",
                 "BR2_PAYDA",
                 "DOVIZ_FIAT",
                 "DOVIZ_ID",
                 "KDV_ORANI",
                 "alis_fiat1",
                 "ALIS_FIAT2",
                 "RAF_KODU",
                 "ASGARI_STOK",
                 "AZAMI_STOK",
                 "OZEL_DURUM",
                 "TEDARIKCI_STOK",
                 "TEDARIKCI_MIKTAR",
                 "TEDARIKCI_ACIKLAMA",
                 "YENI",
                 "RESIM_VAR",
                 "STOK_NOTU",
                 "UYARI",
                 "CEPISK_KISIT",
                 "PUAN",
                 "PUAN_DEGER",
                 "RENK",
                 "ACIKLAMA",
                 "ACIKLAMA1",
                 "AKTIF",
                 "KAYIT_TARIHI"});
    Insert kart(m_db, "erp.TBLSTSABIT",
                {"STOK_KODU", "STOK_ADI", "URETICI_KODU", "GRUP_KODU", "KOD_1", "KOD_2", "KOD_3", "KULL1S",
                 "OLCU_BR1", "KDV_ORANI", "SATIS_FIAT1", "SAT_DOV_TIP", "ALIS_FIAT1", "ASGARI_STOK",
                 "AZAMI_STOK", "KAYITTARIHI"});
    Insert oem(m_db, "TB_STOKOEM", {"STOK_KODU", "OEM_NO", "ARAMA_OEM", "OEM_MARKA", "SIRA"});
    Insert uyum(m_db, "TB_STOKARAC", {"STOK_KODU", "ARAC_ID"});
    Insert bilgi(m_db, "erp.TBLSTOKBIL", {"STOK_KODU", "BILGI"});
    Insert evrak(m_db, "erp.TBLEVRAK", {"KOD", "DOSYAADI", "BILGI", "SIRA", "KAYITTARIHI"});
    Insert zorla(m_db, "TB_STOKKONUMDURUM", {"STOK_KODU", "KONUM_NO", "DURUM_KODU"});

    static const char* const notes[] = {
        "Montajda yeni bağlantı cıvatası kullanılması önerilir.",
        "Takım halinde değiştirilmesi tavsiye edilir.",
        "Şasi numarası ile uyumluluk kontrolü yapınız.",
        "Orijinal ambalajında ve faturasıyla iade kabul edilir.",
    };
    static const char* const warnings[] = {
        "Bu ürün yalnızca ABS'li araçlara uygundur. Sepete eklemek istiyor musunuz?",
        "Sipariş öncesi şasi numarası ile kontrol ediniz. Devam edilsin mi?",
        "Bu ürün özel sipariştir, iadesi yapılamaz. Sepete eklensin mi?",
    };
    static const char* const forcedStates[] = {"3MAL", "3ARA", "4SU"};

    int family = 0;
    int nextEquivalence = 1;
    // Each pass makes one family: a single part offered by one or more brands, whose cards share
    // MUADILID when there are two or more.
    while (int(m_items.size()) < count) {
        const int sub = random.weighted(subWeights);
        const SubCategory& category = subs[size_t(sub)];
        const QString subCode = text(category.code);
        const QString mainCode = subCode.left(2);
        const int mainIndex = mainCode.toInt() - 1;
        const QStringList positions = parts(category.positions);
        const bool universal = !positions.isEmpty() && positions.first().startsWith(u'*');
        const std::vector<int>& candidates = brandsByMain[mainCode];

        // Universal parts get 1 brand, or 2 in 30% of cases. Other parts get 1 plus a weighted
        // index over {45,30,15,10}, which is 1 to 4 brands. The count is then capped by the brands
        // available and by the rows still wanted. A main category with no brands yields an empty
        // family.
        int members = universal ? (random.chance(0.3) ? 2 : 1) : 1 + random.weighted({45, 30, 15, 10});
        members = std::min({members, int(candidates.size()), count - int(m_items.size())});
        std::vector<int> chosen;
        {
            // Weighted draw without replacement by brand weight, so no brand appears twice in a
            // family.
            std::vector<int> pool = candidates;
            for (int i = 0; i < members; ++i) {
                std::vector<double> weights;
                for (int b : pool)
                    weights.push_back(brandList[size_t(b)].weight);
                const int at = random.weighted(weights);
                chosen.push_back(pool[size_t(at)]);
                pool.erase(pool.begin() + at);
            }
        }

        const int position = positions.isEmpty() ? -1 : random.below(int(positions.size()));
        QString positionText = position < 0 ? QString() : positions[position];
        // The '*' marker of a universal position is not part of the visible name.
        if (positionText.startsWith(u'*'))
            positionText.remove(0, 1);
        int vehicle = -1;
        std::vector<int> fits;
        QString original;
        std::vector<std::pair<QString, QString>> oemNumbers; // number, vehicle maker
        if (!universal) {
            vehicle = random.below(int(m_vehicles.size()));
            fits.push_back(vehicle);
            const int make = m_vehicles[size_t(vehicle)].make;
            // Up to two extra fitting vehicles are tried. A draw of another make or of a vehicle
            // already in the list is simply dropped.
            for (int extra = random.below(3); extra > 0; --extra) {
                const int other = random.below(int(m_vehicles.size()));
                if (m_vehicles[size_t(other)].make == make &&
                    std::find(fits.begin(), fits.end(), other) == fits.end())
                    fits.push_back(other);
            }
            original = partNumber(makes()[size_t(make)].oem, random);
            oemNumbers.emplace_back(original, text(makes()[size_t(make)].name));
            // In 30% of cases a second OEM number from another make is tried. Drawing the same
            // make adds nothing.
            if (random.chance(0.3)) {
                const int otherMake = random.below(int(makes().size()));
                if (otherMake != make)
                    oemNumbers.emplace_back(partNumber(makes()[size_t(otherMake)].oem, random),
                                            text(makes()[size_t(otherMake)].name));
            }
        }
        // A non-empty detail goes into the name in 35% of cases. Otherwise it ends up in the
        // description column (ACIKLAMA).
        const bool withDetail = *category.detail && random.chance(0.35);
        QString baseName = text(category.noun);
        if (!positionText.isEmpty())
            baseName += u' ' + positionText;
        if (vehicle >= 0)
            baseName += u' ' + m_vehicles[size_t(vehicle)].shortName;
        if (withDetail)
            baseName += u' ' + text(category.detail);
        // Only families of two or more brands get an equivalence id, and ids count up from 1.
        // Single-brand cards store 0.
        const int equivalence = chosen.size() >= 2 ? nextEquivalence++ : 0;
        ++family;

        for (int brandIndex : chosen) {
            // Campaign variants can use up the remaining count in the middle of a family.
            if (int(m_items.size()) >= count)
                break;
            const Brand& brand = brandList[size_t(brandIndex)];
            const QString brandName = text(brand.name);
            // ordinal counts real items only, and variants do not raise it. Ordinals 0..7 force
            // each stock class, 9 a new card, 10 a picture, 11 a warning and 12 a forced location
            // state. Every ordinal below 20 stays active.
            const int ordinal = int(m_realItems.size());

            Item item;
            item.real = int(m_items.size());
            item.brand = brandIndex;
            item.sub = sub;
            item.vehicle = vehicle;
            const std::int64_t k = brandCounter[size_t(brandIndex)]++;
            item.code = renderCode(brand, runningNumber(k, brand.width, text(brand.prefix)));
            const QString name = universal ? brandName + u' ' + baseName : baseName;

            // price
            item.currency = brand.currency;
            // The TL price is the category price times brand quality times a random spread.
            // Foreign prices divide by m_usd (currency 1) or m_eur, and priceTl is rebuilt from
            // the rounded price. For example, 100 × 1.2 × 1.0 = 120 TL, and with m_usd 30 that
            // becomes a price of 4.00 and a priceTl of 120.
            const double tl = category.price * brand.quality * random.spread(0.22);
            if (item.currency == 0) {
                item.price = round2(tl);
                item.priceTl = item.price;
            } else {
                item.price = round2(tl / (item.currency == 1 ? m_usd : m_eur));
                item.priceTl = item.price * (item.currency == 1 ? m_usd : m_eur);
            }
            // Cost is 45–65% of the TL price.
            item.cost = round2(item.priceTl * random.between(0.45, 0.65));
            item.minimum = category.minimum;
            item.box = category.box * (random.chance(0.1) ? 2 : 1);
            // For boxed goods, minimum stock is one or two boxes. Otherwise it is 2 to 6.
            item.minimumStock = float(item.box > 1 ? item.box * random.between(1, 2) : random.between(2, 6));

            // stock state of the main location, and the balances that make it
            item.stockClass = ordinal < 8 ? kEveryClass[ordinal]
                                          : kEveryClass[random.weighted({58, 10, 7, 6, 14, 2, 1.5, 1.5})];
            // For another warehouse, with probability `var` it returns a balance above minimum,
            // with probability `kritik` a balance of 1..minimum, and otherwise 0.
            auto otherWarehouse = [&](double var, double kritik) -> float {
                const double u = random.uniform();
                if (u < var)
                    return item.minimumStock + float(random.between(1, 30));
                if (u < var + kritik)
                    return float(random.between(1, std::max(1, int(item.minimumStock))));
                return 0;
            };
            QString specialState;
            // Classes without a case here leave item.target as Item initialises it. The three
            // SiparisIle, Arayiniz and MalKabul classes also set the special-state code.
            switch (item.stockClass) {
            case StockClass::Var:
                item.target = {item.minimumStock + float(random.between(1, 60) * std::max(1, item.box / 2)),
                               otherWarehouse(0.4, 0.1), otherWarehouse(0.35, 0.1)};
                break;
            case StockClass::Kritik:
                item.target = {float(random.between(1, std::max(1, int(item.minimumStock)))),
                               otherWarehouse(0.25, 0.1), otherWarehouse(0.2, 0.1)};
                break;
            case StockClass::SiparisIle:
                specialState = QStringLiteral("4SU");
                break;
            case StockClass::Arayiniz:
                specialState = QStringLiteral("3ARA");
                item.target = {float(random.chance(0.3) ? random.between(1, 5) : 0), 0, 0};
                break;
            case StockClass::MalKabul:
                specialState = QStringLiteral("3MAL");
                break;
            default:
                break;
            }
            // Supplier stock applies to every Tedarikci card and to 20% of Var cards. The
            // supplier-order flag is set for every Yolda card and for 4% of Var and Kritik cards.
            const bool factory = item.stockClass == StockClass::Tedarikci ||
                                 (item.stockClass == StockClass::Var && random.chance(0.2));
            item.supplierOrder =
                item.stockClass == StockClass::Yolda ||
                ((item.stockClass == StockClass::Var || item.stockClass == StockClass::Kritik) &&
                 random.chance(0.04));
            item.active = ordinal < 20 || !random.chance(0.005);

            const bool isNew = ordinal == 9 || random.chance(0.02);
            const bool picture = ordinal == 10 || (pictures < pictureCap && random.chance(0.02));
            const QString note = random.chance(0.03) ? text(notes[random.below(4)]) : QString();
            const QString warning =
                ordinal == 11 || random.chance(0.01) ? text(warnings[random.below(3)]) : QString();
            const std::optional<double> pocketLimit =
                random.chance(0.05) ? std::optional<double>(random.between(0, 15)) : std::nullopt;
            const int points = random.chance(0.08) ? random.between(1, 20) : 0;
            const int colour = random.chance(0.02) ? random.between(1, 3) : 0;
            // The earlier code takes the part before '/'. For shapes without a slash section
            // returns the whole code, so 'E' is just appended to it.
            const QString earlier = random.chance(0.04) ? item.code.section(u'/', 0, 0) + u'E' : QString();
            // Gives shelves like "C-07-11": a letter from A to H, then two zero-padded numbers.
            const QString shelf = QStringLiteral("%1-%2-%3")
                                      .arg(QChar(u'A' + random.below(8)))
                                      .arg(random.between(1, 40), 2, 10, QLatin1Char('0'))
                                      .arg(random.between(1, 12), 2, 10, QLatin1Char('0'));
            // New cards were registered in the last 30 days, others 60 to 2500 days ago.
            // registeredAt is 09:00 plus less than eight hours, in seconds.
            const QDate registered =
                isNew ? m_today.addDays(-random.between(0, 30)) : m_today.addDays(-random.between(60, 2500));
            const int registeredAt = 9 * 3600 + random.below(8 * 3600);
            const double factoryQuantity = factory ? double(random.between(5, 200)) : 0.0;
            // Rebuilds the level-3 code written into TB_KATEGORI. Universal sub-categories have no
            // level 3, so they get an empty code.
            const QString level3 =
                position >= 0 && !universal
                    ? subCode + QStringLiteral("%1").arg(position + 1, 2, 10, QLatin1Char('0'))
                    : QString();
            const QString makeName = vehicle >= 0
                                         ? text(makes()[size_t(m_vehicles[size_t(vehicle)].make)].name)
                                         : QStringLiteral("UNİVERSAL");
            const QString description = withDetail || !*category.detail ? QString() : text(category.detail);
            // The weight runs from 0.1 to 25.0 kg with one decimal.
            const QString size =
                QStringLiteral("Ağırlık: %1 kg").arg(random.between(1, 250) / 10.0, 0, 'f', 1);

            // Writes the program-side rows for a card or its campaign variant: the stock row, its
            // OEM numbers and its vehicle fits. The maximum stock is six times the minimum, and
            // ALIS_FIAT2 is cost plus 5%.
            auto writeProgramItem = [&](const Item& it, const QString& itemName, int minimum, double price) {
                stok.row(it.code, itemName, original, earlier, searchKey(it.code), searchKey(original),
                         searchKey(earlier), searchWords(itemName), brandName, brandName, makeName, subCode,
                         mainCode, subCode, level3, equivalence, text(category.unit), minimum, it.box, price,
                         it.currency, kVat, it.cost, round2(it.cost * 1.05), shelf, double(it.minimumStock),
                         double(it.minimumStock * 6), specialState, factory ? 1 : 0, factoryQuantity,
                         factory ? QStringLiteral("Tedarikçi stoğunda, 2-4 iş günü") : QString(),
                         isNew ? 1 : 0, picture ? 1 : 0, note, warning, pocketLimit, double(points),
                         points * 0.5, colour, description, size, it.active ? 1 : 0,
                         stamp(registered, registeredAt));
                for (size_t o = 0; o < oemNumbers.size(); ++o)
                    oem.row(it.code, oemNumbers[o].first, searchKey(oemNumbers[o].first),
                            oemNumbers[o].second, int(o + 1));
                for (int v : fits)
                    uyum.row(it.code, m_vehicles[size_t(v)].id);
            };

            writeProgramItem(item, name, item.minimum, item.price);
            // The ERP card is written for the real item only. A "_K" variant writes no ERP row of
            // its own.
            kart.row(item.code, name, original, brandName, mainCode, subCode, makeName, shelf,
                     text(category.unit), kVat, item.price, item.currency, item.cost,
                     double(item.minimumStock), double(item.minimumStock * 6), stamp(registered, 9 * 3600));
            if (random.chance(0.05))
                bilgi.row(item.code, QStringLiteral("%1 %2 ürünüdür. Garanti süresi %3 yıldır. %4")
                                         .arg(text(brand.description), text(category.name))
                                         .arg(random.between(1, 3))
                                         .arg(note));
            if (picture) {
                ++pictures;
                const int shots = random.chance(0.3) ? 2 : 1;
                // File names come from the code's search key, such as KEY_1.jpg and KEY_2.jpg,
                // with two shots in 30% of cases.
                for (int s = 1; s <= shots; ++s)
                    evrak.row(item.code, searchKey(item.code) + QStringLiteral("_%1.jpg").arg(s),
                              partPicture(mainIndex, random), s, stamp(registered, 10 * 3600));
            }
            if (ordinal == 12 || random.chance(0.003)) {
                const int location = 1 + random.below(2);
                zorla.row(item.code, location, text(forcedStates[random.below(3)]));
            }

            const int index = int(m_items.size());
            m_items.push_back(item);
            // m_realItems leaves variants out, and only active cards can be offered. The
            // per-vehicle lists keep at most 3 cards and the per-universal-sub lists at most 20,
            // and complementaryGroups draws its kit members from them.
            m_realItems.push_back(index);
            if (item.active)
                m_offeredItems.push_back(index);
            if (vehicle >= 0) {
                auto& list = m_itemsByVehicleSub[{vehicle, sub}];
                if (list.size() < 3)
                    list.push_back(index);
            } else {
                auto& list = m_universalBySub[sub];
                if (list.size() < 20)
                    list.push_back(index);
            }

            // a "_K" variant: the same ERP card sold in a campaign pack
            if (random.chance(0.012) && int(m_items.size()) < count) {
                // The variant keeps the original's index in `real`, doubles the minimum and is
                // priced at 95%. It is not added to m_realItems or to the kit lists.
                Item variant = item;
                variant.real = index;
                variant.code = item.code + QStringLiteral("_K1");
                variant.minimum = item.minimum * 2;
                const double packPrice = round2(item.price * 0.95);
                variant.price = packPrice;
                variant.priceTl =
                    item.currency == 0 ? packPrice : packPrice * (item.currency == 1 ? m_usd : m_eur);
                writeProgramItem(variant, name + QStringLiteral(" (KAMPANYA PAKETİ)"), variant.minimum,
                                 packPrice);
                m_items.push_back(variant);
                if (variant.active)
                    m_offeredItems.push_back(int(m_items.size()) - 1);
            }
        }
        // Progress is reported every 500 families as the share of items written so far.
        if (family % 500 == 0)
            reportWithin(double(m_items.size()) / count);
    }
    for (const char* table : {"TB_STOKSABIT", "erp.TBLSTSABIT", "TB_STOKOEM", "TB_STOKARAC", "erp.TBLSTOKBIL",
                              "erp.TBLEVRAK", "TB_STOKKONUMDURUM"})
        counted(QString::fromLatin1(table), 0);
    tx.commit();
}

// Builds up to `wanted` kits (itemCount/150 held between 6 and 3000, so 133 for 20000 items). Each
// try takes a random vehicle and kit, and a (vehicle, kit) pair is never used twice. For each
// sub-category of the kit, a universal card is preferred; otherwise a card fitting that vehicle is
// used. Kits with fewer than two members are dropped, and the loop stops after 20 × wanted tries.
void Generator::complementaryGroups() {
    beginStep(QStringLiteral("Tamamlayıcı ürün grupları yazılıyor"), 1);
    struct Kit {
        const char* name;
        std::vector<const char*> subs;
    };
    static const std::vector<Kit> kits = {
        {"ÖN FREN BAKIM SETİ", {"0101", "0102", "1203"}},
        {"TRİGER BAKIM SETİ", {"0401", "0402", "0403", "1103"}},
        {"PERİYODİK BAKIM SETİ", {"0201", "0202", "0203", "0204", "1201"}},
        {"SÜSPANSİYON YENİLEME SETİ", {"0301", "0302", "0303", "0304"}},
        {"DEBRİYAJ YENİLEME SETİ", {"0701", "0702", "0703"}},
        {"SOĞUTMA BAKIM SETİ", {"0601", "0602", "0604", "1202"}},
    };
    std::map<QString, int> subIndex;
    for (size_t i = 0; i < subCategories().size(); ++i)
        subIndex[text(subCategories()[i].code)] = int(i);

    Random random = Random::stream(m_options.seed, "tamamlayici");
    Transaction tx(m_db);
    Insert grup(m_db, "tb_tamamlayici_urun", {"aciklama"});
    Insert uye(m_db, "tb_tamamlayici_urundetay", {"tamamlayici_id", "stok_kodu"});
    const int wanted = std::clamp(m_options.itemCount / 150, 6, 3000);
    std::set<std::pair<int, int>> made;
    for (int attempt = 0; attempt < wanted * 20 && int(grup.rows()) < wanted; ++attempt) {
        const int vehicle = random.below(int(m_vehicles.size()));
        const int kit = random.below(int(kits.size()));
        if (!made.insert({vehicle, kit}).second)
            continue;
        std::vector<int> members;
        for (const char* code : kits[size_t(kit)].subs) {
            const int sub = subIndex[text(code)];
            const auto universal = m_universalBySub.find(sub);
            if (universal != m_universalBySub.end()) {
                members.push_back(random.pick(universal->second));
                continue;
            }
            const auto fitting = m_itemsByVehicleSub.find({vehicle, sub});
            if (fitting != m_itemsByVehicleSub.end())
                members.push_back(random.pick(fitting->second));
        }
        if (members.size() < 2)
            continue;
        grup.row(text(kits[size_t(kit)].name) + QStringLiteral(" - ") +
                 m_vehicles[size_t(vehicle)].shortName);
        // The new group's row id links its member rows.
        const std::int64_t id = grup.lastId();
        for (int member : members)
            uye.row(id, m_items[size_t(member)].code);
    }
    counted(QStringLiteral("tb_tamamlayici_urun"), 0);
    counted(QStringLiteral("tb_tamamlayici_urundetay"), 0);
    tx.commit();
}

// Writes six fixed campaigns dated relative to today. Each runs from the start of its first day to
// 86399 seconds (23:59:59) into its last day. Only offered items are considered, and a plan's main
// code, when non-empty, must prefix the item's sub-category code.
void Generator::campaigns() {
    beginStep(QStringLiteral("Kampanyalar yazılıyor"), 1);
    struct Plan {
        const char* name;
        int from;
        int to; // days from today
        int active;
        int kind;         // 1 net price, 2 percentage
        const char* main; // "" every category
        double share;
    };
    static const Plan plans[] = {
        {"Fren Bakım Kampanyası", -10, 20, 1, 2, "01", 0.05},
        {"Filtre Net Fiyat Fırsatı", -3, 27, 1, 1, "02", 0.06},
        {"Geçen Ayın Fırsatları", -75, -31, 1, 2, "", 0.01},
        {"Yılbaşı Kampanyası", -120, -90, 1, 1, "", 0.005},
        {"Süspansiyon Haftaları", 7, 37, 1, 2, "03", 0.04},
        {"Askıya Alınan Elektrik Kampanyası", -5, 25, 0, 2, "05", 0.02},
    };
    Random random = Random::stream(m_options.seed, "kampanya");
    Transaction tx(m_db);
    Insert kampanya(m_db, "TB_KAMPANYA", {"ACIKLAMA", "BASLANGIC_ZAMANI", "BITIS_ZAMANI", "AKTIF"});
    Insert detay(m_db, "TB_KAMPANYADETAY",
                 {"KAMPANYA_ID", "STOK_KODU", "KAMPANYA_TIPI", "NET_FIAT", "DOVIZ_ID", "ISKONTO"});
    for (const Plan& plan : plans) {
        kampanya.row(text(plan.name), day(m_today.addDays(plan.from)), stamp(m_today.addDays(plan.to), 86399),
                     plan.active);
        const std::int64_t id = kampanya.lastId();
        const QString main = text(plan.main);
        int written = 0;
        int firstMatch = -1;
        for (int index : m_offeredItems) {
            const Item& item = m_items[size_t(index)];
            if (!main.isEmpty() && !text(subCategories()[size_t(item.sub)].code).startsWith(main))
                continue;
            if (firstMatch < 0)
                firstMatch = index;
            if (!random.chance(plan.share))
                continue;
            // Percentage campaigns use multiples of 5, and net-price campaigns use 75–88% of the
            // item price in its own currency.
            const int discount = 5 * random.between(2, 5);
            detay.row(id, item.code, plan.kind,
                      plan.kind == 1 ? round2(item.price * random.between(0.75, 0.88)) : 0.0, item.currency,
                      plan.kind == 2 ? double(discount) : 0.0);
            ++written;
        }
        // When the random share picks nothing, the first matching item is added at 80% or 10% off.
        // This way every plan with any matching item gets at least one detail row.
        if (written == 0 && firstMatch >= 0) {
            const Item& item = m_items[size_t(firstMatch)];
            detay.row(id, item.code, plan.kind, plan.kind == 1 ? round2(item.price * 0.8) : 0.0,
                      item.currency, plan.kind == 2 ? 10.0 : 0.0);
        }
    }
    counted(QStringLiteral("TB_KAMPANYA"), 0);
    counted(QStringLiteral("TB_KAMPANYADETAY"), 0);
    tx.commit();
}

} // namespace server::demodata
