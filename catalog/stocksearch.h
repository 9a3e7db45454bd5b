#pragma once

#include "core/db/resultset.h"

#include <QSqlDatabase>
#include <QString>
#include <array>

namespace catalog {

// The stock search's criteria, as the criteria boxes hold them. Texts are as typed; the drop-downs of
// categories and stock states carry the selected entry's value (empty when none is selected) and, for
// the log, its description.
struct SearchCriteria {
    QString metin;     // quick search, upper case
    QString marka;     // supplier brand
    QString aracMarka; // vehicle make
    QString aracModel;
    int anaIndex = -1; // entry index of the main category list; 0 is the blank entry
    QString anaGrup;   // its value
    QString anaText;
    QString altGrup1; // value of the selected sub-category, empty when none
    QString altText1;
    QString altGrup2;
    QString altText2;
    int durumIndex = -1; // entry index of the stock states; 0 is the blank entry (a single space)
    QString stokDurum;   // its value
    QString durumText;   // its description
    bool kampanya = false;
    bool yeni = false;
    bool ldYedek = false; // a box of other screen layouts: never shown, counted by the criteria test
    QString muadil;       // equivalence group of an equivalents search
    QString tamamlayici;  // complementary code
    QString grupKodu;     // boxes of other screen layouts, always empty here
    QString orjinalKodu;
};

// vrtkontrol: at least one criterion is set. A blank drop-down entry (one space) counts; the quick
// search counts only with a letter or digit in it (its search key), since the server matches a text
// by its key and a text without one ("%", "_", "*") matches nothing.
bool vrtkontrol(const SearchCriteria& criteria);

// True for a quick-search text that is there but has no letter or digit: the server lists nothing
// for it, and the search log says why.
bool quickSearchMatchesNothing(const QString& metin);

// The parameters of the search procedure other than the customer and the salesman flag.
struct SearchParameters {
    QString anaGrup; // "value%" or empty
    QString altGrup1;
    QString altGrup2;
    QString stokDurum;
};
SearchParameters collectParameters(const SearchCriteria& criteria);

inline constexpr auto kListProcedure = "ap_Liste";
// The most rows the search procedures return; a list this long was cut off.
inline constexpr int kListLimit = 1000;
inline constexpr auto kCatalogueProcedure = "ap_ListeNew";

// Runs the search procedure for the customer; the result stands in the order the server gives.
core::db::ResultSet runStockSearch(const QSqlDatabase& db, const QString& procedure,
                                   const SearchCriteria& criteria, const QString& cariKod, bool salesman);

// The message for a search without rows; empty when no named criterion explains it.
QString noResultMessage(const SearchCriteria& criteria);

// KISIT1 of the search log: the set criteria in a fixed order.
QString searchLogDescription(const SearchCriteria& criteria);

struct SearchLogEntry {
    QString kullId; // customer code, or the salesman code in salesman mode
    int terminalNo = 0;
    QString kisit;
    int sonuc = 0;
    double aktifSure = 0; // minutes of active time
    int loginId = 0;
};
void writeSearchLog(const QSqlDatabase& db, const SearchLogEntry& entry);
// Whole minutes of the active-time clock (hours × 60 + minutes).
double activeMinutes(qint64 activeSeconds);

// The search history of the run: 21 entries, the newest last. "<" walks back from the newest and wraps.
class SearchHistory {
public:
    struct Entry {
        QString metin;
        bool kampanya = false;
        bool yeni = false;
        int durumIndex = -1;
        QString marka;
        QString aracMarka;
        QString aracModel;
        QString grupKodu;
        QString orjinalKodu;
    };
    static constexpr int kSize = 21;

    void push(const Entry& entry);
    // The entry "<" restores next; it moves the position.
    const Entry& previous();
    void resetPosition() { m_position = 0; }
    int position() const { return m_position; }

private:
    std::array<Entry, kSize> m_entries;
    int m_position = 0;
};

SearchHistory::Entry historyEntry(const SearchCriteria& criteria);

// The stock code before the first "_K"; the whole code when it has none.
QString ReelCode(const QString& code);

} // namespace catalog
