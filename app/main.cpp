#include "listemain.h"
#include "singleinstance.h"

#include "core/prompts.h"
#include "core/ui/aboutdialog.h"
#include "core/ui/backdrop.h"
#include "core/ui/widgetprompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Siparis"));
    QApplication::setOrganizationName(QStringLiteral("Pyx"));

    core::ui::WidgetPromptService prompts;
    core::PromptService::install(&prompts);

    app::CheckPrevious previous(QApplication::applicationFilePath());
    if (previous.anotherInstanceRuns()) {
        core::ShowMessageDialog(QStringLiteral("Program zaten çalışıyor"), core::MessageAttention);
        return 0;
    }

    // The long-lived windows, in their fixed order.
    app::TfrmListeMain main;
    core::ui::TFormArkaplan backdrop;
    main.setBackdrop(&backdrop);
    prompts.setMainWindow(&main);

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

    main.showMaximized();
    return QApplication::exec();
}
