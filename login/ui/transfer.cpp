/*
 * Builds the "Port Kontrol" dialog. Each of two rows has a caption and a pair of on/off icons in
 * one grid cell, all hidden at first. On the first show, check() probes the supervision service
 * port and the database port on the configured host. It then makes one icon of each pair visible.
 * m_checked keeps later shows from probing again, so the results stay as first found.
 */
#include "transfer.h"

#include "login/supervisionlink.h"

#include "core/utilities.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace login::ui {
namespace {

// Looks both labels up by object name. The names must match those set in the constructor, or
// findChild finds nothing.
void setState(QWidget* window, const char* on, const char* off, bool open) {
    window->findChild<QLabel*>(QLatin1String(on))->setVisible(open);
    window->findChild<QLabel*>(QLatin1String(off))->setVisible(!open);
}

} // namespace

TfrmTransfer::TfrmTransfer(const core::TProperties& properties, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_properties(properties) {
    setObjectName(QStringLiteral("frmTransfer"));
    setWindowTitle(QStringLiteral("Port Kontrol"));
    setFixedSize(244, 168);
    auto* root = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("İnternet  →  %1").arg(properties.MesajBaslik), this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    root->addWidget(caption);
    auto* grid = new QGridLayout;
    const struct {
        const char* label;
        const char* on;
        const char* off;
    } rows[] = {{"PYX Port", "imgPYXON", "imgPYXOFF"}, {"SQL Port", "imgSQLON", "imgSQLOFF"}};
    for (int row = 0; row < 2; ++row) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[row].label), this), row, 0);
        // Both pictures share one cell, and only one is visible at a time, so they read as a
        // single icon that switches between states.
        for (const auto& [name, file] :
             {std::pair{rows[row].on, "acik"}, std::pair{rows[row].off, "kapali"}}) {
            auto* picture = new QLabel(this);
            picture->setObjectName(QLatin1String(name));
            picture->setPixmap(
                QIcon(QStringLiteral(":/login/pictures/%1.svg").arg(QLatin1String(file))).pixmap(24, 24));
            picture->hide();
            grid->addWidget(picture, row, 1);
        }
    }
    root->addLayout(grid);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    root->addWidget(ok, 0, Qt::AlignHCenter);
}

void TfrmTransfer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_checked)
        check();
}

void TfrmTransfer::check() {
    m_checked = true;
    const QString host = m_properties.GetHostName();
    m_serviceOpen = core::PortOpen(host, SupervisionLink::kPort, 3000);
    int databasePort = 0;
    try {
        // GetPort may throw ConversionError. That case and any non-positive port are both reported
        // closed without a probe.
        databasePort = m_properties.GetPort();
    } catch (const core::ConversionError&) {
        databasePort = 0; // an unreadable port cannot be open
    }
    m_databaseOpen = databasePort > 0 && core::PortOpen(host, databasePort, 3000);
    setState(this, "imgPYXON", "imgPYXOFF", m_serviceOpen);
    setState(this, "imgSQLON", "imgSQLOFF", m_databaseOpen);
}

} // namespace login::ui
