/*
 * Wires the version checks to the main window: first-show steps 21 and 25, the timer, and the
 * login window's check. Every wizard run goes through runWizard, so each successful install emits
 * installed. The default wizard and feed test reread the ini file on every call.
 */
#include "programupdate.h"

#include "listemain.h"

#include "core/prompts.h"
#include "core/utilities.h"
#include "update/feedcheck.h"
#include "update/serverversion.h"
#include "update/ui/webupdatewizard.h"

#include <QCoreApplication>
#include <QTimer>

namespace app {

using Outcome = FirstShowSequence::Outcome;

ProgramUpdate::ProgramUpdate(TfrmListeMain& window, std::function<QSqlDatabase()> db)
    : QObject(nullptr)
    , m_window(window)
    , m_db(std::move(db))
    , m_timer(new QTimer(&window)) {
    m_timer->setObjectName(QStringLiteral("TimerVersiyonKontrol"));
    m_timer->setInterval(kCheckIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &ProgramUpdate::TimerVersiyonKontrolTimer);

    const QString iniPath = window.properties().iniPath();
    const update::InstallTarget target{QCoreApplication::applicationDirPath(), core::programVersion()};
    // iniPath and target are captured by value, but the settings are read when the wizard runs.
    m_wizard = [this, iniPath, target] {
        return update::ui::runUpdateWizard(update::UpdateSettings::read(iniPath), target, &m_window);
    };
    m_newVersionTest = [iniPath, target] {
        return update::newVersionAvailable(update::UpdateSettings::read(iniPath), target.runningVersion,
                                           update::UpdateLog(target.folder));
    };

    // Any difference ends the run with Stop, whether or not the wizard installs.
    window.firstShow().set(21, QStringLiteral("Versiyon kontrolü"), [this] {
        if (!update::versionDiffers(m_window.properties().Versiyon, core::programVersion()))
            return Outcome::Continue;
        // A successful update restarts the program; only a failed one is reported.
        if (!runWizard())
            core::ShowMessageDialog(QStringLiteral("Güncelleme başarısız.."), core::MessageAttention);
        m_window.loginState().loginSucceeded = false;
        return Outcome::Stop;
    });
    window.firstShow().set(25, QStringLiteral("Versiyon zamanlayıcısı"), [this] {
        m_timer->start();
        return Outcome::Continue;
    });
}

login::ui::TfrmGirisEkrani::UpdateCheck ProgramUpdate::loginCheck() {
    // The login window gets lambdas that call the members, so a wizard or test set later with
    // setWizard or setNewVersionTest is still the one used.
    return {[this] { return m_newVersionTest(); }, [this] { runWizard(); }};
}

bool ProgramUpdate::runWizard() {
    const bool installed = m_wizard();
    if (installed)
        Q_EMIT this->installed();
    return installed;
}

void ProgramUpdate::TimerVersiyonKontrolTimer() {
    // The timer is stopped first, so no further timeout fires while the dialog and wizard are
    // open. It is restarted only when the versions agree.
    m_timer->stop();
    if (!update::versionDiffers(update::ServerVersion(m_db()), core::programVersion())) {
        m_timer->start();
        return;
    }
    core::ShowMessageDialog(QStringLiteral("Uygulamada yeni versiyon güncellemesi yapılacak.."),
                            core::MessageAttention);
    runWizard();
    m_window.close(); // the exit questions decide; the timer stays off either way
}

} // namespace app
