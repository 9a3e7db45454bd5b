/*
 * Builds the fixed-size about dialog in code: a centred logo above a white bottom bar that holds
 * the version text and the Tamam button, which accepts and closes the dialog. The root layout has
 * zero margins and spacing, so the logo and the bar meet the window edges and each other.
 */
#include "about.h"

#include "core/utilities.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core::ui {

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Pyx Yazılım"));
    // The fixed size fits the 560 by 440 logo and the bar, and the user cannot resize the dialog.
    setFixedSize(574, 532);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QIcon(QStringLiteral(":/core/icons/pyx.svg")).pixmap(560, 440));
    // Stretch factor 1 gives the picture all the height the bar does not need.
    root->addWidget(picture, 1);

    auto* bar = new QWidget(this);
    // Without auto fill, the white Window colour set below would not be painted behind the bar.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(palette);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(14, 10, 14, 10);
    auto* version = new QLabel(QStringLiteral("Sürüm %1").arg(programVersion()), bar);
    version->setObjectName(QStringLiteral("lblSurum"));
    barLayout->addWidget(version);
    barLayout->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Tamam"), bar);
    ok->setObjectName(QStringLiteral("btnTamam"));
    // As the default button, it is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);
    ok->setMinimumWidth(96);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    barLayout->addWidget(ok);
    root->addWidget(bar);
}

} // namespace core::ui
