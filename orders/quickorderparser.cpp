/*
 * Turns pasted or imported order text into one QuickOrderLine per non-blank line. parseText
 * normalises line breaks and splits each line into fields with splitFields. parse then unquotes
 * the fields, drops trailing empty ones and skips blank rows. It tests only the first kept row as
 * a heading, reads one-field rows as words with readWords and several-field rows by column with
 * readFields. The heading's Columns found on that first row steer every later readFields call.
 * Afterwards parseText resets each line's source to the trimmed text line that lineNo points at.
 */
#include "quickorderparser.h"

#include "core/db/turkishtext.h"

#include <QRegularExpression>
#include <optional>

namespace orders {

namespace {

// Notes stored on a line: the first when the quantity was defaulted to 1, the second when the line
// has no part number and stays unreadable.
const QString kNoQuantity = QStringLiteral("Miktar yazılmamış: 1 adet alındı.");
const QString kNoPartNo = QStringLiteral("Parça numarası bulunamadı.");

// The words of a heading cell, in plain Latin upper case.
const QStringList kPartWords{QStringLiteral("KOD"),  QStringLiteral("PARCA"),  QStringLiteral("URUN"),
                             QStringLiteral("STOK"), QStringLiteral("OEM"),    QStringLiteral("ORJINAL"),
                             QStringLiteral("PART"), QStringLiteral("CODE"),   QStringLiteral("REF"),
                             QStringLiteral("NO"),   QStringLiteral("NUMARA"), QStringLiteral("ARTIKEL")};
// Checked before kPartWords in headingColumns, so a cell that names both kinds becomes the
// quantity column.
const QStringList kQuantityWords{QStringLiteral("MIKTAR"),   QStringLiteral("ADET"), QStringLiteral("QTY"),
                                 QStringLiteral("QUANTITY"), QStringLiteral("SAYI"), QStringLiteral("MENGE")};
// Units written after a quantity, and words written before one.
const QStringList kUnits{QStringLiteral("ADET"), QStringLiteral("AD"),   QStringLiteral("AD."),
                         QStringLiteral("ADT"),  QStringLiteral("TANE"), QStringLiteral("PCS"),
                         QStringLiteral("PC"),   QStringLiteral("PK")};
// Compared with folded tokens. readWords chops trailing colons first, so the forms ending in ':'
// matter only if folding keeps one.
const QStringList kQuantityLabels{QStringLiteral("ADET"),   QStringLiteral("ADET:"),
                                  QStringLiteral("MIKTAR"), QStringLiteral("MIKTAR:"),
                                  QStringLiteral("QTY"),    QStringLiteral("QTY:")};

// Every vocabulary comparison goes through this key, so the word lists above are written in its
// form.
QString folded(const QString& text) {
    return core::db::turkish::plainLatinKey(text.trimmed());
}

bool hasDigit(const QString& text) {
    for (const QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

// A plain number that can be a quantity: "4", "12", "2,5", "1.000", "4.00".
std::optional<double> quantityNumber(const QString& text) {
    // Whole part is 0 or one to five digits with no leading zero, with an optional '.' or ',' and
    // one to three digits. "007", "123456" and "1.0000" fail.
    static const QRegularExpression form(QStringLiteral("^(0|[1-9]\\d{0,4})(?:([.,])(\\d{1,3}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double whole = match.captured(1).toDouble();
    const QString fraction = match.captured(3);
    if (fraction.isEmpty())
        return whole;
    // "12.345" gives 12 * 1000 + 345 = 12345. "1,000" takes the next line and reads as 1.0, and
    // "4.00" reads as 4.
    if (match.captured(2) == u'.' && fraction.size() == 3) // thousands: "1.000"
        return whole * 1000 + fraction.toDouble();
    return QString(match.captured(1) + u'.' + fraction).toDouble();
}

// A quantity with its marker in the same text: "x4", "4x", "×4", "4adet", "4 adet", "adet: 4".
std::optional<double> markedQuantity(const QString& text) {
    // Each form captures the number part, which must still pass quantityNumber. "x4" and "× 4"
    // match here.
    static const QRegularExpression before(QStringLiteral("^[xX×*]\\s*(\\S+)$"));
    // Lazy capture lets "4adet" split as "4" plus "adet" and "4ad." as "4" plus "ad.".
    static const QRegularExpression after(
        QStringLiteral("^(\\S+?)\\s*(?:[xX×*]|[aA][dD][eE][tT]|[aA][dD]\\.?|"
                       "[tT][aA][nN][eE]|[pP][cC][sS]?)$"));
    // Label before the number, with an optional colon. MIKTAR accepts dotted and dotless i in
    // either case.
    static const QRegularExpression label(QStringLiteral("^(?:[aA][dD][eE][tT]|[mM][iİıI][kK][tT][aA][rR]|"
                                                         "[qQ][tT][yY])\\s*:?\\s*(\\S+)$"));
    // The first form whose capture is a valid quantity wins. A form that matches with an invalid
    // number falls through to the next one.
    for (const QRegularExpression* form : {&before, &after, &label}) {
        const QRegularExpressionMatch match = form->match(text.trimmed());
        if (match.hasMatch())
            if (const auto number = quantityNumber(match.captured(1)))
                return number;
    }
    return std::nullopt;
}

// Used where a whole field may hold a bare or a marked quantity, as in "4" or "4 adet".
std::optional<double> anyQuantity(const QString& text) {
    if (const auto plain = quantityNumber(text.trimmed()))
        return plain;
    return markedQuantity(text);
}

// Strips one pair of surrounding double quotes and turns doubled quotes inside into single ones. A
// lone quote character is left as it is.
QString unquoted(QString field) {
    field = field.trimmed();
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field.trimmed();
}

// Separators are tried in order: tab, then ';', then ','. A comma splits only when the trimmed
// line has no blank, so "W75/3,4" becomes two fields while "W75/3, 4 adet" stays one field for
// readWords. Quoted separators are not protected.
QStringList splitFields(const QString& line) {
    QStringList fields;
    if (line.contains(u'\t'))
        fields = line.split(u'\t');
    else if (line.contains(u';'))
        fields = line.split(u';');
    else if (line.contains(u',') && !line.trimmed().contains(u' '))
        fields = line.split(u',');
    else
        fields = QStringList{line};
    for (QString& field : fields)
        field = unquoted(field);
    // Keeps at least one field, so an all-empty line still yields a list.
    while (fields.size() > 1 && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

// Which columns a heading names; -1 for none.
struct Columns {
    int part = -1;
    int quantity = -1;
};

// A row is a heading only if no cell holds a digit. This keeps data rows such as "W75/3;4" from
// being read as headings. For "Parça No;Miktar", cell 0 yields PARCA and NO, so part = 0, and cell
// 1 yields MIKTAR, so quantity = 1.
std::optional<Columns> headingColumns(const QStringList& fields) {
    Columns columns;
    for (int i = 0; i < fields.size(); ++i) {
        if (hasDigit(fields[i]))
            return std::nullopt;
        const QStringList words =
            folded(fields[i]).split(QRegularExpression(QStringLiteral("[^A-Z]+")), Qt::SkipEmptyParts);
        const auto names = [&words](const QStringList& vocabulary) {
            for (const QString& word : words)
                if (vocabulary.contains(word))
                    return true;
            return false;
        };
        if (columns.quantity < 0 && names(kQuantityWords))
            columns.quantity = i;
        else if (columns.part < 0 && names(kPartWords))
            columns.part = i;
    }
    // A digit-free row that names neither kind of column is treated as data.
    if (columns.part < 0 && columns.quantity < 0)
        return std::nullopt;
    return columns;
}

// Reads a one-field line. It finds the quantity, removes its tokens, trims plain words from both
// ends and keeps the rest as the part number. Results go into line; readable stays false when no
// part number remains.
void readWords(const QString& text, QuickOrderLine& line) {
    QStringList tokens;
    for (QString token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // "4," and "adet:" lose their trailing marks. Tokens made only of dashes, colons and the
        // like are then dropped, as the "-" in "W75/3 - 4 adet".
        while (token.endsWith(u',') || token.endsWith(u':'))
            token.chop(1);
        static const QRegularExpression punctuation(QStringLiteral("^[-–—:=;,/]*$"));
        if (!punctuation.match(token).hasMatch())
            tokens << token;
    }
    // The quantity: one a marker names, else the last number, else the first.
    int from = -1, to = -1; // the tokens it takes, inclusive
    std::optional<double> quantity;
    // Stops at the first token that yields a quantity. For "4 adet W75/3", i = 0 finds "4" before
    // the unit "ADET", so tokens 0 and 1 go and "W75/3" is left. For "W75/3 x4", i = 1 matches
    // "x4" on its own.
    for (int i = 0; i < tokens.size() && !quantity; ++i) {
        if ((quantity = markedQuantity(tokens[i]))) {
            from = to = i;
        } else if (i + 1 < tokens.size()) {
            const QString here = folded(tokens[i]);
            const QString next = folded(tokens[i + 1]);
            const auto times = [](const QString& token) {
                return token == u"X" || token == u"×" || token == u"*";
            };
            // A failed quantityNumber assignment leaves quantity empty, so the unit test on the
            // next line still runs.
            if ((times(here) || kQuantityLabels.contains(here)) && (quantity = quantityNumber(tokens[i + 1])))
                from = i, to = i + 1;
            else if ((times(next) || kUnits.contains(next)) && (quantity = quantityNumber(tokens[i])))
                from = i, to = i + 1;
        }
    }
    // Needs more than one token, so a lone "12345" stays a part number. For "0 986 452 041 2" the
    // last token, 2, is the quantity, and "0 986 452 041" is the part number.
    if (!quantity && tokens.size() > 1) {
        if ((quantity = quantityNumber(tokens.last())))
            from = to = int(tokens.size()) - 1;
        else if ((quantity = quantityNumber(tokens.first())))
            from = to = 0;
    }
    if (quantity)
        tokens.erase(tokens.begin() + from, tokens.begin() + to + 1);
    // The part number: the run of tokens without the words around it.
    const auto word = [](const QString& token) { return !hasDigit(token) && token.size() > 3; };
    while (!tokens.isEmpty() && word(tokens.first()))
        tokens.removeFirst();
    while (!tokens.isEmpty() && word(tokens.last()))
        tokens.removeLast();
    // What remains must contain a digit somewhere to count as a part number. This holds even when
    // a quantity was found.
    if (tokens.isEmpty() || !hasDigit(tokens.join(QString()))) {
        line.note = kNoPartNo;
        return;
    }
    line.partNo = tokens.join(u' ');
    line.quantity = quantity.value_or(1);
    line.readable = true;
    if (!quantity)
        line.note = kNoQuantity;
}

// Reads a row with several fields. Heading columns take precedence; otherwise both positions are
// guessed from the contents.
void readFields(const QStringList& fields, const std::optional<Columns>& heading, QuickOrderLine& line) {
    int quantityAt = -1;
    if (heading && heading->quantity >= 0) {
        quantityAt = heading->quantity;
    } else {
        // Without a quantity heading, the rightmost non-empty field that reads as a quantity is
        // chosen, skipping the heading's part column.
        for (int i = int(fields.size()) - 1; i >= 0 && quantityAt < 0; --i)
            if (i != (heading ? heading->part : -1) && !fields[i].isEmpty() && anyQuantity(fields[i]))
                quantityAt = i;
    }
    int partAt = heading && heading->part >= 0 ? heading->part : -1;
    if (partAt < 0) {
        // First pass prefers a field with digits that is not quantity-shaped, so in ["4", "W75/3"]
        // the part is "W75/3". Second pass takes the first non-empty field, so ["12", "4"] gives
        // part "12" and quantity 4.
        for (int i = 0; i < fields.size() && partAt < 0; ++i)
            if (i != quantityAt && hasDigit(fields[i]) && !anyQuantity(fields[i]))
                partAt = i;
        for (int i = 0; i < fields.size() && partAt < 0; ++i)
            if (i != quantityAt && !fields[i].isEmpty())
                partAt = i;
    }
    // QList::value returns an empty string when the heading's column lies beyond this row's
    // fields, and such a row is left unreadable.
    const QString part = partAt >= 0 ? fields.value(partAt) : QString();
    if (part.isEmpty()) {
        line.note = kNoPartNo;
        return;
    }
    const QString quantityText = quantityAt >= 0 ? fields.value(quantityAt) : QString();
    const std::optional<double> quantity = anyQuantity(quantityText);
    // An empty quantity cell defaults to 1 with a note. A written but unreadable cell makes the
    // whole line unreadable, with the text quoted in the note.
    if (!quantityText.isEmpty() && !quantity) {
        line.note = QStringLiteral("Miktar okunamadı: \"%1\".").arg(quantityText);
        return;
    }
    line.partNo = part;
    line.quantity = quantity.value_or(1);
    line.readable = true;
    if (!quantity)
        line.note = kNoQuantity;
}

// Shared driver for split rows. It assigns 1-based line numbers from the row index, blank rows
// included, so numbers match the text line or the sheet row.
QList<QuickOrderLine> parse(const QList<QStringList>& rows) {
    QList<QuickOrderLine> lines;
    std::optional<Columns> heading;
    bool first = true;
    for (int i = 0; i < rows.size(); ++i) {
        QStringList fields = rows[i];
        for (QString& field : fields)
            field = unquoted(field);
        // Unlike splitFields this may leave no fields at all; the empty join below then skips the
        // row.
        while (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        if (fields.join(QString()).trimmed().isEmpty())
            continue;
        QuickOrderLine line;
        line.lineNo = i + 1;
        line.source = rows[i].join(u'\t').trimmed();
        // Only the first kept row is tested. A first row that is not a heading leaves heading
        // empty for the rest of the text.
        if (first && (heading = headingColumns(fields))) {
            // Columns{} holds -1 for both columns. Later rows therefore fall back to guessing, but
            // heading stays set.
            if (fields.size() == 1) // a heading of words says nothing of columns
                heading = Columns{};
            line.header = true;
            line.note = QStringLiteral("Başlık satırı.");
        } else if (fields.size() == 1) {
            readWords(fields.first(), line);
        } else {
            readFields(fields, heading, line);
        }
        // Cleared after any kept row, so a heading further down is read as data.
        first = false;
        lines << line;
    }
    return lines;
}

QStringList textLines(const QString& text) {
    QString unified = text;
    // CRLF is replaced before lone CR. The other order would turn each CRLF into two breaks, add
    // blank lines and shift every lineNo.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return unified.split(u'\n');
}

} // namespace

// parse joins split fields with tabs, so source is replaced with the line exactly as typed,
// trimmed, using lineNo - 1 as the index into the same split.
QList<QuickOrderLine> QuickOrderParser::parseText(const QString& text) {
    QList<QStringList> rows;
    for (const QString& line : textLines(text))
        rows << splitFields(line);
    QList<QuickOrderLine> lines = parse(rows);
    const QStringList written = textLines(text);
    for (QuickOrderLine& line : lines)
        line.source = written.value(line.lineNo - 1).trimmed();
    return lines;
}

// Uses the same line splitting as parseText and counts lines that are not blank after trimming,
// without parsing them.
int QuickOrderParser::countLines(const QString& text) {
    int count = 0;
    for (const QString& line : textLines(text))
        count += line.trimmed().isEmpty() ? 0 : 1;
    return count;
}

} // namespace orders
