#pragma once

#include <functional>

namespace app {

// What the main window does when the user closes it.
struct CloseDecision {
    bool allowClose = false;
    bool logout = false;         // run the logout call before closing
    bool showBasketPage = false; // the user chose to go back to the basket
};

struct CloseQueryInputs {
    bool loggedIn = false;
    bool askAboutBasket = false;          // the installation asks about a non-empty basket
    std::function<bool()> basketHasItems; // reloads the basket; an error counts as empty
};

// The exit questions: a run that never logged in (or that a step decided to end) closes without a
// question and without logging out; a non-empty basket is asked about first, the general question
// only when the basket question did not settle it.
CloseDecision FormCloseQuery(const CloseQueryInputs& inputs);

} // namespace app
