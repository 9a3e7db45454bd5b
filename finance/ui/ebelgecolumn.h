#pragma once

#include <QIdentityProxyModel>

namespace finance::ui {

// The "E-Belge" cell of the movement grid: a document with an e-document ("Getir") shows a print
// icon with the word "Yazdır"; a double-click on it opens the document.
class EBelgeColumn : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit EBelgeColumn(QAbstractItemModel* source, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace finance::ui
