/*
 * Holds the fixed code tables and text helpers the stock grid uses. They cover per-location stock
 * states with legend, hover text and icon name, the search criteria's stock-state choices and
 * purchase and basket codes with their hover texts. The rest are price and discount hover texts,
 * balance cell colours, and equivalent and campaign hover texts. The tables are function-local
 * statics built on first call and returned by reference, so pointers into them stay valid. Codes
 * are compared exactly; an unknown code gives null or an empty string.
 */
#include "stockcodes.h"

#include "core/displayformat.h"

#include <QLocale>

namespace catalog {

const std::array<StockState, 8>& stockStates() {
    static const std::array<StockState, 8> states{{
        {"1VAR", "Var", "Stok Var", "stok_1var"},
        {"5YOK", "Yok", "Stok Yok", "stok_5yok"},
        {"2KRT", "Kritik", "Stok Kritik Miktarda", "stok_2krt"},
        {"3YOL", "Tedarik Sürecinde", "Stok Tedarik Sürecinde", "stok_3yol"},
        {"4SU", "Sipariş ile", "Sipariş Üzerine Getirtilir.", "stok_4su"},
        {"3ARA", "Arayınız !!", "Arayınız..", "stok_3ara"},
        {"3MAL", "Toplama Aşamasında", "Mal Kabul Aşamasında.", "stok_3mal"},
        {"3TOP", "Fabrikada var", "Fabrikada var.", "stok_3top"},
    }};
    return states;
}

// Linear, case-sensitive search over the eight states: "1var" finds nothing. The returned pointer
// points into the static array.
const StockState* stockState(const QString& code) {
    for (const StockState& state : stockStates())
        if (code == QLatin1String(state.code))
            return &state;
    return nullptr;
}

// The first choice is a blank with no icon. S1 to S8 reuse the stock states' icon names.
const std::array<StockStateChoice, 9>& stockStateChoices() {
    static const std::array<StockStateChoice, 9> choices{{
        {" ", " ", nullptr},
        {"S1", "Var", "stok_1var"},
        {"S2", "Kritik", "stok_2krt"},
        {"S3", "Tedarik Sürecinde", "stok_3yol"},
        {"S4", "Sipariş İle", "stok_4su"},
        {"S5", "Yok", "stok_5yok"},
        {"S6", "Arayınız", "stok_3ara"},
        {"S7", "Mal Kabul Aşamasında", "stok_3mal"},
        {"S8", "Fabrikada var", "stok_3top"},
    }};
    return choices;
}

// Only the listed digit combinations count, each with its digits in ascending order; "21" or an
// empty code is not a purchase code and gets no icon.
bool isPurchaseCode(const QString& code) {
    static const QStringList codes{"1",  "2",  "3",   "4",   "12",  "13",  "14",  "23",
                                   "24", "34", "123", "124", "134", "234", "1234"};
    return codes.contains(code);
}

QString purchaseCodeHint(const QString& code, const QString& otherBaskets) {
    // The other-baskets phrase shared by every combined code that contains 4. Code 4 on its own
    // builds its own capitalised sentence.
    const QString diger = QStringLiteral("farklı sepetlerde ") + otherBaskets + QStringLiteral(" adet  var");
    if (code == QLatin1String("1"))
        return QStringLiteral("Bu sene almış");
    if (code == QLatin1String("2"))
        return QStringLiteral("Geçen sene almış");
    if (code == QLatin1String("3"))
        return QStringLiteral("Sepette var");
    if (code == QLatin1String("4"))
        return QStringLiteral("Farklı sepetlerde ") + otherBaskets + QStringLiteral(" adet  var");
    if (code == QLatin1String("12"))
        return QStringLiteral("Bu Sene ve geçen sene almış");
    if (code == QLatin1String("13"))
        return QStringLiteral("Bu Sene almış ve sepette var");
    if (code == QLatin1String("14"))
        return QStringLiteral("Bu Sene almış ve ") + diger;
    if (code == QLatin1String("23"))
        return QStringLiteral("Geçen Sene almış ve sepette var");
    if (code == QLatin1String("24"))
        return QStringLiteral("Geçen Sene almış ve ") + diger;
    if (code == QLatin1String("34"))
        return QStringLiteral("Sepette var ve ") + diger;
    if (code == QLatin1String("123"))
        return QStringLiteral("Bu Sene, geçen sene almış ve sepette var");
    if (code == QLatin1String("124"))
        return QStringLiteral("Bu Sene, geçen sene almış ve ") + diger;
    if (code == QLatin1String("134"))
        return QStringLiteral("Bu Sene almış, Sepette var ve ") + diger;
    if (code == QLatin1String("234"))
        return QStringLiteral("Geçen Sene almış, sepette var ve ") + diger;
    if (code == QLatin1String("1234"))
        return QStringLiteral("Bu Sene, geçen sene almış,sepette var ve ") + diger;
    return {};
}

// Two decimals with grouping, formatted by core::formatNumber.
QString priceText(double value) {
    return core::formatNumber(value, QStringLiteral(",0.00"));
}

// Only rates above zero are listed, in the C locale's shortest form. Example: rates {10, 5, 0, …}
// give "İskonto : %10+5", then the two prices after carriage returns. With no positive rate,
// nothing follows the %.
QString listPriceHint(const std::array<double, 7>& rates, double netPrice, double vatNetPrice) {
    QStringList positive;
    const QLocale c = QLocale::c();
    for (double rate : rates)
        if (rate > 0)
            positive << c.toString(rate, 'g', QLocale::FloatingPointShortest);
    return QStringLiteral("İskonto : %") + positive.join(QLatin1Char('+')) +
           QStringLiteral("\r\rNet Fiyat : ") + priceText(netPrice) +
           QStringLiteral(" TL\rKDV'li Net Fiyat : ") + priceText(vatNetPrice) + QStringLiteral(" TL");
}

// A positive balance always gives green. Factory stock matters only when the balance is zero or
// below, and red with white text covers the rest.
CellColours balanceColours(double balance, bool factoryStock) {
    if (balance > 0)
        return {QColor(121, 255, 121), Qt::black};
    if (factoryStock)
        return {QColor(9, 154, 233), Qt::black};
    return {QColor(255, 91, 91), Qt::white};
}

// Only 1 and 2 mean an equivalent exists. With tellStock off, both give the same text.
QString equivalentHint(int muadil, bool tellStock) {
    if (muadil != 1 && muadil != 2)
        return {};
    if (!tellStock)
        return QStringLiteral("Muadili var");
    return muadil == 1 ? QStringLiteral("Muadili var, stokta mevcut")
                       : QStringLiteral("Muadili var, stokta mevcut değil");
}

QString campaignHint(int kampanya) {
    if (kampanya == 1)
        return QStringLiteral("Net Fiyat Kampanyası");
    if (kampanya == 2)
        return QStringLiteral("Yüzde Kampanyası");
    return {};
}

} // namespace catalog
