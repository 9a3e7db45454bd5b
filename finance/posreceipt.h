#pragma once

#include "core/db/resultset.h"

#include <QImage>
#include <QString>

class QPagedPaintDevice;

namespace finance {

// What the receipt prints of the distributor.
struct ReceiptIssuer {
    QString unvan; // trade title
    QString adres; // postal address
    QImage logo;   // may be null
};

// Paints the card payment receipt ("Kredi Kartı Makbuzu") of one row of ap_BankaMakbuz on an A5
// landscape page with 10 mm margins. The card number is printed as the server stores it (masked).
void paintPosReceipt(const core::db::ResultSet& receipts, int row, const ReceiptIssuer& issuer,
                     QPagedPaintDevice& device);
QString posReceiptJobName(const core::db::ResultSet& receipts, int row);

} // namespace finance
