/*
 * Saves and restores, per user, the checked state of opted-in check boxes and the column widths of
 * named table views under a window. store writes and restore reads, and both open QSettings with
 * the same organisation and m_brand so that they meet the same keys.
 */
#include "windowproperties.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>

namespace app {
namespace {

// Example: window "Orders", kind "onay", box "cbAll" gives the key "Orders/onay/cbAll"; unnamed
// controls would collide, hence the name checks.
QString keyOf(const QWidget* window, const QObject* control, const char* kind) {
    return window->objectName() + u'/' + QLatin1String(kind) + u'/' + control->objectName();
}

// Only the check boxes that say so keep their state; a search criterion starts unticked every run.
bool keepsState(const QCheckBox* box) {
    return !box->objectName().isEmpty() && box->property(WindowProperties::kKeepStateProperty).toBool();
}

} // namespace

WindowProperties::WindowProperties(QString brand)
    : m_brand(std::move(brand)) {}

void WindowProperties::restore(QWidget* window) const {
    QSettings settings(QSettings::UserScope, QStringLiteral("Pyx"), m_brand);
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        const QVariant stored = settings.value(keyOf(window, box, "onay"));
        // A box with no stored value keeps the state it was created with.
        if (keepsState(box) && stored.isValid())
            box->setChecked(stored.toBool());
    }
    for (QTableView* view : window->findChildren<QTableView*>()) {
        if (view->objectName().isEmpty())
            continue;
        const QStringList widths = settings.value(keyOf(window, view, "kolon")).toStringList();
        QHeaderView* header = view->horizontalHeader();
        // Bounded by both sizes: five stored widths on a three-column header resize only columns 0
        // to 2.
        for (int column = 0; column < std::min<int>(widths.size(), header->count()); ++column) {
            const int width = widths.at(column).toInt();
            // Zero, negative or non-numeric entries (toInt gives 0) leave that column as it is.
            if (width > 0)
                header->resizeSection(column, width);
        }
    }
}

void WindowProperties::store(QWidget* window) const {
    QSettings settings(QSettings::UserScope, QStringLiteral("Pyx"), m_brand);
    for (const QCheckBox* box : window->findChildren<QCheckBox*>()) {
        if (keepsState(box))
            settings.setValue(keyOf(window, box, "onay"), box->isChecked());
    }
    for (const QTableView* view : window->findChildren<QTableView*>()) {
        if (view->objectName().isEmpty())
            continue;
        QStringList widths;
        const QHeaderView* header = view->horizontalHeader();
        // One entry per section in section order, matching the per-column order restore reads
        // back.
        for (int column = 0; column < header->count(); ++column)
            widths << QString::number(header->sectionSize(column));
        settings.setValue(keyOf(window, view, "kolon"), widths);
    }
}

} // namespace app
