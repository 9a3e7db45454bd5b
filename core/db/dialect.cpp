/*
 * Translates SQL Server statement text for the two backends by tokenizing it once and walking the
 * tokens. For SQLite, toSqlite recognises a procedure call (EXEC or a bare leading name) and
 * parses it into a ProcedureInvocation. Any other text is rewritten token by token: dbo prefixes,
 * bracketed names, N strings, TOP, table hints, identity and row-count variables, date functions
 * and casts. For ODBC, toOdbc only turns :NAME placeholders into '?' and lists their names in
 * order, while odbcCallText and odbcProcedureCall build call-escape text. Failures are a DbError
 * of kind Statement or UnknownName.
 */
#include "dialect.h"

#include "dberror.h"
#include "sqltokens.h"

#include <QSet>
#include <algorithm>

namespace core::db::dialect {

using sql::Token;
using sql::TokenKind;

namespace {

// First words of statements; a text starting with any other word is a bare procedure call.
const QSet<QString>& statementKeywords() {
    // A leading word missing from this set, not starting with '@' and shaped as bareCall expects,
    // is run as a procedure.
    static const QSet<QString> words{
        QStringLiteral("SELECT"),    QStringLiteral("INSERT"),   QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),    QStringLiteral("REPLACE"),  QStringLiteral("WITH"),
        QStringLiteral("CREATE"),    QStringLiteral("DROP"),     QStringLiteral("ALTER"),
        QStringLiteral("PRAGMA"),    QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),
        QStringLiteral("END"),       QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"),
        QStringLiteral("RELEASE"),   QStringLiteral("VALUES"),   QStringLiteral("EXPLAIN"),
        QStringLiteral("ATTACH"),    QStringLiteral("DETACH"),   QStringLiteral("ANALYZE"),
        QStringLiteral("VACUUM"),    QStringLiteral("REINDEX"),  QStringLiteral("SET"),
        QStringLiteral("DECLARE"),   QStringLiteral("IF"),       QStringLiteral("TRUNCATE"),
        QStringLiteral("MERGE"),     QStringLiteral("USE"),      QStringLiteral("PRINT"),
        QStringLiteral("RAISERROR"), QStringLiteral("THROW"),    QStringLiteral("WHILE"),
        QStringLiteral("RETURN"),    QStringLiteral("GRANT"),
    };
    return words;
}

// SQL Server table hints; a parenthesised list of nothing else is dropped.
const QSet<QString>& tableHints() {
    // hintGroup accepts a group only when every significant token is one of these words or a
    // comma.
    static const QSet<QString> words{
        QStringLiteral("NOLOCK"),         QStringLiteral("READUNCOMMITTED"), QStringLiteral("READCOMMITTED"),
        QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"),    QStringLiteral("ROWLOCK"),
        QStringLiteral("PAGLOCK"),        QStringLiteral("TABLOCK"),         QStringLiteral("TABLOCKX"),
        QStringLiteral("UPDLOCK"),        QStringLiteral("XLOCK"),           QStringLiteral("HOLDLOCK"),
        QStringLiteral("READPAST"),       QStringLiteral("NOWAIT"),
    };
    return words;
}

const QSet<QString>& dateTypes() {
    // A CAST to any of these types is rewritten to CAST(… AS TEXT).
    static const QSet<QString> words{QStringLiteral("DATETIME"),       QStringLiteral("DATE"),
                                     QStringLiteral("SMALLDATETIME"),  QStringLiteral("DATETIME2"),
                                     QStringLiteral("DATETIMEOFFSET"), QStringLiteral("TIME")};
    return words;
}

[[noreturn]] void unsupported(QStringView source, const QString& what) {
    throw DbError(DbError::Kind::Statement,
                  QStringLiteral("Sorgu gömülü sunucunun diline çevrilemedi: %1.").arg(what),
                  source.toString());
}

QString unquoteString(QStringView quoted) {
    // Drops the opening quote, and the closing one only when present, then halves doubled quotes:
    // 'O''Brien' gives O'Brien.
    QStringView inner =
        quoted.mid(1, quoted.size() >= 2 && quoted.endsWith(u'\'') ? quoted.size() - 2 : quoted.size() - 1);
    return inner.toString().replace(QStringLiteral("''"), QStringLiteral("'"));
}

QString unquoteName(QStringView quoted) {
    const QChar open = quoted.front();
    // A '[' closes with ']'; any other opener closes with itself. Doubled closers collapse: [a]]b]
    // gives a]b.
    const QChar close = open == u'[' ? QChar(u']') : open;
    QStringView inner =
        quoted.mid(1, quoted.size() >= 2 && quoted.back() == close ? quoted.size() - 2 : quoted.size() - 1);
    return inner.toString().replace(QString(2, close), QString(close));
}

class Rewriter {
public:
    explicit Rewriter(QStringView source)
        : m_src(source)
        , m_t(sql::tokenize(source))
        , m_n(int(m_t.size())) {}

    SqliteStatement run() {
        SqliteStatement result;
        // Only the first significant token decides between a procedure call and a statement.
        const int first = next(0, m_n);
        if (first < m_n && m_t[first].kind == TokenKind::Word) {
            const QString word = upper(first);
            if (word == u"EXEC" || word == u"EXECUTE") {
                result.isProcedure = true;
                result.invocation = invocation(first + 1);
                return result;
            }
            // Words starting with '@' are excluded, so a text opening with @@IDENTITY is never
            // taken for a procedure name.
            if (!word.startsWith(u'@') && !statementKeywords().contains(word) && bareCall(first)) {
                result.isProcedure = true;
                result.invocation = invocation(first);
                return result;
            }
        }
        // Anything that is not a call is rewritten as one range over all tokens.
        result.sql = range(0, m_n);
        return result;
    }

    OdbcStatement odbc() {
        OdbcStatement result;
        // Each placeholder occurrence adds one '?' and one name, so ":a = :B OR :a" gives "? = ?
        // OR ?" with names A, B, A.
        for (int i = 0; i < m_n; ++i) {
            const QStringView piece = text(i);
            if (m_t[i].kind == TokenKind::Parameter && piece.startsWith(u':')) {
                result.sql += u'?';
                result.parameters << parameterName(piece);
            } else if (m_t[i].kind == TokenKind::Parameter && piece.startsWith(u'?')) {
                // Binding is by name only, so positional '?' markers are refused.
                unsupported(m_src, QStringLiteral("parametreler adla verilir (:AD), '?' ile değil"));
            } else {
                result.sql += piece;
            }
        }
        return result;
    }

private:
    // T-SQL runs "ap_X :A,:B" as a call when it opens the batch: a name, then arguments or nothing.
    bool bareCall(int first) const {
        // Qualifiers are skipped over their dots: for "dbo.ap_X :A", i moves from dbo to ap_X and
        // the next token is a parameter, so the text is a call. "ap_X(1)" is not a call, because
        // '(' is a symbol, and neither is "ap_X = 1".
        int i = first;
        while (isSymbol(next(i + 1, m_n), m_n, u'.')) // dbo.ap_X
            i = next(next(i + 1, m_n) + 1, m_n);
        const int after = next(i + 1, m_n);
        // A '-' is taken as the sign of a negative first argument.
        if (after >= m_n || isSymbol(after, m_n, u';') || isSymbol(after, m_n, u'-'))
            return true;
        const TokenKind kind = m_t[after].kind;
        return kind == TokenKind::Parameter || kind == TokenKind::Number || kind == TokenKind::String;
    }

    QStringView text(int i) const { return m_t[i].text(m_src); }
    QString upper(int i) const { return text(i).toString().toUpper(); }
    int next(int i, int end) const {
        // Returns `end` when only non-significant tokens remain.
        while (i < end && !m_t[i].significant())
            ++i;
        return i;
    }
    bool isSymbol(int i, int end, char16_t c) const {
        return i < end && m_t[i].kind == TokenKind::Symbol && text(i) == QChar(c);
    }
    bool isWord(int i, int end, QStringView word) const {
        return i < end && m_t[i].kind == TokenKind::Word && text(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    // The ')' matching the '(' at `open`, or -1.
    int closing(int open, int end) const {
        // Depth starts at zero, so `open` must hold the '(' itself. An unbalanced group within
        // `end` gives -1.
        int depth = 0;
        for (int i = open; i < end; ++i) {
            if (isSymbol(i, end, u'('))
                ++depth;
            else if (isSymbol(i, end, u')') && --depth == 0)
                return i;
        }
        return -1;
    }
    // The comma-separated arguments between `open` and `close`, as token ranges.
    std::vector<std::pair<int, int>> arguments(int open, int close) const {
        std::vector<std::pair<int, int>> args;
        int depth = 0;
        int start = open + 1;
        for (int i = open + 1; i < close; ++i) {
            if (isSymbol(i, close, u'('))
                ++depth;
            else if (isSymbol(i, close, u')'))
                --depth;
            else if (depth == 0 && isSymbol(i, close, u',')) {
                args.emplace_back(start, i);
                start = i + 1;
            }
        }
        // Only top-level commas split, so "(a, f(b, c))" gives two ranges. "()" gives none, but
        // "(a,)" gives two, the last one empty.
        if (next(start, close) < close || !args.empty())
            args.emplace_back(start, close);
        return args;
    }
    bool hintGroup(int open, int close) const {
        bool any = false;
        // "(NOLOCK)" and "(NOLOCK, ROWLOCK)" qualify. "()" does not, because `any` stays false,
        // and "(NOLOCK, x)" does not either.
        for (int i = next(open + 1, close); i < close; i = next(i + 1, close)) {
            if (m_t[i].kind == TokenKind::Word && tableHints().contains(upper(i)))
                any = true;
            else if (!isSymbol(i, close, u','))
                return false;
        }
        return any;
    }
    int previousSignificant(int i, int begin) const {
        for (--i; i >= begin; --i)
            if (m_t[i].significant())
                return i;
        return -1;
    }

    // Rewrites tokens [begin, end) and recurses for parenthesised parts and function arguments.
    // Non-significant tokens are copied unchanged, so spacing and comments survive.
    QString range(int begin, int end) {
        QString out;
        qsizetype lastSignificantEnd = 0;
        QString limit;
        bool afterSelect = false;
        // lastSignificantEnd marks where a pending LIMIT goes: after the last emitted significant
        // text, before trailing spaces or comments.
        auto put = [&](const auto& piece) {
            out += piece;
            lastSignificantEnd = out.size();
        };
        // For example, "SELECT TOP 5 a FROM t" becomes "SELECT  a FROM t LIMIT 5"; the spaces
        // around the removed TOP 5 both stay.
        auto flushLimit = [&] {
            if (limit.isEmpty())
                return;
            const QString clause = QStringLiteral(" LIMIT ") + limit;
            out.insert(lastSignificantEnd, clause);
            lastSignificantEnd += clause.size();
            limit.clear();
        };

        int i = begin;
        while (i < end) {
            const Token& t = m_t[i];
            if (!t.significant()) {
                out += text(i);
                ++i;
                continue;
            }
            // The flag lives for one significant token, so TOP is recognised only right after
            // SELECT, DISTINCT or ALL.
            const bool wasAfterSelect = afterSelect;
            afterSelect = false;

            if (t.kind == TokenKind::Word) {
                const QString word = upper(i);
                const int j = next(i + 1, end);
                // The prefix goes together with its dot, across any spacing: "dbo . t" gives "t".
                if (word == u"DBO" && isSymbol(j, end, u'.')) {
                    i = j + 1;
                    continue;
                }
                if (word == u"@@IDENTITY") {
                    put(u"last_insert_rowid()");
                    ++i;
                    continue;
                }
                if (word == u"@@ROWCOUNT") {
                    put(u"changes()");
                    ++i;
                    continue;
                }
                // Function rewrites need a balanced '(' right after the word; since j is past i, a
                // found close is always above zero.
                const int close = isSymbol(j, end, u'(') ? closing(j, end) : -1;
                if (close > 0) {
                    if (word == u"ISNULL") {
                        // Only the name changes; the arguments are rewritten normally as the walk
                        // goes on.
                        put(u"IFNULL");
                        ++i;
                        continue;
                    }
                    // The whole call, parentheses included, is replaced.
                    if (word == u"SCOPE_IDENTITY") {
                        put(u"last_insert_rowid()");
                        i = close + 1;
                        continue;
                    }
                    if (word == u"RIGHT" || word == u"LEFT") {
                        const auto args = arguments(j, close);
                        if (args.size() != 2)
                            unsupported(m_src, word + QStringLiteral("() iki bağımsız değişken ister"));
                        const QString x = range(args[0].first, args[0].second).trimmed();
                        const QString n = range(args[1].first, args[1].second).trimmed();
                        // RIGHT(code, 3) gives substr(code, -(3), 3) and LEFT(code, 3) gives
                        // substr(code, 1, 3). Both arguments are rewritten first.
                        put(word == u"RIGHT" ? QStringLiteral("substr(%1, -(%2), %2)").arg(x, n)
                                             : QStringLiteral("substr(%1, 1, %2)").arg(x, n));
                        i = close + 1;
                        continue;
                    }
                    if (word == u"DATEADD" || word == u"DATEDIFF" || word == u"DATEPART") {
                        const auto args = arguments(j, close);
                        QStringList parts;
                        for (size_t k = 0; k < args.size(); ++k) {
                            const int a = next(args[k].first, args[k].second);
                            // Only a first argument made of a single word is quoted, so
                            // DATEADD(day, 1, d) gives DATEADD('day', 1, d). The function name is
                            // kept as written.
                            const bool unitWord = k == 0 && a < args[k].second &&
                                                  m_t[a].kind == TokenKind::Word &&
                                                  next(a + 1, args[k].second) == args[k].second;
                            parts << (unitWord ? u'\'' + text(a).toString() + u'\''
                                               : range(args[k].first, args[k].second).trimmed());
                        }
                        put(text(i).toString() + u'(' + parts.join(QStringLiteral(", ")) + u')');
                        i = close + 1;
                        continue;
                    }
                    if (word == u"CAST") {
                        // Dates are kept as text; a numeric cast would turn "2024-05-01 …" into 2024.
                        int as = -1;
                        int depth = 0;
                        for (int k = j + 1; k < close; ++k) {
                            if (isSymbol(k, close, u'('))
                                ++depth;
                            else if (isSymbol(k, close, u')'))
                                --depth;
                            else if (depth == 0 && isWord(k, close, u"AS"))
                                as = k;
                        }
                        const int type = as > 0 ? next(as + 1, close) : close;
                        if (type < close && m_t[type].kind == TokenKind::Word &&
                            dateTypes().contains(upper(type))) {
                            // range(j + 1, as) ends with the spacing before AS, so CAST(x AS
                            // DATETIME) gives CAST(x AS TEXT).
                            put(text(i).toString() + u'(' + range(j + 1, as) + QStringLiteral("AS TEXT)"));
                            i = close + 1;
                            continue;
                        }
                    }
                    // WITH (NOLOCK) is dropped whole. WITH followed by any other group, such as a
                    // column list, falls through.
                    if (word == u"WITH" && hintGroup(j, close)) {
                        i = close + 1;
                        continue;
                    }
                }
                // TOP n, TOP :n and TOP (expr) are removed and held as the LIMIT value; a
                // parenthesised count keeps its parentheses.
                if (word == u"TOP" && wasAfterSelect) {
                    int k = next(i + 1, end);
                    QString count;
                    if (k < end &&
                        (m_t[k].kind == TokenKind::Number || m_t[k].kind == TokenKind::Parameter)) {
                        count = text(k).toString();
                        ++k;
                    } else if (isSymbol(k, end, u'(')) {
                        const int c = closing(k, end);
                        if (c < 0)
                            unsupported(m_src, QStringLiteral("TOP ( kapanmıyor"));
                        count = u'(' + range(k + 1, c) + u')';
                        k = c + 1;
                    } else {
                        unsupported(m_src, QStringLiteral("TOP ardından bir sayı beklenir"));
                    }
                    const int after = next(k, end);
                    // PERCENT and WITH TIES have no LIMIT form, so they are refused.
                    if (isWord(after, end, u"PERCENT") ||
                        (isWord(after, end, u"WITH") && isWord(next(after + 1, end), end, u"TIES")))
                        unsupported(m_src, QStringLiteral("TOP … PERCENT / WITH TIES"));
                    limit = count;
                    i = k;
                    continue;
                }
                // A held LIMIT is emitted only at ';' or at the end of the range, so it would land
                // after the whole compound query; TOP before a set operator is therefore refused.
                if (!limit.isEmpty() && (word == u"UNION" || word == u"EXCEPT" || word == u"INTERSECT"))
                    unsupported(m_src, QStringLiteral("birleşik (UNION) sorgunun bir parçasında TOP"));
                afterSelect =
                    word == u"SELECT" || (wasAfterSelect && (word == u"DISTINCT" || word == u"ALL"));
                put(text(i));
                ++i;
                continue;
            }

            if (t.kind == TokenKind::QuotedName && text(i).startsWith(u'[')) {
                const QString name = unquoteName(text(i));
                const int j = next(i + 1, end);
                // [dbo]. is dropped like dbo.; other bracketed names become double-quoted with
                // inner quotes doubled: [a"b] gives "a""b".
                if (name.compare(u"dbo", Qt::CaseInsensitive) == 0 && isSymbol(j, end, u'.')) {
                    i = j + 1;
                    continue;
                }
                put(u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"');
                ++i;
                continue;
            }

            if (t.kind == TokenKind::String && t.national) {
                // N'text' becomes 'text' by dropping the N.
                put(text(i).mid(1));
                ++i;
                continue;
            }

            if (isSymbol(i, end, u'(')) {
                const int close = closing(i, end);
                // An unbalanced '(' is copied as it is and left for the server to report.
                if (close < 0) { // unbalanced: the server reports it
                    put(text(i));
                    ++i;
                    continue;
                }
                const int before = previousSignificant(i, begin);
                // A hint group directly after a table name, as in "t (NOLOCK)", is dropped.
                if (before >= 0 &&
                    (m_t[before].kind == TokenKind::Word || m_t[before].kind == TokenKind::QuotedName) &&
                    hintGroup(i, close)) {
                    i = close + 1;
                    continue;
                }
                // The inner range flushes its own LIMIT, so TOP in a subquery gets LIMIT inside
                // the parentheses.
                put(u'(' + range(i + 1, close) + u')');
                i = close + 1;
                continue;
            }

            // A ';' ends a statement, so a held LIMIT goes before it: "SELECT TOP 1 a FROM t;
            // SELECT b" gets "… FROM t LIMIT 1;".
            if (isSymbol(i, end, u';'))
                flushLimit();
            put(text(i));
            ++i;
        }
        flushLimit();
        return out;
    }

    [[noreturn]] void unreadable(const QString& why) const {
        unsupported(m_src, QStringLiteral("EXEC çağrısı okunamadı (%1)").arg(why));
    }

    QVariant numberLiteral(QStringView digits, bool negative) const {
        bool ok = false;
        QVariant value;
        // Hex and plain integers parse as 64-bit integers and take their sign afterwards, so -0x10
        // gives -16. Decimals and exponents parse as double, take their sign at once and clear the
        // flag.
        if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
            value = digits.mid(2).toLongLong(&ok, 16);
        } else if (digits.contains(u'.') || digits.contains(u'e', Qt::CaseInsensitive)) {
            const double d = digits.toDouble(&ok);
            value = negative ? -d : d;
            negative = false;
        } else {
            value = digits.toLongLong(&ok);
        }
        if (!ok)
            unreadable(QStringLiteral("sayı: ") + digits.toString());
        if (negative)
            value = -value.toLongLong();
        return value;
    }

    // Only the last part of a dotted name is kept: dbo.ap_X gives ap_X, and [dbo].[ap X] gives "ap
    // X".
    ProcedureInvocation invocation(int i) {
        ProcedureInvocation call;
        for (;;) {
            i = next(i, m_n);
            if (i >= m_n)
                unreadable(QStringLiteral("yordam adı yok"));
            if (m_t[i].kind == TokenKind::Word)
                call.procedure = text(i).toString();
            else if (m_t[i].kind == TokenKind::QuotedName)
                call.procedure = unquoteName(text(i));
            else
                unreadable(QStringLiteral("yordam adı yok"));
            const int dot = next(i + 1, m_n);
            if (!isSymbol(dot, m_n, u'.')) {
                i = i + 1;
                break;
            }
            i = dot + 1;
        }

        int k = next(i, m_n);
        // Nothing after the name, or only ';', means a call without arguments.
        if (k >= m_n || isSymbol(k, m_n, u';'))
            return call;
        for (;;) {
            ProcedureArgument arg;
            k = next(k, m_n);
            // "@Kod = value" binds by the upper-cased parameter name; otherwise the argument is
            // positional with an empty name.
            if (k < m_n && m_t[k].kind == TokenKind::Parameter && text(k).startsWith(u'@') &&
                isSymbol(next(k + 1, m_n), m_n, u'=')) {
                arg.parameter = parameterName(text(k));
                k = next(next(k + 1, m_n) + 1, m_n);
            }
            if (k >= m_n)
                unreadable(QStringLiteral("bağımsız değişken eksik"));
            const Token& t = m_t[k];
            // An argument is a :placeholder, a number, a minus sign with a number, a string with
            // its N dropped, or NULL. NULL sets neither placeholder nor literal, and any other
            // token is refused.
            if (t.kind == TokenKind::Parameter && text(k).startsWith(u':')) {
                arg.placeholder = parameterName(text(k));
                ++k;
            } else if (t.kind == TokenKind::Number) {
                arg.literal = numberLiteral(text(k), false);
                ++k;
            } else if (isSymbol(k, m_n, u'-') && next(k + 1, m_n) < m_n &&
                       m_t[next(k + 1, m_n)].kind == TokenKind::Number) {
                k = next(k + 1, m_n);
                arg.literal = numberLiteral(text(k), true);
                ++k;
            } else if (t.kind == TokenKind::String) {
                arg.literal = unquoteString(t.national ? text(k).mid(1) : text(k));
                ++k;
            } else if (isWord(k, m_n, u"NULL")) {
                ++k;
            } else {
                unreadable(QStringLiteral("beklenmeyen ") + text(k).toString());
            }
            call.arguments.push_back(arg);
            k = next(k, m_n);
            // OUTPUT and OUT are skipped and not recorded on the argument.
            if (isWord(k, m_n, u"OUTPUT") || isWord(k, m_n, u"OUT"))
                k = next(k + 1, m_n);
            if (k >= m_n)
                break;
            // A single trailing ';' is allowed; any further significant token would be a second
            // command and is refused.
            if (isSymbol(k, m_n, u';')) {
                if (next(k + 1, m_n) < m_n)
                    unreadable(QStringLiteral("tek çağrıdan sonra başka komut"));
                break;
            }
            if (!isSymbol(k, m_n, u','))
                unreadable(QStringLiteral("beklenmeyen ") + text(k).toString());
            ++k;
        }
        return call;
    }

    QStringView m_src;
    std::vector<Token> m_t;
    int m_n;
};

} // namespace

QString parameterName(QStringView name) {
    // Trims, removes one leading ':' or '@' and upper-cases the rest: " :ad " gives AD, and "@Kod"
    // gives KOD.
    name = name.trimmed();
    if (name.startsWith(u':') || name.startsWith(u'@'))
        name = name.mid(1);
    return name.toString().toUpper();
}

SqliteStatement toSqlite(QStringView sqlServerText) {
    return Rewriter(sqlServerText).run();
}

OdbcStatement toOdbc(QStringView text) {
    return Rewriter(text).odbc();
}

QString odbcCallText(const QString& procedure, int parameterCount, bool returnValue) {
    // odbcCallText("ap_X", 2, true) gives "{? = CALL ap_X(?,?)}"; with no parameters the
    // parentheses are left out, as in "{CALL ap_X}".
    QString call = returnValue ? QStringLiteral("{? = CALL ") : QStringLiteral("{CALL ");
    call += procedure;
    if (parameterCount > 0) {
        QStringList marks;
        for (int i = 0; i < parameterCount; ++i)
            marks << QStringLiteral("?");
        call += u'(' + marks.join(u',') + u')';
    }
    return call + u'}';
}

OdbcProcedureCall odbcProcedureCall(const QString& procedure, const std::vector<OdbcParameter>& parameters,
                                    const QStringList& boundNames, bool returnValue) {
    // Bound names are normalised before comparison, but p.name is not, so only parameters stored
    // in upper case can match.
    for (const QString& bound : boundNames) {
        const QString name = parameterName(bound);
        const bool known = std::any_of(parameters.begin(), parameters.end(),
                                       [&](const OdbcParameter& p) { return p.name == name; });
        if (!known)
            throw DbError(
                DbError::Kind::UnknownName,
                QStringLiteral("'%1' yordamının '@%2' adlı bir parametresi yok.").arg(procedure, name));
    }
    OdbcProcedureCall call;
    call.sql = odbcCallText(procedure, int(parameters.size()), returnValue);
    // The return marker comes first and the parameters follow in their given order, matching the
    // '?' order of the call text.
    if (returnValue)
        call.markers.push_back({kReturnValue, true, QStringLiteral("int"), 4});
    call.markers.insert(call.markers.end(), parameters.begin(), parameters.end());
    return call;
}

} // namespace core::db::dialect
