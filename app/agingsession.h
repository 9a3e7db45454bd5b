#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace finance::ui {
class TabBolgeYaslandirma;
class TabYaslandirma;
} // namespace finance::ui

namespace app {

class ProgramSession;
class TfrmListeMain;

// The aging views and the customer card in the main window: the printed aging report (to the print
// preview), the regional aging list on the salesman page, the special aging view that the start-up
// and each change of customer bring forward for an overdue customer when OzelYaslandirma is on, and
// "Müşteri Bilgileri" (Ctrl+X) for salesmen.
class AgingSession : public QObject {
    Q_OBJECT
public:
    AgingSession(TfrmListeMain& window, ProgramSession& session);

    // YaslandirmaRaporu: the aging report of a customer in the print preview.
    void printAgingReport(const QString& cariKodu);
    // "Yaşlandırma Hesaplama": the finance page shows it as one of its tabs (hidden until
    // OzelYaslandirma asks for it).
    finance::ui::TabYaslandirma* specialAgingTab() const { return m_special; }
    // The account statement of a customer, from the finance page ("Cari Hareket Göster" of the
    // regional list); until it is set the menu item is disabled.
    void setAccountStatement(std::function<void(const QString& cariKodu)> statement);

private:
    void showSpecialAgingIfDue();
    void actMusteriBilgileriExecute();

    TfrmListeMain& m_window;
    ProgramSession& m_session;
    finance::ui::TabBolgeYaslandirma* m_regional = nullptr;
    finance::ui::TabYaslandirma* m_special = nullptr;
    QAction* m_actMusteriBilgileri = nullptr;
    std::function<void(const QString&)> m_accountStatement;
    bool m_started = false; // the start-up has shown the special aging once
};

} // namespace app
