#include "onlinecustomers.h"

#include "core/db/call.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace login::ui {

OnlineCustomersPage::OnlineCustomersPage(std::function<QSqlDatabase()> db, std::function<QString()> salesman,
                                         QString brand, QWidget* parent)
    : QWidget(parent)
    , m_db(std::move(db))
    , m_salesman(std::move(salesman))
    , m_brand(std::move(brand))
    , m_model(
          {{QStringLiteral("cari_kod"), QStringLiteral("Cari Kodu"), 110},
           {QStringLiteral("cari_isim"), QStringLiteral("Cari Adı"), 280},
           {QStringLiteral("UIP"), QStringLiteral("İp Adresi"), 120},
           {QStringLiteral("UTERM"), QStringLiteral("Terminal"), 70, QStringLiteral(",0.;-,0.")},
           {QStringLiteral("UVERSIYON"), QStringLiteral("Versiyon"), 90},
           {QStringLiteral("SORGU_SAYISI"), QStringLiteral("Sorgu Adedi"), 90, QStringLiteral(",0.;-,0.")},
           {QStringLiteral("AKTIF_SURE"), QStringLiteral("Aktif Sure (dk)"), 100, QStringLiteral(",0.;-,0.")},
           {QStringLiteral("UTIME"), QStringLiteral("Bağlantı Başlangıcı"), 140},
           {QStringLiteral("PERIOD"), QStringLiteral("Süre"), 70}},
          this) {
    setObjectName(QStringLiteral("tabOnline"));
    auto* layout = new QVBoxLayout(this);
    auto* refresh = new QPushButton(QStringLiteral("Yenile"), this);
    refresh->setObjectName(QStringLiteral("btnUpdate"));
    connect(refresh, &QPushButton::clicked, this, &OnlineCustomersPage::btnUpdateClick);
    layout->addWidget(refresh, 0, Qt::AlignLeft);
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grdOnline"));
    grid->setModel(&m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    for (int i = 0; i < m_model.columns().size(); ++i)
        grid->setColumnWidth(i, m_model.columns().at(i).width);
    layout->addWidget(grid, 1);
}

void OnlineCustomersPage::btnUpdateClick() {
    const QString salesman = m_salesman ? m_salesman() : QString();
    core::db::Call call(m_db(), QStringLiteral("EXEC ap_OnlineMusteri :PLASIYERKODU,:COMPANY"));
    call.bind(QStringLiteral("PLASIYERKODU"), salesman.isEmpty() ? QVariant() : QVariant(salesman))
        .bind(QStringLiteral("COMPANY"), m_brand)
        .open();
    m_model.setResult(call.takeResult());
}

} // namespace login::ui
