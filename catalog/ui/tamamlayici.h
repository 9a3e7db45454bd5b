#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QTableView;

namespace core {
class RecordEditor;
}
namespace catalog {
class ComplementaryGroupTable;
class ComplementaryMemberTable;
} // namespace catalog

namespace catalog::ui {

// "Tamamlayıcı Grup Stok Tanımlama": staff keep the complementary groups (left) and the member items
// of the focused group (right), both edited in place. A row is saved when its cell is left with
// Enter or by the navigator's save button; a refused row stays in editing.
class TfrmTamamlayici : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTamamlayici(QSqlDatabase db, QWidget* parent = nullptr);
    ~TfrmTamamlayici() override;

    // Opens the groups and the members of the first one; runs on the first show.
    void FormShow();

    // The new-row lines: a new group by its name, a new member of the focused group by its code.
    void addGroup(const QString& aciklama);
    void addMember(const QString& stokKodu);
    // The lookup of the group name's ellipsis: focuses the chosen group.
    void grupRehberClick();
    // The lookup of a member code's ellipsis: the chosen code, empty when cancelled.
    QString stokRehber();
    // The navigators' delete buttons: each asks first.
    void deleteGroup();
    void deleteMember();
    // The navigators' save buttons.
    void postGroup();
    void postMember();

    QTableView* groupGrid() const { return m_groupGrid; }
    QTableView* memberGrid() const { return m_memberGrid; }
    catalog::ComplementaryGroupTable& groups() const { return *m_groups; }
    catalog::ComplementaryMemberTable& members() const { return *m_members; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A grid with its title, its new-row line above and its navigator below.
    QWidget* panel(const QString& title, QTableView* grid, core::RecordEditor* editor, QWidget* newRowLine,
                   QLineEdit* newRow, void (TfrmTamamlayici::*post)(), void (TfrmTamamlayici::*remove)());
    void groupChanged(int row);
    void focusGroup(int tamamlayiciId);

    QSqlDatabase m_db;
    catalog::ComplementaryGroupTable* m_groups;
    catalog::ComplementaryMemberTable* m_members;
    core::RecordEditor* m_groupEditor;
    core::RecordEditor* m_memberEditor;
    QTableView* m_groupGrid;
    QTableView* m_memberGrid;
    QLineEdit* m_newGroup;
    QLineEdit* m_newMember;
    bool m_shown = false;
};

} // namespace catalog::ui
