#pragma once

#include "financepagecontext.h"

#include <QWidget>
#include <memory>

class QTabWidget;

namespace finance::ui {

class StatementPrinter;
class TabCariHareket;
class TabEvrakListesi;

// The finance page (tabFinans): its tabs in order "Cari Hareket", "Yaşlandırma Hesaplama" (hidden
// until the aging module gives it content), "Beklemedeki Evrak Listesi", "BA / BS", "Banka Hesapları"
// and "Kazanılan Puanlar" (hidden). A dealer whose installation asks for the account password gives it
// once per visit of the page, when the movement tab shows.
class TabFinans : public QWidget {
    Q_OBJECT
public:
    explicit TabFinans(FinancePageContext context, QWidget* parent = nullptr);
    ~TabFinans() override;

    // "Finans": a new visit of the page; the movement tab first when the user may see it.
    void btnFinansClick();
    // The rights of the logged-in user (HAREKET_GORME, BEKLEMEVRAK_GORME, YASLANDIRMA_GORME).
    void applyPermissions(bool hareketGorme, bool beklemEvrakGorme, bool yaslandirmaGorme);
    // The aging tab, hidden until the aging module shows it (its settings decide).
    void setAgingTabVisible(bool visible);
    // The user's kind is known (after login): the endorsement columns follow it.
    void applyUserKind();
    // The current customer changed: the movements go; the due-today warning runs again.
    void CariHareketTemizle();
    // The due-today warning about cheques and notes, when the installation asks for it.
    void CekSenetUyari();
    // Prints the statement of a customer (also from the aging list's "Cari Hareket Göster").
    void CariHareketRaporu(const QString& cariKod);

    // Whether the account password was given during this visit (the movement tab's Tag).
    bool passwordGiven() const { return m_passwordGiven; }
    TabCariHareket& movements() { return *m_movements; }
    TabEvrakListesi& documents() { return *m_documents; }
    QTabWidget* tabs() const { return m_tabs; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // tabCariHareketShow: the password, once per visit, for dealer logins.
    void tabCariHareketShow();
    bool IslemSorgu();

    FinancePageContext m_context;
    std::unique_ptr<StatementPrinter> m_printer;
    QTabWidget* m_tabs = nullptr;
    TabCariHareket* m_movements = nullptr;
    TabEvrakListesi* m_documents = nullptr;
    bool m_passwordGiven = false;
    bool m_asking = false;
};

} // namespace finance::ui
