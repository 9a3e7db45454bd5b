#include "core/ui/aboutdialog.h"
#include "core/ui/widgetprompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Siparis"));
    QApplication::setOrganizationName(QStringLiteral("Pyx"));

    core::ui::WidgetPromptService prompts;
    core::PromptService::install(&prompts);

    core::ui::TfrmAbout about;
    about.show();
    return QApplication::exec();
}
