#pragma once

namespace login {

// What a login establishes for the rest of the run. The flag turns false again whenever a step
// decides the program must close; the close query reads it and then neither asks nor logs out.
struct LoginState {
    bool loginSucceeded = false;
    bool passwordChangeRequired = false;
    int fBaglantiID = 0; // the server's connection id of this run (search log, logout)
};

} // namespace login
