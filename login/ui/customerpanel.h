#pragma once

#include "login/customerpanel.h"

#include "core/db/resultmodel.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QListView;
class QToolButton;

namespace login::ui {

// pnlCari: the salesman's quick customer panel. Filter buttons "Tümü", "Sepet", "Online", a search box
// with "Ara", and the customers as cards (code, name, condition, balance, overdue debt). A double
// click makes the card's customer the current one.
class CustomerPanel : public QWidget {
    Q_OBJECT
public:
    struct Source {
        std::function<QSqlDatabase()> db;
        std::function<QStringList()> restrictions;
        std::function<int()> vadeDays;
        std::function<QString()> database;
    };
    explicit CustomerPanel(Source source, QWidget* parent = nullptr);

    PanelFilter filter() const { return m_filter; }
    void setFilter(PanelFilter filter);
    void RefreshCustomerPanel();
    const core::db::ResultModel& model() const { return m_model; }

Q_SIGNALS:
    void customerChosen(const QString& code);

private:
    Source m_source;
    PanelFilter m_filter = PanelFilter::Tumu;
    core::db::ResultModel m_model;
    QLineEdit* m_edtSepetCari;
    QListView* m_cvPersons;
};

} // namespace login::ui
