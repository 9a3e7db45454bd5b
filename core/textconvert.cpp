/*
 * Maps six Turkish letters (Ş, ş, İ, ı, Ğ, ğ) to Latin-1 lookalikes, or swaps one character for
 * another, each working on a copy of the text.
 */
#include "utilities.h"

namespace core {

QString ToLatin1Lookalike(const QString& text) {
    QString out = text;
    // Every other character passes through unchanged, and an empty text gives an empty result.
    for (QChar& c : out) {
        switch (c.unicode()) {
        case u'Ş':
            c = QChar(u'Þ');
            break;
        case u'ş':
            c = QChar(u'þ');
            break;
        case u'İ':
            c = QChar(u'Ý');
            break;
        case u'ı':
            c = QChar(u'ý');
            break;
        case u'Ğ':
            c = QChar(u'Ð');
            break;
        case u'ğ':
            c = QChar(u'ð');
            break;
        default:
            break;
        }
    }
    return out;
}

QString ReplaceChar(const QString& text, QChar character, QChar replacement) {
    QString out = text;
    out.replace(character, replacement);
    return out;
}

} // namespace core
