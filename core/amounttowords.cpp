/*
 * Writes an amount of money in Turkish words, lira and kuruş, in one of three layouts.
 * plainDecimal first turns the double into an exponent-free decimal of 15 significant digits.
 * AmountToWords splits that at the point into lira digits and two kuruş digits, then pads the lira
 * to 18 digits and reads them as six three-digit groups from KATRİLYON down, each built from the
 * hundreds, tens and units tables. Non-finite amounts, negative amounts of a kuruş or more and
 * lira parts longer than 15 digits raise ConversionError.
 */
#include "utilities.h"

#include <array>
#include <cmath>

namespace core {
namespace {

// Indexed by digit; entry 0 is empty so a zero digit adds no word, and kTens works the same way
// for the tens digit.
const std::array<QString, 10> kUnits = {QString(),
                                        QStringLiteral("BİR"),
                                        QStringLiteral("İKİ"),
                                        QStringLiteral("ÜÇ"),
                                        QStringLiteral("DÖRT"),
                                        QStringLiteral("BEŞ"),
                                        QStringLiteral("ALTI"),
                                        QStringLiteral("YEDİ"),
                                        QStringLiteral("SEKİZ"),
                                        QStringLiteral("DOKUZ")};
const std::array<QString, 10> kTens = {QString(),
                                       QStringLiteral("ON"),
                                       QStringLiteral("YİRMİ"),
                                       QStringLiteral("OTUZ"),
                                       QStringLiteral("KIRK"),
                                       QStringLiteral("ELLİ"),
                                       QStringLiteral("ALTMIŞ"),
                                       QStringLiteral("YETMİŞ"),
                                       QStringLiteral("SEKSEN"),
                                       QStringLiteral("DOKSAN")};
// One name per three-digit group of the 18-digit lira text, left to right; the last group is the
// units and has no name.
const std::array<QString, 6> kGroups = {QStringLiteral("KATRİLYON"), QStringLiteral("TRİLYON"),
                                        QStringLiteral("MİLYAR"),    QStringLiteral("MİLYON"),
                                        QStringLiteral("BİN"),       QString()};

int digitAt(const QString& text, qsizetype i) {
    return text.at(i).unicode() - '0';
}

// The decimal digits a double holds exactly; an amount with more lira digits cannot be said.
constexpr int kSignificantDigits = 15;

// The amount as a plain decimal of its 15 significant digits ("0.0000000000000000555111512312578",
// "345678.9"), never in exponent form, so a leftover of arithmetic far below a kuruş reads as zero.
// The digits are those of the general float form the printed documents always used; what lies beyond
// them is not made up.
QString plainDecimal(double amount) {
    if (!std::isfinite(amount))
        throw ConversionError(QStringLiteral("'%1' geçerli bir tutar değil").arg(amount));
    // Fourteen digits after the point give 15 significant digits. Example: 345678.9 becomes
    // "3.45678900000000e+05", so digits is "345678900000000" and exponent is 5.
    const QString scientific = QString::number(std::fabs(amount), 'e', kSignificantDigits - 1);
    const qsizetype e = scientific.indexOf(u'e');
    const QString digits = scientific.left(e).remove(u'.');
    const int exponent = scientific.mid(e + 1).toInt();
    // Below one: 0.05 gives exponent -2 and yields "0.0" followed by the 15 digits,
    // "0.0500000000000000".
    if (exponent < 0)
        return QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    if (exponent + 1 >= digits.size())
        return digits + QString(exponent + 1 - digits.size(), u'0');
    return digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
}

} // namespace

QString AmountToWords(double amount, int mode) {
    QString text = plainDecimal(amount);
    qsizetype separator = text.indexOf(u'.');
    if (separator < 0) {
        separator = text.size();
        // Only plainDecimal's branch for 15 or more lira digits writes no point; such amounts get
        // kuruş "00".
        text += QStringLiteral(".00");
    }
    const QString liraDigits = text.left(separator);
    // Kuruş digits past the second are dropped, not rounded.
    const QString kurus = text.mid(separator + 1, 2).leftJustified(2, u'0');
    // A negative amount that prints as zero lira and zero kuruş, such as -0.001, is let through
    // and yields no lira or kuruş words.
    const bool belowOneKurus = liraDigits == QStringLiteral("0") && kurus == QStringLiteral("00");
    if (amount < 0 && !belowOneKurus)
        throw ConversionError(QStringLiteral("Eksi tutar (%1) yazıyla yazılamaz").arg(amount, 0, 'f', 2));
    if (liraDigits.size() > kSignificantDigits)
        throw ConversionError(
            QStringLiteral("%1 yazıyla yazılamayacak kadar büyük: en çok 15 basamaklı tutarlar yazılır")
                .arg(liraDigits));
    // Left-padded to 18 digits so group g is characters 3g to 3g+2: 345678 becomes
    // "000000000000345678", and its groups 4 and 5 are 345 and 678.
    const QString lira = liraDigits.rightJustified(18, u'0');

    QString liraText;
    for (int group = 0; group < 6; ++group) {
        const int h = digitAt(lira, group * 3);
        const int t = digitAt(lira, group * 3 + 1);
        const int u = digitAt(lira, group * 3 + 2);
        QString words;
        // A hundreds digit of 1 is said as YÜZ alone; higher digits put the unit word in front, as
        // in İKİYÜZ.
        if (h == 1)
            words += QStringLiteral("YÜZ");
        else if (h > 1)
            words += kUnits[h] + QStringLiteral("YÜZ");
        words += kTens[t] + kUnits[u];
        // The group name is added only when the group has a nonzero digit, so 1000000 reads
        // BİRMİLYON with nothing for the empty thousands group.
        if (!words.isEmpty())
            words += kGroups[group];
        // Only the thousands group can give BİRBİN, from a group value of 1, and it is said as
        // BİN; BİRMİLYON keeps its BİR. Trace: 345678 gives ÜÇYÜZKIRKBEŞBİN, then
        // ALTIYÜZYETMİŞSEKİZ.
        if (words == QStringLiteral("BİRBİN"))
            words = QStringLiteral("BİN");
        liraText += words;
    }
    // The two kuruş digits are read as tens and units: "90" gives DOKSAN, "05" gives BEŞ and "00"
    // gives empty text.
    const QString kurusText = kTens[digitAt(kurus, 0)] + kUnits[digitAt(kurus, 1)];

    // Mode 0 writes both parts, 1 only the lira and 2 only the kuruş, each ending in a space; any
    // other mode yields empty text.
    switch (mode) {
    case 0:
        return liraText + QStringLiteral(".TL / ") + kurusText + QStringLiteral(".KR ");
    case 1:
        return liraText + QStringLiteral(".TL ");
    case 2:
        return kurusText + QStringLiteral(".KR ");
    default:
        return {};
    }
}

} // namespace core
