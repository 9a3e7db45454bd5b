#pragma once

#include "catalog/stockgridmodel.h"
#include "core/properties.h"
#include "login/pageservices.h"
#include "login/programsettingsloader.h"
#include "orders/basketview.h"
#include "orders/placement.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace orders::ui {

// What the basket page needs of the program around it.
struct BasketPageContext : login::PageServices {
    // SiparisEkle for a line of the basket ("sepet"); true when it wrote.
    std::function<bool(const QString& stokKodu, const QString& source)> siparisEkle;
    // A customer lookup of the given kind with restriction lines; the chosen code, empty when none.
    std::function<QString(int kind, const QStringList& restrictions, const QVariantMap& values)>
        chooseCustomer;
    // MusteriYukle: the chosen customer becomes the current one.
    std::function<void(const QString& code)> loadCustomer;
    std::function<void(const QString& muadilKod)> showEquivalentWindow;
    std::function<void(const QString& stokKodu, const QString& stokAdi)> showPicture;
    // "Sipariş Gönder"; the order placement is wired by the program.
    std::function<void()> placeOrder;
    // "Hızlı Sipariş": a list of part numbers into the basket; the window is opened by the program.
    std::function<void()> quickOrder;
};

// The basket page: the current customer's basket with the server's totals, the view of this user's
// lines or the whole basket, ticks, line changes and deletes, moving ticked lines to another customer.
class TabSepet : public QWidget {
    Q_OBJECT
public:
    explicit TabSepet(BasketPageContext context, QWidget* parent = nullptr);

    // actSepetOpen: the basket and its totals again from the server.
    void actSepetOpen();
    void actSepetSil();
    void actSepetAltBosalt();
    void satirSil();
    void miktarDegistir();
    void chkSepetOnayClick();
    void cariDegistir();
    void stokKoduKopyala();
    // The customer shortcuts of salesmen and office staff.
    void ackSepetSecim();
    void ackTumSepetSecim();
    void ackMusteriSepetSecim();

    // "Tüm Sepet" (true) or "Kullanıcı Sepeti".
    bool tumSepet() const;
    void setTumSepet(bool all);
    // The exit question's check: the whole basket has lines; any error counts as empty.
    bool BasketHasItems();
    // The installation's choices and the user's kind, applied at start.
    void applySettings(bool karsilanabilir);
    // "Sevkiyat Yeri": the places an order can ship from; the first is chosen.
    void setShipmentPlaces(const QList<login::Branch>& places, bool visible);
    orders::ShipmentPlace shipmentPlace() const;
    void clearNotes();
    // "Sipariş Gönder" is wired by the program once order placement exists.
    void setPlaceOrder(std::function<void()> placeOrder);
    // The basket columns the user's column profile governs.
    void applyColumnVisibility(const QHash<QString, bool>& visibility);

    catalog::StockGridModel& model() { return *m_model; }
    QTableView* grid() const { return m_grid; }
    double total(const char* field) const;
    QString notes() const;
    QList<QAction*> windowActions() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTopBar();
    QWidget* buildBottom();
    void buildMenu();
    void saveTick(int row, bool ticked);
    void setTotal(const char* field, double value);
    void refreshFooter();
    void gridDoubleClicked(const QModelIndex& index);
    bool hasRows() const;
    int focusedRow() const;
    void chooseAndLoad(int kind, const QStringList& restrictions, const QVariantMap& values);
    BasketView view() const;
    // Runs a change of the basket and reads it again, also when the change failed.
    void changeThenReload(const std::function<void()>& change);

    BasketPageContext m_context;
    catalog::StockGridModel* m_model;
    QTableView* m_grid = nullptr;
    QCheckBox* m_chkSepetOnay = nullptr;
    QRadioButton* m_kullanici = nullptr;
    QRadioButton* m_tum = nullptr;
    QLabel* m_footer = nullptr;
    QPlainTextEdit* m_notlar = nullptr;
    QGroupBox* m_karsilanabilir = nullptr;
    QGroupBox* m_sevkiyat = nullptr;
    QButtonGroup* m_places = nullptr;
    QList<login::Branch> m_placeList;
    QPushButton* m_siparisGonder = nullptr;
    QMenu* m_menu = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QLabel*> m_totals;
    QHash<QString, double> m_values;
};

// "Sepette seçili ürünleri Farklı Cariye Aktarma": the ticked lines to another customer.
class TfrmSepetCariDegistirme : public QDialog {
    Q_OBJECT
public:
    TfrmSepetCariDegistirme(QSqlDatabase db, const login::TProgramUser& user, bool tumSepet,
                            std::function<QString()> chooseCustomer, QWidget* parent = nullptr);

    QLineEdit* newCode() const { return m_yeniKod; }
    // Leaving the new code: the customer's name, or the focus back when there is no such customer.
    bool checkNewCode();
    // "Değiştir": moves the ticked lines after the question; true when it moved them.
    bool btnDegistirClick();

private:
    BasketView m_basket;
    const login::TProgramUser& m_user;
    bool m_tumSepet;
    std::function<QString()> m_chooseCustomer;
    QLineEdit* m_yeniKod;
    QLineEdit* m_yeniIsim;
};

} // namespace orders::ui
