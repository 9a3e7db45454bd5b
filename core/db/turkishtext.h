#pragma once

#include <QString>
#include <QStringView>

// Turkish-aware text rules of the embedded server. SQL Server compares text without regard to case
// under the installation's collation; SQLite folds ASCII only, so "ışık" and "IŞIK" would differ.
// These routines are what the embedded server's TURKCE collation, LIKE, upper() and lower() use.
namespace core::db::turkish {

// Turkish upper and lower case of one character: i ↔ İ and ı ↔ I, everything else as Unicode says.
char32_t toUpper(char32_t c);
char32_t toLower(char32_t c);
QString toUpper(QStringView text);
QString toLower(QStringView text);

// Turkish alphabetical order without regard to case: C < Ç < D, I < İ < J, letters outside the
// Turkish alphabet by code point. The ERP's Latin-1 look-alike letters (Þ þ Ý ý Ð ð) count as the
// Turkish letters they stand for (Ş ş İ ı Ğ ğ). Â Î Û sort with A İ U: the circumflex counts only
// between texts whose letters are the same ("kar" < "kâr" < "kuzu"). Zero exactly when both texts
// fold to the same.
int compare(QStringView a, QStringView b);
int compareUtf8(const char* a, int aBytes, const char* b, int bBytes);

// SQL LIKE without regard to case, folding as compare() does: '%' any run, '_' one character, `escape` (0 for
// none) makes the next pattern character literal.
bool like(QStringView text, QStringView pattern, char32_t escape = 0);
bool likeUtf8(const char* text, int textBytes, const char* pattern, int patternBytes, char32_t escape = 0);

// The text with Turkish and Latin-1 look-alike letters turned into their plain Latin base letters,
// upper case ("Şişli" and "SISLI" and "Þiþli" give the same result).
QString plainLatinKey(QStringView text);

// The stored search keys of the quick search: the plain Latin key with every character other than a
// letter or digit removed ("W 75-3" → "W753"), and the same keeping words apart by one blank.
QString searchKey(QStringView text);
QString searchWords(QStringView text);

} // namespace core::db::turkish
