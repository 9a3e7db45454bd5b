/*
 * Turns values into display text. formatNumber() splits a format at ';', parseSection() reads one
 * section into a Section, and formatWith() writes the magnitude with the Turkish locale under that
 * section's rules. formatDisplay() chooses a path by the kind of value it gets.
 */
#include "displayformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace core {
namespace {

struct Section {
    bool thousands = false;
    int decimals = 0;
    int optionalDecimals = 0; // '#' after the point: shown only when not zero
    int minimumIntegerDigits = 1;
    QString prefix;
    QString suffix;
};

// The prefix runs up to the first of "#0.,", the digit run follows it, and the rest is the suffix:
// "-,0.00 TL" gives prefix "-", digits ",0.00" and suffix " TL".
Section parseSection(QString text) {
    Section section;
    qsizetype start = 0;
    while (start < text.size() && !QStringLiteral("#0.,").contains(text.at(start)))
        ++start;
    section.prefix = text.left(start);
    qsizetype end = start;
    while (end < text.size() && QStringLiteral("#0.,").contains(text.at(end)))
        ++end;
    const QString digits = text.mid(start, end - start);
    section.suffix = text.mid(end);
    section.thousands = digits.contains(u',');
    const qsizetype point = digits.indexOf(u'.');
    const QString integerPart = point < 0 ? digits : digits.left(point);
    // "##.0000" gives no integer zeros and 4 decimals; only zero integer digits is treated
    // specially below.
    section.minimumIntegerDigits = int(integerPart.count(u'0'));
    section.decimals = point < 0 ? 0 : int(digits.mid(point + 1).count(u'0'));
    section.optionalDecimals = point < 0 ? 0 : int(digits.mid(point + 1).count(u'#'));
    return section;
}

QString formatWith(double magnitude, const Section& section) {
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QString number = turkish.toString(magnitude, 'f', section.decimals + section.optionalDecimals);
    // Trailing zeros are cut only as far as the optional places reach: under "#.##", 2.00 gives
    // "2,00", then "2,", and the bare comma is then cut to leave "2".
    for (int i = 0; i < section.optionalDecimals && number.endsWith(u'0'); ++i)
        number.chop(1);
    if (section.decimals == 0 && number.endsWith(turkish.decimalPoint()))
        number.chop(1);
    if (!section.thousands)
        number.remove(turkish.groupSeparator());
    // With no integer zeros the leading zero is dropped: 0.5 under "##.0000" gives ",5000".
    if (section.minimumIntegerDigits == 0 && number.startsWith(QStringLiteral("0,")))
        number.remove(0, 1);
    return section.prefix + number + section.suffix;
}

} // namespace

QString formatNumber(double value, const QString& format) {
    if (format.isEmpty())
        return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'g', 15);
    const QStringList sections = format.split(u';');
    const double rounded = value; // rounding follows the decimals of the section
    // The negative section writes its own sign, so it gets the magnitude. With only one section,
    // the sign is put in front of the positive form.
    if (rounded < 0 && sections.size() > 1)
        return formatWith(-rounded, parseSection(sections.at(1)));
    const Section positive = parseSection(sections.first());
    const QString text = formatWith(std::fabs(rounded), positive);
    return rounded < 0 ? u'-' + text : text;
}

bool isNumeric(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString formatDisplay(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull())
        return {};
    if (isNumeric(value))
        return format.isEmpty() ? value.toString() : formatNumber(value.toDouble(), format);
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default:
        break;
    }
    if (!format.isEmpty()) {
        bool isNumber = false;
        // Text that reads as a number with a point as decimal separator is formatted too: "1234.5"
        // under ",0.00" gives "1.234,50".
        const double number = value.toString().toDouble(&isNumber);
        if (isNumber)
            return formatNumber(number, format);
    }
    return value.toString();
}

} // namespace core
