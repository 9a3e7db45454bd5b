#pragma once

#include "login/ui/girisekrani.h"

#include <QObject>
#include <QSqlDatabase>
#include <functional>

class QTimer;

namespace app {

class TfrmListeMain;

// The three moments the program looks for a new version: "Giriş" on the login window asks the
// update feed; the first show compares the required version of the server settings with the running
// one; and TimerVersiyonKontrol reads the required version every ten minutes while the two agree.
// A difference runs the update wizard, and the run ends (the timer's case through the exit
// questions). Once the timer has found a difference it stays off for the rest of the run.
class ProgramUpdate : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 600000;

    // `db` is the program connection the timer reads from.
    ProgramUpdate(TfrmListeMain& window, std::function<QSqlDatabase()> db);

    // The update wizard; true when it installed a new version. The program's wizard by default.
    using Wizard = std::function<bool()>;
    void setWizard(Wizard wizard) { m_wizard = std::move(wizard); }
    // The feed's new-version test. The program's feed by default.
    void setNewVersionTest(std::function<bool()> test) { m_newVersionTest = std::move(test); }

    // What the login window asks before a login.
    login::ui::TfrmGirisEkrani::UpdateCheck loginCheck();
    QTimer* timer() const { return m_timer; }
    void TimerVersiyonKontrolTimer();

Q_SIGNALS:
    // A new version is in place; the program starts it once this run has ended.
    void installed();

private:
    bool runWizard();

    TfrmListeMain& m_window;
    std::function<QSqlDatabase()> m_db;
    Wizard m_wizard;
    std::function<bool()> m_newVersionTest;
    QTimer* m_timer;
};

} // namespace app
