#pragma once

#include <QStringView>
#include <vector>

// A small SQL tokenizer for the statement rewriting of the embedded server: it knows just enough of
// both dialects to never touch the inside of a string, a quoted name or a comment.
namespace core::db::sql {

enum class TokenKind {
    Space,
    Comment,    // -- to the end of the line, or /* … */
    Word,       // identifiers and keywords, also T-SQL's @@ROWCOUNT-style names
    QuotedName, // "name", [name] or `name`
    String,     // 'text' with '' inside; N'text' is a national string
    Number,     // 12, 1.5, .5e3, 0x1F
    Parameter,  // :NAME, @NAME, ?, ?3
    Symbol,     // punctuation and operators; <> <= >= != || :: == << >> are one token each
};

struct Token {
    TokenKind kind;
    qsizetype start;
    qsizetype length;
    bool national = false; // N'…'

    QStringView text(QStringView source) const { return source.mid(start, length); }
    bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
};

// Never fails: an unterminated string or comment runs to the end of the text, and the server reports it.
std::vector<Token> tokenize(QStringView source);

} // namespace core::db::sql
