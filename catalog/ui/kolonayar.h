#pragma once

#include "catalog/columnprofile.h"
#include "core/properties.h"
#include "login/programuser.h"

#include <QDialog>
#include <QSqlDatabase>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace catalog::ui {

// "Ayarlar": the user's own column settings. The sales price column's header and multipliers at the
// top, below one check row per column the user may show or hide. A row starts at 2; the stored value
// replaces it: 1 ticks it, 0 or null clears it, 2 (locked off) hides the row and keeps the 2. "Kaydet"
// writes every value back and emits saved(); "İptal" closes without writing.
class TfrmKolonAyar : public QDialog {
    Q_OBJECT
public:
    TfrmKolonAyar(QSqlDatabase db, const login::TProgramUser& user, const core::TProperties& properties,
                  QWidget* parent = nullptr);

    // The check rows: caption in column 0, the check in column 1; each row's flag name is the
    // Qt::UserRole data of its check item.
    QTableWidget* grid() const { return m_grid; }
    // The row of a flag, -1 when the dialog has none.
    int rowOf(const QString& flag) const;
    // The value the row would save now: 1 ticked, 0 cleared, 2 untouched initial or locked-off value.
    int value(const QString& flag) const;

    void btnKaydetClick();
    void btnIptalClick();

Q_SIGNALS:
    // After a successful save; the main window applies the profile again.
    void saved();

private:
    void load();

    QSqlDatabase m_db;
    login::TProgramUser m_user;
    QLineEdit* m_edtBaslik;
    QDoubleSpinBox* m_numCarpan;
    QDoubleSpinBox* m_numIskCarpan;
    QTableWidget* m_grid;
    QPushButton* m_btnKaydet;
    QPushButton* m_btnIptal;
};

} // namespace catalog::ui
