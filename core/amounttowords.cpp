#include "utilities.h"

#include <array>

namespace core {
namespace {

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
const std::array<QString, 6> kGroups = {QStringLiteral("KATRİLYON"), QStringLiteral("TRİLYON"),
                                        QStringLiteral("MİLYAR"),    QStringLiteral("MİLYON"),
                                        QStringLiteral("BİN"),       QString()};

int digitAt(const QString& text, qsizetype i) {
    const QChar c = text.at(i);
    if (!c.isDigit() || c.unicode() > '9')
        throw ConversionError(QStringLiteral("'%1' geçerli bir tutar değil").arg(text.trimmed()));
    return c.unicode() - '0';
}

// The number is first written as text, as the printed forms always did; digits are then read back
// one by one, so anything that is not a plain decimal (a sign, an exponent) is refused.
QString generalFloatText(double amount) {
    return QString::number(amount, 'g', 15);
}

} // namespace

QString AmountToWords(double amount, int mode) {
    QString text = generalFloatText(amount);
    qsizetype separator = text.indexOf(u'.');
    if (separator < 0) {
        separator = text.size();
        text += QStringLiteral(".00");
    }
    const QString lira = text.left(separator).trimmed().rightJustified(18, u'0');
    const QString kurus = text.mid(separator + 1, 2).trimmed().leftJustified(2, u'0');
    if (lira.size() > 18)
        throw ConversionError(QStringLiteral("'%1' yazıyla yazılamayacak kadar büyük").arg(text));

    QString liraText;
    for (int group = 0; group < 6; ++group) {
        const int h = digitAt(lira, group * 3);
        const int t = digitAt(lira, group * 3 + 1);
        const int u = digitAt(lira, group * 3 + 2);
        QString words;
        if (h == 1)
            words += QStringLiteral("YÜZ");
        else if (h > 1)
            words += kUnits[h] + QStringLiteral("YÜZ");
        words += kTens[t] + kUnits[u];
        if (!words.isEmpty())
            words += kGroups[group];
        if (words == QStringLiteral("BİRBİN"))
            words = QStringLiteral("BİN");
        liraText += words;
    }
    const QString kurusText = kTens[digitAt(kurus, 0)] + kUnits[digitAt(kurus, 1)];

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
