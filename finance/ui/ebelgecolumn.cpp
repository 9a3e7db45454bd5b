/*
 * Passes the source model through unchanged except in the e-document column, where a cell whose
 * source text is "Getir" shows a print icon and "Yazdır" and any other cell shows nothing.
 */
#include "ebelgecolumn.h"

#include "finance/accountmovements.h"

#include <QIcon>

namespace finance::ui {

EBelgeColumn::EBelgeColumn(QAbstractItemModel* source, QObject* parent)
    : QIdentityProxyModel(parent) {
    setSourceModel(source);
}

QVariant EBelgeColumn::data(const QModelIndex& index, int role) const {
    if (index.column() != kEBelgeColumn || (role != Qt::DisplayRole && role != Qt::DecorationRole))
        return QIdentityProxyModel::data(index, role);
    // Only display and decoration are replaced; other roles of this column still come from the
    // source.
    if (QIdentityProxyModel::data(index, Qt::DisplayRole).toString() != QLatin1String("Getir"))
        return {};
    if (role == Qt::DecorationRole)
        return QIcon(QStringLiteral(":/finance/icons/yazdir.svg"));
    return QStringLiteral("Yazdır");
}

} // namespace finance::ui
