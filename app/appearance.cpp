/*
 * Turns the installation's colour properties into one Qt style sheet and loads Qt's own Turkish
 * translation. mainWindowStyleSheet writes every colour as #rrggbb, builds vertical gradients with
 * the two helpers, and fills a template in which %3 and %4 are reused by the status bar.
 * loadToolkitTranslation installs a translator owned by the application object, or returns a
 * message naming the folder where the file was not found.
 */
#include "appearance.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {
namespace {

// HexRgb gives "#rrggbb" and drops alpha, so a half-transparent red becomes "#ff0000".
QString rgb(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

// x stays at 0 while y runs from 0 to 1, so start is the colour at the top edge and stop the
// colour at the bottom.
QString verticalGradient(const QColor& start, const QColor& stop) {
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(rgb(start), rgb(stop));
}

} // namespace

QString mainWindowStyleSheet(const core::TProperties& p) {
    const QString toolBar = verticalGradient(p.P_TopBarColorStart, p.P_TopBarColorStop);
    const QString button = verticalGradient(p.P_TopBarButtonColorStart, p.P_TopBarButtonColorStop);
    // Uses the button's two colours in reverse order, so a pressed button is shaded the other way
    // round from a resting one.
    const QString buttonPressed = verticalGradient(p.P_TopBarButtonColorStop, p.P_TopBarButtonColorStart);
    const QString nameBar = verticalGradient(p.P_NameBarColorStar, p.P_NameBarColorStop);
    // QString::arg takes at most nine strings per call, so the fourteen values are filled in two
    // calls: the first replaces %1 to %9, and the second, whose lowest remaining marker is %10,
    // fills %10 to %14.
    return QStringLiteral(R"(
QMainWindow#frmListeMain, QWidget#pgcWorkArea > QWidget { background: %1; color: %2; }
QWidget#pnlUst { background: %3; border-bottom: 1px solid rgba(0,0,0,60); }
QToolBar { background: transparent; border: none; spacing: 2px; }
QToolBar QToolButton { color: %4; border: 1px solid transparent; border-radius: 5px; padding: 3px 4px; }
QToolBar QToolButton:hover { background: %5; border-color: rgba(150,90,0,110); }
QToolBar QToolButton:checked, QToolBar QToolButton:pressed { background: %6; border-color: rgba(120,70,0,150); }
QToolBar#tbrMain QToolButton { font-weight: 600; min-width: 64px; }
QWidget#pnlMusteriAdi { background: %7; }
QWidget#pnlMusteriAdi QLabel { color: %8; background: transparent; }
QLabel#lblMusteriAdi { font-size: 15px; font-weight: bold; }
QWidget#pnlMusteriAdi QLabel#lblAktifSure { color: #e8e8e8; background: black; font-weight: bold; border-radius: 3px; padding: 2px 8px;
                      font-family: "DejaVu Sans Mono"; }
QHeaderView::section { color: %9; }
QAbstractItemView { background: %10; alternate-background-color: %11;
                    selection-background-color: %12; selection-color: %13; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus { background: %14; }
QStatusBar#StBarMain { background: %3; color: %4; }
QStatusBar#StBarMain QLabel { color: %4; padding: 0 8px; border-right: 1px solid rgba(0,0,0,50); }
)")
        .arg(rgb(p.P_FormColor), rgb(p.P_FormTextColor), toolBar, rgb(p.P_TopBarTextColor), button,
             buttonPressed, nameBar, rgb(p.P_NameBarTextColor), rgb(p.P_HeaderTextColor))
        .arg(rgb(p.P_GridFirstColor), rgb(p.P_GridNextColor), rgb(p.P_GridActiveColor),
             rgb(p.P_GridActiveTextColor), rgb(p.P_ComponentsFocusColor));
}

QString loadToolkitTranslation() {
    // The translator is parented to the application instance so it lives as long as the
    // application; on failure it is deleted right here.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Looks in Qt's translations folder for the "qtbase" file for the tr_TR locale, with "_"
    // between the base name and the locale.
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return QStringLiteral("Türkçe dil dosyası %1 klasöründe bulunamadı").arg(folder);
    }
    QCoreApplication::installTranslator(translator);
    // An empty string signals success to the caller.
    return {};
}

} // namespace app
