#pragma once

#include "core/ui/baseform.h"

#include <QSqlDatabase>

class QLineEdit;
class QTableView;

namespace core::db {
class ResultModel;
}
namespace catalog {
class WordCorrectionRecord;
}

namespace catalog::ui {

// "Robot Kelime Kayıtları": staff keep, for each correct word, the wrong forms that the quick search
// treats as that word. Typing a correct word that is already stored opens its record.
class TfrmRobot : public core::ui::TBaseForm {
    Q_OBJECT
public:
    explicit TfrmRobot(QSqlDatabase db, QWidget* parent = nullptr);
    ~TfrmRobot() override;

    // Leaving the correct-word box: the stored record of the word, or a new one with the word.
    void edtDogruExit();
    // Double click on the list: the row's record.
    void grdRobotDblClick(const QModelIndex& index);

    QTableView* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;
    bool beforePost() override;
    void afterPost() override;
    bool beforeDelete() override;
    void afterDelete() override;
    void afterCancel() override;

private:
    void loadList();
    void showRecord(int inckeyno);
    void setField(const QString& field, const QString& value);
    QString field(const QString& field) const;
    void clearForNext();

    QSqlDatabase m_db;
    catalog::WordCorrectionRecord* m_kayit; // qryKayit
    core::RecordEditor* m_editor;
    core::db::ResultModel* m_list; // qryRobot
    QLineEdit* m_dogru;
    QLineEdit* m_yanlis;
    QTableView* m_grid;
    bool m_shown = false;
};

} // namespace catalog::ui
