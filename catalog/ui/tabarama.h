#pragma once

#include "catalog/productpictures.h"
#include "catalog/stockgridmodel.h"
#include "catalog/stocksearch.h"
#include "login/pageservices.h"

#include <QHash>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QListWidget;

namespace catalog {
struct CategoryEntry;
struct ColumnProfile;
} // namespace catalog

namespace catalog::ui {

// What the search page needs of the program around it.
struct SearchPageContext : login::PageServices {
    // The connection check run before each search when the program works through the central host.
    std::function<bool()> connectionCheck;
    std::function<qint64()> activeSeconds;
    std::function<int()> connectionId;
    // Makes the search page the visible one ("Arama" pressed).
    std::function<void()> showPage;
};

// Work the search page hands to other parts of the program. Each is optional: an entry whose work
// is not wired stays disabled.
struct SearchPageHooks {
    std::function<void(const QString& stokKodu, const QString& source)> siparisEkle;
    std::function<void(const QString& stokKodu, const QString& stokAdi)> showPicture;
    // The picture window stepping through the search result (the picture cell's double-click).
    std::function<void(const QString& stokKodu, const QString& stokAdi, const catalog::PictureSteps& steps)>
        browsePictures;
    std::function<void(const QString& muadilKod)> showEquivalentWindow;
    std::function<void(const QString& stokKodu)> showComplementary;
    std::function<void(const QString& stokKodu)> addToFollowList;
    std::function<void(const QString& stokKodu, const QString& stokAdi, bool currentCustomerOnly)>
        showStockMovements;
    // "Ürün Sepet Müşteri Listesi": the baskets that hold the item.
    std::function<void(const QString& stokKodu)> showItemBaskets;
    // "Hızlı Sipariş": a list of part numbers into the basket.
    std::function<void()> quickOrder;
    // Salesmen: "Stok Bazında Sipariş Bakiyelerini Göster" (the item's open order balances across
    // customers) and "Cari Bazında Sipariş Bakiyelerini Göster" (the current customer's).
    std::function<void(const QString& stokKodu)> showItemBalances;
    std::function<void()> showCustomerBalances;
};

// The search page: the criteria, "Bul", the history, the result grid with its legend, the product
// information panel and the OEM numbers page.
class TabArama : public QWidget {
    Q_OBJECT
public:
    explicit TabArama(SearchPageContext context, QWidget* parent = nullptr);
    ~TabArama() override;

    void setHooks(SearchPageHooks hooks);
    const SearchPageHooks& hooks() const { return m_hooks; }

    // List loaders of the first show and of the criteria changes.
    void actTedarikciLoad();
    void actMarkaLoad();
    void actAnaKategoriLoad();
    void actModelLoad();
    void actAltKategoriLoad();
    void actAltKategori2Load();

    void actBul();
    void actTemizle();
    void ackHizliArama();
    void ackIskonto();
    // The product information panel at start (the installation's setting).
    void setProductPanelVisible(bool visible);
    void btnOncekiClick();
    void btnGorunumClick();
    void lblTedarikciClick();
    void AlanAyarlar1Click();
    // Copies the focused cell of the grid to the clipboard.
    void stokKoduKopyala();

    // Searches for exactly the items of the criterion (the members of a complementary group), the
    // other criteria cleared; the criterion is not kept.
    void searchComplementary(const QString& criterion);

    // The criteria as the boxes hold them now.
    SearchCriteria criteria() const;
    bool vrtkontrol() const { return catalog::vrtkontrol(criteria()); }

    // Start-up: headers, legend, rate panel from the installation's settings; colours of the row styles.
    void ApplyDisplaySettings(const std::array<std::optional<QColor>, 3>& renk, double euro, double dolar);
    void ApplyInstallationSetup();
    // Catalogue view at start (the installation's setting).
    void setCatalogueView(bool on);
    bool catalogueView() const { return m_model->catalogueView(); }
    // GetGridValues: the user's column profile on the grid and the product information panel.
    void GetGridValues();
    void applyColumnProfile(const ColumnProfile& profile);
    // The customer's rights that decide columns directly.
    void applyPermissions(bool resimGoster, bool muadilGoster, bool miktarGosterme);
    // The current customer changed: search again when a criterion is set, otherwise clear.
    void customerChanged();

    // Places for the pages of other modules: beside the criteria (the banners) and under them (the
    // news line).
    void setBesideCriteria(QWidget* widget);
    void setBelowCriteria(QWidget* widget);
    // An advertised search: the quick-search text and the brand into their boxes, then "Bul".
    void searchFor(const QString& hizliArama, const QString& marka);
    // Empties the quick search and the brand criterion.
    void clearQuickCriteria();
    // Window actions (shortcuts that work on every page).
    QList<QAction*> windowActions() const;

    StockGridModel& model() { return *m_model; }
    QTableView* grid() const { return m_grid; }
    QString procedureName() const;
    const SearchHistory& history() const { return m_history; }

    // The column shows in the grid now (profile, rights); its header text.
    bool isColumnShown(const QString& name) const;
    QString columnHeader(const QString& name) const;

Q_SIGNALS:
    // A search finished with this many rows.
    void searched(int rows);
    // The user's column profile was applied: every governed control with whether it shows, for the
    // other grids that follow the same profile.
    void columnProfileApplied(const QHash<QString, bool>& visibility);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCriteria();
    QWidget* buildLegend();
    QWidget* buildRatePanel();
    QWidget* buildResults();
    QWidget* buildProductPanel();
    QWidget* buildOemPage();
    void buildMenu();
    void buildActions();
    // A box keeps its entries when the server lists none.
    void fillTextCombo(QComboBox* combo, const QStringList& entries);
    void fillCategoryCombo(QComboBox* combo, const QList<CategoryEntry>& entries, bool clear);
    void runSearch();
    void afterOpen();
    void currentRowChanged();
    void refreshProductMemo();
    void refreshOemPage();
    void gridDoubleClicked(const QModelIndex& index);
    // The item's complementary groups, for a row that belongs to one.
    void showComplementaryOf(int row);
    bool gridKeyPressed(QKeyEvent* event);
    void addFocusedToBasket();
    int focusedRow() const;
    QString focusedStockCode() const;
    // The search result's rows for the picture window; its steps move the grid's current row.
    catalog::PictureSteps resultSteps();
    void setColumnVisible(const QString& name, bool visible);
    void applyColumnWidthsForView();
    void refreshMenuVisibility();

    SearchPageContext m_context;
    SearchPageHooks m_hooks;
    StockGridModel* m_model;
    SearchHistory m_history;
    bool m_searching = false;
    bool m_followingCustomer = false; // a search for a changed customer keeps the page where it is

    QLineEdit* m_hizliArama = nullptr;
    QComboBox* m_marka = nullptr;
    QComboBox* m_aracMarka = nullptr;
    QComboBox* m_model_ = nullptr;
    QComboBox* m_ana = nullptr;
    QComboBox* m_alt1 = nullptr;
    QComboBox* m_alt2 = nullptr;
    QComboBox* m_durum = nullptr;
    QCheckBox* m_kmp = nullptr;
    QCheckBox* m_yeni = nullptr;
    QCheckBox* m_ldYedek = nullptr;
    QLineEdit* m_muadil = nullptr;
    QLineEdit* m_tamamlayici = nullptr;
    QLineEdit* m_grupKodu = nullptr;
    QLineEdit* m_orjinalKodu = nullptr;
    QPushButton* m_bul = nullptr;
    QPushButton* m_onceki = nullptr;
    QPushButton* m_temizle = nullptr;
    QPushButton* m_hizliSiparis = nullptr;
    QPushButton* m_gorunum = nullptr;
    QLabel* m_lblTedarikci = nullptr;

    QTabWidget* m_tabs = nullptr;
    QTableView* m_grid = nullptr;
    QGroupBox* m_pnlIskonto = nullptr;
    QPlainTextEdit* m_mmBilgi = nullptr;
    QHash<QString, QLabel*> m_panelValues;
    QLabel* m_oemKodu = nullptr;
    QLabel* m_oemAdi = nullptr;
    QListWidget* m_oemList = nullptr;
    QHash<QString, QWidget*> m_legend;
    QLabel* m_limitNote = nullptr;
    QWidget* m_ratePanel = nullptr;
    QLabel* m_euro = nullptr;
    QLabel* m_dolar = nullptr;

    QMenu* m_menu = nullptr;
    QHBoxLayout* m_criteriaRow = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    QHash<QString, QAction*> m_menuActions;
    QAction* m_actBul = nullptr;
    QAction* m_actTemizle = nullptr;
    QAction* m_ackHizliArama = nullptr;
    QAction* m_ackIskonto = nullptr;
    QAction* m_ackResim = nullptr;
    QAction* m_ackMuadil = nullptr;
};

} // namespace catalog::ui
