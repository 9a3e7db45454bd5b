/*
 * Asks how an order is shipped and, where balance tracking is on, whether its open balance is
 * tracked. The constructor reads the customer's shipment types once into m_types. That set feeds
 * both the combo's three-column popup and showType, which copies the chosen row's detail and
 * explanation into the read-only fields. btnTamamClick accepts only a real choice. result reads
 * the widgets, so it gives the answer once the dialog has closed.
 */
#include "siparisbilgi.h"

#include "core/prompts.h"
#include "orders/placement.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace orders::ui {

TfrmSiparisBilgi::TfrmSiparisBilgi(QSqlDatabase db, const QString& cariKod, bool salesman, bool bakiyeTakibi,
                                   QWidget* parent)
    : QDialog(parent)
    , m_bakiyeTakibi(bakiyeTakibi)
    , m_sevkTipi(new QComboBox)
    , m_sonSiparis(new QLineEdit)
    , m_aciklama(new QPlainTextEdit)
    , m_bakiyeGroup(new QGroupBox(QStringLiteral("Bakiye Takibi")))
    , m_bakiye(new QComboBox) {
    setObjectName(QStringLiteral("TfrmSiparisBilgi"));
    setWindowTitle(QStringLiteral("Sipariş Bilgi"));
    // Read once here; the combo's model rows are appended in the same order, so combo row n is
    // result-set row n for showType and btnTamamClick.
    m_types = shipmentTypes(db, cariKod, salesman);

    m_sevkTipi->setObjectName(QStringLiteral("cmbSevkTipi"));
    if (m_types.rowCount() > 0) {
        // A fixed list of the types with their explanation and last order beside them.
        auto* model = new QStandardItemModel(0, 3, m_sevkTipi);
        model->setHorizontalHeaderLabels(
            {QStringLiteral("Sevk Tipi"), QStringLiteral("Açıklama"), QStringLiteral("Detay")});
        const int tip = m_types.columnIndex(QStringLiteral("SEVK_TIPI"));
        const int aciklama = m_types.columnIndex(QStringLiteral("SEVK_ACIKLAMA"));
        const int detay = m_types.columnIndex(QStringLiteral("SEVK_DETAY"));
        for (int row = 0; row < m_types.rowCount(); ++row)
            model->appendRow({new QStandardItem(m_types.field(row, tip).asString()),
                              new QStandardItem(m_types.field(row, aciklama).asString()),
                              new QStandardItem(m_types.field(row, detay).asString())});
        auto* view = new QTreeView;
        view->setRootIsDecorated(false);
        view->header()->setStretchLastSection(true);
        view->setMinimumWidth(520);
        m_sevkTipi->setModel(model);
        m_sevkTipi->setView(view);
        m_sevkTipi->setMaxVisibleItems(20);
        // Row 0 is the placeholder that btnTamamClick refuses, so the user has to move to a later
        // row.
        m_sevkTipi->setCurrentIndex(0);
        // Connected after the model and index are set, so building the list does not fire
        // showType; the constructor's last step fills the fields instead.
        connect(m_sevkTipi, &QComboBox::currentIndexChanged, this, &TfrmSiparisBilgi::showType);
    } else {
        m_sevkTipi->setEditable(true); // no list: the shipment is written freely
    }
    m_sonSiparis->setObjectName(QStringLiteral("edtSonSiparis"));
    m_sonSiparis->setReadOnly(true);
    m_aciklama->setObjectName(QStringLiteral("mmAciklama"));
    m_aciklama->setReadOnly(true);
    m_aciklama->setMaximumHeight(70);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Sevk Tipi"), m_sevkTipi);
    form->addRow(QStringLiteral("Son sipariş"), m_sonSiparis);
    form->addRow(QStringLiteral("Açıklama"), m_aciklama);
    layout->addLayout(form);

    m_bakiyeGroup->setObjectName(QStringLiteral("grpBakiyeTakibi"));
    auto* bakiye = new QHBoxLayout(m_bakiyeGroup);
    m_bakiye->setObjectName(QStringLiteral("cmbBakiyeTakibi"));
    // The item data, BVAR or BYOK, is what result returns as sevkTipi; the text is only shown, and
    // BVAR is the starting choice.
    m_bakiye->addItem(QStringLiteral("BAKİYE TAKİBİ VAR"), QStringLiteral("BVAR"));
    m_bakiye->addItem(QStringLiteral("BAKİYE TAKİBİ YAPILMASIN"), QStringLiteral("BYOK"));
    bakiye->addWidget(m_bakiye);
    // Hidden when tracking is off; result then ignores this combo and returns an empty sevkTipi.
    m_bakiyeGroup->setVisible(bakiyeTakibi);
    layout->addWidget(m_bakiyeGroup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Tamam"));
    ok->setObjectName(QStringLiteral("btnTamam"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("İptal"));
    cancel->setObjectName(QStringLiteral("btnIptal"));
    connect(ok, &QPushButton::clicked, this, [this] { btnTamamClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Fills last order and explanation for row 0; in the editable, empty combo the index is -1 and
    // showType returns at once.
    showType(m_sevkTipi->currentIndex());
    resize(560, sizeHint().height());
}

void TfrmSiparisBilgi::showType(int index) {
    // Guards -1 (nothing selected) and any index past the type list.
    if (index < 0 || index >= m_types.rowCount())
        return;
    m_sonSiparis->setText(m_types.field(index, m_types.columnIndex(QStringLiteral("SEVK_DETAY"))).asString());
    m_aciklama->setPlainText(
        m_types.field(index, m_types.columnIndex(QStringLiteral("SEVK_ACIKLAMA"))).asString());
}

bool TfrmSiparisBilgi::btnTamamClick() {
    // With a type list, the placeholder at 0 and no selection at -1 are both refused; with free
    // text, whitespace alone counts as empty, so any non-blank text passes.
    const bool refused = m_types.rowCount() > 0 ? m_sevkTipi->currentIndex() <= 0
                                                : m_sevkTipi->currentText().trimmed().isEmpty();
    if (refused) {
        core::ShowMessageDialog(QStringLiteral("Lüften Sevk Şeklini seçiniz..."), core::MessageAttention);
        return false;
    }
    accept();
    return true;
}

OrderInfo TfrmSiparisBilgi::result() const {
    OrderInfo info;
    // Taken from the dialog's own result code, so this is false after İptal, after closing the
    // window, or before exec has returned.
    info.confirmed = QDialog::result() == QDialog::Accepted;
    // With the type list this is the text of the model's first column, the chosen row's SEVK_TIPI,
    // because that is the combo's default model column; otherwise it is whatever was typed.
    info.sevkFirma = m_sevkTipi->currentText();
    info.sevkTipi = m_bakiyeTakibi ? m_bakiye->currentData().toString() : QString();
    return info;
}

} // namespace orders::ui
