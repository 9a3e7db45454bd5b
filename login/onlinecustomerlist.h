#pragma once

#include "core/db/resultmodel.h"

#include <QSqlDatabase>

namespace login {

// The dealers whose program runs now, in the columns of the salesman's "Online Müşteri" page.
class OnlineCustomerList : public core::db::ResultModel {
    Q_OBJECT
public:
    explicit OnlineCustomerList(QObject* parent = nullptr);

    static QList<core::db::GridColumn> gridColumns();

    // Reads the list again for a salesman's customers (empty salesman: every customer) of the
    // installation's brand. A database error is raised to the caller.
    void refresh(const QSqlDatabase& db, const QString& salesman, const QString& brand);
};

} // namespace login
