#pragma once

#include "core/db/resultmodel.h"

#include <QDialog>
#include <QSqlDatabase>

class QTableView;

namespace orders::ui {

// "Stok SepetListesi": every open basket line holding one stock item, of every customer. It is created
// once at start-up and shown on demand for the focused item of the search grid.
class TfrmUrunSepetListesi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUrunSepetListesi(QWidget* parent = nullptr);

    // Reads the item's basket lines; the caller shows the window.
    void load(const QSqlDatabase& db, const QString& stokKodu);
    const core::db::ResultModel& model() const { return m_model; }

private:
    core::db::ResultModel m_model;
    QTableView* m_grid;
};

} // namespace orders::ui
