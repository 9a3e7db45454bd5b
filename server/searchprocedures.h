#pragma once

struct sqlite3;

namespace server {

class ProcedureRegistry;

// The functions the stock search procedures use on each program connection:
//   af_AramaAnahtari(text)          the stored search key of a text ("w 75-3" → "W753")
//   af_AramaKelimeleri(text)        its words in search form, kept apart by one blank, each wrong
//                                   word of tb_robot replaced by its correct form
//   af_KelimelerVar(adi, kelimeler) 1 when every word is in the name key: a word of three or more
//                                   characters anywhere, a shorter one at the start of a name word
void installSearchProcedures(ProcedureRegistry& registry);

// Rows in which TB_STOKARAMA_BAS (the first characters of the items' search keys) differs from a full
// computation from the items and their OEM numbers; 0 when it is current.
int searchKeyStartDifferences(sqlite3* db);

} // namespace server
