#pragma once

#include "core/printlayout.h"
#include "login/pageservices.h"

#include <QDate>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace finance::ui {

// What the finance page reads of the program and the hooks the program wires into it.
struct FinancePageContext : login::PageServices {
    // Where statements go: the print preview, from which they print or go to a PDF file.
    core::print::PrintOutput printOutput;
    // The content of the aging tab ("Yaşlandırma Hesaplama"); unset: the tab stays hidden.
    std::function<QWidget*()> agingPage;
    // The aging button of the movement tab; unset: the button is disabled.
    std::function<void()> showAging;
    // The invoice detail of a movement (number, customer, date, customer name); unset: nothing opens.
    std::function<void(const QString& belgeNo, const QString& cariKod, const QDate& tarih,
                       const QString& customerName)>
        openInvoice;
    // The text of the main window's customer name panel.
    std::function<QString()> customerNameText;
    // The work area goes back to the search page (the password was not given).
    std::function<void()> returnToSearch;
    // IslemSorgu: the account password dialog; true when it closed with OK. Unset: TfrmNetsisSifre.
    std::function<bool()> askAccountPassword;
    // Opens an address in the desktop's browser; unset: QDesktopServices.
    std::function<void(const QUrl&)> openUrl;
};

} // namespace finance::ui
