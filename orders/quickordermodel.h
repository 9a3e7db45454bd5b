#pragma once

#include "orders/quickorderrow.h"

#include <QAbstractTableModel>
#include <QList>

namespace orders {

// The quick order's preview: one row per line of the list with the item found, its price for the
// customer, stock state, order rules, the row's state and the reason. The quantity, the tick ("Al")
// and, for a line with choices, the item ("Stok Kodu") are edited here.
class QuickOrderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Satir,
        Yazilan,
        Miktar,
        Al,
        StokKodu,
        StokAdi,
        Durum,
        Aciklama,
        Bulunan,
        StokDurumu,
        NetFiyat,
        KdvNetFiyat,
        ListeFiyati,
        MinSiparis,
        Koli,
        Marka,
        ParcaNo,
        ColumnCount
    };
    // The texts of a row's items (StokKodu column), for the choice editor.
    static constexpr int ChoicesRole = Qt::UserRole + 1;

    explicit QuickOrderModel(QObject* parent = nullptr);

    void setRows(QList<QuickOrderRow> rows);
    const QList<QuickOrderRow>& rows() const { return m_rows; }
    void clear() { setRows({}); }
    // "Koliye tamamla": quantities of at least half a box go in as whole boxes.
    void setCompleteBoxes(bool on);
    bool completeBoxes() const { return m_completeBoxes; }

    QuickOrderRow::Verdict verdict(int row) const;
    // What "Sepete Ekle" writes: the ready rows.
    QList<QuickOrderRequest> requests() const;
    // The written rows become "Eklendi" with what happened to the basket line.
    void markWritten(const QList<QuickOrderWritten>& written);
    int count(QuickOrderState state) const;
    // "12 satır: 8 eklenecek, 2 bulunamadı, …"
    QString summary() const;
    // The rows that are not in the basket and will not go there, as a workbook that reads back as a
    // list ("Parça No", "Miktar" and the reason). False with the error text when it cannot be written.
    bool exportNotTaken(const QString& fileName, QString* error) const;
    int notTakenCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    bool isNotTaken(int row) const;
    // Only a row that can go into the basket has a tick.
    bool isTickable(int row) const;
    void refreshRepeats();
    QVariant display(const QuickOrderRow& row, int column) const;

    QList<QuickOrderRow> m_rows;
    bool m_completeBoxes = false;
};

} // namespace orders
