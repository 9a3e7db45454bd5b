#pragma once

#include "catalog/stockinfo.h"
#include "core/programsettings.h"
#include "login/programuser.h"

#include <QDialog>
#include <QPoint>
#include <QSqlDatabase>
#include <array>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace orders::ui {

// What the dialog shows of the search grid's columns: the price fields, the warehouse panels and the
// factory panel follow the grid, so the dialog never shows what the grid hides. The program fills it
// from the search grid when the dialog opens.
struct AddDialogColumns {
    bool listeFiyati = true; // list price column
    bool netFiyat = true;    // net price column
    bool kdvNetFiyat = true; // net price with VAT column
    bool depo1 = true;       // second warehouse: its status or its balance column
    bool depo2 = true;       // third warehouse: its status or its balance column
    bool fabrika = true;     // factory stock column
    std::array<QString, 3> durumCaption{QStringLiteral("Merkez"), QStringLiteral("Depo 1"),
                                        QStringLiteral("Depo 2")};
    QString fabrikaCaption = QStringLiteral("Fabrika");
};

// Everything the dialog needs besides the stock record.
struct SiparisEkleContext {
    QSqlDatabase db;
    const login::TProgramUser* user = nullptr;
    const core::ProgramSettings* settings = nullptr;
    AddDialogColumns columns;
    // Opens the item's pictures (stock code, stock name); none: the picture does nothing.
    std::function<void(const QString&, const QString&)> showPicture;
};

// The add-to-basket dialog "Sipariş Ekle": one item, either a new basket line or a change of the
// customer's existing line, fixed when it is shown. Borderless; dragged by its background.
class TfrmSiparisEkle : public QDialog {
    Q_OBJECT
public:
    // The record is read on show (its basket values loaded) and must outlive the dialog.
    TfrmSiparisEkle(catalog::TStokBilgi& info, SiparisEkleContext context, QWidget* parent = nullptr);

    // The item's values as the caller fills them before showing.
    void setStokKodu(const QString& code);
    void setFiyatlar(double listeFiyati, double netFiyat, double kdvliNetFiyat);
    void setDurumlar(const QString& durum, const QString& durum1, const QString& durum2, int fabrika);

    // Prepares the dialog for the item: visibility, basket line, mode, quantity and focus. Runs once,
    // on the first show at the latest; the entry calls it before the dialog goes modal.
    void FormShow();
    // "Sepete Ekle": the checks, then the write. A refusal keeps the dialog open with what was typed.
    // A database error keeps it open too and goes on to the program's error handling.
    void btnEkleClick();

    bool isUpdate() const { return !m_info.Yeni; }
    // True once a line has been written.
    bool written() const { return m_written; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QComboBox* durumBox(const QString& name);
    void edtIskontoExit();
    void edtFiyatExit();
    void imgResimClick();
    double miktar() const;

    catalog::TStokBilgi& m_info;
    SiparisEkleContext m_context;
    int fKoliAdedi = 0;
    QString fBirim;
    double m_netFiyat = 0;
    bool m_prepared = false;
    bool m_written = false;
    QPoint m_dragOffset;
    bool m_dragging = false;

    QLabel* m_lblBaslik;
    QLabel* m_lblStokKodu;
    QLineEdit* m_edtStokKodu;
    QLineEdit* m_edtStokAdi;
    QLabel* m_lblListeFiyati;
    QLineEdit* m_edtListeFiyati;
    QLabel* m_lblNetFiyat;
    QLineEdit* m_edtNetFiyat;
    QLabel* m_lblKdvliNetFiyat;
    QLineEdit* m_edtKdvliNetFiyat;
    std::array<QGroupBox*, 3> m_pnlDepo{};
    std::array<QComboBox*, 3> m_cmbDurum{};
    QGroupBox* m_pnlFabrika;
    QComboBox* m_cmbFabrika;
    QLabel* m_lblIskonto;
    QDoubleSpinBox* m_edtIskonto;
    QLabel* m_lblFiyat;
    QDoubleSpinBox* m_edtFiyat;
    QLabel* m_lblOzelFiyat;
    QDoubleSpinBox* m_edtOzelFiyat;
    QLineEdit* m_edtMinSiparis;
    QWidget* m_pnlKoli;
    QLineEdit* m_edtKoliAdedi;
    QSpinBox* m_edtMiktar;
    QLabel* m_lblBirim;
    QLabel* m_lblNot;
    QLineEdit* m_edtNot;
    QLabel* m_lblPuan;
    QLineEdit* m_edtPuan;
    QLabel* m_lblPuanDegeri;
    QLineEdit* m_edtPuanDegeri;
    QWidget* m_pnlResim;
    QPushButton* m_btnEkle;
    QPushButton* m_btnIptal;
};

} // namespace orders::ui

namespace orders::ui {

// The program's one way into the basket: every stock list calls SiparisEkle with the item and where
// the request comes from ("liste" from a stock list, "sepet" from the basket page).
struct BasketContext {
    std::function<QSqlDatabase()> db;
    const login::TProgramUser* user = nullptr;
    const core::ProgramSettings* settings = nullptr; // the program's TProperties
    std::function<AddDialogColumns()> columns;       // none: every column counts as visible
    QWidget* parent = nullptr;
    std::function<void()> basketChanged; // after a line has been written
    std::function<void(const QString&, const QString&)> showPicture;
};

class BasketEntry {
public:
    explicit BasketEntry(BasketContext context);

    // Reads the item, asks its warning and (with SiparisUyarisi) about open orders, refuses an item
    // without a price and shows the add-to-basket dialog. Returns whether a line was written.
    bool SiparisEkle(const QString& stokKodu, const QString& gonderimYeri);

    // The stock record shared by every add; it keeps the last item's values.
    catalog::TStokBilgi& stokBilgi() { return m_info; }
    // Called with the prepared dialog right before it goes modal (tests drive it from here).
    void setDialogHook(std::function<void(TfrmSiparisEkle&)> hook) { m_dialogHook = std::move(hook); }

private:
    BasketContext m_context;
    catalog::TStokBilgi m_info;
    std::function<void(TfrmSiparisEkle&)> m_dialogHook;
};

} // namespace orders::ui
