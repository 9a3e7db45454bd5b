/*
 * Starts the ordering program: it refuses a second instance, prepares a new workstation, builds
 * the long-lived sessions of the main window and runs the event loop. Each session receives
 * references to the window and to the sessions built before it. Links that point the other way,
 * such as the order session's aging report and payment page, are set afterwards through setters.
 * Exceptions go to the error window while the main window and its sessions exist, and to a plain
 * warning once they are being torn down. After an installed update the program starts itself again
 * on the way out.
 */
#include "agingsession.h"
#include "analysissession.h"
#include "appearance.h"
#include "application.h"
#include "balancesession.h"
#include "catalogsession.h"
#include "contentsession.h"
#include "financesession.h"
#include "firststart.h"
#include "listemain.h"
#include "modalbackdrop.h"
#include "ordersession.h"
#include "possession.h"
#include "programsession.h"
#include "programupdate.h"
#include "singleinstance.h"
#include "windowproperties.h"

#include "catalog/ui/rehber.h"
#include "content/ui/webengineview.h"
#include "core/prompts.h"
#include "core/ui/about.h"
#include "core/ui/arkaplan.h"
#include "core/ui/widgetprompts.h"
#include "errors/ui/errorhandler.h"
#include "errors/ui/isteksikayet.h"
#include "finance/ui/user.h"
#include "login/ui/preloader.h"
#include "server/embeddedserver.h"

#include <QProcess>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScreen>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

namespace {

// A workstation without "Ayarlar.ini" gets the demo server and its settings on its first start.
bool prepareWorkstation() {
    // The 0 to 100 range takes the percent each first-start step reports; with a 300 ms minimum
    // duration a quick preparation never shows the dialog, and without a cancel button it cannot
    // be stopped halfway.
    QProgressDialog progress(QStringLiteral("Deneme sunucusu hazırlanıyor..."), QString(), 0, 100);
    progress.setWindowTitle(QStringLiteral("İlk Kurulum"));
    progress.setMinimumDuration(300);
    progress.setCancelButton(nullptr);
    const app::FirstStartResult result = app::runFirstStart(
        app::Application::applicationDirPath(), {}, [&progress](int percent, const QString& step) {
            progress.setLabelText(step);
            progress.setValue(percent);
            // Lets the dialog repaint between steps while the preparation runs on this thread;
            // user input is held back so nothing else can start meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // Only a refusal stops the start; every other outcome lets the program go on.
    if (result.outcome == app::FirstStartResult::Outcome::Refused) {
        core::ShowMessageDialog(result.message, core::MessageWarning);
        return false;
    }
    return true;
}

// For the start-up benchmark: tells the first paint of the main window and ends the run there.
void reportFirstPaint(QWidget& window) {
    struct Watcher : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                std::printf("ilk-cizim\n");
                std::fflush(stdout);
                // _Exit ends the process at once, without destructors or the rest of start-up, so
                // the measured time stops at the first paint.
                std::_Exit(0);
            }
            // Every other event passes on to the window unchanged.
            return false;
        }
    };
    window.installEventFilter(new Watcher);
}

} // namespace

int main(int argc, char** argv) {
    content::ui::prepareWebEngine();
    app::Application application(argc, argv);
    app::Application::setApplicationName(QStringLiteral("Siparis"));
    app::Application::setOrganizationName(QStringLiteral("Pyx"));

    core::ui::WidgetPromptService prompts;
    // The prompt service is in place before the single-instance check, which may already show a
    // message.
    core::PromptService::install(&prompts);

    // After an update the new program starts once this one has ended and left the single-instance
    // record; the path is taken now, before the update moves this executable aside.
    const QString programFile = app::Application::applicationFilePath();
    bool restartAfterUpdate = false;
    // Declared before previous, so this guard is destroyed after it and after every object of the
    // try block: the new process starts only once the single-instance record and all windows are
    // gone.
    const auto restart = qScopeGuard([&] {
        if (restartAfterUpdate)
            QProcess::startDetached(programFile, {});
    });

    app::CheckPrevious previous(programFile);
    // A second start only shows the notice and ends with exit code 0.
    if (previous.anotherInstanceRuns()) {
        core::ShowMessageDialog(QStringLiteral("Program zaten çalışıyor"), core::MessageAttention);
        return 0;
    }

    try {
        // A missing toolkit translation is shown but does not stop the start.
        const QString translationError = app::loadToolkitTranslation();
        if (!translationError.isEmpty())
            core::ShowMessageDialog(QStringLiteral("Hata : ") + translationError, core::MessageAttention);

        // Registered before the workstation is prepared; a refused preparation ends the program
        // with exit code 1.
        server::registerEmbeddedServer();
        if (!prepareWorkstation())
            return 1;

        // The long-lived windows, in their fixed order.
        app::TfrmListeMain main;
        app::ProgramSession session(main); // the data module
        // Each session takes the sessions it needs by reference, so this declaration order is the
        // construction order, and they are destroyed in reverse, dependents first.
        app::CatalogSession catalogSession(main, session);
        app::OrderSession orderSession(main, session, catalogSession);
        app::AgingSession agingSession(main, session);
        app::BalanceSession balanceSession(main, session, catalogSession, orderSession);
        // The aging session is built after the order session, so this link is set by a setter
        // rather than in the order session's constructor.
        orderSession.setAgingReport(
            [&agingSession](const QString& code) { agingSession.printAgingReport(code); });
        app::FinanceSession financeSession(main, session, agingSession);
        app::AnalysisSession analysisSession(main, session, catalogSession, orderSession, financeSession);
        app::ContentSession contentSession(main, session, catalogSession, &content::ui::createWebEngineView);
        app::PosSession posSession(main, session, agingSession, &content::ui::createPrivateWebEngineView);
        // Same for the payment page: the POS session exists only after the order session.
        orderSession.setPaymentPage([&posSession](int odemeNo) { posSession.openOrderPayment(odemeNo); });
        // The widths the user gave the pages' grid columns come back from the last run.
        app::WindowProperties(main.properties().CompanyBr).restore(&main);
        app::ProgramUpdate updates(main, [&session] { return session.data().dbSirket(); });
        // The update object hands its login check to the session; an installed update sets the
        // flag that the restart guard reads on exit.
        session.setUpdateCheck(updates.loginCheck());
        QObject::connect(&updates, &app::ProgramUpdate::installed,
                         [&restartAfterUpdate] { restartAfterUpdate = true; });
        login::ui::TfrmPreloader preloader(&main);
        session.setPreloader(&preloader);
        // The chooser below casts the int kind straight to the catalog's list type, so the
        // session's lookup constants must equal those enum values; otherwise the build fails.
        static_assert(app::ProgramSession::kLookupCari == catalog::rbCari &&
                      app::ProgramSession::kLookupMusteri == catalog::rbMusteri);
        session.setCustomerChooser(
            [&main](int kind, const QStringList& restrictions, const QVariantMap& values) {
                QString chosen;
                // A temporary guide dialog; chosen starts empty and stays so unless the guide
                // fills it.
                catalog::ui::TRehber(&main).RehberCreate(catalog::TRehberListType(kind), true, chosen,
                                                         restrictions, values);
                return chosen;
            });
        finance::ui::TfrmUser userReports;
        core::ui::TFormArkaplan backdrop;

        main.setBackdrop(&backdrop);
        prompts.setMainWindow(&main);

        // From here on an error no window catches is logged and shown in the error window.
        errors::ui::ErrorContext errorContext;
        errorContext.properties = &main.properties();
        errorContext.closeWaitWindow = [&preloader] { preloader.hide(); };
        errorContext.connectionCheck = [&session] { return session.data().BaglantiKontrol(); };
        errorContext.customerCode = [&session] { return session.user().CariKodu; };
        errorContext.customerName = [&session] { return session.user().Cariisim; };
        errorContext.secrets = [&session] { return QStringList{session.user().TicarisetPassword}; };
        errorContext.quitProgram = [&main] {
            main.loginState().loginSucceeded = false; // closes without the exit question
            main.close();
        };
        errors::ui::TErrorHandler errorHandler(errorContext, &main);
        // Until the try block ends, exceptions the application reports go to the error window,
        // parented to the main window.
        application.setErrorHandler([&errorHandler](const std::exception& error, const QObject* receiver) {
            errorHandler.OnApplicationException(receiver, error);
        });
        // Declared after the error handler, so it runs before errorHandler, the sessions and main
        // are destroyed: errors during teardown get a plain warning instead of reaching destroyed
        // objects.
        const auto plainErrors = qScopeGuard([&application] {
            application.setErrorHandler([](const std::exception& error, const QObject*) {
                core::ShowMessageDialog(QString::fromUtf8(error.what()), core::MessageWarning);
            });
        });
        QObject::connect(
            main.toolButton(QStringLiteral("btnIstekSikayet")), &QToolButton::clicked, &main, [&] {
                errors::ui::IstekSikayetGoster(&main, session.data().dbSirket(), session.user().CariKodu,
                                               session.user().writerCode());
            });
        // At first-show step 24 the modal backdrop starts watching the whole application;
        // returning Continue lets the sequence go on.
        main.firstShow().set(24, QStringLiteral("ModalBegin/ModalEnd"), [&main] {
            main.modalBackdrop()->install();
            return app::FirstShowSequence::Outcome::Continue;
        });

        // When a second start asks for activation, a minimized window is restored, then raised and
        // activated.
        QObject::connect(&previous, &app::CheckPrevious::activationRequested, &main, [&main] {
            if (main.isMinimized())
                main.showNormal();
            main.raise();
            main.activateWindow();
        });
        QObject::connect(&main, &app::TfrmListeMain::aboutRequested, &main, [&main] {
            core::ui::TfrmAbout about(&main);
            about.exec();
        });

        // Only when this environment variable is set does the run end at the first paint.
        if (qEnvironmentVariableIsSet("SIPARIS_OLCUM_ILK_CIZIM"))
            reportFirstPaint(main);
        // Without a window manager a maximise request does nothing; the screen's size stands in for it.
        if (const QScreen* screen = main.screen())
            main.setGeometry(screen->availableGeometry());
        main.showMaximized();
        // The event loop's result is the exit code; the objects of the try block are destroyed
        // after it returns.
        return app::Application::exec();
    } catch (const std::exception& error) {
        // Errors thrown while the windows are built land here and end the program with exit code
        // 1.
        application.handleError(error);
        return 1;
    }
}
