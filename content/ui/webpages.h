#pragma once

#include "webview.h"

#include "content/catalogues.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QPushButton;
class QTabWidget;
class QTableWidget;

namespace content::ui {

// The campaign area: "   Kampanyalar  " loads the campaign address each time it is shown, and
// "   Duyurular   " the announcements address; each has "Sayfayı Yenile".
class TKampanyaPage : public QWidget {
    Q_OBJECT
public:
    // The addresses are read when shown, after the settings of the login.
    TKampanyaPage(WebViewFactory browsers, std::function<QString()> kampanyaAdres,
                  std::function<QString()> duyuruAdres, QWidget* parent = nullptr);

    WebView& kampanya() const { return *m_kampanya; }
    WebView& duyuru() const { return *m_duyuru; }
    QTabWidget& tabs() const { return *m_tabs; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tabShown(int index);

    std::function<QString()> m_kampanyaAdres;
    std::function<QString()> m_duyuruAdres;
    QTabWidget* m_tabs;
    WebView* m_kampanya;
    WebView* m_duyuru;
};

// The catalogue area: the catalogue list on the left ("Katalog Adresleri"), a splitter and a browser;
// a double-click opens a catalogue's address in it. The list is read again on every "Kataloglar".
class TKatalogPage : public QWidget {
    Q_OBJECT
public:
    TKatalogPage(WebViewFactory browsers, std::function<QSqlDatabase()> db, QWidget* parent = nullptr);

    // "Kataloglar": the list from the server.
    void refresh();
    QTableWidget& list() const { return *m_list; }
    WebView& browser() const { return *m_browser; }
    // A double-click on a row.
    void openRow(int row);

private:
    std::function<QSqlDatabase()> m_db;
    QTableWidget* m_list;
    WebView* m_browser;
    QList<CatalogueEntry> m_entries;
};

// The external catalogue site (tabTeccat): its address on the first visit of a run only; later
// visits find the page the user reached. "Sayfayı Yenile" reloads the current page.
class TTeccatPage : public QWidget {
    Q_OBJECT
public:
    TTeccatPage(WebViewFactory browsers, std::function<QString()> adres, QWidget* parent = nullptr);
    WebView& browser() const { return *m_browser; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QString()> m_adres;
    WebView* m_browser;
    bool m_visited = false;
};

} // namespace content::ui
