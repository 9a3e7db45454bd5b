#pragma once

#include "login/pageservices.h"
#include "orders/followlist.h"

#include <QDialog>

class QSpinBox;
class QTableWidget;

namespace orders::ui {

// "Takip Listesine Ekle": an item of the current customer onto the follow list with the quantity wanted.
class TfrmTakipListesiEkle : public QDialog {
    Q_OBJECT
public:
    TfrmTakipListesiEkle(login::PageServices services, const QString& stokKodu, const QString& stokAdi,
                         QWidget* parent = nullptr);

    QSpinBox* quantity() const { return m_miktar; }
    // Adds the item (the window stays open); what it did.
    FollowAdd btnTakibeEkleClick();

private:
    login::PageServices m_services;
    QString m_stokKodu;
    QSpinBox* m_miktar;
};

// "Takip Listesi Gelenler": the followed items now in stock; the ticked ones go into the basket.
class TfrmTakipListesi : public QDialog {
    Q_OBJECT
public:
    TfrmTakipListesi(login::PageServices services, core::db::ResultSet arrivals, QWidget* parent = nullptr);

    void setTicked(int row, bool ticked);
    // Moves the ticked rows; returns whether it did (the window then closes).
    bool btnSepeteEkleClick();
    QTableWidget* grid() const { return m_grid; }

private:
    login::PageServices m_services;
    QList<int> m_keys;
    QTableWidget* m_grid;
};

// The arrival check's work for the current customer: offers the arrivals when there are any. Returns
// whether something went into the basket.
bool checkArrivals(const login::PageServices& services, QWidget* parent);

} // namespace orders::ui
