#pragma once

#include "login/pageservices.h"
#include "orders/shipments.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QTableView;

namespace orders::ui {

// "Sevke Hazır" or "Sevk Edilemeyen" of the sales-support page: the open ERP order lines the stock can or
// cannot ship, read with "Yenile" (and at the first show once logged in).
class SevkiyatListesiPage : public QWidget {
    Q_OBJECT
public:
    SevkiyatListesiPage(login::PageServices services, ShipmentList list, QWidget* parent = nullptr);

    // Reads the list again; a server error is shown and the list keeps what it showed.
    bool btnYenileClick();
    // The double-click on a row opens the order merge for the row's customer; unset: nothing opens.
    void setOpenMerge(std::function<void(const QString& cariKodu)> openMerge) {
        m_openMerge = std::move(openMerge);
    }
    // grdSHSLViewDblClick: the merge for the current row's customer when the list has rows, then, in every
    // case, the list read again.
    void gridDoubleClick();
    QTableView* grid() const { return m_grid; }
    const core::db::ResultModel& model() const { return *m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    login::PageServices m_services;
    ShipmentList m_list;
    bool m_loaded = false;
    std::function<void(const QString&)> m_openMerge;
    QTableView* m_grid;
    core::db::ResultModel* m_model;
};

// What the return page needs besides the program's services.
struct IadeContext : login::PageServices {
    // Opens the returns web page; unset: the system's web browser.
    std::function<void(const QUrl&)> openUrl;
};

// The "İade" page: each time it is shown (once logged in) a return request is recorded for the current
// customer and the returns web page opens in the browser with its number.
class IadePage : public QWidget {
    Q_OBJECT
public:
    explicit IadePage(IadeContext context, QWidget* parent = nullptr);

    // Records the request and opens the page; a server error is shown. Returns the address opened.
    QUrl startReturn();

protected:
    void showEvent(QShowEvent* event) override;

private:
    IadeContext m_context;
};

} // namespace orders::ui
