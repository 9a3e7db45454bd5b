/*
 * Builds a fixed-size dialog that drives one UpdateRun and mirrors its signals. stageChanged
 * redraws the step list, downloadProgress feeds the bar and the byte counter, and finished marks
 * the last step, shows the message and makes Kapat the only live button. The run starts only from
 * the first showEvent, through a zero-delay timer, so the dialog is on screen before any work
 * begins. Until finished arrives, reject only asks the run to cancel and keeps the dialog open;
 * m_ended then lets the next reject close it.
 */
#include "webupdatewizard.h"

#include "update/updatedisk.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace update::ui {

namespace {

// The constructor builds one label per entry, in this order. showStage relies on each index
// matching the Stage value, so Checking is the first line and Installing the fourth.
const QStringList kStepTexts = {QStringLiteral("Güncelleme bilgisi alınıyor"),
                                QStringLiteral("Paket indiriliyor"), QStringLiteral("Paket doğrulanıyor"),
                                QStringLiteral("Kuruluyor")};

// Uses SI units (powers of 1000) with one decimal and Turkish number formatting, so 1500000 bytes
// is shown as 1.5 megabytes with a decimal comma.
QString sizeText(qint64 bytes) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

} // namespace

WebUpdateWizard::WebUpdateWizard(UpdateRun& run, QWidget* parent)
    : QDialog(parent)
    , m_run(run) {
    setObjectName(QStringLiteral("WebUpdateWizard"));
    setWindowTitle(QStringLiteral("Program Güncelleme"));
    setFixedSize(480, 280);

    auto* row = new QHBoxLayout(this);
    auto* billboard = new QLabel;
    billboard->setObjectName(QStringLiteral("imgBillboard"));
    billboard->setPixmap(QIcon(QStringLiteral(":/update/pictures/guncelleme.svg")).pixmap(QSize(120, 240)));
    row->addWidget(billboard);

    auto* column = new QVBoxLayout;
    row->addLayout(column, 1);
    auto* heading = new QLabel(QStringLiteral("Program Güncelleme"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    column->addWidget(heading);
    for (int i = 0; i < kStepTexts.size(); ++i) {
        auto* step = new QLabel;
        step->setObjectName(QStringLiteral("lblAdim%1").arg(i + 1));
        m_steps << step;
        column->addWidget(step);
    }
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("prgIndirme"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    column->addWidget(m_progress);
    m_received = new QLabel;
    m_received->setObjectName(QStringLiteral("lblIndirilen"));
    column->addWidget(m_received);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblDurum"));
    m_status->setWordWrap(true);
    column->addWidget(m_status, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("İptal"));
    m_cancel->setObjectName(QStringLiteral("btnIptal"));
    m_close = new QPushButton(QStringLiteral("Kapat"));
    m_close->setObjectName(QStringLiteral("btnKapat"));
    m_close->setEnabled(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &WebUpdateWizard::reject);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_run, &UpdateRun::stageChanged, this, &WebUpdateWizard::showStage);
    connect(&m_run, &UpdateRun::downloadProgress, this, &WebUpdateWizard::showProgress);
    connect(&m_run, &UpdateRun::finished, this, &WebUpdateWizard::showEnd);
    // Draws the first step as current before the run starts, so the list is not blank when the
    // dialog first appears.
    showStage(UpdateRun::Stage::Checking);
}

void WebUpdateWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    if (!m_started) {
        m_started = true;
        // Queued with zero delay so start runs after the show event returns. m_started keeps a
        // later show, after a hide, from starting the run a second time.
        QTimer::singleShot(0, &m_run, &UpdateRun::start);
    }
}

void WebUpdateWizard::reject() {
    // Closing during the run stops it; the window stays to say so.
    if (!m_ended) {
        // Disabled at once so further clicks do not call cancel again. The dialog closes only
        // after finished has set m_ended.
        m_cancel->setEnabled(false);
        m_run.cancel();
        return;
    }
    QDialog::reject();
}

void WebUpdateWizard::showStage(UpdateRun::Stage stage) {
    if (stage == UpdateRun::Stage::Done)
        return; // the end marks the last step itself, as passed or failed
    // Stage values count from zero like kStepTexts. With Verifying (2), steps 0 and 1 get a tick,
    // step 2 the arrow, and step 3 a circle and a disabled look.
    const int current = int(stage);
    for (int i = 0; i < m_steps.size(); ++i) {
        const QString mark = i < current    ? QStringLiteral("✔")
                             : i == current ? QStringLiteral("➜")
                                            : QStringLiteral("○");
        m_steps.at(i)->setText(mark + QStringLiteral("  ") + kStepTexts.at(i));
        m_steps.at(i)->setEnabled(i <= current);
    }
    // Installing cannot be stopped half-way; it finishes or puts the old files back itself.
    m_cancel->setEnabled(!m_ended && stage != UpdateRun::Stage::Installing);
}

void WebUpdateWizard::showProgress(qint64 received, qint64 total) {
    // Percent by integer division, so 350000 of 1400000 bytes gives 25. A total of 0 or below
    // leaves the bar at 0.
    m_progress->setValue(total > 0 ? int(received * 100 / total) : 0);
    m_received->setText(sizeText(received) + QStringLiteral(" / ") + sizeText(total));
}

void WebUpdateWizard::showEnd(bool installed, const QString& message) {
    m_ended = true;
    // Only the step carrying the arrow is rewritten. mid(1) drops the arrow and keeps the spacing
    // and text, so a failure while Downloading puts a cross there and leaves the earlier ticks
    // alone.
    for (QLabel* step : std::as_const(m_steps)) {
        if (step->text().startsWith(QStringLiteral("➜")))
            step->setText((installed ? QStringLiteral("✔") : QStringLiteral("✘")) + step->text().mid(1));
    }
    // On failure the bar stays where the download stopped.
    if (installed)
        m_progress->setValue(100);
    m_status->setText(message);
    m_status->setStyleSheet(installed ? QStringLiteral("color: #1d6b1d;")
                                      : QStringLiteral("color: #a31515;"));
    // m_ended is already set, so from here reject closes the dialog. Kapat becomes the default
    // button so Enter closes it too.
    m_cancel->setEnabled(false);
    m_close->setEnabled(true);
    m_close->setDefault(true);
    m_close->setFocus();
}

// The disk and the run live only for this call, and the run's destructor deletes its download
// folder after the dialog closes.
bool runUpdateWizard(const UpdateSettings& settings, const InstallTarget& target, QWidget* parent) {
    UpdateDisk disk;
    UpdateRun run(settings, target, disk);
    WebUpdateWizard wizard(run, parent);
    wizard.exec();
    return run.installed();
}

} // namespace update::ui
