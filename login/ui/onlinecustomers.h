#pragma once

#include "login/onlinecustomerlist.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QTableView;

namespace login::ui {

// "Online Müşteri" of the salesman page: the dealers whose program runs now, refreshed by "Yenile".
class OnlineCustomersPage : public QWidget {
    Q_OBJECT
public:
    // The salesman scope (empty: every customer) and the installation's brand are asked at each refresh.
    OnlineCustomersPage(std::function<QSqlDatabase()> db, std::function<QString()> salesman, QString brand,
                        QWidget* parent = nullptr);

    void btnUpdateClick();
    const OnlineCustomerList& model() const { return m_model; }

private:
    std::function<QSqlDatabase()> m_db;
    std::function<QString()> m_salesman;
    QString m_brand;
    OnlineCustomerList m_model;
};

} // namespace login::ui
