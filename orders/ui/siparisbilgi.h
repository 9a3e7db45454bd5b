#pragma once

#include "core/db/resultset.h"
#include "orders/placement.h"

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace orders::ui {

// "Sipariş Bilgi": the shipment type of the order and, where the installation tracks balances, whether
// the order's open balance is tracked. The first shipment type the server lists only asks for a choice.
class TfrmSiparisBilgi : public QDialog {
    Q_OBJECT
public:
    TfrmSiparisBilgi(QSqlDatabase db, const QString& cariKod, bool salesman, bool bakiyeTakibi,
                     QWidget* parent = nullptr);

    // The answer; confirmed only when closed with "Tamam".
    OrderInfo result() const;
    QComboBox* sevkTipi() const { return m_sevkTipi; }
    QComboBox* bakiyeTakibi() const { return m_bakiye; }
    // "Tamam": refuses the placeholder (or an empty text) and stays open.
    bool btnTamamClick();

private:
    void showType(int index);

    core::db::ResultSet m_types;
    bool m_bakiyeTakibi;
    QComboBox* m_sevkTipi;
    QLineEdit* m_sonSiparis;
    QPlainTextEdit* m_aciklama;
    QGroupBox* m_bakiyeGroup;
    QComboBox* m_bakiye;
};

} // namespace orders::ui
