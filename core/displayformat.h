#pragma once

#include <QString>
#include <QVariant>

namespace core {

// Numbers in the program's display formats, written the Turkish way ("1.234,50 TL"):
//   ",0.;-,0."             quantities
//   ",0.00;-,0.00"         amounts
//   ",0.00 TL;-,0.00 TL"   amounts in lira
//   "##.0000"              rates
// A format has a positive and an optional negative section; a leading ',' groups thousands, the
// zeros after the point are the decimals, text after the digits is kept. Anything that is not a
// number is shown as its text; an empty format shows the value as it is.
QString formatNumber(double value, const QString& format);
// True for the integer and floating-point kinds a value can hold.
bool isNumeric(const QVariant& value);
QString formatDisplay(const QVariant& value, const QString& format);

} // namespace core
