/*
 * Splits SQL text into a flat list of tokens that covers every character exactly once, each token
 * holding its kind, start offset and length into the source rather than a copy. One loop looks at
 * the current character, and sometimes the next one or two, and the order of its branches settles
 * ambiguous starts: N' is tried before a word beginning with N, "@@" before a one-@ parameter, and
 * digits before words. Scanning never fails; an unterminated string, quoted name or comment simply
 * ends at the end of the text.
 */
#include "sqltokens.h"

#include <QChar>
#include <cctype>

namespace core::db::sql {

namespace {

// Characters that may begin a word or a parameter name; '#' is among them, so "#TEMP" is one word.
bool wordStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'#';
}

// Characters that may continue a name: besides those of wordStart, digits, '$' and combining
// marks, so a letter followed by a combining accent stays inside its word.
bool wordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c.isMark();
}

} // namespace

std::vector<Token> tokenize(QStringView s) {
    std::vector<Token> tokens;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Past the end this yields a null QChar, which equals none of the characters tested below, so
    // lookahead such as at(i + 2) needs no bounds check.
    auto at = [&](qsizetype k) { return k < n ? s[k] : QChar(); };
    // The token runs from start to the current i, so push must come after i has been moved past
    // the token.
    auto push = [&](TokenKind kind, qsizetype start, bool national = false) {
        tokens.push_back(Token{kind, start, i - start, national});
    };
    // Runs to the closing character; a doubled closing character stands for itself.
    auto quoted = [&](QChar close) {
        // Steps over the opening character; for N'…' the caller has already stepped over the N.
        // Example: 'it''s' skips the doubled quote two at a time and stops after the last one;
        // with no closing character i reaches n.
        ++i;
        while (i < n) {
            if (s[i] == close) {
                if (at(i + 1) == close) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    };

    while (i < n) {
        const qsizetype start = i;
        const QChar c = s[i];
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(TokenKind::Space, start);
        } else if (c == u'-' && at(i + 1) == u'-') {
            // The newline is left out of the comment, so it starts the following Space token.
            while (i < n && s[i] != u'\n')
                ++i;
            push(TokenKind::Comment, start);
        } else if (c == u'/' && at(i + 1) == u'*') {
            i += 2;
            while (i < n && !(s[i] == u'*' && at(i + 1) == u'/'))
                ++i;
            i = qMin(n, i + 2);
            push(TokenKind::Comment, start);
        } else if (c == u'\'') {
            quoted(u'\'');
            push(TokenKind::String, start);
        } else if ((c == u'N' || c == u'n') && at(i + 1) == u'\'') {
            ++i;
            quoted(u'\'');
            push(TokenKind::String, start, true);
        } else if (c == u'"' || c == u'`') {
            quoted(c);
            push(TokenKind::QuotedName, start);
        } else if (c == u'[') {
            quoted(u']');
            push(TokenKind::QuotedName, start);
        } else if (c.isDigit() || (c == u'.' && at(i + 1).isDigit())) {
            // Hex digits are taken only from ASCII, which the unicode() < 128 test guarantees
            // before toLatin1 and isxdigit; "0x" with no digits after it still becomes a
            // two-character Number.
            if (c == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X')) {
                i += 2;
                while (i < n && s[i].unicode() < 128 && std::isxdigit(s[i].toLatin1()))
                    ++i;
            } else {
                while (i < n && s[i].isDigit())
                    ++i;
                if (at(i) == u'.') {
                    ++i;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
                // The exponent is taken only when a digit, or a sign and a digit, follow: "1.5e+3"
                // is one token, while "1e" gives Number "1" and then Word "e". After i += 2 skips
                // "e+", the loop takes "3".
                if ((at(i) == u'e' || at(i) == u'E') &&
                    (at(i + 1).isDigit() ||
                     ((at(i + 1) == u'+' || at(i + 1) == u'-') && at(i + 2).isDigit()))) {
                    i += 2;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            push(TokenKind::Number, start);
        } else if (c == u'@' && at(i + 1) == u'@' && wordStart(at(i + 2))) {
            i += 2;
            while (i < n && wordPart(s[i]))
                ++i;
            push(TokenKind::Word, start);
        } else if ((c == u':' || c == u'@') && (wordStart(at(i + 1)) || at(i + 1).isDigit())) {
            ++i;
            while (i < n && wordPart(s[i]))
                ++i;
            push(TokenKind::Parameter, start);
        } else if (c == u'?') {
            ++i;
            while (i < n && s[i].isDigit())
                ++i;
            push(TokenKind::Parameter, start);
        } else if (wordStart(c)) {
            while (i < n && wordPart(s[i]))
                ++i;
            push(TokenKind::Word, start);
        } else {
            // Each pair is compared with the character after start; anything else, including a
            // lone '@' or ':', is a one-character Symbol.
            static const char16_t* const pairs[] = {u"<>", u"<=", u">=", u"!=", u"||",
                                                    u"::", u"==", u"<<", u">>"};
            i += 1;
            for (const char16_t* pair : pairs) {
                if (c == QChar(pair[0]) && at(start + 1) == QChar(pair[1])) {
                    i = start + 2;
                    break;
                }
            }
            push(TokenKind::Symbol, start);
        }
    }
    return tokens;
}

} // namespace core::db::sql
