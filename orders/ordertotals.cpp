/*
 * Rounds money the way the server does, prices a line net of its compounded discounts, and
 * rebuilds an order header's totals and profit grade from its lines. computeOrderTotals rounds
 * every line amount to cents before summing, then splits the general discount over up to three
 * rates so the parts add up exactly. profitGrade turns a net and a purchase total into a letter
 * band.
 */
#include "ordertotals.h"

#include <cmath>

namespace orders {

double roundAmount(double value, int places) {
    // For example 2.675 at two places: the scaled value prints as 267.5 at fifteen digits, rounds
    // to 268 and gives 2.68.
    const double scale = std::pow(10.0, places);
    // Fifteen significant digits are the value's decimal form; rounding those leaves no binary residue.
    const double scaled = QString::number(value * scale, 'g', 15).toDouble();
    return std::round(scaled) / scale;
}

namespace {

double factor(double rate) {
    // A percent rate becomes a multiplier: 10 gives 0.9, 0 gives 1.
    return 1 - rate / 100.0;
}

double lineFactor(const std::array<double, 6>& isk) {
    // The six discounts compound rather than add: 10 and 5 give 0.9 × 0.95 = 0.855, a 14.5 %
    // discount.
    double d = 1;
    for (double rate : isk)
        d *= factor(rate);
    return d;
}

} // namespace

double lineNetPrice(double brutFiyat, const std::array<double, 6>& isk, const std::array<double, 3>& genel) {
    const double g = factor(genel[0]) * factor(genel[1]) * factor(genel[2]);
    return roundAmount(brutFiyat * lineFactor(isk) * g, 4);
}

OrderTotals computeOrderTotals(const QList<TotalsLine>& lines, const std::array<double, 3>& genelOran) {
    double brut = 0, satirNet = 0, net = 0, kdv = 0;
    for (const TotalsLine& line : lines) {
        // Gross uses the list price, not brutFiyat, so iskonto also covers any gap between list
        // and gross price.
        brut += roundAmount(line.listeFiat * line.miktar, 2);
        satirNet += roundAmount(line.brutFiyat * lineFactor(line.isk) * line.miktar, 2);
        const double netFiyat = lineNetPrice(line.brutFiyat, line.isk, line.genel);
        // Net uses the unit price already rounded to four places, while satirNet above multiplies
        // the unrounded price.
        net += roundAmount(netFiyat * line.miktar, 2);
        kdv += roundAmount(netFiyat * line.miktar * line.kdvOrani / 100.0, 2);
    }
    OrderTotals t;
    t.brut = roundAmount(brut, 2);
    satirNet = roundAmount(satirNet, 2);
    net = roundAmount(net, 2);
    t.kdv = roundAmount(kdv, 2);
    t.iskonto = roundAmount(t.brut - net, 2);
    t.genelToplam = roundAmount(net + t.kdv, 2);

    const auto [o1, o2, o3] = genelOran;
    const double genel = roundAmount(satirNet - net, 2);
    const double g1 = roundAmount(satirNet * o1 / 100.0, 2);
    // The second rate applies to what the first left: satirNet 100 with rates 10 and 5 gives 10
    // and 100 × 0.9 × 5 % = 4.5.
    const double g2 = o2 == 0 ? 0 : roundAmount(satirNet * factor(o1) * o2 / 100.0, 2);
    // The last rate in use takes what rounding left, so the amounts add up to the general discount.
    if (o3 != 0)
        t.genelTutar = {g1, g2, roundAmount(genel - g1 - g2, 2)};
    else if (o2 != 0)
        t.genelTutar = {g1, roundAmount(genel - g1, 2), 0};
    else
        t.genelTutar = {genel, 0, 0};
    // Whatever of the total discount is not general is booked as the lines' own discount.
    t.satirIskonto = roundAmount(t.iskonto - t.genelTutar[0] - t.genelTutar[1] - t.genelTutar[2], 2);
    return t;
}

std::optional<QString> profitGrade(double netToplam, double alisToplam) {
    if (netToplam <= 0)
        return netToplam < 0 || alisToplam > 0 ? std::optional<QString>(QStringLiteral("H")) : std::nullopt;
    // Rounded so that a margin of exactly 5 % is not pushed over its bound by binary fractions.
    const double margin = roundAmount((netToplam - alisToplam) * 100.0 / netToplam, 6);
    const struct {
        double upTo;
        const char* grade;
    } bands[] = {{0, "H"}, {5, "G"}, {10, "F"}, {15, "E"}, {20, "D"}, {25, "C"}, {30, "B"}};
    // Bands are checked in ascending order, so the first bound at or above the margin wins; a
    // margin of 0 or less is "H".
    for (const auto& band : bands)
        if (margin <= band.upTo)
            return QString::fromLatin1(band.grade);
    return QStringLiteral("A");
}

} // namespace orders
