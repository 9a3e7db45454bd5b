/*
 * Makes a named line edit that turns each user edit into Turkish upper case.
 */
#include "uppercaseedit.h"

#include "core/db/turkishtext.h"

#include <QLineEdit>

namespace catalog::ui {

QLineEdit* upperCaseEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = core::db::turkish::toUpper(text);
        if (upper != text) {
            // setText does not emit textEdited, so this never loops; it does move the cursor to
            // the end, hence the saved position.
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
    return edit;
}

} // namespace catalog::ui
