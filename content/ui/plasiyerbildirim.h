#pragma once

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QStandardItemModel;
class QTreeView;

namespace content::ui {

// "Plasiyer Bildirim Ekranı": the salesman's notices, each with the lines of its order under it;
// read again each time the page is shown.
class TPlasiyerBildirimPage : public QWidget {
    Q_OBJECT
public:
    TPlasiyerBildirimPage(std::function<QSqlDatabase()> db, std::function<QString()> salesmanCode,
                          std::function<bool()> mayLoad, QWidget* parent = nullptr);
    void refresh();
    QStandardItemModel& model() const { return *m_model; }
    QTreeView& view() const { return *m_view; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QSqlDatabase()> m_db;
    std::function<QString()> m_salesmanCode;
    std::function<bool()> m_mayLoad;
    QStandardItemModel* m_model;
    QTreeView* m_view;
};

} // namespace content::ui
