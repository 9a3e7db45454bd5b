/*
 * Turns a close of the main window into a CloseDecision, asking at most one yes/no question: the
 * basket question when it applies, otherwise the general one.
 */
#include "closequery.h"

#include "core/prompts.h"

#include <exception>

namespace app {
namespace {

// A missing callback, or one that throws a std::exception, counts as an empty basket, so a failing
// reload leads to the general question instead.
bool basketHasItemsSafely(const std::function<bool()>& basketHasItems) {
    if (!basketHasItems)
        return false;
    try {
        return basketHasItems();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

CloseDecision FormCloseQuery(const CloseQueryInputs& inputs) {
    if (!inputs.loggedIn)
        return {.allowClose = true};
    if (inputs.askAboutBasket && basketHasItemsSafely(inputs.basketHasItems)) {
        if (!core::AskQuestion(
                QStringLiteral("Sepetinizde ürün bulunmaktadır. Göndermeden çıkmak istiyormusunuz.")))
            return {.showBasketPage = true};
        return {.allowClose = true, .logout = true};
    }
    if (!core::AskQuestion(QStringLiteral("Programdan çıkılacak eminmisiniz?.")))
        return {};
    return {.allowClose = true, .logout = true};
}

} // namespace app
