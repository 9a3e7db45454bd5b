#pragma once

#include "login/pageservices.h"

#include <QWidget>

class QTableView;

namespace core::db {
class ResultModel;
}

namespace finance::ui {

// "Banka Hesapları": the distributor's bank accounts, read again each time the tab shows.
class TabBankaHesaplari : public QWidget {
    Q_OBJECT
public:
    explicit TabBankaHesaplari(login::PageServices services, QWidget* parent = nullptr);

    void tabBankaHesaplariShow();
    core::db::ResultModel& model() { return *m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    login::PageServices m_services;
    core::db::ResultModel* m_model = nullptr;
};

} // namespace finance::ui
