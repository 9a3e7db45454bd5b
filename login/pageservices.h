#pragma once

#include "core/properties.h"
#include "login/programuser.h"

#include <QSqlDatabase>
#include <functional>

namespace login {

// What every page of the work area reads of the program: the connection, the signed-in user and
// the installation's settings. The program builds it once; a page's context adds only the hooks
// that page has of its own.
struct PageServices {
    std::function<QSqlDatabase()> db;
    TProgramUser* user = nullptr;
    core::TProperties* properties = nullptr;
    // Pages read their lists when shown only once the login has succeeded; unset: at once.
    std::function<bool()> loggedIn;

    bool mayLoad() const { return !loggedIn || loggedIn(); }
};

// A page's context with the program's services filled in; the caller adds the page's hooks.
template <class Context> Context pageContext(const PageServices& services) {
    Context context;
    static_cast<PageServices&>(context) = services;
    return context;
}

} // namespace login
