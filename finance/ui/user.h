#pragma once

#include <QObject>

namespace finance::ui {

// Holds the receipt reports of the collections pages for the program's whole run; the collection
// and card-payment pages print through it.
class TfrmUser : public QObject {
    Q_OBJECT
public:
    explicit TfrmUser(QObject* parent = nullptr);
};

} // namespace finance::ui
