#pragma once

#include "login/programuser.h"

#include <QDialog>
#include <QSqlDatabase>
#include <array>
#include <functional>

class QMenu;
class QTableWidget;

namespace orders::ui {

// What the opener shows of its stock grid: the equivalents window shows the same status and balance
// columns, under the same balance headers, and the box quantity when the search grid shows it.
struct EquivalentColumns {
    std::array<bool, 3> stokDurum{true, true, true};
    std::array<bool, 3> bakiye{true, true, true};
    std::array<QString, 3> bakiyeCaption{QStringLiteral("Bakiye"), QStringLiteral("Bakiye 1"),
                                         QStringLiteral("Bakiye 2")};
    bool koliAdet = true;
};

struct MuadilSiparisContext {
    QSqlDatabase db;
    const login::TProgramUser* user = nullptr;
    EquivalentColumns columns;
    // Each optional: without it the cell or menu entry does nothing.
    std::function<void(const QString& stokKodu, const QString& stokAdi)> showPicture;
    std::function<void(const QString& stokKodu, const QString& stokAdi, bool currentCustomerOnly)>
        showStockMovements;
    bool stokHareketVisible = true; // the main window shows "Stok Hareket"
};

// "Muadil": the items of one equivalence group with the customer's prices; a quantity and "Ekle" on a
// row put that item into the basket and close the window. Nothing is written before "Ekle".
class TfrmMuadilSiparis : public QDialog {
    Q_OBJECT
public:
    // The grid's columns by position.
    enum Column {
        Resim,
        StokKodu,
        StokAdi,
        Marka,
        OrjinalKodu,
        MinSip,
        KoliAdet,
        AlimSepet,
        StokDurum,
        Durum1,
        Durum2,
        Bakiye,
        Bakiye1,
        Bakiye2,
        NetMaliyet,
        KdvNetMaliyet,
        Miktar,
        Ekle,
        ColumnCount
    };

    TfrmMuadilSiparis(MuadilSiparisContext context, const QString& muadilId, QWidget* parent = nullptr);

    // Reads the group and fills the grid; runs on the first show.
    void FormShow();
    // "Ekle" on a row: the quantity checks, then the basket. Returns whether a line was written.
    bool btnEkleClick(int row);
    bool written() const { return m_written; }
    QTableWidget* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyColumns();
    void cellDoubleClicked(int row, int column);
    QString text(int row, Column column) const;
    void focusQuantity(int row);

    MuadilSiparisContext m_context;
    QString m_muadilId;
    QTableWidget* m_grid;
    QMenu* m_menu;
    QList<double> m_minimums;
    bool m_shown = false;
    bool m_written = false;
};

} // namespace orders::ui
