#pragma once

#include "core/db/settings.h"

struct sqlite3;

namespace server {

// The server's scalar functions that read its own tables, installed on every program connection:
//   af_YaslandirmaToplami(cari_kod, bakiye, vade_gun, ufuk_gun): the part of a customer's balance that
//     is more than vade_gun days past due. Payments settle the oldest debts first, so the open balance
//     is made of the newest debit movements; those whose due date (the movement date when it has none)
//     is less than vade_gun days past are not overdue, the rest of the balance is. Only movements of
//     the last ufuk_gun days are read; an open balance older than that counts as overdue.
void installServerFunctions(sqlite3* handle, core::db::ConnectionRole role);

} // namespace server
