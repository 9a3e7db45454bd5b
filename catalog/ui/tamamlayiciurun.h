#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <functional>

class QTableView;

namespace core::db {
class ResultModel;
}

namespace catalog::ui {

// "Tamamlayıcı Ürün": the complementary groups of one item. A double-click on a group hands the
// stock-list criterion of its members to the search and closes; a group without members does nothing.
class TfrmTamamlayiciUrun : public QDialog {
    Q_OBJECT
public:
    using MemberSearch = std::function<void(const QString& criterion)>;

    TfrmTamamlayiciUrun(QSqlDatabase db, QString stokKodu, MemberSearch searchMembers,
                        QWidget* parent = nullptr);
    ~TfrmTamamlayiciUrun() override;

    void grdTamamlayiciDblClick(const QModelIndex& index);
    QTableView* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSqlDatabase m_db;
    QString m_stokKodu;
    MemberSearch m_searchMembers;
    core::db::ResultModel* m_model;
    QTableView* m_grid;
    bool m_shown = false;
};

} // namespace catalog::ui
