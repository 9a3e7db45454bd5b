#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace catalog {

// The stock states the server reports per location ("1VAR", "5YOK" …): the legend text, the hover
// text and the picture's resource name.
struct StockState {
    const char* code;
    const char* legend;
    const char* hint;
    const char* icon;
};
const std::array<StockState, 8>& stockStates();
const StockState* stockState(const QString& code);

// The stock-state choices of the search criteria: value and description; the first is blank.
struct StockStateChoice {
    const char* value;
    const char* text;
    const char* icon;
};
const std::array<StockStateChoice, 9>& stockStateChoices();

// Purchase and basket codes: digits 1 bought this year, 2 bought last year, 3 in the customer's basket,
// 4 in other baskets. The hover text takes the quantity in other baskets for codes with a 4.
bool isPurchaseCode(const QString& code);
QString purchaseCodeHint(const QString& code, const QString& otherBaskets);

// The hover text of the list price: the positive discount rates joined by "+", the net and the
// VAT-inclusive net price.
QString listPriceHint(const std::array<double, 7>& rates, double netPrice, double vatNetPrice);
// "###,##0.00" the Turkish way.
QString priceText(double value);

// Colours of a balance cell: green for stock, blue when only the factory has it, red otherwise.
struct CellColours {
    QColor background;
    QColor text;
};
CellColours balanceColours(double balance, bool factoryStock);

// The equivalent icon's hover text; MUADILVARYOK off merges the two cases.
QString equivalentHint(int muadil, bool tellStock);
QString campaignHint(int kampanya);

} // namespace catalog
