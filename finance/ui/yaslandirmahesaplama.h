#pragma once

#include "bolgeyaslandirma.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTableView;

namespace finance {
class SpecialAgingModel;
}

namespace finance::ui {

// "Yaşlandırma Hesaplama" of the finance page: the special aging view of a customer, the card notes
// above and the open items below, the due ones in light red. Refreshed each time it is shown.
class TabYaslandirma : public QWidget {
    Q_OBJECT
public:
    explicit TabYaslandirma(AgingContext context, QWidget* parent = nullptr);

    // Fills the view for the customer; true when any of its items is due (the customer is overdue).
    // With no items the boxes keep what they showed. Outputs that cannot be read show "Hata : " and the
    // reason; the result still comes back.
    bool YaslandirmaRaporu2(const QString& cariKodu);

    finance::SpecialAgingModel* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* box(const char* name);

    AgingContext m_context;
    finance::SpecialAgingModel* m_model;
    QTableView* m_grid = nullptr;
    QLabel* m_total = nullptr;
    QHash<QString, QLineEdit*> m_boxes;
};

} // namespace finance::ui
