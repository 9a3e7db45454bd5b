#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace orders {

// One order line as far as the order's totals need it.
struct TotalsLine {
    double listeFiat = 0; // list unit price at placement
    double brutFiyat = 0; // gross unit price the discounts apply to
    double miktar = 0;
    double kdvOrani = 0;
    std::array<double, 6> isk{};   // line discounts %
    std::array<double, 3> genel{}; // the line's general discounts %
};

// An order header's totals.
struct OrderTotals {
    double brut = 0;    // brut_toplam
    double iskonto = 0; // every discount: brut - net
    double kdv = 0;
    double genelToplam = 0;             // net + VAT
    double satirIskonto = 0;            // the lines' own discounts: iskonto less the general ones
    std::array<double, 3> genelTutar{}; // genel_isk1t..3t

    double araToplam() const { return brut - iskonto; }
};

// Rounds half away from zero as the server's ROUND does on the decimal form of the value, so that
// 2.675 is 2.68 although its binary form lies a little below.
double roundAmount(double value, int places);

// The net unit price of a line: the gross price less the line's and the general discounts, to four places.
double lineNetPrice(double brutFiyat, const std::array<double, 6>& isk, const std::array<double, 3>& genel);

// The header totals of an order's lines, by the rule the order placement prices with: gross from the
// list prices, net and VAT summed from each line at cents, the general discounts' amounts one after the
// other on the net of the line discounts, the last rate in use taking the rounding. genelOran are the
// header's general discount rates.
OrderTotals computeOrderTotals(const QList<TotalsLine>& lines, const std::array<double, 3>& genelOran);

// The profit grade "PUAN" of an order from its net and purchase totals: the margin in percent of the
// net total graded "A" (above 30) down to "G" (above 0 up to 5) and "H" (no profit). An order with no
// net total of 0 or less has no margin: with a purchase total or below 0 it is a loss ("H"), an empty
// order has no grade (none).
std::optional<QString> profitGrade(double netToplam, double alisToplam);

} // namespace orders
