/*
 * Creates the holder object and gives it the object name frmUser.
 */
#include "user.h"

namespace finance::ui {

TfrmUser::TfrmUser(QObject* parent)
    : QObject(parent) {
    setObjectName(QStringLiteral("frmUser"));
}

} // namespace finance::ui
