#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace testsupport {

// The first column of the first row of a statement with its named values bound; null without rows.
QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantMap& values = {});

// Gives an ERP item exactly this balance, in warehouse 1 only.
void setStock(QSqlDatabase db, const QString& stokKodu, double amount);

} // namespace testsupport
