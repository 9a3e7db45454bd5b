/*
 * Two follow-list dialogs and the check that opens the second of them. The add dialog writes one
 * stock code for the user's customer code through addToFollowList, using the quantity from the
 * spin box, and answers a duplicate or a missing quantity without closing. The arrivals dialog
 * fills a grid from the result set and keeps each row's "inckeyno" in m_keys at the same index as
 * the grid row. It writes every tick change to the database at once and moves the ticked keys into
 * the basket on "Sepete Ekle". checkArrivals builds that dialog only when loading is allowed, a
 * user with a customer code exists and the query returns rows.
 */
#include "takiplistesi.h"

#include "core/db/dberror.h"
#include "core/prompts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::ui {

TfrmTakipListesiEkle::TfrmTakipListesiEkle(login::PageServices services, const QString& stokKodu,
                                           const QString& stokAdi, QWidget* parent)
    : QDialog(parent)
    , m_services(std::move(services))
    , m_stokKodu(stokKodu) {
    setObjectName(QStringLiteral("frmTakipListesiEkle"));
    setWindowTitle(QStringLiteral("Takip Listesine Ekle"));
    resize(429, 197);
    auto* layout = new QVBoxLayout(this);
    auto* urun = new QGroupBox(QStringLiteral("Ürün Bilgileri"));
    auto* form = new QFormLayout(urun);
    form->addRow(QStringLiteral("Stok Kodu"), new QLabel(stokKodu));
    form->addRow(QStringLiteral("Stok Adı"), new QLabel(stokAdi));
    layout->addWidget(urun);
    auto* miktarBox = new QGroupBox(QStringLiteral("Sipariş Miktarı"));
    auto* h = new QHBoxLayout(miktarBox);
    m_miktar = new QSpinBox;
    m_miktar->setObjectName(QStringLiteral("edtMiktar"));
    // The box accepts 0; whether a quantity counts as missing is decided by addToFollowList's
    // result, not here.
    m_miktar->setRange(0, 999999);
    m_miktar->setGroupSeparatorShown(true);
    h->addWidget(m_miktar);
    layout->addWidget(miktarBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ekle = new QPushButton(QStringLiteral("Takibe Ekle"));
    ekle->setObjectName(QStringLiteral("btnTakibeEkle"));
    connect(ekle, &QPushButton::clicked, this, [this] { btnTakibeEkleClick(); });
    auto* iptal = new QPushButton(QStringLiteral("İptal"));
    iptal->setObjectName(QStringLiteral("btnIptal"));
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ekle);
    buttons->addWidget(iptal);
    layout->addLayout(buttons);
    m_miktar->setFocus();
}

FollowAdd TfrmTakipListesiEkle::btnTakibeEkleClick() {
    // The result starts as NoQuantity, so when the database call throws, the caller gets
    // NoQuantity after the warning, since the assignment never happened.
    FollowAdd result = FollowAdd::NoQuantity;
    try {
        result = addToFollowList(m_services.db(), m_services.user->CariKodu, m_stokKodu, m_miktar->value());
    } catch (const core::db::DbError& e) {
        core::ShowMessageDialog(e.message(), core::MessageWarning);
        return result;
    }
    // The window never closes itself here: a duplicate only gives a notice, NoQuantity puts the
    // focus back on the quantity for another try, and any other result just returns.
    if (result == FollowAdd::AlreadyFollowed)
        core::ShowMessageDialog(QString::fromUtf8(msg::kTakipteVar), core::MessageAttention);
    else if (result == FollowAdd::NoQuantity)
        m_miktar->setFocus();
    return result;
}

namespace {
// The order must match the header labels and the widths list below; Onay (index 6) is the one
// column not filled from the text list.
enum Column { StokKodu, StokAdi, Marka, UreticiKodu, Miktar, StokDurumu, Onay };
}

TfrmTakipListesi::TfrmTakipListesi(login::PageServices services, core::db::ResultSet arrivals,
                                   QWidget* parent)
    : QDialog(parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmTakipListesi"));
    setWindowTitle(QStringLiteral("Takip Listesi Gelenler"));
    resize(846, 399);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(arrivals.rowCount(), 7, this);
    m_grid->setObjectName(QStringLiteral("grdTakipListesi"));
    m_grid->setHorizontalHeaderLabels(
        {"Stok Kodu", "Stok Adı", "Marka", "Üretici Kodu", "Miktar", "Stok Durumu", "Onay"});
    const QList<int> widths{121, 342, 70, 80, 70, 73, 50};
    for (int c = 0; c < widths.size(); ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Captures the result set by reference and looks the column up by name on each call, so it is
    // used only while the constructor runs.
    auto text = [&](int r, const char* column) {
        return arrivals.at(r, arrivals.columnIndex(QString::fromLatin1(column))).toString();
    };
    for (int r = 0; r < arrivals.rowCount(); ++r) {
        // Row r's key sits at m_keys[r]; both the tick write-back and "Sepete Ekle" rely on the
        // grid rows staying in load order.
        m_keys << text(r, "inckeyno").toInt();
        const QStringList texts{text(r, "stok_kodu"),
                                text(r, "stok_adi"),
                                text(r, "MARKA"),
                                text(r, "URETICI_KODU"),
                                tr.toString(text(r, "miktar").toDouble(), 'f', 2),
                                text(r, "stok_durum")};
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == Miktar)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
        auto* onay = new QTableWidgetItem;
        onay->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Only a stored value of exactly 1 shows as ticked; anything else, empty included, is
        // unticked.
        onay->setCheckState(text(r, "onay").toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        // All items are set before the itemChanged connection below, so filling the grid writes
        // nothing back.
        m_grid->setItem(r, Onay, onay);
    }
    // The tick is written back at once, so the next check offers it ticked.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Text cells are not editable, so only the tick column reaches the database write.
        if (item->column() != Onay)
            return;
        try {
            // On a database error only a warning appears; the tick stays changed in the grid.
            orders::setTicked(m_services.db(), m_keys.value(item->row()), item->checkState() == Qt::Checked);
        } catch (const core::db::DbError& e) {
            core::ShowMessageDialog(e.message(), core::MessageWarning);
        }
    });
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ekle = new QPushButton(QStringLiteral("Sepete Ekle"));
    ekle->setObjectName(QStringLiteral("btnSepeteEkle"));
    connect(ekle, &QPushButton::clicked, this, [this] { btnSepeteEkleClick(); });
    auto* vazgec = new QPushButton(QStringLiteral("Vazgeç"));
    vazgec->setObjectName(QStringLiteral("btnVazgec"));
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ekle);
    buttons->addWidget(vazgec);
    layout->addLayout(buttons);
}

void TfrmTakipListesi::setTicked(int row, bool ticked) {
    // Changing the check state fires itemChanged, so this also writes the tick to the database.
    m_grid->item(row, Onay)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool TfrmTakipListesi::btnSepeteEkleClick() {
    QList<int> ticked;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (m_grid->item(r, Onay)->checkState() == Qt::Checked)
            ticked << m_keys.value(r);
    // With nothing ticked the window stays open and nothing is written.
    if (ticked.isEmpty()) {
        core::ShowMessageDialog(QString::fromUtf8(msg::kOnaylamalisiniz), core::MessageAttention);
        return false;
    }
    try {
        // An error leaves the window open; only success shows the confirmation and closes with
        // Accepted.
        moveArrivalsToBasket(m_services.db(), m_services.user->CariKodu, ticked,
                             WriterValues::of(*m_services.user));
    } catch (const core::db::DbError& e) {
        core::ShowMessageDialog(e.message(), core::MessageWarning);
        return false;
    }
    core::ShowMessageDialog(QString::fromUtf8(msg::kTakipSepeteEklendi), core::MessagePositive);
    accept();
    return true;
}

bool checkArrivals(const login::PageServices& services, QWidget* parent) {
    // No query runs without permission to load, a user, or that user's customer code.
    if (!services.mayLoad() || !services.user || services.user->CariKodu.isEmpty())
        return false;
    core::db::ResultSet rows = arrivals(services.db(), services.user->CariKodu);
    if (rows.rowCount() == 0)
        return false;
    TfrmTakipListesi window(services, std::move(rows), parent);
    // Modal; true only when "Sepete Ekle" moved lines and accepted the window, false on "Vazgeç"
    // or closing.
    return window.exec() == QDialog::Accepted;
}

} // namespace orders::ui
